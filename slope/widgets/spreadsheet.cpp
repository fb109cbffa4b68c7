/*
 * Gives the grid a current cell, or a block with a second corner, for its setters to act on, and
 * builds the slope dialogs' cell helpers on top. A helper typically moves the current cell and
 * then calls a wrapper member; the property setters go through ForCurrent to the base grid's block
 * setters or, by ForRange, to the cell fields. Position and block mode outlive the call, so code
 * must set its location before relying on it. While block mode is on, those setters reach the
 * whole block, but reads still use only the first corner.
 */
#include "slope/widgets/spreadsheet.h"

#include <algorithm>
#include <climits>

#include "interfaces/win/numtext.h"
#include "slope/frames/novalue.h"

namespace {

constexpr int kEmptyInt = -32768;

// "%.nf" in the C locale.
CString Fixed(double v, int n) { return CString(numtext::ToFixed(v, n)); }

CString Int(int v) { return CString(std::to_string(v)); }

}  // namespace

// ---------------------------------------------------------------- the wrapper

template <typename F>
void CSpreadSheet6::ForCurrent(F f) {
  // Outside block mode the second corner is ignored, wherever SetCol2 and SetRow2 last left it.
  if (m_blockMode) f(m_col, m_row, m_col2, m_row2);
  else f(m_col, m_row, m_col, m_row);
}

void CSpreadSheet6::SetText(const CString& text) {
  ForCurrent([&](int c1, int r1, int c2, int r2) {
    // A single cell goes through the grid's own SetText; a larger block has the text stored in its
    // cells directly.
    if (c1 == c2 && r1 == r2) return SetText(c1, r1, text);
    ForRange(c1, r1, c2, r2, [&](Cell& c) { c.text = text; });
  });
}

// Works on the current cell alone, even in block mode. An index outside the item list, -1
// included, empties the cell.
void CSpreadSheet6::SetTypeComboBoxCurSel(short index) {
  const std::vector<CString>& items = GetCellItems(m_col, m_row);
  SetText(m_col, m_row, index >= 0 && size_t(index) < items.size() ? items[size_t(index)] : CString());
}

void CSpreadSheet6::SetLock(bool lock) {
  ForCurrent([&](int c1, int r1, int c2, int r2) { SetLockBlock(c1, r1, c2, r2, lock); });
}

void CSpreadSheet6::SetForeColor(COLORREF color) {
  ForCurrent([&](int c1, int r1, int c2, int r2) { SetForeColorBlock(c1, r1, c2, r2, color); });
}

void CSpreadSheet6::SetBackColor(COLORREF color) {
  ForCurrent([&](int c1, int r1, int c2, int r2) { SetBackColorBlock(c1, r1, c2, r2, color); });
}

void CSpreadSheet6::SetTypeNumberDecPlaces(short decimals) {
  ForCurrent([&](int c1, int r1, int c2, int r2) {
    ForRange(c1, r1, c2, r2, [&](Cell& c) { c.decimals = decimals; });
  });
}

void CSpreadSheet6::SetCellType(long type) {
  // Code 13 makes a number cell; every other code, not just 1, makes a text cell.
  const CellKind kind = type == 13 ? CELL_NUMBER : CELL_TEXT;
  ForCurrent([&](int c1, int r1, int c2, int r2) { ForRange(c1, r1, c2, r2, [&](Cell& c) { c.kind = kind; }); });
}

void CSpreadSheet6::SetTypeHAlign(long align) {
  ForCurrent([&](int c1, int r1, int c2, int r2) {
    ForRange(c1, r1, c2, r2, [&](Cell& c) { c.align = int(align); });
  });
}

void CSpreadSheet6::SetTypeNumberMin(double min) {
  ForCurrent([&](int c1, int r1, int c2, int r2) {
    ForRange(c1, r1, c2, r2, [&](Cell& c) {
      // The first bound put on a cell opens the other side to 1e300, so a lone minimum is not
      // paired with a leftover maximum. A range that already exists keeps its maximum.
      if (!c.hasRange) c.max = 1e300;
      c.hasRange = true;
      c.min = min;
    });
  });
}

