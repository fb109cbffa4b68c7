// Extents, nearest points, crossings and lengths per kind.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>

#include "interfaces/vuxsub2/base/dpoint.h"
#include "interfaces/vuxsub2/base/geom.h"
#include "interfaces/vuxsub2/base/geom_spline.h"
#include "interfaces/vuxsub2/strokes/dib.h"
#include "samples.h"

namespace {
// Builds strokes whose geometry can be worked out by hand and checks the answers: boxes, nearest
// points, crossings, lengths, areas, cuts, curves, hatch lines and picture sizes. Boxes and
// nearest points run from tables of factories through parameterized tests; the remaining checks
// are single tests. Results that come back as raw pointers go into a unique_ptr, and strokes
// inside a returned list are freed with DeleteAll, which the list's own unique_ptr is not relied
// on to do. Curves that are compared through chords get the wide kTol, closed formulas a much
// tighter limit.
constexpr double kPi = 3.14159265358979323846;
constexpr double kTol = 0.02;  // flattening of curves
}  // namespace

// One row of the box table: lo and hi are the expected lower left and upper right corners, and the
// name becomes part of the test's name.
struct ExtentCase {
  const char* name;
  std::function<CStroke*()> make;
  CDPoint lo, hi;
};

class Extents : public ::testing::TestWithParam<ExtentCase> {};

TEST_P(Extents, BoxOfTheShape) {
  std::unique_ptr<CStroke> s(GetParam().make());
  CDPoint lo, hi;
  ASSERT_TRUE(s->GetMinMax(lo, hi));
  EXPECT_NEAR(lo.x, GetParam().lo.x, kTol);
  EXPECT_NEAR(lo.y, GetParam().lo.y, kTol);
  EXPECT_NEAR(hi.x, GetParam().hi.x, kTol);
  EXPECT_NEAR(hi.y, GetParam().hi.y, kTol);
}

// Some boxes worked out: the Bezier curve's height is 12t(1 - t), which peaks at 3 and not at the
// control points' 4. "AB" is two half-width letters of 2 plus a gap of 1, so 5 wide; the two
// full-width letters take 4 each and, centred, run from -4 to 4. The wrapping arc ends at 225°,
// which puts its lowest point at -√2.
INSTANTIATE_TEST_SUITE_P(
    Kinds, Extents,
    ::testing::Values(
        ExtentCase{"Polyline", [] { return new CLine(std::vector<CDPoint>{{1, 2}, {5, -3}, {4, 9}}); }, {1, -3}, {5, 9}},
        ExtentCase{"Circle", [] { return new CArc(CDPoint(1, 1), 2); }, {-1, -1}, {3, 3}},
        // Quarter from 0 to 90°: no extreme beyond the ends.
        ExtentCase{"QuarterArc", [] { return new CArc(CDPoint(0, 0), 2, CArc::ARC, 0, kPi / 2); }, {0, 0}, {2, 2}},
        // Arc across 90° and 180°: the top and left extremes count.
        ExtentCase{"WrappingArc", [] { return new CArc(CDPoint(0, 0), 2, CArc::ARC, kPi / 4, -kPi * 3 / 4); },
                   {-2, -std::sqrt(2.0)}, {std::sqrt(2.0), 2}},
        ExtentCase{"TiltedEllipse", [] { return new CEllipse(CDPoint(0, 0), kPi / 2, 0, 0, 2 * kPi, 4, 1); }, {-1, -4}, {1, 4}},
        ExtentCase{"Bezier", [] { return new CBezeirCurve(std::vector<CDPoint>{{0, 0}, {0, 4}, {4, 4}, {4, 0}}); }, {0, 0}, {4, 3}},
        ExtentCase{"Text", [] { return new CText("AB", CDPoint(0, 0), 3, 4, 1, 0, 0); }, {0, -3}, {5, 0}},
        ExtentCase{"FullWidthTextCentreBottom", [] { return new CText("あい", CDPoint(0, 0), 3, 4, 0, 0, 14); }, {-4, 0}, {4, 3}},
        ExtentCase{"Image", [] { auto* i = new CImageObject; i->SetLeftBottom(CDPoint(1, 1)); i->SetRightTop(CDPoint(3, 4)); return i; }, {1, 1}, {3, 4}},
        ExtentCase{"Part", [] {
          // The line's end (1, 0) is doubled to (2, 0), turned by 90° to (0, 2) and moved to (10,
          // 12); its start lands on (10, 10). The box therefore has no width, and GetMinMax must
          // still succeed.
          CStrokeList l;
          l.AddTail(new CLine(CDPoint(0, 0), CDPoint(1, 0)));
          auto* b = new CBlock("p", &l);
          b->SetInsertPoint(CDPoint(10, 10));
          b->SetBlockScale(2, 2);
          b->SetBlockAngle(kPi / 2);
          return b; }, {10, 10}, {10, 12}}),
    [](const ::testing::TestParamInfo<ExtentCase>& i) { return std::string(i.param.name); });

