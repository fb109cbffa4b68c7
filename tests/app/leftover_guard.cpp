// Every test of this program leaves the process as it found it: what the
// program keeps for the whole process (the template chooser's switch, the
// installed prompter and desktop opener, the template and line-type list
// folders, the core limits, the settings folder, the current folder, posted
// calls, shown windows) is compared after each test with what it was before,
// and a test that leaves any of it changed fails by name.  The value is put
// back, so that only the test that left it fails, in any order of the tests.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QApplication>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/aboutdlg.h"
#include "dialogs/shellopen.h"
#include "document/vuxwindoc.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/ellipse.h"
#include "interfaces/vuxsub2/strokes/hatch.h"
#include "interfaces/vuxsub2/strokes/spline.h"
#include "interfaces/win/post_queue.h"
#include "interfaces/win/prompter.h"
#include "settings/registry_settings.h"

namespace {

// One piece of program-wide state: how to read it as text, and how to put
// a value read before back.
struct Piece {
  const char* name;
  std::function<std::string()> read;
  std::function<void(const std::string&)> restore;
};

std::string Text(const CString& s) { return s.c_str(); }

std::vector<Piece> Pieces() {
  auto intPiece = [](const char* name, int* value) {
    return Piece{name, [value] { return std::to_string(*value); },
                 [value](const std::string& v) { *value = std::stoi(v); }};
  };
  return {
      {"the template chooser's switch", [] { return std::to_string(CVuxWinDoc::IsTemplateChooserSuppressed()); },
       [](const std::string& v) { CVuxWinDoc::SetTemplateChooserSuppressed(v == "1"); }},
      {"the installed prompter", [] { return std::to_string(&CurrentPrompter() == &DefaultPrompter()); },
       [](const std::string&) { SetPrompter(nullptr); }},
      {"the desktop opener", [] {
         ShellOpenHandler h = SetShellOpenHandler(nullptr);
         const bool installed = bool(h);
         SetShellOpenHandler(std::move(h));
         return std::to_string(installed);
       },
       [](const std::string& v) {
         if (v == "0") SetShellOpenHandler(nullptr);
       }},
      {"the Readme's path", [] { return Text(CAboutDlg::ReadmePath()); },
       [](const std::string& v) { CAboutDlg::ReadmePath() = CString(v); }},
      {"the template folder", [] { return Text(GetDefaultTemplateFolder(0)); },
       [](const std::string&) { SetTemplateBaseFolder(CString()); }},
      {"the line-type list folder", [] { return Text(CVuxWinDoc::LineTypeListPath()); },
       [](const std::string&) { CVuxWinDoc::SetLineTypeListFolders(CString(), CString()); }},
      intPiece("CHatch::ViewRectCount", &CHatch::ViewRectCount),
      intPiece("CMyObList::ViewRectCount", &CMyObList::ViewRectCount),
      intPiece("CEllipse::nLocusPoints", &CEllipse::nLocusPoints),
      intPiece("CSpline::nLocusPoints", &CSpline::nLocusPoints),
      intPiece("CObjManage::nMaxUndoTimes", &CObjManage::nMaxUndoTimes),
      {"ZOREK5_CONFIG_DIR", [] {
         const char* v = std::getenv("ZOREK5_CONFIG_DIR");
         return v ? std::string("=") + v : std::string();
       },
       [](const std::string& v) {
         if (v.empty()) unsetenv("ZOREK5_CONFIG_DIR");
         else setenv("ZOREK5_CONFIG_DIR", v.c_str() + 1, 1);
       }},
      {"the current folder", [] { return std::filesystem::current_path().string(); },
       [](const std::string& v) { std::filesystem::current_path(v); }},
      {"posted calls", [] { return std::to_string(PostQueue::Instance().Pending()); },
       [](const std::string&) { PostQueue::Instance().Clear(); }},
      {"shown windows", [] {
         std::string names;
         if (!QApplication::instance()) return names;
         for (QWidget* w : QApplication::topLevelWidgets())
           if (w->isVisible()) names += std::string(w->metaObject()->className()) + " ";
         return names;
       },
       [](const std::string&) {}},
  };
}

class LeftoverGuard : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override {
    m_before.clear();
    for (const Piece& p : m_pieces) m_before.push_back(p.read());
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    for (size_t i = 0; i < m_pieces.size(); ++i) {
      const std::string after = m_pieces[i].read();
      if (after == m_before[i]) continue;
      ADD_FAILURE() << "the test left " << m_pieces[i].name << " changed: \"" << m_before[i] << "\" before, \""
                    << after << "\" after";
      m_pieces[i].restore(m_before[i]);
    }
  }

 private:
  std::vector<Piece> m_pieces = Pieces();
  std::vector<std::string> m_before;
};

[[maybe_unused]] const bool g_guard = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new LeftoverGuard);
  return true;
}();

}  // namespace
