/*
 * Carries values between the run's shared settings and the dialogs that set up and steer a slope
 * frame grid. The frame dialog and its options follow one pattern: opening copies the settings
 * into members, DoDataExchange moves them to and from the controls with range checks, and OK
 * writes them back. The options open from inside the frame dialog and store their values
 * independently of it. The modeless move dialog touches no settings; it only holds the current
 * drag mode, which the command reads through GetMode.
 */
#include "slope/frames/com102dlg.h"

#include <cstdlib>

#include "interfaces/vuxsub2/widgets/ltypecombo.h"
#include "slope/frames/framedlgparts.h"
#include "slope/frames/com102.h"

ZOREK5_REGISTER_DIALOG(CCom102_Dlg1);
ZOREK5_REGISTER_DIALOG(CCom102_Dlg2);
ZOREK5_REGISTER_DIALOG(CCom102_Dlg3);

// ---------------------------------------------------------------- options (143)

CCom102_Dlg3::CCom102_Dlg3() : CDialog(IDD) {}

// The combos are allocated during OnInitDialog and owned here. If the dialog was never opened the
// pointers are still null, and deleting null does nothing.
CCom102_Dlg3::~CCom102_Dlg3() {
  delete m_pAncLType;
  delete m_pCentreLType;
  delete m_pMizuLType;
}

DialogTemplate CCom102_Dlg3::Template() const {
  return DialogTemplate{"ﾌﾚｰﾑのｵﾌﾟｼｮﾝ", 232, 238}
      .Group("アンカー", 7, 5, 218, 98)
      .Static("アンカーの線種", 14, 19, 80, 8)
      .ComboList(IDC_ANC_LTYPE, 100, 17, 118, 80)
      .Static("アンカー点の直径", 14, 36, 80, 8)
      .Edit(IDC_DIAMETER, 100, 34, 50, 12)
      .Static("mm", 154, 36, 14, 8)
      .Radio(IDC_ALL, "全格子点に配置", 14, 52, 90, 10, CS_GROUP)
      .Radio(IDC_STAGGER, "チドリ配置", 110, 52, 90, 10)
      .Check(IDC_SUBANC, "補助アンカーあり", 14, 68, 90, 10)
      .Static("１スパン当たり", 14, 85, 60, 8)
      .Edit(IDC_PER_SPAN, 78, 83, 30, 12)
      .Static("本", 112, 85, 12, 8)
      .Static("ハンチの寸法", 7, 112, 80, 8)
      .Edit(IDC_HAUNCH, 100, 110, 50, 12)
      .Static("mm", 154, 112, 14, 8)
      .Group("水切りコンクリート", 7, 128, 218, 42)
      .Static("高さ", 14, 141, 70, 8)
      .Edit(IDC_MIZU_HEIGHT, 100, 139, 50, 12)
      .Static("mm", 154, 141, 14, 8)
      .Static("線種", 14, 156, 70, 8)
      .ComboList(IDC_MIZU_LTYPE, 100, 154, 118, 80)
      .Static("中心線のレイヤ", 7, 180, 84, 8)
      .ComboList(IDC_LAYER, 100, 178, 125, 120)
      .Static("中心線の線種", 7, 198, 84, 8)
      .ComboList(IDC_CENTRE_LTYPE, 100, 196, 125, 80)
      .DefButton(IDOK, "OK", 118, 218, 50, 14)
      .Button(IDCANCEL, "ｷｬﾝｾﾙ", 175, 218, 50, 14);
}

BOOL CCom102_Dlg3::OnInitDialog() {
  // Members and combo lists are filled before the base call at the end, because that call
  // transfers the members into the controls. A member loaded after it would not show.
  const CCom102Settings& s = CCom102::Settings();
  m_dDiameter = s.anchorDiameter;
  m_dHaunch = s.haunchSize;
  m_nPlacement = s.placement;
  m_bSubAnc = s.subAnchorOn;
  m_nPerSpan = s.subAnchorPerSpan;
  m_dMizuHeight = s.mizukiriHeight;
  framedlg::AttachLTypeCombos(*this, m_pLTypeArray,
                              {{m_pAncLType, IDC_ANC_LTYPE, s.anchorLType},
                               {m_pCentreLType, IDC_CENTRE_LTYPE, s.centreLType},
                               {m_pMizuLType, IDC_MIZU_LTYPE, s.mizukiriLType}});
  framedlg::FillLayerCombo(*this, IDC_LAYER, m_pLayerActivation, s.centreLayer);
  return CDialog::OnInitDialog();
}

