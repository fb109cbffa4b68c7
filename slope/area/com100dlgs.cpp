/*
 * Implements the small dialogs around a slope-face site: one picks a new site's name and file, one
 * asks for a block name, two hold the details of the drawing and of the table, and one edits all
 * settings together with the block list. The settings dialogs share one pattern: LoadFrom copies
 * the site's values in, the modal run edits the copy, and StoreTo writes it back once the caller
 * has seen OK. CCom100_Dlg3 goes further and works on a private site with duplicated blocks, on
 * which it also opens the two detail dialogs, so its Cancel discards their changes too. Blocks cut
 * from its list wait in a separate list until they are inserted again or given up on OK.
 */
#include "slope/area/com100dlgs.h"

#include <algorithm>

#include "interfaces/vuxsub2/base/layer.h"
#include "interfaces/vuxsub2/base/linetype.h"
#include "interfaces/win/cp932.h"
#include "slope/area/triblock.h"
#include "slope/area/txnfile.h"

// ---------------------------------------------------------------------------
// Dialog 138

DialogTemplate CCom100_Dlg2::Template() const {
  // The path field is read-only: it gets its text only from the file question in OnCommand.
  return DialogTemplate("新規の現場", 226, 80)
      .Static("現場名", 7, 10, 40, 8)
      .Edit(IDC_SITENAME, 50, 7, 169, 13)
      .Button(IDC_BROWSE, "ﾌｧｲﾙの参照", 7, 28, 60, 14)
      .Edit(IDC_PATH, 72, 29, 147, 13, CS_READONLY)
      .DefButton(IDOK, "OK", 112, 59, 50, 14)
      .Button(IDCANCEL, "ｷｬﾝｾﾙ", 169, 59, 50, 14);
}

void CCom100_Dlg2::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_SITENAME, m_SiteName);
  DDX_Text(pDX, IDC_PATH, m_FilePath);
}

bool CCom100_Dlg2::OnCommand(UINT id, Notify code) {
  if (id != IDC_BROWSE || code != Notify::Clicked) return false;
  // Takes in the name typed so far. The UpdateData(FALSE) at the end writes both fields back, and
  // without this step it would put the old name over the typed one.
  UpdateData(TRUE);
  // Cleared before the question, so cancelling the file dialog leaves the path field blank while
  // the typed site name stays.
  m_FilePath.Empty();
  FileDialogRequest request;
  request.open = true;
  request.defaultExt = "txn";
  request.filter = "法面ﾌｧｲﾙ (*.txn)|*.txn|ﾃｷｽﾄﾌｧｲﾙ (*.txt)|*.txt|全てのﾌｧｲﾙ (*.*)|*.*||";
  CString path;
  if (PromptFileName(request, path)) {
    m_FilePath = path;
    // The later of the two separators counts. For "a\b/c.txn" the positions are 1 and 3, so Mid(4)
    // gives "c.txn"; with neither separator both are -1 and the whole path is the name.
    const int slash = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
    m_FileName = slash >= 0 ? path.Mid(slash + 1) : path;
    // The name as the site file's reader takes it; a file that cannot be
    // read leaves the name as it is (reading it later says why).
    CSlopeFile::ReadSiteName(path, m_SiteName);
  }
  UpdateData(FALSE);
  return true;
}

ZOREK5_REGISTER_DIALOG(CCom100_Dlg2);

// ---------------------------------------------------------------------------
// Dialog 140

DialogTemplate CCom100_Dlg4::Template() const {
  return DialogTemplate("ﾌﾞﾛｯｸ追加", 200, 60)
      .Static("ブロック名", 7, 10, 45, 8)
      .Edit(IDC_NAME, 55, 7, 138, 13)
      .DefButton(IDOK, "OK", 86, 39, 50, 14)
      .Button(IDCANCEL, "ｷｬﾝｾﾙ", 143, 39, 50, 14);
}

void CCom100_Dlg4::DoDataExchange(CDataExchange* pDX) { DDX_Text(pDX, IDC_NAME, m_BlockName); }

BOOL CCom100_Dlg4::OnInitDialog() {
  // Without a caption from the caller the title of the template stays; Rename sets one to use this
  // dialog for an existing block.
  if (!m_Caption.IsEmpty()) SetWindowText(m_Caption);
  return CDialog::OnInitDialog();
}

ZOREK5_REGISTER_DIALOG(CCom100_Dlg4);

// ---------------------------------------------------------------------------
// Layer combos and line-type combos of the detail dialogs

void FillCom100LayerCombo(CDialog& dlg, UINT id, const CLayerActivation* layers) {
  // The combo position is the layer's index from 0, while the text shows it one higher: index 0
  // reads "[1] ...". TakeLayer depends on that, so no entry may be skipped, even when a layer has
  // no name. Without a layer table the list still gets LAYER_COUNT numbered entries, so a stored
  // index can be selected.
  dlg.ResetContent(id);
  const int n = layers ? layers->GetCount() : CLayerActivation::LAYER_COUNT;
  for (int i = 0; i < n; ++i) {
    const CLayer* layer = layers ? layers->GetLayer(i) : nullptr;
    dlg.AddString(id, CString::Formatted("[%d] %s", i + 1, layer ? layer->GetName().c_str() : ""));
  }
}

namespace {

// A line type's combo position (stored value + 1) and back; a combo without
// a selection keeps the stored value.
void AttachLineTypes(CLTypeCombo& combo, UINT id, CDialog* dlg, const CLTypeArray* table, int stored) {
  // The items must be in the combo before the selection is set. A stored -1 selects the first
  // entry, a stored 0 the second.
  combo.SubclassDlgItem(id, dlg);
  combo.SetComboItems(table);
  combo.SetCurSel(stored + 1);
}

void TakeLineType(const CDialog& dlg, UINT id, int& stored) {
  const int position = dlg.GetCurSel(id);
  if (position >= 0) stored = position - 1;
}

void TakeLayer(const CDialog& dlg, UINT id, int& stored) {
  const int position = dlg.GetCurSel(id);
  // Layers are stored as the position itself, without the shift of the line types: the entry "[5]
  // ..." is position 4 and stores 4.
  if (position >= 0) stored = position;
}

// Sizes without a range of their own: 0 is taken (a text of that size
// shows nothing), a negative size is refused.
void DDV_NotNegative(CDataExchange* pDX, double value) {
  // Checks only when values are taken from the controls, and only while no earlier field has
  // failed, so it adds no second message to one already given.
  if (pDX->m_bSaveAndValidate && !pDX->m_bFailed && value < 0.0) pDX->Fail("0 以上の数値を入力してください。");
}

}  // namespace

