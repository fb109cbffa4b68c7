// The anchor dialog driven by control id as a user drives it, on the run's
// anchor data as the anchor command hands them over, with a main frame that
// records what it is told about unsaved data.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "framework/viewdefaults.h"
#include "framework/viewlink.h"
#include "interfaces/win/prompter_gtest.h"
#include "slope/anchors/ancfile.h"
#include "slope/anchors/calcprogressdlg.h"
#include "slope/anchors/com120.h"
#include "slope/anchors/com120dlg.h"
#include "slope/anchors/com120dlg4.h"
#include "slope/anchors/com120dlg5.h"
#include "slope/state/runstate.h"
#include "tests/slope/anchors/anchor_fixtures.h"

namespace {

using Dlg = CCom120_Dlg;
using Page0 = CCom120_Dlg_5;

// Keeps the values in call order, so a test can tell a frame that was never told anything (empty
// list) from one told 0 for saved or 1 for unsaved, and can also see repeated calls.
class RecordingFrame : public MainFrameDefaults {
 public:
  void SetAnchorDirty(int dirty) override {
    told.push_back(dirty);
    // Passed on to the run as well, so that run.unsaved can be checked once the dialog has closed.
    CCom120::Run().unsaved = dirty;
  }
  std::vector<int> told;
};

// The process id and the test name keep parallel runs and different tests apart. A directory left
// by an earlier run is emptied first, so a second call within one test would wipe what the first
// call's user had put there. Call it only inside a running test, as current_test_info() is null
// elsewhere.
std::filesystem::path TempDir() {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("zorek5_com120dlg_" + std::to_string(::getpid()) + "_" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// Copies into the existing array instead of replacing it, so the run's own object is filled in
// place. The face counts as interpolated: tests that need the pending state clear m_bInterpolated
// themselves afterwards.
void FillGrid(CAncArray& g, int tiers, int columns) {
  const CAncArray face = anctest::Face(tiers, columns);
  g.Copy(&face);
}

// Members are initialised in the order they are declared, and that order matters: the fresh run
// state has to be installed before `run` is bound to it, and the view links have to be saved
// before the constructor body changes them.
struct DialogFixture {
  // Each fixture is a run of its own, as the cases of a table need.
  bool fresh = (InstallSlopeRunState(), true);
  TestPrompter prompts;
  RecordingFrame frame;
  // Taken before the constructor swaps in the recording frame; the destructor puts these links
  // back.
  ViewLinks saved = GetViewLinks();
  CalcProgressShared progress;
  // Moves only when the progress clock is read, one second per read. A value still at 5000 after a
  // run therefore shows that no progress window looked at the time, and a larger one shows that it
  // did.
  std::time_t now = 5000;
  SlopeAnchorsRun& run = CCom120::Run();

  DialogFixture() {
    ViewLinks links = saved;
    links.mainFrame = [this] { return &frame; };
    SetViewLinks(links);
    // A clock whose second turns at every look, and no messages to pump.
    progress.clock = [this] { return now++; };
    progress.pump = [] {};
  }
  // The installed mainFrame link captures `this`, so it must not outlive the fixture; restoring
  // the saved links removes it before the members are destroyed.
  ~DialogFixture() { SetViewLinks(saved); }

  // Runs the dialog on the run's data from `page` as the anchor command does.
  int Run(int page, DialogScript script, Dlg* dlg = nullptr) {
    // Used when the caller passes no dialog. A test that wants to look at the working copies after
    // the run passes its own, since this one is gone on return.
    Dlg own;
    Dlg& d = dlg ? *dlg : own;
    d.SetProgressShared(&progress);
    d.SetAncData(&run.m_anchor, &run.m_ancType, &run.m_ancSettei, page);
    // The script has to be queued before DoModal, which plays it and returns only when the
    // scripted dialog has ended.
    prompts.ExpectDialog(std::move(script));
    return d.DoModal();
  }
};

// A snapshot that later edits of the source do not reach, for comparing before and after.
CAncArray CopyOf(const CAncArray& g) {
  CAncArray c;
  c.Copy(&g);
  return c;
}

// ---------------------------------------------------------------- write-back

TEST(AnchorDialog, CloseAfterAnEditWritesTheEditBackAndMarksItUnsaved) {
  DialogFixture f;
  FillGrid(f.run.m_anchor, 2, 4);
  Dlg dlg;
  // Closing returns IDCANCEL even though the edit is kept: the result code says how the dialog was
  // left, not whether data were written back.
  const int result = f.Run(0, DialogScript("CCom120_Dlg").SetText(Page0::IDC_EXTRALEN, "2.25").Close(), &dlg);
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_DOUBLE_EQ(f.run.m_anchor.m_dExtraLen, 2.25);
  // After the write-back the caller's grid and the dialog's working copy must agree completely,
  // not just in the edited field.
  EXPECT_TRUE(f.run.m_anchor.IsEqual(dlg.GetWorkAnc()));
  EXPECT_TRUE(f.run.m_ancType.IsEqual(dlg.GetWorkType()));
  // Exactly one message, 1 for unsaved, however many steps the close takes inside the dialog.
  EXPECT_EQ(f.frame.told, std::vector<int>{1});
  EXPECT_EQ(f.run.unsaved, 1);
}

TEST(AnchorDialog, CloseOrEscWithoutEditsSendsNothing) {
  for (const bool esc : {false, true}) {
    SCOPED_TRACE(esc ? "Esc" : "閉じる");
    DialogFixture f;
    FillGrid(f.run.m_anchor, 2, 4);
    const CAncArray before = CopyOf(f.run.m_anchor);
    DialogScript s("CCom120_Dlg");
    // Leaving a page and coming back passes its fields through the dialog once more; that alone
    // must not count as an edit.
    s.ShowPage(1).ShowPage(0);
    if (esc)
      s.Close();
    else
      s.Press(IDCANCEL);
    EXPECT_EQ(f.Run(0, s), IDCANCEL);
    // Not even a 0 may be sent, because that would mark data saved that may have been unsaved
    // before the dialog opened.
    EXPECT_TRUE(f.frame.told.empty());
    EXPECT_TRUE(f.run.m_anchor.IsEqual(&before));
  }
}

TEST(AnchorDialog, ADialogNeverShownWritesExactlyTheCallersData) {
  DialogFixture f;
  FillGrid(f.run.m_anchor, 3, 5);
  // Gives the type list contents too, so that both halves of the file are compared below and not
  // just the grid.
  f.run.m_ancType.MakeFromAnc(&f.run.m_anchor);
  const std::filesystem::path file = TempDir() / "close.zka";
  Dlg dlg;
  dlg.SetAncData(&f.run.m_anchor, &f.run.m_ancType, &f.run.m_ancSettei, 0);
  ASSERT_EQ(dlg.WriteAnc(CString(file.string())).Result(), 1);
  // Writing must work from the data handed over by SetAncData alone, without creating the window,
  // prompting or telling the frame.
  EXPECT_FALSE(dlg.IsCreated());
  EXPECT_TRUE(f.prompts.Shown().empty());
  EXPECT_TRUE(f.frame.told.empty());
  CAncArray grid;
  CAncTypeArray types;
  ASSERT_EQ(ReadAncFile(CString(file.string()), grid, types).Result(), 1);
  EXPECT_TRUE(grid.IsEqual(&f.run.m_anchor));
  EXPECT_TRUE(types.IsEqual(&f.run.m_ancType));
  std::filesystem::remove_all(file.parent_path());
}

// ---------------------------------------------------------------- OK and the tier range

TEST(AnchorDialog, OkOnTheStandardsListPageTakesTheTierRange) {
  // stDan and edDan are the expected stored range and are read only when `taken` is true; refused
  // rows leave them at 0.
  struct Case {
    const char* first;
    const char* last;
    bool taken;
    int stDan, edDan;
  };
  // The grid has 6 tiers. "5" to "2" is accepted and stored in ascending order as 2 and 5, and a
  // single tier, 3 to 3, is a valid range. 7 lies above the top tier, 0 below the first, and an
  // empty field is no number; these are refused.
  const Case cases[] = {
      {"5", "2", true, 2, 5},  {"3", "3", true, 3, 3},  {"1", "7", false, 0, 0},
      {"0", "3", false, 0, 0}, {"", "3", false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " - " + c.last);
    DialogFixture f;
    FillGrid(f.run.m_anchor, 6, 3);
    DialogScript s("CCom120_Dlg");
    s.ExpectVisible(IDOK).ExpectEnabled(Dlg::IDC_STDAN, false).SetCheck(Dlg::IDC_ALLDAN, 0)
        .SetText(Dlg::IDC_STDAN, c.first).SetText(Dlg::IDC_EDDAN, c.last).Press(IDOK);
    // The common script ends with OK. An accepted range closes the dialog there, while a refused
    // one needs further steps: the message, the check that page 2 is still open, and a Close,
    // which turns the result into IDCANCEL.
    if (c.taken) {
      EXPECT_EQ(f.Run(2, s), IDOK);
      EXPECT_EQ(f.run.m_stDan, c.stDan);
      EXPECT_EQ(f.run.m_edDan, c.edDan);
    } else {
      s.ExpectMessage("入力した段の範囲が正しくありません。").ExpectOpen().ExpectPage(2).Close();
      EXPECT_EQ(f.Run(2, s), IDCANCEL);
      EXPECT_EQ(f.run.m_stDan, 1);  // "全段出力" was on when the dialog opened
      EXPECT_EQ(f.run.m_edDan, 6);
    }
    // Holds for both outcomes: the cleared check box is stored even when the typed range was
    // refused and the old range of 1 to 6 stays.
    EXPECT_EQ(f.run.m_bAllDan, 0);
  }
}

TEST(AnchorDialog, AllTiersWithNoTiersSetsBothToZero) {
  // The grid is deliberately left unfilled, so it has no tiers. Ticking the box again must replace
  // the typed 3 and 4 by the full range, which here is 0 to 0, and lock both fields.
  DialogFixture f;
  DialogScript s("CCom120_Dlg");
  s.SetCheck(Dlg::IDC_ALLDAN, 0)
      .ExpectEnabled(Dlg::IDC_STDAN)
      .SetText(Dlg::IDC_STDAN, "3")
      .SetText(Dlg::IDC_EDDAN, "4")
      .SetCheck(Dlg::IDC_ALLDAN, 1)
      .ExpectText(Dlg::IDC_STDAN, "0")
      .ExpectText(Dlg::IDC_EDDAN, "0")
      .ExpectEnabled(Dlg::IDC_STDAN, false)
      .ExpectEnabled(Dlg::IDC_EDDAN, false)
      .Close();
  f.Run(2, s);
  EXPECT_EQ(f.run.m_bAllDan, 1);
  EXPECT_EQ(f.run.m_stDan, 0);
  EXPECT_EQ(f.run.m_edDan, 0);
}

TEST(AnchorDialog, EachPageShowsItsOwnButtons) {
  DialogFixture f;
  FillGrid(f.run.m_anchor, 2, 3);
  DialogScript s("CCom120_Dlg");
  // The pages are visited as 0, 2, 3, 1, so the test also sees that the controls of a page just
  // left are hidden again. The range shown on page 2, 1 to 2, comes from the two tiers of the
  // grid.
  s.ExpectPage(0)
      .ExpectVisible(IDOK, false)
      .ExpectVisible(Dlg::IDC_ALLDAN, false)
      .ExpectVisible(Dlg::IDC_CHECKSHEET, false)
      .ExpectVisible(Dlg::IDC_TALVEN, false)
      .ShowPage(2)
      .ExpectVisible(IDOK)
      .ExpectVisible(Dlg::IDC_ALLDAN)
      .ExpectVisible(Dlg::IDC_STDAN)
      .ExpectVisible(Dlg::IDC_OUTITEMS)
      .ExpectVisible(Dlg::IDC_CHECKSHEET)
      .ExpectVisible(Dlg::IDC_TALVEN, false)
      .ExpectText(Dlg::IDC_STDAN, "1")
      .ExpectText(Dlg::IDC_EDDAN, "2")
      .ShowPage(3)
      .ExpectVisible(IDOK)
      .ExpectVisible(Dlg::IDC_ALLDAN, false)
      .ExpectVisible(Dlg::IDC_CHECKSHEET, false)
      .ExpectVisible(Dlg::IDC_TALVEN)
      .ShowPage(1)
      .ExpectVisible(IDOK, false)
      .Do([](CDialog& d) { EXPECT_EQ(d.GetWindowText(), CString("アンカー管理図 - [無題]")); })
      .Close();
  f.Run(0, s);
}

// ---------------------------------------------------------------- the check before output

TEST(AnchorDialog, TheTypePageWaitsForMissingInputs) {
  // `page` is where the dialog must stand after page 3 was asked for and refused: the page on
  // which the user can supply what is missing.
  struct Case {
    const char* what;
    UINT field;        // emptied on page 0 (0: none)
    bool pending;      // interpolation pending
    const char* message;
    int page;
  };
  // The expected message may be just a part of the text shown, as in the rows that give a single
  // line or fragment. Missing lengths lead to page 0, a pending interpolation to page 2.
  const Case cases[] = {
      {"緊張余長", Page0::IDC_EXTRALEN, false, "緊張余長またはアンカー体長が入力されていません。\n「共通設定」のアンカー材料を確認してください。", 0},
      {"アンカー体長", Page0::IDC_BODYLEN, false, "緊張余長またはアンカー体長が入力されていません。", 0},
      {"丸め", Page0::IDC_STEP, false, "自由長の制限値が入力されていません。\n「共通設定」の自由長制限を確認してください。", 0},
      {"下限", Page0::IDC_LOWER, false, "「共通設定」の自由長制限", 0},
      {"interpolation pending", 0, true, "規格一覧表が未完成です。[補間計算]ボタンをクリックしてください。", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DialogFixture f;
    FillGrid(f.run.m_anchor, 2, 4);
    // The filled grid is already interpolated, so the flag has to be cleared by hand to reach this
    // case.
    if (c.pending) f.run.m_anchor.m_bInterpolated = 0;
    DialogScript s("CCom120_Dlg");
    if (c.field) s.SetText(c.field, "");
    s.ShowPage(3).ExpectMessage(c.message).ExpectPage(c.page).Close();
    f.Run(0, s);
    if (c.field == Page0::IDC_EXTRALEN) {
      // An emptied field is stored as "no value" and not as 0, and Close writes it back although
      // the check before page 3 failed.
      EXPECT_FALSE(slope::HasValue(f.run.m_anchor.m_dExtraLen));
    }
  }
}

TEST(AnchorDialog, EnteringTheTypePageRebuildsStaleTypesUnderTheProgressWindow) {
  DialogFixture f;
  FillGrid(f.run.m_anchor, 3, 5);
  // An empty type list beside a filled grid is what makes the types stale here; without it the
  // rebuild under test would not be needed.
  ASSERT_EQ(f.run.m_ancType.GetSize(), 0);
  Dlg dlg;
  f.Run(0, DialogScript("CCom120_Dlg").ShowPage(3).ExpectPage(3).Close(), &dlg);
  // One type per distinct length, longest first, and the total of every anchor.
  CAncTypeArray expected;
  // The expected list goes through the same four steps with the run's own settings: make, merge,
  // name, sort. The comparison covers the whole list, so keep these steps in line with the
  // dialog's rebuild.
  expected.MakeFromAnc(&f.run.m_anchor);
  expected.MergeSame(f.run.m_ancSettei.hanTogo, f.run.m_ancSettei.sakuTogo);
  expected.MakeTypeNames(f.run.m_ancSettei.ancName, f.run.m_ancSettei.yobina, f.run.m_ancSettei.eda);
  expected.SortType(0);
  EXPECT_TRUE(f.run.m_ancType.IsEqual(&expected));
  EXPECT_EQ(f.run.m_ancType.m_total.m_nCount, 15);
  // Rebuilding the types changes the data, so the close reports them unsaved even though no field
  // was edited.
  EXPECT_EQ(f.frame.told, std::vector<int>{1});
  // The progress window was shown and closed again.
  EXPECT_GT(f.now, 5000);
}

TEST(AnchorDialog, CurrentTypesAreNotRebuilt) {
  DialogFixture f;
  FillGrid(f.run.m_anchor, 2, 3);
  // Types made from this very grid count as current, so entering page 3 has nothing to rebuild.
  f.run.m_ancType.MakeFromAnc(&f.run.m_anchor);
  // A marker: a rebuild would generate its own names and lose this one.
  f.run.m_ancType.GetType(0)->m_strName = "手で付けた名";
  f.Run(0, DialogScript("CCom120_Dlg").ShowPage(3).ExpectPage(3).Close());
  EXPECT_EQ(f.run.m_ancType.GetType(0)->m_strName, CString("手で付けた名"));
  EXPECT_EQ(f.now, 5000);  // no progress window
  EXPECT_TRUE(f.frame.told.empty());
}

// ---------------------------------------------------------------- files

TEST(AnchorDialog, NewThenCloseMarksNothing) {
  DialogFixture f;
  FillGrid(f.run.m_anchor, 2, 3);
  DialogScript s("CCom120_Dlg");
  s.ShowPage(2)
      .Press(Dlg::IDC_NEW)
      .ExpectMessage("現在のデータは失われますが、新規作成しますか?", IDYES)
      .ExpectPage(0)
      .ExpectText(Dlg::IDC_STDAN, "0")
      .Do([](CDialog& d) { EXPECT_EQ(d.GetWindowText(), CString("アンカー管理図 - [無題1]")); })
      .Close();
  f.Run(0, s);
  // The only message is the 0 sent by New itself. The emptied data count as unedited, so Close
  // adds no 1.
  EXPECT_EQ(f.frame.told, std::vector<int>{0});
  EXPECT_EQ(f.run.m_anchor.GetSize(), 0);
  EXPECT_EQ(f.run.m_strName, CString("無題1"));
  EXPECT_EQ(f.run.m_stDan, 0);
  EXPECT_EQ(f.run.m_edDan, 0);
}

TEST(AnchorDialog, NewAnsweredNoKeepsEverything) {
  DialogFixture f;
  FillGrid(f.run.m_anchor, 2, 3);
  // Answering no must leave the 2 x 3 grid with its 6 anchors and send nothing to the frame.
  f.Run(0, DialogScript("CCom120_Dlg").Press(Dlg::IDC_NEW).ExpectMessage("新規作成しますか", IDNO).Close());
  EXPECT_EQ(f.run.m_anchor.GetSize(), 6);
  EXPECT_TRUE(f.frame.told.empty());
}

TEST(AnchorDialog, SaveThenOpenBringsTheSavedDataBackAndMarksThemSaved) {
  DialogFixture f;
  FillGrid(f.run.m_anchor, 2, 3);
  const std::filesystem::path dir = TempDir();
  const CString path(dir / "斜面A.zka");
  // Filled in the middle of the script, straight after the save. It copies the caller's data, so
  // it also shows that a successful save has already written the edited method back to the run.
  CAncArray saved;
  DialogScript s("CCom120_Dlg");
  s.SetText(Page0::IDC_METHOD, "工法X")
      .Press(Dlg::IDC_SAVE)
      .ExpectFile(path)
      .Do([&](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), CString("アンカー管理図 - [斜面A]"));
        saved.Copy(&f.run.m_anchor);
      })
      .Press(Dlg::IDC_NEW)
      .ExpectMessage("新規作成しますか", IDYES)
      .Press(Dlg::IDC_OPEN)
      .ExpectFile(path)
      .ExpectText(Page0::IDC_METHOD, "工法X")
      .Close();
  // The order is edit, save, New, open: New empties the data in between, so the method shown at
  // the end can only have come from the file.
  f.Run(0, s);
  std::vector<FileDialogRequest> files;
  for (const PromptRecord& p : f.prompts.Shown())
    if (p.kind == PromptRecord::Kind::FileDialog) files.push_back(p.file);
  ASSERT_EQ(files.size(), 2u);
  EXPECT_FALSE(files[0].open);
  EXPECT_EQ(files[0].defaultExt, CString("zka"));
  // Saving proposes the current title as the file name, while opening starts with an empty name.
  EXPECT_EQ(files[0].initialName, CString("無題"));
  EXPECT_EQ(files[0].filter, CString(Dlg::kFilter));
  EXPECT_TRUE(files[1].open);
  EXPECT_EQ(files[1].initialName, CString());
  EXPECT_EQ(saved.m_strMethod, CString("工法X"));
  EXPECT_TRUE(f.run.m_anchor.IsEqual(&saved));
  EXPECT_EQ(f.run.m_strName, CString("斜面A"));
  // One 0 each for the save, New and the open; the Close finds nothing edited and stays silent.
  EXPECT_EQ(f.frame.told, (std::vector<int>{0, 0, 0}));
  std::filesystem::remove_all(dir);
}

TEST(AnchorDialog, SaveToAReadOnlyFileChangesNothing) {
  DialogFixture f;
  FillGrid(f.run.m_anchor, 2, 3);
  const std::filesystem::path dir = TempDir();
  const std::filesystem::path file = dir / "locked.zka";
  { std::ofstream(file) << "old"; }
  // With the write permission gone the save fails after the path was chosen, which is the point at
  // which the data and the title must still be untouched.
  std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                         std::filesystem::perms::others_read);
  const CAncArray before = CopyOf(f.run.m_anchor);
  DialogScript s("CCom120_Dlg");
  s.SetText(Page0::IDC_METHOD, "工法Y")
      .Press(Dlg::IDC_SAVE)
      .ExpectFile(CString(file))
      .ExpectMessage("アンカーデータファイルを保存できませんでした。")
      .Do([&](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), CString("アンカー管理図 - [無題]"));
        EXPECT_TRUE(f.run.m_anchor.IsEqual(&before));  // the caller's data not replaced
        EXPECT_TRUE(f.frame.told.empty());             // nor marked saved
      })
      .Close();
  f.Run(0, s);
  std::ifstream in(file);
  // The old contents must survive, so the file may not be emptied before the failure is noticed.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
  EXPECT_EQ(f.run.m_strName, CString("無題"));
  EXPECT_EQ(f.frame.told, std::vector<int>{1});  // Close wrote the edit back
  std::filesystem::permissions(file, std::filesystem::perms::owner_all);
  std::filesystem::remove_all(dir);
}

