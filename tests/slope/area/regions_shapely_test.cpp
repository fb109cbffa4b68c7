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
#include "tests/support/temp_dir.h"

namespace {

using regions::Polyline;

bool HaveShapely() { return std::system("/usr/bin/python3 -c 'import shapely' >/dev/null 2>&1") == 0; }

void WriteLines(std::ostream& out, const std::vector<Polyline>& lines) {
  out << lines.size() << "\n";
  for (const Polyline& l : lines) {
    for (const CDPoint& p : l) out << p.x << " " << p.y << " ";
    out << "\n";
  }
}

// shapely's faces compared with ours: the count of shapely's faces and how
// many of ours equal one of them (symmetric difference within 1e-9 of the
// area).  mode "polygonize" takes all lines; "split" the first line as the
// outer ring and the others as cuts (shapely cuts by one line at a time).
struct Round {
  std::vector<Polyline> lines;
  std::vector<regions::Face> ours;
};

// All rounds in one run of python; one answer per round ({-1, -1} each
// when python fails).
std::vector<std::pair<int, int>> AskShapely(const std::string& mode, const std::vector<Round>& rounds) {
  std::vector<std::pair<int, int>> answers(rounds.size(), {-1, -1});
  testsupport::TempDir dir;
  std::ofstream in(dir / "in.txt");
  in.precision(17);
  in << rounds.size() << "\n";
  for (const Round& r : rounds) {
    WriteLines(in, r.lines);
    std::vector<Polyline> faces;
    for (const regions::Face& f : r.ours) faces.push_back(f.outer);
    WriteLines(in, faces);
  }
  in.close();
  std::ofstream script(dir / "faces.py");
  script << "import sys\n"
            "from shapely.geometry import LineString, Polygon, MultiLineString\n"
            "from shapely.ops import polygonize, split, unary_union\n"
            "rows = open(sys.argv[1]).read().split('\\n')\n"
            "def take(i):\n"
            "    n = int(rows[i]); out = []\n"
            "    for r in rows[i + 1:i + 1 + n]:\n"
            "        v = [float(t) for t in r.split()]\n"
            "        out.append(list(zip(v[0::2], v[1::2])))\n"
            "    return out, i + 1 + n\n"
            "i = 1\n"
            "for _ in range(int(rows[0])):\n"
            "    lines, i = take(i)\n"
            "    ours, i = take(i)\n"
            "    if sys.argv[2] == 'polygonize':\n"
            "        theirs = list(polygonize(unary_union([LineString(l) for l in lines])))\n"
            "    else:\n"
            "        theirs = [Polygon(lines[0])]\n"
            "        for c in lines[1:]:\n"
            "            theirs = [g for t in theirs for g in split(t, LineString(c)).geoms]\n"
            "    theirs = [Polygon(p.exterior) for p in theirs]\n"
            "    matched = 0\n"
            "    for o in ours:\n"
            "        q = Polygon(o)\n"
            "        if any(abs(q.area - t.area) <= 1e-9 * t.area and q.symmetric_difference(t).area <= 1e-9 * t.area "
            "for t in theirs): matched += 1\n"
            "    print(len(theirs), matched)\n";
  script.close();
  const std::string cmd =
      "/usr/bin/python3 '" + (dir / "faces.py") + "' '" + (dir / "in.txt") + "' " + mode;
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return answers;
  std::string text;
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, pipe)) text.append(buf, n);
  if (pclose(pipe) != 0) return answers;
  std::istringstream read(text);
  for (auto& a : answers) read >> a.first >> a.second;
  return answers;
}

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
