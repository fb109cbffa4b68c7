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

// Pasting takes a cell's text only where typing could have put it: locked,
// read-only and owner-drawn cells, a choice outside its items, a number
// outside its range or no number at all leave the cell as it was.
TEST(GridCtrl, PasteWritesOnlyWhatACellCouldTake) {
  CGridCtrl g;
  struct Changes : IGridEvents {
    std::vector<std::string> seen;
    void OnGridChange(int col, int row) override { seen.push_back(std::to_string(col) + "/" + std::to_string(row)); }
  } events;
  g.SetEvents(&events);
  g.SetMaxCols(5);
  g.SetMaxRows(3);
  for (int c = 1; c <= 5; ++c) g.SetText(c, 1, "old");
  g.SetLock(2, 1, true);
  g.SetCellItems(3, 1, {"切り上げ", "四捨五入"});
  g.SetCellNumber(4, -1, 2, 0.0, 10.0);  // the whole column
  g.SetColKind(5, CGridCtrl::CELL_READONLY);
  struct {
    const char* pasted;
    const char* expected[5];
  } const cases[] = {
      {"a\tb\t四捨五入\t1.234\te", {"a", "old", "四捨五入", "1.23", "old"}},
      {"a\tb\t四捨\t11\te", {"a", "old", "old", "old", "old"}},
      {"x\ty\tz\tabc", {"x", "old", "old", "old", "old"}},
      {"\t\t\t \t", {"", "old", "old", "", "old"}},  // an empty number cell is no number
  };
  for (const auto& k : cases) {
    for (int c = 1; c <= 5; ++c)
      if (c != 2) g.SetText(c, 1, "old");
    g.SetActiveCell(1, 1);
    g.ClearBlock();
    int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
    ASSERT_TRUE(g.PasteText(k.pasted, c1, r1, c2, r2));
    EXPECT_EQ(c1, 1);
    for (int c = 1; c <= 5; ++c) EXPECT_EQ(g.GetText(c, 1), CString(k.expected[c - 1])) << k.pasted << " column " << c;
  }
  EXPECT_EQ(events.seen.front(), "1/1");
  // Lines become rows from the block's corner on; what lies outside the grid is left out.
  g.SelectBlock(4, 2, 5, 3);
  int c1, r1, c2, r2;
  ASSERT_TRUE(g.PasteText("1\t2\t3\r\n4\n5\n", c1, r1, c2, r2));
  EXPECT_EQ(g.GetText(4, 2), CString("1.00"));
  EXPECT_EQ(g.GetText(5, 2), CString());  // read-only
  EXPECT_EQ(g.GetText(4, 3), CString("4.00"));
  EXPECT_EQ(r2, 3);
}

TEST(GridCtrl, CopyAndCutTheBlockAsTabSeparatedText) {
  CGridCtrl g;
  g.SetMaxCols(3);
  g.SetMaxRows(2);
  const char* texts[2][3] = {{"a", "b", "c"}, {"d", "e", "f"}};
  for (int r = 1; r <= 2; ++r)
    for (int c = 1; c <= 3; ++c) g.SetText(c, r, texts[r - 1][c - 1]);
  g.SetLock(2, 2, true);
  g.SetActiveCell(3, 2);
  EXPECT_EQ(g.CopyText(), CString("f\r\n"));
  g.SelectBlock(2, 1, 3, 2);
  EXPECT_EQ(g.CopyText(), CString("b\tc\r\ne\tf\r\n"));
  EXPECT_EQ(g.CutText(), CString("b\tc\r\ne\tf\r\n"));
  EXPECT_EQ(g.GetText(2, 1), CString());
  EXPECT_EQ(g.GetText(2, 2), CString("e"));  // locked
  EXPECT_EQ(g.GetText(1, 1), CString("a"));
}

