/*
 * Shows the anchors of the dialog's working grid as a list with one row per anchor, and carries
 * changes made in the list back into that grid. A change event reaches OnCellChange through
 * ListEvents; for a thickness or soil length it reads the row, has the grid recompute the anchor
 * and fills the row again. Sorting, hole numbering, bulk thickness and interpolation instead read
 * the whole list, work on the grid and then rebuild the list. Rows and anchors are matched by
 * position alone, so the list must be read before the grid is sorted and refilled after it. The
 * grid's m_bInterpolated flag is set after an interpolation here and cleared by edits that make
 * its result out of date.
 */
#include "slope/anchors/com120dlg2.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "interfaces/win/textclipboard.h"
#include "slope/anchors/anchor.h"
#include "slope/anchors/ancsettei.h"
#include "slope/anchors/com120input.h"

ZOREK5_REGISTER_DIALOG(CCom120_Dlg_2);

using slope::HasValue;
using slope::NOVALUE;

namespace {

using Dlg2 = CCom120_Dlg_2;

// The position in this array is both the anchor's kind and the item number in the combo of the
// kind column. FillRow and ReadRow pass the number through unchanged, so reordering the texts
// would change what a chosen item means.
const char* const kKindTexts[4] = {"入力", "補間", "編集", "－"};

// Column titles: the first title row, and the second over the soil columns.
const char* const kTitles[Dlg2::COL_COUNT] = {
    "段", "列", "測線No", "入力・補間\n設定", "孔番号", "全長\n(ﾃﾝﾄﾞﾝ長)\n(m)", "緊張余長\n(m)",
    "アンカー\n長\n(m)", "自由長\n(m)", "アンカー\n体長\n(m)", "反力体等\nの厚さ\n(m)", "削孔長\n(m)",
    "削孔土質 (m)", "", "", "", "", "備　考"};
const char* const kSoilTitles[SOIL_COUNT] = {"砂質土・\n粘性土", "レキ質土", "玉石\n混り土", "軟岩", "硬岩"};
const double kColWidths[Dlg2::COL_COUNT] = {4, 4, 6, 8, 7, 7, 7, 6, 6, 6, 7, 6, 7, 6, 6, 6, 6, 9};

const char* const kMsgNoInput =
    "「入力」設定が存在しないため、補間ができない段があります。\n「入力・補間設定」欄を確認してください。";
const char* const kMsgNoThickness =
    "「入力」設定した反力体等の厚さで、入力されていない箇所があります。\n「反力体等の厚さ」欄を確認してください。";
const char* const kMsgNoDrill =
    "「入力」設定した削孔長が、算出されていない箇所があります。\n「削孔土質」欄を確認してください。";
const char* const kMsgCheckSoils = "\n削孔土質、反力体等の厚さ、アンカー体長を確認してください。";
const char* const kMsgSurveyToRemarks = "備考欄に測線Noを一括で代入します。\n(空欄部分は代入されません)";

// Holds because the five soil columns are consecutive: 13 to 17, between the drilling length (12)
// and the remarks (18).
bool IsSoilCol(int col) { return col >= Dlg2::COL_SOIL1 && col <= Dlg2::COL_SOIL5; }

COLORREF TextColour(int kind) {
  switch (kind) {
    case ANC_INPUT: return RGB(255, 0, 0);
    case ANC_EDITED: return RGB(0, 0, 255);
    default: return RGB(0, 0, 0);
  }
}

// A number shown right-aligned (an empty cell for no value).
void Number(CSpreadSheet6* ss, long col, long row, double v, int n) { SetTextAlign(ss, col, row, v, n, 1); }

}  // namespace

// ---------------------------------------------------------------- the list's events

class CCom120_Dlg_2::ListEvents : public IGridEvents {
 public:
  explicit ListEvents(CCom120_Dlg_2& page) : m_page(page) {}
  void OnGridChange(int col, int row) override { m_page.OnCellChange(col, row); }
  void OnGridKeyDown(int key, int) override {
    if (key == 46) m_page.OnDeleteKey();
  }
  void OnGridRightClick(int, int, int, int x, int y) override { m_page.OnRightClick(x, y); }