TEST(AnchorDialog, ADamagedOrForeignFileChangesNothing) {
  DialogFixture f;
  const std::filesystem::path dir = TempDir();
  // A good file of other data, cut short; and a file of another kind.
  CAncArray other = anctest::Grid(4, 4);
  CAncTypeArray otherTypes;
  const CString good(dir / "good.zka");
  ASSERT_EQ(WriteAncFile(good, other, otherTypes).Result(), 1);
  const auto size = std::filesystem::file_size(good.str());
  std::filesystem::copy_file(good.str(), (dir / "cut.zka"), std::filesystem::copy_options::overwrite_existing);
  // Only the last 40 bytes go, so the file still starts like a good one and fails as unreadable,
  // not as a wrong format.
  std::filesystem::resize_file(dir / "cut.zka", size - 40);
  { std::ofstream(dir / "foreign.zka") << "\x18zorek5_anchor_file_pelum\x01\0\0\0"; }
  const std::pair<const char*, const char*> cases[] = {
      {"cut.zka", "アンカーデータファイルが読み込めませんでした。"},
      {"foreign.zka", "ファイル形式が正しくありません。このファイルは読み込めませんでした。"},
  };
  for (const auto& [name, message] : cases) {
    SCOPED_TRACE(name);
    // Each pass starts from the same grid, but the fixture is shared, so the list of messages to
    // the frame has to stay empty over both files.
    FillGrid(f.run.m_anchor, 2, 3);
    const CAncArray before = CopyOf(f.run.m_anchor);
    Dlg dlg;
    f.Run(0,
          DialogScript("CCom120_Dlg")
              .Press(Dlg::IDC_OPEN)
              .ExpectFile(CString(dir / name))
              .ExpectMessage(message)
              .Do([](CDialog& d) { EXPECT_EQ(d.GetWindowText(), CString("アンカー管理図 - [無題]")); })
              .Close(),
          &dlg);
    // The working copy is checked as well as the caller's grid: a failed read must not leave
    // half-loaded data in the dialog, where a later Close would write them back.
    EXPECT_TRUE(dlg.GetWorkAnc()->IsEqual(&before));
    EXPECT_TRUE(f.run.m_anchor.IsEqual(&before));
    EXPECT_TRUE(f.frame.told.empty());
  }
  std::filesystem::remove_all(dir);
}

