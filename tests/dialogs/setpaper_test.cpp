// The paper dialog and the sheet-name dialog, driven as a user does.
#include <gtest/gtest.h>

#include "dialogs/setpaper.h"
#include "interfaces/vuxsub2/base/viewinfo.h"
#include "interfaces/win/pagesetup.h"
#include "interfaces/win/prompter_gtest.h"

namespace {

using P = CSetPaper;

// Drives the paper dialog with queued scripts and checks what reaches the sheet list, the dialog's
// results and its static defaults. A test fills the list, queues the script, hands the dialog the
// list and a sheet, and runs DoModal. Values edited for the chosen sheet come back through
// GetPaperSpec, while adding, renaming and deleting change the list at once, even if the dialog is
// then cancelled.
class SetPaperTest : public ::testing::Test {
 protected:
  // OK writes the print options, and the sheet defaults when asked, into these statics. They
  // outlive the dialog, so they are reset before each test to keep one test from changing the
  // next.
  void SetUp() override {
    P::s_bMonochrome = 1;
    P::s_nBold = 1;
    P::s_nPrintScale = 0;
    P::s_nDefSize = 1;
    P::s_dDefWidth = 841;
    P::s_dDefHeight = 594;
    P::s_dDefMargin = 10;
  }
  // A list of n sheets "s1" … with distinct widths; the first is active.
  void MakeSheets(int n) {
    // The widths tell the sheets apart when only a size is shown: 400 is "s1", 401 is "s2". These
    // are not table sizes, hence index 13, the free-size entry.
    for (int i = 0; i < n; ++i)
      list.Add(new CPaperSpec(400.0 + i, 300.0, 10.0, 13, CString::Formatted("s%d", i + 1)));
    list.SetActiveId(0);
  }
  CUserFieldArray list;
};

// Sheets refer to a size by its index, so the order of the table matters as much as the sizes.
// Entry 13 is "その他", whose 600 x 400 is the starting value for a size typed by hand.
TEST(PaperSizeTable, SizesAreTheStandardSheetsInLandscape) {
  // ISO 216 A and B series and JIS P 0138 B series, long side first.
  const struct {
    int index;
    double w, h;
  } sizes[] = {{0, 1189, 841}, {1, 841, 594},  {2, 594, 420},  {3, 420, 297},  {4, 297, 210},
               {5, 1030, 728}, {6, 728, 515},  {7, 515, 364},  {8, 364, 257},  {9, 1000, 707},
               {10, 707, 500}, {11, 500, 353}, {12, 353, 250}, {13, 600, 400}};
  for (const auto& s : sizes) {
    const PaperSizeEntry* e = GetPaperSizeEntry(s.index);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->width, s.w) << s.index;
    EXPECT_EQ(e->height, s.h) << s.index;
  }
  EXPECT_STREQ(PaperSizeTable[3].name, "Ａ３   420 X 297");
  EXPECT_STREQ(PaperSizeTable[13].name, "その他");
}

TEST_F(SetPaperTest, ChoosingASizeSetsWidthAndHeightAndOtherPutsTheCursorInWidth) {
  MakeSheets(1);
  TestPrompter prompts;
  prompts.ExpectDialog(DialogScript("CSetPaper")
                           .ExpectText(P::IDC_WIDTH, "400")
                           .ExpectSelection(P::IDC_SHEET, 0)
                           .ExpectText(P::IDC_SIZE, "その他")
                           .Select(P::IDC_SIZE, 3)
                           .ExpectText(P::IDC_WIDTH, "420")
                           .ExpectText(P::IDC_HEIGHT, "297")
                           .Select(P::IDC_SIZE, 13)
                           .ExpectText(P::IDC_WIDTH, "600")
                           .ExpectText(P::IDC_HEIGHT, "400")
                           .ExpectFocus(P::IDC_WIDTH)
                           .SetText(P::IDC_MARGIN, "15")
                           .Press(IDOK));
  P dlg;
  dlg.SetPaperList(&list);
  dlg.SetPaperSpec(*list.GetAt(0));
  ASSERT_EQ(dlg.DoModal(), IDOK);
  CPaperSpec out;
  dlg.GetPaperSpec(out);
  EXPECT_EQ(out.GetWidth(), 600);
  EXPECT_EQ(out.GetHeight(), 400);
  EXPECT_EQ(out.GetMargin(), 15);
  EXPECT_EQ(out.GetSizeIndex(), 13);
  // The sheet itself waits for the paper command.
  EXPECT_EQ(list.GetAt(0)->GetWidth(), 400);
  EXPECT_EQ(dlg.m_bClickPlace, 0);
}

