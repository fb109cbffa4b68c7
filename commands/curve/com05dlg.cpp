/*
 * Builds and runs the settings dialog for parallel line copies. Initialization fills the unit list
 * and connects the spin button, data exchange moves the values between the controls and the
 * members within their limits, and the chosen layout decides which inputs stay editable.
 */
#include "commands/curve/com05dlg.h"

#include <algorithm>

#include "interfaces/vuxsub2/widgets/sizeinput.h"

ZOREK5_REGISTER_DIALOG(CCom05_Dlg);

DialogTemplate CCom05_Dlg::Template() const {
  return DialogTemplate("平行線（片側）", 186, 110)
      .Static("ピッチ", 10, 12, 40, 8)
      .Edit(IDC_PITCH, 52, 10, 60, 13)
      .ComboList(IDC_UNIT, 116, 10, 60, 80)
      .Static("追加本数", 10, 32, 40, 8)
      .Edit(IDC_COUNT, 52, 30, 50, 13, CS_NUMBER)
      .Custom(IDC_SPIN, 102, 30, 10, 13)
      .Group("配置方法", 7, 50, 172, 34)
      .Radio(IDC_MODE_FIXED, "固定", 14, 64, 40, 10, CS_GROUP)
      .Radio(IDC_MODE_PITCH, "ピッチを固定", 58, 64, 56, 10)
      .Radio(IDC_MODE_COUNT, "本数 を 固定", 116, 64, 58, 10)
      .DefButton(IDOK, "OK", 70, 90, 50, 14)
      .Button(IDCANCEL, "ｷｬﾝｾﾙ", 126, 90, 50, 14);
}

BOOL CCom05_Dlg::OnInitDialog() {
  // The unit entries must exist before the base initialization, since DDX_CBIndex selects one by
  // its index.
  ResetContent(IDC_UNIT);
  for (const char* unit : CSizeInput1::kUnitText) AddString(IDC_UNIT, unit);
  m_spin.SubclassDlgItem(IDC_SPIN, this);
  m_spin.OnDeltaPos = [this](int delta) {
    OnSpinDelta(delta);
    return true;
  };
  const BOOL result = CDialog::OnInitDialog();
  SetWindowText(m_strCaption);
  return result;
}

void CCom05_Dlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_PITCH, m_value);
  DDV_MinMaxDouble(pDX, m_value, 0.0, 9999999.0);
  DDX_CBIndex(pDX, IDC_UNIT, m_tanni);
  DDX_Text(pDX, IDC_COUNT, m_hon);
  DDV_MinMaxInt(pDX, m_hon, 1, kMaxCount);
  // m_haichi is the position within the radio group, so the order of the buttons in Template
  // defines its values.
  DDX_Radio(pDX, IDC_MODE_FIXED, m_haichi);
}

void CCom05_Dlg::UpdateEnabling() {
  const bool pitchFixed = IsDlgButtonChecked(IDC_MODE_PITCH) != 0;
  const bool countFixed = IsDlgButtonChecked(IDC_MODE_COUNT) != 0;
  EnableControl(IDC_PITCH, !countFixed);
  EnableControl(IDC_UNIT, !countFixed);
  EnableControl(IDC_COUNT, !pitchFixed);
  EnableControl(IDC_SPIN, !pitchFixed);
}

// Only the sign of delta counts. Empty text reads as 0, so a step up gives 1; at 10000 a step up
// stays at 10000.
void CCom05_Dlg::OnSpinDelta(int delta) {
  if (!IsControlEnabled(IDC_SPIN)) return;
  int count = std::atoi(GetDlgItemText(IDC_COUNT).c_str());
  count = std::clamp(count + (delta > 0 ? 1 : -1), 1, kMaxCount);
  SetDlgItemText(IDC_COUNT, CString::Formatted("%d", count));
}
