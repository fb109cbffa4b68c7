// Beams and their union against shapely (/usr/bin/python3, python3-shapely):
// random lattices of slightly turned centre lines, the beam of each line
// (flat ends, mitred bends) and the frame the command builds from them.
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
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/win/prompter_gtest.h"
#include "slope/frames/com101.h"
#include "slope/library/vuxsub5.h"
#include "tests/support/command_test.h"
#include "tests/support/temp_dir.h"

namespace {

using Polyline = std::vector<CDPoint>;

// shapely's areas of the beams of width w and of their union, and the
// number of openings of the union (holes of its polygons).
struct Shapely {
  // In the order of the lines passed in, so index i belongs to line i.
  std::vector<double> beams;
  double unionArea = 0.0;
  int openings = 0;
  // Stays false when python or shapely is absent, the script fails or an area is missing; the
  // tests then skip instead of failing.
  bool ok = false;
};

// Writes the width and one line of coordinates per polyline to a file, runs a small script on it
// and reads back the union's area, its number of openings and then one area per beam.
Shapely AskShapely(const std::vector<Polyline>& lines, double w) {
  Shapely out;
  if (std::system("/usr/bin/python3 -c 'import shapely' >/dev/null 2>&1") != 0) return out;
  testsupport::TempDir dir;
  std::ofstream in(dir / "lines.txt");
  // 17 significant digits bring every double back exactly; fewer would shift the points and use up
  // part of the 1e-9 tolerance.
  in.precision(17);
  in << w << "\n";
  for (const Polyline& l : lines) {
    for (const CDPoint& p : l) in << p.x << " " << p.y << " ";
    in << "\n";
  }
  // Both files must be closed, and so flushed, before python opens them.
  in.close();
  std::ofstream script(dir / "areas.py");
  // buffer takes the distance to each side, hence w / 2. Cap style 2 is flat and join style 2
  // mitred. A union in one piece is a Polygon without geoms, so it is wrapped in a list to count
  // interiors the same way.
  script << "import sys\n"
            "from shapely.geometry import LineString\n"
            "from shapely.ops import unary_union\n"
            "rows = open(sys.argv[1]).read().split('\\n')\n"
            "w = float(rows[0])\n"
            "beams = []\n"
            "for r in rows[1:]:\n"
            "    v = [float(t) for t in r.split()]\n"
            "    if v: beams.append(LineString(list(zip(v[0::2], v[1::2]))).buffer(w / 2, cap_style=2, join_style=2, "
            "mitre_limit=10.0))\n"
            "u = unary_union(beams)\n"
            "polys = list(u.geoms) if u.geom_type == 'MultiPolygon' else [u]\n"
            "print(repr(u.area), sum(len(p.interiors) for p in polys))\n"
            "for b in beams: print(repr(b.area))\n";
  script.close();
  const std::string cmd = "/usr/bin/python3 '" + (dir / "areas.py") + "' '" + (dir / "lines.txt") + "'";
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return out;
  std::string text;
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, pipe)) text.append(buf, n);
  if (pclose(pipe) != 0) return out;
  std::istringstream read(text);
  read >> out.unionArea >> out.openings;
  double a = 0.0;
  while (read >> a) out.beams.push_back(a);
  out.ok = out.beams.size() == lines.size();
  return out;
}

// A lattice of `across` x `up` centre lines, pitches 6 to 14 mm, each line
// turned by up to 4 degrees, every end 5 mm past the outermost crossing.
std::vector<Polyline> Lattice(unsigned seed, int across, int up) {
  // The standard fixes the numbers of mt19937 but not those of the distribution, so a seed may
  // give another lattice with another standard library.
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> pitch(6.0, 14.0), turn(-4.0, 4.0);
  std::vector<double> ys(1, 20.0), xs(1, 20.0);
  for (int i = 1; i < across; ++i) ys.push_back(ys.back() + pitch(rng));
  for (int i = 1; i < up; ++i) xs.push_back(xs.back() + pitch(rng));
  std::vector<Polyline> lines;
  const double x0 = xs.front() - 8, x1 = xs.back() + 8, y0 = ys.front() - 8, y1 = ys.back() + 8;
  for (double y : ys) {
    // The slope is at most tan(4°) x 0.3 = 0.021. Lines of up to 100 thus shift about 1.05 at
    // their ends, and neighbours 6 apart stay at least 3.9 apart, so beams 3 wide do not close the
    // openings between them.
    const double t = std::tan(turn(rng) * M_PI / 180.0) * 0.3;
    lines.push_back({CDPoint(x0, y - t * (x1 - x0) / 2), CDPoint(x1, y + t * (x1 - x0) / 2)});
  }
  for (double x : xs) {
    const double t = std::tan(turn(rng) * M_PI / 180.0) * 0.3;
    lines.push_back({CDPoint(x - t * (y1 - y0) / 2, y0), CDPoint(x + t * (y1 - y0) / 2, y1)});
  }
  return lines;
}

