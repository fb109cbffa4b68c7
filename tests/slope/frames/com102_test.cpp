// Frames in an outline (command 102) end to end: the outline's lines put
// into the drawing and picked, Enter, origin and direction clicked, the
// frame dialog answered by control id, the grid dragged, Enter; the
// drawing's new strokes checked against closed formulas and shapely
// (/usr/bin/python3).  The offsets and anchor rules are also taken one by
// one on the command's own members.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "interfaces/vuxsub2/base/geom.h"
#include "interfaces/vuxsub2/base/linetype.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/arc.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/widgets/progressdlg.h"
#include "interfaces/win/prompter_gtest.h"
#include "slope/area/com100.h"
#include "slope/frames/com102.h"
#include "slope/frames/com102dlg.h"
#include "slope/frames/com107.h"
#include "framework/loadpart.h"
#include "framework/partfile.h"
#include "interfaces/vuxsub2/strokes/dib.h"
#include "slope/library/vuxsub5.h"
#include "slope/state/runstate.h"
#include "tests/support/command_test.h"
#include "tests/support/temp_dir.h"

namespace {

using Points = std::vector<CDPoint>;

// What /usr/bin/python3 prints for `script` (shapely imported by it); empty
// when python or shapely is missing.
std::string Python(const std::string& script) {
  if (std::system("/usr/bin/python3 -c 'import shapely' >/dev/null 2>&1") != 0) return {};
  testsupport::TempDir dir;
  std::ofstream(dir / "run.py") << script;
  FILE* pipe = popen(("/usr/bin/python3 '" + (dir / "run.py") + "'").c_str(), "r");
  if (!pipe) return {};
  std::string text;
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, pipe)) text.append(buf, n);
  return pclose(pipe) == 0 ? text : std::string();
}

std::string PyPoints(const Points& pts) {
  std::ostringstream s;
  s.precision(17);
  s << "[";
  for (const CDPoint& p : pts) s << "(" << p.x << "," << p.y << "),";
  s << "]";
  return s.str();
}

Points Rect(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}}; }

Points Reversed(Points p) {
  std::reverse(p.begin(), p.end());
  return p;
}

bool HasPoint(const CLine& l, double x, double y) {
  return std::any_of(l.Points().begin(), l.Points().end(),
                     [&](const CDPoint& p) { return std::abs(p.x - x) < 1e-9 && std::abs(p.y - y) < 1e-9; });
}

class Com102 : public testsupport::CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    AttachVuxsub5();
    view.SetScale(100);
    for (int k = 0; k < 7; ++k) view.GetLTypeArray()->Add(new CLineType2(CString::Formatted("線種%d", k), 0, 1, 0, 0));
    view.Paint();
  }
  void TearDown() override { bench.Pump(); }

  // The sides of an outline as lines of the drawing (line type per side,
  // 0 when not given), each its own undo step.
  void DrawOutline(const Points& pts, const std::vector<int>& lineTypes = {}) {
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
      auto* l = new CLine(pts[i], pts[i + 1]);
      l->SetProperty(PROP_LTYPE, i < lineTypes.size() ? lineTypes[i] : 0);
      Add(l);
      m_picks.push_back((pts[i] + pts[i + 1]) / 2.0);
    }
    m_before = view.StrokeCount();
  }
  CCom102* Command102() { return dynamic_cast<CCom102*>(Command()); }
  // Chooses 102, picks the sides, Enter, the origin; then the side nearest
  // `direction` and the frame dialog as `dialog` says.
  void StartTo(const CDPoint& origin, const CDPoint& direction, DialogScript dialog) {
    Choose(102);
    for (const CDPoint& p : m_picks) view.Click(p.x, p.y);
    view.Enter();
    ASSERT_EQ(Guide(), CString("ﾌﾚｰﾑの作図原点を指定してください。"));
    view.Click(origin.x, origin.y);
    view.Move(direction.x + 1, direction.y + 1);
    view.Move(direction.x, direction.y);
    TestPrompter prompts;
    prompts.ExpectDialog(std::move(dialog));
    view.Click(direction.x, direction.y);
  }
  // The whole run: Enter after the dialog builds the frame.
  void Run(const CDPoint& origin, const CDPoint& direction, DialogScript dialog) {
    StartTo(origin, direction, std::move(dialog));
    ASSERT_NE(Command102(), nullptr);
    view.Enter();
    bench.Pump();
    EXPECT_EQ(Command(), nullptr) << "the command ends itself";
  }
  // A drag from a to b (press, moves, release).
  void Drag(const CDPoint& a, const CDPoint& b) {
    view.Move(a.x, a.y);
    view.Holder().OnLButtonDown(view.ToClient(a.x, a.y));
    view.Move((a.x + b.x) / 2, (a.y + b.y) / 2);
    view.Move(b.x, b.y);
    view.Holder().OnLButtonUp(view.ToClient(b.x, b.y));
  }
  std::vector<CStroke*> Added() {
    std::vector<CStroke*> out;
    for (int i = m_before; i < view.StrokeCount(); ++i) out.push_back(view.StrokeAt(i));
    return out;
  }
  std::vector<CLine*> Closed() {
    std::vector<CLine*> out;
    for (CStroke* s : Added())
      if (s->GetStrokeType() == STROKE_LINE && static_cast<CLine*>(s)->IsClosed()) out.push_back(static_cast<CLine*>(s));
    return out;
  }
  std::vector<CArc*> Circles(double radius) {
    std::vector<CArc*> out;
    for (CStroke* s : Added())
      if (s->GetStrokeType() == STROKE_ARC && std::abs(static_cast<CArc*>(s)->GetRad() - radius) < 1e-9)
        out.push_back(static_cast<CArc*>(s));
    return out;
  }
  void Clear() {
    while (view.StrokeCount() > 0 && view.Store().OnUndo()) {}
    m_picks.clear();
    m_before = 0;
  }

  std::vector<CDPoint> m_picks;
  int m_before = 0;
};

