// Point snapping in every coordinate mode, on a small drawing where the
// expected point is known: a recording command receives what the holder
// delivers after snapping.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/commandregistry.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/arc.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/win/prompter.h"
#include "tests/support/fake_view.h"

using testsupport::CommandBench;

namespace {

// Takes points with snapping and remembers them.
class CPointTaker : public CComBase {
 public:
  CPointTaker() {
    m_bAutoSet = 1;
    m_bPreConv = 1;
  }
  using CComBase::OnLButtonDown;
  unsigned long OnLButtonDown(CDC*, CDPoint p) override {
    clicks.push_back(p);
    return 0;
  }
  static std::vector<CDPoint> clicks;
};
std::vector<CDPoint> CPointTaker::clicks;

const CommandRegistrar kTaker({.number = 990, .className = "CPointTaker", .create = MakeCommand<CPointTaker>});

class Snapping : public ::testing::Test {
 protected:
  void SetUp() override {
    CPointTaker::clicks.clear();
    // Two lines crossing at (150, 100) and a circle around (400, 300).
    store.AddTail(new CLine(CDPoint(100, 100), CDPoint(200, 100)));
    store.AddTail(new CLine(CDPoint(150, 50), CDPoint(150, 150)));
    store.AddTail(new CArc(CDPoint(400, 300), 50.0));
    // A segment whose extension meets the first line at (300, 100).
    store.AddTail(new CLine(CDPoint(300, 130), CDPoint(300, 200)));
    bench.Choose(990);
  }
  void Mode(CoordMode m) {
    const CoordMode prev = bench.frame.snapMode;
    bench.frame.snapMode = m;
    bench.view.SnapModeChanged(m, prev);
  }
  CommandBench bench;
  CObjManage& store = bench.view.Store();
};

TEST_F(Snapping, ExistingPointWithinSixteenPixels) {
  Mode(COORD_OLDPOINT);
  bench.view.Click(110, 105);  // end (100, 100) is 11.2 px away
  bench.view.Click(230, 100);  // nothing within 16 px: the point as clicked
  ASSERT_EQ(CPointTaker::clicks.size(), 2u);
  EXPECT_EQ(CPointTaker::clicks[0], CDPoint(100, 100));
  EXPECT_EQ(CPointTaker::clicks[1], CDPoint(230, 100));
  EXPECT_EQ(bench.frame.cursorKind, CURSOR_DRAW);
}

TEST_F(Snapping, OnLineKinds) {
  Mode(COORD_ONLINE);
  bench.frame.pointKind = 5;  // nearest intersection
  bench.view.Click(155, 104);
  ASSERT_EQ(CPointTaker::clicks.size(), 1u);
  EXPECT_NEAR(CPointTaker::clicks[0].x, 150, 1e-9);
  EXPECT_NEAR(CPointTaker::clicks[0].y, 100, 1e-9);
  EXPECT_EQ(bench.frame.cursorKind, CURSOR_SNAPHIT);

  bench.frame.pointKind = 4;  // perpendicular foot from the last point
  CPointTaker::clicks.clear();
  CDPoint last(120, 40);
  bench.view.MoveShiftOrigin(&last);
  bench.view.Click(180, 103);  // near the first line
  ASSERT_EQ(CPointTaker::clicks.size(), 1u);
  EXPECT_NEAR(CPointTaker::clicks[0].x, 120, 1e-9);
  EXPECT_NEAR(CPointTaker::clicks[0].y, 100, 1e-9);

  bench.frame.pointKind = 3;  // centre of the circle
  CPointTaker::clicks.clear();
  bench.view.Click(410, 300);  // the circle is nearest; its centre lies within 16 px
  ASSERT_EQ(CPointTaker::clicks.size(), 1u);
  EXPECT_EQ(CPointTaker::clicks[0], CDPoint(400, 300));
}

TEST_F(Snapping, TwoClickIntersectionOfExtensions) {
  Mode(COORD_CROSS);
  bench.view.Click(600, 500);  // empty paper: nothing armed, nothing delivered
  bench.view.Click(180, 101);  // the first line: armed, nothing delivered
  EXPECT_TRUE(CPointTaker::clicks.empty());
  bench.view.Click(301, 180);  // the vertical segment: its extension meets at (300, 100)
  ASSERT_EQ(CPointTaker::clicks.size(), 1u);
  EXPECT_NEAR(CPointTaker::clicks[0].x, 300, 1e-6);
  EXPECT_NEAR(CPointTaker::clicks[0].y, 100, 1e-6);

  // A first figure forgotten by a mode change.
  bench.view.Click(180, 101);
  Mode(COORD_FREE);
  Mode(COORD_CROSS);
  bench.view.Click(301, 180);
  EXPECT_EQ(CPointTaker::clicks.size(), 1u);

}

// The snapping radius is 16 pixels for every kind of snap: a click 15.5 px
// from what it snaps to takes it, one 16.5 px away does not.
TEST_F(Snapping, EveryKindSnapsWithinSixteenPixelsAndNoFurther) {
  // Clicks fall on whole pixels: offsets of (15, 4) and (16, 4) pixels are
  // 15.52 and 16.49 px long.
  const CDPoint lastPoint(120, 40);
  const double toLast = std::hypot(lastPoint.x - 400, lastPoint.y - 300);
  const CDPoint foot(400 + 50 * (lastPoint.x - 400) / toLast, 300 + 50 * (lastPoint.y - 300) / toLast);
  struct Row {
    const char* what;
    CoordMode mode;
    int pointKind;
    CDPoint near, far;  // 15.5 and 16.5 px from what decides the snap
    CDPoint target;
  };
  const Row rows[] = {
      {"existing point", COORD_OLDPOINT, 0, {85, 96}, {84, 96}, {100, 100}},
      {"end point", COORD_ONLINE, 1, {85, 96}, {84, 96}, {100, 100}},
      {"middle point", COORD_ONLINE, 2, {315, 169}, {316, 169}, {300, 165}},
      {"centre", COORD_ONLINE, 3, {404, 315}, {404, 316}, {400, 300}},
      {"intersection", COORD_ONLINE, 5, {154, 115}, {154, 116}, {150, 100}},
      // The circle 15.5 px away (65.49 and 66.48 px from its centre).
      {"foot from the last point", COORD_ONLINE, 4, {465, 308}, {466, 308}, foot},
  };
  for (const Row& r : rows) {
    for (const bool near : {true, false}) {
      SCOPED_TRACE(std::string(r.what) + (near ? " at 15.5 px" : " at 16.5 px"));
      Mode(r.mode);
      bench.frame.pointKind = r.pointKind;
      CDPoint last = lastPoint;
      bench.view.MoveShiftOrigin(&last);
      CPointTaker::clicks.clear();
      bench.view.Click(near ? r.near.x : r.far.x, near ? r.near.y : r.far.y);
      ASSERT_EQ(CPointTaker::clicks.size(), 1u);
      const CDPoint got = CPointTaker::clicks[0];
      const bool snapped = std::hypot(got.x - r.target.x, got.y - r.target.y) < 1e-6;
      EXPECT_EQ(snapped, near) << got.x << ", " << got.y;
    }
  }
  // The intersection of two clicked figures: the second figure (the
  // segment, near its end (300, 200)) picked within 16 px.
  for (const bool near : {true, false}) {
    SCOPED_TRACE(near ? "second figure at 15.5 px" : "second figure at 16.5 px");
    Mode(COORD_FREE);
    Mode(COORD_CROSS);
    CPointTaker::clicks.clear();
    bench.view.Click(180, 101);
    bench.view.Click(near ? 315 : 316, 204);
    bool snapped = false;
    for (const CDPoint& p : CPointTaker::clicks) snapped |= std::hypot(p.x - 300, p.y - 100) < 1e-6;
    EXPECT_EQ(snapped, near);
  }
}

TEST_F(Snapping, FirstFigureErasedBetweenTheClicksIsNoDanglingPointer) {
  Mode(COORD_CROSS);
  store.AddTail(new CLine(CDPoint(350, 280), CDPoint(450, 280)));  // a chord of the circle
  bench.view.Click(401, 351);  // the circle
  // Erase the circle before the second click.
  store.ResetSnapAll();
  store.EraseStrokes({store.GetStrokeList()->GetAt(2)});
  bench.view.Click(420, 281);
  ASSERT_EQ(CPointTaker::clicks.size(), 1u);
  EXPECT_NEAR(CPointTaker::clicks[0].x, 400 + std::sqrt(2500.0 - 400.0), 0.02);  // the circle as flattened
  EXPECT_NEAR(CPointTaker::clicks[0].y, 280, 1e-6);
}

}  // namespace

