// Command 121 end to end: an outline drawn and picked in paper coordinates,
// named circles, a data file chosen in the dialog, the surface-estimation
// tool (the real one, or small stand-ins that write an analytic grid or
// fail), then the bands and value texts in the drawing.  Band geometry is
// checked with shapely (/usr/bin/python3, python3-shapely).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/arc.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/text.h"
#include "interfaces/vuxsub2/widgets/colorbtn.h"
#include "interfaces/win/prompter_gtest.h"
#include "slope/area/com121.h"
#include "slope/area/com121dlg.h"
#include "slope/library/vuxsub5.h"
#include "slope/state/runstate.h"
#include "tests/support/command_test.h"
#include "tests/support/temp_dir.h"

namespace {

using Points = std::vector<CDPoint>;

// Eight data rows, of which six reach the dialog's sheet. The first item has six usable values,
// 110 to 160. The second has four, because A2's field is empty and A4's is not a number. The tests
// count on these figures for rows, range and texts.
const char* const kData =
    "ID,緊張力,残存率\r\n"
    "A1,120.5,0.9\r\n"
    "A2,135,\r\n"
    "A3,150.25,0.8\r\n"
    "A4,110,abc\r\n"
    "A5,142,0.7\r\n"
    "A6,160,0.75\r\n"
    "A7,999,1\r\n"   // its circle lies outside the outline
    "B1,50,1\r\n";   // no circle of that name
// The circle's name is what joins a point to its data row. X9 lies inside the rectangle but has no
// row in the data, so it adds no line to the sheet and no text to the drawing.
const std::map<std::string, CDPoint> kCircles = {{"A1", {20, 15}}, {"A2", {50, 10}}, {"A3", {80, 20}},
                                                 {"A4", {30, 45}}, {"A5", {60, 40}}, {"A6", {85, 50}},
                                                 {"A7", {150, 30}}, {"X9", {40, 30}}};
const Points kRectangle = {{0, 0}, {100, 0}, {100, 60}, {0, 60}};
// Slanted sides and corners at x = -10 and x = 120 make the bounding box larger than the outline,
// so a rectangular grid over the box has to be cut obliquely.
const Points kPentagon = {{0, 0}, {100, 0}, {120, 40}, {50, 70}, {-10, 40}};

// A check of the dialog's sheet: row and column from 1.
std::function<void(CDialog&)> Cell(long row, long col, const char* text) {
  // The lambda copies the text pointer, not the characters, and runs later when the script reaches
  // it, so pass string literals. GetText takes the column first, the reverse of this helper's
  // order.
  return [=](CDialog& d) {
    EXPECT_EQ(static_cast<CCom121Dlg&>(d).Sheet().GetText(col, row), text) << "row " << row << " column " << col;
  };
}

// The exit status is 0 when the import succeeds. A machine without the module then skips the
// geometry test instead of failing it.
bool HaveShapely() { return std::system("/usr/bin/python3 -c 'import shapely' >/dev/null 2>&1") == 0; }

// Fixture for the command's tests. A test draws an outline and named circles, scripts the prompts,
// then calls SelectAndEnter; Added, Bands and Texts look at what that call placed. The picks and
// the stroke count are kept between these steps.
class Com121 : public testsupport::CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    AttachVuxsub5();
    view.Paint();
  }
  void TearDown() override { bench.Pump(); }

  // Draws each side as a separate line, the last one running back to the first point, and notes
  // its midpoint as the place to click. Midpoints keep clear of the corners, where two sides meet.
  // For the rectangle the picks are (50,0), (100,30), (50,60) and (0,30). Picks accumulate over
  // calls.
  void DrawOutline(const Points& pts) {
    for (size_t i = 0; i < pts.size(); ++i) {
      Add(new CLine(pts[i], pts[(i + 1) % pts.size()]));
      m_picks.push_back((pts[i] + pts[(i + 1) % pts.size()]) / 2.0);
    }
  }
  // The radius of 1 matters to the text check in the first test: a value text 2 above the centre
  // stands 1 above the rim.
  void DrawCircles(const std::map<std::string, CDPoint>& circles = kCircles) {
    for (const auto& [name, p] : circles) {
      auto* c = new CArc(p, 1.0);
      c->SetEntName(CString(name));
      Add(c);
    }
  }
  // Each call rewrites the same data.csv, so a test needing a second data file writes it under
  // another name.
  std::string WriteData(const std::string& text = kData) {
    const std::string path = dir / "data.csv";
    EXPECT_TRUE(testsupport::WriteBytes(path, text));
    return path;
  }
  // An executable script in the test's folder.
  std::string WriteTool(const std::string& name, const std::string& text) {
    const std::string path = dir / name;
    // The file has to exist before its mode can be changed, and without the execute bit it could
    // not be started as a tool.
    EXPECT_TRUE(testsupport::WriteBytes(path, text));
    ::chmod(path.c_str(), 0700);
    return path;
  }
  // A stand-in tool that writes the grid of f(x, y) (a Python expression)
  // over the box it is given, as the real tool lays it out.
  std::string AnalyticTool(const std::string& f) {
    // The expression is pasted into the script as Python source in x and y. The box and node
    // counts follow -a, the output path follows -o. The header holds counts, steps and lower left
    // corner; rows then run from the highest y down. The step divides by nodes minus one, so both
    // box edges carry nodes: 3 nodes over 0 to 10 lie at 0, 5 and 10. Writing with %r and repr
    // keeps full double precision.
    return WriteTool("analytic.py",
                     "#!/usr/bin/python3\n"
                     "import sys\n"
                     "a = sys.argv[1:]\n"
                     "out = a[a.index('-o') + 1]\n"
                     "i = a.index('-a')\n"
                     "x0, y0, x1, y1 = map(float, a[i + 1:i + 5])\n"
                     "nx, ny = int(a[i + 5]), int(a[i + 6])\n"
                     "xs, ys = (x1 - x0) / (nx - 1), (y1 - y0) / (ny - 1)\n"
                     "def f(x, y):\n"
                     "    return " + f + "\n"
                     "with open(out, 'w', newline='') as o:\n"
                     "    o.write('%d,%d,%r,%r,%r,%r\\r\\n' % (nx, ny, xs, ys, x0, y0))\n"
                     "    for r in range(ny - 1, -1, -1):\n"
                     "        o.write(','.join(repr(f(x0 + j * xs, y0 + r * ys)) for j in range(nx)) + '\\r\\n')\n");
  }

  // The dialog answered: the data file chosen, the interval typed, OK.
  DialogScript Settings(const std::string& data, const char* pitch) {
    // The steps are played in this order. The path is supplied to the file dialog that Browse
    // opens, and OK comes last because it ends the dialog.
    return DialogScript("CCom121Dlg")
        .Press(CCom121Dlg::IDC_BROWSE)
        .ExpectFile(CString(data))
        .SetText(CCom121Dlg::IDC_PITCH, pitch)
        .Press(IDOK);
  }
  // Runs the command from its choice to the end of its dialogs. The prompts must be scripted
  // beforehand, since they come up inside this call. It can be called again in one test with the
  // same picks, as long as the outline is still drawn.
  void SelectAndEnter() {
    Choose(121);
    EXPECT_EQ(Guide(), "アンカー管理図に値を設定して下さい。");
    for (const CDPoint& p : m_picks) view.Click(p.x, p.y);
    // Counted after the clicks and before Enter, so that what the command places, and nothing
    // drawn earlier, counts as added.
    m_before = view.StrokeCount();
    view.Enter();
    bench.Pump();
  }
  std::vector<CStroke*> Added() { return StrokesFrom(m_before); }
  // Keeps the drawing order, on which the largest-first check and the pairing of names with rings
  // depend.
  std::vector<CLine*> Bands() {
    std::vector<CLine*> out;
    for (CStroke* s : Added())
      if (s->GetStrokeType() == STROKE_LINE) out.push_back(static_cast<CLine*>(s));
    return out;
  }
  // Keyed by the displayed string, so two texts showing the same value would fall into one entry.
  // The test data therefore uses distinct values, and the first test also compares the total
  // number of strokes.
  std::map<std::string, CText*> Texts() {
    std::map<std::string, CText*> out;
    for (CStroke* s : Added())
      if (auto* t = dynamic_cast<CText*>(s)) out[t->GetString().str()] = t;
    return out;
  }

  // shapely's view of the bands in drawing order: "sum rel overlap named"
  // with the relative difference of their areas' sum from the outline's,
  // the largest pairwise overlap relative to the outline and, when f is
  // given, how many bands hold f's whole range over their points in their
  // names (f is linear, so its range over a band is that over its corners).
  std::string AskShapely(const Points& outline, const std::vector<CLine*>& bands, const std::string& f) {
    std::ofstream in(dir / "bands.txt");
    // Seventeen significant digits bring a double back unchanged. With the default six, rounding
    // alone would exceed the 1e-9 limits the caller applies.
    in.precision(17);
    auto ring = [&](const CPointVec& pts) {
      for (const CDPoint& p : pts) in << p.x << " " << p.y << " ";
      in << "\n";
    };
    ring(CPointVec(outline));
    in << bands.size() << "\n";
    for (CLine* b : bands) {
      in << b->GetEntName().str() << "\n";
      ring(b->Points());
    }
    // Closing flushes the buffer; the script reads this file from another process.
    in.close();
    std::ofstream script(dir / "bands.py");
    // A gap between bands lowers the area sum, and a doubly covered part shows as overlap. For the
    // names, the corners may touch either bound within a small tolerance, while an inner point
    // must satisfy low <= f < high, so a band lying exactly one interval off is still caught.
    // Without f the script prints 0 for the last figure.
    script << "import sys, itertools\n"
              "from shapely.geometry import Polygon\n"
              "L = open(sys.argv[1], encoding='utf-8').read().split('\\n')\n"
              "def ring(s):\n"
              "    v = list(map(float, s.split()))\n"
              "    return list(zip(v[0::2], v[1::2]))\n"
              "outline = Polygon(ring(L[0]))\n"
              "n = int(L[1])\n"
              "names = [L[2 + 2 * k] for k in range(n)]\n"
              "bands = [Polygon(ring(L[3 + 2 * k])) for k in range(n)]\n"
              "A = outline.area\n"
              "rel = abs(sum(b.area for b in bands) - A) / A\n"
              "over = max([a.intersection(b).area for a, b in itertools.combinations(bands, 2)] + [0]) / A\n"
              "named = 0\n"
              "F = " << (f.empty() ? std::string("None") : "lambda x, y: " + f) << "\n"
              "if F:\n"
              "    for name, b in zip(names, bands):\n"
              "        lo, hi = map(float, name.split('\\uff5e'))\n"
              "        vals = [F(x, y) for x, y in b.exterior.coords]\n"
              "        p = b.representative_point()\n"
              "        tol = (hi - lo) * 2e-5\n"
              "        ok = lo - tol <= min(vals) and max(vals) <= hi + tol and lo <= F(p.x, p.y) < hi\n"
              "        named += 1 if ok else 0\n"
              "print(rel, over, named)\n";
    script.close();
    const std::string out = dir / "shapely.out";
    // Error output goes to the same file as the answer, so a Python traceback appears in the
    // failure message of the next check.
    const std::string cmd =
        "/usr/bin/python3 '" + (dir / "bands.py") + "' '" + (dir / "bands.txt") + "' > '" + out + "' 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << testsupport::ReadBytes(out);
    return testsupport::ReadBytes(out);
  }

  testsupport::TempDir dir{"zorek5-com121"};
  // One click position per side, in outline order. A test may replace the list to pick something
  // else.
  std::vector<CDPoint> m_picks;
  // Stroke count just before Enter; strokes from this index on belong to the latest run.
  int m_before = 0;
};

