#include "app/vuxwinapp.h"

#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QDesktopServices>
#include <QFontDatabase>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QSocketNotifier>
#include <QLibraryInfo>
#include <QTimer>
#include <QTranslator>
#include <QUrl>
#include <filesystem>

#include "app/autosave_qt.h"
#include "app/childframe.h"
#include "app/exchangehost.h"
#include "dialogs/aboutdlg.h"
#include "dialogs/shellopen.h"
#include "programcommands/appcommands.h"
#include "app/dialogs_qt/dialogs_qt.h"
#include "app/mainframe.h"
#include "app/programicon_qt.h"
#include "settings/profile_file.h"
#include "settings/profile_values.h"
#include "settings/registry_settings.h"
#include "shell/autosave_hooks.h"
#include "shell/update_check.h"
#include "app/splashwnd.h"
#include "document/earlyread.h"
#include "document/vuxwindoc.h"
#include "framework/resstring.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/ellipse.h"
#include "interfaces/vuxsub2/strokes/hatch.h"
#include "interfaces/vuxsub2/strokes/spline.h"
#include "interfaces/win/post_queue.h"
#include "interfaces/win/prompter.h"
#include "interfaces/win/settings_store.h"
#include "commands/parts/partvalues.h"
#include "commands/vuxsub4.h"
#include "slope/library/vuxsub5.h"
#include "framework/loadpart.h"
#include "slope/anchors/calcprogressdlg.h"
#include "slope/state/runstate.h"
#include "view/vuxwinview.h"

namespace {

CVuxWinApp* g_app = nullptr;

// The Japanese outline font the program draws with in place of a stroke
// font file of its own (Debian fonts-ipafont-gothic).
CString& FontFamily() {
  static CString family("IPAGothic");
  return family;
}

QString Q(const CString& s) { return QString::fromUtf8(s.c_str()); }

}  // namespace

void CVuxWinApp::RegisterStrings() {
  // The command libraries enter their own strings when they are loaded.
  AttachVuxsub4();
  AttachVuxsub5();
  AttachDialogWidgets();
  AttachAppCommands();
  // The part commands remember their files in the profile's keys 133 and
  // 134; relative part folders are also looked for beside the program.
  BindPartPaths(&AppProfileValues().strPartFolder, &AppProfileValues().strHatchFolder);
  CString folder;
  GetAppFolder(folder);
  CLoadPart::SetProgramFolder(folder);
  // Long anchor calculations let the window system repaint and take the
  // progress window's cancel between their steps.
  CalcProgressShared::Program().pump = [] { QCoreApplication::processEvents(); };
}

void CVuxWinApp::InstallViewLinks(CMainFrame* frame) {
  ViewLinks links;
  links.activeView = [frame]() -> IVuxView* { return frame ? frame->ActiveView() : nullptr; };
  links.firstView = [frame]() -> IVuxView* { return frame ? frame->FirstView() : nullptr; };
  links.mainFrame = [frame]() -> IMainFrame* { return frame; };
  SetViewLinks(std::move(links));
}

CVuxWinApp::CVuxWinApp() { g_app = this; }

CVuxWinApp::~CVuxWinApp() {
  if (!m_exited) ExitInstance();
  if (g_app == this) g_app = nullptr;
}

CVuxWinApp* CVuxWinApp::Get() { return g_app; }

void CVuxWinApp::GetAppFolder(CString& out) {
  QString dir = QCoreApplication::applicationDirPath();
  if (!dir.endsWith('/')) dir += '/';
  out = CString(dir.toUtf8().toStdString());
}

CString CVuxWinApp::DataFolder() {
  return CString((QCoreApplication::applicationDirPath() + "/data").toUtf8().toStdString());
}

bool CVuxWinApp::LoadQtTranslations() {
  if (m_pQtTranslator) return true;
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load("qtbase_ja", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) return false;
  QCoreApplication::installTranslator(translator.get());
  m_pQtTranslator = std::move(translator);
  return true;
}

CString CVuxWinApp::StringListPath() { return UserSettingsFolder() + "/" + kStringListFileName; }

