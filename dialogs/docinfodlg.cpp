/*
 * Copies four title strings from the caller's array into the dialog's fields and writes them back
 * only when the user confirms with OK.
 */
#include "dialogs/docinfodlg.h"

ZOREK5_REGISTER_DIALOG(CDocInfoDlg);

DialogTemplate CDocInfoDlg::Template() const {
  return DialogTemplate("図面名の入力", 251, 92, "ＭＳ Ｐゴシック", 9)
      .Static("現場名", 7, 10, 36, 8)
      .Edit(IDC_SITE, 45, 7, 136, 14)
      .Static("図面名", 7, 30, 36, 8)
      .Edit(IDC_DRAWING, 45, 27, 136, 14)
      .Static("作成者", 7, 50, 36, 8)
      .Edit(IDC_AUTHOR, 45, 47, 136, 14)
      .Static("備考", 7, 70, 36, 8)
      .Edit(IDC_REMARKS, 45, 67, 136, 14)
      .DefButton(IDOK, "OK", 194, 7, 50, 14)
      .Button(IDCANCEL, "ｷｬﾝｾﾙ", 194, 24, 50, 14);
}

void CDocInfoDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_SITE, m_strSite);
  DDX_Text(pDX, IDC_DRAWING, m_strDrawing);
  DDX_Text(pDX, IDC_AUTHOR, m_strAuthor);
  DDX_Text(pDX, IDC_REMARKS, m_strRemarks);
}

// The members are filled before the base call, which moves them into the edit controls through
// DoDataExchange.
BOOL CDocInfoDlg::OnInitDialog() {
  if (m_pTitles) {
    m_strSite = m_pTitles[0];
    m_strDrawing = m_pTitles[1];
    m_strAuthor = m_pTitles[2];
    m_strRemarks = m_pTitles[3];
  }
  return CDialog::OnInitDialog();
}

void CDocInfoDlg::OnOK() {
  // If the exchange fails, the dialog stays open and the caller's strings stay untouched.
  if (!UpdateData(TRUE)) return;
  if (m_pTitles) {
    m_pTitles[0] = m_strSite;
    m_pTitles[1] = m_strDrawing;
    m_pTitles[2] = m_strAuthor;
    m_pTitles[3] = m_strRemarks;
    // OK also clears the fifth string, so the array needs at least five entries.
    m_pTitles[4].Empty();
  }
  EndDialog(IDOK);
}
