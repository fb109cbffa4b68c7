/*
 * Shows the anchor types of a working list as grid rows above a total row, and lets the user
 * rename, order, merge and unmerge them. The page holds plain pointers to the list, the anchor
 * grid and the settings, set by SetAncData, and does not delete them. Grid row r stands for list
 * index r - 1, so typed names are read back with UpdateAncData(1) before the list is sorted or
 * merged, and the rows are redrawn with UpdateAncData(0) afterwards. The two option dialogs write
 * to the settings on OK, while the merge dialog previews its result and puts it into the list
 * itself.
 */
#include "slope/anchors/com120dlg3.h"

#include <algorithm>

#include "interfaces/win/textclipboard.h"
#include "slope/anchors/anchor.h"
#include "slope/anchors/ancsettei.h"
#include "slope/anchors/anctype.h"

ZOREK5_REGISTER_DIALOG(CCom120_Dlg_3);
ZOREK5_REGISTER_DIALOG(CCom120_AncDockDlg);
ZOREK5_REGISTER_DIALOG(CCom120_TogoDlg);
ZOREK5_REGISTER_DIALOG(CCom120_InputNameDlg);

using slope::HasValue;

namespace {

using Dlg3 = CCom120_Dlg_3;

// Titles by column, entry c - 1 for column c. The seventh heads the whole group of soil columns,
// so the four after it stay empty and the soil names go into the second title row.
const char* const kTitles[Dlg3::kCols] = {
    "アンカータイプ\n(呼び名)", "本数\n(本)", "全長\n(テンドン長)\n(m)", "アンカー長\n(m)", "反力体等の\n厚さ\n(m)",
    "削孔長\n(m)", "削孔土質 (m)", "", "", "", ""};
const char* const kSoilTitles[SOIL_COUNT] = {"砂質土・\n粘性土", "レキ質土", "玉石混り土", "軟岩", "硬岩"};
const double kWidths[Dlg3::kCols] = {13, 5, 13, 13, 11, 13, 13, 11, 11, 11, 11};

const char* const kMsgSelectSeveral = "複数のアンカータイプを選択してください。";
const char* const kMsgUnequalLength =
    "選択している範囲に、異なった長さのアンカー長(1本当たり)が含まれています。\nもう一度確認してください。";
const char* const kMsgSoilsDiffer = "異なった削孔土質が選択されていますが、統合を実行してもよろしいですか?";
const char* const kMsgThicknessDiffers =
    "異なった反力体等の厚さ(アンカー1本当たり)が選択されていますが、\n統合を実行してもよろしいですか?";
const char* const kMsgUnmerge = "アンカータイプの統合を解除しますか？";

// "sum (per anchor)": each part empty when it has no value.
CString SumAndEach(double sum, double each, int d, bool sumsOnly) {
  // With sum 12.5, each 2.5 and d = 1 the text is "12.5 (2.5)"; with sumsOnly it is "12.5 ", the
  // blank included. If only the sum is missing, "(2.5)" stands alone.
  CString text;
  if (HasValue(sum)) text = CString::Formatted(("%." + std::to_string(d) + "f ").c_str(), sum);
  if (!sumsOnly && HasValue(each)) text += CString::Formatted(("(%." + std::to_string(d) + "f)").c_str(), each);
  return text;
}

// Column widths of the grids of a type table, the total row under the types.
void SetWidths(CSpreadSheet6* ss) {
  // Column 0 is the row title. The type grid and the one-row grid under it must share these
  // widths, or the figures no longer line up.
  ss->SetColWidth(0, 3);
  for (int c = 1; c <= Dlg3::kCols; ++c) ss->SetColWidth(c, kWidths[c - 1]);
}

}  // namespace

void ShowTypeTitles(CSpreadSheet6* ss) {
  ss->SetMaxCols(Dlg3::kCols);
  for (int c = 1; c <= Dlg3::kCols; ++c) ss->SetText(c, CGridCtrl::kTitleRow, kTitles[c - 1]);
  // The soils take columns 7 to 11, under the group title in the first title row.
  for (int k = 0; k < SOIL_COUNT; ++k) ss->SetText(7 + k, CGridCtrl::kTitleRow2, kSoilTitles[k]);
  SetWidths(ss);
}

