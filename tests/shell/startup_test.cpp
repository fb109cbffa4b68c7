// What the exit does, by the step the start-up reached.
#include <gtest/gtest.h>

#include "shell/startup.h"

namespace {

// Each row gives the step reached and the saves expected at exit. The registry is saved from the
// main window step on, the profile and the string list from the step that reads them. Deleting the
// auto-saves depends on a complete start, so a failed shell command keeps them although it comes
// late.
TEST(ExitPlan, FollowsTheStepTheStartUpReached) {
  struct Case {
    const char* what;
    int step;
    bool complete;
    bool stringList, profile, registry, autoSave;
  } cases[] = {
      {"nothing done", kStepNone, false, false, false, false, false},
      {"update check", kStepUpdateCheck, false, false, false, false, false},
      {"main window", kStepMainFrame, false, false, false, true, false},
      {"profile read", kStepProfile, false, false, true, true, false},
      {"font missing", kStepFontCheck, false, false, true, true, false},
      {"string list read", kStepStringList, false, true, true, true, false},
      {"shell command failed", kStepShellCommand, false, true, true, true, false},
      {"complete", kStepComplete, true, true, true, true, true},
  };
  for (const Case& c : cases) {
    StartupState s;
    s.step = c.step;
    s.complete = c.complete;
    // Both files count as readable here, so that only the step and the complete flag decide.
    s.profileReadable = true;
    s.stringListReadable = true;
    ExitPlan p = PlanExit(s);
    EXPECT_EQ(p.saveStringList, c.stringList) << c.what;
    EXPECT_EQ(p.saveProfile, c.profile) << c.what;
    EXPECT_EQ(p.saveRegistry, c.registry) << c.what;
    EXPECT_EQ(p.deleteAutoSaveFiles, c.autoSave) << c.what;
  }
}

// After a failed read, memory does not hold the file's contents, and saving at exit would replace
// them. The readable flags therefore win even over a complete start.
TEST(ExitPlan, FilesThatCouldNotBeReadAreNotWrittenOver) {
  StartupState s;
  s.step = kStepComplete;
  s.complete = true;
  s.profileReadable = false;
  s.stringListReadable = false;
  ExitPlan p = PlanExit(s);
  EXPECT_FALSE(p.saveProfile);
  EXPECT_FALSE(p.saveStringList);
}

TEST(ExitPlan, ASectionImportStartKeepsTheAutoSavesItDidNotOffer) {
  StartupState s;
  s.step = kStepComplete;
  s.complete = true;
  // The deletion still runs; the kept files are passed on in the plan as exceptions to it.
  s.keptAutoSaveFiles = {CString("/f/~図面1.tmp")};
  ExitPlan p = PlanExit(s);
  EXPECT_TRUE(p.deleteAutoSaveFiles);
  EXPECT_EQ(p.keepAutoSaveFiles, s.keptAutoSaveFiles);
}

}  // namespace

#include "shell/recentfiles.h"

namespace {

TEST(RecentFiles, NewestFirstEachPathOnceAtMostTen) {
  CRecentFileList list;
  // Twelve additions push out the two oldest, 0 and 1, so the list runs from 11 down to 2.
  for (int i = 0; i < 12; ++i) list.Add(CString("/d/" + std::to_string(i) + ".zrv"));
  ASSERT_EQ(list.Items().size(), 10u);
  EXPECT_EQ(list.Items().front(), CString("/d/11.zrv"));
  EXPECT_EQ(list.Items().back(), CString("/d/2.zrv"));
  // Adding a path already in the list moves it to the front, so the size stays 10 and nothing
  // drops off.
  list.Add(CString("/d/5.zrv"));
  EXPECT_EQ(list.Items().front(), CString("/d/5.zrv"));
  EXPECT_EQ(list.Items().size(), 10u);
  // Set keeps the given order, drops empty paths and keeps the first of equal ones.
  list.Set({CString("a"), CString(""), CString("a"), CString("b")});
  EXPECT_EQ(list.Items(), (std::vector<CString>{CString("a"), CString("b")}));
}

}  // namespace
