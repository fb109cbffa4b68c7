/*
 * Feeds two entry grids, one of side lengths and one of point coordinates, into the figures of the
 * current block and back. Grid events and tool buttons follow one path: the cells are stored in
 * the block, the figures are laid out or built from the points, the grid is brought in line, and
 * the host is asked to redraw the preview and the totals. m_InputMode chooses the grid, 1 being
 * the points. m_Filling keeps programmatic filling from being taken for input, and m_StopIndex
 * remembers where the layout stopped. The direction of a transfer matters: an operation on the
 * block must refill the grid before the next store, or the old cells overwrite it.
 */
#include "slope/area/com100grids.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "interfaces/vuxsub2/base/geom.h"
#include "interfaces/win/numtext.h"
#include "interfaces/win/prompter.h"
#include "interfaces/win/textclipboard.h"
#include "slope/area/areatext.h"
#include "slope/area/triblock.h"

namespace {

constexpr int kRows = CCom100Grids::kRows;
// The largest value a number cell accepts; the point grid allows the same amount below zero as
// well.
constexpr double kSideMax = 999999.999;

// The handlers address columns by number, so this order is fixed: 1-3 sides, 4-6 bracketed values,
// 7 LR, 8 UDN, 9 SD. In the point grid 1-3 are the coordinates, 4 the figure number, 5-7 its sides
// and 8 its LR.
const char* const kSideTitles[CCom100Grids::kSideCols] = {"A", "B", "C", "( A )", "( B )", "( C )", "方向", "段差", "形状"};
const char* const kPointTitles[CCom100Grids::kPointCols] = {"x", "y", "z", "No.", "A", "B", "C", "方向"};
const double kSideWidths[CCom100Grids::kSideCols] = {6, 6, 6, 6, 6, 6, 7, 7, 7};
const double kPointWidths[CCom100Grids::kPointCols] = {10, 10, 10, 5, 6, 6, 6, 5};

const char* const kMsgClear = "選択した数値をクリアします";
const char* const kMsgDelPoint = "点 %d を削除してもよろしいですか？";
const char* const kMsgDelPoints = "点 %d～%d を削除してもよろしいですか？";
const char* const kMsgDelFigure = "No.%d を削除してもよろしいですか？";
const char* const kMsgDelFigures = "No.%d～%d を削除してもよろしいですか？";

// Three decimals in the C locale.  The sides are written without the
// leading blanks of a fixed width: a number cell aligns them itself, and the
// blanks would only push the digits out of the narrow columns.
CString Side(double v) { return CString(numtext::ToFixed(v, 3)); }
CString Int(int v) { return CString(std::to_string(v)); }
template <typename... Args>
CString Fmt(const char* fmt, Args... args) {
  CString s;
  s.Format(fmt, args...);
  return s;
}

// The sides a figure needs: A >= 0, B > 0, C >= 0.
bool SidesPass(double a, double b, double c) { return a >= 0.0 && b > 0.0 && c >= 0.0; }

// The selected block of a grid, the active cell when none; rows -1 (whole
// columns) are every row.
void SelectedBlock(const CSpreadSheet6& ss, int& c1, int& r1, int& c2, int& r2) {
  if (!ss.GetSelectedBlock(c1, r1, c2, r2)) {
    c1 = c2 = int(ss.GetActiveCol());
    r1 = r2 = int(ss.GetActiveRow());
  }
  // A block may be dragged upwards or to the left; the corners are put in ascending order so that
  // callers can loop from the first to the second.
  if (c1 > c2) std::swap(c1, c2);
  if (r1 > r2) std::swap(r1, r2);
  if (r1 == -1 && r2 == -1) {
    r1 = 1;
    r2 = kRows;
  }
}

// What of a block the user's work can change: compared before and after an
// operation to tell whether the site has unsaved changes.
std::vector<double> Snapshot(const CTriangleBlock* b) {
  std::vector<double> v;
  // Without a block the snapshot is empty, which differs from that of an existing block, since
  // even one without figures yields its angle and its size.
  if (!b) return v;
  v.reserve(size_t(b->GetSize()) * 9 + kSlopeMaxPoints * 3 + 2);
  v.push_back(b->m_Angle);
  // The figure count goes in ahead of the figures, so that the values after it are compared figure
  // by figure.
  v.push_back(b->GetSize());
  for (int i = 0; i < b->GetSize(); ++i) {
    const CTriangle* t = b->GetTriangle(i);
    v.insert(v.end(), {t->A, t->B, t->C, t->KakkoA, t->KakkoB, t->KakkoC, double(t->LR), double(t->UDN), double(t->SD)});
  }
  for (const CSlopePoint& p : b->m_Points) v.insert(v.end(), {p.x, p.y, p.z});
  return v;
}

// 200 rows of `cols` columns with their titles and widths; the row titles
// are not typed into.
void SetUpGrid(CSpreadSheet6& ss, int cols, const char* const* titles, const double* widths) {
  ss.SetMaxRows(kRows);
  ss.SetMaxCols(cols);
  for (int c = 1; c <= cols; ++c) {
    ss.SetColWidth(c, widths[c - 1]);
    // Columns count from 1 and the arrays from 0; row 0 holds the column titles, as column 0 holds
    // the row titles.
    ss.SetText(c, 0, titles[c - 1]);
  }
  ss.SetColKind(0, CGridCtrl::CELL_READONLY);
}

// Switches a grid's events and repainting off for the dialog's own writes.
class QuietGrid {
 public:
  // The former handler and repaint state are kept and put back, not simply switched on, so that
  // instances can be nested and a grid that was already quiet stays quiet.
  explicit QuietGrid(CSpreadSheet6& ss) : m_ss(ss), m_events(ss.Events()), m_repaint(ss.GetReDraw()) {
    m_ss.SetEvents(nullptr);
    m_ss.SetReDraw(false);
  }
  ~QuietGrid() {
    m_ss.SetEvents(m_events);
    m_ss.SetReDraw(m_repaint);
  }
  QuietGrid(const QuietGrid&) = delete;
  QuietGrid& operator=(const QuietGrid&) = delete;

