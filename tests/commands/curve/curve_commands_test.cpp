// The curve and ellipse commands (7, 8, 144, 15, 16, 17) driven the way a
// user draws: clicks and typed points in paper coordinates, Enter, Esc and
// Ctrl+W; then the strokes in the store, the undo record and the screen.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "commands/curve/com07.h"
#include "interfaces/vuxsub2/base/geom.h"
#include "interfaces/vuxsub2/strokes/ellipse.h"
#include "interfaces/vuxsub2/strokes/spline.h"
#include "tests/commands/curve/curve_fixture.h"

namespace {

// Drives the curve and ellipse commands and reads the strokes back from the store. Curves are
// compared point by point with the clicked positions, exactly, because a click is expected to
// arrive unchanged; ellipses are compared within a tolerance by centre, semi-axes and angles. The
// rules differ on the point that follows the cursor: an open curve leaves it out at Enter, a
// closed one takes it as its last. PointsOf turns a null line into an empty list, so callers that
// must tell the two apart check for null first.
std::vector<CDPoint> PointsOf(const CLine* line) {
  return line ? line->Points().ToVector() : std::vector<CDPoint>();
}

// Exact equality and the same order are demanded. A failed ASSERT returns from this helper alone
// and the calling test runs on, which is why the null check comes before the points are read.
void ExpectPoints(const CLine* line, const std::vector<CDPoint>& expected) {
  ASSERT_NE(line, nullptr);
  const std::vector<CDPoint> got = PointsOf(line);
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].x, expected[i].x) << i;
    EXPECT_EQ(got[i].y, expected[i].y) << i;
  }
}

class CurveCommand : public curvetest::CommandTest {};

const CDPoint A(100, 100), B(200, 150), C(300, 100), D(250, 250);

// ---------------------------------------------------------------- commands 7, 144

