// The application shell: the start-up refused without the program's font,
// the drawing window's scroll bars, and the whole program started and ended.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDialogButtonBox>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "app/childframe.h"
#include "app/mainframe.h"
#include "app/programicon_qt.h"
#include "shell/stringlist.h"
#include "app/vuxwinapp.h"
#include "document/vuxwindoc.h"
#include "interfaces/win/prompter.h"
#include "interfaces/win/settings_store.h"
#include "tests/app/program_run.h"
#include "tests/app/widget_app.h"

// All but the last test drive the shell's objects inside the test process, on the application that
// EnsureWidgetApplication provides; the last one starts the built program as a child process and
// watches it from outside. The tests that call InitInstance create a ShellTemp first and a
// ScopedProgramRun on it second, so the process state is put back before the folder is deleted.
// They also queue the answer to the message box before the start, which asks it from within
// InitInstance.
extern char** environ;

namespace {

// Owns a new, uniquely named folder for one test. Declare it before whatever uses the folder,
// because the folder and its contents go when it leaves scope.
class ShellTemp {
 public:
  ShellTemp() {
    // mkdtemp writes the unique name over the six X's in place, so it needs this writable string
    // and not a literal.
    std::string tmpl = (std::filesystem::temp_directory_path() / "zorek5-app-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp");
    m_path = tmpl;
  }
  ~ShellTemp() {
    // With an error_code remove_all reports a failure instead of throwing; an exception leaving a
    // destructor would end the test program.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
  }
  std::string operator/(const std::string& name) const { return (m_path / name).string(); }
  std::string str() const { return m_path.string(); }

 private:
  std::filesystem::path m_path;
};

// Binary mode keeps "\r\n" as it stands. A file that can't be opened reads as an empty string.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(StartUp, WithoutTheProgramsFontTheStartIsRefusedAndTheStringListKept) {
  EnsureWidgetApplication();
  ShellTemp dir;
  ScopedProgramRun run(dir.str());
  const std::string strList = dir / kStringListFileName;
  {
    // The temporary stream is closed at the end of this statement, so the text is in the file
    // before the start can look at it.
    std::ofstream(strList, std::ios::binary) << "old\r\n";
  }
  ScriptedPrompter prompts;
  ScopedPrompter scope(prompts);
  prompts.AnswerMessageBox(IDOK);
  // ScopedProgramRun does not keep the font family, so the test saves it and sets it back itself,
  // ahead of the ASSERT below, which would leave the test early.
  const CString family = CVuxWinApp::OriginalFontFamily();
  CVuxWinApp::SetOriginalFontFamily("No Such Font Zorek5");
  {
    CVuxWinApp app;
    char name[] = "zorek5";
    char* argv[] = {name, nullptr};
    EXPECT_FALSE(app.InitInstance(1, argv));
    EXPECT_EQ(app.GetStartupState().step, kStepFontCheck);
    app.ExitInstance();
  }
  CVuxWinApp::SetOriginalFontFamily(family);
  ASSERT_EQ(prompts.Shown().size(), 1u);
  EXPECT_EQ(prompts.Shown()[0].text, CString("ｵﾘｼﾞﾅﾙ･ﾌｫﾝﾄ が見つかりません。"));
  EXPECT_EQ(prompts.Shown()[0].caption, CString("起動できません"));
  EXPECT_EQ(prompts.Shown()[0].type & MB_TYPEMASK, MB_OK);
  // The string list was never read, so it is not written over.
  EXPECT_EQ(ReadAll(strList), "old\r\n");
  // The profile was read (there was none): it is written.
  EXPECT_TRUE(std::filesystem::exists(dir / "_VuxProfl.prf"));
}

