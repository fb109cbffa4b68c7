// Auto-save and recovery: the timer and the busy state, the files, the
// recovery question, a run that is killed while it works on recovered
// drawings.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "document/autosave.h"
#include "document/vuxwindoc.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/win/prompter.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::TempDir;

void AddLine(CVuxWinDoc& doc, double y) {
  doc.GetObjManage()->AddTail(new CLine(CDPoint(0, y), CDPoint(10, y)), 0);
  doc.GetObjManage()->CountOneUp();
}

// The program around the auto-saver: its drawings, its timer, its way of
// opening recovered files.
struct Program {
  explicit Program(const std::string& folder) {
    CAutoSaver::Services s;
    s.documents = [this] {
      std::vector<CVuxWinDoc*> v;
      for (auto& d : docs) v.push_back(d.get());
      return v;
    };
    s.setTimer = [this](int ms) { timer.push_back(ms); };
    s.killTimer = [this] { timer.push_back(0); };
    s.openRecovered = [this](const CString& path) -> CVuxWinDoc* {
      auto doc = std::make_unique<CVuxWinDoc>();
      CString error;
      if (!doc->OnOpenDocument(path, error)) return nullptr;
      docs.push_back(std::move(doc));
      return docs.back().get();
    };
    s.closeUntouched = [this](CVuxWinDoc* doc) {
      std::erase_if(docs, [doc](const auto& d) { return d.get() == doc; });
      return true;
    };
    saver = std::make_unique<CAutoSaver>(CString(folder), s);
  }
  CVuxWinDoc& Add(const char* path = "") {
    docs.push_back(std::make_unique<CVuxWinDoc>());
    docs.back()->SetPathName(CString(path));
    return *docs.back();
  }
  std::vector<std::unique_ptr<CVuxWinDoc>> docs;
  std::vector<int> timer;  // every arming (ms) and killing (0)
  std::unique_ptr<CAutoSaver> saver;
};

int Strokes(const CString& path) {
  CVuxWinDoc doc;
  CString error;
  if (!doc.OnOpenDocument(path, error)) return -1;
  return doc.GetObjManage()->GetStrokeList()->GetCount();
}

// The timer fires while a command runs: nothing is saved until the command
// ends, then exactly one save runs and the interval starts again.
TEST(AutoSave, ASaveDueWhileBusyRunsOnceWhenTheCommandEnds) {
  TempDir dir("zorek5-autosave-busy");
  Program p(dir / "auto");
  CVuxWinDoc& doc = p.Add("/drawings/図面.zrv");
  AddLine(doc, 1);
  p.saver->Configure(true, 10);
  EXPECT_EQ(p.timer, (std::vector<int>{0, 600000}));
  p.timer.clear();
  p.saver->OnCommandState(1);
  p.saver->OnTimer();
  p.saver->OnTimer();
  EXPECT_TRUE(p.saver->IsPending());
  EXPECT_TRUE(p.saver->ListAutoSaveFiles().empty());
  EXPECT_TRUE(p.timer.empty());
  p.saver->OnCommandState(0);
  EXPECT_FALSE(p.saver->IsPending());
  ASSERT_EQ(p.saver->ListAutoSaveFiles().size(), 1u);
  EXPECT_EQ(p.saver->ListAutoSaveFiles()[0], CString(dir / "auto/~図面.zrv.tmp"));
  EXPECT_EQ(p.timer, (std::vector<int>{0, 600000}));  // one full interval from now
  // Dropping the busy state again saves nothing more.
  p.timer.clear();
  p.saver->OnCommandState(1);
  p.saver->OnCommandState(0);
  EXPECT_TRUE(p.timer.empty());
}

