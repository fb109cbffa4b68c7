// The main frame's close with unsaved slope-area and anchor data (the
// questions answered by a script), and the options dialog applied at once.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <filesystem>
#include <functional>
#include <vector>

#include "dialogs/optionsdlg.h"
#include "app/frameitems.h"
#include "settings/profile_values.h"
#include "settings/registry_settings.h"
#include "shell/autosave_hooks.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/win/prompter_gtest.h"
#include "slope/anchors/com120.h"
#include "slope/anchors/com120dlg.h"
#include "slope/area/com100.h"
#include "slope/area/com100dlg.h"
#include "slope/area/triblock.h"
#include "slope/area/txnfile.h"
#include "slope/state/runstate.h"
#include "tests/app/main_window_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

// The tests close the main frame or open its options dialog while a TestPrompter gives queued
// answers and records in Shown() what was put to the user. Answers are queued and dirty flags set
// before the close or the dialog starts, because both run to their end inside the call. Results
// are then read from the flags, the files on disk, the run objects and the drawings. The options
// tests also change settings shared by the whole program, so their fixture saves these first and
// puts them back.
class FrameClose : public MainWindowTest {
 protected:
  testsupport::TempDir dir;
};

// Each case: which data is unsaved, what the user answers, and what follows.
struct CloseCase {
  const char* name;
  int slopeDirty, anchorDirty;
  // Queues the replies in the order the questions come, slope before anchor. It runs once per
  // case, just before the close, and gets the two target paths.
  std::function<void(TestPrompter&, const CString& slopePath, const CString& anchorPath)> answers;
  bool closed;
  // Whether each file exists after the close. Both are removed before each case, so an existing
  // file was written by that case.
  bool slopeWritten, anchorWritten;
  // Question boxes and file dialogs count alike: Yes with a file for both gives 2 questions and 2
  // file dialogs, so 4.
  size_t prompts;  // how many prompts were shown
};

