// Parallels (command 5) of ellipses, elliptic arcs and curves lie at the
// distance asked at every point, within 0.1 % of it, at 1:100 and 1:500:
// checked against shapely's buffer boundary (closed figures) and the
// offset by formula of the base curve computed independently in Python
// (/usr/bin/python3 with shapely and numpy).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "commands/curve/com05.h"
#include "commands/curve/com05dlg.h"
#include "interfaces/vuxsub2/strokes/ellipse.h"
#include "interfaces/vuxsub2/strokes/spline.h"
#include "interfaces/win/process.h"
#include "interfaces/win/prompter_gtest.h"
#include "tests/commands/curve/curve_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

// The base curve as Python rebuilds it, on one line: "ellipse cx cy a b
// angle t0 t1 closed" or "spline closed x y x y …".
struct ParaCase {
  const char* name;
  // Divides the typed pitch to give the paper distance d: 1000 at 1:100 is 10, and 4000 at 1:500
  // is 8. The three fields have to agree in a new case, since nothing derives one from the others.
  int scale;
  const char* pitch;  // typed in real millimetres
  double d;           // paper millimetres
  // Called once per case, when the store has just been emptied, so that each case gets a fresh
  // stroke. It must describe the same curve as the python line beside it.
  std::function<CStroke*()> base;
  std::string python;
  // The pick may lie off the curve, as the test moves it onto the base before clicking. The cursor
  // only chooses the side: (524, 338) is about 130 from the first ellipse's centre along the 100
  // long half axis, yet the parallel is expected at 10.
  CDPoint pick, cursor;
  // Also decides whether the figure counts as closed, and which sign the script gives the offset.
  // Left and right are seen along the direction in which the base runs, so for an arc of growing
  // angle "right" is the outer side.
  const char* side;  // "out" / "in" for closed figures, "left" / "right" for open ones
};

// Reads three lines per case (base curve, distance with side, our points) and writes one line with
// two numbers. The first is the largest error of our points' distance from the base; it stays
// small even for a parallel on the wrong side or with a piece missing. The second catches those,
// as it measures from our points to the reference and back. Closed figures use the buffer's
// boundary, open ones the base shifted along its unit normals. Long point lists are thinned, but
// our last point is kept.
const char kScript[] = R"(import sys, math
import numpy as np
from shapely.geometry import LineString, Point, Polygon

def ellipse(cx, cy, a, b, ang, t0, t1):
    t = np.linspace(t0, t1, 8001)
    x, y = a * np.cos(t), b * np.sin(t)
    c, s = math.cos(ang), math.sin(ang)
    return np.column_stack([cx + c * x - s * y, cy + s * x + c * y])

def spline(P, closed, per=1000):
    # The natural (open) or periodic (closed) cubic spline through the
    # points, parametrised by chord length.
    P = np.asarray(P, float)
    Q = np.vstack([P, P[:1]]) if closed else P
    h = np.hypot(*np.diff(Q, axis=0).T)
    m = len(h)
    if closed:
        A = np.zeros((m, m)); r = np.zeros((m, 2))
        for i in range(m):
            hp, hn = h[i - 1], h[i]
            prev = Q[i - 1] if i > 0 else Q[m - 1]
            A[i, (i - 1) % m] += hp; A[i, i] += 2 * (hp + hn); A[i, (i + 1) % m] += hn
            r[i] = 6 * ((Q[i + 1] - Q[i]) / hn - (Q[i] - prev) / hp)
        M = np.linalg.solve(A, r); M = np.vstack([M, M[:1]])
    else:
        n = m + 1
        A = np.zeros((n, n)); r = np.zeros((n, 2))
        A[0, 0] = A[-1, -1] = 1
        for i in range(1, n - 1):
            A[i, i - 1] = h[i - 1]; A[i, i] = 2 * (h[i - 1] + h[i]); A[i, i + 1] = h[i]
            r[i] = 6 * ((Q[i + 1] - Q[i]) / h[i] - (Q[i] - Q[i - 1]) / h[i - 1])
        M = np.linalg.solve(A, r)
    out = []
    for i in range(m):
        for u in np.linspace(0, 1, per, endpoint=(i == m - 1)):
            a, b = 1 - u, u
            out.append(a * Q[i] + b * Q[i + 1] + ((a ** 3 - a) * M[i] + (b ** 3 - b) * M[i + 1]) * h[i] ** 2 / 6)
    return np.array(out)