// Qt's own windows (standard buttons, the print and file dialogs) speak
// Japanese from the first step of the start on, for as long as the
// application object lives.
TEST(StartUp, QtsOwnTextsAreJapanese) {
  EnsureWidgetApplication();
  ShellTemp dir;
  ScopedProgramRun run(dir.str());
  ScriptedPrompter prompts;
  ScopedPrompter scope(prompts);
  prompts.AnswerMessageBox(IDOK);
  const CString family = CVuxWinApp::OriginalFontFamily();
  // The start ends early, at the font check.
  CVuxWinApp::SetOriginalFontFamily("No Such Font Zorek5");
  // Each call builds a new box, so its button texts are looked up with the translators installed
  // at that moment.
  auto cancel = [] {
    QDialogButtonBox box(QDialogButtonBox::Cancel | QDialogButtonBox::Yes);
    return box.button(QDialogButtonBox::Cancel)->text() + "/" + box.button(QDialogButtonBox::Yes)->text();
  };
  // Kana and the common kanji lie from U+3000 up: キ is U+30AD and passes, while the letters of
  // "Cancel/Yes" are all below U+0080.
  auto japanese = [](const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x3000; });
  };
  // The texts must not be Japanese beforehand, or the check after InitInstance would prove nothing
  // about the start.
  EXPECT_FALSE(japanese(cancel())) << cancel().toStdString();
  {
    CVuxWinApp app;
    char name[] = "zorek5";
    char* argv[] = {name, nullptr};
    EXPECT_FALSE(app.InitInstance(1, argv));
    EXPECT_TRUE(cancel().contains("キャンセル") && cancel().contains("はい"))
        << cancel().toStdString() << ": qt6-translations-l10n is installed by scripts/setup.sh";
    // translate gives back the source text when no translator knows it, so a missing translation
    // shows here as "Print".
    EXPECT_EQ(QCoreApplication::translate("QPrintDialog", "Print"), QString("印刷"));
    app.ExitInstance();
  }
  CVuxWinApp::SetOriginalFontFamily(family);
  // The application object is gone with its block, and its translations must have gone with it.
  EXPECT_FALSE(japanese(cancel())) << cancel().toStdString();
}

TEST(StartUp, TheInstalledFontPasses) {
  EnsureWidgetApplication();
  CVuxWinApp app;
  EXPECT_EQ(app.CheckOriginalFont(), 0) << "fonts-ipafont-gothic is installed by scripts/setup.sh";
}

TEST(ProgramIcon, ComesAtTheWindowSizesWithATransparentCorner) {
  EnsureWidgetApplication();
  const QIcon icon = ProgramIcon();
  for (int size : {16, 32, 48, 256}) EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size))) << size;
  const QImage big = ProgramIconImage(256);
  EXPECT_EQ(big.pixelColor(0, 0).alpha(), 0);
  EXPECT_EQ(big.pixelColor(128, 128).alpha(), 255);
  for (int size : {32, 64, 256}) {
    const QImage image = ProgramIconImage(size);
    // Takes a point on a 32 by 32 grid and scales it to the image, so one spot of the picture is
    // compared at each size: (27, 26) is pixel (54, 52) at 64 and (216, 208) at 256.
    auto at = [&](double gx, double gy) { return image.pixelColor(int(gx * size / 32.0), int(gy * size / 32.0)); };
    EXPECT_EQ(at(27, 26), QColor(104, 158, 76)) << size;   // the ground behind the slope
    EXPECT_EQ(at(4, 20), QColor(236, 243, 250)) << size;  // the sheet in front of it
  }
  const auto dir = std::filesystem::path(ZOREK5_BIN_DIR).parent_path() / "gallery";
  std::filesystem::create_directories(dir);
  big.save(QString::fromStdString((dir / "ProgramIcon.png").string()));
}