// Ctrl+T while auto-save is off saves once and starts no periodic saving;
// the interval is kept within what a timer can take.
TEST(AutoSave, SaveNowWorksWhenOffAndTheIntervalIsValidated) {
  TempDir dir("zorek5-autosave-now");
  Program p(dir / "auto");
  p.Add();
  p.saver->Configure(false, 10);
  EXPECT_EQ(p.timer, (std::vector<int>{0}));
  p.saver->SaveNow();
  EXPECT_EQ(p.saver->ListAutoSaveFiles().size(), 1u);
  EXPECT_EQ(p.timer, (std::vector<int>{0, 0}));
  for (auto [minutes, ms] : {std::pair{0, 60000}, {-5, 60000}, {1, 60000}, {1000000, 35791 * 60000}}) {
    p.saver->Configure(true, minutes);
    EXPECT_EQ(p.saver->IntervalMs(), ms) << minutes;
  }
}

// An auto-save is a copy at the current version: the drawing keeps its
// path, header, modified flag and undo history.
TEST(AutoSave, AnAutoSaveChangesNothingOfTheDrawing) {
  TempDir dir("zorek5-autosave-copy");
  Program p(dir / "auto");
  CVuxWinDoc& doc = p.Add("/drawings/old.zrv");
  doc.SetHeaderText(kHeader304);
  doc.GetPaperArray()->Add(new CPaperSpec(420, 297, 5, 3, "用紙設定-2", 900, 0));
  AddLine(doc, 1);
  ASSERT_TRUE(doc.IsModified());
  CString error;
  ASSERT_TRUE(p.saver->AutoSave(&doc, error)) << error.c_str();
  EXPECT_EQ(doc.GetPathName(), CString("/drawings/old.zrv"));
  EXPECT_EQ(doc.GetHeaderText(), CString(kHeader304));
  EXPECT_TRUE(doc.IsModified());
  EXPECT_TRUE(doc.CanUndo());
  CVuxWinDoc back;
  ASSERT_TRUE(back.OnOpenDocument(p.saver->AutoSavePathOf(&doc), error)) << error.c_str();
  EXPECT_EQ(back.GetHeaderText(), CString(kHeader700));
  EXPECT_EQ(back.GetPaperArray()->GetSize(), 2);  // what the 3.04 layout could not hold
}

// A drawing saved under a new name gets an auto-save file of that name at
// the next auto-save, and its old file goes.
TEST(AutoSave, SaveAsUnderANewNameLeavesNoOldFileBehind) {
  TempDir dir("zorek5-autosave-rename");
  Program p(dir / "auto");
  CVuxWinDoc& doc = p.Add((dir / "old.zrv").c_str());
  AddLine(doc, 1);
  p.saver->SaveNow();
  const CString old = p.saver->AutoSavePathOf(&doc);
  EXPECT_EQ(old, CString(dir / "auto/~old.zrv.tmp"));
  ASSERT_TRUE(std::filesystem::exists(old.str()));
  CString error;
  ASSERT_TRUE(doc.DoFileSave(CString(dir / "new.zrv"), error)) << error.c_str();
  AddLine(doc, 2);
  p.saver->SaveNow();
  EXPECT_EQ(p.saver->AutoSavePathOf(&doc), CString(dir / "auto/~new.zrv.tmp"));
  EXPECT_FALSE(std::filesystem::exists(old.str()));
  EXPECT_EQ(p.saver->ListAutoSaveFiles(), (std::vector<CString>{CString(dir / "auto/~new.zrv.tmp")}));
  EXPECT_EQ(Strokes(p.saver->AutoSavePathOf(&doc)), 2);
}

