// TessmarWrapper run as the contour command runs it: the points file written
// with "%lf,%lf,%lf" in text mode, the command line built from the outline's
// box, the grid read back with the command's reader.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "grid_reader.h"
#include "tool_runner.h"

namespace tessmar_test {
namespace {

namespace fs = std::filesystem;

struct Sample {
  double x, y, z;
};

// "infile.csv" as the contour command writes it: "%lf,%lf,%lf" per point, CR LF.
std::string CallerPointsText(const std::vector<Sample>& points) {
  std::string text;
  char line[200];
  for (const Sample& p : points) {
    std::snprintf(line, sizeof line, "%lf,%lf,%lf\r\n", p.x, p.y, p.z);
    text += line;
  }
  return text;
}

// The grid the contour command asks for, from its outline's extent.
struct CallerGrid {
  double x0, y0, x1, y1;
  int step, nx, ny;
};

CallerGrid CallerGridForBox(double minx, double miny, double maxx, double maxy) {
  CallerGrid g{};
  g.x0 = std::trunc(minx);
  g.y0 = std::trunc(miny);
  const double x1 = std::trunc(maxx), y1 = std::trunc(maxy);
  g.step = static_cast<int>(std::max((x1 - g.x0) / 100, (y1 - g.y0) / 100));
  if (g.step == 0) g.step = 1;
  g.nx = static_cast<int>((x1 - g.x0) / g.step) + 1;
  g.ny = static_cast<int>((y1 - g.y0) / g.step) + 1;
  g.x1 = g.x0 + g.nx * g.step;
  g.y1 = g.y0 + g.ny * g.step;
  return g;
}

// The command line's grid numbers, "%lf %lf %lf %lf %d %d".
std::vector<std::string> GridArguments(double x0, double y0, double x1, double y1, int nx, int ny) {
  char text[400];
  std::snprintf(text, sizeof text, "%lf %lf %lf %lf %d %d", x0, y0, x1, y1, nx, ny);
  std::vector<std::string> args{"-a"};
  for (const std::string& s : SplitFields(text, ' ')) args.push_back(s);
  return args;
}

struct ToolRun {
  ScratchDir dir;
  std::string in = dir / "infile.csv", out = dir / "outfile.csv", param = dir / "param.csv";

