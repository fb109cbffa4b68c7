// Point markers (command 60) and slope hachures (command 63) driven the way
// a user draws them, and the tick rules of the hachures.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "commands/annotate/com63.h"
#include "commands/vuxsub4.h"
#include "interfaces/vuxsub2/base/geom.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/pointmark.h"
#include "tests/support/command_test.h"

using testsupport::CommandBench;
using testsupport::FakeView;

namespace {

using Annotation = testsupport::CommandTest;

// ------------------------------------------------------------ 60

TEST_F(Annotation, ThreeMarkerClicksAreThreeUndoSteps) {
  // Every click stores its own marker at once, and the command waits for the next until Esc.
  Choose(60);
  EXPECT_EQ(Guide(), CString("点マーカを追加する位置を指定してください"));
  EXPECT_EQ(Command()->GetEnBack(), 0) << "nothing to take back";
  const CDPoint clicks[] = {CDPoint(100, 100), CDPoint(150, 120), CDPoint(200, 140)};
  for (const CDPoint& c : clicks) view.Click(c.x, c.y);
  bench.Pump();
  ASSERT_EQ(view.StrokeCount(), 3);
  for (int i = 0; i < 3; ++i) {
    auto* mark = dynamic_cast<CPointMark*>(view.StrokeAt(i));
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->GetPoint(), clicks[i]);
  }
  EXPECT_NE(Command(), nullptr) << "the command stays";
  ExpectScreenIsARepaint();
  // Undo works while the command is still active and takes back one marker at a time, leaving 2, 1
  // and then 0.
  for (int left = 2; left >= 0; --left) {
    ASSERT_TRUE(view.Store().OnUndo());
    EXPECT_EQ(view.StrokeCount(), left);
  }
  view.Escape();
  bench.Pump();
  EXPECT_EQ(Command(), nullptr);
  EXPECT_EQ(view.StrokeCount(), 0);
}

// ------------------------------------------------------------ 63

std::vector<CLine*> Lines(FakeView& view, int from) {
  // Collects the strokes from index from onwards, so a test can skip the lines it added itself and
  // get only the ticks.
  std::vector<CLine*> out;
  for (int i = from; i < view.StrokeCount(); ++i) out.push_back(view.LineAt(i));
  return out;
}