 private:
  CCom120_Dlg_2& m_page;
};

// ---------------------------------------------------------------- the page

CCom120_Dlg_2::CCom120_Dlg_2() : CCom120Page(IDD), m_events(std::make_unique<ListEvents>(*this)) {
  m_list.SetEvents(m_events.get());
}

// m_events is declared after m_list and so is destroyed before it. Detaching it here keeps the
// list from holding a pointer to a dead object while it is torn down itself.
CCom120_Dlg_2::~CCom120_Dlg_2() { m_list.SetEvents(nullptr); }

const char* CCom120_Dlg_2::KindText(int kind) { return kind >= 0 && kind <= 3 ? kKindTexts[kind] : ""; }

DialogTemplate CCom120_Dlg_2::Template() const {
  return DialogTemplate{"規格一覧表", 576, 270, "MS UI Gothic", 9}
      .Group("一括入力", 7, 2, 206, 27)
      .Button(IDC_HOLENO, "孔番号入力", 13, 11, 60, 14)
      .Button(IDC_THICKNESS, "反力体等の厚さ", 77, 11, 64, 14)
      .Button(IDC_SURVEY_TO_REMARKS, "測線No→備考", 145, 11, 62, 14)
      .Group("補間", 219, 2, 134, 27)
      .Button(IDC_INTERPOLATE, "補間計算", 225, 11, 60, 14)
      .Button(IDC_DETAILS, "補間詳細情報", 289, 11, 58, 14)
      .Group("並び順", 359, 2, 92, 27)
      .Radio(IDC_ORDER_TIER, "段順", 367, 14, 36, 10, CS_GROUP)
      .Radio(IDC_ORDER_COLUMN, "列順", 407, 14, 36, 10)
      .Button(IDC_HOWTO, "操作方法", 511, 9, 58, 15)
      .Grid(IDC_LIST, 7, 33, 562, 220)
      .Label(IDC_NOTE, "※ 右クリックでコピー・貼り付け", 7, 257, 200, 10);
}

// m_nOrder is the index of the chosen radio in the group that starts at IDC_ORDER_TIER: 0 for
// "段順", 1 for "列順". The two radios must stay adjacent and in this order, with CS_GROUP on the
// first.
void CCom120_Dlg_2::DoDataExchange(CDataExchange* pDX) { DDX_Radio(pDX, IDC_ORDER_TIER, m_nOrder); }

void CCom120_Dlg_2::SetAncData(CAncArray* grid, CAncTypeArray* types, CAncSettei* settei) {
  m_pAnc = grid;
  m_pType = types;
  m_pSettei = settei;
}

BOOL CCom120_Dlg_2::OnInitDialog() {
  CCom120Page::OnInitDialog();
  m_list.SetMaxCols(COL_COUNT);
  for (int c = 1; c <= COL_COUNT; ++c) {
    // Columns count from 1 but the arrays from 0, so column 11 (COL_THICK) takes entry 10. A new
    // column needs an entry at the same place in both kTitles and kColWidths.
    m_list.SetText(c, CGridCtrl::kTitleRow, kTitles[c - 1]);
    m_list.SetColWidth(c, kColWidths[c - 1]);
  }
  for (int k = 0; k < SOIL_COUNT; ++k) m_list.SetText(COL_SOIL1 + k, CGridCtrl::kTitleRow2, kSoilTitles[k]);
  // The explanation of the list comes with the output of the tables.
  EnableControl(IDC_HOWTO, false);
  m_nOrder = 0;
  Sort();
  FillList();
  UpdateData(FALSE);
  return TRUE;
}

// Does nothing until the page has its window, since there is then no list to read or fill. Reading
// leaves the order of the grid alone; showing sorts it first, because the grid may have been
// reordered or replaced since the page was last filled.
void CCom120_Dlg_2::UpdateAncData(int toData) {
  if (!IsCreated()) return;
  if (toData) {
    UpdateData(TRUE);
    ReadList();
    return;
  }
  Sort();
  FillList();
  UpdateData(FALSE);
}

