/*
 * Checks ellipse arcs and the general curve routines built around them: evaluation, bounding
 * boxes, flattening, nearest points, crossings, lengths and affine images. Shapes come from a
 * small builder, and most results are judged by independent means, such as the implicit equation,
 * dense sampling or a closed formula. Arcs run counterclockwise from start to end in the ellipse
 * parameter, and an end below the start means passing through the seam. For that reason samples
 * step along the sweep from the start instead of interpolating between the two stored values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "interfaces/vuxsub2/base/geom.h"
#include "interfaces/vuxsub2/base/geom_arc.h"
#include "interfaces/vuxsub2/base/geom_curve.h"
#include "interfaces/vuxsub2/base/geom_ellipse.h"

namespace {

using namespace geom;
constexpr double kPi = 3.14159265358979323846;

#define EXPECT_PT_NEAR(p, ex, ey, tol) \
  do {                                 \
    EXPECT_NEAR((p).x, (ex), (tol));   \
    EXPECT_NEAR((p).y, (ey), (tol));   \
  } while (0)

// The defaults describe the full ellipse. Start and end are ellipse parameters, not polar
// directions, angle turns the first axis, and b may be larger than a.
EllipseShape MakeEllipse(double cx, double cy, double a, double b, double angle, double s = 0,
                         double e = 2 * kPi) {
  EllipseShape el;
  el.centre = CDPoint(cx, cy);
  el.a = a;
  el.b = b;
  el.angle = angle;
  el.start = s;
  el.end = e;
  return el;
}

// Implicit equation of the ellipse: 0 on it.
double OnEllipse(const EllipseShape& e, const CDPoint& p) {
  // Rotates the offset back into the axis frame and scales by the half axes, so neither may be 0.
  // The result is a dimensionless residual and not a distance: with half axes 5 and 3, the point
  // (10,0) gives 4 - 1 = 3.
  const double c = std::cos(e.angle), s = std::sin(e.angle);
  const double dx = p.x - e.centre.x, dy = p.y - e.centre.y;
  const double lx = (dx * c + dy * s) / e.a, ly = (-dx * s + dy * c) / e.b;
  return lx * lx + ly * ly - 1.0;
}

TEST(Ellipse, PointsAndParameters) {
  const EllipseShape e = MakeEllipse(1, 2, 5, 3, kPi / 2);
  EXPECT_PT_NEAR(EllipsePoint(e, 0), 1, 7, 1e-12);     // first axis points up
  // With the first axis pointing up, the second points to -x, so the point is 3 units left of the
  // centre.
  EXPECT_PT_NEAR(EllipsePoint(e, kPi / 2), -2, 2, 1e-12);
  // The last value sits on the seam, where an answer of -pi would miss by a full turn.
  for (double t : {-3.0, -1.0, 0.0, 0.3, 1.5, 2.9, kPi}) {
    const CDPoint p = EllipsePoint(e, t);
    EXPECT_NEAR(EllipseParamOfPoint(e, p), NormalizeAngle(t), 1e-12) << t;
    // Any point on the same ray gives the same parameter.
    const CDPoint far = e.centre + (p - e.centre) * 3.0;
    EXPECT_NEAR(EllipseParamOfPoint(e, far), NormalizeAngle(t), 1e-12) << t;
    // Direction and parameter differ off the axes. For half axes 5 and 3, parameter pi/4 has the
    // direction atan(0.6), about 0.54, relative to the first axis, so the function has to convert
    // and not just subtract the rotation.
    EXPECT_NEAR(EllipseParamOfDirection(e, MyAtan(e.centre, p)), NormalizeAngle(t), 1e-12) << t;
  }
  // The centre gives no ray, and the agreed parameter is 0.
  EXPECT_EQ(EllipseParamOfPoint(e, e.centre), 0.0);
}

// The centre is one of the two other corners of the box spanned by p1 and p2. Which one follows
// from the counterclockwise run.
struct QuarterCase {
  CDPoint p1, p2;
  double cx, cy;
};
void PrintTo(const QuarterCase& c, std::ostream* os) { *os << c.p1.x << "," << c.p1.y << "->" << c.p2.x << "," << c.p2.y; }
class QuarterTable : public ::testing::TestWithParam<QuarterCase> {};

TEST_P(QuarterTable, RunsLeftFromStartToEnd) {
  const QuarterCase& c = GetParam();
  EllipseShape e;
  // A refused call leaves the shape unfilled, so the checks below make sense only after success.
  ASSERT_EQ(QuarterEllipse(c.p1, c.p2, &e), 1);
  EXPECT_PT_NEAR(e.centre, c.cx, c.cy, 0);
  EXPECT_NEAR(EllipseSweep(e), kPi / 2, 1e-12);
  EXPECT_PT_NEAR(EllipsePoint(e, e.start), c.p1.x, c.p1.y, 1e-12);
  EXPECT_PT_NEAR(EllipsePoint(e, e.end), c.p2.x, c.p2.y, 1e-12);
  // The arc bulges to the right of p1 -> p2 (it turns left around the centre).
  const CDPoint m = EllipsePoint(e, (e.start + e.end) / 2);
  const CDPoint d = c.p2 - c.p1;
  // For (4,0) to (0,2) the middle is about (2.83,1.41), and the cross product is about -3.3, to
  // the right of the chord.
  EXPECT_LT(d.x * (m.y - c.p1.y) - d.y * (m.x - c.p1.x), 0);
}

// The first two cases take the centre (p2.x, p1.y), the last two (p1.x, p2.y). In all four it lies
// left of p1 -> p2.
INSTANTIATE_TEST_SUITE_P(Directions, QuarterTable,
                         ::testing::Values(QuarterCase{{4, 0}, {0, 2}, 0, 0}, QuarterCase{{0, 0}, {4, -2}, 4, 0},
                                           QuarterCase{{0, 0}, {4, 2}, 0, 2}, QuarterCase{{4, 2}, {0, 0}, 4, 0}));

TEST(Ellipse, QuarterRefusesDegenerate) {
  // Recognisable values are set beforehand to show that a refusal leaves the output alone. A box
  // without width has no quarter ellipse, even when its height is 5.
  EllipseShape e = MakeEllipse(9, 9, 1, 1, 0);
  EXPECT_EQ(QuarterEllipse(CDPoint(0, 0), CDPoint(0, 5), &e), 0);
  EXPECT_EQ(QuarterEllipse(CDPoint(0, 0), CDPoint(0, 0), &e), 0);
  EXPECT_PT_NEAR(e.centre, 9, 9, 0);
}

TEST(Ellipse, BoxMatchesDenseSampling) {
  // The third arc runs from 2.0 to -2.0 through the seam, a sweep of 2*pi - 4, about 2.28.
  // Treating the end as smaller than the start would sample the wrong side.
  for (const EllipseShape& e : {MakeEllipse(1, 1, 5, 2, 0.7), MakeEllipse(0, 0, 5, 2, -2.0, 0.5, 2.5),
                                MakeEllipse(3, -4, 1, 6, 1.2, 2.0, -2.0)}) {
    const CVect box = EllipseBox(e);
    CVect ref;
    // The reference must start empty so that it covers just the sampled points.
    ref.SetEmptyBox();
    const double sweep = EllipseSweep(e);
    // The full ellipse is stepped by about 3.1e-5. An extreme is missed by at most half a step,
    // which costs about 5 * (1.6e-5)^2 / 2 = 6e-10, well under the 1e-8 allowed.
    for (int i = 0; i <= 200000; ++i) ref.AddToBox(EllipsePoint(e, e.start + sweep * i / 200000));
    EXPECT_NEAR(box.start.x, ref.start.x, 1e-8);
    EXPECT_NEAR(box.start.y, ref.start.y, 1e-8);
    EXPECT_NEAR(box.end.x, ref.end.x, 1e-8);
    EXPECT_NEAR(box.end.y, ref.end.y, 1e-8);
  }
}

TEST(Ellipse, FlatteningStaysWithinTolerance) {
  const EllipseShape e = MakeEllipse(10, 20, 50, 4, 0.4, -1.0, 2.0);
  for (double tol : {0.1, 0.001}) {
    std::vector<CDPoint> pts;
    std::vector<double> prm;
    FlattenEllipse(e, tol, pts, &prm);
    // Points and parameters run in parallel, and the loop below indexes both with the same i.
    ASSERT_EQ(pts.size(), prm.size());
    EXPECT_PT_NEAR(pts.front(), EllipsePoint(e, -1.0).x, EllipsePoint(e, -1.0).y, 1e-12);
    EXPECT_PT_NEAR(pts.back(), EllipsePoint(e, 2.0).x, EllipsePoint(e, 2.0).y, 1e-12);
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
      // The curve between two points stays within tol of their chord.
      const CDPoint mid = EllipsePoint(e, (prm[i] + prm[i + 1]) / 2);
      // An ellipse is an affine image of a circle, so the point at the middle parameter is the
      // farthest from the chord. One check per chord is therefore enough.
      EXPECT_LE(GetDistLP(pts[i], pts[i + 1], mid), tol);
    }
  }
}

struct NearCase {
  const char* name;
  EllipseShape e;
  CDPoint p;
};
void PrintTo(const NearCase& c, std::ostream* os) { *os << c.name; }
class NearestEllipseTable : public ::testing::TestWithParam<NearCase> {};

TEST_P(NearestEllipseTable, AtLeastAsNearAsDenseSampling) {
  const NearCase& c = GetParam();
  double t = 0, d = 0;
  const CDPoint q = NearestOnEllipse(c.e, c.p, &t, &d);
  EXPECT_NEAR(OnEllipse(c.e, q), 0, 1e-9);
  // The nearest point has to respect the arc's range; the small tolerance admits results at the
  // very ends.
  EXPECT_TRUE(AngleInArc(t, c.e.start, c.e.end, 1e-9));
  EXPECT_NEAR(d, Hypot(q, c.p), 1e-12);
  double best = 1e300;
  const double sweep = EllipseSweep(c.e);
  for (int i = 0; i <= 400000; ++i) best = std::min(best, Hypot(EllipsePoint(c.e, c.e.start + sweep * i / 400000), c.p));
  // No sample may beat the result by more than rounding. The opposite bound is looser, because
  // samples can straddle the true nearest point and come out slightly too far.
  EXPECT_LE(d, best + 1e-10);
  EXPECT_GE(d, best - 1e-5);
}

// On the minor axis both of its ends are stationary, at distances 2.9 and 3.1, and the nearer must
// win. The thin ellipse has a curvature radius of just 1/100 at its tip. For the quarter arc the
// full ellipse's nearest point is out of range, so the answer is the end (0,3).
INSTANTIATE_TEST_SUITE_P(
    Points, NearestEllipseTable,
    ::testing::Values(NearCase{"outside", MakeEllipse(0, 0, 5, 3, 0), {7, 4}},
                      NearCase{"inside", MakeEllipse(0, 0, 5, 3, 0), {1, 0.5}},
                      NearCase{"insideOnMinorAxis", MakeEllipse(0, 0, 5, 3, 0), {0, 0.1}},
                      NearCase{"nearTipOfThin", MakeEllipse(2, 2, 100, 1, 0.3), {2 + 99 * std::cos(0.3), 2.5 + 99 * std::sin(0.3)}},
                      NearCase{"arcEnd", MakeEllipse(0, 0, 5, 3, 0, 0, kPi / 2), {-6, -1}},
                      NearCase{"rotatedArc", MakeEllipse(10, -5, 8, 2, 2.0, 1.0, 4.0), {3, 1}},
                      NearCase{"farAway", MakeEllipse(1e5, 1e5, 5, 3, 0.5), {1e5 + 1000, 1e5 - 300}}));

TEST(Ellipse, LineCrossings) {
  const EllipseShape e = MakeEllipse(0, 0, 5, 3, 0);
  CDPoint o[2];
  double t[2];
  // A negative third argument treats the two points as an infinite line; 0 limits the search to
  // the segment. Crossings come in order along the line, so -5 precedes 5.
  ASSERT_EQ(CrossLineEllipse(CDPoint(-10, 0), CDPoint(10, 0), -1, e, o, t), 2);
  EXPECT_PT_NEAR(o[0], -5, 0, 1e-12);
  EXPECT_PT_NEAR(o[1], 5, 0, 1e-12);
  // Parameters pi and -pi name the same point (-5,0), so just the magnitude is compared.
  EXPECT_NEAR(std::fabs(t[0]), kPi, 1e-12);
  ASSERT_EQ(CrossLineEllipse(CDPoint(-10, 3), CDPoint(10, 3), -1, e, o), 1);  // tangent
  EXPECT_PT_NEAR(o[0], 0, 3, 1e-9);
  EXPECT_EQ(CrossLineEllipse(CDPoint(-10, 3.1), CDPoint(10, 3.1), -1, e, o), 0);
  EXPECT_EQ(CrossLineEllipse(CDPoint(0, 0), CDPoint(4, 0), 0, e, o), 0);  // segment stops short
  EXPECT_EQ(CrossLineEllipse(CDPoint(0, 0), CDPoint(4, 0), -1, e, o), 2);
  // Upper half arc only.
  EXPECT_EQ(CrossLineEllipse(CDPoint(1, -10), CDPoint(1, 10), -1, MakeEllipse(0, 0, 5, 3, 0, 0, kPi), o), 1);
  EXPECT_GT(o[0].y, 0);
  // A rotated ellipse: points lie on both.
  const EllipseShape r = MakeEllipse(3, 4, 6, 2, 0.8);
  ASSERT_EQ(CrossLineEllipse(CDPoint(-5, 0), CDPoint(10, 9), -1, r, o), 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_NEAR(OnEllipse(r, o[i]), 0, 1e-12);
    EXPECT_NEAR(GetDistLP(CDPoint(-5, 0), CDPoint(10, 9), o[i]), 0, 1e-9);
  }
  // A half axis of 0 yields no crossings, even though this line starts at (-5,0), a tip of the
  // flattened shape.
  EXPECT_EQ(CrossLineEllipse(CDPoint(-5, 0), CDPoint(10, 9), -1, MakeEllipse(0, 0, 5, 0, 0), o), 0);
}

// Crossings of curve pairs found by the general routine.
TEST(CurveCrossings, PairsOfKinds) {
  // The vector is cleared before later calls, so the loops over it see the points of a single
  // pair.
  std::vector<CDPoint> out;
  // Line and circle agree with the closed form.
  out.clear();
  // At height 1 the circle of radius 2 has x = -sqrt(3) and sqrt(3), reported in the direction of
  // the line.
  ASSERT_EQ(CrossCurves(LineCurve(CDPoint(-10, 1), CDPoint(10, 1)), ArcCurve(CDPoint(0, 0), 2, 0, 2 * kPi), out), 2);
  EXPECT_PT_NEAR(out[0], -std::sqrt(3.0), 1, 1e-9);
  EXPECT_PT_NEAR(out[1], std::sqrt(3.0), 1, 1e-9);
  // Tangent line touches once.
  out.clear();
  ASSERT_EQ(CrossCurves(LineCurve(CDPoint(-10, 2), CDPoint(10, 2)), ArcCurve(CDPoint(0, 0), 2, 0, 2 * kPi), out), 1);
  // Position along a tangent is poorly determined: a height error of 1e-12 moves x by about
  // sqrt(4e-12) = 2e-6. That is why the tolerance is wider than for proper crossings.
  EXPECT_PT_NEAR(out[0], 0, 2, 1e-6);
  // Two ellipses crossed at right angles meet four times.
  out.clear();
  const EllipseShape e1 = MakeEllipse(0, 0, 5, 2, 0), e2 = MakeEllipse(0, 0, 5, 2, kPi / 2);
  ASSERT_EQ(CrossCurves(EllipseCurve(e1), EllipseCurve(e2), out), 4);
  // Setting |x| = |y| in the ellipse equation gives x*x * (1/25 + 1/4) = 1, so x is about 1.857.
  const double x = std::sqrt(1.0 / (1.0 / 25 + 1.0 / 4));  // |x| = |y| at the crossings
  for (const CDPoint& p : out) {
    EXPECT_NEAR(std::fabs(p.x), x, 1e-9);
    EXPECT_NEAR(std::fabs(p.y), x, 1e-9);
  }
  // Ellipse and its inscribed circle touch at the ends of the minor axis.
  out.clear();
  ASSERT_EQ(CrossCurves(EllipseCurve(e1), ArcCurve(CDPoint(0, 0), 2, 0, 2 * kPi), out), 2);
  for (const CDPoint& p : out) EXPECT_NEAR(std::fabs(p.y), 2, 1e-6);
  // Arc and ellipse arc: ranges respected.
  out.clear();
  // The full shapes would cross four times, two above and two below the x axis. The upper half of
  // one and the lower half of the other share none of them.
  EXPECT_EQ(CrossCurves(EllipseCurve(MakeEllipse(0, 0, 5, 2, 0, 0, kPi)), ArcCurve(CDPoint(0, 0), 3, kPi, 2 * kPi), out), 0);
  out.clear();
  EXPECT_EQ(CrossCurves(EllipseCurve(MakeEllipse(0, 0, 5, 2, 0, 0, kPi)), ArcCurve(CDPoint(0, 0), 3, 0, kPi), out), 2);
  // Far apart.
  out.clear();
  EXPECT_EQ(CrossCurves(EllipseCurve(e1), ArcCurve(CDPoint(100, 0), 2, 0, 2 * kPi), out), 0);
}

TEST(CurveLength, CircleAndEllipse) {
  EXPECT_NEAR(CurveLength(ArcCurve(CDPoint(1, 1), 2, 0, kPi)), 2 * kPi, 1e-9);
  // Ramanujan's second approximation is exact to ~1e-12 for this shape.
  const double a = 5, b = 3, h = (a - b) * (a - b) / ((a + b) * (a + b));
  const double ram = kPi * (a + b) * (1 + 3 * h / (10 + std::sqrt(4 - 3 * h)));
  // Rotation must not change the length, so the formula for the unrotated axes still applies.
  EXPECT_NEAR(CurveLength(EllipseCurve(MakeEllipse(0, 0, a, b, 0.3))), ram, 1e-6);
  EXPECT_NEAR(CurveLength(LineCurve(CDPoint(0, 0), CDPoint(3, 4))), 5, 1e-12);
}

}  // namespace

namespace {

// The transformed ellipse must be the image of the original, point by
// point, with the same ends (swapped under a mirror) and the same sweep
// direction.
void CheckImage(const EllipseShape& e, double m00, double m01, double m10, double m11, double tx, double ty) {
  // Takes the 2x2 matrix row by row, followed by the translation, in the same order as the lambda
  // below.
  const EllipseShape t = TransformEllipse(e, m00, m01, m10, m11, tx, ty);
  auto map = [&](const CDPoint& p) { return CDPoint(m00 * p.x + m01 * p.y + tx, m10 * p.x + m11 * p.y + ty); };
  // A negative determinant reverses orientation. Since the result must still run counterclockwise,
  // its start is then the image of the old end.
  const bool mirror = m00 * m11 - m01 * m10 < 0;
  const double sweep = EllipseSweep(e);
  // An affine map shifts or mirrors the parameter but does not stretch it, so the sweep keeps its
  // size even under shear.
  EXPECT_NEAR(EllipseSweep(t), sweep, 1e-9);
  // The end is taken as start plus sweep, which also holds for arcs stored with an end below the
  // start.
  const CDPoint s0 = map(EllipsePoint(e, e.start)), s1 = map(EllipsePoint(e, e.start + sweep));
  EXPECT_PT_NEAR(EllipsePoint(t, t.start), (mirror ? s1 : s0).x, (mirror ? s1 : s0).y, 1e-9);
  EXPECT_PT_NEAR(EllipsePoint(t, t.start + EllipseSweep(t)), (mirror ? s0 : s1).x, (mirror ? s0 : s1).y, 1e-9);
  for (int i = 0; i <= 16; ++i) {
    const CDPoint img = map(EllipsePoint(e, e.start + sweep * i / 16));
    // Starting at 1 makes the check fail if the distance is not written.
    double d = 1;
    NearestOnEllipse(t, img, nullptr, &d);
    EXPECT_LT(d, 1e-7) << i;
  }
}

}  // namespace

TEST(EllipseTransform, ImagesUnderAffineMaps) {
  const EllipseShape circleArc = EllipseFromArc(CDPoint(2, 3), 5, 0.3, 2.2);
  const EllipseShape full = MakeEllipse(-1, 4, 6, 2, 0.7);
  // Runs from 2.5 through the seam to -2.0, a sweep of about 1.78, so the maps are also tried on a
  // wrapped range.
  const EllipseShape arc = MakeEllipse(-1, 4, 6, 2, 0.7, 2.5, -2.0);
  for (const EllipseShape& e : {circleArc, full, arc}) {
    CheckImage(e, 2, 0, 0, 0.5, 0, 0);                          // non-uniform scale
    CheckImage(e, -1, 0, 0, 1, 10, 0);                          // mirror in y axis
    CheckImage(e, std::cos(1.0), -std::sin(1.0), std::sin(1.0), std::cos(1.0), 3, -4);  // rotation
    CheckImage(e, 1, 0.5, 0, 1, 0, 0);                          // shear
    CheckImage(e, 3, 1, -2, -0.5, 1, 1);                        // general, mirroring
  }
}

TEST(EllipseTransform, ScaledCircleHasTheScaledAxes) {
  const EllipseShape t = TransformEllipse(EllipseFromArc(CDPoint(1, 1), 2, 0, 2 * kPi), 3, 0, 0, 1, 0, 0);
  EXPECT_PT_NEAR(t.centre, 3, 1, 1e-12);
  // The result may store the long axis as either a or b, so the comparison is free of their order.
  EXPECT_NEAR(std::max(t.a, t.b), 6, 1e-12);
  EXPECT_NEAR(std::min(t.a, t.b), 2, 1e-12);
  // The long axis lies along x.
  const double longAngle = t.a >= t.b ? t.angle : t.angle + kPi / 2;
  // The sine ignores whether the axis points to +x or -x, which describe the same ellipse.
  EXPECT_NEAR(std::fabs(std::sin(longAngle)), 0, 1e-12);
  // A full ellipse must stay full; start and end that normalise to the same value could otherwise
  // read as an empty arc.
  EXPECT_GE(EllipseSweep(t), 2 * kPi - 1e-12);
}

TEST(CurveCrossings, PolylineWithCircleAndSelfConsistency) {
  const std::vector<CDPoint> zig = {{-10, -1}, {0, 1}, {10, -1}};
  std::vector<CDPoint> out;
  std::vector<double> tp;
  // Each leg of the zigzag crosses the circle once; the vertex lies inside.
  ASSERT_EQ(CrossCurves(PolylineCurve(zig.data(), 3), ArcCurve(CDPoint(0, 0), 5, 0, 2 * kPi), out, &tp), 2);
  for (size_t i = 0; i < out.size(); ++i) {
    EXPECT_NEAR(Hypot(out[i], CDPoint(0, 0)), 5, 1e-9);
    // The whole part of a polyline parameter is the segment index, so the first crossing has 0 and
    // the second 1.
    EXPECT_EQ(int(tp[i]), int(i));  // one per segment, in order
  }
  // A closed square around the circle does not meet it; a smaller one crosses 8 times.
  const std::vector<CDPoint> big = {{-6, -6}, {6, -6}, {6, 6}, {-6, 6}};
  const std::vector<CDPoint> small = {{-4, -4}, {4, -4}, {4, 4}, {-4, 4}};
  out.clear();
  // The third constructor argument closes the outline. Its sides are 6 from the centre, beyond the
  // radius 5.
  EXPECT_EQ(CrossCurves(PolylineCurve(big.data(), 4, true), ArcCurve(CDPoint(0, 0), 5, 0, 2 * kPi), out), 0);
  out.clear();
  // The corners are about 5.66 from the centre and the sides 4, so each of the four sides enters
  // and leaves the circle.
  EXPECT_EQ(CrossCurves(PolylineCurve(small.data(), 4, true), ArcCurve(CDPoint(0, 0), 5, 0, 2 * kPi), out), 8);
  // Nearest point on a polyline is the foot on the nearest segment.
  double d = 0;
  const CDPoint q = NearestOnCurve(PolylineCurve(zig.data(), 3), CDPoint(5, 5), nullptr, &d);
  CDPoint f;
  // The foot lies at 42/104, about 0.40, of the second leg. Being inside that leg, it is the
  // nearest point there, and the first leg is farther away.
  CrossLP(zig[1], zig[2], CDPoint(5, 5), &f);
  EXPECT_PT_NEAR(q, f.x, f.y, 1e-9);
}