TEST_F(CurveCommand, OpenCurvesNeedThreePoints) {
  // A case is a run of clicks, a number of Ctrl+W and an Enter. Two clicks with the cursor
  // elsewhere give nothing, so the floating point does not count as the third.
  struct Case {
    const char* name;
    int number;
    std::vector<CDPoint> clicks;
    int backs;
    std::vector<CDPoint> expected;  // empty: nothing handed over
  } cases[] = {
      {"spline: three clicks and Enter", 7, {A, B, C}, 0, {A, B, C}},
      {"spline: two clicks and Enter give nothing", 7, {A, B}, 0, {}},
      {"spline: a click on the last point adds nothing", 7, {A, B, B, C}, 0, {A, B, C}},
      {"spline: A, B, C, Ctrl+W, Enter give nothing", 7, {A, B, C}, 1, {}},
      {"spline: A, B, C, D, Ctrl+W, Enter", 7, {A, B, C, D}, 1, {A, B, C}},
      {"spline: Ctrl+W down to nothing", 7, {A}, 2, {}},
      {"Bezier: four control points", 144, {A, B, C, D}, 0, {A, B, C, D}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view.Store().RemoveAllStrokes();
    view.Paint();
    Choose(c.number);
    for (const CDPoint& p : c.clicks) view.Click(p.x, p.y);
    // Neither cursor position is in an expected list, so a floating point that slipped into the
    // curve would show as an extra point.
    view.Move(180, 300);
    for (int i = 0; i < c.backs; ++i) view.BackPoint();
    view.Move(170, 310);
    view.Enter();
    bench.Pump();
    if (c.expected.empty()) {
      EXPECT_EQ(view.StrokeCount(), 0);
    } else {
      ASSERT_EQ(view.StrokeCount(), 1);
      auto* curve = Added<CSpline>(0);
      ASSERT_NE(curve, nullptr);
      EXPECT_EQ(curve->GetSplineType(), c.number == 144 ? 2 : 0);
      ExpectPoints(curve, c.expected);
      EXPECT_TRUE(view.Lit(c.expected[0].x, c.expected[0].y));
    }
    ExpectScreenIsARepaint();
    EXPECT_NE(Command(), nullptr) << "the command stays";
    EXPECT_EQ(Command()->GetEnBack(), 0);
    // Without this the next case with the same number would end the running command instead of
    // starting a new one.
    bench.Choose(c.number);  // chosen again: ends it
  }
}

TEST_F(CurveCommand, OpenCurveGuidesUndoAndEscape) {
  Choose(7);
  EXPECT_EQ(bench.frame.Guide(), CString("曲線の開始位置を指定してください。"));
  view.Click(A.x, A.y);
  EXPECT_EQ(bench.frame.Guide(), CString("曲線の制御点を指定してください。"));
  view.Click(B.x, B.y);
  view.Click(C.x, C.y);
  view.Enter();
  ASSERT_EQ(view.StrokeCount(), 1);
  ASSERT_TRUE(view.Store().OnUndo());
  EXPECT_EQ(view.StrokeCount(), 0);
  ASSERT_TRUE(view.Store().OnRedo());
  for (int clicks = 0; clicks <= 3; ++clicks) {
    SCOPED_TRACE(clicks);
    if (!Command()) Choose(144);
    const CDPoint pts[] = {A, B, C};
    // Three clicks are enough for a curve, so the last round shows that Esc drops even one that
    // Enter would have accepted.
    for (int i = 0; i < clicks; ++i) view.Click(pts[i].x, pts[i].y);
    view.Move(150, 250);
    ExpectEscapeLeavesNothing(1);
  }
  Choose(144);
  EXPECT_EQ(Guide(), CString("曲線の開始点を指定してください"));
  EXPECT_EQ(Command()->GetComCaption(), CString("ベジエ曲線を追加"));
}

// ---------------------------------------------------------------- command 8

TEST_F(CurveCommand, ClosedCurveTakesTheFloatingPointAsItsLast) {
  Choose(8);
  view.Click(A.x, A.y);
  view.Click(B.x, B.y);
  view.Click(C.x, C.y);
  view.Move(D.x, D.y);
  view.Enter();
  ASSERT_EQ(view.StrokeCount(), 1);
  auto* curve = Added<CClosedSpline>(0);
  ASSERT_NE(curve, nullptr);
  ExpectPoints(curve, {A, B, C, D});
  EXPECT_TRUE(curve->IsPolygon());
  ExpectScreenIsARepaint();
}

TEST_F(CurveCommand, ClosedCurveDropsAFloatingPointOnTheLastFixedOne) {
  Choose(8);
  view.Click(A.x, A.y);
  view.Click(B.x, B.y);
  view.Click(C.x, C.y);  // the floating point stays on C
  // Enter without a move: kept as it is, the floating point would give A, B, C, C.
  view.Enter();
  ASSERT_EQ(view.StrokeCount(), 1);
  ExpectPoints(Added<CClosedSpline>(0), {A, B, C});
  ExpectScreenIsARepaint();
}

TEST_F(CurveCommand, ClosedCurveCtrlWLetsTheLastFixedPointFloat) {
  Choose(8);
  view.Click(A.x, A.y);
  view.Click(B.x, B.y);
  view.Click(C.x, C.y);
  view.Move(D.x, D.y);
  view.BackPoint();
  // The pointer is borrowed from the command's unfinished stroke. It is used until Enter, after
  // which the result is read from the store.
  auto* curve = dynamic_cast<CLine*>(Command()->m_pStroke.get());
  // While it is drawn the stroke carries its first point again at the end. Ctrl+W has dropped the
  // floating D, and C now floats in its place.
  ExpectPoints(curve, {A, B, C, A});
  view.Move(D.x, D.y);
  ExpectPoints(curve, {A, B, D, A});
  view.Move(A.x, A.y);  // onto the first point: the floating point keeps its place
  ExpectPoints(curve, {A, B, D, A});
  // Fixes the floating point at C; the cursor then carries a new one, which Enter takes at (280,
  // 300). The closing A is not among the stored points.
  view.Click(C.x, C.y);
  view.Move(280, 300);
  view.Enter();
  ASSERT_EQ(view.StrokeCount(), 1);
  ExpectPoints(Added<CClosedSpline>(0), {A, B, C, CDPoint(280, 300)});
  ExpectScreenIsARepaint();
  for (int clicks = 0; clicks <= 3; ++clicks) {
    SCOPED_TRACE(clicks);
    if (!Command()) Choose(8);
    const CDPoint pts[] = {A, B, C};
    for (int i = 0; i < clicks; ++i) view.Click(pts[i].x, pts[i].y);
    view.Move(150, 250);
    ExpectEscapeLeavesNothing(1);
  }
}

// ---------------------------------------------------------------- commands 15, 16, 17

class EllipseCommand : public curvetest::CommandTest {
 protected:
  CEllipse* EllipseAt(int i) { return Added<CEllipse>(i); }
};

TEST_F(EllipseCommand, Com15DiameterAndWidth) {
  Choose(15);
  EXPECT_EQ(Guide(), CString("楕円の通過点を指定してください。"));
  TypePoint(0, 0);
  EXPECT_EQ(Guide(), CString("楕円の直径を指定してください。"));
  TypePoint(10, 0);
  EXPECT_EQ(Guide(), CString("楕円の幅を指定してください。"));
  view.Move(5, 3);
  // Just the button press is sent, without a release, and it has to finish the ellipse. The cursor
  // is 3 from the centre (5, 0), which gives the second semi-axis.
  view.Holder().OnLButtonDown(view.ToClient(5, 3));
  ASSERT_EQ(view.StrokeCount(), 1);
  CEllipse* e = EllipseAt(0);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->IsArc(), 0);
  EXPECT_NEAR(e->GetOri().x, 5, 1e-12);
  EXPECT_NEAR(e->GetOri().y, 0, 1e-12);
  EXPECT_NEAR(e->m_dRx, 5, 1e-12);
  EXPECT_NEAR(e->m_dRy, 3, 1e-12);
  EXPECT_NEAR(e->GetAngleO(), 0, 1e-12) << "the first axis runs toward (10, 0)";
  ASSERT_TRUE(view.Store().OnUndo());
  EXPECT_EQ(view.StrokeCount(), 0);
}

