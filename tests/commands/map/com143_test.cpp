// Command 143 (placing a sheet) driven as after the paper dialog's
// "クリックして設定": the sheet is handed over, the command chosen, then the
// user moves, clicks, presses Enter or Esc.
#include <gtest/gtest.h>

#include <memory>

#include "commands/map/com143.h"
#include "commands/vuxsub4.h"
#include "interfaces/vuxsub2/base/paper.h"
#include "tests/support/fake_view.h"

using testsupport::CommandBench;

namespace {

class Com143 : public ::testing::Test {
 protected:
  void SetUp() override {
    AttachVuxsub4();
    bench.view.activePaper = &sheet;
    CCom143::SetParam(&sheet);
    bench.Choose(143);
    ASSERT_NE(Command(), nullptr);
  }
  void TearDown() override { CCom143::SetParam(nullptr); }
  CCom143* Command() { return dynamic_cast<CCom143*>(bench.view.Holder().GetCurrent()); }
  CPaperSpec sheet{420.0, 297.0, 10.0, 3, CString("A3"), 5.0, 7.0};
  CommandBench bench{800, 600};
};

TEST_F(Com143, OutlineFollowsTheCursorAndEnterPlacesTheSheetThere) {
  bench.view.Move(50, 40);
  bench.view.Move(100, 80);
  // The outline's (0, 0) corner is at the cursor: its edges are lit there,
  // the old place is clear again.
  EXPECT_TRUE(bench.view.Lit(300, 80));    // bottom edge
  EXPECT_TRUE(bench.view.Lit(100, 200));   // left edge
  EXPECT_FALSE(bench.view.Lit(50, 200));   // left edge of the first place, erased
  EXPECT_FALSE(bench.view.Lit(200, 200));  // inside
  bench.view.Enter();
  bench.Pump();
  EXPECT_DOUBLE_EQ(sheet.GetX(), 100.0);
  EXPECT_DOUBLE_EQ(sheet.GetY(), 80.0);
  EXPECT_FALSE(Command()->IsPlacing());
  EXPECT_GT(bench.view.invalidations, 0);
  // Later input does nothing to the sheet.
  bench.view.Click(10, 10);
  bench.view.Enter();
  EXPECT_DOUBLE_EQ(sheet.GetX(), 100.0);
  EXPECT_DOUBLE_EQ(sheet.GetY(), 80.0);
}

TEST_F(Com143, AClickPlacesTheSheetAtTheClick) {
  bench.view.Click(60, 30);
  bench.Pump();
  EXPECT_DOUBLE_EQ(sheet.GetX(), 60.0);
  EXPECT_DOUBLE_EQ(sheet.GetY(), 30.0);
}

TEST_F(Com143, EscapeLeavesTheSheetAndWipesTheOutline) {
  bench.view.Move(100, 80);
  EXPECT_GT(bench.view.LitPixelCount(), 0);
  bench.view.Escape();
  bench.Pump();
  EXPECT_DOUBLE_EQ(sheet.GetX(), 5.0);
  EXPECT_DOUBLE_EQ(sheet.GetY(), 7.0);
  EXPECT_EQ(bench.view.LitPixelCount(), 0);
  EXPECT_EQ(bench.view.Holder().GetCurrent(), nullptr);
}

TEST_F(Com143, EnterBeforeTheCursorMovedDoesNotMoveTheSheet) {
  bench.view.Enter();
  bench.Pump();
  EXPECT_DOUBLE_EQ(sheet.GetX(), 5.0);
  EXPECT_DOUBLE_EQ(sheet.GetY(), 7.0);
  ASSERT_NE(Command(), nullptr);
  EXPECT_TRUE(Command()->IsPlacing());
}

TEST(Com143NoSheet, WithoutAHandedOverSheetNothingHappens) {
  AttachVuxsub4();
  CommandBench bench;
  CCom143::SetParam(nullptr);
  bench.Choose(143);
  auto* command = dynamic_cast<CCom143*>(bench.view.Holder().GetCurrent());
  ASSERT_NE(command, nullptr);
  EXPECT_FALSE(command->IsPlacing());
  bench.view.Move(100, 80);
  bench.view.Click(100, 80);
  EXPECT_EQ(bench.view.LitPixelCount(), 0);
}

}  // namespace

namespace {

// The sheet handed over belongs to a drawing that is closed before the
// command starts: nothing keeps a pointer to it, and the command places the
// active sheet of the view it runs in (run under the sanitizers too).
TEST(Com143Drawings, TheSheetOfTheViewIsPlacedNotOneOfAClosedDrawing) {
  AttachVuxsub4();
  {
    auto closed = std::make_unique<CPaperSpec>(594.0, 420.0, 10.0, 2, CString("A2"), 0.0, 0.0);
    CCom143::SetParam(closed.get());
  }
  CommandBench bench{800, 600};
  CPaperSpec own{297.0, 210.0, 10.0, 4, CString("A4"), 1.0, 2.0};
  bench.view.activePaper = &own;
  bench.Choose(143);
  bench.view.Move(100, 80);
  // The outline has the size of the view's own sheet: its right edge at
  // 100 + 297, not at 100 + 594.
  EXPECT_TRUE(bench.view.Lit(397, 150));
  EXPECT_FALSE(bench.view.Lit(694, 150));
  bench.view.Click(60, 30);
  bench.Pump();
  EXPECT_DOUBLE_EQ(own.GetX(), 60.0);
  EXPECT_DOUBLE_EQ(own.GetY(), 30.0);
  CCom143::SetParam(nullptr);
}

}  // namespace
