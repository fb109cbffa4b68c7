// Commands 30 to 33 driven by clicks in paper coordinates: point move (single
// pick and window), cut at chosen points, cut at crossings with a picked
// stroke (with the crossing preview), trim and extend.
#include <gmock/gmock.h>

#include <numbers>

#include "commands/edit/com31.h"
#include "commands/edit/com32.h"
#include "edit_fixture.h"
#include "interfaces/vuxsub2/strokes/arc.h"
#include "interfaces/vuxsub2/strokes/text.h"

using edittest::EditCommand;
using edittest::PointsOf;
using edittest::Same;

namespace {

class PointMove : public EditCommand {};

TEST_F(PointMove, OnAClosedPolylineTheFirstAndLastPointMoveTogether) {
  struct Case {
    const char* name;
    CDPoint pick;  // near the corner to move
  };
  const Case cases[] = {{"first point", CDPoint(101, 101)}, {"last point (the same corner)", CDPoint(99, 99)}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    view.Store().RemoveAllStrokes();
    AddLine({CDPoint(100, 100), CDPoint(300, 100), CDPoint(300, 300), CDPoint(100, 300), CDPoint(100, 100)});
    Settle();
    Choose(30);
    EXPECT_EQ(Guide(), CString("移動する折れ点を選択してください。"));
    view.Click(k.pick.x, k.pick.y);
    EXPECT_EQ(Guide(), CString("移動先の位置を指定してください。"));
    view.Move(80, 80);
    view.Click(50, 60);
    bench.Pump();
    ASSERT_EQ(view.StrokeCount(), 1);
    const std::vector<CDPoint> pts = PointsOf(At(0));
    ASSERT_EQ(pts.size(), 5u);
    EXPECT_TRUE(Same(pts[0], CDPoint(50, 60))) << edittest::Describe(pts);
    EXPECT_TRUE(Same(pts[4], CDPoint(50, 60))) << edittest::Describe(pts);
    EXPECT_TRUE(Same(pts[1], CDPoint(300, 100)));
    EXPECT_EQ(Steps(), 1);
    EXPECT_EQ(pts[0].flag, 0) << "no capture is left in the drawing";
    EXPECT_TRUE(Selected().empty());
    view.Escape();
    bench.Pump();
  }
}

TEST_F(PointMove, AWindowMovesTheEndsInsideItByOneOffset) {
  CLine* a = AddLine({CDPoint(100, 100), CDPoint(200, 100)});
  CLine* b = AddLine({CDPoint(205, 150), CDPoint(300, 150)});
  Settle();
  bench.frame.selectMode = SELECT_RECT;
  Choose(30);
  view.Click(190, 90);  // window corners around (200, 100) and (205, 150)
  view.Move(210, 160);
  view.Click(210, 160);
  EXPECT_EQ(Guide(), CString("移動元の位置を指定してください。"));
  view.Click(200, 100);
  EXPECT_EQ(Guide(), CString("移動先の位置を指定してください。"));
  view.Move(220, 110);
  view.Click(220, 120);
  bench.Pump();
  ASSERT_EQ(view.StrokeCount(), 2);
  std::vector<CStroke*> now = {At(0), At(1)};
  EXPECT_THAT(now, ::testing::Not(::testing::Contains(a)));
  EXPECT_THAT(now, ::testing::Not(::testing::Contains(b)));
  bool sawA = false, sawB = false;
  for (CStroke* s : now) {
    const std::vector<CDPoint> p = PointsOf(s);
    if (Same(p[0], CDPoint(100, 100))) {
      sawA = true;
      EXPECT_TRUE(Same(p[1], CDPoint(220, 120))) << edittest::Describe(p);
    } else {
      sawB = true;
      EXPECT_TRUE(Same(p[0], CDPoint(225, 170))) << edittest::Describe(p);
      EXPECT_TRUE(Same(p[1], CDPoint(300, 150)));
    }
  }
  EXPECT_TRUE(sawA && sawB);
  EXPECT_EQ(Steps(), 1);
}

class CutAtPoints : public EditCommand {};

TEST_F(CutAtPoints, ThreePointsGiveFourPiecesAndAPointTwiceIsListedOnce) {
  AddLine({CDPoint(100, 100), CDPoint(500, 100)});
  Settle();
  Choose(31);
  EXPECT_EQ(Guide(), CString("分断する図形を選択してください。"));
  view.Click(300, 102);  // picks the line
  EXPECT_EQ(Guide(), CString("分断する位置を指定してください。"));
  for (double x : {200.0, 300.0, 300.0, 400.0}) {
    view.Move(x, 105);
    view.Click(x, 105);
  }
  EXPECT_EQ(static_cast<CCom31*>(Command())->GetCutPointCount(), 3);
  view.Enter();
  bench.Pump();
  ASSERT_EQ(view.StrokeCount(), 4);
  double length = 0;
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(At(i)->GetLength(), 100.0, 1e-9);
    length += At(i)->GetLength();
  }
  EXPECT_NEAR(length, 400.0, 1e-9);
  EXPECT_EQ(Steps(), 1);
  EXPECT_EQ(Guide(), CString("分断する図形を選択してください。"));
}