// One row of the nearest-point table: from probe, the stroke's closest point is nearest, at
// distance dist; straight tells whether that point is on a straight piece.
struct NearCase {
  const char* name;
  std::function<CStroke*()> make;
  CDPoint probe, nearest;
  double dist;
  BOOL straight;
};

class Nearest : public ::testing::TestWithParam<NearCase> {};

TEST_P(Nearest, PointDistanceAndStraightFlag) {
  std::unique_ptr<CStroke> s(GetParam().make());
  // A copy, because GetOnlineNear takes the probe in p and overwrites it with the point found.
  CDPoint p = GetParam().probe;
  double d = -1;
  // Neither TRUE nor FALSE, so a flag that is never set fails the comparison; the distance starts
  // at -1 for the same reason.
  BOOL straight = -1;
  CVect seg;
  ASSERT_TRUE(s->GetOnlineNear(p, nullptr, &d, &straight, &seg));
  EXPECT_NEAR(p.x, GetParam().nearest.x, kTol);
  EXPECT_NEAR(p.y, GetParam().nearest.y, kTol);
  EXPECT_NEAR(d, GetParam().dist, kTol);
  EXPECT_EQ(straight, GetParam().straight);
}

// The corner probe (12, -2) lies past the ends of both segments, so the corner itself is nearest,
// √8 away. The probe (-3, -1) is outside the quarter arc's angles, and of the two ends (0, 5) at
// about 6.7 beats (5, 0) at about 8.1. A probe inside a text has distance 0 and yields the text's
// position, not the probe.
INSTANTIATE_TEST_SUITE_P(
    Kinds, Nearest,
    ::testing::Values(
        NearCase{"PolylineFoot", [] { return new CLine(std::vector<CDPoint>{{0, 0}, {10, 0}, {10, 10}}); }, {4, 3}, {4, 0}, 3, TRUE},
        NearCase{"PolylineCorner", [] { return new CLine(std::vector<CDPoint>{{0, 0}, {10, 0}, {10, 10}}); }, {12, -2}, {10, 0}, std::hypot(2, 2), TRUE},
        NearCase{"CircleOutside", [] { return new CArc(CDPoint(0, 0), 5); }, {0, 8}, {0, 5}, 3, FALSE},
        NearCase{"ArcPastItsEnd", [] { return new CArc(CDPoint(0, 0), 5, CArc::ARC, 0, kPi / 2); }, {-3, -1}, {0, 5}, std::hypot(3, 6), FALSE},
        NearCase{"EllipseOnAxis", [] { return new CEllipse(CDPoint(0, 0), 0, 0, 0, 2 * kPi, 6, 2); }, {9, 0}, {6, 0}, 3, FALSE},
        NearCase{"SplineThroughItsPoint", [] { return new CSpline(std::vector<CDPoint>{{0, 0}, {5, 5}, {10, 0}}); }, {5, 8}, {5, 5}, 3, FALSE},
        NearCase{"PointMark", [] { return new CPointMark(CDPoint(1, 1), 2, 10); }, {4, 5}, {1, 1}, 5, FALSE},
        NearCase{"TextInsideIsZero", [] { return new CText("ABCD", CDPoint(0, 0), 3, 3, 0, 0, 8); }, {2, 1}, {0, 0}, 0, FALSE}),
    [](const ::testing::TestParamInfo<NearCase>& i) { return std::string(i.param.name); });

TEST(Shape, SegmentUnderPointOnlyForStraightParts) {
  CLine l(std::vector<CDPoint>{{0, 0}, {10, 0}, {10, 10}});
  // (11, 6) is 1 away from the upright segment and about 6.1 from the level one, so the upright
  // one is returned, as a new object that the caller frees.
  std::unique_ptr<CVect> v(l.SectionPicup(CDPoint(11, 6)));
  ASSERT_TRUE(v);
  EXPECT_EQ(v->start, CDPoint(10, 0));
  EXPECT_EQ(v->end, CDPoint(10, 10));
  CArc a(CDPoint(0, 0), 5);
  EXPECT_EQ(a.SectionPicup(CDPoint(5, 0)), nullptr);
}