// Fills the name, the count, the total length and then the remaining values. With sumsOnly the
// name gives way to a fixed caption and the per-anchor parts are dropped. The caller must have set
// the row and column counts.
void ShowTypeRow(CSpreadSheet6* ss, long row, const CAncType& type, int d, bool sumsOnly) {
  SetText(ss, 1, row, sumsOnly ? CString("合　計") : type.m_strName);
  SetTextAlign(ss, 2, row, type.m_nCount, 1);
  // Only the total length follows d; the values in the loop below have one decimal.
  SetTextAlign(ss, 3, row, SumAndEach(type.GetSum(CAncType::VAL_TOTAL), type.GetValue(CAncType::VAL_TOTAL), d, sumsOnly), 1);
  // Column 3 + v ties the grid to the order of the VAL_ constants, so reordering them means
  // reordering kTitles and kWidths too.
  for (int v = CAncType::VAL_ANCHOR; v < CAncType::VAL_COUNT; ++v)
    SetTextAlign(ss, 3 + v, row, SumAndEach(type.GetSum(v), type.GetValue(v), 1, sumsOnly), 1);
}

// ---------------------------------------------------------------- the type grid's events

class CCom120_Dlg_3::TypeEvents : public IGridEvents {
 public:
  explicit TypeEvents(CCom120_Dlg_3& page) : m_page(page) {}
  void OnGridKeyDown(int key, int) override {
    // 46 is the virtual key code of the Delete key.
    if (key == 46) m_page.OnDeleteKey();
  }
  // Leaving a name cell and changing it both take the name, so the list is up to date whichever
  // event comes first. Reading the same text twice does no harm.
  void OnGridLeaveCell(int col, int row, int, int, bool&) override {
    if (col == 1) m_page.TakeName(row);
  }
  void OnGridChange(int col, int row) override {
    if (col == 1) m_page.TakeName(row);
  }
  void OnGridRightClick(int, int, int, int x, int y) override { m_page.OnRightClick(x, y); }

 private:
  CCom120_Dlg_3& m_page;
};

// ---------------------------------------------------------------- the page

CCom120_Dlg_3::CCom120_Dlg_3() : CCom120Page(IDD), m_events(std::make_unique<TypeEvents>(*this)) {
  m_types.SetEvents(m_events.get());
}

// m_events is declared after the grids and so is destroyed before them. Without this call m_types
// would still point to a deleted handler during its own destruction.
CCom120_Dlg_3::~CCom120_Dlg_3() { m_types.SetEvents(nullptr); }

CGridCtrl* CCom120_Dlg_3::GridControl(UINT id) {
  if (id == IDC_TYPES) return &m_types;
  if (id == IDC_TOTAL) return &m_total;
  return nullptr;
}

DialogTemplate CCom120_Dlg_3::Template() const {
  return DialogTemplate{"タイプ別集計表", 576, 270, "MS UI Gothic", 9}
      .Button(IDC_NAMES, "呼び名一括入力", 7, 11, 70, 14)
      .Group("アンカー長の並び", 85, 2, 148, 27)
      .Button(IDC_ASCENDING, "昇順", 91, 11, 32, 14)
      .Button(IDC_DESCENDING, "降順", 127, 11, 32, 14)
      .Button(IDC_UP, "↑", 167, 11, 28, 14)
      .Button(IDC_DOWN, "↓", 199, 11, 28, 14)
      .Group("編集", 241, 2, 170, 27)
      .Button(IDC_MERGE, "統合", 247, 11, 50, 14)
      .Button(IDC_MERGE_ALL, "一括統合", 301, 11, 52, 14)
      .Button(IDC_UNMERGE, "統合解除", 357, 11, 48, 14)
      .Grid(IDC_TYPES, 7, 33, 562, 190)
      .Grid(IDC_TOTAL, 7, 225, 562, 16)
      .Static("（）内はアンカー1本当たりの数量", 7, 245, 200, 10)
      .Label(IDC_NOTE, "※ 右クリックでコピー・貼り付け", 7, 257, 200, 10);
}