TEST_F(CutAtPoints, ChoosingAnotherCommandAppliesThePendingCuts) {
  AddLine({CDPoint(100, 100), CDPoint(500, 100)});
  Settle();
  Choose(31);
  view.Click(300, 100);
  view.Click(250, 100);
  Choose(21);
  ASSERT_EQ(view.StrokeCount(), 2);
}

TEST_F(CutAtPoints, ACircleCutTwiceGivesTwoArcs) {
  Add(new CArc(CDPoint(300, 300), 100));
  Settle();
  Choose(31);
  view.Click(400, 300);
  view.Click(400, 300);
  view.Click(200, 300);
  view.Enter();
  bench.Pump();
  ASSERT_EQ(view.StrokeCount(), 2);
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(At(i)->GetStrokeType(), STROKE_ARC);
    EXPECT_NEAR(At(i)->GetLength(), std::numbers::pi * 100, 1e-6);
  }
}

class CutAtCrossings : public EditCommand {};

TEST_F(CutAtCrossings, ALineCutByACircleGivesThreeSelectedPiecesAndASecondCutterCutsAgain) {
  AddLine({CDPoint(100, 300), CDPoint(500, 300)});
  CLine* apart = AddLine({CDPoint(100, 500), CDPoint(500, 500)});
  Add(new CArc(CDPoint(300, 300), 100));
  AddLine({CDPoint(150, 200), CDPoint(150, 400)});
  Settle();
  SelectAt({CDPoint(120, 300), CDPoint(120, 500)}, false);
  Choose(32);
  EXPECT_EQ(Guide(), CString("分断の相手の図形を選択してください。"));
  // The preview shows the crossings with the stroke under the cursor.
  view.Move(300, 399);
  auto* cmd = static_cast<CCom32*>(Command());
  ASSERT_EQ(cmd->GetPreview().size(), 2u);
  EXPECT_TRUE(view.Lit(200, 300));
  view.Click(300, 399);  // the circle
  bench.Pump();
  std::vector<CStroke*> sel = Selected();
  ASSERT_EQ(sel.size(), 4u) << "three pieces and the line that is not crossed";
  double sum = 0;
  for (CStroke* s : sel) sum += s->GetLength();
  EXPECT_NEAR(sum, 800.0, 1e-9);
  EXPECT_EQ(view.StrokeCount(), 2 + 4);
  EXPECT_EQ(Steps(), 1);
  EXPECT_THAT(sel, ::testing::Not(::testing::Contains(apart))) << "even the uncut line is a copy";
  view.Click(150, 250);  // the vertical line cuts the first piece again
  bench.Pump();
  sel = Selected();
  EXPECT_EQ(sel.size(), 5u);
  EXPECT_EQ(Steps(), 2);
  // A preview shown and Esc: it leaves nothing on the screen.
  view.Store().ResetSnapAll(0);
  view.Paint();
  view.Move(150, 390);
  EXPECT_FALSE(cmd->GetPreview().empty());
  view.Escape();
  bench.Pump();
  EXPECT_TRUE(Selected().empty());
  ExpectNoBandLeft();
}