TEST(Shape, CrossingsOfLineWithCircleAndOfTwoLines) {
  CLine l(CDPoint(-10, 0), CDPoint(10, 0));
  CArc c(CDPoint(0, 0), 5);
  std::unique_ptr<CDPArray> x(l.MakeCrossPointArray(&c));
  ASSERT_TRUE(x);
  ASSERT_EQ(x->GetSize(), 2);
  // Sorting by distance from the line's start puts -5 before 5, so the test does not depend on the
  // order in which crossings are found.
  x->SortPoints(CDPoint(-10, 0));
  EXPECT_NEAR(x->GetAt(0)->x, -5, kTol);
  EXPECT_NEAR(x->GetAt(1)->x, 5, kTol);

  CLine m(CDPoint(3, -4), CDPoint(3, 4));
  std::unique_ptr<CDPArray> y(l.MakeCrossPointArray(&m));
  ASSERT_EQ(y->GetSize(), 1);
  EXPECT_DOUBLE_EQ(y->GetAt(0)->x, 3);
  EXPECT_DOUBLE_EQ(y->GetAt(0)->y, 0);

  CLine far(CDPoint(20, -4), CDPoint(20, 4));
  std::unique_ptr<CDPArray> z(l.MakeCrossPointArray(&far));
  // Strokes that do not meet give an empty array, not a null pointer.
  ASSERT_TRUE(z);
  EXPECT_EQ(z->GetSize(), 0);
}

TEST(Shape, LengthsAlongTheStroke) {
  CLine l(std::vector<CDPoint>{{0, 0}, {10, 0}, {10, 10}});
  EXPECT_DOUBLE_EQ(l.GetLength(), 20);
  // The foot of (12, 4) is (10, 4): 10 along the first segment plus 4 up the second.
  EXPECT_NEAR(l.GetLengthAtPoint(CDPoint(12, 4)), 14, 1e-12);
  CDPoint p;
  // Distance 15 uses up the first segment and 5 of the second. Distance 25 is past the whole
  // length of 20, which the return value -1 reports.
  EXPECT_EQ(l.GetOnlineAtDistance(15, p), 1);
  EXPECT_EQ(p, CDPoint(10, 5));
  EXPECT_EQ(l.GetOnlineAtDistance(25, p), -1);
  CArc a(CDPoint(0, 0), 2, CArc::ARC, 0, kPi);
  EXPECT_NEAR(a.GetLength(), 2 * kPi, 1e-12);
  // The qualified call runs the base class version, which measures chords, so it gets a wider
  // limit than the exact length above.
  EXPECT_NEAR(a.CStroke::GetLength(), 2 * kPi, 0.02);  // flattened
  CDPoint m = a.GetMidPoint();
  EXPECT_NEAR(m.x, 0, 1e-12);
  EXPECT_NEAR(m.y, 2, 1e-12);
}

TEST(Polyline, AreaCentroidAndInside) {
  // L-shaped hexagon, counter-clockwise: area 3, centroid (5/6, 5/6).
  CLine l(std::vector<CDPoint>{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}, {0, 0}});
  // The shape is a 2 × 1 block centred on (1, 0.5) with a unit square centred on (0.5, 1.5). The
  // centroid's x is thus (2 · 1 + 1 · 0.5) / 3 = 5/6, and y comes out the same.
  EXPECT_NEAR(l.GetArea(), 3.0, 1e-12);
  CDPoint c = l.GetJuushin();
  EXPECT_NEAR(c.x, 5.0 / 6.0, 1e-12);
  EXPECT_NEAR(c.y, 5.0 / 6.0, 1e-12);
  EXPECT_TRUE(l.PolyRgn(CDPoint(0.5, 1.5)));
  // Inside the bounding box but in the notch of the L, so a test of the box alone would fail here.
  EXPECT_FALSE(l.PolyRgn(CDPoint(1.5, 1.5)));
  EXPECT_TRUE(l.IsPolygon());
  l.ReversePoints();
  // The sign of the area tells the direction: positive counter-clockwise, negative clockwise.
  EXPECT_NEAR(l.GetArea(), -3.0, 1e-12);
  // Far from the origin the area keeps its precision.
  CLine f(std::vector<CDPoint>{{1e7, 1e7}, {1e7 + 1, 1e7}, {1e7 + 1, 1e7 + 1}, {1e7, 1e7 + 1}, {1e7, 1e7}});
  EXPECT_NEAR(f.GetArea(), 1.0, 1e-9);
}

