// The contour map's computations: the tool's grid box and command line, the
// strict reader of its grid, the tracing of one level, decimals, colours,
// the bands of lines in an outline against shapely's split.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "slope/area/com121.h"
#include "slope/area/contour.h"
#include "slope/library/vuxsub5.h"
#include "slope/state/runstate.h"
#include "tests/slope/area/shapely_faces.h"

namespace {

using contour::Box;
using contour::Grid;

TEST(ContourBox, BoxStepNodesAndCommandLine) {
  struct Case {
    CDPoint lo, hi;
    double x0, y0, x1, y1, step;
    int nx, ny;
  } cases[] = {
      // 250 x 80: a step of 2.
      {{0, 0}, {250, 80}, 0, 0, 252, 82, 2, 126, 41},
      {{1000.7, 500.2}, {1250.9, 580.6}, 1000, 500, 1252, 582, 2, 126, 41},
      // 50 x 30: a step of 0.5 truncates to 0 and becomes 1.
      {{0, 0}, {50, 30}, 0, 0, 51, 31, 1, 51, 31},
      // A negative lower corner is rounded down, so that the grid covers it.
      {{-10.5, -3.2}, {89.5, 46.8}, -11, -4, 90, 47, 1, 101, 51},
      {{-250.5, -80.5}, {-0.5, -0.5}, -251, -81, 1, -81 + 41 * 2, 2, 126, 41},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lo.x << "," << c.lo.y << " " << c.hi.x << "," << c.hi.y);
    const Box b = contour::GridBox(c.lo, c.hi);
    EXPECT_EQ(b.x0, c.x0);
    EXPECT_EQ(b.y0, c.y0);
    EXPECT_EQ(b.step, c.step);
    EXPECT_EQ(b.nx, c.nx);
    EXPECT_EQ(b.ny, c.ny);
    EXPECT_EQ(b.x1, c.x1);
    EXPECT_EQ(b.y1, c.y1);
    // No part of the extent lies outside the grid.
    EXPECT_LE(b.x0, c.lo.x);
    EXPECT_LE(b.y0, c.lo.y);
    EXPECT_GE(b.x1, c.hi.x);
    EXPECT_GE(b.y1, c.hi.y);
  }
  const Box b = contour::GridBox({0, 0}, {250, 80});
  EXPECT_EQ(contour::CommandLine("/opt/z/Quorvin/TessmarWrapper", "/w/infile.csv", "/w/outfile.csv", "/w/param.csv", b),
            "\"/opt/z/Quorvin/TessmarWrapper\" -i \"/w/infile.csv\" -o \"/w/outfile.csv\" -p \"/w/param.csv\" "
            "-a 0.000000 0.000000 252.000000 82.000000 126 41");
  const std::vector<CString> args = contour::ToolArguments("in", "out", "par", contour::GridBox({-10.5, -3.2}, {89.5, 46.8}));
  EXPECT_EQ(args, (std::vector<CString>{"-i", "in", "-o", "out", "-p", "par", "-a", "-11.000000", "-4.000000",
                                        "90.000000", "47.000000", "101", "51"}));
}

