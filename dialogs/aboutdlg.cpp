/*
 * Shows the program icon, product and version, and opens the Readme on request. The icon is drawn
 * by a subclassed control that OnInitDialog creates and the destructor detaches.
 */
#include "dialogs/aboutdlg.h"

#include "dialogs/programicon.h"
#include "dialogs/shellopen.h"

ZOREK5_REGISTER_DIALOG(CAboutDlg);

// Returns a reference to one shared string, so the start-up code can assign the path before the
// button uses it.
CString& CAboutDlg::ReadmePath() {
  static CString path("Readme.txt");
  return path;
}

void CProgramIconControl::DrawItem(CDC& dc, const CRect& rect, int, UINT) {
  DrawProgramIcon(dc, rect);
}

CAboutDlg::~CAboutDlg() {
  if (m_icon) m_icon->UnsubclassWindow();
}

DialogTemplate CAboutDlg::Template() const {
  return DialogTemplate("ﾊﾞｰｼﾞｮﾝ情報  ZOREK 5", 235, 70)
      .Custom(IDC_ICON, 10, 10, 21, 21)
      .Label(IDC_PRODUCT, CString(), 40, 10, 185, 8)
      .Label(IDC_VERSION, CString(), 40, 25, 185, 8)
      .Button(IDC_README, "Readme表示", 40, 46, 60, 14)
      .DefButton(IDOK, "OK", 178, 46, 50, 14);
}

BOOL CAboutDlg::OnInitDialog() {
  SetDlgItemText(IDC_PRODUCT, kProduct);
  SetDlgItemText(IDC_VERSION, kVersion);
  m_icon = std::make_unique<CProgramIconControl>();
  m_icon->SubclassDlgItem(IDC_ICON, this);
  return CDialog::OnInitDialog();
}

bool CAboutDlg::OnCommand(UINT id, Notify code) {
  // Other commands return false, which leaves them unhandled here.
  if (id != IDC_README || code != Notify::Clicked) return false;
  ShellOpen(ReadmePath());
  return true;
}
