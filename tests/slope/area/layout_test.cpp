/*
 * Checks how figures are placed in the plane, both from typed side lengths and from chains of
 * surveyed 3-D points. In the first half a table of figures is added to a block, LayOutFromSides
 * computes the corners, and the sides are then measured back from those corners. In the second
 * half points are set in the block and turned into triangles, whose sides must equal the rounded
 * spatial distances. The corners have meaning only after a successful layout, so tests check its
 * result before measuring. Reversal, copies, rotation and failing input are covered as well.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "area_fixtures.h"
#include "interfaces/vuxsub2/base/geom.h"
#include "interfaces/vuxsub2/strokes/line.h"

namespace {

using LayoutTest = SlopeAreaTest;

// The field order is the argument order of Add, so tables can be written as plain brace lists. In
// lr, 0 and 1 are the two turns; udn is 2 when side A uses the whole previous side and 0 or 1 at a
// step; sd is 1 for a right trapezoid.
struct Fig {
  double a, b, c;
  int lr, udn, sd;
};

// Adds the figures in order without laying them out. The caller must still run LayOutFromSides
// before looking at corners.
void Build(CTriangleBlock& block, const std::vector<Fig>& figs) {
  for (const Fig& f : figs) SlopeAreaTest::Add(block, f.a, f.b, f.c, f.lr, f.udn, f.sd);
}

double Dist(const CDPoint& p, const CDPoint& q) { return std::hypot(p.x - q.x, p.y - q.y); }

// Every figure keeps its true sides and lies on the side its flag says.
void ExpectTrueShape(const CTriangleBlock& block) {
  // Measures from the corners alone, so it must follow a layout that returned -1.
  for (int i = 0; i < block.GetSize(); ++i) {
    const CTriangle* t = block.GetTriangle(i);
    SCOPED_TRACE(i);
    EXPECT_NEAR(Dist(t->Pt[0], t->Pt[1]), t->A, 1e-9);
    EXPECT_NEAR(Dist(t->Pt[1], t->Pt[2]), t->B, 1e-9);
    // Side C ends at a different corner in the two shapes: it runs from corner 2 to corner 3 in a
    // trapezoid and from corner 2 back to corner 0 in a triangle.
    if (t->SD == 1) {
      EXPECT_NEAR(Dist(t->Pt[2], t->Pt[3]), t->C, 1e-9);
      // B stands square on the parallel sides A and C.
      const double dot = (t->Pt[1].x - t->Pt[0].x) * (t->Pt[2].x - t->Pt[1].x) +
                         (t->Pt[1].y - t->Pt[0].y) * (t->Pt[2].y - t->Pt[1].y);
      // A zero dot product of sides A and B means a right angle between them. Side lengths alone
      // would also accept a slanted figure.
      EXPECT_NEAR(dot, 0.0, 1e-9);
    } else {
      EXPECT_NEAR(Dist(t->Pt[2], t->Pt[0]), t->C, 1e-9);
      // Corner 3 of a triangle repeats corner 0, so code that walks four corners or takes side C
      // as 2 to 3 works for both shapes.
      EXPECT_EQ(t->Pt[3], t->Pt[0]);
    }
    // GetTurn is worked out from the corners and compared with the stored flag. A mirrored figure
    // has correct lengths and is caught only here.
    EXPECT_EQ(t->GetTurn(), t->LR);
  }
}

TEST_F(LayoutTest, FiguresFromSidesKeepTheirSidesAndTurns) {
  const std::vector<std::vector<Fig>> blocks = {
      {{3, 4, 5, 0, 2, 0}},
      {{3, 4, 5, 1, 2, 0}},
      {{3, 4, 5, 0, 2, 0}, {5, 4, 3.5, 1, 2, 0}, {3.5, 3, 4, 0, 2, 0}, {4, 4.5, 3, 1, 2, 0}},
      {{3, 4, 5, 1, 2, 0}, {5, 4, 3.5, 1, 2, 0}, {3.5, 3, 4, 1, 2, 0}, {4, 4.5, 3, 0, 2, 0}},
      // Steps: side A shorter than the previous C, from its start or its end.
      {{4, 3, 6, 0, 2, 0}, {2.5, 3, 3.2, 1, 0, 0}, {3.2, 2, 2.8, 0, 2, 0}, {1.5, 2, 2.2, 1, 1, 0}},
      // Right trapezoids between triangles.
      {{3, 4, 5, 0, 2, 0}, {5, 2, 4, 1, 2, 1}, {4, 3, 3.5, 0, 2, 0}},
      {{2, 3, 4, 1, 2, 1}, {4, 3, 3.5, 1, 2, 0}},
  };
  for (size_t k = 0; k < blocks.size(); ++k) {
    SCOPED_TRACE(k);
    CTriangleBlock block;
    Build(block, blocks[k]);
    ASSERT_EQ(block.LayOutFromSides(), -1);
    ExpectTrueShape(block);
    // Each figure after the first sits on the previous one.
    for (int i = 1; i < block.GetSize(); ++i) {
      const CTriangle* p = block.GetTriangle(i - 1);
      const CTriangle* t = block.GetTriangle(i);
      // Corners 2 and 3 of the previous figure are the ends of its side C in either shape. One
      // match is enough, because at a step side A shares just one end with it: a 2.5 long side on
      // one of 6 leaves 3.5 free.
      const bool onBase = (Dist(t->Pt[0], p->Pt[2]) < 1e-9 || Dist(t->Pt[0], p->Pt[3]) < 1e-9 ||
                           Dist(t->Pt[1], p->Pt[2]) < 1e-9 || Dist(t->Pt[1], p->Pt[3]) < 1e-9);
      EXPECT_TRUE(onBase) << i;
    }
  }
}

TEST_F(LayoutTest, FirstFigureStartsDownFromTheOrigin) {
  CTriangleBlock block;
  Build(block, {{3, 4, 5, 0, 2, 0}});
  ASSERT_EQ(block.LayOutFromSides(), -1);
  const CTriangle* t = block.GetTriangle(0);
  EXPECT_EQ(t->Pt[0], CDPoint(0, 0));
  // Side A of an LR 0 figure runs straight down, so its length 3 appears as y = -3.
  EXPECT_EQ(t->Pt[1], CDPoint(0, -3));
}

TEST_F(LayoutTest, TrapezoidWithoutFirstSideIsARightTriangle) {
  CTriangleBlock block;
  // A first side of 0 is accepted for a trapezoid. B then runs 3 along x from the origin and C
  // rises 4 from its end, which leaves corner 3 at (3, 4).
  Build(block, {{0, 3, 4, 0, 2, 1}});
  EXPECT_EQ(block.LayOutFromSides(), -1);
  const CTriangle* t = block.GetTriangle(0);
  EXPECT_EQ(t->Pt[0], CDPoint(0, 0));
  EXPECT_EQ(t->Pt[2], CDPoint(3, 0));
  EXPECT_EQ(t->Pt[3], CDPoint(3, 4));
}

TEST_F(LayoutTest, FiguresThatCannotBePlacedAreNamed) {
  struct Case {
    std::vector<Fig> figs;
    int failing;
  };
  // The expected value is the index of the first figure whose sides cannot close. In the last case
  // the figure 4, 1, 2 fails at index 2 because 1 + 2 is less than 4, although both figures before
  // it fit.
  const Case cases[] = {
      {{{1, 1, 3, 0, 2, 0}}, 0},                      // no triangle
      {{{3, 4, 5, 0, 2, 0}, {5, 1, 1, 0, 2, 0}}, 1},  // too short to span the shared side
      {{{3, -1, 5, 0, 2, 0}}, 0},                     // side not entered
      {{{3, 4, 5, 0, 2, 0}, {5, 4, 4, 0, 2, 0}, {4, 1, 2, 0, 2, 0}}, 2},
  };
  for (const Case& c : cases) {
    CTriangleBlock block;
    Build(block, c.figs);
    EXPECT_EQ(block.LayOutFromSides(), c.failing);
  }
  CTriangleBlock empty;
  // With no figures nothing can fail, so the result is the success value -1.
  EXPECT_EQ(empty.LayOutFromSides(), -1);
  const CVect box = empty.GetExtent();
  // The empty box is inverted, with its start at a huge positive value and its end at a huge
  // negative one, so the first point added would replace both. The expected number is a float
  // widened to double, which is not exactly the double 9e20.
  EXPECT_EQ(box.start.x, double(9e20f));
  EXPECT_EQ(box.end.y, -double(9e20f));
}

TEST_F(LayoutTest, ReversingTwiceRestoresTheBlock) {
  CTriangleBlock block;
  const std::vector<Fig> figs = {{4, 3, 6, 0, 2, 0}, {2.5, 3, 3.2, 1, 0, 0}, {3.2, 2, 2.8, 0, 2, 0}, {1.5, 2, 2.2, 1, 1, 0}};
  Build(block, figs);
  block.GetTriangle(1)->KakkoA = 9;
  ASSERT_EQ(block.LayOutFromSides(), -1);
  const int once = block.Reverse();
  // Reversal turns the order of the figures round and swaps A with C, so the last figure's C of
  // 2.2 becomes the first figure's A.
  EXPECT_EQ(block.GetTriangle(0)->A, 2.2);
  // The new first figure has no predecessor to form a step with, hence the whole-side value 2.
  EXPECT_EQ(block.GetTriangle(0)->UDN, 2);
  // Bracket values travel with their sides: figure 1 of four moves to index 4 - 1 - 1 = 2, and its
  // KakkoA becomes KakkoC.
  EXPECT_EQ(block.GetTriangle(2)->KakkoC, 9.0);
  // Reverse reports like the layout. The turned chain need not be placeable, so the shape is
  // checked only when it is.
  if (once == -1) ExpectTrueShape(block);
  block.Reverse();
  for (size_t i = 0; i < figs.size(); ++i) {
    const CTriangle* t = block.GetTriangle(int(i));
    // Exact comparison is right here, because sides are moved between fields and not recalculated.
    EXPECT_EQ(t->A, figs[i].a);
    EXPECT_EQ(t->C, figs[i].c);
    EXPECT_EQ(t->LR, figs[i].lr);
    EXPECT_EQ(t->UDN, i == 0 ? 2 : figs[i].udn) << i;
  }
  EXPECT_EQ(block.GetTriangle(1)->KakkoA, 9.0);
}

TEST_F(LayoutTest, ExtentCopiesAndAngle) {
  CTriangleBlock block("b");
  Build(block, {{3, 4, 5, 0, 2, 0}});
  block.m_Group = 2;
  block.m_NumMojiCode = 1;
  SetPoint(block, 0, 1, 2, 3);
  ASSERT_EQ(block.LayOutFromSides(), -1);
  const CVect box = block.GetExtent();
  EXPECT_NEAR(box.start.y, -3.0, 1e-12);
  EXPECT_NEAR(box.end.y, 0.0, 1e-12);
  // A runs along y and B stands square on it, so the width of the box is B = 4 and its height A =
  // 3.
  EXPECT_NEAR(box.end.x - box.start.x, 4.0, 1e-9);  // right angle at vertex 1

  // A quarter turn about the origin carries corner 1 from (0, -3) to (3, 0). The copy keeps name
  // and group but starts without survey points and with number code 0, while the source block is
  // left as it was.
  std::unique_ptr<CTriangleBlock> turned(block.CreateRotatedCopy(CDPoint(0, 0), 3.141592653589793 / 2));
  EXPECT_EQ(turned->m_Name.str(), "b");
  EXPECT_EQ(turned->m_Group, 2);
  EXPECT_EQ(turned->m_NumMojiCode, 0);
  EXPECT_EQ(turned->GetPointCount(), 0);
  EXPECT_NEAR(turned->GetTriangle(0)->Pt[1].x, 3.0, 1e-12);
  EXPECT_NEAR(block.GetTriangle(0)->Pt[1].x, 0.0, 1e-12);

  // Unlike the rotated copy, a duplicate also takes over the points and the number code. Its
  // figures are separate objects, so editing one block does not change the other.
  std::unique_ptr<CTriangleBlock> dup(block.Duplicate());
  EXPECT_EQ(dup->m_NumMojiCode, 1);
  EXPECT_EQ(dup->GetPointCount(), 1);
  ASSERT_EQ(dup->GetSize(), 1);
  EXPECT_NE(dup->GetTriangle(0), block.GetTriangle(0));
  EXPECT_EQ(dup->GetTriangle(0)->Pt[2], block.GetTriangle(0)->Pt[2]);

  CLine line;
  line.AddPt(0, 0);
  line.AddPt(1, 0);
  block.SetAngleFromLine(&line);
  // Side A of an LR 0 figure runs down, so a quarter turn lays it along a line pointing in +x. The
  // expected constant has ten digits and differs from pi / 2 by about 2e-10, which the tolerance
  // of 1e-12 would not let pass.
  EXPECT_NEAR(block.m_Angle, 1.570796327, 1e-12);
  // Only the flag is changed, with no new layout, so the opposite angle shows that the flag
  // decides the direction. An LR 1 figure starts upward and has to turn the other way.
  block.GetTriangle(0)->LR = 1;
  block.SetAngleFromLine(&line);
  EXPECT_NEAR(block.m_Angle, -1.570796327, 1e-8);
}

// ---------------------------------------------------------------------------
// Chains of surveyed points

void ExpectSidesAreDistances(const CTriangleBlock& block) {
  for (int i = 0; i < block.GetSize(); ++i) {
    const CTriangle* t = block.GetTriangle(i);
    SCOPED_TRACE(i);
    // Rounding to three decimals moves a side by at most 0.0005, and the tolerance adds a little
    // room for the calculation.
    EXPECT_NEAR(Dist(t->Pt[0], t->Pt[1]), t->A, 0.0006);
    EXPECT_NEAR(Dist(t->Pt[1], t->Pt[2]), t->B, 0.0006);
    EXPECT_NEAR(Dist(t->Pt[2], t->Pt[0]), t->C, 0.0006);
    EXPECT_EQ(t->UDN, 2);
    EXPECT_EQ(t->SD, 0);
    EXPECT_EQ(t->LR, t->GetTurn() != 0 ? 1 : 0);
  }
}

TEST_F(LayoutTest, ThreePointsMakeOneTriangleWithRoundedTrueSides) {
  CTriangleBlock block;
  SetPoint(block, 0, 0, 0, 0);
  SetPoint(block, 1, 2, 1, 0.5);
  SetPoint(block, 2, 1, 3, 0);
  ASSERT_EQ(block.MakeFromPoints(0), 1);
  const CTriangle* t = block.GetTriangle(0);
  // Distances are taken in space, including the height difference, and not from the plan: the
  // first is sqrt(4 + 1 + 0.25), about 2.291.
  const double d01 = std::sqrt(4 + 1 + 0.25), d02 = std::sqrt(1 + 9.0), d12 = std::sqrt(1 + 4 + 0.25);
  const double sides[] = {t->A, t->B, t->C};
  std::vector<double> want = {Marume45(d01, -3, 1, 0), Marume45(d02, -3, 1, 0), Marume45(d12, -3, 1, 0)};
  std::vector<double> got(std::begin(sides), std::end(sides));
  // Both lists are sorted because this check does not fix which measured distance becomes side A,
  // B or C.
  std::sort(want.begin(), want.end());
  std::sort(got.begin(), got.end());
  for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(got[size_t(i)], want[size_t(i)]);
  ExpectSidesAreDistances(block);
  // Side A vertical: down for 'L', up for 'R'.
  EXPECT_NEAR(t->Pt[0].x, t->Pt[1].x, 1e-9);
  if (t->LR == 0) {
    EXPECT_LT(t->Pt[1].y, t->Pt[0].y);
  } else {
    EXPECT_GT(t->Pt[1].y, t->Pt[0].y);
  }

  // The same points counter-clockwise give the same triangle.
  CTriangleBlock ccw;
  // Enters the same three points in the opposite order. The result must agree exactly, down to
  // which side is called A and which way the figure turns.
  SetPoint(ccw, 0, 1, 3, 0);
  SetPoint(ccw, 1, 2, 1, 0.5);
  SetPoint(ccw, 2, 0, 0, 0);
  ASSERT_EQ(ccw.MakeFromPoints(0), 1);
  const CTriangle* u = ccw.GetTriangle(0);
  EXPECT_EQ(u->A, t->A);
  EXPECT_EQ(u->B, t->B);
  EXPECT_EQ(u->C, t->C);
  EXPECT_EQ(u->LR, t->LR);
}

TEST_F(LayoutTest, ChainSidesAreRoundedHalfUpWithTheSideDigits) {
  CTriangleBlock block;
  SetPoint(block, 0, 0, 0, 0);
  SetPoint(block, 1, 2.34567, 0, 0);
  SetPoint(block, 2, 0, 3, 0);
  ASSERT_EQ(block.LayOutChain(3, 0), 1);
  // Taken in reverse (the start runs counter-clockwise): side B is the
  // 2.34567 long one.
  const CTriangle* t = block.GetTriangle(0);
  // The distance between points 1 and 2 is sqrt(2.34567 * 2.34567 + 9), about 3.80817, so it
  // rounds to 3.808. With the chain reversed this side comes first.
  EXPECT_EQ(t->A, 3.808);
  EXPECT_EQ(t->B, 2.346);
  EXPECT_EQ(t->C, 3.0);
}

TEST_F(LayoutTest, StripOfPointsKeepsEveryTriangle) {
  // Two rows of a slope, the points zigzagging up the face.
  CTriangleBlock block;
  const double pts[][3] = {{0, 0, 0}, {0, 5, 3}, {4, 0, 0.2}, {4, 5, 3.1}, {8, 0, 0.1}, {8, 5, 2.9}, {12, 0, 0}};
  for (int i = 0; i < 7; ++i) SetPoint(block, i, pts[i][0], pts[i][1], pts[i][2]);
  // Three neighbouring points make a triangle, so seven points give 7 - 2 = 5.
  ASSERT_EQ(block.MakeFromPoints(0), 5);
  ExpectSidesAreDistances(block);
  // Neighbours share a side.
  for (int i = 1; i < block.GetSize(); ++i) {
    // Both sides come from the same pair of points, so they must have been rounded to the same
    // value or the strip could not close.
    EXPECT_DOUBLE_EQ(block.GetTriangle(i)->A, block.GetTriangle(i - 1)->C) << i;
  }
  // The true area: rounded side lengths make it close to the sum of the 3-D triangles.
  double flat = 0.0, real = 0.0;
  // The area of a flattened triangle is signed by its turn. Without the absolute value neighbours
  // in the strip would cancel out.
  for (int i = 0; i < block.GetSize(); ++i) flat += std::fabs(CoordArea(block.GetTriangle(i)->Pt, 3));
  for (int i = 0; i + 2 < 7; ++i) {
    const double* a = pts[i];
    const double* b = pts[i + 1];
    const double* c = pts[i + 2];
    const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const double v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    // Half the length of this cross product is the triangle's area in space. For the first one n
    // is (1, 12, -20), so the area is sqrt(545) / 2, about 11.67, against 10 in plan.
    const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    real += std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]) / 2.0;
  }
  EXPECT_NEAR(flat, real, 0.01);
}

TEST_F(LayoutTest, ChainFailuresLeaveNoTriangles) {
  // The fourth point lies back across the first side.
  CTriangleBlock back;
  SetPoint(back, 0, 0, 0, 0);
  SetPoint(back, 1, 4, 0, 0);
  SetPoint(back, 2, 2, 3, 0);
  SetPoint(back, 3, 5, 3, 0);
  EXPECT_EQ(back.LayOutChain(4, 0), -1);
  // A failed chain removes the triangles made before the failure. LayOutChain reports it as -1,
  // whereas MakeFromPoints returns the number of triangles and so gives 0.
  EXPECT_EQ(back.GetSize(), 0);
  EXPECT_EQ(back.MakeFromPoints(0), 0);
  EXPECT_EQ(back.GetSize(), 0);

  // A first side straight up has no direction in plan.
  CTriangleBlock upright;
  // These two points differ only in height, so their plan distance is zero.
  SetPoint(upright, 0, 0, 0, 0);
  SetPoint(upright, 1, 0, 0, 3);
  SetPoint(upright, 2, 2, 0, 0);
  EXPECT_EQ(upright.LayOutChain(3, 0), -1);

  CTriangleBlock two;
  SetPoint(two, 0, 0, 0, 0);
  SetPoint(two, 1, 1, 0, 0);
  // Two points cannot form a triangle, and the count is 0.
  EXPECT_EQ(two.MakeFromPoints(0), 0);
}

TEST_F(LayoutTest, SurveyCoordinatesSwapThePlanAxes) {
  CSlopePoint p;
  p.x = 100;
  p.y = 200;
  p.z = 5;
  EXPECT_EQ(p.GetPlanX(0), 100.0);
  EXPECT_EQ(p.GetPlanY(0), 200.0);
  // Mode 1 reads the plan x from the stored y and the plan y from the stored x. Height takes no
  // mode and is the same in both.
  EXPECT_EQ(p.GetPlanX(1), 200.0);
  EXPECT_EQ(p.GetPlanY(1), 100.0);
  EXPECT_EQ(p.GetZ(), 5.0);
}

}  // namespace
