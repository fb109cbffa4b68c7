// The circle and arc commands (9 to 14) driven the way a user draws: clicks
// and typed values in paper coordinates, Enter, Esc and Ctrl+W; then the
// arcs in the store, the undo record and the screen (after every figure it
// is what a repaint shows).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "commands/curve/com14.h"
#include "interfaces/vuxsub2/base/geom.h"
#include "interfaces/vuxsub2/strokes/arc.h"
#include "tests/commands/curve/curve_fixture.h"

using curvetest::Near;

namespace {

// Draws circles and arcs through the view and compares what lands in the store with geometry
// worked out by hand. A test chooses a command by number, feeds it clicks, cursor moves and typed
// values, and reads the result back by its index in the store, so lines added beforehand shift the
// index of the new arc. The running command is shared by the steps of a test: it outlives a
// finished figure, and Esc ends it. ExpectCircle stops on a null arc, which stands for a missing
// stroke as well as one of another type.
class CircleCommand : public curvetest::CommandTest {
 protected:
  CArc* ArcAt(int i) { return Added<CArc>(i); }
  void ExpectCircle(int i, CDPoint centre, double radius, int kind = CArc::CIRCLE) {
    CArc* arc = ArcAt(i);
    ASSERT_NE(arc, nullptr);
    EXPECT_NEAR(arc->GetOri().x, centre.x, 1e-9);
    EXPECT_NEAR(arc->GetOri().y, centre.y, 1e-9);
    EXPECT_NEAR(arc->GetRad(), radius, 1e-9);
    EXPECT_EQ(arc->GetKind(), kind);
  }
};

// ---------------------------------------------------------------- command 10

TEST_F(CircleCommand, Com10CentreAndRadiusByClicksOrTyped) {
  Choose(10);
  EXPECT_EQ(bench.frame.Guide(), CString("円の中心を指定してください。"));
  ASSERT_NE(Window(), nullptr);
  EXPECT_FALSE(Window()->IsWindowVisible());
  view.Click(200, 200);
  EXPECT_EQ(bench.frame.Guide(), CString("円の半径を指定してください。"));
  EXPECT_TRUE(Window()->IsWindowVisible());
  EXPECT_EQ(Window()->GetValCaption(), CString("半径"));
  view.Move(230, 200);
  // (200, 230) is the top of a circle of radius 30 round (200, 200). The cursor is at (230, 200),
  // so a lit pixel here comes from the circle and not from something drawn at the cursor.
  EXPECT_TRUE(view.Lit(200, 230)) << "the band circle follows the cursor";
  EXPECT_EQ(Window()->GetDlgItemText(CSizeInput1::IDC_VALUE), CString("30"));
  view.Move(240, 200);
  EXPECT_FALSE(view.Lit(200, 230)) << "the old band is erased";
  view.Click(240, 200);
  bench.Pump();
  ASSERT_EQ(view.StrokeCount(), 1);
  ExpectCircle(0, CDPoint(200, 200), 40);
  EXPECT_FALSE(Window()->IsWindowVisible());
  EXPECT_TRUE(view.Lit(200, 240));
  ExpectScreenIsARepaint();
  EXPECT_NE(Command(), nullptr) << "the command stays";
  EXPECT_EQ(bench.frame.Guide(), CString("円の中心を指定してください。"));

  // Typed 25 after the centre: the circle at once, without a second click.
  view.Click(400, 300);
  // The cursor rests about 70.7 from the centre, so the radius of 25 expected below can come only
  // from the typed value and not from the band.
  view.Move(450, 350);
  Type("25", 2);
  ASSERT_EQ(view.StrokeCount(), 2);
  ExpectCircle(1, CDPoint(400, 300), 25);
  ExpectScreenIsARepaint();
  // One undo step per circle.
  ASSERT_TRUE(view.Store().OnUndo());
  EXPECT_EQ(view.StrokeCount(), 1);
}

// The limit itself is refused: 0.00001 is among the rejected values, and so is a small negative
// one. After a refusal the centre stays fixed and the guide still asks for a radius, so the next
// good value finishes the circle round (200, 200).
TEST_F(CircleCommand, Com10RefusesRadiiOfAHundredThousandthOrLess) {
  Choose(10);
  view.Click(200, 200);
  view.Click(200, 200);  // on the centre
  EXPECT_EQ(view.StrokeCount(), 0);
  EXPECT_EQ(Guide(), CString("円の半径を指定してください。"));
  for (const char* typed : {"0", "0.00001", "-0.000001"}) {
    SCOPED_TRACE(typed);
    Type(typed, 2);
    EXPECT_EQ(view.StrokeCount(), 0);
    EXPECT_TRUE(Window()->IsWindowVisible()) << "the window waits for another radius";
  }
  Type("1000", 0);  // real mm at 1:1
  ASSERT_EQ(view.StrokeCount(), 1);
  ExpectCircle(0, CDPoint(200, 200), 1000);
}

TEST_F(CircleCommand, Com10EscapeAndCtrlWAtEveryStep) {
  // With 0 clicks the centre is still open, with 1 it is fixed and a band circle follows the
  // cursor. These are the two states in which the command can be left before a circle exists.
  for (int clicks = 0; clicks <= 1; ++clicks) {
    SCOPED_TRACE(clicks);
    Choose(10);
    if (clicks) view.Click(200, 200);
    view.Move(260, 230);
    view.BackPoint();  // nothing to take back: no change
    EXPECT_EQ(Command()->GetEnBack(), 0);
    ExpectEscapeLeavesNothing(0);
    EXPECT_EQ(view.LitPixelCount(), 0);
  }
  // Ctrl+R chooses the last command again.
  view.SendCommand(ID_COMMAND_REPEAT);
  bench.Pump();
  ASSERT_NE(Command(), nullptr);
  EXPECT_EQ(Command()->GetComCaption(), CString("円"));
}

// ---------------------------------------------------------------- command 11

TEST_F(CircleCommand, Com11ArcThroughThreePointsKeepsItsEnds) {
  struct Case {
    const char* name;
    CDPoint pass;
  } cases[] = {{"passing above", CDPoint(150, 150)}, {"passing below", CDPoint(150, 50)}};
  // Both cases lie on the circle round (150, 100) with radius 50. The ends are the same, and the
  // third point decides between the upper half, with its middle at (150, 150), and the lower one,
  // at (150, 50).
  Choose(11);
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Guide(), CString("円弧の通過点を指定してください。"));
    view.Click(100, 100);
    // If the repeated click counted as the second point, the click on (200, 100) would already be
    // taken as the third.
    view.Click(100, 100);  // the same point again: ignored
    view.Click(200, 100);
    view.Move(150, 100);   // on one line with the ends: no arc drawn
    // Three points on one line have no circle through them. The two ends survive the refusal, so
    // the next click still completes this arc.
    view.Click(150, 100);  // refused
    EXPECT_EQ(view.StrokeCount(), n);
    view.Click(c.pass.x, c.pass.y);
    ASSERT_EQ(view.StrokeCount(), ++n);
    CArc* arc = ArcAt(n - 1);
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(arc->GetKind(), CArc::ARC);
    // Arcs run counter-clockwise: A and B are its two ends in the order
    // that makes the arc pass the third point.
    const double lo = std::min(arc->GetStartPoint().x, arc->GetEndPoint().x);
    const double hi = std::max(arc->GetStartPoint().x, arc->GetEndPoint().x);
    EXPECT_NEAR(lo, 100, 1e-9);
    EXPECT_NEAR(hi, 200, 1e-9);
    EXPECT_NEAR(arc->GetStartPoint().y, 100, 1e-9);
    EXPECT_NEAR(arc->GetEndPoint().y, 100, 1e-9);
    EXPECT_NEAR(arc->GetRad(), 50, 1e-9);
    EXPECT_NEAR(arc->GetMidPoint().y, c.pass.y, 1e-9) << "through the third point";
    ExpectScreenIsARepaint();
  }
  view.Click(100, 100);
  view.Click(200, 100);
  view.Move(150, 170);
  ExpectEscapeLeavesNothing(2);
}