  ToolResult Start(const std::vector<std::string>& grid_args) {
    std::vector<std::string> args{"-i", in, "-o", out, "-p", param};
    args.insert(args.end(), grid_args.begin(), grid_args.end());
    return RunTool(args, dir.path());
  }
  ToolResult Start(const CallerGrid& g) { return Start(GridArguments(g.x0, g.y0, g.x1, g.y1, g.nx, g.ny)); }
};

// The grid file read strictly: every field a whole C-locale number, CR LF line ends.
struct StrictGrid {
  std::vector<std::string> header;
  std::vector<std::vector<double>> rows;  // in file order (top row first)
};

StrictGrid ReadStrict(const std::string& path) {
  StrictGrid g;
  const std::string text = ReadFile(path);
  EXPECT_FALSE(text.empty());
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
  std::size_t start = 0;
  bool first = true;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    EXPECT_NE(end, std::string::npos);
    if (end == std::string::npos) break;
    const std::string line = text.substr(start, end - start);
    EXPECT_EQ(line.find('\n'), std::string::npos);
    start = end + 2;
    const std::vector<std::string> fields = SplitFields(line, ',');
    if (first) {
      g.header = fields;
      first = false;
      continue;
    }
    std::vector<double> row;
    for (const std::string& f : fields) {
      double v = 0;
      const auto [ptr, ec] = std::from_chars(f.data(), f.data() + f.size(), v);
      EXPECT_TRUE(ec == std::errc() && ptr == f.data() + f.size()) << "field \"" << f << "\"";
      row.push_back(v);
    }
    g.rows.push_back(row);
  }
  return g;
}

// Convex hull (counter-clockwise) and a point-in-hull test, independent of the tool.
std::vector<Sample> Hull(std::vector<Sample> p) {
  std::sort(p.begin(), p.end(), [](const Sample& a, const Sample& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
  auto cross = [](const Sample& o, const Sample& a, const Sample& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
  };
  std::vector<Sample> h(2 * p.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  for (std::size_t i = p.size() - 1, t = k + 1; i-- > 0;) {
    while (k >= t && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  h.resize(k - 1);
  return h;
}

bool Inside(const std::vector<Sample>& hull, double x, double y, double margin) {
  for (std::size_t i = 0; i < hull.size(); ++i) {
    const Sample &a = hull[i], &b = hull[(i + 1) % hull.size()];
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    if ((b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x) < margin * len) return false;
  }
  return true;
}

double Plane(double x, double y) { return 2 * x - 3 * y + 5; }

double Paraboloid(double x, double y) { return ((x - 10) * (x - 10) + (y - 10) * (y - 10)) / 10; }

// 20 x 20 points on a unit lattice over [0, 19] x [0, 19], each moved by up to 0.3.
std::vector<Sample> JitteredParaboloid() {
  std::mt19937 rng(20);
  std::uniform_real_distribution<double> jitter(-0.3, 0.3);
  std::vector<Sample> pts;
  for (int i = 0; i < 20; ++i)
    for (int j = 0; j < 20; ++j) {
      // Three decimals, so that "%lf" writes them exactly.
      const double x = std::round((j + jitter(rng)) * 1000) / 1000, y = std::round((i + jitter(rng)) * 1000) / 1000;
      pts.push_back({x, y, Paraboloid(x, y)});
    }
  return pts;
}

TEST(TessmarTool, PlaneIsReproducedInsideTheHull) {
  // Scattered points in [10, 90] x [5, 55] with its corners: the hull is that rectangle.
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> ux(10, 90), uy(5, 55);
  std::vector<Sample> pts{{10, 5, 0}, {90, 5, 0}, {10, 55, 0}, {90, 55, 0}};
  for (int k = 0; k < 150; ++k) pts.push_back({std::round(ux(rng) * 1000) / 1000, std::round(uy(rng) * 1000) / 1000, 0});
  for (Sample& p : pts) p.z = Plane(p.x, p.y);

  ToolRun run;
  WriteFile(run.in, CallerPointsText(pts));
  const CallerGrid g = CallerGridForBox(0.4, 0.7, 100.6, 60.2);
  const ToolResult r = run.Start(g);
  ASSERT_EQ(r.exit_code, 0) << r.errors;
  EXPECT_EQ(r.errors, "");

  ContourGrid grid;
  LoadGridValues(grid, "\"" + run.out + "\"");
  ASSERT_EQ(grid.nx, g.nx);
  ASSERT_EQ(grid.ny, g.ny);
  ASSERT_EQ(static_cast<int>(grid.rows.size()), g.ny);
  int inside = 0;
  for (int i = 0; i < grid.ny; ++i)
    for (int j = 0; j < grid.nx; ++j) {
      const double x = grid.xorigin + j * grid.xstep, y = grid.yorigin + i * grid.ystep;
      if (x < 10 || x > 90 || y < 5 || y > 55) continue;
      ++inside;
      EXPECT_NEAR(grid.rows[i][j], Plane(x, y), 1e-9) << "node (" << x << ", " << y << ")";
    }
  EXPECT_GT(inside, 1000);
}

TEST(TessmarTool, DataPointsAreHonoured) {
  // Points on the grid's nodes get their own values back exactly.
  std::vector<Sample> pts;
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> value(-50, 50);
  for (int i = 0; i <= 10; i += 2)
    for (int j = 0; j <= 10; j += (i % 4 ? 3 : 2)) pts.push_back({j * 1.0, i * 1.0, std::round(value(rng) * 1000) / 1000});
  ToolRun run;
  WriteFile(run.in, CallerPointsText(pts));
  const ToolResult r = run.Start(GridArguments(0, 0, 10, 10, 11, 11));
  ASSERT_EQ(r.exit_code, 0) << r.errors;
  ContourGrid grid;
  LoadGridValues(grid, run.out);
  ASSERT_EQ(static_cast<int>(grid.rows.size()), 11);
  for (const Sample& p : pts) EXPECT_EQ(grid.rows[static_cast<int>(p.y)][static_cast<int>(p.x)], p.z);
}

TEST(TessmarTool, ParaboloidIsCloseInsideAndBoundedOutside) {
  const std::vector<Sample> pts = JitteredParaboloid();
  double zmin = 1e300, zmax = -1e300;
  for (const Sample& p : pts) {
    zmin = std::min(zmin, p.z);
    zmax = std::max(zmax, p.z);
  }
  const std::vector<Sample> hull = Hull(pts);

  ToolRun run;
  WriteFile(run.in, CallerPointsText(pts));
  // A box wider than the points on every side.
  const ToolResult r = run.Start(GridArguments(-6, -6, 25, 25, 125, 125));
  ASSERT_EQ(r.exit_code, 0) << r.errors;
  ContourGrid grid;
  LoadGridValues(grid, run.out);
  ASSERT_EQ(static_cast<int>(grid.rows.size()), 125);

  // The surface stays within 0.15 of the paraboloid (under 1 % of its range
  // over the points) inside the hull, and within 0.1 a point spacing or more
  // inside it.
  double worst_near_hull = 0, worst_inner = 0, worst_step = 0;
  int inside = 0, outside = 0;
  for (int i = 0; i < grid.ny; ++i)
    for (int j = 0; j < grid.nx; ++j) {
      const double x = grid.xorigin + j * grid.xstep, y = grid.yorigin + i * grid.ystep;
      const double v = grid.rows[i][j];
      if (Inside(hull, x, y, 0)) {
        ++inside;
        double& worst = Inside(hull, x, y, 1.0) ? worst_inner : worst_near_hull;
        worst = std::max(worst, std::fabs(v - Paraboloid(x, y)));
      } else {
        ++outside;
        EXPECT_GE(v, zmin) << "node (" << x << ", " << y << ")";
        EXPECT_LE(v, zmax) << "node (" << x << ", " << y << ")";
      }
      if (j > 0) worst_step = std::max(worst_step, std::fabs(v - grid.rows[i][j - 1]));
      if (i > 0) worst_step = std::max(worst_step, std::fabs(v - grid.rows[i - 1][j]));
    }
  EXPECT_GT(inside, 5000);
  EXPECT_GT(outside, 5000);
  EXPECT_LT(worst_near_hull, 0.15);
  EXPECT_LT(worst_inner, 0.1);
  // No step anywhere, at the hull neither: neighbouring nodes (0.25 apart)
  // differ by no more than the paraboloid's slope in the box (below 3.2) allows.
  EXPECT_LT(worst_step, 0.25 * 3.2);
}

TEST(TessmarTool, CallerBoxGivesAGridTheReaderAccepts) {
  // An outline whose box is 250 x 80 after truncation.
  const CallerGrid g = CallerGridForBox(3.7, 12.4, 253.9, 92.6);
  ASSERT_EQ(g.step, 2);
  ASSERT_EQ(g.nx, 126);
  ASSERT_EQ(g.ny, 41);
  ASSERT_EQ(g.x1, 3 + 252);
  ASSERT_EQ(g.y1, 12 + 82);

  // A value that grows with y only, so the order of the rows shows.
  std::vector<Sample> pts{{3.7, 12.4, 12.4}, {253.9, 12.4, 12.4}, {3.7, 92.6, 92.6}, {253.9, 92.6, 92.6},
                          {100.25, 50.5, 50.5}, {180.125, 30.75, 30.75}};
  ToolRun run;
  WriteFile(run.in, CallerPointsText(pts));
  const ToolResult r = run.Start(g);
  ASSERT_EQ(r.exit_code, 0) << r.errors;

  const StrictGrid strict = ReadStrict(run.out);
  ASSERT_EQ(strict.header.size(), 6u);
  EXPECT_EQ(strict.header[0], "126");
  EXPECT_EQ(strict.header[1], "41");
  ASSERT_EQ(strict.rows.size(), 41u);
  for (const auto& row : strict.rows) ASSERT_EQ(row.size(), 126u);

  ContourGrid grid;
  LoadGridValues(grid, run.out);
  ASSERT_EQ(grid.nx, 126);
  ASSERT_EQ(grid.ny, 41);
  ASSERT_EQ(grid.rows.size(), 41u);
  EXPECT_EQ(grid.xorigin, 3);
  EXPECT_EQ(grid.yorigin, 12);
  // The grid spans the box the command asked for, so it covers the outline.
  EXPECT_NEAR(grid.Right(), g.x1, 1e-9);
  EXPECT_NEAR(grid.Top(), g.y1, 1e-9);
  EXPECT_GE(grid.Right(), 253.9);
  EXPECT_GE(grid.Top(), 92.6);
  // The file lists the top row first: after the reader's reversal row i lies at yorigin + i * ystep.
  for (int i = 0; i < grid.ny; ++i) {
    const double y = grid.yorigin + i * grid.ystep;
    if (y < 12.4 || y > 92.6) continue;
    for (int j = 0; j < grid.nx; ++j) {
      const double x = grid.xorigin + j * grid.xstep;
      if (x >= 3.7 && x <= 253.9) {
        ASSERT_NEAR(grid.rows[i][j], y, 1e-9) << "node (" << x << ", " << y << ")";
      }
    }
  }
  // The value range is taken from the grid when the dialog's range is not valid.
  EXPECT_NEAR(grid.vmin, 12.4, 1e-9);
  EXPECT_NEAR(grid.vmax, 92.6, 1e-9);
}

TEST(TessmarTool, SmallCallerBox) {
  const CallerGrid g = CallerGridForBox(0, 0, 50, 30);
  ASSERT_EQ(g.step, 1);
  ASSERT_EQ(g.nx, 51);
  ASSERT_EQ(g.ny, 31);
  ToolRun run;
  WriteFile(run.in, CallerPointsText({{0, 0, 1}, {50, 0, 2}, {0, 30, 3}, {50, 30, 4}, {20, 10, 5}}));
  ASSERT_EQ(run.Start(g).exit_code, 0);
  ContourGrid grid;
  LoadGridValues(grid, run.out);
  EXPECT_EQ(grid.nx, 51);
  EXPECT_EQ(grid.ny, 31);
  EXPECT_EQ(grid.rows.size(), 31u);
  EXPECT_EQ(grid.rows[0][0], 1);
}

TEST(TessmarTool, LineFeedInputAndOneNodeGrid) {
  ToolRun run;
  WriteFile(run.in, "0,0,1\n4,0,1\n0,4,5\n\n");
  const ToolResult r = run.Start(GridArguments(0, 0, 4, 4, 1, 1));
  ASSERT_EQ(r.exit_code, 0) << r.errors;
  EXPECT_EQ(ReadFile(run.out), "1,1,4,4,0,0\r\n1\r\n");
}

TEST(TessmarTool, ParameterFileIsWrittenWhenMissingAndThenRead) {
  const std::vector<Sample> pts = JitteredParaboloid();
  ToolRun run;
  WriteFile(run.in, CallerPointsText(pts));
  const std::vector<std::string> box = GridArguments(-2, -2, 21, 21, 24, 24);
  ASSERT_EQ(run.Start(box).exit_code, 0);
  const std::string defaults = ReadFile(run.param);
  EXPECT_NE(defaults.find("method,natural_neighbour\r\n"), std::string::npos);
  EXPECT_NE(defaults.find("neighbours,8\r\n"), std::string::npos);
  EXPECT_NE(defaults.find("power,2\r\n"), std::string::npos);
  const std::string natural = ReadFile(run.out);

  // Read again as it stands: the same grid, the file untouched.
  ASSERT_EQ(run.Start(box).exit_code, 0);
  EXPECT_EQ(ReadFile(run.out), natural);
  EXPECT_EQ(ReadFile(run.param), defaults);

  // Another method, as a user would edit it (LF line ends).
  WriteFile(run.param, "method,linear\npower,3\n");
  ASSERT_EQ(run.Start(box).exit_code, 0);
  EXPECT_NE(ReadFile(run.out), natural);
}

TEST(TessmarTool, ParameterFileThatCannotBeWrittenIsOnlyAWarning) {
  ToolRun run;
  WriteFile(run.in, CallerPointsText({{0, 0, 1}, {1, 0, 2}, {0, 1, 3}}));
  run.param = run.dir / "no-such-folder/param.csv";
  const ToolResult r = run.Start(GridArguments(0, 0, 1, 1, 2, 2));
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_NE(r.errors.find("warning"), std::string::npos);
  EXPECT_TRUE(fs::exists(run.out));
}

// A failing run: its message, a non-zero exit, no grid file and no temporary file left.
struct BadCase {
  const char* name;
  const char* points;  // nullptr: no input file
  const char* param;   // nullptr: no parameter file
  std::vector<std::string> grid;
  const char* message;
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class TessmarBadInput : public ::testing::TestWithParam<BadCase> {};

TEST_P(TessmarBadInput, FailsWithItsMessageAndNoGrid) {
  const BadCase& c = GetParam();
  ToolRun run;
  if (c.points) WriteFile(run.in, c.points);
  if (c.param) WriteFile(run.param, c.param);
  // A grid from an earlier run must not survive a failed one.
  WriteFile(run.out, "2,2,1,1,0,0\r\n1,1\r\n1,1\r\n");
  const bool arguments_wrong = std::string(c.name).rfind("arguments", 0) == 0;
  const ToolResult r = run.Start(c.grid.empty() ? GridArguments(0, 0, 10, 10, 11, 11) : c.grid);
  EXPECT_NE(r.exit_code, 0);
  EXPECT_EQ(r.exit_code, arguments_wrong || c.param ? 2 : 1);
  EXPECT_EQ(std::count(r.errors.begin(), r.errors.end(), '\n'), 1) << r.errors;
  EXPECT_EQ(r.errors.rfind("TessmarWrapper: ", 0), 0u) << r.errors;
  EXPECT_NE(r.errors.find(c.message), std::string::npos) << r.errors;
  if (arguments_wrong)
    EXPECT_TRUE(fs::exists(run.out));  // a command line it cannot read touches no file
  else
    EXPECT_FALSE(fs::exists(run.out));
  for (const auto& entry : fs::directory_iterator(run.dir.path()))
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

const char kThree[] = "0,0,1\r\n10,0,2\r\n0,10,3\r\n";

INSTANTIATE_TEST_SUITE_P(
    Tessmar, TessmarBadInput,
    ::testing::Values(
        BadCase{"missing_input", nullptr, nullptr, {}, "infile.csv\": the file does not exist"},
        BadCase{"empty_input", "", nullptr, {}, "only 0 distinct points given; at least three points"},
        BadCase{"two_points", "0,0,1\r\n5,5,2\r\n", nullptr, {}, "only 2 distinct points given"},
        BadCase{"two_points_after_merging", "0,0,1\r\n5,5,2\r\n5,5,2\r\n", nullptr, {}, "only 2 distinct points"},
        BadCase{"one_line", "0,0,1\r\n1,1,2\r\n2,2,3\r\n7,7,3\r\n", nullptr, {}, "all 4 points lie on one line"},
        BadCase{"duplicate",
                "0,0,1\r\n5,5,2\r\n10,0,3\r\n5.000000,5.000000,2.500000\r\n",
                nullptr,
                {},
                "point (5, 5) is given twice with different values: 2 on line 2 and 2.5 on line 4"},
        BadCase{"bad_number", "0,0,1\r\n10,0,abc\r\n0,10,3\r\n", nullptr, {}, "line 2: \"abc\" is not a number"},
        BadCase{"not_finite", "0,0,1\r\n10,0,nan\r\n0,10,3\r\n", nullptr, {}, "line 2: \"nan\" is not a number"},
        BadCase{"decimal_comma", "0,0,1\r\n10,0,2\r\n0,10,3,5\r\n", nullptr, {}, "line 3: expected x,y,value, found 4 fields"},
        BadCase{"coordinate_too_large", "0,0,1\r\n1e13,0,2\r\n0,10,3\r\n", nullptr, {}, "line 2: coordinate 1e13 is out of range"},
        BadCase{"unknown_method", kThree, "method,kriging\r\n", {}, "unknown method \"kriging\""},
        BadCase{"unknown_parameter", kThree, "# mine\r\npowr,3\r\n", {}, "line 2: unknown parameter \"powr\""},
        BadCase{"bad_power", kThree, "power,-1\r\n", {}, "power must be a number above 0"},
        BadCase{"arguments_without_grid", kThree, nullptr, {"-x"}, "unknown argument \"-x\""},
        BadCase{"arguments_short_grid", kThree, nullptr, {"-a", "0", "0", "10", "10", "11"}, "-a needs six values"},
        BadCase{"arguments_zero_nodes", kThree, nullptr, {"-a", "0", "0", "10", "10", "0", "11"}, "nx 0 is out of range"},
        BadCase{"arguments_fraction_nodes", kThree, nullptr, {"-a", "0", "0", "10", "10", "11.5", "11"}, "nx \"11.5\" is not a whole number"},
        BadCase{"arguments_text_corner", kThree, nullptr, {"-a", "zero", "0", "10", "10", "11", "11"}, "X0 \"zero\" is not a number"},
        BadCase{"arguments_reversed_box", kThree, nullptr, {"-a", "10", "0", "0", "10", "11", "11"}, "X1 must be greater than X0"},
        BadCase{"arguments_too_many_nodes", kThree, nullptr, {"-a", "0", "0", "10", "10", "100000", "100000"}, "more than 100000000 nodes"}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

TEST(TessmarTool, InputThatIsAFolderIsRefused) {
  ToolRun run;
  fs::create_directory(run.in);
  const ToolResult r = run.Start(GridArguments(0, 0, 10, 10, 11, 11));
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.errors.find("infile.csv\": it is a folder"), std::string::npos) << r.errors;
  EXPECT_FALSE(fs::exists(run.out));
}

TEST(TessmarTool, OutputOverTheInputIsRefused) {
  ToolRun run;
  WriteFile(run.in, kThree);
  const ToolResult r = RunTool({"-i", run.in, "-o", run.in, "-a", "0", "0", "1", "1", "2", "2"}, run.dir.path());
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.errors.find("must differ"), std::string::npos) << r.errors;
  EXPECT_EQ(ReadFile(run.in), kThree);
}

TEST(TessmarTool, OutputThatCannotBeWritten) {
  ToolRun run;
  WriteFile(run.in, kThree);
  const ToolResult r =
      RunTool({"-i", run.in, "-o", run.dir / "missing/outfile.csv", "-a", "0", "0", "1", "1", "2", "2"}, run.dir.path());
  EXPECT_EQ(r.exit_code, 3);
  EXPECT_NE(r.errors.find("cannot write"), std::string::npos) << r.errors;
}

}  // namespace
}  // namespace tessmar_test
