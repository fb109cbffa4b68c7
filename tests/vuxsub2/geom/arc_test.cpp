/*
 * Checks the arc, circle and tangent functions of the geom headers against results that can be
 * worked out by hand. Angles are in radians and an arc runs counter-clockwise from its start angle
 * to its end angle, so an end below the start means a wrap through the seam at 180 degrees. The
 * functions under test return how many results they found and write them through pointers or
 * arrays. For that reason the tests assert the count first and read the outputs afterwards. The
 * tests share no state, and the tangent table runs one body over a list of circle pairs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "interfaces/vuxsub2/base/geom.h"
#include "interfaces/vuxsub2/base/geom_arc.h"

namespace {

using namespace geom;
constexpr double kPi = 3.14159265358979323846;

// The point expression is expanded twice, so a call passed as p runs once for each coordinate and
// must give the same answer both times. The do/while makes the two checks a single statement.
#define EXPECT_PT_NEAR(p, ex, ey, tol) \
  do {                                 \
    EXPECT_NEAR((p).x, (ex), (tol));   \
    EXPECT_NEAR((p).y, (ey), (tol));   \
  } while (0)

TEST(ArcAngles, SweepAndRangeAcrossTheSeam) {
  EXPECT_NEAR(ArcSweep(0, kPi / 2), kPi / 2, 1e-12);
  EXPECT_NEAR(ArcSweep(kPi / 2, 0), 1.5 * kPi, 1e-12);
  // The literal is about 8e-10 above 2 * kPi. Plain wrapping would leave a sweep of nearly zero,
  // so the end has to be recognised as a full turn.
  EXPECT_NEAR(ArcSweep(0, 6.283185308), 2 * kPi, 1e-12);  // full circle as written
  // Equal start and end angles mean the whole circle, not an empty arc.
  EXPECT_NEAR(ArcSweep(1, 1), 2 * kPi, 1e-12);
  EXPECT_NEAR(ArcSweep(3, -3), 2 * kPi - 6, 1e-12);  // across the seam
  // Arc from 170 to -170 degrees (20 degrees through 180).
  const double sa = 170 * kPi / 180, ea = -170 * kPi / 180;
  EXPECT_TRUE(AngleInArc(kPi, sa, ea));
  // kPi and -kPi are the same direction, so both spellings must be accepted; the two checks below
  // also make the ends part of the arc.
  EXPECT_TRUE(AngleInArc(-kPi, sa, ea));
  EXPECT_TRUE(AngleInArc(sa, sa, ea));
  EXPECT_TRUE(AngleInArc(ea, sa, ea));
  EXPECT_FALSE(AngleInArc(0, sa, ea));
  EXPECT_FALSE(AngleInArc(160 * kPi / 180, sa, ea));
  EXPECT_TRUE(AngleInArc(12345.0, 0, 2 * kPi));
  // The middle lies on the seam, where either sign is a correct answer, hence the fabs.
  EXPECT_NEAR(std::fabs(ArcMidAngle(sa, ea)), kPi, 1e-12);
  EXPECT_NEAR(ArcMidAngle(0, kPi), kPi / 2, 1e-12);
  // From 180 degrees counter-clockwise to 0 the middle is 270 degrees, expected back in its
  // wrapped form, -90.
  EXPECT_NEAR(ArcMidAngle(kPi, 0), -kPi / 2, 1e-12);
}

TEST(ArcShape, LengthAndBox) {
  EXPECT_NEAR(ArcLength(2, 0, kPi), 2 * kPi, 1e-12);
  // The ends at 45 and 135 degrees give x = 1 -+ 2 * cos(45) and the lowest y. The highest y, 1 +
  // 2 = 3, comes from the 90 degree point inside the sweep, so a box of the two ends alone would
  // be too low.
  const CVect q = ArcBox(CDPoint(1, 1), 2, kPi / 4, 3 * kPi / 4);  // top of the circle
  EXPECT_NEAR(q.start.x, 1 - std::sqrt(2.0), 1e-12);
  EXPECT_NEAR(q.end.x, 1 + std::sqrt(2.0), 1e-12);
  EXPECT_NEAR(q.start.y, 1 + std::sqrt(2.0), 1e-12);
  EXPECT_NEAR(q.end.y, 3, 1e-12);
  const CVect full = ArcBox(CDPoint(0, 0), 1, 0, 6.283185308);
  EXPECT_PT_NEAR(full.start, -1, -1, 1e-9);
  EXPECT_PT_NEAR(full.end, 1, 1, 1e-9);
}

TEST(ThreePoints, CircleAndArcDirection) {
  CDPoint c;
  double r = 0, sa = 0, ea = 0;
  int rev = -1;
  ASSERT_EQ(CircleFrom3Points(CDPoint(1, 0), CDPoint(0, 1), CDPoint(-1, 0), &c, &r), 1);
  EXPECT_PT_NEAR(c, 0, 0, 1e-12);
  EXPECT_NEAR(r, 1, 1e-12);
  // Far from the origin.
  ASSERT_EQ(CircleFrom3Points(CDPoint(1e6 + 3, 2e6), CDPoint(1e6, 2e6 + 3), CDPoint(1e6 - 3, 2e6), &c, &r), 1);
  // Near 2e6 neighbouring doubles are about 2.3e-10 apart, so the 1e-12 used at the origin is out
  // of reach here.
  EXPECT_PT_NEAR(c, 1e6, 2e6, 1e-8);
  EXPECT_NEAR(r, 3, 1e-9);
  // Points on one line, or two equal points as in the next check, define no circle and must give
  // 0.
  EXPECT_EQ(CircleFrom3Points(CDPoint(0, 0), CDPoint(1, 1), CDPoint(2, 2), &c, &r), 0);
  EXPECT_EQ(CircleFrom3Points(CDPoint(0, 0), CDPoint(0, 0), CDPoint(2, 2), &c, &r), 0);

  // Counter-clockwise: start stays start.
  ASSERT_EQ(ArcFrom3Points(CDPoint(1, 0), CDPoint(0, 1), CDPoint(-1, 0), &c, &r, &sa, &ea, &rev), 1);
  EXPECT_EQ(rev, 0);
  EXPECT_NEAR(sa, 0, 1e-12);
  EXPECT_NEAR(ea, kPi, 1e-12);
  // Clockwise through the bottom: stored counter-clockwise from the end.
  ASSERT_EQ(ArcFrom3Points(CDPoint(1, 0), CDPoint(0, -1), CDPoint(-1, 0), &c, &r, &sa, &ea, &rev), 1);
  // rev records that the input order was turned round: the first point, at angle 0, ends up as ea
  // and the last, at 180 degrees, as sa.
  EXPECT_EQ(rev, 1);
  EXPECT_NEAR(sa, kPi, 1e-12);
  EXPECT_NEAR(std::fabs(ea), 0, 1e-12);
  EXPECT_TRUE(AngleInArc(-kPi / 2, sa, ea));
  EXPECT_FALSE(AngleInArc(kPi / 2, sa, ea));
  EXPECT_EQ(ArcFrom3Points(CDPoint(0, 0), CDPoint(1, 0), CDPoint(3, 0), &c, &r, &sa, &ea), 0);
}

TEST(ArcNearest, InsideRangeAndEnds) {
  const CDPoint c(0, 0);
  double a = 0;
  EXPECT_PT_NEAR(NearestOnArc(c, 2, 0, kPi, CDPoint(0, 5), &a), 0, 2, 1e-12);
  EXPECT_NEAR(a, kPi / 2, 1e-12);
  // The direction to (3, -1) is below the half arc, so the nearer end wins: (2, 0) is sqrt(2)
  // away, (-2, 0) is sqrt(26).
  EXPECT_PT_NEAR(NearestOnArc(c, 2, 0, kPi, CDPoint(3, -1)), 2, 0, 1e-12);   // start end
  EXPECT_PT_NEAR(NearestOnArc(c, 2, 0, kPi, CDPoint(-3, -1)), -2, 0, 1e-12); // end end
  EXPECT_PT_NEAR(NearestOnArc(c, 2, 0, kPi, c), 2, 0, 1e-12);                // centre: start
}

TEST(ArcCrossings, LineCircleAndArcs) {
  CDPoint o[2];
  ASSERT_EQ(CrossLineCircle(CDPoint(-10, 0), CDPoint(10, 0), CDPoint(0, 0), 5, o), 2);
  EXPECT_PT_NEAR(o[0], -5, 0, 1e-12);  // ordered along the line
  EXPECT_PT_NEAR(o[1], 5, 0, 1e-12);
  // The line y = 5 just touches the circle, and the double root must be reported once.
  ASSERT_EQ(CrossLineCircle(CDPoint(-10, 5), CDPoint(10, 5), CDPoint(0, 0), 5, o), 1);
  EXPECT_PT_NEAR(o[0], 0, 5, 1e-12);
  EXPECT_EQ(CrossLineCircle(CDPoint(-10, 6), CDPoint(10, 6), CDPoint(0, 0), 5, o), 0);
  // Two equal points give no direction, so there is no line to cross.
  EXPECT_EQ(CrossLineCircle(CDPoint(1, 1), CDPoint(1, 1), CDPoint(0, 0), 5, o), 0);

  // Upper half arc: only the crossing above counts.
  ASSERT_EQ(CrossLineArc(CDPoint(3, -10), CDPoint(3, 10), -1, CDPoint(0, 0), 5, 0, kPi, o), 1);
  EXPECT_PT_NEAR(o[0], 3, 4, 1e-12);
  // Segment too short to reach the arc, unless the line is infinite.
  EXPECT_EQ(CrossLineArc(CDPoint(3, -10), CDPoint(3, 3.9), 0, CDPoint(0, 0), 5, 0, kPi, o), 0);
  // The third argument extends the segment: -1 makes it infinite and 0 keeps it as drawn. The
  // crossing is at (3, 4), 0.1 past the end at y = 3.9, so an extension of 0.2 reaches it.
  EXPECT_EQ(CrossLineArc(CDPoint(3, -10), CDPoint(3, 3.9), 0.2, CDPoint(0, 0), 5, 0, kPi, o), 1);
  // Through the seam at 180 degrees.
  ASSERT_EQ(CrossLineArc(CDPoint(-10, 0.1), CDPoint(10, 0.1), -1, CDPoint(0, 0), 1, 3.0, -3.0, o), 1);
  // The line meets the circle at x of about -0.995 and 0.995. The arc from 3.0 to -3.0 spans about
  // 0.28 radians around 180 degrees and holds just the left one.
  EXPECT_LT(o[0].x, 0);

  // Two arcs: circles at (0,0) and (8,0), radius 5 meet at (4, +-3).
  ASSERT_EQ(CrossArcArc(CDPoint(0, 0), 5, 0, 2 * kPi, CDPoint(8, 0), 5, 0, 2 * kPi, o), 2);
  ASSERT_EQ(CrossArcArc(CDPoint(0, 0), 5, 0, kPi, CDPoint(8, 0), 5, 0, 2 * kPi, o), 1);
  EXPECT_PT_NEAR(o[0], 4, 3, 1e-12);
  // The first arc keeps (4, 3) and the second keeps (4, -3), so they share no point although their
  // circles cross twice.
  EXPECT_EQ(CrossArcArc(CDPoint(0, 0), 5, 0, kPi, CDPoint(8, 0), 5, kPi, 2 * kPi, o), 0);
}

TEST(ArcFlatten, ChordErrorWithinTolerance) {
  for (double tol : {0.5, 0.01, 0.0001}) {
    std::vector<CDPoint> pts;
    FlattenArc(CDPoint(3, 4), 100, 1.0, -2.0, tol, pts);
    ASSERT_GE(pts.size(), 2u);
    EXPECT_PT_NEAR(pts.front(), 3 + 100 * std::cos(1.0), 4 + 100 * std::sin(1.0), 1e-9);
    EXPECT_PT_NEAR(pts.back(), 3 + 100 * std::cos(-2.0), 4 + 100 * std::sin(-2.0), 1e-9);
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
      const CDPoint mid = (pts[i] + pts[i + 1]) / 2.0;
      // A chord is farthest from its arc at its midpoint, so the radius minus the midpoint's
      // distance from the centre is the full error. For tol 0.5 a step may span about 0.2 radians,
      // which needs at least 17 chords for this sweep of 3.28.
      EXPECT_LE(100 - Hypot(mid, CDPoint(3, 4)), tol * (1 + 1e-9));
    }
  }
  std::vector<CDPoint> pts;
  FlattenArc(CDPoint(0, 0), 1, 0, kPi, 0, pts);  // no tolerance: bounded count, no hang
  EXPECT_LE(pts.size(), 65537u);
}

// Common tangents by the position of two circles.
struct TanCase {
  const char* name;
  CDPoint c1;
  double r1;
  CDPoint c2;
  double r2;
  // Expected number of common tangents, from 0 to 4.
  int count;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// TanCase; it makes a failure show the case name.
void PrintTo(const TanCase& c, std::ostream* os) { *os << c.name; }
class CommonTangentTable : public ::testing::TestWithParam<TanCase> {};

TEST_P(CommonTangentTable, CountAndTangency) {
  const TanCase& c = GetParam();
  TangentLine t[4];
  ASSERT_EQ(CommonTangents(c.c1, c.r1, c.c2, c.r2, t), c.count);
  for (int i = 0; i < c.count; ++i) {
    // Touching points on their circles, and the line perpendicular to both radii.
    EXPECT_NEAR(Hypot(t[i].p1, c.c1), c.r1, 1e-9);
    EXPECT_NEAR(Hypot(t[i].p2, c.c2), c.r2, 1e-9);
    // The direction is taken from angle and not from p2 - p1, because the two points coincide when
    // the circles touch.
    const CDPoint dir(std::cos(t[i].angle), std::sin(t[i].angle));
    EXPECT_NEAR((t[i].p1.x - c.c1.x) * dir.x + (t[i].p1.y - c.c1.y) * dir.y, 0, 1e-9);
    EXPECT_NEAR((t[i].p2.x - c.c2.x) * dir.x + (t[i].p2.y - c.c2.y) * dir.y, 0, 1e-9);
    // p2 lies on the line through p1.
    EXPECT_NEAR(dir.x * (t[i].p2.y - t[i].p1.y) - dir.y * (t[i].p2.x - t[i].p1.x), 0, 1e-9);
  }
  // No line reported twice.
  for (int i = 0; i < c.count; ++i)
    for (int j = i + 1; j < c.count; ++j)
      EXPECT_GT(Hypot(t[i].p1, t[j].p1) + Hypot(t[i].p2, t[j].p2), 1e-6) << i << " " << j;
}

// With d the distance between centres, the count is 4 for d > r1 + r2, 3 at equality, 2 while the
// circles cross, 1 at d = |r1 - r2| and 0 inside. For crossingUnequal d = 5 lies between 3 and 7,
// giving 2. Identical circles have endless tangents and are expected to report 0.
INSTANTIATE_TEST_SUITE_P(
    Positions, CommonTangentTable,
    ::testing::Values(TanCase{"apart", {0, 0}, 2, {10, 0}, 1, 4}, TanCase{"apartEqual", {0, 0}, 2, {10, 3}, 2, 4},
                      TanCase{"touchOutside", {0, 0}, 3, {5, 0}, 2, 3},
                      TanCase{"touchOutsideEqual", {0, 0}, 2.5, {0, 5}, 2.5, 3},
                      TanCase{"crossing", {0, 0}, 5, {8, 0}, 5, 2}, TanCase{"crossingUnequal", {0, 0}, 5, {3, 4}, 2, 2},
                      TanCase{"touchInside", {0, 0}, 5, {2, 0}, 3, 1}, TanCase{"inside", {0, 0}, 5, {1, 0}, 1, 0},
                      TanCase{"concentric", {1, 1}, 5, {1, 1}, 2, 0}, TanCase{"equalSame", {1, 1}, 5, {1, 1}, 5, 0}));

TEST(CommonTangents, SidesAndKnownLines) {
  // Equal circles on the x axis: outer tangents are y = +-1.
  TangentLine t;
  // The sixth argument picks the side of the first circle, +1 being left when looking from the
  // first centre to the second. The seventh is 1 for an outer tangent and 0 for an inner one.
  ASSERT_EQ(CircleTangent(CDPoint(0, 0), 1, CDPoint(10, 0), 1, +1, 1, &t), 1);
  EXPECT_PT_NEAR(t.p1, 0, 1, 1e-12);
  EXPECT_PT_NEAR(t.p2, 10, 1, 1e-12);
  EXPECT_NEAR(t.angle, 0, 1e-12);
  ASSERT_EQ(CircleTangent(CDPoint(0, 0), 1, CDPoint(10, 0), 1, -1, 1, &t), 1);
  EXPECT_PT_NEAR(t.p1, 0, -1, 1e-12);
  // Inner tangent, left side: touches the first circle above, the second below,
  // crossing the axis halfway.
  ASSERT_EQ(CircleTangent(CDPoint(0, 0), 1, CDPoint(10, 0), 1, +1, 0, &t), 1);
  EXPECT_GT(t.p1.y, 0);
  EXPECT_LT(t.p2.y, 0);
  CDPoint x;
  ASSERT_GE(CrossLL(0, t.p1, t.p2, CDPoint(0, 0), CDPoint(10, 0), &x), 0);
  EXPECT_PT_NEAR(x, 5, 0, 1e-12);
  // Touching from outside: the inner tangent is the line x = 3 through the touch.
  ASSERT_EQ(CircleTangent(CDPoint(0, 0), 3, CDPoint(5, 0), 2, -1, 0, &t), 1);
  EXPECT_PT_NEAR(t.p1, 3, 0, 1e-9);
  EXPECT_PT_NEAR(t.p2, 3, 0, 1e-9);
  // A vertical line may be given as pointing up or down, so the sign is dropped.
  EXPECT_NEAR(std::fabs(t.angle), kPi / 2, 1e-9);
  // These circles overlap, 8 < 5 + 5, so no inner tangent exists.
  EXPECT_EQ(CircleTangent(CDPoint(0, 0), 5, CDPoint(8, 0), 5, +1, 0, &t), 0);
}

TEST(PointTangents, OutsideOnInside) {
  TangentLine t[2];
  ASSERT_EQ(PointCircleTangents(CDPoint(0, 0), CDPoint(5, 0), 3, t), 2);
  // |p - touch| = 4 (3-4-5), first touch on the left of p -> c.
  EXPECT_NEAR(Hypot(t[0].p1, t[0].p2), 4, 1e-12);
  EXPECT_GT(t[0].p2.y, 0);
  EXPECT_LT(t[1].p2.y, 0);
  // The touch lies r * r / d = 9 / 5 from the centre towards p and r * 4 / d = 12 / 5 to the side.
  EXPECT_PT_NEAR(t[0].p2, 5 - 9.0 / 5, 12.0 / 5, 1e-12);
  // A point on the circle has one tangent, at right angles to the radius.
  ASSERT_EQ(PointCircleTangents(CDPoint(8, 0), CDPoint(5, 0), 3, t), 1);
  EXPECT_NEAR(std::fabs(t[0].angle), kPi / 2, 1e-12);
  EXPECT_EQ(PointCircleTangents(CDPoint(6, 0), CDPoint(5, 0), 3, t), 0);
}

TEST(TangentToLines, CentreAtRadiusFromBoth) {
  const CDPoint a0(0, 0), a1(10, 0), b0(0, 0), b1(0, 10);
  CDPoint c, ta, tb;
  // The two signs choose the side of each directed line, +1 for left and -1 for right, so swapping
  // a line's end points selects another centre.
  ASSERT_EQ(CircleTangentToLines(a0, a1, b0, b1, 2, +1, -1, &c, &ta, &tb), 1);
  // Left of +x is up; right of +y is +x.
  EXPECT_PT_NEAR(c, 2, 2, 1e-12);
  EXPECT_PT_NEAR(ta, 2, 0, 1e-12);
  EXPECT_PT_NEAR(tb, 0, 2, 1e-12);
  // Two crossing lines leave four sectors, one centre for each pair of sides.
  CDPoint all[4];
  ASSERT_EQ(CircleTangentToLines(a0, a1, CDPoint(0, 0), CDPoint(10, 10), 1, all), 4);
  for (const CDPoint& p : all) {
    EXPECT_NEAR(GetDistLP(a0, a1, p), 1, 1e-12);
    EXPECT_NEAR(GetDistLP(CDPoint(0, 0), CDPoint(10, 10), p), 1, 1e-12);
  }
  // Every point on y = 2.5 would fit between these lines, so there is no single centre to return.
  EXPECT_EQ(CircleTangentToLines(a0, a1, CDPoint(0, 5), CDPoint(10, 5), 2.5, +1, -1, &c), 0);  // parallel
  EXPECT_EQ(CircleTangentToLines(a0, a1, b0, b1, 0, +1, +1, &c), 0);
}

}  // namespace