// The default frame: 300 mm wide, pitches 1500 mm, at 1:100.
DialogScript Frame(bool anchor = false, bool centre = false) {
  DialogScript d("CCom102_Dlg1");
  if (anchor) d.SetCheck(CCom102_Dlg1::IDC_ANCHOR);
  if (centre) d.SetCheck(CCom102_Dlg1::IDC_CENTRE);
  return d.Press(IDOK);
}

// ---------------------------------------------------------------- the grid

TEST_F(Com102, GridRowsAndColumnsFromTheOriginCorner) {
  DrawOutline(Rect(0, 0, 100, 60));
  StartTo({5, 5}, {50, 0}, Frame());
  CCom102* c = Command102();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(Guide(), CString("ﾌﾚｰﾑの位置と角度を調整してください。よければ「確定」"));
  const FrameGrid g = c->Grid(c->m_Origin, c->m_dFrameAngle, 0.0);
  std::vector<double> rows, cols;
  std::vector<int> rowIdx, colIdx;
  for (const FrameGridLine& r : g.rows) rows.push_back(r.at), rowIdx.push_back(r.index);
  for (const FrameGridLine& k : g.cols) cols.push_back(k.at), colIdx.push_back(k.index);
  const std::vector<double> wantRows = {6.5, 21.5, 36.5, 51.5}, wantCols = {6.5, 21.5, 36.5, 51.5, 66.5, 81.5, 96.5};
  ASSERT_EQ(rows.size(), wantRows.size());
  ASSERT_EQ(cols.size(), wantCols.size());
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_NEAR(rows[i], wantRows[i], 1e-9);
  for (size_t i = 0; i < cols.size(); ++i) EXPECT_NEAR(cols[i], wantCols[i], 1e-9);
  EXPECT_EQ(rowIdx, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(colIdx, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
  view.Escape();
  bench.Pump();
  EXPECT_EQ(view.StrokeCount(), m_before);
  ExpectScreenIsARepaint();
}

// Rows below the base point count 1, 2 … downwards.
TEST_F(Com102, RowsBelowTheBaseCountDownwards) {
  DrawOutline(Rect(0, 0, 100, 60));
  StartTo({40, 30}, {50, 0}, Frame());
  CCom102* c = Command102();
  ASSERT_NE(c, nullptr);
  const FrameGrid g = c->Grid(c->m_Origin, 0.0, 0.0);
  ASSERT_EQ(g.rows.size(), 4u);
  EXPECT_NEAR(g.rows[0].at, 16.5, 1e-9);
  EXPECT_EQ(g.rows[0].index, 1);
  EXPECT_NEAR(g.rows[1].at, 1.5, 1e-9);
  EXPECT_EQ(g.rows[1].index, 2);
  EXPECT_NEAR(g.rows[2].at, 31.5, 1e-9);
  EXPECT_EQ(g.rows[2].index, 0);
  view.Escape();
}

// The outline runs counter-clockwise: its top side points left (the grid
// turns by half a turn back to 0), its right side straight up and its left
// side straight down (both kept).
TEST_F(Com102, TheReferenceSideGivesTheFrameAngle) {
  struct Case {
    CDPoint pick;
    double angle;
  };
  for (const Case& k : {Case{{50, 0}, 0.0}, Case{{50, 60}, 0.0}, Case{{100, 30}, M_PI / 2}, Case{{0, 30}, -M_PI / 2}}) {
    SCOPED_TRACE(k.pick.x * 1000 + k.pick.y);
    DrawOutline(Rect(0, 0, 100, 60));
    StartTo({5, 5}, k.pick, Frame());
    ASSERT_NE(Command102(), nullptr);
    EXPECT_NEAR(Command102()->m_dFrameAngle, k.angle, 1e-12);
    view.Escape();
    bench.Pump();
    Clear();
  }
}

// ---------------------------------------------------------------- offsets

// A command with an outline of its own, off the holder.
struct Offsets {
  CCom102 c;
  explicit Offsets(const Points& pts, const std::vector<int>& lineTypes = {}, double w = 3.0) {
    c.m_dWidth = w;
    c.m_pSelectList = new CMyObList;
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
      auto* l = new CLine(pts[i], pts[i + 1]);
      l->SetProperty(PROP_LTYPE, i < lineTypes.size() ? lineTypes[i] : 0);
      c.m_pSelectList->AddTail(l);
    }
    c.m_pOutline = new CLine(pts);
  }
};

TEST_F(Com102, InnerOutlineEitherWayRound) {
  for (bool clockwise : {false, true}) {
    SCOPED_TRACE(clockwise);
    Offsets o(clockwise ? Reversed(Rect(0, 0, 100, 60)) : Rect(0, 0, 100, 60));
    std::unique_ptr<CLine> inner(o.c.SpecialParaLine(o.c.m_pOutline, 2, 0));
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->GetSize(), 5);
    EXPECT_TRUE(inner->IsClosed());
    for (auto [x, y] : {std::pair{3.0, 3.0}, {97.0, 3.0}, {97.0, 57.0}, {3.0, 57.0}}) EXPECT_TRUE(HasPoint(*inner, x, y));
    EXPECT_NEAR(std::abs(inner->GetArea()), 94.0 * 54.0, 1e-9);
  }
}