// No tool path is set here, so the installed tool does the estimation. The number of bands is
// therefore checked only loosely, while names, colours, texts and grouping are checked exactly.
TEST_F(Com121, RealToolPlacesBandsAndValueTextsInOneGroupAndStep) {
  DrawOutline(kRectangle);
  DrawCircles();
  const std::string data = WriteData();
  // The state that a single undo must restore at the end.
  const int drawn = view.StrokeCount();
  // Highest group number in use before the run; the bands and texts must share the next one.
  const int groupBefore = view.Store().GetMaxGroupID();
  TestPrompter prompts;
  prompts.ExpectDialog(DialogScript("CCom121Dlg")
                           .Press(CCom121Dlg::IDC_BROWSE)
                           .ExpectFile(CString(data))
                           .ExpectText(CCom121Dlg::IDC_PATH, CString(data))
                           .Do(Cell(1, 1, "A1"))
                           .Do(Cell(1, 2, "120.5000"))
                           .Do(Cell(6, 1, "A6"))
                           .ExpectSelection(CCom121Dlg::IDC_ITEM, 0)
                           .SetText(CCom121Dlg::IDC_PITCH, "10")
                           .Do([](CDialog& d) {
                             auto& dlg = static_cast<CCom121Dlg&>(d);
                             // Eight data rows shrink to six: A7 and B1 are dropped.
                             EXPECT_EQ(dlg.Sheet().GetMaxRows(), 6);
                             EXPECT_EQ(d.GetCount(CCom121Dlg::IDC_ITEM), 2);
                           })
                           .Press(IDOK));
  // A second dialog is up while the tool runs. It is answered by its class name, and IDOK stands
  // for the tool having finished.
  prompts.AnswerDialog(IDOK, {}, "CProcessWaitDialog");
  SelectAndEnter();
  EXPECT_EQ(prompts.UnansweredPrompts(), 0u);
  EXPECT_EQ(Command(), nullptr) << "the command ends after placing";
  // The choices stay for the run; the range came from the data.
  EXPECT_EQ(CCom121::m_data_pathname(), CString(data));
  EXPECT_EQ(CCom121::m_val_id(), 0);
  EXPECT_EQ(CCom121::m_contur_pitch(), 10.0);
  // The limits are A4's 110 and A6's 160. A7's 999 would have raised the upper one had its row
  // been kept.
  EXPECT_EQ(CCom121::m_vmin(), 110.0);
  EXPECT_EQ(CCom121::m_vmax(), 160.0);

  std::set<int> groups;
  for (CStroke* s : Added()) groups.insert(s->GetGroupID());
  EXPECT_EQ(groups, std::set<int>{groupBefore + 1});
  // One text per point inside with a value, two decimals (150.25), above it.
  const std::map<std::string, CText*> texts = Texts();
  std::set<std::string> shown;
  for (const auto& [s, t] : texts) shown.insert(s);
  EXPECT_EQ(shown, (std::set<std::string>{"120.50", "135.00", "150.25", "110.00", "142.00", "160.00"}));
  // Leads from the displayed value back to the circle it belongs to, so that each text's position
  // can be checked and not just its wording.
  const std::map<std::string, std::string> at = {{"120.50", "A1"}, {"135.00", "A2"}, {"150.25", "A3"},
                                                 {"110.00", "A4"}, {"142.00", "A5"}, {"160.00", "A6"}};
  for (const auto& [s, id] : at) {
    ASSERT_TRUE(texts.count(s)) << s;
    EXPECT_NEAR(texts.at(s)->GetOri().x, kCircles.at(id).x, 1e-9);
    EXPECT_NEAR(texts.at(s)->GetOri().y, kCircles.at(id).y + 2.0, 1e-9);
  }
  // Bands: filled, named "B～B+10" within the data's range, largest first.
  const std::vector<CLine*> bands = Bands();
  ASSERT_GE(bands.size(), 3u);
  // Larger than any area here, so the first band passes the descending-order check.
  double last = 1e300;
  for (CLine* b : bands) {
    EXPECT_TRUE(b->IsFilled());
    EXPECT_GT(b->GetArea(), 0) << "counter-clockwise";
    EXPECT_LE(std::fabs(b->GetArea()), last);
    last = std::fabs(b->GetArea());
    int lo = 0, hi = 0;
    // Whole numbers suffice to read the name because the interval is 10, as in "110～120".
    ASSERT_EQ(std::sscanf(b->GetEntName().c_str(), "%d～%d", &lo, &hi), 2) << b->GetEntName().c_str();
    EXPECT_EQ(hi - lo, 10);
    EXPECT_EQ(lo % 10, 0);
    EXPECT_GE(lo, 110);
    // A band may start at 160 itself, since its lower bound belongs to it.
    EXPECT_LE(lo, 160);
    // The fill colour is looked up by the band's lower bound.
    EXPECT_EQ(b->GetFillColor(), CCom121::ValToColor(lo));
  }
  EXPECT_EQ(int(Added().size()), int(bands.size()) + 6);
  // One undo step takes the whole map back.
  view.Store().OnUndo();
  EXPECT_EQ(view.StrokeCount(), drawn);
}