TEST(GridCtrl, TitlesByTheControlsNumbersAndTheirClicks) {
  CGridCtrl g;
  struct Clicks : IGridEvents {
    std::vector<std::string> seen;
    void OnGridClick(int col, int row) override { seen.push_back("click " + std::to_string(col) + "/" + std::to_string(row)); }
    void OnGridRightClick(int type, int col, int row, int, int) override {
      seen.push_back("right " + std::to_string(type) + " " + std::to_string(col) + "/" + std::to_string(row));
    }
    void OnGridKeyDown(int key, int shift) override { seen.push_back("key " + std::to_string(key) + " " + std::to_string(shift)); }
    void OnGridTopLeftChange(int l0, int t0, int l1, int t1) override {
      seen.push_back("scroll " + std::to_string(l0) + "/" + std::to_string(t0) + " " + std::to_string(l1) + "/" + std::to_string(t1));
    }
  } events;
  g.SetEvents(&events);
  g.SetMaxCols(3);
  g.SetMaxRows(4);
  g.SetText(-1000, -1000, "段＼列");
  g.SetText(2, -999, "m");
  g.SetText(-1000, 2, "3");
  EXPECT_EQ(g.GetText(0, 0), CString("段＼列"));
  EXPECT_EQ(g.GetText(2, -999), CString("m"));
  EXPECT_EQ(g.GetText(0, 2), CString("3"));
  g.SetCellKind(2, 2, CGridCtrl::CELL_CHECK);
  g.SetText(2, 2, "0");
  EXPECT_TRUE(g.UserClick(0, 0));
  EXPECT_TRUE(g.UserClick(-1000, 3));
  EXPECT_TRUE(g.UserClick(2, 2));
  EXPECT_EQ(g.GetText(2, 2), CString("1"));  // a check cell toggles before the click is told
  EXPECT_FALSE(g.UserClick(4, 1));
  EXPECT_TRUE(g.UserRightClick(3, 4, 10, 10));
  g.UserKeyDown(46);
  g.UserScrollTo(2, 3);
  g.UserScrollTo(2, 3);  // no change, no event
  g.SetLeftCol(3);       // the dialog scrolls: no event
  EXPECT_EQ(g.GetLeftCol(), 3);
  EXPECT_EQ(events.seen, (std::vector<std::string>{"click 0/0", "click 0/3", "click 2/2", "right 0 3/4", "key 46 0",
                                                    "scroll 1/1 2/3"}));
  // Hidden rows and columns, a locked check cell takes no click.
  g.SetLock(2, 2, true);
  EXPECT_FALSE(g.UserClickCheck(2, 2));
  g.SetRowHidden(-1000, true);
  EXPECT_TRUE(g.IsRowHidden(0));
}

// A button cell: a click is told as event 3 with the text left as it was
// (the dialog decides); it is not typed into but takes pasted text; a
// character typed is told as it is.
TEST(GridCtrl, ButtonCellsAndTypedCharacters) {
  CGridCtrl g;
  struct Events : IGridEvents {
    std::vector<std::string> seen;
    void OnGridCheckClicked(int col, int row) override { seen.push_back("button " + std::to_string(col) + "/" + std::to_string(row)); }
    void OnGridClick(int col, int row) override { seen.push_back("click " + std::to_string(col) + "/" + std::to_string(row)); }
    bool OnGridKeyPress(int ch) override {
      seen.push_back("press " + std::to_string(ch));
      return ch == 'r';
    }
    void OnGridChange(int col, int row) override { seen.push_back("change " + std::to_string(col) + "/" + std::to_string(row)); }
  } events;
  g.SetEvents(&events);
  g.SetMaxCols(2);
  g.SetMaxRows(2);
  g.SetColKind(2, CGridCtrl::CELL_BUTTON);
  g.SetText(2, 1, "2");
  EXPECT_TRUE(g.UserClick(2, 1));
  EXPECT_EQ(g.GetText(2, 1), CString("2"));
  EXPECT_EQ(g.GetCurrentCol(), 2);
  EXPECT_FALSE(g.UserEditCell(2, 2, "1"));
  int c1, r1, c2, r2;
  g.SetActiveCell(2, 2);
  EXPECT_TRUE(g.PasteText("7", c1, r1, c2, r2));
  EXPECT_EQ(g.GetText(2, 2), CString("7"));
  g.SetLock(2, 1, true);  // a locked button cell is only clicked
  EXPECT_TRUE(g.UserClick(2, 1));
  EXPECT_TRUE(g.UserKeyPress('r'));
  EXPECT_FALSE(g.UserKeyPress('x'));
  EXPECT_EQ(events.seen, (std::vector<std::string>{"button 2/1", "click 2/1", "change 2/2", "click 2/1", "press 114", "press 120"}));
}

}  // namespace
