// The about box: its texts and its Readme button.
#include <gtest/gtest.h>

#include <vector>

#include "app/dialogs/aboutdlg.h"
#include "app/dialogs/shellopen.h"
#include "interfaces/win/prompter_gtest.h"

namespace {

TEST(AboutDlg, ShowsTheProductAndOpensTheReadme) {
  std::vector<CString> opened;
  // The lambda keeps a reference to the local vector, so the former handler must be put back
  // before the test returns, or a later open would write to a dead object.
  ShellOpenHandler old = SetShellOpenHandler([&](const CString& p) { opened.push_back(p); });
  CAboutDlg::ReadmePath() = "/opt/zorek5/data/Readme.txt";
  {
    TestPrompter prompts;
    // Readme is pressed before OK because OK ends the modal loop, after which no further press
    // could reach the dialog.
    prompts.ExpectDialog(DialogScript("CAboutDlg")
                             .ExpectText(CAboutDlg::IDC_PRODUCT, "ZOREK5 のり面機能拡張版")
                             .ExpectText(CAboutDlg::IDC_VERSION, "Version 7.02 2023/12/19")
                             .Press(CAboutDlg::IDC_README)
                             .Press(IDOK));
    CAboutDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.DialogCaption(), CString("ﾊﾞｰｼﾞｮﾝ情報  ZOREK 5"));
  }
  SetShellOpenHandler(old);
  EXPECT_EQ(opened, std::vector<CString>{CString("/opt/zorek5/data/Readme.txt")});
}

}  // namespace
