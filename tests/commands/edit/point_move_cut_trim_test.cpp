// Commands 30 to 33 driven by clicks in paper coordinates: point move (single
// pick and window), cut at chosen points, cut at crossings with a picked
// stroke (with the crossing preview), trim and extend.
#include <gmock/gmock.h>

#include <numbers>

#include "commands/edit/com31.h"
#include "commands/edit/com32.h"
#include "edit_fixture.h"
#include "interfaces/vuxsub2/strokes/arc.h"
#include "interfaces/vuxsub2/strokes/image.h"
#include "interfaces/vuxsub2/strokes/pullout.h"
#include "interfaces/vuxsub2/strokes/text.h"

using edittest::EditCommand;
using edittest::PointsOf;
using edittest::Same;

namespace {

// Plays the editing commands for points, cuts and trimming as a user would: choose the command,
// click a stroke or point, move the cursor, click the target. The guide text is compared between
// clicks to show which phase the command is in. A changed stroke is a new object in the store, so
// tests look it up again after the command instead of using the pointer they added. Settle empties
// the undo list beforehand, so Steps() counts only what the command did. Tests that loop over
// cases have to restore the drawing and leave the command before the next round.
class PointMove : public EditCommand {};

TEST_F(PointMove, OnAClosedPolylineTheFirstAndLastPointMoveTogether) {
  struct Case {
    const char* name;
    CDPoint pick;  // near the corner to move
  };
  // Points 0 and 4 both lie at (100, 100). The picks approach that corner from opposite sides and
  // must give the same result.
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
    // A stop on the way to the target. Only the click at (50, 60) may decide where the corner ends
    // up.
    view.Move(80, 80);
    view.Click(50, 60);
    bench.Pump();
    ASSERT_EQ(view.StrokeCount(), 1);
    const std::vector<CDPoint> pts = PointsOf(At(0));
    ASSERT_EQ(pts.size(), 5u);
    // The corner lands exactly on the target, although the pick was one unit off in both
    // directions; that miss is not carried into the move.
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

// The window from (190, 90) to (210, 160) holds the end of the first line and the start of the
// second. The offset is (220, 120) - (200, 100) = (20, 20), so (205, 150) goes to (225, 170) while
// the ends outside stay.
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
  // Both lines are replaced by moved copies, so the pointers a and b must no longer be found in
  // the drawing.
  EXPECT_THAT(now, ::testing::Not(::testing::Contains(a)));
  EXPECT_THAT(now, ::testing::Not(::testing::Contains(b)));
  bool sawA = false, sawB = false;
  for (CStroke* s : now) {
    const std::vector<CDPoint> p = PointsOf(s);
    // The unmoved start (100, 100) tells which line this is, so the order in the store does not
    // matter.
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

// Pictures keep an upright rectangle: the sides through the captured corners
// follow them.  The picture spans (100, 100) to (200, 160).
class PointMovePicture : public EditCommand {
 protected:
  CImageObject* AddPicture() {
    auto* p = new CImageObject;
    p->SetLeftBottom(CDPoint(100, 100));
    p->SetRightTop(CDPoint(200, 160));
    return Add(p);
  }
  // The picture the store holds now (the moved copy).
  CImageObject* Picture() {
    // Searches by type on each call, because a move puts another object into the store and the
    // pointer from AddPicture then no longer stands for the picture shown.
    for (int i = 0; i < view.StrokeCount(); ++i)
      if (auto* p = dynamic_cast<CImageObject*>(At(i))) return p;
    return nullptr;
  }
  void ExpectCorners(const CDPoint& lb, const CDPoint& rt) {
    CImageObject* p = Picture();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(Same(p->GetLeftBottom(), lb)) << edittest::Describe({p->GetLeftBottom(), p->GetRightTop()});
    EXPECT_TRUE(Same(p->GetRightTop(), rt)) << edittest::Describe({p->GetLeftBottom(), p->GetRightTop()});
    for (int i = 0; i < 4; ++i) EXPECT_EQ(p->GetDefPoint(i)->flag, 0) << "no capture is left in the drawing";
  }
};

TEST_F(PointMovePicture, APickedCornerResizesAgainstTheOppositeOne) {
  struct Case {
    const char* name;
    CDPoint pick, target, lb, rt;
  };
  // The opposite corner stays and the picked one sets two sides. For the right bottom, the target
  // (230, 80) gives the right side x = 230 and the bottom y = 80, so the corners become (100, 80)
  // and (230, 160). In the last case the target x = 100 meets the left side; the whole move is
  // dropped, including its change in height.
  const Case cases[] = {
      {"right top", {198, 158}, {250, 200}, {100, 100}, {250, 200}},
      {"right bottom", {198, 102}, {230, 80}, {100, 80}, {230, 160}},
      {"left top", {102, 158}, {90, 170}, {90, 100}, {200, 170}},
      {"left bottom", {102, 102}, {120, 110}, {120, 110}, {200, 160}},
      {"a move leaving no width keeps the picture", {198, 158}, {100, 180}, {100, 100}, {200, 160}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    view.Store().RemoveAllStrokes();
    AddPicture();
    Settle();
    Choose(30);
    view.Click(k.pick.x, k.pick.y);
    EXPECT_EQ(Guide(), CString("移動先の位置を指定してください。"));
    // The cursor first overshoots by 5 and then goes to the target, so an offset added up from
    // move to move would show in the corners.
    view.Move(k.target.x + 5, k.target.y + 5);
    view.Move(k.target.x, k.target.y);
    view.Click(k.target.x, k.target.y);
    bench.Pump();
    ASSERT_EQ(view.StrokeCount(), 1);
    ExpectCorners(k.lb, k.rt);
    // This holds for the dropped move as well: the corners are unchanged, yet one undo step is
    // counted.
    EXPECT_EQ(Steps(), 1);
    view.Escape();
    bench.Pump();
  }
}

TEST_F(PointMovePicture, AWindowOrAPolygonOverOneSideMovesThatSide) {
  struct Case {
    const char* name;
    SelectMode mode;
    std::vector<CDPoint> fence;  // window corners, or the polygon's points
  };
  // Both fences enclose the right corners (200, 100) and (200, 160) and leave the left ones out.
  // The move by (40, 0) therefore shifts the right side to x = 240 and nothing else.
  const Case cases[] = {
      {"window", SELECT_RECT, {{190, 90}, {210, 170}}},
      {"polygon", SELECT_POLYGON, {{190, 90}, {215, 90}, {215, 175}, {185, 175}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    view.Store().RemoveAllStrokes();
    AddPicture();
    Settle();
    bench.frame.selectMode = k.mode;
    Choose(30);
    for (const CDPoint& p : k.fence) {
      view.Move(p.x, p.y);
      view.Click(p.x, p.y);
    }
    // A window is complete with its second corner, whereas a polygon can take more points and
    // needs Enter to close.
    if (k.mode == SELECT_POLYGON) view.Enter();
    EXPECT_EQ(Guide(), CString("移動元の位置を指定してください。"));
    view.Click(200, 100);
    view.Move(240, 110);
    view.Click(240, 100);
    bench.Pump();
    ASSERT_EQ(view.StrokeCount(), 1);
    ExpectCorners({100, 100}, {240, 160});
    EXPECT_EQ(Steps(), 1);
    view.Escape();
    bench.Pump();
  }
}

// A leader from (100, 100) over its bend (150, 150) to the end of its last
// segment, which carries the text: its text point moves that segment with the
// text, the tip stays.
class PointMoveLeader : public EditCommand {
 protected:
  CPulloutLine* AddLeader() {
    CLine line(std::vector<CDPoint>{{100, 100}, {150, 150}, {200, 150}});
    CText text(CString("ABC"), CDPoint(), 10.0, 10.0, 0.0, 0.0);
    return Add(new CPulloutLine(&line, &text));
  }
  // Gives null unless the leader is the only stroke, so an original left beside its moved copy
  // fails the test too.
  CPulloutLine* Leader() { return view.StrokeCount() == 1 ? dynamic_cast<CPulloutLine*>(At(0)) : nullptr; }
};

TEST_F(PointMoveLeader, ItsTextPointMovesTheLastSegmentWithTheText) {
  struct Case {
    const char* name;
    SelectMode mode;
  };
  const Case cases[] = {{"single pick", SELECT_ONE}, {"window", SELECT_RECT}, {"polygon", SELECT_POLYGON}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    view.Store().RemoveAllStrokes();
    CPulloutLine* leader = AddLeader();
    Settle();
    const int textIndex = leader->GetTextPointIndex();
    ASSERT_EQ(textIndex, 4);
    // The positions are copied as values before the command runs, since the leader they come from
    // is replaced by the move.
    const CDPoint textPoint = *leader->GetDefPoint(textIndex);
    const CDPoint end = *leader->GetLine()->GetPt(2);
    const CDPoint textOrigin = leader->GetText()->GetOri();
    bench.frame.selectMode = k.mode;
    Choose(30);
    if (k.mode == SELECT_ONE) {
      view.Click(textPoint.x + 1, textPoint.y + 1);
      // The text point moves the bend and the end together, and the cursor position is taken over
      // from the bend, not from the point that was clicked.
      EXPECT_TRUE(Same(view.Holder().GetLastPoint(), CDPoint(150, 150))) << "the cursor stands for the bend";
    } else {
      // Around the text point only (the line's points stay outside).
      const std::vector<CDPoint> fence =
          k.mode == SELECT_RECT
              ? std::vector<CDPoint>{{textPoint.x - 3, textPoint.y - 3}, {textPoint.x + 3, textPoint.y + 3}}
              : std::vector<CDPoint>{{textPoint.x - 3, textPoint.y - 3}, {textPoint.x + 3, textPoint.y - 3},
                                     {textPoint.x, textPoint.y + 3}};
      for (const CDPoint& p : fence) view.Click(p.x, p.y);
      if (k.mode == SELECT_POLYGON) view.Enter();
      // The fence only captures the point. This click gives the start of the move, which a single
      // pick does not ask for.
      view.Click(textPoint.x, textPoint.y);
    }
    view.Move(textPoint.x + 10, textPoint.y + 10);
    view.Click(textPoint.x + 30, textPoint.y + 20);
    bench.Pump();
    CPulloutLine* moved = Leader();
    ASSERT_NE(moved, nullptr);
    const CLine* line = moved->GetLine();
    ASSERT_EQ(line->GetSize(), 3);
    EXPECT_TRUE(Same(*line->GetPt(0), CDPoint(100, 100))) << "the tip stays";
    // The clicks land on whole pixels: the move is (30, 20) within one.
    const CDPoint d(line->GetPt(2)->x - end.x, line->GetPt(2)->y - end.y);
    EXPECT_NEAR(d.x, 30, 1.0);
    EXPECT_NEAR(d.y, 20, 1.0);
    // The real offset d is measured at the end of the line and may differ from (30, 20) by up to
    // one. The bend, the text and the text point must then follow by the same d within 1e-6, so
    // the last segment keeps its length and direction.
    EXPECT_TRUE(Same(*line->GetPt(1), CDPoint(150 + d.x, 150 + d.y))) << edittest::Describe(line->Points());
    EXPECT_TRUE(Same(moved->GetText()->GetOri(), CDPoint(textOrigin.x + d.x, textOrigin.y + d.y)));
    EXPECT_TRUE(Same(*moved->GetDefPoint(textIndex), CDPoint(textPoint.x + d.x, textPoint.y + d.y)));
    for (int i = 0; i < moved->GetDefPointCount(); ++i) EXPECT_EQ(moved->GetDefPoint(i)->flag, 0);
    EXPECT_EQ(Steps(), 1);
    view.Escape();
    bench.Pump();
  }
}

// The tip is the counterpart to the text point: the bend and the text keep their places and only
// the first segment changes. The tip lands on (80, 70) itself, although it was picked at (101,
// 99).
TEST_F(PointMoveLeader, ItsTipMovesAloneAndTheTextStays) {
  CPulloutLine* leader = AddLeader();
  Settle();
  const CDPoint textOrigin = leader->GetText()->GetOri();
  Choose(30);
  view.Click(101, 99);
  view.Move(90, 80);
  view.Click(80, 70);
  bench.Pump();
  CPulloutLine* moved = Leader();
  ASSERT_NE(moved, nullptr);
  EXPECT_TRUE(Same(*moved->GetLine()->GetPt(0), CDPoint(80, 70)));
  EXPECT_TRUE(Same(*moved->GetLine()->GetPt(1), CDPoint(150, 150)));
  EXPECT_TRUE(Same(moved->GetMarkPoint()->m_pt, CDPoint(80, 70))) << "the end mark follows the tip";
  EXPECT_TRUE(Same(moved->GetText()->GetOri(), textOrigin));
}

class CutAtPoints : public EditCommand {};

TEST_F(CutAtPoints, ThreePointsGiveFourPiecesAndAPointTwiceIsListedOnce) {
  AddLine({CDPoint(100, 100), CDPoint(500, 100)});
  Settle();
  Choose(31);
  EXPECT_EQ(Guide(), CString("分断する図形を選択してください。"));
  view.Click(300, 102);  // picks the line
  EXPECT_EQ(Guide(), CString("分断する位置を指定してください。"));
  // The clicks are 5 units off the line and the cuts must still fall on it. The cuts at 200, 300
  // and 400 divide the length of 400 into four pieces of 100, and the repeated 300 adds neither a
  // cut nor an empty piece.
  for (double x : {200.0, 300.0, 300.0, 400.0}) {
    view.Move(x, 105);
    view.Click(x, 105);
  }
  // Read before Enter, while the cuts are still pending in the command.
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

// No Enter is given: leaving command 31 for another one has to carry out the cuts, not drop them.
// Two strokes also show that the first click at x = 300 only picked the line, since a cut there
// would make a third.
TEST_F(CutAtPoints, ChoosingAnotherCommandAppliesThePendingCuts) {
  AddLine({CDPoint(100, 100), CDPoint(500, 100)});
  Settle();
  Choose(31);
  view.Click(300, 100);
  view.Click(250, 100);
  Choose(21);
  ASSERT_EQ(view.StrokeCount(), 2);
}

// The first click picks the circle and the second, at the same place, sets a cut. With the cut on
// the opposite side this gives two half circles; a closed figure has as many pieces as cuts, where
// an open line has one more.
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
  // Here the strokes to be cut are selected before the command is chosen, and the click after it
  // names the cutter.
  SelectAt({CDPoint(120, 300), CDPoint(120, 500)}, false);
  Choose(32);
  EXPECT_EQ(Guide(), CString("分断の相手の図形を選択してください。"));
  // The preview shows the crossings with the stroke under the cursor.
  view.Move(300, 399);
  auto* cmd = static_cast<CCom32*>(Command());
  // The circle meets the line at x = 200 and x = 400. The line at y = 500 is not reached and adds
  // no crossing.
  ASSERT_EQ(cmd->GetPreview().size(), 2u);
  EXPECT_TRUE(view.Lit(200, 300));
  view.Click(300, 399);  // the circle
  bench.Pump();
  std::vector<CStroke*> sel = Selected();
  ASSERT_EQ(sel.size(), 4u) << "three pieces and the line that is not crossed";
  double sum = 0;
  for (CStroke* s : sel) sum += s->GetLength();
  // The pieces of 100, 200 and 100 add up to the cut line's 400, and the uncut line brings another
  // 400.
  EXPECT_NEAR(sum, 800.0, 1e-9);
  EXPECT_EQ(view.StrokeCount(), 2 + 4);
  EXPECT_EQ(Steps(), 1);
  EXPECT_THAT(sel, ::testing::Not(::testing::Contains(apart))) << "even the uncut line is a copy";
  view.Click(150, 250);  // the vertical line cuts the first piece again
  bench.Pump();
  sel = Selected();
  // The cutter at x = 150 divides the piece from 100 to 200, so four selected strokes become five.
  // It ends at y = 400 and does not reach the line at y = 500.
  EXPECT_EQ(sel.size(), 5u);
  EXPECT_EQ(Steps(), 2);
  // A preview shown and Esc: it leaves nothing on the screen.
  view.Store().ResetSnapAll(0);
  view.Paint();
  view.Move(150, 390);
  // A preview has to be showing before Escape, or the comparison of the screen below would prove
  // nothing.
  EXPECT_FALSE(cmd->GetPreview().empty());
  view.Escape();
  bench.Pump();
  EXPECT_TRUE(Selected().empty());
  ExpectScreenIsARepaint();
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
  // The line is still the same object. An accepted cutter replaces even strokes it does not cross
  // by copies, so this shows that the click on the text was refused outright.
  EXPECT_EQ(At(0), l);
  EXPECT_EQ(Steps(), 0);
}

class Trim : public EditCommand {
 protected:
  // The line to be trimmed is added first and has index 0. Settle is called here, so a test that
  // adds nothing can begin with its command at once.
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
  // When trimming, the first click decides which part stays. When extending, the end nearer to the
  // partner moves, not the one nearer to the click: the click at x = 150 is close to the start,
  // yet the end goes from 400 to 500. The refused case is last and leaves the drawing as it is.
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
    // The changed line is appended after the original is taken out, so it is at index 3 behind the
    // three partners.
    const std::vector<CDPoint> p = PointsOf(At(3));
    ASSERT_EQ(p.size(), 2u);
    EXPECT_TRUE(Same(p[0], k.start)) << edittest::Describe(p);
    EXPECT_TRUE(Same(p[1], k.end)) << edittest::Describe(p);
    EXPECT_EQ(Steps(), 1);
    // The undo must come before the list is cleared, which would leave nothing to undo. Clearing
    // then lets the next case count its steps from zero.
    ASSERT_TRUE(view.Store().OnUndo());
    view.Store().ClearUndoList();
    // The undo puts the line back at index 0. The pointer is read again because the refused case
    // compares it with the stroke found there.
    line = static_cast<CLine*>(At(0));
    view.Paint();
  }
}

// The second click is on the line already picked. It is ignored: no step is made and the guide
// still asks for a partner.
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
  // (290, 130) is 40 right of and 30 above the centre, so it lies on the circle of radius 50. It
  // is about 32 from the crossing at x = 300 and about 95 from the one at x = 200.
  view.Move(290, 130);  // on the arc, nearer its crossing at 300
  view.Click(290, 130);
  bench.Pump();
  ASSERT_EQ(view.StrokeCount(), 5);
  const std::vector<CDPoint> p = PointsOf(At(4));
  // The line was clicked at x = 380, so the part right of the crossing stays. Taking the farther
  // crossing would have made it start at x = 200.
  EXPECT_TRUE(Same(p[0], CDPoint(300, 100))) << edittest::Describe(p);
  EXPECT_TRUE(Same(p[1], CDPoint(400, 100)));
}

}  // namespace