void CVuxWinApp::SetOriginalFontFamily(const CString& family) { FontFamily() = family; }
CString CVuxWinApp::OriginalFontFamily() { return FontFamily(); }

int CVuxWinApp::CheckOriginalFont() {
  return QFontDatabase::families().contains(Q(FontFamily())) ? 0 : 1;
}

BOOL CVuxWinApp::LoadStringList(CStringArray* list) {
  StringListLoad r = LoadStringListFile(StringListPath(), *list);
  m_startup.stringListReadable = r != StringListLoad::Unreadable;
  return r == StringListLoad::Loaded;
}

BOOL CVuxWinApp::SaveStringList(CStringArray* list) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(UserSettingsFolder().str()), ec);
  return SaveStringListFile(StringListPath(), *list);
}

int CVuxWinApp::CheckForUpdates(BOOL fromUser) {
  CString folder;
  GetAppFolder(folder);
  return ::CheckForUpdates(FindUpdateChecker(CSettingsStore::App(), folder), fromUser != 0);
}

bool CVuxWinApp::Fail(int step) {
  m_startup.step = step;
  earlyread::Drop();
  CSplashWnd::HideSplashScreen();
  return false;
}

void CVuxWinApp::LoadProfile() {
  const CString user = CProfileFile::UserProfilePath();
  std::error_code ec;
  const bool userHasOne = std::filesystem::exists(std::filesystem::path(user.str()), ec);
  m_pProfile = std::make_unique<CProfileFile>();
  const bool read = m_pProfile->Load(user, CProfileFile::ShippedDefaultPath(DataFolder()));
  // A profile that exists but cannot be read is not written over at exit.
  m_startup.profileReadable = !userHasOne || read;
}

void CVuxWinApp::ShowMainWindow() {
  QApplication::setWindowIcon(ProgramIcon());
  const CFrameSettings& s = AppFrameSettings();
  if (s.sizeStatus == 1) {
    m_pMainFrame->showMaximized();
  } else {
    const CRect& r = s.normalRect;
    if (r.right > r.left && r.bottom > r.top) m_pMainFrame->setGeometry(r.left, r.top, r.right - r.left, r.bottom - r.top);
    m_pMainFrame->show();
  }
}

void CVuxWinApp::ShowFirstChildMaximized() { m_pMainFrame->ShowFirstChildMaximized(); }