TEST_F(CutAtCrossings, ATextIsNoCutter) {
  CLine* l = AddLine({CDPoint(100, 300), CDPoint(500, 300)});
  Add(new CText(CString("文字"), CDPoint(300, 350), 20.0, 20.0, 0.0, 0.0));
  Settle();
  SelectAt({CDPoint(120, 300)}, false);
  Choose(32);
  view.Click(310, 360);
  bench.Pump();
  EXPECT_EQ(view.StrokeCount(), 2);
  EXPECT_EQ(At(0), l);
  EXPECT_EQ(Steps(), 0);
}

class Trim : public EditCommand {
 protected:
  void SetUp() override {
    EditCommand::SetUp();
    line = AddLine({CDPoint(100, 100), CDPoint(400, 100)});
    AddLine({CDPoint(300, 50), CDPoint(300, 250)});  // crosses the line at x 300
    AddLine({CDPoint(500, 50), CDPoint(500, 250)});  // beyond its end
    AddLine({CDPoint(100, 200), CDPoint(400, 200)});  // parallel
    Settle();
  }
  CLine* line = nullptr;
};

TEST_F(Trim, TrimExtendAndRefusals) {
  struct Case {
    const char* name;
    CDPoint first, partner;
    bool changes;
    CDPoint start, end;
  };
  const Case cases[] = {
      {"trim, clicked left of the crossing: the left part stays", CDPoint(150, 101), CDPoint(300, 200), true,
       CDPoint(100, 100), CDPoint(300, 100)},
      {"trim, clicked right of the crossing: the right part stays", CDPoint(350, 101), CDPoint(300, 200), true,
       CDPoint(300, 100), CDPoint(400, 100)},
      {"extend: the nearer end moves", CDPoint(150, 101), CDPoint(500, 200), true, CDPoint(100, 100),
       CDPoint(500, 100)},
      {"a parallel partner is refused", CDPoint(150, 101), CDPoint(250, 201), false, CDPoint(), CDPoint()},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Choose(30);  // leaves 33, so that each case starts afresh
    Choose(33);
    EXPECT_EQ(Guide(), CString("伸縮させる直線を選択してください。"));
    view.Click(k.first.x, k.first.y);
    EXPECT_EQ(Guide(), CString("伸縮の相手の直線を選択してください。"));
    view.Move(k.partner.x, k.partner.y);
    view.Click(k.partner.x, k.partner.y);
    bench.Pump();
    ASSERT_EQ(view.StrokeCount(), 4);
    if (!k.changes) {
      EXPECT_EQ(At(0), line);
      EXPECT_EQ(Steps(), 0);
      EXPECT_EQ(Guide(), CString("伸縮の相手の直線を選択してください。")) << "still waiting for a partner";
      continue;
    }
    const std::vector<CDPoint> p = PointsOf(At(3));
    ASSERT_EQ(p.size(), 2u);
    EXPECT_TRUE(Same(p[0], k.start)) << edittest::Describe(p);
    EXPECT_TRUE(Same(p[1], k.end)) << edittest::Describe(p);
    EXPECT_EQ(Steps(), 1);
    ASSERT_TRUE(view.Store().OnUndo());
    view.Store().ClearUndoList();
    line = static_cast<CLine*>(At(0));
    view.Paint();
  }
}

TEST_F(Trim, TheLineItselfIsNoPartner) {
  Choose(33);
  view.Click(150, 101);
  view.Click(200, 100);
  bench.Pump();
  EXPECT_EQ(Steps(), 0);
  EXPECT_EQ(Guide(), CString("伸縮の相手の直線を選択してください。"));
}

TEST_F(Trim, ACurvePartnerCutsAtItsCrossingNearestTheCursor) {
  Add(new CArc(CDPoint(250, 100), 50));  // crosses the line at 200 and 300
  Settle();
  Choose(33);
  view.Click(380, 101);
  view.Move(290, 130);  // on the arc, nearer its crossing at 300
  view.Click(290, 130);
  bench.Pump();
  ASSERT_EQ(view.StrokeCount(), 5);
  const std::vector<CDPoint> p = PointsOf(At(4));
  EXPECT_TRUE(Same(p[0], CDPoint(300, 100))) << edittest::Describe(p);
  EXPECT_TRUE(Same(p[1], CDPoint(400, 100)));
}

}  // namespace
