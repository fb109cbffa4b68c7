/*
 * Holds the grid as vectors indexed by column and row, one entry longer than the counts because
 * index 0 is the title. Single-cell reads go through At and range writes through ForRange, which
 * both map the title numbers and check bounds. Setters end in Changed, which calls the display
 * handler unless repainting is off. Typed and pasted text passes Normalize before it is stored.
 * The User calls ask or tell the dialog through m_events, while the dialog's own setters raise no
 * events.
 */
#include "interfaces/win/gridctrl.h"

#include <algorithm>
#include <cmath>

#include "interfaces/win/numtext.h"

namespace {

const std::vector<CString>& NoItems() {
  static const std::vector<CString> none;
  return none;
}

// A number as a number cell shows it: `decimals` places (C locale), or as
// short as it reads back when the cell has none.
CString NumberText(double v, int decimals) {
  return CString(decimals < 0 ? numtext::ToText(v) : numtext::ToFixed(v, decimals));
}

}  // namespace

// Row 0 and column 0 (titles and row numbers) exist from the start.
CGridCtrl::CGridCtrl()
    : m_cells(1, std::vector<Cell>(1)), m_titles2(1), m_colWidth(1, 5.0), m_rowHeight(1, 12.0),
      m_colKind(1, CELL_READONLY), m_colHidden(1, 0), m_rowHidden(1, 0) {}

CGridCtrl::~CGridCtrl() = default;

// Keeps the column vectors and every row at m_cols + 1 entries, which the bounds tests elsewhere
// rely on. Shrinking discards the cells cut off, and growing adds blank ones that follow their
// column's kind.
void CGridCtrl::SetMaxCols(int cols) {
  m_cols = std::max(0, cols);
  for (auto& row : m_cells) row.resize(size_t(m_cols) + 1);
  m_titles2.resize(size_t(m_cols) + 1);
  m_colWidth.resize(size_t(m_cols) + 1, 8.0);
  m_colKind.resize(size_t(m_cols) + 1, CELL_TEXT);
  m_colHidden.resize(size_t(m_cols) + 1, 0);
  // With 0 columns the current column becomes 0, meaning no active cell, and growing the grid
  // again does not bring it back. The first visible column never drops below 1.
  if (m_curCol > m_cols) m_curCol = m_cols;
  if (m_leftCol > std::max(1, m_cols)) m_leftCol = std::max(1, m_cols);
  // A block that starts beyond the last column is gone; one that only ends there is cut. With 5
  // columns left, a block over 4..8 becomes 4..5.
  if (m_hasBlock && m_b1c > m_cols) m_hasBlock = false;
  m_b2c = std::min(m_b2c, m_cols);
  Changed();
}

void CGridCtrl::SetMaxRows(int rows) {
  m_rows = std::max(0, rows);
  // New rows are built with the present column count, so SetMaxCols and SetMaxRows may be called
  // in either order.
  m_cells.resize(size_t(m_rows) + 1, std::vector<Cell>(size_t(m_cols) + 1));
  m_rowHeight.resize(size_t(m_rows) + 1, 12.0);
  m_rowHidden.resize(size_t(m_rows) + 1, 0);
  if (m_curRow > m_rows) m_curRow = m_rows;
  if (m_topRow > std::max(1, m_rows)) m_topRow = std::max(1, m_rows);
  if (m_hasBlock && m_b1r > m_rows) m_hasBlock = false;
  m_b2r = std::min(m_b2r, m_rows);
  Changed();
}

void CGridCtrl::SetColWidth(int col, double width) {
  col = TitleCol(col);
  if (col >= 0 && col <= m_cols) m_colWidth[size_t(col)] = width;
  Changed();
}

double CGridCtrl::GetColWidth(int col) const {
  col = TitleCol(col);
  return col >= 0 && col <= m_cols ? m_colWidth[size_t(col)] : 0;
}

void CGridCtrl::SetRowHeight(int row, double height) {
  row = TitleRow(row);
  // A negative row fills the whole vector, so the title row 0 gets the height too, unlike the -1
  // of ForRange, which leaves titles alone.
  if (row < 0) std::fill(m_rowHeight.begin(), m_rowHeight.end(), height);
  else if (row <= m_rows) m_rowHeight[size_t(row)] = height;
  Changed();
}

double CGridCtrl::GetRowHeight(int row) const {
  row = TitleRow(row);
  return row >= 0 && row <= m_rows ? m_rowHeight[size_t(row)] : 0;
}

