// The main frame's command number: a number without a command, and the
// repeat key.
#include <gtest/gtest.h>

#include <QAction>
#include <QKeySequence>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <cmath>
#include <deque>
#include <functional>
#include <set>

#include "app/childframe.h"
#include "app/mainframe.h"
#include "app/vuxwinapp.h"
#include "document/vuxwindoc.h"
#include "framework/commandregistry.h"
#include <QTest>

#include "framework/commandsset.h"
#include "interfaces/win/messages.h"
#include "interfaces/win/post_queue.h"
#include "interfaces/win/prompter_gtest.h"
#include "interfaces/win_qt/dialog_widget.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "slope/anchors/ancfile.h"
#include "slope/anchors/checksheet.h"
#include "slope/anchors/com120.h"
#include "slope/anchors/com120dlg.h"
#include "slope/area/com100.h"
#include "slope/area/com100dlg.h"
#include "slope/area/com130dlg.h"
#include "slope/area/com130setting.h"
#include "slope/area/com131.h"
#include "slope/area/com131dlg.h"
#include "slope/area/com132dlg.h"
#include "slope/frames/com106dlg.h"
#include "slope/state/runstate.h"
#include "tests/app/main_window_fixture.h"
#include "tests/slope/anchors/anchor_fixtures.h"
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
  // Chooses a menu item as a user does: it is there and enabled (with its
  // caption, when one is given), it is triggered and the events it makes are
  // handled.
  void Choose(UINT id, const char* caption = nullptr) {
    QAction* item = frame->Action(id);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    if (caption) {
      EXPECT_EQ(item->text(), QString::fromUtf8(caption));
    }
    item->trigger();
    Pump();
  }
  // The view point of a paper point.
  auto At(double x, double y) { return view->GetViewInfo()->PapToView(x, y); }
  void MoveTo(double x, double y) { view->GetCommands()->OnMouseMove(At(x, y)); }
  // A click as a user makes it: the pointer comes to the paper point, the
  // left button goes down and up there, and the posted work is done.
  void ClickAt(double x, double y) {
    MoveTo(x, y);
    view->GetCommands()->OnLButtonDown(At(x, y));
    view->GetCommands()->OnLButtonUp(At(x, y));
    Pump();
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
    ASSERT_NO_FATAL_FAILURE(Choose(32937));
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

// The anchor tables from the menu item: OK on the standards list of a face of two
// tiers, one click per tier in the view, then the dialog again.
TEST_F(FrameCommands, TheAnchorChartItemPlacesOneTablePerTier) {
  SlopeAnchorsRun& run = CCom120::Run();
  const CAncArray face = anctest::Face(2, 2);
  run.m_anchor.Copy(&face);
  TestPrompter prompts;
  prompts.ExpectDialog(DialogScript("CCom120_Dlg").ShowPage(2).Press(IDOK));
  prompts.ExpectDialog(DialogScript("CCom120_Dlg").ExpectPage(2).Close());
  frame->Action(32937)->trigger();
  Pump();
  ASSERT_NE(view->GetCommands()->GetCurrent(), nullptr);
  EXPECT_EQ(frame->GuidePaneText(), CString("アンカー工規格一覧の追加する位置をクリックしてください"));
  CObjManage* store = child->GetDocument()->GetObjManage();
  std::vector<int> counts;
  for (const CDPoint& at : {CDPoint(50, 400), CDPoint(50, 300)}) {
    ClickAt(at.x, at.y);
    counts.push_back(store->GetStrokeList()->GetCount());
  }
  EXPECT_EQ(frame->GetCommandNumber(), 0);
  EXPECT_EQ(view->GetCommands()->GetCurrent(), nullptr);
  ASSERT_EQ(counts.size(), 2u);
  EXPECT_GT(counts[0], 0);
  EXPECT_EQ(counts[1], 2 * counts[0]) << "two tables alike but for their rows' texts";
  ASSERT_TRUE(store->OnUndo());
  EXPECT_EQ(store->GetStrokeList()->GetCount(), counts[0]);
}

// The quantity table from its menu item: the dialog, then one click in grid
// mode puts the table's top-left corner on the grid point; one undo takes it away.
TEST_F(FrameCommands, TheQuantityTableItemPlacesTheTableOnTheClick) {
  using D = CCom106_Dlg3;
  TestPrompter prompts;
  prompts.ExpectDialog(DialogScript("CCom106_Dlg3")
                           .SetCheck(D::IDC_SEPARATE, 0)
                           .SetText(D::IDC_LO, "100")
                           .SetText(D::IDC_N, "12")
                           .SetText(D::IDC_B, "300")
                           .SetText(D::IDC_H, "150")
                           .Press(IDOK));
  frame->SetSnapMode(COORD_GRID);
  ASSERT_NO_FATAL_FAILURE(Choose(32898));
  ASSERT_NE(view->GetCommands()->GetCurrent(), nullptr);
  EXPECT_EQ(frame->GuidePaneText(), CString("数量表の表示位置を指定してください。"));
  CObjManage* store = child->GetDocument()->GetObjManage();
  MoveTo(300, 300);
  MoveTo(101, 399);
  EXPECT_EQ(store->GetStrokeList()->GetCount(), 0);
  ClickAt(101, 399);
  EXPECT_EQ(frame->GetCommandNumber(), 0);
  ASSERT_GT(store->GetStrokeList()->GetCount(), 0);
  auto* outline = dynamic_cast<CLine*>(store->GetStrokeList()->GetAt(0));
  ASSERT_NE(outline, nullptr);
  ASSERT_EQ(outline->Points().size(), 5u);
  EXPECT_NEAR(outline->Points()[0].x, 100.0, 1e-9);
  EXPECT_NEAR(outline->Points()[0].y, 400.0, 1e-9);
  EXPECT_NEAR(outline->Points()[2].y, 400.0 - 33.0, 1e-9);
  ASSERT_TRUE(store->OnUndo());
  EXPECT_EQ(store->GetStrokeList()->GetCount(), 0);
}

// The rockfall net from its menu item: dialog 191 with the quantity table
// only, then one click in grid mode puts the table's top-left corner on the
// grid point.
TEST_F(FrameCommands, TheRockfallNetItemPlacesTheQuantityTable) {
  CCom130Setting::SetPartsFolder(ZOREK5_SOURCE_DIR "/data/RocknetParts");
  TestPrompter prompts;
  prompts.ExpectDialog(DialogScript("CCom130_MainDlg").SetCheck(CCom130_MainDlg::IDC_ADD_DRAWING, 0).Press(IDOK));
  frame->SetSnapMode(COORD_GRID);
  ASSERT_NO_FATAL_FAILURE(Choose(32949, "落石防護網(&A)..."));
  ASSERT_NE(view->GetCommands()->GetCurrent(), nullptr);
  EXPECT_EQ(frame->GuidePaneText(), CString("防護網の表示位置を指定してください。"));
  CObjManage* store = child->GetDocument()->GetObjManage();
  MoveTo(300, 300);
  MoveTo(101, 399);
  EXPECT_EQ(store->GetStrokeList()->GetCount(), 0);
  ClickAt(101, 399);
  EXPECT_EQ(frame->GetCommandNumber(), 0);
  ASSERT_GT(store->GetStrokeList()->GetCount(), 0);
  auto* top = dynamic_cast<CLine*>(store->GetStrokeList()->GetAt(0));
  ASSERT_NE(top, nullptr);
  EXPECT_NEAR(top->Points()[0].x, 100.0, 1e-6);
  EXPECT_NEAR(top->Points()[0].y, 400.0, 1e-6);
  EXPECT_NEAR(top->Points()[1].x, 320.0, 1e-6);
  ASSERT_TRUE(store->OnUndo());
  EXPECT_EQ(store->GetStrokeList()->GetCount(), 0);
}

// The net quantity item: a rope picked in the view is tallied at once, and
// the table goes where the user clicks (in grid mode), its top-left corner
// on the click.
TEST_F(FrameCommands, TheNetQuantityItemTalliesThePickedRopeAndPlacesItsTable) {
  CObjManage* store = child->GetDocument()->GetObjManage();
  auto* rope = new CLine(CDPoint(100, 200), CDPoint(200, 200));
  rope->SetEntName("ROPE#φ16#MAIN");
  store->AddTail(rope, 0);
  store->CountOneUp();
  view->GetCommands()->OnLButtonDown(At(150, 200));
  view->GetCommands()->OnLButtonUp(At(150, 200));
  Pump();
  ASSERT_TRUE(store->IsSnaped());
  TestPrompter prompts;
  prompts.ExpectDialog(DialogScript("CCom132Dlg")
                           .Do([](CDialog& d) {
                             CSpreadSheet6& sheet = static_cast<CCom132Dlg&>(d).Sheet();
                             EXPECT_EQ(sheet.GetText(1, 1), CString("主ロープ"));
                             EXPECT_EQ(sheet.GetText(2, 1), CString("φ16"));
                             EXPECT_FALSE(sheet.GetText(3, 1).IsEmpty());
                           })
                           .Press(IDOK));
  ASSERT_NO_FATAL_FAILURE(Choose(32953, "防護網の数量集計(&C)..."));
  ASSERT_NE(view->GetCommands()->GetCurrent(), nullptr);
  EXPECT_EQ(frame->GuidePaneText(), CString("集計表を追加する位置をクリックしてください"));
  const int before = store->GetStrokeList()->GetCount();
  frame->SetSnapMode(COORD_GRID);  // the click lands on the grid point (100, 400)
  MoveTo(300, 300);
  ClickAt(101, 399);
  EXPECT_EQ(frame->GetCommandNumber(), 0);
  const int after = store->GetStrokeList()->GetCount();
  ASSERT_GT(after, before);
  double xmin = 1e9, ymax = -1e9;
  for (int i = before; i < after; ++i) {
    auto* line = dynamic_cast<CLine*>(store->GetStrokeList()->GetAt(i));
    if (!line) continue;
    for (const CDPoint& p : line->Points()) {
      xmin = std::min(xmin, p.x);
      ymax = std::max(ymax, p.y);
    }
  }
  EXPECT_NEAR(xmin, 100.0, 1e-6);
  EXPECT_NEAR(ymax, 400.0, 1e-6);
}

// The net part item: the command starts with its part dialog beside the
// drawing as a window of its own, two clicks lay a row of the dialog's rope
// (4.0 m apart), and Esc, or the window's close box, ends the command with
// its window gone.
TEST_F(FrameCommands, TheNetPartItemShowsItsDialogAndEscOrItsCloseBoxEndsBoth) {
  struct RealToolWindows : ScriptedPrompter {
    void ShowModeless(CDialog& dialog, bool show) override {
      if (!dialog.GetSite() && show) MakeDialogWidget(dialog, nullptr)->setModal(false);
    }
  } windows;
  ScopedPrompter scope(windows);
  CObjManage* store = child->GetDocument()->GetObjManage();
  for (bool closeBox : {false, true}) {
    SCOPED_TRACE(closeBox ? "close box" : "Esc");
    ASSERT_NO_FATAL_FAILURE(Choose(32952, "防護網の部品追加(&B)..."));
    auto* com = dynamic_cast<CCom131*>(view->GetCommands()->GetCurrent());
    ASSERT_NE(com, nullptr);
    EXPECT_EQ(frame->GetCommandNumber(), 131);
    EXPECT_EQ(frame->GuidePaneText(), CString("部材の設定を行い、部材を追加する位置をクリックしてください"));
    ASSERT_NE(com->GetDialog(), nullptr);
    QPointer<DialogWidget> window = dynamic_cast<DialogWidget*>(com->GetDialog()->GetSite());
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QString("防護網付属品を追加"));
    // The user works in the dialog, then moves over the drawing: the keys
    // are the view's again (Enter and Esc would otherwise end the command
    // through the dialog).
    frame->show();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    ASSERT_FALSE(view->hasFocus());
    MoveTo(90, 300);
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->hasFocus(); }));
    const int before = store->GetCount();
    const double pitch = 4000.0 / view->GetDrawingValue(DV_SCALE);
    ClickAt(100, 300);
    EXPECT_EQ(frame->GuidePaneText(), CString("部材を追加する終点をクリックしてください"));
    ClickAt(150, 300);
    EXPECT_EQ(store->GetCount() - before, int(std::floor(50.0 / pitch)) + 1);
    if (closeBox) {
      window->close();
    } else {
      QAction* esc = KeyAction("Esc");
      ASSERT_NE(esc, nullptr);
      esc->trigger();
    }
    for (int round = 0; round < 5; ++round) {
      Pump();
      PumpPosted();
    }
    EXPECT_EQ(frame->GetCommandNumber(), 0);
    EXPECT_EQ(view->GetCommands()->GetCurrent(), nullptr);
    EXPECT_TRUE(!window || !window->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window) << "the dialog's window is deleted";
  }
}

}  // namespace