// Sides of the open line type (2) take half the width; a step of w/2 where
// two sides in line change kind.
TEST_F(Com102, CollinearSidesOfTwoKindsStepByHalfTheWidth) {
  Offsets o({{0, 0}, {50, 0}, {100, 0}, {100, 60}, {0, 60}, {0, 0}}, {0, 2, 0, 0, 0});
  std::unique_ptr<CLine> inner(o.c.SpecialParaLine(o.c.m_pOutline, 2, 0));
  ASSERT_NE(inner, nullptr);
  EXPECT_TRUE(HasPoint(*inner, 50, 3));
  EXPECT_TRUE(HasPoint(*inner, 50, 1.5));
  EXPECT_TRUE(HasPoint(*inner, 97, 1.5));
  EXPECT_NEAR(inner->GetArea(), 94.0 * 54.0 + 47.0 * 1.5, 1e-9);
  // The centre-line polygon lies on the open side itself.
  std::unique_ptr<CLine> centre(o.c.SpecialParaLine(o.c.m_pOutline, 2, 1));
  ASSERT_NE(centre, nullptr);
  EXPECT_TRUE(HasPoint(*centre, 50, 1.5));
  EXPECT_TRUE(HasPoint(*centre, 50, 0));
  EXPECT_TRUE(HasPoint(*centre, 98.5, 0));
}

// Sides whose moved lines do not cross (a side that turns straight back)
// take the rule of sides in line: every point of the offset is computed.
TEST_F(Com102, SidesThatTurnStraightBackStillGiveEveryPoint) {
  const Points spike = {{0, 0}, {100, 0}, {100, 60}, {60, 60}, {60, 90}, {60, 60}, {0, 60}, {0, 0}};
  for (int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    Offsets o(spike);
    std::unique_ptr<CLine> inner(o.c.SpecialParaLine(o.c.m_pOutline, 2, mode));
    ASSERT_NE(inner, nullptr);
    EXPECT_GE(inner->GetSize(), int(spike.size()));
    for (const CDPoint& p : inner->Points()) {
      EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
      EXPECT_TRUE(p.x > -1 && p.x < 101 && p.y > -1 && p.y < 91) << p.x << "," << p.y;
    }
  }
}

// With ordinary sides only, the inner outline is GEOS's mitred inward
// buffer, for polygons with reflex corners and either orientation.
TEST_F(Com102, InnerOutlineIsTheMitreBufferOfOrdinarySides) {
  const std::vector<Points> shapes = {
      {{0, 0}, {80, -10}, {110, 40}, {60, 70}, {55, 30}, {10, 50}, {0, 0}},
      Reversed({{0, 0}, {80, -10}, {110, 40}, {60, 70}, {55, 30}, {10, 50}, {0, 0}}),
      {{0, 0}, {40, 0}, {40, 20}, {70, 20}, {70, 0}, {100, 0}, {100, 50}, {0, 50}, {0, 0}},
  };
  for (const Points& s : shapes) {
    Offsets o(s, {}, 4.0);
    std::unique_ptr<CLine> inner(o.c.SpecialParaLine(o.c.m_pOutline, 2, 0));
    ASSERT_NE(inner, nullptr);
    const std::string out = Python(
        "from shapely.geometry import Polygon\n"
        "a = Polygon(" + PyPoints(s) + ").buffer(-4.0, join_style=2, mitre_limit=100.0)\n"
        "b = Polygon(" + PyPoints(std::vector<CDPoint>(inner->Points().begin(), inner->Points().end())) + ")\n"
        "print(repr(a.area), repr(a.symmetric_difference(b).area))\n");
    if (out.empty()) GTEST_SKIP() << "no shapely";
    std::istringstream read(out);
    double area = 0, distance = 1;
    read >> area >> distance;
    EXPECT_NEAR(std::abs(inner->GetArea()), area, 1e-7);
    EXPECT_LT(distance, 1e-7) << "the two differ in " << distance << " mm²";
  }
}

// Boundary centre lines of a rectangle: one per side, each running on to
// the outline at the right corners (w/2 beyond the crossing).
TEST_F(Com102, BoundaryCentreLinesOvershootAtRightCorners) {
  Offsets o(Rect(0, 0, 100, 60));
  o.c.m_nCenterLType = 6;
  o.c.m_nCenterLayer = 15;
  std::unique_ptr<CMyObList> lines(o.c.SpecialParaLine2(o.c.m_pOutline, 2));
  ASSERT_NE(lines, nullptr);
  ASSERT_EQ(lines->GetCount(), 4);
  struct Want {
    CDPoint a, b;
  };
  const Want want[] = {{{0, 1.5}, {100, 1.5}}, {{98.5, 0}, {98.5, 60}}, {{100, 58.5}, {0, 58.5}}, {{1.5, 60}, {1.5, 0}}};
  for (int i = 0; i < 4; ++i) {
    const CLine* l = static_cast<CLine*>(lines->Items()[size_t(i)]);
    ASSERT_EQ(l->GetSize(), 2);
    EXPECT_NEAR(Hypot(*l->GetPt(0), want[i].a), 0.0, 1e-9) << i;
    EXPECT_NEAR(Hypot(*l->GetPt(1), want[i].b), 0.0, 1e-9) << i;
    EXPECT_EQ(l->GetProperty(PROP_LTYPE), 6);
    EXPECT_EQ(l->GetProperty(PROP_LAYER), 15);
  }
  lines->DeleteAll();
  // Sides in line continue one centre line (three points); the open right
  // side has none, and the lines next to it run on to it.
  Offsets p({{0, 0}, {50, 0}, {100, 0}, {100, 60}, {0, 60}, {0, 0}}, {0, 0, 2, 0, 0});
  std::unique_ptr<CMyObList> more(p.c.SpecialParaLine2(p.c.m_pOutline, 2));
  ASSERT_NE(more, nullptr);
  ASSERT_EQ(more->GetCount(), 3);
  double length = 0;
  for (CStroke* s : more->Items()) {
    length += s->GetLength();
    for (const CDPoint& q : static_cast<CLine*>(s)->Points()) EXPECT_NE(q.x, 98.5);
  }
  EXPECT_EQ(static_cast<CLine*>(more->Items()[0])->GetSize(), 3);
  EXPECT_NEAR(length, 100 + 100 + 60, 1e-9);
  more->DeleteAll();
}