void CGridCtrl::SetColKind(int col, CellKind kind) {
  col = TitleCol(col);
  if (col >= 0 && col <= m_cols) m_colKind[size_t(col)] = kind;
  Changed();
}

CGridCtrl::CellKind CGridCtrl::GetColKind(int col) const {
  col = TitleCol(col);
  return col >= 0 && col <= m_cols ? m_colKind[size_t(col)] : CELL_READONLY;
}

// The const overload does the lookup, so that mapping and bounds stay in one place; the cast only
// returns write access to a grid that is not const here.
CGridCtrl::Cell* CGridCtrl::At(int col, int row) {
  return const_cast<Cell*>(static_cast<const CGridCtrl*>(this)->At(col, row));
}

const CGridCtrl::Cell* CGridCtrl::At(int col, int row) const {
  col = TitleCol(col);
  if (col < 0 || col > m_cols) return nullptr;
  // Tested before the range check, because -999 is negative and would be refused there. The -1 of
  // the range setters has no meaning here and gives null.
  if (row == kTitleRow2) return &m_titles2[size_t(col)];
  row = TitleRow(row);
  if (row < 0 || row > m_rows) return nullptr;
  return &m_cells[size_t(row)][size_t(col)];
}

// Applies f to each cell of the range and reports one change at the end, however many cells were
// touched. f runs before this returns, so callers may capture locals by reference.
void CGridCtrl::ForRange(int col1, int row1, int col2, int row2, const std::function<void(Cell&)>& f) {
  // Turns two ends into an ordered range clipped to the grid. With count 5, (4, 2) gives 2..4, (3,
  // 9) gives 3..5, and (7, 9) gives 7..5, which the loops skip. A -1 at either end gives 1..5, so
  // titles change only when named by 0 or their title number.
  auto span = [](int a, int b, int count, int title, int& lo, int& hi) {
    if (a == -1 || b == -1) {
      lo = 1;
      hi = count;
      return;
    }
    a = a == title ? 0 : a;
    b = b == title ? 0 : b;
    lo = std::max(0, std::min(a, b));
    hi = std::min(count, std::max(a, b));
  };
  // The second title row lives in its own vector outside m_cells, so it is reached only when both
  // ends name it.
  if (row1 == kTitleRow2 && (row2 == kTitleRow2 || row2 == row1)) {
    int c1, c2;
    span(col1, col2, m_cols, kTitleCol, c1, c2);
    for (int c = c1; c <= c2; ++c) f(m_titles2[size_t(c)]);
    Changed();
    return;
  }
  int c1, c2, r1, r2;
  span(col1, col2, m_cols, kTitleCol, c1, c2);
  span(row1, row2, m_rows, kTitleRow, r1, r2);
  for (int r = r1; r <= r2; ++r)
    for (int c = c1; c <= c2; ++c) f(m_cells[size_t(r)][size_t(c)]);
  Changed();
}

CString CGridCtrl::GetText(int col, int row) const {
  const Cell* cell = At(col, row);
  return cell ? cell->text : CString();
}

void CGridCtrl::SetText(int col, int row, const CString& text) {
  Cell* cell = At(col, row);
  if (!cell) return;
  cell->text = text;
  Changed();
}

void CGridCtrl::SetRepaint(bool on) {
  m_repaint = on;
  // Changed tests the flag just set: turning repainting off is silent, and turning it on makes one
  // call that covers all changes made meanwhile.
  Changed();
}

void CGridCtrl::Repaint() {
  if (m_repaint && m_changed) m_changed();
}

void CGridCtrl::Changed() {
  if (m_repaint && m_changed) m_changed();
}

void CGridCtrl::SetActiveCell(int col, int row) {
  // The lower bound is 1, or 0 when the grid has no columns, which keeps the clamp's bounds in
  // order. A title number therefore lands on cell 1; only ClearActiveCell gives up the active cell
  // of a filled grid.
  m_curCol = std::clamp(TitleCol(col), std::min(1, m_cols), m_cols);
  m_curRow = std::clamp(TitleRow(row), std::min(1, m_rows), m_rows);
  Changed();
}

void CGridCtrl::ClearActiveCell() {
  m_curCol = 0;
  m_curRow = 0;
  Changed();
}