out = open(sys.argv[2], 'w')
lines = open(sys.argv[1]).read().split('\n')
for k in range(0, len(lines) - 1, 3):
    desc, head, ours = lines[k].split(), lines[k + 1].split(), lines[k + 2].split()
    d, side = float(head[0]), head[1]
    if desc[0] == 'ellipse':
        cx, cy, a, b, ang, t0, t1, closed = [float(v) for v in desc[1:]]
        B = ellipse(cx, cy, a, b, ang, t0, t1)
    else:
        closed = float(desc[1])
        v = [float(x) for x in desc[2:]]
        B = spline(list(zip(v[0::2], v[1::2])), closed > 0)
    O = [(float(ours[i]), float(ours[i + 1])) for i in range(0, len(ours), 2)]
    O = O[::max(1, len(O) // 1500)] + O[-1:]
    base = LineString(B)
    dev = max(abs(base.distance(Point(p)) - d) for p in O)
    if closed:
        ref = Polygon(B).buffer(d if side == 'out' else -d, 256).exterior
    else:
        t = np.gradient(B, axis=0, edge_order=2)
        n = np.column_stack([-t[:, 1], t[:, 0]]) / np.hypot(t[:, 0], t[:, 1])[:, None]
        ref = LineString(B + (d if side == 'left' else -d) * n)
    # Both ways: every point of ours near the reference, and every point of
    # the reference near ours.
    mine = LineString(O)
    R = list(ref.coords)
    R = R[::max(1, len(R) // 1500)]
    gap = max(max(ref.distance(Point(p)) for p in O), max(mine.distance(Point(q)) for q in R))
    out.write('%.9g %.9g\n' % (dev, gap))
)";

class TrueParallel : public curvetest::CommandTest {
 protected:
  // These are static members, which outlive a test, so each test starts from the same values
  // whatever ran before it.
  void SetUp() override {
    curvetest::CommandTest::SetUp();
    CCom05::m_value = 1000.0;
    CCom05::m_tanni = 0;
    CCom05::m_hon = 1;
    CCom05::m_haichi = 0;
  }
  // Command 5 with one copy at a fixed pitch, typed in real millimetres.
  void ChooseParallel(const char* pitch) {
    // The answers are queued before the command is chosen, and the prompter goes out of scope on
    // return, so the dialog has to come up inside Choose(5).
    TestPrompter prompts;
    prompts.ExpectDialog(DialogScript("CCom05_Dlg")
                             .SetCheck(CCom05_Dlg::IDC_MODE_FIXED, 1)
                             .SetText(CCom05_Dlg::IDC_PITCH, pitch)
                             .Select(CCom05_Dlg::IDC_UNIT, 0)
                             .SetText(CCom05_Dlg::IDC_COUNT, "1")
                             .Press(IDOK));
    Choose(5);
  }
  testsupport::TempDir dir;
};

std::string Spline(bool closed, const std::vector<CDPoint>& pts) {
  std::ostringstream o;
  // 17 significant digits bring a double back exactly; the default of 6 would give Python slightly
  // different points.
  o.precision(17);
  o << "spline " << (closed ? 1 : 0);
  for (const CDPoint& p : pts) o << ' ' << p.x << ' ' << p.y;
  return o.str();
}

TEST_F(TrueParallel, EllipsesArcsAndCurvesAtTheDistanceAtEveryPoint) {
  // These points feed both the stroke and the script's text. The lambdas below hold them by
  // reference, so they must outlive the table.
  const std::vector<CDPoint> open = {CDPoint(200, 300), CDPoint(300, 380), CDPoint(420, 330), CDPoint(520, 390),
                                     CDPoint(600, 300)};
  const std::vector<CDPoint> ring = {CDPoint(300, 200), CDPoint(500, 180), CDPoint(560, 320), CDPoint(420, 420),
                                     CDPoint(280, 360)};
  // The inside distances stay below the smallest radius of curvature, b²/a for an ellipse: 9 for
  // 100 x 30 against a distance of 5, about 41.7 for 60 x 50 against 10. The true parallel
  // therefore has no cusps or loops there.
  const ParaCase cases[] = {
      {"100 x 30 ellipse, outside, 1:100", 100, "1000", 10,
       [] { return new CEllipse(CDPoint(400, 300), 0.3, 0, 0.0, 6.283185307179586, 100, 30); },
       "ellipse 400 300 100 30 0.3 0 6.283185307179586 1", CDPoint(400, 300), CDPoint(524, 338), "out"},
      {"100 x 30 ellipse, inside, 1:500", 500, "2500", 5,
       [] { return new CEllipse(CDPoint(400, 300), 0.3, 0, 0.0, 6.283185307179586, 100, 30); },
       "ellipse 400 300 100 30 0.3 0 6.283185307179586 1", CDPoint(400, 300), CDPoint(400, 300), "in"},
      {"60 x 50 ellipse, inside, 1:100", 100, "1000", 10,
       [] { return new CEllipse(CDPoint(400, 300), 0, 0, 0.0, 6.283185307179586, 60, 50); },
       "ellipse 400 300 60 50 0 0 6.283185307179586 1", CDPoint(460, 300), CDPoint(410, 300), "in"},
      {"elliptic arc 80 x 40, outside, 1:500", 500, "5000", 10,
       [] { return new CEllipse(CDPoint(400, 300), 0, 1, 0.2, 2.5, 80, 40); },
       "ellipse 400 300 80 40 0 0.2 2.5 0", CDPoint(400, 340), CDPoint(400, 360), "right"},
      {"open curve, left, 1:500", 500, "4000", 8, [&open] { return new CSpline(open); }, Spline(false, open),
       CDPoint(200, 300), CDPoint(420, 420), "left"},
      {"closed curve, inside, 1:100", 100, "600", 6, [&ring] { return new CClosedSpline(ring); }, Spline(true, ring),
       CDPoint(300, 200), CDPoint(420, 300), "in"},
      {"closed curve, outside, 1:100", 100, "1200", 12, [&ring] { return new CClosedSpline(ring); }, Spline(true, ring),
       CDPoint(300, 200), CDPoint(100, 100), "out"},
  };
  const std::string in = dir / "cases.txt", out = dir / "result.txt", script = dir / "check.py";
  // The temporary stream is closed at the end of this statement, so the script is complete on disk
  // before Python starts.
  std::ofstream(script) << kScript;
  std::ofstream f(in);
  f.precision(17);
  for (const ParaCase& c : cases) {
    SCOPED_TRACE(c.name);
    // With the store emptied the base is stroke 0 and its parallel stroke 1, which the checks
    // below rely on.
    view.Store().RemoveAllStrokes();
    view.SetScale(c.scale);
    CStroke* base = c.base();
    view.Store().AddTail(base);
    view.Store().CountOneUp();
    view.Paint();
    ChooseParallel(c.pitch);
    // The pick: the point of the base nearest the given one.
    CDPoint on = c.pick;
    // Moves the point onto the curve in place. The first ellipse is given by its centre, where a
    // click would be far from the line.
    ASSERT_TRUE(base->GetOnlineNear(on));
    view.Click(on.x, on.y);
    view.Move(c.cursor.x + 1, c.cursor.y);
    view.Move(c.cursor.x, c.cursor.y);
    view.Click(c.cursor.x, c.cursor.y);
    bench.Pump();
    ASSERT_EQ(view.StrokeCount(), 2);
    auto* para = Added<CSpline>(1);
    ASSERT_NE(para, nullptr) << "the parallel is a curve";
    // A closed base must give a closed spline (type 1), an open one an open spline (type 0).
    const bool closed = std::string(c.side) == "in" || std::string(c.side) == "out";
    EXPECT_EQ(para->GetSplineType(), closed ? 1 : 0);
    std::vector<CDPoint> q;
    para->GetCurvePoints(q, 1e-3);
    // Three lines per case, in the order the script reads them.
    f << c.python << '\n' << c.d << ' ' << c.side << '\n';
    for (const CDPoint& p : q) f << p.x << ' ' << p.y << ' ';
    f << '\n';
    bench.Choose(5);  // ends it
    bench.Pump();
  }
  // Writes out what is still buffered; otherwise Python could read a cut-off last case.
  f.close();
  const ProcessResult r = RunProcess("/usr/bin/python3", {CString(script), CString(in), CString(out)}, 600000);
  // An uncaught error in the script, such as a missing module or a malformed case, also gives a
  // nonzero exit code and ends here.
  ASSERT_TRUE(r.started && r.exited && r.exitCode == 0) << "/usr/bin/python3 with shapely and numpy is required";
  std::ifstream result(out);
  // Results are matched to cases by position alone, so both loops must go through the table in the
  // same order.
  for (const ParaCase& c : cases) {
    SCOPED_TRACE(c.name);
    double dev = 0, gap = 0;
    ASSERT_TRUE(result >> dev >> gap);
    // 0.1 % of the paper distance: 0.005 for the case with d = 5, 0.012 for the one with d = 12.
    EXPECT_LE(dev, 1e-3 * c.d) << "distance from the base";
    EXPECT_LE(gap, 1e-3 * c.d) << "from shapely's buffer boundary / the offset by formula";
  }
}

// The inside parallel of a hairpin narrower than the distance cannot
// exist: nothing is added (no piece of the base line, no scrap), whichever
// way the hairpin runs; outside it exists.
TEST_F(TrueParallel, AHairpinNarrowerThanTheDistanceHasNoInsideParallel) {
  struct Case {
    const char* name;
    std::vector<CDPoint> pts;
    CDPoint cursor;
    int added;
  };
  // The legs are 6 apart at x = 100 and meet at x = 400, while a point 10 from both would need a
  // gap of 20. A cursor above the picked leg y = 200 asks for the side of the other leg, one at y
  // = 150 for the outside.
  const Case cases[] = {
      {"inside, from the open end", {CDPoint(100, 200), CDPoint(400, 200), CDPoint(100, 206)}, CDPoint(300, 203), 0},
      {"inside, the other way", {CDPoint(100, 206), CDPoint(400, 200), CDPoint(100, 200)}, CDPoint(300, 203), 0},
      {"outside", {CDPoint(100, 200), CDPoint(400, 200), CDPoint(100, 206)}, CDPoint(300, 150), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view.Store().RemoveAllStrokes();
    // At 1:1 the typed 10 is also 10 on paper, the number used in the checks below.
    view.SetScale(1);
    AddLine(c.pts);
    ChooseParallel("10");
    // This point lies on the level leg in each case, although that leg is the first in some and
    // the last in another.
    view.Click(250, 200);
    view.Move(c.cursor.x + 1, c.cursor.y);
    view.Click(c.cursor.x, c.cursor.y);
    bench.Pump();
    ASSERT_EQ(view.StrokeCount(), 1 + c.added);
    if (c.added) {
      // The outside parallel: its ends 10 mm from the hairpin, no point
      // nearer (the sharp turn is mitred and cut square).
      auto* para = Added<CLine>(1);
      ASSERT_NE(para, nullptr);
      ASSERT_GE(para->GetSize(), 2);
      CLine base(c.pts);
      // Only a lower bound, because corners made at the sharp turn may lie farther away than 10;
      // the small allowance is for rounding.
      for (int i = 0; i < para->GetSize(); ++i) EXPECT_GE(base.GetDistance(*para->GetPt(i)), 10 - 1e-6) << i;
      // The two ends are away from the turn, so here the distance must be met from both sides.
      EXPECT_NEAR(base.GetDistance(*para->GetPt(0)), 10, 1e-6);
      EXPECT_NEAR(base.GetDistance(*para->GetPt(para->GetSize() - 1)), 10, 1e-6);
    }
    bench.Choose(5);
    bench.Pump();
  }
}

}  // namespace
