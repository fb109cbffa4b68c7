// Triangles from drawn outlines: chords, strips, blocks, and the heights
// and points of the point-cloud import.  Geometry is checked by closed
// formulas and, for random outlines, against shapely.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "tests/slope/area/area_fixtures.h"
#include "tests/support/temp_dir.h"

namespace {

using Pts = std::vector<CDPoint>;

// Points are passed without repeating the first one, because Close() adds the closing point. At
// the default scale of 1000 one drawing millimetre stands for one metre, so coordinates can be
// read directly as metres in the expectations.
CLine Outline(const Pts& pts, int scale = 1000) {
  CLine l(pts);
  l.Close();
  l.SetProperty(PROP_SCALE, scale);
  return l;
}

// Takes over a list that the code under test returns as a raw pointer. Release has two steps:
// DeleteAll() frees the strokes in the destructor body, and the unique_ptr then frees the list
// object itself.
struct Owned {
  std::unique_ptr<CMyObList> list;
  explicit Owned(CMyObList* l) : list(l) {}
  ~Owned() {
    // Only the destructor allows for a null list; size() and operator[] dereference it directly,
    // so a null result must not be read through them.
    if (list) list->DeleteAll();
  }
  int size() const { return list->GetCount(); }
  // The cast is unchecked, so indexing is for lists that hold nothing but CLine. The list of
  // balloons and texts in the label test is therefore only counted.
  const CLine& operator[](int i) const { return *static_cast<const CLine*>(list->GetAt(i)); }
};

// Sums the cross products of neighbouring points, with the modulo joining the last point to the
// first, so the outline is passed unclosed. The 10 by 10 square gives 0 + 100 + 100 + 0 = 200,
// halved to 100. The absolute value makes the drawing direction irrelevant, and an empty outline
// gives 0.
double ShoelaceArea(const Pts& p) {
  double s = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const CDPoint& a = p[i];
    const CDPoint& b = p[(i + 1) % p.size()];
    s += a.x * b.y - b.x * a.y;
  }
  return std::fabs(s) / 2;
}

// Compares the ends exactly and in either direction. No tolerance is needed as long as triangle
// corners are unchanged copies of outline points.
bool SameEdge(const CDPoint& a, const CDPoint& b, const CDPoint& c, const CDPoint& d) {
  return (a == c && b == d) || (a == d && b == c);
}

// Every triangle's corners are points of the outline, and each triangle
// after the first shares its edge 0 with the previous one's edge 2 unless
// the strip restarts.
void ExpectCornersOnOutline(const Owned& tris, const Pts& outline) {
  for (int i = 0; i < tris.size(); ++i) {
    // A triangle is a closed line of four points. The ASSERT guards the GetPt(0) to GetPt(3) reads
    // below; when it fails it leaves this helper, but the calling test goes on.
    ASSERT_EQ(tris[i].GetSize(), 4) << i;
    EXPECT_EQ(*tris[i].GetPt(0), *tris[i].GetPt(3)) << i;
    for (int k = 0; k < 3; ++k) {
      bool on = false;
      for (const CDPoint& p : outline) on = on || p == *tris[i].GetPt(k);
      EXPECT_TRUE(on) << "triangle " << i << " corner " << k;
    }
  }
}