// ---------------------------------------------------------------------------
// Dialog 141

DialogTemplate CCom100_Dlg5::Template() const {
  return DialogTemplate("求積図の詳細", 262, 238)
      .Static("輪郭の線種", 7, 9, 55, 8)
      .ComboList(IDC_LTYPE_OUTLINE, 65, 7, 120, 90)
      .Static("内側の線種", 7, 27, 55, 8)
      .ComboList(IDC_LTYPE_INNER, 65, 25, 120, 90)
      .Static("○番号の大きさ", 7, 46, 58, 8)
      .Edit(IDC_BANGOU, 65, 44, 40, 13)
      .Static("mm", 108, 46, 14, 8)
      .Group("寸法文字の大きさ", 7, 62, 178, 34)
      .Static("高さ", 13, 78, 20, 8)
      .Edit(IDC_TEXTH, 35, 76, 36, 13)
      .Static("mm", 74, 78, 14, 8)
      .Static("幅", 96, 78, 12, 8)
      .Edit(IDC_TEXTW, 110, 76, 36, 13)
      .Static("mm", 149, 78, 14, 8)
      .Group("ｶｯｺ書き（設計値）の設定", 7, 100, 248, 52)
      .Check(IDC_KAKKOON, "ｶｯｺ書きを表示する", 13, 114, 100, 10)
      .Check(IDC_KAKKODISP, "( )を付ける", 13, 130, 100, 10)
      .Static("表示位置", 122, 114, 40, 8)
      .Radio(IDC_POS_ABOVE, "実測値の上", 168, 113, 80, 10, CS_GROUP)
      .Radio(IDC_POS_BELOW, "実測値の下", 168, 125, 80, 10)
      .Radio(IDC_POS_LINE, "線の下", 168, 137, 80, 10)
      .Group("求積図のレイヤ", 7, 156, 178, 62)
      .Static("線のレイヤ", 13, 171, 62, 8)
      .ComboList(IDC_LAYER_LINE, 78, 169, 100, 90)
      .Static("実測値のレイヤ", 13, 187, 62, 8)
      .ComboList(IDC_LAYER_VALUE, 78, 185, 100, 90)
      .Static("ｶｯｺ書きのレイヤ", 13, 203, 62, 8)
      .ComboList(IDC_LAYER_KAKKO, 78, 201, 100, 90)
      .Static("※ 文字ﾌｫﾝﾄは 「表の詳細」 で設定してください。", 7, 224, 248, 8)
      .DefButton(IDOK, "OK", 198, 169, 57, 14)
      .Button(IDCANCEL, "ｷｬﾝｾﾙ", 198, 188, 57, 14);
}

namespace {

// The settings of dialog 141 as pairs (site field, dialog member), for both ways.
template <typename Site, typename Dlg, typename F>
void ForEachDrawingDetail(Site& site, Dlg& d, F f) {
  // One list of fields serves loading and storing, so a setting added here goes both ways. The
  // drawing owns line types 0 and 1 and layers 0 to 2 of the site's arrays; the entries after them
  // belong to the table dialog.
  f(site.m_LType[0], d.m_LType[0]);
  f(site.m_LType[1], d.m_LType[1]);
  f(site.m_BangouSize, d.m_BangouSize);
  f(site.m_ZuTextH, d.m_ZuTextH);
  f(site.m_ZuTextW, d.m_ZuTextW);
  f(site.m_KakkoOn1, d.m_KakkoOn1);
  f(site.m_KakkoDisp1, d.m_KakkoDisp1);
  f(site.m_KakkoPos, d.m_KakkoPos);
  for (int k = 0; k < 3; ++k) f(site.m_LayerNum[k], d.m_Layer[k]);
}

}  // namespace

void CCom100_Dlg5::LoadFrom(const CBlockArray& site) {
  // The site is const here and the dialog is const in StoreTo, which is why the two lambdas swap
  // the const parameter along with the direction of the assignment.
  ForEachDrawingDetail(site, *this, [](const auto& field, auto& member) { member = field; });
}

void CCom100_Dlg5::StoreTo(CBlockArray& site) const {
  ForEachDrawingDetail(site, *this, [](auto& field, const auto& member) { field = member; });
}

void CCom100_Dlg5::DoDataExchange(CDataExchange* pDX) {
  // Each range check directly follows the exchange of its own field, because a failed check refers
  // to the control exchanged last.
  DDX_Text(pDX, IDC_BANGOU, m_BangouSize);
  DDV_MinMaxDouble(pDX, m_BangouSize, 2, 100);
  DDX_Text(pDX, IDC_TEXTH, m_ZuTextH);
  DDV_MinMaxDouble(pDX, m_ZuTextH, 1, 100);
  DDX_Text(pDX, IDC_TEXTW, m_ZuTextW);
  DDV_MinMaxDouble(pDX, m_ZuTextW, 1, 100);
  DDX_Check(pDX, IDC_KAKKOON, m_KakkoOn1);
  DDX_Check(pDX, IDC_KAKKODISP, m_KakkoDisp1);
  // The value is the offset of the chosen button from the first of its group: 0 above the measured
  // value, 1 below it, 2 under the line. The order of the buttons in the template therefore fixes
  // the meaning of the stored number.
  DDX_Radio(pDX, IDC_POS_ABOVE, m_KakkoPos);
  // The combos are read by hand, and only after the fields above have passed, so a refused OK
  // leaves the line types and layers as they were.
  if (pDX->m_bSaveAndValidate && !pDX->m_bFailed) {
    TakeLineType(*this, IDC_LTYPE_OUTLINE, m_LType[0]);
    TakeLineType(*this, IDC_LTYPE_INNER, m_LType[1]);
    TakeLayer(*this, IDC_LAYER_LINE, m_Layer[0]);
    TakeLayer(*this, IDC_LAYER_VALUE, m_Layer[1]);
    TakeLayer(*this, IDC_LAYER_KAKKO, m_Layer[2]);
  }
}