// The slope-area item through the real window: the input dialog opens a site
// file and turns the block in its preview (the main window hears that the
// site is unsaved), then the development drawing and the area table are
// placed by one click each, as two groups.
TEST_F(FrameCommands, TheSlopeAreaItemPlacesTheDrawingAndTheTable) {
  using D = CCom100_Dlg;
  testsupport::TempDir dir("zorek5-slopearea-item");
  const std::string site = dir / "site.txn";
  testsupport::WriteBytes(site,
                          "GBNAME site\r\nGBSCALE 100.000000\r\n BLOCKNAME A\r\n BLOCKSIZE 1\r\n"
                          "    1    3.000    4.000    5.000   -1.000   -1.000   -1.000 L N S\r\n");
  TestPrompter prompts;
  prompts.ExpectDialog(DialogScript("CCom100_Dlg")
                           .Press(D::IDC_FILEREAD)
                           .ExpectFile(CString(site))
                           .Do([this](CDialog& d) {
                             EXPECT_EQ(frame->IsSlopeDirty(), 0);
                             const CSize client(400, 300);
                             d.UserClickAt(D::IDC_PREVIEW, CPoint(398, 150), client);
                             d.UserDragTo(D::IDC_PREVIEW, CPoint(200, 2), client);
                             d.UserReleaseAt(D::IDC_PREVIEW, CPoint(200, 2), client);
                             EXPECT_EQ(frame->IsSlopeDirty(), 1);
                           })
                           // The default output line types (up to index 11)
                           // are not all in a new drawing's table: set them
                           // as the message says.
                           .Press(D::IDC_ADDSTROKE)
                           .ExpectMessage("線種の設定を確認してください。")
                           .Press(D::IDC_SETTING)
                           .ExpectDialog(DialogScript("CCom100_Dlg3")
                                             .Press(CCom100_Dlg3::IDC_ZUDETAIL)
                                             .ExpectDialog(DialogScript("CCom100_Dlg5")
                                                               .Select(CCom100_Dlg5::IDC_LTYPE_OUTLINE, 1)
                                                               .Select(CCom100_Dlg5::IDC_LTYPE_INNER, 2)
                                                               .Press(IDOK))
                                             .Press(CCom100_Dlg3::IDC_HYOUDETAIL)
                                             .ExpectDialog(DialogScript("CCom100_Dlg6")
                                                               .Select(CCom100_Dlg6::IDC_LTYPE_OUTER, 1)
                                                               .Select(CCom100_Dlg6::IDC_LTYPE_INNER, 2)
                                                               .Select(CCom100_Dlg6::IDC_LTYPE_VALUE, 3)
                                                               .Select(CCom100_Dlg6::IDC_LTYPE_KAKKO, 0)
                                                               .Press(IDOK))
                                             .Press(IDOK))
                           .Press(D::IDC_ADDSTROKE));
  ASSERT_NO_FATAL_FAILURE(Choose(32880, "のり面求積図(&A)..."));
  ASSERT_NE(view->GetCommands()->GetCurrent(), nullptr);
  EXPECT_EQ(frame->GuidePaneText(), CString("のり面求積図の表示位置を指定してください。"));
  CObjManage* store = child->GetDocument()->GetObjManage();
  for (const CDPoint& p : {CDPoint(100, 100), CDPoint(200, 200)}) ClickAt(p.x, p.y);
  EXPECT_EQ(frame->GetCommandNumber(), 0);
  std::set<int> groups;
  for (int i = 0; i < store->GetStrokeList()->GetCount(); ++i) groups.insert(store->GetStrokeList()->GetAt(i)->GetGroupID());
  EXPECT_EQ(groups.size(), 2u);
  EXPECT_TRUE(child->GetDocument()->IsModified());
  // The line types chosen are kept by name for the next drawing (the
  // combos offer the layer's line type first, then the table).
  EXPECT_EQ(CCom100::Settings().defLTypeStr1, child->GetDocument()->GetLTypeArray()->GetLtype(0)->MakeProfileString());
  frame->SetSlopeDirty(0);
}
