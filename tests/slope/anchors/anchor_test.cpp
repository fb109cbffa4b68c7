/*
 * Builds small anchor grids through the fixtures, runs the grid's operations on them and checks
 * the results against numbers worked out by hand. The usual path is to type thickness and soils
 * into input anchors, let UpdateDerived turn them into lengths, then let Interpolate fill the
 * anchors between them. The later tests cover the grid itself: resizing, sorting, counting, free
 * length rules, copying and archiving. Indexes count from 0 in the current sort order, while
 * FindAnc takes a tier and a column counted from 1, so index-based checks hold only while the grid
 * is in tier order.
 */
#include "slope/anchors/anchor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "anchor_fixtures.h"
#include "interfaces/win/archive.h"

namespace {

using slope::HasValue;
using slope::NOVALUE;

// Absorbs binary rounding noise yet stays far below the 0.1 m soil rounding and the 0.5 m step, so
// a result that is one rounding unit off still fails.
constexpr double kEps = 1e-9;

// A new anchor is interpolated and has no lengths; it becomes complete once thickness and soils
// are typed and the lengths derived.
TEST(Anchor, DefaultsAndCompleteness) {
  CAnchor a(2, 3);
  EXPECT_EQ(a.m_nTier, 2);
  EXPECT_EQ(a.m_nColumn, 3);
  EXPECT_EQ(a.m_nKind, ANC_INTERPOLATED);
  EXPECT_FALSE(HasValue(a.m_dAncLen));
  EXPECT_FALSE(HasValue(a.m_dSoil[SOIL_HARD_ROCK]));
  EXPECT_EQ(a.IsComplete(), 0);

  CAncArray g = anctest::OneTier(1);
  anctest::SetInput(g, 0, 0.5, 8.0, 4.0);
  EXPECT_EQ(g.GetAnc(0)->IsComplete(), 1);
  std::unique_ptr<CAnchor> copy(g.GetAnc(0)->Copy());
  EXPECT_EQ(copy->IsEqual(g.GetAnc(0)), 1);
  // Equality covers the interpolation detail values too, not just the lengths and soils.
  copy->m_dScaledSoil[4] = 1.0;
  EXPECT_EQ(copy->IsEqual(g.GetAnc(0)), 0);
}

// The chain is drill length = 8.0 + 4.0 = 12.0, anchor length = 12.0 + thickness 0.5 = 12.5, total
// = 12.5 + extra 1.5 = 14.0 and free length = 12.5 - body 4.5 = 8.0. The grid's extra and body
// lengths are also written into the anchor.
TEST(Anchor, DerivedLengths) {
  CAncArray g = anctest::OneTier(1);
  anctest::SetInput(g, 0, 0.5, 8.0, 4.0);
  const CAnchor* a = g.GetAnc(0);
  EXPECT_DOUBLE_EQ(a->m_dDrillLen, 12.0);
  EXPECT_DOUBLE_EQ(a->m_dAncLen, 12.5);
  EXPECT_DOUBLE_EQ(a->m_dTotalLen, 14.0);
  EXPECT_DOUBLE_EQ(a->m_dFreeLen, 8.0);
  EXPECT_DOUBLE_EQ(a->m_dExtraLen, 1.5);
  EXPECT_DOUBLE_EQ(a->m_dBodyLen, 4.5);

  // Soils that sum to exactly 0 leave every derived length empty.
  CAnchor* z = g.GetAnc(0);
  // These are real zeros, not NOVALUE. The lengths derived above must be cleared again rather than
  // left stale.
  z->m_dSoil[SOIL_CLAY_SAND] = 0.0;
  z->m_dSoil[SOIL_SOFT_ROCK] = 0.0;
  g.UpdateDerived(0);
  EXPECT_FALSE(HasValue(z->m_dDrillLen));
  EXPECT_FALSE(HasValue(z->m_dAncLen));
  EXPECT_FALSE(HasValue(z->m_dTotalLen));
  EXPECT_FALSE(HasValue(z->m_dFreeLen));
  g.UpdateDerived(5);  // past the end: nothing
}

// One tier of six columns; inputs in columns 2 and 5.
TEST(AnchorInterpolation, WorkedTier) {
  // Traced for column 3: the free length 8 + 2/3 is rounded up to 9.0, so the anchor length is 9.0
  // + 4.5 = 13.5 and the soils must fill 13.5 - 0.5 = 13.0. The interpolated soils 7.333 and 5.333
  // sum to 12.667; scaled by 13.0 / 12.667 and rounded to 0.1 they become 7.5 and 5.5.
  CAncArray g = anctest::OneTier(6);
  anctest::SetInput(g, 1, 0.5, 8.0, 4.0);
  anctest::SetInput(g, 4, 0.5, 6.0, 8.0);
  g.Interpolate();

  struct Expect {
    int column;
    double free, clay, softRock, anchor, total;
  };
  const std::vector<Expect> table = {
      {1, 8.0, 8.0, 4.0, 12.5, 14.0},   // copy of column 2
      {2, 8.0, 8.0, 4.0, 12.5, 14.0},   // input
      {3, 9.0, 7.5, 5.5, 13.5, 15.0},   // a third of the way
      {4, 9.5, 6.7, 6.8, 14.0, 15.5},   // two thirds; 6.8 + 6.8 leaves 0.1 too much
      {5, 10.0, 6.0, 8.0, 14.5, 16.0},  // input
      {6, 10.0, 6.0, 8.0, 14.5, 16.0},  // copy of column 5
  };
  for (const Expect& e : table) {
    const CAnchor* a = g.FindAnc(1, e.column);
    ASSERT_NE(a, nullptr);
    SCOPED_TRACE(e.column);
    EXPECT_NEAR(a->m_dFreeLen, e.free, kEps);
    EXPECT_NEAR(a->m_dSoil[SOIL_CLAY_SAND], e.clay, kEps);
    EXPECT_NEAR(a->m_dSoil[SOIL_SOFT_ROCK], e.softRock, kEps);
    EXPECT_NEAR(a->m_dAncLen, e.anchor, kEps);
    EXPECT_NEAR(a->m_dTotalLen, e.total, kEps);
    EXPECT_NEAR(a->m_dThickness, 0.5, kEps);
    EXPECT_FALSE(HasValue(a->m_dSoil[SOIL_GRAVEL]));
    EXPECT_FALSE(HasValue(a->m_dSoil[SOIL_HARD_ROCK]));
  }
  // The detail values behind column 4.
  const CAnchor* c4 = g.FindAnc(1, 4);
  // The detail values keep the steps before the final correction. The raw free length 9.333 rounds
  // up to 9.5, so the soils must fill 14.0 - 0.5 = 13.5. Each raw soil of 6.667 scales to 6.75 and
  // rounds to 6.8, giving 13.6; the surplus 0.1 comes off the clay in m_dSoil only, so
  // m_dScaledSoil still shows 6.8 for both.
  EXPECT_NEAR(c4->m_dIpFreeLen, 8.0 + 4.0 / 3.0, kEps);
  EXPECT_NEAR(c4->m_dIpSoil[SOIL_CLAY_SAND], 8.0 - 4.0 / 3.0, kEps);
  EXPECT_NEAR(c4->m_dIpSoilSum, 40.0 / 3.0, kEps);
  EXPECT_NEAR(c4->m_dScaledSoil[SOIL_CLAY_SAND], 6.8, kEps);
  EXPECT_NEAR(c4->m_dScaledSoil[SOIL_SOFT_ROCK], 6.8, kEps);
  // Filling an anchor does not change its kind, so a later run still treats only the typed anchors
  // as sources.
  EXPECT_EQ(g.FindAnc(1, 1)->m_nKind, ANC_INTERPOLATED);
  EXPECT_EQ(g.FindAnc(1, 2)->m_nKind, ANC_INPUT);
}

TEST(AnchorInterpolation, SingleInputIsCopiedAcrossItsTier) {
  CAncArray g = anctest::Grid(2, 4);
  anctest::SetInput(g, 2, 0.4, 9.0, 2.0);  // tier 1, column 3
  g.GetAnc(5)->m_dThickness = 0.3;         // tier 2 has no input
  g.Interpolate();
  for (int c = 1; c <= 4; ++c) {
    const CAnchor* a = g.FindAnc(1, c);
    // 0.4 + 9.0 + 2.0 = 11.4. The free length behind it, 11.4 - 4.5 = 6.9, is off the 0.5 step; a
    // copy is not rounded, otherwise the anchor length would come out as 11.5.
    EXPECT_NEAR(a->m_dAncLen, 11.4, kEps) << c;
    EXPECT_NEAR(a->m_dSoil[SOIL_CLAY_SAND], 9.0, kEps) << c;
  }
  // The tier without an input keeps its values; it is only derived again.
  const CAnchor* t2 = g.FindAnc(2, 2);
  EXPECT_DOUBLE_EQ(t2->m_dThickness, 0.3);
  EXPECT_FALSE(HasValue(t2->m_dAncLen));
  EXPECT_DOUBLE_EQ(t2->m_dExtraLen, 1.5);
}

TEST(AnchorInterpolation, FreeLengthLimitsAndStep) {
  struct Case {
    double freeA, freeB;  // at columns 1 and 5 (indexes 0 and 4)
    int target;           // index between them
    double expected;
  };
  // Index 2 lies halfway, so 20 and 40 give 30, while 1 and 2 give 1.5, which is raised to 4.
  // Index 3 lies three quarters of the way: 6.2 + 0.75 × 10.4 = 14.0. Rounding up needs a
  // tolerance there, or floating-point noise would add a whole step.
  const std::vector<Case> cases = {
      {20.0, 40.0, 2, 30.0},   // exactly the upper limit
      {2.0, 6.0, 2, 4.0},      // exactly the lower limit
      {1.0, 2.0, 2, 4.0},      // below the lower limit
      {28.0, 40.0, 2, 30.0},   // above the upper limit
      {12.1, 12.1, 2, 12.5},   // rounded up to the step
      {6.2, 16.6, 3, 14.0},    // 14.000000000000002 is 14, not 14.5
  };
  for (const Case& c : cases) {
    CAncArray g = anctest::OneTier(5);
    for (int i : {0, 4}) {
      CAnchor* a = g.GetAnc(i);
      a->m_nKind = ANC_INPUT;
      a->m_dThickness = 0.5;
      a->m_dSoil[SOIL_CLAY_SAND] = 10.0;
      // The free length is set directly, without UpdateDerived, which would replace it with 0.5 +
      // 10.0 - 4.5 = 6.0.
      a->m_dFreeLen = i == 0 ? c.freeA : c.freeB;
    }
    g.InterpolateOne(0, 4, c.target);
    EXPECT_NEAR(g.GetAnc(c.target)->m_dFreeLen, c.expected, kEps) << c.freeA << " .. " << c.freeB;
  }
}

// A soil missing at one source counts as 0 there; a soil missing at both stays empty instead of
// becoming 0.
TEST(AnchorInterpolation, SoilsPresentAtOneSourceOnly) {
  CAncArray g = anctest::OneTier(3);
  anctest::SetInput(g, 0, 0.5, 10.0, 0.0);
  anctest::SetInput(g, 2, 0.5, 8.0, 2.0);
  g.Interpolate();
  const CAnchor* m = g.GetAnc(1);
  EXPECT_NEAR(m->m_dIpSoil[SOIL_SOFT_ROCK], 1.0, kEps);  // from 0 to 2
  EXPECT_FALSE(HasValue(m->m_dIpSoil[SOIL_GRAVEL]));     // at neither
  double sum = 0.0;
  for (double v : m->m_dSoil)
    if (HasValue(v)) sum += v;
  // Soils plus thickness must give the anchor length exactly after rounding: here 9.0 + 1.0 + 0.5
  // = 10.5, which also gives the free length 10.5 - 4.5 = 6.0.
  EXPECT_NEAR(sum + m->m_dThickness, m->m_dAncLen, kEps);
  EXPECT_NEAR(m->m_dFreeLen, 6.0, kEps);
}

TEST(AnchorInterpolation, SourceWithoutFreeLengthLeavesTheTarget) {
  CAncArray g = anctest::OneTier(3);
  anctest::SetInput(g, 0, 0.5, 10.0, 0.0);
  g.GetAnc(2)->m_nKind = ANC_INPUT;  // typed nothing
  g.GetAnc(1)->m_strHoleNo = "7";
  // The full copy shows that nothing in the target is touched, not even partly, when one source
  // cannot be used.
  std::unique_ptr<CAnchor> before(g.GetAnc(1)->Copy());
  g.InterpolateOne(0, 2, 1);
  EXPECT_EQ(g.GetAnc(1)->IsEqual(before.get()), 1);
}

TEST(AnchorGrid, SetGridSizeKeepsTheOverlap) {
  CAncArray g = anctest::Grid(3, 4);
  for (int c = 1; c <= 4; ++c) g.SetSurveyLine(c, CString::Formatted("No.%d", c));
  g.FindAnc(2, 3)->m_strHoleNo = "B-3";
  g.m_bInterpolated = 1;
  // Shrinks the columns and grows the tiers in one call: column 4 is dropped, tier 4 is added, and
  // the interpolated flag is cleared because the new anchors have no values yet.
  g.SetGridSize(4, 3);
  ASSERT_EQ(g.GetSize(), 12);
  EXPECT_EQ(g.m_nTiers, 4);
  EXPECT_EQ(g.m_nColumns, 3);
  EXPECT_EQ(g.m_bInterpolated, 0);
  EXPECT_EQ(g.FindAnc(2, 3)->m_strHoleNo.str(), "B-3");
  EXPECT_EQ(g.FindAnc(1, 4), nullptr);
  const CAnchor* added = g.FindAnc(4, 2);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->m_nKind, ANC_INTERPOLATED);
  // An added anchor takes the survey line of its column and the extra length of the grid.
  EXPECT_EQ(added->m_strSurveyLine.str(), "No.2");
  EXPECT_DOUBLE_EQ(added->m_dExtraLen, 1.5);
  // Tier-major order.
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(g.GetAnc(i)->m_nTier, i / 3 + 1);
    EXPECT_EQ(g.GetAnc(i)->m_nColumn, i % 3 + 1);
  }

  // With no tiers there are no anchors, but the column count is still stored.
  g.SetGridSize(0, 5);
  EXPECT_EQ(g.GetSize(), 0);
  EXPECT_EQ(g.m_nTiers, 0);
  EXPECT_EQ(g.m_nColumns, 5);
}

