// The dialogs' spreadsheet grid without a widget.
#include <gtest/gtest.h>

#include "interfaces/win/gridctrl.h"

namespace {

struct Recorder : IGridEvents {
  std::vector<std::string> seen;
  int cancelFromCol = 99;
  void OnGridCheckClicked(int col, int row) override { seen.push_back("check " + Cell(col, row)); }
  void OnGridLeaveCell(int col, int row, int newCol, int newRow, bool& cancel) override {
    seen.push_back("leave " + Cell(col, row) + " " + Cell(newCol, newRow));
    cancel = newCol >= cancelFromCol;
  }
  void OnGridDblClick(int col, int row) override { seen.push_back("dbl " + Cell(col, row)); }
  void OnGridBlockSelected(int c1, int r1, int c2, int r2) override {
    seen.push_back("block " + Cell(c1, r1) + " " + Cell(c2, r2));
  }
  static std::string Cell(int c, int r) { return std::to_string(c) + "/" + std::to_string(r); }
};

TEST(GridCtrl, AnEmptyGridAnswersWithoutCells) {
  CGridCtrl g;
  EXPECT_EQ(g.GetMaxCols(), 0);
  EXPECT_EQ(g.GetColWidth(0), 5.0);
  EXPECT_EQ(g.GetText(0, 0), CString());
  EXPECT_EQ(g.GetText(3, 3), CString());
  EXPECT_FALSE(g.UserMoveTo(1, 1));
  int c1, r1, c2, r2;
  EXPECT_FALSE(g.GetSelectedBlock(c1, r1, c2, r2));
}

TEST(GridCtrl, UserInputRaisesTheEventsInOrder) {
  CGridCtrl g;
  Recorder events;
  events.cancelFromCol = 4;
  g.SetEvents(&events);
  g.SetMaxCols(4);
  g.SetMaxRows(5);
  g.SetColKind(2, CGridCtrl::CELL_CHECK);
  g.SetColKind(3, CGridCtrl::CELL_READONLY);
  g.SetText(2, 3, "0");
  EXPECT_TRUE(g.UserClickCheck(2, 3));
  EXPECT_EQ(g.GetText(2, 3), CString("1"));
  EXPECT_FALSE(g.UserMoveTo(4, 1));  // the dialog refuses the column
  EXPECT_EQ(g.GetCurrentCol(), 2);
  EXPECT_FALSE(g.UserEditCell(3, 1, "x"));  // cannot be typed in
  EXPECT_FALSE(g.UserClickCheck(1, 1));     // no check cell
  EXPECT_TRUE(g.UserSelectBlock(3, 4, 1, 2));  // corners in any order
  int c1, r1, c2, r2;
  ASSERT_TRUE(g.GetSelectedBlock(c1, r1, c2, r2));
  EXPECT_EQ(c1, 1);
  EXPECT_EQ(r1, 2);
  EXPECT_EQ(c2, 3);
  EXPECT_EQ(r2, 4);
  EXPECT_TRUE(g.UserDoubleClick(1, 5));
  EXPECT_EQ(events.seen, (std::vector<std::string>{"leave 1/1 2/3", "check 2/3", "leave 2/3 4/1", "block 1/2 3/4",
                                                    "dbl 1/5"}));
}

}  // namespace