TEST(Arc, ThroughThreePoints) {
  CArc a;
  EXPECT_EQ(a.P3toArc(CDPoint(5, 0), CDPoint(0, 5), CDPoint(-5, 0)), 1);
  EXPECT_NEAR(a.GetOri().x, 0, 1e-12);
  EXPECT_NEAR(a.GetRad(), 5, 1e-12);
  EXPECT_NEAR(a.GetMidPoint().y, 5, 1e-12);
  // Clockwise order: the arc still passes the middle point.
  EXPECT_EQ(a.P3toArc(CDPoint(-5, 0), CDPoint(0, 5), CDPoint(5, 0)), 1);
  EXPECT_NEAR(a.GetMidPoint().y, 5, 1e-12);
  // Three points on one line have no circle through them, which the return value 0 reports.
  EXPECT_EQ(a.P3toArc(CDPoint(0, 0), CDPoint(1, 1), CDPoint(2, 2)), 0);
}

TEST(Curves, SplinesPassThroughTheirPointsAndClosedOnesClose) {
  std::vector<CDPoint> pts{{0, 0}, {3, 4}, {7, -1}, {10, 2}};
  // The list holds raw pointers; each one is put into a unique_ptr as the first step of its turn.
  // The closed spline gets its first point again at the end.
  for (auto* s : std::initializer_list<CSpline*>{new CSpline(pts), new CClosedSpline([&] {
         auto q = pts; q.push_back(pts[0]); return q; }())}) {
    std::unique_ptr<CSpline> sp(s);
    for (const auto& p : pts) EXPECT_LT(sp->GetDistance(p), 1e-9) << sp->GetSplineType();
    std::vector<CDPoint> c;
    sp->GetCurvePoints(c);
    // Type 1 is the closed spline here, and it alone must count as a polygon.
    EXPECT_EQ(sp->IsPolygon(), sp->GetSplineType() == 1);
    if (sp->GetSplineType() == 1) {
      EXPECT_EQ(c.front(), c.back());
    }
  }
  CBezeirCurve b(std::vector<CDPoint>{{0, 0}, {0, 4}, {4, 4}, {4, 0}});
  EXPECT_LT(b.GetDistance(CDPoint(2, 3)), 0.01);  // B(1/2) = (2, 3)
  EXPECT_GT(b.GetDistance(CDPoint(0, 4)), 0.5);   // control points are not on the curve
}

TEST(Curves, StrokeCurvesFollowTheGeometryDefinition) {
  // Every spline kind is the geometry library's curve: points of the
  // geometric curve lie on the stroke's locus, whatever the point count.
  std::vector<CDPoint> pts{{0, 0}, {2, 5}, {6, 6}, {9, 1}, {12, 4}, {15, 0}, {18, 3}};
  std::vector<CDPoint> closed = pts;
  closed.push_back(pts[0]);
  std::unique_ptr<CSpline> kinds[] = {std::make_unique<CSpline>(pts), std::make_unique<CClosedSpline>(closed),
                                      std::make_unique<CBezeirCurve>(pts),
                                      std::make_unique<CClosedBezeirCurve>(closed)};
  for (const auto& sp : kinds) {
    // The closed kinds have odd types, so the reference curve gets the same point list as the
    // stroke it is compared with.
    const auto& own = sp->GetSplineType() % 2 ? closed : pts;
    const geom::BezierPath path(own, sp->GetSplineType());
    for (double f : {0.13, 0.37, 0.5, 0.81})
      EXPECT_LT(sp->GetDistance(path.At(f * path.T1())), CStroke::LOCUS_TOLERANCE) << sp->GetSplineType() << " " << f;
  }
  // A gentle piece is still drawn in at least nLocusPoints chords.
  const int keep = CSpline::nLocusPoints;
  CSpline::nLocusPoints = 12;
  std::vector<CDPoint> c;
  CSpline(std::vector<CDPoint>{{0, 0}, {100, 0.001}}).GetCurvePoints(c);
  // Twelve chords need thirteen points, even though this curve is almost straight.
  EXPECT_EQ(c.size(), 13u);
  CSpline::nLocusPoints = keep;
}

