// New strokes take the line type, layer and scale of the view they are drawn
// in.  The view's current values are set only the way the program sets them
// (the tool bar's messages to the view: current line type, active layer, the
// drawing's scale); the commands then read them back from the view.
#include <gtest/gtest.h>

#include "commands/vuxsub4.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/size.h"
#include "interfaces/vuxsub2/widgets/sizeinput.h"
#include "tests/support/fake_view.h"

using testsupport::CommandBench;
using testsupport::FakeView;

namespace {

class DrawingValues : public ::testing::Test {
 protected:
  void SetUp() override {
    AttachVuxsub4();
    view.Paint();
  }
  // The tool bar's choice: line type number (1-based), layer, scale.
  void ChooseInBars(int lineTypeNumber, int layer, int scale) {
    view.SetCurLType(lineTypeNumber);
    view.SetActiveLayer(layer);
    view.SetScale(scale);
  }
  void DrawLine(double x1, double y1, double x2, double y2) {
    bench.Choose(1);
    view.Click(x1, y1);
    view.Click(x2, y2);
    bench.Pump();
    bench.Choose(1);  // chosen again: ends it
    bench.Pump();
  }
  void ExpectValues(int i, int lineType, int layer, int scale) {
    ASSERT_LT(i, view.StrokeCount());
    CStroke* s = view.StrokeAt(i);
    EXPECT_EQ(s->GetProperty(PROP_LTYPE), lineType);
    EXPECT_EQ(s->GetProperty(PROP_LAYER), layer);
    EXPECT_EQ(s->GetProperty(PROP_SCALE), scale);
  }

  CommandBench bench;
  FakeView& view = bench.view;
};

TEST_F(DrawingValues, ALineTakesTheViewsValuesAndFollowsTheirChange) {
  ChooseInBars(3, 3, 250);
  DrawLine(100, 100, 200, 100);
  ExpectValues(0, 2, 3, 250);
  // Another choice in the bars: the next line takes it.
  ChooseInBars(2, 6, 500);
  DrawLine(100, 150, 200, 150);
  ExpectValues(1, 1, 6, 500);
  ExpectValues(0, 2, 3, 250);
}

TEST_F(DrawingValues, BeforeALineTypeIsChosenTheFirstIsTaken) {
  view.SetActiveLayer(4);
  DrawLine(100, 100, 200, 100);
  ExpectValues(0, 0, 4, 1);
}

TEST_F(DrawingValues, ADimensionReadsTheViewsScale) {
  ChooseInBars(3, 3, 250);
  bench.Choose(41);
  view.Click(100, 100);
  view.Click(160, 100);
  view.Click(130, 120);
  view.Enter();
  bench.Pump();
  ASSERT_EQ(view.StrokeCount(), 1);
  ExpectValues(0, 2, 3, 250);
  auto* d = dynamic_cast<CSizeObj*>(view.StrokeAt(0));
  ASSERT_NE(d, nullptr);
  // 60 mm of paper at 1:250 are 15 000 mm.
  EXPECT_EQ(d->GetText()->GetString(), CString("15000"));
}

TEST_F(DrawingValues, ATypedRealLengthIsTakenAtTheScaleTheLineWasDrawnAt) {
  ChooseInBars(1, 0, 250);
  DrawLine(100, 100, 200, 100);
  bench.Choose(55);
  view.Click(190, 101);
  CSizeInput1* input = view.Holder().GetCurrent() ? view.Holder().GetCurrent()->m_pSizeInput : nullptr;
  ASSERT_NE(input, nullptr);
  EXPECT_EQ(input->GetDlgItemText(CSizeInput1::IDC_VALUE), CString("25000")) << "100 mm at 1:250";
  ASSERT_TRUE(input->UserSelect(CSizeInput1::IDC_UNIT, 0));
  ASSERT_TRUE(input->UserSetText(CSizeInput1::IDC_VALUE, "10000"));  // 10 m real are 40 mm at 1:250
  ASSERT_TRUE(input->UserPress(IDOK));
  bench.Pump();
  ASSERT_EQ(view.StrokeCount(), 1);
  auto* line = dynamic_cast<CLine*>(view.StrokeAt(0));
  ASSERT_NE(line, nullptr);
  ASSERT_EQ(line->GetSize(), 2);
  EXPECT_NEAR(line->GetPt(0)->x, 100, 1e-9);
  EXPECT_NEAR(line->GetPt(1)->x, 140, 1e-9);
  EXPECT_NEAR(line->GetPt(1)->y, 100, 1e-9);
}

}  // namespace