 private:
  CSpreadSheet6& m_ss;
  IGridEvents* m_events;
  bool m_repaint;
};

}  // namespace

// Marks the site unsaved when the current block differs after the user's
// operation from what it was before.
class CCom100GridsChange {
 public:
  explicit CCom100GridsChange(CCom100Grids& g) : m_g(g), m_block(g.GetCurTrBlock()), m_before(Snapshot(m_block)) {}
  ~CCom100GridsChange() {
    // The comparison of the block pointers comes first: when another block has become current, the
    // old one is not read again. Values are compared exactly, so an operation that was cancelled,
    // or that put back the same numbers, leaves the site's state as it was.
    if (m_g.GetCurTrBlock() != m_block || Snapshot(m_block) != m_before) m_g.MarkDirty();
  }
  CCom100GridsChange(const CCom100GridsChange&) = delete;
  CCom100GridsChange& operator=(const CCom100GridsChange&) = delete;

 private:
  CCom100Grids& m_g;
  // Declared before m_before, because the snapshot is taken from this pointer during construction.
  CTriangleBlock* m_block;
  std::vector<double> m_before;
};

// ---------------------------------------------------------------- events

class CCom100Grids::SideEvents : public IGridEvents {
 public:
  explicit SideEvents(CCom100Grids& g) : m_g(g) {}
  void OnGridCheckClicked(int col, int row) override { m_g.OnButtonClickedSub5Spread1(col, row); }
  void OnGridLeaveCell(int col, int row, int newCol, int newRow, bool& cancel) override {
    m_g.OnLeaveCellSub5Spread1(col, row, newCol, newRow, cancel);
  }
  void OnGridClick(int col, int row) override { m_g.OnClickSub5Spread1(col, row); }
  void OnGridChange(int col, int row) override { m_g.OnChangeSub5Spread1(col, row); }
  void OnGridRightClick(int type, int col, int row, int x, int y) override {
    m_g.OnRightClickSub5Spread6(type, col, row, x, y);
  }
  void OnGridKeyDown(int key, int shift) override { m_g.OnKeyDownSub5Spread1(key, shift); }
  bool OnGridKeyPress(int ch) override { return m_g.OnKeyPressSub5Spread1(ch); }

 private:
  CCom100Grids& m_g;
};

// The point grid has no change handler here: typed coordinates are taken over when the cell is
// left.
class CCom100Grids::PointEvents : public IGridEvents {
 public:
  explicit PointEvents(CCom100Grids& g) : m_g(g) {}
  void OnGridLeaveCell(int col, int row, int newCol, int newRow, bool& cancel) override {
    m_g.OnLeaveCellSub5Spread6b(col, row, newCol, newRow, cancel);
  }
  void OnGridClick(int, int) override { m_g.ImmOff(); }
  void OnGridRightClick(int type, int col, int row, int x, int y) override {
    m_g.OnRightClickSub5Spread6b(type, col, row, x, y);
  }
  void OnGridKeyDown(int key, int shift) override { m_g.OnKeyDownSub5Spread6b(key, shift); }

 private:
  CCom100Grids& m_g;
};

// ---------------------------------------------------------------- the grids

CCom100Grids::CCom100Grids(ICom100GridsHost* host)
    : m_pHost(host),
      m_side(std::make_unique<CSpreadSheet6>()),
      m_point(std::make_unique<CSpreadSheet6>()),
      m_sideEvents(std::make_unique<SideEvents>(*this)),
      m_pointEvents(std::make_unique<PointEvents>(*this)) {
  // The handlers are attached once both grids and both handler objects exist, as an event may
  // reach into either grid.
  m_side->SetEvents(m_sideEvents.get());
  m_point->SetEvents(m_pointEvents.get());
}

CCom100Grids::~CCom100Grids() {
  // Detached first, so that no grid can call a handler that is already destroyed, whatever the
  // order in which the members go.
  m_side->SetEvents(nullptr);
  m_point->SetEvents(nullptr);
}

CGridCtrl* CCom100Grids::GridControl(unsigned id) {
  if (id == IDC_SIDEGRID) return m_side.get();
  if (id == IDC_POINTGRID) return m_point.get();
  return nullptr;
}

