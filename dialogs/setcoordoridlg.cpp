/*
 * Exchanges two numeric fields with m_dX and m_dY, which the caller may preset and reads back
 * after OK.
 */
#include "dialogs/setcoordoridlg.h"

ZOREK5_REGISTER_DIALOG(CSetCoordOriDlg);

DialogTemplate CSetCoordOriDlg::Template() const {
  return DialogTemplate("座標の原点", 186, 74)
      .Static("クリックした点の座標を原寸で入力してください。", 7, 7, 172, 8)
      .Static("Ｘ 方向", 14, 25, 30, 8)
      .Edit(IDC_X, 48, 22, 80, 14)
      .Static("M", 132, 25, 10, 8)
      .Static("Ｙ 方向", 14, 43, 30, 8)
      .Edit(IDC_Y, 48, 40, 80, 14)
      .Static("M", 132, 43, 10, 8)
      .DefButton(IDOK, "OK", 75, 56, 50, 14)
      .Button(IDCANCEL, "ｷｬﾝｾﾙ", 129, 56, 50, 14);
}

void CSetCoordOriDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_X, m_dX);
  DDX_Text(pDX, IDC_Y, m_dY);
}

BOOL CSetCoordOriDlg::OnInitDialog() {
  // The base call comes first, so the fields are set up before the focus decision is returned.
  CDialog::OnInitDialog();
  return FALSE;  // no default focus
}
