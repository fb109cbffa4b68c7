/*
 * Lets the user lay out anchors on a face of tiers and columns, with one line of survey labels
 * under the grid. A cell's check and background colour together encode the anchor's kind:
 * FillGrids writes them from the anchor grid and PageToGrid reads them back. Clicks and deletions
 * change the cells first, then call PageToGrid, then ShowCountText, since the count comes from the
 * anchor grid. Typed tier and column counts are taken when their field is left or when
 * UpdateAncData is called with a nonzero flag. Rows run from the top tier down, so row and tier
 * numbers are opposite.
 */
#include "slope/anchors/com120dlg4.h"

#include <algorithm>
#include <string>

#include "interfaces/win/textclipboard.h"
#include "slope/anchors/anchor.h"
#include "slope/anchors/com120input.h"

ZOREK5_REGISTER_DIALOG(CCom120_Dlg_4);

namespace {
const char* const kCorner = "段＼列";
const char* const kSurveyTitle = "測線No";
}  // namespace

// ---------------------------------------------------------------- the grids' events

class CCom120_Dlg_4::LayoutEvents : public IGridEvents {
 public:
  explicit LayoutEvents(CCom120_Dlg_4& page) : m_page(page) {}
  // Title cells are passed on as well: OnLayoutClick reads column 0 or row 0 as a whole row or
  // column.
  void OnGridClick(int col, int row) override { m_page.OnLayoutClick(col, row); }
  void OnGridRightClick(int clickType, int col, int row, int x, int y) override {
    // The menu deletes from a given cell, so titles, with index 0, are left out.
    if (clickType == 0 && col >= 1 && row >= 1) m_page.OnLayoutRightClick(col, row, x, y);
  }
  // The two grids pass their left column to each other, so that a label stays under its column
  // whichever grid is scrolled.
  void OnGridTopLeftChange(int, int, int newLeft, int) override { m_page.m_survey.SetLeftCol(newLeft); }

 private:
  CCom120_Dlg_4& m_page;
};

// Forwards the survey row's events to the page. Key 46 is the Delete key.
class CCom120_Dlg_4::SurveyEvents : public IGridEvents {
 public:
  explicit SurveyEvents(CCom120_Dlg_4& page) : m_page(page) {}
  void OnGridChange(int col, int) override { m_page.OnSurveyChange(col); }
  void OnGridKeyDown(int key, int) override {
    if (key == 46) m_page.OnSurveyDelete();
  }
  void OnGridRightClick(int, int, int, int x, int y) override { m_page.OnSurveyRightClick(x, y); }
  void OnGridTopLeftChange(int, int, int newLeft, int) override { m_page.m_layout.SetLeftCol(newLeft); }

 private:
  CCom120_Dlg_4& m_page;
};

// ---------------------------------------------------------------- the page

CCom120_Dlg_4::CCom120_Dlg_4()
    : CCom120Page(IDD), m_layoutEvents(std::make_unique<LayoutEvents>(*this)),
      m_surveyEvents(std::make_unique<SurveyEvents>(*this)) {
  m_layout.SetEvents(m_layoutEvents.get());
  m_survey.SetEvents(m_surveyEvents.get());
}

// The grids hold plain pointers to the handler objects, which go away with the page, so both are
// detached first.
CCom120_Dlg_4::~CCom120_Dlg_4() {
  m_layout.SetEvents(nullptr);
  m_survey.SetEvents(nullptr);
}

DialogTemplate CCom120_Dlg_4::Template() const {
  // The size of every page of the anchor dialog.
  return DialogTemplate{"配置設定", 576, 270, "MS UI Gothic", 9}
      .Static("段数：", 7, 12, 26, 10)
      .Edit(IDC_TIERS, 35, 10, 28, 13, CS_NUMBER)
      .Static("列数：", 75, 12, 26, 10)
      .Edit(IDC_COLUMNS, 103, 10, 28, 13, CS_NUMBER)
      .Group("指定方法", 145, 2, 150, 25)
      .Radio(IDC_MODE_SET, "設置", 153, 12, 40, 10, CS_GROUP)
      .Radio(IDC_MODE_INPUT, "入力", 199, 12, 40, 10)
      .Radio(IDC_MODE_EDIT, "編集", 245, 12, 40, 10)
      .Button(IDC_HOWTO, "操作方法", 511, 9, 58, 15)
      .Grid(IDC_LAYOUT, 7, 32, 562, 196)
      .Grid(IDC_SURVEY, 7, 231, 562, 22)
      .Label(IDC_COUNT, "", 7, 257, 200, 10);
}