TEST_F(FrameClose, QuestionsAboutUnsavedSlopeAndAnchorData) {
  const CString slope = CString(dir / "site.txn"), anchor = CString(dir / "anchors.zka");
  // The folders in this path are not created, so a write to it fails.
  const CString unwritable = CString(dir / "missing/folder/x.zka");
  const CloseCase cases[] = {
      {"nothing unsaved", 0, 0, [](TestPrompter&, const CString&, const CString&) {}, true, false, false, 0},
      {"Cancel on the first question", 1, 1,
       [](TestPrompter& p, const CString&, const CString&) { p.AnswerMessageBox(IDCANCEL, "のり面展開図データ"); },
       false, false, false, 1},
      {"No and No", 1, 1,
       [](TestPrompter& p, const CString&, const CString&) {
         p.AnswerMessageBox(IDNO, "のり面展開図データ").AnswerMessageBox(IDNO, "アンカ－管理図データ");
       },
       true, false, false, 2},
      {"Yes and the file dialog cancelled", 1, 1,
       [](TestPrompter& p, const CString&, const CString&) { p.AnswerMessageBox(IDYES, "のり面展開図データ").CancelFile(); },
       false, false, false, 2},
      {"Yes with a file for both", 1, 1,
       [](TestPrompter& p, const CString& s, const CString& a) {
         p.AnswerMessageBox(IDYES, "のり面展開図データ").AnswerFile(s);
         p.AnswerMessageBox(IDYES, "アンカ－管理図データ").AnswerFile(a);
       },
       true, true, true, 4},
      {"Cancel on the anchor question", 0, 1,
       [](TestPrompter& p, const CString&, const CString&) { p.AnswerMessageBox(IDCANCEL, "アンカ－管理図データ"); },
       false, false, false, 1},
  };
  for (const CloseCase& c : cases) {
    SCOPED_TRACE(c.name);
    // remove() only returns false when the file is not there, so the first round needs no check.
    std::filesystem::remove(slope.str());
    std::filesystem::remove(anchor.str());
    // Both flags are set in each round, because a close that was called off leaves them as they
    // were.
    frame->SetSlopeDirty(c.slopeDirty);
    frame->SetAnchorDirty(c.anchorDirty);
    // A new prompter for each case, so Shown() counts from zero and no unused answer passes to the
    // next case.
    TestPrompter prompts;
    c.answers(prompts, slope, anchor);
    // The same frame is closed again in the next round, even after a close that went through, so
    // closing must not delete it.
    EXPECT_EQ(frame->close(), c.closed);
    EXPECT_EQ(prompts.Shown().size(), c.prompts);
    EXPECT_EQ(std::filesystem::exists(slope.str()), c.slopeWritten);
    EXPECT_EQ(std::filesystem::exists(anchor.str()), c.anchorWritten);
    if (c.slopeWritten) {
      EXPECT_EQ(frame->IsSlopeDirty(), 0);  // written: no longer unsaved
      // m_FileName holds the name without its folder; the full path is in m_FilePath.
      EXPECT_EQ(CCom100::Run().m_FileName, CString("site.txn"));
    }
    // The first question and its file dialog as the user sees them.
    if (c.slopeDirty && !prompts.Shown().empty()) {
      EXPECT_EQ(prompts.Shown()[0].text, CString(CCom100_Dlg::kUnsavedQuestion));
      // The low four bits hold the button set; the mask drops the icon and default-button bits.
      EXPECT_EQ(prompts.Shown()[0].type & 0xF, UINT(MB_YESNOCANCEL));
    }
    // After No the second prompt is the anchor question, not a file dialog, so the kind is checked
    // before the file fields are read.
    if (c.prompts >= 2 && c.slopeDirty && prompts.Shown()[1].kind == PromptRecord::Kind::FileDialog) {
      EXPECT_EQ(prompts.Shown()[1].file.filter, CString(CCom100_Dlg::kSaveFilter));
      EXPECT_EQ(prompts.Shown()[1].file.defaultExt, CString("txn"));
    }
  }
  // A write that fails is told and calls the close off.
  frame->SetSlopeDirty(0);
  frame->SetAnchorDirty(1);
  TestPrompter prompts;
  prompts.AnswerMessageBox(IDYES, "アンカ－管理図データ").AnswerFile(unwritable).AnswerMessageBox(IDOK);
  EXPECT_FALSE(frame->close());
  ASSERT_EQ(prompts.Shown().size(), 3u);
  EXPECT_EQ(prompts.Shown()[1].file.filter, CString(CCom120_Dlg::kFilter));
  EXPECT_EQ(prompts.Shown()[1].file.defaultExt, CString("zka"));
  // Only a successful write clears the flag, so the user can try again with another file.
  EXPECT_EQ(frame->IsAnchorDirty(), 1);
  frame->SetAnchorDirty(0);
}

// The run's site written at close: its blocks are in the file; a file that
// cannot be written is told, keeps the program open and the site unsaved.
TEST_F(FrameClose, TheSiteIsWrittenAtCloseOrTheCloseIsCalledOff) {
  // A reference, not a copy: the block added below must be in the run's own array, which is what
  // the close writes.
  CBlockArray& site = CCom100::Run().trBlockArray;
  auto* block = new CTriangleBlock("北面");
  block->AddTriangle(new CTriangle(3, 4, 5));
  site.AddBlock(block);
  frame->SetSlopeDirty(1);
  {
    TestPrompter prompts;
    prompts.AnswerMessageBox(IDYES, "のり面展開図データ")
        .AnswerFile(CString(dir / "missing/folder/site.txn"))
        .AnswerMessageBox(IDOK, "site.txn");
    EXPECT_FALSE(frame->close());
    EXPECT_EQ(prompts.Shown().size(), 3u);
    EXPECT_EQ(frame->IsSlopeDirty(), 1);
  }
  const CString path(dir / "site.txn");
  TestPrompter prompts;
  prompts.AnswerMessageBox(IDYES, "のり面展開図データ").AnswerFile(path);
  // The flag is still 1 from the failed attempt, so this close asks again without being set up
  // anew.
  EXPECT_TRUE(frame->close());
  EXPECT_EQ(frame->IsSlopeDirty(), 0);
  EXPECT_EQ(CCom100::Run().m_FilePath, path);
  // Read into a fresh array, so the checks below see what the file holds and not what is in
  // memory.
  CBlockArray back;
  ASSERT_EQ(CSlopeFile::ReadStream(back, path), 1);
  ASSERT_EQ(back.GetSize(), 1);
  EXPECT_EQ(back.GetBlock(0)->m_Name, CString("北面"));
  EXPECT_EQ(back.GetBlock(0)->GetSize(), 1);
}