// ---------------------------------------------------------------- the common-settings page

TEST(AnchorCommonPage, ANewExtraTensionLengthRecomputesPlacedAnchorsOnly) {
  DialogFixture f;
  FillGrid(f.run.m_anchor, 2, 4);
  // Index 5 is one of the 8 anchors of the 2 x 4 grid; taking it out makes it the one that must
  // keep its old total.
  CAnchor* none = f.run.m_anchor.GetAnc(5);
  none->m_nKind = ANC_NONE;
  const double noneTotal = none->m_dTotalLen;
  f.Run(0, DialogScript("CCom120_Dlg").SetText(Page0::IDC_EXTRALEN, "2.125").Close());
  const CAncArray& g = f.run.m_anchor;
  for (int i = 0; i < g.GetSize(); ++i) {
    SCOPED_TRACE(i);
    const CAnchor* a = g.GetAnc(i);
    if (i == 5) {
      EXPECT_EQ(a->m_dTotalLen, noneTotal);
      continue;
    }
    // Without a length the sum below would prove nothing, so the test stops here if an installed
    // anchor lacks one.
    ASSERT_TRUE(slope::HasValue(a->m_dAncLen));
    EXPECT_DOUBLE_EQ(a->m_dExtraLen, 2.125);
    EXPECT_DOUBLE_EQ(a->m_dTotalLen, a->m_dAncLen + 2.125);
  }
}