TEST_F(Annotation, HachuresBetweenParallelLines) {
  struct Case {
    double gap;
    size_t perTick;   // strokes per tick
    double spacing;   // between ticks
  };
  // In both rows the spacing is three quarters of the gap: 12 gives 9 and 2 gives 1.5.
  const Case cases[] = {{12.0, 4, 9.0}, {2.0, 1, 1.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gap);
    // Empties the store so that the two base lines are strokes 0 and 1 in each case, which the
    // start index 2 below relies on.
    view.Store().RemoveAllStrokes();
    Add(new CLine(CDPoint(100, 300), CDPoint(200, 300)));
    Add(new CLine(CDPoint(100, 300 - c.gap), CDPoint(200, 300 - c.gap)));
    Choose(63);
    EXPECT_EQ(Guide(), CString("ケバ上線を選択してください"));
    // The click is 1 off the line; picking does not need an exact hit.
    view.Click(150, 301);
    EXPECT_EQ(Guide(), CString("ケバ下線を選択してください"));
    view.Move(150, 300 - c.gap - 3);
    EXPECT_TRUE(view.Lit(100, 300 - c.gap / 2 - 1)) << "the preview";
    view.Click(150, 300 - c.gap - 1);
    bench.Pump();
    EXPECT_EQ(Command(), nullptr) << "the command ends after one set";
    std::vector<CLine*> lines = Lines(view, 2);
    // Ticks start at the left end and stop before the right one: 100 / 9 = 11.1 gives 12 ticks,
    // the last at x = 199, and 100 / 1.5 gives 67. The small term keeps a rounding error from
    // adding a tick when the division comes out even.
    const size_t ticks = size_t(std::ceil(100.0 / c.spacing - 1e-9));
    ASSERT_EQ(lines.size(), ticks * c.perTick);
    std::set<int> groups;
    for (CLine* l : lines) groups.insert(l->GetGroupID());
    EXPECT_EQ(groups.size(), 1u) << "one group for the whole set";
    EXPECT_GT(*groups.begin(), 0);
    for (size_t t = 0; t < ticks; ++t) {
      SCOPED_TRACE(t);
      const double x = 100 + double(t) * c.spacing;
      // The long stroke is the last of its tick: index t * 4 + 3 with bars, or simply t without
      // them.
      CLine* stroke = lines[t * c.perTick + c.perTick - 1];
      EXPECT_NEAR(stroke->GetPt(0)->x, x, 1e-9);
      EXPECT_NEAR(stroke->GetPt(1)->y, 300 - c.gap, 1e-9) << "reaches the lower line";
      if (c.perTick == 1) {
        EXPECT_NEAR(stroke->GetLength(), c.gap, 1e-9);
        continue;
      }
      // Depth of each bar below the upper line and half its length. The bars lie 1.2 apart and
      // shrink from 4 to about 2.67 and 1.33, all centred on the tick.
      const double at[3] = {0.5, 1.7, 2.9}, half[3] = {2.0, 4.0 / 3, 2.0 / 3};
      for (int k = 0; k < 3; ++k) {
        CLine* bar = lines[t * c.perTick + size_t(k)];
        EXPECT_NEAR(bar->GetPt(0)->y, 300 - at[k], 1e-9);
        EXPECT_NEAR(bar->GetPt(1)->y, 300 - at[k], 1e-9);
        EXPECT_NEAR(bar->GetLength(), 2 * half[k], 1e-9);
        EXPECT_NEAR((bar->GetPt(0)->x + bar->GetPt(1)->x) / 2, x, 1e-9);
      }
      // The long stroke starts at the third bar, not at the upper line: for the gap of 12 it runs
      // from y = 297.1 down to 288.
      EXPECT_NEAR(stroke->GetPt(0)->y, 300 - 2.9, 1e-9);
    }
    view.Paint();
    ASSERT_TRUE(view.Store().OnUndo());
    EXPECT_EQ(view.StrokeCount(), 2) << "one undo step";
    EXPECT_EQ(view.Store().IsSnaped(), 0) << "the upper line is no longer picked";
  }
}

TEST_F(Annotation, HachureLowerLineIsNeverTheUpperLine) {
  Add(new CLine(CDPoint(100, 300), CDPoint(200, 300)));
  Add(new CLine(CDPoint(100, 280), CDPoint(200, 280)));
  Choose(63);
  view.Click(150, 300);
  view.Move(150, 300);  // right on the upper line
  // The second pick is exactly on the line already taken as the upper one, so the command has to
  // pass over it and take the other line, 20 away.
  view.Click(150, 300);
  bench.Pump();
  ASSERT_GT(view.StrokeCount(), 2);
  // The last stroke stored is the long stroke of the last tick, whose second point lies on the
  // lower line.
  CLine* stroke = view.LineAt(view.StrokeCount() - 1);
  EXPECT_NEAR(stroke->GetPt(1)->y, 280, 1e-9) << "ticks reach the other line";
}

TEST_F(Annotation, HachureSpacingGrowsGraduallyAndFarPartsAreSkipped) {
  // The command is used directly here, without choosing or clicking: SetLines takes the place of
  // the two picks and MakeKebaShapes builds the ticks.
  CCom63 cmd;
  // Diverging: 10 mm apart at the start, 50 mm at the end.
  CLine upper(CDPoint(0, 0), CDPoint(200, 0));
  CLine lower(CDPoint(0, -10), CDPoint(200, -50));
  cmd.SetLines(&upper, &lower);
  cmd.MakeKebaShapes();
  // Every tick is longer than 3 mm: three bars and the long stroke; the
  // first bar's middle stands 0.5 mm below the tick's foot.
  std::vector<double> xs;
  const auto& items = cmd.Ticks()->Items();
  ASSERT_EQ(items.size() % 4, 0u);
  for (size_t i = 0; i < items.size(); i += 4) {
    auto* bar = static_cast<CLine*>(items[i]);
    // The upper line is level, so its ticks point straight down and the middle of the first bar
    // has the same x as the tick's foot.
    xs.push_back((bar->GetPt(0)->x + bar->GetPt(1)->x) / 2);
  }
  ASSERT_GT(xs.size(), 5u);
  // Compares each interval with the one before. As the gap widens steadily, an interval may not
  // shrink, nor grow by 30 percent or more in one step.
  for (size_t i = 2; i < xs.size(); ++i) {
    const double before = xs[i - 1] - xs[i - 2], now = xs[i] - xs[i - 1];
    EXPECT_GE(now, before - 1e-9) << i;
    EXPECT_LT(now, before * 1.3) << "no jump at " << i;
  }
  // More than 100 mm apart: no tick at all.
  CLine far(CDPoint(0, -150), CDPoint(200, -150));
  // The same command still holds the ticks of the first pair, so the count of 0 also shows that a
  // new build drops the old ones.
  cmd.SetLines(&upper, &far);
  cmd.MakeKebaShapes();
  EXPECT_EQ(cmd.Ticks()->GetCount(), 0);
}