void CCom120_Dlg_2::Sort() {
  // SortAnc takes 1 for tier order and 0 for column order, the reverse of m_nOrder.
  if (m_pAnc) m_pAnc->SortAnc(m_nOrder == 0 ? 1 : 0);
}

// ---------------------------------------------------------------- filling

void CCom120_Dlg_2::FillRow(int i) {
  const CAnchor* a = m_pAnc ? m_pAnc->GetAnc(i) : nullptr;
  if (!a) return;
  CSpreadSheet6* ss = &m_list;
  const long r = i + 1;
  const int d = m_pAnc->GetExtraDecimals();
  SetText(ss, COL_TIER, r, a->m_nTier);
  SetText(ss, COL_COLUMN, r, a->m_nColumn);
  SetText(ss, COL_SURVEY, r, a->m_strSurveyLine);
  SetValueCombo(ss, COL_KIND, r, a->m_nKind);
  // A "－" anchor keeps its texts and lengths in the grid and only its cells are blanked. That is
  // why ReadRow must not take the hole number and the remarks from such a row.
  if (a->m_nKind == ANC_NONE) {
    for (int c = COL_HOLE; c <= COL_REMARKS; ++c) SetText(ss, c, r, CString());
    return;
  }
  SetText(ss, COL_HOLE, r, a->m_strHoleNo);
  SetText(ss, COL_REMARKS, r, a->m_strRemarks);
  for (int k = 0; k < SOIL_COUNT; ++k) Number(ss, COL_SOIL1 + k, r, a->m_dSoil[k], 1);
  // For an edited anchor that the grid reports as empty, the lengths show a hyphen instead of a
  // number. Thickness and soils stay ordinary numbers, since they are the cells the user fills to
  // give it lengths.
  if (m_pAnc->IsEmptyEdited(i)) {
    for (int c : {COL_TOTAL, COL_EXTRA, COL_ANCHOR, COL_FREE, COL_BODY, COL_DRILL}) SetHyphen(ss, c, r);
    Number(ss, COL_THICK, r, a->m_dThickness, 1);
  } else {
    Number(ss, COL_TOTAL, r, a->m_dTotalLen, d);
    Number(ss, COL_EXTRA, r, a->m_dExtraLen, d);
    Number(ss, COL_ANCHOR, r, a->m_dAncLen, 1);
    Number(ss, COL_FREE, r, a->m_dFreeLen, 1);
    Number(ss, COL_BODY, r, a->m_dBodyLen, 1);
    Number(ss, COL_THICK, r, a->m_dThickness, 1);
    Number(ss, COL_DRILL, r, a->m_dDrillLen, 1);
  }
}

// The kind is open in every row. Hole number and remarks are open unless the kind is "－", and
// thickness and soils only for "入力" and "編集". Tier, column, survey line and the derived lengths
// stay locked whatever the kind.
void CCom120_Dlg_2::LockRow(int i) {
  const CAnchor* a = m_pAnc ? m_pAnc->GetAnc(i) : nullptr;
  if (!a) return;
  const int r = i + 1;
  const bool none = a->m_nKind == ANC_NONE;
  const bool computed = none || a->m_nKind == ANC_INTERPOLATED;
  for (int c = 1; c <= COL_COUNT; ++c) {
    bool lock = true;
    if (c == COL_KIND)
      lock = false;
    else if (c == COL_HOLE || c == COL_REMARKS)
      lock = none;
    else if (c == COL_THICK || IsSoilCol(c))
      lock = computed;
    m_list.SetLock(c, r, lock);
  }
}

