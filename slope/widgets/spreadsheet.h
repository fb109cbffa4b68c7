#pragma once
// CSpreadSheet6: the grid of the slope dialogs (frames, anchors, slope
// areas), the dialogs' grid (CGridCtrl) with the way the slope dialogs
// address it: a current column and row (and a second corner with block
// mode) that the next operation works on, and a few members of their own.
//
// The cell helpers below are the one way the slope dialogs read and write
// cells, so that every grid shares one convention:
//  - columns and rows of data cells are 1-based; row -1000 is the column
//    title row, -999 a second title row, column 0 (or -1000) the row titles,
//    and -1 a whole column or row;
//  - a helper sets the current row, then the current column (unless said
//    otherwise), and leaves them set;
//  - an empty double is written for -9e32 (slope::NOVALUE) and read back as
//    the default the caller passes; an empty integer is written for -32768
//    and read back as -32768 (or the caller's default);
//  - numbers are written and read in the C locale: a double with n decimals
//    ("%.nf"), an integer as "%d".
#include <vector>

#include "interfaces/win/cstring.h"
#include "interfaces/win/gridctrl.h"

class CSpreadSheet6 : public CGridCtrl {
 public:
  using CGridCtrl::GetBackColor;
  using CGridCtrl::GetForeColor;
  using CGridCtrl::GetLock;
  using CGridCtrl::SetBackColor;
  using CGridCtrl::SetForeColor;
  using CGridCtrl::SetLock;
  using CGridCtrl::GetText;
  using CGridCtrl::SetText;

  // ---- the current cell and block that the next operation addresses
  void SetCol(long col) { m_col = int(col); }
  void SetRow(long row) { m_row = int(row); }
  void SetCol2(long col) { m_col2 = int(col); }
  void SetRow2(long row) { m_row2 = int(row); }
  long GetCol() const { return m_col; }
  long GetRow() const { return m_row; }
  long GetCol2() const { return m_col2; }
  long GetRow2() const { return m_row2; }
  // On: the properties below apply to the block (col, row)-(col2, row2).
  void SetBlockMode(bool on) { m_blockMode = on; }
  bool GetBlockMode() const { return m_blockMode; }
  long GetActiveCol() const { return GetCurrentCol(); }
  long GetActiveRow() const { return GetCurrentRow(); }

  // ---- properties of the current cell (or the block in block mode)
  CString GetText() const { return GetText(m_col, m_row); }
  void SetText(const CString& text);
  // The unformatted value: the text; "1"/"0" for a check cell.
  CString GetValue() const { return GetText(m_col, m_row); }
  void SetValue(const CString& value) { SetText(value); }
  // The chosen item of a choice cell (-1: none).
  short GetTypeComboBoxCurSel() const { return short(GetCellItemIndex(m_col, m_row)); }
  void SetTypeComboBoxCurSel(short index);
  bool GetLock() const { return CGridCtrl::GetLock(m_col, m_row); }
  void SetLock(bool lock);
  COLORREF GetForeColor() const { return GetForeColor(m_col, m_row); }
  COLORREF GetBackColor() const { return GetBackColor(m_col, m_row); }
  void SetForeColor(COLORREF color);
  void SetBackColor(COLORREF color);
  void SetTypeNumberDecPlaces(short decimals);
  // Cell type: 1 text, 13 number.
  void SetCellType(long type);
  // 0 left, 1 right, 2 centre.
  void SetTypeHAlign(long align);
  void SetTypeNumberMin(double min);
  void SetTypeNumberMax(double max);
  void SetColHidden(bool hidden) { CGridCtrl::SetColHidden(m_col, hidden); }
  void SetRowHidden(bool hidden) { CGridCtrl::SetRowHidden(m_row, hidden); }
  using CGridCtrl::SetColHidden;
  using CGridCtrl::SetRowHidden;
  // Lines of a block: index 8 is the line under each cell, style 0 removes it.
  void SetCellBorder(long col, long row, long col2, long row2, short index, COLORREF color, long style);
  void SetSelection(long col, long row, long col2, long row2) { SelectBlock(int(col), int(row), int(col2), int(row2)); }
  // The redraw switch.
  void SetReDraw(bool on) { SetRepaint(on); }
  bool GetReDraw() const { return IsRepaintOn(); }

  // ---- members of the slope dialogs
  // The value as a double; an empty cell gives -9e20 as a float
  // (-8.999999828524175e20, not the -9e32 of the anchor data).
  double GetCellDouble(long col, long row);
  void SetCellText(long col, long row, const CString& text);
  CString GetCellText(long col, long row);
  // Selects columns 1..9 of the row.
  void SelectRow(long row);
  // Cell (1, 1) active, the keyboard focus to the grid.
  void FocusFirstCell();
  // col limited to -1..columns and row to -1..rows, then made active.
  void SetActiveCellClamped(long col, long row);
  // The text with leading blanks removed.
  CString ReadCellText(long col, long row) const;
  void WriteCellText(long col, long row, const CString& text);