bool CGridCtrl::GetSelectedBlock(int& col1, int& row1, int& col2, int& row2) const {
  // The outputs stay untouched without a block. The clipboard methods depend on this: they preset
  // them with the active cell and let a block overwrite them.
  if (!m_hasBlock) return false;
  col1 = m_b1c;
  row1 = m_b1r;
  col2 = m_b2c;
  row2 = m_b2r;
  return true;
}

void CGridCtrl::SelectBlock(int col1, int row1, int col2, int row2) {
  col1 = TitleCol(col1);
  col2 = TitleCol(col2);
  row1 = TitleRow(row1);
  row2 = TitleRow(row2);
  m_hasBlock = true;
  // Corners are stored ordered and clamped, so later loops can run from first to last. Here -1
  // does not mean every row or column; it clamps to 0, the title.
  m_b1c = std::clamp(std::min(col1, col2), 0, m_cols);
  m_b2c = std::clamp(std::max(col1, col2), 0, m_cols);
  m_b1r = std::clamp(std::min(row1, row2), 0, m_rows);
  m_b2r = std::clamp(std::max(row1, row2), 0, m_rows);
  Changed();
}

void CGridCtrl::ClearBlock() {
  m_hasBlock = false;
  Changed();
}

// ---------------------------------------------------------------- cells

CGridCtrl::CellKind CGridCtrl::GetCellKind(int col, int row) const {
  const Cell* cell = At(col, row);
  if (!cell) return CELL_READONLY;
  // A kind set on the cell wins over its column's, so a later SetColKind does not reach cells that
  // have their own.
  return cell->kind >= 0 ? CellKind(cell->kind) : GetColKind(col);
}

void CGridCtrl::SetCellKind(int col, int row, CellKind kind) {
  ForRange(col, row, col, row, [kind](Cell& c) { c.kind = kind; });
}

void CGridCtrl::SetCellNumber(int col, int row, int decimals, double min, double max) {
  ForRange(col, row, col, row, [=](Cell& c) {
    c.kind = CELL_NUMBER;
    c.decimals = decimals;
    // The limits may come in either order. They apply to text entered later; a text already in the
    // cell is not checked again.
    c.min = std::min(min, max);
    c.max = std::max(min, max);
    c.hasRange = true;
  });
}

int CGridCtrl::GetCellDecimals(int col, int row) const {
  const Cell* cell = At(col, row);
  return cell ? cell->decimals : -1;
}

void CGridCtrl::SetCellDecimals(int col, int row, int decimals) {
  ForRange(col, row, col, row, [decimals](Cell& c) { c.decimals = decimals; });
}

bool CGridCtrl::GetCellRange(int col, int row, double& min, double& max) const {
  const Cell* cell = At(col, row);
  if (!cell || !cell->hasRange) return false;
  min = cell->min;
  max = cell->max;
  return true;
}

void CGridCtrl::SetCellItems(int col, int row, const std::vector<CString>& items) {
  // All cells of the range share one immutable list instead of a copy each. Setting items again
  // replaces the pointer, so cells outside the new range keep the old list.
  auto shared = std::make_shared<const std::vector<CString>>(items);
  ForRange(col, row, col, row, [&shared](Cell& c) {
    c.kind = CELL_COMBO;
    c.items = shared;
  });
}

const std::vector<CString>& CGridCtrl::GetCellItems(int col, int row) const {
  const Cell* cell = At(col, row);
  // The reference points into the cell's shared list and lasts only while some cell still holds
  // that list. The fallback is static, so it can be returned by reference as well.
  return cell && cell->items ? *cell->items : NoItems();
}

int CGridCtrl::GetCellItemIndex(int col, int row) const {
  const Cell* cell = At(col, row);
  if (!cell || !cell->items) return -1;
  const auto& items = *cell->items;
  // Duplicate items give the index of the first one.
  const auto it = std::find(items.begin(), items.end(), cell->text);
  return it == items.end() ? -1 : int(it - items.begin());
}

void CGridCtrl::SetCellAlign(int col, int row, int align) {
  ForRange(col, row, col, row, [align](Cell& c) { c.align = align; });
}

int CGridCtrl::GetCellAlign(int col, int row) const {
  const Cell* cell = At(col, row);
  return cell ? cell->align : -1;
}

void CGridCtrl::SetLock(int col, int row, bool lock) { SetLockBlock(col, row, col, row, lock); }

bool CGridCtrl::GetLock(int col, int row) const {
  const Cell* cell = At(col, row);
  return cell && cell->locked;
}