BOOL CCom100_Dlg5::OnInitDialog() {
  // DoDataExchange only reads these combos and never sets them, so their contents and first
  // selection have to be made here.
  AttachLineTypes(m_ltype[0], IDC_LTYPE_OUTLINE, this, m_tables.lineTypes, m_LType[0]);
  AttachLineTypes(m_ltype[1], IDC_LTYPE_INNER, this, m_tables.lineTypes, m_LType[1]);
  const UINT layers[3] = {IDC_LAYER_LINE, IDC_LAYER_VALUE, IDC_LAYER_KAKKO};
  for (int k = 0; k < 3; ++k) {
    FillCom100LayerCombo(*this, layers[k], m_tables.layers);
    SetCurSel(layers[k], m_Layer[k]);
  }
  return CDialog::OnInitDialog();
}

void CCom100_Dlg5::UpdateEnabling() {
  // Asks the check box itself, since m_KakkoOn1 follows it only at the next data exchange.
  const bool on = IsDlgButtonChecked(IDC_KAKKOON) != 0;
  for (UINT id : {IDC_KAKKODISP, IDC_POS_ABOVE, IDC_POS_BELOW, IDC_POS_LINE}) EnableControl(id, on);
}

ZOREK5_REGISTER_DIALOG(CCom100_Dlg5);

// ---------------------------------------------------------------------------
// Dialog 142

DialogTemplate CCom100_Dlg6::Template() const {
  return DialogTemplate("求積表の詳細", 330, 276)
      .Check(IDC_TITLEON, "左上にﾀｲﾄﾙを表示する （ ﾀｲﾄﾙにﾌﾞﾛｯｸ名を使用 ）", 7, 7, 260, 10)
      .Static("行数の最大", 7, 25, 48, 8)
      .Edit(IDC_MAXROW, 57, 23, 36, 13)
      .Static("項目の高さ", 103, 25, 46, 8)
      .Edit(IDC_CELLH, 151, 23, 36, 13)
      .Static("mm", 190, 25, 14, 8)
      .Static("項目の幅", 212, 25, 40, 8)
      .Edit(IDC_CELLW, 254, 23, 36, 13)
      .Static("mm", 293, 25, 14, 8)
      .Group("表内の文字", 7, 42, 316, 68)
      .Static("(A+B+C)/2 の項目ﾀｲﾄﾙ", 13, 57, 92, 8)
      .ComboList(IDC_TITLE4, 108, 55, 90, 90)
      .Check(IDC_KAKKOON, "ｶｯｺ書きを表示する", 13, 74, 100, 10)
      .Check(IDC_KAKKODISP, "( )を付ける", 118, 74, 80, 10)
      .Check(IDC_KAKKOLOWER, "ｶｯｺ書きを下段にする", 203, 74, 112, 10)
      .Static("高さ", 13, 92, 20, 8)
      .Edit(IDC_TEXTH, 35, 90, 36, 13)
      .Static("mm", 74, 92, 14, 8)
      .Static("幅", 96, 92, 12, 8)
      .Edit(IDC_TEXTW, 110, 90, 36, 13)
      .Static("mm", 149, 92, 14, 8)
      .Static("表の周囲の線種", 7, 118, 62, 8)
      .ComboList(IDC_LTYPE_OUTER, 70, 116, 90, 90)
      .Static("表の内部の線種", 168, 118, 62, 8)
      .ComboList(IDC_LTYPE_INNER, 231, 116, 92, 90)
      .Group("文字のﾀｲﾌﾟ（展開図と共通）", 7, 134, 316, 64)
      .Static("文字ﾌｫﾝﾄ ", 13, 149, 70, 8)
      .ComboList(IDC_FONT, 88, 147, 160, 120)
      .Static("ｶｯｺ書きのﾗｲﾝﾀｲﾌﾟ", 13, 166, 72, 8)
      .ComboList(IDC_LTYPE_KAKKO, 88, 164, 110, 90)
      .Static("実測値のﾗｲﾝﾀｲﾌﾟ", 13, 182, 72, 8)
      .ComboList(IDC_LTYPE_VALUE, 88, 180, 110, 90)
      .Group("表のレイヤ", 7, 202, 316, 50)
      .Static("タイトルのレイヤ", 13, 217, 62, 8)
      .ComboList(IDC_LAYER_TITLE, 76, 215, 82, 90)
      .Static("線のレイヤ", 166, 217, 62, 8)
      .ComboList(IDC_LAYER_LINE, 233, 215, 82, 90)
      .Static("実測値のレイヤ", 13, 234, 62, 8)
      .ComboList(IDC_LAYER_VALUE, 76, 232, 82, 90)
      .Static("ｶｯｺ書きのレイヤ", 166, 234, 62, 8)
      .ComboList(IDC_LAYER_KAKKO, 233, 232, 82, 90)
      .DefButton(IDOK, "OK", 216, 257, 50, 14)
      .Button(IDCANCEL, "ｷｬﾝｾﾙ", 273, 257, 50, 14);
}

namespace {

// The settings of dialog 142 but the font as pairs (site field, dialog
// member), for both ways.
template <typename Site, typename Dlg, typename F>
void ForEachTableDetail(Site& site, Dlg& d, F f) {
  f(site.m_HyouTytleOn, d.m_HyouTytleOn);
  f(site.m_MaxRow, d.m_MaxRow);
  f(site.m_CellH, d.m_CellH);
  f(site.m_CellW, d.m_CellW);
  f(site.m_CellTytle, d.m_CellTytle);
  f(site.m_KakkoOn2, d.m_KakkoOn2);
  f(site.m_KakkoDisp2, d.m_KakkoDisp2);
  f(site.m_KakkoDisp3, d.m_KakkoDisp3);
  f(site.m_StrH, d.m_StrH);
  f(site.m_StrW, d.m_StrW);
  // Table line types sit at 2 to 5 of the site's array and table layers at 3 to 6, behind those of
  // the drawing. Index 2 of the dialog, the measured values' line type, is thus index 4 of the
  // site.
  for (int k = 0; k < 4; ++k) f(site.m_LType[k + 2], d.m_LType[k]);
  for (int k = 0; k < 4; ++k) f(site.m_LayerNum[k + 3], d.m_Layer[k]);
}

}  // namespace

void CCom100_Dlg6::LoadFrom(const CBlockArray& site) {
  ForEachTableDetail(site, *this, [](const auto& field, auto& member) { member = field; });
  // The font is kept out of the shared field list because storing it is no plain copy: StoreTo
  // takes either the chosen combo entry or this loaded pair. Face and character set always travel
  // together.
  m_Font = site.m_Font;
  m_CharSet = site.m_CharSet;
}

