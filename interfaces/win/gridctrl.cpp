#include "interfaces/win/gridctrl.h"

#include <algorithm>

// Row 0 and column 0 (titles and row numbers) exist from the start.
CGridCtrl::CGridCtrl() : m_cells(1, std::vector<CString>(1)), m_colWidth(1, 5.0), m_rowHeight(1, 12.0),
                         m_colKind(1, CELL_READONLY) {}

void CGridCtrl::SetMaxCols(int cols) {
  m_cols = std::max(0, cols);
  for (auto& row : m_cells) row.resize(size_t(m_cols) + 1);
  m_colWidth.resize(size_t(m_cols) + 1, 8.0);
  m_colKind.resize(size_t(m_cols) + 1, CELL_TEXT);
  if (m_curCol > m_cols) m_curCol = m_cols;
  Changed();
}

void CGridCtrl::SetMaxRows(int rows) {
  m_rows = std::max(0, rows);
  m_cells.resize(size_t(m_rows) + 1, std::vector<CString>(size_t(m_cols) + 1));
  m_rowHeight.resize(size_t(m_rows) + 1, 12.0);
  if (m_curRow > m_rows) m_curRow = m_rows;
  Changed();
}

void CGridCtrl::SetColWidth(int col, double width) {
  if (col >= 0 && col <= m_cols) m_colWidth[size_t(col)] = width;
  Changed();
}

double CGridCtrl::GetColWidth(int col) const { return col >= 0 && col <= m_cols ? m_colWidth[size_t(col)] : 0; }

void CGridCtrl::SetRowHeight(int row, double height) {
  if (row < 0) std::fill(m_rowHeight.begin(), m_rowHeight.end(), height);
  else if (row <= m_rows) m_rowHeight[size_t(row)] = height;
  Changed();
}

double CGridCtrl::GetRowHeight(int row) const { return row >= 0 && row <= m_rows ? m_rowHeight[size_t(row)] : 0; }

void CGridCtrl::SetColKind(int col, CellKind kind) {
  if (col >= 0 && col <= m_cols) m_colKind[size_t(col)] = kind;
  Changed();
}

CGridCtrl::CellKind CGridCtrl::GetColKind(int col) const {
  return col >= 0 && col <= m_cols ? m_colKind[size_t(col)] : CELL_READONLY;
}

CString CGridCtrl::GetText(int col, int row) const {
  return Valid(col, row) ? m_cells[size_t(row)][size_t(col)] : CString();
}

void CGridCtrl::SetText(int col, int row, const CString& text) {
  if (!Valid(col, row)) return;
  m_cells[size_t(row)][size_t(col)] = text;
  Changed();
}

void CGridCtrl::SetRepaint(bool on) {
  m_repaint = on;
  Changed();
}

void CGridCtrl::Repaint() {
  if (m_repaint && m_changed) m_changed();
}

void CGridCtrl::Changed() {
  if (m_repaint && m_changed) m_changed();
}

bool CGridCtrl::GetSelectedBlock(int& col1, int& row1, int& col2, int& row2) const {
  if (!m_hasBlock) return false;
  col1 = m_b1c;
  row1 = m_b1r;
  col2 = m_b2c;
  row2 = m_b2r;
  return true;
}

void CGridCtrl::SelectBlock(int col1, int row1, int col2, int row2) {
  m_hasBlock = true;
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

bool CGridCtrl::UserMoveTo(int col, int row) {
  if (!Valid(col, row) || col == 0 || row == 0) return false;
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
  if (!Valid(col, row) || GetColKind(col) != CELL_CHECK) return false;
  if (!UserMoveTo(col, row)) return false;
  SetText(col, row, GetText(col, row) == "1" ? "0" : "1");
  if (m_events) m_events->OnGridCheckClicked(col, row);
  return true;
}

bool CGridCtrl::UserEditCell(int col, int row, const CString& text) {
  if (!Valid(col, row) || GetColKind(col) != CELL_TEXT) return false;
  if (!UserMoveTo(col, row)) return false;
  SetText(col, row, text);
  return true;
}

bool CGridCtrl::UserSelectBlock(int col1, int row1, int col2, int row2) {
  if (!Valid(col1, row1) || !Valid(col2, row2)) return false;
  SelectBlock(col1, row1, col2, row2);
  if (m_events) m_events->OnGridBlockSelected(m_b1c, m_b1r, m_b2c, m_b2r);
  return true;
}

bool CGridCtrl::UserDoubleClick(int col, int row) {
  if (!Valid(col, row)) return false;
  if (m_events) m_events->OnGridDblClick(col, row);
  return true;
}
