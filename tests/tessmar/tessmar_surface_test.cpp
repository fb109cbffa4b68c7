// The estimator, parameters and number format of TessmarWrapper, called directly.
#include <charconv>
#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tessmar.h"

namespace {

using tessmar::DataPoint;
using tessmar::Method;
using tessmar::Params;
using tessmar::Surface;

// A linear function, which interpolation by triangles or natural neighbours reproduces exactly, so
// the tests can ask for it with a tolerance for rounding alone.
double Plane(double x, double y) { return 2 * x - 3 * y + 5; }

std::vector<DataPoint> ScatteredPlane(int n, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> ux(10, 90), uy(5, 55);
  // The four corners make the hull the full rectangle from (10, 5) to (90, 55), so query points
  // drawn from the same ranges lie inside it. The heights are filled in last, for corners and
  // random points alike.
  std::vector<DataPoint> pts{{10, 5, 0}, {90, 5, 0}, {10, 55, 0}, {90, 55, 0}};
  for (int k = 0; k < n; ++k) pts.push_back({ux(rng), uy(rng), 0});
  for (DataPoint& p : pts) p.z = Plane(p.x, p.y);
  return pts;
}

// Points in a disc of radius 10 round (50, 50) with values of a wavy surface.
std::vector<DataPoint> WavyDisc(int n, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(-10, 10);
  std::vector<DataPoint> pts;
  // Draws from the square around the disc and drops what falls outside the circle, so more than n
  // draws may be needed for n points.
  while (static_cast<int>(pts.size()) < n) {
    const double x = u(rng), y = u(rng);
    if (x * x + y * y <= 100) pts.push_back({50 + x, 50 + y, std::sin(x / 3) * std::cos(y / 4) * 10 + x});
  }
  return pts;
}

Params WithMethod(Method m) {
  Params p;
  p.method = m;
  return p;
}

// Inverse distance weighting is left out because a weighted mean of nearby values does not in
// general reproduce a plane.
TEST(TessmarSurface, PlaneIsExactForNaturalNeighbourAndLinear) {
  const auto pts = ScatteredPlane(300, 11);
  for (Method m : {Method::NaturalNeighbour, Method::Linear}) {
    Surface s(pts, WithMethod(m));
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> ux(10, 90), uy(5, 55);
    for (int k = 0; k < 2000; ++k) {
      const double x = ux(rng), y = uy(rng);
      ASSERT_NEAR(s(x, y), Plane(x, y), 1e-9) << "(" << x << ", " << y << ")";
    }
    // On the hull and a hair inside it, where natural-neighbour coordinates are ill-conditioned.
    for (double d : {0.0, 1e-13, 1e-11, 1e-9, 1e-7}) {
      // Walks the lower and upper hull edges between the corners. At d = 0 the lower edge runs
      // from Plane(10, 5) = 10 to Plane(90, 5) = 170, so x = 50 must give 90.
      for (double x = 10; x <= 90; x += 0.37) {
        ASSERT_NEAR(s(x, 5 + d), Plane(x, 5 + d), 1e-9) << "(" << x << ", 5 + " << d << ")";
        ASSERT_NEAR(s(x, 55 - d), Plane(x, 55 - d), 1e-9) << "(" << x << ", 55 - " << d << ")";
      }
    }
  }
}

TEST(TessmarSurface, DataPointsAreHonouredByEveryMethod) {
  const auto pts = WavyDisc(200, 2);
  for (Method m : {Method::NaturalNeighbour, Method::Linear, Method::Idw}) {
    Surface s(pts, WithMethod(m));
    // Compared without tolerance: at a data point the stored value itself must come back, also for
    // Idw, whose inverse-distance weight has no finite value at distance 0.
    for (const DataPoint& p : pts) ASSERT_EQ(s(p.x, p.y), p.z);
  }
}

TEST(TessmarSurface, ContinuousAcrossTheHullAndBoundedOutside) {
  const auto pts = WavyDisc(200, 3);
  double zmin = 1e300, zmax = -1e300;
  for (const DataPoint& p : pts) {
    zmin = std::min(zmin, p.z);
    zmax = std::max(zmax, p.z);
  }
  for (Method m : {Method::NaturalNeighbour, Method::Linear, Method::Idw}) {
    Surface s(pts, WithMethod(m));
    // Rays from the centre: across the hull (near radius 10) in steps of
    // 0.004, then out to three times the disc's radius.
    for (int ray = 0; ray < 8; ++ray) {
      // Eight directions about 45 degrees apart, turned by 0.1 radian so that they do not run
      // along the axes.
      const double a = ray * 0.7854 + 0.1, dx = std::cos(a), dy = std::sin(a);
      EXPECT_TRUE(s.InsideHull(50 + 7 * dx, 50 + 7 * dy));
      // The points lie within radius 10, and so does their hull, so radius 10.1 is outside in each
      // direction.
      EXPECT_FALSE(s.InsideHull(50 + 10.1 * dx, 50 + 10.1 * dy));
      double previous = s(50 + 7 * dx, 50 + 7 * dy), worst = 0;
      for (int step = 1; step <= 1500; ++step) {
        // Runs from 7.004 to 13 in 1500 steps, so the hull is crossed on the way and a jump there
        // would show up in worst.
        const double r = 7 + step * 0.004;
        const double v = s(50 + r * dx, 50 + r * dy);
        worst = std::max(worst, std::fabs(v - previous));
        previous = v;
      }
      // The points' values change by less than 25 per unit of distance between
      // neighbours, so 0.004 apart the surface changes by less than 0.1.
      EXPECT_LT(worst, 0.1) << "ray " << ray << ", method " << static_cast<int>(m);
      // Both bounds come from the data, so a surface that overshoots them inside the hull or
      // extrapolates beyond them outside it fails.
      for (double r = 0; r <= 30; r += 0.25) {
        const double v = s(50 + r * dx, 50 + r * dy);
        ASSERT_GE(v, zmin);
        ASSERT_LE(v, zmax);
      }
    }
  }
}

TEST(TessmarSurface, PointsOnOneCircle) {
  // Every triangle shares one circumcircle, so each inner node has all the
  // points as natural neighbours; the surface still honours and bounds them.
  std::vector<DataPoint> pts;
  for (int k = 0; k < 1000; ++k) {
    const double a = k * 2 * M_PI / 1000;
    pts.push_back({100 + 50 * std::cos(a), 100 + 50 * std::sin(a), std::sin(3 * a)});
  }
  Surface s(pts, Params{});
  // Samples eleven of the points, k = 0, 97, … 970.
  for (int k = 0; k < 1000; k += 97) EXPECT_EQ(s(pts[k].x, pts[k].y), pts[k].z);
  std::vector<double> row(31);
  for (int i = 0; i <= 30; ++i) {
    // Rows of 31 nodes spaced 4 apart span 40 to 160, while the circle spans 50 to 150, so nodes
    // outside the hull are checked along with inner ones. The limits -1 and 1 are those of
    // sin(3a).
    s.Row(40 + i * 4, 40, 4, 31, row.data());
    for (double v : row) {
      ASSERT_GE(v, -1);
      ASSERT_LE(v, 1);
    }
  }
}

TEST(TessmarSurface, FarAwayTheNearestPointsDecide) {
  // Two clusters: far to the left only the left values count.
  std::vector<DataPoint> pts;
  for (int k = 0; k < 10; ++k) {
    // k % 3 and the whole-number k / 3 lay ten points out in columns of three: k = 9 lands at (0,
    // 3). The two clusters differ by 100 in x and hold the values 1 and 9.
    pts.push_back({0.0 + k % 3, 0.0 + k / 3, 1});
    pts.push_back({100.0 + k % 3, 0.0 + k / 3, 9});
  }
  Surface s(pts, Params{});
  // Exact equality leaves no room for even a tiny weight from the other cluster, though its points
  // are just a tenth farther away: about 1100 against 1000.
  EXPECT_EQ(s(-1000, 1), 1);
  EXPECT_EQ(s(1000, 1), 9);
}

TEST(TessmarSurface, AutomaticBlendDistanceFollowsThePointSpacing) {
  std::vector<DataPoint> pts;
  for (int i = 0; i < 10; ++i)
    for (int j = 0; j < 10; ++j) pts.push_back({j * 2.0, i * 2.0, 0});
  // The points form a square grid with spacing 2, and the expected 6 is three spacings.
  EXPECT_DOUBLE_EQ(Surface(pts, Params{}).BlendDistance(), 6);
  Params p;
  // A distance set in the parameters is taken as it is, in place of the one derived from the
  // spacing.
  p.blend_distance = 1.5;
  EXPECT_EQ(Surface(pts, p).BlendDistance(), 1.5);
}

TEST(TessmarSurface, TooFewOrCollinearPointsAreRefused) {
  try {
    // The three points lie on y = x at uneven distances, so the count is sufficient and the
    // refusal comes from their position.
    Surface s({{0, 0, 1}, {1, 1, 2}, {3, 3, 3}}, Params{});
    // Reached when the constructor did not throw; FAIL also leaves the test, so the check after
    // the catch is then not run.
    FAIL();
  } catch (const tessmar::Error& e) {
    EXPECT_EQ(e.code(), tessmar::kBadData);
    EXPECT_STREQ(e.what(), "all 3 points lie on one line; at least three points not on one line are needed");
  }
  EXPECT_THROW(Surface({{0, 0, 1}, {1, 1, 2}}, Params{}), tessmar::Error);
}

// The default text and the defaults of Params have to agree field by field. A new field needs a
// line of its own here to be covered.
TEST(TessmarParams, DefaultTextReadsAsTheDefaults) {
  const Params p = tessmar::ParseParams(tessmar::DefaultParamsText(), "param.csv");
  const Params d;
  EXPECT_EQ(p.method, d.method);
  EXPECT_EQ(p.neighbours, d.neighbours);
  EXPECT_EQ(p.power, d.power);
  EXPECT_EQ(p.blend_distance, d.blend_distance);
}

TEST(TessmarParams, ValuesAndMistakes) {
  // One text with several tolerated forms: a UTF-8 byte order mark, spaces around name and value,
  // capitals, and a CR LF line end followed by plain LF ones.
  const Params p = tessmar::ParseParams("\xEF\xBB\xBF METHOD , IDW \r\nneighbours,12\nblend_distance,2.5\n", "p");
  EXPECT_EQ(p.method, Method::Idw);
  EXPECT_EQ(p.neighbours, 12);
  EXPECT_EQ(p.blend_distance, 2.5);
  // Returns the error's text, or "no error" when the text is accepted, so a missing refusal shows
  // up as a plain string mismatch.
  auto message = [](const std::string& text) {
    try {
      tessmar::ParseParams(text, "p");
    } catch (const tessmar::Error& e) {
      EXPECT_EQ(e.code(), tessmar::kBadArguments);
      return std::string(e.what());
    }
    return std::string("no error");
  };
  // The line named is that of the second "power", counted from 1.
  EXPECT_EQ(message("power,2\npower,3\n"), "p line 2: \"power\" is given twice");
  EXPECT_EQ(message("power 2\n"), "p line 1: expected name,value");
  // 0 and 65 are the nearest whole numbers outside the accepted 1 to 64.
  EXPECT_EQ(message("neighbours,0\n"), "p line 1: neighbours must be a whole number from 1 to 64, not \"0\"");
  EXPECT_EQ(message("neighbours,65\n"), "p line 1: neighbours must be a whole number from 1 to 64, not \"65\"");
  EXPECT_EQ(message("blend_distance,-1\n"), "p line 1: blend_distance must be a number of at least 0, not \"-1\"");
}

TEST(TessmarParams, UnwritableParameterFileFallsBackToDefaults) {
  std::ostringstream warn;
  // The folder does not exist, so the file can be neither read nor created. The call must still
  // return usable parameters, and the warning goes to the stream passed in, where the test can
  // look for it.
  const Params p = tessmar::LoadOrCreateParams("/nonexistent-folder-for-tessmar/param.csv", warn);
  EXPECT_EQ(p.method, Method::NaturalNeighbour);
  EXPECT_NE(warn.str().find("warning: default parameters used"), std::string::npos);
}

TEST(TessmarFormat, NumbersRoundTripInTheCLocale) {
  std::mt19937_64 rng(9);
  std::uniform_real_distribution<double> u(-1e6, 1e6);
  for (int k = 0; k < 10000; ++k) {
    // Dividing by 1 to 7 in turn varies the fractions, so that many values need long digit
    // strings.
    const double v = u(rng) / (1 + k % 7);
    const std::string s = tessmar::FormatNumber(v);
    double back = 0;
    // from_chars ignores the locale, so a decimal comma would stop it early; ptr at the end of the
    // text proves that the whole of it was read.
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), back);
    ASSERT_TRUE(ec == std::errc() && ptr == s.data() + s.size()) << s;
    ASSERT_EQ(back, v) << s;
  }
  // The sign of a zero is dropped. The loop above could not notice it, since -0.0 == 0.0.
  EXPECT_EQ(tessmar::FormatNumber(-0.0), "0");
  EXPECT_EQ(tessmar::FormatNumber(0.1), "0.1");
  EXPECT_EQ(tessmar::FormatNumber(2), "2");
  EXPECT_EQ(tessmar::FormatNumber(-12.25), "-12.25");
}