// Two drawings of one title never share a file, and a file of an earlier
// run that was kept is never written over; the exit deletes this run's own
// files only.
TEST(AutoSave, FilesAreNeverSharedOrTakenOverAndTheExitDeletesOnlyItsOwn) {
  TempDir dir("zorek5-autosave-names");
  fs::create_directories(dir / "auto");
  const std::string earlier = dir / "auto/~図面.zrv.tmp";
  ASSERT_TRUE(testsupport::WriteBytes(earlier, "earlier run"));
  Program p(dir / "auto");
  CVuxWinDoc& a = p.Add("/one/図面.zrv");
  CVuxWinDoc& b = p.Add("/two/図面.zrv");
  AddLine(a, 1);
  AddLine(b, 1);
  AddLine(b, 2);
  p.saver->SaveNow();
  EXPECT_EQ(p.saver->AutoSavePathOf(&a), CString(dir / "auto/~図面(2).zrv.tmp"));
  EXPECT_EQ(p.saver->AutoSavePathOf(&b), CString(dir / "auto/~図面(3).zrv.tmp"));
  EXPECT_EQ(Strokes(p.saver->AutoSavePathOf(&a)), 1);
  EXPECT_EQ(Strokes(p.saver->AutoSavePathOf(&b)), 2);
  EXPECT_EQ(testsupport::ReadBytes(earlier), "earlier run");
  EXPECT_EQ(CAutoSaver::GetAutoSaveCopyName(CString(dir / "auto/~図面(2).zrv.tmp")),
            CString(dir / "auto/図面(2)（コピー）.zrv"));
  EXPECT_EQ(CAutoSaver::GetAutoSaveCopyName(CString("~無題.tmp")), CString("無題（コピー）"));
  // A closed drawing's file goes at the next save.
  const CString bFile = p.saver->AutoSavePathOf(&b);
  p.docs.pop_back();
  p.saver->SaveNow();
  EXPECT_FALSE(std::filesystem::exists(bFile.str()));
  p.saver->DeleteAutoSavedFiles();
  EXPECT_EQ(p.saver->ListAutoSaveFiles(), (std::vector<CString>{CString(earlier)}));
}

// Recovery: the question, the empty drawing of the start makes way, a
// damaged file is put aside, every readable file opens unnamed and modified
// under its copy name.  "No" keeps every file for the next start.
TEST(AutoSave, RecoveryOpensWhatItCanAndKeepsEverything) {
  TempDir dir("zorek5-autosave-recover");
  {
    Program crashed(dir / "auto");
    AddLine(crashed.Add("/d/図面.zrv"), 1);
    crashed.saver->SaveNow();
  }
  ASSERT_TRUE(testsupport::WriteBytes(dir / "auto/~壊れた.zrv.tmp", "not a drawing"));
  {
    ScriptedPrompter prompter;
    ScopedPrompter scope(prompter);
    prompter.AnswerMessageBox(IDNO, "自動保存されたファイルを開きますか？");
    Program p(dir / "auto");
    p.Add();
    EXPECT_EQ(p.saver->RecoverAutoSavedFiles(false), 0);
    EXPECT_EQ(p.docs.size(), 1u);
    p.saver->DeleteAutoSavedFiles();
    EXPECT_EQ(p.saver->ListAutoSaveFiles().size(), 2u);
    ASSERT_EQ(prompter.Shown().size(), 1u);
    EXPECT_EQ(prompter.Shown()[0].text, CString(kRecoverQuestion));
  }
  ScriptedPrompter prompter;
  ScopedPrompter scope(prompter);
  prompter.AnswerMessageBox(IDYES);
  Program p(dir / "auto");
  p.Add();
  EXPECT_EQ(p.saver->RecoverAutoSavedFiles(false), 1);
  ASSERT_EQ(p.docs.size(), 1u);  // the untouched start drawing closed
  CVuxWinDoc& doc = *p.docs[0];
  EXPECT_EQ(doc.GetPathName(), CString(""));
  EXPECT_EQ(doc.GetTitle(), CString("図面（コピー）.zrv"));
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(doc.GetObjManage()->GetStrokeList()->GetCount(), 1);
  EXPECT_TRUE(fs::exists(dir / "auto/~壊れた.zrv.tmp.damaged"));
  EXPECT_TRUE(fs::exists(dir / "auto/~図面.zrv.tmp"));
  // A drawing the user opened or began is never closed by a recovery.
  Program q(dir / "auto2");
  CVuxWinDoc& mine = q.Add();
  AddLine(mine, 5);
  fs::create_directories(dir / "auto2");
  fs::copy_file(dir / "auto/~図面.zrv.tmp", dir / "auto2/~図面.zrv.tmp");
  EXPECT_EQ(q.saver->RecoverAutoSavedFiles(true), 1);
  EXPECT_EQ(q.docs.size(), 2u);
  EXPECT_EQ(q.docs[0].get(), &mine);
}