// A No is only final once the whole close goes through. If it took effect at once, the Cancel on
// the second drawing would leave the first open with its changes no longer counted as unsaved.
TEST_F(FrameClose, NoForOneDrawingThenCancelKeepsBothUnsaved) {
  CChildFrame* second = frame->NewDocument();
  for (CChildFrame* c : {child, second}) {
    c->GetDocument()->GetObjManage()->AddTail(new CLine(CDPoint(10, 10), CDPoint(20, 20)));
    c->GetDocument()->GetObjManage()->CountOneUp();
    ASSERT_TRUE(c->GetDocument()->IsModified());
  }
  {
    TestPrompter prompts;
    prompts.AnswerMessageBox(IDNO, "への変更を保存しますか").AnswerMessageBox(IDCANCEL, "への変更を保存しますか");
    EXPECT_FALSE(frame->close());
    EXPECT_EQ(prompts.Shown().size(), 2u);
  }
  // The close was called off: neither drawing counts as saved.
  EXPECT_TRUE(child->GetDocument()->IsModified());
  EXPECT_TRUE(second->GetDocument()->IsModified());
  {
    // The next close asks about both again.
    TestPrompter prompts;
    prompts.AnswerMessageBox(IDCANCEL, "への変更を保存しますか");
    // Cancel on the first drawing ends the questions, so 1 prompt is shown although two drawings
    // are modified.
    EXPECT_FALSE(frame->close());
    EXPECT_EQ(prompts.Shown().size(), 1u);
  }
  {
    TestPrompter prompts;
    prompts.AnswerMessageBox(IDNO, "への変更を保存しますか").AnswerMessageBox(IDNO, "への変更を保存しますか");
    EXPECT_TRUE(frame->close());
    EXPECT_EQ(prompts.Shown().size(), 2u);
  }
}

// Replaces the auto-save hooks by counters and keeps copies of the shared settings, so that each
// test can change them freely.
class FrameOptions : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    savedProfile = AppProfileValues();
    savedSettings = AppFrameSettings();
    savedUndo = CObjManage::nMaxUndoTimes;
    // The hooks capture this fixture, so TearDown must take them out before it is destroyed.
    AppAutoSaveHooks().startTimer = [this] { ++timerArmed; };
    AppAutoSaveHooks().commandState = [this](int running) { busy.push_back(running); };
  }
  void TearDown() override {
    AppAutoSaveHooks() = AutoSaveHooks{};
    AppProfileValues() = savedProfile;
    AppFrameSettings() = savedSettings;
    // Restoring the settings alone would not touch the shared pens, so they are rebuilt from the
    // restored values.
    RebuildSharedPens(savedSettings);
    // A static member, so a changed depth would carry over into later tests.
    CObjManage::nMaxUndoTimes = savedUndo;
    MainWindowTest::TearDown();
  }
  // Adds a line as one undo step.
  void AddLine(double x) {
    auto* line = new CLine;
    line->AddPt(CDPoint(x, 0, 0));
    line->AddPt(CDPoint(x, 10, 0));
    CObjManage* store = child->GetDocument()->GetObjManage();
    store->AddTail(line);
    store->CountOneUp();
  }
  // Counts by really undoing, so the drawing has lost those steps afterwards. The limit of 100
  // ends the loop if CanUndo() never turns false.
  int UndoSteps() {
    int n = 0;
    while (child->GetDocument()->CanUndo() && n < 100) {
      child->GetDocument()->OnUndo();
      ++n;
    }
    return n;
  }
  CProfileValues savedProfile;
  CFrameSettings savedSettings;
  int savedUndo = 0;
  int timerArmed = 0;
  // The values passed to commandState, in order: 1 when the dialog opens, 0 when it is done.
  std::vector<int> busy;
};

