#pragma once
// The spreadsheet grid of the dialogs (one class for every dialog that needs
// a table of cells): the cells' texts, kinds, locks, colours and lines,
// column widths and row heights, hidden rows and columns, the active cell,
// the selected block and the first visible row and column, kept here without
// Qt; the grid widget of win_qt shows it and hands the user's input back
// through the User… calls, which tests call directly.
//
// Row 0 holds the column titles and column 0 the row titles (both drawn by
// the grid itself); a second title row sits under the first.  Rows and
// columns may be given as the spreadsheet control of the dialogs numbered
// them: row -1000 is the first title row (row 0), row -999 the second, and
// column -1000 the row titles (column 0).  The cells that the user works in
// are rows 1..GetMaxRows() and columns 1..GetMaxCols() (column 0 too when
// the dialog writes it).  Where a setter takes a range, -1 stands for every
// data row or column.
//
// Events (the numbers of the spreadsheet control the dialogs were written
// for) go to the dialog through IGridEvents; a click on a title reports row
// 0 or column 0 (both 0: the corner).
//
// Numbers in cells are written and read in the C locale, whatever locale
// the program runs in.
#include <functional>
#include <memory>
#include <vector>

#include "interfaces/win/cstring.h"
#include "interfaces/win/wintypes.h"

class CDC;

class IGridEvents {
 public:
  virtual ~IGridEvents() = default;
  // 3: a check cell was clicked (its text already toggled).
  virtual void OnGridCheckClicked(int /*col*/, int /*row*/) {}
  // 17: the current cell is about to change; set cancel to stay.
  virtual void OnGridLeaveCell(int /*col*/, int /*row*/, int /*newCol*/, int /*newRow*/, bool& /*cancel*/) {}
  // 13: draw an owner-drawn cell into `rect` of `dc`.
  virtual void OnGridDrawCell(int /*col*/, int /*row*/, CDC& /*dc*/, const CRect& /*rect*/) {}
  // 11: a cell was double-clicked.
  virtual void OnGridDblClick(int /*col*/, int /*row*/) {}
  // 2: a block of cells was selected.
  virtual void OnGridBlockSelected(int /*col1*/, int /*row1*/, int /*col2*/, int /*row2*/) {}
  // 5: a cell, a title (row 0 or column 0) or the corner (0, 0) was clicked.
  virtual void OnGridClick(int /*col*/, int /*row*/) {}
  // 4: the user changed a cell's text (typed or pasted).
  virtual void OnGridChange(int /*col*/, int /*row*/) {}
  // 22: right click (clickType 0: a single click) at (col, row); x, y are
  // the screen pixels of the mouse.
  virtual void OnGridRightClick(int /*clickType*/, int /*col*/, int /*row*/, int /*x*/, int /*y*/) {}
  // Key down (Windows key codes: 46 Delete); shift: 1 Shift, 2 Ctrl, 4 Alt.
  virtual void OnGridKeyDown(int /*key*/, int /*shift*/) {}
  // -603: a character typed while no cell is being edited (13 Enter, also
  // when Enter ends an edit).  True: the dialog took it, no edit starts.
  virtual bool OnGridKeyPress(int /*ch*/) { return false; }
  // 25: the user scrolled: the first visible column and row before and after.
  virtual void OnGridTopLeftChange(int /*oldLeft*/, int /*oldTop*/, int /*newLeft*/, int /*newTop*/) {}
};

class CGridCtrl {
 public:
  enum CellKind {
    CELL_TEXT,       // typed in
    CELL_CHECK,      // "1" / "0", toggled by a click
    CELL_READONLY,   // cannot be entered
    CELL_OWNERDRAW,  // drawn by the dialog (event 13), cannot be typed in
    CELL_NUMBER,     // a number typed in: decimals, minimum and maximum
    CELL_COMBO,      // one of a list of item texts
    CELL_BUTTON,     // a click raises event 3 (the text is left to the dialog); not typed in, pasted as text
  };
  // A colour not set: the grid's own.
  static constexpr COLORREF kDefaultColor = 0xFFFFFFFFu;
  // Title rows and the title column as the spreadsheet control numbered them.
  static constexpr int kTitleRow = -1000, kTitleRow2 = -999, kTitleCol = -1000;