TEST_F(Com102, SmallPolygonsGo) {
  CCom102 c;
  CMyObList list;
  for (double a : {0.09, 0.1, 0.0999999, 5.0}) list.AddTail(new CLine(Rect(0, 0, a, 1)));
  c.DelSmallPoly(&list, 0.1);
  std::vector<double> kept;
  for (CStroke* s : list.Items()) kept.push_back(static_cast<CLine*>(s)->GetArea());
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_NEAR(kept[0], 0.1, 1e-12);
  EXPECT_NEAR(kept[1], 5.0, 1e-12);
  list.DeleteAll();
}

// ---------------------------------------------------------------- the build

// The openings are the inner outline less the beams of the grid: shapely
// computes the same pieces from the inner outline and buffered centre lines
// for a turned grid in an irregular outline.
TEST_F(Com102, OpeningsAreTheInnerOutlineLessTheBeams) {
  const Points outline = {{0, 0}, {90, -8}, {120, 45}, {70, 75}, {60, 35}, {12, 58}, {0, 0}};
  DrawOutline(outline);
  Run({8, 4}, (outline[0] + outline[1]) / 2.0, Frame());
  std::vector<double> areas;
  for (CLine* l : Closed()) areas.push_back(std::abs(l->GetArea()));
  std::sort(areas.begin(), areas.end());
  ASSERT_GT(areas.size(), 10u);
  // The same grid for shapely: lines through the base point (nudged by
  // 0.0001 as the beams are) at the direction of the first side, 15 mm
  // apart, 3 wide.
  const double a = std::atan2(-8.0, 90.0);
  std::ostringstream py;
  py.precision(17);
  py << "from shapely.geometry import Polygon, LineString\n"
        "from shapely.ops import unary_union\n"
        "import math\n"
        "o = Polygon(" << PyPoints(outline) << ")\n"
        "inner = o.buffer(-3.0, join_style=2, mitre_limit=100.0)\n"
        "a = " << a << "\n"
        "px, py = 8.0, 4.0\n"
        "def turn(x, y):\n"
        "    dx, dy = x - px, y - py\n"
        "    return (px + dx * math.cos(a) - dy * math.sin(a), py + dx * math.sin(a) + dy * math.cos(a))\n"
        "qx, qy = px + 1.5 + 0.0001, py + 1.5 + 0.0001\n"  // the beams' nudge
        "beams = []\n"
        "for k in range(-40, 40):\n"
        "    beams.append(LineString([turn(-500, qy + 15 * k), turn(500, qy + 15 * k)]).buffer(1.5, cap_style=2))\n"
        "    beams.append(LineString([turn(qx + 15 * k, -500), turn(qx + 15 * k, 500)]).buffer(1.5, cap_style=2))\n"
        "rest = inner.difference(unary_union(beams))\n"
        "parts = list(rest.geoms) if hasattr(rest, 'geoms') else [rest]\n"
        "for p in sorted(q.area for q in parts if q.area >= 0.1): print(repr(p))\n";
  const std::string out = Python(py.str());
  if (out.empty()) GTEST_SKIP() << "no shapely";
  std::istringstream read(out);
  std::vector<double> want;
  for (double v; read >> v;) want.push_back(v);
  ASSERT_EQ(areas.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(areas[i], want[i], 1e-6) << i;
  const int g = Closed()[0]->GetGroupID();
  for (CStroke* s : Added()) EXPECT_EQ(s->GetGroupID(), g);
}

// Anchors on every grid point: 4 rows by 7 columns inside, and where the
// 4 rows and 7 columns cross the boundary centre lines (w/2 inside).
TEST_F(Com102, AnchorsOnEveryGridPointAndOnTheBoundaryFrames) {
  DrawOutline(Rect(0, 0, 100, 60));
  Run({5, 5}, {50, 0}, Frame(true));
  const std::vector<CArc*> anchors = Circles(1.0);  // 200 mm across at 1:100
  int inside = 0, edge = 0;
  for (CArc* a : anchors) {
    const CDPoint c = a->GetOri();
    EXPECT_NEAR(a->GetEndAngle() - a->GetStartAngle(), 2 * M_PI, 1e-6) << "a full circle";
    EXPECT_EQ(a->GetProperty(PROP_LTYPE), 1);
    const bool onEdge = std::abs(c.x - 1.5) < 1e-9 || std::abs(c.x - 98.5) < 1e-9 || std::abs(c.y - 1.5) < 1e-9 ||
                        std::abs(c.y - 58.5) < 1e-9;
    (onEdge ? edge : inside)++;
  }
  EXPECT_EQ(inside, 28);
  EXPECT_EQ(edge, 22);
}

// The frame dialog with anchors and one check of the options set.
DialogScript AnchorsWith(UINT option) {
  return DialogScript("CCom102_Dlg1")
      .SetCheck(CCom102_Dlg1::IDC_ANCHOR)
      .Press(CCom102_Dlg1::IDC_OPTIONS)
      .ExpectDialog(DialogScript("CCom102_Dlg3").SetCheck(option).Press(IDOK))
      .Press(IDOK);
}

// Staggered: a checkerboard holding the base point (6.5, 6.5), carried on
// to the boundary frames so that along every grid line anchors alternate.
TEST_F(Com102, StaggeredAnchorsAlternateAlongEveryGridLine) {
  DrawOutline(Rect(0, 0, 100, 60));
  Run({5, 5}, {50, 0}, AnchorsWith(CCom102_Dlg3::IDC_STAGGER));
  std::vector<CDPoint> inside, edge;
  for (CArc* a : Circles(1.0)) {
    const CDPoint c = a->GetOri();
    const bool onEdge = std::abs(c.x - 1.5) < 1e-9 || std::abs(c.x - 98.5) < 1e-9 || std::abs(c.y - 1.5) < 1e-9 ||
                        std::abs(c.y - 58.5) < 1e-9;
    (onEdge ? edge : inside).push_back(c);
  }
  EXPECT_EQ(inside.size(), 14u);
  EXPECT_TRUE(std::any_of(inside.begin(), inside.end(), [](const CDPoint& c) { return Hypot(c, CDPoint(6.5, 6.5)) < 1e-9; }));
  // Along each row and column, points ordered: grid points and boundary
  // crossings alternate between anchor and none.
  auto has = [&](double x, double y) {
    for (const auto* set : {&inside, &edge})
      for (const CDPoint& c : *set)
        if (Hypot(c, CDPoint(x, y)) < 1e-9) return true;
    return false;
  };
  const std::vector<double> xs = {1.5, 6.5, 21.5, 36.5, 51.5, 66.5, 81.5, 96.5, 98.5};
  const std::vector<double> ys = {1.5, 6.5, 21.5, 36.5, 51.5, 58.5};
  for (size_t j = 1; j + 1 < ys.size(); ++j)
    for (size_t i = 0; i + 1 < xs.size(); ++i)
      EXPECT_NE(has(xs[i], ys[j]), has(xs[i + 1], ys[j])) << xs[i] << "," << ys[j];
  for (size_t i = 1; i + 1 < xs.size(); ++i)
    for (size_t j = 0; j + 1 < ys.size(); ++j)
      EXPECT_NE(has(xs[i], ys[j]), has(xs[i], ys[j + 1])) << xs[i] << "," << ys[j];
}

// The checkerboard goes on onto the boundary frames however far the
// outline reaches from the origin (hundreds of pitches either way).
TEST_F(Com102, StaggeredBoundaryAnchorsAlternateFarFromTheOrigin) {
  for (double originX : {5.0, 2990.0}) {
    SCOPED_TRACE(originX);
    Offsets o(Rect(0, 0, 3000, 60));
    CCom102& c = o.c;
    c.m_dPitchV = c.m_dPitchH = 15.0;
    c.m_dAncDiameter = 2.0;
    c.m_Origin = CDPoint(originX, 5);
    c.m_pInner = c.SpecialParaLine(c.m_pOutline, 2, 0);
    std::unique_ptr<CMyObList> inside(c.MakeAncMark(&c.m_Origin, 0.0, 1));
    std::unique_ptr<CMyObList> edge(c.MakeAncMarkEdge(&c.m_Origin, 0.0, 1));
    std::vector<CDPoint> all;
    for (CMyObList* l : {inside.get(), edge.get()})
      for (CStroke* s : l->Items()) all.push_back(static_cast<CArc*>(s)->GetOri());
    auto has = [&](double x, double y) {
      return std::any_of(all.begin(), all.end(), [&](const CDPoint& p) { return Hypot(p, CDPoint(x, y)) < 1e-6; });
    };
    const double qx = originX + 1.5, qy = 6.5;
    std::vector<double> xs = {1.5};
    for (double x = qx - 15 * std::floor((qx - 1.5) / 15); x < 2998.5; x += 15) xs.push_back(x);
    xs.push_back(2998.5);
    ASSERT_GT(xs.size(), 200u);
    for (double y = qy; y < 58.5; y += 15)
      for (size_t i = 0; i + 1 < xs.size(); ++i) ASSERT_NE(has(xs[i], y), has(xs[i + 1], y)) << xs[i] << "," << y;
    for (size_t i = 1; i + 1 < xs.size(); ++i) {
      EXPECT_NE(has(xs[i], 1.5), has(xs[i], qy)) << xs[i];
      EXPECT_NE(has(xs[i], 58.5), has(xs[i], 51.5)) << xs[i];
    }
    inside->DeleteAll();
    edge->DeleteAll();
  }
}

// Two auxiliary anchors per span at a third and two thirds of each span
// of the horizontal frames, inside the inner outline.
TEST_F(Com102, AuxiliaryAnchorsAtThirdsOfEverySpan) {
  DrawOutline(Rect(0, 0, 100, 60));
  Run({5, 5}, {50, 0}, AnchorsWith(CCom102_Dlg3::IDC_SUBANC));
  int onRows = 0;
  for (CArc* a : Circles(0.25)) {
    const CDPoint c = a->GetOri();
    const double row = std::fmod(c.y - 6.5, 15.0);
    if (std::abs(row) > 1e-9) continue;  // on the boundary frames
    ++onRows;
    const double in = std::fmod(c.x - 6.5 + 150.0, 15.0);
    EXPECT_TRUE(std::abs(in - 5.0) < 1e-9 || std::abs(in - 10.0) < 1e-9) << c.x;
    EXPECT_TRUE(c.x > 3 && c.x < 97);
  }
  EXPECT_EQ(onRows, 4 * 6 * 2);
}

// Centre lines and grid-point marks; a second run over the same area adds
// no mark where the first left one, whatever the centre-line line type.
TEST_F(Com102, ASecondRunRepeatsNoGridPointMark) {
  for (int comboIndex : {7, 0}) {  // line type 6, and the first entry (-1)
    SCOPED_TRACE(comboIndex);
    DrawOutline(Rect(0, 0, 100, 60));
    auto dialog = [&] {
      return DialogScript("CCom102_Dlg1")
          .SetCheck(CCom102_Dlg1::IDC_CENTRE)
          .Press(CCom102_Dlg1::IDC_OPTIONS)
          .ExpectDialog(DialogScript("CCom102_Dlg3").Select(CCom102_Dlg3::IDC_CENTRE_LTYPE, comboIndex).Press(IDOK))
          .Press(IDOK);
    };
    Run({5, 5}, {50, 0}, dialog());
    const std::vector<CArc*> marks = Circles(2.0);
    EXPECT_EQ(marks.size(), 28u + 22u);
    ASSERT_FALSE(marks.empty());
    ASSERT_FALSE(Closed().empty());
    EXPECT_EQ(marks[0]->GetGroupID(), Closed()[0]->GetGroupID() + 1);
    EXPECT_EQ(marks[0]->GetProperty(PROP_LAYER), 15);
    // Again, the same lines picked.
    m_before = view.StrokeCount();
    Run({5, 5}, {50, 0}, dialog());
    EXPECT_EQ(Circles(2.0).size(), 0u);
    EXPECT_FALSE(Closed().empty());
    Clear();
  }
}

// Move mode drags the origin; rotate mode with Shift makes the grid
// horizontal and keeps it so.  One Enter adds everything as one undo step.
TEST_F(Com102, DragMovesAndShiftTurnsToHorizontal) {
  DrawOutline(Rect(0, 0, 100, 60));
  StartTo({5, 5}, {100, 30}, Frame(false, true));
  CCom102* c = Command102();
  ASSERT_NE(c, nullptr);
  EXPECT_NEAR(c->m_dFrameAngle, M_PI / 2, 1e-12);
  EXPECT_EQ(c->MoveDlg().GetMode(), CCom102_Dlg2::MODE_MOVE);
  EXPECT_TRUE(c->MoveDlg().IsWindowVisible());
  Drag({50, 30}, {60, 30});
  EXPECT_NEAR(Hypot(c->m_Origin, CDPoint(15, 5)), 0.0, 1e-9);
  TestPrompter prompts;
  ASSERT_TRUE(prompts.Drive(c->MoveDlg(), DialogScript("CCom102_Dlg2").Press(CCom102_Dlg2::IDC_ROTATE)));
  EXPECT_EQ(c->MoveDlg().GetMode(), CCom102_Dlg2::MODE_ROTATE);
  view.SetShift(true);
  Drag({50, 40}, {40, 50});
  view.SetShift(false);
  EXPECT_EQ(c->m_dFrameAngle, 0.0);
  EXPECT_NEAR(Hypot(c->m_Origin, CDPoint(15, 5)), 0.0, 1e-9) << "turning leaves the origin";
  // A click without a move changes nothing.
  view.Click(30, 30);
  EXPECT_EQ(c->m_dFrameAngle, 0.0);
  view.Enter();
  bench.Pump();
  EXPECT_EQ(Command(), nullptr);
  // Horizontal grid from (15, 5): columns at 16.5 + 15k.
  bool column = false;
  for (CStroke* s : Added())
    if (s->GetStrokeType() == STROKE_LINE && !static_cast<CLine*>(s)->IsClosed()) {
      const CLine* l = static_cast<CLine*>(s);
      if (std::abs(l->GetPt(0)->x - 31.5) < 1e-9 && std::abs(l->GetLastPoint()->x - 31.5) < 1e-9) column = true;
    }
  EXPECT_TRUE(column) << "a vertical centre line at x = 31.5";
  ASSERT_FALSE(Added().empty());
  ExpectScreenIsARepaint();
  ASSERT_TRUE(view.Store().OnUndo());
  EXPECT_EQ(view.StrokeCount(), m_before);
}

TEST_F(Com102, EnterBeforeTheFrameIsSetEndsWithoutADialog) {
  for (int clicks : {0, 1}) {
    SCOPED_TRACE(clicks);
    DrawOutline(Rect(0, 0, 100, 60));
    Choose(102);
    for (const CDPoint& p : m_picks) view.Click(p.x, p.y);
    view.Enter();
    if (clicks > 0) view.Click(5, 5);
    TestPrompter prompts;  // no dialog expected
    view.Enter();
    bench.Pump();
    EXPECT_EQ(Command(), nullptr);
    EXPECT_EQ(view.StrokeCount(), m_before);
    ExpectScreenIsARepaint();
    Clear();
  }
}

TEST_F(Com102, CancelledFrameDialogEndsTheCommand) {
  DrawOutline(Rect(0, 0, 100, 60));
  StartTo({5, 5}, {50, 0}, DialogScript("CCom102_Dlg1").Press(IDCANCEL));
  bench.Pump();
  EXPECT_EQ(Command(), nullptr);
  EXPECT_EQ(view.StrokeCount(), m_before);
}

// The progress window's キャンセル at each point of the build leaves the
// drawing as it was.
TEST_F(Com102, CancelAnywhereInTheBuildAddsNothing) {
  for (int at : {0, 30, 120, 160, 195, 230, 330, 365, 390}) {
    SCOPED_TRACE(at);
    DrawOutline(Rect(0, 0, 100, 60));
    StartTo({5, 5}, {50, 0},
            DialogScript("CCom102_Dlg1")
                .SetCheck(CCom102_Dlg1::IDC_ANCHOR)
                .SetCheck(CCom102_Dlg1::IDC_MIZUKIRI)
                .SetCheck(CCom102_Dlg1::IDC_HAUNCH)
                .SetCheck(CCom102_Dlg1::IDC_CENTRE)
                .Press(IDOK));
    CCom102* c = Command102();
    ASSERT_NE(c, nullptr);
    TestPrompter prompts;
    int highest = -1;
    c->Progress()->pump = [&](CProgressDlg& d) {
      highest = std::max(highest, d.GetPos());
      if (d.GetPos() >= at && !d.IsCancelled()) prompts.Drive(d, DialogScript("CProgressDlg").Press(IDCANCEL));
    };
    view.Enter();
    bench.Pump();
    EXPECT_EQ(Command(), nullptr);
    EXPECT_EQ(view.StrokeCount(), m_before);
    EXPECT_GE(highest, at) << "the build reached the position";
    Clear();
  }
}

// A chain that runs back on itself (A-B-A), an open two-point line and
// three points in line have no inside: refused like an incomplete outline,
// and the selection goes on.
TEST_F(Com102, AnOutlineWithoutAreaIsRefused) {
  for (const Points& pts : {Points{{0, 0}, {50, 0}, {0, 0}}, Points{{0, 0}, {50, 0}}, Points{{0, 0}, {50, 0}, {100, 0}}}) {
    SCOPED_TRACE(pts.size());
    Add(new CLine(pts));
    m_before = view.StrokeCount();
    Choose(102);
    view.Click(20, 0);
    TestPrompter prompts;
    prompts.AnswerMessageBox(IDOK, "線の指定が完全ではありません。\n線の指定を再度行ってください。");
    view.Enter();
    EXPECT_EQ(Guide(), CString("ﾌﾚｰﾑの範囲を示す直線を選択してください。"));
    ASSERT_NE(Command102(), nullptr);
    EXPECT_EQ(Command102()->m_pOutline, nullptr);
    view.Escape();
    bench.Pump();
    EXPECT_EQ(view.StrokeCount(), m_before);
    Clear();
  }
}

// Pitches of 0.5 mm on paper over 20 m: 40 000 columns are refused before
// anything is built, and the frame dialog comes again.
TEST_F(Com102, AGridBeyondTheBoundIsRefusedBeforeBuilding) {
  view.SetScale(1000);
  DrawOutline(Rect(0, 0, 20000, 100));
  Choose(102);
  for (const CDPoint& p : m_picks) view.Click(p.x, p.y);
  view.Enter();
  view.Click(5, 5);
  TestPrompter prompts;
  prompts.ExpectDialog(DialogScript("CCom102_Dlg1")
                           .SetText(CCom102_Dlg1::IDC_PITCH_V, "500")
                           .SetText(CCom102_Dlg1::IDC_PITCH_H, "500")
                           .Press(IDOK));
  prompts.AnswerMessageBox(IDOK, "ﾌﾚｰﾑの格子が多すぎます。\nﾋﾟｯﾁを大きくするか、範囲を小さくしてください。");
  prompts.ExpectDialog(DialogScript("CCom102_Dlg1").Press(IDCANCEL));
  view.Click(10000, 0);
  bench.Pump();
  EXPECT_EQ(Command(), nullptr);
  EXPECT_EQ(view.StrokeCount(), m_before);
}

// ---------------------------------------------------------------- command 107

// Independent plates: a square plate 4 mm across (at 100 %) from a part
// file, 3000 mm pitches at 1:100 (30 mm on paper) in the outline
// (0, 0)-(100, 60) from the origin (10, 10): rows 10 and 40, columns 10,
// 40 and 70, six plates.
class Com107 : public Com102 {
 protected:
  void SetUp() override {
    Com102::SetUp();
    CMyObList plate;
    plate.AddTail(new CLine(Rect(-2, -2, 2, 2)));
    CString error;
    ASSERT_TRUE(partfile::Write(CString(dir / "plate.zrp"), CDib(), CDPoint(-2, -2), CDPoint(2, 2), plate,
                                view.GetLTypeArray(), view.GetLayerActivation(), error));
    plate.DeleteAll();
    CCom107::cPathName() = CString(dir / "plate.zrp");
  }
  // Up to the adjusting step; `pitch` as typed into both fields.
  void StartPlates(const CDPoint& origin, const CDPoint& direction, DialogScript pitch) {
    DrawOutline(Rect(0, 0, 100, 60));
    Choose(107);
    for (const CDPoint& p : m_picks) view.Click(p.x, p.y);
    view.Enter();
    ASSERT_EQ(Guide(), CString("独立板の作図原点を指定してください。"));
    view.Click(origin.x, origin.y);
    view.Move(direction.x, direction.y);
    TestPrompter prompts;
    prompts.ExpectDialog(DialogScript("CLoadPart").Press(IDOK));
    prompts.ExpectDialog(std::move(pitch));
    view.Click(direction.x, direction.y);
  }
  static DialogScript Pitch(const char* text = "3000") {
    return DialogScript("CCom107_Dlg")
        .ExpectText(CCom107_Dlg::IDC_NAME, "plate.zrp")
        .SetText(CCom107_Dlg::IDC_PITCH_H, text)
        .SetText(CCom107_Dlg::IDC_PITCH_V, text)
        .Press(IDOK);
  }
  // The centres of the placed plates by group id.
  std::vector<std::pair<int, CDPoint>> Plates() {
    std::vector<std::pair<int, CDPoint>> out;
    for (CStroke* s : Added()) {
      const CLine* l = static_cast<CLine*>(s);
      if (s->GetStrokeType() == STROKE_LINE) out.emplace_back(s->GetGroupID(), l->GetJuushin());
    }
    std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.first < b.first; });
    return out;
  }
  testsupport::TempDir dir;
};