CGridCtrl* CCom120_Dlg_4::GridControl(UINT id) {
  if (id == IDC_LAYOUT) return &m_layout;
  if (id == IDC_SURVEY) return &m_survey;
  return nullptr;
}

// m_nMode is the position in the radio group as the template lists it: 0 for 設置, 1 for 入力, 2 for
// 編集.
void CCom120_Dlg_4::DoDataExchange(CDataExchange* pDX) { DDX_Radio(pDX, IDC_MODE_SET, m_nMode); }

BOOL CCom120_Dlg_4::OnInitDialog() {
  CCom120Page::OnInitDialog();
  // The fields must be attached before ShowCounts puts numbers into them. The limits are the ones
  // TakeCount and PageToGrid test again.
  m_editTiers.Attach(IDC_TIERS, this, {CQ_Edit::Type::Integer, 0, 1.0, double(kMaxTiers)});
  m_editColumns.Attach(IDC_COLUMNS, this, {CQ_Edit::Type::Integer, 0, 1.0, double(kMaxColumns)});
  m_layout.SetText(0, 0, kCorner);
  // One width for both title columns, so that the survey row stays under its columns.
  m_layout.SetColWidth(0, 9);
  m_survey.SetColWidth(0, 9);
  ShowCounts();
  FillGrids();
  ShowCountText();
  return TRUE;
}

// The page works on the anchor grid alone; the types and settings that other pages need are not
// kept.
void CCom120_Dlg_4::SetAncData(CAncArray* grid, CAncTypeArray*, CAncSettei*) { m_pAnc = grid; }

void CCom120_Dlg_4::UpdateAncData(int flag) {
  if (flag == 0) {
    // Sorting comes before the window test, so the anchor grid is sorted even while the page has
    // not been made.
    if (m_pAnc) m_pAnc->SortAnc(1);
    if (!IsCreated()) return;  // filled when the page is made
    ShowCounts();
    FillGrids();
    ShowCountText();
    return;
  }
  if (IsCreated()) {
    UpdateData(TRUE);
    // The fields count as left: a typed count is taken now.
    TakeCount(IDC_TIERS);
    TakeCount(IDC_COLUMNS);
    // Needed even after the two calls above, because TakeCount returns early when a count is
    // unchanged and the cells would then not be read.
    PageToGrid();
  }
}

void CCom120_Dlg_4::ShowCounts() {
  m_editTiers.SetInteger(m_pAnc ? std::optional<long long>(m_pAnc->m_nTiers) : std::nullopt);
  m_editColumns.SetInteger(m_pAnc ? std::optional<long long>(m_pAnc->m_nColumns) : std::nullopt);
}

// Rebuilds both grids from the anchor grid. Without one, tiers and columns are 0, so the loops
// that use m_pAnc do not run.
void CCom120_Dlg_4::FillGrids() {
  const int tiers = m_pAnc ? std::max(0, m_pAnc->m_nTiers) : 0;
  const int columns = m_pAnc ? std::max(0, m_pAnc->m_nColumns) : 0;
  m_layout.SetReDraw(false);
  m_survey.SetReDraw(false);
  m_layout.SetMaxRows(tiers);
  m_layout.SetMaxCols(columns);
  m_survey.SetMaxRows(1);
  m_survey.SetMaxCols(columns);
  m_survey.SetText(0, 1, kSurveyTitle);
  m_survey.SetRowHidden(0, true);  // the survey row lies under the layout's columns
  for (int c = 1; c <= columns; ++c) {
    m_layout.SetColKind(c, CGridCtrl::CELL_CHECK);
    m_layout.SetColWidth(c, 6);
    m_layout.SetText(c, 0, CString(std::to_string(c)));
    m_survey.SetColWidth(c, 6);
    m_survey.SetText(c, 1, m_pAnc->GetSurveyLine(c));
  }
  // The page decides what a click does to a cell: the cells are locked.
  if (tiers > 0 && columns > 0) m_layout.SetLockBlock(1, 1, columns, tiers, true);
  for (int r = 1; r <= tiers; ++r) {
    // Tier 1 is the bottom row: with 4 tiers, row 1 shows tier 4 and row 4 shows tier 1.
    // PageToGrid must use the same rule.
    const int tier = tiers - r + 1;
    m_layout.SetText(0, r, CString(std::to_string(tier)));
    for (int c = 1; c <= columns; ++c) {
      const CAnchor* a = m_pAnc->FindAnc(tier, c);
      if (!a) continue;
      // The check says whether an anchor is placed, the colour which kind it is. White serves both
      // an empty and an interpolated position, told apart by the check.
      m_layout.SetText(c, r, a->m_nKind != ANC_NONE ? "1" : "0");
      m_layout.SetBackColor(c, r, a->m_nKind == ANC_INPUT   ? kInputColor
                                  : a->m_nKind == ANC_EDITED ? kEditColor
                                                             : kWhite);
    }
  }
  m_layout.SetReDraw(true);
  m_survey.SetReDraw(true);
  // A grid made smaller may leave the survey row scrolled past the layout.
  m_survey.SetLeftCol(m_layout.GetLeftCol());
}