TEST(Conversions, LineFormsKeepEveryStroke) {
  for (auto& s : samples::All()) {
    std::unique_ptr<CStroke> p(s.make());
    std::unique_ptr<CStrokeList> l(p->TransformIntoLines());
    ASSERT_TRUE(l) << s.name;
    EXPECT_FALSE(l->IsEmpty()) << s.name;
    l->DeleteAll();
  }
  CText t("A", CDPoint(), 3, 3, 0, 0);
  std::unique_ptr<CStrokeList> l(t.TransformIntoLines());
  ASSERT_EQ(l->GetCount(), 1);
  // A text has no line form, so the list holds a text instead of being empty.
  EXPECT_EQ(l->GetHead()->GetStrokeType(), STROKE_TEXT);
  l->DeleteAll();
}

TEST(Conversions, CutPolylineAndCircle) {
  CLine l(std::vector<CDPoint>{{0, 0}, {10, 0}, {10, 10}});
  // The cuts lie 4 and 15 along a line of length 20, so the parts measure 4, 11 and 5; the middle
  // one goes round the corner.
  CDPArray at;
  at.Add(CDPoint(4, 0));
  at.Add(CDPoint(10, 5));
  std::unique_ptr<CStrokeList> parts(l.Cut(at));
  ASSERT_TRUE(parts);
  ASSERT_EQ(parts->GetCount(), 3);
  EXPECT_NEAR(static_cast<CLine*>(parts->GetAt(0))->GetLength(), 4, 1e-12);
  EXPECT_NEAR(static_cast<CLine*>(parts->GetAt(1))->GetLength(), 11, 1e-12);
  EXPECT_NEAR(static_cast<CLine*>(parts->GetAt(2))->GetLength(), 5, 1e-12);
  parts->DeleteAll();

  CArc c(CDPoint(0, 0), 5);
  // A circle has no ends, so two cuts make two pieces and not three. Their lengths must add up to
  // the full 10π.
  CDPArray two;
  two.Add(CDPoint(5, 0));
  two.Add(CDPoint(-5, 0));
  std::unique_ptr<CStrokeList> halves(c.Cut(two));
  ASSERT_EQ(halves->GetCount(), 2);
  EXPECT_NEAR(halves->GetAt(0)->GetLength() + halves->GetAt(1)->GetLength(), 10 * kPi, 1e-9);
  halves->DeleteAll();
}

TEST(Capture, OffsetMovesOnlyCapturedPoints) {
  CLine l(std::vector<CDPoint>{{0, 0}, {10, 0}, {10, 10}});
  // (9, 1) captures the corner (10, 0), the vertex closest to it.
  EXPECT_EQ(l.SetPointCapture(CDPoint(9, 1)), 1);
  // The offset is subtracted: (10, 0) less (-1, -2) is (11, 2). The first point is not captured
  // and stays where it was.
  l.Offset(CDPoint(-1, -2), 0);
  EXPECT_EQ(*l.GetPt(0), CDPoint(0, 0));
  EXPECT_EQ(*l.GetPt(1), CDPoint(11, 2));
  l.ResetPointCapture();
  EXPECT_EQ(l.GetPt(1)->flag, 0);
  // Copy moves by minus the point.
  std::unique_ptr<CStroke> c(l.Copy(CDPoint(1, 1)));
  EXPECT_EQ(*static_cast<CLine*>(c.get())->GetPt(0), CDPoint(-1, -1));
}

