// The drawing named on the command line, through the whole start: it is
// read while the windows are made and shows in the first drawing window;
// one that cannot be read is told as its open tells it and ends the start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/childframe.h"
#include "app/mainframe.h"
#include "app/vuxwinapp.h"
#include "document/earlyread.h"
#include "document/vuxwindoc.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/win/post_queue.h"
#include "interfaces/win/prompter_gtest.h"
#include "shell/startup.h"
#include "tests/app/program_run.h"
#include "tests/app/widget_app.h"
#include "tests/support/saved_lines.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::TempDir;
using testsupport::SaveLines;
using testsupport::WriteBytes;

// Runs the program's start inside the test with a drawing's path as the first argument, once for a
// readable file and once for each of three unreadable ones. Each case writes its files to a
// temporary directory, opens a program run on a config directory there, sets up the prompter
// before the application, and calls InitInstance. The outcome is then read from the main frame, so
// ExitInstance comes last, also after a refused start.
TEST(StartOpen, TheDrawingOfTheCommandLineShowsInTheFirstWindow) {
  EnsureWidgetApplication();
  TempDir dir("zorek5-start-open");
  const std::string path = dir / "図面.zrv";
  SaveLines(path, 25);
  ScopedProgramRun run((dir / "config"));
  {
    TestPrompter prompts;  // nothing is asked
    CVuxWinApp app;
    // argv needs writable, null-ended buffers, so the arguments are copied into strings; the
    // closing nullptr is not counted in the 2 passed on.
    std::string name = "zorek5", file = path;
    char* argv[] = {name.data(), file.data(), nullptr};
    ASSERT_TRUE(app.InitInstance(2, argv));
    EXPECT_FALSE(earlyread::Pending());
    CMainFrame* frame = app.GetMainFrame();
    const std::vector<CVuxWinDoc*> docs = frame->Documents();
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_EQ(docs[0]->GetPathName(), CString(path));
    EXPECT_EQ(docs[0]->GetTitle(), CString("図面.zrv"));
    EXPECT_EQ(docs[0]->GetObjManage()->GetStrokeList()->GetCount(), 25);
    EXPECT_FALSE(docs[0]->IsModified());
    ASSERT_NE(frame->ActiveChild(), nullptr);
    EXPECT_TRUE(frame->ActiveChild()->windowTitle().contains(QString::fromUtf8("図面.zrv")));
    ASSERT_FALSE(frame->GetRecentFiles().empty());
    EXPECT_EQ(frame->GetRecentFiles().front(), CString(path));
    PumpPosted();  // what the event loop runs first (the open's command reset)
    app.ExitInstance();
  }
}

TEST(StartOpen, ADrawingThatCannotBeReadIsToldAsItsOpenTellsItAndEndsTheStart) {
  EnsureWidgetApplication();
  TempDir dir("zorek5-start-open");
  SaveLines(dir / "good.zrv", 30);
  const std::string good = testsupport::ReadBytes(dir / "good.zrv");
  // The cut file begins as a genuine drawing and breaks off half way, the text file was never a
  // drawing, and missing.zrv is never written.
  ASSERT_TRUE(WriteBytes(dir / "cut.zrv", good.substr(0, good.size() / 2)));
  ASSERT_TRUE(WriteBytes(dir / "text.zrv", "図面ではない\n"));
  for (const char* name : {"cut.zrv", "text.zrv", "missing.zrv"}) {
    const std::string path = dir / name;
    CString expected;
    {
      // The expected message comes from opening the same file in a document of its own, so the
      // start is compared with a plain open and not with a fixed wording.
      CVuxWinDoc plain;
      ASSERT_FALSE(plain.OnOpenDocument(CString(path), expected)) << name;
    }
    ScopedProgramRun run((dir / "config"));
    TestPrompter prompts;
    prompts.AnswerMessageBox(IDOK);
    CVuxWinApp app;
    std::string arg0 = "zorek5", file = path;
    char* argv[] = {arg0.data(), file.data(), nullptr};
    EXPECT_FALSE(app.InitInstance(2, argv)) << name;
    // The start must get as far as the shell command, so a failure in an earlier step does not
    // pass for a refused drawing.
    EXPECT_EQ(app.GetStartupState().step, kStepShellCommand) << name;
    EXPECT_FALSE(earlyread::Pending()) << name;
    ASSERT_EQ(prompts.Shown().size(), 1u) << name;
    EXPECT_EQ(prompts.Shown()[0].text, expected) << name;
    EXPECT_EQ(prompts.Shown()[0].type, UINT(MB_OK | MB_ICONEXCLAMATION)) << name;
    // The main frame is still there after InitInstance has returned false, and it must show
    // neither a drawing nor a recent file for the refused name.
    EXPECT_TRUE(app.GetMainFrame()->Documents().empty()) << name;
    EXPECT_TRUE(app.GetMainFrame()->GetRecentFiles().empty()) << name;
    app.ExitInstance();
  }
}

}  // namespace
