// Command 1 (single line) driven the way a user draws: choose it, click in
// paper coordinates, then look at the store and at the picture.
#include <gtest/gtest.h>

#include "commands/line/com01.h"
#include "commands/vuxsub4.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "tests/support/fake_view.h"

using testsupport::CommandBench;

namespace {

class Com01 : public ::testing::Test {
 protected:
  void SetUp() override {
    AttachVuxsub4();
    bench.Choose(1);
    ASSERT_NE(bench.view.Holder().GetCurrent(), nullptr);
  }
  CommandBench bench;
};

TEST_F(Com01, TwoClicksGiveOneLineWithThoseEnds) {
  EXPECT_EQ(bench.frame.Guide(), CString("直線の開始位置を指定してください。"));
  bench.view.Click(100, 100);
  EXPECT_EQ(bench.view.StrokeCount(), 0);
  EXPECT_EQ(bench.frame.Guide(), CString("直線の終了位置を指定してください。"));
  bench.view.Click(300, 200);
  bench.Pump();
  ASSERT_EQ(bench.view.StrokeCount(), 1);
  CLine* line = bench.view.LineAt(0);
  ASSERT_NE(line, nullptr);
  ASSERT_EQ(line->GetSize(), 2);
  EXPECT_DOUBLE_EQ(line->GetPt(0)->x, 100.0);
  EXPECT_DOUBLE_EQ(line->GetPt(0)->y, 100.0);
  EXPECT_DOUBLE_EQ(line->GetPt(1)->x, 300.0);
  EXPECT_DOUBLE_EQ(line->GetPt(1)->y, 200.0);
  // The command stays for the next line and asks for its start again.
  EXPECT_NE(bench.view.Holder().GetCurrent(), nullptr);
  EXPECT_EQ(bench.frame.Guide(), CString("直線の開始位置を指定してください。"));
}

}  // namespace