// Width and height must be above 0, and the margin must not be negative and must stay below half
// the shorter side. With the 400 x 300 sheet the limit is 150, so 150 is refused and 149.9 passes.
// A refused value leaves the dialog open with the focus on its field.
TEST_F(SetPaperTest, InvalidSizesAndMarginsAreRefused) {
  MakeSheets(1);
  const struct {
    UINT id;
    const char* value;
    const char* message;
  } cases[] = {
      {P::IDC_WIDTH, "0", "0 より大きい値"},
      {P::IDC_HEIGHT, "-5", "0 より大きい値"},
      {P::IDC_MARGIN, "-1", "余白には"},
      {P::IDC_MARGIN, "150", "余白には"},  // half of the 300 mm side
      {P::IDC_WIDTH, "abc", "数値を入力してください"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    TestPrompter prompts;
    prompts.ExpectDialog(DialogScript()
                             .SetText(c.id, c.value)
                             .Press(IDOK)
                             .ExpectMessage(c.message)
                             .ExpectFocus(c.id)
                             .ExpectOpen()
                             .Press(P::IDC_ADD)  // adding with those values is refused as well
                             .ExpectMessage(c.message)
                             .Press(IDCANCEL));
    P dlg;
    dlg.SetPaperList(&list);
    dlg.SetPaperSpec(*list.GetAt(0));
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(list.GetSize(), 1);
  }
  // 149.9 is still below half the smaller side.
  TestPrompter prompts;
  prompts.ExpectDialog(DialogScript().SetText(P::IDC_MARGIN, "149.9").Press(IDOK));
  P dlg;
  dlg.SetPaperList(&list);
  dlg.SetPaperSpec(*list.GetAt(0));
  EXPECT_EQ(dlg.DoModal(), IDOK);
}

// The new sheet takes the lowest number not in use: 1 and 2 are taken, so it is 3. It gets the
// size chosen in the dialog, goes to the end of the list and becomes active.
TEST_F(SetPaperTest, AddingToTwoSheetsNamesTheNewOneWithTheFirstFreeNumber) {
  list.Add(new CPaperSpec(841, 594, 10, 1, "用紙-1"));
  list.Add(new CPaperSpec(420, 297, 10, 3, "用紙-2"));
  TestPrompter prompts;
  prompts.ExpectDialog(DialogScript()
                           .Select(P::IDC_SIZE, 4)
                           .Press(P::IDC_ADD)
                           .ExpectText(P::IDC_SHEET, "用紙-3")
                           .ExpectSelection(P::IDC_SHEET, 2)
                           .Press(IDCANCEL));
  P dlg;
  dlg.SetPaperList(&list);
  dlg.SetPaperSpec(*list.GetActive());
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  // Added at once, whatever the dialog ended with.
  ASSERT_EQ(list.GetSize(), 3);
  EXPECT_EQ(list.GetAt(2)->GetName(), CString("用紙-3"));
  EXPECT_EQ(list.GetAt(2)->GetWidth(), 297);
  EXPECT_EQ(list.GetAt(2)->GetHeight(), 210);
  EXPECT_EQ(list.GetAt(2)->GetSizeIndex(), 4);
  EXPECT_EQ(list.GetActiveId(), 2);

  // With "用紙-1" renamed, the next new sheet takes the number 1 that is free.
  list.GetAt(0)->SetName("平面図");
  // Names are searched rather than sheets counted: three sheets exist, but 1 is free again.
  EXPECT_EQ(P::NewSheetName(list), CString("用紙-1"));
}

// Leaving a sheet writes the edited fields back to it, so the margin 20 lands in "s1" while "s2"
// still shows its own 10.
TEST_F(SetPaperTest, ChoosingAnotherSheetKeepsTheEditedValuesInTheFirst) {
  MakeSheets(2);
  TestPrompter prompts;
  prompts.ExpectDialog(DialogScript()
                           .SetText(P::IDC_MARGIN, "20")
                           .Select(P::IDC_SHEET, 1)
                           .ExpectText(P::IDC_WIDTH, "401")
                           .ExpectText(P::IDC_MARGIN, "10")
                           .Press(IDOK));
  P dlg;
  dlg.SetPaperList(&list);
  dlg.SetPaperSpec(*list.GetActive());
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(list.GetAt(0)->GetMargin(), 20);
  EXPECT_EQ(list.GetActiveId(), 1);
}

// Deleting goes through the rename dialog and asks first. Id 0 is still the active one but now
// means "s2", so the fields must be reloaded, which the width 401 shows; Cancel does not bring
// "s1" back.
TEST_F(SetPaperTest, DeletingTheFirstOfThreeMakesTheNewFirstActive) {
  MakeSheets(3);
  TestPrompter prompts;
  prompts.ExpectDialog(
      DialogScript()
          .Press(P::IDC_RENAME)
          .ExpectDialog(DialogScript("CPaperNameDlg")
                            .ExpectText(CPaperNameDlg::IDC_NAME, "s1")
                            .Press(CPaperNameDlg::IDC_DELETE)
                            .ExpectMessage("この用紙設定を削除します。よろしいですか？", IDOK))
          .ExpectSelection(P::IDC_SHEET, 0)
          .ExpectText(P::IDC_SHEET, "s2")
          .ExpectText(P::IDC_WIDTH, "401")
          .Press(IDCANCEL));
  P dlg;
  dlg.SetPaperList(&list);
  dlg.SetPaperSpec(*list.GetActive());
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  ASSERT_EQ(list.GetSize(), 2);
  EXPECT_EQ(list.GetActiveId(), 0);
  EXPECT_EQ(list.GetActive()->GetName(), CString("s2"));
}

// A view keeps using the active sheet while the dialog deletes it, so the dialog holds the removed
// sheet until it is destroyed itself. The caller must point the view at another sheet before that;
// otherwise the view would be left with a freed sheet.
TEST_F(SetPaperTest, ADeletedSheetStaysReadableUntilTheDialogEnds) {
  MakeSheets(2);
  list.SetActiveId(1);
  // The view shows the active sheet while the dialog is open.
  CViewInfo shown;
  shown.SetPaper(list.GetActive());
  // Reads the paper through the view as painting would. 401 is the width of the deleted "s2", so
  // it must still be readable after the deletion.
  auto repaint = [&shown](CDialog&) {
    CDPoint lo, hi;
    shown.GetPaperRect(lo, hi);
    EXPECT_DOUBLE_EQ(hi.x - lo.x, 401.0);
  };
  TestPrompter prompts;
  prompts.ExpectDialog(DialogScript()
                           .Press(P::IDC_RENAME)
                           .ExpectDialog(DialogScript("CPaperNameDlg")
                                             .Press(CPaperNameDlg::IDC_DELETE)
                                             .ExpectMessage("この用紙設定を削除します。よろしいですか？", IDOK)
                                             .Do(repaint))
                           .Do(repaint)
                           .ExpectText(P::IDC_SHEET, "s1")
                           .Press(IDOK));
  {
    // The inner scope ends the dialog's life before the last check, which must then read 400 from
    // "s1".
    P dlg;
    dlg.SetPaperList(&list);
    dlg.SetPaperSpec(*list.GetActive());
    EXPECT_EQ(dlg.DoModal(), IDOK);
    ASSERT_EQ(list.GetSize(), 1);
    // The caller points the view at the sheet that is active now, then the
    // dialog (and the deleted sheet) goes.
    repaint(dlg);
    shown.SetPaper(list.GetActive());
  }
  CDPoint lo, hi;
  shown.GetPaperRect(lo, hi);
  EXPECT_DOUBLE_EQ(hi.x - lo.x, 400.0);
}

// With one sheet in the list the delete button is disabled, so the list cannot become empty
// through it. The second script is for the dialog opened afterwards and shows that the new name
// was kept.
TEST_F(SetPaperTest, RenameStoresTheNameAndTheLastSheetCannotBeDeleted) {
  MakeSheets(1);
  TestPrompter prompts;
  prompts.ExpectDialog(DialogScript().Press(P::IDC_RENAME).ExpectDialog(
      DialogScript()
          .ExpectEnabled(CPaperNameDlg::IDC_DELETE, false)
          .SetText(CPaperNameDlg::IDC_NAME, "縦断図")
          .Press(IDOK)).Press(IDCANCEL));
  prompts.ExpectDialog(DialogScript().ExpectText(P::IDC_SHEET, "縦断図").Press(IDOK));
  P dlg;
  dlg.SetPaperList(&list);
  dlg.SetPaperSpec(*list.GetActive());
  // Renamed at once, even though the paper dialog is cancelled.
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(list.GetAt(0)->GetName(), CString("縦断図"));
  P again;
  again.SetPaperList(&list);
  again.SetPaperSpec(*list.GetActive());
  EXPECT_EQ(again.DoModal(), IDOK);
}

// The remembered level 1 wins over SetBoldLevel(4), and the level picked here replaces it for
// later dialogs. IDC_CLICK_PLACE ends the dialog as OK does. With IDC_MAKE_DEFAULT checked, size 2
// and the sheet's margin also become the defaults: 594, 420 and 10.
TEST_F(SetPaperTest, OkKeepsPrintOptionsAndDefaultsForTheRun) {
  MakeSheets(1);
  TestPrompter prompts;
  prompts.ExpectDialog(DialogScript()
                           .ExpectChecked(P::IDC_MONOCHROME, 1)
                           .ExpectText(P::IDC_BOLD, "通常")
                           .Select(P::IDC_BOLD, 3)
                           .SetCheck(P::IDC_MONOCHROME, 0)
                           .Select(P::IDC_PRINT_SCALE, 2)
                           .Select(P::IDC_SIZE, 2)
                           .SetCheck(P::IDC_MAKE_DEFAULT, 1)
                           .Press(P::IDC_CLICK_PLACE));
  P dlg;
  dlg.SetPaperList(&list);
  dlg.SetPaperSpec(*list.GetActive());
  dlg.SetBoldLevel(4);  // replaced by the remembered level
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.m_bClickPlace, 1);
  EXPECT_EQ(dlg.GetBoldLevel(), 3);
  EXPECT_EQ(dlg.GetMonochrome(), 0);
  EXPECT_EQ(dlg.GetPrintScaleIndex(), 2);
  EXPECT_EQ(P::s_nBold, 3);
  EXPECT_EQ(P::s_bMonochrome, 0);
  EXPECT_EQ(P::s_nPrintScale, 2);
  EXPECT_EQ(P::s_nDefSize, 2);
  EXPECT_EQ(P::s_dDefWidth, 594);
  EXPECT_EQ(P::s_dDefHeight, 420);
  EXPECT_EQ(P::s_dDefMargin, 10);
}