bool CVuxWinApp::InitInstance(int argc, char** argv) {
  m_startup = StartupState();
  LoadQtTranslations();
  RegisterStrings();
  SetShellOpenHandler(OpenWithDesktop);
  CAboutDlg::ReadmePath() = DataFolder() + "/Readme.txt";
  InstallQtPostPump();

  // 1. The command line.
  m_startup.step = kStepCommandLine;
  ParseCommandLine(argc, argv, m_cmdInfo);
  // The point-cloud start makes its own drawing: no template chooser for it.
  CVuxWinDoc::SetTemplateChooserSuppressed(m_cmdInfo.m_bTarvo);
  // The drawing to open is read on a thread of its own while the windows
  // are made; step 19 takes the read over.
  const bool opensFile = !m_cmdInfo.m_bTarvo && m_cmdInfo.m_nShellCommand == CCommandLineInfo::FileOpen;
  if (opensFile) earlyread::Begin(m_cmdInfo.m_strFileName);

  // 2. The splash window, kept until the main window shows.
  m_startup.step = kStepSplash;
  CSplashWnd::EnableSplashScreen(m_cmdInfo.m_bShowSplash);
  CSplashWnd::ShowSplashScreen(nullptr);

  // 4. The update check (its result is not used; the checker ends within its time limit).
  m_startup.step = kStepUpdateCheck;
  CheckForUpdates(FALSE);

  // 6. The settings store: window placement, colours, recent files.
  m_startup.step = kStepRegistry;
  QScreen* screen = QGuiApplication::primaryScreen();
  const bool mayLoadBars = LoadFrameSettings(CSettingsStore::App(), AppFrameSettings(),
                                             screen ? screen->size().width() : 1280,
                                             screen ? screen->size().height() : 1024);
  SetTemplateBaseFolder(DataFolder());
  // The line-type lists: the user's own, else the one shipped.
  CVuxWinDoc::SetLineTypeListFolders(UserSettingsFolder(), DataFolder());

  // 9. The main window.
  m_startup.step = kStepMainFrame;
  m_pMainFrame = std::make_unique<CMainFrame>();
  // The bar layout of the last run, when it was saved by this program.
  m_pMainFrame->LoadBarState(CSettingsStore::App(), mayLoadBars);
  // Auto-save and recovery on the main frame's drawings (steps 21 and 22,
  // and the exit, reach it through the hooks).
  InstallAutoSave(m_pMainFrame.get());
  InstallViewLinks(m_pMainFrame.get());
  m_pMainFrame->SetRecentFiles(LoadRecentFiles(CSettingsStore::App()));

  // 11. The program folder.
  m_startup.step = kStepProgramFolder;

  // 12. The settings profile, read into the slope run state of this run
  // among the rest.
  m_startup.step = kStepProfile;
  InstallSlopeRunState(std::make_unique<SlopeRunState>());
  LoadProfile();

  // 13. Profile values into the core library.
  m_startup.step = kStepCoreValues;
  const CProfileValues& v = AppProfileValues();
  CHatch::ViewRectCount = v.nViewRectCount;
  CMyObList::ViewRectCount = v.nViewRectCount;
  CEllipse::nLocusPoints = v.nLocusPoints;
  CSpline::nLocusPoints = v.nLocusPoints;
  CObjManage::nMaxUndoTimes = v.nUndoDepth;

  // 14. The program's font.
  m_startup.step = kStepFontCheck;
  if (CheckOriginalFont() != 0) {
    CSplashWnd::HideSplashScreen();
    AfxMessageBox("ｵﾘｼﾞﾅﾙ･ﾌｫﾝﾄ が見つかりません。", MB_OK, "起動できません");
    return Fail(kStepFontCheck);
  }
  // What reading a drawing stands on is in place (the profile's values,
  // the core values, the line-type list folders): the drawing read ahead
  // may be read now.
  if (opensFile) earlyread::SettingsInPlace();

  // 15. The string list.
  m_startup.step = kStepStringList;
  LoadStringList(&AppStringList());

  // 17. The main window is shown; the splash goes once it is there.
  m_startup.step = kStepShowWindow;
  ShowMainWindow();
  CSplashWnd::HideSplashScreen();

  // 19. A new drawing, or the drawing named on the command line.
  if (!m_cmdInfo.m_bTarvo) {
    m_startup.step = kStepShellCommand;
    if (m_cmdInfo.m_nShellCommand == CCommandLineInfo::FileOpen) {
      if (!m_pMainFrame->OpenDocument(m_cmdInfo.m_strFileName)) return Fail(kStepShellCommand);
    } else if (m_cmdInfo.m_nShellCommand == CCommandLineInfo::FileNew) {
      m_pMainFrame->OnFileNew();
    }
  }
  earlyread::Drop();  // a read not taken (none is, normally)

  // 20. The top drawing window maximised.
  m_startup.step = kStepFirstChild;
  ShowFirstChildMaximized();

  // 21. The section import of the command line, or the recovery offer.
  m_startup.step = kStepRecovery;
  AutoSaveHooks& autoSave = AppAutoSaveHooks();
  if (m_cmdInfo.m_bTarvo) {
    // This start does not offer the auto-saved drawings of an earlier run:
    // they stay for the next start to offer.
    if (autoSave.listFiles) m_startup.keptAutoSaveFiles = autoSave.listFiles();
    ImportFileIn(*m_pMainFrame, "tarvo", m_cmdInfo.m_strFileName);
    ShowFirstChildMaximized();
  } else if (autoSave.recover) {
    autoSave.recover(false);
  }

  // 22. The auto-save timer.
  m_startup.step = kStepAutoSaveTimer;
  if (autoSave.startTimer) autoSave.startTimer();

  // 23. Done.
  m_startup.step = kStepComplete;
  m_startup.complete = true;
  return true;
}