TEST(TessmarArguments, TheCommandLineOfTheContourCommand) {
  // After -a come the lower corner, the upper corner and the node counts: x from 3 to 255 with 126
  // nodes, y from 12 to 94 with 41.
  const tessmar::Arguments a = tessmar::ParseArguments({"-i", "/q/infile.csv", "-o", "/q/outfile.csv", "-p",
                                                        "/q/param.csv", "-a", "3.000000", "12.000000",
                                                        "255.000000", "94.000000", "126", "41"});
  EXPECT_EQ(a.in, "/q/infile.csv");
  EXPECT_EQ(a.out, "/q/outfile.csv");
  EXPECT_EQ(a.param, "/q/param.csv");
  EXPECT_EQ(a.grid.x0, 3);
  EXPECT_EQ(a.grid.y0, 12);
  EXPECT_EQ(a.grid.nx, 126);
  EXPECT_EQ(a.grid.ny, 41);
  // Nodes sit on both ends, so there is one step fewer than nodes: (255 - 3) / 125 = 2.016 and (94
  // - 12) / 40 = 2.05.
  EXPECT_DOUBLE_EQ(a.grid.XStep(), 252.0 / 125);
  EXPECT_DOUBLE_EQ(a.grid.YStep(), 82.0 / 40);
}

}  // namespace