TEST_F(EllipseCommand, Com15RefusesZeroAndNearZeroSemiAxes) {
  Choose(15);
  view.Click(200, 200);
  view.Click(200, 200);          // the diameter's ends coincide
  TypePoint(200.00001, 200);     // a semi-axis of 0.000005
  EXPECT_EQ(Command()->m_nCT, 1);
  view.Click(300, 260);
  EXPECT_EQ(Command()->m_nCT, 2);
  // On the first axis (through the centre (250, 230) toward (300, 260)) the
  // width is zero.
  view.Click(275, 245);
  EXPECT_EQ(view.StrokeCount(), 0);
  // From the centre this is (-30, 50), at right angles to the first axis (100, 60) since -3000 +
  // 3000 = 0. Its length, about 58.31, is the second semi-axis.
  view.Click(250 - 30, 230 + 50);
  ASSERT_EQ(view.StrokeCount(), 1);
  EXPECT_NEAR(EllipseAt(0)->m_dRy, Hypot(30, 50), 1e-9);
  ExpectScreenIsARepaint();
  for (int clicks = 0; clicks <= 2; ++clicks) {
    SCOPED_TRACE(clicks);
    const CDPoint pts[] = {CDPoint(100, 100), CDPoint(200, 100)};
    for (int i = 0; i < clicks; ++i) view.Click(pts[i].x, pts[i].y);
    view.Move(150, 140);
    view.BackPoint();
    ExpectEscapeLeavesNothing(1);
    Choose(15);
  }
}

