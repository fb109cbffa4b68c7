/*
 * Builds the dialog's controls and moves their values to and from the members. The template
 * supplies default captions, which OnInitDialog replaces where a label member is set. While the
 * check box is on, both length fields are disabled and only the pitch and unit matter.
 */
#include "commands/curve/com54dlg.h"

#include "interfaces/vuxsub2/widgets/sizeinput.h"

ZOREK5_REGISTER_DIALOG(CCom54Dlg);

DialogTemplate CCom54Dlg::Template() const {
  return DialogTemplate("複数の直交線", 180, 128)
      .Check(IDC_KOTEI, "選択した線まで伸ばす", 10, 8, 120, 10)
      .Static("ピッチ", 10, 28, 50, 8)
      .Edit(IDC_PITCH, 64, 26, 60, 13)
      .Label(IDC_LABEL1, "長さ１", 10, 46, 50, 8)
      .Edit(IDC_LENGTH1, 64, 44, 60, 13)
      .Label(IDC_LABEL2, "長さ２", 10, 64, 50, 8)
      .Edit(IDC_LENGTH2, 64, 62, 60, 13)
      .Static("数値の単位", 10, 84, 50, 8)
      .ComboList(IDC_UNIT, 64, 82, 60, 80)
      .DefButton(IDOK, "OK", 64, 106, 50, 14)
      .Button(IDCANCEL, "ｷｬﾝｾﾙ", 120, 106, 50, 14);
}

BOOL CCom54Dlg::OnInitDialog() {
  // The list is emptied and filled before the base call, since DDX_CBIndex can only select m_tanni
  // once the entries exist.
  ResetContent(IDC_UNIT);
  for (const char* unit : CSizeInput1::kUnitText) AddString(IDC_UNIT, unit);
  if (!m_strLabel1.IsEmpty()) SetDlgItemText(IDC_LABEL1, m_strLabel1);
  if (!m_strLabel2.IsEmpty()) SetDlgItemText(IDC_LABEL2, m_strLabel2);
  return CDialog::OnInitDialog();
}

void CCom54Dlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Check(pDX, IDC_KOTEI, m_bKotei);
  DDX_Text(pDX, IDC_PITCH, m_pitch);
  // Each range check directly follows the exchange of its own field. Zero passes: 0.0 is accepted,
  // -1.0 is not.
  DDV_MinMaxDouble(pDX, m_pitch, 0.0, 999999.0);
  DDX_Text(pDX, IDC_LENGTH1, m_length1);
  DDV_MinMaxDouble(pDX, m_length1, 0.0, 999999.0);
  DDX_Text(pDX, IDC_LENGTH2, m_length2);
  DDV_MinMaxDouble(pDX, m_length2, 0.0, 999999.0);
  DDX_CBIndex(pDX, IDC_UNIT, m_tanni);
}

void CCom54Dlg::UpdateEnabling() {
  const bool toRange = IsDlgButtonChecked(IDC_KOTEI) != 0;
  EnableControl(IDC_LENGTH1, !toRange);
  EnableControl(IDC_LENGTH2, !toRange);
}
