// The command line: the "TARVO" switch and the drawing or section file.
#include <gtest/gtest.h>

#include <filesystem>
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

// A drawing whose name starts with "-": a file after "--", or when it exists.
TEST(CommandLine, ADashFileNameAfterTheEndOfSwitchesOrThatExistsIsAFile) {
  struct Case {
    std::vector<const char*> args;
    int tarvo;
    const char* file;
  } cases[] = {
      {{"--", "-図面.zrv"}, 0, "-図面.zrv"},
      {{"-TARVO", "--", "-TARVO"}, 1, "-TARVO"},
      {{"--", "--"}, 0, "--"},
      {{"a.zrv", "--"}, 0, "a.zrv"},
  };
  for (const Case& c : cases) {
    CZk5CommandLineInfo info = Parse(c.args);
    EXPECT_EQ(info.m_bTarvo, c.tarvo) << c.args.back();
    EXPECT_EQ(info.m_strFileName, CString(c.file)) << c.args.back();
    EXPECT_EQ(info.m_nShellCommand, CCommandLineInfo::FileOpen) << c.args.back();
  }
  // An existing "-TARVO" in the working folder is a drawing, not the switch.
  testsupport::TempDir dir("zorek5-dash");
  ASSERT_TRUE(testsupport::WriteBytes(dir / "-TARVO", "x"));
  const std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  CZk5CommandLineInfo here = Parse({"-TARVO"});
  CZk5CommandLineInfo gone = Parse({"-図面.zrv"});
  std::filesystem::current_path(old);
  EXPECT_EQ(here.m_strFileName, CString("-TARVO"));
  EXPECT_EQ(here.m_bTarvo, 0);
  EXPECT_EQ(gone.m_strFileName, CString("")) << "no such file: a switch";
}

TEST(CommandLine, AnExistingFileInTheRootFolderIsAFileNotASwitch) {
  // "/x" is a switch only when no such file exists; "/tmp" exists.
  CZk5CommandLineInfo info = Parse({"/tmp"});
  EXPECT_EQ(info.m_strFileName, CString("/tmp"));
}

}  // namespace