TEST(ContourGridReader, StrictLayout) {
  struct Case {
    const char* name;
    std::string text;
    bool ok;
    const char* why;  // part of the reason
  } cases[] = {
      {"rows top first", "3,2,1.5,2,10,20\r\n4,5,6\r\n1,2,3\r\n", true, ""},
      {"a trailing empty line", "3,2,1.5,2,10,20\n4,5,6\n1,2,3\n\n", true, ""},
      {"more header fields", "3,2,1.5,2,10,20,x\n4,5,6\n1,2,3", true, ""},
      {"a short row", "3,2,1.5,2,10,20\n4,5\n1,2,3\n", false, "2 行目"},
      {"a long row", "3,2,1.5,2,10,20\n4,5,6\n1,2,3,4\n", false, "3 行目"},
      {"fewer than ny rows", "3,2,1.5,2,10,20\n4,5,6\n", false, "2 行必要"},
      {"more than ny rows", "3,2,1.5,2,10,20\n4,5,6\n1,2,3\n7,8,9\n", false, "2 行必要"},
      {"an empty line inside", "3,2,1.5,2,10,20\n4,5,6\n\n1,2,3\n", false, "行"},
      {"five header fields", "3,2,1.5,2,10\n4,5,6\n1,2,3\n", false, "1 行目"},
      {"a header that is no number", "3,two,1.5,2,10,20\n4,5,6\n1,2,3\n", false, "1 行目"},
      {"a fractional node count", "3.5,2,1.5,2,10,20\n4,5,6\n1,2,3\n", false, "1 行目"},
      {"a single column", "1,2,1.5,2,10,20\n4\n1\n", false, "大きさ"},
      {"a zero step", "3,2,0,2,10,20\n4,5,6\n1,2,3\n", false, "大きさ"},
      {"a huge node count", "100000,100000,1,1,0,0\n1\n", false, "大きさ"},
      {"a value that is no number", "3,2,1.5,2,10,20\n4,x,6\n1,2,3\n", false, "2 番目"},
      {"an empty value", "3,2,1.5,2,10,20\n4,,6\n1,2,3\n", false, "2 番目"},
      {"a value nan", "3,2,1.5,2,10,20\n4,nan,6\n1,2,3\n", false, "2 番目"},
      {"a value inf", "3,2,1.5,2,10,20\n4,5,6\n1,inf,3\n", false, "2 番目"},
      {"an empty file", "", false, "空"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Grid g;
    g.nx = 99;
    CString why;
    EXPECT_EQ(contour::ParseGrid(c.text, g, why), c.ok) << why.c_str();
    if (!c.ok) {
      EXPECT_TRUE(g.Empty());
      EXPECT_EQ(g.nx, 0);
      EXPECT_GE(why.Find(c.why), 0) << why.c_str();
      continue;
    }
    ASSERT_EQ(g.rows.size(), 2u);
    EXPECT_EQ(g.nx, 3);
    EXPECT_EQ(g.ny, 2);
    EXPECT_EQ(g.xstep, 1.5);
    EXPECT_EQ(g.ystep, 2.0);
    EXPECT_EQ(g.xorigin, 10.0);
    EXPECT_EQ(g.yorigin, 20.0);
    // The file's last row is the grid's row 0 (at the y origin).
    EXPECT_EQ(g.rows[0], (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(g.rows[1], (std::vector<double>{4, 5, 6}));
    EXPECT_EQ(g.Right(), 13.0);
    EXPECT_EQ(g.Top(), 22.0);
  }
}

Grid TwoByTwo(double g0, double g1, double g2, double g3) {
  Grid g;
  g.nx = g.ny = 2;
  g.xstep = g.ystep = 10;
  g.rows = {{g0, g1}, {g3, g2}};
  return g;
}

TEST(ContourTrace, OneCell) {
  struct Case {
    const char* name;
    Grid grid;
    double t;
    std::vector<std::vector<CDPoint>> lines;
  } cases[] = {
      {"bottom to top", TwoByTwo(0, 10, 10, 0), 4, {{{4, 0}, {4, 10}}}},
      {"nothing above", TwoByTwo(0, 1, 2, 3), 5, {}},
      // A level equal to a node value: the node counts as above, one line
      // through the node, not two crossings at one point.
      {"at a node", TwoByTwo(0, 10, 10, 10), 10, {{{10, 0}, {0, 10}}}},
      {"at two nodes", TwoByTwo(0, 10, 20, 10), 10, {{{10, 0}, {0, 10}}}},
      // Four crossings: bottom with right, top with left.
      {"saddle, high corners 0 and 2", TwoByTwo(10, 0, 10, 0), 5, {{{5, 0}, {10, 5}}, {{5, 10}, {0, 5}}}},
      {"saddle, high corners 1 and 3", TwoByTwo(0, 8, 0, 8), 2, {{{2.5, 0}, {10, 7.5}}, {{7.5, 10}, {0, 2.5}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto lines = contour::TraceLevel(c.grid, c.t);
    ASSERT_EQ(lines.size(), c.lines.size());
    for (size_t k = 0; k < lines.size(); ++k) {
      ASSERT_EQ(lines[k].size(), c.lines[k].size());
      // A line may come in either direction.
      const bool reversed = std::hypot(lines[k][0].x - c.lines[k][0].x, lines[k][0].y - c.lines[k][0].y) > 1e-12;
      for (size_t i = 0; i < lines[k].size(); ++i) {
        const CDPoint& want = c.lines[k][reversed ? lines[k].size() - 1 - i : i];
        EXPECT_NEAR(lines[k][i].x, want.x, 1e-12);
        EXPECT_NEAR(lines[k][i].y, want.y, 1e-12);
      }
    }
  }
}

TEST(ContourTrace, CellsJoinIntoOpenAndClosedLines) {
  // A cone: the level 5 is a closed ring, the level 15 runs out of the grid.
  Grid g;
  g.nx = g.ny = 21;
  g.xstep = g.ystep = 1;
  g.rows.assign(21, std::vector<double>(21));
  for (int i = 0; i < 21; ++i)
    for (int j = 0; j < 21; ++j) g.rows[i][j] = std::hypot(i - 10.0, j - 10.0);
  const auto ring = contour::TraceLevel(g, 5);
  ASSERT_EQ(ring.size(), 1u);
  EXPECT_EQ(ring[0].front(), ring[0].back());
  EXPECT_GT(ring[0].size(), 20u);
  for (const CDPoint& p : ring[0]) EXPECT_NEAR(std::hypot(p.x - 10, p.y - 10), 5, 0.2);
  const auto corners = contour::TraceLevel(g, 12);
  ASSERT_EQ(corners.size(), 4u);
  for (const auto& l : corners) EXPECT_FALSE(l.front() == l.back());
}

TEST(ContourGrid, SampleOutsideTakesNearestCell) {
  Grid g = TwoByTwo(0, 10, 30, 20);  // v = x + 2 y on the 10 x 10 cell
  g.xorigin = 100;
  g.yorigin = 200;
  struct Case {
    CDPoint p;
    double v;
  } cases[] = {{{105, 205}, 15}, {{100, 200}, 0}, {{110, 210}, 30}, {{90, 205}, 10},
               {{120, 205}, 20}, {{105, 150}, 5}, {{1e9, 1e9}, 30}, {{-1e9, 205}, 10}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(g.ValueAt(c.p), c.v) << c.p.x << "," << c.p.y;
}

TEST(ContourLevels, FirstLevelAndCount) {
  struct Case {
    double lo, hi, interval, first;
    long long count;
  } cases[] = {{3, 47, 10, 0, 5},      {-3.2, 25, 10, 0, 3},  {-13, 5, 10, -10, 2},
               {0, 100, 2.5, 0, 41},   {0, 100, 0, 0, 0},     {0, 1e6, 0.5, 0, 2000001}};
  for (const Case& c : cases) {
    if (c.interval > 0) {
      EXPECT_EQ(contour::FirstLevel(c.lo, c.interval), c.first);
    }
    EXPECT_EQ(contour::LevelCount(c.lo, c.hi, c.interval), c.count) << c.lo << " " << c.hi << " " << c.interval;
  }
}

class ContourValues : public ::testing::Test {
 protected:
  void SetUp() override { AttachVuxsub5(); }
};

TEST_F(ContourValues, DecimalsOfAValue) {
  struct Case {
    double v;
    int decimals;
  } cases[] = {{10, 0}, {2.5, 1}, {0.25, 2}, {12.25, 2}, {3, 0}, {-12.25, 2}, {0.1, 1}, {1.0 / 3, 6},
               // Beyond a 32-bit integer: no overflow, the decimals still counted.
               {3e9, 0}, {5e9 + 0.5, 1}, {-7e12 + 0.25, 2}, {1e20, 0}, {std::nan(""), 10}};
  for (const Case& c : cases) EXPECT_EQ(CCom121::Decimals(c.v), c.decimals) << c.v;
  CCom121 c;
  CCom121::m_contur_pitch() = 2.5;
  EXPECT_EQ(c.val_keta(), 1);
  EXPECT_EQ(c.ValToStr(5), "5.0");
  EXPECT_EQ(c.ValToStr(-2.5), "-2.5");
  CCom121::m_contur_pitch() = 10;
  EXPECT_EQ(c.val_keta(), 0);
  EXPECT_EQ(c.ValToStr(-10), "-10");
  EXPECT_EQ(c.ValToStr(1234.6), "1235");
  // val_keta2: the most decimals over the item's values; 0 without one.
  EXPECT_EQ(c.val_keta2(), 0);
  c.m_dataSet["A"] = {{0, 0}, {12.25, 1}};
  c.m_dataSet["B"] = {{0, 0}, {3, contour::kNoValue}};
  c.m_dataSet["C"] = {{0, 0}, {contour::kNoValue}};
  CCom121::m_val_id() = 0;
  EXPECT_EQ(c.val_keta2(), 2);
  EXPECT_EQ(c.ValToStr(3), "3.00");
  CCom121::m_val_id() = 1;
  EXPECT_EQ(c.val_keta2(), 0);
  CCom121::m_val_id() = 5;
  EXPECT_EQ(c.val_keta2(), 0);
}

TEST_F(ContourValues, PalettesReverseAndBlend) {
  // A new command of the run starts with palette 0.
  { CCom121 c; }
  const COLORREF p0[8] = {0xC5F6F5, 0xB7EFF5, 0x87D3F5, 0x5DA9F5, 0x497BF5, 0x3542E7, 0x2F28CA, 0x2E2385};
  const COLORREF p1[8] = {0x800000, 0xFF0000, 0xFFFF00, 0x00FF00, 0x00FFFF, 0x0000FF, 0xFF00FF, 0x800080};
  auto stops = [] { return std::vector<COLORREF>(CCom121::m_color(), CCom121::m_color() + 8); };
  EXPECT_EQ(stops(), std::vector<COLORREF>(p0, p0 + 8));
  CCom121::SetDefaultColor(1);
  EXPECT_EQ(stops(), std::vector<COLORREF>(p1, p1 + 8));
  // A second command keeps what the run chose.
  { CCom121 c; }
  EXPECT_EQ(stops(), std::vector<COLORREF>(p1, p1 + 8));
  CCom121::SetDefaultColor(2);
  EXPECT_EQ(stops(), std::vector<COLORREF>(p1, p1 + 8));
  CCom121::ReverseColorSetting();
  EXPECT_EQ(stops(), std::vector<COLORREF>(std::rbegin(p1), std::rend(p1)));
  // Blend per byte, a + (b - a) * i / 7 truncated: red 0 -> 255, green 255 -> 0, blue 7 -> 14.
  CCom121::BlendColorSetting(RGB(0, 255, 7), RGB(255, 0, 14));
  const std::vector<COLORREF> want = {RGB(0, 255, 7),   RGB(36, 218, 8),  RGB(72, 182, 9),  RGB(109, 145, 10),
                                      RGB(145, 109, 11), RGB(182, 72, 12), RGB(218, 36, 13), RGB(255, 0, 14)};
  EXPECT_EQ(stops(), want);
}

TEST_F(ContourValues, ColourOfAValue) {
  CCom121::SetDefaultColor(1);
  CCom121::m_vmin() = 0;
  CCom121::m_vmax() = 70;
  struct Case {
    double v;
    COLORREF c;
  } cases[] = {
      {0, 0x800000},  {10, 0xFF0000}, {30, 0x00FF00}, {70, 0x800080},
      // Between stops 0 (0x800000) and 1 (0xFF0000): blue 128 + 127 * 0.5 = 191.
      {5, RGB(0, 0, 191)},
      // Between stops 2 (0xFFFF00) and 3 (0x00FF00), a quarter: blue 255 - 63.75 truncated.
      {22.5, RGB(0, 255, 191)},
      {-1, 0x800000}, {71, 0x800080}, {1e300, 0x800080},
  };
  for (const Case& c : cases) EXPECT_EQ(CCom121::ValToColor(c.v), c.c) << c.v;
  EXPECT_TRUE(CCom121::IsMinMaxValid());
  // An empty range: every value below takes stop 0, the others stop 7.
  CCom121::m_vmax() = 0;
  EXPECT_FALSE(CCom121::IsMinMaxValid());
  EXPECT_EQ(CCom121::ValToColor(0), 0x800000u);
  EXPECT_EQ(CCom121::ValToColor(-1), 0x800000u);
  EXPECT_EQ(CCom121::ValToColor(1), 0x800080u);
  CCom121::m_vmin() = 9e32;
  CCom121::m_vmax() = 1;
  EXPECT_FALSE(CCom121::IsMinMaxValid());
}

// ---------------------------------------------------------------- bands

using regions::Polyline;

Polyline Circle(double cx, double cy, double r, int n) {
  Polyline out;
  for (int k = 0; k <= n; ++k) out.emplace_back(cx + r * std::cos(2 * M_PI * k / n), cy + r * std::sin(2 * M_PI * k / n));
  out.back() = out.front();
  return out;
}

// Lines cut only where they cross the outline: crossings anywhere along a
// segment, several on one segment, closed lines, and the lines that touch
// the outline at a vertex, end on it or run along it.
TEST(ContourBands, FacesOfLinesInAnOutlineMatchShapely) {
  if (!shapelyfaces::HaveShapely()) GTEST_SKIP() << "python3-shapely is not installed";
  const Polyline square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
  // A comb open at the top: one straight line crosses all its teeth.
  const Polyline comb = {{0, 0}, {10, 0}, {10, 10}, {8, 10}, {8, 2}, {6, 2}, {6, 10}, {4, 10},
                         {4, 2}, {2, 2},   {2, 10},  {0, 10}};
  struct Case {
    const char* name;
    Polyline outline;
    std::vector<Polyline> lines;
  } cases[] = {
      {"lines across, a closed line inside", square,
       {{{-2, 3}, {12, 3.5}}, {{-1, 7}, {4, 7.2}, {11, 6.8}}, Circle(5, 5, 1, 24)}},
      {"a line in and out of the outline", square, {{{1, -1}, {2, 1}, {3, -1}, {4, 1}, {5, -1}, {6, 11}}}},
      {"one segment across the comb's teeth", comb, {{{-1, 5}, {11, 6}}, {{-1, 1}, {11, 1.5}}}},
      {"a closed line through the outline", square, {Circle(10.3, 5, 3, 40), Circle(3, 3, 1, 16)}},
      {"through two vertices", square, {{{-5, -5}, {15, 15}}, {{-1, 8}, {11, 8}}}},
      {"along an edge", square, {{{-2, 0}, {5, 0}, {5, 12}}, {{-1, 8}, {11, 8}}}},
      {"ending on the outline", square, {{{5, 0}, {5, 5}, {10, 5}}, {{-1, 8}, {11, 8}}}},
      {"a vertex of the line on an edge", square, {{{3, -2}, {3, 0}, {4, 4}, {12, 4}}}},
      {"a hair from a vertex", square, {{{-1, -1 + 1e-6}, {11, 11 + 1e-6}}}},
      {"wholly outside", square, {{{-5, -5}, {-1, 20}}, Circle(20, 20, 2, 12)}},
  };
  // Traced levels of a wave in an outline whose lower edge is the grid's:
  // lines end on that edge.
  Grid wave;
  wave.nx = wave.ny = 21;
  wave.xstep = wave.ystep = 1;
  wave.rows.assign(21, std::vector<double>(21));
  for (int i = 0; i < 21; ++i)
    for (int j = 0; j < 21; ++j) wave.rows[size_t(i)][size_t(j)] = 10 * std::sin(j / 3.0) * std::cos(i / 4.0);
  std::vector<Polyline> traced;
  for (int level = -9; level <= 9; ++level)
    for (const Polyline& l : contour::TraceLevel(wave, level - 1e-5)) traced.push_back(l);
  const Polyline pentagon = {{0, 0}, {20, 0}, {19, 12}, {10, 19.5}, {0.5, 12}};
  std::vector<Case> all(std::begin(cases), std::end(cases));
  all.push_back({"traced levels ending on an edge", pentagon, traced});
  std::vector<shapelyfaces::Round> rounds;
  for (const Case& c : all) {
    shapelyfaces::Round r;
    r.lines.push_back(c.outline);
    r.lines.insert(r.lines.end(), c.lines.begin(), c.lines.end());
    r.ours = contour::BandFaces(c.outline, c.lines);
    rounds.push_back(std::move(r));
  }
  const auto answers = shapelyfaces::AskShapely("split", rounds);
  for (size_t k = 0; k < all.size(); ++k) {
    SCOPED_TRACE(all[k].name);
    const std::vector<regions::Face>& ours = rounds[k].ours;
    EXPECT_GE(ours.size(), 1u);
    EXPECT_EQ(int(ours.size()), answers[k].first);
    EXPECT_EQ(int(ours.size()), answers[k].second);
    double total = 0.0;
    for (const regions::Face& f : ours) {
      EXPECT_EQ(f.outer.front(), f.outer.back());
      EXPECT_GT(regions::SignedArea(f.outer), 0.0);
      total += regions::SignedArea(f.outer);
      for (const Polyline& h : f.holes) total -= std::fabs(regions::SignedArea(h));
    }
    EXPECT_NEAR(total, std::fabs(regions::SignedArea(all[k].outline)), 1e-9 * total);
  }
}

// An outline that crosses itself and one without a line through it come
// back as the general splitter gives them (the drawn outline kept).
TEST(ContourBands, OddOutlinesAsTheGeneralSplitterGivesThem) {
  const Polyline bowtie = {{0, 0}, {10, 10}, {10, 0}, {0, 10}, {0, 0}};
  const Polyline clockwise = {{10, 10}, {10, 0}, {0, 0}, {0, 10}, {10, 10}};
  struct Case {
    const char* name;
    Polyline outline;
    std::vector<Polyline> lines;
  } cases[] = {
      {"crossing itself", bowtie, {{{-1, 2}, {11, 2}}}},
      {"nothing through it", clockwise, {{{4, 4}, {6, 6}}, {{-3, 4}, {-2, 6}}}},
      {"no area", {{0, 0}, {10, 0}, {0, 0}}, {{{-1, 0}, {1, 1}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<regions::Face> ours = contour::BandFaces(c.outline, c.lines);
    const std::vector<regions::Face> general = regions::SplitFaces(c.outline, c.lines);
    ASSERT_EQ(ours.size(), general.size());
    for (size_t i = 0; i < ours.size(); ++i) EXPECT_EQ(ours[i].outer, general[i].outer) << i;
  }
  const std::vector<regions::Face> same = contour::BandFaces(clockwise, {{{4, 4}, {6, 6}}});
  ASSERT_EQ(same.size(), 1u);
  EXPECT_EQ(same[0].outer, clockwise);
}

}  // namespace