// Counts in the anchor grid, not in the cells, so after a change PageToGrid has to run first.
void CCom120_Dlg_4::ShowCountText() {
  SetDlgItemText(IDC_COUNT, CString::Formatted("アンカー設置本数： %d (本)", m_pAnc ? m_pAnc->CountPlaced() : 0));
}

// Reads the cells back as anchor kinds, then applies the typed counts, then stores the survey
// labels. The cells come first because they still show the old size.
void CCom120_Dlg_4::PageToGrid() {
  if (!m_pAnc) return;
  const std::optional<long long> n = m_editTiers.GetInteger(), m = m_editColumns.GetInteger();
  // If either field is empty or out of range nothing at all is copied, not even the cells.
  if (!n || *n < 1 || *n > kMaxTiers || !m || *m < 1 || *m > kMaxColumns) return;
  // The cells shown: rows top tier first.
  const int rows = m_layout.GetMaxRows();
  // The shown cells and the anchor grid may differ in size; the smaller column count, and the tier
  // test below, keep to positions that both have.
  const int cols = std::min(m_layout.GetMaxCols(), m_pAnc->m_nColumns);
  for (int r = 1; r <= rows; ++r) {
    const int tier = rows - r + 1;
    if (tier > m_pAnc->m_nTiers) continue;
    for (int c = 1; c <= cols; ++c) {
      CAnchor* a = m_pAnc->FindAnc(tier, c);
      if (!a) continue;
      int kind = ANC_NONE;
      if (m_layout.GetText(c, r) == "1") {
        const COLORREF back = m_layout.GetBackColor(c, r);
        // The reverse of FillGrids: a checked cell is input or edited by its colour, and a checked
        // cell of any other colour counts as interpolated.
        kind = back == kInputColor ? ANC_INPUT : back == kEditColor ? ANC_EDITED : ANC_INTERPOLATED;
      }
      const int old = a->m_nKind;
      // An interpolation stops being valid when a position becomes or ceases to be input, or newly
      // becomes interpolated. Marking an interpolated anchor as edited, or removing it, keeps the
      // flag. The old kind must be compared before it is overwritten below.
      if (m_pAnc->m_bInterpolated == 1 &&
          ((old == ANC_INPUT && (kind == ANC_NONE || kind == ANC_EDITED)) ||
           (kind == ANC_INPUT && old != ANC_INPUT) || (kind == ANC_INTERPOLATED && old != ANC_INTERPOLATED)))
        m_pAnc->m_bInterpolated = 0;
      a->m_nKind = kind;
    }
  }
  if (*n != m_pAnc->m_nTiers || *m != m_pAnc->m_nColumns) {
    // Any change of size also ends the interpolation, whichever way the grid grew or shrank.
    m_pAnc->SetGridSize(int(*n), int(*m));
    m_pAnc->m_bInterpolated = 0;
  }
  for (int c = 1; c <= int(*m); ++c) m_pAnc->SetSurveyLine(c, m_survey.GetText(c, 1));
}

// Takes one typed count, resizes the anchor grid through PageToGrid and redraws. With 4 tiers and
// 10 columns, typing 6 tiers sets the column field to 10 and gives a grid of 6 by 10.
void CCom120_Dlg_4::TakeCount(UINT id) {
  if (!m_pAnc) return;
  CQ_Edit& edit = id == IDC_TIERS ? m_editTiers : m_editColumns;
  const int now = id == IDC_TIERS ? m_pAnc->m_nTiers : m_pAnc->m_nColumns;
  const int most = id == IDC_TIERS ? kMaxTiers : kMaxColumns;
  const std::optional<long long> v = edit.GetInteger();
  if (!v || *v < 1 || *v > most) {
    // Not a count the page can take: the grid keeps its own, and the field shows it again.
    edit.SetInteger(now);
    return;
  }
  // Leaving a field without a new number must not rebuild the grids.
  if (*v == now) return;
  // Only this field's count changes; the other shows the grid's.  An empty
  // grid has no count to show: there the other field's typed count is taken
  // too, so that a new face can be laid out at all.
  const int other = id == IDC_TIERS ? m_pAnc->m_nColumns : m_pAnc->m_nTiers;
  // On an empty grid the other field is left alone. If it holds no valid count yet, PageToGrid
  // returns early and the grid stays empty until both are given.
  if (other >= 1) (id == IDC_TIERS ? m_editColumns : m_editTiers).SetInteger(other);
  PageToGrid();
  FillGrids();
  ShowCountText();
}