 private:
  template <typename F>
  void ForCurrent(F f);
  int m_col = 1, m_row = 1, m_col2 = 1, m_row2 = 1;
  bool m_blockMode = false;
};

// ---- the cell helpers
double GetText(CSpreadSheet6* ss, long col, long row, double def);
CString GetTextStr(CSpreadSheet6* ss, long col, long row);
int GetTextInt(CSpreadSheet6* ss, long col, long row);
int GetTextInt(CSpreadSheet6* ss, long col, long row, int def);
int GetValueCombo(CSpreadSheet6* ss, long col, long row);
int GetValueCheck(CSpreadSheet6* ss, long col, long row);
void SetText(CSpreadSheet6* ss, long col, long row, double v, int n);
void SetText(CSpreadSheet6* ss, long col, long row, const CString& s);
inline void SetText(CSpreadSheet6* ss, long col, long row, const char* s) { SetText(ss, col, row, CString(s)); }
void SetText(CSpreadSheet6* ss, long col, long row, int v);
void SetText(CSpreadSheet6* ss, long col, long row, int v, int noValue);
void SetValueCombo(CSpreadSheet6* ss, long col, long row, int i);
void SetValueCheck(CSpreadSheet6* ss, long col, long row, int on);
// Empties an unlocked cell (true); a locked one keeps its text (false).
bool SetCellClear(CSpreadSheet6* ss, long col, long row);
COLORREF GetForeColor(CSpreadSheet6* ss, long col, long row);
COLORREF GetBackColor(CSpreadSheet6* ss, long col, long row);
void SetForeColor(CSpreadSheet6* ss, long col, long row, COLORREF color);
void SetBackColor(CSpreadSheet6* ss, long col, long row, COLORREF color);
void SetForeColorBlock(CSpreadSheet6* ss, long col, long row, long col2, long row2, COLORREF color);
void SetBackColorBlock(CSpreadSheet6* ss, long col, long row, long col2, long row2, COLORREF color);
void SetTextAndColor(CSpreadSheet6* ss, long col, long row, COLORREF color, double v, int n);
void SetTextAndColor(CSpreadSheet6* ss, long col, long row, COLORREF color, const CString& s);
inline void SetTextAndColor(CSpreadSheet6* ss, long col, long row, COLORREF color, const char* s) {
  SetTextAndColor(ss, col, row, color, CString(s));
}
// The int is written as it is (-32768 too).
void SetTextAndColor(CSpreadSheet6* ss, long col, long row, COLORREF color, int v);
void SetLocation(CSpreadSheet6* ss, long col, long row);
void SetLock(CSpreadSheet6* ss, long col, long row, int lock);
void SetLock(CSpreadSheet6* ss, long col, long row, long col2, long row2, int lock);
int GetLock(CSpreadSheet6* ss, long col, long row);
// The whole column's decimals.
void SetDecimal(CSpreadSheet6* ss, long col, short n);
// Decimals with (col, row) and (col2, row2) set, block mode left as it is.
void SetDecimal(CSpreadSheet6* ss, long col, long row, long col2, long row2, short n);
void SetTextAlign(CSpreadSheet6* ss, long col, long row, double v, int n, int align);
void SetTextAlign(CSpreadSheet6* ss, long col, long row, const CString& s, int align);
inline void SetTextAlign(CSpreadSheet6* ss, long col, long row, const char* s, int align) {
  SetTextAlign(ss, col, row, CString(s), align);
}
void SetTextAlign(CSpreadSheet6* ss, long col, long row, int v, int align);
void SetColHidden(CSpreadSheet6* ss, long col, int hidden);
void SetRowHidden(CSpreadSheet6* ss, long row, int hidden);
// The active cell one step on: across (then down, wrapping to (1, 1)) or down.
void MoveActiveCell(CSpreadSheet6* ss, bool across);
// The last row in which one of columns 1..n holds text; 1 when none does.
long SearchValidRow(CSpreadSheet6* ss, long n);
// A centred "－" in black in a text cell.
void SetHyphen(CSpreadSheet6* ss, long col, long row);
// A right-aligned number cell with n decimals between min and max.
void SetTypeNum(CSpreadSheet6* ss, long col, long row, int n, double min, double max);
// A line under columns 1..column count of the row.
void SetCellAnderLine(CSpreadSheet6* ss, long row);
// Removes the cell lines of the whole grid.
void CellLineAllDel(CSpreadSheet6* ss);