namespace {

// WM_KEYINPOINT: the typed point reaches the command as a move and a click;
// text that names no coordinate is reported and reaches nothing.
TEST(KeyInPoint, AcceptedTextsReachTheCommandRefusedOnesAreReported) {
  ScriptedPrompter prompts;
  ScopedPrompter scope(prompts);
  CommandBench bench;
  bench.Choose(990);
  CPointTaker::clicks.clear();
  bench.view.SetScale(500);
  bench.view.originPoint = CDPoint(100, 50);
  bench.view.originValue = CDPoint(2000, 3000);
  EXPECT_EQ(bench.view.KeyInPoint("x 2010 ,y 3005", UNIT_REAL_M), 1);
  EXPECT_EQ(bench.view.KeyInPoint("dx 3 ,dy -4", UNIT_PAPER_MM), 1);
  ASSERT_EQ(CPointTaker::clicks.size(), 2u);
  EXPECT_NEAR(CPointTaker::clicks[0].x, 120, 1e-9);
  EXPECT_NEAR(CPointTaker::clicks[0].y, 60, 1e-9);
  EXPECT_NEAR(CPointTaker::clicks[1].x, 123, 1e-9);
  EXPECT_NEAR(CPointTaker::clicks[1].y, 56, 1e-9);
  EXPECT_TRUE(prompts.Shown().empty());

  prompts.AnswerMessageBox(IDOK);
  EXPECT_EQ(bench.view.KeyInPoint("hello", UNIT_PAPER_MM), 0);
  ASSERT_NE(prompts.Last(), nullptr);
  EXPECT_EQ(prompts.Last()->text, CString(" 座標値が認識できません。"));
  EXPECT_EQ(prompts.Last()->caption, CString("座標入力"));
  EXPECT_EQ(prompts.Last()->type & MB_ICONMASK, MB_ICONQUESTION);
  EXPECT_EQ(CPointTaker::clicks.size(), 2u);
}

}  // namespace
