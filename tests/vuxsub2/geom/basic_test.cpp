/*
 * Checks the planar geometry helpers of the shared header: points that carry a flag, vectors,
 * point arrays, angle functions, line, circle and polyline intersections, point-in-polygon and
 * string splitting. Expected values are worked out by hand, or the result is put back into the
 * defining relation, such as the distance to both circle centres. Larger tables run as
 * parameterised tests, where a case struct feeds a fixture and a PrintTo overload labels failures.
 * Tests share no state, but within a test later lines often depend on earlier mutations, so their
 * order matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "interfaces/vuxsub2/base/geom.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kEps = 1e-9;

// The point expression is evaluated twice, so pass one without side effects. A tolerance of 0
// demands exact coordinates.
#define EXPECT_PT_NEAR(p, ex, ey, tol) \
  do {                                 \
    EXPECT_NEAR((p).x, (ex), (tol));   \
    EXPECT_NEAR((p).y, (ey), (tol));   \
  } while (0)

TEST(DPoint, ArithmeticKeepsLeftFlagAndEqualityIgnoresIt) {
  const CDPoint a(1, 2, 5), b(3, 4, 7);
  EXPECT_EQ((a + b).flag, 5);
  // The left operand is b here, so its flag 7 survives although a is the older point.
  EXPECT_EQ((b - a).flag, 7);
  EXPECT_EQ((a * 2.0).flag, 5);
  EXPECT_EQ(CDPoint(1, 2, 0), CDPoint(1, 2, 9));
  CDPoint c = a;
  c += b;
  EXPECT_EQ(c.flag, 5);
  // Point times point multiplies component by component, 1*3 and 2*4; it is not a dot product.
  EXPECT_PT_NEAR(a * b, 3, 8, 0);
}

TEST(Vect, MeasuresAndLongLine) {
  // Offsets are +3 and -4, a 3-4-5 triangle. Width and height are reported as magnitudes, while
  // the angle keeps the sign.
  CVect v(CDPoint(1, 1), CDPoint(4, -3));
  EXPECT_DOUBLE_EQ(v.GetLength(), 5.0);
  EXPECT_DOUBLE_EQ(v.GetWidth(), 3.0);
  EXPECT_DOUBLE_EQ(v.GetHeigt(), 4.0);
  EXPECT_NEAR(v.GetAngle(), std::atan2(-4.0, 3.0), kEps);
  EXPECT_PT_NEAR(v.GetMidPoint(), 2.5, -1, 0);
  // Distance to the segment, not the infinite line.
  EXPECT_NEAR(v.GetDistance(CDPoint(7, -7)), 5.0, kEps);
  // The offset (4,3) from the start has dot product 4*3 + 3*(-4) = 0 with the direction (3,-4), so
  // the foot is the start itself.
  EXPECT_NEAR(v.GetDistance(CDPoint(1 + 4, 1 + 3)), 5.0, kEps);  // perpendicular at start
  CVect lng;
  ASSERT_TRUE(v.CreateLongLine(lng, 100));
  // The length is twice the argument and does not include the 5 units of v.
  EXPECT_NEAR(lng.GetLength(), 200, 1e-9);
  EXPECT_NEAR(lng.GetAngle(), v.GetAngle(), kEps);
  EXPECT_NEAR(GetDistLP(lng.start, lng.end, v.start), 0, 1e-9);
  // Equal end points give no direction to extend, which is reported by false.
  EXPECT_FALSE(CVect(CDPoint(1, 1), CDPoint(1, 1)).CreateLongLine(lng));
  // From here v is changed in place. After the reversal it runs (4,-3) to (1,1), and the shift
  // below moves both ends.
  v.Reverse();
  EXPECT_EQ(v.start, CDPoint(4, -3));
  v += CDPoint(1, 1);
  EXPECT_EQ(v, CVect(CDPoint(5, -2), CDPoint(2, 2)));
}

TEST(DPArray, SearchNearSortAndOwnership) {
  CDPArray a;
  a.Add(CDPoint(5, 0));
  a.Add(CDPoint(1, 0));
  a.Add(CDPoint(3, 0));
  a.Add(CDPoint(-1, 0));
  EXPECT_EQ(a.Serch(CDPoint(3, 0)), 2);
  EXPECT_EQ(a.Serch(CDPoint(3, 1)), -1);
  double d = 0;
  // The distances are 1.1 to x = 1 and 0.9 to x = 3, so index 2 wins and 0.9 goes to the optional
  // output.
  EXPECT_EQ(a.SerchNear(CDPoint(2.1, 0), &d), 2);
  EXPECT_NEAR(d, 0.9, kEps);
  // Tie between index 1 and 3: the first wins.
  EXPECT_EQ(a.SerchNear(CDPoint(0, 0)), 1);
  a.SortPoints(CDPoint(0, 0));
  // Stops the test on a wrong size, because the next lines dereference the element pointers.
  ASSERT_EQ(a.GetSize(), 4);
  EXPECT_EQ(*a[0], CDPoint(1, 0));  // stable: (1,0) before (-1,0)
  EXPECT_EQ(*a[1], CDPoint(-1, 0));
  EXPECT_EQ(*a[3], CDPoint(5, 0));
  CDPArray b = a;  // deep copy
  b.GetAt(0)->x = 100;
  EXPECT_EQ(a.GetAt(0)->x, 1);
  // An index past the end is ignored, so the two removals take the size from 4 to 3.
  b.RemoveAt(99);
  b.RemoveAt(0);
  EXPECT_EQ(b.GetSize(), 3);
  // With three elements left, index 3 is the first invalid one and yields null.
  EXPECT_EQ(b.GetAt(3), nullptr);
  EXPECT_EQ(CDPArray().SerchNear(CDPoint()), -1);
}

struct AngleCase {
  double in, out;
};
class NormalizeAngleTable : public ::testing::TestWithParam<AngleCase> {};
// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of AngleCase.
void PrintTo(const AngleCase& c, std::ostream* os) { *os << c.in; }

TEST_P(NormalizeAngleTable, BringsIntoHalfOpenTurn) {
  const double got = NormalizeAngle(GetParam().in);
  EXPECT_NEAR(got, GetParam().out, 1e-9);
  // The lower bound is strict: -pi has to come back as +pi. The upper bound leaves room for
  // rounding.
  EXPECT_GT(got, -kPi);
  EXPECT_LE(got, kPi + 1e-9);
}

// 3.141592654 lies about 4e-10 above pi. A strict wrap would send it to nearly -pi and miss by a
// full turn, so values a hair over pi must stay at the upper end.
INSTANTIATE_TEST_SUITE_P(
    Angles, NormalizeAngleTable,
    ::testing::Values(AngleCase{0, 0}, AngleCase{1, 1}, AngleCase{-1, -1}, AngleCase{kPi, kPi},
                      AngleCase{-kPi, kPi}, AngleCase{3.141592654, kPi}, AngleCase{-3.141592654, kPi},
                      AngleCase{2 * kPi, 0}, AngleCase{6.283185308, 0}, AngleCase{1.5 * kPi, -0.5 * kPi},
                      AngleCase{-1.5 * kPi, 0.5 * kPi}, AngleCase{7 * kPi + 0.25, -kPi + 0.25},
                      AngleCase{-20.0, -20.0 + 6 * kPi}, AngleCase{1e6, std::remainder(1e6, 2 * kPi)}));

TEST(Angles, MyAtanRotateSubAngle) {
  EXPECT_NEAR(MyAtan(CDPoint(0, 0), CDPoint(1, 1)), kPi / 4, kEps);
  // The y offset is negative zero, for which plain atan2 returns -pi; the expected range has +pi
  // instead.
  EXPECT_NEAR(MyAtan(CDPoint(0, 0), CDPoint(-1, -0.0)), kPi, kEps);  // not -pi
  // Coincident points have no direction, and the agreed answer is 0.
  EXPECT_EQ(MyAtan(CDPoint(2, 2), CDPoint(2, 2)), 0.0);
  const CDPoint r = Rotate(CDPoint(2, 1, 3), CDPoint(1, 1), kPi / 2);
  EXPECT_PT_NEAR(r, 1, 2, kEps);
  EXPECT_EQ(r.flag, 3);
  const CDPoint back = Rotate(Rotate(CDPoint(5, -7), CDPoint(2, 3), 1.234), CDPoint(2, 3), -1.234);
  EXPECT_PT_NEAR(back, 5, -7, 1e-12);
  // Turning from +x to -y is -90 degrees, from +y to -x across the seam +90.
  EXPECT_NEAR(GetSubAngle(CDPoint(0, 0), CDPoint(1, 0), CDPoint(0, -1)), -kPi / 2, kEps);
  // The raw difference of the two directions is almost a full turn, 2*pi - 2*atan(0.1). It has to
  // be wrapped to the short clockwise turn of about -0.2.
  EXPECT_NEAR(GetSubAngle(CDPoint(0, 0), CDPoint(-1, -0.1), CDPoint(-1, 0.1)), -2 * std::atan(0.1), kEps);
  EXPECT_NEAR(GetSubAngle(CDPoint(0, 0), CDPoint(-1, 0.1), CDPoint(-1, -0.1)), 2 * std::atan(0.1), kEps);
}

TEST(Distances, NearDistFootAndOnLine) {
  // The result names the nearer candidate, 1 or 2, and is 0 when both are equally far.
  EXPECT_EQ(NearDist(CDPoint(0, 0), CDPoint(1, 0), CDPoint(2, 0)), 1);
  EXPECT_EQ(NearDist(CDPoint(3, 0), CDPoint(1, 0), CDPoint(2, 0)), 2);
  EXPECT_EQ(NearDist(CDPoint(0, 0), CDPoint(1, 0), CDPoint(0, -1)), 0);

  // The foot is written in all these cases. The return value tells whether it falls within the
  // segment (1), beyond it (0), or whether a and b coincide (-1), where the foot is a.
  struct FootCase { CDPoint a, b, p; double fx, fy; int r; };
  const FootCase cases[] = {
      {{0, 0}, {10, 0}, {3, 4}, 3, 0, 1},
      {{0, 0}, {10, 0}, {-3, 4}, -3, 0, 0},
      {{0, 0}, {10, 0}, {10, 4}, 10, 0, 1},     // end included
      {{0, 0}, {10, 10}, {10, 0}, 5, 5, 1},
      {{2, 2}, {2, 2}, {5, 6}, 2, 2, -1},       // no segment
  };
  for (const auto& c : cases) {
    CDPoint f;
    EXPECT_EQ(CrossLP(c.a, c.b, c.p, &f), c.r);
    EXPECT_PT_NEAR(f, c.fx, c.fy, kEps);
  }
  EXPECT_NEAR(GetDistLP(CDPoint(0, 0), CDPoint(10, 10), CDPoint(10, 0)), std::sqrt(50.0), kEps);
  // The foot (50,0) is far outside the two given points, so this measures to the infinite line,
  // unlike GetDistance of CVect.
  EXPECT_NEAR(GetDistLP(CDPoint(0, 0), CDPoint(1, 0), CDPoint(50, -3)), 3, kEps);
  // The third argument is a signed distance from the first point: direction (3,4)/5 times 10 adds
  // (6,8).
  EXPECT_PT_NEAR(OnLineP(CDPoint(1, 1), CDPoint(4, 5), 10), 7, 9, kEps);
  EXPECT_PT_NEAR(OnLineP(CDPoint(1, 1), CDPoint(4, 5), -5), -2, -3, kEps);
  EXPECT_PT_NEAR(OnLineP(CDPoint(1, 1), CDPoint(1, 1), 5), 1, 1, 0);
}

// A result of 0 or more is a bit set: 1 when the point lies within line a, 2 within line b. -1
// means no unique intersection, and then x and y are not read.
struct LLCase {
  const char* name;
  double tol;
  CDPoint a0, a1, b0, b1;
  int result;
  double x, y;
};
void PrintTo(const LLCase& c, std::ostream* os) { *os << c.name; }
class CrossLLTable : public ::testing::TestWithParam<LLCase> {};

TEST_P(CrossLLTable, ResultAndPoint) {
  const LLCase& c = GetParam();
  // An unlikely starting value shows whether the output was written.
  CDPoint out(-77, -77, 4);
  EXPECT_EQ(CrossLL(c.tol, c.a0, c.a1, c.b0, c.b1, &out), c.result);
  if (c.result >= 0) {
    EXPECT_PT_NEAR(out, c.x, c.y, 1e-9);
  } else {
    EXPECT_PT_NEAR(out, -77, -77, 0);  // untouched
  }
}

// The two short cases share a gap of 0.005 between 9.995 and 10. Tolerance 0.01 bridges it, giving
// 3, while 0.001 leaves bit 1 clear, giving 2. The point is still where the infinite lines meet.
INSTANTIATE_TEST_SUITE_P(
    Lines, CrossLLTable,
    ::testing::Values(
        LLCase{"cross", 0, {0, 0}, {10, 10}, {0, 10}, {10, 0}, 3, 5, 5},
        LLCase{"onlyA", 0, {0, 0}, {10, 0}, {5, 1}, {5, 2}, 1, 5, 0},
        LLCase{"onlyB", 0, {0, 0}, {1, 0}, {5, -1}, {5, 2}, 2, 5, 0},
        LLCase{"neither", 0, {0, 0}, {1, 0}, {5, 1}, {5, 2}, 0, 5, 0},
        LLCase{"touchAtEnd", 0, {0, 0}, {10, 0}, {10, -5}, {10, 5}, 3, 10, 0},
        LLCase{"shortByTol", 0.01, {0, 0}, {9.995, 0}, {10, -5}, {10, 5}, 3, 10, 0},
        LLCase{"shortBeyondTol", 0.001, {0, 0}, {9.995, 0}, {10, -5}, {10, 5}, 2, 10, 0},
        LLCase{"parallel", 0, {0, 0}, {10, 0}, {0, 1}, {10, 1}, -1, 0, 0},
        LLCase{"collinear", 0, {0, 0}, {10, 0}, {5, 0}, {20, 0}, -1, 0, 0},
        LLCase{"degenerate", 0, {0, 0}, {0, 0}, {5, 0}, {5, 20}, -1, 0, 0},
        LLCase{"farCoords", 0, {1e6, 1e6}, {1e6 + 2, 1e6 + 2}, {1e6, 1e6 + 2}, {1e6 + 2, 1e6}, 3, 1e6 + 1,
               1e6 + 1}));

struct AACase {
  const char* name;
  CDPoint c1;
  double r1;
  CDPoint c2;
  double r2;
  int count;
};
void PrintTo(const AACase& c, std::ostream* os) { *os << c.name; }
class CrossAATable : public ::testing::TestWithParam<AACase> {};

TEST_P(CrossAATable, PointsLieOnBothCircles) {
  const AACase& c = GetParam();
  CDPoint p1, p2;
  ASSERT_EQ(CrossAA(c.c1, c.r1, c.c2, c.r2, &p1, &p2), c.count);
  // With a single touching point just p1 is meaningful.
  for (int i = 0; i < c.count; ++i) {
    const CDPoint& p = i == 0 ? p1 : p2;
    EXPECT_NEAR(Hypot(p, c.c1), c.r1, 1e-7);
    EXPECT_NEAR(Hypot(p, c.c2), c.r2, 1e-7);
  }
  if (c.count == 2) {
    // p1 left of c1 -> c2, p2 right.
    const CDPoint d = c.c2 - c.c1;
    // The cross product of the centre line with the offset to the point is positive on the left.
    EXPECT_GT(d.x * (p1.y - c.c1.y) - d.y * (p1.x - c.c1.x), 0);
    EXPECT_LT(d.x * (p2.y - c.c1.y) - d.y * (p2.x - c.c1.x), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Circles, CrossAATable,
    ::testing::Values(AACase{"two", {0, 0}, 5, {8, 0}, 5, 2}, AACase{"twoDiagonal", {1, 2}, 3, {4, 6}, 4, 2},
                      AACase{"outerTouch", {0, 0}, 3, {5, 0}, 2, 1}, AACase{"innerTouch", {0, 0}, 5, {2, 0}, 3, 1},
                      AACase{"apart", {0, 0}, 1, {5, 0}, 1, 0}, AACase{"inside", {0, 0}, 5, {1, 0}, 1, 0},
                      AACase{"concentric", {2, 2}, 5, {2, 2}, 3, 0}, AACase{"same", {2, 2}, 5, {2, 2}, 5, 0},
                      AACase{"touchWithNoise", {0, 0}, 0.1 + 0.2, {0.6, 0}, 0.3, 1}));

TEST(CrossAA, KnownPoints) {
  CDPoint p1, p2;
  ASSERT_EQ(CrossAA(CDPoint(0, 0), 5, CDPoint(8, 0), 5, &p1, &p2), 2);
  // Half the centre distance is 4, so the height is sqrt(25 - 16) = 3.
  EXPECT_PT_NEAR(p1, 4, 3, 1e-12);
  EXPECT_PT_NEAR(p2, 4, -3, 1e-12);
}

TEST(Polylines, CrossAndTouchModes) {
  const std::vector<CDPoint> a = {{0, 0}, {10, 0}, {10, 10}};
  const std::vector<CDPoint> crossing = {{5, -5}, {5, 5}};
  const std::vector<CDPoint> touching = {{0, 0}, {-5, 5}};        // shares an end point
  const std::vector<CDPoint> tJunction = {{5, 0}, {5, 5}};       // ends on a
  const std::vector<CDPoint> apart = {{20, 0}, {20, 10}};
  const std::vector<CDPoint> nearMiss = {{5, 0.00005}, {5, 5}};  // within 1e-4
  // Mode 0 accepts proper crossings, while mode 1 also accepts contact within the tolerance.
  auto cross = [](const std::vector<CDPoint>& p, const std::vector<CDPoint>& q, double tol, int mode) {
    return IsPolylineCross(p.data(), int(p.size()), q.data(), int(q.size()), tol, mode);
  };
  EXPECT_TRUE(cross(a, crossing, 0, 0));
  EXPECT_TRUE(cross(a, crossing, 0, 1));
  EXPECT_FALSE(cross(a, touching, 0, 0));
  EXPECT_TRUE(cross(a, touching, 0, 1));
  EXPECT_FALSE(cross(a, tJunction, 0, 0));
  EXPECT_TRUE(cross(a, tJunction, 0, 1));
  EXPECT_FALSE(cross(a, apart, 0.0001, 1));
  EXPECT_TRUE(cross(a, nearMiss, 0.0001, 1));
  EXPECT_FALSE(cross(a, nearMiss, 0.0001, 0));
}

TEST(Polygons, PointInPolygon) {
  // The first corner is not repeated; the side from (0,10) back to (0,0) is implied.
  const std::vector<CDPoint> sq = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  EXPECT_EQ(PointInPolygon(sq.data(), 4, CDPoint(5, 5)), 1);
  EXPECT_EQ(PointInPolygon(sq.data(), 4, CDPoint(15, 5)), 0);
  // 2 marks a point on the outline within the tolerance, at a side or at a corner.
  EXPECT_EQ(PointInPolygon(sq.data(), 4, CDPoint(10, 5), 1e-9), 2);
  EXPECT_EQ(PointInPolygon(sq.data(), 4, CDPoint(0, 0), 1e-9), 2);
}

TEST(SpritString, FieldsAsTheyStand) {
  std::vector<CString> f;
  // Blanks and empty fields are kept, while the trailing line end is dropped from the last field.
  EXPECT_EQ(SpritString(f, "1,2.5, x ,,end\r\n", ','), 5);
  ASSERT_EQ(f.size(), 5u);
  EXPECT_EQ(f[0], "1");
  EXPECT_EQ(f[2], " x ");
  EXPECT_EQ(f[3], "");
  EXPECT_EQ(f[4], "end");
  // The vector still holds five fields here, so this also shows that old content is cleared.
  EXPECT_EQ(SpritString(f, "", ','), 0);
  EXPECT_TRUE(f.empty());
  // One separator divides two empty fields, unlike the empty text above, which has none.
  EXPECT_EQ(SpritString(f, ",", ','), 2);
  EXPECT_EQ(SpritString(f, "あ,い", ','), 2);
  EXPECT_EQ(f[1], "い");
  // A string separator matches as a whole; splitting at single colons would give three fields.
  EXPECT_EQ(SpritString(f, "a::b", CString("::")), 2);
}

}  // namespace