// Each range check directly follows the transfer of its own field, since it tests the value just
// read. With limits of 1 and 10 anchors per span, an entry of 0 or 11 makes UpdateData fail, and
// OnOK then stops before storing.
void CCom102_Dlg3::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_DIAMETER, m_dDiameter);
  DDV_MinMaxDouble(pDX, m_dDiameter, CCom102Settings::kDiameterMin, CCom102Settings::kDiameterMax);
  // The member is the index within the radio group that starts at IDC_ALL: 0 for every grid point,
  // 1 for staggered, -1 when neither is chosen. The CS_GROUP flag in the template marks the start
  // of that group.
  DDX_Radio(pDX, IDC_ALL, m_nPlacement);
  DDX_Check(pDX, IDC_SUBANC, m_bSubAnc);
  DDX_Text(pDX, IDC_PER_SPAN, m_nPerSpan);
  DDV_MinMaxInt(pDX, m_nPerSpan, CCom102Settings::kPerSpanMin, CCom102Settings::kPerSpanMax);
  DDX_Text(pDX, IDC_HAUNCH, m_dHaunch);
  DDX_Text(pDX, IDC_MIZU_HEIGHT, m_dMizuHeight);
  DDV_MinMaxDouble(pDX, m_dMizuHeight, CCom102Settings::kHeightMin, CCom102Settings::kHeightMax);
}

void CCom102_Dlg3::OnOK() {
  if (!UpdateData(TRUE)) return;  // a refused field stores nothing
  CCom102Settings& s = CCom102::Settings();
  s.anchorDiameter = m_dDiameter;
  s.haunchSize = m_dHaunch;
  s.mizukiriHeight = m_dMizuHeight;
  // With no radio button chosen the index is -1, and the stored placement is kept.
  if (m_nPlacement == 0 || m_nPlacement == 1) s.placement = m_nPlacement;
  s.subAnchorOn = m_bSubAnc;
  s.subAnchorPerSpan = m_nPerSpan;
  framedlg::StoreLineType(s.anchorLType, m_pAncLType);
  framedlg::StoreLineType(s.centreLType, m_pCentreLType);
  framedlg::StoreLineType(s.mizukiriLType, m_pMizuLType);
  // A negative index means no layer is selected, so the previous layer stays.
  if (GetCurSel(IDC_LAYER) >= 0) s.centreLayer = GetCurSel(IDC_LAYER);
  EndDialog(IDOK);
}

// ---------------------------------------------------------------- frame (144)

CCom102_Dlg1::CCom102_Dlg1() : CDialog(IDD) {}

DialogTemplate CCom102_Dlg1::Template() const {
  return DialogTemplate{"フレームの設定", 226, 146}
      .Static("フレームの幅", 7, 9, 76, 8)
      .ComboEdit(IDC_WIDTH, 86, 7, 56, 80)
      .Static("mm", 146, 9, 14, 8)
      .Static("縦フレームのピッチ", 7, 27, 76, 8)
      .Edit(IDC_PITCH_V, 86, 25, 56, 12)
      .Static("mm", 146, 27, 14, 8)
      .Static("横フレームのピッチ", 7, 44, 76, 8)
      .Edit(IDC_PITCH_H, 86, 42, 56, 12)
      .Static("mm", 146, 44, 14, 8)
      .Check(IDC_ANCHOR, "アンカー点", 7, 62, 120, 10)
      .Check(IDC_HAUNCH, "ハンチフレーム", 7, 76, 120, 10)
      .Check(IDC_MIZUKIRI, "水切りコンクリート線", 7, 90, 120, 10)
      .Check(IDC_CENTRE, "フレームの中心線を作成", 7, 104, 120, 10)
      .Button(IDC_OPTIONS, "ｵﾌﾟｼｮﾝの詳細", 7, 124, 70, 14)
      .DefButton(IDOK, "OK", 169, 7, 50, 14)
      .Button(IDCANCEL, "ｷｬﾝｾﾙ", 169, 24, 50, 14);
}

BOOL CCom102_Dlg1::OnInitDialog() {
  const CCom102Settings& s = CCom102::Settings();
  m_strWidth = s.frameWidth;
  m_dPitchV = s.pitchV;
  m_dPitchH = s.pitchH;
  m_bAnchor = s.anchorOn;
  m_bHaunch = s.haunchOn;
  m_bMizukiri = s.mizukiriOn;
  m_bCentre = s.centreLineOn;
  ResetContent(IDC_WIDTH);
  for (const char* w : framedlg::kWidths) AddString(IDC_WIDTH, w);
  return CDialog::OnInitDialog();  // the stored text goes into the edit field
}