void CCom100_Dlg6::StoreTo(CBlockArray& site) const {
  ForEachTableDetail(site, *this, [](auto& field, const auto& member) { field = member; });
  // The face and character set of the chosen entry; none chosen keeps both.
  if (const CFontList::Entry* e = m_fonts.Get(m_fontSel)) {
    site.m_Font = e->name;
    site.m_CharSet = e->charSet;
  } else {
    site.m_Font = m_Font;
    site.m_CharSet = m_CharSet;
  }
}

void CCom100_Dlg6::DoDataExchange(CDataExchange* pDX) {
  DDX_Check(pDX, IDC_TITLEON, m_HyouTytleOn);
  DDX_Text(pDX, IDC_MAXROW, m_MaxRow);
  DDV_MinMaxInt(pDX, m_MaxRow, 1, 500);
  DDX_Text(pDX, IDC_CELLH, m_CellH);
  DDV_MinMaxDouble(pDX, m_CellH, 1, 100);
  DDX_Text(pDX, IDC_CELLW, m_CellW);
  DDV_MinMaxDouble(pDX, m_CellW, 1, 100);
  // Stores the position in the title list that OnInitDialog fills, so 0 is "(A+B+C)/2" and 5
  // leaves the item out. Reordering that list would change the meaning of stored sites.
  DDX_CBIndex(pDX, IDC_TITLE4, m_CellTytle);
  DDX_Check(pDX, IDC_KAKKOON, m_KakkoOn2);
  DDX_Check(pDX, IDC_KAKKODISP, m_KakkoDisp2);
  DDX_Check(pDX, IDC_KAKKOLOWER, m_KakkoDisp3);
  DDX_Text(pDX, IDC_TEXTH, m_StrH);
  DDV_NotNegative(pDX, m_StrH);
  DDX_Text(pDX, IDC_TEXTW, m_StrW);
  DDV_NotNegative(pDX, m_StrW);
  if (pDX->m_bSaveAndValidate && !pDX->m_bFailed) {
    // The order of the ids must match the array in OnInitDialog, because k is the index into
    // m_LType both when a combo is set and when it is read. The same holds for the layers below.
    const UINT ltypes[4] = {IDC_LTYPE_OUTER, IDC_LTYPE_INNER, IDC_LTYPE_VALUE, IDC_LTYPE_KAKKO};
    for (int k = 0; k < 4; ++k) TakeLineType(*this, ltypes[k], m_LType[k]);
    const UINT layers[4] = {IDC_LAYER_TITLE, IDC_LAYER_LINE, IDC_LAYER_VALUE, IDC_LAYER_KAKKO};
    for (int k = 0; k < 4; ++k) TakeLayer(*this, layers[k], m_Layer[k]);
    // Kept in a member so that StoreTo, which runs after the dialog has closed, can find the entry
    // without asking the control.
    m_fontSel = GetCurSel(IDC_FONT);
  }
}

BOOL CCom100_Dlg6::OnInitDialog() {
  const UINT ltypes[4] = {IDC_LTYPE_OUTER, IDC_LTYPE_INNER, IDC_LTYPE_VALUE, IDC_LTYPE_KAKKO};
  for (int k = 0; k < 4; ++k) AttachLineTypes(m_ltype[k], ltypes[k], this, m_tables.lineTypes, m_LType[k]);
  // Uses the font families handed to the dialog when there are some. The list must be built before
  // the combo is filled, and it must stay unchanged afterwards, because StoreTo looks up the combo
  // position in m_fonts.
  if (m_families) m_fonts.Build(CFontList::kDefaultFace, *m_families);
  else m_fonts.Build(CFontList::kDefaultFace);
  m_fonts.FillCombo(*this, IDC_FONT);
  m_fontSel = CFontList::SelectPrefix(*this, IDC_FONT, m_Font);
  // These entries must exist before the base call below, whose data exchange selects one of them
  // by position.
  for (const char* title : {"(A+B+C)/2", "d", "D", "q", "Q", "この項目を省く"}) AddString(IDC_TITLE4, title);
  const UINT layers[4] = {IDC_LAYER_TITLE, IDC_LAYER_LINE, IDC_LAYER_VALUE, IDC_LAYER_KAKKO};
  for (int k = 0; k < 4; ++k) {
    FillCom100LayerCombo(*this, layers[k], m_tables.layers);
    SetCurSel(layers[k], m_Layer[k]);
  }
  return CDialog::OnInitDialog();
}

void CCom100_Dlg6::UpdateEnabling() {
  // The two options say how bracketed values are shown, so they can be changed only while the box
  // that shows those values is ticked.
  const bool on = IsDlgButtonChecked(IDC_KAKKOON) != 0;
  EnableControl(IDC_KAKKODISP, on);
  EnableControl(IDC_KAKKOLOWER, on);
}

ZOREK5_REGISTER_DIALOG(CCom100_Dlg6);

// ---------------------------------------------------------------------------
// Dialog 139

namespace {

// The tab position is also the row of m_Round and the index into the site's four rounding arrays:
// 0 lengths, 1 areas, 2 bracketed lengths, 3 bracketed areas.
const char* const kTabs[4] = {"辺長", "面積", "( )辺長", "( )面積"};

// Every setting of the drawing and the table, site to site.
void CopyDrawingAndTable(const CBlockArray& from, CBlockArray& to) {
  // Leaves out the site name, the scale, the rounding and the blocks, which LoadFrom and StoreTo
  // handle themselves. A new drawing or table setting must be added here as well as in the detail
  // dialog's field list, or it is lost on the way through the working copy.
  to.m_BangouSize = from.m_BangouSize;
  to.m_KakkoOn1 = from.m_KakkoOn1;
  to.m_KakkoDisp1 = from.m_KakkoDisp1;
  to.m_ZuTextW = from.m_ZuTextW;
  to.m_ZuTextH = from.m_ZuTextH;
  to.m_KakkoPos = from.m_KakkoPos;
  to.m_CellH = from.m_CellH;
  to.m_CellW = from.m_CellW;
  to.m_StrH = from.m_StrH;
  to.m_KakkoOn2 = from.m_KakkoOn2;
  to.m_KakkoDisp2 = from.m_KakkoDisp2;
  to.m_KakkoDisp3 = from.m_KakkoDisp3;
  to.m_CellTytle = from.m_CellTytle;
  to.m_HyouTytleOn = from.m_HyouTytleOn;
  to.m_StrW = from.m_StrW;
  to.m_Font = from.m_Font;
  to.m_CharSet = from.m_CharSet;
  std::copy(std::begin(from.m_LType), std::end(from.m_LType), std::begin(to.m_LType));
  std::copy(std::begin(from.m_LayerNum), std::end(from.m_LayerNum), std::begin(to.m_LayerNum));
  to.m_MaxRow = from.m_MaxRow;
  to.m_CopyCtoA = from.m_CopyCtoA;
  to.m_XYZtypeGeo = from.m_XYZtypeGeo;
}

// A name padded with blanks to `width` bytes of its file form.
CString PadCp932(const CString& name, int width) {
  // Counts bytes, not characters, because a full-width character takes two bytes in code page 932.
  // "ブロック" has 4 characters but 8 bytes, so a width of 20 adds 12 blanks. A name that already
  // fills the width is returned uncut.
  const int n = Cp932Length(name);
  return n >= width ? name : name + CString(std::string(size_t(width - n), ' '));
}

}  // namespace

