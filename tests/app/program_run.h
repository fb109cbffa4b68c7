#pragma once
// A start of the whole program inside a test: CVuxWinApp::InitInstance sets
// up the process for the one run a process makes (the desktop opener, the
// Qt pump of posted calls, the template and line-type list folders, the
// template chooser's switch, the frame settings and string list, the core
// limits read from the profile, the Readme's place).  ScopedProgramRun points
// the per-user settings at a folder of the test's own for its lifetime and,
// when it ends, gives the process back as it found it, so that the tests
// after it start as the test program started, whatever the start did or
// wherever the test left it.
//
//   ScopedProgramRun run(dir.str());
//   CVuxWinApp app;
//   app.InitInstance(argc, argv);
//   …
//   app.ExitInstance();
#include <cstdlib>
#include <string>

#include "dialogs/aboutdlg.h"
#include "dialogs/shellopen.h"
#include "document/vuxwindoc.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/ellipse.h"
#include "interfaces/vuxsub2/strokes/hatch.h"
#include "interfaces/vuxsub2/strokes/spline.h"
#include "interfaces/win/post_queue.h"
#include "interfaces/win/settings_store.h"
#include "settings/profile_values.h"
#include "settings/registry_settings.h"
#include "shell/stringlist.h"

class ScopedProgramRun {
 public:
  explicit ScopedProgramRun(const std::string& configDir)
      : m_hadConfig(std::getenv("ZOREK5_CONFIG_DIR") != nullptr),
        m_config(m_hadConfig ? std::getenv("ZOREK5_CONFIG_DIR") : ""),
        m_opener(SetShellOpenHandler(nullptr)),
        m_readme(CAboutDlg::ReadmePath()),
        m_chooserSuppressed(CVuxWinDoc::IsTemplateChooserSuppressed()),
        m_profile(AppProfileValues()),
        m_frame(AppFrameSettings()),
        m_strings(AppStringList()),
        m_hatchRects(CHatch::ViewRectCount),
        m_listRects(CMyObList::ViewRectCount),
        m_ellipsePoints(CEllipse::nLocusPoints),
        m_splinePoints(CSpline::nLocusPoints),
        m_undoTimes(CObjManage::nMaxUndoTimes) {
    SetShellOpenHandler(m_opener);
    setenv("ZOREK5_CONFIG_DIR", configDir.c_str(), 1);
    CSettingsStore::SetAppFile(CSettingsStore::DefaultAppFile());
  }
  ~ScopedProgramRun() {
    if (m_hadConfig) setenv("ZOREK5_CONFIG_DIR", m_config.c_str(), 1);
    else unsetenv("ZOREK5_CONFIG_DIR");
    CSettingsStore::SetAppFile(CSettingsStore::DefaultAppFile());
    SetShellOpenHandler(m_opener);
    // The test program pumps posted calls itself: no Qt pump.
    PostQueue::Instance().SetWaker({});
    CAboutDlg::ReadmePath() = m_readme;
    CVuxWinDoc::SetTemplateChooserSuppressed(m_chooserSuppressed);
    // A test process sets neither folder before a start does.
    SetTemplateBaseFolder(CString());
    CVuxWinDoc::SetLineTypeListFolders(CString(), CString());
    AppProfileValues() = m_profile;
    AppFrameSettings() = m_frame;
    AppStringList() = m_strings;
    CHatch::ViewRectCount = m_hatchRects;
    CMyObList::ViewRectCount = m_listRects;
    CEllipse::nLocusPoints = m_ellipsePoints;
    CSpline::nLocusPoints = m_splinePoints;
    CObjManage::nMaxUndoTimes = m_undoTimes;
  }
  ScopedProgramRun(const ScopedProgramRun&) = delete;
  ScopedProgramRun& operator=(const ScopedProgramRun&) = delete;

 private:
  bool m_hadConfig;
  std::string m_config;
  ShellOpenHandler m_opener;
  CString m_readme;
  bool m_chooserSuppressed;
  CProfileValues m_profile;
  CFrameSettings m_frame;
  CStringArray m_strings;
  int m_hatchRects, m_listRects, m_ellipsePoints, m_splinePoints, m_undoTimes;
};
