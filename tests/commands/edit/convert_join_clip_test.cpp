// Commands 52, 56, 65, 66 and 141 on a selection made by clicks: convert to
// lines, join, break at bends, explode parts, delete outside a polygon.
#include <gmock/gmock.h>

#include <numbers>

#include "edit_fixture.h"
#include "interfaces/vuxsub2/base/layer.h"
#include "interfaces/vuxsub2/strokes/arc.h"
#include "interfaces/vuxsub2/strokes/block.h"
#include "interfaces/vuxsub2/strokes/hatch.h"
#include "interfaces/vuxsub2/strokes/spline.h"
#include "interfaces/vuxsub2/strokes/text.h"

using edittest::EditCommand;
using edittest::PointsOf;
using edittest::Same;

namespace {

// Drives editing commands through clicks on a small drawing and checks the strokes and undo steps
// they leave. A test adds its strokes and calls Settle, which empties the undo list, so Steps()
// counts what the command does. Commands that work on an existing selection are run after the
// clicks, while the others are chosen first and get their selection confirmed with Enter. Results
// are read back by index: a replaced stroke leaves its place, those behind it move up, and the new
// pieces come after them. The derived fixtures add the clipping figures first, so these hold the
// lowest indexes.
class ConvertJoinClip : public EditCommand {
 protected:
  int CountOfType(int type) {
    int n = 0;
    for (int i = 0; i < view.StrokeCount(); ++i) n += At(i)->GetStrokeType() == type;
    return n;
  }
};

// The arc is a quarter of a circle with radius 50, so it starts at (200 + 50, 200) and is 50 * pi
// / 2 = 25 * pi long.
TEST_F(ConvertJoinClip, ToLinesConvertsCurvesAndKeepsATextAsItIs) {
  Add(new CArc(CDPoint(200, 200), 50, CArc::ARC, 0.0, std::numbers::pi / 2));
  Add(new CText(CString("文字"), CDPoint(400, 400), 10.0, 10.0, 0.0, 0.0));
  Settle();
  // The first pick is on the arc at 0.7 rad, near its middle; the second is 5 units inside the
  // text from its origin.
  SelectAt({CDPoint(200 + 50 * std::cos(0.7), 200 + 50 * std::sin(0.7)), CDPoint(405, 405)}, false);
  ASSERT_EQ(Selected().size(), 2u);
  Run(52);
  bench.Pump();
  EXPECT_EQ(Command(), nullptr);
  ASSERT_EQ(view.StrokeCount(), 2);
  EXPECT_EQ(CountOfType(STROKE_LINE), 1);
  EXPECT_EQ(CountOfType(STROKE_TEXT), 1) << "a text has no line form and is not lost";
  for (int i = 0; i < 2; ++i)
    if (At(i)->GetStrokeType() == STROKE_LINE) {
      // Chords are shorter than the arc they replace, hence the tolerance. It still demands a fine
      // division: a single chord would be about 70.7 long against 78.5, and even chords need about
      // thirteen to come within 0.05.
      EXPECT_NEAR(At(i)->GetLength(), 25 * std::numbers::pi, 0.05);
      EXPECT_TRUE(Same(PointsOf(At(i)).front(), CDPoint(250, 200)));
    }
  EXPECT_EQ(Steps(), 1);
}

// Both lines end at (200, 100), so one of them has to be turned round for the join. The result may
// run either way, which is why only the middle point is compared.
TEST_F(ConvertJoinClip, JoinTwoLinesSharingAnEndAndKeepWhatJoinsNothing) {
  AddLine({CDPoint(100, 100), CDPoint(200, 100)});
  AddLine({CDPoint(200, 200), CDPoint(200, 100)});
  Add(new CArc(CDPoint(400, 400), 30));
  Settle();
  // Nothing is selected yet, so the command waits for a selection, and SelectAt has to confirm it
  // with Enter.
  Run(56);
  SelectAt({CDPoint(150, 100), CDPoint(200, 150), CDPoint(430, 400)}, true);
  EXPECT_EQ(Command(), nullptr);
  ASSERT_EQ(view.StrokeCount(), 2);
  EXPECT_EQ(CountOfType(STROKE_ARC), 1) << "a circle that joins nothing stays a circle";
  for (int i = 0; i < 2; ++i)
    if (At(i)->GetStrokeType() == STROKE_LINE) {
      const auto p = PointsOf(At(i));
      // Three points, not four: the shared end is kept once in the joined line.
      ASSERT_EQ(p.size(), 3u) << edittest::Describe(p);
      EXPECT_TRUE(Same(p[1], CDPoint(200, 100)));
    }
  EXPECT_EQ(Steps(), 1);
}

TEST_F(ConvertJoinClip, BreakAFourPointPolylineIntoThreeLinesLeavingArcsOut) {
  AddLine({CDPoint(100, 100), CDPoint(200, 100), CDPoint(200, 200), CDPoint(300, 200)});
  CArc* arc = Add(new CArc(CDPoint(400, 400), 30));
  Settle();
  SelectAt({CDPoint(150, 100), CDPoint(430, 400)}, false);
  Run(65);
  bench.Pump();
  EXPECT_EQ(Command(), nullptr);
  ASSERT_EQ(view.StrokeCount(), 4);
  EXPECT_EQ(CountOfType(STROKE_LINE), 3);
  // The arc was added second. It moves to index 0 when the polyline is taken out, and the three
  // pieces follow it. Comparing pointers shows that it is the same object and not a copy.
  EXPECT_EQ(At(0), arc) << "the arc stays where it was";
  for (int i = 1; i < 4; ++i) EXPECT_EQ(PointsOf(At(i)).size(), 2u);
  EXPECT_EQ(Steps(), 1);
}

// The part is inserted at (300, 300) with scale 2, so its line runs from (300, 300) to (320, 300)
// and its circle of radius 5 becomes one of radius 10. The exploded strokes must have this
// position and size built in, as no part is left to supply them.
TEST_F(ConvertJoinClip, AnExplodedPartLeavesItsStrokesWhereItWasDrawn) {
  CStrokeList strokes;
  strokes.AddTail(new CLine(CDPoint(0, 0), CDPoint(10, 0)));
  strokes.AddTail(new CArc(CDPoint(0, 0), 5));
  auto* block = new CBlock("部品", &strokes);
  strokes.RemoveAll();  // the part holds them now
  block->SetInsertPoint(CDPoint(300, 300));
  block->SetBlockScale(2, 2);
  Add(block);
  CLine* other = AddLine({CDPoint(100, 100), CDPoint(150, 100)});
  Settle();
  SelectAt({CDPoint(310, 300), CDPoint(120, 100)}, false);
  // Makes sure that both clicks took a stroke; otherwise the later check that the plain line is
  // deselected would prove nothing.
  ASSERT_EQ(Selected().size(), 2u);
  Run(66);
  bench.Pump();
  EXPECT_EQ(Command(), nullptr);
  ASSERT_EQ(view.StrokeCount(), 3);
  // With the part gone the plain line is first, and the exploded strokes follow at 1 and 2 in an
  // order the loop below leaves open.
  EXPECT_EQ(At(0), other);
  EXPECT_EQ(other->GetSnap(), 0) << "strokes that are no part are deselected";
  EXPECT_EQ(CountOfType(STROKE_BLOCK), 0);
  bool line = false, circle = false;
  for (int i = 1; i < 3; ++i) {
    if (At(i)->GetStrokeType() == STROKE_LINE) {
      line = true;
      EXPECT_TRUE(Same(PointsOf(At(i))[1], CDPoint(320, 300)));
    } else if (auto* c = dynamic_cast<CArc*>(At(i))) {
      circle = true;
      EXPECT_TRUE(Same(c->GetOri(), CDPoint(300, 300)));
      EXPECT_NEAR(c->GetRad(), 10.0, 1e-9);
    }
  }
  EXPECT_TRUE(line && circle);
  // One closed undo step, which brings the part back.
  EXPECT_FALSE(view.Store().HasOpenStep());
  EXPECT_EQ(Steps(), 1);
  view.Store().OnUndo();
  // The part and the plain line are back, and the two loose strokes are gone.
  ASSERT_EQ(view.StrokeCount(), 2);
  EXPECT_EQ(CountOfType(STROKE_BLOCK), 1);
}

class Clip : public ConvertJoinClip {
 protected:
  // The square is added before any stroke of a test and so has index 0. It is closed by repeating
  // its first point. Settle is left to the tests, since they add more strokes first.
  void SetUp() override {
    ConvertJoinClip::SetUp();
    polygon = AddLine({CDPoint(200, 200), CDPoint(400, 200), CDPoint(400, 400), CDPoint(200, 400), CDPoint(200, 200)});
  }
  CLine* polygon = nullptr;
};

// An open curve crossing the square: what stays inside is a curve again,
// on the curve, from the side it enters by to the side it leaves by.
TEST_F(Clip, ACurveClippedStaysACurveOnTheCurve) {
  auto* curve = Add(new CSpline({CDPoint(150, 260), CDPoint(260, 330), CDPoint(330, 280), CDPoint(450, 350)}));
  Settle();
  // A copy made before the command runs, because the curve in the store is replaced by its clipped
  // piece and the pointer must not be used afterwards.
  const CSpline original(*curve);
  Choose(141);
  // One unit above the middle of the bottom side, far from the corners and from the curve.
  SelectAt({CDPoint(300, 201)}, true);
  ASSERT_EQ(view.StrokeCount(), 2);
  auto* piece = dynamic_cast<CSpline*>(At(1));
  ASSERT_NE(piece, nullptr) << "a curve, not a polyline";
  EXPECT_EQ(piece->GetSplineType(), 0);
  std::vector<CDPoint> q;
  piece->GetCurvePoints(q);
  // Guards the loop below, which would pass without checking anything if no points came back.
  ASSERT_GT(q.size(), 10u);
  for (const CDPoint& p : q) {
    EXPECT_LE(original.GetDistance(p), 0.02) << p.x << " " << p.y;
    EXPECT_TRUE(p.x >= 200 - 1e-6 && p.x <= 400 + 1e-6) << p.x;
  }
  // The original runs from left to right, so the piece has to begin on the side x = 200 and end on
  // x = 400; a piece turned round would fail here.
  EXPECT_NEAR(q.front().x, 200, 1e-6);
  EXPECT_NEAR(q.back().x, 400, 1e-6);
}

TEST_F(Clip, OnlyTheInsideStaysHiddenLayersAndTheFigureStay) {
  AddLine({CDPoint(100, 300), CDPoint(300, 300)});  // crosses the left side
  // It crosses the left side just as the visible line does, so it would be cut to x = 200 if its
  // layer were not respected.
  CLine* hidden = AddLine({CDPoint(100, 250), CDPoint(300, 250)});
  hidden->SetProperty(PROP_LAYER, 5);
  view.GetLayerActivation()->GetLayer(5)->SetVisible(0);
  Add(new CText(CString("内"), CDPoint(300, 350), 10.0, 10.0, 0.0, 0.0));
  Add(new CText(CString("外"), CDPoint(500, 500), 10.0, 10.0, 0.0, 0.0));
  // The radius of 125 lies between half a side (100) and the distance to a corner (about 141), so
  // the circle leaves through each side and comes back in before the corner.
  Add(new CArc(CDPoint(300, 300), 125));  // crosses every side
  CLine o(std::vector<CDPoint>{{150, 150}, {250, 150}, {250, 250}, {150, 250}, {150, 150}});
  auto* hatch = new CHatch;
  ASSERT_TRUE(hatch->Create(&o, "_NORMAL_CROSS", 45.0, 5.0, 0.0));
  Add(hatch);
  Settle();
  Choose(141);
  EXPECT_EQ(Guide(),
            CString("多角形を選択してください。　多角形の外側の図形が削除されます。　（非表示レイヤは削除されません）"));
  SelectAt({CDPoint(300, 201)}, true);
  EXPECT_EQ(Command(), nullptr);
  EXPECT_EQ(Steps(), 1);
  EXPECT_EQ(At(0), polygon) << "the figure stays";
  // The visible line in front of it was replaced by a piece, so the hidden line moves from index 2
  // to 1. The loop starts at 2 to look at the remaining strokes.
  EXPECT_EQ(At(1), hidden) << "a hidden layer is not touched";
  int lines = 0, texts = 0, arcs = 0, hatches = 0;
  double arcLength = 0;
  for (int i = 2; i < view.StrokeCount(); ++i) {
    CStroke* s = At(i);
    switch (s->GetStrokeType()) {
      case STROKE_LINE: {
        ++lines;
        const auto p = PointsOf(s);
        EXPECT_TRUE(Same(p[0], CDPoint(200, 300)));
        EXPECT_TRUE(Same(p[1], CDPoint(300, 300)));
        break;
      }
      case STROKE_TEXT:
        ++texts;
        EXPECT_EQ(static_cast<CText*>(s)->GetString(), CString("内"));
        break;
      case STROKE_ARC:
        ++arcs;
        arcLength += s->GetLength();
        break;
      case STROKE_HATCH: {
        ++hatches;
        CDPoint lo, hi;
        s->GetMinMax(lo, hi);
        // The hatched square spans 150 to 250 and the polygon 200 to 400, which leaves 200 to 250
        // in both directions.
        EXPECT_TRUE(Same(lo, CDPoint(200, 200)));
        EXPECT_TRUE(Same(hi, CDPoint(250, 250)));
        break;
      }
      default: ADD_FAILURE() << "unexpected kind " << s->GetStrokeType();
    }
  }
  EXPECT_EQ(lines, 1);
  EXPECT_EQ(texts, 1) << "the text inside stays, the one outside goes";
  EXPECT_EQ(arcs, 4) << "a circle crossing every side leaves four arcs";
  // Inside the square where |x|, |y| <= 100 of the circle's r = 125.
  const double quarter = 125 * (std::asin(0.8) - std::acos(0.8));
  // In one quadrant the circle is inside between acos(0.8) = 0.6435 and asin(0.8) = 0.9273 rad, an
  // arc of about 35.5; the four together measure about 141.9.
  EXPECT_NEAR(arcLength, 4 * quarter, 1e-6);
  EXPECT_EQ(hatches, 1);
}

// Texts and parts cannot be cut: one whose reference point is outside but
// whose figure reaches into the polygon stays whole; one wholly outside goes.
TEST_F(Clip, TextsAndPartsReachingInFromOutsideStayWhole) {
  CText* text = Add(new CText(CString("外から内へ届く"), CDPoint(170, 300), 10.0, 10.0, 0.0, 0.0));
  CStrokeList strokes;
  // From the insert point at x = 170 this line reaches x = 230, which is 30 past the left side of
  // the polygon.
  strokes.AddTail(new CLine(CDPoint(0, 0), CDPoint(60, 0)));
  auto* block = new CBlock("部品", &strokes);
  strokes.RemoveAll();
  block->SetInsertPoint(CDPoint(170, 250));
  Add(block);
  Add(new CText(CString("外"), CDPoint(100, 100), 10.0, 10.0, 0.0, 0.0));
  Settle();
  CDPoint lo, hi;
  ASSERT_TRUE(text->GetMinMax(lo, hi));
  // The width of a text comes from measuring it, so the setup is checked first: a text ending
  // before x = 200 would be wholly outside and rightly deleted.
  ASSERT_GT(hi.x, 200) << "the text reaches into the polygon";
  Choose(141);
  SelectAt({CDPoint(300, 201)}, true);
  EXPECT_EQ(Command(), nullptr);
  EXPECT_EQ(Steps(), 1);
  ASSERT_EQ(view.StrokeCount(), 3);
  EXPECT_EQ(At(0), polygon);
  int texts = 0, parts = 0;
  for (int i = 1; i < view.StrokeCount(); ++i) {
    if (auto* t = dynamic_cast<CText*>(At(i))) {
      ++texts;
      EXPECT_EQ(t->GetString(), CString("外から内へ届く"));
      EXPECT_TRUE(Same(t->GetOri(), CDPoint(170, 300)));
    } else if (auto* b = dynamic_cast<CBlock*>(At(i))) {
      ++parts;
      EXPECT_TRUE(Same(b->GetInsertPoint(), CDPoint(170, 250)));
    }
  }
  EXPECT_EQ(texts, 1);
  EXPECT_EQ(parts, 1);
}

// The picked line is open and bounds no area. The command must refuse it without an undo step and
// keep waiting, until Escape ends it.
TEST_F(Clip, WithoutAClosedFigureNothingIsDeletedAndTheCommandStays) {
  AddLine({CDPoint(100, 100), CDPoint(150, 100)});
  Settle();
  Choose(141);
  SelectAt({CDPoint(120, 100)}, true);
  ASSERT_NE(Command(), nullptr);
  EXPECT_EQ(view.StrokeCount(), 2);
  EXPECT_EQ(Steps(), 0);
  view.Escape();
  bench.Pump();
  EXPECT_EQ(Command(), nullptr);
}

// Four rectangles framing an empty middle: their union is a square ring
// (100..500 with a hole 200..400), the hole being outside.
class ClipRing : public ConvertJoinClip {
 protected:
  // The frames touch along their edges without overlapping, and none of them encloses the middle.
  // The hole appears only when they are taken together. They hold the indexes 0 to 3.
  void SetUp() override {
    ConvertJoinClip::SetUp();
    auto rect = [&](double x0, double y0, double x1, double y1) {
      AddLine({CDPoint(x0, y0), CDPoint(x1, y0), CDPoint(x1, y1), CDPoint(x0, y1), CDPoint(x0, y0)});
    };
    rect(100, 100, 500, 200);
    rect(100, 400, 500, 500);
    rect(100, 200, 200, 400);
    rect(400, 200, 500, 400);
  }
  // Each frame picked on a side no other frame shares.
  void SelectFrameAndClip() {
    Choose(141);
    SelectAt({CDPoint(300, 100), CDPoint(300, 500), CDPoint(100, 300), CDPoint(500, 300)}, true);
    EXPECT_EQ(Command(), nullptr);
    EXPECT_EQ(Steps(), 1);
  }
};

// The line from x = 0 to 600 keeps 100..200 and 400..500. It loses its two outer ends and the
// stretch from 200 to 400 over the hole.
TEST_F(ClipRing, WhatLiesInTheHoleOfTheUnionIsOutside) {
  Add(new CLine(CDPoint(0, 300), CDPoint(600, 300)));  // across the whole ring
  Add(new CText(CString("穴"), CDPoint(300, 300), 10.0, 10.0, 0.0, 0.0));
  Add(new CText(CString("環"), CDPoint(300, 150), 10.0, 10.0, 0.0, 0.0));
  Add(new CArc(CDPoint(300, 300), 50));   // wholly in the hole
  Add(new CArc(CDPoint(300, 300), 120));  // in and out of the hole
  Settle();
  SelectFrameAndClip();
  int lines = 0, texts = 0, arcs = 0;
  double lineLength = 0, arcLength = 0;
  for (int i = 4; i < view.StrokeCount(); ++i) {
    CStroke* s = At(i);
    switch (s->GetStrokeType()) {
      case STROKE_LINE: {
        ++lines;
        lineLength += s->GetLength();
        const auto p = PointsOf(s);
        ASSERT_EQ(p.size(), 2u);
        // Sorting the two ends lets a piece run in either direction.
        const double x0 = std::min(p[0].x, p[1].x), x1 = std::max(p[0].x, p[1].x);
        EXPECT_TRUE((std::abs(x0 - 100) < 1e-9 && std::abs(x1 - 200) < 1e-9) ||
                    (std::abs(x0 - 400) < 1e-9 && std::abs(x1 - 500) < 1e-9))
            << edittest::Describe(p);
        break;
      }
      case STROKE_TEXT:
        ++texts;
        EXPECT_EQ(static_cast<CText*>(s)->GetString(), CString("環"));
        break;
      case STROKE_ARC:
        ++arcs;
        arcLength += s->GetLength();
        break;
      default: ADD_FAILURE() << "unexpected kind " << s->GetStrokeType();
    }
  }
  EXPECT_EQ(lines, 2) << "the line keeps its two pieces in the ring";
  EXPECT_NEAR(lineLength, 200.0, 1e-9 * 200.0);
  EXPECT_EQ(texts, 1) << "the text in the hole goes, the one in the ring stays";
  EXPECT_EQ(arcs, 4) << "the small circle in the hole goes; the large one keeps its four parts in the ring";
  // The parts of r = 120 beyond the hole's sides at 100 from the centre.
  const double expected = 4 * 120 * 2 * std::acos(100.0 / 120.0);
  // Half the angle of one part is acos(100 / 120) = 0.5857 rad, so a part is about 140.6 long and
  // the four make about 562.3.
  EXPECT_NEAR(arcLength, expected, 1e-6);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(At(i)->GetStrokeType(), STROKE_LINE) << "the frames stay";
}

// The squares are 10 apart and the text starts in the first and ends in the second. Clipping to
// one figure after the other could keep it twice; the count of 3 allows the two squares and a
// single text.
TEST_F(ConvertJoinClip, ATextReachingIntoTwoSeparateFiguresIsKeptOnce) {
  AddLine({CDPoint(200, 200), CDPoint(300, 200), CDPoint(300, 300), CDPoint(200, 300), CDPoint(200, 200)});
  AddLine({CDPoint(310, 200), CDPoint(410, 200), CDPoint(410, 300), CDPoint(310, 300), CDPoint(310, 200)});
  Add(new CText(CString("二つの枠"), CDPoint(290, 250), 10.0, 10.0, 0.0, 0.0));  // reaches x = 330
  Settle();
  Choose(141);
  SelectAt({CDPoint(250, 200), CDPoint(360, 200)}, true);
  EXPECT_EQ(Command(), nullptr);
  EXPECT_EQ(view.StrokeCount(), 3);
  EXPECT_EQ(CountOfType(STROKE_TEXT), 1);
}

// The figure returns to its first point, but its points all lie on y = 100, so it has no inside.
// Taking everything as outside would delete the other line and the text, which are there to show
// that this does not happen.
TEST_F(ConvertJoinClip, AClosedFigureWithoutAreaDeletesNothing) {
  AddLine({CDPoint(100, 100), CDPoint(200, 100), CDPoint(300, 100), CDPoint(100, 100)});
  AddLine({CDPoint(100, 300), CDPoint(150, 300)});
  Add(new CText(CString("外"), CDPoint(400, 400), 10.0, 10.0, 0.0, 0.0));
  Settle();
  Choose(141);
  SelectAt({CDPoint(250, 100)}, true);
  ASSERT_NE(Command(), nullptr) << "nothing to clip to: the command stays";
  EXPECT_EQ(view.StrokeCount(), 3);
  EXPECT_EQ(Steps(), 0);
  view.Escape();
  bench.Pump();
}

}  // namespace
