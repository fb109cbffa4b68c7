// Command 104 end to end: end points enclosed by a window of two clicks,
// Enter; the selected strokes are replaced by copies whose enclosed points
// sit at the mean of all enclosed points (a closed formula), in one undo step.
#include <gtest/gtest.h>

#include <vector>

#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/arc.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/text.h"
#include "slope/frames/com104.h"
#include "slope/library/vuxsub5.h"
#include "tests/support/command_test.h"

namespace {

class Com104 : public testsupport::CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    AttachVuxsub5();
    view.SetScale(100);
    view.Paint();
  }
  void TearDown() override { bench.Pump(); }

  CLine* Line(std::vector<CDPoint> pts) {
    auto* l = new CLine;
    for (const CDPoint& p : pts) l->AddPt(p);
    return Add(l);
  }
  // A window from a to b, then Enter.
  void Window(const CDPoint& a, const CDPoint& b) {
    view.Click(a.x, a.y);
    view.Move((a.x + b.x) / 2, (a.y + b.y) / 2);
    view.Click(b.x, b.y);
    view.Enter();
    bench.Pump();
  }
  std::vector<std::vector<CDPoint>> LinePoints() {
    std::vector<std::vector<CDPoint>> out;
    for (int i = 0; i < view.StrokeCount(); ++i)
      if (CLine* l = view.LineAt(i)) out.emplace_back(l->Points().begin(), l->Points().end());
    return out;
  }
  static void ExpectPoint(const CDPoint& p, double x, double y) {
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
  }
};

TEST_F(Com104, EnclosedEndsMeetAtTheirMean) {
  Line({{10, 10}, {48, 52}});
  Line({{90, 10}, {51, 49}});
  Line({{50, 90}, {50, 70}, {53, 51}});
  Choose(104);
  EXPECT_EQ(Guide(), CString("移動させる端点を矩形で囲み、「確定 Enter」してください。"));
  Window({45, 45}, {56, 56});
  const auto lines = LinePoints();
  ASSERT_EQ(lines.size(), 3u);
  const double mx = (48 + 51 + 53) / 3.0, my = (52 + 49 + 51) / 3.0;
  // The strokes come back at the end of the drawing in selection order;
  // the other points stay where they were.
  for (const auto& pts : lines) ExpectPoint(pts.back(), mx, my);
  ExpectPoint(lines[0][0], 10, 10);
  ExpectPoint(lines[1][0], 90, 10);
  ExpectPoint(lines[2][0], 50, 90);
  ExpectPoint(lines[2][1], 50, 70);
  for (const auto& pts : lines)
    for (const CDPoint& p : pts) EXPECT_EQ(p.flag, 0) << "no captured point is left in the drawing";
  EXPECT_NE(Command(), nullptr) << "the command stays for the next window";

  // One undo brings every original back.
  ASSERT_TRUE(view.Store().OnUndo());
  const auto back = LinePoints();
  ASSERT_EQ(back.size(), 3u);
  ExpectPoint(back[0].back(), 48, 52);
  ExpectPoint(back[1].back(), 51, 49);
  ExpectPoint(back[2].back(), 53, 51);
}

TEST_F(Com104, AnEnclosedMiddlePointMovesToo) {
  Line({{10, 50}, {50, 50}, {90, 50}});
  Line({{50, 90}, {52, 52}});
  Choose(104);
  Window({45, 45}, {56, 56});
  const auto lines = LinePoints();
  ASSERT_EQ(lines.size(), 2u);
  ExpectPoint(lines[0][1], 51, 51);
  ExpectPoint(lines[1][1], 51, 51);
  ExpectPoint(lines[0][0], 10, 50);
  ExpectPoint(lines[0][2], 90, 50);
}

// Other kinds take part in the replacement but not in the move; with no
// enclosed line point nothing moves and the strokes are still replaced.
TEST_F(Com104, OtherKindsAreHandedBackUnchanged) {
  CArc* arc = Add(new CArc(CDPoint(50, 50), 10.0));
  CText* text = Add(new CText("abc", CDPoint(52, 52), 3, 3, 0, 0, 0));
  CLine* far = Line({{200, 200}, {250, 250}});
  Choose(104);
  Window({45, 45}, {56, 56});
  ASSERT_EQ(view.StrokeCount(), 3);
  EXPECT_EQ(view.StrokeAt(0), far) << "the stroke outside stays itself";
  bool sawArc = false, sawText = false;
  for (int i = 1; i < 3; ++i) {
    CStroke* s = view.StrokeAt(i);
    EXPECT_NE(s, arc);
    EXPECT_NE(s, text);
    if (s->GetStrokeType() == STROKE_ARC) {
      sawArc = true;
      ExpectPoint(static_cast<CArc*>(s)->GetOri(), 50, 50);
      EXPECT_DOUBLE_EQ(static_cast<CArc*>(s)->GetRad(), 10.0);
    }
    if (s->GetStrokeType() == STROKE_TEXT) {
      sawText = true;
      ExpectPoint(static_cast<CText*>(s)->GetOri(), 52, 52);
    }
  }
  EXPECT_TRUE(sawArc && sawText);
  ASSERT_TRUE(view.Store().OnUndo());
  EXPECT_EQ(view.StrokeCount(), 3);
}

// Enter without a selection leaves the drawing alone; the next window works.
TEST_F(Com104, EnterWithoutASelectionWaitsForAWindow) {
  Line({{10, 10}, {48, 52}});
  Line({{90, 10}, {52, 48}});
  Choose(104);
  const uint64_t changes = view.Store().GetChangeCount();
  Window({300, 300}, {320, 320});
  EXPECT_EQ(view.Store().GetChangeCount(), changes);
  ASSERT_NE(Command(), nullptr);
  Window({45, 45}, {56, 56});
  for (const auto& pts : LinePoints()) ExpectPoint(pts.back(), 50, 50);
  // A second window in the same run.
  Window({5, 5}, {15, 15});
  const auto lines = LinePoints();
  ASSERT_EQ(lines.size(), 2u);
  ExpectPoint(lines.back()[0], 10, 10);
}

}  // namespace
