// The editing grid of a label sequence as a user works it: clicks on the
// style and variant columns, start values typed into column 2, and what the
// grid shows afterwards (texts, colours, the active cell).
#include "slope/frames/labelgrid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "slope/frames/labelsequence.h"
#include "slope/widgets/spreadsheet.h"

namespace {

constexpr COLORREF kRed = RGB(208, 0, 0), kBlue = RGB(0, 0, 208);

struct GridFixture {
  CSpreadSheet6 grid;
  CLabelSequence seq;
  CLabelSequenceGrid labels{grid, &seq};
  GridFixture() { labels.Refresh(true); }
  std::string Cell(int col, int row) const { return grid.GetText(col, row).str(); }
  // Where "●" stands (0: nowhere, -1: more than once).
  int MarkedRow() const {
    int found = 0;
    for (int r = 1; r <= 3; ++r)
      if (Cell(1, r) == "●") found = found ? -1 : r;
    return found;
  }
};

TEST(LabelSequenceGrid, ANewSequenceShowsItsDefaults) {
  GridFixture f;
  EXPECT_EQ(f.grid.GetMaxRows(), 3);
  EXPECT_EQ(f.grid.GetMaxCols(), 3);
  EXPECT_EQ(f.Cell(0, 0), "項目名");
  EXPECT_EQ(f.MarkedRow(), 1);
  const std::vector<std::pair<std::pair<int, int>, std::string>> cells = {
      {{2, 1}, "1"}, {{2, 2}, "A"}, {{2, 3}, "い"}, {{3, 1}, "-"}, {{3, 2}, "大文字"}, {{3, 3}, "ひらがな"}};
  for (const auto& [at, text] : cells) EXPECT_EQ(f.Cell(at.first, at.second), text) << at.first << "," << at.second;
  EXPECT_EQ(f.grid.GetForeColor(3, 2), kBlue);
  EXPECT_EQ(f.grid.GetForeColor(3, 3), kBlue);
  // Only the start values can be typed in.
  EXPECT_FALSE(f.grid.UserEditCell(1, 2, "●"));
  EXPECT_FALSE(f.grid.UserEditCell(3, 2, "x"));
  EXPECT_TRUE(f.grid.UserEditCell(2, 2, "C"));
}

// Each click, from a new sequence: the style and variants it leaves and
// what column 3 shows in rows 2 and 3.
TEST(LabelSequenceGrid, ClicksChooseTheStyleAndToggleTheVariants) {
  struct Case {
    std::vector<std::pair<int, int>> clicks;  // (col, row)
    int style, lower, kata;
    const char* row2;
    COLORREF color2;
    const char* row3;
    COLORREF color3;
  };
  const Case cases[] = {
      {{{1, 2}}, 2, 0, 0, "大文字", kBlue, "ひらがな", kBlue},
      {{{1, 3}}, 3, 0, 0, "大文字", kBlue, "ひらがな", kBlue},
      {{{1, 3}, {1, 1}}, 1, 0, 0, "大文字", kBlue, "ひらがな", kBlue},
      {{{3, 2}}, 1, 1, 0, "小文字", kRed, "ひらがな", kBlue},
      {{{3, 2}, {3, 2}}, 1, 0, 0, "大文字", kBlue, "ひらがな", kBlue},
      {{{3, 3}}, 1, 0, 1, "大文字", kBlue, "カタカナ", kRed},
      {{{1, 2}, {3, 3}, {3, 2}}, 2, 1, 1, "小文字", kRed, "カタカナ", kRed},
      // Clicks elsewhere change nothing: a start value, the numbers'
      // variant, the titles.
      {{{2, 1}, {3, 1}, {0, 2}, {1, 0}, {0, 0}}, 1, 0, 0, "大文字", kBlue, "ひらがな", kBlue},
  };
  for (const Case& c : cases) {
    GridFixture f;
    for (const auto& [col, row] : c.clicks) ASSERT_TRUE(f.grid.UserClick(col, row));
    SCOPED_TRACE(testing::Message() << "clicks ending at " << c.clicks.back().first << "," << c.clicks.back().second);
    EXPECT_EQ(f.seq.m_nStyle, c.style);
    EXPECT_EQ(f.seq.m_bLowerCase, c.lower);
    EXPECT_EQ(f.seq.m_bKatakana, c.kata);
    EXPECT_EQ(f.MarkedRow(), c.style);
    EXPECT_EQ(f.Cell(3, 2), c.row2);
    EXPECT_EQ(f.grid.GetForeColor(3, 2), c.color2);
    EXPECT_EQ(f.Cell(3, 3), c.row3);
    EXPECT_EQ(f.grid.GetForeColor(3, 3), c.color3);
    EXPECT_EQ(f.Cell(2, 1), "1");
    EXPECT_EQ(f.Cell(0, 0), "項目名");
  }
}

// Filling the grid again leaves the active cell where the user put it.
TEST(LabelSequenceGrid, TheActiveCellStaysWhereItWas) {
  GridFixture f;
  ASSERT_TRUE(f.grid.UserClick(3, 3));
  EXPECT_EQ(f.grid.GetActiveCol(), 3);
  EXPECT_EQ(f.grid.GetActiveRow(), 3);
  f.grid.SetActiveCell(2, 2);
  f.labels.Refresh(true);
  EXPECT_EQ(f.grid.GetActiveCol(), 2);
  EXPECT_EQ(f.grid.GetActiveRow(), 2);
}

// Typed start values are stored as typed (blanks at both ends removed),
// unchecked; the grid is not filled again until the owner asks.
TEST(LabelSequenceGrid, TypedStartValuesAreStoredUnchecked) {
  struct Case {
    int row;
    const char* typed;
    int number;
    const char* letter;
    const char* kana;
  };
  const Case cases[] = {
      {1, " 12 ", 12, "A", "い"}, {1, "x7", 0, "A", "い"}, {1, "007", 7, "A", "い"},
      {2, " b2 ", 1, "b2", "い"}, {2, "9", 1, "9", "い"},  {3, "ア", 1, "A", "ア"},
      {3, "か", 1, "A", "か"},    {3, "漢", 1, "A", "漢"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    GridFixture f;
    ASSERT_TRUE(f.grid.UserEditCell(2, c.row, c.typed));
    EXPECT_EQ(f.seq.m_nStartNumber, c.number);
    EXPECT_EQ(f.seq.m_strStartLetter.str(), c.letter);
    EXPECT_EQ(f.seq.m_strStartIroha.str(), c.kana);
    EXPECT_EQ(f.Cell(2, c.row), c.typed) << "the cell keeps the typed text";
  }
}

// The owner normalises when it takes the sequence over: a refresh with
// normalising shows the repaired values, one without shows them as stored.
TEST(LabelSequenceGrid, RefreshNormalisesOnlyWhenAsked) {
  GridFixture f;
  f.seq.m_strStartLetter = "b2";
  f.seq.m_strStartIroha = "漢";
  f.seq.m_nStyle = 7;
  f.labels.Refresh(false);
  EXPECT_EQ(f.Cell(2, 2), "b2");
  EXPECT_EQ(f.Cell(2, 3), "漢");
  EXPECT_EQ(f.MarkedRow(), 0) << "no style row is marked for style 7";
  f.labels.Refresh(true);
  EXPECT_EQ(f.Cell(2, 2), "B2");
  EXPECT_EQ(f.Cell(2, 3), "い");
  EXPECT_EQ(f.MarkedRow(), 1);
}

// A user's whole choice, through the grid only, then the labels it gives.
TEST(LabelSequenceGrid, ChoicesMadeInTheGridGiveTheLabels) {
  struct Case {
    std::vector<std::pair<int, int>> clicks;
    int row;
    const char* start;
    std::vector<std::string> labels;  // items 0, 1, 2 with the variant
  };
  const Case cases[] = {
      {{{1, 3}, {3, 3}}, 3, "あ", {"ア", "サ", "キ"}},
      {{{1, 3}}, 3, "ア", {"あ", "さ", "き"}},
      {{{1, 2}, {3, 2}}, 2, "y", {"y", "z", "aa"}},
      {{}, 1, "10", {"10", "11", "12"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    GridFixture f;
    for (const auto& [col, row] : c.clicks) ASSERT_TRUE(f.grid.UserClick(col, row));
    ASSERT_TRUE(f.grid.UserEditCell(2, c.row, c.start));
    f.seq.Normalize();
    for (int n = 0; n < 3; ++n) EXPECT_EQ(f.seq.GetLabel(n, true).str(), c.labels[size_t(n)]) << n;
  }
}

// The grid object may get its sequence later, and lets go of the grid's
// events when it goes.
TEST(LabelSequenceGrid, SequenceSetLaterAndEventsReleased) {
  CSpreadSheet6 grid;
  CLabelSequence seq;
  {
    CLabelSequenceGrid labels(grid, nullptr);
    EXPECT_EQ(grid.Events(), &labels);
    ASSERT_TRUE(grid.UserClick(1, 2)) << "no sequence yet: the click changes nothing";
    labels.SetSequence(&seq);
    ASSERT_TRUE(grid.UserClick(1, 2));
    EXPECT_EQ(seq.m_nStyle, 2);
    EXPECT_EQ(grid.GetText(1, 2).str(), "●");
  }
  EXPECT_EQ(grid.Events(), nullptr);
  ASSERT_TRUE(grid.UserClick(1, 3));
  EXPECT_EQ(seq.m_nStyle, 2);
}

}  // namespace