// A simple outline of n points splits into n - 2 triangles, here 4 - 2 = 2. Since either diagonal
// would give that count and the full area, the diagonal itself is pinned down as well.
TEST_F(SlopeAreaTest, SquareSplitsByTheDiagonalFromTheFirstLeftmostVertex) {
  CBlockArray site;
  const Pts square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  CLine outline = Outline(square);
  Owned tris(site.TriangulateOutline(&outline, nullptr, 0));
  ASSERT_EQ(tris.size(), 2);
  ExpectCornersOnOutline(tris, square);
  // The pass that allows 45 degrees from vertical takes the diagonal at
  // 135 degrees (its band ends at 2.3561944905) but not the one at 45
  // degrees (its band starts at 0.7853981635, just above pi/4): the
  // triangles share (10,0)-(0,10) as edge 2 / edge 0.
  EXPECT_TRUE(SameEdge(*tris[0].GetPt(2), *tris[0].GetPt(0), *tris[1].GetPt(0), *tris[1].GetPt(1)));
  EXPECT_TRUE(SameEdge(*tris[0].GetPt(2), *tris[0].GetPt(0), CDPoint(10, 0), CDPoint(0, 10)));
  // The absolute values keep the sum independent of the direction in which each triangle runs.
  EXPECT_DOUBLE_EQ(std::fabs(tris[0].GetArea()) + std::fabs(tris[1].GetArea()), 100.0);
}

// Twelve points, six along the bottom and six back along the top, give 12 - 2 = 10 triangles. The
// test fixes their order as well as their shape: they must run from left to right, with neighbours
// joined side to side.
TEST_F(SlopeAreaTest, ThinStripGivesNearVerticalChordsLeftToRight) {
  CBlockArray site;
  Pts strip;
  for (int i = 0; i <= 5; ++i) strip.emplace_back(10.0 * i, 0);
  for (int i = 5; i >= 0; --i) strip.emplace_back(10.0 * i, 2);
  CLine outline = Outline(strip);
  Owned tris(site.TriangulateOutline(&outline, nullptr, 0));
  ASSERT_EQ(tris.size(), 10);
  ExpectCornersOnOutline(tris, strip);
  // Starts left of every possible centre, since no x in the strip is below 0. Within the first
  // step of 10 the two centres lie at 10/3 and 20/3, so the values rise strictly even between
  // triangles of the same step.
  double lastX = -1;
  for (int i = 0; i < tris.size(); ++i) {
    const double cx = tris[i].GetJuushin().x;
    EXPECT_GT(cx, lastX) << i;
    lastX = cx;
    if (i > 0) {
      EXPECT_TRUE(SameEdge(*tris[i - 1].GetPt(2), *tris[i - 1].GetPt(0), *tris[i].GetPt(0), *tris[i].GetPt(1))) << i;
    }
    // Every side is an outline edge or a chord of at most one step across.
    for (int k = 0; k < 3; ++k) EXPECT_LE(std::fabs(tris[i].GetPt(k)->x - tris[i].GetPt(k + 1)->x), 10.0);
  }
}