void CCom120_Dlg_3::SetAncData(CAncArray* grid, CAncTypeArray* types, CAncSettei* settei) {
  m_pAnc = grid;
  m_pType = types;
  m_pSettei = settei;
}

BOOL CCom120_Dlg_3::OnInitDialog() {
  CCom120Page::OnInitDialog();
  ShowTypeTitles(&m_types);
  m_total.SetMaxCols(kCols);
  SetWidths(&m_total);
  m_total.SetRowHidden(0, true);  // the total row sits under the type grid's columns
  // SortType takes the opposite flag to m_nOrder: 0 (ascending) calls SortType(1), 1 (descending)
  // calls SortType(0). An order arranged by hand (-1) is left as it is.
  if (m_pType) {
    if (m_nOrder == 0) m_pType->SortType(1);
    if (m_nOrder == 1) m_pType->SortType(0);
  }
  ShowTypes();
  return TRUE;
}

// Rebuilds both grids from the list. Text typed but not yet taken by TakeName is overwritten,
// which is why the handlers read the names first.
void CCom120_Dlg_3::ShowTypes() {
  if (!IsCreated()) return;
  const int n = m_pType ? m_pType->GetSize() : 0;
  // The anchor grid decides the decimals of the total length; without one there is a single
  // decimal.
  const int d = m_pAnc ? m_pAnc->GetExtraDecimals() : 1;
  m_types.SetReDraw(false);
  m_types.SetMaxRows(n);
  for (int i = 0; i < n; ++i) ShowTypeRow(&m_types, i + 1, *m_pType->GetType(i), d, false);
  if (n > 0) {
    // Everything but the name column is computed, so columns 2 to 11 are locked and tinted and
    // column 1 stays open for typing.
    SetLock(&m_types, 2, 1, kCols, n, 1);
    SetLock(&m_types, 1, 1, 1, n, 0);
    SetBackColorBlock(&m_types, 2, 1, kCols, n, kLightYellow);
  }
  m_total.SetMaxRows(1);
  // m_total belongs to the list; the page shows its sums and does not add up the rows itself.
  if (m_pType) ShowTypeRow(&m_total, 1, m_pType->m_total, d, true);
  SetLock(&m_total, 1, 1, kCols, 1, 1);
  SetBackColorBlock(&m_total, 1, 1, kCols, 1, kLightYellow);
  m_types.SetReDraw(true);
}

// Does nothing before the window exists, since there are no cells to read or fill; OnInitDialog
// shows the list once the page is made.
void CCom120_Dlg_3::UpdateAncData(int toData) {
  if (!IsCreated()) return;
  if (toData) {
    UpdateData(TRUE);
    for (int r = 1; r <= m_types.GetMaxRows(); ++r) TakeName(r);
    return;
  }
  ShowTypes();
  UpdateData(FALSE);
}

// Copies one typed name into the type of that row. Row 3 writes to list index 2. The range test
// turns away the title row, for which events can arrive too.
void CCom120_Dlg_3::TakeName(int row) {
  if (!m_pType || row < 1 || row > m_types.GetMaxRows()) return;
  if (CAncType* t = m_pType->GetType(row - 1)) t->m_strName = m_types.GetText(1, row);
}

// ---------------------------------------------------------------- buttons

bool CCom120_Dlg_3::OnCommand(UINT id, Notify code) {
  // The handlers below use m_pType without testing it, so this test must stay ahead of the switch.
  // Functions reached from grid events, such as OnDeleteKey, make their own.
  if (code != Notify::Clicked || !m_pType) return false;
  switch (id) {
    case IDC_ASCENDING: OnSort(0); return true;
    case IDC_DESCENDING: OnSort(1); return true;
    case IDC_UP: OnMove(-1); return true;
    case IDC_DOWN: OnMove(1); return true;
    case IDC_NAMES: OnNames(); return true;
    case IDC_MERGE: OnMerge(); return true;
    case IDC_MERGE_ALL: OnMergeAll(); return true;
    case IDC_UNMERGE: OnUnmerge(); return true;
    default: return false;
  }
}