CSpreadSheet6* CCom100Grids::GetActiveSpreadCtrl() { return m_InputMode == 1 ? m_point.get() : m_side.get(); }

void CCom100Grids::SetSpreadFocus() { GetActiveSpreadCtrl()->SetFocus(); }

void CCom100Grids::ImmOff() { ++m_immOffCount; }

// Null when there is no site. The operations test for this before they touch the block or
// m_pArray.
CTriangleBlock* CCom100Grids::GetCurTrBlock() const { return m_pArray ? m_pArray->GetBlock(m_CurBlock) : nullptr; }

// The host is optional: without one, this and the next three notifications do nothing, while the
// grids and the block keep working.
void CCom100Grids::Repaint() {
  if (m_pHost) m_pHost->DrawPrev();
}

void CCom100Grids::MarkDirty() {
  if (m_pHost) m_pHost->SetSlopeDirty(1);
}

void CCom100Grids::AddButton() {
  if (m_pHost) m_pHost->UpdateUIAddbutton();
}

void CCom100Grids::Info() {
  if (m_pHost) m_pHost->DispInfo();
}

// Returns, and keeps in m_StopIndex, the index of the first figure that could not be laid out, or
// -1 when there is none. If the block's own layout stops at figure 5 but figure 2 has B = 0, the
// result is 2; the loop looks no further than the stop already found.
int CCom100Grids::LayOut() {
  CTriangleBlock* b = GetCurTrBlock();
  if (!b) return m_StopIndex = -1;
  int stop = b->LayOutFromSides();
  // A figure whose sides are missing (a row kept between filled rows) stops
  // the layout even where its neighbours would let it be placed.
  for (int i = 0; i < b->GetSize() && (stop < 0 || i < stop); ++i) {
    const CTriangle* t = b->GetTriangle(i);
    if (!SidesPass(t->A, t->B, t->C)) {
      stop = i;
      break;
    }
  }
  return m_StopIndex = stop;
}

// ---------------------------------------------------------------- set-up

void CCom100Grids::SetSpreadStyle() {
  CSpreadSheet6& ss = *m_side;
  // While this is set, SpreadToArray and OnChangeSub5Spread1 return at once, so the half-filled
  // grid can't overwrite the block.
  m_Filling = 1;
  {
    QuietGrid quiet(ss);
    SetUpGrid(ss, kSideCols, kSideTitles, kSideWidths);
    // Row -1 addresses the whole column.
    for (int c = 1; c <= 6; ++c) ss.SetCellNumber(c, -1, 3, 0.0, kSideMax);
    for (int c = 7; c <= 9; ++c) {
      ss.SetColKind(c, CGridCtrl::CELL_BUTTON);
      ss.SetCellAlign(c, -1, 2);
    }
    for (int r = 1; r <= kRows; ++r) {
      ss.SetText(0, r, Int(r));
      // The codes of a row without a figure: LR 0, UDN 2 (no step to the row above) and SD 0.
      // ArrayToSpread writes the same ones for rows past the last figure.
      ss.SetText(7, r, "0");
      ss.SetText(8, r, "2");
      ss.SetText(9, r, "0");
    }
  }
  ArrayToSpread();
  m_Filling = 0;
}

void CCom100Grids::SetSpreadStyle2() {
  CSpreadSheet6& ss = *m_point;
  m_Filling = 1;
  {
    QuietGrid quiet(ss);
    SetUpGrid(ss, kPointCols, kPointTitles, kPointWidths);
    // The computed columns cannot be entered.
    for (int c = 4; c <= kPointCols; ++c) ss.SetColKind(c, CGridCtrl::CELL_READONLY);
    for (int r = 1; r <= kRows; ++r) {
      ss.SetText(0, r, Int(r));
      if (r >= 4) ss.SetText(8, r, "0");
    }
  }
  // Called after the quiet scope has ended but still under m_Filling, so the block's values
  // replace the defaults without being stored back.
  ArrayToSpread2();
  m_Filling = 0;
}

// ---------------------------------------------------------------- transfer

void CCom100Grids::ArrayToSpread() {
  CSpreadSheet6& ss = *m_side;
  for (int c = 1; c <= 3; ++c) ss.SetCellNumber(c, -1, 3, 0.0, kSideMax);
  const CTriangleBlock* b = GetCurTrBlock();
  if (!b) return;
  // With the points as input the figures are shown in the point grid, so callers can ask for a
  // refill without testing the mode.
  if (m_InputMode == 1) {
    ArrayToSpread2();
    return;
  }
  {
    QuietGrid quiet(ss);
    const int n = b->GetSize();
    for (int r = 1; r <= kRows; ++r) {
      const int i = r - 1;
      // Row titles count from the block's first number: with m_Head 5 the first three rows are
      // titled 5, 6 and 7. Cell addresses are not affected.
      ss.SetText(0, r, Int(i + b->m_Head));
      if (const CTriangle* t = i < n ? b->GetTriangle(i) : nullptr) {
        // A side or bracket not entered (negative) shows an empty cell, so
        // that an inserted figure's row is empty and nothing of the row
        // that was there before it is taken over by the next store.
        const double v[6] = {t->A, t->B, t->C, t->KakkoA, t->KakkoB, t->KakkoC};
        for (int c = 1; c <= 6; ++c) ss.SetText(c, r, v[c - 1] >= 0.0 ? Side(v[c - 1]) : CString());
        ss.SetText(7, r, Int(t->LR));
        ss.SetText(8, r, Int(t->UDN));
        ss.SetText(9, r, Int(t->SD));
      } else {
        for (int c = 1; c <= 6; ++c) ss.SetText(c, r, CString());
        ss.SetText(7, r, "0");
        ss.SetText(8, r, "2");
        ss.SetText(9, r, "0");
      }
    }
  }
  ss.Repaint();
}

