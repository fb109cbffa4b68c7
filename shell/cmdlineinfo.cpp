#include "shell/cmdlineinfo.h"

#include <cstring>
#include <filesystem>

void CCommandLineInfo::ParseParam(const char* param, bool flag, bool last) {
  if (!flag && m_strFileName.IsEmpty()) m_strFileName = param;
  if (last && m_nShellCommand == FileNew && !m_strFileName.IsEmpty()) m_nShellCommand = FileOpen;
}

void CZk5CommandLineInfo::ParseParam(const char* param, bool flag, bool last) {
  CCommandLineInfo::ParseParam(param, flag, last);
  if (flag && std::strcmp(param, "TARVO") == 0) m_bTarvo = 1;
}

namespace {

// On Linux "/" also starts every absolute path: "/TARVO" is a switch, while
// "/home/a.zrv" and an existing "/a.zrv" are files.
bool Exists(const char* arg) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::path(arg), ec);
}

bool IsSlashSwitch(const char* arg) {
  if (arg[0] != '/' || arg[1] == '\0') return false;
  if (std::strchr(arg + 1, '/')) return false;
  return !Exists(arg);
}

// A drawing may well be called "-図面.zrv": a parameter that names an
// existing file is that file.
bool IsDashSwitch(const char* arg) { return arg[0] == '-' && arg[1] != '\0' && !Exists(arg); }

}  // namespace

void ParseCommandLine(int argc, const char* const* argv, CCommandLineInfo& info) {
  bool filesOnly = false;  // after "--" every parameter is a file
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (!filesOnly && std::strcmp(arg, "--") == 0) {
      filesOnly = true;
      // The last parameter still ends the line (a file may have come before).
      if (i == argc - 1) info.ParseParam("", true, true);
      continue;
    }
    const bool flag = !filesOnly && (IsDashSwitch(arg) || IsSlashSwitch(arg));
    info.ParseParam(flag ? arg + 1 : arg, flag, i == argc - 1);
  }
}