TEST(AnchorCommonPage, OnlyTheLengthsOfTheInterpolationClearItsFlag) {
  struct Case {
    UINT field;
    const char* text;
    int flag;
  };
  // The flag starts at 1, so 1 means kept and 0 means cleared. Retyping the value already there
  // keeps it: the extra length starts at 1.5 and the step at 0.5, so 1.5 and 0.5 leave 1, while
  // 1.6 and 0.1 give 0.
  const Case cases[] = {
      {Page0::IDC_STEELKIND, "SEEE F70", 1}, {Page0::IDC_DESIGNLOAD, "300", 1}, {Page0::IDC_ANGLE, "45", 1},
      {Page0::IDC_EXTRALEN, "1.5", 1},       {Page0::IDC_EXTRALEN, "1.6", 0}, {Page0::IDC_BODYLEN, "5", 0},
      {Page0::IDC_STEP, "0.1", 0},           {Page0::IDC_STEP, "0.5", 1},     {Page0::IDC_UPPER, "25", 0},
      {Page0::IDC_LOWER, "3", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.field) + " " + c.text);
    DialogFixture f;
    FillGrid(f.run.m_anchor, 2, 3);
    f.Run(0, DialogScript("CCom120_Dlg").SetText(c.field, c.text).Close());
    EXPECT_EQ(f.run.m_anchor.m_bInterpolated, c.flag);
  }
}

