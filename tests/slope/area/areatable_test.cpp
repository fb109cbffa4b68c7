// The area table as strokes: fixed layouts against coordinates worked out
// by hand from the row height 6, column width 20 and text size 2.5 of the
// defaults.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "area_fixtures.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/text.h"

namespace {

// One stroke as a line of text: kind, points or text with its place, sizes
// and base point, then line type, layer and scale.
std::string Num(double v) {
  if (std::fabs(v) < 5e-10) v = 0.0;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.4g", v);
  return buf;
}

std::string Dump(const CStroke* s) {
  std::string out;
  if (const auto* l = dynamic_cast<const CLine*>(s)) {
    out = "L";
    for (int i = 0; i < l->GetSize(); ++i) out += " (" + Num(l->GetPt(i)->x) + "," + Num(l->GetPt(i)->y) + ")";
  } else if (const auto* t = dynamic_cast<const CText*>(s)) {
    out = "T '" + t->GetString().str() + "' (" + Num(t->GetOri().x) + "," + Num(t->GetOri().y) + ") h" +
          Num(t->GetHeight()) + " w" + Num(t->GetWidth()) + " b" + std::to_string(t->GetPosition());
  } else {
    out = "?";
  }
  return out + " lt" + std::to_string(s->GetProperty(PROP_LTYPE)) + " ly" + std::to_string(s->GetProperty(PROP_LAYER));
}

std::vector<std::string> Dump(const CStrokeList& list) {
  std::vector<std::string> out;
  for (const CStroke* s : list) out.push_back(Dump(s));
  return out;
}

class AreaTableTest : public SlopeAreaTest {
 protected:
  void SetUp() override { site.ApplyDefaultSettings(CCom100::Settings()); }

  CTriangleBlock& Block(const char* name, int figures = 0) {
    auto* b = new CTriangleBlock(CString(name));
    for (int i = 0; i < figures; ++i) Add(*b, 3, 4, 5);
    site.AddBlock(b);
    site.RenumberBlocks();
    return *b;
  }

  std::unique_ptr<CMyObList, void (*)(CMyObList*)> Tables() {
    return {site.MakeAreaTables(), [](CMyObList* l) {
              l->DeleteAll();
              delete l;
            }};
  }

  static std::vector<const CText*> Texts(const CStrokeList& list, const std::string& text) {
    std::vector<const CText*> out;
    for (const CStroke* s : list)
      if (const auto* t = dynamic_cast<const CText*>(s); t && t->GetString().str() == text) out.push_back(t);
    return out;
  }
  // Horizontal lines of the list at height y (both ends).
  static int LinesAt(const CStrokeList& list, double y) {
    int n = 0;
    for (const CStroke* s : list)
      if (const auto* l = dynamic_cast<const CLine*>(s))
        if (std::fabs(l->GetPt(0)->y - y) < 1e-9 && std::fabs(l->GetPt(1)->y - y) < 1e-9) ++n;
    return n;
  }

