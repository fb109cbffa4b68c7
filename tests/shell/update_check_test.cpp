// The update check through an outside checker program.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "shell/update_check.h"
#include "interfaces/win/process.h"
#include "interfaces/win/settings_store.h"
#include "shell_test_util.h"
#include "tests/support/reaper.h"

namespace {

// A checker script in the folder; it records its arguments and its pid.
std::string WriteChecker(const ShellTempDir& dir, const std::string& name, const std::string& body) {
  const std::string path = dir / name;
  // The shell joins its arguments with single blanks into one line, and $$ is the pid of the shell
  // that runs the body. Both files are rewritten at every run, so they describe the latest one.
  WriteBytes(path, "#!/bin/sh\necho \"$@\" > \"" + (dir / "args") + "\"\necho $$ > \"" + (dir / "pid") +
                       "\"\n" + body + "\n");
  ::chmod(path.c_str(), 0755);
  return path;
}

// Exit code 0 gives 1 and exit code 3 gives 0. A checker ended by a signal has no exit code and
// gives 1, the same result as a missing or abandoned checker in the tests below.
TEST(UpdateCheck, TheCheckersExitCodeGivesTheResult) {
  ShellTempDir dir;
  struct Case {
    const char* body;
    int result;
  } cases[] = {
      {"exit 0", 1},
      {"exit 3", 0},
      {"kill -9 $$", 1},  // no exit code
  };
  for (const Case& c : cases) {
    UpdateChecker checker;
    checker.program = CString(WriteChecker(dir, "Nuvelo", c.body));
    EXPECT_EQ(CheckForUpdates(checker, false), c.result) << c.body;
  }
}

TEST(UpdateCheck, TheCommandLineNamesTheProductAndWhoAsked) {
  ShellTempDir dir;
  UpdateChecker checker;
  checker.program = CString(WriteChecker(dir, "Nuvelo", "exit 0"));
  // The second argument says whether the user asked for the check, and it adds FromUser to the
  // command line. Without it the line ends right after the identifier, with no blank left over.
  CheckForUpdates(checker, true);
  std::string expected = "ZOREK5N ";
  expected.append(kUpdateIdentifier).append(" FromUser\n");
  EXPECT_EQ(ReadBytes(dir / "args"), expected);
  CheckForUpdates(checker, false);
  expected = "ZOREK5N ";
  expected.append(kUpdateIdentifier).append("\n");
  EXPECT_EQ(ReadBytes(dir / "args"), expected);
}

TEST(UpdateCheck, AMissingCheckerIsSkipped) {
  ShellTempDir dir;
  CSettingsStore store(CString(dir / "settings.ini"));
  store.WriteString(kUpdateSection, kUpdateCheckerEntry, "no-such-checker-zorek5");
  // The configured name leads to no program, so the finder returns an empty one and the check
  // gives 1 without running anything.
  UpdateChecker checker = FindUpdateChecker(store, CString(dir.path().string()));
  EXPECT_TRUE(checker.program.IsEmpty());
  EXPECT_EQ(CheckForUpdates(checker, false), 1);
  UpdateChecker gone;
  gone.program = CString(dir / "Nuvelo");  // named but not there
  EXPECT_EQ(CheckForUpdates(gone, false), 1);
}

TEST(UpdateCheck, TheCheckerIsFoundBesideTheProgramFirst) {
  ShellTempDir dir;
  const std::string beside = WriteChecker(dir, kDefaultUpdateChecker, "exit 0");
  CSettingsStore store(CString(dir / "settings.ini"));
  // The store holds no entries, so both the program name and the time limit are the defaults; the
  // limit is kept in seconds and handed on in milliseconds.
  UpdateChecker checker = FindUpdateChecker(store, CString(dir.path().string()));
  EXPECT_EQ(checker.program, CString(beside));
  EXPECT_EQ(checker.timeoutMs, kDefaultUpdateTimeoutSeconds * 1000);
}

TEST(UpdateCheck, ANeverEndingCheckerIsAbandonedAfterTheTimeLimit) {
  ShellTempDir dir;
  // This process takes over what the checker leaves behind, so that it can
  // see how the checker's own child ended.
  testsupport::OrphanReaper reaper;
  CSettingsStore store(CString(dir / "settings.ini"));
  // The script starts a sleep in the background, notes its pid and then waits for it. That makes
  // two processes to stop: the shell itself and its child.
  store.WriteString(kUpdateSection, kUpdateCheckerEntry,
                    WriteChecker(dir, "Nuvelo", "sleep 600 & echo $! > \"" + (dir / "child") + "\"; wait").c_str());
  store.WriteInt(kUpdateSection, kUpdateTimeoutEntry, 1);
  UpdateChecker checker = FindUpdateChecker(store, CString(dir.path().string()));
  ASSERT_FALSE(checker.program.IsEmpty());
  EXPECT_EQ(checker.timeoutMs, 1000);
  EXPECT_EQ(CheckForUpdates(checker, false), 1);
  // The checker is gone (reaped by the check).
  const pid_t pid = std::stoi(ReadBytes(dir / "pid"));
  // Signal 0 delivers nothing and only asks whether the process exists. A killed but unreaped
  // process would still be found, so ESRCH shows that the check also waited for the checker.
  EXPECT_EQ(::kill(pid, 0), -1);
  EXPECT_EQ(errno, ESRCH);
  // What the checker started was killed with it (not left to run its ten
  // minutes).
  const pid_t child = std::stoi(ReadBytes(dir / "child"));
  // Killing the shell alone would leave the sleep running, so the child must have ended by SIGKILL
  // too.
  EXPECT_TRUE(testsupport::OrphanReaper::EndedBySignal(child, SIGKILL)) << "the checker's child was left running";
}

TEST(RunProcess, ArgumentsReachTheProgramAsTheyAreWithoutAShell) {
  ShellTempDir dir;
  const std::string out = dir / "out";
  // With -c, the argument after the script becomes $0, here the output path, and the remaining
  // three become $@. printf repeats its format for each of them, giving "a b|", "$(id)|" and "; rm
  // -rf x|". The blank, the $( ) and the semicolon come through untouched because no further shell
  // parses the arguments on their way.
  ProcessResult r = RunProcess(CString("/bin/sh"),
                               {CString("-c"), CString("printf '%s|' \"$@\" > \"$0\""), CString(out),
                                CString("a b"), CString("$(id)"), CString("; rm -rf x")},
                               5000);
  ASSERT_TRUE(r.started);
  EXPECT_TRUE(r.exited);
  EXPECT_EQ(ReadBytes(out), "a b|$(id)|; rm -rf x|");
}

}  // namespace