TEST_F(Com121, BandsOfAnalyticGridsCoverTheOutlineWithoutOverlap) {
  if (!HaveShapely()) GTEST_SKIP() << "python3-shapely is not installed";
  DrawOutline(kPentagon);
  // The loop below swaps the picks between the two outlines, so the pentagon's are saved first.
  const std::vector<CDPoint> pentagonPicks = m_picks;
  // A ring of 600 points drawn as one closed polyline: the whole of it is cut.
  Points ring;
  // An ellipse around (300, 30) with half axes 40 and 35. It spans x from 260 to 340, well to the
  // right of the pentagon, so both outlines can stay in one drawing.
  for (int k = 0; k < 600; ++k)
    ring.push_back({300 + 40 * std::cos(2 * M_PI * k / 600), 30 + 35 * std::sin(2 * M_PI * k / 600)});
  auto* ringLine = new CLine(ring);
  // The first point is repeated in the drawn line only; the ring used for comparison stays at 600
  // distinct points.
  ringLine->AddPt(ring.front());
  Add(ringLine);
  DrawCircles({{"P1", {10, 10}}, {"P2", {90, 20}}, {"P3", {50, 50}},
               {"R1", {290, 20}}, {"R2", {310, 25}}, {"R3", {300, 50}}});
  // The dialog needs at least two values inside the chosen outline, and each outline has three.
  // The numbers do not shape the bands, because the analytic tool ignores them and writes its own
  // grid.
  const std::string data = WriteData("ID,値\nP1,-12.5\nP2,3\nP3,40\nR1,0\nR2,1\nR3,2\n");
  // The expected names include the lowest and highest bands of the planes. The first plane is -30
  // at (0,0) and 86 at (120,40), hence "-30～-20" and "80～90". The second runs from -10 to 31; its
  // interval of 2.5 gives names with one decimal. On the ring the values run from about 135.7 to
  // 179.3. The saddle's contours are curved, so straight pieces only approximate them and its
  // names are not checked against values.
  struct Case {
    const char* name;
    const Points& outline;
    std::string f;
    const char* pitch;
    bool names;  // the tracing is exact (a plane): every band's name holds its values
    std::vector<std::string> expectNames;
  } cases[] = {
      {"plane", kPentagon, "0.8 * x + 0.5 * y - 30", "10", true, {"-30～-20", "-10～0", "0～10", "80～90"}},
      {"plane, interval 2.5", kPentagon, "0.3 * x - 0.2 * y + 1", "2.5", true,
       {"-10.0～-7.5", "-2.5～0.0", "0.0～2.5", "30.0～32.5"}},
      {"saddle", kPentagon, "(x - 50) * (y - 30) / 20", "10", false, {"-10～0", "0～10"}},
      {"plane in a ring of 600 points", ring, "0.5 * x + 0.25 * y", "5", true, {"135～140", "175～180"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The run state is installed anew for each case, and the tool path is set after it so that it
    // applies to the state in force.
    InstallSlopeRunState();
    CCom121::Run().toolPath = CString(AnalyticTool(c.f));
    // The address comparison works because the case holds a reference to the ring. Point 150 of
    // 600 is a quarter turn, (300, 65), and one click takes the whole polyline.
    m_picks = &c.outline == &ring ? std::vector<CDPoint>{ring[150]} : pentagonPicks;
    TestPrompter prompts;
    prompts.ExpectDialog(Settings(data, c.pitch));
    prompts.AnswerDialog(IDOK, {}, "CProcessWaitDialog");
    SelectAndEnter();
    EXPECT_EQ(prompts.UnansweredPrompts(), 0u);
    const std::vector<CLine*> bands = Bands();
    ASSERT_GE(bands.size(), 3u);
    std::set<std::string> names;
    for (CLine* b : bands) names.insert(b->GetEntName().str());
    for (const std::string& n : c.expectNames) EXPECT_TRUE(names.count(n)) << n;
    std::istringstream answer(AskShapely(c.outline, bands, c.names ? c.f : std::string()));
    // Starting values that fail the checks, so an empty answer cannot pass.
    double rel = 1, over = 1;
    int named = -1;
    answer >> rel >> over >> named;
    EXPECT_LT(rel, 1e-9);
    EXPECT_LT(over, 1e-9);
    if (c.names) {
      EXPECT_EQ(named, int(bands.size()));
    }
    // Takes this case's bands and texts away so the next one starts from the bare outlines.
    view.Store().OnUndo();
  }
}

// What goes wrong with the tool is said, nothing is placed and the command
// goes back to the selection of an outline.
TEST_F(Com121, FailingToolSaysWhyAndPlacesNothing) {
  DrawOutline(kRectangle);
  DrawCircles();
  const std::string twoPoints = dir / "two.csv";
  // Two values satisfy the dialog's minimum, so the refusal comes from the tool itself.
  testsupport::WriteBytes(twoPoints, "ID,緊張力\nA1,100\nA2,120\n");
  // A complete grid of 5 columns and 2 rows. It would be readable as a result, which is why the
  // cases can tell whether an old file is mistaken for a new one.
  const std::string stale = "5,2,1,1,0,0\n1,2,3,4,5\n1,2,3,4,5\n";
  // The shell tools write to their fourth argument, the output path. The short row's header
  // promises 3 columns, and the file's third line, counting the header, has 2 values. The next
  // case promises 3 rows and writes 2. The constant 13 lies wholly within 10 to 20, so no contour
  // crosses the grid.
  struct Case {
    const char* name;
    std::string tool;        // empty: the installed tool
    bool staleOutfile;       // an earlier run's grid in the working folder
    std::string data;
    const char* message;     // part of the message (empty: none expected)
    bool waits;              // the tool started
  } cases[] = {
      {"two points only", "", false, twoPoints, "TessmarWrapper: only 2 distinct points", true},
      {"two points, a stale grid", "", true, twoPoints, "終了コード 1", true},
      {"a broken tool path", dir / "no-such-tool", false, WriteData(), "推定ツールを起動できません", false},
      {"a tool that writes nothing beside a stale grid", WriteTool("quiet.sh", "#!/bin/sh\nexit 0\n"), true, WriteData(),
       "結果ファイルがありません", true},
      {"a tool that fails with its line", WriteTool("fails.sh", "#!/bin/sh\necho 'tool: disk full' >&2\nexit 3\n"),
       false, WriteData(), "終了コード 3）。\ntool: disk full", true},
      {"a short row", WriteTool("short.sh", "#!/bin/sh\nprintf '3,2,1,1,0,0\\n1,2,3\\n1,2\\n' > \"$4\"\n"), false,
       WriteData(), "3 行目の値が 3 個ではありません", true},
      {"too few rows", WriteTool("rows.sh", "#!/bin/sh\nprintf '3,3,1,1,0,0\\n1,2,3\\n1,2,3\\n' > \"$4\"\n"), false,
       WriteData(), "値の行が 3 行必要", true},
      {"one band only", AnalyticTool("13.0"), false, WriteData(), "等値線が見つかりません", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InstallSlopeRunState();
    CCom121::Run().toolPath = CString(c.tool);
    // The pointer difference is the case's index, giving each case a working folder of its own, so
    // no case finds another's grid.
    const std::string work = dir / (std::string("work-") + std::to_string(&c - cases));
    std::filesystem::create_directories(work);
    CCom121::Run().workFolder = CString(work);
    if (c.staleOutfile) testsupport::WriteBytes(work + "/outfile.csv", stale);
    TestPrompter prompts;
    prompts.ExpectDialog(Settings(c.data, "10"));
    // The waiting dialog is expected only if the tool could be started; the broken path goes
    // straight to the message.
    if (c.waits) prompts.AnswerDialog(IDOK, {}, "CProcessWaitDialog");
    prompts.AnswerMessageBox(IDOK, c.message);
    SelectAndEnter();
    EXPECT_EQ(prompts.UnansweredPrompts(), 0u);
    // No answer left over means that the message, and the waiting dialog where expected, really
    // came up.
    EXPECT_EQ(prompts.UnusedAnswers(), 0u);
    EXPECT_EQ(view.StrokeCount(), m_before) << "nothing placed";
    ASSERT_NE(Command(), nullptr) << "the command stays";
    CString guide;
    Command()->GetGuideString(guide);
    EXPECT_EQ(guide, "アンカー管理図に値を設定して下さい。") << "back to the selection";
    if (c.staleOutfile && c.tool.empty()) {
      // The installed tool failed without writing a grid, so the earlier file must have been
      // removed and not just passed over.
      EXPECT_FALSE(std::filesystem::exists(work + "/outfile.csv"));
    }
    // The command stayed active after the failure; it is left here before the next case chooses it
    // again.
    view.Escape();
    bench.Pump();
  }
}

TEST_F(Com121, CancelledToolIsEndedAndNothingPlaced) {
  DrawOutline(kRectangle);
  DrawCircles();
  // With exec, sleep takes the shell's place in the same process, so ending that process leaves no
  // child sleeping for ten minutes.
  CCom121::Run().toolPath = CString(WriteTool("slow.sh", "#!/bin/sh\nexec sleep 600\n"));
  TestPrompter prompts;
  prompts.ExpectDialog(Settings(WriteData(), "10"));
  // Cancel in the waiting dialog, while the tool is still running.
  prompts.AnswerDialog(IDCANCEL, {}, "CProcessWaitDialog");
  SelectAndEnter();
  EXPECT_EQ(prompts.UnansweredPrompts(), 0u);
  EXPECT_EQ(view.StrokeCount(), m_before);
  ASSERT_NE(Command(), nullptr);
}

// The dialog, scripted by control id.
TEST_F(Com121, DialogRefusesTooFewRowsAndBadIntervals) {
  DrawOutline(kRectangle);
  DrawCircles();
  const std::string one = dir / "one.csv";
  // B1 has no circle, so just one of the two rows counts and the minimum of two is missed by one.
  testsupport::WriteBytes(one, "ID,緊張力\nA1,100\nB1,120\n");
  const std::string data = WriteData();
  const char* tooFew = "値が2か所以上必要です。";
  TestPrompter prompts;
  // A refused OK leaves the dialog open, so one script can go through all the refusals in turn and
  // leave by Cancel.
  prompts.ExpectDialog(DialogScript("CCom121Dlg")
                           // Nothing remembered: an empty sheet and item list.
                           .ExpectText(CCom121Dlg::IDC_PATH, "")
                           .Do([](CDialog& d) { EXPECT_EQ(d.GetCount(CCom121Dlg::IDC_ITEM), 0); })
                           .Press(IDOK)
                           .ExpectMessage(tooFew)
                           .Press(CCom121Dlg::IDC_BROWSE)
                           .ExpectFile(CString(one))
                           .Do([](CDialog& d) { EXPECT_EQ(static_cast<CCom121Dlg&>(d).Sheet().GetMaxRows(), 1); })
                           .Press(IDOK)
                           .ExpectMessage(tooFew)
                           .Press(CCom121Dlg::IDC_BROWSE)
                           .ExpectFile(CString(data))
                           .SetText(CCom121Dlg::IDC_PITCH, "0")
                           .Press(IDOK)
                           .ExpectMessage("0 より大きい")
                           .SetText(CCom121Dlg::IDC_PITCH, "-5")
                           .Press(IDOK)
                           .ExpectMessage("0 より大きい")
                           // 110 to 160 by 1/32: 1 601 levels.
                           .SetText(CCom121Dlg::IDC_PITCH, "0.03125")
                           .Press(IDOK)
                           .ExpectMessage("等値線が 1601 本になります（上限 1000 本）")
                           .Press(IDCANCEL));
  SelectAndEnter();
  EXPECT_EQ(prompts.UnansweredPrompts(), 0u);
  EXPECT_EQ(Command(), nullptr) << "Cancel ends the command";
  EXPECT_EQ(view.StrokeCount(), m_before);
  // Nothing but the range (computed while it was not valid) was stored.
  EXPECT_EQ(CCom121::m_data_pathname(), "");
  // Still the interval from before; none of the refused entries was taken over.
  EXPECT_EQ(CCom121::m_contur_pitch(), 10.0);
}

TEST_F(Com121, DialogItemChangeKeepsTheRangeAndRemembersTheFile) {
  DrawOutline(kRectangle);
  DrawCircles();
  const std::string data = WriteData();
  // Filled inside the script while the dialog is open, and compared after it has closed.
  CString upper, lower;
  {
    TestPrompter prompts;
    prompts.ExpectDialog(DialogScript("CCom121Dlg")
                             .Press(CCom121Dlg::IDC_BROWSE)
                             .ExpectFile(CString(data))
                             .Do([&](CDialog& d) {
                               upper = d.GetDlgItemText(CCom121Dlg::IDC_UPPER);
                               lower = d.GetDlgItemText(CCom121Dlg::IDC_LOWER);
                             })
                             .Select(CCom121Dlg::IDC_ITEM, 1)
                             .Do(Cell(1, 2, "0.9000"))
                             .Do(Cell(2, 2, ""))
                             .Do(Cell(4, 2, ""))  // "abc" is no value
                             .Do(Cell(6, 2, "0.7500"))
                             .Do([&](CDialog& d) {
                               // The second item's values run from 0.7 to 0.9, yet the limits stay
                               // at the first item's 160 and 110. That is why the script then
                               // types a range of its own.
                               EXPECT_EQ(d.GetDlgItemText(CCom121Dlg::IDC_UPPER), upper);
                               EXPECT_EQ(d.GetDlgItemText(CCom121Dlg::IDC_LOWER), lower);
                             })
                             .SetText(CCom121Dlg::IDC_LOWER, "0.5")
                             .SetText(CCom121Dlg::IDC_UPPER, "1")
                             .SetText(CCom121Dlg::IDC_PITCH, "0.05")
                             .Press(IDOK));
    prompts.AnswerDialog(IDOK, {}, "CProcessWaitDialog");
    SelectAndEnter();
    EXPECT_EQ(prompts.UnansweredPrompts(), 0u);
  }
  EXPECT_EQ(upper, "160");
  EXPECT_EQ(lower, "110");
  EXPECT_EQ(CCom121::m_val_id(), 1);
  EXPECT_EQ(CCom121::m_vmin(), 0.5);
  EXPECT_EQ(CCom121::m_vmax(), 1.0);
  EXPECT_EQ(CCom121::m_contur_pitch(), 0.05);
  // Texts of the second item (A2 and A4 have none), bands named with two decimals.
  std::set<std::string> shown;
  for (const auto& [s, t] : Texts()) shown.insert(s);
  EXPECT_EQ(shown, (std::set<std::string>{"0.90", "0.80", "0.70", "0.75"}));
  // A decimal point must appear because the interval is 0.05; whole-number names could not tell
  // such bands apart.
  for (CLine* b : Bands()) EXPECT_NE(b->GetEntName().Find(".") , -1) << b->GetEntName().c_str();

  // The next run reads the remembered file again and shows the remembered item and range.
  view.Store().OnUndo();
  // The first prompter has gone out of scope with its block, so this one alone answers the second
  // run.
  TestPrompter prompts;
  prompts.ExpectDialog(DialogScript("CCom121Dlg")
                           .ExpectText(CCom121Dlg::IDC_PATH, CString(data))
                           .ExpectSelection(CCom121Dlg::IDC_ITEM, 1)
                           .ExpectText(CCom121Dlg::IDC_PITCH, "0.05")
                           .ExpectText(CCom121Dlg::IDC_UPPER, "1")
                           .ExpectText(CCom121Dlg::IDC_LOWER, "0.5")
                           .Do(Cell(3, 2, "0.8000"))
                           .Press(IDCANCEL));
  SelectAndEnter();
  EXPECT_EQ(prompts.UnansweredPrompts(), 0u);
}

TEST_F(Com121, UnreadableDataFileClearsWhatWasReadAndSaysSo) {
  DrawOutline(kRectangle);
  DrawCircles();
  const std::string data = WriteData();
  // The path is never written to, so opening it fails.
  const std::string missing = dir / "gone.csv";
  const std::string headless = dir / "headless.csv";
  // The heading line has an ID column but no item name, which is refused with a message different
  // from that for a file that cannot be read.
  testsupport::WriteBytes(headless, "ID\nA1\nA2\n");
  TestPrompter prompts;
  prompts.ExpectDialog(DialogScript("CCom121Dlg")
                           .Press(CCom121Dlg::IDC_BROWSE)
                           .ExpectFile(CString(data))
                           .Do([](CDialog& d) { EXPECT_EQ(static_cast<CCom121Dlg&>(d).Sheet().GetMaxRows(), 6); })
                           .Press(CCom121Dlg::IDC_BROWSE)
                           .ExpectFile(CString(missing))
                           .ExpectMessage("データファイルを読めません。")
                           .Do([](CDialog& d) {
                             // The six rows of the good file must not stay behind after the failed
                             // read, or OK would work on data that no longer matches the chosen
                             // path.
                             EXPECT_EQ(static_cast<CCom121Dlg&>(d).Sheet().GetMaxRows(), 0);
                             EXPECT_EQ(d.GetCount(CCom121Dlg::IDC_ITEM), 0);
                           })
                           .Press(CCom121Dlg::IDC_BROWSE)
                           .ExpectFile(CString(headless))
                           .ExpectMessage("1 行目に識別 ID と項目名がありません")
                           .Press(IDOK)
                           .ExpectMessage("値が2か所以上必要です。")
                           .Press(IDCANCEL));
  SelectAndEnter();
  EXPECT_EQ(prompts.UnansweredPrompts(), 0u);
}

TEST_F(Com121, ColourButtonsAndLegendActAtOnceAndSurviveCancel) {
  DrawOutline(kRectangle);
  DrawCircles();
  // With a legend 136 pixels high a band is 18 pixels; 20 above the bottom is stop 1.
  EXPECT_EQ(CColorMapStatic::BandAt(136, 136 - 20), 1);
  // The band is the distance from the bottom divided by 18. Eight bands take 144 pixels, 8 more
  // than the legend's height, so the eighth reaches above its top edge: distance 143 is band 7,
  // and 144 is outside.
  EXPECT_EQ(CColorMapStatic::BandAt(136, 136), 0);
  EXPECT_EQ(CColorMapStatic::BandAt(136, 136 - 143), 7);
  EXPECT_EQ(CColorMapStatic::BandAt(136, 136 - 144), -1);
  EXPECT_EQ(CColorMapStatic::BandAt(136, 136 - 150), -1);
  // The same height as above, so a click at y = 116 is 20 above the bottom, band 1, and y = -14 is
  // 150 above it, outside every band.
  const CSize legend(40, 136);
  TestPrompter prompts;
  prompts.ExpectDialog(
      DialogScript("CCom121Dlg")
          .Press(CCom121Dlg::IDC_PALETTE2)
          .Do([](CDialog&) { EXPECT_EQ(CCom121::m_color()[0], 0x800000u); })
          .Press(CCom121Dlg::IDC_REVERSE)
          .Do([](CDialog&) {
            // A COLORREF holds blue in its high byte and red in its low one, so 0x800000 is dark
            // blue and 0x800080 is purple. Reversing swaps these two ends of palette 2.
            EXPECT_EQ(CCom121::m_color()[0], 0x800080u);
            EXPECT_EQ(CCom121::m_color()[7], 0x800000u);
          })
          .Press(CCom121Dlg::IDC_PALETTE1)
          .Do([](CDialog&) { EXPECT_EQ(CCom121::m_color()[0], 0xC5F6F5u); })
          .Press(CCom121Dlg::IDC_PALETTE2)
          // A double-click on band 1 opens the colour dialog on stop 1.
          .DoubleClickAt(CCom121Dlg::IDC_LEGEND, CPoint(10, 116), legend)
          .ExpectDialog(DialogScript("CColorBtnDlg")
                            .ExpectText(CColorBtnDlg::IDC_RED, "0")
                            .ExpectText(CColorBtnDlg::IDC_BLUE, "255")
                            .Press(CColorBtnDlg::IDC_BASIC0 + 10)  // green
                            .Press(IDOK))
          .Do([](CDialog&) { EXPECT_EQ(CCom121::m_color()[1], RGB(0, 255, 0)); })
          // Above the eighth band nothing opens.
          .DoubleClickAt(CCom121Dlg::IDC_LEGEND, CPoint(10, -14), legend)
          .Press(CCom121Dlg::IDC_BLEND)
          .Do([](CDialog&) {
            EXPECT_EQ(CCom121::m_color()[0], 0x800000u);
            EXPECT_EQ(CCom121::m_color()[7], 0x800080u);
            // Seven steps lead from stop 0 to stop 7, so stop 1 gets a red of 128 / 7, about 18.
            // Blending replaces the green just chosen for that stop.
            EXPECT_EQ(CCom121::m_color()[1], RGB(18, 0, 128));  // red 0 -> 128, blue 128 all along
          })
          .Press(CCom121Dlg::IDC_PALETTE2)
          .Press(IDCANCEL));
  SelectAndEnter();
  EXPECT_EQ(prompts.UnansweredPrompts(), 0u);
  // Palette 2 stays in force for the next run.
  const COLORREF p1[8] = {0x800000, 0xFF0000, 0xFFFF00, 0x00FF00, 0x00FFFF, 0x0000FF, 0xFF00FF, 0x800080};
  EXPECT_EQ(std::vector<COLORREF>(CCom121::m_color(), CCom121::m_color() + 8), std::vector<COLORREF>(p1, p1 + 8));
  { CCom121 next; }
  // Constructing another command must not reset the colours; stop 1 tells palette 2 from the green
  // and the blended value it held before.
  EXPECT_EQ(CCom121::m_color()[1], 0xFF0000u);
}

TEST_F(Com121, NoOutlineKeepsTheSelection) {
  // A single open line encloses nothing. Its midpoint is noted by hand because DrawOutline would
  // have closed the shape.
  Add(new CLine(CDPoint(0, 0), CDPoint(10, 0)));
  m_picks.push_back(CDPoint(5, 0));
  TestPrompter prompts;
  // Only the message is scripted: the outline is refused before the settings dialog would open.
  prompts.AnswerMessageBox(IDOK, "線の指定が完全ではありません。");
  SelectAndEnter();
  EXPECT_EQ(prompts.UnansweredPrompts(), 0u);
  ASSERT_NE(Command(), nullptr);
  CString guide;
  Command()->GetGuideString(guide);
  EXPECT_EQ(guide, "アンカー管理図に値を設定して下さい。");
  EXPECT_EQ(Command()->GetComCaption(), "アンカー緊張力マップ");
}

}  // namespace
