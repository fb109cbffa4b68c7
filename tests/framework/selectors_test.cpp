// Selectors, the closed figure and the right-button menu, driven the way a
// user does: clicks in paper millimetres into the command holder of a fake
// view, keys as commands, then the store's strokes, marks and undo record.
#include <gtest/gtest.h>

#include <cmath>

#include "framework/com04.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/win/messages.h"
#include "interfaces/win/prompter.h"
#include "tests/support/fake_view.h"

using testsupport::CommandBench;

namespace {

CLine* AddLine(CObjManage& store, double x0, double y0, double x1, double y1, int group = 0) {
  auto* l = new CLine(CDPoint(x0, y0), CDPoint(x1, y1));
  l->SetGroupID(group);
  store.AddTail(l);
  return l;
}

class Selection : public ::testing::Test {
 protected:
  CommandBench bench;
  CObjManage& store = bench.view.Store();
  void Mode(SelectMode m) {
    bench.view.Holder().InitPickupAreas();
    bench.frame.selectMode = m;
  }
};

// A stroke 15.9 pixels from the click is taken, one 16.0 pixels away is not,
// whatever the zoom.
TEST(Picking, ToleranceIsSixteenPixelsStrictly) {
  for (double zoom : {1.0, 4.0}) {
    for (double px : {15.9, 16.0}) {
      CommandBench b;
      CViewInfo* info = b.view.GetViewInfo();
      info->SetZoomFactor(zoom);
      const CPoint click(400, 300);
      const CDPoint p = info->ViewToPap(click);
      const double y = p.y + px / zoom;
      CLine* line = AddLine(b.view.Store(), p.x - 50, y, p.x + 50, y);
      b.view.Holder().OnLButtonDown(click);
      const bool taken = px < 16.0;
      EXPECT_EQ(line->GetSnap() > 0, taken) << "zoom " << zoom << " at " << px << " px";
      EXPECT_EQ(b.view.Store().GetSnapLev(), taken ? 1 : 0);
    }
  }
}

TEST_F(Selection, GroupPickTakesTheWholeGroup) {
  Mode(SELECT_GROUP);
  CLine* alone = AddLine(store, 10, 10, 100, 10, 0);
  CLine* a = AddLine(store, 10, 100, 100, 100, 7);
  CLine* far = AddLine(store, 500, 500, 600, 500, 7);
  CLine* other = AddLine(store, 10, 200, 100, 200, 8);
  bench.view.Click(50, 11);
  EXPECT_GT(alone->GetSnap(), 0);
  EXPECT_EQ(a->GetSnap() + far->GetSnap() + other->GetSnap(), 0);
  bench.view.Click(50, 101);
  EXPECT_EQ(a->GetSnap(), 2);
  EXPECT_EQ(far->GetSnap(), 2);  // far from the click, same group
  EXPECT_EQ(other->GetSnap(), 0);
}

TEST_F(Selection, FenceAndWindowRaiseTheLevelAndCtrlQTakesItBack) {
  CLine* v1 = AddLine(store, 100, 50, 100, 150);
  CLine* v2 = AddLine(store, 200, 50, 200, 150);
  CLine* small = AddLine(store, 300, 90, 320, 110);
  Mode(SELECT_ARROW);
  bench.view.Click(50, 100);
  bench.view.Move(150, 100);
  bench.view.Click(150, 100);  // crosses v1 only
  EXPECT_EQ(v1->GetSnap(), 1);
  EXPECT_EQ(v2->GetSnap(), 0);
  Mode(SELECT_RECT);
  bench.view.Click(280, 80);
  bench.view.Move(330, 120);
  bench.view.Click(340, 120);  // takes the small line wholly inside
  EXPECT_EQ(small->GetSnap(), 2);
  EXPECT_EQ(v2->GetSnap(), 0);
  EXPECT_EQ(store.GetSnapLev(), 2);
  bench.view.SendCommand(ID_RESET_SNAPONE);
  EXPECT_EQ(small->GetSnap(), 0);
  EXPECT_EQ(v1->GetSnap(), 1);
  // A window that takes nothing leaves the level.
  bench.view.Click(600, 500);
  bench.view.Click(610, 510);
  EXPECT_EQ(store.GetSnapLev(), 1);
}

TEST_F(Selection, PolygonFenceClosedByEnter) {
  CLine* inside = AddLine(store, 110, 110, 120, 120);
  CLine* outside = AddLine(store, 400, 400, 420, 420);
  Mode(SELECT_POLYGON);
  bench.view.Click(100, 100);
  bench.view.Click(200, 100);
  bench.view.Click(150, 200);
  bench.view.Enter();
  EXPECT_EQ(inside->GetSnap(), 1);
  EXPECT_EQ(outside->GetSnap(), 0);
  EXPECT_EQ(store.GetSnapLev(), 1);
  // An Enter that closes a polygon is no undo step.
  EXPECT_EQ(store.GetSubOpCount(), 0);
  // Two points take nothing and break nothing.
  bench.view.Click(0, 0);
  bench.view.Click(500, 500);
  bench.view.Enter();
  EXPECT_EQ(outside->GetSnap(), 0);
  EXPECT_EQ(store.GetSnapLev(), 1);
}

// A mode change in the middle of a polygon leaves no empty figure behind: the
// next Enter selects nothing and does not count as a polygon.
TEST_F(Selection, ModeChangeMidPolygonLeavesNoFigure) {
  CLine* any = AddLine(store, 110, 110, 120, 120);
  Mode(SELECT_POLYGON);
  bench.view.Click(100, 100);
  bench.view.Click(200, 100);
  Mode(SELECT_RECT);
  Mode(SELECT_POLYGON);
  auto* polygon = static_cast<CSnapStrokePolygon*>(bench.view.Holder().GetSelector(SELECT_POLYGON));
  EXPECT_FALSE(polygon->IsPending());
  bench.view.Enter();
  EXPECT_EQ(any->GetSnap(), 0);
  EXPECT_EQ(bench.view.LitPixelCount(), 0);  // the rubber band went with it
}

TEST_F(Selection, PolygonRubberBandLeavesThePictureAsItWas) {
  Mode(SELECT_POLYGON);
  bench.view.Click(100, 100);
  bench.view.Move(180, 120);
  bench.view.Click(200, 100);
  bench.view.Move(170, 180);
  bench.view.Click(150, 200);
  bench.view.Move(140, 210);
  bench.view.Move(130, 220);
  bench.view.Enter();
  EXPECT_EQ(bench.view.LitPixelCount(), 0);
}

// ---------------------------------------------------------------- closed figure

class ClosedFigure : public ::testing::Test {
 protected:
  void SetUp() override { bench.Choose(4); }
  CommandBench bench;
};

TEST_F(ClosedFigure, ThreeClicksAndEnterGiveAClosedLineOfFourPoints) {
  ASSERT_NE(bench.view.Holder().GetCurrent(), nullptr);
  EXPECT_EQ(bench.frame.Guide(), CString("閉図形の開始点を指定してください。"));
  bench.view.Click(100, 100);
  EXPECT_EQ(bench.frame.Guide(), CString("閉図形の構成点を指定してください。"));
  bench.view.Click(200, 100);
  bench.view.Click(150, 200);
  bench.view.Move(160, 190);
  bench.view.Enter();
  bench.Pump();
  ASSERT_EQ(bench.view.StrokeCount(), 1);
  CLine* line = bench.view.LineAt(0);
  ASSERT_NE(line, nullptr);
  ASSERT_EQ(line->GetSize(), 4);
  EXPECT_EQ(*line->GetPt(3), *line->GetPt(0));
  EXPECT_EQ(*line->GetPt(1), CDPoint(200, 100));
  EXPECT_EQ(bench.view.Store().GetSubOpCount(), 1);  // one undo step
  EXPECT_NE(bench.view.Holder().GetCurrent(), nullptr);  // stays for the next figure
  // Only the figure is on the screen: the rubber band is gone.
  EXPECT_TRUE(bench.view.Lit(150, 100));
  EXPECT_FALSE(bench.view.Lit(160, 150));
}

TEST_F(ClosedFigure, TooFewPointsHandOverNothing) {
  bench.view.Click(100, 100);
  bench.view.Click(200, 100);
  bench.view.Enter();
  EXPECT_EQ(bench.view.StrokeCount(), 0);
  // Three clicks, one taken back.
  bench.view.Click(100, 100);
  bench.view.Click(200, 100);
  bench.view.Click(150, 200);
  bench.view.BackPoint();
  bench.view.Enter();
  bench.Pump();
  EXPECT_EQ(bench.view.StrokeCount(), 0);
  EXPECT_EQ(bench.view.LitPixelCount(), 0);
}

TEST_F(ClosedFigure, BackOnTheOnlyPointLeavesNoFigure) {
  auto* com = static_cast<CCom04*>(bench.view.Holder().GetCurrent());
  bench.view.Click(100, 100);
  EXPECT_EQ(com->GetEnBack(), 1);
  bench.view.BackPoint();
  EXPECT_EQ(com->m_pStroke, nullptr);
  EXPECT_EQ(com->GetEnBack(), 0);
  CString guide;
  com->GetGuideString(guide);
  EXPECT_EQ(guide, CString("閉図形の開始点を指定してください。"));
  // Back on nothing is harmless.
  bench.view.BackPoint();
  bench.view.Enter();
  EXPECT_EQ(bench.view.StrokeCount(), 0);
}

TEST_F(ClosedFigure, EscDiscardsTheFigureAndEndsTheCommand) {
  bench.view.Click(100, 100);
  bench.view.Click(200, 100);
  bench.view.Click(150, 200);
  bench.view.Escape();
  bench.Pump();
  EXPECT_EQ(bench.view.StrokeCount(), 0);
  EXPECT_EQ(bench.view.Holder().GetCurrent(), nullptr);
}

// ---------------------------------------------------------------- right-button menu

const MenuItem* Item(const PromptRecord& r, UINT id) {
  for (const MenuItem& m : r.menu)
    if (!m.separator && m.id == id) return &m;
  return nullptr;
}

TEST(ContextMenu, ThreeStates) {
  ScriptedPrompter prompts;
  ScopedPrompter scope(prompts);
  CommandBench bench;
  CObjManage& store = bench.view.Store();
  CLine* line = AddLine(store, 100, 100, 200, 100);

  // Nothing current, nothing run, nothing selected.
  bench.view.RightClick(400, 400);
  ASSERT_NE(prompts.Last(), nullptr);
  const PromptRecord* r = prompts.Last();
  EXPECT_EQ(Item(*r, ID_ENTRY_CONFIRM), nullptr);
  ASSERT_NE(Item(*r, ID_COMMAND_REPEAT), nullptr);
  EXPECT_EQ(Item(*r, ID_COMMAND_REPEAT)->text, CString("ﾘﾋﾟｰﾄ\tCtrl+R"));
  EXPECT_TRUE(Item(*r, ID_COMMAND_REPEAT)->greyed);
  for (UINT id : {ID_OPERATION_END, ID_RESET_SNAPONE, ID_RESET_SNAPALL, ID_STROKE_PROPERTY})
    EXPECT_TRUE(Item(*r, id)->greyed) << id;

  // After a command captioned "閉じ連続線" ran, with something selected.
  bench.Choose(4);
  bench.Choose(4);  // the frame's toggle ends it
  ASSERT_EQ(bench.view.Holder().GetCurrent(), nullptr);
  bench.view.Click(150, 101);
  ASSERT_GT(line->GetSnap(), 0);
  bench.view.RightClick(400, 400);
  r = prompts.Last();
  EXPECT_EQ(Item(*r, ID_COMMAND_REPEAT)->text, CString("ﾘﾋﾟｰﾄ...閉じ連続線\tCtrl+R"));
  EXPECT_FALSE(Item(*r, ID_COMMAND_REPEAT)->greyed);
  EXPECT_FALSE(Item(*r, ID_RESET_SNAPONE)->greyed);
  EXPECT_FALSE(Item(*r, ID_STROKE_PROPERTY)->greyed);
  EXPECT_TRUE(Item(*r, ID_OPERATION_END)->greyed);

  // A command in its point phase: "menu2"; confirm grey until enough points.
  bench.Choose(4);
  bench.view.Click(10, 10);
  bench.view.RightClick(400, 400);
  r = prompts.Last();
  ASSERT_EQ(r->menu.size(), 4u);
  EXPECT_TRUE(Item(*r, ID_ENTRY_CONFIRM)->greyed);
  EXPECT_FALSE(Item(*r, ID_BACK_POINT)->greyed);
  EXPECT_EQ(Item(*r, ID_BACK_POINT)->text, CString("1点 戻る\tCtrl+W"));

  // A command in its selection phase with something selected: no repeat item.
  CComBase* current = bench.view.Holder().GetCurrent();
  current->m_bSelecting = 1;
  current->m_bPointInput = 0;
  bench.view.RightClick(400, 400);
  r = prompts.Last();
  EXPECT_EQ(Item(*r, ID_COMMAND_REPEAT), nullptr);
  for (UINT id : {ID_ENTRY_CONFIRM, ID_RESET_SNAPONE, ID_RESET_SNAPALL, ID_OPERATION_END})
    EXPECT_FALSE(Item(*r, id)->greyed) << id;
  EXPECT_TRUE(Item(*r, ID_STROKE_PROPERTY)->greyed);

  // The chosen item reaches the view as its command.
  prompts.AnswerMenu(ID_RESET_SNAPALL);
  bench.view.RightClick(400, 400);
  EXPECT_EQ(line->GetSnap(), 0);
}

}  // namespace
