// Union of closed figures (MakeBoolList) and clipping to an outline
// (MakeClipList) against shapely, the outside checker that setup installs
// (python3-shapely, run with /usr/bin/python3): random star-shaped polygons
// and random polylines, areas and lengths within 1e-9 relative.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "interfaces/vuxsub2/base/geom.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/strokes/line.h"

namespace {

std::vector<CDPoint> Star(std::mt19937& rng, double cx, double cy, double radius, int n) {
  std::uniform_real_distribution<double> r(0.4 * radius, radius), jitter(-0.3, 0.3);
  std::vector<CDPoint> pts;
  for (int i = 0; i < n; ++i) {
    // The jitter moves a corner by at most 0.3 of a step around the middle of its sector, from i +
    // 0.2 to i + 0.8. Neighbours stay at least 0.4 of a step apart, so the angles keep rising and
    // the outline never crosses itself.
    const double a = (i + 0.5 + jitter(rng)) * 2 * 3.14159265358979 / n;
    const double d = r(rng);
    pts.push_back(CDPoint(cx + d * std::cos(a), cy + d * std::sin(a)));
  }
  // The first point is repeated because WKT polygons need closed rings, and the strokes are built
  // from the same points.
  pts.push_back(pts.front());
  return pts;
}

// Gives only the bare list of coordinates, so that the callers can wrap it as a POLYGON or a
// LINESTRING. With 17 digits the doubles reach shapely unchanged.
std::string Wkt(const std::vector<CDPoint>& pts) {
  std::ostringstream s;
  s.precision(17);
  for (size_t i = 0; i < pts.size(); ++i) s << (i ? ", " : "") << pts[i].x << " " << pts[i].y;
  return s.str();
}

// Runs the shapely script on the input file and returns its numbers.
std::vector<double> Shapely(const std::string& script, const std::string& input) {
  // The process id keeps test programs that run side by side out of each other's directory.
  const auto dir = std::filesystem::temp_directory_path() / ("zorek5_boolclip_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto py = dir / "check.py", in = dir / "input.txt";
  // The temporary stream is destroyed at the end of the statement, which writes out and closes the
  // file before Python starts.
  std::ofstream(py) << script;
  std::ofstream(in) << input;
  const std::string cmd = "/usr/bin/python3 " + py.string() + " " + in.string();
  std::vector<double> out;
  FILE* p = ::popen(cmd.c_str(), "r");
  // An empty result makes the caller's check for five numbers fail, so a missing program cannot
  // pass unseen.
  if (!p) return out;
  // The script prints one number per line, and strtod stops at the line end.
  char buf[256];
  while (std::fgets(buf, sizeof buf, p)) out.push_back(std::strtod(buf, nullptr));
  const int rc = ::pclose(p);
  std::filesystem::remove_all(dir);
  EXPECT_EQ(rc, 0) << "shapely must be there (python3-shapely)";
  return out;
}

// The first letter of an input line tells its use: P for polygons to unite, O for the clipping
// outline, L for the paths. Five numbers come back in this order: area inside the outer rings,
// number of parts, length of the paths inside, area without the holes, number of holes. If there
// is no O line, the paths are cut to the union itself.
const char* const kScript = R"(
import sys
from shapely import wkt
from shapely.geometry import Polygon
from shapely.ops import unary_union
lines = open(sys.argv[1]).read().splitlines()
polys = [wkt.loads(l[2:]) for l in lines if l.startswith('P ')]
outline = [wkt.loads(l[2:]) for l in lines if l.startswith('O ')]
paths = [wkt.loads(l[2:]) for l in lines if l.startswith('L ')]
u = unary_union([p.buffer(0) for p in polys])
parts = list(getattr(u, 'geoms', [u]))
print(repr(sum(Polygon(p.exterior).area for p in parts)))
print(len(parts))
o = outline[0].buffer(0) if outline else u
print(repr(sum(l.intersection(o).length for l in paths)))
print(repr(u.area))
print(sum(len(p.interiors) for p in parts))
)";

// Difference relative to b, the expected value. The tiny lower bound prevents a division by zero
// when b is 0.
double Rel(double a, double b) { return std::fabs(a - b) / std::max(std::fabs(b), 1e-300); }

// The union as closed outlines: the outer ones counter-clockwise, the holes
// clockwise; outer area, number of parts, area with holes, number of holes.
void ExpectUnion(const CMyObList& u, const std::vector<double>& expected) {
  double outerArea = 0, area = 0;
  int outer = 0, holes = 0;
  for (const CStroke* s : u.Items()) {
    // The cast is unchecked, so this helper may only be given lists made up of CLine strokes.
    const auto* l = static_cast<const CLine*>(s);
    EXPECT_TRUE(l->IsClosed());
    const double a = CoordArea(l->Points());
    // Holes have negative area, so the plain sum is the area without them: an outer square of
    // 10000 with a hole of -3600 gives 6400.
    area += a;
    if (a > 0) {
      outerArea += a;
      ++outer;
    } else {
      ++holes;
    }
  }
  EXPECT_LT(Rel(outerArea, expected[0]), 1e-9) << outerArea << " vs " << expected[0];
  EXPECT_EQ(outer, int(expected[1]));
  EXPECT_LT(Rel(area, expected[3]), 1e-9) << area << " vs " << expected[3];
  EXPECT_EQ(holes, int(expected[4]));
}

TEST(BoolClip, UnionAndClipAgreeWithShapely) {
  std::mt19937 rng(12345);
  std::uniform_real_distribution<double> pos(0, 100), rad(10, 30);
  std::ostringstream input;
  CMyObList polygons;
  for (int i = 0; i < 12; ++i) {
    auto pts = Star(rng, pos(rng), pos(rng), rad(rng), 12);
    input << "P POLYGON ((" << Wkt(pts) << "))\n";
    // The qualified name calls the AddTail of the base class CStrokeList directly.
    polygons.CStrokeList::AddTail(new CLine(pts));
  }
  // The outline lies within 45 of (50, 50), while the path points below range from -20 to 120.
  // Paths therefore run in and out of it, and their cut ends are tested.
  const auto outlinePts = Star(rng, 50, 50, 45, 40);
  input << "O POLYGON ((" << Wkt(outlinePts) << "))\n";
  CMyObList paths;
  std::uniform_real_distribution<double> wide(-20, 120);
  for (int i = 0; i < 60; ++i) {
    std::vector<CDPoint> pts;
    for (int k = 0; k < 6; ++k) pts.push_back(CDPoint(wide(rng), wide(rng)));
    input << "L LINESTRING (" << Wkt(pts) << ")\n";
    paths.CStrokeList::AddTail(new CLine(pts));
  }
  const std::vector<double> expected = Shapely(kScript, input.str());
  // Must come before the results are used, since ExpectUnion indexes up to 4 without looking at
  // the size.
  ASSERT_EQ(expected.size(), 5u);

  std::unique_ptr<CMyObList> u(polygons.MakeBoolList(1));
  ExpectUnion(*u, expected);

  CLine outline(outlinePts);
  std::unique_ptr<CMyObList> clipped(paths.MakeClipList(&outline));
  ASSERT_NE(clipped, nullptr);
  double length = 0;
  // Only the total length is compared, so the order of the clipped pieces and the way they are
  // divided do not matter.
  for (const CStroke* s : clipped->Items()) length += s->GetLength();
  EXPECT_LT(Rel(length, expected[2]), 1e-9) << length << " vs " << expected[2];

  u->DeleteAll();
  clipped->DeleteAll();
  polygons.DeleteAll();
  paths.DeleteAll();
}

// Stars and a frame of four rectangles whose union has holes; polylines are
// clipped to the union as a whole, where the holes are outside.
TEST(BoolClip, ClipToAUnionWithHolesAgreesWithShapely) {
  std::mt19937 rng(777);
  std::ostringstream input;
  CMyObList polygons;
  auto add = [&](std::vector<CDPoint> pts) {
    input << "P POLYGON ((" << Wkt(pts) << "))\n";
    polygons.CStrokeList::AddTail(new CLine(pts));
  };
  // Counter-clockwise from the lower left corner, with the closing copy included.
  auto rect = [&](double x0, double y0, double x1, double y1) {
    add({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}});
  };
  // The four bars touch along their edges and leave an opening from 20 to 80 in both directions,
  // 60 * 60 = 3600 in area.
  rect(0, 0, 100, 20);
  rect(0, 80, 100, 100);
  rect(0, 20, 20, 80);
  rect(80, 20, 100, 80);
  std::uniform_real_distribution<double> pos(0, 100), rad(5, 15);
  // The stars have a radius of at most 15 but fall anywhere, so they may cover parts of the
  // opening or divide it.
  for (int i = 0; i < 6; ++i) add(Star(rng, pos(rng), pos(rng), rad(rng), 10));
  CMyObList paths;
  std::uniform_real_distribution<double> wide(-20, 120);
  for (int i = 0; i < 60; ++i) {
    std::vector<CDPoint> pts;
    for (int k = 0; k < 5; ++k) pts.push_back(CDPoint(wide(rng), wide(rng)));
    input << "L LINESTRING (" << Wkt(pts) << ")\n";
    paths.CStrokeList::AddTail(new CLine(pts));
  }
  // No O line was written, so the script measures the paths against the union, in which the holes
  // do not belong to the inside.
  const std::vector<double> expected = Shapely(kScript, input.str());
  ASSERT_EQ(expected.size(), 5u);
  // Guards the purpose of the test: with another seed the stars might fill the opening, and the
  // case with holes would go untested.
  ASSERT_GE(expected[4], 1.0) << "the frame leaves a hole";