  CGridCtrl();
  virtual ~CGridCtrl();
  CGridCtrl(const CGridCtrl&) = delete;
  CGridCtrl& operator=(const CGridCtrl&) = delete;

  // ---- the dialog's operations
  void SetMaxCols(int cols);  // columns besides column 0
  void SetMaxRows(int rows);  // rows besides row 0
  int GetMaxCols() const { return m_cols; }
  int GetMaxRows() const { return m_rows; }
  void SetColWidth(int col, double width);  // in the grid's character units
  double GetColWidth(int col) const;
  void SetRowHeight(int row, double height);  // -1: every row
  double GetRowHeight(int row) const;
  void SetColKind(int col, CellKind kind);
  CellKind GetColKind(int col) const;
  CString GetText(int col, int row) const;
  void SetText(int col, int row, const CString& text);
  // Repainting off while a dialog fills many cells; on again repaints.
  void SetRepaint(bool on);
  bool IsRepaintOn() const { return m_repaint; }
  void Repaint();
  // The active cell (where the user types).
  int GetCurrentRow() const { return m_curRow; }
  int GetCurrentCol() const { return m_curCol; }
  // Makes a cell active without asking the dialog (clamped to the grid).
  void SetActiveCell(int col, int row);
  // No cell is active (current row and column 0) until the user moves to one.
  void ClearActiveCell();
  // The selected block; false when none is selected.
  bool GetSelectedBlock(int& col1, int& row1, int& col2, int& row2) const;
  void SelectBlock(int col1, int row1, int col2, int row2);
  void ClearBlock();
  void SetFocus() { m_focusRequests++; }
  int FocusRequests() const { return m_focusRequests; }

  // ---- cells: the kind of one cell (the column's kind until set)
  CellKind GetCellKind(int col, int row) const;
  void SetCellKind(int col, int row, CellKind kind);  // -1: every data row or column
  // A number cell with its decimals (shown and typed), minimum and maximum.
  void SetCellNumber(int col, int row, int decimals, double min, double max);
  int GetCellDecimals(int col, int row) const;
  void SetCellDecimals(int col, int row, int decimals);
  bool GetCellRange(int col, int row, double& min, double& max) const;
  // A choice cell with its item texts.
  void SetCellItems(int col, int row, const std::vector<CString>& items);
  const std::vector<CString>& GetCellItems(int col, int row) const;
  // Index of the cell's text among its items, -1 when none.
  int GetCellItemIndex(int col, int row) const;
  // Horizontal alignment: 0 left, 1 right, 2 centre (-1: the kind's own).
  void SetCellAlign(int col, int row, int align);
  int GetCellAlign(int col, int row) const;
  void SetLock(int col, int row, bool lock);
  bool GetLock(int col, int row) const;
  void SetForeColor(int col, int row, COLORREF color);
  void SetBackColor(int col, int row, COLORREF color);
  COLORREF GetForeColor(int col, int row) const;
  COLORREF GetBackColor(int col, int row) const;
  // Setters over the block col1..col2 × row1..row2 (-1 in the first corner: every row or column).
  void SetLockBlock(int col1, int row1, int col2, int row2, bool lock);
  void SetForeColorBlock(int col1, int row1, int col2, int row2, COLORREF color);
  void SetBackColorBlock(int col1, int row1, int col2, int row2, COLORREF color);
  // A line under the cells of the block (style 0 removes it).
  void SetUnderLine(int col1, int row1, int col2, int row2, bool on);
  bool HasUnderLine(int col, int row) const;
  void SetColHidden(int col, bool hidden);
  void SetRowHidden(int row, bool hidden);
  bool IsColHidden(int col) const;
  bool IsRowHidden(int row) const;

  // ---- state of the user's work
  // A cell is being edited (the widget's editor is open).
  void SetEditMode(bool on) { m_editMode = on; }
  bool GetEditMode() const { return m_editMode; }
  // The first visible column and row (scrolling).
  int GetLeftCol() const { return m_leftCol; }
  int GetTopRow() const { return m_topRow; }
  void SetLeftCol(int col);
  void SetTopRow(int row);

