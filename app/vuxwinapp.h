#pragma once
// CVuxWinApp: start-up and exit of the program.
class CMainFrame;

class CVuxWinApp {
 public:
  // Registers the string table, installs the view links and creates the main
  // frame.  `args` are the command-line arguments after the program name.
  CMainFrame* InitInstance(int argc, char** argv);
  // Installs the links through which commands find the active view and the
  // main frame, and the queue for posted calls (Qt's event loop).
  static void InstallViewLinks(CMainFrame* frame);
  static void RegisterStrings();
};