// The working site exists from the start, so the methods can use m_pWork without a null test even
// before LoadFrom.
CCom100_Dlg3::CCom100_Dlg3() : CDialog(IDD), m_pWork(std::make_unique<CBlockArray>()) {}

// Defined here, where the block types are complete, as a unique_ptr needs when it deletes what it
// owns.
CCom100_Dlg3::~CCom100_Dlg3() = default;

DialogTemplate CCom100_Dlg3::Template() const {
  return DialogTemplate("のり面 求積図・求積表 の設定", 327, 250)
      .Static("現場名", 7, 10, 30, 8)
      .Edit(IDC_SITENAME, 40, 7, 150, 13)
      .Static("ｽｹｰﾙ", 200, 10, 22, 8)
      .Static("１：", 224, 10, 12, 8)
      .Edit(IDC_SCALE, 238, 7, 50, 13)
      .Check(IDC_COPYCTOA, "入力時、Ｃを次のＡにコピー", 7, 26, 150, 10)
      .Check(IDC_XYZGEO, "xyzは測量系座標とする", 165, 26, 140, 10)
      .Static("ブロック名", 7, 42, 60, 8)
      .List(IDC_BLOCKS, 7, 52, 150, 120, CS_MULTISEL)
      .Group("三角形の番号", 7, 176, 150, 66)
      .Static("記号", 13, 191, 22, 8)
      .ComboList(IDC_SYMBOL, 36, 189, 40, 70)
      .Static("文字", 82, 191, 20, 8)
      .ComboList(IDC_MOJI, 103, 189, 48, 70)
      .Check(IDC_NUMCHECK, "前のﾌﾞﾛｯｸからの連続番号", 13, 207, 138, 10)
      .Static("開始番号", 13, 225, 40, 8)
      .Edit(IDC_STARTNUM, 56, 223, 40, 13)
      .Static("丸めの設定", 165, 42, 60, 8)
      .Tab(IDC_TABS, 165, 52, 155, 14)
      .Group("", 165, 66, 155, 94)
      .Static("表示ケタ数", 172, 77, 50, 8)
      .Edit(IDC_KETA1, 228, 75, 30, 13)
      .Static("有効ケタ数", 172, 94, 50, 8)
      .Edit(IDC_KETA2, 228, 92, 30, 13)
      .Radio(IDC_ROUNDUP, "切り上げ", 172, 110, 70, 10, CS_GROUP)
      .Radio(IDC_ROUNDHALF, "四捨五入", 172, 122, 70, 10)
      .Radio(IDC_ROUNDDOWN, "切り捨て", 172, 134, 70, 10)
      .Check(IDC_FIVE, "５単位丸め", 250, 110, 64, 10)
      .Button(IDC_ZUDETAIL, "図の詳細", 165, 170, 74, 14)
      .Button(IDC_HYOUDETAIL, "表の詳細", 246, 170, 74, 14)
      .DefButton(IDOK, "OK", 213, 228, 50, 14)
      .Button(IDCANCEL, "ｷｬﾝｾﾙ", 270, 228, 50, 14);
}

void CCom100_Dlg3::LoadFrom(const CBlockArray& site) {
  m_SiteName = site.m_SiteName;
  m_Scale = site.m_Scale;
  m_CopyCtoA = site.m_CopyCtoA;
  m_XYZtypeGeo = site.m_XYZtypeGeo;
  // Each row of m_Round is one tab: shown digits, effective digits, rounding mode and the
  // five-unit flag, in that order.
  for (int k = 0; k < 4; ++k) {
    m_Round[k][0] = site.m_Keta1[k];
    m_Round[k][1] = site.m_Keta2[k];
    m_Round[k][2] = site.m_Marume[k];
    m_Round[k][3] = site.m_5Tan[k];
  }
  // The controls show only one row at a time. These four members are its live copy and must go
  // back into m_Round before another row is shown or the rows are stored.
  m_Keta1 = m_Round[m_CurTab][0];
  m_Keta2 = m_Round[m_CurTab][1];
  m_RoundMode = m_Round[m_CurTab][2];
  m_5Tan = m_Round[m_CurTab][3];

  // A fresh working copy also drops blocks still waiting in the cut list from an earlier use of
  // the dialog.
  m_pWork = std::make_unique<CBlockArray>();
  m_Cut.clear();
  m_pWork->m_CurBlock = site.m_CurBlock;
  CopyDrawingAndTable(site, *m_pWork);
  // The blocks are duplicated, so cutting, renaming or joining them leaves the caller's site alone
  // until StoreTo.
  for (int i = 0; i < site.GetSize(); ++i) m_pWork->AddBlock(site.GetBlock(i)->Duplicate());
  m_pWork->RenumberBlocks();
}

