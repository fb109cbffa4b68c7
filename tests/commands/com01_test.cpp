// Command 1 (single line) driven the way a user draws: choose it, click,
// type and press keys in paper coordinates, then look at the store, the
// undo record, the guide pane and the picture.
#include <gtest/gtest.h>

#include <vector>

#include "commands/line/com01.h"
#include "commands/vuxsub4.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/win/prompter_gtest.h"
#include "tests/support/command_test.h"

using testsupport::CommandBench;
using testsupport::FakeView;

namespace {

const CString kStartGuide("直線の開始位置を指定してください。");
const CString kEndGuide("直線の終了位置を指定してください。");

class Com01 : public testsupport::CommandTest {
 protected:
  void SetUp() override {
    testsupport::CommandTest::SetUp();
    Choose(1);
  }
  void ExpectLine(int i, CDPoint a, CDPoint b) {
    ASSERT_LT(i, view.StrokeCount());
    CLine* line = view.LineAt(i);
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->GetSize(), 2);
    EXPECT_DOUBLE_EQ(line->GetPt(0)->x, a.x);
    EXPECT_DOUBLE_EQ(line->GetPt(0)->y, a.y);
    EXPECT_DOUBLE_EQ(line->GetPt(1)->x, b.x);
    EXPECT_DOUBLE_EQ(line->GetPt(1)->y, b.y);
  }
};

TEST_F(Com01, TwoClicksGiveOneLineAsOneUndoStep) {
  EXPECT_EQ(bench.frame.Guide(), kStartGuide);
  view.Click(100, 100);
  EXPECT_EQ(view.StrokeCount(), 0);
  EXPECT_EQ(bench.frame.Guide(), kEndGuide);
  view.Click(300, 200);
  bench.Pump();
  ASSERT_EQ(view.StrokeCount(), 1);
  ExpectLine(0, CDPoint(100, 100), CDPoint(300, 200));
  // The command stays for the next line and asks for its start again.
  EXPECT_NE(Command(), nullptr);
  EXPECT_EQ(bench.frame.Guide(), kStartGuide);
  EXPECT_EQ(bench.frame.layerDlgRefreshes, 1);
  // A second line, then undo takes back one line at a time.
  view.Click(10, 10);
  view.Click(20, 30);
  ASSERT_EQ(view.StrokeCount(), 2);
  ASSERT_TRUE(view.Store().OnUndo());
  EXPECT_EQ(view.StrokeCount(), 1);
  ExpectLine(0, CDPoint(100, 100), CDPoint(300, 200));
}

TEST_F(Com01, TwoClicksAtOnePointStillGiveALine) {
  view.Click(50, 50);
  view.Click(50, 50);
  ASSERT_EQ(view.StrokeCount(), 1);
  ExpectLine(0, CDPoint(50, 50), CDPoint(50, 50));
}

TEST_F(Com01, EnterAfterOneClickDiscardsThePointAndTheCommandStays) {
  view.Click(40, 40);
  view.Move(90, 60);
  view.Enter();
  bench.Pump();
  EXPECT_EQ(view.StrokeCount(), 0);
  EXPECT_NE(Command(), nullptr);
  EXPECT_EQ(bench.frame.Guide(), kStartGuide);
  EXPECT_EQ(view.LitPixelCount(), 0) << "the rubber band is erased";
  // The next two clicks make a fresh line.
  view.Click(1, 2);
  view.Click(3, 4);
  ASSERT_EQ(view.StrokeCount(), 1);
  ExpectLine(0, CDPoint(1, 2), CDPoint(3, 4));
}

TEST_F(Com01, EscapeDiscardsTheLineAndEndsTheCommandAfterItsHandler) {
  view.Click(10, 10);
  view.Move(60, 80);
  view.Escape();
  EXPECT_NE(Command(), nullptr) << "the end is posted";
  bench.Pump();
  EXPECT_EQ(Command(), nullptr);
  EXPECT_EQ(bench.frame.command, 0);
  EXPECT_EQ(view.StrokeCount(), 0);
  EXPECT_EQ(view.LitPixelCount(), 0);
  EXPECT_EQ(view.Holder().GetLastCommand(), 1);
  EXPECT_STREQ(view.Holder().GetRepeatName(), "直線");
}

TEST_F(Com01, CtrlWForgetsTheFirstPointAndErasesTheBand) {
  view.Click(10, 10);
  EXPECT_EQ(Command()->GetEnBack(), 1);
  view.Move(200, 150);
  EXPECT_GT(view.LitPixelCount(), 0);
  view.BackPoint();
  EXPECT_EQ(view.LitPixelCount(), 0);
  EXPECT_EQ(Command()->GetEnBack(), 0);
  // A move now draws nothing: there is no first point.
  view.Move(300, 300);
  EXPECT_EQ(view.LitPixelCount(), 0);
  view.Click(50, 50);
  view.Click(60, 70);
  ASSERT_EQ(view.StrokeCount(), 1);
  ExpectLine(0, CDPoint(50, 50), CDPoint(60, 70));
}