TEST(AnchorGrid, SortCountAndSurveyLines) {
  CAncArray g = anctest::Grid(2, 3);
  // Mode 0 sorts by column with the highest tier first; mode 1 restores tier order, which the
  // index-based calls below rely on.
  g.SortAnc(0);
  std::vector<std::pair<int, int>> order;
  for (int i = 0; i < g.GetSize(); ++i) order.emplace_back(g.GetAnc(i)->m_nColumn, g.GetAnc(i)->m_nTier);
  EXPECT_EQ(order, (std::vector<std::pair<int, int>>{{1, 2}, {1, 1}, {2, 2}, {2, 1}, {3, 2}, {3, 1}}));
  g.SortAnc(1);
  EXPECT_EQ(g.GetAnc(1)->m_nTier, 1);
  EXPECT_EQ(g.GetAnc(1)->m_nColumn, 2);

  g.FindAnc(1, 1)->m_nKind = ANC_NONE;
  g.FindAnc(2, 2)->m_nKind = ANC_EDITED;  // edited without soils
  // CountInTier leaves out only ANC_NONE, so tier 2 gives 3. The placed counts also leave out the
  // edited anchor without soils: 2 + 2 = 4. A tier range given in reverse still covers both tiers.
  EXPECT_EQ(g.CountInTier(1), 2);
  EXPECT_EQ(g.CountInTier(2), 3);
  EXPECT_EQ(g.CountPlaced(), 4);
  EXPECT_EQ(g.CountPlacedInTiers(2, 2), 2);
  EXPECT_EQ(g.CountPlacedInTiers(2, 1), 4);
  // Index 4 is tier 2, column 2 in tier order: 1 × 3 + 1. An index past the end gives 0.
  EXPECT_EQ(g.IsEmptyEdited(4), 1);
  EXPECT_EQ(g.IsEmptyEdited(99), 0);
  EXPECT_EQ(g.HasNoInterpolated(), 0);

  g.SetSurveyLine(2, "No.5");
  // Column 9 is outside the three columns, so the call changes nothing.
  g.SetSurveyLine(9, "x");
  EXPECT_EQ(g.GetSurveyLine(2).str(), "No.5");
  EXPECT_EQ(g.GetSurveyLine(0).str(), "");
  EXPECT_EQ(g.GetSurveyLine(4).str(), "");
  g.SurveyLineToRemarks();
  EXPECT_EQ(g.FindAnc(2, 2)->m_strRemarks.str(), "No.5");
  EXPECT_EQ(g.FindAnc(2, 1)->m_strRemarks.str(), "");

  int s1, s2, s3, s4, s5;
  // This turns the ANC_NONE anchor into an input. The fixture stores a clay of 0.0 as NOVALUE, so
  // only soft rock, the fourth output, is reported as used.
  anctest::SetInput(g, 0, 0.5, 0.0, 3.0);
  EXPECT_EQ(g.GetSoilUse(s1, s2, s3, s4, s5), 6);
  EXPECT_EQ(std::vector<int>({s1, s2, s3, s4, s5}), (std::vector<int>{0, 0, 0, 1, 0}));
}