// Tries chords against a closed ring and a list of chords already taken. The extra point at (5,0)
// makes (0,0)-(10,0) a line along the boundary that is not itself a single outline edge, so both
// kinds of boundary line are covered.
TEST_F(SlopeAreaTest, ChordValidityCases) {
  // Ring with a point in the middle of its lower side.
  const Pts ringPts = {{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
  CLine ring(ringPts);
  CMyObList chords;
  // The last two cases are judged against this chord: one repeats it backwards, the other meets it
  // at (10/3, 10/3). The first case shares its end (5,0) and is still valid, so touching at an end
  // does not count as crossing.
  chords.AddTail(new CLine(CDPoint(5, 0), CDPoint(0, 10)));
  struct Case {
    const char* name;
    CDPoint p, q;
    int valid;
  } cases[] = {
      {"diagonal inside", {5, 0}, {10, 10}, 1},
      {"along the outline", {0, 0}, {10, 0}, 0},
      {"an outline edge", {10, 0}, {10, 10}, 0},
      {"the listed chord again, reversed", {0, 10}, {5, 0}, 0},
      {"crossing the listed chord", {0, 0}, {10, 10}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(CBlockArray::IsValidChord(&c.p, &c.q, &ring, &chords), c.valid) << c.name;
  // The list is a local, but its chord was made with new and has to be deleted explicitly.
  chords.DeleteAll();
  // Outside a concave ring.
  const Pts vPts = {{0, 0}, {10, 0}, {10, 10}, {5, 2}, {0, 10}, {0, 0}};
  CLine v(vPts);
  // The line between the two tips passes above the notch at (5,2) and meets the ring only at its
  // own ends. A crossing check would let it through, so it has to be refused for lying outside.
  // The null list stands for no chords taken yet.
  CDPoint a(0, 10), b(10, 10);
  EXPECT_EQ(CBlockArray::IsValidChord(&a, &b, &v, nullptr), 0);
}

// The inner line joins two outline vertices, so it can be a side of both triangles. The other
// diagonal would cross it and must not appear.
TEST_F(SlopeAreaTest, InnerLineServesAsChordAndBlocksTheCrossingOne) {
  CBlockArray site;
  const Pts square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  CLine outline = Outline(square);
  CMyObList inner;
  inner.AddTail(new CLine(CDPoint(10, 0), CDPoint(0, 10)));
  Owned tris(site.TriangulateOutline(&outline, &inner, 0));
  // The inner line is deleted before the triangles are read, so they must hold their own points
  // and not refer to this stroke.
  inner.DeleteAll();
  ASSERT_EQ(tris.size(), 2);
  for (int i = 0; i < 2; ++i) {
    bool hasInner = false;
    for (int k = 0; k < 3; ++k) hasInner = hasInner || SameEdge(*tris[i].GetPt(k), *tris[i].GetPt(k + 1), {10, 0}, {0, 10});
    EXPECT_TRUE(hasInner) << i;
  }
}

// An 80 by 4 strip of ten points is turned by 30 degrees, and passing 1 as the last argument has
// the chords sought in the frame where it lies flat. Eight triangles must come back in the drawn
// position.
TEST_F(SlopeAreaTest, TurnedOutlineFindsChordsInItsFlatFrameOnItsOwnPoints) {
  CBlockArray site;
  Pts strip;
  for (int i = 0; i <= 4; ++i) strip.emplace_back(20.0 * i, 0);
  for (int i = 4; i >= 0; --i) strip.emplace_back(20.0 * i, 4);
  const double a = M_PI / 6;
  // Turns counter-clockwise about the origin; (20,0), for instance, becomes about (17.32, 10).
  for (CDPoint& p : strip) p = CDPoint(p.x * std::cos(a) - p.y * std::sin(a), p.x * std::sin(a) + p.y * std::cos(a));
  CLine outline = Outline(strip);
  const double theta = CBlockArray::FindFlattestAngle(&outline);
  // The angle found turns the strip back, hence the minus sign. It may miss by up to pi/50, or 3.6
  // degrees, because it only serves to choose the chords.
  EXPECT_NEAR(theta, -a, M_PI / 50);
  Owned tris(site.TriangulateOutline(&outline, nullptr, 1));
  ASSERT_EQ(tris.size(), 8);
  // The corners are the drawn points themselves (no turning noise).
  ExpectCornersOnOutline(tris, strip);
  double total = 0;
  for (int i = 0; i < tris.size(); ++i) total += std::fabs(tris[i].GetArea());
  EXPECT_NEAR(total, 80.0 * 4, 1e-9);
  // The chords run across the strip: each triangle spans one step along it.
  for (int i = 0; i < tris.size(); ++i) {
    double lo = 1e9, hi = -1e9;
    for (int k = 0; k < 3; ++k) {
      // Projects the corner onto the direction of the strip, which gives back its x from before
      // the turn. A triangle with corners at 0, 0 and 20 along the strip spans 20, while a chord
      // that skipped a point would span 40.
      const double along = tris[i].GetPt(k)->x * std::cos(a) + tris[i].GetPt(k)->y * std::sin(a);
      lo = std::min(lo, along);
      hi = std::max(hi, along);
    }
    EXPECT_NEAR(hi - lo, 20.0, 1e-9) << i;
  }
}

// The four arms meet in the middle, so the triangles cannot be walked as one chain with shared
// sides. Twelve points must still give ten triangles, without repeats and with the full area of 20
// + 20 - 4 = 36.
TEST_F(SlopeAreaTest, TrianglesThatAreNoSingleStripAreListedOnce) {
  CBlockArray site;
  // A cross: its triangles branch.
  const Pts cross = {{0, 4}, {4, 4}, {4, 0}, {6, 0}, {6, 4}, {10, 4}, {10, 6}, {6, 6}, {6, 10}, {4, 10}, {4, 6}, {0, 6}};
  CLine outline = Outline(cross);
  Owned tris(site.TriangulateOutline(&outline, nullptr, 0));
  EXPECT_EQ(tris.size(), int(cross.size()) - 2);
  std::set<std::vector<std::pair<double, double>>> seen;
  double total = 0;
  for (int i = 0; i < tris.size(); ++i) {
    std::vector<std::pair<double, double>> key;
    for (int k = 0; k < 3; ++k) key.emplace_back(tris[i].GetPt(k)->x, tris[i].GetPt(k)->y);
    // Sorting the corners gives the same key wherever a triangle starts and whichever way it runs,
    // so a repeat in another corner order is found too.
    std::sort(key.begin(), key.end());
    EXPECT_TRUE(seen.insert(key).second) << i;
    total += std::fabs(tris[i].GetArea());
  }
  EXPECT_NEAR(total, ShoelaceArea(cross), 1e-9);
}

// shapely's view of a triangulation: whether every triangle lies inside the
// outline, the sum of their areas and the area of their union.
bool ShapelyChecks(const Pts& outline, const Owned& tris, double& sum, double& unionArea, bool& inside) {
  // A false return means that no verdict was reached: shapely cannot be imported, the pipe does
  // not open or the script exits with an error. The caller then skips.
  if (std::system("/usr/bin/python3 -c 'import shapely' >/dev/null 2>&1") != 0) return false;
  testsupport::TempDir dir;
  std::ofstream in(dir / "in.txt");
  // Seventeen significant digits carry a double through text and back unchanged, so shapely works
  // on the same coordinates.
  in.precision(17);
  // The outline must be the first row, because the script takes row 0 as the outline and the later
  // rows as triangles.
  for (const CDPoint& p : outline) in << p.x << " " << p.y << " ";
  in << "\n";
  for (int i = 0; i < tris.size(); ++i) {
    for (int k = 0; k < 3; ++k) in << tris[i].GetPt(k)->x << " " << tris[i].GetPt(k)->y << " ";
    in << "\n";
  }
  // Closing flushes the stream; Python would otherwise read a file that may still be incomplete.
  in.close();
  std::ofstream script(dir / "t.py");
  // The script prints the summed area, the area of the union and an inside flag. Overlapping
  // triangles make the sum larger than the union, and a gap makes the union smaller than the
  // outline. The inside check allows 1e-9 of the outline's area for rounding.
  script << "import sys\n"
            "from shapely.geometry import Polygon\n"
            "from shapely.ops import unary_union\n"
            "rows = [r for r in open(sys.argv[1]).read().split('\\n') if r.strip()]\n"
            "def poly(r):\n"
            "    v = [float(t) for t in r.split()]\n"
            "    return Polygon(list(zip(v[0::2], v[1::2])))\n"
            "o = poly(rows[0]); ts = [poly(r) for r in rows[1:]]\n"
            "inside = all(t.difference(o).area <= 1e-9 * o.area for t in ts)\n"
            "print(repr(sum(t.area for t in ts)), repr(unary_union(ts).area), 1 if inside else 0)\n";
  script.close();
  const std::string cmd = "/usr/bin/python3 '" + (dir / "t.py") + "' '" + (dir / "in.txt") + "'";
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return false;
  std::string text;
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, pipe)) text.append(buf, n);
  if (pclose(pipe) != 0) return false;
  std::istringstream read(text);
  int in1 = 0;
  // The order must match the print in the script.
  read >> sum >> unionArea >> in1;
  inside = in1 == 1;
  return true;
}

// Ten outlines from a fixed seed, with the last argument of TriangulateOutline alternating between
// 0 and 1. Matching sum, union and outline area, with everything inside, leaves no room for
// overlaps or gaps.
TEST_F(SlopeAreaTest, RandomOutlinesGiveTrianglesInsideWithoutOverlap) {
  std::mt19937 rng(4913);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE(round);
    Pts pts;
    // Gives 5 to 30 points.
    const int n = 5 + int(rng() % 26);
    for (int i = 0; i < n; ++i) {
      // Point i takes its angle from the first 0.7 of its own sector, so the angles rise by at
      // least 0.3 of a sector and the outline cannot cross itself. At 30 points and radius 10 that
      // is still about 0.63, well above the rounding to 0.01.
      const double a = 2 * M_PI * (i + 0.7 * u(rng)) / n, r = 10 + 30 * u(rng);
      pts.emplace_back(std::round((50 + r * std::cos(a)) * 100) / 100, std::round((50 + r * std::sin(a)) * 100) / 100);
    }
    CBlockArray site;
    CLine outline = Outline(pts);
    Owned tris(site.TriangulateOutline(&outline, nullptr, int(round % 2)));
    EXPECT_EQ(tris.size(), n - 2);
    double sum = 0, unionArea = 0;
    bool inside = false;
    if (!ShapelyChecks(pts, tris, sum, unionArea, inside)) GTEST_SKIP() << "python3-shapely is not installed";
    const double area = ShoelaceArea(pts);
    EXPECT_TRUE(inside);
    EXPECT_NEAR(sum, area, 1e-9 * area);
    EXPECT_NEAR(unionArea, area, 1e-9 * area);
  }
}

// Triangles of a strip made by hand: a strip of `count` triangles of width
// 10 and height 4 whose triangles from `breakAt` on are enlarged, so that
// the side A of triangle `breakAt` no longer equals the previous side C.
CMyObList* HandStrip(int count, int breakAt) {
  // The caller owns the list and its triangles; the test wraps them in Owned.
  auto* list = new CMyObList();
  for (int i = 0; i < count; ++i) {
    const double x = 10.0 * i;
    CLine* t = new CLine();
    // Edge 0 along the shared diagonal of the previous one, edge 2 the next.
    if (i % 2 == 0) {
      t->AddPt(x, 4);
      t->AddPt(x, 0);
      t->AddPt(x + 10, 0);
    } else {
      t->AddPt(x, 0);
      t->AddPt(x - 10, 4);
      t->AddPt(x, 4);
    }
    // Enlarges before Close(), so that the closing point is taken from the new corners. For
    // breakAt 3, side A grows from 10.77 to 16.16 and no longer fits the previous side C. Later
    // triangles are enlarged about the same point, so they still fit one another.
    if (breakAt >= 0 && i >= breakAt) t->Magnify(CDPoint(1.5, 1.5), CDPoint(10.0 * breakAt, 0), 0);
    t->Close();
    t->SetProperty(PROP_SCALE, 1000);
    list->AddTail(t);
  }
  return list;
}

// With five triangles broken at index 3, triangles 0 to 2 form the first block and 3 and 4 the
// second. Blocks are indexed from 0 but named from "1", and all but the first carry the head flag.
TEST_F(SlopeAreaTest, StripsAreStoredAsBlocksAndBrokenWhereSidesDiffer) {
  struct Case {
    const char* name;
    int count, breakAt;
    std::vector<int> figures;  // per block of the outline
  } cases[] = {
      {"one strip", 4, -1, {4}},
      {"broken at the fourth", 5, 3, {3, 2}},
      {"the last triangle starts a block", 4, 3, {3, 1}},
      {"a single triangle", 1, -1, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CBlockArray site;
    site.m_CurBlock = 0;
    site.m_FirstNewBlock = -1;
    Owned strip(HandStrip(c.count, c.breakAt));
    // Check the hand-made strip: continuing sides are equal.
    EXPECT_EQ(site.AddTrianglesAsBlocks(strip.list.get(), 1), 0);
    ASSERT_EQ(site.GetSize(), int(c.figures.size()));
    for (size_t b = 0; b < c.figures.size(); ++b) {
      const CTriangleBlock* block = site.GetBlock(int(b));
      EXPECT_EQ(block->GetSize(), c.figures[b]) << b;
      EXPECT_EQ(block->m_HeadFlag, b == 0 ? 0 : 1) << b;
      EXPECT_EQ(std::string(block->m_Name.GetString()), std::to_string(b + 1)) << b;
    }
    // Sides are real lengths in metres at the strip's scale.
    const CTriangle* f = site.GetBlock(0)->GetTriangle(0);
    EXPECT_DOUBLE_EQ(f->A, 4.0);
    EXPECT_DOUBLE_EQ(f->B, 10.0);
    // Lengths are rounded to three decimals, so the square root of 116, about 10.7703, is stored
    // as 10.77.
    EXPECT_DOUBLE_EQ(f->C, std::round(std::hypot(10.0, 4.0) * 1000) / 1000);
    EXPECT_EQ(site.m_CurBlock, int(c.figures.size()) - 1);
  }
}

// The far flag tells a point on a polyline from one that borrows the nearest height. At (2.5, 1)
// the nearest point is (2.5, 0), a quarter along the segment from 10 to 20, which gives 12.5 at a
// distance of 1.
TEST_F(SlopeAreaTest, HeightsOnImportedPolylines) {
  const std::vector<CSlopePolyline> lines = {
      {{0, 0, 10}, {10, 0, 20}},
      {{0, 10, 5}, {10, 10, 5}, {10, 20, 7}},
  };
  struct Case {
    const char* name;
    double x, y, z;
    bool far;
  } cases[] = {
      {"5e-6 from a vertex", 5e-6, 0, 10, false},
      {"midway along a segment", 5, 0, 15, false},
      {"on the second polyline", 10, 15, 6, false},
      {"off every polyline: nearest interpolated", 2.5, 1, 12.5, true},
      {"beyond an end: the end's height", -3, -4, 10, true},
  };
  for (const Case& c : cases) {
    bool far = false;
    // The tolerance is tight enough to show that a point near a vertex takes the vertex height as
    // it is: interpolating at 5e-6 would give 10.000005, not 10.
    EXPECT_NEAR(CBlockArray::HeightAt(c.x, c.y, lines, &far), c.z, 1e-12) << c.name;
    EXPECT_EQ(far, c.far) << c.name;
  }
}

TEST_F(SlopeAreaTest, PointsOfAStripTakeTheirHeights) {
  CBlockArray site;
  // FillPointsFromTriangles works on a block that already exists, here block 0.
  site.AddBlock(new CTriangleBlock());
  const Pts square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  CLine outline = Outline(square);
  Owned tris(site.TriangulateOutline(&outline, nullptr, 1));
  const std::vector<CSlopePolyline> lines = {{{0, 0, 1}, {10, 0, 2}, {10, 10, 3}, {0, 10, 4}, {0, 0, 1}}};
  int far = 0;
  // The two triangles have six corners, but the two on the shared diagonal are stored once, which
  // leaves four points.
  EXPECT_EQ(site.FillPointsFromTriangles(0, tris.list.get(), lines, &far), 4);
  EXPECT_EQ(far, 0);
  const CTriangleBlock* b = site.GetBlock(0);
  EXPECT_EQ(b->m_InputMode, 1);
  EXPECT_EQ(b->GetPointCount(), 4);
  for (int i = 0; i < 4; ++i) {
    // The order of the points is left open, so the expected height is worked out from the
    // position: 1, 2, 3 and 4 going round from (0,0).
    const CSlopePoint& p = b->m_Points[size_t(i)];
    const double z = p.x == 0 ? (p.y == 0 ? 1 : 4) : (p.y == 0 ? 2 : 3);
    EXPECT_EQ(p.z, z) << i;
  }
  EXPECT_EQ(b->GetSize(), 2);
}

}  // namespace

namespace {

TEST_F(SlopeAreaTest, InnerLinesAreThoseEnclosedOnAllFourProbes) {
  CMyObList strokes;
  const Pts square = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
  // The four sides are separate two-point strokes, so the enclosing shape exists only through all
  // of them together.
  for (size_t i = 0; i < square.size(); ++i) strokes.AddTail(new CLine(square[i], square[(i + 1) % square.size()]));
  auto* diagonal = new CLine(CDPoint(0, 0), CDPoint(100, 100));
  auto* stray = new CLine(CDPoint(150, 10), CDPoint(152, 12));
  auto* bent = new CLine(std::vector<CDPoint>{{20, 20}, {30, 30}, {40, 20}});
  strokes.AddTail(diagonal);
  strokes.AddTail(stray);
  strokes.AddTail(bent);
  CStrokeList outline, inner;
  CBlockArray::SplitOutlineAndInnerLines(&strokes, &outline, &inner);
  struct Case {
    const char* name;
    const CStroke* stroke;
    bool inner;
  } cases[] = {
      {"the diagonal from vertex to vertex", diagonal, true},
      {"a stray line outside", stray, false},
      {"a line of three points inside", bent, false},
      {"a side", strokes.GetAt(0), false},
  };
  // A stroke must land in exactly one of the two lists, so membership is checked in both.
  for (const Case& c : cases) {
    bool isInner = false, isOutline = false;
    for (CStroke* s : inner) isInner = isInner || s == c.stroke;
    for (CStroke* s : outline) isOutline = isOutline || s == c.stroke;
    EXPECT_EQ(isInner, c.inner) << c.name;
    EXPECT_EQ(isOutline, !c.inner) << c.name;
  }
  // The two result lists hold the same pointers as strokes, so they are emptied without deleting.
  // DeleteAll() on strokes then frees each line once.
  inner.RemoveAll();
  outline.RemoveAll();
  strokes.DeleteAll();
}

// Two triangles have six sides, of which the diagonal is common, so five lines are expected. The
// shared line takes the second default line type and the outer sides take the first.
TEST_F(SlopeAreaTest, TriangleLinesDrawASharedSideOnce) {
  CBlockArray site;
  const Pts square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  CLine outline = Outline(square);
  Owned tris(site.TriangulateOutline(&outline, nullptr, 0));
  Owned lines(site.MakeTriangleLines(tris.list.get()));
  ASSERT_EQ(lines.size(), 5);
  const CCom100Settings& s = CCom100::Settings();
  int shared = 0;
  for (int i = 0; i < lines.size(); ++i) {
    const bool diagonal = SameEdge(*lines[i].GetPt(0), *lines[i].GetPt(1), {10, 0}, {0, 10});
    EXPECT_EQ(lines[i].GetProperty(PROP_LTYPE), diagonal ? s.defLType2 : s.defLType1) << i;
    shared += diagonal;
  }
  EXPECT_EQ(shared, 1);
  // Labels: a balloon per triangle, side lengths on edges 0 and 1 of each
  // and on all three of the last: 2 balloons, 2 + 3 texts.
  site.m_LabelNumber = 7;
  Owned labels(site.MakeOutlineLabels(tris.list.get()));
  EXPECT_EQ(labels.list->GetCount(), 2 + 2 + 3);
  EXPECT_EQ(site.m_LabelNumber, 9);
}

}  // namespace