TEST_F(SetPaperTest, TitlesAndPrinterSetupAreEditedThroughTheirDialogs) {
  MakeSheets(1);
  CString titles[5] = {"現場", "平面図", "", "", "five"};
  P::PrinterPage page;
  TestPrompter prompts;
  prompts.ExpectDialog(DialogScript()
                           .Press(P::IDC_TITLES)
                           .ExpectDialog(DialogScript("CDocInfoDlg").SetText(1003, "縦断図").Press(IDOK))
                           .Press(P::IDC_PRINTER)
                           .Press(IDOK));
  prompts.AnswerDialog(
      IDOK,
      [](ModalDialog& d) {
        // The cast relies on the class name given below, which ties this answer to the page setup
        // dialog.
        auto& setup = static_cast<CPageSetupDialog&>(d);
        setup.landscape = false;
        setup.widthMm = 297;
        setup.heightMm = 420;
      },
      "CPageSetupDialog");
  P dlg;
  dlg.SetPaperList(&list);
  dlg.SetPaperSpec(*list.GetActive());
  dlg.SetTitleStrings(titles);
  dlg.SetPrinterPage(&page);
  ASSERT_EQ(dlg.DoModal(), IDOK);
  CString out[5];
  dlg.GetTitleStrings(out);
  EXPECT_EQ(out[1], CString("縦断図"));
  EXPECT_EQ(titles[1], CString("平面図"));  // the caller's strings wait for the paper command
  // The printer page is changed through the pointer, unlike the titles, which are read back with
  // GetTitleStrings.
  EXPECT_FALSE(page.landscape);
  EXPECT_EQ(page.widthMm, 297);
  EXPECT_EQ(page.heightMm, 420);
}

}  // namespace