// Stores the side grid in the block. With all = 0 an existing figure gets just its bracketed
// values and codes from the row, its sides staying as they are; otherwise the figures are built
// anew from the grid. Returns -1 while the grid is being filled, 0 without a block or for a row
// outside the grid, else a figure index: the row's own, or that of a faulty row.
int CCom100Grids::SpreadToArray(int row, int all) {
  if (m_Filling) return -1;
  if (m_InputMode == 1) return SpreadToArray2(row, all);
  CTriangleBlock* b = GetCurTrBlock();
  if (!b) return 0;
  CSpreadSheet6& ss = *m_side;
  auto sideAt = [&ss](int c, int r) {
    const double v = ss.GetCellDouble(c, r);
    // An empty cell becomes -1, which fails SidesPass. That is how an empty row is told from a
    // figure with A or C equal to 0, which is allowed.
    return v == kSlopeUnset ? -1.0 : v;
  };
  auto code = [&ss](int c, int r) { return numtext::Atoi(ss.GetCellText(c, r).view()); };
  auto setCodes = [&](CTriangle* t, int r) {
    t->KakkoA = ss.GetCellDouble(4, r);
    t->KakkoB = ss.GetCellDouble(5, r);
    t->KakkoC = ss.GetCellDouble(6, r);
    t->LR = code(7, r);
    t->UDN = code(8, r);
    t->SD = code(9, r);
  };
  int result = 0;
  if (!all && row >= 1 && row <= b->GetSize()) {
    CTriangle* t = b->GetTriangle(row - 1);
    // With failing sides the codes are not taken over either, and the figure keeps what it had.
    if (SidesPass(sideAt(1, row), sideAt(2, row), sideAt(3, row))) setCodes(t, row);
    result = row - 1;
  } else if (!all && (row < 1 || row > kRows)) {
    return 0;
  } else {
    // Every row (also for one row past the figures: the block never holds
    // empty figure entries).  The figures run to the last row whose sides
    // pass; a faulty row before it stays a figure, at which the layout stops.
    int last = 0;
    // Searched from the bottom up. If rows 1, 2 and 4 pass and row 3 is empty, last is 4: four
    // figures are stored, the third with sides of -1, and the result is 2.
    for (int r = kRows; r >= 1 && last == 0; --r)
      if (SidesPass(sideAt(1, r), sideAt(2, r), sideAt(3, r))) last = r;
    // The old figures go here, so a pointer obtained from GetTriangle before a full store must not
    // be used after it; OnChangeSub5Spread1 fetches its pointers afterwards for this reason.
    b->RemoveAllTriangles();
    for (int r = 1; r <= last; ++r) {
      auto* t = new CTriangle(sideAt(1, r), sideAt(2, r), sideAt(3, r));
      setCodes(t, r);
      if (result == 0 && !SidesPass(t->A, t->B, t->C)) result = r - 1;
      // The new figure is handed over to the block; nothing here deletes it.
      b->AddTriangle(t);
    }
  }
  const int n = b->GetSize();
  // The current figure follows the active row within the figures there are: row 7 with four
  // figures gives index 3, and an empty block gives 0.
  b->SetCurrentTriangle(std::clamp(int(ss.GetActiveRow()) - 1, 0, std::max(0, n - 1)));
  return result;
}

void CCom100Grids::ArrayToSpread2() {
  CSpreadSheet6& ss = *m_point;
  for (int c = 1; c <= 3; ++c) ss.SetCellNumber(c, -1, 3, -kSideMax, kSideMax);
  const CTriangleBlock* b = GetCurTrBlock();
  if (!b) return;
  {
    QuietGrid quiet(ss);
    for (int r = 1; r <= kRows; ++r) {
      const int i = r - 1;
      ss.SetText(0, r, Int(r));
      const CSlopePoint& p = b->m_Points[size_t(i)];
      const double v[3] = {p.x, p.y, p.z};
      for (int c = 1; c <= 3; ++c) ss.SetText(c, r, v[c - 1] == kSlopeUnset ? CString() : Side(v[c - 1]));
      // Each figure is shown on the row of its third point: points 1 to 3 make figure 1, shown on
      // row 3, and point 4 adds figure 2 on row 4. Rows 1 and 2 ask for indexes -2 and -1 and
      // count on getting null.
      if (const CTriangle* t = b->GetTriangle(i - 2)) {
        ss.SetText(4, r, Int(i - 1));
        ss.SetText(5, r, Side(t->A));
        ss.SetText(6, r, Side(t->B));
        ss.SetText(7, r, Side(t->C));
        ss.SetText(8, r, Int(t->LR));
      } else {
        for (int c = 4; c <= 7; ++c) ss.SetText(c, r, CString());
        ss.SetText(8, r, r >= 3 ? CString("0") : CString());
      }
    }
  }
  ss.Repaint();
}

