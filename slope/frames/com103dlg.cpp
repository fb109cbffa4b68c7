/*
 * Runs two dialogs that edit copies of the balloon settings, so that the caller sees new values
 * only through the dialogs' public members. The main dialog moves most fields through its data
 * exchange and takes the label sequence from a grid. Its rounding button opens the second dialog,
 * passing seven of the settings out and back as a CBalloonRounding. That dialog shows two sets of
 * values through one set of controls, so the controls must be read into the working copy before
 * another tab is shown.
 */
#include "slope/frames/com103dlg.h"


namespace {

const char* const kTabs[2] = {" 枠長 ", "（ 枠長 ）"};

}  // namespace

// ---------------------------------------------------------------- the seven rounding values

CBalloonRounding CBalloonRounding::From(const CCom103Settings& s) {
  CBalloonRounding r;
  r.nKETA[0] = s.nKETA1;
  r.nKETA[1] = s.nKETA2;
  r.nMARUME[0] = s.nMARUME1;
  r.nMARUME[1] = s.nMARUME2;
  r.txtLT[0] = s.txtLT1;
  r.txtLT[1] = s.txtLT2;
  r.bSHOWKAKKO = s.bSHOWKAKKO;
  return r;
}

// Writes just the seven rounding fields; everything else in s keeps its value, so a caller may
// pass settings it is still editing.
void CBalloonRounding::To(CCom103Settings& s) const {
  s.nKETA1 = nKETA[0];
  s.nKETA2 = nKETA[1];
  s.nMARUME1 = nMARUME[0];
  s.nMARUME2 = nMARUME[1];
  s.txtLT1 = txtLT[0];
  s.txtLT2 = txtLT[1];
  s.bSHOWKAKKO = bSHOWKAKKO;
}

// ---------------------------------------------------------------- dialog 157

DialogTemplate CCom103_Dlg2::Template() const {
  return DialogTemplate("丸めの設定", 184, 122)
      .Tab(IDC_TABS, 7, 7, 170, 14)
      .Static("表示ケタ数", 15, 30, 50, 8)
      .Edit(IDC_KETA, 70, 28, 30, 13)
      .Radio(IDC_ROUNDUP, "切り上げ", 15, 48, 60, 10, CS_GROUP)
      .Radio(IDC_ROUNDHALF, "四捨五入", 15, 61, 60, 10)
      .Radio(IDC_ROUNDDOWN, "切り捨て", 15, 74, 60, 10)
      .Static("文字線種（色）", 90, 48, 80, 8)
      .ComboList(IDC_LTYPE, 90, 58, 84, 90)
      .Check(IDC_SHOWKAKKO, "( )記号をつける", 90, 76, 84, 10)
      .DefButton(IDOK, "OK", 70, 101, 50, 14)
      .Button(IDCANCEL, "ｷｬﾝｾﾙ", 127, 101, 50, 14);
}

BOOL CCom103_Dlg2::OnInitDialog() {
  // Edits go to m_work, and m_values changes only in OnOK, so after a cancel the caller still
  // finds the values it passed in.
  m_work = m_values;
  m_nTab = 0;
  for (const char* tab : kTabs) AddString(IDC_TABS, tab);
  SetCurSel(IDC_TABS, 0);
  m_ltype.SubclassDlgItem(IDC_LTYPE, this);
  m_ltype.SetComboItems(m_pLTypeArray);
  ShowTab(0);
  return CDialog::OnInitDialog();
}

