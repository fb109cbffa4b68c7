// The standards-list page of the anchor dialog ("規格一覧表") and the small
// dialogs it opens, driven inside the anchor dialog by control id as a user
// drives them, checked in the working grid and in the run's data written
// back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <string>
#include <tuple>

#include "interfaces/win/prompter_gtest.h"
#include "interfaces/win/textclipboard.h"
#include "slope/anchors/ancfile.h"
#include "slope/anchors/calcprogressdlg.h"
#include "slope/anchors/com120.h"
#include "slope/anchors/com120dlg.h"
#include "slope/anchors/com120dlg2.h"
#include "slope/anchors/com120dlg4.h"
#include "slope/anchors/com120dlg5.h"
#include "slope/anchors/com120input.h"
#include "slope/state/runstate.h"
#include "tests/slope/anchors/anchor_fixtures.h"

namespace {

using Dlg = CCom120_Dlg;
using Page = CCom120_Dlg_2;
using slope::HasValue;
// Absolute tolerance for lengths in metres held as doubles. What the list shows is compared as
// exact text instead, decimals included.
constexpr double kEps = 1e-9;

// One run of the anchor dialog on fresh data. A test fills `run` first, drives the dialog through
// a script, and reads `run` again after Run has returned. Tests with a table of cases make one
// fixture per case, so no case sees the grid or the settings of the one before.
struct SpecFixture {
  // Members are initialised in the order they are declared, so this one has to stay above `run`:
  // the run state must be installed before CCom120::Run() is bound to the reference. The comma
  // operator only turns the call into a value for the bool.
  bool fresh = (InstallSlopeRunState(), true);
  TestPrompter prompts;
  CalcProgressShared progress = CalcProgressShared::Instant();
  SlopeAnchorsRun& run = CCom120::Run();

