// The layout page of the anchor dialog ("配置設定") as a user works it: the
// fields, clicks on the grid in each marking mode, its context menus and
// the survey row, checked in the working anchor grid it writes into.
#include <gtest/gtest.h>

#include <memory>

#include "interfaces/win/prompter_gtest.h"
#include "interfaces/win/textclipboard.h"
#include "slope/anchors/com120dlg4.h"
#include "tests/slope/anchors/anchor_fixtures.h"

namespace {

using Page = CCom120_Dlg_4;

struct PageFixture {
  CAncArray work;
  Page page;
  explicit PageFixture(int tiers = 3, int columns = 5) : work(anctest::Grid(tiers, columns)) {
    page.SetAncData(&work);
    page.Create();
  }
  CSpreadSheet6& grid() { return page.LayoutGrid(); }
  // The layout grid's row of a tier (top tier first).
  int RowOf(int tier) { return work.m_nTiers - tier + 1; }
  int Kind(int tier, int column) { return work.FindAnc(tier, column)->m_nKind; }
  void Type(UINT id, const char* text) {
    // Keystroke by keystroke, as a user types it.
    std::string typed;
    ASSERT_TRUE(page.UserSetText(id, ""));
    for (const char* p = text; *p; ++p) {
      typed += *p;
      ASSERT_TRUE(page.UserSetText(id, CString(typed)));
    }
  }
};

std::unique_ptr<CAncArray> CopyOf(const CAncArray& g) {
  auto copy = std::make_unique<CAncArray>();
  copy->Copy(&g);
  return copy;
}

TEST(AnchorLayoutPage, ShowsTheTopTierFirstWithItsColours) {
  PageFixture f;
  f.work.FindAnc(3, 1)->m_nKind = ANC_INPUT;
  f.work.FindAnc(1, 2)->m_nKind = ANC_EDITED;
  f.work.FindAnc(2, 3)->m_nKind = ANC_NONE;
  f.page.UpdateAncData(0);
  EXPECT_EQ(f.page.GetDlgItemText(Page::IDC_TIERS), CString("3"));
  EXPECT_EQ(f.page.GetDlgItemText(Page::IDC_COLUMNS), CString("5"));
  EXPECT_EQ(f.grid().GetText(0, 0), CString("段＼列"));
  EXPECT_EQ(f.grid().GetText(0, 1), CString("3"));
  EXPECT_EQ(f.grid().GetText(0, 3), CString("1"));
  EXPECT_EQ(f.grid().GetBackColor(1, 1), Page::kInputColor);
  EXPECT_EQ(f.grid().GetBackColor(2, 3), Page::kEditColor);
  EXPECT_EQ(f.grid().GetText(3, 2), CString("0"));
  EXPECT_EQ(f.grid().GetText(3, 1), CString("1"));
  EXPECT_EQ(f.grid().GetBackColor(3, 1), Page::kWhite);
  // The edited anchor without soil lengths is not counted.
  EXPECT_EQ(f.page.GetDlgItemText(Page::IDC_COUNT), CString("アンカー設置本数： 13 (本)"));
}

// Counts outside 1-20 tiers and 1-50 columns change nothing; a count is
// taken when the field is left (or Enter pressed), never per keystroke.
TEST(AnchorLayoutPage, CountsAreTakenWhenTheFieldIsLeft) {
  struct {
    UINT id;
    const char* typed;
  } const refused[] = {{Page::IDC_TIERS, "21"}, {Page::IDC_COLUMNS, "51"}, {Page::IDC_TIERS, "0"},
                       {Page::IDC_COLUMNS, "x"}, {Page::IDC_TIERS, ""}};
  for (const auto& k : refused) {
    SCOPED_TRACE(k.typed);
    PageFixture f;
    anctest::SetInput(f.work, 7, 0.5, 3.0, 2.0);
    const auto before = CopyOf(f.work);
    f.Type(k.id, k.typed);
    f.page.UserLeave(k.id);
    EXPECT_TRUE(f.work.IsEqual(before.get()));
    EXPECT_EQ(f.grid().GetMaxRows(), 3);
    EXPECT_EQ(f.grid().GetMaxCols(), 5);
    EXPECT_EQ(f.page.GetDlgItemText(k.id), CString(k.id == Page::IDC_TIERS ? "3" : "5"));
  }
  // Retyping 12 tiers passes "1" on the way: nothing happens until the field is left.
  PageFixture f;
  f.work.FindAnc(3, 2)->m_nKind = ANC_INPUT;
  f.work.FindAnc(2, 4)->m_strHoleNo = "B-4";
  f.page.UpdateAncData(0);
  f.Type(Page::IDC_TIERS, "12");
  EXPECT_EQ(f.work.m_nTiers, 3);
  f.page.UserLeave(Page::IDC_TIERS);
  EXPECT_EQ(f.work.m_nTiers, 12);
  EXPECT_EQ(f.work.GetSize(), 60);
  EXPECT_EQ(f.Kind(3, 2), ANC_INPUT);
  EXPECT_EQ(f.work.FindAnc(2, 4)->m_strHoleNo, CString("B-4"));
  EXPECT_EQ(f.grid().GetMaxRows(), 12);
  // Enter in the field takes it as well.
  f.Type(Page::IDC_COLUMNS, "7");
  f.page.UserEnter(Page::IDC_COLUMNS);
  EXPECT_EQ(f.work.m_nColumns, 7);
  EXPECT_EQ(f.grid().GetMaxCols(), 7);
  EXPECT_EQ(f.page.SurveyGrid().GetMaxCols(), 7);
}

TEST(AnchorLayoutPage, AFourthTierIsAddedOnTopAsInterpolated) {
  PageFixture f;
  anctest::SetInput(f.work, 0, 0.5, 3.0, 2.0);
  f.work.FindAnc(2, 3)->m_nKind = ANC_NONE;
  f.work.m_bInterpolated = 1;
  f.page.UpdateAncData(0);
  const auto before = CopyOf(f.work);
  f.Type(Page::IDC_TIERS, "4");
  f.page.UserLeave(Page::IDC_TIERS);
  ASSERT_EQ(f.work.m_nTiers, 4);
  for (int t = 1; t <= 3; ++t)
    for (int c = 1; c <= 5; ++c) EXPECT_TRUE(f.work.FindAnc(t, c)->IsEqual(before->FindAnc(t, c))) << t << "," << c;
  for (int c = 1; c <= 5; ++c) EXPECT_EQ(f.Kind(4, c), ANC_INTERPOLATED);
  EXPECT_EQ(f.work.m_bInterpolated, 0);
  // The new tier is the top row, checked and white.
  EXPECT_EQ(f.grid().GetText(0, 1), CString("4"));
  EXPECT_EQ(f.grid().GetText(1, 1), CString("1"));
  EXPECT_EQ(f.grid().GetBackColor(1, 1), Page::kWhite);
  EXPECT_EQ(f.grid().GetText(3, f.RowOf(2)), CString("0"));
}

// The click table of the three modes on a cell, a column title, a row title
// and the corner.
TEST(AnchorLayoutPage, ClicksFollowTheMarkingMode) {
  // Mode 入力, the title of a column whose installed cells are all input: white, then input again.
  {
    PageFixture f;
    for (int t = 1; t <= 3; ++t) f.work.FindAnc(t, 2)->m_nKind = ANC_INPUT;
    f.work.FindAnc(2, 2)->m_nKind = ANC_NONE;
    f.page.UpdateAncData(0);
    ASSERT_TRUE(f.page.UserSetCheck(Page::IDC_MODE_INPUT, 1));
    EXPECT_EQ(f.page.GetMode(), Page::MODE_INPUT);
    ASSERT_TRUE(f.grid().UserClick(2, 0));
    for (int t : {1, 3}) EXPECT_EQ(f.Kind(t, 2), ANC_INTERPOLATED) << t;
    EXPECT_EQ(f.Kind(2, 2), ANC_NONE);
    EXPECT_EQ(f.grid().GetBackColor(2, f.RowOf(1)), Page::kWhite);
    ASSERT_TRUE(f.grid().UserClick(2, 0));
    for (int t : {1, 3}) EXPECT_EQ(f.Kind(t, 2), ANC_INPUT) << t;
    EXPECT_EQ(f.Kind(2, 2), ANC_NONE);  // unchecked cells stay out
    EXPECT_EQ(f.grid().GetBackColor(2, f.RowOf(3)), Page::kInputColor);
  }
  // Mode 設置, the corner of a fully installed grid: every cell unchecked and white.
  {
    PageFixture f;
    f.work.FindAnc(1, 1)->m_nKind = ANC_INPUT;
    f.page.UpdateAncData(0);
    ASSERT_TRUE(f.grid().UserClick(0, 0));
    for (int t = 1; t <= 3; ++t)
      for (int c = 1; c <= 5; ++c) {
        EXPECT_EQ(f.Kind(t, c), ANC_NONE);
        EXPECT_EQ(f.grid().GetText(c, f.RowOf(t)), CString("0"));
        EXPECT_EQ(f.grid().GetBackColor(c, f.RowOf(t)), Page::kWhite);
      }
    EXPECT_EQ(f.page.GetDlgItemText(Page::IDC_COUNT), CString("アンカー設置本数： 0 (本)"));
    ASSERT_TRUE(f.grid().UserClick(0, 0));  // and back: all installed
    EXPECT_EQ(f.work.CountPlaced(), 15);
  }
  // One cell in each mode, and a row title in mode 編集.
  {
    PageFixture f;
    const int row = f.RowOf(2);
    ASSERT_TRUE(f.grid().UserClick(4, row));  // 設置: removed
    EXPECT_EQ(f.Kind(2, 4), ANC_NONE);
    ASSERT_TRUE(f.grid().UserClick(4, row));  // 設置: back, interpolated
    EXPECT_EQ(f.Kind(2, 4), ANC_INTERPOLATED);
    ASSERT_TRUE(f.page.UserSetCheck(Page::IDC_MODE_EDIT, 1));
    ASSERT_TRUE(f.grid().UserClick(4, row));
    EXPECT_EQ(f.Kind(2, 4), ANC_EDITED);
    EXPECT_EQ(f.grid().GetText(4, row), CString("1"));  // the check stays
    ASSERT_TRUE(f.grid().UserClick(4, row));
    EXPECT_EQ(f.Kind(2, 4), ANC_INTERPOLATED);
    ASSERT_TRUE(f.grid().UserClick(0, row));  // the row title: all edited
    for (int c = 1; c <= 5; ++c) EXPECT_EQ(f.Kind(2, c), ANC_EDITED);
    EXPECT_EQ(f.Kind(1, 1), ANC_INTERPOLATED);
    EXPECT_FALSE(f.grid().UserClick(6, 1));  // outside the grid
  }
}

TEST(AnchorLayoutPage, InterpolationIsAskedForAgainOnlyWhenInputsChange) {
  PageFixture f;
  f.work.FindAnc(1, 1)->m_nKind = ANC_INPUT;
  f.work.m_bInterpolated = 1;
  f.page.UpdateAncData(0);
  ASSERT_TRUE(f.grid().UserClick(2, f.RowOf(1)));  // an interpolated anchor removed
  EXPECT_EQ(f.work.m_bInterpolated, 1);
  ASSERT_TRUE(f.grid().UserClick(1, f.RowOf(1)));  // the input anchor removed
  EXPECT_EQ(f.work.m_bInterpolated, 0);
}

TEST(AnchorLayoutPage, EmptyEditedAnchorsAreNotCounted) {
  PageFixture f;
  f.work.FindAnc(1, 1)->m_nKind = ANC_EDITED;  // no soil lengths
  f.work.FindAnc(1, 2)->m_nKind = ANC_EDITED;
  f.work.FindAnc(1, 2)->m_dSoil[SOIL_GRAVEL] = 2.0;
  f.work.FindAnc(3, 5)->m_nKind = ANC_NONE;
  f.page.UpdateAncData(0);
  EXPECT_EQ(f.page.GetDlgItemText(Page::IDC_COUNT), CString("アンカー設置本数： 13 (本)"));
}

TEST(AnchorLayoutPage, DeleteToTheLeftOrRightFromTheMenu) {
  {
    // On column 1, "to the left" removes only that cell.
    PageFixture f;
    TestPrompter prompts;
    prompts.AnswerMenu(Page::ID_DELETE_LEFT);
    ASSERT_TRUE(f.grid().UserRightClick(1, f.RowOf(2), 100, 50));
    ASSERT_NE(prompts.Last(), nullptr);
    ASSERT_EQ(prompts.Last()->menu.size(), 2u);
    EXPECT_EQ(prompts.Last()->menu[0].text, CString("ここから左側のアンカーを削除"));
    EXPECT_EQ(prompts.Last()->menu[1].text, CString("ここから右側のアンカーを削除"));
    for (int t = 1; t <= 3; ++t)
      for (int c = 1; c <= 5; ++c) EXPECT_EQ(f.Kind(t, c), t == 2 && c == 1 ? ANC_NONE : ANC_INTERPOLATED);
    EXPECT_EQ(f.page.ClickedRow(), -1);
  }
  {
    PageFixture f;
    f.work.FindAnc(3, 4)->m_nKind = ANC_INPUT;
    f.page.UpdateAncData(0);
    TestPrompter prompts;
    prompts.AnswerMenu(Page::ID_DELETE_RIGHT).AnswerMenu(0);
    ASSERT_TRUE(f.grid().UserRightClick(3, f.RowOf(3), 0, 0));
    for (int c = 1; c <= 5; ++c) EXPECT_EQ(f.Kind(3, c), c >= 3 ? ANC_NONE : ANC_INTERPOLATED);
    EXPECT_EQ(f.grid().GetBackColor(4, f.RowOf(3)), Page::kWhite);
    ASSERT_TRUE(f.grid().UserRightClick(1, f.RowOf(1), 0, 0));  // the menu closed without a choice
    EXPECT_EQ(f.work.CountPlaced(), 12);
    EXPECT_EQ(f.page.ClickedCol(), 1);
  }
}

TEST(AnchorLayoutPage, TheSurveyRowLabelsItsColumns) {
  PageFixture f;
  CSpreadSheet6& survey = f.page.SurveyGrid();
  // A label typed into the last column reaches every anchor of it.
  ASSERT_TRUE(survey.UserEditCell(5, 1, "No.5"));
  for (int t = 1; t <= 3; ++t) EXPECT_EQ(f.work.FindAnc(t, 5)->m_strSurveyLine, CString("No.5"));
  EXPECT_EQ(f.work.FindAnc(1, 4)->m_strSurveyLine, CString());
  // Pasted labels from the active cell on; Delete empties the selected columns.
  SetClipboardText("A\tB\tC\r\n");
  survey.SetActiveCell(2, 1);
  TestPrompter prompts;
  prompts.AnswerMenu(Page::ID_PASTE).AnswerMenu(Page::ID_COPY);
  ASSERT_TRUE(survey.UserRightClick(2, 1, 0, 0));
  EXPECT_EQ(f.work.GetSurveyLine(2), CString("A"));
  EXPECT_EQ(f.work.GetSurveyLine(4), CString("C"));
  EXPECT_EQ(f.work.GetSurveyLine(5), CString("No.5"));
  ASSERT_TRUE(survey.UserSelectBlock(3, 1, 4, 1));
  ASSERT_TRUE(survey.UserRightClick(3, 1, 0, 0));
  EXPECT_EQ(GetClipboardText(), CString("B\tC\r\n"));
  survey.SetEditMode(true);
  survey.UserKeyDown(46);  // while a cell is edited, Delete is the editor's
  EXPECT_EQ(f.work.GetSurveyLine(3), CString("B"));
  survey.SetEditMode(false);
  survey.UserKeyDown(46);
  EXPECT_EQ(f.work.GetSurveyLine(3), CString());
  EXPECT_EQ(f.work.GetSurveyLine(4), CString());
  EXPECT_EQ(f.work.GetSurveyLine(2), CString("A"));
  // The labels survive a refill and a read back.
  f.page.UpdateAncData(1);
  f.page.UpdateAncData(0);
  EXPECT_EQ(survey.GetText(2, 1), CString("A"));
  EXPECT_EQ(survey.GetText(5, 1), CString("No.5"));
  SetClipboardText(CString());
}

TEST(AnchorLayoutPage, BothGridsScrollTogether) {
  PageFixture f(20, 50);
  f.grid().UserScrollTo(12, 3);
  EXPECT_EQ(f.page.SurveyGrid().GetLeftCol(), 12);
  f.page.SurveyGrid().UserScrollTo(30, 1);
  EXPECT_EQ(f.grid().GetLeftCol(), 30);
  EXPECT_EQ(f.grid().GetTopRow(), 3);
}

TEST(AnchorLayoutPage, WithoutDataThePageIsEmpty) {
  Page page;
  page.Create();
  EXPECT_EQ(page.LayoutGrid().GetMaxRows(), 0);
  page.LayoutGrid().UserClick(0, 0);
  EXPECT_EQ(page.LayoutGrid().GetMaxCols(), 0);
  page.UpdateAncData(1);
  EXPECT_EQ(page.GetDlgItemText(Page::IDC_COUNT), CString("アンカー設置本数： 0 (本)"));
}

}  // namespace
