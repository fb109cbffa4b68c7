/*
 * Checks the texts that figures, blocks and groups give for their sides, half perimeters, areas
 * and numbers. The checks climb from the rounding of one value, through the columns of a single
 * figure, to number labels and then the sums over blocks and joined groups. No test changes a
 * setting, so the expected decimals hold only for the defaults that the fixture starts from.
 */
#include <gtest/gtest.h>

#include <string>

#include "area_fixtures.h"

namespace {

using AreaTextTest = SlopeAreaTest;

// Columns 0 to 2 are the sides, 3 the half perimeter and 4 the area; a nonzero bracketed reads the
// Kakko values instead.
std::string Text(const CTriangle& t, int column, int bracketed = 0) { return t.GetText(column, bracketed).str(); }

TEST_F(AreaTextTest, MarumeToStrRoundsToTheFewerDigitsAndPrintsTheDisplayDigits) {
  struct Case {
    double value;
    int display, rounding, mode, five;
    const char* text;
  };
  // The value is rounded first, then padded with zeros to the display digits: 12.3456 becomes
  // 12.35 and prints as 12.350.
  const Case cases[] = {
      {12.3456, 3, 2, 1, 0, "12.350"},  // display 3, effective 2
      {12.3456, 2, 3, 1, 0, "12.35"},   // the smaller of the two rounds
      {12.341, 2, 2, 0, 0, "12.35"},    // up
      {12.349, 2, 2, 2, 0, "12.34"},    // down
      {1.1, 3, 2, 0, 0, "1.100"},       // no digit from binary noise
      {12.32, 2, 2, 0, 1, "12.35"},     // five units of the last decimal
      {7.0, 0, 0, 1, 0, "7"},
  };
  for (const Case& c : cases) {
    CString out;
    EXPECT_EQ(MarumeToStr(&out, c.value, c.display, c.rounding, c.mode, c.five)->str(), c.text) << c.value;
  }
}

TEST_F(AreaTextTest, TriangleTextsWithTheDefaults) {
  const CTriangle t(3, 4, 5);
  EXPECT_EQ(Text(t, 0), "3.000");
  EXPECT_EQ(Text(t, 1), "4.000");
  EXPECT_EQ(Text(t, 2), "5.000");
  EXPECT_EQ(Text(t, 3), "6.0000");
  EXPECT_EQ(Text(t, 4), "6.00");
  EXPECT_EQ(Text(t, 5), "");
  EXPECT_EQ(Text(t, -1), "");
  EXPECT_DOUBLE_EQ(t.GetValue(4, 0), 6.0);

  // 1.1 has no exact binary form, so rounding up must not turn it into 1.110.
  const CTriangle decimal(1.1, 1.1, 1.1);
  EXPECT_EQ(Text(decimal, 0), "1.100");

  // Sides that are not round are rounded (up, two decimals) before the
  // area: Heron's formula on 3.01, 4.01 and 5.01 gives 6.03504…, which
  // rounds up to 6.04; on the sides as they are it would give 6.0035… (6.01).
  const CTriangle uneven(3.001, 4.001, 5.001);
  EXPECT_EQ(Text(uneven, 0), "3.010");
  EXPECT_EQ(Text(uneven, 4), "6.04");
}

TEST_F(AreaTextTest, TrapezoidHasNoHalfPerimeter) {
  CTriangle t(2, 3, 4);
  // With SD at 1, A and C are the parallel sides and B the height: (2 + 4) / 2 * 3 = 9.
  t.SD = 1;
  EXPECT_EQ(Text(t, 3), "");
  EXPECT_EQ(Text(t, 4), "9.00");
}

TEST_F(AreaTextTest, MissingSidesAndImpossibleTrianglesGiveNoArea) {
  CTriangle open(3, -1, 5);
  EXPECT_EQ(Text(open, 3), "");
  EXPECT_EQ(Text(open, 4), "");
  EXPECT_EQ(open.GetValue(4, 0), 0.0);

  // 1 + 1 is shorter than 3, so Heron's product is negative and only the half perimeter, 5 / 2,
  // can be printed.
  const CTriangle impossible(1, 1, 3);
  EXPECT_EQ(Text(impossible, 3), "2.5000");
  EXPECT_EQ(Text(impossible, 4), "");

  // Bracketed values: none set, then set.
  CTriangle t(3, 4, 5);
  EXPECT_EQ(Text(t, 4, 1), "");
  t.KakkoA = 6;
  t.KakkoB = 8;
  t.KakkoC = 10;
  EXPECT_EQ(Text(t, 0, 1), "6.00");
  // Heron on the bracketed sides: sqrt(12 * 6 * 4 * 2) = 24.
  EXPECT_EQ(Text(t, 4, 1), "24.00");
}

TEST_F(AreaTextTest, NumberTexts) {
  CTriangleBlock b;
  EXPECT_EQ(b.GetNumberText(7).str(), "7");
  b.m_NumMojiCode = 1;
  EXPECT_EQ(b.GetNumberText(1).str(), "ａ");
  EXPECT_EQ(b.GetNumberText(26).str(), "ｚ");
  EXPECT_EQ(b.GetNumberText(27).str(), "ａ");
  b.m_NumMojiCode = 2;
  EXPECT_EQ(b.GetNumberText(1).str(), "イ");
  EXPECT_EQ(b.GetNumberText(48).str(), "ン");
  EXPECT_EQ(b.GetNumberText(49).str(), "イ");
  // The 48 signs repeat in both directions, so 0 falls on the last one.
  EXPECT_EQ(b.GetNumberText(0).str(), "ン");
  b.m_NumMojiCode = 3;
  EXPECT_EQ(b.GetNumberText(1).str(), "");
}

TEST_F(AreaTextTest, TotalsAndGroupAreaText) {
  CBlockArray site;
  auto* b0 = new CTriangleBlock("1");
  Add(*b0, 3, 4, 5);
  Add(*b0, 3, -1, 5);  // no area, adds 0
  site.AddBlock(b0);
  auto* b1 = new CTriangleBlock("2");
  CTriangle* t = Add(*b1, 2, 3, 4, 0, 2, 1);
  t->KakkoA = 1;
  t->KakkoB = 1;
  t->KakkoC = 1;
  site.AddBlock(b1);

  EXPECT_DOUBLE_EQ(b0->GetTotalArea(0), 6.0);
  EXPECT_EQ(b0->GetTotalAreaText(0).str(), "6.00");
  EXPECT_EQ(b1->GetTotalAreaText(1).str(), "1.00");
  EXPECT_EQ(site.GetGroupAreaText(0).str(), "面積: 6.00");
  EXPECT_EQ(site.GetGroupAreaText(1).str(), "面積: 9.00 (1.00)");

  // Both blocks now share group 0, so asking through either index sums them: 6 + 9 = 15, with
  // brackets from the second block alone.
  b0->m_Group = 0;
  b1->m_Group = 0;
  EXPECT_EQ(site.GetGroupAreaText(1).str(), "面積: 15.00 (1.00)");
  // Index 2 is past the last block and gives an empty text.
  EXPECT_EQ(site.GetGroupAreaText(2).str(), "");
}

}  // namespace