  // ---- clipboard text: rows by line feeds, cells by tabs
  // The selected block, else the active cell.
  CString CopyText() const;
  // Copies, then empties the cells that may be typed in and are not locked.
  CString CutText();
  // Writes tab-separated text from the block's top-left (else the active
  // cell) on.  A cell takes the text only when it could be typed in: not
  // locked, not read-only, a number within its range, a choice among its
  // items, a check as "1" or "0"; anything else keeps the cell as it was.
  // Rows and columns outside the grid are left out.  Event 4 for every
  // changed cell.  The result: the block written to (col1, row1, col2, row2).
  bool PasteText(const CString& text, int& col1, int& row1, int& col2, int& row2);
  // Whether the user could put `text` into the cell (typing or pasting).
  bool Accepts(int col, int row, const CString& text) const;

  void SetEvents(IGridEvents* events) { m_events = events; }
  IGridEvents* Events() const { return m_events; }
  // Called whenever the grid should be shown again (the widget listens).
  void SetChangedHandler(std::function<void()> changed) { m_changed = std::move(changed); }

  // ---- what the user does (the widget and tests); false when refused
  // Makes a cell current (event 17 first; cancelled: false).
  bool UserMoveTo(int col, int row);
  // Clicks a check cell: current cell, text toggled, event 3.
  bool UserClickCheck(int col, int row);
  // Types into a cell (after moving there); a number cell shows the number
  // with its decimals; event 4.
  bool UserEditCell(int col, int row, const CString& text);
  // Selects a block (corners in any order; event 2).
  bool UserSelectBlock(int col1, int row1, int col2, int row2);
  bool UserDoubleClick(int col, int row);
  // A left click on a cell, a title or the corner (event 5; an unlocked
  // check cell is toggled first, as UserClickCheck).
  bool UserClick(int col, int row);
  // A right click (event 22 with click type 0).
  bool UserRightClick(int col, int row, int x, int y);
  // A key pressed while the grid has the focus.
  void UserKeyDown(int key, int shift = 0);
  // A character typed (event -603); true when the dialog took it.
  bool UserKeyPress(int ch);
  // The user scrolled so that (left, top) is the first visible cell (event 25).
  void UserScrollTo(int left, int top);

 protected:
  struct Cell {
    CString text;
    int kind = -1;  // CellKind, -1: the column's
    int decimals = -1;
    double min = 0, max = 0;
    bool hasRange = false;
    bool locked = false;
    bool underline = false;
    int align = -1;
    COLORREF fore = kDefaultColor, back = kDefaultColor;
    std::shared_ptr<const std::vector<CString>> items;
  };
  // The cell at (col, row) with the titles' numbers mapped; null outside.
  Cell* At(int col, int row);
  const Cell* At(int col, int row) const;
  // Calls f(col, row) for the cells of a range (-1: every data row or column).
  void ForRange(int col1, int row1, int col2, int row2, const std::function<void(Cell&)>& f);
  static int TitleCol(int col) { return col == kTitleCol ? 0 : col; }
  static int TitleRow(int row) { return row == kTitleRow ? 0 : row; }
  void Changed();

 private:
  bool Valid(int col, int row) const {
    col = TitleCol(col);
    row = TitleRow(row);
    return col >= 0 && col <= m_cols && row >= 0 && row <= m_rows;
  }
  // Text that the user's typing or pasting leaves in the cell; false: refused.
  bool Normalize(const Cell& cell, int col, CString& text) const;

  int m_cols = 0, m_rows = 0;
  std::vector<std::vector<Cell>> m_cells;  // [row][col], rows 0..m_rows, cols 0..m_cols
  std::vector<Cell> m_titles2;             // the second title row, cols 0..m_cols
  std::vector<double> m_colWidth;
  std::vector<double> m_rowHeight;
  std::vector<CellKind> m_colKind;
  std::vector<char> m_colHidden, m_rowHidden;
  bool m_repaint = true;
  int m_curRow = 1, m_curCol = 1;
  bool m_hasBlock = false;
  int m_b1c = 0, m_b1r = 0, m_b2c = 0, m_b2r = 0;
  int m_focusRequests = 0;
  bool m_editMode = false;
  int m_leftCol = 1, m_topRow = 1;
  IGridEvents* m_events = nullptr;
  std::function<void()> m_changed;
};