// A tick at a vertex leans to the mean of the two normals.  Normals on both
// sides of ±180° (a line running left with a slight bend) average to the
// direction between them, not to the opposite one.
TEST_F(Annotation, HachureAngleAtAVertexAveragesTheNormals) {
  // Makes the step accessible, so that the test can set it without building any ticks.
  struct Open : CCom63 {
    using CCom63::m_dStep;
  } cmd;
  const double deg = 3.141592654 / 180;
  struct Case {
    double dir1, dir2;  // directions of the two segments at the vertex
    double expected;    // the tick direction there
  };
  // The normal is the direction plus 90°. In the first row 269° and -89° (the same as 271°) must
  // give 270°, which is -90°; a plain mean of the two numbers would give 90°, the opposite side.
  const Case cases[] = {
      {179 * deg, -179 * deg, -90 * deg},  // normals 269° and -89°
      {0, 90 * deg, 135 * deg},            // normals 90° and 180°
      {-45 * deg, 45 * deg, 90 * deg},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected / deg);
    const CDPoint v(0, 0);
    // The first point lies 50 back from v along dir1 and the last 50 ahead along dir2, so the two
    // segments run in exactly these directions and meet at v.
    CLine upper(std::vector<CDPoint>{CDPoint(-50 * std::cos(c.dir1), -50 * std::sin(c.dir1)), v,
                                     CDPoint(50 * std::cos(c.dir2), 50 * std::sin(c.dir2))});
    CLine lower(CDPoint(-500, -500), CDPoint(-499, -500));
    cmd.SetLines(&upper, &lower);
    cmd.m_dStep = 10.0;
    const double a = cmd.GetKebaAngle(1, v);
    // Comparing cosine and sine instead of the angle makes values that differ by a full turn
    // equal, such as 270° and -90°.
    EXPECT_NEAR(std::cos(a), std::cos(c.expected), 1e-6);
    EXPECT_NEAR(std::sin(a), std::sin(c.expected), 1e-6);
    // Away from the vertex: the segment's own normal.
    const double own = cmd.GetKebaAngle(1, CDPoint(25 * std::cos(c.dir2), 25 * std::sin(c.dir2)));
    EXPECT_NEAR(std::cos(own), std::cos(c.dir2 + 90 * deg), 1e-6);
    EXPECT_NEAR(std::sin(own), std::sin(c.dir2 + 90 * deg), 1e-6);
  }
}

TEST_F(Annotation, HachureEscInEveryStateHandsOverNothing) {
  Add(new CLine(CDPoint(100, 300), CDPoint(200, 300)));
  Add(new CLine(CDPoint(100, 290), CDPoint(200, 290)));
  // With 0 clicks Esc comes while the upper line is being asked for, with 1 while the lower line
  // is.
  for (int clicks : {0, 1}) {
    SCOPED_TRACE(clicks);
    Choose(63);
    if (clicks) view.Click(150, 301);
    // After one click these two moves near the lower line can each bring up a preview; the second
    // has to replace the first, and Esc must clear what is left along with the picked upper line.
    view.Move(150, 288);
    view.Move(150, 287);
    view.Escape();
    bench.Pump();
    EXPECT_EQ(Command(), nullptr);
    EXPECT_EQ(view.StrokeCount(), 2);
    EXPECT_EQ(view.Store().IsSnaped(), 0);
    ExpectScreenIsARepaint();
  }
}

}  // namespace