TEST_F(Com107, SixPlatesThirtyMillimetresApartOneGroupEachInWalkOrder) {
  StartPlates({10, 10}, {50, 0}, Pitch());
  ASSERT_NE(Command(), nullptr);
  EXPECT_EQ(Guide(), CString("独立板の位置と角度を調整してください。よければ「確定」"));
  view.Enter();
  EXPECT_EQ(Guide(), CString("独立板の個々の角度を左ﾎﾞﾀﾝで指定、または「確定 Enter」してください。"));
  view.Move(60, 40);
  view.Enter();  // unturned
  bench.Pump();
  EXPECT_EQ(Command(), nullptr);
  const auto plates = Plates();
  const CDPoint want[] = {{10, 10}, {40, 10}, {70, 10}, {10, 40}, {40, 40}, {70, 40}};
  ASSERT_EQ(plates.size(), 6u);
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_NEAR(Hypot(plates[i].second, want[i]), 0.0, 1e-9) << i;
    EXPECT_EQ(plates[i].first, plates[0].first + int(i)) << "one group per plate, in walk order";
    const CLine* l = static_cast<CLine*>(Added()[0]);
    EXPECT_NEAR(std::abs(l->GetArea()), 16.0, 1e-9) << "unturned, full size";
  }
  ExpectScreenIsARepaint();
  ASSERT_TRUE(view.Store().OnUndo());
  EXPECT_EQ(view.StrokeCount(), m_before) << "one undo step";
  EXPECT_EQ(SlopeRun().frames.platePitchH, 3000.0);
}