void CCom120_Dlg_2::ColourRow(int i) {
  const CAnchor* a = m_pAnc ? m_pAnc->GetAnc(i) : nullptr;
  if (!a) return;
  const int r = i + 1;
  m_list.SetForeColorBlock(1, r, COL_COUNT, r, TextColour(a->m_nKind));
  if (a->m_nKind == ANC_NONE) {
    m_list.SetBackColorBlock(1, r, COL_COUNT, r, kSilver);
    return;
  }
  for (int c = 1; c <= COL_COUNT; ++c) {
    // Yellow marks the cells that LockRow locks and white those the user can change. The two
    // conditions are written separately, so a change to one has to be repeated in the other.
    bool yellow = c <= COL_SURVEY || (c >= COL_TOTAL && c <= COL_BODY) || c == COL_DRILL;
    if (a->m_nKind == ANC_INTERPOLATED && (c == COL_THICK || IsSoilCol(c))) yellow = true;
    m_list.SetBackColor(c, r, yellow ? kLightYellow : kWhite);
  }
}

void CCom120_Dlg_2::ColourAll() {
  for (int i = 0; i < m_list.GetMaxRows(); ++i) ColourRow(i);
}

void CCom120_Dlg_2::GroupLines() {
  CellLineAllDel(&m_list);
  if (!m_pAnc) return;
  int current = 1;
  for (int i = 0; i < m_pAnc->GetSize(); ++i) {
    const CAnchor* a = m_pAnc->GetAnc(i);
    const int key = m_nOrder == 0 ? a->m_nTier : a->m_nColumn;
    // A line goes under the last row of a group. When index 5 is the first anchor of tier 2, the
    // line is drawn at row 5, which shows index 4. The test on i avoids a line at row 0 when the
    // first group is not number 1.
    if (key != current) {
      if (i > 0) SetCellAnderLine(&m_list, i);
      current = key;
    }
  }
}

void CCom120_Dlg_2::FillList() {
  if (!IsCreated()) return;
  const int n = m_pAnc ? m_pAnc->GetSize() : 0;
  m_list.SetReDraw(false);
  m_list.SetMaxRows(n);
  const std::vector<CString> kinds(std::begin(kKindTexts), std::end(kKindTexts));
  for (int i = 0; i < n; ++i) {
    const int r = i + 1;
    // The cell has to be a combo with its items before FillRow selects the kind in it, so the cell
    // types are set first in each row.
    m_list.SetCellKind(COL_KIND, r, CGridCtrl::CELL_COMBO);
    m_list.SetCellItems(COL_KIND, r, kinds);
    // The typed lengths run from 0.0 to 999.9 with one decimal, the same precision FillRow shows
    // them with.
    m_list.SetCellNumber(COL_THICK, r, 1, 0.0, 999.9);
    for (int c = COL_SOIL1; c <= COL_SOIL5; ++c) m_list.SetCellNumber(c, r, 1, 0.0, 999.9);
    ColourRow(i);
    FillRow(i);
    LockRow(i);
  }
  GroupLines();
  m_list.SetReDraw(true);
}

// ---------------------------------------------------------------- reading

void CCom120_Dlg_2::ReadRow(int i) {
  CAnchor* a = m_pAnc ? m_pAnc->GetAnc(i) : nullptr;
  if (!a || i >= m_list.GetMaxRows()) return;
  CSpreadSheet6* ss = &m_list;
  const long r = i + 1;
  // The cells still show the row as it was filled for the old kind, so the old kind decides which
  // of them hold real data. The new kind is stored first, and a combo value outside 0 to 3 becomes
  // ANC_NONE.
  const int old = a->m_nKind;
  const int chosen = GetValueCombo(ss, COL_KIND, r);
  a->m_nKind = chosen >= 0 && chosen <= 3 ? chosen : ANC_NONE;
  // The cells of a "－" row are blank, and reading them would erase the texts the anchor still
  // keeps. Skipping them lets hole number and remarks reappear when the kind is changed back.
  if (old != ANC_NONE) {
    a->m_strHoleNo = GetTextStr(ss, COL_HOLE, r);
    a->m_strRemarks = GetTextStr(ss, COL_REMARKS, r);
  }
  if (a->m_nKind == ANC_INPUT || old == ANC_EDITED) a->m_dThickness = GetText(ss, COL_THICK, r, NOVALUE);
  // Only input and edited rows have soil cells the user can type in. When an interpolated row is
  // turned into "入力", the anchor simply keeps the soil lengths it already has.
  if (old == ANC_INPUT || old == ANC_EDITED)
    for (int k = 0; k < SOIL_COUNT; ++k) a->m_dSoil[k] = GetText(ss, COL_SOIL1 + k, r, NOVALUE);
}