// Takes over the coordinates alone, an empty cell as kSlopeUnset. The figures still belong to the
// old points until RebuildFromPoints is called.
int CCom100Grids::SpreadToArray2(int row, int all) {
  if (m_Filling) return -1;
  CTriangleBlock* b = GetCurTrBlock();
  if (!b) return 0;
  CSpreadSheet6& ss = *m_point;
  auto store = [&](int r) {
    CSlopePoint& p = b->m_Points[size_t(r - 1)];
    p.x = ss.GetCellDouble(1, r);
    p.y = ss.GetCellDouble(2, r);
    p.z = ss.GetCellDouble(3, r);
  };
  if (all) {
    for (int r = 1; r <= kRows; ++r) store(r);
  } else if (row >= 1 && row <= kRows) {
    store(row);
  }
  return 0;
}

void CCom100Grids::RebuildFromPoints() {
  CTriangleBlock* b = GetCurTrBlock();
  if (!b) return;
  // m_pArray needs no test of its own, since a current block exists only with a site.
  b->MakeFromPoints(m_pArray->m_XYZtypeGeo);
  // Figures made from points don't go through the layout by sides, so a stop left over from the
  // side grid must not remain.
  m_StopIndex = -1;
  ArrayToSpread2();
  Repaint();
}

// Takes the active grid over as a whole, for changes that touched many cells at once, such as a
// paste.
void CCom100Grids::UpdateSpreadAndPreview() {
  if (m_InputMode == 1) {
    CCom100GridsChange change(*this);
    SpreadToArray2(0, 1);
    RebuildFromPoints();
  } else {
    // Column 1 stands for a change of a side, which makes the handler store all rows, lay out and
    // redraw.
    OnChangeSub5Spread1(1, 1);
  }
  Info();
}

// ---------------------------------------------------------------- side grid events

void CCom100Grids::OnLeaveCellSub5Spread1(long col, long row, long newCol, long newRow, bool& cancel) {
  CSpreadSheet6& ss = *m_side;
  // The cursor can't go further down from a row that has neither B nor C, which keeps figures from
  // being typed below an empty row. Moves upwards or within the row stay possible.
  if (newRow > row && ss.GetCellText(2, row).Trim().IsEmpty() && ss.GetCellText(3, row).Trim().IsEmpty()) {
    cancel = true;
    return;
  }
  (void)col;
  CTriangleBlock* b = GetCurTrBlock();
  if (!b) return;
  bool select = newCol >= 1 && newCol <= 3;
  // Column 8 has a choice only where A differs from C of the row above. With C = 4.000 above, A =
  // 5.000 selects the figure in the preview and A = 4.000 does not.
  if (newCol == 8 && newRow >= 2) {
    const double a = ss.GetCellDouble(1, newRow);
    select = !(a == -1.0 || a == ss.GetCellDouble(3, newRow - 1));
  }
  // Rows past the last figure have nothing to select.
  if (select && newRow - 1 < b->GetSize()) {
    b->SetCurrentTriangle(int(newRow) - 1);
    Repaint();
  }
}

bool CCom100Grids::OnKeyPressSub5Spread1(int ch) {
  CSpreadSheet6& ss = *m_side;
  const int col = int(ss.GetActiveCol()), row = int(ss.GetActiveRow());
  // Both letters do the same: they switch the direction of the active row between 0 and 1,
  // whichever column the cursor is in.
  if (m_InputMode == 0 && (ch == 'l' || ch == 'r') && row >= 1 && GetCurTrBlock()) {
    CCom100GridsChange change(*this);
    ss.SetText(7, row, ss.GetCellText(7, row) == "0" ? "1" : "0");
    // The whole grid is stored, then laid out, since turning one figure moves those attached after
    // it.
    SpreadToArray(0, 1);
    LayOut();
    Repaint();
    Info();
    SetSpreadFocus();
    return true;
  }
  if (ch != 13) return false;
  // Enter: the cell made active here, then the grid's own step one cell to
  // the right.
  int c = col, r = row;
  if ((col == 3 || col == 6) && row < kRows) {
    r = row + 1;
    const int copyTo = col == 3 ? 1 : 4;
    if (m_pArray && m_pArray->m_CopyCtoA == 1) {
      // With copying on, Enter in C of row 5 writes its value to A of row 6 and makes that cell
      // active; the step below then lands on B, as A is already filled.
      ss.SetText(copyTo, r, ss.GetCellText(col, row));
      c = copyTo;
    } else {
      // Without copying, c is one column before the target: 0 after C, so the step lands on A of
      // the next row, or 3 after ( C ), so it lands on ( A ).
      c = copyTo - 1;
    }
    // Column 0 holds the row titles and can't be the active cell, hence the lower bound of 1.
    ss.SetActiveCell(std::max(c, 1), r);
    AddButton();
  }
  // Past the last column the cursor goes on in the first column of the next row, and from the last
  // row back to the first.
  if (++c > kSideCols) {
    c = 1;
    if (++r > kRows) r = 1;
  }
  ss.UserMoveTo(c, r);
  return true;
}