TEST(ChildFrame, BothScrollBarsStartCentredAndForwardTheirCodes) {
  EnsureWidgetApplication();
  CChildFrame* child = new CChildFrame;
  child->show();
  for (QScrollBar* bar : {child->HorzScrollBar(), child->VertScrollBar()}) {
    EXPECT_EQ(bar->minimum(), -1000);
    EXPECT_EQ(bar->maximum(), 1000);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_TRUE(bar->isVisible());
  }
  std::vector<std::pair<UINT, int>> horz, vert;
  // The handlers hold references to the two local vectors; the frame is deleted at the end of the
  // test, before they go.
  child->SetScrollHandlers([&](UINT code, int pos, QScrollBar*) { horz.emplace_back(code, pos); },
                           [&](UINT code, int pos, QScrollBar*) { vert.emplace_back(code, pos); });
  const QRect before = child->geometry();
  child->HorzScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  child->VertScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
  // One step from 0 arrives as the line code at position 1, followed by SB_ENDSCROLL at the same
  // position.
  EXPECT_EQ(horz, (std::vector<std::pair<UINT, int>>{{SB_LINEDOWN, 1}, {SB_ENDSCROLL, 1}}));
  const int page = child->VertScrollBar()->pageStep();
  EXPECT_EQ(vert, (std::vector<std::pair<UINT, int>>{{SB_PAGEUP, -page}, {SB_ENDSCROLL, -page}}));
  // One redraw for the SB_ENDSCROLL of each bar.
  EXPECT_EQ(child->EndScrollRedraws(), 2);
  EXPECT_EQ(child->geometry(), before);  // the redraw neither moves nor resizes
  child->ShowScrollBars(false);
  EXPECT_FALSE(child->HorzScrollBar()->isVisible());
  child->GetDocument()->SetModifiedFlag(false);
  delete child;
}

// The whole program on the off-screen platform against a settings folder of
// its own: it starts with one drawing and ends cleanly on SIGTERM, writing
// its settings.
TEST(Program, StartsAndExitsCleanly) {
  ShellTemp dir;
  const std::string program = (std::filesystem::path(ZOREK5_BIN_DIR) / "zorek5").string();
  ASSERT_TRUE(std::filesystem::exists(program)) << program;
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string s(*e);
    // Inherited values of the two variables are dropped, so the ones added below are the only ones
    // the child can find.
    if (s.rfind("ZOREK5_CONFIG_DIR=", 0) == 0 || s.rfind("QT_QPA_PLATFORM=", 0) == 0) continue;
    env.push_back(s);
  }
  env.push_back("ZOREK5_CONFIG_DIR=" + dir.str());
  env.push_back("QT_QPA_PLATFORM=offscreen");
  std::vector<char*> envp;
  // envp points into the strings of env, so env must be complete by now; a later push_back could
  // move them.
  for (std::string& s : env) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::string arg0 = program;
  char* argv[] = {arg0.data(), nullptr};
  pid_t pid = -1;
  // posix_spawn returns the error number itself, with 0 for success.
  ASSERT_EQ(::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data()), 0);

  // Wait until the program handles SIGTERM itself (its handler is installed
  // before the start-up; the signal is answered once the event loop runs).
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  bool handled = false;
  int status = 0;
  while (!handled && std::chrono::steady_clock::now() < deadline) {
    std::ifstream st("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(st, line)) {
      if (line.rfind("SigCgt:", 0) == 0) {
        // The mask of caught signals is hexadecimal, with signal n at bit n-1. SIGTERM is 15, so
        // bit 14 is tested: a mask of 4000 means it is handled.
        const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
        handled = (mask >> (SIGTERM - 1)) & 1;
      }
    }
    if (!handled) {
      // With WNOHANG, 0 means the child is still running; its pid here would mean it ended before
      // any signal was sent.
      ASSERT_EQ(::waitpid(pid, &status, WNOHANG), 0) << "the program ended by itself";
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  ASSERT_TRUE(handled);
  ASSERT_EQ(::kill(pid, SIGTERM), 0);
  deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  pid_t r = 0;
  while ((r = ::waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // Still running at the deadline: the child is killed and then waited for, so that neither it nor
  // a zombie outlives the test.
  if (r == 0) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    FAIL() << "the program did not end";
  }
  // A child ended by the signal's default action would fail here; the handler has to lead to an
  // ordinary exit with code 0.
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(std::filesystem::exists(dir / "_VuxProfl.prf"));
  EXPECT_TRUE(std::filesystem::exists(dir / kStringListFileName));
  // concat appends ".ini" to the name itself, where the path's / would make it a separate
  // component.
  EXPECT_TRUE(std::filesystem::exists(dir / std::filesystem::path(CSettingsStore::kApplication).concat(".ini")));
}

}  // namespace