void CCom120_Dlg_2::ReadList() {
  if (!m_pAnc || !IsCreated()) return;
  // The smaller count bounds the loop, so neither a missing row nor a missing anchor is touched if
  // the two sizes differ.
  const int n = std::min(m_list.GetMaxRows(), m_pAnc->GetSize());
  for (int i = 0; i < n; ++i) ReadRow(i);
  // The list is made from the grid and never gains or loses rows by itself;
  // should the two ever differ, the list is made again from the grid.
  if (m_list.GetMaxRows() != m_pAnc->GetSize()) FillList();
}

// ---------------------------------------------------------------- changes

void CCom120_Dlg_2::ClearFlagFor(int col, int kind) {
  // The flag falls for the thickness of an input or interpolated anchor and for a soil length of
  // an input anchor. Edited anchors stand outside the interpolation, so their values can change
  // without making it out of date.
  if (!m_pAnc || m_pAnc->m_bInterpolated != 1) return;
  if ((col == COL_THICK && (kind == ANC_INPUT || kind == ANC_INTERPOLATED)) || (IsSoilCol(col) && kind == ANC_INPUT))
    m_pAnc->m_bInterpolated = 0;
}

void CCom120_Dlg_2::OnCellChange(int col, int row) {
  if (!m_pAnc || row < 1 || row > m_list.GetMaxRows() || row > m_pAnc->GetSize()) return;
  const int i = row - 1;
  CAnchor* a = m_pAnc->GetAnc(i);
  if (col == COL_KIND) {
    const int old = a->m_nKind;
    const int chosen = GetValueCombo(&m_list, COL_KIND, row);
    const int kind = chosen >= 0 && chosen <= 3 ? chosen : ANC_NONE;
    // The interpolation becomes out of date when an anchor stops being input, when an interpolated
    // one becomes input, or when an edited or "－" one joins as input or interpolated. Taking an
    // interpolated anchor out, to "編集" or "－", leaves the flag set because the others do not
    // depend on it. This has to be decided before ReadRow overwrites the old kind.
    if (m_pAnc->m_bInterpolated == 1 &&
        ((old == ANC_INPUT && kind != ANC_INPUT) || (old == ANC_INTERPOLATED && kind == ANC_INPUT) ||
         ((old == ANC_EDITED || old == ANC_NONE) && (kind == ANC_INPUT || kind == ANC_INTERPOLATED))))
      m_pAnc->m_bInterpolated = 0;
    ReadRow(i);
    LockRow(i);
    ColourAll();
    FillRow(i);
    return;
  }
  if (a->m_nKind == ANC_NONE) return;
  if (col == COL_HOLE || col == COL_REMARKS) {
    ReadRow(i);
    return;
  }
  if (col == COL_THICK || IsSoilCol(col)) {
    ClearFlagFor(col, a->m_nKind);
    ReadRow(i);
    m_list.SetReDraw(false);
    // The order matters: ReadRow puts the typed value into the anchor, UpdateDerived works from
    // the anchor, and FillRow shows the result.
    m_pAnc->UpdateDerived(i);
    FillRow(i);
    m_list.SetReDraw(true);
  }
}

