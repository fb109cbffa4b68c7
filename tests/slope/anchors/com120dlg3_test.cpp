// The type page of the anchor dialog ("タイプ別集計表") with its merge,
// bulk-merge and designation dialogs, driven inside the anchor dialog by
// control id, checked in the run's type list written back.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "interfaces/win/prompter_gtest.h"
#include "interfaces/win/textclipboard.h"
#include "slope/anchors/anctype.h"
#include "slope/anchors/calcprogressdlg.h"
#include "slope/anchors/com120.h"
#include "slope/anchors/com120dlg.h"
#include "slope/anchors/com120dlg3.h"
#include "slope/state/runstate.h"
#include "tests/slope/anchors/anchor_fixtures.h"

namespace {

using Dlg = CCom120_Dlg;
using Page = CCom120_Dlg_3;
using slope::HasValue;
using slope::NOVALUE;
// Tight enough to tell 12.3 from 12.3000001, the pair the bulk-merge test joins, yet wide enough
// for rounding in sums such as 0.8 + 0.5 + 0.3.
constexpr double kEps = 1e-9;

// The ground the tests share: a newly installed run state, a prompter that plays the scripted
// dialogs, and the run whose lists the dialog edits. Run() blocks until the script closes the
// dialog, so checks on `run` after it see the final lists, while checks inside `.Do` see the
// working ones.
struct TypeFixture {
  // The comma expression turns a call into a member initializer. Members are initialized in
  // declaration order, so this must stay above `run`, which binds a reference into the state
  // installed here.
  bool fresh = (InstallSlopeRunState(), true);
  TestPrompter prompts;
  CalcProgressShared progress = CalcProgressShared::Instant();
  // A reference, not a copy: what the dialog writes back to the run is read through this member.
  SlopeAnchorsRun& run = CCom120::Run();

  // A grid that counts as interpolated, so that the type page opens.
  TypeFixture() { run.m_anchor = anctest::Face(2, 3); }