void CCom120_Dlg_4::OnKillFocus(UINT id) {
  if (id == IDC_TIERS || id == IDC_COLUMNS) TakeCount(id);
}

bool CCom120_Dlg_4::OnCommand(UINT id, Notify code) {
  switch (id) {
    case IDC_MODE_SET:
    case IDC_MODE_INPUT:
    case IDC_MODE_EDIT:
      // Brings the chosen mode into m_nMode, which the next click on the layout goes by.
      if (code == Notify::Clicked) UpdateData(TRUE);
      return true;
    case IDC_HOWTO:
      if (code == Notify::Clicked) {
        CCom120_KaisetuHaitiDlg howTo;
        howTo.DoModal();
      }
      return true;
    case IDC_TIERS:
    case IDC_COLUMNS:
      // Typing alone changes nothing: the count is taken when the field is left.
      return code == Notify::Changed;
    default: return false;
  }
}

// ---------------------------------------------------------------- clicks on the layout

void CCom120_Dlg_4::OnLayoutClick(int col, int row) {
  const int rows = m_layout.GetMaxRows(), cols = m_layout.GetMaxCols();
  if (col < 0 || row < 0 || col > cols || row > rows || rows < 1 || cols < 1) return;
  // Index 0 widens the range. In a grid of 4 rows and 10 columns, the title of column 3 gives rows
  // 1 to 4 of column 3, and the corner gives all 40 cells.
  const int c1 = col == 0 ? 1 : col, c2 = col == 0 ? cols : col;
  const int r1 = row == 0 ? 1 : row, r2 = row == 0 ? rows : row;
  const bool single = col > 0 && row > 0;
  auto checked = [this](int c, int r) { return m_layout.GetText(c, r) == "1"; };
  auto forEach = [&](auto f) {
    for (int r = r1; r <= r2; ++r)
      for (int c = c1; c <= c2; ++c) f(c, r);
  };
  m_layout.SetReDraw(false);
  if (m_nMode == MODE_SET) {
    bool anyUnchecked = false;
    forEach([&](int c, int r) { anyUnchecked |= !checked(c, r); });
    // One cell toggles; a title or the corner checks all when one is unchecked, else unchecks all.
    const bool on = single ? !checked(c1, r1) : anyUnchecked;
    forEach([&](int c, int r) {
      m_layout.SetText(c, r, on ? "1" : "0");
      // An unchecked cell loses its colour, so that checking it again gives a plain anchor and not
      // its earlier mark. Cells that were already checked keep their colour when a title checks
      // the rest.
      if (!on) m_layout.SetBackColor(c, r, kWhite);
    });
  } else {
    const COLORREF mark = m_nMode == MODE_INPUT ? kInputColor : kEditColor;
    if (single) {
      // In input mode a checked cell of another colour takes the input colour, and a second click
      // turns it white again. An unchecked cell ends up white, since a mark means nothing without
      // an anchor.
      m_layout.SetBackColor(c1, r1, checked(c1, r1) && m_layout.GetBackColor(c1, r1) != mark ? mark : kWhite);
    } else {
      // A title marks the checked cells while at least one lacks the mark; once all have it, the
      // same click clears them. Unchecked cells are passed over.
      bool someUnmarked = false;
      forEach([&](int c, int r) { someUnmarked |= checked(c, r) && m_layout.GetBackColor(c, r) != mark; });
      forEach([&](int c, int r) {
        if (checked(c, r)) m_layout.SetBackColor(c, r, someUnmarked ? mark : kWhite);
      });
    }
  }
  m_layout.SetReDraw(true);
  PageToGrid();
  ShowCountText();
}