TEST(AnchorCommonPage, FieldsTakeTheirTypesAndRefuseWhatTheyCannotHold) {
  DialogFixture f;
  FillGrid(f.run.m_anchor, 1, 2);
  DialogScript s("CCom120_Dlg");
  // A refused text leaves the field as it was: after 1.5 and 0.55 the step still shows 0.5, and
  // only 0.9 replaces it. The angle takes whole numbers, so 12.5 leaves it empty and 30 is
  // accepted. "2.", a number still being typed, is read as 2.0.
  s.ExpectText(Page0::IDC_STEP, "0.5")
      .ExpectText(Page0::IDC_EXTRALEN, "1.500")
      .ExpectText(Page0::IDC_DESIGNLOAD, "")
      .SetText(Page0::IDC_STEP, "1.5")
      .ExpectText(Page0::IDC_STEP, "0.5")
      .SetText(Page0::IDC_STEP, "0.55")
      .ExpectText(Page0::IDC_STEP, "0.5")
      .SetText(Page0::IDC_STEP, "0.9")
      .SetText(Page0::IDC_ANGLE, "12.5")
      .ExpectText(Page0::IDC_ANGLE, "")
      .SetText(Page0::IDC_ANGLE, "30")
      .SetText(Page0::IDC_EXTRALEN, "2.")
      .SetText(Page0::IDC_DRILLDIA, "")
      .SetText(Page0::IDC_DESIGNLOAD, "415.5")
      .SetText(Page0::IDC_SPECNAME, "F130TA")
      .Close();
  f.Run(0, s);
  const CAncArray& g = f.run.m_anchor;
  EXPECT_DOUBLE_EQ(g.m_dStep, 0.9);
  EXPECT_EQ(g.m_nAngle, 30);
  EXPECT_DOUBLE_EQ(g.m_dExtraLen, 2.0);
  // An emptied whole-number field is stored as the marker for no value, not as 0.
  EXPECT_EQ(g.m_nDrillDia, slope::NOVALUE_INT);
  EXPECT_DOUBLE_EQ(g.m_dDesignLoad, 415.5);
  EXPECT_EQ(g.m_strSpecName, CString("F130TA"));
}

