/*
 * Shows a label sequence in a three-row grid and writes the user's changes back to it. The
 * constructor sets up titles and column kinds and registers for the grid's events; the cells are
 * filled by Refresh. Clicks change the style or the notation and redraw, while typed start values
 * are stored without a redraw. The grid and the sequence belong to the caller and must outlive
 * their use here.
 */
#include "slope/frames/labelgrid.h"

#include <string>

#include "interfaces/win/numtext.h"
#include "slope/frames/labelsequence.h"
#include "slope/widgets/spreadsheet.h"

namespace {

constexpr int kStyles = 3;

}  // namespace

CLabelSequenceGrid::CLabelSequenceGrid(CSpreadSheet6& grid, CLabelSequence* seq) : m_grid(grid), m_seq(seq) {
  m_grid.SetMaxCols(COL_VARIANT);
  m_grid.SetMaxRows(kStyles);
  // The row titles name the styles; the style and variant columns take
  // clicks only, the start values are typed.
  const char* const rowTitles[kStyles] = {"数字", "英字", "いろは"};
  for (int r = 1; r <= kStyles; ++r) m_grid.SetText(0, r, CString(rowTitles[r - 1]));
  m_grid.SetText(COL_STYLE, 0, CString("選択"));
  m_grid.SetText(COL_START, 0, CString("開始"));
  m_grid.SetText(COL_VARIANT, 0, CString("表記"));
  m_grid.SetColKind(COL_STYLE, CGridCtrl::CELL_READONLY);
  m_grid.SetColKind(COL_START, CGridCtrl::CELL_TEXT);
  m_grid.SetColKind(COL_VARIANT, CGridCtrl::CELL_READONLY);
  m_grid.SetColWidth(0, 8);
  m_grid.SetColWidth(COL_STYLE, 5);
  m_grid.SetColWidth(COL_START, 8);
  m_grid.SetColWidth(COL_VARIANT, 9);
  for (int c = COL_STYLE; c <= COL_VARIANT; ++c)
    for (int r = 1; r <= kStyles; ++r) m_grid.SetCellAlign(c, r, 2);
  m_grid.SetEvents(this);
}

CLabelSequenceGrid::~CLabelSequenceGrid() {
  // Another handler may have been registered since, and that one must stay.
  if (m_grid.Events() == this) m_grid.SetEvents(nullptr);
}

// Rewrites all cells from the sequence. With normalize set, the sequence itself may change first,
// so what is shown matches what is stored.
void CLabelSequenceGrid::Refresh(bool normalize) {
  if (!m_seq) return;
  CSpreadSheet6* ss = &m_grid;
  const long activeCol = ss->GetActiveCol(), activeRow = ss->GetActiveRow();
  if (normalize) m_seq->Normalize();
  // Every data cell emptied, its colour back to the grid's own.
  ss->SetForeColorBlock(1, 1, COL_VARIANT, kStyles, CGridCtrl::kDefaultColor);
  for (long r = 1; r <= kStyles; ++r)
    for (long c = COL_STYLE; c <= COL_VARIANT; ++c) SetText(ss, c, r, CString());
  SetText(ss, 0, 0, "項目名");
  // A style outside 1 to 3 leaves all three rows unmarked.
  if (m_seq->m_nStyle >= 1 && m_seq->m_nStyle <= kStyles) SetText(ss, COL_STYLE, m_seq->m_nStyle, "●");
  SetText(ss, COL_START, 1, CString(std::to_string(m_seq->m_nStartNumber)));
  SetText(ss, COL_START, 2, m_seq->m_strStartLetter);
  SetText(ss, COL_START, 3, m_seq->m_strStartIroha);
  SetText(ss, COL_VARIANT, 1, "-");
  // The colour goes on the cell (made active) before its text.
  auto variant = [&](long row, bool on, const char* onText, const char* offText) {
    ss->SetActiveCell(COL_VARIANT, int(row));
    SetTextAndColor(ss, COL_VARIANT, row, on ? kOnColor : kOffColor, on ? onText : offText);
  };
  variant(2, m_seq->m_bLowerCase != 0, "小文字", "大文字");
  variant(3, m_seq->m_bKatakana != 0, "カタカナ", "ひらがな");
  // Writing the notation cells moved the active cell, so the user's position is put back.
  ss->SetActiveCell(int(activeCol), int(activeRow));
}

void CLabelSequenceGrid::OnGridClick(int col, int row) {
  if (!m_seq || row < 1 || row > kStyles) return;
  if (col == COL_STYLE) {
    m_seq->m_nStyle = row;
  } else if (col == COL_VARIANT) {
    // Row 1, the numbers, has no notation to switch, so a click there only redraws.
    if (row == 2) m_seq->m_bLowerCase = !m_seq->m_bLowerCase;
    if (row == 3) m_seq->m_bKatakana = !m_seq->m_bKatakana;
  } else {
    return;
  }
  // Not normalized, so a click leaves the start values as they were typed.
  Refresh(false);
}

// The text is stored trimmed but otherwise unchecked for the two letter styles; Refresh(true)
// normalizes it later.
void CLabelSequenceGrid::OnGridChange(int col, int row) {
  if (!m_seq || col != COL_START) return;
  CString text = GetTextStr(&m_grid, col, row);
  text.Trim();
  switch (row) {
    case 1: m_seq->m_nStartNumber = numtext::Atoi(text.view()); break;
    case 2: m_seq->m_strStartLetter = text; break;
    case 3: m_seq->m_strStartIroha = text; break;
    default: break;
  }
}