  std::unique_ptr<CMyObList> u(polygons.MakeBoolList(1));
  ExpectUnion(*u, expected);
  // The whole list is passed as the clipping figure, not one outline, so the clockwise holes count
  // together with the outer rings.
  std::unique_ptr<CMyObList> clipped(paths.MakeClipList(u.get()));
  ASSERT_NE(clipped, nullptr);
  double length = 0;
  for (const CStroke* s : clipped->Items()) length += s->GetLength();
  EXPECT_LT(Rel(length, expected[2]), 1e-9) << length << " vs " << expected[2];

  u->DeleteAll();
  clipped->DeleteAll();
  polygons.DeleteAll();
  paths.DeleteAll();
}

TEST(BoolClip, AnOutlineWithoutAreaClipsNothing) {
  CMyObList list;
  list.CStrokeList::AddTail(new CLine(CDPoint(0, 0), CDPoint(10, 10)));
  // A closed outline that runs out and back along the x axis: it has points but encloses no area.
  CLine flat(std::vector<CDPoint>{{0, 0}, {10, 0}, {20, 0}, {0, 0}});
  // The result is a null pointer, not an empty list, so callers have to test for it before use.
  EXPECT_EQ(list.MakeClipList(&flat), nullptr);
  list.DeleteAll();
}

}  // namespace