// Pressing the button of the current order does nothing. After a move by hand m_nOrder is -1, so
// either button sorts again.
void CCom120_Dlg_3::OnSort(int order) {
  if (m_nOrder == order) return;
  // The names must be taken while the rows still match the list. After sorting, row 1 may stand
  // for another type and would give it the wrong name.
  UpdateAncData(1);
  // SortType(0) puts the longest first.
  m_pType->SortType(order == 0 ? 1 : 0);
  UpdateAncData(0);
  m_nOrder = order;
}

// Swaps the active type with its neighbour, step being -1 for up and 1 for down. The test keeps
// both indices in the list: the first row cannot go up, nor the last one down.
void CCom120_Dlg_3::OnMove(int step) {
  const int r = m_types.GetActiveRow();
  const int rows = m_types.GetMaxRows();
  if (step < 0 ? !(r > 1 && r <= rows) : !(r > 0 && r + 1 <= rows)) return;
  UpdateAncData(1);
  // From row 3, a step of -1 swaps indices 2 and 1, and the active cell then follows the type to
  // row 2, so that repeated presses carry the same type along.
  m_pType->Swap(r - 1, r - 1 + step);
  UpdateAncData(0);
  m_types.SetActiveCell(m_types.GetActiveCol(), r + step);
  // The list no longer follows either sort order; -1 keeps OnInitDialog from sorting the user's
  // arrangement away.
  m_nOrder = -1;
}

void CCom120_Dlg_3::OnNames() {
  UpdateAncData(1);
  // Without shared settings a local set carries the dialog's choices to MakeTypeNames, and they
  // are forgotten on return.
  CAncSettei own;
  CAncSettei* settei = m_pSettei ? m_pSettei : &own;
  CCom120_InputNameDlg dlg;
  dlg.SetSettei(settei);
  if (dlg.DoModal() != IDOK) return;
  m_pType->MakeTypeNames(settei->ancName, settei->yobina, settei->eda);
  m_pType->SortType(m_nOrder == 0 ? 1 : 0);
  UpdateAncData(0);
}

// Checks the choice of rows and then leaves the merge to CCom120_AncDockDlg. Nothing is merged
// unless at least two rows are chosen and their anchor lengths are equal.
void CCom120_Dlg_3::OnMerge() {
  int c1, first, c2, last;
  const int rows = m_types.GetMaxRows();
  // Without a block both ends are the active row, so first == last leads to the message below.
  if (!m_types.GetSelectedBlock(c1, first, c2, last)) first = last = m_types.GetActiveRow();
  if (first > last) std::swap(first, last);
  // A block that reaches a title row (or past the rows) is no choice of types.
  if (first < 1 || last > rows || first == last) {
    MessageBox(kMsgSelectSeveral, CString(), MB_OK);
    return;
  }
  UpdateAncData(1);
  // Compares every pair with exact inequality, so lengths that look alike at one decimal can still
  // be refused. For rows 2 to 4 the indices are 1, 2 and 3.
  for (int i = first - 1; i < last; ++i)
    for (int j = i + 1; j < last; ++j)
      if (m_pType->GetType(i)->m_dAncLen != m_pType->GetType(j)->m_dAncLen) {
        MessageBox(kMsgUnequalLength, CString(), MB_OK);
        return;
      }
  CCom120_AncDockDlg dlg;
  dlg.SetRange(first, last);
  dlg.SetAncData(m_pAnc, m_pType);
  dlg.DoModal();
  // The rows are redrawn whatever the dialog returned, because it changes the list itself when
  // confirmed.
  UpdateAncData(0);
}

void CCom120_Dlg_3::OnMergeAll() {
  UpdateAncData(1);
  CAncSettei own;
  CAncSettei* settei = m_pSettei ? m_pSettei : &own;
  CCom120_TogoDlg dlg;
  dlg.SetSettei(settei);
  if (dlg.DoModal() != IDOK) return;
  // The two flags were written into settei by the dialog's OnOK; on a cancel this line is not
  // reached.
  m_pType->MergeSame(settei->hanTogo, settei->sakuTogo);
  UpdateAncData(0);
}