int CCom100_Dlg3::StoreTo(CBlockArray& site) {
  // Ticking the follow-on box only sets flags on the blocks, so the numbers are brought up to date
  // here before the blocks are copied out.
  m_pWork->RenumberBlocks();
  // The site's blocks are replaced by new objects, not updated in place, so callers must fetch
  // their block pointers again after this call.
  site.RemoveAllBlocks();
  site.m_SiteName = m_SiteName;
  site.m_Scale = m_Scale;
  // The row of the shown tab is saved by ChangeTab only when the tab is left, so its live values
  // have to be put back before the rows are copied.
  m_Round[m_CurTab][0] = m_Keta1;
  m_Round[m_CurTab][1] = m_Keta2;
  m_Round[m_CurTab][2] = m_RoundMode;
  m_Round[m_CurTab][3] = m_5Tan;
  for (int k = 0; k < 4; ++k) {
    site.m_Keta1[k] = m_Round[k][0];
    site.m_Keta2[k] = m_Round[k][1];
    site.m_Marume[k] = m_Round[k][2];
    site.m_5Tan[k] = m_Round[k][3];
  }
  CopyDrawingAndTable(*m_pWork, site);
  // Must come after CopyDrawingAndTable, which has just written the working copy's values of these
  // two settings; the ones the user ticked are in the dialog's members.
  site.m_CopyCtoA = m_CopyCtoA;
  site.m_XYZtypeGeo = m_XYZtypeGeo;
  for (int i = 0; i < m_pWork->GetSize(); ++i) site.AddBlock(m_pWork->GetBlock(i)->Duplicate());
  // The count can be 0 when every block was cut, so the caller has to be ready for a site without
  // blocks.
  return site.GetSize();
}

void CCom100_Dlg3::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_SITENAME, m_SiteName);
  DDX_Text(pDX, IDC_SCALE, m_Scale);
  DDV_MinMaxDouble(pDX, m_Scale, 1, 10000);
  DDX_Text(pDX, IDC_KETA1, m_Keta1);
  DDV_MinMaxInt(pDX, m_Keta1, 0, 3);
  DDX_Text(pDX, IDC_KETA2, m_Keta2);
  DDV_MinMaxInt(pDX, m_Keta2, 0, 3);
  // The mode is the offset from the first button: 0 rounds up, 1 rounds half up, 2 rounds down.
  // ChangeTab computes the same numbers by hand.
  DDX_Radio(pDX, IDC_ROUNDUP, m_RoundMode);
  DDX_Check(pDX, IDC_FIVE, m_5Tan);
  DDX_Check(pDX, IDC_NUMCHECK, m_NumCheck);
  DDX_Text(pDX, IDC_STARTNUM, m_StartNum);
  DDV_MinMaxInt(pDX, m_StartNum, -kSlopeMaxHead, kSlopeMaxHead);
  DDX_Check(pDX, IDC_COPYCTOA, m_CopyCtoA);
  DDX_Check(pDX, IDC_XYZGEO, m_XYZtypeGeo);
}

CString CCom100_Dlg3::EntryText(int i) const {
  const CTriangleBlock* b = m_pWork->GetBlock(i);
  if (!b) return CString();
  const int g = b->m_Group;
  // An arrow is shown only for a block joined to another one. A negative index means no join, and
  // the first block of a join carries its own index, so both show the plain name. A block "A1"
  // joined to "B" reads "A1", 18 blanks, then "→ B".
  if (g < 0 || g == i || g >= m_pWork->GetSize()) return b->m_Name;
  return PadCp932(b->m_Name, 20) + "→ " + m_pWork->GetBlock(g)->m_Name;
}

void CCom100_Dlg3::FillList() {
  ResetContent(IDC_BLOCKS);
  for (int i = 0; i < m_pWork->GetSize(); ++i) AddString(IDC_BLOCKS, EntryText(i));
  // The blank row after the last block has the index GetSize(). It gives Insert a place behind the
  // last block, and code that turns rows into blocks must leave it out.
  AddString(IDC_BLOCKS, CString());
}

BOOL CCom100_Dlg3::OnInitDialog() {
  FillList();
  for (const char* tab : kTabs) AddString(IDC_TABS, tab);
  SetCurSel(IDC_TABS, m_CurTab);
  // The positions in this list and the next are the codes stored in the blocks, so the order is
  // fixed: 0 is no mark, 1 the circle, 2 the square, 3 the triangle.
  for (const char* s : {"なし", "○", "□", "△", ""}) AddString(IDC_SYMBOL, s);
  for (const char* s : {"1,2,3・・・", "a,b,c・・・", "ｲ,ﾛ,ﾊ・・・"}) AddString(IDC_MOJI, s);
  const int cur = m_pWork->m_CurBlock;
  // A current index without a block, as in an empty site, leaves the list unselected and the
  // numbering members as they are.
  if (const CTriangleBlock* b = m_pWork->GetBlock(cur)) {
    SetCurSel(IDC_BLOCKS, cur);
    SetCurSel(IDC_MOJI, b->m_NumMojiCode);
    SetCurSel(IDC_SYMBOL, b->m_NumSymbolCode);
    // Only the members are set; the exchange in the base call below brings them to the controls.
    m_NumCheck = b->m_HeadFlag != 0 ? 1 : 0;
    m_StartNum = b->m_Head;
  }
  return CDialog::OnInitDialog();
}

void CCom100_Dlg3::UpdateEnabling() {
  // The start number is typed only for blocks that do not follow on.
  EnableControl(IDC_STARTNUM, IsDlgButtonChecked(IDC_NUMCHECK) == 0 && !BlankFirst() &&
                                  !GetSelItems(IDC_BLOCKS).empty());
}

bool CCom100_Dlg3::BlankFirst() const {
  const std::vector<int> sel = GetSelItems(IDC_BLOCKS);
  // Relies on the selected rows coming in ascending order. The blank row is the last one, so it
  // can be in front only when no block is selected with it.
  return !sel.empty() && sel.front() >= m_pWork->GetSize();
}

std::vector<int> CCom100_Dlg3::SelectedBlocks() const {
  std::vector<int> out;
  // With only the blank row selected the result is empty, so the edits that loop over it change no
  // block.
  if (BlankFirst()) return out;
  for (int i : GetSelItems(IDC_BLOCKS))
    if (i < m_pWork->GetSize()) out.push_back(i);
  return out;
}

