// Polygon area and centroid checked against a second implementation
// (shapely, run through the system Python).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "interfaces/vuxsub2/base/geom.h"

namespace {

// A star-shaped (often concave) polygon around a centre; simple by
// construction because the angles increase.
std::vector<CDPoint> StarPolygon(std::mt19937& rng, int n, double cx, double cy, double rmin,
                                 double rmax, bool clockwise) {
  // Each vertex gets its own radius from this range. Since rmin is above zero in the caller, the
  // centre stays inside and no vertex falls on it.
  std::uniform_real_distribution<double> rad(rmin, rmax);
  std::vector<CDPoint> pts;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * 3.14159265358979323846 * i / n;
    const double r = rad(rng);
    pts.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
  }
  // Rising angles run counter-clockwise, so the reversal keeps the shape and only turns the sign
  // of its area.
  if (clockwise) std::reverse(pts.begin(), pts.end());
  return pts;
}

TEST(PolygonShapely, AreaAndCentroidAgree) {
  std::vector<std::vector<CDPoint>> polys = {
      {{0, 0}, {4, 0}, {4, 3}},                                  // triangle
      {{0, 0}, {10, 0}, {10, 10}, {5, 2}, {0, 10}},              // concave
      {{0, 10}, {10, 10}, {10, 0}, {0, 0}},                      // clockwise square
      {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}},              // closing copy
  };
  std::mt19937 rng(12345);
  for (int k = 0; k < 20; ++k) {
    // The sizes and places vary with k: k = 0 is a triangle of radii 1 to 30 round (-10000, 0), k
    // = 19 a clockwise polygon of 60 corners, radii 20 to 163, round (9000, 50000). Centres far
    // from zero bring out rounding loss in the sums of products.
    polys.push_back(StarPolygon(rng, 3 + k * 3, (k - 10) * 1000.0, 50000.0 * (k % 3), 1 + k, 30 + 7 * k,
                                k % 2 == 1));
  }

  // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not a
  // pointer to a literal.
  char dir[] = "/tmp/geom_shapely_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string in = std::string(dir) + "/polys.txt";
  const std::string script = std::string(dir) + "/check.py";
  {
    std::ofstream f(in);
    // 17 significant digits bring a double back unchanged, so both implementations work on the
    // same coordinates. The inner block closes the file before Python reads it.
    f.precision(17);
    for (const auto& p : polys) {
      for (const auto& q : p) f << q.x << ' ' << q.y << ' ';
      f << '\n';
    }
  }
  {
    std::ofstream f(script);
    // The area from shapely has no sign, so the script takes it from the direction of the ring:
    // counter-clockwise is positive. One line comes out per polygon, in input order.
    f << "import sys\n"
         "try:\n"
         "    from shapely.geometry import Polygon, LinearRing\n"
         "except Exception:\n"
         "    print('NOSHAPELY'); sys.exit(0)\n"
         "for line in open(sys.argv[1]):\n"
         "    v = [float(t) for t in line.split()]\n"
         "    pts = list(zip(v[0::2], v[1::2]))\n"
         "    poly = Polygon(pts)\n"
         "    sign = 1.0 if LinearRing(pts).is_ccw else -1.0\n"
         "    c = poly.centroid\n"
         "    print(repr(sign * poly.area), repr(c.x), repr(c.y))\n";
  }
  const std::string cmd = "/usr/bin/python3 " + script + " " + in;
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[4096];
  size_t got;
  while ((got = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, got);
  const int status = pclose(p);
  // The files go before the checks below, because a failing ASSERT leaves the function at once.
  std::remove(in.c_str());
  std::remove(script.c_str());
  rmdir(dir);
  // shapely is required (scripts/setup.sh installs it): its absence fails.
  ASSERT_FALSE(out.rfind("NOSHAPELY", 0) == 0 || status != 0) << "shapely not available: " << out;

  std::istringstream lines(out);
  for (size_t i = 0; i < polys.size(); ++i) {
    double area = 0, cx = 0, cy = 0;
    ASSERT_TRUE(lines >> area >> cx >> cy) << "missing result for polygon " << i;
    const auto& poly = polys[i];
    const double mine = CoordArea(poly);
    // The tolerance is relative for areas above 1 and an absolute 1e-9 below that.
    EXPECT_NEAR(mine, area, 1e-9 * std::max(1.0, std::fabs(area))) << "polygon " << i;
    CDPoint c;
    ASSERT_TRUE(PolygonCentroid(poly.data(), int(poly.size()), &c));
    EXPECT_NEAR(c.x, cx, 1e-7) << "polygon " << i;
    EXPECT_NEAR(c.y, cy, 1e-7) << "polygon " << i;
  }
}

TEST(PolygonShapely, DegenerateInputs) {
  // A null pointer gives zero even though the count says 5.
  EXPECT_EQ(CoordArea(nullptr, 5), 0.0);
  const CDPoint two[] = {{0, 0}, {4, 4}};
  EXPECT_EQ(CoordArea(two, 2), 0.0);
  CDPoint c;
  ASSERT_TRUE(PolygonCentroid(two, 2, &c));  // no area: mean of the points
  EXPECT_NEAR(c.x, 2, 1e-12);
  // With no points there is no mean either, so the call reports false.
  EXPECT_FALSE(PolygonCentroid(two, 0, &c));
}

}  // namespace