void CSpreadSheet6::SetTypeNumberMax(double max) {
  ForCurrent([&](int c1, int r1, int c2, int r2) {
    ForRange(c1, r1, c2, r2, [&](Cell& c) {
      // Mirror of SetTypeNumberMin: a maximum of 100 after a minimum of 0 gives 0 to 100, and
      // without an earlier bound gives -1e300 to 100.
      if (!c.hasRange) c.min = -1e300;
      c.hasRange = true;
      c.max = max;
    });
  });
}

void CSpreadSheet6::SetCellBorder(long col, long row, long col2, long row2, short index, COLORREF, long style) {
  // Only the line under the cells is drawn; index 0 with style 0 removes every line.
  if (index == 8 || style == 0) SetUnderLine(int(col), int(row), int(col2), int(row2), style != 0);
}

double CSpreadSheet6::GetCellDouble(long col, long row) {
  SetCol(col);
  SetRow(row);
  const CString value = GetValue();
  // Compare with double(-9e20f) to detect an empty cell; the double literal -9e20 is a different
  // value and does not match.
  if (value.IsEmpty()) return double(-9e20f);
  return numtext::Atof(value.view());
}

// In block mode the text fills the block from this cell to the second corner, not just the cell.
void CSpreadSheet6::SetCellText(long col, long row, const CString& text) {
  SetCol(col);
  SetRow(row);
  SetText(text);
}

CString CSpreadSheet6::GetCellText(long col, long row) {
  SetCol(col);
  SetRow(row);
  return GetText();
}

void CSpreadSheet6::SelectRow(long row) { SetSelection(1, row, 9, row); }

void CSpreadSheet6::FocusFirstCell() {
  SetActiveCell(1, 1);
  SetFocus();
}

void CSpreadSheet6::SetActiveCellClamped(long col, long row) {
  // -1 passes because it addresses a whole column or row. With 10 columns, 12 becomes 10 and -5
  // becomes -1.
  col = std::clamp(col, -1L, long(GetMaxCols()));
  row = std::clamp(row, -1L, long(GetMaxRows()));
  SetRow(row);
  SetCol(col);
  SetActiveCell(int(col), int(row));
}

// Addresses the cell directly, so unlike GetCellText it leaves the current cell where it was.
CString CSpreadSheet6::ReadCellText(long col, long row) const {
  CString text = GetText(int(col), int(row));
  text.TrimLeft();
  return text;
}

void CSpreadSheet6::WriteCellText(long col, long row, const CString& text) { SetText(int(col), int(row), text); }

// ---------------------------------------------------------------- the cell helpers

void SetLocation(CSpreadSheet6* ss, long col, long row) {
  ss->SetRow(row);
  ss->SetCol(col);
}

double GetText(CSpreadSheet6* ss, long col, long row, double def) {
  SetLocation(ss, col, row);
  const CString text = ss->GetText();
  // Only an empty cell gives def; other text goes to Atof, numeric or not.
  return text.IsEmpty() ? def : numtext::Atof(text.view());
}

CString GetTextStr(CSpreadSheet6* ss, long col, long row) {
  SetLocation(ss, col, row);
  return ss->GetText();
}

int GetTextInt(CSpreadSheet6* ss, long col, long row) { return GetTextInt(ss, col, row, kEmptyInt); }

int GetTextInt(CSpreadSheet6* ss, long col, long row, int def) {
  SetLocation(ss, col, row);
  CString text = ss->GetText();
  if (text.IsEmpty()) return def;
  // Commas are dropped so that "1,234" reaches Atoi as 1234. The double version above passes its
  // text on as it stands.
  text.Remove(',');
  return numtext::Atoi(text.view());
}

int GetValueCombo(CSpreadSheet6* ss, long col, long row) {
  SetLocation(ss, col, row);
  return ss->GetTypeComboBoxCurSel();
}

int GetValueCheck(CSpreadSheet6* ss, long col, long row) {
  SetLocation(ss, col, row);
  return numtext::Atoi(ss->GetValue().view());
}

void SetText(CSpreadSheet6* ss, long col, long row, double v, int n) {
  SetLocation(ss, col, row);
  // A no-value double leaves the cell empty, which GetText turns into its caller's default later.
  // 2.5 with n = 2 is written as 2.50.
  ss->SetText(slope::HasValue(v) ? Fixed(v, n) : CString());
}

