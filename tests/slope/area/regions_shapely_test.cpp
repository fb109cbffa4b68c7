// Closed regions of line sets and faces of a cut outline against shapely
// (/usr/bin/python3, python3-shapely: polygonize and split) on random line
// sets, and the fixed cases whose rings keep their drawn points.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/store/regions.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "tests/slope/area/shapely_faces.h"

namespace {

using regions::Polyline;
using shapelyfaces::AskShapely;
using shapelyfaces::HaveShapely;
using shapelyfaces::Round;

// Random segments and a few polylines in a 100 mm box, with a frame round
// them so that some regions are always closed.
std::vector<Polyline> RandomLines(std::mt19937& rng) {
  std::uniform_real_distribution<double> u(0.0, 100.0);
  std::vector<Polyline> lines;
  lines.push_back({{-5, -5}, {105, -5}, {105, 105}, {-5, 105}, {-5, -5}});
  const int segments = 4 + int(rng() % 8);
  for (int i = 0; i < segments; ++i) {
    Polyline l;
    const int points = 2 + int(rng() % 3);
    for (int k = 0; k < points; ++k) l.emplace_back(u(rng), u(rng));
    // Half the lines run from frame to frame so that they divide it.
    if (i % 2 == 0) {
      l.front().x = -5;
      l.back().x = 105;
    }
    lines.push_back(l);
  }
  return lines;
}

TEST(Regions, PolygonizeMatchesShapelyOnRandomLineSets) {
  if (!HaveShapely()) GTEST_SKIP() << "python3-shapely is not installed";
  std::mt19937 rng(4911);
  std::vector<Round> rounds(12);
  for (Round& r : rounds) {
    r.lines = RandomLines(rng);
    r.ours = regions::Polygonize(r.lines);
  }
  const auto answers = AskShapely("polygonize", rounds);
  for (size_t round = 0; round < rounds.size(); ++round) {
    SCOPED_TRACE(round);
    const std::vector<regions::Face>& faces = rounds[round].ours;
    EXPECT_EQ(int(faces.size()), answers[round].first);
    EXPECT_EQ(int(faces.size()), answers[round].second);
    for (const regions::Face& f : faces) {
      EXPECT_EQ(f.outer.front(), f.outer.back());
      EXPECT_GT(regions::SignedArea(f.outer), 0.0);
    }
  }
}

TEST(Regions, SplitMatchesShapelyOnRandomOutlines) {
  if (!HaveShapely()) GTEST_SKIP() << "python3-shapely is not installed";
  std::mt19937 rng(4912);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  std::vector<Round> rounds(12);
  for (Round& r : rounds) {
    // A star-shaped outline of 5 to 40 points round (50, 50), then cuts
    // from outside to outside and a loose end.
    std::vector<Polyline> lines(1);
    const int n = 5 + int(rng() % 36);
    for (int i = 0; i < n; ++i) {
      const double a = 2 * M_PI * (i + 0.8 * u(rng)) / n, r = 20 + 25 * u(rng);
      lines[0].emplace_back(50 + r * std::cos(a), 50 + r * std::sin(a));
    }
    const int cuts = 1 + int(rng() % 4);
    for (int i = 0; i < cuts; ++i) {
      const double a = M_PI * u(rng);
      const double ox = 50 + 15 * (u(rng) - 0.5), oy = 50 + 15 * (u(rng) - 0.5);
      lines.push_back({{ox - 80 * std::cos(a), oy - 80 * std::sin(a)}, {ox + 80 * std::cos(a), oy + 80 * std::sin(a)}});
    }
    lines.push_back({{50, 50}, {50 + 5 * u(rng), 50 + 5 * u(rng)}});
    const std::vector<Polyline> cutLines(lines.begin() + 1, lines.end());
    r.ours = regions::SplitFaces(lines[0], cutLines);
    r.lines = std::move(lines);
  }
  const auto answers = AskShapely("split", rounds);
  for (size_t round = 0; round < rounds.size(); ++round) {
    SCOPED_TRACE(round);
    const std::vector<regions::Face>& faces = rounds[round].ours;
    EXPECT_EQ(int(faces.size()), answers[round].first);
    EXPECT_EQ(int(faces.size()), answers[round].second);
    double total = 0.0;
    for (const regions::Face& f : faces) total += regions::SignedArea(f.outer);
    EXPECT_NEAR(total, std::fabs(regions::SignedArea(rounds[round].lines[0])), 1e-9 * total);
  }
}

// Fixed cases: a drawn closed ring keeps its points and direction, other
// rings run counter-clockwise from their lowest-left vertex.
TEST(Regions, RingsKeepDrawnPointsOrStartLowestLeft) {
  const Polyline clockwise = {{10, 10}, {10, 0}, {0, 0}, {0, 10}, {10, 10}};
  struct Case {
    const char* name;
    std::vector<Polyline> lines;
    std::vector<Polyline> expected;
  } cases[] = {
      {"drawn ring kept as drawn", {clockwise}, {clockwise}},
      {"four segments give a normalised ring",
       {{{10, 0}, {10, 10}}, {{10, 10}, {0, 10}}, {{0, 10}, {0, 0}}, {{0, 0}, {10, 0}}},
       {{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}}},
      {"a diagonal divides a drawn square into two triangles",
       {clockwise, {{0, 0}, {10, 10}}},
       {{{0, 0}, {10, 0}, {10, 10}, {0, 0}}, {{0, 0}, {10, 10}, {0, 10}, {0, 0}}}},
      {"an open polyline bounds nothing", {{{0, 0}, {10, 0}, {10, 10}}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<regions::Face> faces = regions::Polygonize(c.lines);
    ASSERT_EQ(faces.size(), c.expected.size());
    for (size_t i = 0; i < faces.size(); ++i) EXPECT_EQ(faces[i].outer, c.expected[i]) << i;
  }
  // The splitter without a cut through it gives the drawn outline back.
  const std::vector<regions::Face> same = regions::SplitFaces(clockwise, {{{4, 4}, {6, 6}}});
  ASSERT_EQ(same.size(), 1u);
  EXPECT_EQ(same[0].outer, clockwise);
}

// No point limit: a ring of 5000 drawn points comes back whole, through the
// stroke interface too.
TEST(Regions, LargeRingsComeBackWhole) {
  CLine ring;
  const int n = 5000;
  for (int i = 0; i < n; ++i) ring.AddPt(50 + 40 * std::cos(2 * M_PI * i / n), 50 + 40 * std::sin(2 * M_PI * i / n));
  ring.Close();
  CMyObList in;
  in.AddTail(new CLine(ring));
  CMyObList out;
  EXPECT_EQ(MakePolygon(&in, 0, &out), 1);
  ASSERT_EQ(out.GetCount(), 1);
  EXPECT_EQ(static_cast<CLine*>(out.GetAt(0))->GetSize(), n + 1);
  CLine cut(CDPoint(0, 50), CDPoint(100, 50));
  CMyObList faces;
  EXPECT_EQ(SplitOutline(ring, {&cut}, &faces), 2);
  int points = 0;
  for (CStroke* s : faces) points += static_cast<CLine*>(s)->GetSize();
  EXPECT_GE(points, n + 4);
  out.DeleteAll();
  faces.DeleteAll();
  in.DeleteAll();
}

}  // namespace