void CCom103_Dlg2::ShowTab(int t) {
  // A count that came from outside out of range shows within the bounds.
  SetDlgItemText(IDC_KETA, CString::Formatted("%d", CCom103::BoundedDecimals(m_work.nKETA[t])));
  const int mode = m_work.nMARUME[t];
  // A rounding mode outside 0 to 2 clears all three buttons instead of checking a wrong one;
  // TakeTab then leaves that stored mode as it is.
  if (mode >= 0 && mode <= 2) {
    CheckRadioButton(IDC_ROUNDUP, IDC_ROUNDDOWN, IDC_ROUNDUP + UINT(mode));
  } else {
    for (UINT id : {IDC_ROUNDUP, IDC_ROUNDHALF, IDC_ROUNDDOWN}) CheckDlgButton(id, 0);
  }
  // Entry 0 of the list stands for the layer's own type, stored as -1, so positions run one ahead
  // of the values: -1 selects entry 0 and line type 0 selects entry 1.
  SetCurSel(IDC_LTYPE, m_work.txtLT[t] + 1);
  CheckDlgButton(IDC_SHOWKAKKO, m_work.bSHOWKAKKO ? 1 : 0);
  ShowControl(IDC_SHOWKAKKO, t == 1);
}

// The decimals are checked before anything is stored, so a refused entry leaves m_work wholly
// unchanged.
bool CCom103_Dlg2::TakeTab() {
  long long keta = 0;
  if (!ParseDialogInteger(GetDlgItemText(IDC_KETA), keta) || keta < CCom103::kMinDecimals ||
      keta > CCom103::kMaxDecimals) {
    Refuse(ddx_text::IntRange(CCom103::kMinDecimals, CCom103::kMaxDecimals), IDC_KETA);
    return false;
  }
  const int t = m_nTab;
  m_work.nKETA[t] = int(keta);
  // Relies on the three button ids being consecutive in the order of the modes: 1029 minus 1028
  // gives 1, half up. With no button checked the old mode stays.
  if (const UINT checked = GetCheckedRadioButton(IDC_ROUNDUP, IDC_ROUNDDOWN)) m_work.nMARUME[t] = int(checked - IDC_ROUNDUP);
  const int position = GetCurSel(IDC_LTYPE);
  if (position >= 0) m_work.txtLT[t] = position - 1;
  // The box is hidden on the first tab and belongs to the second value alone, so it is read only
  // there.
  if (t == 1) m_work.bSHOWKAKKO = IsDlgButtonChecked(IDC_SHOWKAKKO) == 1 ? 1 : 0;
  return true;
}

bool CCom103_Dlg2::OnCommand(UINT id, Notify code) {
  if (id != IDC_TABS || code != Notify::SelChange) return false;
  const int next = GetCurSel(IDC_TABS);
  // m_nTab still names the tab whose values are in the controls, whatever the tab control now
  // shows. It may move on only after TakeTab has stored them.
  if (next == m_nTab || next < 0 || next > 1) return true;
  if (!TakeTab()) {
    // The tab stays until its decimals are right.
    SetCurSel(IDC_TABS, m_nTab);
    return true;
  }
  m_nTab = next;
  ShowTab(next);
  return true;
}

// Only the visible tab needs taking here, since the other one was stored when the user left it.
void CCom103_Dlg2::OnOK() {
  if (!TakeTab()) return;
  m_values = m_work;
  EndDialog(IDOK);
}

ZOREK5_REGISTER_DIALOG(CCom103_Dlg2);

// ---------------------------------------------------------------- dialog 223

CCom103_Dlg::CCom103_Dlg() : CDialog(IDD) {}