void CCom100_Dlg3::ShowSelection() {
  const std::vector<int> blocks = SelectedBlocks();
  if (blocks.empty()) return;
  const CTriangleBlock* first = m_pWork->GetBlock(blocks.front());
  // A selection of several blocks shows a common value or none. Follow-on flags 0 and 1 together
  // give 2, the mixed state of the check box; different marks or letters give -1, which clears the
  // combo.
  int flag = first->m_HeadFlag != 0 ? 1 : 0;
  int mark = first->m_NumSymbolCode, letters = first->m_NumMojiCode;
  for (size_t k = 1; k < blocks.size(); ++k) {
    const CTriangleBlock* b = m_pWork->GetBlock(blocks[k]);
    if (b->m_NumSymbolCode != mark) mark = -1;
    if (b->m_NumMojiCode != letters) letters = -1;
    if ((b->m_HeadFlag != 0 ? 1 : 0) != (first->m_HeadFlag != 0 ? 1 : 0)) {
      flag = 2;
      break;
    }
  }
  // Only the controls of the selection change: what is typed elsewhere stays.
  m_NumCheck = flag;
  m_StartNum = first->m_Head;
  CheckDlgButton(IDC_NUMCHECK, flag);
  SetDlgItemText(IDC_STARTNUM, CString::Formatted("%d", m_StartNum));
  SetCurSel(IDC_SYMBOL, mark);
  SetCurSel(IDC_MOJI, letters);
}

bool CCom100_Dlg3::ChangeTab() {
  // The tab control has already moved when this runs, while m_CurTab still names the tab being
  // left. The digits on screen therefore belong to m_CurTab and are saved there before the new row
  // is shown.
  const int next = GetCurSel(IDC_TABS);
  // Parsed into a wide type, so that the range test comes before the cast to int.
  long long k1 = 0, k2 = 0;
  const bool ok1 = ParseDialogInteger(GetDlgItemText(IDC_KETA1), k1) && k1 >= 0 && k1 <= 3;
  const bool ok2 = ParseDialogInteger(GetDlgItemText(IDC_KETA2), k2) && k2 >= 0 && k2 <= 3;
  if (!ok1 || !ok2) {
    // The tab keeps what it shows until its digits are right.
    SetCurSel(IDC_TABS, m_CurTab);
    // When both fields are wrong the first one is pointed out.
    Refuse(ddx_text::IntRange(0, 3), ok1 ? IDC_KETA2 : IDC_KETA1);
    return false;
  }
  m_Round[m_CurTab][0] = int(k1);
  m_Round[m_CurTab][1] = int(k2);
  const UINT checked = GetCheckedRadioButton(IDC_ROUNDUP, IDC_ROUNDDOWN);
  // No checked button is kept as -1, so a row without a mode comes back without one.
  m_Round[m_CurTab][2] = checked ? int(checked - IDC_ROUNDUP) : -1;
  m_Round[m_CurTab][3] = IsDlgButtonChecked(IDC_FIVE) ? 1 : 0;
  if (next < 0 || next > 3) return false;
  m_CurTab = next;
  m_Keta1 = m_Round[next][0];
  m_Keta2 = m_Round[next][1];
  m_RoundMode = m_Round[next][2];
  m_5Tan = m_Round[next][3];
  // Written control by control, since a full UpdateData(FALSE) would also reset the site name,
  // scale and other fields to their last exchanged values.
  SetDlgItemText(IDC_KETA1, CString::Formatted("%d", m_Keta1));
  SetDlgItemText(IDC_KETA2, CString::Formatted("%d", m_Keta2));
  // A mode outside 0 to 2 has no button, so all three are cleared and the previous tab's choice
  // does not stay on screen.
  if (m_RoundMode >= 0 && m_RoundMode <= 2) CheckRadioButton(IDC_ROUNDUP, IDC_ROUNDDOWN, IDC_ROUNDUP + UINT(m_RoundMode));
  else
    for (UINT id : {IDC_ROUNDUP, IDC_ROUNDHALF, IDC_ROUNDDOWN}) CheckDlgButton(id, 0);
  CheckDlgButton(IDC_FIVE, m_5Tan);
  return true;
}

bool CCom100_Dlg3::OnCommand(UINT id, Notify code) {
  switch (id) {
    case IDC_BLOCKS:
      if (code == Notify::SelChange) ShowSelection();
      return code == Notify::SelChange;
    case IDC_NUMCHECK: {
      if (code != Notify::Clicked) return false;
      int check = IsDlgButtonChecked(IDC_NUMCHECK);
      // The mixed state only tells that the selected blocks differ. A click has to end in on or
      // off, so 2 is turned into off before it goes to the blocks.
      if (check == 2) {
        check = 0;
        CheckDlgButton(IDC_NUMCHECK, 0);
      }
      m_NumCheck = check;
      for (int i : SelectedBlocks()) m_pWork->GetBlock(i)->m_HeadFlag = check ? 1 : 0;
      return true;
    }
    case IDC_STARTNUM: {
      if (code != Notify::Changed) return false;
      long long v = 0;
      // Text that is not yet a number in range changes nothing and gives no message while the user
      // is still typing; the exchange on OK refuses it.
      if (!ParseDialogInteger(GetDlgItemText(IDC_STARTNUM), v) || v < -kSlopeMaxHead || v > kSlopeMaxHead) return true;
      m_StartNum = int(v);
      // Only blocks that do not follow on take the typed start. RenumberBlocks then carries the
      // change through the blocks.
      for (int i : SelectedBlocks())
        if (m_pWork->GetBlock(i)->m_HeadFlag == 0) m_pWork->GetBlock(i)->m_Head = m_StartNum;
      m_pWork->RenumberBlocks();
      return true;
    }
    case IDC_SYMBOL:
    case IDC_MOJI: {
      if (code != Notify::SelChange) return false;
      // The position is the stored code, so one loop serves both combos and only the target field
      // differs.
      const int position = GetCurSel(id);
      for (int i : SelectedBlocks()) {
        CTriangleBlock* b = m_pWork->GetBlock(i);
        (id == IDC_SYMBOL ? b->m_NumSymbolCode : b->m_NumMojiCode) = position;
      }
      return true;
    }
    case IDC_TABS:
      if (code == Notify::SelChange) ChangeTab();
      return code == Notify::SelChange;
    case IDC_ZUDETAIL:
    case IDC_HYOUDETAIL: {
      if (code != Notify::Clicked) return false;
      if (id == IDC_ZUDETAIL) {
        CCom100_Dlg5 dlg;
        dlg.SetTables(m_tables);
        // Both detail dialogs load from and store to the working copy, so their OK takes effect in
        // the real site only through StoreTo.
        dlg.LoadFrom(*m_pWork);
        if (dlg.DoModal() == IDOK) dlg.StoreTo(*m_pWork);
      } else {
        CCom100_Dlg6 dlg;
        dlg.SetTables(m_tables);
        dlg.LoadFrom(*m_pWork);
        if (dlg.DoModal() == IDOK) dlg.StoreTo(*m_pWork);
      }
      return true;
    }
    default:
      return false;
  }
}

