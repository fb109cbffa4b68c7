// The shapely side of the splitters' tests (see shapely_faces.h).
#include "tests/slope/area/shapely_faces.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/support/temp_dir.h"

namespace shapelyfaces {

using regions::Polyline;

// Succeeds only if /usr/bin/python3 runs and can import shapely; AskShapely starts the same
// interpreter, so the answer holds for it too.
bool HaveShapely() { return std::system("/usr/bin/python3 -c 'import shapely' >/dev/null 2>&1") == 0; }

namespace {

// Writes a count, then one row of flat x y pairs per polyline. An empty polyline still takes a
// row, which keeps the row counting in the script's take() aligned.
void WriteLines(std::ostream& out, const std::vector<Polyline>& lines) {
  out << lines.size() << "\n";
  for (const Polyline& l : lines) {
    for (const CDPoint& p : l) out << p.x << " " << p.y << " ";
    out << "\n";
  }
}

}  // namespace

// Returns, per round and in order, the number of shapely's faces and how many of ours match one of
// them. Pairs stay at -1, -1 if the script cannot be started or fails.
std::vector<std::pair<int, int>> AskShapely(const std::string& mode, const std::vector<Round>& rounds) {
  std::vector<std::pair<int, int>> answers(rounds.size(), {-1, -1});
  testsupport::TempDir dir;
  std::ofstream in(dir / "in.txt");
  // Seventeen significant digits bring a double back exactly; the default six could shift vertices
  // by far more than the 1e-9 match tolerance.
  in.precision(17);
  in << rounds.size() << "\n";
  for (const Round& r : rounds) {
    WriteLines(in, r.lines);
    std::vector<Polyline> faces;
    // Only outer rings are compared: the script likewise reduces shapely's faces to their
    // exteriors.
    for (const regions::Face& f : r.ours) faces.push_back(f.outer);
    WriteLines(in, faces);
  }
  // Flushes the rows to disk before the child process opens the file.
  in.close();
  std::ofstream script(dir / "faces.py");
  // Mode polygonize builds faces from all the lines noded together; any other mode takes the first
  // line as a polygon and cuts every piece by each later line in turn. A square cut by one
  // diagonal, with both triangles in ours, prints "2 2".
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
  // A script that dies midway may have printed some rounds already, so a nonzero exit discards all
  // its output.
  if (pclose(pipe) != 0) return answers;
  std::istringstream read(text);
  for (auto& a : answers) read >> a.first >> a.second;
  return answers;
}

}  // namespace shapelyfaces
