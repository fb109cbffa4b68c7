#pragma once
// The spreadsheet grid of the dialogs (one class for every dialog that needs
// a table of cells): the cells' texts and kinds, column widths and row
// heights, the current cell and the selected block, kept here without Qt;
// the grid widget of win_qt shows it and hands the user's input back
// through the User… calls, which tests call directly.
//
// Row 0 holds the column titles and column 0 the row numbers (both drawn by
// the grid itself); the cells that the user works in are rows 1..GetMaxRows()
// and columns 1..GetMaxCols() (column 0 too when the dialog writes it).
// Events (the numbers of the spreadsheet control the dialogs were written
// for) go to the dialog through IGridEvents.
#include <functional>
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
};

class CGridCtrl {
 public:
  enum CellKind {
    CELL_TEXT,       // typed in
    CELL_CHECK,      // "1" / "0", toggled by a click
    CELL_READONLY,   // cannot be entered
    CELL_OWNERDRAW,  // drawn by the dialog (event 13), cannot be typed in
  };

  CGridCtrl();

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
  int GetCurrentRow() const { return m_curRow; }
  int GetCurrentCol() const { return m_curCol; }
  // The selected block; false when none is selected.
  bool GetSelectedBlock(int& col1, int& row1, int& col2, int& row2) const;
  void SelectBlock(int col1, int row1, int col2, int row2);
  void ClearBlock();
  void SetFocus() { m_focusRequests++; }
  int FocusRequests() const { return m_focusRequests; }

  void SetEvents(IGridEvents* events) { m_events = events; }
  IGridEvents* Events() const { return m_events; }
  // Called whenever the grid should be shown again (the widget listens).
  void SetChangedHandler(std::function<void()> changed) { m_changed = std::move(changed); }

  // ---- what the user does (the widget and tests); false when refused
  // Makes a cell current (event 17 first; cancelled: false).
  bool UserMoveTo(int col, int row);
  // Clicks a check cell: current cell, text toggled, event 3.
  bool UserClickCheck(int col, int row);
  // Types into a text cell (after moving there).
  bool UserEditCell(int col, int row, const CString& text);
  // Selects a block (corners in any order; event 2).
  bool UserSelectBlock(int col1, int row1, int col2, int row2);
  bool UserDoubleClick(int col, int row);

 private:
  bool Valid(int col, int row) const { return col >= 0 && col <= m_cols && row >= 0 && row <= m_rows; }
  void Changed();

  int m_cols = 0, m_rows = 0;
  std::vector<std::vector<CString>> m_cells;  // [row][col], rows 0..m_rows, cols 0..m_cols
  std::vector<double> m_colWidth;
  std::vector<double> m_rowHeight;
  std::vector<CellKind> m_colKind;
  bool m_repaint = true;
  int m_curRow = 1, m_curCol = 1;
  bool m_hasBlock = false;
  int m_b1c = 0, m_b1r = 0, m_b2c = 0, m_b2r = 0;
  int m_focusRequests = 0;
  IGridEvents* m_events = nullptr;
  std::function<void()> m_changed;
};
