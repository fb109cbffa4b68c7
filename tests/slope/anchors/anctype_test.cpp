/*
 * Checks how a grid of anchors is condensed into a list of type rows with a total. MakeFromAnc
 * fills rows and total from a CAncArray, MergeSame joins like rows, MakeTypeNames orders and names
 * what is left, and IsCurrent tells from the totals whether the list still fits the grid. Rows
 * come either from a grid built with the anctest helpers or by hand from Row. Names are made again
 * after a merge, because joining rows changes which lengths still need branch numbers.
 */
#include "slope/anchors/anctype.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "anchor_fixtures.h"
#include "interfaces/win/archive.h"

namespace {

using slope::HasValue;
using slope::NOVALUE;

// Tolerance for sums and averages of decimal fractions, which binary doubles hold only
// approximately.
constexpr double kEps = 1e-9;

// The interpolated tier of six columns: anchor lengths 12.5, 12.5, 13.5,
// 14.0, 14.5, 14.5, all with clay and soft rock and thickness 0.5.
CAncArray WorkedGrid() {
  // Only indexes 1 and 4 are typed in: 0.5 + 8 + 4 = 12.5 and 0.5 + 6 + 8 = 14.5. Interpolate
  // fills the columns between them, and the outer columns repeat their nearest input.
  CAncArray g = anctest::OneTier(6);
  anctest::SetInput(g, 1, 0.5, 8.0, 4.0);
  anctest::SetInput(g, 4, 0.5, 6.0, 8.0);
  g.Interpolate();
  return g;
}

// A type row of one anchor.
CAncType* Row(double anc, double thick, double clay, double softRock, double extra = 1.5) {
  // Averages and sums get the same figures because one anchor's sum is its average. The lengths
  // are not checked against each other, so callers must pass anc = thick + clay + softRock, as in
  // 12.5 = 0.5 + 8 + 4.
  auto* t = new CAncType;
  t->m_nCount = 1;
  t->m_dAncLen = t->m_dAncLenSum = anc;
  t->m_dTotalLen = t->m_dTotalLenSum = anc + extra;
  t->m_dThickness = t->m_dThicknessSum = thick;
  t->m_dDrillLen = t->m_dDrillLenSum = clay + softRock;
  // A zero stands for a soil that is absent and becomes NOVALUE; the merge rules tell an absent
  // soil from a present one.
  t->m_dSoil[SOIL_CLAY_SAND] = t->m_dSoilSum[SOIL_CLAY_SAND] = clay > 0 ? clay : NOVALUE;
  t->m_dSoil[SOIL_SOFT_ROCK] = t->m_dSoilSum[SOIL_SOFT_ROCK] = softRock > 0 ? softRock : NOVALUE;
  return t;
}

std::vector<std::string> Names(const CAncTypeArray& a) {
  std::vector<std::string> n;
  for (int i = 0; i < a.GetSize(); ++i) n.push_back(a.GetType(i)->m_strName.str());
  return n;
}

TEST(AnchorTypes, NewArrayAndEmptyGridGiveAZeroTotal) {
  CAncTypeArray a;
  EXPECT_EQ(a.GetSize(), 0);
  EXPECT_EQ(a.m_total.m_strName.str(), "合計");
  EXPECT_EQ(a.m_total.m_nCount, 0);
  for (int i = 0; i < CAncType::VAL_COUNT; ++i) {
    // With no anchors the sums are 0 but an average does not exist, so GetValue has no value.
    EXPECT_EQ(a.m_total.GetSum(i), 0.0) << i;
    EXPECT_FALSE(HasValue(a.m_total.GetValue(i))) << i;
  }
  CAncArray empty;
  a.MakeFromAnc(&empty);
  EXPECT_EQ(a.GetSize(), 0);
  EXPECT_EQ(a.m_total.m_nCount, 0);
  EXPECT_EQ(a.m_total.GetSum(CAncType::VAL_ANCHOR), 0.0);
  // InitTotal goes further than an empty grid does: the sums lose their value too.
  a.InitTotal();
  EXPECT_FALSE(HasValue(a.m_total.GetSum(CAncType::VAL_ANCHOR)));
}

TEST(AnchorTypes, ValueIndexes) {
  std::unique_ptr<CAncType> t(Row(12.5, 0.5, 8.0, 4.0));
  // Index 0 is the total length, 12.5 + 1.5 extra. Soils start at index 4, so soft rock, the
  // fourth soil, is at 7; 9 and -1 lie outside the range.
  EXPECT_DOUBLE_EQ(t->GetValue(0), 14.0);
  EXPECT_DOUBLE_EQ(t->GetValue(1), 12.5);
  EXPECT_DOUBLE_EQ(t->GetValue(2), 0.5);
  EXPECT_DOUBLE_EQ(t->GetValue(3), 12.0);
  EXPECT_DOUBLE_EQ(t->GetValue(4), 8.0);
  EXPECT_DOUBLE_EQ(t->GetValue(7), 4.0);
  EXPECT_DOUBLE_EQ(t->GetSum(4), 8.0);
  EXPECT_FALSE(HasValue(t->GetValue(9)));
  EXPECT_FALSE(HasValue(t->GetSum(-1)));
}

TEST(AnchorTypes, TypesOfTheWorkedGrid) {
  CAncArray g = WorkedGrid();
  CAncTypeArray a;
  a.MakeFromAnc(&g);
  ASSERT_EQ(a.GetSize(), 6);
  EXPECT_DOUBLE_EQ(a.GetType(0)->m_dAncLen, 14.5);  // longest first
  EXPECT_DOUBLE_EQ(a.GetType(5)->m_dAncLen, 12.5);
  EXPECT_EQ(a.m_total.m_nCount, 6);
  // 12.5 + 12.5 + 13.5 + 14.0 + 14.5 + 14.5 = 81.5; the total length adds 1.5 for each of the six
  // anchors, giving 90.5.
  EXPECT_NEAR(a.m_total.m_dAncLenSum, 81.5, kEps);
  EXPECT_NEAR(a.m_total.m_dTotalLenSum, 90.5, kEps);
  EXPECT_NEAR(a.m_total.m_dThicknessSum, 3.0, kEps);

  // Without merging, equal lengths get branch numbers.
  a.MakeTypeNames(1, " タイプ", 1);
  // Naming also turns the rows to shortest first, so a row index taken before MakeTypeNames no
  // longer points at the same row.
  EXPECT_EQ(Names(a), (std::vector<std::string>{"12.5m タイプ－1", "12.5m タイプ－2", "13.5m タイプ", "14.0m タイプ",
                                                "14.5m タイプ－1", "14.5m タイプ－2"}));
  a.MakeTypeNames(1, " タイプ", 0);
  EXPECT_EQ(a.GetType(0)->m_strName, a.GetType(1)->m_strName);

  a.MergeSame(1, 1);
  ASSERT_EQ(a.GetSize(), 4);
  a.MakeTypeNames(1, " タイプ", 1);
  EXPECT_EQ(Names(a), (std::vector<std::string>{"12.5m タイプ", "13.5m タイプ", "14.0m タイプ", "14.5m タイプ"}));
  EXPECT_EQ(a.GetType(0)->m_nCount, 2);
  EXPECT_EQ(a.GetType(3)->m_nCount, 2);
  EXPECT_NEAR(a.GetType(3)->m_dSoil[SOIL_CLAY_SAND], 6.0, kEps);
  EXPECT_NEAR(a.GetType(3)->m_dSoil[SOIL_SOFT_ROCK], 8.0, kEps);
  // A first argument of 0 names by total length: 12.5 + 1.5 gives 14.0m.
  a.MakeTypeNames(0, " タイプ", 1);
  EXPECT_EQ(Names(a), (std::vector<std::string>{"14.0m タイプ", "15.0m タイプ", "15.5m タイプ", "16.0m タイプ"}));
  EXPECT_EQ(a.IsCurrent(&g), 1);  // merging keeps the totals
}

TEST(AnchorTypes, MergeRules) {
  struct Case {
    const char* name;
    std::vector<CAncType*> rows;
    // The flags passed to MergeSame; equal anchor length is required whatever they say.
    int byThickness, bySoils;
    int rowsAfter;
  };
  std::vector<Case> cases;
  cases.push_back({"equal up to 1e-6", {Row(12.3, 0.5, 11.8, 0), Row(12.3000000001, 0.5, 11.8, 0)}, 1, 1, 1});
  cases.push_back({"different lengths", {Row(12.3, 0.5, 11.8, 0), Row(12.4, 0.5, 11.9, 0)}, 1, 1, 2});
  cases.push_back({"soft rock in one only", {Row(12.3, 0.5, 11.8, 0), Row(12.3, 0.5, 8.8, 3.0)}, 1, 1, 2});
  cases.push_back({"soils not compared", {Row(12.3, 0.5, 11.8, 0), Row(12.3, 0.5, 8.8, 3.0)}, 1, 0, 1});
  cases.push_back({"thickness compared", {Row(12.0, 0.3, 5.7, 6.0), Row(12.0, 0.5, 5.6, 5.9)}, 1, 1, 2});
  // The soils differ by 0.1 here and are compared, yet the rows merge: what keeps rows apart is a
  // soil found in only one of them, as in the soft rock case.
  cases.push_back({"thickness not compared", {Row(12.0, 0.3, 5.7, 6.0), Row(12.0, 0.5, 5.6, 5.9)}, 0, 1, 1});
  for (Case& c : cases) {
    CAncTypeArray a;
    // The raw rows are handed over to the array, so each case can be run only once.
    for (CAncType* r : c.rows) a.Add(r);
    a.MergeSame(c.byThickness, c.bySoils);
    EXPECT_EQ(a.GetSize(), c.rowsAfter) << c.name;
  }
}

TEST(AnchorTypes, MergedRowAveragesAndAdjustsSoils) {
  {
    CAncTypeArray a;
    a.Add(Row(12.3, 0.5, 11.8, 0));
    a.Add(Row(12.3, 0.5, 8.8, 3.0));
    a.MergeSame(1, 0);
    ASSERT_EQ(a.GetSize(), 1);
    const CAncType* t = a.GetType(0);
    EXPECT_EQ(t->m_nCount, 2);
    EXPECT_NEAR(t->m_dSoilSum[SOIL_SOFT_ROCK], 3.0, kEps);  // the one anchor's value
    EXPECT_NEAR(t->m_dSoil[SOIL_SOFT_ROCK], 1.5, kEps);
    // Clay averages (11.8 + 8.8) / 2 = 10.3, and 0.5 + 10.3 + 1.5 gives back the 12.3 of anchor
    // length without any adjustment.
    EXPECT_NEAR(t->m_dSoil[SOIL_CLAY_SAND], 10.3, kEps);
  }
  {
    // 0.4 + 5.7 + 6.0 is 12.1: the 0.1 over comes off the largest soil.
    CAncTypeArray a;
    a.Add(Row(12.0, 0.3, 5.7, 6.0));
    a.Add(Row(12.0, 0.5, 5.6, 5.9));
    // The averages 5.65 and 5.95 are rounded to 5.7 and 6.0 before the adjustment. The merged row
    // is a new object that the caller must free.
    std::unique_ptr<CAncType> m(a.MergeTwo(0, 1));
    EXPECT_EQ(a.GetSize(), 2);  // MergeTwo leaves the rows
    EXPECT_EQ(m->m_nCount, 2);
    EXPECT_NEAR(m->m_dThickness, 0.4, kEps);
    EXPECT_NEAR(m->m_dSoil[SOIL_CLAY_SAND], 5.7, kEps);
    EXPECT_NEAR(m->m_dSoil[SOIL_SOFT_ROCK], 5.9, kEps);
    EXPECT_NEAR(m->m_dThickness + m->m_dSoil[SOIL_CLAY_SAND] + m->m_dSoil[SOIL_SOFT_ROCK], 12.0, kEps);
    EXPECT_NEAR(m->m_dAncLenSum, 24.0, kEps);
    EXPECT_EQ(a.MergeTwo(0, 2), nullptr);
  }
  {
    // Thickness is the largest part: it takes the difference.
    CAncType t;
    t.m_nCount = 1;
    t.m_dAncLen = 1.0;
    t.m_dThickness = 0.6;
    // Only the sum is set: AdjustSoils derives the soil's average from it and the count. The parts
    // give 0.6 + 0.3 = 0.9, so 0.1 is lacking to the length of 1.0.
    t.m_dSoilSum[SOIL_GRAVEL] = 0.3;
    t.AdjustSoils();
    EXPECT_NEAR(t.m_dThickness, 0.7, kEps);
    EXPECT_NEAR(t.m_dSoil[SOIL_GRAVEL], 0.3, kEps);
  }
}

TEST(AnchorTypes, NamesAndOrder) {
  CAncTypeArray a;
  a.Add(Row(12.5, 0.5, 12.0, 0));
  a.Add(Row(12.5, 0.4, 12.1, 0));
  a.Add(Row(12.5, 0.3, 12.2, 0));
  a.MakeTypeNames(1, " タイプ", 1);
  EXPECT_EQ(Names(a), (std::vector<std::string>{"12.5m タイプ－1", "12.5m タイプ－2", "12.5m タイプ－3"}));

  CAncTypeArray b;
  // 12.5 + 1.25 = 13.75 keeps its second decimal, and a single row gets no branch number even when
  // it stands for four anchors.
  b.Add(Row(12.5, 0.5, 12.0, 0, 1.25));
  b.GetType(0)->m_nCount = 4;
  b.MakeTypeNames(0, "", 1);
  EXPECT_EQ(Names(b), (std::vector<std::string>{"13.75m"}));

  CAncTypeArray c;
  c.Add(Row(12.0, 0.5, 11.5, 0));
  c.Add(Row(12.0, 0.5, 11.5, 0));
  c.Add(Row(13.0, 0.5, 12.5, 0));
  c.GetType(0)->m_nCount = 3;
  // SortType(0) puts long rows first and, among equal lengths, the smaller count first;
  // SortType(1) gives exactly the reverse.
  c.SortType(0);
  EXPECT_DOUBLE_EQ(c.GetType(0)->m_dAncLen, 13.0);
  EXPECT_EQ(c.GetType(1)->m_nCount, 1);
  EXPECT_EQ(c.GetType(2)->m_nCount, 3);
  c.SortType(1);
  EXPECT_EQ(c.GetType(0)->m_nCount, 3);
  EXPECT_EQ(c.GetType(1)->m_nCount, 1);
  EXPECT_DOUBLE_EQ(c.GetType(2)->m_dAncLen, 13.0);
}

TEST(AnchorTypes, IsCurrentFollowsTheGrid) {
  CAncArray g = WorkedGrid();
  CAncTypeArray a;
  EXPECT_EQ(a.IsCurrent(&g), 0);
  a.MakeFromAnc(&g);
  EXPECT_EQ(a.IsCurrent(&g), 1);
  CAnchor* x = g.FindAnc(1, 3);
  x->m_dSoil[SOIL_CLAY_SAND] += 0.1;
  // Index 2 is the anchor of tier 1, column 3, as indexes start at 0 and columns at 1. Its derived
  // lengths must follow the edited soil before the check.
  g.UpdateDerived(2);
  EXPECT_EQ(a.IsCurrent(&g), 0);
  a.MakeFromAnc(&g);
  EXPECT_EQ(a.IsCurrent(&g), 1);
  // Removing an anchor changes the count, which is enough without UpdateDerived.
  g.FindAnc(1, 1)->m_nKind = ANC_NONE;
  EXPECT_EQ(a.IsCurrent(&g), 0);
}

TEST(AnchorTypes, IsCurrentSeesAFewMillimetresInALargeGrid) {
  // 1000 anchors of 8 m clay and 4 m soft rock: 8000 m of clay in the sums.
  CAncArray g = anctest::Grid(10, 100);
  for (int i = 0; i < g.GetSize(); ++i) anctest::SetInput(g, i, 0.5, 8.0, 4.0);
  CAncTypeArray a;
  a.MakeFromAnc(&g);
  ASSERT_EQ(a.m_total.m_nCount, 1000);
  ASSERT_EQ(a.IsCurrent(&g), 1);
  // 5 mm moved from clay to soft rock in one anchor: its anchor, total and
  // drilling lengths stay, two soil sums change by 5 mm.
  const int index = 537;
  CAnchor* x = g.GetAnc(index);
  x->m_dSoil[SOIL_CLAY_SAND] -= 0.005;
  x->m_dSoil[SOIL_SOFT_ROCK] += 0.005;
  g.UpdateDerived(index);
  ASSERT_DOUBLE_EQ(x->m_dAncLen, 12.5);
  // 0.005 in 8000 is about 6e-7, so a relative tolerance of 1e-6 on the sums would miss this
  // change.
  EXPECT_EQ(a.IsCurrent(&g), 0);
  a.MakeFromAnc(&g);
  EXPECT_EQ(a.IsCurrent(&g), 1);
}

TEST(AnchorTypes, IsCurrentDoesNotDependOnTheOrderOfSumming) {
  // Types made while the grid was ordered by column; the check orders it by
  // tier.  The anchor lengths sum to 73.6 in column order and to
  // 73.60000000000001 in tier order.
  const double lengths[] = {18.1, 16.8, 20.0, 18.7};  // tier 1: c1, c2; tier 2: c1, c2
  CAncArray g = anctest::Grid(2, 2);
  for (int i = 0; i < 4; ++i) anctest::SetInput(g, i, 0.5, lengths[i] - 0.5, 0.0);
  g.SortAnc(0);
  CAncTypeArray a;
  a.MakeFromAnc(&g);
  // Comparing the sums exactly would fail here, so the tolerance must lie above such rounding and
  // still below the 5 mm of the previous test.
  EXPECT_EQ(a.IsCurrent(&g), 1);
}

TEST(AnchorTypes, CopyEqualityAndSerialize) {
  CAncArray g = WorkedGrid();
  CAncTypeArray a;
  a.MakeFromAnc(&g);
  a.MergeSame(1, 1);
  a.MakeTypeNames(1, " タイプ", 1);
  CAncTypeArray c;
  c.Copy(&a);
  EXPECT_EQ(c.IsEqual(&a), 1);
  c.GetType(1)->m_strName = "x";
  EXPECT_EQ(c.IsEqual(&a), 0);

  CArchive out;
  a.SerializeData(out, 1);
  CAncTypeArray back;
  {
    CArchive in(out.GetBuffer());
    back.SerializeData(in, 1);
  }
  EXPECT_EQ(back.IsEqual(&a), 1);

  const std::string bytes = out.GetBuffer();
  // Cuts the archive at every seventh length, starting with no bytes. Each must throw and leave
  // the old row and total in place, so reading may not replace anything until it has succeeded.
  for (size_t n = 0; n < bytes.size(); n += 7) {
    CAncTypeArray keep;
    keep.Add(Row(10.0, 0.5, 9.5, 0));
    CArchive in(std::string_view(bytes).substr(0, n));
    EXPECT_THROW(keep.SerializeData(in, 1), CArchiveException);
    EXPECT_EQ(keep.GetSize(), 1);
    EXPECT_EQ(keep.m_total.m_nCount, 0);
  }

  int s1, s2, s3, s4, s5;
  // Only two soils are in use; the result 4 matches the place of the last one, soft rock.
  EXPECT_EQ(a.GetSoilUse(s1, s2, s3, s4, s5), 4);
  EXPECT_EQ(std::vector<int>({s1, s2, s3, s4, s5}), (std::vector<int>{1, 0, 0, 1, 0}));
}

}  // namespace