TEST_F(EllipseCommand, Com16ArcWithStartAndEndAngle) {
  Choose(16);
  view.Click(100, 100);
  EXPECT_EQ(Guide(), CString("楕円弧の直径を指定してください。"));
  view.Click(200, 100);
  view.Click(150, 130);
  EXPECT_EQ(Guide(), CString("楕円弧の開始角を指定してください。"));
  const CDPoint last = view.Holder().GetLastPoint();
  EXPECT_EQ(last.x, 150.0);
  EXPECT_EQ(last.y, 100.0) << "relative input refers to the centre";
  view.Click(250, 100);  // start: parameter 0
  EXPECT_EQ(Guide(), CString("楕円弧の終了角を指定してください。"));
  // Another distance but the same direction from the centre (150, 100), so the sweep would be
  // zero.
  view.Click(260, 100);  // the same angle: not finished
  EXPECT_EQ(view.StrokeCount(), 0);
  // The click gives the direction alone: the arc ends on the ellipse at (150, 130), 30 above the
  // centre, not at the clicked point 100 above.
  view.Click(150, 200);  // end: parameter pi / 2
  ASSERT_EQ(view.StrokeCount(), 1);
  CEllipse* e = EllipseAt(0);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->IsArc(), 1);
  EXPECT_NEAR(e->m_dRx, 50, 1e-12);
  EXPECT_NEAR(e->m_dRy, 30, 1e-12);
  EXPECT_NEAR(e->GetAngleS(), 0, 1e-12);
  EXPECT_NEAR(e->GetAngleE(), std::acos(0.0), 1e-9);
  EXPECT_NEAR(e->GetEndPoint().x, 150, 1e-9);
  EXPECT_NEAR(e->GetEndPoint().y, 130, 1e-9);
  ExpectScreenIsARepaint();
  for (int clicks = 0; clicks <= 4; ++clicks) {
    SCOPED_TRACE(clicks);
    if (!Command()) Choose(16);
    const CDPoint pts[] = {CDPoint(100, 300), CDPoint(200, 300), CDPoint(150, 330), CDPoint(250, 300)};
    for (int i = 0; i < clicks; ++i) view.Click(pts[i].x, pts[i].y);
    view.Move(150, 380);
    ExpectEscapeLeavesNothing(1);
  }
}

TEST_F(EllipseCommand, Com17QuarterFromStartToEnd) {
  Choose(17);
  EXPECT_EQ(Guide(), CString("1/4楕円弧の開始点を指定してください。"));
  view.Click(100, 100);
  EXPECT_EQ(Guide(), CString("1/4楕円弧の終了点を指定してください。"));
  view.Click(100, 100);       // the first point again: ignored
  // A quarter needs an extent both ways: here it is 60 across and 0 up, and the typed point leaves
  // a height of 0.000001.
  view.Click(160, 100);       // no height: no quarter
  TypePoint(160, 100.000001);  // a near-zero semi-axis
  EXPECT_EQ(view.StrokeCount(), 0);
  view.Move(160, 140);
  view.Click(160, 140);
  ASSERT_EQ(view.StrokeCount(), 1);
  CEllipse* e = EllipseAt(0);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->IsArc(), 1);
  EXPECT_NEAR(e->GetStartPoint().x, 100, 1e-9);
  EXPECT_NEAR(e->GetStartPoint().y, 100, 1e-9);
  EXPECT_NEAR(e->GetEndPoint().x, 160, 1e-9);
  EXPECT_NEAR(e->GetEndPoint().y, 140, 1e-9);
  EXPECT_NEAR(e->GetSweep(), std::acos(0.0), 1e-9);
  ExpectScreenIsARepaint();
  view.Click(300, 300);
  view.Move(350, 330);
  ExpectEscapeLeavesNothing(1);
}

}  // namespace