void SetText(CSpreadSheet6* ss, long col, long row, const CString& s) {
  SetLocation(ss, col, row);
  ss->SetText(s);
}

void SetText(CSpreadSheet6* ss, long col, long row, int v) { SetText(ss, col, row, v, kEmptyInt); }

// The type of v decides what the last argument means: with an int it is the value shown as empty,
// with a double it is the number of decimals. So 5 followed by 2 writes "5", while 5.0 followed by
// 2 writes "5.00", and 2 followed by 2 empties the cell.
void SetText(CSpreadSheet6* ss, long col, long row, int v, int noValue) {
  SetLocation(ss, col, row);
  ss->SetText(v == noValue ? CString() : Int(v));
}

void SetValueCombo(CSpreadSheet6* ss, long col, long row, int i) {
  SetLocation(ss, col, row);
  // The member takes a short, so i is limited first; a bare cast would turn 65536 into item 0.
  ss->SetTypeComboBoxCurSel(short(std::clamp(i, SHRT_MIN, int(SHRT_MAX))));
}

void SetValueCheck(CSpreadSheet6* ss, long col, long row, int on) {
  SetLocation(ss, col, row);
  // Only 1 checks the cell; other non-zero values such as 2 or -1 clear it.
  ss->SetValue(on == 1 ? "1" : "0");
}

bool SetCellClear(CSpreadSheet6* ss, long col, long row) {
  SetLocation(ss, col, row);
  if (ss->GetLock()) return false;
  ss->SetText(CString());
  return true;
}

COLORREF GetForeColor(CSpreadSheet6* ss, long col, long row) {
  SetLocation(ss, col, row);
  return ss->GetForeColor();
}

COLORREF GetBackColor(CSpreadSheet6* ss, long col, long row) {
  SetLocation(ss, col, row);
  return ss->GetBackColor();
}

void SetForeColor(CSpreadSheet6* ss, long col, long row, COLORREF color) {
  SetLocation(ss, col, row);
  ss->SetForeColor(color);
}

void SetBackColor(CSpreadSheet6* ss, long col, long row, COLORREF color) {
  SetLocation(ss, col, row);
  ss->SetBackColor(color);
}

namespace {
template <typename F>
void InBlock(CSpreadSheet6* ss, long col, long row, long col2, long row2, F f) {
  // Both corners must be in place before f runs, since the setters read them through ForCurrent.
  // Block mode is switched off afterwards, not restored, so a block mode the caller had turned on
  // ends here; the corners stay set.
  ss->SetRow(row);
  ss->SetCol(col);
  ss->SetRow2(row2);
  ss->SetCol2(col2);
  ss->SetBlockMode(true);
  f();
  ss->SetBlockMode(false);
}
}  // namespace

void SetForeColorBlock(CSpreadSheet6* ss, long col, long row, long col2, long row2, COLORREF color) {
  InBlock(ss, col, row, col2, row2, [&] { ss->SetForeColor(color); });
}

void SetBackColorBlock(CSpreadSheet6* ss, long col, long row, long col2, long row2, COLORREF color) {
  InBlock(ss, col, row, col2, row2, [&] { ss->SetBackColor(color); });
}

void SetTextAndColor(CSpreadSheet6* ss, long col, long row, COLORREF color, double v, int n) {
  SetForeColor(ss, col, row, color);
  SetText(ss, col, row, v, n);
}

void SetTextAndColor(CSpreadSheet6* ss, long col, long row, COLORREF color, const CString& s) {
  SetForeColor(ss, col, row, color);
  ss->SetText(s);
}

void SetTextAndColor(CSpreadSheet6* ss, long col, long row, COLORREF color, int v) {
  SetForeColor(ss, col, row, color);
  ss->SetText(Int(v));
}

void SetLock(CSpreadSheet6* ss, long col, long row, int lock) {
  SetLocation(ss, col, row);
  ss->SetLock(lock != 0);
}

void SetLock(CSpreadSheet6* ss, long col, long row, long col2, long row2, int lock) {
  InBlock(ss, col, row, col2, row2, [&] { ss->SetLock(lock != 0); });
}

int GetLock(CSpreadSheet6* ss, long col, long row) {
  ss->SetCol(col);
  ss->SetRow(row);
  return ss->GetLock() ? 1 : 0;
}