DialogTemplate CCom103_Dlg::Template() const {
  return DialogTemplate("枠長の表示", 260, 214)
      .Check(IDC_ONEPOINT, "複数指定の場合、合計して１ヶ所に表示する。", 7, 7, 246, 10)
      .Check(IDC_KAKKO, "長さを２段で表示する", 7, 23, 120, 10)
      .Button(IDC_ROUNDING, "丸め・色", 193, 21, 60, 14)
      .Static("端点からの離れ", 7, 42, 60, 8)
      .Edit(IDC_HANARE, 70, 40, 40, 13)
      .Static("mm", 113, 42, 14, 8)
      .Static("文字高さ", 7, 59, 60, 8)
      .Edit(IDC_TEXTH, 70, 57, 40, 13)
      .Static("mm", 113, 59, 14, 8)
      .Static("文字 幅", 140, 59, 32, 8)
      .Edit(IDC_WIDTH, 175, 57, 40, 13)
      .Static("mm", 218, 59, 14, 8)
      .Static("文字ﾌｫﾝﾄ", 7, 76, 60, 8)
      .ComboList(IDC_FONT, 70, 74, 160, 120)
      .Group("付け出し文字の表記方法", 7, 93, 246, 94)
      .Grid(IDC_LABELS, 14, 106, 150, 60)
      .ComboList(IDC_SHAPE, 172, 106, 74, 60)
      .Button(IDC_RESET, "リセット", 172, 124, 74, 14)
      .Check(IDC_REVERSE, "番号順序を反転 （↑ ←）", 14, 171, 150, 10)
      .DefButton(IDOK, "OK", 146, 193, 50, 14)
      .Button(IDCANCEL, "ｷｬﾝｾﾙ", 203, 193, 50, 14);
}

void CCom103_Dlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Check(pDX, IDC_ONEPOINT, m_set.bONEPOINT);
  DDX_Check(pDX, IDC_KAKKO, m_set.bKAKKO);
  DDX_Text(pDX, IDC_HANARE, m_set.dHANARE);
  DDV_MinMaxDouble(pDX, m_set.dHANARE, 0.0, 10.0);
  DDX_Text(pDX, IDC_TEXTH, m_set.dHEIGHT);
  DDX_Text(pDX, IDC_WIDTH, m_set.dWIDTH);
  DDX_CBIndex(pDX, IDC_SHAPE, m_set.nBALLOONTYPE);
  DDX_Check(pDX, IDC_REVERSE, m_set.bREVERSE);
  // The font is read only while saving and only if no earlier field failed, so a rejected distance
  // leaves the font settings alone.
  if (pDX->m_bSaveAndValidate && !pDX->m_bFailed) {
    m_nFontSel = GetCurSel(IDC_FONT);
    // The face and its character set only when one is chosen.
    if (const CFontList::Entry* e = m_fonts.Get(m_nFontSel)) {
      m_set.cFONT = e->name;
      m_set.nFONTSET = e->charSet;
    }
  }
}

BOOL CCom103_Dlg::OnInitDialog() {
  if (m_families) m_fonts.Build(CFontList::kDefaultFace, *m_families);
  else m_fonts.Build(CFontList::kDefaultFace);
  m_fonts.FillCombo(*this, IDC_FONT);
  m_nFontSel = CFontList::SelectPrefix(*this, IDC_FONT, m_set.cFONT);
  // The shapes go in before the base call because the exchange selects one by index, and their
  // order fixes the meaning of nBALLOONTYPE: 0 ○, 1 □, 2 △.
  for (const char* shape : {"○", "□", "△"}) AddString(IDC_SHAPE, shape);
  m_grid.SetActiveCell(1, 1);
  m_labels.Refresh(true);
  return CDialog::OnInitDialog();
}

bool CCom103_Dlg::OnCommand(UINT id, Notify code) {
  if (code != Notify::Clicked) return false;
  switch (id) {
    case IDC_RESET:
      // Resets the dialog's own sequence; the grid works on the same object through its pointer
      // and has to be refreshed to show it.
      m_seq.Reset(-1);
      m_labels.Refresh(false);
      return true;
    case IDC_ROUNDING: {
      CCom103_Dlg2 dlg;
      dlg.m_values = CBalloonRounding::From(m_set);
      dlg.m_pLTypeArray = m_pLTypeArray;
      // The seven values go straight into m_set. The data exchange touches none of them, so a
      // later OK in this dialog does not overwrite them.
      if (dlg.DoModal() == IDOK) dlg.m_values.To(m_set);
      return true;
    }
    default:
      return false;
  }
}

ZOREK5_REGISTER_DIALOG(CCom103_Dlg);
