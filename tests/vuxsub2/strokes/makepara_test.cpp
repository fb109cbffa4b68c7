// Parallels (MakePara) of lines, polylines, closed polylines, arcs, ellipses
// and curves; random polylines checked against shapely's offset curve
// (through /usr/bin/python3, an outside implementation over the same GEOS).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "interfaces/vuxsub2/base/geom.h"
#include "interfaces/vuxsub2/base/geom_offset.h"
#include "interfaces/vuxsub2/strokes/arc.h"
#include "interfaces/vuxsub2/strokes/ellipse.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/spline.h"
#include "interfaces/win/process.h"

namespace {

TEST(MakePara, LinesAndPolylinesOnTheSideOfThePoint) {
  struct Case {
    const char* name;
    std::vector<CDPoint> base;
    CDPoint side;
    bool withSegment;  // the first segment picked
    double dist;
    std::vector<CDPoint> expected;
  } cases[] = {
      {"segment, left", {CDPoint(0, 0), CDPoint(10, 0)}, CDPoint(5, 3), false, 2, {CDPoint(0, 2), CDPoint(10, 2)}},
      {"segment, right", {CDPoint(0, 0), CDPoint(10, 0)}, CDPoint(5, -3), false, 2, {CDPoint(0, -2), CDPoint(10, -2)}},
      {"corner, mitred outside",
       {CDPoint(0, 0), CDPoint(10, 0), CDPoint(10, 10)},
       CDPoint(20, -5),
       false,
       1,
       {CDPoint(0, -1), CDPoint(11, -1), CDPoint(11, 10)}},
      {"side seen from the picked segment's line",
       {CDPoint(0, 0), CDPoint(10, 0), CDPoint(10, 10)},
       CDPoint(30, 3),  // right of the polyline's nearest part, left of segment 0
       true,
       1,
       {CDPoint(0, 1), CDPoint(9, 1), CDPoint(9, 10)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CLine base(c.base);
    CLine copy(base);
    CVect seg(c.base[0], c.base[1]);
    ASSERT_TRUE(copy.MakePara(&base, &c.side, c.withSegment ? &seg : nullptr, c.dist));
    ASSERT_EQ(copy.GetSize(), int(c.expected.size()));
    for (int i = 0; i < copy.GetSize(); ++i) {
      EXPECT_NEAR(copy.GetPt(i)->x, c.expected[size_t(i)].x, 1e-9) << i;
      EXPECT_NEAR(copy.GetPt(i)->y, c.expected[size_t(i)].y, 1e-9) << i;
    }
  }
}

TEST(MakePara, ClosedPolylinesGrowOrShrinkAndVanish) {
  CLine square({CDPoint(0, 0), CDPoint(10, 0), CDPoint(10, 10), CDPoint(0, 10), CDPoint(0, 0)});
  CLine copy(square);
  ASSERT_TRUE(copy.MakePara(&square, nullptr, nullptr, 1.0));  // left of counter-clockwise: inside
  EXPECT_TRUE(copy.IsClosed());
  EXPECT_NEAR(copy.GetArea(), 64.0, 1e-9);
  EXPECT_NEAR(copy.GetPt(0)->x, 1, 1e-9) << "starts near the first point's parallel";
  EXPECT_NEAR(copy.GetPt(0)->y, 1, 1e-9);
  ASSERT_TRUE(copy.MakePara(&square, nullptr, nullptr, -2.0));
  EXPECT_NEAR(copy.GetArea(), 196.0, 1e-9);
  EXPECT_FALSE(copy.MakePara(&square, nullptr, nullptr, 6.0)) << "shrunk past its middle";
}

TEST(MakePara, ArcsAndEllipsesStopBeforeTheirCentre) {
  CArc arc(CDPoint(0, 0), 10, CArc::ARC, 0.0, 1.0);
  CArc copy(arc);
  const CDPoint inside(1, 1), outside(20, 0);
  ASSERT_TRUE(copy.MakePara(&arc, &inside, nullptr, 4));
  EXPECT_NEAR(copy.GetRad(), 6, 1e-12);
  ASSERT_TRUE(copy.MakePara(&arc, &outside, nullptr, 4));
  EXPECT_NEAR(copy.GetRad(), 14, 1e-12);
  EXPECT_FALSE(copy.MakePara(&arc, &inside, nullptr, 10)) << "reaches the centre";
  EXPECT_FALSE(copy.MakePara(&arc, &inside, nullptr, 12)) << "passes the centre";

  CEllipse ellipse(CDPoint(0, 0), 0.3, 0, 0.0, 6.283185307179586, 10, 4);
  CEllipse e2(ellipse);
  ASSERT_TRUE(e2.MakePara(&ellipse, &inside, nullptr, 1));
  EXPECT_NEAR(e2.m_dRx, 9, 1e-12);
  EXPECT_NEAR(e2.m_dRy, 3, 1e-12);
  ASSERT_TRUE(e2.MakePara(&ellipse, &outside, nullptr, 1));
  EXPECT_NEAR(e2.m_dRx, 11, 1e-12);
  EXPECT_NEAR(e2.m_dRy, 5, 1e-12);
  EXPECT_FALSE(e2.MakePara(&ellipse, &inside, nullptr, 4)) << "the second semi-axis reaches the centre";
  EXPECT_FALSE(e2.MakePara(&ellipse, nullptr, nullptr, 5));
}

TEST(MakePara, CurvesGiveCurvesThroughPointsOfTheirTrueParallel) {
  // A spline through points on a circle of radius 10: every point of its
  // parallel lies the distance away from it (right of counter-clockwise:
  // outside, farther from the centre).
  std::vector<CDPoint> pts;
  for (int i = 0; i < 5; ++i) pts.emplace_back(10 * std::cos(i * 0.4), 10 * std::sin(i * 0.4));
  CSpline spline(pts);
  CSpline copy(spline);
  // Measured against the base flattened to a micrometre's thousandth.
  auto expectAt = [](const CSpline& base, const CSpline& para, double d) {
    std::vector<CDPoint> dense, q;
    base.GetCurvePoints(dense, 1e-6);
    const CLine reference(dense);
    para.GetCurvePoints(q);
    ASSERT_GT(q.size(), 10u);
    for (const CDPoint& p : q) EXPECT_NEAR(reference.GetDistance(p), d, d * CSpline::kParallelTolerance);
  };
  const CDPoint far(0, 0);
  ASSERT_TRUE(copy.MakePara(&spline, nullptr, nullptr, -2));
  expectAt(spline, copy, 2);
  EXPECT_GT(std::hypot(copy.GetPt(2)->x, copy.GetPt(2)->y), 11);
  ASSERT_TRUE(copy.MakePara(&spline, &far, nullptr, 2));
  expectAt(spline, copy, 2);
  EXPECT_LT(std::hypot(copy.GetPt(2)->x, copy.GetPt(2)->y), 9);
  // A Bezier curve has no parallel of its own kind: it is given as a spline.
  CBezeirCurve bezier({CDPoint(0, 0), CDPoint(10, 10), CDPoint(20, 0)});
  CBezeirCurve b2(bezier);
  EXPECT_FALSE(b2.MakePara(&bezier, nullptr, nullptr, 1));
  std::unique_ptr<CStroke> para(bezier.MakeParaStroke(nullptr, nullptr, 1));
  auto* curve = dynamic_cast<CSpline*>(para.get());
  ASSERT_NE(curve, nullptr);
  EXPECT_EQ(curve->GetSplineType(), 0);
  expectAt(bezier, *curve, 1);
  EXPECT_FALSE(b2.MakePara(&spline, nullptr, nullptr, 1)) << "another kind of curve";
}

// Offsets of random polylines agree with shapely's parallel_offset (mitred,
// the same mitre limit) within 1e-6, in either direction of travel.  (Only
// single-line results are compared: GEOS 3.11's offset curve of a line whose
// parallel loops back can keep the line's own end points.)
TEST(MakePara, RandomPolylinesAgreeWithShapely) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "zorek5-makepara-XXXXXX").string();
  ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
  const std::filesystem::path dir(tmpl);
  struct Cleanup {
    std::filesystem::path p;
    ~Cleanup() { std::filesystem::remove_all(p); }
  } cleanup{dir};
  const std::string in = (dir / "polylines.txt").string(), out = (dir / "offsets.txt").string();
  // Random walks of 3 to 12 vertices: steps of 5 to 30 mm turning up to 70
  // degrees either way, offsets of 0.5 to 4 mm to either side.
  std::mt19937 rng(20261217);
  std::uniform_real_distribution<double> step(5.0, 30.0), turn(-1.2, 1.2), dist(0.5, 4.0), start(0.0, 100.0);
  struct Sample {
    std::vector<CDPoint> pts;
    double d;
  };
  std::vector<Sample> samples;
  for (int n = 0; n < 60; ++n) {
    Sample s;
    const int count = 3 + int(rng() % 10);
    double x = start(rng), y = start(rng), a = turn(rng) * 3;
    for (int i = 0; i < count; ++i) {
      s.pts.emplace_back(x, y);
      a += turn(rng);
      const double l = step(rng);
      x += l * std::cos(a);
      y += l * std::sin(a);
    }
    s.d = (rng() % 2 ? 1 : -1) * dist(rng);
    samples.push_back(s);
  }
  {
    std::ofstream f(in);
    f.precision(17);
    for (const Sample& s : samples) {
      f << s.d;
      for (const CDPoint& p : s.pts) f << ' ' << p.x << ' ' << p.y;
      f << '\n';
    }
  }
  const std::string script = (dir / "offset.py").string();
  {
    std::ofstream f(script);
    f << "import sys\n"
         "from shapely.geometry import LineString\n"
         "out = open(sys.argv[2], 'w')\n"
         "for line in open(sys.argv[1]):\n"
         "    v = [float(x) for x in line.split()]\n"
         "    d, xy = v[0], v[1:]\n"
         "    g = LineString(list(zip(xy[0::2], xy[1::2])))\n"
         "    o = g.parallel_offset(abs(d), 'left' if d > 0 else 'right', resolution=8, join_style=2, "
         "mitre_limit=10.0)\n"
         "    if o.geom_type != 'LineString' or o.is_empty:\n"
         "        out.write('none\\n')\n"
         "    else:\n"
         "        out.write(' '.join('%.17g %.17g' % c for c in o.coords) + '\\n')\n";
  }
  const ProcessResult r = RunProcess("/usr/bin/python3", {CString(script), CString(in), CString(out)}, 60000);
  ASSERT_TRUE(r.started && r.exited && r.exitCode == 0) << "/usr/bin/python3 with shapely is required";
  std::ifstream f(out);
  std::string row;
  int compared = 0;
  for (const Sample& s : samples) {
    ASSERT_TRUE(std::getline(f, row));
    CLine base(s.pts), copy(base);
    const BOOL ours = copy.MakePara(&base, nullptr, nullptr, s.d);
    if (row == "none") {
      EXPECT_FALSE(ours) << "shapely has no single line here";
      continue;
    }
    ASSERT_TRUE(ours);
    std::istringstream is(row);
    std::vector<CDPoint> theirs;
    double x, y;
    while (is >> x >> y) theirs.emplace_back(x, y);
    ASSERT_EQ(copy.GetSize(), int(theirs.size())) << row << " from d = " << s.d << " " << [&] {
      std::ostringstream o;
      o.precision(17);
      for (const CDPoint& p : s.pts) o << p.x << ' ' << p.y << ' ';
      return o.str();
    }();
    // Ours runs like the base; compare in whichever order theirs runs.
    const bool reversed = Hypot(*copy.GetPt(0), theirs.front()) > Hypot(*copy.GetPt(0), theirs.back());
    for (int i = 0; i < copy.GetSize(); ++i) {
      const CDPoint& t = theirs[reversed ? theirs.size() - 1 - size_t(i) : size_t(i)];
      EXPECT_NEAR(copy.GetPt(i)->x, t.x, 1e-6);
      EXPECT_NEAR(copy.GetPt(i)->y, t.y, 1e-6);
    }
    ++compared;
  }
  EXPECT_GT(compared, 30);
}

}  // namespace
