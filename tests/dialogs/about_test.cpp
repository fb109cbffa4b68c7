// The about box: its texts and its Readme button.
#include <gtest/gtest.h>

#include <vector>

#include "dialogs/aboutdlg.h"
#include "dialogs/programicon.h"
#include "dialogs/shellopen.h"
#include "interfaces/win/prompter_gtest.h"

namespace {

// Checks the about box through a scripted dialog and the program icon by reading pixels. Opening
// the readme goes through a replaceable handler, so the test records the path and no outside
// program starts.
TEST(AboutDlg, ShowsTheProductAndOpensTheReadme) {
  std::vector<CString> opened;
  // The handler writes to a local vector, so the old one has to be put back before the test
  // returns.
  ShellOpenHandler old = SetShellOpenHandler([&](const CString& p) { opened.push_back(p); });
  CAboutDlg::ReadmePath() = "/opt/zorek5/data/Readme.txt";
  {
    TestPrompter prompts;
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

TEST(AboutDlg, TheIconIsDrawnInTheMiddleOfItsControl) {
  for (int size : {16, 21, 32, 64, 48}) {
    SCOPED_TRACE(size);
    CDC dc;
    // Magenta marks untouched pixels.
    dc.CreateImage(size + 10, size, RGB(255, 0, 255));
    CProgramIconControl icon;
    icon.DrawItem(dc, CRect(0, 0, size + 10, size), -1, 0);
    // Centred: the wider rectangle leaves 5 pixels on each side untouched.
    EXPECT_EQ(dc.GetPixel(2, size / 2), RGB(255, 0, 255));
    // The icon starts 5 pixels in, so its middle is at 5 + size / 2: x 13 for size 16.
    EXPECT_NE(dc.GetPixel(5 + size / 2, size / 2), RGB(255, 0, 255));
  }
  CDC tiny;
  // Drawing must cope with a rectangle too small for the icon.
  tiny.CreateImage(6, 6, RGB(255, 0, 255));
  DrawProgramIcon(tiny, CRect(0, 0, 6, 6));
  EXPECT_EQ(tiny.GetPixel(3, 3), RGB(255, 0, 255));  // too small to draw: left alone
}

}  // namespace