// ---------------------------------------------------------------- command 12

TEST_F(CircleCommand, Com12CircleOnADiameter) {
  Choose(12);
  EXPECT_EQ(Guide(), CString("円の直径を指定してください。"));
  view.Click(100, 100);
  view.Move(200, 100);
  EXPECT_TRUE(view.Lit(150, 150));
  view.Click(100, 100);  // no diameter: ignored
  view.Click(160, 100);
  ASSERT_EQ(view.StrokeCount(), 1);
  // Centre and radius are the middle and half the length of the diameter: (100 + 160) / 2 = 130
  // and 60 / 2 = 30.
  ExpectCircle(0, CDPoint(130, 100), 30);
  ExpectScreenIsARepaint();
  view.Click(300, 300);
  view.Move(320, 300);
  view.Enter();  // before the second end: nothing
  EXPECT_EQ(view.StrokeCount(), 1);
  ExpectScreenIsARepaint();
}

// ---------------------------------------------------------------- command 13

TEST_F(CircleCommand, Com13TypedRadiusAndAngles) {
  Choose(13);
  EXPECT_EQ(Guide(), CString("円弧の中心を指定してください。"));
  TypePoint(0, 0);
  EXPECT_EQ(Guide(), CString("円弧の半径を指定してください。"));
  EXPECT_EQ(Window()->GetValCaption(), CString("半径"));
  Type("10", 2);
  EXPECT_EQ(Guide(), CString("円弧の開始角度を指定してください。"));
  EXPECT_EQ(Window()->GetValCaption(), CString("開始角度"));
  EXPECT_TRUE(Window()->IsWindowVisible());
  EXPECT_EQ(view.Holder().GetLastPoint().x, 0.0) << "relative input refers to the centre";
  Type("90");
  EXPECT_EQ(Window()->GetValCaption(), CString("終了角度"));
  Type("180");
  ASSERT_EQ(view.StrokeCount(), 1);
  CArc* arc = ArcAt(0);
  ASSERT_NE(arc, nullptr);
  EXPECT_EQ(arc->GetKind(), CArc::ARC);
  EXPECT_NEAR(arc->GetRad(), 10, 1e-9);
  EXPECT_NEAR(arc->GetStartPoint().x, 0, 1e-7);
  EXPECT_NEAR(arc->GetStartPoint().y, 10, 1e-7);
  EXPECT_NEAR(arc->GetEndPoint().x, -10, 1e-7);
  EXPECT_NEAR(arc->GetEndPoint().y, 0, 1e-7);
  EXPECT_FALSE(Window()->IsWindowVisible());
  ExpectScreenIsARepaint();
}

