/*
 * Two modal dialogs edit the frame settings: one for the width and the parts to build, and an
 * options dialog held by it as m_dlg2. Both start from CCom101::Settings(). The option numbers and
 * the auxiliary anchor switch wait in m_dlg2 until the frame dialog's OK stores them, while line
 * types and mark layer are stored by the options dialog's own OK and so outlast a cancel of the
 * frame dialog. The caller sets the line type and layer tables of m_dlg2 before showing the frame
 * dialog.
 */
#include "slope/frames/com101dlg.h"

#include <cstdlib>

#include "interfaces/vuxsub2/widgets/ltypecombo.h"
#include "slope/frames/framedlgparts.h"
#include "slope/frames/com101.h"

ZOREK5_REGISTER_DIALOG(CCom101_Dlg);
ZOREK5_REGISTER_DIALOG(CCom101_Dlg2);

// ---------------------------------------------------------------- options (232)

CCom101_Dlg2::CCom101_Dlg2() : CDialog(IDD) {}

CCom101_Dlg2::~CCom101_Dlg2() {
  delete m_pAncLType;
  delete m_pMarkLType;
  delete m_pMizuLType;
}

DialogTemplate CCom101_Dlg2::Template() const {
  return DialogTemplate{"ﾌﾚｰﾑのｵﾌﾟｼｮﾝ", 214, 184}
      .Static("アンカー点の直径", 7, 9, 80, 8)
      .Edit(IDC_DIAMETER, 92, 7, 50, 12)
      .Static("mm", 146, 9, 14, 8)
      .Check(IDC_SUBANC, "補助アンカーあり", 7, 25, 100, 10)
      .Static("アンカーの線種", 7, 42, 80, 8)
      .ComboList(IDC_ANC_LTYPE, 92, 40, 112, 80)
      .Static("ハンチの寸法", 7, 61, 80, 8)
      .Edit(IDC_HAUNCH, 92, 59, 50, 12)
      .Static("mm", 146, 61, 14, 8)
      .Static("格子点マークのレイヤ", 7, 80, 84, 8)
      .ComboList(IDC_MARK_LAYER, 92, 78, 112, 120)
      .Static("格子点マークの線種", 7, 98, 84, 8)
      .ComboList(IDC_MARK_LTYPE, 92, 96, 112, 80)
      .Group("水切りコンクリート", 7, 116, 200, 42)
      .Static("高さ", 14, 129, 70, 8)
      .Edit(IDC_MIZU_HEIGHT, 92, 127, 50, 12)
      .Static("mm", 146, 129, 14, 8)
      .Static("線種", 14, 144, 70, 8)
      .ComboList(IDC_MIZU_LTYPE, 92, 142, 108, 80)
      .DefButton(IDOK, "OK", 100, 164, 50, 14)
      .Button(IDCANCEL, "ｷｬﾝｾﾙ", 157, 164, 50, 14);
}

// Also called by the frame dialog when it opens, because its OK copies these members even if the
// options were never shown.
void CCom101_Dlg2::LoadValues() {
  const CCom101Settings& s = CCom101::Settings();
  m_dDiameter = s.anchorDiameter;
  m_dHaunch = s.haunchSize;
  m_bSubAnc = s.subAnchorOn;
  m_dMizuHeight = s.mizukiriHeight;
}

BOOL CCom101_Dlg2::OnInitDialog() {
  LoadValues();
  const CCom101Settings& s = CCom101::Settings();
  framedlg::AttachLTypeCombos(*this, m_pLTypeArray,
                              {{m_pAncLType, IDC_ANC_LTYPE, s.anchorLType},
                               {m_pMarkLType, IDC_MARK_LTYPE, s.markLType},
                               {m_pMizuLType, IDC_MIZU_LTYPE, s.mizukiriLType}});
  framedlg::FillLayerCombo(*this, IDC_MARK_LAYER, m_pLayerActivation, s.markLayer);
  // The base call comes last, as it moves the members into the controls and they have to be loaded
  // by then.
  return CDialog::OnInitDialog();
}

void CCom101_Dlg2::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_DIAMETER, m_dDiameter);
  // Tests the member just read, so it has to follow its own DDX_Text.
  DDV_MinMaxDouble(pDX, m_dDiameter, CCom101Settings::kDiameterMin, CCom101Settings::kDiameterMax);
  DDX_Check(pDX, IDC_SUBANC, m_bSubAnc);
  DDX_Text(pDX, IDC_HAUNCH, m_dHaunch);
  DDX_Text(pDX, IDC_MIZU_HEIGHT, m_dMizuHeight);
  DDV_MinMaxDouble(pDX, m_dMizuHeight, CCom101Settings::kHeightMin, CCom101Settings::kHeightMax);
}

void CCom101_Dlg2::OnOK() {
  // A refused field leaves every value as it was.
  const double diameter = m_dDiameter, haunch = m_dHaunch, height = m_dMizuHeight;
  const int sub = m_bSubAnc;
  // The fields are read one after another, so a refused height would leave a new diameter behind
  // in the member, and the frame dialog's OK would store it even after the options were cancelled.
  if (!UpdateData(TRUE)) {
    m_dDiameter = diameter;
    m_dHaunch = haunch;
    m_dMizuHeight = height;
    m_bSubAnc = sub;
    return;
  }
  CCom101Settings& s = CCom101::Settings();
  framedlg::StoreLineType(s.anchorLType, m_pAncLType);
  framedlg::StoreLineType(s.markLType, m_pMarkLType);
  framedlg::StoreLineType(s.mizukiriLType, m_pMizuLType);
  // With no entry selected the index is negative and the stored layer stays.
  if (GetCurSel(IDC_MARK_LAYER) >= 0) s.markLayer = GetCurSel(IDC_MARK_LAYER);
  EndDialog(IDOK);
}