void CCom120_Dlg_3::OnUnmerge() {
  if (MessageBox(kMsgUnmerge, "統合解除", MB_YESNO) != IDYES) return;
  // Merges are not undone one by one: the whole type list is made anew from the anchor grid.
  m_pType->MakeFromAnc(m_pAnc);
  UpdateAncData(0);
}

// ---------------------------------------------------------------- grid events

void CCom120_Dlg_3::OnDeleteKey() {
  // While a cell is being edited the key belongs to the text in it, not to the block of cells.
  if (!m_pType || m_types.GetEditMode()) return;
  int c1, r1, c2, r2;
  if (!m_types.GetSelectedBlock(c1, r1, c2, r2)) {
    c1 = c2 = m_types.GetActiveCol();
    r1 = r2 = m_types.GetActiveRow();
  }
  if (c1 > c2) std::swap(c1, c2);
  if (r1 > r2) std::swap(r1, r2);
  if (c1 <= 0) c1 = 1;  // from a row title: the whole row
  // A block that begins in the title row takes in every row, wherever it ends.
  if (r1 <= 0) r1 = 1, r2 = m_types.GetMaxRows();
  // Names are the one thing to clear here, so a block must include column 1: columns 1 to 3 clear
  // the names of their rows, columns 2 to 3 clear nothing.
  if (c1 > 1 || c2 < 1) return;
  m_types.SetReDraw(false);
  for (int r = r1; r <= std::min(r2, m_types.GetMaxRows()); ++r)
    if (SetCellClear(&m_types, 1, r)) TakeName(r);
  m_types.SetReDraw(true);
}

void CCom120_Dlg_3::OnRightClick(int x, int y) {
  PopupMenu menu;
  menu.AppendMenu(MF_STRING, ID_CUT, "切り取り(&T)");
  menu.AppendMenu(MF_STRING, ID_COPY, "コピー(&C)");
  menu.AppendMenu(MF_STRING, ID_PASTE, "貼り付け(&P)");
  const UINT chosen = TrackPopupMenu(menu, CPoint(x, y));
  // The block is preset to the current cell before GetSelectedBlock may replace it with the
  // selection.
  int c1 = m_types.GetCurrentCol(), r1 = m_types.GetCurrentRow(), c2 = c1, r2 = r1;
  m_types.GetSelectedBlock(c1, r1, c2, r2);
  switch (chosen) {
    case ID_COPY: SetClipboardText(m_types.CopyText()); break;
    case ID_CUT:
      SetClipboardText(m_types.CutText());
      // A cut or a paste can alter several names at once, so the whole name column is read back
      // instead of one row.
      UpdateAncData(1);
      break;
    case ID_PASTE:
      m_types.PasteText(GetClipboardText(), c1, r1, c2, r2);
      UpdateAncData(1);
      break;
    default: break;
  }
}

// ---------------------------------------------------------------- アンカータイプの統合

CCom120_AncDockDlg::CCom120_AncDockDlg() : CDialog(IDD) {}
CCom120_AncDockDlg::~CCom120_AncDockDlg() = default;

CGridCtrl* CCom120_AncDockDlg::GridControl(UINT id) {
  if (id == IDC_SELECTED) return &m_selected;
  if (id == IDC_MERGED) return &m_merged;
  return nullptr;
}

DialogTemplate CCom120_AncDockDlg::Template() const {
  return DialogTemplate{"アンカータイプの統合", 576, 214, "MS UI Gothic", 9}
      .Static("【選択データ】", 7, 7, 100, 9)
      .Grid(IDC_SELECTED, 7, 18, 562, 110)
      .Static("【統合後】", 7, 134, 100, 9)
      .Grid(IDC_MERGED, 7, 145, 562, 16)
      .Static("※反力体等厚さ(m)および各削孔土質(m)は、本数を重みとした加重平均となります", 7, 168, 400, 9)
      .DefButton(IDOK, "統合", 465, 193, 50, 14)
      .Button(IDCANCEL, "キャンセル", 519, 193, 50, 14);
}