void CCom100Grids::OnChangeSub5Spread1(long col, long row) {
  if (m_Filling) return;
  CTriangleBlock* b = GetCurTrBlock();
  if (!b) return;
  CCom100GridsChange change(*this);
  CSpreadSheet6& ss = *m_side;
  const bool redraw = ss.GetReDraw();
  ss.SetReDraw(false);
  // Column 8 alters just the one figure's code, so its row is enough. Any other column rebuilds
  // the figures, as a side typed or emptied may change how many there are.
  SpreadToArray(int(row), col == 8 ? 0 : 1);
  CTriangle* t = b->GetTriangle(int(row) - 1);
  const CTriangle* p = b->GetTriangle(int(row) - 2);
  // UDN is kept in line with the sides: 2 without a step, 0 or 1 with one. If C above is 4.000 and
  // A becomes 5.000, a 2 turns into 0, while a 0 or 1 chosen before is kept; if A becomes 4.000
  // again, the code returns to 2. Row 1 has no figure above it and is left alone.
  if (row > 1 && t && p) {
    if (t->A > 0.0 && p->C > 0.0 && t->A != p->C) {
      if (t->UDN == 2) {
        t->UDN = 0;
        ss.SetText(8, int(row), "0");
      }
    } else {
      t->UDN = 2;
      ss.SetText(8, int(row), "2");
    }
  }
  // Here and for SD, any text other than "0" counts as 1.
  if (col == 7 && t) t->LR = ss.GetCellText(7, row) == "0" ? 0 : 1;
  if (col == 9 && t) t->SD = ss.GetCellText(9, row) == "0" ? 0 : 1;
  // Must follow the corrections of the codes above, which the layout depends on.
  LayOut();
  // Bracketed values leave the shape as it is, so columns 4 to 6 don't redraw the preview.
  if (col < 4 || col > 6) Repaint();
  // Once all figures are laid out, the direction column shows the turn they really have. After a
  // stop the cells keep their text, because the figures from there on have no valid position.
  if (m_StopIndex == -1)
    for (int i = 0; i < b->GetSize(); ++i) ss.SetText(7, i + 1, b->GetTriangle(i)->GetTurn() != 0 ? "1" : "0");
  // Back to the state found on entry, which may have been off.
  ss.SetReDraw(redraw);
  ss.Repaint();
  if ((col >= 1 && col <= 6) || col == 9) Info();
  // The first figure typed (or the last one emptied) by any way of leaving
  // the cell changes whether there is anything to add to the drawing.
  AddButton();
}

void CCom100Grids::OnButtonClickedSub5Spread1(long col, long row) {
  CSpreadSheet6& ss = *m_side;
  // Clicks on the title row, or outside the rows, change nothing.
  if (row < 1 || row > kRows) return;
  if (col == 7 || col == 9) {
    ss.SetText(int(col), int(row), ss.GetCellText(col, row) == "0" ? "1" : "0");
    OnChangeSub5Spread1(col, row);
  } else if (col == 8) {
    {
      // The text is written quietly and the handler called once afterwards, when the events are on
      // again.
      QuietGrid quiet(ss);
      // Without a step, and on row 1, the click leaves or restores "2".
      const char* next = "2";
      if (row >= 2) {
        const double a = ss.GetCellDouble(1, row), c = ss.GetCellDouble(3, row - 1);
        // With a step the click turns 'U' and 'D' into each other ('N' becomes 'U').
        if (a > 0.0 && c > 0.0 && a != c) next = ss.GetCellText(8, row) == "0" ? "1" : "0";
      }
      ss.SetText(8, int(row), next);
    }
    OnChangeSub5Spread1(8, row);
  }
}

void CCom100Grids::OnClickSub5Spread1(long, long) { ImmOff(); }

void CCom100Grids::OnKeyDownSub5Spread1(int key, int) {
  ImmOff();
  if (key != 46) return;
  CSpreadSheet6& ss = *m_side;
  int c1, r1, c2, r2;
  SelectedBlock(ss, c1, r1, c2, r2);
  // Only bracketed values are cleared this way.
  if (ss.GetEditMode() || c1 <= 3 || c2 > 6) return;
  if (AfxMessageBox(kMsgClear, MB_OKCANCEL) != IDOK) return;
  {
    QuietGrid quiet(ss);
    for (int r = std::max(r1, 1); r <= std::min(r2, kRows); ++r)
      for (int c = c1; c <= c2; ++c) ss.SetText(c, r, CString());
  }
  // One call is enough for the whole cleared area: with a column from 4 to 6 the handler stores
  // all rows and refreshes the totals.
  OnChangeSub5Spread1(c1, std::max(r1, 1));
}

void CCom100Grids::OnRightClickSub5Spread6(int, long, long, long x, long y) { ShowContextMenu(x, y); }

// ---------------------------------------------------------------- point grid events