TEST_F(FrameOptions, OkAppliesAtOnce) {
  // Six steps are more than the depth of 3 set below, so the cut in the open drawing can be seen.
  for (int i = 0; i < 6; ++i) AddLine(10.0 * i);
  AppFrameSettings().BackColor = RGB(0, 0, 0);
  TestPrompter prompts;
  // The first OK is refused because of 101: a message comes, the focus goes back to the field and
  // the dialog stays open. The second OK takes 3 together with the other fields.
  prompts.ExpectDialog(DialogScript("CMyPropertySheet")
                           .ExpectText(CMyPropertySheet::IDC_UNDODEPTH, "10")
                           .SetText(CMyPropertySheet::IDC_UNDODEPTH, "101")
                           .Press(IDOK)
                           .ExpectMessage("")
                           .ExpectFocus(CMyPropertySheet::IDC_UNDODEPTH)
                           .SetText(CMyPropertySheet::IDC_UNDODEPTH, "3")
                           .SetText(CMyPropertySheet::IDC_AUTOSAVEMIN, "2")
                           .SetText(CMyPropertySheet::IDC_MAINPITCH, "50")
                           .SetText(CMyPropertySheet::IDC_SUBPITCH, "5")
                           .Select(CMyPropertySheet::IDC_SUBGRID, 2)
                           .SetCheck(CMyPropertySheet::IDC_SHOWMEMORI, 1)
                           .Press(IDOK));
  frame->Action(ID_OPTIONS)->trigger();
  EXPECT_EQ(busy, (std::vector<int>{1, 0}));  // busy while the dialog is open
  EXPECT_EQ(timerArmed, 1);                     // the auto-save timer set again
  EXPECT_EQ(AppProfileValues().nAutoSaveMinutes, 2);
  EXPECT_EQ(AppProfileValues().nUndoDepth, 3);
  EXPECT_EQ(UndoSteps(), 3);  // the open drawing keeps 3 steps now
  double mainPitch = 0, subPitch = 0;
  // Asked of the view, to show that the new pitches have reached the open drawing's window and not
  // just the stored settings.
  view->GetGridPitch(mainPitch, subPitch);
  EXPECT_DOUBLE_EQ(mainPitch, 50.0);
  EXPECT_DOUBLE_EQ(subPitch, 5.0);
  EXPECT_EQ(AppFrameSettings().viewSubGrid, 2);
  EXPECT_EQ(AppFrameSettings().ShowMemori, 1);
}

TEST_F(FrameOptions, CancelChangesNothing) {
  TestPrompter prompts;
  // Clearing the auto-save check disables the minutes field at once, while the dialog is still
  // open; Cancel then drops both changes.
  prompts.ExpectDialog(DialogScript("CMyPropertySheet")
                           .SetText(CMyPropertySheet::IDC_UNDODEPTH, "3")
                           .SetCheck(CMyPropertySheet::IDC_AUTOSAVE, 0)
                           .ExpectEnabled(CMyPropertySheet::IDC_AUTOSAVEMIN, false)
                           .Press(IDCANCEL));
  frame->OnOptions();
  // Cancel must end the busy state too, but the timer is not set again.
  EXPECT_EQ(busy, (std::vector<int>{1, 0}));
  EXPECT_EQ(timerArmed, 0);
  EXPECT_EQ(AppProfileValues().nUndoDepth, savedProfile.nUndoDepth);
  EXPECT_EQ(AppProfileValues().bAutoSave, savedProfile.bAutoSave);
}

// Uses the sheet without the frame: values put in before DoModal() must come out unchanged after
// OK.
TEST_F(FrameOptions, ColoursGoBackIntoTheSettings) {
  CMyPropertySheet sheet;
  CONFIGPARAMS in;
  in.BackColor = RGB(255, 255, 255);
  in.GridColor = RGB(1, 2, 3);
  sheet.SetConfig(in);
  sheet.SetGridSettings(20.0, 2.0, 1, 0, 1);
  TestPrompter prompts;
  prompts.ExpectDialog(DialogScript("CMyPropertySheet").ExpectChecked(CMyPropertySheet::IDC_SHOWMEMORI, 1).Press(IDOK));
  ASSERT_EQ(sheet.DoModal(), IDOK);
  CONFIGPARAMS out;
  sheet.GetConfig(out);
  EXPECT_EQ(out.BackColor, RGB(255, 255, 255));
  EXPECT_EQ(out.GridColor, RGB(1, 2, 3));
  double m = 0, s = 0;
  // Starting at -1, a value that GetGridSettings does not fill in cannot pass for the expected 1.
  int mg = -1, sg = -1, memori = -1;
  sheet.GetGridSettings(m, s, mg, sg, memori);
  EXPECT_DOUBLE_EQ(m, 20.0);
  EXPECT_EQ(mg, 1);
  EXPECT_EQ(memori, 1);
}

}  // namespace