TEST_F(CircleCommand, Com13ClicksRefusedOnTheCentreAndEscapeAtEveryStep) {
  Choose(13);
  view.Click(300, 300);
  view.Click(300, 300);  // radius 0
  EXPECT_EQ(Guide(), CString("円弧の半径を指定してください。"));
  Type("0.00001", 2);
  EXPECT_EQ(Guide(), CString("円弧の半径を指定してください。"));
  view.Move(350, 300);
  view.Click(350, 300);
  view.Click(300, 300);  // start angle on the centre
  EXPECT_EQ(Guide(), CString("円弧の開始角度を指定してください。"));
  view.Move(300, 380);
  view.Click(300, 380);  // start 90 degrees
  view.Move(250, 300);
  // The probe lies at 135 degrees, about (264.6, 335.4), halfway along the band arc from the fixed
  // start at 90 degrees to the cursor at 180.
  EXPECT_TRUE(view.Lit(300 - 50 * std::cos(kPai / 4), 300 + 50 * std::sin(kPai / 4))) << "the band arc";
  view.Click(250, 300);
  ASSERT_EQ(view.StrokeCount(), 1);
  CArc* arc = ArcAt(0);
  EXPECT_NEAR(arc->GetStartAngle(), kPai / 2, 1e-8);
  EXPECT_NEAR(arc->GetEndAngle(), kPai, 1e-8);
  EXPECT_NEAR(arc->GetRad(), 50, 1e-9);
  ExpectScreenIsARepaint();
  // Three clicks fix centre, radius and start angle, and a fourth would place an arc. The first
  // round goes on with the command that drew the arc above; later rounds choose it again because
  // Esc ended it.
  for (int clicks = 1; clicks <= 3; ++clicks) {
    SCOPED_TRACE(clicks);
    if (!Command()) Choose(13);
    const CDPoint pts[] = {CDPoint(400, 300), CDPoint(450, 300), CDPoint(400, 350)};
    for (int i = 0; i < clicks; ++i) view.Click(pts[i].x, pts[i].y);
    view.Move(380, 260);
    ExpectEscapeLeavesNothing(1);
  }
}