void CCom120_Dlg_2::OnDeleteKey() {
  // While a cell is being edited, the key belongs to the text in the cell and must not empty the
  // selection.
  if (!m_pAnc || m_list.GetEditMode()) return;
  const int rows = std::min(m_list.GetMaxRows(), m_pAnc->GetSize());
  int c1, r1, c2, r2;
  if (!m_list.GetSelectedBlock(c1, r1, c2, r2)) {
    c1 = c2 = m_list.GetCurrentCol();
    r1 = r2 = m_list.GetCurrentRow();
  }
  if (c1 > c2) std::swap(c1, c2);
  if (r1 > r2) std::swap(r1, r2);
  // A block from a row title spans every column, one from a column title every row.
  if (c1 <= 0) c1 = 1, c2 = COL_COUNT;
  // With 20 rows, a block from a column title becomes rows 1 to 20. The ends are clamped
  // afterwards, so no index passes the end of the grid.
  if (r1 <= 0) r1 = 1, r2 = rows;
  c2 = std::min(c2, int(COL_COUNT));
  r2 = std::min(r2, rows);
  m_list.SetReDraw(false);
  for (int r = std::max(r1, 1); r <= r2; ++r) {
    const int i = r - 1;
    const int kind = m_pAnc->GetAnc(i)->m_nKind;
    for (int c = c1; c <= c2; ++c) {
      const bool clearable = c == COL_HOLE || c == COL_THICK || c == COL_REMARKS ||
                             (IsSoilCol(c) && (kind == ANC_INPUT || kind == ANC_EDITED));
      if (clearable && SetCellClear(&m_list, c, r)) ClearFlagFor(c, kind);
    }
    // The row is read once, after its selected cells have been emptied, because FillRow rewrites
    // the whole row from the anchor. Refilling earlier would bring back values not yet read.
    ReadRow(i);
    if (kind != ANC_NONE) m_pAnc->UpdateDerived(i);
    FillRow(i);
  }
  m_list.SetReDraw(true);
}

void CCom120_Dlg_2::OnRightClick(int x, int y) {
  PopupMenu menu;
  menu.AppendMenu(MF_STRING, ID_COPY, "コピー(&C)");
  menu.AppendMenu(MF_STRING, ID_CUT, "切り取り(&T)");
  menu.AppendMenu(MF_STRING, ID_PASTE, "貼り付け(&P)");
  const UINT chosen = TrackPopupMenu(menu, CPoint(x, y));
  // The current cell serves as a block of one cell, to be replaced by the selected block if there
  // is one.
  int c1 = m_list.GetCurrentCol(), r1 = m_list.GetCurrentRow(), c2 = c1, r2 = r1;
  m_list.GetSelectedBlock(c1, r1, c2, r2);
  switch (chosen) {
    case ID_COPY: SetClipboardText(m_list.CopyText()); break;
    case ID_CUT: {
      m_list.SetReDraw(false);
      // All cells are emptied before the first OnCellChange. That call reads the complete row, so
      // the refill that follows a thickness or soil cell cannot restore another cell cut from the
      // same row.
      SetClipboardText(m_list.CutText());
      // The emptied cells count as changed, as if typed empty.
      for (int r = std::max(std::min(r1, r2), 1); r <= std::min(std::max(r1, r2), m_list.GetMaxRows()); ++r)
        for (int c = std::max(std::min(c1, c2), 1); c <= std::min(std::max(c1, c2), int(COL_COUNT)); ++c)
          if (c != COL_KIND && !m_list.GetLock(c, r)) OnCellChange(c, r);
      m_list.SetReDraw(true);
      break;
    }
    case ID_PASTE: {
      // Each pasted cell reaches the grid through its change event.
      m_list.SetReDraw(false);
      m_list.PasteText(GetClipboardText(), c1, r1, c2, r2);
      m_list.SetReDraw(true);
      break;
    }
    default: break;
  }
}

// ---------------------------------------------------------------- buttons