// A click in the own-angle step turns every plate about its own centre by
// the angle from the grid's direction to the click.
TEST_F(Com107, AClickTurnsEveryPlate) {
  StartPlates({10, 10}, {50, 0}, Pitch());
  view.Enter();
  view.Move(30, 20);
  view.Click(30, 30);  // 45 degrees from the origin
  bench.Pump();
  EXPECT_EQ(Command(), nullptr);
  const auto plates = Plates();
  ASSERT_EQ(plates.size(), 6u);
  const CLine* l = static_cast<CLine*>(Added()[0]);
  const CDPoint c = l->GetJuushin();
  for (const CDPoint& p : l->Points()) {
    const double a = std::atan2(p.y - c.y, p.x - c.x);
    EXPECT_NEAR(std::fmod(std::abs(a), M_PI / 2), 0.0, 1e-9) << "the corners lie on the axes: turned by 45°";
  }
  ExpectScreenIsARepaint();
}

TEST_F(Com107, PitchesNotAboveZeroAreRefused) {
  for (const char* text : {"0", "-3000"}) {
    SCOPED_TRACE(text);
    StartPlates({10, 10}, {50, 0},
                DialogScript("CCom107_Dlg")
                    .SetText(CCom107_Dlg::IDC_PITCH_H, text)
                    .Press(IDOK)
                    .ExpectMessage("ピッチには0より大きい値を入力してください。")
                    .ExpectFocus(CCom107_Dlg::IDC_PITCH_H)
                    .Press(IDCANCEL));
    bench.Pump();
    EXPECT_EQ(Command(), nullptr);
    EXPECT_EQ(view.StrokeCount(), m_before);
    EXPECT_EQ(SlopeRun().frames.platePitchH, 3000.0);
    ExpectScreenIsARepaint();
    Clear();
  }
}

