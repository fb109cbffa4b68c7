// The paper command: the paper dialog on a document's sheets and what is
// applied afterwards.
#include <gtest/gtest.h>

#include "dialogs/setpaper.h"
#include "app/papersetup.h"
#include "settings/profile_values.h"
#include "document/vuxwindoc.h"
#include "interfaces/win/prompter_gtest.h"

namespace {

using P = CSetPaper;

// Runs the paper command on a bare document without a window, while a TestPrompter plays the user.
// Each script is queued before RunPaperSetup(), because the dialogs open inside that call. What
// counts afterwards is the returned result, the document's sheet list and the program-wide profile
// values.
TEST(PaperSetup, DeletingTheActiveSheetThenCancelLeavesNoPointerToIt) {
  CVuxWinDoc doc;
  CUserFieldArray& list = *doc.GetPaperArray();
  list.Add(new CPaperSpec(420, 297, 10, 3, "用紙-2"));
  list.Add(new CPaperSpec(297, 210, 10, 4, "用紙-3"));
  doc.SetActiveSheet(0);
  doc.SetModifiedFlag(false);
  TestPrompter prompts;
  // The deletion is confirmed in the inner dialog before the outer one is cancelled, and the
  // cancel does not bring the sheet back.
  prompts.ExpectDialog(DialogScript("CSetPaper")
                           .Press(P::IDC_RENAME)
                           .ExpectDialog(DialogScript("CPaperNameDlg")
                                             .Press(CPaperNameDlg::IDC_DELETE)
                                             .ExpectMessage("この用紙設定を削除します", IDOK))
                           .Press(IDCANCEL));
  const PaperSetupResult r = RunPaperSetup(doc);
  EXPECT_EQ(r.result, IDCANCEL);
  // One sheet at the start, two added, one deleted.
  ASSERT_EQ(list.GetSize(), 2);
  // The active sheet was the deleted one, so the document has to move to the sheet now first in
  // the list.
  EXPECT_EQ(doc.GetActivePaper(), list.GetAt(0));
  EXPECT_EQ(doc.GetActivePaper()->GetName(), CString("用紙-2"));
  // The list changed at once: the drawing has changed.
  EXPECT_TRUE(doc.IsModified());
}

TEST(PaperSetup, OkAppliesTheValuesTitlesAndPrintOptions) {
  CVuxWinDoc doc;
  doc.SetModifiedFlag(false);
  CProfileValues& pv = AppProfileValues();
  // pv refers to values shared by the whole process, so they are copied here and put back for
  // later tests.
  const CProfileValues saved = pv;
  TestPrompter prompts;
  prompts.ExpectDialog(DialogScript()
                           .ExpectText(P::IDC_SHEET, "用紙設定-1")
                           .ExpectText(P::IDC_WIDTH, "841")
                           .Select(P::IDC_SIZE, 3)
                           .Select(P::IDC_BOLD, 2)
                           .Press(P::IDC_CLICK_PLACE));
  const PaperSetupResult r = RunPaperSetup(doc);
  ASSERT_EQ(r.result, IDOK);
  // The placing button closes the dialog as OK and also names the sheet to place; plain OK, below,
  // leaves this null.
  EXPECT_EQ(r.placeSheet, doc.GetActivePaper());
  EXPECT_EQ(doc.GetActivePaper()->GetWidth(), 420);
  EXPECT_EQ(doc.GetActivePaper()->GetHeight(), 297);
  EXPECT_EQ(doc.GetActivePaper()->GetSizeIndex(), 3);
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(pv.nBoldLine, 2);
  pv = saved;

  // Nothing changed: the drawing stays unmodified.
  doc.SetModifiedFlag(false);
  prompts.ExpectDialog(DialogScript().Press(IDOK));
  EXPECT_EQ(RunPaperSetup(doc).placeSheet, nullptr);
  EXPECT_FALSE(doc.IsModified());
  pv = saved;
}

}  // namespace