void CGridCtrl::SetForeColor(int col, int row, COLORREF color) { SetForeColorBlock(col, row, col, row, color); }
void CGridCtrl::SetBackColor(int col, int row, COLORREF color) { SetBackColorBlock(col, row, col, row, color); }

COLORREF CGridCtrl::GetForeColor(int col, int row) const {
  const Cell* cell = At(col, row);
  return cell ? cell->fore : kDefaultColor;
}

COLORREF CGridCtrl::GetBackColor(int col, int row) const {
  const Cell* cell = At(col, row);
  return cell ? cell->back : kDefaultColor;
}

void CGridCtrl::SetLockBlock(int col1, int row1, int col2, int row2, bool lock) {
  ForRange(col1, row1, col2, row2, [lock](Cell& c) { c.locked = lock; });
}

void CGridCtrl::SetForeColorBlock(int col1, int row1, int col2, int row2, COLORREF color) {
  ForRange(col1, row1, col2, row2, [color](Cell& c) { c.fore = color; });
}

void CGridCtrl::SetBackColorBlock(int col1, int row1, int col2, int row2, COLORREF color) {
  ForRange(col1, row1, col2, row2, [color](Cell& c) { c.back = color; });
}

void CGridCtrl::SetUnderLine(int col1, int row1, int col2, int row2, bool on) {
  ForRange(col1, row1, col2, row2, [on](Cell& c) { c.underline = on; });
}

bool CGridCtrl::HasUnderLine(int col, int row) const {
  const Cell* cell = At(col, row);
  return cell && cell->underline;
}

void CGridCtrl::SetColHidden(int col, bool hidden) {
  col = TitleCol(col);
  if (col >= 0 && col <= m_cols) m_colHidden[size_t(col)] = hidden;
  Changed();
}

void CGridCtrl::SetRowHidden(int row, bool hidden) {
  row = TitleRow(row);
  if (row >= 0 && row <= m_rows) m_rowHidden[size_t(row)] = hidden;
  Changed();
}

bool CGridCtrl::IsColHidden(int col) const {
  col = TitleCol(col);
  return col >= 0 && col <= m_cols && m_colHidden[size_t(col)];
}

bool CGridCtrl::IsRowHidden(int row) const {
  row = TitleRow(row);
  return row >= 0 && row <= m_rows && m_rowHidden[size_t(row)];
}

void CGridCtrl::SetLeftCol(int col) {
  m_leftCol = std::clamp(col, 1, std::max(1, m_cols));
  Changed();
}

void CGridCtrl::SetTopRow(int row) {
  m_topRow = std::clamp(row, 1, std::max(1, m_rows));
  Changed();
}

// ---------------------------------------------------------------- typing and the clipboard

bool CGridCtrl::Normalize(const Cell& cell, int col, CString& text) const {
  if (cell.locked) return false;
  switch (cell.kind >= 0 ? CellKind(cell.kind) : GetColKind(col)) {
    case CELL_TEXT:
    case CELL_BUTTON: return true;
    case CELL_READONLY:
    case CELL_OWNERDRAW: return false;
    case CELL_CHECK: return text == "1" || text == "0";
    case CELL_COMBO:
      // The match is exact, so an empty text is accepted only if it is itself an item.
      return cell.items && std::find(cell.items->begin(), cell.items->end(), text) != cell.items->end();
    case CELL_NUMBER: {
      // Blank input clears a number cell, whatever its range says.
      if (text.Trim().IsEmpty()) {
        text.Empty();
        return true;
      }
      double v = 0;
      if (!numtext::Parse(text.view(), v) || !std::isfinite(v)) return false;
      if (cell.decimals >= 0) {
        // What the cell shows is what it holds.
        const double scale = std::pow(10.0, std::min(cell.decimals, 15));
        // With 1 decimal, 2.25 becomes 22.5, rounds to 23 and is stored as 2.3. If scaling a huge
        // number overflows, the unrounded value is kept.
        const double rounded = std::round(v * scale) / scale;
        if (std::isfinite(rounded)) v = rounded;
      }
      // Checked after rounding, so the stored number obeys the limits: with 1 decimal and a
      // maximum of 9.9, 9.94 becomes 9.9 and is accepted, while 9.96 becomes 10 and is refused.
      if (cell.hasRange && (v < cell.min || v > cell.max)) return false;
      text = NumberText(v, cell.decimals);
      return true;
    }
  }
  return false;
}

