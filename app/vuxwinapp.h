#pragma once
// CVuxWinApp: start-up and exit of the program.
#include "interfaces/win/cstring.h"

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
  // Reads the registry settings and the settings profile and hands the
  // profile's values to the core library.
  static void LoadSettings(int screenWidth, int screenHeight);
  // Writes the settings profile and the registry settings back (exit).
  // False when a write failed; the user has been told.
  static bool SaveSettings();
  // Folder of the files shipped with the program (shipped settings, templates).
  static CString DataFolder();
};