void CCom100Grids::OnLeaveCellSub5Spread6b(long, long, long newCol, long, bool& cancel) {
  // The computed columns can't be entered, and a refused move stores nothing.
  if (newCol >= 4) {
    cancel = true;
    return;
  }
  if (!GetCurTrBlock()) return;
  CCom100GridsChange change(*this);
  // All points are stored, since a single moved point can change several figures that share it.
  SpreadToArray2(0, 1);
  RebuildFromPoints();
  Info();
  AddButton();
}

void CCom100Grids::OnKeyDownSub5Spread6b(int key, int) {
  ImmOff();
  if (key != 13) return;
  CSpreadSheet6& ss = *m_point;
  int c = int(ss.GetActiveCol()), r = int(ss.GetActiveRow());
  // Enter in z of row 5 goes to x of row 6.
  if (c == 3 && r < kRows) {
    // Cell (0, next row), so that the grid's step lands on x of that row.
    c = 0;
    ++r;
    ss.SetActiveCell(1, r);
    AddButton();
  }
  if (++c > kPointCols) {
    c = 1;
    if (++r > kRows) r = 1;
  }
  ss.UserMoveTo(c, r);
}

void CCom100Grids::OnRightClickSub5Spread6b(int, long, long, long x, long y) { ShowContextMenu(x, y); }

void CCom100Grids::ShowContextMenu(long x, long y) {
  PopupMenu menu;
  menu.AppendMenu(MF_STRING, ID_INS_SPREAD, "行挿入");
  menu.AppendMenu(MF_STRING, ID_DEL_SPREAD, "行削除");
  menu.AppendSeparator();
  menu.AppendMenu(MF_STRING, ID_CLIPBOARD_COPY, "コピー");
  menu.AppendMenu(MF_STRING, ID_CLIPBOARD_PASTE, "貼り付け");
  // Zero means the menu was closed without a choice.
  if (const UINT id = TrackPopupMenu(menu, CPoint(int(x), int(y)))) OnMenuCommand(id);
}

bool CCom100Grids::OnMenuCommand(unsigned id) {
  switch (id) {
    case ID_INS_SPREAD: OnInsSpread(); return true;
    case ID_DEL_SPREAD: OnDelSpread(); return true;
    case ID_CLIPBOARD_COPY: OnSub5Clipbordcopy(); return true;
    case ID_CLIPBOARD_PASTE: OnSub5Clipbordpaste(); return true;
    default: return false;
  }
}

// ---------------------------------------------------------------- context menu

void CCom100Grids::OnInsSpread() {
  CTriangleBlock* b = GetCurTrBlock();
  if (!b) return;
  CCom100GridsChange change(*this);
  const int r = int(GetActiveSpreadCtrl()->GetActiveRow());
  if (m_InputMode == 1) {
    b->InsertPoint(r - 1);
    RebuildFromPoints();
    Info();
  } else {
    // The new figure goes in before the active row. The grid still shows the old rows, so it's
    // refilled from the block; storing it first would undo the insertion.
    b->InsertTriangle(r - 1);
    RefillAndLayOut();
  }
  AddButton();
}

void CCom100Grids::OnDelSpread() {
  CTriangleBlock* b = GetCurTrBlock();
  if (!b) return;
  int c1, r1, c2, r2;
  SelectedBlock(*GetActiveSpreadCtrl(), c1, r1, c2, r2);
  // A selection that starts in the title row is not a range of points or figures.
  if (r1 < 1) return;
  r2 = std::min(r2, kRows);
  // Created before the question is asked; answering with Cancel changes nothing and so doesn't
  // mark the site.
  CCom100GridsChange change(*this);
  if (m_InputMode == 1) {
    const CString text =
        r1 == r2 ? Fmt(kMsgDelPoint, r1) : Fmt(kMsgDelPoints, r1, r2);
    if (AfxMessageBox(text, MB_OKCANCEL | MB_ICONINFORMATION) != IDOK) return;
    // The same index is removed each time, because the following points move up: for rows 3 to 5,
    // index 2 three times. Figures are removed the same way below.
    for (int k = r1; k <= r2; ++k) b->RemovePoint(r1 - 1);
    // The refill must come first: UpdateSpreadAndPreview reads the grid back into the block, and
    // the old cells would bring the deleted points back.
    ArrayToSpread2();
    UpdateSpreadAndPreview();
  } else {
    const int n = b->GetSize();
    if (r1 > n) return;
    // The selection may reach past the figures, as with whole columns; the question names just
    // those that exist. With m_Head 10, rows 2 to 4 are announced as No.11 to 13.
    const int last = std::min(r2, n);
    const CString text = r1 == last ? Fmt(kMsgDelFigure, r1 + b->m_Head - 1)
                                    : Fmt(kMsgDelFigures, r1 + b->m_Head - 1, last + b->m_Head - 1);
    if (AfxMessageBox(text, MB_OKCANCEL | MB_ICONINFORMATION) != IDOK) return;
    for (int k = r1; k <= last; ++k) b->RemoveTriangle(r1 - 1);
    RefillAndLayOut();
  }
  AddButton();
}

void CCom100Grids::OnSub5Clipbordcopy() { SetClipboardText(GetActiveSpreadCtrl()->CopyText()); }