// ---------------------------------------------------------------- command 14

class TangentCircle : public CircleCommand {
 protected:
  // The distance of p from the infinite line a-b.
  static double Dist(CDPoint a, CDPoint b, CDPoint p) { return GetDistLP(a, b, p); }
};

// The circle's radius is half the gap, (120 - 100) / 2 = 10, and its centre runs on y = 110. The
// cursor sets just the place along the lines, hence x = 180 from the last move.
TEST_F(TangentCircle, Com14ParallelLinesTwentyApartGiveRadiusTenOnTheMidline) {
  AddLine({CDPoint(50, 100), CDPoint(350, 100)});
  AddLine({CDPoint(350, 120), CDPoint(50, 120)});  // drawn the other way
  Choose(14);
  EXPECT_EQ(Guide(), CString("円の接線 １ を選択してください。"));
  view.Click(200, 101);
  EXPECT_EQ(Guide(), CString("円の接線 2 を選択してください。"));
  view.Click(200, 119);
  EXPECT_EQ(Guide(), CString("円の位置を指定してください。"));
  view.Move(250, 104);
  view.Move(180, 117);
  view.Click(180, 117);
  ASSERT_EQ(view.StrokeCount(), 3);
  CArc* arc = ArcAt(2);
  ASSERT_NE(arc, nullptr);
  EXPECT_EQ(arc->GetKind(), CArc::CIRCLE);
  EXPECT_NEAR(arc->GetRad(), 10, 1e-9);
  EXPECT_NEAR(arc->GetOri().y, 110, 1e-9);
  EXPECT_NEAR(arc->GetOri().x, 180, 1e-9);
  ExpectScreenIsARepaint();
  EXPECT_EQ(Command()->m_nCT, 0) << "ready for the next pair";
  ASSERT_TRUE(view.Store().OnUndo());
  EXPECT_EQ(view.StrokeCount(), 2);
}

TEST_F(TangentCircle, Com14CrossingLinesTouchBothInTheAngleOfThePicks) {
  const CDPoint o(100, 100), a(400, 100), b(400, 400);
  AddLine({o, a});
  AddLine({o, b});
  Choose(14);
  view.Click(300, 100);
  view.Click(300, 300);
  view.Move(300, 110);  // nearer line 1
  view.Click(300, 110);
  ASSERT_EQ(view.StrokeCount(), 3);
  CArc* arc = ArcAt(2);
  ASSERT_NE(arc, nullptr);
  EXPECT_NEAR(Dist(o, a, arc->GetOri()), arc->GetRad(), 1e-9);
  EXPECT_NEAR(Dist(o, b, arc->GetOri()), arc->GetRad(), 1e-9);
  EXPECT_NEAR(arc->GetOri().x, 300, 1e-9) << "the foot on line 1 is below the cursor";
  EXPECT_GT(arc->GetOri().y, 100);
  EXPECT_LT(arc->GetOri().y, arc->GetOri().x) << "inside the angle of the picks";
  ExpectScreenIsARepaint();
}

TEST_F(TangentCircle, Com14UnusablePicksAreIgnored) {
  AddLine({CDPoint(100, 100), CDPoint(400, 100)});
  AddLine({CDPoint(100, 100), CDPoint(100, 400)});
  auto* arc = new CArc(CDPoint(600, 400), 50);
  view.Store().AddTail(arc);
  view.Paint();
  Choose(14);
  view.Click(650, 400);  // a circle: not a straight line
  EXPECT_EQ(Command()->m_nCT, 0);
  view.Click(200, 100);
  view.Click(300, 100);  // the same segment again
  EXPECT_EQ(Command()->m_nCT, 1);
  view.Click(100, 100);  // its foot is the crossing: no side of the angle
  EXPECT_EQ(Command()->m_nCT, 1);
  view.Click(100, 250);
  EXPECT_EQ(Command()->m_nCT, 2);
  view.Move(150, 160);
  ExpectEscapeLeavesNothing(3);
}

