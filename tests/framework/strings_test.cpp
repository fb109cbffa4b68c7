// The framework's texts: one string table, named ids, and no Japanese text
// written anywhere in the framework's code but in its table (and in a
// command's registration, whose texts enter the table).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/frameworkstrings.h"
#include "framework/resstring.h"
#include "tests/support/temp_dir.h"

namespace {

// Line numbers of string or character literals with non-ASCII bytes
// (comments and command registrations skipped).
std::vector<int> NonAsciiLiterals(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<int> lines;
  std::string line;
  bool inBlockComment = false;
  bool inRegistration = false;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!inBlockComment && line.find("CommandRegistrar k") != std::string::npos) inRegistration = true;
    if (inRegistration) {
      if (line.find("});") != std::string::npos) inRegistration = false;
      continue;
    }
    char quote = 0;
    for (size_t i = 0; i < line.size(); ++i) {
      char c = line[i];
      if (inBlockComment) {
        if (c == '*' && i + 1 < line.size() && line[i + 1] == '/') inBlockComment = false, ++i;
      } else if (quote) {
        if (c == '\\') ++i;
        else if (c == quote) quote = 0;
        else if (static_cast<unsigned char>(c) >= 0x80) {
          lines.push_back(number);
          break;
        }
      } else if (c == '/' && i + 1 < line.size() && line[i + 1] == '/') {
        break;
      } else if (c == '/' && i + 1 < line.size() && line[i + 1] == '*') {
        inBlockComment = true, ++i;
      } else if (c == '"' || c == '\'') {
        quote = c;
      }
    }
  }
  return lines;
}

bool IsDialogSource(const std::filesystem::path& file) {
  const std::string name = file.stem().string();
  auto endsWith = [&](const char* tail) {
    const std::string t(tail);
    return name.size() >= t.size() && name.compare(name.size() - t.size(), t.size(), t) == 0;
  };
  return endsWith("dlg") || endsWith("dialog");
}

TEST(FrameworkStrings, NoJapaneseTextInTheCodeOutsideTheTable) {
  const std::filesystem::path dir = std::filesystem::path(ZOREK5_SOURCE_DIR) / "framework";
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    const auto ext = entry.path().extension();
    if (ext != ".cpp" && ext != ".h") continue;
    ++files;
    if (entry.path().filename() == "frameworkstrings.cpp") continue;
    // A dialog's source holds its template, the dialog's own resource with
    // its caption and control texts.
    if (IsDialogSource(entry.path())) continue;
    std::vector<int> lines = NonAsciiLiterals(entry.path());
    EXPECT_TRUE(lines.empty()) << entry.path() << " line " << (lines.empty() ? 0 : lines[0]);
  }
  EXPECT_GT(files, 5);
}

TEST(FrameworkStrings, TheScanFindsALiteralAndSkipsCommentsAndRegistrations) {
  testsupport::TempDir dir("strings-scan");
  const std::string file = dir / "scan.cpp";
  ASSERT_TRUE(testsupport::WriteBytes(file,
                                      "// 直線 in a comment\n"
                                      "const CommandRegistrar kRegistration({\n"
                                      "    .caption = \"直線\",\n"
                                      "});\n"
                                      "/* 連続線 */ int a;\n"
                                      "CString t(\"四角形\");\n"));
  EXPECT_EQ(NonAsciiLiterals(file), std::vector<int>({6}));
}

TEST(FrameworkStrings, TheContextMenuTextsAreInTheTable) {
  EXPECT_EQ(LoadResString(IDS_MENU_ENTRY_CONFIRM), CString("確定 \tEnter"));
  EXPECT_EQ(LoadResString(IDS_MENU_REPEAT_NAMED), CString("ﾘﾋﾟｰﾄ...%s\tCtrl+R"));
  EXPECT_EQ(LoadResString(IDS_MENU_STROKE_PROPERTY), CString("ﾌﾟﾛﾊﾟﾃｨ\tCtrl+D"));
}

TEST(FrameworkStrings, AnIdClaimedWithAnotherTextKeepsTheFirstAndIsReported) {
  // The table lasts for the process: an id that no one (nor an earlier run
  // of this test) has claimed yet.
  UINT id = 42901;
  while (HasResString(id)) ++id;
  RegisterResString(id, "first");
  RegisterResString(id, "first");  // the same text again is no conflict
  std::vector<UINT> before = ResStringConflicts();
  EXPECT_EQ(std::find(before.begin(), before.end(), id), before.end());
  RegisterResString(id, "second");
  EXPECT_EQ(LoadResString(id), CString("first"));
  std::vector<UINT> conflicts = ResStringConflicts();
  EXPECT_NE(std::find(conflicts.begin(), conflicts.end(), id), conflicts.end());
}

}  // namespace