void SetDecimal(CSpreadSheet6* ss, long col, short n) {
  ss->SetCol(col);
  ss->SetCol2(col);
  // Row -1 addresses the whole column. The second corner is set to match, so the result is the
  // same with block mode on or off. The current row stays -1 afterwards.
  ss->SetRow(-1);
  ss->SetRow2(-1);
  ss->SetTypeNumberDecPlaces(n);
}

// Block mode decides the reach: while it is off only (col, row) gets n decimals, and while it is
// on the whole block does.
void SetDecimal(CSpreadSheet6* ss, long col, long row, long col2, long row2, short n) {
  ss->SetCol(col);
  ss->SetCol2(col2);
  ss->SetRow(row);
  ss->SetRow2(row2);
  ss->SetTypeNumberDecPlaces(n);
}

void SetTextAlign(CSpreadSheet6* ss, long col, long row, double v, int n, int align) {
  SetLocation(ss, col, row);
  ss->SetTypeHAlign(align);
  SetText(ss, col, row, v, n);
}

void SetTextAlign(CSpreadSheet6* ss, long col, long row, const CString& s, int align) {
  SetLocation(ss, col, row);
  ss->SetTypeHAlign(align);
  ss->SetText(s);
}

void SetTextAlign(CSpreadSheet6* ss, long col, long row, int v, int align) {
  SetLocation(ss, col, row);
  ss->SetTypeHAlign(align);
  SetText(ss, col, row, v);
}

// Sets only the current column; the current row stays as it was.
void SetColHidden(CSpreadSheet6* ss, long col, int hidden) {
  ss->SetCol(col);
  ss->SetColHidden(hidden != 0);
}

void SetRowHidden(CSpreadSheet6* ss, long row, int hidden) {
  ss->SetRow(row);
  ss->SetRowHidden(hidden != 0);
}

// With 3 columns and 2 rows, moving across goes from (3, 1) to (1, 2), and moving down goes from
// (1, 2) to (2, 1). Both wrap from (3, 2) to (1, 1).
void MoveActiveCell(CSpreadSheet6* ss, bool across) {
  long c = ss->GetActiveCol(), r = ss->GetActiveRow();
  const long C = ss->GetMaxCols(), R = ss->GetMaxRows();
  if (across) {
    if (++c > C) {
      ++r;
      c = 1;
    }
    if (r > R) r = 1;
  } else {
    if (++r > R) {
      ++c;
      r = 1;
    }
    if (c > C) c = 1;
  }
  ss->SetActiveCell(int(c), int(r));
}

long SearchValidRow(CSpreadSheet6* ss, long n) {
  // Searching upward from the bottom makes the first hit the answer. A result of 1 does not tell a
  // filled first row from an empty grid, and the current cell is left on the last one read.
  for (long r = ss->GetMaxRows(); r >= 1; --r)
    for (long c = 1; c <= n; ++c)
      if (slope::HasValue(GetText(ss, c, r, slope::NOVALUE))) return r;
  return 1;
}

void SetHyphen(CSpreadSheet6* ss, long col, long row) {
  ss->SetCol(col);
  ss->SetRow(row);
  // Also turns a number cell into a text cell; SetTypeNum makes it a number cell again.
  ss->SetCellType(1);
  ss->SetTypeHAlign(2);
  ss->SetForeColor(RGB(0, 0, 0));
  ss->SetText("－");
}

void SetTypeNum(CSpreadSheet6* ss, long col, long row, int n, double min, double max) {
  ss->SetCol(col);
  ss->SetRow(row);
  ss->SetCellType(13);
  ss->SetTypeHAlign(1);
  ss->SetTypeNumberDecPlaces(short(n));
  // Both bounds are set, so a range the cell had before is replaced whole.
  ss->SetTypeNumberMin(min);
  ss->SetTypeNumberMax(max);
}

void SetCellAnderLine(CSpreadSheet6* ss, long row) {
  // The corners go in as arguments, so the current cell and block mode are neither used nor
  // changed.
  ss->SetCellBorder(1, row, ss->GetMaxCols(), row, 8, 0, 1);
}

void CellLineAllDel(CSpreadSheet6* ss) { ss->SetCellBorder(1, 1, ss->GetMaxCols(), ss->GetMaxRows(), 0, 0, 0); }
