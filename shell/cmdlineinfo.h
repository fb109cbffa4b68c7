#pragma once
// The program's command line: a drawing to open, and the switch "TARVO"
// that names a point-cloud section file to import into a new drawing.
#include "interfaces/win/cstring.h"

// The command line as the application framework reads it.  A parameter that
// starts with "-" and names no existing file, or starts with "/" and is no
// path (no further "/" and no file of that name), is a switch; after "--"
// every parameter is a file.  The first other parameter is the file name.
class CCommandLineInfo {
 public:
  enum ShellCommand { FileNew, FileOpen, FileNothing };

  virtual ~CCommandLineInfo() = default;
  // One parameter: `param` without its switch sign, `flag` set when it had
  // one, `last` set for the last parameter.
  virtual void ParseParam(const char* param, bool flag, bool last);

  ShellCommand m_nShellCommand = FileNew;
  CString m_strFileName;
  bool m_bShowSplash = true;
};

class CZk5CommandLineInfo : public CCommandLineInfo {
 public:
  void ParseParam(const char* param, bool flag, bool last) override;

  int m_bTarvo = 0;  // 1: the switch "TARVO" (case-sensitive) was given
};

// Walks argv[1] … argv[argc-1] through info.ParseParam.
void ParseCommandLine(int argc, const char* const* argv, CCommandLineInfo& info);