TEST(AnchorGrid, EditedFreeLengthRules) {
  struct Case {
    double thickness, soil;  // anchor length = thickness + soil, body 3.2
    int ok;
  };
  const std::vector<Case> cases = {
      {0.2, 8.0, 1},   // 8.2 - 3.2 = 4.999999999999999 counts as 5.0
      {0.5, 7.9, 0},   // 8.4 - 3.2 = 5.2 is off the 0.5 step
      {0.5, 3.0, 0},   // 3.5 - 3.2 = 0.3 is below the lower limit
      {0.5, 40.2, 0},  // 37.5 is above the upper limit
      {0.3, 32.9, 1},  // 30.0 is the upper limit itself
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    CAncArray g = anctest::OneTier(2);
    // Must be set before UpdateDerived, which subtracts it from the anchor length to get the free
    // length being checked.
    g.m_dBodyLen = 3.2;
    g.GetAnc(0)->m_nKind = ANC_EDITED;  // empty: not checked
    CAnchor* a = g.GetAnc(1);
    a->m_nKind = ANC_EDITED;
    a->m_dThickness = cases[i].thickness;
    a->m_dSoil[SOIL_CLAY_SAND] = cases[i].soil;
    g.UpdateDerived(1);
    EXPECT_EQ(g.CheckEditedFree(), cases[i].ok) << "free length " << a->m_dFreeLen;
  }
  CAncArray g;
  g.m_dStep = 0.0;  // no step: only the limits
  EXPECT_TRUE(g.FreeLengthKeepsRules(5.23));
  EXPECT_FALSE(g.FreeLengthKeepsRules(NOVALUE));
}