bool CCom120_Dlg_2::OnCommand(UINT id, Notify code) {
  if (code != Notify::Clicked) return false;
  switch (id) {
    case IDC_ORDER_TIER: OnOrder(0); return true;
    case IDC_ORDER_COLUMN: OnOrder(1); return true;
    case IDC_HOLENO: OnHoleNumbers(); return true;
    case IDC_THICKNESS: OnThickness(); return true;
    case IDC_SURVEY_TO_REMARKS: OnSurveyToRemarks(); return true;
    case IDC_DETAILS: OnDetails(); return true;
    case IDC_INTERPOLATE: OnInterpolate(); return true;
    default: return false;
  }
}

void CCom120_Dlg_2::OnOrder(int order) {
  if (order == m_nOrder) {
    // Clicking the radio already in force needs no sort; the exchange only sets the buttons to
    // match m_nOrder.
    UpdateData(FALSE);
    return;
  }
  // The rows must be read while the grid still has the order they were filled in. Read after Sort,
  // each row would be written into whichever anchor had moved to its position.
  ReadList();
  m_nOrder = order;
  Sort();
  FillList();
  UpdateData(FALSE);
}

void CCom120_Dlg_2::OnHoleNumbers() {
  if (!m_pAnc || !m_pSettei) return;
  ReadList();
  CCom120_InputKou dlg;
  dlg.SetSettei(m_pSettei);
  if (dlg.DoModal() != IDOK) return;
  const CLabelSequence& labels = dlg.Labels();
  // Numbering restarts whenever the tier changes, so the anchors of a tier must be adjacent,
  // whatever order the page shows. The page's own order is restored by Sort below.
  m_pAnc->SortAnc(1);
  int tier = -1, number = 0;
  for (int i = 0; i < m_pAnc->GetSize(); ++i) {
    CAnchor* a = m_pAnc->GetAnc(i);
    if (a->m_nTier != tier) {
      tier = a->m_nTier;
      number = 0;
    }
    // An anchor of kind "－" loses its hole number and uses up none: with the second of three
    // anchors in a tier set to "－", the others get －1 and －2.
    if (a->m_nKind == ANC_NONE) {
      a->m_strHoleNo.Empty();
      continue;
    }
    a->m_strHoleNo = labels.GetLabel(a->m_nTier - 1, true) + CString::Formatted("－%d", ++number);
  }
  Sort();
  FillList();
}

void CCom120_Dlg_2::OnThickness() {
  if (!m_pAnc || m_pAnc->GetSize() < 2) return;
  const int rows = std::min(m_list.GetMaxRows(), m_pAnc->GetSize());
  const int active = m_list.GetActiveRow();
  const bool hasActive = active >= 1 && active <= rows;
  CCom120_InputHanDlg dlg;
  // The dialog starts with the thickness of the active row, if there is one.
  if (hasActive) dlg.SetThickness(m_pAnc->GetAnc(active - 1)->m_dThickness);
  if (dlg.DoModal() != IDOK) return;
  double t = 0;
  int fromCursor = 0;
  dlg.GetResult(t, fromCursor);
  ReadList();
  // With row 4 of 10 active, filling from the cursor covers rows 4 to 10; without an active row it
  // starts at 1. Rows count in the order shown, so the same row number reaches different anchors
  // in tier and in column order.
  const int first = fromCursor ? std::max(hasActive ? active : 1, 1) : 1;
  for (int r = first; r <= rows; ++r) {
    CAnchor* a = m_pAnc->GetAnc(r - 1);
    if (a->m_nKind == ANC_INTERPOLATED || a->m_nKind == ANC_NONE) continue;
    // Only an input anchor whose thickness really changes makes the interpolation out of date.
    // Edited anchors also receive t but leave the flag alone, as in ClearFlagFor.
    if (a->m_nKind == ANC_INPUT && a->m_dThickness != t && m_pAnc->m_bInterpolated == 1) m_pAnc->m_bInterpolated = 0;
    a->m_dThickness = t;
    m_pAnc->UpdateDerived(r - 1);
  }
  FillList();
}

void CCom120_Dlg_2::OnSurveyToRemarks() {
  if (!m_pAnc) return;
  if (MessageBox(kMsgSurveyToRemarks, "備考欄の一括入力", MB_OKCANCEL) != IDOK) return;
  ReadList();
  m_pAnc->SurveyLineToRemarks();
  FillList();
}