TEST_F(TangentCircle, Com14MovingAcrossTheGuideSwitchesTheTangentLine) {
  AddLine({CDPoint(100, 100), CDPoint(400, 100)});
  AddLine({CDPoint(100, 100), CDPoint(100, 400)});
  Choose(14);
  view.Click(300, 100);
  view.Click(100, 300);
  auto* cmd = dynamic_cast<CCom14*>(Command());
  ASSERT_NE(cmd, nullptr);
  view.Move(250, 120);
  EXPECT_EQ(cmd->m_nSide, 1);
  EXPECT_NEAR(cmd->m_ptOri.x, 250, 1e-9);
  view.Move(120, 250);
  EXPECT_EQ(cmd->m_nSide, 2);
  EXPECT_NEAR(cmd->m_ptOri.y, 250, 1e-9);
  view.Enter();  // nothing placed by Enter: the picks go
  EXPECT_EQ(view.StrokeCount(), 2);
  EXPECT_EQ(cmd->m_nCT, 0);
  ExpectScreenIsARepaint();
}

// ---------------------------------------------------------------- command 9

TEST_F(TangentCircle, Com09ArcWithClickedAndTypedAngles) {
  AddLine({CDPoint(50, 100), CDPoint(350, 100)});
  AddLine({CDPoint(50, 140), CDPoint(350, 140)});
  Choose(9);
  ASSERT_NE(Window(), nullptr);
  EXPECT_EQ(Guide(), CString("円弧の接線 １ を選択してください。"));
  view.Click(200, 100);
  view.Click(200, 140);
  EXPECT_EQ(Guide(), CString("円弧の位置を指定してください。"));
  // The lines are 40 apart, so the radius is 20 and the centre (200, 120). The cursor's y of 105
  // does not enter into it.
  view.Move(200, 105);
  view.Click(200, 105);
  EXPECT_EQ(Guide(), CString("円弧の開始角度を指定してください。"));
  EXPECT_TRUE(Window()->IsWindowVisible());
  EXPECT_EQ(Window()->GetValCaption(), CString("開始角度"));
  EXPECT_EQ(view.Holder().GetLastPoint().y, 120.0) << "relative input refers to the centre";
  view.Click(200, 120);  // the centre: no angle
  EXPECT_EQ(Guide(), CString("円弧の開始角度を指定してください。"));
  Type("0");
  EXPECT_EQ(Guide(), CString("円弧の終了角度を指定してください。"));
  EXPECT_EQ(Window()->GetValCaption(), CString("終了角度"));
  view.Move(250, 120);
  // Seen from the centre this is the direction of the start, 0 degrees, so the arc would have no
  // sweep.
  view.Click(250, 120);  // the same angle as the start: refused
  view.Click(200, 120);  // the centre: refused
  EXPECT_EQ(view.StrokeCount(), 2);
  view.Move(200, 170);
  // Straight above the centre means 90 degrees. The distance of 50 is ignored, and the radius
  // stays 20.
  view.Click(200, 170);
  ASSERT_EQ(view.StrokeCount(), 3);
  CArc* arc = ArcAt(2);
  ASSERT_NE(arc, nullptr);
  EXPECT_EQ(arc->GetKind(), CArc::ARC);
  EXPECT_NEAR(arc->GetOri().x, 200, 1e-9);
  EXPECT_NEAR(arc->GetOri().y, 120, 1e-9);
  EXPECT_NEAR(arc->GetRad(), 20, 1e-9);
  EXPECT_NEAR(arc->GetStartAngle(), 0, 1e-9);
  EXPECT_NEAR(arc->GetEndAngle(), kPai / 2, 1e-8);
  EXPECT_FALSE(Window()->IsWindowVisible());
  ExpectScreenIsARepaint();
}

TEST_F(TangentCircle, Com09EscapeAtEveryStep) {
  AddLine({CDPoint(50, 100), CDPoint(350, 100)});
  AddLine({CDPoint(50, 140), CDPoint(350, 140)});
  const CDPoint clicks[] = {CDPoint(200, 100), CDPoint(200, 140), CDPoint(200, 105), CDPoint(250, 120)};
  // The rounds stop after each step in turn; with n = 4 both tangents, the position and the start
  // angle are set and just the end angle is open.
  for (int n = 0; n <= 4; ++n) {
    SCOPED_TRACE(n);
    Choose(9);
    for (int i = 0; i < n; ++i) {
      view.Move(clicks[i].x, clicks[i].y);
      view.Click(clicks[i].x, clicks[i].y);
    }
    view.Move(220, 160);
    view.BackPoint();
    ExpectEscapeLeavesNothing(2);
  }
}

}  // namespace