bool CGridCtrl::Accepts(int col, int row, const CString& text) const {
  const Cell* cell = At(col, row);
  // At also finds title cells, so titles are ruled out here; the row test covers the second title
  // row too, since -999 is below 0.
  if (!cell || TitleCol(col) == 0 || TitleRow(row) <= 0) return false;
  CString t = text;
  return Normalize(*cell, TitleCol(col), t);
}

CString CGridCtrl::CopyText() const {
  int c1 = m_curCol, r1 = m_curRow, c2 = m_curCol, r2 = m_curRow;
  if (!GetSelectedBlock(c1, r1, c2, r2) && (m_cols < 1 || m_rows < 1)) return CString();
  std::string out;
  // Starting at 1 leaves titles out even when the block includes them. After ClearActiveCell the
  // range is 1..0 and the text is empty.
  for (int r = std::max(r1, 1); r <= r2; ++r) {
    for (int c = std::max(c1, 1); c <= c2; ++c) {
      if (c > std::max(c1, 1)) out += '\t';
      out += GetText(c, r).str();
    }
    out += "\r\n";
  }
  return CString(out);
}

CString CGridCtrl::CutText() {
  const CString text = CopyText();
  int c1 = m_curCol, r1 = m_curRow, c2 = m_curCol, r2 = m_curRow;
  GetSelectedBlock(c1, r1, c2, r2);
  for (int r = std::max(r1, 1); r <= r2; ++r)
    for (int c = std::max(c1, 1); c <= c2; ++c) {
      // Looked up anew on each pass, because the change event below may lead the dialog to resize
      // the grid; At then gives null for cells that are gone.
      Cell* cell = At(c, r);
      const CellKind kind = GetCellKind(c, r);
      if (!cell || cell->locked || cell->text.IsEmpty() ||
          (kind != CELL_TEXT && kind != CELL_NUMBER && kind != CELL_COMBO))
        continue;
      cell->text.Empty();
      if (m_events) m_events->OnGridChange(c, r);
    }
  Changed();
  return text;
}

bool CGridCtrl::PasteText(const CString& text, int& col1, int& row1, int& col2, int& row2) {
  int c0 = m_curCol, r0 = m_curRow, cEnd, rEnd;
  GetSelectedBlock(c0, r0, cEnd, rEnd);
  // Without an active cell, or with a block that starts in a title, pasting begins at the first
  // data cell.
  c0 = std::max(c0, 1);
  r0 = std::max(r0, 1);
  if (c0 > m_cols || r0 > m_rows) return false;
  // Lines (CR LF or LF; the last line break ends the last row) of tab-separated cells.
  std::vector<std::vector<CString>> rows;
  std::string_view rest = text.view();
  while (!rest.empty()) {
    size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::vector<CString> cells;
    size_t start = 0;
    // A tab always starts another cell: "a", tab gives "a" and an empty cell, and an empty line
    // gives one empty cell.
    for (;;) {
      const size_t tab = line.find('\t', start);
      cells.emplace_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
      if (tab == std::string_view::npos) break;
      start = tab + 1;
    }
    rows.push_back(std::move(cells));
  }
  if (rows.empty()) return false;
  col1 = c0;
  row1 = r0;
  col2 = c0;
  row2 = r0;
  std::vector<std::pair<int, int>> changed;
  for (size_t i = 0; i < rows.size() && r0 + int(i) <= m_rows; ++i) {
    const int r = r0 + int(i);
    row2 = r;
    for (size_t j = 0; j < rows[i].size() && c0 + int(j) <= m_cols; ++j) {
      const int c = c0 + int(j);
      // The reported block grows before the cell is tested, so it also covers cells that refused
      // their text, and it is as wide as the widest row.
      col2 = std::max(col2, c);
      Cell* cell = At(c, r);
      CString t = rows[i][j];
      // Compared after Normalize, so a number that differs only in how it is written causes no
      // change event.
      if (!cell || !Normalize(*cell, c, t) || t == cell->text) continue;
      cell->text = t;
      changed.emplace_back(c, r);
    }
  }
  Changed();
  // Events wait until every cell is written, so the dialog sees the finished paste when it reads
  // neighbouring cells.
  if (m_events)
    for (const auto& [c, r] : changed) m_events->OnGridChange(c, r);
  return true;
}

// ---------------------------------------------------------------- the user

bool CGridCtrl::UserMoveTo(int col, int row) {
  if (!Valid(col, row) || col == 0 || row == 0) return false;
  // Staying on the same cell succeeds without asking the dialog.
  if (col == m_curCol && row == m_curRow) return true;
  bool cancel = false;
  if (m_events) m_events->OnGridLeaveCell(m_curCol, m_curRow, col, row, cancel);
  if (cancel) return false;
  m_curCol = col;
  m_curRow = row;
  Changed();
  return true;
}

