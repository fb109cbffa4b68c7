/*
 * Drives three small dialogs by script and then opens each registered dialog once. A script is
 * queued in a TestPrompter before DoModal runs; it checks the controls, types, presses buttons and
 * answers messages, and DoModal returns when the script closes the dialog. Results are then read
 * where the dialog leaves them: in the caller's array, in its members or through its getter, and
 * the prompter keeps a list of what was shown. The last test needs no script, because it creates
 * the dialogs without running them.
 */
#include <gtest/gtest.h>

#include "dialogs/docinfodlg.h"
#include "dialogs/overwritedlg.h"
#include "dialogs/setcoordoridlg.h"
#include "interfaces/win/prompter_gtest.h"

namespace {

TEST(DocInfoDlg, EditsTitlesOneToFourAndEmptiesTheFifthOnOk) {
  // The array needs five entries although the dialog has four fields: OK writes to the fifth as
  // well.
  CString titles[5] = {"国道1号", "平面図", "設計課", "第1回変更", "旧メモ"};
  TestPrompter prompts;
  prompts.ExpectDialog(DialogScript("CDocInfoDlg")
                           .ExpectText(CDocInfoDlg::IDC_SITE, "国道1号")
                           .ExpectText(CDocInfoDlg::IDC_DRAWING, "平面図")
                           .ExpectText(CDocInfoDlg::IDC_AUTHOR, "設計課")
                           .ExpectText(CDocInfoDlg::IDC_REMARKS, "第1回変更")
                           .ExpectFocus(CDocInfoDlg::IDC_SITE)
                           .SetText(CDocInfoDlg::IDC_DRAWING, "縦断図")
                           .SetText(CDocInfoDlg::IDC_REMARKS, "")
                           .Press(IDOK));
  CDocInfoDlg dlg;
  // The dialog works on the caller's array, so OK changes these strings in place.
  dlg.SetTitles(titles);
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(titles[0], CString("国道1号"));
  EXPECT_EQ(titles[1], CString("縦断図"));
  EXPECT_EQ(titles[2], CString("設計課"));
  EXPECT_EQ(titles[3], CString(""));
  EXPECT_EQ(titles[4], CString(""));  // emptied even though it held text
  // The dialog itself is the first entry in the list of shown prompts, which gives access to its
  // caption.
  EXPECT_EQ(prompts.Shown().front().caption, CString("図面名の入力"));
}

TEST(DocInfoDlg, CancelChangesNothing) {
  CString titles[5] = {"a", "b", "c", "d", "e"};
  TestPrompter prompts;
  prompts.ExpectDialog(DialogScript().SetText(CDocInfoDlg::IDC_SITE, "x").Press(IDCANCEL));
  CDocInfoDlg dlg;
  dlg.SetTitles(titles);
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(titles[0], CString("a"));
  // The fifth title is emptied by OK alone; after Cancel it keeps its text like the others.
  EXPECT_EQ(titles[4], CString("e"));
}

TEST(DlgOverwriteMessage, EachButtonGivesItsChoice) {
  // The choices are written as plain numbers and not as the class constants, so a changed constant
  // makes the test fail.
  const struct {
    UINT button;
    int choice;
  } cases[] = {
      {CDlgOverwriteMessage::IDC_ABORT, 1},
      {CDlgOverwriteMessage::IDC_SKIP, 2},
      {CDlgOverwriteMessage::IDC_OVERWRITE, 3},
      {CDlgOverwriteMessage::IDC_OVERWRITE_ALL, 4},  // "全て  上書き"
  };
  for (const auto& c : cases) {
    TestPrompter prompts;
    prompts.ExpectDialog(DialogScript("CDlgOverwriteMessage")
                             .ExpectText(CDlgOverwriteMessage::IDC_MESSAGE, "/tmp/a.sfc は既に存在します。")
                             .Press(c.button));
    CDlgOverwriteMessage dlg("/tmp/a.sfc は既に存在します。");
    // Each of the four buttons ends the dialog with IDOK. The return value does not tell them
    // apart, so a caller has to ask GetChoice.
    EXPECT_EQ(dlg.DoModal(), IDOK) << c.button;
    EXPECT_EQ(dlg.GetChoice(), c.choice) << c.button;
  }
}

TEST(DlgOverwriteMessage, ClosingWithoutAButtonStops) {
  TestPrompter prompts;
  prompts.ExpectDialog(DialogScript().Press(CDlgOverwriteMessage::IDC_SKIP));
  prompts.ExpectDialog(DialogScript().Close());
  CDlgOverwriteMessage dlg("x");
  // The first run only serves to leave kSkip behind, so that the second run has an old choice to
  // get rid of.
  dlg.DoModal();
  ASSERT_EQ(dlg.GetChoice(), CDlgOverwriteMessage::kSkip);
  // The same dialog run again and closed: the earlier choice does not stay.
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(dlg.GetChoice(), CDlgOverwriteMessage::kAbort);
}

TEST(SetCoordOriDlg, RefusesAFieldThatIsNoNumberUntilCorrected) {
  TestPrompter prompts;
  // The comma makes 5678,25 no number, so OK shows the message, keeps the dialog open and puts the
  // focus on Y, the field at fault. X was valid and is not typed again; its value has to survive
  // the refused OK.
  prompts.ExpectDialog(DialogScript("CSetCoordOriDlg")
                           .ExpectFocus(0)  // no default focus
                           .ExpectText(CSetCoordOriDlg::IDC_X, "0")
                           .SetText(CSetCoordOriDlg::IDC_X, "-1234.5")
                           .SetText(CSetCoordOriDlg::IDC_Y, "5678,25")
                           .Press(IDOK)
                           .ExpectMessage("数値を入力してください。")
                           .ExpectOpen()
                           .ExpectFocus(CSetCoordOriDlg::IDC_Y)
                           .SetText(CSetCoordOriDlg::IDC_Y, "5678.25")
                           .Press(IDOK));
  CSetCoordOriDlg dlg;
  EXPECT_EQ(dlg.DoModal(), IDOK);
  // Exact comparison works here because halves and quarters have an exact binary form.
  EXPECT_EQ(dlg.m_dX, -1234.5);
  EXPECT_EQ(dlg.m_dY, 5678.25);
  // Two entries: the dialog at index 0 and its one message at index 1. The second OK must not add
  // another message.
  ASSERT_EQ(prompts.Shown().size(), 2u);
  EXPECT_EQ(prompts.Shown()[1].text, CString("数値を入力してください。"));
}

TEST(SetCoordOriDlg, ShowsTheValuesItIsGiven) {
  TestPrompter prompts;
  prompts.ExpectDialog(DialogScript()
                           .ExpectText(CSetCoordOriDlg::IDC_X, "-35000.125")
                           .ExpectText(CSetCoordOriDlg::IDC_Y, "12000")
                           .Press(IDCANCEL));
  CSetCoordOriDlg dlg;
  // This value has eight significant digits. A format with six would show -35000.1, so the script
  // also checks that no digits are lost.
  dlg.m_dX = -35000.125;
  dlg.m_dY = 12000;
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(dlg.m_dX, -35000.125);
}

TEST(DialogRegistry, EveryDialogOfTheProgramIsRegisteredOnceAndOpens) {
  std::vector<CString> names;
  for (const DialogRegistration& r : RegisteredDialogs()) {
    // The names gathered so far are searched before the new one is added, so a count above 0 means
    // a class registered twice.
    EXPECT_EQ(std::count(names.begin(), names.end(), r.className), 0) << r.className.c_str();
    names.push_back(r.className);
    std::unique_ptr<CDialog> dlg = r.create();
    ASSERT_TRUE(dlg) << r.className.c_str();
    EXPECT_EQ(dlg->DialogName(), r.className);  // registered under its own class name
    // Create opens the dialog without a modal loop, so no script is needed to close it again.
    dlg->Create();
    EXPECT_TRUE(dlg->IsOpen()) << r.className.c_str();
    // Every control of the template has an id of its own.
    const DialogTemplate t = dlg->Template();
    std::vector<UINT> ids;
    for (const DialogControl& c : t.controls)
      if (c.id != IDC_STATIC) {
        // IDC_STATIC is left out because plain labels share it. Other controls are looked up by
        // id, and with a double id one of the two could not be reached.
        EXPECT_EQ(std::count(ids.begin(), ids.end(), c.id), 0) << r.className.c_str() << " " << c.id;
        ids.push_back(c.id);
      }
  }
  // The loop above would also pass on an empty registry; these names make sure that it had
  // something to check.
  for (const char* expected : {"CDocInfoDlg", "CDlgOverwriteMessage", "CSetCoordOriDlg"})
    EXPECT_EQ(std::count(names.begin(), names.end(), CString(expected)), 1) << expected;
}

}  // namespace
