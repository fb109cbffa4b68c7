#pragma once
// CVuxWinApp: start-up and exit of the program, and the commands of the
// application (about box, new, open, manuals, update check).
//
// The start-up keeps the program's order of steps where Linux has the step:
// command line, splash, update check, settings store and recent files, main
// window, program folder, settings profile, core-library values, font check,
// string list, window shown, new or named drawing, first window maximised,
// section import or recovery, auto-save timer.  There is no OLE (no
// initialisation, server registration or embedded start), no DDE and no
// desktop composition on Linux: those steps are left out.
#include <memory>

#include "shell/cmdlineinfo.h"
#include "shell/startup.h"
#include "shell/stringlist.h"
#include "interfaces/win/cstring.h"
#include "interfaces/win/wintypes.h"

class CMainFrame;
class CProfileFile;
class QTranslator;

class CVuxWinApp {
 public:
  CVuxWinApp();
  ~CVuxWinApp();
  CVuxWinApp(const CVuxWinApp&) = delete;
  CVuxWinApp& operator=(const CVuxWinApp&) = delete;

  // The application object of the run (the last one constructed).
  static CVuxWinApp* Get();

  // The start-up.  False ends the program; ExitInstance runs either way.
  // `argv` holds the arguments Qt left (argv[0] the program).
  bool InitInstance(int argc, char** argv);
  // Writes back what the start-up read and closes the main window.
  int ExitInstance();

  CMainFrame* GetMainFrame() const { return m_pMainFrame.get(); }
  // Qt's own windows (print, page set-up, file and colour dialogs, standard
  // buttons) speak Japanese: Qt's translations "qtbase_ja", installed for as
  // long as this object lives.  False when they cannot be found.
  bool LoadQtTranslations();
  const StartupState& GetStartupState() const { return m_startup; }

  // The folder of the program file, with a trailing "/".
  static void GetAppFolder(CString& out);
  // Folder of the files shipped with the program (shipped settings, manuals,
  // templates): the install's data folder.
  static CString DataFolder();
  // Where "_StrList.txt" lives: the per-user settings folder.
  static CString StringListPath();

  // 0 when the program's font (the Japanese outline font it draws its texts
  // with) is installed, non-zero when not.
  int CheckOriginalFont();
  // The family the font check asks for; tests name a missing one.
  static void SetOriginalFontFamily(const CString& family);
  static CString OriginalFontFamily();

  // Appends the entries of "_StrList.txt"; FALSE when it cannot be read.
  BOOL LoadStringList(CStringArray* list);
  // Writes the list to "_StrList.txt"; FALSE when it cannot be written.
  BOOL SaveStringList(CStringArray* list);
  // The update checker (see shell/update_check.h): 0 when it reported
  // through a non-zero exit code, 1 otherwise.
  int CheckForUpdates(BOOL fromUser);

  // ---- application commands
  void OnAppAbout();
  void OnFileNew();
  void OnFileOpen();
  void OnHelpManual();      // 32963 "基本編"
  void OnHelpManualNori();  // 32966 "のり面拡張編"
  void OnHelpVideo();       // 32971
  void OnHelpSupport();     // 32972
  void OnCheckUpdate();     // 32973

  // Registers the string table, installs the view links.
  static void InstallViewLinks(CMainFrame* frame);
  // Loads the command libraries (their commands and strings register
  // themselves) and registers the program's own strings.
  static void RegisterStrings();

  CZk5CommandLineInfo m_cmdInfo;
  UINT m_nClipFormat = 0;
  std::unique_ptr<CProfileFile> m_pProfile;

 private:
  bool Fail(int step);
  void LoadProfile();
  void ShowMainWindow();
  void ShowFirstChildMaximized();

  std::unique_ptr<QTranslator> m_pQtTranslator;
  std::unique_ptr<CMainFrame> m_pMainFrame;
  StartupState m_startup;
  bool m_exited = false;
};

// Opens a file or a web address with the desktop's default program; the
// desktop's failure is not reported.
void OpenWithDesktop(const CString& pathOrUrl);

// SIGTERM, SIGINT and SIGHUP close the main window as the user would
// (questions about unsaved drawings included) instead of killing the program.
void InstallTerminationHandler();
// Closes the main window once the event loop runs when one of those signals
// came in during the start-up.
void CloseOnTermination();