TEST_F(Com01, TheRubberBandFollowsTheCursorAndLeavesOnlyTheLine) {
  view.Click(100, 100);
  view.Move(300, 100);
  EXPECT_TRUE(view.Lit(200, 100)) << "band drawn to the cursor";
  EXPECT_FALSE(view.Lit(100, 200));
  view.Move(100, 300);
  EXPECT_FALSE(view.Lit(200, 100)) << "the old band is erased";
  EXPECT_TRUE(view.Lit(100, 200));
  view.Click(300, 300);
  // The finished line is on the screen, the band is gone: the picture is
  // what a repaint gives.
  std::vector<COLORREF> shown = view.Pixels();
  EXPECT_TRUE(view.Lit(200, 200));
  EXPECT_FALSE(view.Lit(100, 200));
  view.Paint();
  EXPECT_TRUE(shown == view.Pixels());
}

TEST_F(Com01, ARepaintRedrawsNoBandAndTheNextMoveDrawsAfresh) {
  view.Click(100, 100);
  view.Move(300, 100);
  view.Paint();  // wipes the band; the command's state goes back to "nothing drawn"
  EXPECT_FALSE(view.Lit(200, 100));
  EXPECT_EQ(Command()->GetMoveStat(), MOVE_NONE);
  view.Move(100, 300);
  EXPECT_TRUE(view.Lit(100, 200));
  EXPECT_FALSE(view.Lit(200, 100));
}

TEST_F(Com01, CtrlWAfterARepaintDrawsNoBandBack) {
  view.Click(100, 100);
  view.Move(300, 100);
  view.Paint();  // the band is gone with the repaint
  view.BackPoint();
  EXPECT_EQ(view.LitPixelCount(), 0);
  EXPECT_EQ(Command()->GetEnBack(), 0);
}

TEST_F(Com01, ShiftMakesTheLineHorizontalOrVertical) {
  view.Click(100, 100);
  view.SetShift(true);
  view.Click(180, 130);  // wider than high: horizontal
  view.SetShift(false);
  view.Click(100, 100);
  view.SetShift(true);
  view.Click(110, 190);  // higher than wide: vertical
  ASSERT_EQ(view.StrokeCount(), 2);
  ExpectLine(0, CDPoint(100, 100), CDPoint(180, 100));
  ExpectLine(1, CDPoint(100, 100), CDPoint(100, 190));
}

TEST_F(Com01, TypedPointsGiveTheExactLine) {
  view.Holder().InputPoint(CDPoint(12.25, 40.5));
  CString guide;
  Command()->GetGuideString(guide);
  EXPECT_EQ(guide, kEndGuide);
  view.Holder().InputPoint(CDPoint(310.75, 99.125));
  ASSERT_EQ(view.StrokeCount(), 1);
  ExpectLine(0, CDPoint(12.25, 40.5), CDPoint(310.75, 99.125));
  // A typed value means nothing to this command.
  view.Holder().InputParam(25.0);
  EXPECT_EQ(view.StrokeCount(), 1);
}

TEST_F(Com01, TheContextMenuFollowsTheInput) {
  struct Expected {
    bool confirmGrey, backGrey;
  };
  auto check = [&](const PromptRecord& menu, Expected e) {
    ASSERT_EQ(menu.kind, PromptRecord::Kind::Menu);
    ASSERT_EQ(menu.menu.size(), 4u);
    EXPECT_EQ(menu.menu[0].id, UINT(ID_ENTRY_CONFIRM));
    EXPECT_EQ(menu.menu[0].text, CString("確定 \tEnter"));
    EXPECT_EQ(menu.menu[0].greyed, e.confirmGrey);
    EXPECT_TRUE(menu.menu[1].separator);
    EXPECT_EQ(menu.menu[2].id, UINT(ID_BACK_POINT));
    EXPECT_EQ(menu.menu[2].text, CString("1点 戻る\tCtrl+W"));
    EXPECT_EQ(menu.menu[2].greyed, e.backGrey);
    EXPECT_EQ(menu.menu[3].id, UINT(ID_OPERATION_END));
    EXPECT_EQ(menu.menu[3].text, CString("操作終了\tESC"));
    EXPECT_FALSE(menu.menu[3].greyed);
  };
  TestPrompter script;
  // No point yet: nothing to confirm or take back.
  script.AnswerMenu(0);
  view.RightClick(50, 50);
  check(script.Shown().at(0), {true, true});
  // One point: it can be taken back, not yet confirmed; choose the step back.
  view.Click(10, 10);
  script.AnswerMenu(ID_BACK_POINT);
  view.RightClick(50, 50);
  check(script.Shown().at(1), {true, false});
  EXPECT_EQ(Command()->GetEnBack(), 0);
  EXPECT_EQ(view.sentCommands.back(), UINT(ID_BACK_POINT));
  // The menu's end item ends the command once the posted end has run.
  script.AnswerMenu(ID_OPERATION_END);
  view.RightClick(50, 50);
  check(script.Shown().at(2), {true, true});
  bench.Pump();
  EXPECT_EQ(Command(), nullptr);
  // The cursor went to the arrow for the menu and back afterwards.
  EXPECT_NE(bench.frame.cursorKind, CURSOR_ARROW);
}

TEST_F(Com01, AFinishedLineIsDrawnWithItsOwnPenOnly) {
  view.Click(100, 100);
  view.Click(300, 100);
  // Lit along the line, nothing outside its extent.
  for (double x : {100.0, 150.0, 299.0}) EXPECT_TRUE(view.Lit(x, 100)) << x;
  EXPECT_FALSE(view.Lit(99 - 2, 100));
  EXPECT_FALSE(view.Lit(200, 103));
  EXPECT_FALSE(view.Lit(302, 100));
  EXPECT_EQ(view.Pixel(200, 100), FakeView::kLineColor);
}

}  // namespace