void CCom120_Dlg_2::OnDetails() {
  if (!m_pAnc) return;
  ReadList();
  CCom120_HokanDlg dlg;
  dlg.SetAncData(m_pAnc, m_nOrder, m_list.GetTopRow());
  dlg.DoModal();
}

void CCom120_Dlg_2::Stop(const CString& text, bool toCommonPage) {
  MessageBox(text, CString(), MB_OK);
  // ChangeTab does not read the page being left, so the caller must have read the list already, as
  // OnInterpolate does at its start. A page without an owner only shows the message.
  if (toCommonPage && GetOwner()) GetOwner()->ChangeTab(0);
}

void CCom120_Dlg_2::OnInterpolate() {
  if (!m_pAnc) return;
  ReadList();
  CAncArray& g = *m_pAnc;
  // The material and limit settings come first because the later checks of the free lengths use
  // the step and the limits. They are set on the common page, so this stop alone moves there.
  const CString fault = AnchorMaterialFault(g);
  if (!fault.IsEmpty()) {
    Stop(fault, true);
    return;
  }
  // The interpolation runs in tier order; the list follows at once, so
  // that its rows stay those of the grid whatever check stops below.
  m_nOrder = 0;
  g.SortAnc(1);
  FillList();
  UpdateData(FALSE);
  // Each tier with an interpolated anchor needs at least one input anchor of its own. If tier 3
  // has only "補間" anchors, the run stops even when tiers 2 and 4 have input ones.
  std::set<int> tiersWithInput, tiersWithInterpolated;
  for (int i = 0; i < g.GetSize(); ++i) {
    const CAnchor* a = g.GetAnc(i);
    if (a->m_nKind == ANC_INPUT) tiersWithInput.insert(a->m_nTier);
    if (a->m_nKind == ANC_INTERPOLATED) tiersWithInterpolated.insert(a->m_nTier);
  }
  for (int t : tiersWithInterpolated)
    if (!tiersWithInput.count(t)) return Stop(kMsgNoInput, false);
  for (int i = 0; i < g.GetSize(); ++i)
    if (g.GetAnc(i)->m_nKind == ANC_INPUT && !HasValue(g.GetAnc(i)->m_dThickness)) return Stop(kMsgNoThickness, false);
  for (int i = 0; i < g.GetSize(); ++i)
    if (g.GetAnc(i)->m_nKind == ANC_INPUT && !HasValue(g.GetAnc(i)->m_dDrillLen)) return Stop(kMsgNoDrill, false);
  for (int i = 0; i < g.GetSize(); ++i) {
    const CAnchor* a = g.GetAnc(i);
    if (a->m_nKind != ANC_INPUT) continue;
    // The first input anchor that fails stops the run, and its free length is tested against the
    // step, then the upper limit, then the lower, so only one reason is given. Edited and
    // interpolated anchors are not tested.
    const double f = a->m_dFreeLen;
    CString text;
    if (!g.FreeLengthOnStep(f))
      text = "「入力」設定した自由長で、" + CString::Formatted("%.1f", g.m_dStep) + "(m)丸めになっていない箇所があります。";
    else if (g.FreeLengthAboveUpper(f))
      text = "「入力」設定した自由長で、上限値" + CString::Formatted("%.1f", g.m_dUpper) + "(m)を超えた箇所があります。";
    else if (g.FreeLengthBelowLower(f))
      text = "「入力」設定した自由長で、下限値" + CString::Formatted("%.1f", g.m_dLower) + "(m)下回った箇所があります。";
    if (!text.IsEmpty()) {
      FillList();
      return Stop(text + kMsgCheckSoils, false);
    }
  }
  // Reached only when no check has stopped the run; a stop leaves the grid's lengths and the flag
  // as they were. The list is filled last, so that it shows the interpolated values.
  g.Interpolate();
  g.m_bInterpolated = 1;
  FillList();
}