// ---------------------------------------------------------------- frame (229)

CCom101_Dlg::CCom101_Dlg() : CDialog(IDD) {}

DialogTemplate CCom101_Dlg::Template() const {
  return DialogTemplate{"フレームの設定", 196, 112}
      .Static("フレーム幅", 7, 9, 46, 8)
      .ComboEdit(IDC_WIDTH, 56, 7, 56, 80)
      .Static("mm", 116, 9, 14, 8)
      .Check(IDC_ANCHOR, "アンカー点", 7, 28, 110, 10)
      .Check(IDC_HAUNCH, "ハンチフレーム", 7, 42, 110, 10)
      .Check(IDC_SKELMARK, "格子点マークを作成", 7, 56, 110, 10)
      .Check(IDC_MIZUKIRI, "水切りコンクリート線", 7, 70, 110, 10)
      .Button(IDC_OPTIONS, "ｵﾌﾟｼｮﾝの詳細", 7, 90, 70, 14)
      .DefButton(IDOK, "OK", 139, 7, 50, 14)
      .Button(IDCANCEL, "ｷｬﾝｾﾙ", 139, 24, 50, 14);
}

BOOL CCom101_Dlg::OnInitDialog() {
  const CCom101Settings& s = CCom101::Settings();
  m_strWidth = s.frameWidth;
  m_bAnchor = s.anchorOn;
  m_bHaunch = s.haunchOn;
  m_bSkelMark = s.skelMarkOn;
  m_bMizukiri = s.mizukiriOn;
  m_dlg2.LoadValues();
  ResetContent(IDC_WIDTH);
  for (const char* w : framedlg::kWidths) AddString(IDC_WIDTH, w);
  // The stored width is an entry of its own (exactly that text).
  int found = -1;
  // The comparison is by text, not by value: "300.0" does not match an entry "300" and is added as
  // its own entry, so the stored text is shown unchanged.
  for (int i = 0; i < GetCount(IDC_WIDTH) && found < 0; ++i)
    if (GetLBText(IDC_WIDTH, i) == m_strWidth) found = i;
  if (found < 0) found = AddString(IDC_WIDTH, m_strWidth);
  SetCurSel(IDC_WIDTH, found);
  return CDialog::OnInitDialog();
}

void CCom101_Dlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_WIDTH, m_strWidth);
  DDX_Check(pDX, IDC_ANCHOR, m_bAnchor);
  DDX_Check(pDX, IDC_HAUNCH, m_bHaunch);
  DDX_Check(pDX, IDC_SKELMARK, m_bSkelMark);
  DDX_Check(pDX, IDC_MIZUKIRI, m_bMizukiri);
}

bool CCom101_Dlg::OnCommand(UINT id, Notify code) {
  if (id == IDC_OPTIONS && code == Notify::Clicked) {
    // The result is not needed: after OK the accepted values are in m_dlg2, waiting for this
    // dialog's OK.
    m_dlg2.DoModal();
    return true;
  }
  return false;
}

double CCom101_Dlg::WidthOf(const CString& text) { return std::atof(text.c_str()); }

bool CCom101_Dlg::IsWidthAccepted(const CString& text) {
  const std::string_view v = text.view();
  // Only the leading digits and points count: "300mm" is taken as 300, while "abc", "-5" and a
  // text starting with a space have no such lead and are refused. When all characters fit, `run`
  // is npos and substr returns the whole text.
  const size_t run = v.find_first_not_of("0123456789.");
  const std::string lead(v.substr(0, run));
  // "." or "0.0" lead to beams without width: refused like letters.
  return !lead.empty() && std::atof(lead.c_str()) > 0.0;
}

void CCom101_Dlg::OnOK() {
  // Read straight from the control before UpdateData, so a refused width changes neither the
  // members nor the settings.
  const CString text = GetDlgItemText(IDC_WIDTH);
  if (!IsWidthAccepted(text)) {
    MessageBox("数値のみ有効です。", "フレーム幅", MB_OK);
    GotoDlgCtrl(IDC_WIDTH);
    return;
  }
  if (!UpdateData(TRUE)) return;
  CCom101Settings& s = CCom101::Settings();
  // Stored as typed, a unit included; BuildFrames takes the number from it with atof. This and the
  // following values are written only after both checks have passed.
  s.frameWidth = m_strWidth;
  s.anchorDiameter = m_dlg2.m_dDiameter;
  s.haunchSize = m_dlg2.m_dHaunch;
  s.mizukiriHeight = m_dlg2.m_dMizuHeight;
  s.subAnchorOn = m_dlg2.m_bSubAnc;
  s.anchorOn = m_bAnchor;
  s.haunchOn = m_bHaunch;
  s.skelMarkOn = m_bSkelMark;
  s.mizukiriOn = m_bMizukiri;
  EndDialog(IDOK);
}