void CCom102_Dlg1::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_WIDTH, m_strWidth);
  DDX_Text(pDX, IDC_PITCH_V, m_dPitchV);
  DDV_MinMaxDouble(pDX, m_dPitchV, CCom102Settings::kPitchMin, CCom102Settings::kPitchMax);
  DDX_Text(pDX, IDC_PITCH_H, m_dPitchH);
  DDV_MinMaxDouble(pDX, m_dPitchH, CCom102Settings::kPitchMin, CCom102Settings::kPitchMax);
  DDX_Check(pDX, IDC_ANCHOR, m_bAnchor);
  DDX_Check(pDX, IDC_HAUNCH, m_bHaunch);
  DDX_Check(pDX, IDC_MIZUKIRI, m_bMizukiri);
  DDX_Check(pDX, IDC_CENTRE, m_bCentre);
}

// The result of the options dialog is not needed, since its own OK has already stored the values.
// Entries typed in this dialog stay in its controls meanwhile, as they are read only in OnOK.
bool CCom102_Dlg1::OnCommand(UINT id, Notify code) {
  if (id == IDC_OPTIONS && code == Notify::Clicked) {
    CCom102_Dlg3 options;
    // The tables must be handed over before DoModal, because OnInitDialog of the options fills its
    // combos from them.
    options.m_pLTypeArray = m_pLTypeArray;
    options.m_pLayerActivation = m_pLayerActivation;
    options.DoModal();
    return true;
  }
  return false;
}

void CCom102_Dlg1::OnOK() {
  if (!UpdateData(TRUE)) return;  // the pitch ranges
  // The width is free text, so it is checked by its numeric value: "300" gives 300 and passes,
  // while an empty or non-numeric text gives 0 and is refused. The negated comparison also refuses
  // a NaN. Settings are written only after this check, so a refusal leaves them all unchanged.
  if (!(std::atof(m_strWidth.c_str()) > 0.0)) {
    MessageBox("ﾌﾚｰﾑの幅が正しく設定されていません。", CString(), MB_OK);
    GotoDlgCtrl(IDC_WIDTH);
    return;
  }
  CCom102Settings& s = CCom102::Settings();
  s.frameWidth = m_strWidth;
  s.pitchV = m_dPitchV;
  s.pitchH = m_dPitchH;
  s.anchorOn = m_bAnchor;
  s.haunchOn = m_bHaunch;
  s.mizukiriOn = m_bMizukiri;
  s.centreLineOn = m_bCentre;
  EndDialog(IDOK);
}

// ---------------------------------------------------------------- move (146)

CCom102_Dlg2::CCom102_Dlg2() : CDialog(IDD) {}

DialogTemplate CCom102_Dlg2::Template() const {
  return DialogTemplate{"ﾌﾚｰﾑ移動", 132, 50}
      .Button(IDC_MOVE, "移動", 7, 7, 56, 16)
      .Button(IDC_ROTATE, "回転", 69, 7, 56, 16)
      .Label(IDC_NOTE, "Shift+回転 → 水平", 7, 32, 118, 8);
}

// A window that already exists is shown again instead of being created twice. The mode is reset in
// both cases, so a grid last turned starts again with moving.
BOOL CCom102_Dlg2::Create() {
  if (!IsCreated() && !CreateModeless()) return FALSE;
  SetMode(MODE_MOVE);
  ShowWindow(true);
  return TRUE;
}

BOOL CCom102_Dlg2::OnInitDialog() {
  const BOOL r = CDialog::OnInitDialog();
  SetMode(MODE_MOVE);
  return r;
}

// Changes the mode and both buttons together, so exactly one button looks pressed and it matches
// what GetMode returns. Change the mode through here, not by setting the member alone.
void CCom102_Dlg2::SetMode(int mode) {
  m_nMode = mode;
  // The chosen button is shown pressed.
  CheckDlgButton(IDC_MOVE, mode == MODE_MOVE ? 1 : 0);
  CheckDlgButton(IDC_ROTATE, mode == MODE_ROTATE ? 1 : 0);
}

// Only clicks on the two buttons count as handled; other notifications return false and leave the
// mode alone.
bool CCom102_Dlg2::OnCommand(UINT id, Notify code) {
  if (code != Notify::Clicked) return false;
  if (id == IDC_MOVE) {
    SetMode(MODE_MOVE);
    return true;
  }
  if (id == IDC_ROTATE) {
    SetMode(MODE_ROTATE);
    return true;
  }
  return false;
}