TEST(Hatch, LinesInsideTheOutline) {
  CLine sq(std::vector<CDPoint>{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
  CHatch h;
  ASSERT_TRUE(h.Create(&sq, "_NORMAL_CROSS", 0.0, 2.0, 0.0));
  std::vector<CHatch::Segment> s;
  h.GenerateLines(s);
  // Lines at y = 0 and y = 10 would run along the outline and are not counted.
  ASSERT_EQ(s.size(), 4u);  // y = 2, 4, 6, 8
  for (const auto& g : s) EXPECT_NEAR(std::fabs(g.second.x - g.first.x), 10, 1e-9);
  ASSERT_TRUE(h.Create(&sq, "_RECT_CROSS", 0.0, 2.0, 0.0));
  // Cleared before each run, so the counts hold whether GenerateLines appends or replaces.
  s.clear();
  h.GenerateLines(s);
  // The same four lines again, plus four at right angles to them.
  EXPECT_EQ(s.size(), 8u);
  ASSERT_TRUE(h.Create(&sq, "_DOUBLE_CROSS", 0.0, 2.0, 0.5));
  s.clear();
  h.GenerateLines(s);
  EXPECT_EQ(s.size(), 9u);  // 4 + (0.5, 2.5 … 8.5)
  // A hole is left out.
  h.AddLoop({{4, 3}, {6, 3}, {6, 5}, {4, 5}, {4, 3}});
  // Create starts the figure afresh: the loop added just before it is gone, otherwise the count of
  // two loops at the end would not hold. The hole has to be added again afterwards.
  ASSERT_TRUE(h.Create(&sq, "_NORMAL_CROSS", 0.0, 2.0, 0.0));
  h.AddLoop({{4, 3}, {6, 3}, {6, 5}, {4, 5}, {4, 3}});
  s.clear();
  h.GenerateLines(s);
  // The hole reaches from y = 3 to y = 5, so only y = 4 meets it and becomes 0 to 4 and 6 to 10.
  EXPECT_EQ(s.size(), 5u);  // the line y = 4 is split in two
  // An open outline or a missing pattern file is refused.
  CLine open(std::vector<CDPoint>{{0, 0}, {10, 0}, {10, 10}});
  EXPECT_FALSE(h.Create(&open, "_NORMAL_CROSS", 0.0, 2.0, 0.0));
  EXPECT_FALSE(h.Create(&sq, "/nonexistent/x.hat", 1.0, 2.0, 0.0));
  // The two refused calls leave the hatch as it was, with its outline and its hole.
  EXPECT_EQ(h.GetLoops().size(), 2u);
}

TEST(Hatch, PatternFileCellRepeatedOverTheFigure) {
  // A pattern file: picture, extent of the cell, a list with one part that
  // holds the cell's lines; written in the version-1.04 layouts.
  std::string path = ::testing::TempDir() + "/strokes_cell_" + std::to_string(::getpid()) + ".hat";
  {
    // The order of writing is the file's layout: picture, the cell's four extents, then the list.
    CArchive ar;
    ar.SetVersion(104);
    CDib dib;
    dib.Serialize(ar);
    ar << -5.0 << -5.0 << 5.0 << 5.0;
    CStrokeList cell;
    cell.AddTail(new CLine(CDPoint(-5, 0), CDPoint(5, 0)));
    CStrokeList list;
    list.AddTail(new CBlock(CString(path.c_str()), &cell));
    list.Serialize(ar);
    list.DeleteAll();
    // The temporary stream is closed when the statement ends, so Create below finds the complete
    // file.
    std::ofstream(path, std::ios::binary) << ar.GetBuffer();
  }
  CLine sq(std::vector<CDPoint>{{0, 0}, {20, 0}, {20, 20}, {0, 20}, {0, 0}});
  CHatch h;
  ASSERT_TRUE(h.Create(&sq, CString(path.c_str()), 1.0, 2.0, 0.0));
  std::vector<CHatch::Segment> s;
  h.GenerateLines(s);
  double total = 0;
  for (const auto& g : s) {
    EXPECT_NEAR(g.first.y, 10, 1e-9);  // y = 0 and 20 lie on the outline
    // Lengths are added up because the line across the square may come in several pieces, one per
    // cell; together they must span its width of 20.
    total += std::fabs(g.second.x - g.first.x);
  }
  EXPECT_NEAR(total, 20, 1e-9);
  // The cell travels with the hatch: the file is not needed any more.
  std::remove(path.c_str());
  std::string bytes = samples::Store(&h);
  auto back = samples::Load(bytes);
  std::vector<CHatch::Segment> s2;
  static_cast<CHatch*>(back.get())->GenerateLines(s2);
  EXPECT_EQ(s2.size(), s.size());
  // A file that is no pattern is refused.
  std::ofstream(path, std::ios::binary) << "not a pattern";
  EXPECT_FALSE(h.Create(&sq, CString(path.c_str()), 2.0, 2.0, 0.0));
  std::remove(path.c_str());
}

TEST(Arc, CommonTangentsOfTwoCircles) {
  CArc a(CDPoint(0, 0), 1), b(CDPoint(10, 0), 2);
  // The circles are 10 apart with radii 1 and 2, so they have four common tangents; the two signs
  // pick the side of each circle and so run through all four.
  for (int sa : {1, -1})
    for (int sb : {1, -1}) {
      double slope;
      ASSERT_EQ(a.mKatamuki(&b, sa, sb, &slope), 1);
      // Setten turns the slope back into the touching point on its own circle, for the same sign
      // as in the mKatamuki call.
      CDPoint p = a.Setten(slope, sa), q = b.Setten(slope, sb);
      // The line p-q touches both circles.
      EXPECT_NEAR(CLine(p, q).GetDistance(a.GetOri()), 1, 1e-9);
      EXPECT_NEAR(GetDistLP(p, q, b.GetOri()), 2, 1e-9);
    }
  // The unit circle lies wholly inside this one, so no line touches both and mKatamuki returns 0.
  CArc inner(CDPoint(0.5, 0), 5);
  double slope;
  EXPECT_EQ(a.mKatamuki(&inner, 1, 1, &slope), 0);  // one inside the other
}

TEST(Polyline, CornerCutAndContourSettings) {
  CLine l(std::vector<CDPoint>{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
  std::unique_ptr<CLine> k(l.CreateKado(1.0, nullptr, 0.0, 0.0));
  ASSERT_TRUE(k);
  EXPECT_TRUE(k->IsClosed());
  // Each of the four corners becomes two points, and the closing point makes nine. Each cut
  // removes a triangle with legs of 1, thus an area of 0.5.
  EXPECT_EQ(k->GetSize(), 9);  // every corner cut
  EXPECT_NEAR(k->GetArea(), 100 - 4 * 0.5, 1e-9);
  // Two points have no corner to cut, so there is no result.
  EXPECT_EQ(CLine(CDPoint(0, 0), CDPoint(1, 1)).CreateKado(1.0, nullptr, 0, 0), nullptr);

  CContourSettings c;
  c.dLow = 10;
  c.dHigh = 50;
  c.dPitch = 2.5;
  c.nNumberSize = 3;
  // Every field its own value: fields read back in each other's place show.
  c.bTakeFirstElevation = 1;
  c.nDirection = 2;
  c.nMainLType = 4;
  c.nIndexLType = 7;
  l.SetContourParam(&c);
  auto back = samples::Load(samples::Store(&l));
  auto* bl = static_cast<CLine*>(back.get());
  ASSERT_TRUE(bl->GetContourParam());
  EXPECT_EQ(*bl->GetContourParam(), c);
  // Parts and the clipboard (old layouts) keep them too; a headerless
  // archive has none.
  auto part = samples::Load(samples::Store(&l, 104), 104);
  ASSERT_TRUE(static_cast<CLine*>(part.get())->GetContourParam());
  auto bare = samples::Load(samples::Store(&l, 100), 100);
  EXPECT_EQ(static_cast<CLine*>(bare.get())->GetContourParam(), nullptr);
}

TEST(Polyline, MakeCutAtAVertex) {
  CLine l(std::vector<CDPoint>{{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  const CStroke& s = l;
  CStroke *a = nullptr, *b = nullptr;
  // The vertex at the cut belongs to both parts: the first gets points 0 to 2, the second begins
  // with point 2 again.
  ASSERT_TRUE(s.MakeCut(2, &a, &b));
  std::unique_ptr<CStroke> pa(a), pb(b);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(static_cast<CLine*>(a)->GetSize(), 3);
  EXPECT_EQ(*static_cast<CLine*>(b)->GetPt(0), CDPoint(10, 10));
  CStroke *c = nullptr, *d = nullptr;
  // A cut at the first vertex leaves nothing before it: the first part stays null and the second
  // is the whole line.
  ASSERT_TRUE(s.MakeCut(0, &c, &d));
  std::unique_ptr<CStroke> pd(d);
  EXPECT_EQ(c, nullptr);
  EXPECT_EQ(static_cast<CLine*>(d)->GetSize(), 4);
  // The four vertices have indices 0 to 3, so 4 is refused.
  EXPECT_FALSE(s.MakeCut(4, &c, &d));
  CArc arc(CDPoint(0, 0), 1);
  EXPECT_FALSE(static_cast<const CStroke&>(arc).MakeCut(0, &c, &d));
}

TEST(StrokeCross, CrossingsTouchesAndCurves) {
  CLine a(CDPoint(0, 0), CDPoint(10, 10));
  CLine b(CDPoint(0, 10), CDPoint(10, 0));
  CLine touching(CDPoint(10, 10), CDPoint(20, 0));  // starts on a's end point
  CLine apart(CDPoint(0, 20), CDPoint(10, 30));
  CArc circle;
  circle.SetOri(CDPoint(5, 5));
  circle.SetRad(3);
  struct Case {
    const CStroke* x;
    const CStroke* y;
    // Mode 0 counts true crossings only, mode 1 also touching ends: a and touching share just (10,
    // 10), so the answer changes with the mode.
    int mode;
    BOOL expected;
  } cases[] = {
      {&a, &b, 0, TRUE},       {&a, &touching, 0, FALSE}, {&a, &touching, 1, TRUE},
      {&a, &apart, 1, FALSE},  {&a, &circle, 0, TRUE},    {&apart, &circle, 1, FALSE},
  };
  for (const Case& c : cases) EXPECT_EQ(IsStrokeCross(c.x, c.y, 1e-4, c.mode), c.expected);
}

// The size of a TIFF picture comes from its first directory, in either
// byte order; a directory pointing outside the bytes gives no size.
TEST(Dib, TiffSizeAndDepthFromTheFirstDirectory) {
  struct Entry {
    uint16_t tag, type;
    uint32_t count, value;  // the value, or the offset of the values
  };
  // Header, the directory at byte 8, then three sample sizes of 8 (at byte
  // 8 + 2 + 12 n + 4 for n entries).
  auto tiff = [](bool little, const std::vector<Entry>& entries, uint32_t ifd = 8) {
    // The length is given because both headers contain a zero byte, which would otherwise cut them
    // short.
    std::string b = little ? std::string("II*\0", 4) : std::string("MM\0*", 4);
    // Appends the low bytes of v in the chosen byte order: 640 in two bytes is 80 02 little-endian
    // and 02 80 big-endian.
    auto put = [&](uint32_t v, int bytes) {
      for (int k = 0; k < bytes; ++k) b += char(little ? (v >> (8 * k)) & 0xFF : (v >> (8 * (bytes - 1 - k))) & 0xFF);
    };
    // Only the pointer follows ifd; the directory itself is still written at byte 8. An ifd of
    // 4000 therefore points outside the bytes.
    put(ifd, 4);
    put(uint32_t(entries.size()), 2);
    for (const Entry& e : entries) {
      put(e.tag, 2);
      put(e.type, 2);
      put(e.count, 4);
      // Type 3 is a two-byte value at the front of a four-byte field. In big-endian order it has
      // to be shifted up: 1024 is written as 04 00 00 00.
      if (e.type == 3 && e.count == 1) put(e.value << (little ? 0 : 16), 4);
      else put(e.value, 4);
    }
    put(0, 4);
    for (int k = 0; k < 3; ++k) put(8, 2);
    return b;
  };
  int w, h, bits;
  // Tags 256 and 257 are width and height, 258 the bits per sample and 277 the samples per pixel.
  // Three sample sizes do not fit into the entry, so it holds their offset, 62; three samples of 8
  // bits make 24.
  const std::string le = tiff(true, {{256, 3, 1, 640}, {257, 4, 1, 480}, {258, 3, 3, 8 + 2 + 12 * 4 + 4}, {277, 3, 1, 3}});
  ASSERT_TRUE(CDib::ReadHeader(le, w, h, bits));
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  EXPECT_EQ(bits, 24);
  ASSERT_TRUE(CDib::ReadHeader(tiff(false, {{256, 4, 1, 2048}, {257, 3, 1, 1024}, {258, 3, 1, 8}, {277, 3, 1, 4}}), w, h,
                               bits));
  EXPECT_EQ(w, 2048);
  EXPECT_EQ(h, 1024);
  // The single sample size of 8 counts for all four samples.
  EXPECT_EQ(bits, 32);
  // A directory beyond the end, or cut off before its entries: no size.
  EXPECT_FALSE(CDib::ReadHeader(tiff(true, {{256, 3, 1, 10}}, 4000), w, h, bits));
  // 14 bytes hold the header, the entry count and only four bytes of the first entry.
  EXPECT_FALSE(CDib::ReadHeader(le.substr(0, 14), w, h, bits));
  // A folder is no picture (and reading it must not throw).
  CDib dib;
  EXPECT_FALSE(dib.LoadFile(CString(::testing::TempDir().c_str())));
}
