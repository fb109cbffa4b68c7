/*
 * Edits contour settings that CLine holds, using the dialog members as a working copy.
 * OnInitDialog loads the copy, OnCommand stores three of the controls as soon as they change, and
 * OnOK writes everything back. Each store first reads the current settings and replaces only its
 * own fields. Both ways of closing post the change of command instead of performing it inside the
 * handler.
 */
#include "commands/map/com140dlg.h"

#include "framework/viewlink.h"
#include "interfaces/vuxsub2/base/linetype.h"
#include "interfaces/vuxsub2/strokes/line.h"

ZOREK5_REGISTER_DIALOG(CCom140Dlg);

namespace {
// The position in this list is the stored number size, so 小 is 2; reordering the entries would
// change the meaning of stored values.
const char* const kNumberSizes[] = {"非表示", "極小", "小", "中", "大"};
}

DialogTemplate CCom140Dlg::Template() const {
  return DialogTemplate("等高線の設定", 186, 170)
      .Check(IDC_TAKEFIRST, "1本目の標高を取得", 7, 7, 100, 10)
      .Check(IDC_CLEAR, "標高をクリア", 7, 21, 100, 10)
      .Static("高", 7, 39, 40, 8)
      .Edit(IDC_HIGH, 50, 37, 60, 14)
      .Static("低", 7, 57, 40, 8)
      .Edit(IDC_LOW, 50, 55, 60, 14)
      .Static("標高ピッチ", 7, 75, 40, 8)
      .Edit(IDC_PITCH, 50, 73, 60, 14)
      .Static("指定方向", 122, 7, 50, 8)
      .Button(IDC_DIRECTION, "↑", 130, 19, 30, 66)
      .Static("主線", 7, 95, 40, 8)
      .ComboList(IDC_MAINLTYPE, 50, 93, 129, 120)
      .Static("計線", 7, 113, 40, 8)
      .ComboList(IDC_INDEXLTYPE, 50, 111, 129, 120)
      .Static("数値サイズ", 7, 131, 40, 8)
      .ComboList(IDC_NUMBERSIZE, 50, 129, 60, 80)
      .DefButton(IDOK, "閉じる", 129, 149, 50, 14);
}

// The direction is missing here because a push button holds no value; m_nDirection keeps it and
// ShowDirection displays it.
void CCom140Dlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Check(pDX, IDC_TAKEFIRST, m_bTakeFirst);
  DDX_Check(pDX, IDC_CLEAR, m_bClear);
  DDX_Text(pDX, IDC_HIGH, m_dHigh);
  DDX_Text(pDX, IDC_LOW, m_dLow);
  DDX_Text(pDX, IDC_PITCH, m_dPitch);
  DDX_CBIndex(pDX, IDC_MAINLTYPE, m_nMainLType);
  DDX_CBIndex(pDX, IDC_INDEXLTYPE, m_nIndexLType);
  DDX_CBIndex(pDX, IDC_NUMBERSIZE, m_nNumberSize);
}

BOOL CCom140Dlg::OnInitDialog() {
  for (UINT id : {UINT(IDC_MAINLTYPE), UINT(IDC_INDEXLTYPE)}) {
    ResetContent(id);
    if (m_pLTypes)
      for (int i = 0; i < m_pLTypes->GetSize(); ++i) AddString(id, m_pLTypes->GetLtype(i)->GetName());
  }
  ResetContent(IDC_NUMBERSIZE);
  for (const char* t : kNumberSizes) AddString(IDC_NUMBERSIZE, t);
  // Lists and members are filled before the base call, which copies the members into the controls
  // as in MFC. A combo index can only select an entry that is already there.
  CContourSettings s;
  CLine::GetContourParam(s);
  m_bTakeFirst = s.bTakeFirstElevation;
  m_bClear = s.bClearElevations;
  m_nDirection = s.nDirection;
  m_dHigh = s.dHigh;
  m_dLow = s.dLow;
  m_dPitch = s.dPitch;
  m_nMainLType = s.nMainLType;
  m_nIndexLType = s.nIndexLType;
  m_nNumberSize = s.nNumberSize;
  CDialog::OnInitDialog();
  ShowDirection();
  return TRUE;
}

void CCom140Dlg::UpdateEnabling() {
  // Ticking the clear box disables the first-line box and the three number fields; line types,
  // direction and number size stay usable.
  const bool free = IsDlgButtonChecked(IDC_CLEAR) == 0;
  for (UINT id : {UINT(IDC_TAKEFIRST), UINT(IDC_HIGH), UINT(IDC_LOW), UINT(IDC_PITCH)}) EnableControl(id, free);
}

void CCom140Dlg::ShowDirection() { SetDlgItemText(IDC_DIRECTION, m_nDirection ? "↓" : "↑"); }

bool CCom140Dlg::OnCommand(UINT id, Notify code) {
  // Starting from the stored settings keeps unfinished input out: a height typed but not yet
  // confirmed is not saved when the direction button is pressed.
  CContourSettings s;
  CLine::GetContourParam(s);
  if (id == IDC_CLEAR && code == Notify::Clicked) {
    m_bClear = IsDlgButtonChecked(IDC_CLEAR);
    s.bClearElevations = m_bClear;
    CLine::SetContourParam(s);
    return true;
  }
  if (id == IDC_DIRECTION && code == Notify::Clicked) {
    m_nDirection = m_nDirection ? 0 : 1;
    s.nDirection = m_nDirection;
    CLine::SetContourParam(s);
    ShowDirection();
    return true;
  }
  if (id == IDC_NUMBERSIZE && code == Notify::SelChange) {
    m_nNumberSize = GetCurSel(IDC_NUMBERSIZE);
    s.nNumberSize = m_nNumberSize;
    CLine::SetContourParam(s);
    // Of the three immediate changes, only this one repaints the view.
    if (IVuxView* view = FindActiveView()) view->Invalidate();
    return true;
  }
  return false;
}

void CCom140Dlg::OnOK() {
  if (!UpdateData(TRUE)) return;  // a field that is no number keeps the dialog open
  CContourSettings s;
  CLine::GetContourParam(s);
  s.bTakeFirstElevation = m_bTakeFirst;
  s.bClearElevations = m_bClear;
  s.nDirection = m_nDirection;
  s.dHigh = m_dHigh;
  s.dLow = m_dLow;
  s.dPitch = m_dPitch;
  // A combo without a choice (no line types) keeps the stored value.
  if (m_nMainLType >= 0) s.nMainLType = m_nMainLType;
  if (m_nIndexLType >= 0) s.nIndexLType = m_nIndexLType;
  if (m_nNumberSize >= 0) s.nNumberSize = m_nNumberSize;
  CLine::SetContourParam(s);
  EndDialog(IDOK);
  // The command that owns this dialog ends after the current event, never
  // from inside this handler.
  PostSetCommand(0);
}

// Only what OnOK would have stored is dropped; a direction, clear box or number size already
// stored by OnCommand stays changed.
void CCom140Dlg::OnCancel() {
  EndDialog(IDCANCEL);
  PostSetCommand(0);
}