  // Gives the dialog the addresses of the run's anchors, types and settings, queues the script and
  // then opens the dialog modally. The script has to be queued before DoModal(), which does not
  // return while the dialog is open.
  int Run(DialogScript script) {
    Dlg d;
    d.SetProgressShared(&progress);
    d.SetAncData(&run.m_anchor, &run.m_ancType, &run.m_ancSettei, 3);
    prompts.ExpectDialog(std::move(script));
    return d.DoModal();
  }
};

Dlg& AsDlg(CDialog& d) { return static_cast<Dlg&>(d); }
// The casts are unchecked: this holds only for a CCom120_Dlg whose page object 3 is the type page.
Page& PageOf(CDialog& d) { return *static_cast<Page*>(AsDlg(d).GetPageObject(3)); }
// The open dialog's working list. It is apart from `run.m_ancType`, which the tests read once the
// dialog has closed.
CAncTypeArray& Types(CDialog& d) { return *AsDlg(d).GetWorkType(); }

// A type of `count` anchors of anchor length `len`: per-anchor thickness and
// soils (NOVALUE: none), sums = count × per anchor.
CAncType* MakeType(const char* name, int count, double len, double thick, std::vector<double> soils) {
  // The bare pointer goes into a type list through SetTypes; nothing in these tests deletes it.
  auto* t = new CAncType;
  t->m_strName = name;
  t->m_nCount = count;
  t->m_dAncLen = len;
  t->m_dAncLenSum = len * count;
  // The total length is a fixed 1.5 more than the anchor length, so 12.5 gives 14.0. A test that
  // needs another figure overwrites this field and its sum.
  t->m_dTotalLen = len + 1.5;
  t->m_dTotalLenSum = (len + 1.5) * count;
  t->m_dThickness = thick;
  t->m_dThicknessSum = thick * count;
  // Drilling is the anchor length less the thickness, 12.5 - 0.4 = 12.1. The soils a caller passes
  // should add up to it, as 8.0 + 4.1 does.
  t->m_dDrillLen = len - thick;
  t->m_dDrillLenSum = (len - thick) * count;
  // Pads a short list with NOVALUE, so callers name only the leading soils and the loop below can
  // index up to SOIL_COUNT.
  soils.resize(SOIL_COUNT, NOVALUE);
  for (int k = 0; k < SOIL_COUNT; ++k) {
    t->m_dSoil[k] = soils[size_t(k)];
    // NOVALUE marks an absent soil and must not be multiplied by the count, or the product would
    // pass for a real length.
    t->m_dSoilSum[k] = HasValue(soils[size_t(k)]) ? soils[size_t(k)] * count : NOVALUE;
  }
  return t;
}

// Replaces the whole list. The total is reset and summed only after the rows are in, since it is
// computed from them.
void SetTypes(CAncTypeArray& types, std::vector<CAncType*> rows) {
  types.DeleteAll();
  for (CAncType* t : rows) types.Add(t);
  types.InitTotal();
  types.CalcTotal();
}

// The per-anchor lengths in list order, which lets a test compare a row order as one vector.
std::vector<double> Lengths(const CAncTypeArray& types) {
  std::vector<double> v;
  for (int i = 0; i < types.GetSize(); ++i) v.push_back(types.GetType(i)->m_dAncLen);
  return v;
}

TEST(AnchorTypePage, RowsShowSumAndPerAnchorValuesAndATotal) {
  TypeFixture f;
  // 12.5 + 1.25 = 13.75, the per-anchor total length set by hand below in place of MakeType's
  // 14.0.
  f.run.m_anchor.m_dExtraLen = 1.25;
  SetTypes(f.run.m_ancType, {MakeType("T1", 2, 12.5, 0.4, {8.0, NOVALUE, NOVALUE, 4.1})});
  f.run.m_ancType.GetType(0)->m_dTotalLen = 13.75;
  f.run.m_ancType.GetType(0)->m_dTotalLenSum = 27.5;
  // SetTypes had already summed the total from 28.0, so it is computed again after the row was
  // changed directly.
  f.run.m_ancType.CalcTotal();
  f.Run(DialogScript("CCom120_Dlg")
            .Do([](CDialog& d) {
              CSpreadSheet6& g = PageOf(d).Types();
              ASSERT_EQ(g.GetMaxRows(), 1);
              EXPECT_EQ(g.GetText(1, 1), CString("T1"));
              EXPECT_EQ(g.GetText(2, 1), CString("2"));
              // Cells read "sum (per anchor)". The total length has two decimals, the other
              // lengths one.
              EXPECT_EQ(g.GetText(3, 1), CString("27.50 (13.75)"));
              EXPECT_EQ(g.GetText(4, 1), CString("25.0 (12.5)"));
              EXPECT_EQ(g.GetText(5, 1), CString("0.8 (0.4)"));
              EXPECT_EQ(g.GetText(7, 1), CString("16.0 (8.0)"));
              // A soil of NOVALUE leaves its cell empty instead of showing 0.0.
              EXPECT_EQ(g.GetText(8, 1), CString());
              // Cell arguments are column first, then row. The designation in column 1 can be
              // edited, the count in column 2 cannot.
              EXPECT_FALSE(g.GetLock(1, 1));
              EXPECT_TRUE(g.GetLock(2, 1));
              EXPECT_EQ(g.GetBackColor(3, 1), Page::kLightYellow);
              // The total is a separate grid, and its length cells hold the sum alone with a
              // trailing blank. Column 10 is the fourth soil: 2 × 4.1 = 8.2.
              CSpreadSheet6& t = PageOf(d).Total();
              EXPECT_EQ(t.GetText(1, 1), CString("合　計"));
              EXPECT_EQ(t.GetText(3, 1), CString("27.50 "));
              EXPECT_EQ(t.GetText(10, 1), CString("8.2 "));
              EXPECT_EQ(t.GetBackColor(1, 1), Page::kLightYellow);
              // State 1 is longest first, the order the page has on opening; 0 is shortest first
              // and -1 an order made by hand.
              EXPECT_EQ(PageOf(d).GetOrderState(), 1);
            })
            .Close());
}

TEST(AnchorTypePage, OrderButtonsSortOnlyWhenTheOrderChanged) {
  TypeFixture f;
  // Given as 10, 12, 11, so the first check shows that opening the page sorts the list by itself.
  SetTypes(f.run.m_ancType, {MakeType("a", 1, 10.0, 0.3, {9.7}), MakeType("b", 1, 12.0, 0.3, {11.7}),
                             MakeType("c", 1, 11.0, 0.3, {10.7})});
  using V = std::vector<double>;
  f.Run(DialogScript("CCom120_Dlg")
            .Do([](CDialog& d) { EXPECT_EQ(Lengths(Types(d)), (V{12.0, 11.0, 10.0})); })
            .Press(Page::IDC_ASCENDING)
            .Do([](CDialog& d) {
              EXPECT_EQ(Lengths(Types(d)), (V{10.0, 11.0, 12.0}));
              EXPECT_EQ(PageOf(d).GetOrderState(), 0);
              Types(d).Swap(0, 1);  // out of order behind the page's back
            })
            .Press(Page::IDC_ASCENDING)
            .Do([](CDialog& d) {
              // The state was still 0, so the button took the list as sorted and left the swapped
              // rows alone.
              EXPECT_EQ(Lengths(Types(d)), (V{11.0, 10.0, 12.0}));  // not sorted a second time
              Types(d).Swap(0, 1);
              // Column 2, row 3, the 12.0 type. Moving it up turns 10, 11, 12 into 10, 12, 11, and
              // the active cell must follow to row 2 in the same column.
              PageOf(d).Types().SetActiveCell(2, 3);
            })
            .Press(Page::IDC_UP)
            .Do([](CDialog& d) {
              EXPECT_EQ(Lengths(Types(d)), (V{10.0, 12.0, 11.0}));
              EXPECT_EQ(PageOf(d).Types().GetActiveRow(), 2);
              EXPECT_EQ(PageOf(d).Types().GetActiveCol(), 2);
              // A move by hand drops the state to -1, which is what lets the next press of a sort
              // button really sort.
              EXPECT_EQ(PageOf(d).GetOrderState(), -1);
              EXPECT_EQ(PageOf(d).Types().GetText(4, 2), CString("12.0 (12.0)"));
            })
            .Press(Page::IDC_UP)
            .Press(Page::IDC_UP)  // on row 1: nothing
            .Do([](CDialog& d) { EXPECT_EQ(Lengths(Types(d)), (V{12.0, 10.0, 11.0})); })
            .Press(Page::IDC_ASCENDING)
            .Do([](CDialog& d) { EXPECT_EQ(Lengths(Types(d)), (V{10.0, 11.0, 12.0})); })
            .Press(Page::IDC_DOWN)  // the active row 1 moves down
            .Do([](CDialog& d) {
              EXPECT_EQ(Lengths(Types(d)), (V{11.0, 10.0, 12.0}));
              EXPECT_EQ(PageOf(d).GetOrderState(), -1);
              PageOf(d).Types().SetActiveCell(1, 3);
            })
            .Press(Page::IDC_DOWN)  // on the last row: nothing
            .Press(Page::IDC_DESCENDING)
            .Do([](CDialog& d) {
              EXPECT_EQ(Lengths(Types(d)), (V{12.0, 11.0, 10.0}));
              EXPECT_EQ(PageOf(d).GetOrderState(), 1);
            })
            .Close());
}

// Three types of one anchor length, counts 2, 1 and 1, thickness sums 0.8,
// 0.5 and 0.3, between two others.
TEST(AnchorTypePage, MergingThreeSelectedTypes) {
  TypeFixture f;
  // Soils and thickness add up to 12.0 in A, B and C, for instance 0.4 + 8.0 + 3.6 in A, so the
  // merged type can be checked against the same length.
  SetTypes(f.run.m_ancType, {MakeType("long", 1, 14.0, 0.3, {13.7}), MakeType("A", 2, 12.0, 0.4, {8.0, NOVALUE, NOVALUE, 3.6}),
                             MakeType("B", 1, 12.0, 0.5, {8.1, NOVALUE, NOVALUE, 3.4}),
                             MakeType("C", 1, 12.0, 0.3, {8.1, NOVALUE, NOVALUE, 3.6}), MakeType("short", 1, 10.0, 0.3, {9.7})});
  // The first OK raises the thickness question, and answering Cancel returns to the merge dialog,
  // still open. Only the second OK, with the question accepted, carries the merge out.
  DialogScript dock("CCom120_AncDockDlg");
  dock.Do([](CDialog& d) {
        auto& dlg = static_cast<CCom120_AncDockDlg&>(d);
        EXPECT_EQ(dlg.Selected().GetMaxRows(), 3);
        EXPECT_EQ(dlg.Result().GetMaxRows(), 1);
        // The preview adds up the counts, 2 + 1 + 1 = 4, and divides the summed thickness by that:
        // 1.6 / 4 = 0.4, not the plain mean of 0.4, 0.5 and 0.3.
        EXPECT_EQ(dlg.Result().GetText(2, 1), CString("4"));
        EXPECT_EQ(dlg.Result().GetText(5, 1), CString("1.6 (0.4)"));
        EXPECT_EQ(dlg.Selected().GetBackColor(1, 1), Page::kLightYellow);
      })
      .Press(IDOK)
      .ExpectMessage("異なった反力体等の厚さ(アンカー1本当たり)が選択されていますが、\n統合を実行してもよろしいですか?", IDCANCEL)
      .ExpectOpen()
      .Press(IDOK)
      .ExpectMessage("異なった反力体等の厚さ", IDOK);
  f.Run(DialogScript("CCom120_Dlg")
            .Do([](CDialog& d) {
              // The page put the count-1 types of 12.0 before the count-2 one; rows 2-4 are the three.
              ASSERT_TRUE(PageOf(d).Types().UserSelectBlock(1, 2, 11, 4));
            })
            .Press(Page::IDC_MERGE)
            .ExpectDialog(dock)
            .Do([](CDialog& d) { EXPECT_EQ(PageOf(d).Types().GetMaxRows(), 3); })
            .Close());
  const CAncTypeArray& t = f.run.m_ancType;
  ASSERT_EQ(t.GetSize(), 3);
  EXPECT_EQ(t.GetType(0)->m_strName, CString("long"));
  EXPECT_EQ(t.GetType(2)->m_strName, CString("short"));
  const CAncType* m = t.GetType(1);
  EXPECT_EQ(m->m_nCount, 4);
  EXPECT_NEAR(m->m_dThicknessSum, 1.6, kEps);
  EXPECT_NEAR(m->m_dThickness, 0.4, kEps);
  EXPECT_NEAR(m->m_dAncLen, 12.0, kEps);
  // Sums weigh each type by its count: 2 × 8.0 + 8.1 + 8.1 = 32.2 here, and 2 × 3.6 + 3.4 + 3.6 =
  // 14.2 for the soft rock.
  EXPECT_NEAR(m->m_dSoilSum[SOIL_CLAY_SAND], 32.2, kEps);
  EXPECT_NEAR(m->m_dSoilSum[SOIL_SOFT_ROCK], 14.2, kEps);
  // The per-anchor values must still fill the anchor length after merging: 0.4 + 8.05 + 3.55 =
  // 12.0. Absent soils are skipped.
  double sum = m->m_dThickness;
  for (double s : m->m_dSoil)
    if (HasValue(s)) sum += s;
  EXPECT_NEAR(sum, 12.0, kEps);
  // One "long", four merged and one "short": merging keeps the number of anchors.
  EXPECT_EQ(t.m_total.m_nCount, 6);
}

TEST(AnchorTypePage, NearlyEqualLengthsAreRefusedByMergeButJoinedByBulkMerge) {
  TypeFixture f;
  // The lengths differ by 1e-7. Both would print as 12.3, yet the merge button treats them as
  // different, while bulk merge makes them one type.
  SetTypes(f.run.m_ancType, {MakeType("P", 1, 12.3, 0.3, {12.0}), MakeType("Q", 1, 12.3000001, 0.3, {12.0000001})});
  // Starts at 1 so that the dialog's ticked box, and the 0 written back after unticking it, both
  // show up.
  f.run.m_ancSettei.hanTogo = 1;
  f.Run(DialogScript("CCom120_Dlg")
            .Do([](CDialog& d) { ASSERT_TRUE(PageOf(d).Types().UserSelectBlock(1, 1, 1, 2)); })
            .Press(Page::IDC_MERGE)
            .ExpectMessage("選択している範囲に、異なった長さのアンカー長(1本当たり)が含まれています。\nもう一度確認してください。")
            .Do([](CDialog& d) { EXPECT_EQ(Types(d).GetSize(), 2); })
            .Press(Page::IDC_MERGE_ALL)
            .ExpectDialog(DialogScript("CCom120_TogoDlg")
                              .ExpectChecked(CCom120_TogoDlg::IDC_BY_THICKNESS, 1)
                              .SetCheck(CCom120_TogoDlg::IDC_BY_THICKNESS, 0)
                              .Press(IDOK))
            .Do([](CDialog& d) { EXPECT_EQ(PageOf(d).Types().GetMaxRows(), 1); })
            .Close());
  ASSERT_EQ(f.run.m_ancType.GetSize(), 1);
  EXPECT_EQ(f.run.m_ancType.GetType(0)->m_nCount, 2);
  EXPECT_EQ(f.run.m_ancSettei.hanTogo, 0);
}

// The selections "統合" refuses: one row, and blocks that reach a title row.
TEST(AnchorTypePage, MergeNeedsSeveralTypeRows) {
  // Blocks are given as first column, first row, last column, last row; row 0 is the title row.
  const std::function<void(CSpreadSheet6&)> selections[] = {
      [](CSpreadSheet6& g) { g.SetActiveCell(1, 2); },
      [](CSpreadSheet6& g) { g.UserSelectBlock(1, 2, 11, 2); },
      [](CSpreadSheet6& g) { g.UserSelectBlock(1, 0, 1, 2); },  // from the column title
  };
  for (const auto& select : selections) {
    TypeFixture f;
    // The two types agree in length, thickness and soils, so only the selection can be the reason
    // for the refusal.
    SetTypes(f.run.m_ancType, {MakeType("a", 1, 12.0, 0.3, {11.7}), MakeType("b", 1, 12.0, 0.3, {11.7})});
    f.Run(DialogScript("CCom120_Dlg")
              .Do([&](CDialog& d) { select(PageOf(d).Types()); })
              .Press(Page::IDC_MERGE)
              .ExpectMessage("複数のアンカータイプを選択してください。")
              .Close());
    EXPECT_EQ(f.run.m_ancType.GetSize(), 2);
  }
}

TEST(AnchorTypePage, TypesOfDifferentSoilsAreMergedAfterTheQuestion) {
  TypeFixture f;
  // Equal length and thickness, with the remaining 3.7 in a different soil, so the soil question
  // is the only one raised.
  SetTypes(f.run.m_ancType, {MakeType("a", 1, 12.0, 0.3, {8.0, NOVALUE, NOVALUE, 3.7}),
                             MakeType("b", 1, 12.0, 0.3, {8.0, 3.7})});
  DialogScript dock("CCom120_AncDockDlg");
  dock.Press(IDOK)
      .ExpectMessage("異なった削孔土質が選択されていますが、統合を実行してもよろしいですか?", IDCANCEL)
      .ExpectOpen()
      .Press(IDOK)
      .ExpectMessage("異なった削孔土質が選択されていますが", IDOK);
  f.Run(DialogScript("CCom120_Dlg")
            .Do([](CDialog& d) { ASSERT_TRUE(PageOf(d).Types().UserSelectBlock(1, 1, 1, 2)); })
            .Press(Page::IDC_MERGE)
            .ExpectDialog(dock)
            .Close());
  ASSERT_EQ(f.run.m_ancType.GetSize(), 1);
  const CAncType* m = f.run.m_ancType.GetType(0);
  // Only "b" has gravel and only "a" has soft rock. The absent value on the other side adds
  // nothing, so each sum stays 3.7.
  EXPECT_NEAR(m->m_dSoilSum[SOIL_GRAVEL], 3.7, kEps);
  EXPECT_NEAR(m->m_dSoilSum[SOIL_SOFT_ROCK], 3.7, kEps);
  EXPECT_NEAR(m->m_dSoilSum[SOIL_CLAY_SAND], 16.0, kEps);
  // Cancel in the merge dialog changes nothing.
  TypeFixture g;
  // Identical types, so the merge dialog opens with nothing to ask about and Cancel alone decides
  // the outcome.
  SetTypes(g.run.m_ancType, {MakeType("a", 1, 12.0, 0.3, {11.7}), MakeType("b", 1, 12.0, 0.3, {11.7})});
  g.Run(DialogScript("CCom120_Dlg")
            .Do([](CDialog& d) { ASSERT_TRUE(PageOf(d).Types().UserSelectBlock(1, 1, 1, 2)); })
            .Press(Page::IDC_MERGE)
            .ExpectDialog(DialogScript("CCom120_AncDockDlg").Press(IDCANCEL))
            .Close());
  EXPECT_EQ(g.run.m_ancType.GetSize(), 2);
}

TEST(AnchorTypePage, UnmergeGivesOneRowPerPlacedAnchorLongestFirst) {
  for (const int answer : {IDNO, IDYES}) {
    TypeFixture f;
    // Takes one of the 2 × 3 anchors off the face, leaving the five rows expected after unmerging.
    f.run.m_anchor.FindAnc(2, 2)->m_nKind = ANC_NONE;
    // Types are built from the face, merged and named first, so that unmerging has both groups and
    // designations to undo.
    f.run.m_ancType.MakeFromAnc(&f.run.m_anchor);
    f.run.m_ancType.MergeSame(0, 0);
    f.run.m_ancType.MakeTypeNames(0, " タイプ", 0);
    const int before = f.run.m_ancType.GetSize();
    f.Run(DialogScript("CCom120_Dlg")
              .Press(Page::IDC_UNMERGE)
              .ExpectMessage("アンカータイプの統合を解除しますか？", answer)
              .Close());
    EXPECT_EQ(f.prompts.Shown()[1].caption, CString("統合解除"));
    if (answer == IDNO) {
      EXPECT_EQ(f.run.m_ancType.GetSize(), before);
      continue;
    }
    // The anchor lengths of the placed anchors, longest first.
    std::vector<double> expected;
    for (int i = 0; i < f.run.m_anchor.GetSize(); ++i)
      if (f.run.m_anchor.GetAnc(i)->m_nKind != ANC_NONE) expected.push_back(f.run.m_anchor.GetAnc(i)->m_dAncLen);
    // Sorting through reverse iterators gives descending order.
    std::sort(expected.rbegin(), expected.rend());
    const CAncTypeArray& t = f.run.m_ancType;
    ASSERT_EQ(t.GetSize(), 5);
    for (int i = 0; i < t.GetSize(); ++i) {
      EXPECT_EQ(t.GetType(i)->m_nCount, 1);
      // Unmerged rows are made anew from the anchors, so the names given above are gone.
      EXPECT_EQ(t.GetType(i)->m_strName, CString());
      EXPECT_NEAR(t.GetType(i)->m_dAncLen, expected[size_t(i)], kEps);
    }
  }
}

TEST(AnchorTypePage, DesignationsAreTypedDeletedAndMadeInBulk) {
  TypeFixture f;
  SetTypes(f.run.m_ancType, {MakeType("a", 1, 12.0, 0.3, {11.7}), MakeType("b", 1, 11.0, 0.3, {10.7}),
                             MakeType("c", 1, 10.0, 0.3, {9.7})});
  f.Run(DialogScript("CCom120_Dlg")
            .Do([](CDialog& d) {
              CSpreadSheet6& g = PageOf(d).Types();
              ASSERT_TRUE(g.UserEditCell(1, 1, "第1"));
              // Leaving the cell ends the edit; the type is checked after that move.
              ASSERT_TRUE(g.UserMoveTo(2, 2));
              EXPECT_EQ(Types(d).GetType(0)->m_strName, CString("第1"));
              // Delete over columns 1-3 of rows 2-3: designations only.
              ASSERT_TRUE(g.UserSelectBlock(1, 2, 3, 3));
              // 46 is the key code of Delete. The selection also covers the count and total length
              // columns, whose cells must keep their text.
              g.UserKeyDown(46);
              EXPECT_EQ(Types(d).GetType(1)->m_strName, CString());
              EXPECT_EQ(Types(d).GetType(2)->m_strName, CString());
              EXPECT_EQ(Types(d).GetType(0)->m_strName, CString("第1"));
              EXPECT_EQ(g.GetText(2, 2), CString("1"));
              EXPECT_EQ(g.GetText(4, 3), CString("10.0 (10.0)"));
            })
            .Press(Page::IDC_NAMES)
            .ExpectDialog(DialogScript("CCom120_InputNameDlg")
                              .ExpectText(CCom120_InputNameDlg::IDC_LENGTH_TEXT, "全長")
                              .SetCheck(CCom120_InputNameDlg::IDC_ANCHOR_LENGTH)
                              .ExpectText(CCom120_InputNameDlg::IDC_LENGTH_TEXT, "アンカー長")
                              .SetText(CCom120_InputNameDlg::IDC_SUFFIX, "型")
                              .Press(IDOK))
            .Do([](CDialog& d) {
              // Still longest first: the order state is 1.
              EXPECT_EQ(PageOf(d).Types().GetText(1, 1), CString("12.0m型"));
              EXPECT_EQ(PageOf(d).Types().GetText(1, 3), CString("10.0m型"));
            })
            .Close());
  // The choice of anchor length is stored as 1 and the suffix as typed. The names come from both:
  // the length with one decimal, "m", then the suffix.
  EXPECT_EQ(f.run.m_ancSettei.ancName, 1);
  EXPECT_EQ(f.run.m_ancSettei.yobina, CString("型"));
  EXPECT_EQ(f.run.m_ancType.GetType(1)->m_strName, CString("11.0m型"));
}

// Pasted designations reach the types; the locked columns take nothing.
TEST(AnchorTypePage, DesignationsArePastedAndCut) {
  TypeFixture f;
  SetTypes(f.run.m_ancType, {MakeType("a", 1, 12.0, 0.3, {11.7}), MakeType("b", 1, 11.0, 0.3, {10.7})});
  // Two rows of two columns. The 99s fall on the locked count column and must be dropped.
  SetClipboardText("甲\t99\r\n乙\t99\r\n");
  f.Run(DialogScript("CCom120_Dlg")
            .Do([](CDialog& d) {
              CSpreadSheet6& g = PageOf(d).Types();
              TestPrompter menus;
              // Answers for the two right-click menus below, in order: paste on row 1, then cut on
              // row 2.
              menus.AnswerMenu(Page::ID_PASTE).AnswerMenu(Page::ID_CUT);
              g.SetActiveCell(1, 1);
              ASSERT_TRUE(g.UserRightClick(1, 1, 0, 0));
              EXPECT_EQ(Types(d).GetType(0)->m_strName, CString("甲"));
              EXPECT_EQ(Types(d).GetType(1)->m_strName, CString("乙"));
              EXPECT_EQ(g.GetText(2, 1), CString("1"));
              ASSERT_TRUE(g.UserSelectBlock(1, 2, 1, 2));
              ASSERT_TRUE(g.UserRightClick(1, 2, 0, 0));
              EXPECT_EQ(Types(d).GetType(1)->m_strName, CString());
            })
            .Close());
  // The cut put the second designation on the clipboard in place of the pasted text, with a line
  // end after the cell.
  EXPECT_EQ(GetClipboardText(), CString("乙\r\n"));
  EXPECT_EQ(f.run.m_ancType.GetType(0)->m_strName, CString("甲"));
  // The clipboard outlives the test, so it is emptied for those that follow.
  SetClipboardText(CString());
}

TEST(AnchorTypePage, CancelledSettingsDialogsWriteNothing) {
  TypeFixture f;
  SetTypes(f.run.m_ancType, {MakeType("a", 1, 12.0, 0.3, {11.7})});
  // Both settings start at 0 and the scripts tick their boxes, so a dialog that stored its state
  // despite being dismissed would leave a 1.
  f.run.m_ancSettei.sakuTogo = 0;
  f.run.m_ancSettei.eda = 0;
  f.Run(DialogScript("CCom120_Dlg")
            .Press(Page::IDC_MERGE_ALL)
            .ExpectDialog(DialogScript("CCom120_TogoDlg").SetCheck(CCom120_TogoDlg::IDC_BY_SOILS, 1).Press(IDCANCEL))
            .Press(Page::IDC_NAMES)
            .ExpectDialog(DialogScript("CCom120_InputNameDlg").SetCheck(CCom120_InputNameDlg::IDC_BRANCH, 1).Close())
            .Close());
  // Cancelling one dialog and closing the other must have the same effect: settings and
  // designations stay as they were.
  EXPECT_EQ(f.run.m_ancSettei.sakuTogo, 0);
  EXPECT_EQ(f.run.m_ancSettei.eda, 0);
  EXPECT_EQ(f.run.m_ancType.GetType(0)->m_strName, CString("a"));
}

}  // namespace