BOOL CCom120_AncDockDlg::OnInitDialog() {
  ShowTypeTitles(&m_selected);
  m_merged.SetMaxCols(CCom120_Dlg_3::kCols);
  SetWidths(&m_merged);
  m_merged.SetRowHidden(0, true);
  const int d = m_pAnc ? m_pAnc->GetExtraDecimals() : 1;
  // The preview is made before anything is confirmed. m_pMerged owns it, so on a cancel it is
  // deleted with the dialog. Rows are 1-based and MergeRange takes list indices: rows 2 to 4
  // become 1 to 3.
  if (m_pType) m_pMerged.reset(m_pType->MergeRange(m_nFirst - 1, m_nLast - 1));
  // Both ends count, so rows 2 to 4 give three lines; without a preview the upper grid stays
  // empty.
  const int n = m_pMerged ? m_nLast - m_nFirst + 1 : 0;
  m_selected.SetMaxRows(n);
  for (int i = 0; i < n; ++i) ShowTypeRow(&m_selected, i + 1, *m_pType->GetType(m_nFirst - 1 + i), d, false);
  m_merged.SetMaxRows(1);
  if (m_pMerged) ShowTypeRow(&m_merged, 1, *m_pMerged, d, false);
  for (CSpreadSheet6* ss : {&m_selected, &m_merged})
    if (ss->GetMaxRows() > 0) {
      SetBackColorBlock(ss, 1, 1, CCom120_Dlg_3::kCols, ss->GetMaxRows(), CCom120_Dlg_3::kLightYellow);
      SetLock(ss, 1, 1, CCom120_Dlg_3::kCols, ss->GetMaxRows(), 1);
    }
  return CDialog::OnInitDialog();
}

// Asks about differences first and changes the list last. Declining either question returns with
// the dialog still open and the list untouched.
void CCom120_AncDockDlg::OnOK() {
  if (!m_pType || !m_pMerged) {
    EndDialog(IDCANCEL);
    return;
  }
  const int first = m_nFirst - 1, last = m_nLast - 1;
  bool soilsDiffer = false, thicknessDiffers = false;
  for (int i = first; i <= last; ++i)
    for (int j = i + 1; j <= last; ++j) {
      const CAncType* a = m_pType->GetType(i);
      const CAncType* b = m_pType->GetType(j);
      // Soils differ when one type has a value for a soil and the other has none. Lengths of 3.0
      // and 2.0 in the same soil raise no question; 3.0 against an empty value does.
      for (int k = 0; k < SOIL_COUNT; ++k) soilsDiffer |= HasValue(a->m_dSoil[k]) != HasValue(b->m_dSoil[k]);
      thicknessDiffers |= a->m_dThickness != b->m_dThickness;
    }
  if (soilsDiffer && MessageBox(kMsgSoilsDiffer, CString(), MB_OKCANCEL) != IDOK) return;
  if (thicknessDiffers && MessageBox(kMsgThicknessDiffers, CString(), MB_OKCANCEL) != IDOK) return;
  // release() gives up ownership, leaving m_pMerged empty, so the dialog does not delete the
  // object now in the list.
  m_pType->SetAt(first, m_pMerged.release());
  // Each removal moves the next type down to first + 1, so the index stays fixed. For indices 1 to
  // 3 the merged type sits at 1 and index 2 is removed twice.
  for (int i = first + 1; i <= last; ++i) m_pType->RemoveAt(first + 1);
  EndDialog(IDOK);
}

// ---------------------------------------------------------------- 一括統合

DialogTemplate CCom120_TogoDlg::Template() const {
  return DialogTemplate{"一括統合", 240, 84, "MS UI Gothic", 9}
      .Static("アンカー長(1本当たり)が同じであるアンカータイプを一括で統合します。", 7, 7, 226, 9)
      .Check(IDC_BY_THICKNESS, "反力体等の厚さが異なる場合は統合しない", 14, 24, 200, 10)
      .Check(IDC_BY_SOILS, "削孔土質が異なる場合は統合しない", 14, 40, 200, 10)
      .DefButton(IDOK, "一括統合", 129, 63, 50, 14)
      .Button(IDCANCEL, "キャンセル", 183, 63, 50, 14);
}

