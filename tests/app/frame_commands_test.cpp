// The main frame's command number: a number without a command, and the
// repeat key.
#include <gtest/gtest.h>

#include <QAction>
#include <QKeySequence>
#include <deque>
#include <functional>

#include "app/childframe.h"
#include "app/mainframe.h"
#include "app/vuxwinapp.h"
#include "document/vuxwindoc.h"
#include "framework/commandregistry.h"
#include "framework/commandsset.h"
#include "interfaces/win/messages.h"
#include "interfaces/win/prompter_gtest.h"
#include "slope/anchors/ancfile.h"
#include "slope/anchors/checksheet.h"
#include "slope/anchors/com120.h"
#include "slope/anchors/com120dlg.h"
#include "slope/state/runstate.h"
#include "tests/app/main_window_fixture.h"
#include "tests/app/widget_app.h"
#include "tests/slope/anchors/anchor_fixtures.h"
#include "tests/support/temp_dir.h"
#include "view/vuxwinview.h"

namespace {

class FrameCommands : public MainWindowTest {
 protected:
  QAction* KeyAction(const char* keys) {
    for (QAction* a : frame->findChildren<QAction*>())
      if (a->shortcut() == QKeySequence(keys)) return a;
    return nullptr;
  }
};

TEST_F(FrameCommands, ANumberWithoutCommandChangesNothingAndLeavesNoBusyState) {
  // A number nobody registered, and one registered before its class is built.
  RegisterCommand({.number = 9997, .className = "NotBuiltYet"});
  for (int n : {9998, 9997}) {
    SCOPED_TRACE(n);
    frame->SetCurrentCommand(n);
    EXPECT_EQ(frame->GetCommandNumber(), 0);
    EXPECT_EQ(frame->IsCommandRunning(), 0);
    EXPECT_EQ(view->GetCommands()->GetCurrent(), nullptr);
  }
  // While a command runs it goes on running.
  frame->SetCurrentCommand(1);
  CComBase* running = view->GetCommands()->GetCurrent();
  ASSERT_NE(running, nullptr);
  frame->SetCurrentCommand(9998);
  Pump();
  EXPECT_EQ(frame->GetCommandNumber(), 1);
  EXPECT_EQ(frame->IsCommandRunning(), 1);
  EXPECT_EQ(view->GetCommands()->GetCurrent(), running);
  EXPECT_EQ(view->GetCommands()->GetLastCommand(), 1);
}

TEST_F(FrameCommands, CtrlRStartsTheLastCommandAgain) {
  QAction* repeat = KeyAction("Ctrl+R");
  ASSERT_NE(repeat, nullptr);
  repeat->trigger();  // nothing ran yet: nothing starts
  Pump();
  EXPECT_EQ(frame->GetCommandNumber(), 0);
  frame->SetCurrentCommand(1);
  view->SendCommand(ID_OPERATION_END);
  Pump();
  ASSERT_EQ(frame->GetCommandNumber(), 0);
  ASSERT_EQ(view->GetCommands()->GetCurrent(), nullptr);
  repeat->trigger();
  Pump();
  EXPECT_EQ(frame->GetCommandNumber(), 1);
  EXPECT_EQ(frame->IsCommandRunning(), 1);
  ASSERT_NE(view->GetCommands()->GetCurrent(), nullptr);
  EXPECT_EQ(view->GetCommands()->GetCurrent()->GetComCaption(), CString("直線"));
}

TEST_F(FrameCommands, TheAnchorChartItemOpensTheAnchorDialogOnItsLastPage) {
  // Closing the dialog ends the command; the page shown last is not kept
  // (only OK keeps it), and the dialog opens on the page of the run.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    TestPrompter prompts;
    prompts.ExpectDialog(DialogScript("CCom120_Dlg").ExpectPage(0).ShowPage(1).Press(IDCANCEL));
    QAction* item = frame->Action(32937);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    Pump();
    EXPECT_EQ(frame->GetCommandNumber(), 0);
    EXPECT_EQ(view->GetCommands()->GetCurrent(), nullptr);
    EXPECT_EQ(CCom120::Run().dlgNo, 0);
  }
}

TEST_F(FrameCommands, TheAnchorDialogWritesTheCheckSheetOfAnOpenedAnchorFile) {
  // An anchor file of 2 tiers by 3 columns, opened in the anchor dialog;
  // the check sheet of its standards-list tab written as a workbook.
  testsupport::TempDir dir("zorek5-checksheet-app");
  CAncArray grid = anctest::Face(2, 3);
  CAncTypeArray types;
  ASSERT_EQ(WriteAncFile(CString(dir / "face.zka"), grid, types).Result(), 1);
  const std::string book = dir / "check.xlsx";
  TestPrompter prompts;
  prompts.ExpectDialog(DialogScript("CCom120_Dlg")
                           .Press(CCom120_Dlg::IDC_OPEN)
                           .ExpectFile(CString(dir / "face.zka"))
                           .ShowPage(2)
                           .Press(CCom120_Dlg::IDC_CHECKSHEET)
                           .ExpectDialog(DialogScript("CCom120_CheckSheet")
                                             .SetText(CCom120_CheckSheet::IDC_PROJECT, "法面工事")
                                             .Press(IDOK)
                                             .ExpectFile(CString(book))
                                             .ExpectMessage("出力完了"))
                           .Press(IDCANCEL));
  QAction* item = frame->Action(32937);
  ASSERT_NE(item, nullptr);
  item->trigger();
  Pump();
  EXPECT_EQ(testsupport::ReadBytes(book).substr(0, 2), "PK");
  EXPECT_EQ(CCom120::Run().m_anchor.m_strProject, CString("法面工事"));
}

}  // namespace
