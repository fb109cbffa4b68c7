// The command line: the "TARVO" switch and the drawing or section file.
#include <gtest/gtest.h>

#include <vector>

#include "shell/cmdlineinfo.h"
#include "shell_test_util.h"

namespace {

CZk5CommandLineInfo Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "zorek5");
  CZk5CommandLineInfo info;
  ParseCommandLine(int(args.size()), args.data(), info);
  return info;
}

TEST(CommandLine, TheTarvoSwitchAndTheFileName) {
  struct Case {
    std::vector<const char*> args;
    int tarvo;
    const char* file;
    CCommandLineInfo::ShellCommand command;
  } cases[] = {
      {{}, 0, "", CCommandLineInfo::FileNew},
      {{"/TARVO", "a.json"}, 1, "a.json", CCommandLineInfo::FileOpen},
      {{"-TARVO", "a.json"}, 1, "a.json", CCommandLineInfo::FileOpen},
      {{"/tarvo", "a.json"}, 0, "a.json", CCommandLineInfo::FileOpen},
      {{"-Tarvo", "a.json"}, 0, "a.json", CCommandLineInfo::FileOpen},
      {{"TARVO", "a.json"}, 0, "TARVO", CCommandLineInfo::FileOpen},  // no switch sign: a file name
      {{"a.zrv"}, 0, "a.zrv", CCommandLineInfo::FileOpen},
      {{"/home/user/図面.zrv"}, 0, "/home/user/図面.zrv", CCommandLineInfo::FileOpen},
      {{"a.json", "/TARVO"}, 1, "a.json", CCommandLineInfo::FileOpen},
      {{"/TARVO"}, 1, "", CCommandLineInfo::FileNew},
      {{"a.zrv", "b.zrv"}, 0, "a.zrv", CCommandLineInfo::FileOpen},  // the first file counts
  };
  for (const Case& c : cases) {
    CZk5CommandLineInfo info = Parse(c.args);
    std::string line;
    for (const char* a : c.args) line += std::string(a) + " ";
    EXPECT_EQ(info.m_bTarvo, c.tarvo) << line;
    EXPECT_EQ(info.m_strFileName, CString(c.file)) << line;
    EXPECT_EQ(info.m_nShellCommand, c.command) << line;
  }
}

TEST(CommandLine, AnExistingFileInTheRootFolderIsAFileNotASwitch) {
  // "/x" is a switch only when no such file exists; "/tmp" exists.
  CZk5CommandLineInfo info = Parse({"/tmp"});
  EXPECT_EQ(info.m_strFileName, CString("/tmp"));
}

}  // namespace