TEST(AnchorGrid, DecimalsOfTheExtraLengthAndSpecText) {
  // At least one decimal is reported, even for 1.0 and 0.0. 2.05 has no exact binary form, so the
  // count has to tolerate a tiny remainder.
  const std::vector<std::pair<double, int>> table = {{1.5, 1}, {1.0, 1}, {1.25, 2}, {1.125, 3}, {2.05, 2}, {0.0, 1}};
  CAncArray g;
  for (const auto& [v, d] : table) {
    g.m_dExtraLen = v;
    EXPECT_EQ(g.GetExtraDecimals(), d) << v;
  }
  g.m_strSteelKind = "PC鋼より線";
  g.m_strMethod = "工法A";
  g.m_strSpecName = "E5-4";
  g.m_strDesignation = "F100";
  EXPECT_EQ(g.GetSpecText().str(), "PC鋼より線,工法A,E5-4,F100,");
}

TEST(AnchorGrid, CopyAndEquality) {
  CAncArray g = anctest::OneTier(6);
  anctest::SetInput(g, 1, 0.5, 8.0, 4.0);
  g.m_strProject = "工事";
  CAncArray c;
  c.Copy(&g);
  EXPECT_EQ(c.IsEqual(&g), 1);
  // Copying a grid onto itself must not empty it.
  c.Copy(&c);
  EXPECT_EQ(c.IsEqual(&g), 1);
  c.GetAnc(3)->m_strRemarks = "x";
  EXPECT_EQ(c.IsEqual(&g), 0);
  c.Copy(&g);
  // Equality also compares the grid's own fields, not just its anchors.
  c.m_dLossRate = 2.3;
  EXPECT_EQ(c.IsEqual(&g), 0);
}