void CCom120_Dlg_4::OnLayoutRightClick(int col, int row, int x, int y) {
  // The clicked cell is kept in the page for DeleteFrom, which takes just the direction.
  m_nClickRow = row;
  m_nClickCol = col;
  PopupMenu menu;
  menu.AppendMenu(MF_STRING, ID_DELETE_LEFT, "ここから左側のアンカーを削除");
  menu.AppendMenu(MF_STRING, ID_DELETE_RIGHT, "ここから右側のアンカーを削除");
  const UINT chosen = TrackPopupMenu(menu, CPoint(x + 5, y + 5));
  if (chosen == ID_DELETE_LEFT || chosen == ID_DELETE_RIGHT) DeleteFrom(chosen == ID_DELETE_LEFT);
}

// Clears part of one row, the clicked cell included. With 10 columns and column 4 clicked, left
// clears 1 to 4 and right clears 4 to 10. PageToGrid then turns the unchecked cells into ANC_NONE.
void CCom120_Dlg_4::DeleteFrom(bool left) {
  const int row = m_nClickRow, col = m_nClickCol, cols = m_layout.GetMaxCols();
  if (row >= 1 && row <= m_layout.GetMaxRows() && col >= 1 && col <= cols) {
    m_layout.SetReDraw(false);
    for (int c = left ? 1 : col; c <= (left ? col : cols); ++c) {
      m_layout.SetText(c, row, "0");
      if (m_layout.GetBackColor(c, row) != kWhite) m_layout.SetBackColor(c, row, kWhite);
    }
    m_layout.SetReDraw(true);
  }
  // Forgets the cell, so that a later call without a new right click finds no valid position and
  // clears nothing.
  m_nClickRow = m_nClickCol = -1;
  PageToGrid();
  ShowCountText();
}

// ---------------------------------------------------------------- the survey row

void CCom120_Dlg_4::OnSurveyChange(int col) {
  // A label goes into the anchor grid as soon as its cell changes, without waiting for PageToGrid.
  if (m_pAnc && col >= 1 && col <= m_layout.GetMaxCols()) m_pAnc->SetSurveyLine(col, m_survey.GetText(col, 1));
}

void CCom120_Dlg_4::TakeSurveyLabels(int col1, int col2) {
  // Clips the range to real columns: with 10 columns, 0 to 12 takes the labels of 1 to 10.
  for (int c = std::max(col1, 1); c <= std::min(col2, m_layout.GetMaxCols()); ++c) OnSurveyChange(c);
}

void CCom120_Dlg_4::OnSurveyDelete() {
  // While a label is being edited, the key acts on its text and not on the cells.
  if (m_survey.GetEditMode()) return;
  const int cols = m_survey.GetMaxCols();
  int c1, r1, c2, r2;
  if (!m_survey.GetSelectedBlock(c1, r1, c2, r2)) {
    // No block: the active cell's column.
    c1 = c2 = m_survey.GetCurrentCol();
  } else if (c1 == 0) {
    c1 = 1;  // from the row title: the whole row
    c2 = cols;
  }
  if (c1 < 0 || c2 > cols) return;
  m_survey.SetReDraw(false);
  for (int c = std::max(c1, 1); c <= c2; ++c) {
    if (m_survey.GetLock(c, 1)) continue;
    m_survey.SetText(c, 1, CString());
    // The label is cleared in the anchor grid along with the cell, so the two stay equal.
    if (m_pAnc) m_pAnc->SetSurveyLine(c, CString());
  }
  m_survey.SetReDraw(true);
}

void CCom120_Dlg_4::OnSurveyRightClick(int x, int y) {
  PopupMenu menu;
  menu.AppendMenu(MF_STRING, ID_CUT, "切り取り(&T)");
  menu.AppendMenu(MF_STRING, ID_COPY, "コピー(&C)");
  menu.AppendMenu(MF_STRING, ID_PASTE, "貼り付け(&P)");
  const UINT chosen = TrackPopupMenu(menu, CPoint(x, y));
  // The survey grid has a single row, so the rows are preset to 1 and the columns to the current
  // cell before a selection may replace them.
  int c1 = m_survey.GetCurrentCol(), r1 = 1, c2 = c1, r2 = 1;
  m_survey.GetSelectedBlock(c1, r1, c2, r2);
  switch (chosen) {
    case ID_COPY: SetClipboardText(m_survey.CopyText()); break;
    case ID_CUT:
      SetClipboardText(m_survey.CutText());
      // The cells were changed by the grid itself, so the labels of the chosen columns are copied
      // to the anchor grid here; for a paste this depends on PasteText returning true.
      TakeSurveyLabels(c1, c2);
      break;
    case ID_PASTE:
      if (m_survey.PasteText(GetClipboardText(), c1, r1, c2, r2)) TakeSurveyLabels(c1, c2);
      break;
    default: break;
  }
}