void CCom120_TogoDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Check(pDX, IDC_BY_THICKNESS, m_bThickness);
  DDX_Check(pDX, IDC_BY_SOILS, m_bSoils);
}

BOOL CCom120_TogoDlg::OnInitDialog() {
  // The settings go into the members before the base call, which passes members on to the controls
  // as in MFC.
  if (m_pSettei) {
    m_bThickness = m_pSettei->hanTogo;
    m_bSoils = m_pSettei->sakuTogo;
  }
  return CDialog::OnInitDialog();
}

void CCom120_TogoDlg::OnOK() {
  // A failed transfer keeps the dialog open and the settings as they were. The callers read their
  // flags from the settings, so these must be written before EndDialog.
  if (!UpdateData(TRUE)) return;
  if (m_pSettei) {
    m_pSettei->hanTogo = m_bThickness;
    m_pSettei->sakuTogo = m_bSoils;
  }
  EndDialog(IDOK);
}

// ---------------------------------------------------------------- アンカータイプ呼び名の一括入力

DialogTemplate CCom120_InputNameDlg::Template() const {
  return DialogTemplate{"アンカータイプ呼び名の一括入力", 234, 100, "MS UI Gothic", 9}
      .Radio(IDC_TOTAL_LENGTH, "全長(テンドン長)", 14, 8, 80, 10, CS_GROUP)
      .Radio(IDC_ANCHOR_LENGTH, "アンカー長", 100, 8, 60, 10)
      .Group("アンカータイプ呼び名", 7, 24, 220, 50)
      .Label(IDC_LENGTH_TEXT, "", 14, 40, 40, 8, CS_RIGHT)
      .Static("m ＋", 56, 40, 18, 8)
      .Edit(IDC_SUFFIX, 76, 38, 80, 12)
      .Check(IDC_BRANCH, "同じ呼び名の場合は枝番号をつける", 14, 57, 160, 10)
      .DefButton(IDOK, "一括入力", 123, 80, 50, 14)
      .Button(IDCANCEL, "ｷｬﾝｾﾙ", 177, 80, 50, 14);
}

void CCom120_InputNameDlg::DoDataExchange(CDataExchange* pDX) {
  // The value is the position in the radio group, not an id: 0 is the total length and 1 the
  // anchor length, as the template lists them, although the ids run the other way.
  DDX_Radio(pDX, IDC_TOTAL_LENGTH, m_nKind);
  DDX_Text(pDX, IDC_SUFFIX, m_strSuffix);
  DDX_Check(pDX, IDC_BRANCH, m_bBranch);
}

BOOL CCom120_InputNameDlg::OnInitDialog() {
  if (m_pSettei) {
    // Anything but 1 counts as the total length, so one of the two buttons is always chosen.
    m_nKind = m_pSettei->ancName == 1 ? 1 : 0;
    m_strSuffix = m_pSettei->yobina;
    m_bBranch = m_pSettei->eda;
  }
  const BOOL result = CDialog::OnInitDialog();
  ShowLengthText();
  return result;
}

void CCom120_InputNameDlg::ShowLengthText() { SetDlgItemText(IDC_LENGTH_TEXT, m_nKind == 1 ? "アンカー長" : "全長"); }

bool CCom120_InputNameDlg::OnCommand(UINT id, Notify code) {
  if ((id != IDC_TOTAL_LENGTH && id != IDC_ANCHOR_LENGTH) || code != Notify::Clicked) return false;
  // Reading the controls first brings in the new choice and also saves a suffix being typed, which
  // UpdateData(FALSE) below would otherwise overwrite with the old one.
  UpdateData(TRUE);
  ShowLengthText();
  UpdateData(FALSE);
  return true;
}

void CCom120_InputNameDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  if (m_pSettei) {
    m_pSettei->ancName = m_nKind;
    m_pSettei->yobina = m_strSuffix;
    m_pSettei->eda = m_bBranch;
  }
  EndDialog(IDOK);
}