int CVuxWinApp::ExitInstance() {
  if (m_exited) return 0;
  m_exited = true;
  earlyread::Drop();
  CSplashWnd::HideSplashScreen();
  const ExitPlan plan = PlanExit(m_startup);
  if (plan.saveStringList) SaveStringList(&AppStringList());
  if (m_pProfile) {
    if (plan.saveProfile && !m_pProfile->Save()) AfxMessageBox(m_pProfile->GetLastError(), MB_OK | MB_ICONEXCLAMATION);
    m_pProfile.reset();
  }
  if (plan.saveRegistry) {
    if (m_pMainFrame) {
      SaveRecentFiles(CSettingsStore::App(), m_pMainFrame->GetRecentFiles());
      m_pMainFrame->SaveBarState(CSettingsStore::App());
    }
    SaveFrameSettings(CSettingsStore::App(), AppFrameSettings());
  }
  if (plan.deleteAutoSaveFiles && AppAutoSaveHooks().deleteFiles) AppAutoSaveHooks().deleteFiles(plan.keepAutoSaveFiles);
  RemoveAutoSave();
  if (m_pMainFrame) {
    InstallViewLinks(nullptr);
    m_pMainFrame.reset();
  }
  return 0;
}

// ---- application commands

void CVuxWinApp::OnAppAbout() {
  CAboutDlg dlg;
  dlg.DoModal();
}

void CVuxWinApp::OnFileNew() {
  if (m_pMainFrame) m_pMainFrame->NewDocument();
}

void CVuxWinApp::OnFileOpen() {
  if (!m_pMainFrame) return;
  m_pMainFrame->CommandState(1);
  m_pMainFrame->OnFileOpen();
  m_pMainFrame->CommandState(0);
}

void CVuxWinApp::OnHelpManual() { ShellOpen(DataFolder() + "/manual.pdf"); }
void CVuxWinApp::OnHelpManualNori() { ShellOpen(DataFolder() + "/manualNori.pdf"); }

void CVuxWinApp::OnHelpVideo() { ShellOpen(CSettingsStore::App().GetString("Web", "VideoManual", "")); }
void CVuxWinApp::OnHelpSupport() { ShellOpen(CSettingsStore::App().GetString("Web", "Support", "")); }

void CVuxWinApp::OnCheckUpdate() { CheckForUpdates(TRUE); }

void OpenWithDesktop(const CString& pathOrUrl) {
  if (pathOrUrl.IsEmpty()) return;
  const QString s = Q(pathOrUrl);
  const QUrl url = s.startsWith('/') ? QUrl::fromLocalFile(s) : QUrl(s);
  QDesktopServices::openUrl(url);
}

// ---- termination signals

namespace {
int g_signalPipe[2] = {-1, -1};
bool g_terminationRequested = false;

void OnTerminationSignal(int) {
  const char c = 1;
  [[maybe_unused]] ssize_t n = ::write(g_signalPipe[1], &c, 1);
}
}  // namespace

void CloseOnTermination() {
  if (!g_terminationRequested) return;
  QTimer::singleShot(0, QCoreApplication::instance(), [] {
    CVuxWinApp* app = CVuxWinApp::Get();
    if (app && app->GetMainFrame()) app->GetMainFrame()->close();
    else QCoreApplication::quit();
  });
}

void InstallTerminationHandler() {
  if (g_signalPipe[0] >= 0) return;
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe) != 0) return;
  auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
    char c;
    [[maybe_unused]] ssize_t n = ::read(g_signalPipe[0], &c, 1);
    // During the start-up (the splash pumps events) the request waits for
    // the event loop.
    g_terminationRequested = true;
    CVuxWinApp* app = CVuxWinApp::Get();
    if (app && app->GetMainFrame() && app->GetStartupState().complete) CloseOnTermination();
  });
  struct sigaction sa {};
  sa.sa_handler = OnTerminationSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &sa, nullptr);
  ::sigaction(SIGINT, &sa, nullptr);
  ::sigaction(SIGHUP, &sa, nullptr);
}