TEST(AnchorGrid, SerializeRoundTripAndCountCheck) {
  CAncArray g = anctest::OneTier(6);
  anctest::SetInput(g, 1, 0.5, 8.0, 4.0);
  anctest::SetInput(g, 4, 0.5, 6.0, 8.0);
  g.Interpolate();
  g.m_strMethod = "工法";
  // A default-constructed archive writes, and one built from bytes reads, so the same
  // SerializeData call serves both directions.
  CArchive out;
  g.SerializeData(out, 1);
  const std::string bytes = out.GetBuffer();

  CAncArray back;
  {
    CArchive in(bytes);
    back.SerializeData(in, 1);
  }
  EXPECT_EQ(back.IsEqual(&g), 1);

  // The anchor count follows the two ints of the grid size.
  std::string wrong = bytes;
  wrong[5 * 8 + 8] = 5;  // 5 anchors for 1 x 6
  CAncArray keep = anctest::OneTier(2);
  CArchive in(wrong);
  EXPECT_THROW(keep.SerializeData(in, 1), CArchiveException);
  // The count has to be checked before the grid is changed: a failed load leaves the two existing
  // anchors and the column count as they were.
  EXPECT_EQ(keep.GetSize(), 2);
  EXPECT_EQ(keep.m_nColumns, 2);
}

}  // namespace