TEST(AnchorCommonPage, EnterMovesTheFocusOnAndClosesNothing) {
  DialogFixture f;
  FillGrid(f.run.m_anchor, 2, 3);
  DialogScript s("CCom120_Dlg");
  // Page 2 shows the OK button, so the second half also proves that Enter in a tier field does not
  // press it. The IDCANCEL result comes from the final Close.
  s.SetText(Page0::IDC_EXTRALEN, "1.75")
      .Do([](CDialog& d) { EXPECT_TRUE(d.UserEnter(Page0::IDC_EXTRALEN)); })
      .ExpectFocus(Page0::IDC_BODYLEN)
      .ExpectOpen()
      .ShowPage(2)
      .SetCheck(Dlg::IDC_ALLDAN, 0)
      .SetText(Dlg::IDC_STDAN, "1")
      .Do([](CDialog& d) { EXPECT_TRUE(d.UserEnter(Dlg::IDC_STDAN)); })
      .ExpectFocus(Dlg::IDC_EDDAN)
      .ExpectOpen()
      .Close();
  EXPECT_EQ(f.Run(0, s), IDCANCEL);
}

}  // namespace

namespace {

// The layout page on tab 1: a typed number of tiers is taken when the field
// is left (Enter here), a click on the grid at once, and Close writes both back.
TEST(AnchorDialog, TheLayoutTabTakesTiersOnEnterAndClicksAtOnce) {
  DialogFixture f;
  FillGrid(f.run.m_anchor, 3, 5);
  const int result = f.Run(1, DialogScript("CCom120_Dlg")
                                  .SetText(CCom120_Dlg_4::IDC_TIERS, "1")
                                  .Do([](CDialog& d) {
                                    auto* dlg = static_cast<Dlg*>(&d);
                                    EXPECT_EQ(dlg->GetWorkAnc()->m_nTiers, 3);  // "1" on the way to "12"
                                  })
                                  .SetText(CCom120_Dlg_4::IDC_TIERS, "12")
                                  .Do([](CDialog& d) { d.UserEnter(CCom120_Dlg_4::IDC_TIERS); })
                                  .Do([](CDialog& d) {
                                    auto* dlg = static_cast<Dlg*>(&d);
                                    EXPECT_EQ(dlg->GetWorkAnc()->m_nTiers, 12);
                                    // Index 1 is the layout page, the tab this run started on; the
                                    // cast relies on that.
                                    auto* page = static_cast<CCom120_Dlg_4*>(dlg->GetPageObject(1));
                                    // The corner in mode 設置 on a full grid: every anchor out.
                                    page->LayoutGrid().UserClick(0, 0);
                                  })
                                  .Close());
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(f.run.m_anchor.m_nTiers, 12);
  // 12 tiers of 5 columns. Anchors taken out stay in the array and are only marked as not
  // installed, so the size remains 60 while the placed count is 0.
  EXPECT_EQ(f.run.m_anchor.GetSize(), 60);
  EXPECT_EQ(f.run.m_anchor.CountPlaced(), 0);
  // The new tier count and the click are two edits but give one message, sent when the dialog
  // closes.
  EXPECT_EQ(f.frame.told, std::vector<int>{1});
}

}  // namespace