  CBlockArray site;
};

TEST_F(AreaTableTest, OneTrapezoidRowWithTheDefaults) {
  CTriangleBlock& b = Block("A");
  Add(b, 2, 3, 4, 0, 2, 1);
  auto list = Tables();
  // Titles in the middle of the columns 0.3 above the title line; values
  // right-aligned 0.6 inside the right end of their column, each followed
  // by one space for the parentheses of the bracketed column; the table
  // text line type 4 on layer 7, lines on layer 6 (outer 11, inner 2), the
  // name on layer 5.
  const std::vector<std::string> expected = {
      "L (0,0) (120,0) lt11 ly6",
      "T 'ＮＯ．' (10,-5.7) h2.5 w2.5 b14 lt4 ly7",
      "T 'Ａ(m)' (30,-5.7) h2.5 w2.5 b14 lt4 ly7",
      "T 'Ｂ(m)' (50,-5.7) h2.5 w2.5 b14 lt4 ly7",
      "T 'Ｃ(m)' (70,-5.7) h2.5 w2.5 b14 lt4 ly7",
      "T '(A+B+C)/2' (90,-5.7) h2.5 w2.5 b14 lt4 ly7",
      "T '面積(㎡)' (110,-5.7) h2.5 w2.5 b14 lt4 ly7",
      "L (0,-6) (120,-6) lt11 ly6",
      "T 'A' (0,0.6) h5 w5 b8 lt4 ly5",
      "T '1' (10,-11.7) h2.5 w2.5 b14 lt4 ly7",
      "T '2.000 ' (39.4,-11.7) h2.5 w2.5 b10 lt4 ly7",
      "T '3.000 ' (59.4,-11.7) h2.5 w2.5 b10 lt4 ly7",
      "T '4.000 ' (79.4,-11.7) h2.5 w2.5 b10 lt4 ly7",
      "T ' ' (99.4,-11.7) h2.5 w2.5 b10 lt4 ly7",
      "T '9.00 ' (119.4,-11.7) h2.5 w2.5 b10 lt4 ly7",
      "L (0,-12.3) (120,-12.3) lt2 ly6",
      "T '合計' (10,-17.7) h2.5 w2.5 b14 lt4 ly7",
      "T '9.00 ' (119.4,-17.7) h2.5 w2.5 b10 lt4 ly7",
      "L (120,-18) (0,-18) lt11 ly6",
      "L (0,-18) (0,0) lt11 ly6",
      "L (20,-18) (20,0) lt2 ly6",
      "L (40,-18) (40,0) lt2 ly6",
      "L (60,-18) (60,0) lt2 ly6",
      "L (80,-18) (80,0) lt2 ly6",
      "L (100,-18) (100,0) lt2 ly6",
      "L (120,-18) (120,0) lt11 ly6",
  };
  EXPECT_EQ(Dump(*list), expected);
  // The font of the table.
  for (const CStroke* s : *list)
    if (const auto* t = dynamic_cast<const CText*>(s)) {
      EXPECT_EQ(t->GetFontName().str(), "ＭＳ ゴシック");
      EXPECT_EQ(t->GetCharSet(), 1);
    }
  EXPECT_NEAR(list->GetMinMax().start.y, -18, 1e-9);
}

TEST_F(AreaTableTest, FiveColumnsDropTheHalfPerimeterAndWidenThePageStep) {
  site.m_CellTytle = 5;
  site.m_MaxRow = 1;
  site.m_KakkoOn2 = 0;
  CTriangleBlock& b = Block("A");
  Add(b, 3, 4, 5);
  Add(b, 3, 3, 3);
  auto list = Tables();
  // Page 1 starts 7.5 column widths to the right, its five columns end at 250.
  EXPECT_EQ(LinesAt(*list, 0.0), 2);
  const std::vector<std::string> dump = Dump(*list);
  EXPECT_EQ(dump.front(), "L (0,0) (100,0) lt11 ly6");
  EXPECT_NE(std::find(dump.begin(), dump.end(), "L (150,0) (250,0) lt11 ly6"), dump.end());
  EXPECT_TRUE(Texts(*list, "(A+B+C)/2").empty());
  EXPECT_TRUE(Texts(*list, "6.0000").empty());
  // The area right-aligned in the fifth column, without padding when the
  // bracketed columns are off.  Equilateral 3: sqrt(4.5 * 1.5^3) = 3.8971 -> 3.90 (up).
  ASSERT_EQ(Texts(*list, "6.00").size(), 1u);
  EXPECT_NEAR(Texts(*list, "6.00")[0]->GetOri().x, 99.4, 1e-9);
  ASSERT_EQ(Texts(*list, "3.90").size(), 1u);
  EXPECT_NEAR(Texts(*list, "3.90")[0]->GetOri().x, 150 + 99.4, 1e-9);
  // Six verticals on each page.
  int verticals = 0;
  for (const CStroke* s : *list)
    if (const auto* l = dynamic_cast<const CLine*>(s); l && l->GetPt(0)->x == l->GetPt(1)->x) ++verticals;
  EXPECT_EQ(verticals, 12);
  // The total 9.90 on the last page only.
  ASSERT_EQ(Texts(*list, "9.90").size(), 1u);
  EXPECT_NEAR(Texts(*list, "9.90")[0]->GetOri().x, 150 + 99.4, 1e-9);
}

TEST_F(AreaTableTest, BracketedValuesAboveOrBelowWithTheirPadding) {
  struct Case {
    int disp3;
    double plainY, bracketY;
  };
  // Row 1 has its baseline at -11.7; the raised line stands one text height (2.5) above.
  for (const Case c : {Case{0, -11.7, -9.2}, Case{1, -9.2, -11.7}}) {
    SCOPED_TRACE(c.disp3);
    site.RemoveAllBlocks();
    site.m_KakkoDisp3 = c.disp3;
    CTriangleBlock& b = Block("A");
    CTriangle* t = Add(b, 3, 4, 5);
    t->KakkoA = 3.5;
    t->KakkoB = 4.5;
    t->KakkoC = 5.5;
    auto list = Tables();
    // Side display digits 3 against 2 bracketed: the bracketed side gets one
    // space, the plain one only the space of the parentheses.
    ASSERT_EQ(Texts(*list, "3.000 ").size(), 1u);
    EXPECT_NEAR(Texts(*list, "3.000 ")[0]->GetOri().y, c.plainY, 1e-9);
    ASSERT_EQ(Texts(*list, "(3.50) ").size(), 1u);
    const CText* k = Texts(*list, "(3.50) ")[0];
    EXPECT_NEAR(k->GetOri().x, 39.4, 1e-9);
    EXPECT_NEAR(k->GetOri().y, c.bracketY, 1e-9);
    EXPECT_EQ(k->GetProperty(PROP_LTYPE), 2);
    EXPECT_EQ(k->GetProperty(PROP_LAYER), 8);
    EXPECT_EQ(k->GetPosition(), 10);
    // Half perimeter (3.5 + 4.5 + 5.5) / 2 = 6.75 with three decimals, and
    // Heron's area sqrt(6.75 * 3.25 * 2.25 * 1.25) = 7.8549 -> 7.86 (up).
    EXPECT_EQ(Texts(*list, "(6.750) ").size(), 1u);
    EXPECT_EQ(Texts(*list, "(7.86)").size(), 2u);  // the row and the bracketed total
    EXPECT_EQ(Texts(*list, "6.00 ").size(), 2u);   // the row and the total
  }
}

TEST_F(AreaTableTest, NumberLetterCodes) {
  struct Case {
    int code, head;
    const char* first;
    const char* second;
  };
  for (const Case c : {Case{1, 27, "ａ", "ｂ"}, Case{2, 49, "イ", "ロ"}, Case{0, 7, "7", "8"}}) {
    SCOPED_TRACE(c.code);
    site.RemoveAllBlocks();
    CTriangleBlock& b = Block("A", 2);
    b.m_HeadFlag = 0;
    b.m_Head = c.head;
    b.m_NumMojiCode = c.code;
    auto list = Tables();
    ASSERT_EQ(Texts(*list, c.first).size(), 1u);
    EXPECT_NEAR(Texts(*list, c.first)[0]->GetOri().y, -11.7, 1e-9);
    ASSERT_EQ(Texts(*list, c.second).size(), 1u);
    EXPECT_NEAR(Texts(*list, c.second)[0]->GetOri().y, -17.7, 1e-9);
  }
}

TEST_F(AreaTableTest, PagesRunOnAndOnlyTheLastCarriesTheTotal) {
  site.m_MaxRow = 20;
  Block("A", 45);
  auto list = Tables();
  // Three pages at x 0, 130 and 260; each starts with its top border.
  EXPECT_EQ(LinesAt(*list, 0.0), 3);
  for (double x0 : {0.0, 130.0, 260.0}) {
    bool found = false;
    for (const CStroke* s : *list)
      if (const auto* l = dynamic_cast<const CLine*>(s))
        found |= l->GetPt(0)->x == x0 && l->GetPt(0)->y == 0.0 && l->GetPt(1)->x == x0 + 120;
    EXPECT_TRUE(found) << x0;
  }
  // Full pages end at the place of their removed last row line, -21 * 6 - 0.3.
  EXPECT_EQ(LinesAt(*list, -126.3), 2);  // the two bottom borders, no row line left there
  for (const CStroke* s : *list)
    if (const auto* l = dynamic_cast<const CLine*>(s); l && l->GetPt(0)->y == -126.3 && l->GetPt(1)->y == -126.3) {
      EXPECT_EQ(l->GetProperty(PROP_LTYPE), 11);
      EXPECT_LT(l->GetPt(1)->x, 260.0);
    }
  // The total: 45 x 6.00 on page 2 (5 rows), at -(5 + 2) * 6 + 0.3.
  ASSERT_EQ(Texts(*list, "合計").size(), 1u);
  EXPECT_NEAR(Texts(*list, "合計")[0]->GetOri().x, 270, 1e-9);
  EXPECT_NEAR(Texts(*list, "合計")[0]->GetOri().y, -41.7, 1e-9);
  ASSERT_EQ(Texts(*list, "270.00 ").size(), 1u);
  EXPECT_NEAR(Texts(*list, "270.00 ")[0]->GetOri().x, 379.4, 1e-9);
  // Row numbers run on: 21 heads page 1, 41 page 2.
  EXPECT_NEAR(Texts(*list, "21")[0]->GetOri().x, 140, 1e-9);
  EXPECT_NEAR(Texts(*list, "41")[0]->GetOri().x, 270, 1e-9);
  // The name over the first page only.
  EXPECT_EQ(Texts(*list, "A").size(), 1u);
}

TEST_F(AreaTableTest, AFullLastPageStillCarriesItsTotal) {
  site.m_MaxRow = 20;
  Block("A", 20);
  auto list = Tables();
  EXPECT_EQ(LinesAt(*list, 0.0), 1);
  ASSERT_EQ(Texts(*list, "合計").size(), 1u);
  EXPECT_NEAR(Texts(*list, "合計")[0]->GetOri().y, -22 * 6 + 0.3, 1e-9);
  EXPECT_EQ(Texts(*list, "120.00 ").size(), 1u);
  // The last row keeps its line, the border closes the total row.
  EXPECT_EQ(LinesAt(*list, -21 * 6 - 0.3), 1);
  EXPECT_EQ(LinesAt(*list, -22 * 6), 1);
}

TEST_F(AreaTableTest, JoinedBlocksMakeOneTable) {
  CTriangleBlock& a = Block("A", 2);
  CTriangleBlock& b = Block("B", 1);
  Block("C", 3);
  b.m_Group = 0;
  a.m_Group = 0;
  site.RenumberBlocks();
  site.m_CurBlock = 0;
  auto list = Tables();
  // Rows 1, 2 of A and 3 of B; C is not in this table.
  for (const char* n : {"1", "2", "3"}) EXPECT_EQ(Texts(*list, n).size(), 1u) << n;
  EXPECT_TRUE(Texts(*list, "4").empty());
  EXPECT_EQ(Texts(*list, "18.00 ").size(), 1u);
  // The title is the current block's name.
  EXPECT_EQ(Texts(*list, "A").size(), 1u);
  EXPECT_TRUE(Texts(*list, "B").empty());
}

TEST_F(AreaTableTest, TheBracketedGrandTotalCountsEveryPage) {
  site.m_MaxRow = 2;
  CTriangleBlock& b = Block("A", 3);
  for (int i = 0; i < 2; ++i) {
    b.GetTriangle(i)->KakkoA = 3;
    b.GetTriangle(i)->KakkoB = 4;
    b.GetTriangle(i)->KakkoC = 5;
  }
  auto list = Tables();
  // Page 1 has no bracketed row; the total of page 0's two is still printed.
  ASSERT_EQ(Texts(*list, "(12.00)").size(), 1u);
  EXPECT_NEAR(Texts(*list, "(12.00)")[0]->GetOri().x, 130 + 119.4, 1e-9);
  EXPECT_EQ(Texts(*list, "18.00 ").size(), 1u);
}

TEST_F(AreaTableTest, NoBlockNoTable) {
  auto list = Tables();
  EXPECT_EQ(list->GetCount(), 0);
  CMyObList page;
  EXPECT_EQ(site.MakeAreaTable(&page, 20, 0), 0);
  Block("A", 1);
  EXPECT_EQ(site.MakeAreaTable(&page, 20, 1), 0);
  EXPECT_EQ(page.GetCount(), 0);
  page.DeleteAll();
}

TEST_F(AreaTableTest, TextStrokeTakesHeightAndWidthApart) {
  AreaEngine().m_FontName = "IPAGothic";
  AreaEngine().m_CharSet = 128;
  CMyObList list;
  CText* t = AddTextStroke(&list, "X", CDPoint(1, 2), 2.0, 3.0, 22, 5, 9);
  ASSERT_EQ(list.GetCount(), 1);
  EXPECT_EQ(list.GetAt(0), t);
  EXPECT_EQ(t->GetWidth(), 2.0);
  EXPECT_EQ(t->GetHeight(), 3.0);
  EXPECT_EQ(t->GetPosition(), 22);
  EXPECT_EQ(t->GetProperty(PROP_LTYPE), 5);
  EXPECT_EQ(t->GetProperty(PROP_LAYER), 9);
  EXPECT_EQ(t->GetFontName().str(), "IPAGothic");
  EXPECT_EQ(t->GetCharSet(), 128);
  CLine* l = MakeLineStroke(CDPoint(0, 0), CDPoint(3, 4), -1, 4);
  EXPECT_EQ(l->GetProperty(PROP_LTYPE), -1);
  EXPECT_EQ(l->GetProperty(PROP_LAYER), 4);
  EXPECT_EQ(l->GetSize(), 2);
  delete l;
  list.DeleteAll();
}

}  // namespace