bool CGridCtrl::UserClickCheck(int col, int row) {
  if (!Valid(col, row) || GetCellKind(col, row) != CELL_CHECK || GetLock(col, row)) return false;
  if (!UserMoveTo(col, row)) return false;
  // Toggled only after the move was allowed, and before the event, so the dialog reads the new
  // state. Anything other than "1", an empty text included, becomes "1".
  SetText(col, row, GetText(col, row) == "1" ? "0" : "1");
  if (m_events) m_events->OnGridCheckClicked(col, row);
  return true;
}

bool CGridCtrl::UserEditCell(int col, int row, const CString& text) {
  const Cell* cell = At(col, row);
  if (!Valid(col, row) || !cell || row <= 0 || col <= 0) return false;
  const CellKind kind = GetCellKind(col, row);
  if (kind != CELL_TEXT && kind != CELL_NUMBER && kind != CELL_COMBO) return false;
  CString t = text;
  // Checked before moving, so a refused text neither changes the current cell nor raises the leave
  // event.
  if (!Normalize(*cell, col, t)) return false;
  if (!UserMoveTo(col, row)) return false;
  // The text is read again by position, not through `cell`, since the leave event may have let the
  // dialog resize the grid. An unchanged text counts as success but raises no change event.
  if (t == GetText(col, row)) return true;
  SetText(col, row, t);
  if (m_events) m_events->OnGridChange(col, row);
  return true;
}

bool CGridCtrl::UserSelectBlock(int col1, int row1, int col2, int row2) {
  if (!Valid(col1, row1) || !Valid(col2, row2)) return false;
  SelectBlock(col1, row1, col2, row2);
  // Reports the stored corners, which SelectBlock has put in order.
  if (m_events) m_events->OnGridBlockSelected(m_b1c, m_b1r, m_b2c, m_b2r);
  return true;
}

bool CGridCtrl::UserDoubleClick(int col, int row) {
  if (!Valid(col, row)) return false;
  if (m_events) m_events->OnGridDblClick(col, row);
  return true;
}

bool CGridCtrl::UserClick(int col, int row) {
  // Mapped first so that the dialog gets 0 for titles: a click at (-1000, 3) is reported as (0, 3)
  // and moves nothing.
  col = TitleCol(col);
  row = TitleRow(row);
  if (!Valid(col, row)) return false;
  if (col > 0 && row > 0) {
    // A locked check cell keeps its check: the dialog decides what the click does.
    if (GetCellKind(col, row) == CELL_CHECK && !GetLock(col, row)) {
      if (!UserClickCheck(col, row)) return false;
    } else if (GetCellKind(col, row) == CELL_BUTTON && !GetLock(col, row)) {
      if (!UserMoveTo(col, row)) return false;
      if (m_events) m_events->OnGridCheckClicked(col, row);
    } else if (!UserMoveTo(col, row)) {
      return false;
    }
  }
  // Comes last, after any leave and check events; a refused move returns earlier, so no click is
  // reported.
  if (m_events) m_events->OnGridClick(col, row);
  return true;
}

bool CGridCtrl::UserRightClick(int col, int row, int x, int y) {
  col = TitleCol(col);
  row = TitleRow(row);
  if (!Valid(col, row)) return false;
  if (m_events) m_events->OnGridRightClick(0, col, row, x, y);
  return true;
}

void CGridCtrl::UserKeyDown(int key, int shift) {
  if (m_events) m_events->OnGridKeyDown(key, shift);
}

// Without a dialog the answer is false, so nothing keeps an edit from starting.
bool CGridCtrl::UserKeyPress(int ch) { return m_events && m_events->OnGridKeyPress(ch); }

void CGridCtrl::UserScrollTo(int left, int top) {
  left = std::clamp(left, 1, std::max(1, m_cols));
  top = std::clamp(top, 1, std::max(1, m_rows));
  // Compared after clamping, so scrolling on at an edge causes neither a repaint nor an event.
  if (left == m_leftCol && top == m_topRow) return;
  const int oldLeft = m_leftCol, oldTop = m_topRow;
  m_leftCol = left;
  m_topRow = top;
  Changed();
  if (m_events) m_events->OnGridTopLeftChange(oldLeft, oldTop, left, top);
}