// A run that recovers drawings is killed (kill -9) before and after it
// auto-saves its work on them; the next recovery has the work every time.
TEST(AutoSave, AKilledRecoveredSessionLosesNothingAtTheNextRecovery) {
  TempDir dir("zorek5-autosave-kill");
  {
    Program first(dir / "auto");
    AddLine(first.Add("/d/図面.zrv"), 1);
    first.saver->SaveNow();
  }
  // Child: recover, work, optionally auto-save, then die without an exit.
  auto session = [&](int extraLines, bool autoSave) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      Program run(dir / "auto");
      if (run.saver->RecoverAutoSavedFiles(true) != 1) _exit(3);
      for (int i = 0; i < extraLines; ++i) AddLine(*run.docs[0], 10 + i);
      if (autoSave) run.saver->SaveNow();
      kill(getpid(), SIGKILL);
      _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
  };
  session(2, false);  // killed before its first auto-save
  {
    Program next(dir / "auto");
    ASSERT_EQ(next.saver->RecoverAutoSavedFiles(true), 1);
    EXPECT_EQ(next.docs[0]->GetObjManage()->GetStrokeList()->GetCount(), 1);
  }
  session(2, true);  // killed after it
  Program last(dir / "auto");
  ASSERT_EQ(last.saver->RecoverAutoSavedFiles(true), 1);
  EXPECT_EQ(last.docs[0]->GetObjManage()->GetStrokeList()->GetCount(), 3);
  last.saver->DeleteAutoSavedFiles();
  EXPECT_TRUE(last.saver->ListAutoSaveFiles().empty());
}

}  // namespace

namespace {

// Two runs at once: a second run started while the first is alive offers
// none of the first one's files (and asks nothing); once the first has
// died without its normal exit, its files are offered.
TEST(AutoSave, ALivingRunsFilesAreNeverOfferedToAnotherRun) {
  TempDir dir("zorek5-autosave-live");
  int ready[2], stop[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(stop), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(ready[0]);
    close(stop[1]);
    Program live(dir / "auto");
    AddLine(live.Add("/d/図面.zrv"), 1);
    live.saver->SaveNow();
    char c = 1;
    if (write(ready[1], &c, 1) != 1) _exit(3);
    if (read(stop[0], &c, 1) < 0) _exit(4);  // runs until the test ends it
    _exit(0);
  }
  close(ready[1]);
  close(stop[0]);
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  {
    ScriptedPrompter prompter;
    ScopedPrompter scope(prompter);
    Program second(dir / "auto");
    second.Add();
    EXPECT_EQ(second.saver->RecoverAutoSavedFiles(false), 0);
    EXPECT_TRUE(prompter.Shown().empty()) << "nothing to offer, nothing asked";
    EXPECT_EQ(second.docs.size(), 1u);
    // Its normal exit leaves the living run's file alone.
    AddLine(*second.docs[0], 2);
    second.saver->SaveNow();
    second.saver->DeleteAutoSavedFiles();
    EXPECT_EQ(second.saver->ListAutoSaveFiles(), (std::vector<CString>{CString(dir / "auto/~図面.zrv.tmp")}));
  }
  // The first run dies (kill -9): its lock goes with it.
  kill(pid, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  close(ready[0]);
  close(stop[1]);
  Program third(dir / "auto");
  ASSERT_EQ(third.saver->RecoverAutoSavedFiles(true), 1);
  EXPECT_EQ(third.docs[0]->GetObjManage()->GetStrokeList()->GetCount(), 1);
  third.saver->DeleteAutoSavedFiles();
  EXPECT_TRUE(third.saver->ListAutoSaveFiles().empty());
}

}  // namespace