void ExpectRelative(double ours, double theirs, const char* what) {
  EXPECT_NEAR(ours, theirs, 1e-9 * std::abs(theirs)) << what;
}

TEST(BeamsAgainstShapely, EachBeamIsTheFlatEndedMitredBuffer) {
  for (unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> coord(0.0, 100.0);
    std::vector<Polyline> lines;
    for (int i = 0; i < 12; ++i) {
      Polyline l;
      // Lines of 2, 3 and 4 points in turn: straight, with one bend and with two.
      for (int k = 0; k < 2 + i % 3; ++k) l.push_back(CDPoint(coord(rng), coord(rng)));
      lines.push_back(l);
    }
    // Widths 2.0, 2.5 and 3.0 for the seeds 1, 2 and 3.
    const double w = 1.5 + seed * 0.5;
    const Shapely truth = AskShapely(lines, w);
    if (!truth.ok) GTEST_SKIP() << "python3-shapely is not installed";
    for (size_t i = 0; i < lines.size(); ++i) {
      CLine centre(lines[i]);
      std::unique_ptr<CLine> beam(centre.CreateHari(w));
      ASSERT_NE(beam, nullptr);
      EXPECT_TRUE(beam->IsClosed());
      // GetArea is signed and shapely's area positive, so a beam running clockwise fails here even
      // when its shape is right.
      ExpectRelative(beam->GetArea(), truth.beams[i], "beam, counter-clockwise");
    }
  }
}

class FramesAgainstShapely : public testsupport::CommandTest, public ::testing::WithParamInterface<unsigned> {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    AttachVuxsub5();
    view.SetScale(100);
  }
  void TearDown() override { bench.Pump(); }
};

// The command's frame outlines hold the union: the outer outline less the
// openings.
TEST_P(FramesAgainstShapely, TheFrameIsTheUnionOfTheBeams) {
  {
    const unsigned seed = GetParam();
    const std::vector<Polyline> lines = Lattice(seed, 3 + seed % 3, 4 + seed % 4);
    // The width has to be the one the dialog offers, since the test presses OK without changing
    // anything.
    const Shapely truth = AskShapely(lines, 3.0);
    if (!truth.ok) GTEST_SKIP() << "python3-shapely is not installed";
    const int before = view.StrokeCount();
    for (const Polyline& l : lines) Add(new CLine(l));
    {
      TestPrompter prompts;
      prompts.ExpectDialog(DialogScript("CCom101_Dlg").Press(IDOK));
      Choose(101);
      for (const Polyline& l : lines) {
        // 2 % along the line is at most about 2 from its end, while the first crossing is about 8
        // away, so the click meets this centre line alone.
        const CDPoint p = l.front() + (l.back() - l.front()) * 0.02;
        view.Click(p.x, p.y);
      }
      view.Enter();
      bench.Pump();
    }
    std::vector<double> areas;
    // The centre lines were added first, so the strokes behind them are the ones the command made.
    for (int i = before + int(lines.size()); i < view.StrokeCount(); ++i)
      areas.push_back(std::abs(static_cast<CLine*>(view.StrokeAt(i))->GetArea()));
    ASSERT_FALSE(areas.empty());
    // Sorted from large to small, the outer outline comes first because it encloses the openings.
    std::sort(areas.rbegin(), areas.rend());
    double area = areas[0];
    for (size_t i = 1; i < areas.size(); ++i) area -= areas[i];
    ExpectRelative(area, truth.unionArea, "frame area");
    // Every outline but the outer one is an opening. Seed 11 gives 5 x 7 lines and so 4 x 6 = 24
    // openings.
    EXPECT_EQ(int(areas.size()) - 1, truth.openings);
  }
}
INSTANTIATE_TEST_SUITE_P(RandomLattices, FramesAgainstShapely, ::testing::Values(11u, 12u, 13u, 14u));

}  // namespace
