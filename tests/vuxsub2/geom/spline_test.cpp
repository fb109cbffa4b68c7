/*
 * Checks the curves that BezierPath builds from input points, as open and closed splines and as
 * Bezier curves, along with the functions that work on such curves. The first tests hold single
 * curves against known values: points, derivatives, parameters and control points. The
 * parameterised tests then run flattening, bounding box and nearest point over four curve kinds
 * and compare them with the curve itself or with dense sampling. The last ones count crossings
 * with other curves against sign changes along the spline, and measure a length known in advance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "interfaces/vuxsub2/base/geom.h"
#include "interfaces/vuxsub2/base/geom_arc.h"
#include "interfaces/vuxsub2/base/geom_curve.h"
#include "interfaces/vuxsub2/base/geom_ellipse.h"
#include "interfaces/vuxsub2/base/geom_spline.h"

namespace {

using namespace geom;
constexpr double kPi = 3.14159265358979323846;

// Both points are evaluated twice, once for each coordinate, so the arguments should have no side
// effects. The loop that runs once makes the two checks a single statement, usable as the body of
// a for without braces.
#define EXPECT_PT_NEAR(p, q, tol)      \
  do {                                 \
    EXPECT_NEAR((p).x, (q).x, (tol));  \
    EXPECT_NEAR((p).y, (q).y, (tol));  \
  } while (0)

// The chords differ in length (about 12.8, 20.5, 12.2 and 18.4), so a mistake in scaling between
// pieces shows. The first and last points lie on the x axis, which the crossing test relies on.
const std::vector<CDPoint> kWave = {{0, 0}, {10, 8}, {25, -6}, {32, 4}, {50, 0}};

// Derivative by chord length: the piece derivative divided by the chord.
CDPoint ChordDeriv(const BezierPath& s, const std::vector<CDPoint>& knots, double t) {
  // The clamp puts the end parameter into the last piece: with five knots, t = 4 gives piece 3,
  // not a piece 4 that has no second knot.
  int i = std::min(int(t), int(knots.size()) - 2);
  // The parameter advances by 1 per piece whatever the chord length, so raw derivatives jump at a
  // knot between unequal chords. Dividing by the chord puts both sides on one scale.
  const double h = Hypot(knots[size_t(i)], knots[size_t(i) + 1]);
  return s.Deriv(t) / h;
}

TEST(OpenSpline, InterpolatesWithNaturalEndsAndSmoothKnots) {
  const BezierPath s(kWave, kSplineOpen);
  ASSERT_EQ(s.PieceCount(), 4);
  for (int i = 0; i < 5; ++i) {
    // Parameter i belongs to input point i, so whole numbers are the knots and the fraction is the
    // position within a piece.
    EXPECT_DOUBLE_EQ(s.ParamOfInputPoint(i), i);
    EXPECT_PT_NEAR(s.At(i), kWave[size_t(i)], 1e-12);
  }
  // Second derivative (by chord length) zero at the ends: the end tangent
  // bisects nothing, so compare with the first difference of derivatives.
  const double h0 = Hypot(kWave[0], kWave[1]);
  // A step of 1e-6 in the parameter is 1e-6 * h0 in chord length, so the quotients below
  // approximate the second derivative at the start.
  const CDPoint d0 = s.Deriv(0) / h0, d1 = s.Deriv(1e-6) / h0;
  EXPECT_NEAR((d1.x - d0.x) / (1e-6 * h0), 0, 1e-3);
  EXPECT_NEAR((d1.y - d0.y) / (1e-6 * h0), 0, 1e-3);
  // First and second derivatives continuous at interior knots.
  for (int k = 1; k < 4; ++k) {
    // k - 1e-9 truncates to piece k - 1 and k itself to piece k, so each side is divided by its
    // own chord.
    const CDPoint left = ChordDeriv(s, kWave, k - 1e-9), right = ChordDeriv(s, kWave, k);
    EXPECT_PT_NEAR(left, right, 1e-6);
    const double hl = Hypot(kWave[size_t(k - 1)], kWave[size_t(k)]), hr = Hypot(kWave[size_t(k)], kWave[size_t(k + 1)]);
    const double e = 1e-4;
    // One-sided differences over 1e-4 of a piece, kept within one piece on each side of the knot.
    // They are divided by that piece's chord again, because this is the second derivative by chord
    // length.
    const CDPoint accL = (ChordDeriv(s, kWave, k - 1e-9) - ChordDeriv(s, kWave, k - e)) / (e * hl);
    const CDPoint accR = (ChordDeriv(s, kWave, k + e) - ChordDeriv(s, kWave, k)) / (e * hr);
    EXPECT_PT_NEAR(accL, accR, 1e-3);
  }
}

TEST(OpenSpline, CollinearPointsStayOnTheLine) {
  // All five points satisfy y = 2x but are spaced unevenly.
  const std::vector<CDPoint> pts = {{0, 0}, {1, 2}, {3, 6}, {3.5, 7}, {10, 20}};
  const BezierPath s(pts, kSplineOpen);
  for (double t = 0; t <= s.T1(); t += 0.05) EXPECT_NEAR(GetDistLP(pts[0], pts[4], s.At(t)), 0, 1e-9);
}

TEST(OpenSpline, DegenerateInputs) {
  EXPECT_TRUE(BezierPath(nullptr, 0, kSplineOpen).IsEmpty());
  const CDPoint one[] = {{3, 4}};
  // A single point makes a constant curve: the value in the middle is exactly that point.
  const BezierPath p1(one, 1, kSplineOpen);
  EXPECT_PT_NEAR(p1.At(0.5), one[0], 0);
  const CDPoint two[] = {{0, 0}, {0, 0}, {4, 2}};  // duplicate merged
  const BezierPath p2(two, 3, kSplineOpen);
  EXPECT_EQ(p2.PieceCount(), 1);
  EXPECT_PT_NEAR(p2.At(0.5), CDPoint(2, 1), 1e-12);
  // Merging does not shift the caller's indices: input points 0 and 1 share parameter 0, and input
  // point 2 ends the only piece at 1.
  EXPECT_DOUBLE_EQ(p2.ParamOfInputPoint(1), 0.0);
  EXPECT_DOUBLE_EQ(p2.ParamOfInputPoint(2), 1.0);
  std::vector<CDPoint> flat;
  // One straight piece needs no inner points at any tolerance, so only its two ends come out.
  p2.Flatten(0.01, flat, nullptr);
  EXPECT_EQ(flat.size(), 2u);
  // Unknown kind: an open spline.
  EXPECT_EQ(BezierPath(kWave, 9).ControlPoints().size(), BezierPath(kWave, kSplineOpen).ControlPoints().size());
}

TEST(ClosedSpline, PeriodicAndNearTheCircleItSamples) {
  std::vector<CDPoint> ring;
  // Twelve points at steps of 30 degrees on a circle of radius 10 round (5, -3).
  for (int i = 0; i < 12; ++i) ring.emplace_back(5 + 10 * std::cos(i * kPi / 6), -3 + 10 * std::sin(i * kPi / 6));
  const BezierPath s(ring, kSplineClosed);
  ASSERT_EQ(s.PieceCount(), 12);
  EXPECT_TRUE(s.IsClosed());
  EXPECT_PT_NEAR(s.At(0), s.At(s.T1()), 1e-12);
  EXPECT_PT_NEAR(s.Deriv(0), s.Deriv(s.T1()), 1e-9);  // equal chords: same scale
  for (double t = 0; t <= 12; t += 0.01) EXPECT_NEAR(Hypot(s.At(t), CDPoint(5, -3)), 10, 0.01);
  // A closing copy of the first point changes nothing.
  ring.push_back(ring[0]);
  const BezierPath s2(ring, kSplineClosed);
  ASSERT_EQ(s2.ControlPoints().size(), s.ControlPoints().size());
  for (size_t i = 0; i < s.ControlPoints().size(); ++i) EXPECT_PT_NEAR(s2.ControlPoints()[i], s.ControlPoints()[i], 1e-12);
  // The closing copy, input index 12, answers with the parameter of the point it repeats, not with
  // the end parameter 12.
  EXPECT_DOUBLE_EQ(s2.ParamOfInputPoint(12), 0.0);
}

TEST(ClosedSpline, UnevenPointsStayC2AcrossTheSeam) {
  const std::vector<CDPoint> pts = {{0, 0}, {20, -2}, {24, 10}, {5, 14}};
  const BezierPath s(pts, kSplineClosed);
  std::vector<CDPoint> knots = pts;
  // The last piece runs from (5, 14) back to (0, 0). Repeating the first point lets ChordDeriv
  // find the chord of that piece.
  knots.push_back(pts[0]);
  const CDPoint endD = ChordDeriv(s, knots, 4 - 1e-12), startD = ChordDeriv(s, knots, 0);
  EXPECT_PT_NEAR(endD, startD, 1e-9);
  for (int i = 0; i < 4; ++i) EXPECT_PT_NEAR(s.At(i), pts[size_t(i)], 1e-12);
}

TEST(Bezier, ControlPolygonAndClosedForm) {
  const std::vector<CDPoint> q = {{0, 0}, {4, 8}, {8, 0}};
  const BezierPath b(q, kBezierOpen);
  EXPECT_EQ(b.Degree(), 2);
  EXPECT_PT_NEAR(b.At(0), q[0], 0);
  EXPECT_PT_NEAR(b.At(1), q[2], 1e-12);
  // The weights at 0.5 are 1/4, 1/2 and 1/4: x = 2 + 2 = 4 and y = 8 / 2 = 4. The start derivative
  // below is twice the first leg, 2 * (4, 8) = (8, 16).
  EXPECT_PT_NEAR(b.At(0.5), CDPoint(4, 4), 1e-12);
  EXPECT_PT_NEAR(b.Deriv(0), CDPoint(8, 16), 1e-12);
  // The curve does not pass through its inner control points, so these have no parameter and give
  // -1. The end point gives 1, as the whole curve is one piece.
  EXPECT_DOUBLE_EQ(b.ParamOfInputPoint(1), -1.0);
  EXPECT_DOUBLE_EQ(b.ParamOfInputPoint(2), 1.0);
  // Cubic: B(1/3) by Bernstein weights.
  const std::vector<CDPoint> c = {{0, 0}, {1, 3}, {5, 3}, {6, 0}};
  const BezierPath bc(c, kBezierOpen);
  const double u = 1.0 / 3, v = 1 - u;
  const CDPoint ref = c[0] * (v * v * v) + c[1] * (3 * u * v * v) + c[2] * (3 * u * u * v) + c[3] * (u * u * u);
  EXPECT_PT_NEAR(bc.At(u), ref, 1e-12);
  // Closed Bezier returns to its first point.
  const BezierPath cl(c, kBezierClosed);
  // Closing adds the first point once more at the end: five control points, hence degree 4.
  EXPECT_EQ(cl.Degree(), 4);
  EXPECT_PT_NEAR(cl.At(0), c[0], 0);
  EXPECT_PT_NEAR(cl.At(1), c[0], 1e-12);
  // High degree stays finite and inside the control box.
  std::vector<CDPoint> many;
  // Degree 199. A Bezier curve stays inside the hull of its control points, so leaving the box of
  // x 0 to 199 and y 0 to 10 would mean a numerical breakdown.
  for (int i = 0; i < 200; ++i) many.emplace_back(i, (i % 2) * 10.0);
  const BezierPath hb(many, kBezierOpen);
  for (double t = 0; t <= 1; t += 0.01) {
    const CDPoint p = hb.At(t);
    EXPECT_TRUE(p.x >= 0 && p.x <= 199 && p.y >= 0 && p.y <= 10);
  }
}

// The parameter is the kind of curve handed to BezierPath.
class FlattenKinds : public ::testing::TestWithParam<int> {};

TEST_P(FlattenKinds, ChordsWithinToleranceAndParamsIncrease) {
  const BezierPath s(kWave, GetParam());
  for (double tol : {1.0, 0.01, 0.0001}) {
    std::vector<CDPoint> pts;
    std::vector<double> prm;
    s.Flatten(tol, pts, &prm);
    ASSERT_EQ(pts.size(), prm.size());
    EXPECT_PT_NEAR(pts.front(), s.At(0), 0);
    EXPECT_PT_NEAR(pts.back(), s.At(s.T1()), 1e-12);
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
      // Strictly increasing parameters also rule out a point given twice in a row.
      EXPECT_LT(prm[i], prm[i + 1]);
      for (double f : {0.25, 0.5, 0.75}) {
        // The parameters let the test compare a chord with just the stretch of curve it replaces,
        // at three places inside it. The small factor on the tolerance only absorbs rounding.
        const CDPoint m = s.At(prm[i] + (prm[i + 1] - prm[i]) * f);
        ASSERT_LE(CVect(pts[i], pts[i + 1]).GetDistance(m), tol * (1 + 1e-9));
      }
    }
  }
}

TEST_P(FlattenKinds, BoxMatchesDenseSampling) {
  const BezierPath s(kWave, GetParam());
  const CVect box = s.Box();
  CVect ref;
  ref.SetEmptyBox();
  // Samples can only fall short of the true box. Near an extreme the curve is flat, so missing it
  // by half a step costs an amount quadratic in the step, well below the 1e-6 allowed.
  for (int i = 0; i <= 100000; ++i) ref.AddToBox(s.At(s.T1() * i / 100000));
  EXPECT_NEAR(box.start.x, ref.start.x, 1e-6);
  EXPECT_NEAR(box.start.y, ref.start.y, 1e-6);
  EXPECT_NEAR(box.end.x, ref.end.x, 1e-6);
  EXPECT_NEAR(box.end.y, ref.end.y, 1e-6);
}

TEST_P(FlattenKinds, NearestAtLeastAsGoodAsSampling) {
  const BezierPath s(kWave, GetParam());
  for (const CDPoint& p : {CDPoint(12, 20), CDPoint(26, -3), CDPoint(60, 1), CDPoint(20, 0), CDPoint(-5, -5)}) {
    double t = 0, d = 0;
    const CDPoint q = NearestOnCurve(s, p, &t, &d);
    EXPECT_PT_NEAR(q, s.At(t), 1e-12);
    double best = 1e300;
    for (int i = 0; i <= 200000; ++i) best = std::min(best, Hypot(s.At(s.T1() * i / 200000), p));
    // The bounds work in both directions: the result may not lose to the best of 200001 samples,
    // nor be closer than such dense sampling can explain.
    EXPECT_LE(d, best + 1e-9);
    EXPECT_GE(d, best - 1e-4);
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, FlattenKinds, ::testing::Values(0, 1, 2, 3));

TEST(SplineCrossings, WithLineArcEllipseAndSpline) {
  const BezierPath s(kWave, kSplineOpen);
  // The x axis: sign changes of y along the curve give the crossings.
  int changes = 0;
  // The curve starts on the axis. Beginning at exactly y = 0 would count as "not positive" and add
  // a false sign change, so both ends are left out of this count.
  double prev = s.At(1e-9).y;
  for (int i = 1; i < 400000; ++i) {
    const double y = s.At(s.T1() * i / 400000).y;
    if ((y > 0) != (prev > 0)) ++changes;
    prev = y;
  }
  std::vector<CDPoint> out;
  std::vector<double> tp;
  const int n = CrossCurves(s, LineCurve(CDPoint(-10, 0), CDPoint(60, 0)), out, &tp);
  EXPECT_EQ(n, changes + 2);  // plus the two end points on the axis
  for (int i = 0; i < n; ++i) {
    EXPECT_NEAR(out[size_t(i)].y, 0, 1e-9);
    EXPECT_PT_NEAR(out[size_t(i)], s.At(tp[size_t(i)]), 1e-12);
    if (i) {
      // Strict order along the spline means that no crossing is reported twice.
      EXPECT_LT(tp[size_t(i - 1)], tp[size_t(i)]);
    }
  }
  // A circle round the second point is crossed twice.
  out.clear();
  EXPECT_EQ(CrossCurves(s, ArcCurve(kWave[1], 3, 0, 2 * kPi), out), 2);
  for (const CDPoint& p : out) EXPECT_NEAR(Hypot(p, kWave[1]), 3, 1e-9);
  // An ellipse round the third point.
  EllipseShape e;
  e.centre = kWave[2];
  e.a = 4;
  e.b = 2;
  e.angle = 0.5;
  out.clear();
  EXPECT_EQ(CrossCurves(s, EllipseCurve(e), out), 2);
  // Two splines: the wave and its mirror across y = 1 cross where y = 1.
  std::vector<CDPoint> mirrored;
  // The mirror image keeps all chord lengths, so the spline through the mirrored points is the
  // mirrored spline. For example (10, 8) becomes (10, -6).
  for (const CDPoint& p : kWave) mirrored.emplace_back(p.x, 2 - p.y);
  const BezierPath m(mirrored, kSplineOpen);
  out.clear();
  int changes1 = 0;
  // Both ends have y = 0, clear of the line y = 1, so here the count can take in the whole
  // parameter range.
  prev = s.At(0).y - 1;
  for (int i = 1; i <= 400000; ++i) {
    const double y = s.At(s.T1() * i / 400000).y - 1;
    if ((y > 0) != (prev > 0)) ++changes1;
    prev = y;
  }
  EXPECT_EQ(CrossCurves(s, m, out), changes1);
  for (const CDPoint& p : out) EXPECT_NEAR(p.y, 1, 1e-8);
}

TEST(SplineLength, StraightSplineIsItsChord) {
  const std::vector<CDPoint> pts = {{0, 0}, {3, 4}, {6, 8}};
  // Two chords of the 3-4-5 triangle, 5 + 5 = 10.
  EXPECT_NEAR(CurveLength(BezierPath(pts, kSplineOpen)), 10, 1e-9);
}

}  // namespace