void CCom100Grids::OnSub5Clipbordpaste() {
  if (!GetCurTrBlock()) return;
  int c1, r1, c2, r2;
  // Keeps the change handler from storing a partly pasted table. It has to be off again before
  // UpdateSpreadAndPreview, which would otherwise store nothing.
  m_Filling = 1;
  GetActiveSpreadCtrl()->PasteText(GetClipboardText(), c1, r1, c2, r2);
  m_Filling = 0;
  UpdateSpreadAndPreview();
  AddButton();
}

// ---------------------------------------------------------------- tools

void CCom100Grids::RefillAndLayOut() {
  ArrayToSpread();
  LayOut();
  Repaint();
  Info();
}

void CCom100Grids::StoreLayOutAndRepaint() {
  SpreadToArray(0, 1);
  LayOut();
  Repaint();
  Info();
  SetSpreadFocus();
}

void CCom100Grids::OnSub5Lrbutton() {
  if (m_InputMode != 0 || !GetCurTrBlock()) return;
  CCom100GridsChange change(*this);
  CSpreadSheet6& ss = *m_side;
  const int row = int(ss.GetActiveRow());
  if (row < 1) return;
  const int t = ss.GetCellText(7, row) == "0" ? 0 : 1;
  // Directions alternate from the row after the active one, whose own is kept: with "0" in row 3,
  // rows 4, 5 and 6 get 1, 0 and 1. It runs to the end of the grid, so rows without sides get a
  // direction too.
  for (int r = row + 1, k = 0; r <= kRows; ++r, ++k) ss.SetText(7, r, Int(k % 2 == 0 ? 1 - t : t));
  StoreLayOutAndRepaint();
}

void CCom100Grids::OnSub5RotAlldaikei() {
  if (m_InputMode != 0 || !GetCurTrBlock()) return;
  CCom100GridsChange change(*this);
  CSpreadSheet6& ss = *m_side;
  // Sets SD from the active row to the end of the grid; rows above keep theirs.
  for (int r = std::max(1, int(ss.GetActiveRow())); r <= kRows; ++r) ss.SetText(9, r, "1");
  StoreLayOutAndRepaint();
}

void CCom100Grids::OnSub5RotHolizon() {
  CTriangleBlock* b = GetCurTrBlock();
  if (!b) return;
  CCom100GridsChange change(*this);
  // The vertices used below must match the present sides. Figures made from points already have
  // theirs.
  if (m_InputMode == 0) LayOut();
  // A point row belongs to the figure that ends there, so row 3 gives figure 0; in the side grid
  // row 1 does.
  const int i = int(GetActiveSpreadCtrl()->GetActiveRow()) - (m_InputMode == 1 ? 3 : 1);
  // A figure that was not laid out has no vertices to turn by.
  if (const CTriangle* t = b->GetTriangle(i); t && (m_StopIndex < 0 || i < m_StopIndex)) {
    // The block is turned against the direction from vertex 1 to vertex 2, which brings that side
    // level. The figures' sides and codes stay as they are.
    b->m_Angle = -MyAtan(t->Pt[1], t->Pt[2]);
    Repaint();
  }
  SetSpreadFocus();
}

void CCom100Grids::OnBnClickedSub5Reverse() {
  CTriangleBlock* b = GetCurTrBlock();
  if (m_InputMode != 0 || !b) return;
  CCom100GridsChange change(*this);
  // Reverse works on the block's figures, so the cells are stored before it and refilled from the
  // block after it.
  SpreadToArray(0, 1);
  b->Reverse();
  RefillAndLayOut();
  SetSpreadFocus();
}

// Fills the bracketed values of all figures with their rounded sides, replacing any typed before.
// It works in both input modes.
void CCom100Grids::OnSub5Copykakko() {
  CTriangleBlock* b = GetCurTrBlock();
  if (!b) return;
  CCom100GridsChange change(*this);
  const CBlockArray& s = *m_pArray;
  auto rounded = [&s](double v) {
    // A side not entered stays not entered, and its bracket shows as an empty cell.
    if (v < 0.0) return -1.0;
    // Rounded by way of the text, with the settings at index 2, so that the stored number is
    // exactly what those digits show.
    return numtext::Atof(MarumeToStr(v, s.m_Keta1[2], s.m_Keta2[2], s.m_Marume[2], s.m_5Tan[2]).view());
  };
  for (int i = 0; i < b->GetSize(); ++i) {
    CTriangle* t = b->GetTriangle(i);
    t->KakkoA = rounded(t->A);
    t->KakkoB = rounded(t->B);
    t->KakkoC = rounded(t->C);
  }
  ArrayToSpread();
  Info();
  SetSpreadFocus();
}

// False tells the caller that the id is not one of these tools and is still to be handled.
bool CCom100Grids::OnToolButton(int id) {
  switch (id) {
    case IDC_LR: OnSub5Lrbutton(); return true;
    case IDC_DAIKEI: OnSub5RotAlldaikei(); return true;
    case IDC_HORIZON: OnSub5RotHolizon(); return true;
    case IDC_REVERSE: OnBnClickedSub5Reverse(); return true;
    case IDC_COPYKAKKO: OnSub5Copykakko(); return true;
    default: return false;
  }
}
