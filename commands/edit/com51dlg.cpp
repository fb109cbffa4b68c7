/*
 * Describes the factor dialog and carries its values between controls and members. DoDataExchange
 * serves both directions, and UpdateEnabling locks the Y field while the same-factor box is
 * checked.
 */
#include "commands/edit/com51dlg.h"

ZOREK5_REGISTER_DIALOG(CCom51Dlg);

DialogTemplate CCom51Dlg::Template() const {
  return DialogTemplate("拡大率", 186, 92)
      .Static("拡大率 （ １未満は縮小 )", 7, 7, 120, 8)
      .Static("X （横）", 14, 24, 36, 8)
      .Edit(IDC_XFACTOR, 52, 22, 50, 14)
      .Check(IDC_TEXTSIZE, "文字サイズを変更する", 14, 72, 100, 10)
      .Static("Y （縦）", 14, 44, 36, 8)
      .Edit(IDC_YFACTOR, 52, 42, 50, 14)
      .Check(IDC_SAMEFACTOR, "X-Y　同じ拡大率", 110, 44, 70, 10)
      .DefButton(IDOK, "OK", 129, 7, 50, 14)
      .Button(IDCANCEL, "ｷｬﾝｾﾙ", 129, 24, 50, 14);
}

void CCom51Dlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_XFACTOR, m_dX);
  // The range check has to follow the exchange of its own field. From 0.01 to 100 it shuts out
  // zero and negative factors.
  DDV_MinMaxDouble(pDX, m_dX, kMinFactor, kMaxFactor);
  DDX_Check(pDX, IDC_TEXTSIZE, m_bTextSize);
  DDX_Text(pDX, IDC_YFACTOR, m_dY);
  DDV_MinMaxDouble(pDX, m_dY, kMinFactor, kMaxFactor);
  DDX_Check(pDX, IDC_SAMEFACTOR, m_bSameFactor);
}

BOOL CCom51Dlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Runs after the base call has filled the controls, because it reads the check box.
  UpdateEnabling();
  return TRUE;
}

// Y is typed only when it does not follow X.
void CCom51Dlg::UpdateEnabling() { EnableControl(IDC_YFACTOR, IsDlgButtonChecked(IDC_SAMEFACTOR) == 0); }