TEST(Com107Dialog, ThePartNameFollowsTheLastSeparatorOfEitherKind) {
  for (auto [path, name] : {std::pair{"独立板\\Rzt\\板A.zrp", "板A.zrp"}, {"/home/u/parts/plate.zrp", "plate.zrp"},
                            {"独立板\\Rzt/x.zrp", "x.zrp"}, {"plate.zrp", "plate.zrp"}, {"独立板\\Rzt\\", ""}}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(CCom107_Dlg::PartName(path), CString(name));
  }
}

// The browser opened on the folder: the plate picked there is the name the
// pitch dialog shows, and the path kept for the next run.
TEST_F(Com107, ThePitchDialogNamesThePlatePickedInTheBrowser) {
  CCom107::cPathName() = CString(dir / "");
  DrawOutline(Rect(0, 0, 100, 60));
  Choose(107);
  for (const CDPoint& p : m_picks) view.Click(p.x, p.y);
  view.Enter();
  view.Click(10, 10);
  TestPrompter prompts;
  prompts.ExpectDialog(DialogScript("CLoadPart").Do([](CDialog& d) { static_cast<CLoadPart&>(d).OnClickSlot(0); }).Press(IDOK));
  prompts.ExpectDialog(Pitch());
  view.Click(50, 0);
  ASSERT_NE(Command(), nullptr);
  view.Enter();
  view.Enter();
  bench.Pump();
  EXPECT_EQ(Plates().size(), 6u);
  EXPECT_EQ(CCom107_Dlg::PartName(CCom107::cPathName()), CString("plate.zrp"));
}

TEST_F(Com107, ACancelledBrowserAddsNothing) {
  DrawOutline(Rect(0, 0, 100, 60));
  Choose(107);
  for (const CDPoint& p : m_picks) view.Click(p.x, p.y);
  view.Enter();
  view.Click(10, 10);
  TestPrompter prompts;
  prompts.ExpectDialog(DialogScript("CLoadPart").Press(IDCANCEL));
  view.Click(50, 0);
  bench.Pump();
  EXPECT_EQ(Command(), nullptr);
  EXPECT_EQ(view.StrokeCount(), m_before);
  ExpectScreenIsARepaint();
}

// The grid's direction from a side pointing left is turned by half a turn.
TEST_F(Com107, ASidePointingLeftGivesAnUnturnedGrid) {
  StartPlates({10, 10}, {50, 60}, Pitch());
  auto* c = dynamic_cast<CCom107*>(Command());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->m_dFrameAngle, 0.0);
  view.Escape();
  bench.Pump();
  EXPECT_EQ(view.StrokeCount(), m_before);
}

}  // namespace