  // The dialog works on pointers into the run's own data and into `progress`, which both outlive
  // it here. The script has to be queued before DoModal, because DoModal does not return until the
  // dialog has ended. `page` is the page it opens on: 0 the common settings, 1 the layout, 2 the
  // standards list.
  int Run(int page, DialogScript script) {
    Dlg d;
    d.SetProgressShared(&progress);
    d.SetAncData(&run.m_anchor, &run.m_ancType, &run.m_ancSettei, page);
    prompts.ExpectDialog(std::move(script));
    return d.DoModal();
  }
};

// An unchecked downcast that holds only in steps scripted for CCom120_Dlg itself. Steps of a
// nested script, such as the hole number dialog's, receive that dialog and must cast to its own
// class.
Dlg& AsDlg(CDialog& d) { return static_cast<Dlg&>(d); }
Page& PageOf(CDialog& d) { return *static_cast<Page*>(AsDlg(d).GetPageObject(2)); }
CAncArray& Work(CDialog& d) { return *AsDlg(d).GetWorkAnc(); }
// The list row of the anchor at (tier, column) in the working grid's order.
int RowOf(CDialog& d, int tier, int column) {
  // A search rather than a formula, since the order of the anchors depends on the chosen sort. In
  // a face of two tiers, tier 1 column 1 is row 1 in tier order but row 2 in column order, where
  // tier 2 comes first. Rows count from 1 and anchors from 0, hence i + 1.
  const CAncArray& g = Work(d);
  for (int i = 0; i < g.GetSize(); ++i)
    if (g.GetAnc(i)->m_nTier == tier && g.GetAnc(i)->m_nColumn == column) return i + 1;
  return -1;
}
// The list has one row per anchor, row i + 1 showing anchor i.
void ExpectOneRowPerAnchor(CDialog& d) {
  CSpreadSheet6& list = PageOf(d).List();
  const CAncArray& g = Work(d);
  // A wrong row count ends the helper here, before the loop reads rows that are not there. ASSERT
  // leaves only this function, so the calling step carries on.
  ASSERT_EQ(list.GetMaxRows(), g.GetSize());
  for (int i = 0; i < g.GetSize(); ++i) {
    EXPECT_EQ(list.GetText(Page::COL_TIER, i + 1), CString(std::to_string(g.GetAnc(i)->m_nTier))) << i;
    EXPECT_EQ(list.GetText(Page::COL_COLUMN, i + 1), CString(std::to_string(g.GetAnc(i)->m_nColumn))) << i;
  }
}
// Enters the text as a user's cell edit, so that the page's own handling of a change runs, then
// checks that the edit has neither lost nor reordered rows. Column comes before row, as in the
// other calls on the list.
void Type(CDialog& d, int col, int row, const char* text) {
  ASSERT_TRUE(PageOf(d).List().UserEditCell(col, row, text)) << col << "," << row;
  ExpectOneRowPerAnchor(d);
}

// ---------------------------------------------------------------- 補間計算

// A tier of six set up as a user does it: the common page, two input
// anchors marked on the layout page, their soils typed into the list.
TEST(AnchorStandardsList, AWorkedTierIsInterpolatedThroughThePages) {
  SpecFixture f;
  using P0 = CCom120_Dlg_5;
  using P1 = CCom120_Dlg_4;
  DialogScript s("CCom120_Dlg");
  // These settings make the lengths checked below. For the input of clay 8.0 and rock 4.0, 12.0 is
  // drilled; the thickness 0.5 makes the anchor 12.5, the body 4.5 taken off leaves 8.0 free, and
  // the extra length 1.5 gives a total of 14.0.
  s.SetText(P0::IDC_EXTRALEN, "1.5").SetText(P0::IDC_BODYLEN, "4.5").SetText(P0::IDC_STEP, "0.5")
      .SetText(P0::IDC_UPPER, "30").SetText(P0::IDC_LOWER, "4")
      .ShowPage(1).SetText(P1::IDC_TIERS, "1").SetText(P1::IDC_COLUMNS, "6")
      .Do([](CDialog& d) { d.UserEnter(P1::IDC_COLUMNS); d.UserLeave(P1::IDC_TIERS); })
      .SetCheck(P1::IDC_MODE_INPUT)
      .Do([](CDialog& d) {
        // Clicks count only as inputs because the input mode was checked just before. The
        // arguments are column, then tier: columns 2 and 5 of the single tier, which are also rows
        // 2 and 5 of the list.
        auto& layout = static_cast<P1*>(AsDlg(d).GetPageObject(1))->LayoutGrid();
        ASSERT_TRUE(layout.UserClick(2, 1));
        ASSERT_TRUE(layout.UserClick(5, 1));
      })
      .ShowPage(2)
      .Do([](CDialog& d) {
        ExpectOneRowPerAnchor(d);
        EXPECT_EQ(PageOf(d).List().GetText(Page::COL_KIND, 2), CString("入力"));
        // Only the first and the fourth soil are typed. The other soils stay empty and add nothing
        // to the drilled length.
        for (const auto& [row, clay, rock] : {std::tuple{2, "8.0", "4.0"}, std::tuple{5, "6.0", "8.0"}}) {
          Type(d, Page::COL_THICK, row, "0.5");
          Type(d, Page::COL_SOIL1, row, clay);
          Type(d, Page::COL_SOIL1 + 3, row, rock);
        }
        // Typing complete inputs does not interpolate by itself; the flag is raised by the button
        // pressed next.
        EXPECT_EQ(Work(d).m_bInterpolated, 0);
      })
      .Press(Page::IDC_INTERPOLATE)
      .Do([](CDialog& d) {
        ExpectOneRowPerAnchor(d);
        // Columns 3 and 4 lie one and two thirds of the way from free length 8.0 to 10.0: 8.67 and
        // 9.33, taken up to the step of 0.5 as 9.0 and 9.5. Their soils then fill the new drilled
        // length, 7.5 + 5.5 = 13.0 and 6.7 + 6.8 = 13.5. Columns 1 and 6 lie outside the inputs
        // and take the values of the nearest one.
        CSpreadSheet6& list = PageOf(d).List();
        // column: free length, clay, soft rock, anchor length, total length
        const char* const expected[6][5] = {{"8.0", "8.0", "4.0", "12.5", "14.0"}, {"8.0", "8.0", "4.0", "12.5", "14.0"},
                                            {"9.0", "7.5", "5.5", "13.5", "15.0"}, {"9.5", "6.7", "6.8", "14.0", "15.5"},
                                            {"10.0", "6.0", "8.0", "14.5", "16.0"}, {"10.0", "6.0", "8.0", "14.5", "16.0"}};
        for (int r = 1; r <= 6; ++r) {
          SCOPED_TRACE(r);
          EXPECT_EQ(list.GetText(Page::COL_FREE, r), CString(expected[r - 1][0]));
          EXPECT_EQ(list.GetText(Page::COL_SOIL1, r), CString(expected[r - 1][1]));
          EXPECT_EQ(list.GetText(Page::COL_SOIL1 + 3, r), CString(expected[r - 1][2]));
          EXPECT_EQ(list.GetText(Page::COL_ANCHOR, r), CString(expected[r - 1][3]));
          EXPECT_EQ(list.GetText(Page::COL_TOTAL, r), CString(expected[r - 1][4]));
          EXPECT_EQ(list.GetText(Page::COL_THICK, r), CString("0.5"));
        }
        EXPECT_EQ(Work(d).m_bInterpolated, 1);
      })
      .Close();
  f.Run(0, s);
  // The dialog was ended by its close box, not by OK, and the working grid with its flag is in the
  // run's data all the same.
  ASSERT_EQ(f.run.m_anchor.GetSize(), 6);
  EXPECT_EQ(f.run.m_anchor.m_bInterpolated, 1);
  EXPECT_NEAR(f.run.m_anchor.FindAnc(1, 4)->m_dSoil[SOIL_CLAY_SAND], 6.7, kEps);
  // The interpolated free length is kept unrounded beside the rounded one: 8.0 plus two thirds of
  // the rise of 2.0 is 9.33, while the list shows 9.5.
  EXPECT_NEAR(f.run.m_anchor.FindAnc(1, 4)->m_dIpFreeLen, 8.0 + 4.0 / 3.0, kEps);
}

// The checks of "補間計算" in their order, each stopping with its message.
TEST(AnchorStandardsList, InterpolationChecksStopWithTheirMessages) {
  // `setUp` changes the run's grid before the dialog opens. A message about a common setting also
  // turns the dialog to page 0, where that setting is entered; the messages about anchors leave it
  // on the list.
  struct Case {
    const char* what;
    std::function<void(CAncArray&)> setUp;
    const char* message;  // nullptr: interpolated
    int page;             // the page after the message
  };
  // A face that passes the checks, from which the cases depart. Indices 0 and 4 are column 1 of
  // tiers 1 and 2, so each tier has one input. Each input has 0.5 thickness and soils of 8.0 and
  // 4.0, an anchor length of 12.5 and, with a body of 4.5, a free length of 8.0.
  const auto face = [](CAncArray& g) { g = anctest::Grid(2, 4); anctest::SetInput(g, 0, 0.5, 8.0, 4.0); anctest::SetInput(g, 4, 0.5, 8.0, 4.0); };
  // Soils of 8.3 and 8.0 make the free length 0.5 + 16.3 - 4.5 = 12.3, no multiple of 0.5. A step
  // of 0 switches that check off, so the same 12.3 passes until an upper limit of 12.0 stops it. A
  // tier needs an input only if something in it is to be interpolated, so a tier without anchors
  // passes.
  const Case cases[] = {
      {"a tier of interpolated anchors only",
       [&](CAncArray& g) { face(g); g.FindAnc(2, 1)->m_nKind = ANC_INTERPOLATED; },
       "「入力」設定が存在しないため、補間ができない段があります。\n「入力・補間設定」欄を確認してください。", 2},
      {"a tier of positions without anchor",
       [&](CAncArray& g) { face(g); for (int c = 1; c <= 4; ++c) g.FindAnc(2, c)->m_nKind = ANC_NONE; }, nullptr, 2},
      {"no extra tension length", [&](CAncArray& g) { face(g); g.m_dExtraLen = slope::NOVALUE; },
       "緊張余長またはアンカー体長が入力されていません。\n「共通設定」のアンカー材料を確認してください。", 0},
      {"no lower limit", [&](CAncArray& g) { face(g); g.m_dLower = slope::NOVALUE; },
       "自由長の制限値が入力されていません。\n「共通設定」の自由長制限を確認してください。", 0},
      {"an input without thickness",
       [&](CAncArray& g) { face(g); g.GetAnc(4)->m_dThickness = slope::NOVALUE; g.UpdateDerived(4); },
       "「入力」設定した反力体等の厚さで、入力されていない箇所があります。", 2},
      {"an input without soils",
       [&](CAncArray& g) { face(g); for (double& s : g.GetAnc(4)->m_dSoil) s = slope::NOVALUE; g.UpdateDerived(4); },
       "「入力」設定した削孔長が、算出されていない箇所があります。\n「削孔土質」欄を確認してください。", 2},
      {"free length 12.3 on a step of 0.5",
       [&](CAncArray& g) { face(g); anctest::SetInput(g, 4, 0.5, 8.3, 8.0); },
       "「入力」設定した自由長で、0.5(m)丸めになっていない箇所があります。\n削孔土質、反力体等の厚さ、アンカー体長を確認してください。", 2},
      {"free length 12.3 on a step of 0", [&](CAncArray& g) { face(g); g.m_dStep = 0.0; anctest::SetInput(g, 4, 0.5, 8.3, 8.0); },
       nullptr, 2},
      {"step 0, above the upper limit",
       [&](CAncArray& g) { face(g); g.m_dStep = 0.0; g.m_dUpper = 12.0; anctest::SetInput(g, 4, 0.5, 8.3, 8.0); },
       "「入力」設定した自由長で、上限値12.0(m)を超えた箇所があります。", 2},
      {"below the lower limit", [&](CAncArray& g) { face(g); g.m_dLower = 9.0; },
       "「入力」設定した自由長で、下限値9.0(m)下回った箇所があります。", 2},
      // 8.2 - 3.2 is 4.999999999999999 in doubles: a whole 5.0 m all the same.
      {"a free length within binary noise of the step",
       [&](CAncArray& g) {
         // The body length must be changed before SetInput, which works out the free length
         // checked at the end of this set-up. Both inputs get the same values, and the lower limit
         // of 1.0 lies well under their 5.0, which leaves the step check to decide.
         face(g);
         g.m_dBodyLen = 3.2;
         g.m_dLower = 1.0;
         anctest::SetInput(g, 0, 0.2, 7.0, 1.0);
         anctest::SetInput(g, 4, 0.2, 7.0, 1.0);
         // Makes sure the case is the one meant: were the difference to come out as exactly 5.0,
         // the pass below would prove nothing about the tolerance.
         EXPECT_LT(g.GetAnc(4)->m_dFreeLen, 5.0);  // 4.999999999999999
       },
       nullptr, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SpecFixture f;
    c.setUp(f.run.m_anchor);
    DialogScript s("CCom120_Dlg");
    // The message is expected right after the press because the script is worked through in order.
    // Without an expected message, one that appeared would not match the script.
    s.Press(Page::IDC_INTERPOLATE);
    if (c.message) s.ExpectMessage(c.message);
    s.ExpectPage(c.page).Do([&](CDialog& d) {
      // A check that stops leaves the flag at 0, so a refused run is never taken for a finished
      // interpolation.
      EXPECT_EQ(Work(d).m_bInterpolated, c.message ? 0 : 1);
      if (c.page == 2) ExpectOneRowPerAnchor(d);
    });
    s.Close();
    f.Run(2, s);
  }
}

// ---------------------------------------------------------------- changes

TEST(AnchorStandardsList, OnlyChangesTheInterpolationWasMadeFromClearItsFlag) {
  // `flag` is m_bInterpolated after the edit. The edited cell belongs to tier 1, column 1, an
  // input: its soils, thickness and kind feed the interpolation, while remarks and hole number do
  // not.
  struct Case {
    const char* what;
    int col;
    const char* text;
    int flag;
  };
  const Case cases[] = {
      {"soil of an input anchor", Page::COL_SOIL1, "9.0", 0},
      {"thickness of an input anchor", Page::COL_THICK, "0.4", 0},
      {"remarks", Page::COL_REMARKS, "法肩", 1},
      {"hole number", Page::COL_HOLE, "X-1", 1},
      {"kind input → edited", Page::COL_KIND, "編集", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SpecFixture f;
    f.run.m_anchor = anctest::Face(2, 4);
    f.Run(2, DialogScript("CCom120_Dlg")
                 .Do([&](CDialog& d) {
                   Type(d, c.col, RowOf(d, 1, 1), c.text);
                   EXPECT_EQ(Work(d).m_bInterpolated, c.flag);
                 })
                 .Close());
    EXPECT_EQ(f.run.m_anchor.m_bInterpolated, c.flag);
  }
  // A typed soil length is taken and the row worked out again at once.
  SpecFixture f;
  // Gravel 2.0 comes on top of the 7.0 of other soils this anchor already has: 9.0 drilled, with
  // the thickness 0.3 an anchor length of 9.3, less the body 4.5 a free length of 4.8.
  f.run.m_anchor = anctest::Face(2, 4);
  f.Run(2, DialogScript("CCom120_Dlg")
               .Do([](CDialog& d) {
                 Type(d, Page::COL_SOIL1 + 1, 1, "2.0");  // gravel of tier 1, column 1
                 EXPECT_EQ(PageOf(d).List().GetText(Page::COL_DRILL, 1), CString("9.0"));
                 EXPECT_EQ(PageOf(d).List().GetText(Page::COL_ANCHOR, 1), CString("9.3"));
                 EXPECT_EQ(PageOf(d).List().GetText(Page::COL_FREE, 1), CString("4.8"));
               })
               .Close());
  EXPECT_NEAR(f.run.m_anchor.FindAnc(1, 1)->m_dSoil[SOIL_GRAVEL], 2.0, kEps);
  EXPECT_NEAR(f.run.m_anchor.FindAnc(1, 1)->m_dAncLen, 9.3, kEps);
}

// A new kind clears the flag when the interpolation would come out otherwise.
TEST(AnchorStandardsList, KindChangesThatMoveInputsOrInterpolationsClearTheFlag) {
  // The flag falls when the old or the new kind is input, or when the new kind is interpolated,
  // since the anchor then still needs values. It stays when an anchor merely stops being
  // interpolated or changes between edited and none: the other anchors' values come from the
  // inputs alone.
  const struct {
    int from;
    const char* to;
    int flag;
  } cases[] = {{ANC_INPUT, "補間", 0},  {ANC_INPUT, "－", 0},      {ANC_INTERPOLATED, "入力", 0},
               {ANC_INTERPOLATED, "編集", 1}, {ANC_INTERPOLATED, "－", 1}, {ANC_EDITED, "入力", 0},
               {ANC_EDITED, "補間", 0}, {ANC_EDITED, "－", 1},       {ANC_NONE, "補間", 0},
               {ANC_NONE, "編集", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " → " + c.to);
    SpecFixture f;
    f.run.m_anchor = anctest::Face(1, 3);
    // The middle of three anchors is changed, so the inputs in columns 1 and 3 remain whatever its
    // kind. The kind is set straight in the data, which leaves the flag raised as the face made
    // it.
    f.run.m_anchor.FindAnc(1, 2)->m_nKind = c.from;
    f.Run(2, DialogScript("CCom120_Dlg")
                 .Do([&](CDialog& d) {
                   Type(d, Page::COL_KIND, 2, c.to);
                   EXPECT_EQ(Work(d).m_bInterpolated, c.flag);
                   // Only a position without anchor locks its hole number; the other three kinds
                   // leave it open.
                   EXPECT_EQ(PageOf(d).List().GetLock(Page::COL_HOLE, 2), CString(c.to) == "－");
                 })
                 .Close());
    EXPECT_EQ(f.run.m_anchor.FindAnc(1, 2)->m_nKind, CString(c.to) == "入力"   ? ANC_INPUT
                                                     : CString(c.to) == "補間" ? ANC_INTERPOLATED
                                                     : CString(c.to) == "編集" ? ANC_EDITED
                                                                               : ANC_NONE);
  }
}

// The anchor length is 5.0 + 2.0 + 0.3 = 7.3 in each case. Extra lengths with one, two and three
// decimals give 8.8, 8.55 and 8.555, so a total cut to one decimal would no longer match its
// parts.
TEST(AnchorStandardsList, TotalsFollowTheDecimalsOfTheExtraTensionLength) {
  const struct {
    double extra;
    const char* total;
    const char* extraText;
  } cases[] = {{1.25, "8.55", "1.25"}, {1.5, "8.8", "1.5"}, {1.255, "8.555", "1.255"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.extra);
    SpecFixture f;
    CAncArray g = anctest::Grid(1, 2);
    g.m_dExtraLen = c.extra;
    anctest::SetInput(g, 0, 0.3, 5.0, 2.0);
    f.run.m_anchor = std::move(g);
    f.Run(2, DialogScript("CCom120_Dlg")
                 .Do([&](CDialog& d) {
                   EXPECT_EQ(PageOf(d).List().GetText(Page::COL_TOTAL, 1), CString(c.total));
                   EXPECT_EQ(PageOf(d).List().GetText(Page::COL_EXTRA, 1), CString(c.extraText));
                 })
                 .Close());
  }
}

TEST(AnchorStandardsList, RowsShowTheirKindInColourLocksAndDashes) {
  SpecFixture f;
  CAncArray g = anctest::Face(1, 4);
  g.FindAnc(1, 2)->m_nKind = ANC_EDITED;
  // The soils are emptied without UpdateDerived, so the dashes expected below must not depend on
  // the test having worked the row out again.
  for (double& s : g.FindAnc(1, 2)->m_dSoil) s = slope::NOVALUE;
  g.FindAnc(1, 3)->m_nKind = ANC_NONE;
  f.run.m_anchor = std::move(g);
  f.Run(2, DialogScript("CCom120_Dlg")
               .Do([](CDialog& d) {
                 CSpreadSheet6& list = PageOf(d).List();
                 // An edited anchor without soils: "－" in the worked-out columns, its thickness shown.
                 for (int c : {Page::COL_TOTAL, Page::COL_EXTRA, Page::COL_ANCHOR, Page::COL_FREE, Page::COL_BODY,
                               Page::COL_DRILL})
                   EXPECT_EQ(list.GetText(c, 2), CString("－")) << c;
                 EXPECT_EQ(list.GetText(Page::COL_THICK, 2), CString("0.3"));
                 EXPECT_EQ(list.GetForeColor(Page::COL_HOLE, 2), RGB(0, 0, 255));
                 EXPECT_FALSE(list.GetLock(Page::COL_SOIL1, 2));
                 // Input: red, typed cells white and open; worked-out cells light yellow and locked.
                 EXPECT_EQ(list.GetForeColor(Page::COL_TIER, 1), RGB(255, 0, 0));
                 EXPECT_EQ(list.GetBackColor(Page::COL_SOIL1, 1), Page::kWhite);
                 EXPECT_EQ(list.GetBackColor(Page::COL_ANCHOR, 1), Page::kLightYellow);
                 EXPECT_TRUE(list.GetLock(Page::COL_ANCHOR, 1));
                 EXPECT_FALSE(list.GetLock(Page::COL_THICK, 1));
                 // No anchor: silver, empty from the hole number on, only the kind open.
                 EXPECT_EQ(list.GetBackColor(Page::COL_REMARKS, 3), Page::kSilver);
                 EXPECT_EQ(list.GetText(Page::COL_SOIL1, 3), CString());
                 EXPECT_TRUE(list.GetLock(Page::COL_HOLE, 3));
                 // The kind stays open because it is the one cell of this row through which the
                 // position can be given an anchor again.
                 EXPECT_FALSE(list.GetLock(Page::COL_KIND, 3));
                 EXPECT_EQ(list.GetText(Page::COL_KIND, 3), CString("－"));
                 // Interpolated: thickness and soils light yellow and locked.
                 EXPECT_EQ(list.GetBackColor(Page::COL_SOIL1, 4), Page::kWhite);  // column 4 is an input
                 EXPECT_EQ(list.GetText(Page::COL_KIND, 4), CString("入力"));
               })
               .Close());
  // An interpolated row.
  SpecFixture h;
  // The second fixture installs a new run state, so f.run is not read from here on. With three
  // columns, the inputs are 1 and 3 and row 2 is interpolated: it keeps its black text, and its
  // remarks can still be typed.
  h.run.m_anchor = anctest::Face(1, 3);
  h.Run(2, DialogScript("CCom120_Dlg")
               .Do([](CDialog& d) {
                 CSpreadSheet6& list = PageOf(d).List();
                 EXPECT_EQ(list.GetText(Page::COL_KIND, 2), CString("補間"));
                 EXPECT_EQ(list.GetBackColor(Page::COL_SOIL1 + 2, 2), Page::kLightYellow);
                 EXPECT_TRUE(list.GetLock(Page::COL_THICK, 2));
                 EXPECT_FALSE(list.GetLock(Page::COL_REMARKS, 2));
                 EXPECT_EQ(list.GetForeColor(Page::COL_TIER, 2), RGB(0, 0, 0));
               })
               .Close());
}

TEST(AnchorStandardsList, DeleteEmptiesOnlyTheOpenCellsOfItsColumns) {
  SpecFixture f;
  CAncArray g = anctest::Face(1, 3);
  // Each row needs a hole number and remarks, or the emptied cells below could not be told from
  // cells that were empty from the start.
  for (int i = 0; i < 3; ++i) {
    g.GetAnc(i)->m_strHoleNo = CString("H") + CString(std::to_string(i + 1));
    g.GetAnc(i)->m_strRemarks = "R";
  }
  f.run.m_anchor = std::move(g);
  f.Run(2, DialogScript("CCom120_Dlg")
               .Do([](CDialog& d) {
                 CSpreadSheet6& list = PageOf(d).List();
                 // Rows 1-3 (input, interpolated, input), columns from the kind to the remarks.
                 ASSERT_TRUE(list.UserSelectBlock(Page::COL_KIND, 1, Page::COL_REMARKS, 3));
                 // While a cell is being edited, Delete belongs to the editor and the selected
                 // block must stay as it is. The same key pressed again outside edit mode empties
                 // the block.
                 list.SetEditMode(true);
                 list.UserKeyDown(46);  // the cell editor's own Delete
                 EXPECT_EQ(list.GetText(Page::COL_HOLE, 1), CString("H1"));
                 list.SetEditMode(false);
                 list.UserKeyDown(46);
                 ExpectOneRowPerAnchor(d);
                 const CAncArray& w = Work(d);
                 for (int i = 0; i < 3; ++i) {
                   EXPECT_EQ(w.GetAnc(i)->m_strHoleNo, CString()) << i;
                   EXPECT_EQ(w.GetAnc(i)->m_strRemarks, CString()) << i;
                   // The kind column is inside the block and its cells are open, yet it must
                   // survive, for a row always has one of the four kinds.
                   EXPECT_NE(list.GetText(Page::COL_KIND, i + 1), CString()) << i;
                 }
                 // Inputs lose thickness and soils; the interpolated anchor keeps its locked values.
                 EXPECT_FALSE(HasValue(w.GetAnc(0)->m_dThickness));
                 EXPECT_FALSE(HasValue(w.GetAnc(0)->m_dSoil[SOIL_CLAY_SAND]));
                 // An input without soils shows an empty cell here, unlike an edited anchor, which
                 // shows a dash.
                 EXPECT_EQ(list.GetText(Page::COL_ANCHOR, 1), CString());
                 EXPECT_NEAR(w.GetAnc(1)->m_dThickness, 0.3, kEps);
                 EXPECT_TRUE(HasValue(w.GetAnc(1)->m_dSoil[SOIL_CLAY_SAND]));
                 EXPECT_NE(list.GetText(Page::COL_SOIL1, 2), CString());
                 // The block took thickness and soils from two inputs, so the values of the anchor
                 // between them no longer follow from anything.
                 EXPECT_EQ(w.m_bInterpolated, 0);
               })
               .Close());
}

TEST(AnchorStandardsList, PastedSoilsReachTheGridAndCutCellsAreEmptied) {
  SpecFixture f;
  f.run.m_anchor = anctest::Face(1, 3);
  // One row of two cells: a tab separates the cells, and a line end closes the row.
  SetClipboardText("1.0\t2.0\r\n");
  f.Run(2, DialogScript("CCom120_Dlg")
               .Do([](CDialog& d) {
                 CSpreadSheet6& list = PageOf(d).List();
                 // This prompter answers the two right-click menus in the order queued, paste
                 // first and then cut.
                 TestPrompter menus;
                 menus.AnswerMenu(Page::ID_PASTE).AnswerMenu(Page::ID_CUT);
                 list.SetActiveCell(Page::COL_SOIL1 + 1, 3);
                 ASSERT_TRUE(list.UserRightClick(Page::COL_SOIL1 + 1, 3, 0, 0));
                 EXPECT_NEAR(Work(d).GetAnc(2)->m_dSoil[SOIL_GRAVEL], 1.0, kEps);
                 EXPECT_NEAR(Work(d).GetAnc(2)->m_dSoil[SOIL_COBBLE], 2.0, kEps);
                 EXPECT_EQ(Work(d).m_bInterpolated, 0);
                 // The face gives this anchor soils of 8.0 and 3.0, and the pasted 1.0 and 2.0
                 // bring the drilled length to 14.0.
                 EXPECT_EQ(list.GetText(Page::COL_DRILL, 3), CString(std::to_string(8 + 3 + 3) + ".0"));
                 // Cutting works on the selection, so both pasted cells are selected first. Once
                 // they are empty, the drilled length is back at 11.0.
                 ASSERT_TRUE(list.UserSelectBlock(Page::COL_SOIL1 + 1, 3, Page::COL_SOIL1 + 2, 3));
                 ASSERT_TRUE(list.UserRightClick(Page::COL_SOIL1 + 1, 3, 0, 0));
                 EXPECT_FALSE(HasValue(Work(d).GetAnc(2)->m_dSoil[SOIL_GRAVEL]));
                 EXPECT_EQ(list.GetText(Page::COL_DRILL, 3), CString("11.0"));
               })
               .Close());
  // The cut cells held the pasted values, so cutting puts back text of the very form that pasting
  // reads.
  EXPECT_EQ(GetClipboardText(), CString("1.0\t2.0\r\n"));
  // The clipboard is shared by the tests of the process, so it is left empty for those that
  // follow.
  SetClipboardText(CString());
}

// ---------------------------------------------------------------- the bulk inputs

TEST(AnchorStandardsList, HoleNumbersGoByTierWithARunningNumber) {
  SpecFixture f;
  CAncArray g = anctest::Face(2, 3);
  g.FindAnc(1, 2)->m_nKind = ANC_NONE;
  // A leftover number on a position without anchor: numbering must clear it, not just pass over
  // it.
  g.FindAnc(1, 2)->m_strHoleNo = "old";
  f.run.m_anchor = std::move(g);
  f.run.m_ancSettei.useKind = 1;
  f.run.m_ancSettei.start_alpha = "A";
  f.run.m_ancSettei.small = 0;
  // The process id in the name keeps test processes running at the same time from writing to one
  // another's file.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("zorek5_holes_" + std::to_string(::getpid()) + ".zka");
  DialogScript kou("CCom120_InputKou");
  // The click in column 1, row 2 chooses the second style in place of the first set above. OK
  // stores that choice as useKind 2.
  kou.Do([](CDialog& d) { ASSERT_TRUE(static_cast<CCom120_InputKou&>(d).Grid().UserClick(1, 2)); }).Press(IDOK);
  f.Run(2, DialogScript("CCom120_Dlg")
               .SetCheck(Page::IDC_ORDER_COLUMN)
               .Press(Page::IDC_HOLENO)
               .ExpectDialog(kou)
               .Do([&](CDialog& d) {
                 ExpectOneRowPerAnchor(d);
                 CSpreadSheet6& list = PageOf(d).List();
                 // Column order: column 1 tier 2, tier 1, then column 2 …
                 const char* const shown[6] = {"B－1", "A－1", "B－2", "", "B－3", "A－2"};
                 // The letter stands for the tier and the number runs along its columns, counting
                 // anchors only: tier 1 gives A－1, a blank and A－2, tier 2 gives B－1 to B－3. The
                 // sort changes only the rows in which they appear, not the numbers.
                 for (int r = 1; r <= 6; ++r) EXPECT_EQ(list.GetText(Page::COL_HOLE, r), CString(shown[r - 1])) << r;
                 EXPECT_EQ(PageOf(d).GetOrder(), 1);
                 ASSERT_EQ(AsDlg(d).WriteAnc(CString(file.string())).Result(), 1);
               })
               .Close());
  EXPECT_EQ(f.run.m_ancSettei.useKind, 2);
  EXPECT_EQ(f.run.m_anchor.FindAnc(1, 2)->m_strHoleNo, CString());
  EXPECT_EQ(f.run.m_anchor.FindAnc(2, 3)->m_strHoleNo, CString("B－3"));
  // "－" is 0x817C in the file's CP932.
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The literal is split because a hex escape takes in as many hex digits as follow: written in
  // one piece, the 1 would become part of \x7C.
  EXPECT_NE(bytes.find("A\x81\x7C" "1"), std::string::npos);
  EXPECT_NE(bytes.find("B\x81\x7C" "3"), std::string::npos);
  std::filesystem::remove(file);
}

TEST(AnchorStandardsList, TheHoleNumberGridEditsTheSettingsOnlyOnOk) {
  for (const bool ok : {true, false}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    SpecFixture f;
    f.run.m_anchor = anctest::Face(1, 2);
    CAncSettei& s = f.run.m_ancSettei;
    s.useKind = 1;
    s.start_Num = 1;
    s.small = 0;
    // A copy, while `s` refers to the run's own settings. After Cancel the two must still agree.
    const CAncSettei before = s;
    DialogScript kou("CCom120_InputKou");
    kou.Do([](CDialog& d) {
      CSpreadSheet6& grid = static_cast<CCom120_InputKou&>(d).Grid();
      EXPECT_EQ(grid.GetText(0, 0), CString("項目名"));
      EXPECT_EQ(grid.GetText(1, 1), CString("●"));
      EXPECT_EQ(grid.GetCurrentCol(), 1);
      EXPECT_EQ(grid.GetCurrentRow(), 2);
      // Column 1 holds a single mark: choosing row 3 takes it away from row 1, and the labels
      // follow at once, before OK.
      ASSERT_TRUE(grid.UserClick(1, 3));
      EXPECT_EQ(grid.GetText(1, 3), CString("●"));
      EXPECT_EQ(grid.GetText(1, 1), CString());
      EXPECT_EQ(static_cast<CCom120_InputKou&>(d).Labels().m_nStyle, 3);
      // Each click turns the letter case over. The two clicks go from capitals to small letters
      // and back, which is why `small` is still 0 after OK.
      ASSERT_TRUE(grid.UserClick(3, 2));
      EXPECT_EQ(grid.GetText(3, 2), CString("小文字"));
      EXPECT_EQ(grid.GetForeColor(3, 2), RGB(208, 0, 0));
      ASSERT_TRUE(grid.UserClick(3, 2));
      EXPECT_EQ(grid.GetText(3, 2), CString("大文字"));
      EXPECT_EQ(grid.GetForeColor(3, 2), RGB(0, 0, 208));
      // Blanks around the number are ignored, so the start number becomes 12.
      ASSERT_TRUE(grid.UserEditCell(2, 1, "  12  "));
      EXPECT_EQ(static_cast<CCom120_InputKou&>(d).Labels().m_nStartNumber, 12);
    });
    kou.Press(ok ? IDOK : IDCANCEL);
    f.Run(2, DialogScript("CCom120_Dlg").Press(Page::IDC_HOLENO).ExpectDialog(kou).Close());
    if (ok) {
      EXPECT_EQ(s.useKind, 3);
      EXPECT_EQ(s.start_Num, 12);
      EXPECT_EQ(s.small, 0);
    } else {
      EXPECT_EQ(s.useKind, before.useKind);
      EXPECT_EQ(s.start_Num, before.start_Num);
      // Cancel leaves the anchors unnumbered as well as the settings unchanged.
      EXPECT_EQ(f.run.m_anchor.GetAnc(0)->m_strHoleNo, CString());
    }
  }
}

TEST(AnchorStandardsList, BulkThicknessFromTheCursorRowSkipsInterpolatedAndEmpty) {
  SpecFixture f;
  CAncArray g = anctest::Face(1, 5);  // inputs at 1 and 5
  g.FindAnc(1, 3)->m_nKind = ANC_EDITED;
  g.FindAnc(1, 4)->m_nKind = ANC_NONE;
  f.run.m_anchor = std::move(g);
  DialogScript han("CCom120_InputHanDlg");
  // The field starts with the thickness of the cursor row, here row 2 with 0.3. Text that is no
  // number brings the message and leaves the dialog open, so that 0.8 can be entered after it.
  han.ExpectText(CCom120_InputHanDlg::IDC_THICKNESS, "0.3")
      .SetText(CCom120_InputHanDlg::IDC_THICKNESS, "x")
      .Press(IDOK)
      .ExpectMessage("数値を入力してください。")
      .SetText(CCom120_InputHanDlg::IDC_THICKNESS, "0.8")
      .SetCheck(CCom120_InputHanDlg::IDC_FROM_CURSOR)
      .Press(IDOK);
  f.Run(2, DialogScript("CCom120_Dlg")
               .Do([](CDialog& d) { PageOf(d).List().SetActiveCell(Page::COL_HOLE, 2); })
               .Press(Page::IDC_THICKNESS)
               .ExpectDialog(han)
               .Do([](CDialog& d) { ExpectOneRowPerAnchor(d); })
               .Close());
  const CAncArray& w = f.run.m_anchor;
  EXPECT_NEAR(w.FindAnc(1, 1)->m_dThickness, 0.3, kEps);  // before the cursor row
  EXPECT_NEAR(w.FindAnc(1, 2)->m_dThickness, 0.3, kEps);  // interpolated
  EXPECT_NEAR(w.FindAnc(1, 3)->m_dThickness, 0.8, kEps);  // edited
  EXPECT_NEAR(w.FindAnc(1, 5)->m_dThickness, 0.8, kEps);  // input
  // The row is worked out again with the new thickness: 8.0 + 3.0 + 0.8 = 11.8. Since this anchor
  // is an input, the interpolation made with 0.3 no longer holds and the flag falls.
  EXPECT_NEAR(w.FindAnc(1, 5)->m_dAncLen, 8.0 + 3.0 + 0.8, kEps);
  EXPECT_EQ(w.m_bInterpolated, 0);
}

// Without an active row the caller presets nothing and the dialog shows 0;
// on a row without anchor the field is empty.
TEST(AnchorStandardsList, BulkThicknessWithoutAPresetShowsZero) {
  {
    // The dialog runs on its own here, with no list behind it to preset a value. The block ends
    // this prompter's life before the fixture below brings its own.
    TestPrompter prompts;
    CCom120_InputHanDlg dlg;
    prompts.ExpectDialog(DialogScript("CCom120_InputHanDlg")
                             .ExpectText(CCom120_InputHanDlg::IDC_THICKNESS, "0.0")
                             .ExpectChecked(CCom120_InputHanDlg::IDC_FROM_CURSOR, 0)
                             // Enter in the field moves on and closes nothing.
                             .Do([](CDialog& d) { d.UserEnter(CCom120_InputHanDlg::IDC_THICKNESS); })
                             .ExpectOpen()
                             .ExpectFocus(CCom120_InputHanDlg::IDC_FROM_CURSOR)
                             .Press(IDOK));
    ASSERT_EQ(dlg.DoModal(), IDOK);
    // Start values the dialog cannot return here, so the checks show that GetResult has written
    // both.
    double t = -1;
    int fromCursor = -1;
    dlg.GetResult(t, fromCursor);
    EXPECT_EQ(t, 0.0);
    EXPECT_EQ(fromCursor, 0);
  }
  SpecFixture f;
  f.run.m_anchor = anctest::Face(1, 3);
  f.run.m_anchor.FindAnc(1, 2)->m_nKind = ANC_NONE;
  // A row is active this time, but its anchor has no thickness: the field is then empty and does
  // not show 0.
  f.run.m_anchor.FindAnc(1, 2)->m_dThickness = slope::NOVALUE;
  f.Run(2, DialogScript("CCom120_Dlg")
               .Do([](CDialog& d) { PageOf(d).List().SetActiveCell(1, 2); })
               .Press(Page::IDC_THICKNESS)
               .ExpectDialog(DialogScript("CCom120_InputHanDlg")
                                 .ExpectText(CCom120_InputHanDlg::IDC_THICKNESS, "")
                                 .Press(IDCANCEL))
               .Close());
  EXPECT_NEAR(f.run.m_anchor.GetAnc(0)->m_dThickness, 0.3, kEps);
}

TEST(AnchorStandardsList, SurveyLinesBecomeRemarksWhereThereAreAny) {
  for (const int answer : {IDOK, IDCANCEL}) {
    SpecFixture f;
    CAncArray g = anctest::Face(1, 3);
    // Only column 1 has a survey line. Column 2 has none, so the remark it already carries must
    // outlast the bulk input.
    g.SetSurveyLine(1, "No.1");
    g.FindAnc(1, 2)->m_strRemarks = "残す";
    f.run.m_anchor = std::move(g);
    f.Run(2, DialogScript("CCom120_Dlg")
                 .Press(Page::IDC_SURVEY_TO_REMARKS)
                 .ExpectMessage("備考欄に測線Noを一括で代入します。\n(空欄部分は代入されません)", answer)
                 .Close());
    // Entry 0 is the anchor dialog itself; the question it raised is entry 1.
    EXPECT_EQ(f.prompts.Shown()[1].caption, CString("備考欄の一括入力"));
    EXPECT_EQ(f.run.m_anchor.FindAnc(1, 1)->m_strRemarks, CString(answer == IDOK ? "No.1" : ""));
    EXPECT_EQ(f.run.m_anchor.FindAnc(1, 2)->m_strRemarks, CString("残す"));
  }
}

// ---------------------------------------------------------------- 補間詳細情報

TEST(AnchorStandardsList, TheDetailTableShowsEveryAnchorInTheListsOrder) {
  SpecFixture f;
  CAncArray g = anctest::Face(2, 3);
  g.FindAnc(1, 2)->m_nKind = ANC_NONE;
  g.FindAnc(2, 2)->m_nKind = ANC_EDITED;
  for (double& s : g.FindAnc(2, 2)->m_dSoil) s = slope::NOVALUE;
  f.run.m_anchor = std::move(g);
  DialogScript hokan("CCom120_HokanDlg");
  // In column order tier 2 precedes tier 1 within each column, so the six rows are three pairs,
  // one pair per column. The steps receive the table's dialog and not the anchor dialog, hence the
  // cast to its own class.
  hokan.Do([](CDialog& d) {
    CSpreadSheet6& t = static_cast<CCom120_HokanDlg&>(d).Table();
    ASSERT_EQ(t.GetMaxRows(), 6);
    ASSERT_EQ(t.GetMaxCols(), 20);
    // Column order: (1,2) kind 3 is row 4, (2,2) edited row 3.
    EXPECT_EQ(t.GetText(1, 4), CString("1"));
    EXPECT_EQ(t.GetText(2, 4), CString("2"));
    EXPECT_EQ(t.GetText(4, 4), CString("－"));
    for (int c = 5; c <= 20; ++c) EXPECT_EQ(t.GetText(c, 4), CString()) << c;
    EXPECT_EQ(t.GetBackColor(1, 4), Page::kSilver);
    EXPECT_EQ(t.GetBackColor(20, 4), Page::kSilver);
    // The thickness needs no soils, so it is shown, with four decimals, while the columns after it
    // have only dashes.
    EXPECT_EQ(t.GetText(6, 3), CString("0.3000"));
    for (int c = 7; c <= 20; ++c) EXPECT_EQ(t.GetText(c, 3), CString("－")) << c;
    EXPECT_EQ(t.GetForeColor(1, 3), RGB(0, 0, 255));
    // The inputs: red on light yellow; interpolated soils with two decimals.
    EXPECT_EQ(t.GetForeColor(1, 1), RGB(255, 0, 0));
    EXPECT_EQ(t.GetBackColor(1, 1), Page::kLightYellow);
    EXPECT_EQ(t.GetText(10, 1), CString("6.00"));
    EXPECT_EQ(t.GetText(16, 1), CString("6.0"));
    // Even the soils of an input are locked: values are changed in the list, not in this table.
    EXPECT_TRUE(t.GetLock(10, 1));
    // Lines between the columns, not the tiers.
    EXPECT_TRUE(t.HasUnderLine(1, 2));
    EXPECT_FALSE(t.HasUnderLine(1, 1));
    EXPECT_TRUE(t.HasUnderLine(5, 4));
    EXPECT_FALSE(t.HasUnderLine(1, 5));
  });
  hokan.Press(CCom120_HokanDlg::IDC_EXPLAIN)
      .ExpectDialog(DialogScript("CCom120_KaisetuHokanDlg").Press(IDCANCEL))
      .Press(IDCANCEL);
  // The sort is chosen before the table is opened, because the table takes over the order the list
  // has at that moment.
  f.Run(2, DialogScript("CCom120_Dlg")
               .SetCheck(Page::IDC_ORDER_COLUMN)
               .Press(Page::IDC_DETAILS)
               .ExpectDialog(hokan)
               .Close());
}

TEST(AnchorStandardsList, TheLayoutPageExplainsItself) {
  SpecFixture f;
  f.Run(1, DialogScript("CCom120_Dlg")
               .Press(CCom120_Dlg_4::IDC_HOWTO)
               .ExpectDialog(DialogScript("CCom120_KaisetuHaitiDlg").Close())
               .Close());
  // Entry 0 is the anchor dialog, entry 1 the explanation opened from its layout page.
  EXPECT_EQ(f.prompts.Shown()[1].caption, CString("操作方法"));
}

}  // namespace