PopupMenu CCom100_Dlg3::ContextMenu() const {
  const std::vector<int> sel = GetSelItems(IDC_BLOCKS);
  const int blank = m_pWork->GetSize();
  // The blank row alone counts as no block: it can be neither renamed nor cut, but it still marks
  // a place for inserting. Joining and parting stay enabled, as they change nothing without a
  // selected block.
  const bool onlyBlank = sel.size() == 1 && sel.front() == blank;
  PopupMenu menu;
  menu.AppendMenu(sel.size() == 1 && !onlyBlank ? MF_STRING : MF_GRAYED, ID_RENAME, "ﾌﾞﾛｯｸ名変更");
  menu.AppendSeparator();
  menu.AppendMenu(!sel.empty() && !onlyBlank ? MF_STRING : MF_GRAYED, ID_CUT, "切り取り");
  menu.AppendMenu(!m_Cut.empty() ? MF_STRING : MF_GRAYED, ID_INSERT, "挿入");
  menu.AppendSeparator();
  menu.AppendMenu(MF_STRING, ID_JOIN, "求積表を一体化する");
  menu.AppendMenu(MF_STRING, ID_PART, "求積表の一体化解除");
  return menu;
}

bool CCom100_Dlg3::OnContextMenu(UINT id, CPoint screenPos) {
  if (id != IDC_BLOCKS) return false;
  const PopupMenu menu = ContextMenu();
  const UINT chosen = TrackPopupMenu(menu, screenPos);
  const MenuItem* item = menu.FindItem(chosen);
  // Closing the menu without a choice finds no item, and a greyed item is not carried out.
  if (item && !item->greyed) MenuCommand(chosen);
  return true;
}

void CCom100_Dlg3::MenuCommand(UINT id) {
  switch (id) {
    case ID_CUT: Cut(); break;
    case ID_INSERT: Insert(); break;
    case ID_RENAME: Rename(); break;
    case ID_JOIN: Join(); break;
    case ID_PART: Part(); break;
    default: break;
  }
}

void CCom100_Dlg3::Cut() {
  const std::vector<int> blocks = SelectedBlocks();
  // Groups are stored as list indexes, and removing blocks shifts those. All joins are therefore
  // dissolved first, also those of blocks that stay.
  for (int i = 0; i < m_pWork->GetSize(); ++i) m_pWork->GetBlock(i)->m_Group = -1;
  // Taken from the last to the first, they land at the end of the cut list
  // in their list order.
  const size_t at = m_Cut.size();
  // Going backwards also keeps the remaining indexes valid while blocks are detached. With X
  // already cut and blocks 2 and 4 selected, 4 goes in at position 1, then 2 at position 1, which
  // gives X, 2, 4.
  for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) {
    // DetachBlock hands over the block without deleting it, and from here on the cut list owns it.
    std::unique_ptr<CTriangleBlock> b(m_pWork->DetachBlock(*it));
    b->m_Group = -1;
    m_Cut.insert(m_Cut.begin() + std::ptrdiff_t(at), std::move(b));
  }
  // Keeps the current index inside the shortened list: with 5 blocks, current index 4 and two cut,
  // 3 remain and the index becomes 2. An emptied list gives 0.
  if (m_pWork->m_CurBlock >= m_pWork->GetSize()) m_pWork->m_CurBlock = std::max(0, m_pWork->GetSize() - 1);
  m_pWork->RenumberBlocks();
  FillList();
}

void CCom100_Dlg3::Insert() {
  int at = GetCurSel(IDC_BLOCKS);
  // No selection and the blank row both mean the end of the list.
  if (at < 0 || at > m_pWork->GetSize()) at = m_pWork->GetSize();
  // release() passes ownership to the site, and the rising index keeps the cut order. The list
  // then holds only null pointers and must be cleared.
  for (auto& b : m_Cut) m_pWork->InsertBlock(at++, b.release());
  m_Cut.clear();
  FillList();
  m_pWork->RenumberBlocks();
}

void CCom100_Dlg3::Rename() {
  const int i = GetCurSel(IDC_BLOCKS);
  CTriangleBlock* b = m_pWork->GetBlock(i);
  // The blank row has no block, so no name is asked for.
  if (!b) return;
  CCom100_Dlg4 dlg;
  dlg.SetCaption("ﾌﾞﾛｯｸ名の変更");
  dlg.SetBlockName(b->m_Name);
  if (dlg.DoModal() != IDOK) return;
  b->m_Name = dlg.GetBlockName();
  // Rebuilding the whole list also updates the rows of blocks joined to this one, which show its
  // name; it drops the selection, which is then set again.
  FillList();
  SetCurSel(IDC_BLOCKS, i);
}

void CCom100_Dlg3::Join() {
  const std::vector<int> blocks = SelectedBlocks();
  if (blocks.empty()) return;
  // A single block cannot be joined to anything, so this case dissolves the join it leads, itself
  // included. With several, all take the index of the first: for 1, 3 and 4 each gets group 1, and
  // block 1 is recognised as the leader because the index is its own.
  if (blocks.size() == 1) {
    for (int i = 0; i < m_pWork->GetSize(); ++i)
      if (m_pWork->GetBlock(i)->m_Group == blocks.front()) m_pWork->GetBlock(i)->m_Group = -1;
  } else {
    for (int i : blocks) m_pWork->GetBlock(i)->m_Group = blocks.front();
  }
  FillList();
}

void CCom100_Dlg3::Part() {
  // Only the selected blocks leave their join; the others keep their group index.
  for (int i : SelectedBlocks()) m_pWork->GetBlock(i)->m_Group = -1;
  FillList();
}

void CCom100_Dlg3::OnOK() {
  // StoreTo copies only the working site, so blocks still in the cut list would vanish. They are
  // listed by name first, and Cancel returns to the open dialog, where they can still be inserted.
  if (!m_Cut.empty()) {
    CString text = "この操作を行うと下記のブロックは\n完全に消去されます。\n";
    for (const auto& b : m_Cut) text += "    " + b->m_Name + "\n";
    if (MessageBox(text, MessageBoxCaption(), MB_OKCANCEL | MB_ICONINFORMATION) == IDCANCEL) return;
  }
  CDialog::OnOK();
}

ZOREK5_REGISTER_DIALOG(CCom100_Dlg3);
