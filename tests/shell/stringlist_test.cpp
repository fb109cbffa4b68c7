// The string list file "_StrList.txt": CP932, CR LF, one entry a line.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "shell/stringlist.h"
#include "interfaces/win/cp932.h"
#include "shell_test_util.h"

namespace {

TEST(StringList, RoundTripKeepsBlanksEmptiesAndOrderInCp932WithCrLf) {
  ShellTempDir dir;
  const std::string path = dir / kStringListFileName;
  // An empty entry and one of blanks only must survive as lines of their own. The last entry uses
  // characters that CP932 has beyond plain Shift_JIS.
  const CStringArray list{CString(""), CString("   "), CString("a b"), CString("①髙")};
  ASSERT_TRUE(SaveStringListFile(CString(path), list));
  std::string expected = "\r\n   \r\na b\r\n";
  std::string cp;
  ASSERT_TRUE(cp932::Encode("①髙", cp));
  EXPECT_EQ(cp, "\x87\x40\xFB\xFC");
  expected += cp + "\r\n";
  EXPECT_EQ(ReadBytes(path), expected);

  // Loading appends to the list instead of replacing it, so the entry already there stays in
  // front.
  CStringArray back{CString("kept")};
  EXPECT_EQ(LoadStringListFile(CString(path), back), StringListLoad::Loaded);
  CStringArray want{CString("kept")};
  want.insert(want.end(), list.begin(), list.end());
  EXPECT_EQ(back, want);
}

TEST(StringList, ReadingAcceptsLfAndALastLineWithoutBreak) {
  struct Case {
    std::string bytes;
    CStringArray entries;
  } cases[] = {
      {"", {}},
      {"\r\n", {CString("")}},
      {"a\nb", {CString("a"), CString("b")}},
      {"a\r\n\r\nb\r\n", {CString("a"), CString(""), CString("b")}},
      {"x\ry\r\n", {CString("x\ry")}},  // a lone CR is not a line break
  };
  // A break ends an entry rather than separating two: no bytes give no entry, while a single CR LF
  // gives one empty entry.
  for (const Case& c : cases) EXPECT_EQ(ParseStringList(c.bytes), c.entries) << c.bytes;
}

TEST(StringList, MissingAndUnreadableFilesLeaveTheListAlone) {
  ShellTempDir dir;
  CStringArray list{CString("x")};
  EXPECT_EQ(LoadStringListFile(CString(dir / "none.txt"), list), StringListLoad::Missing);
  EXPECT_EQ(LoadStringListFile(CString(dir.path().string()), list), StringListLoad::Unreadable);  // a folder
  EXPECT_EQ(list, CStringArray{CString("x")});
}

TEST(StringList, AFailedSaveLeavesTheOldFile) {
  ShellTempDir dir;
  // The folder loses its write permission, not the old file. The save fails because it has to
  // create an entry in the folder, which is how the old contents survive. The permission is
  // restored before the checks so that the folder can be removed even if one fails.
  const std::string sub = dir / "ro";
  ::mkdir(sub.c_str(), 0755);
  const std::string path = sub + "/" + kStringListFileName;
  WriteBytes(path, "old\r\n");
  ::chmod(sub.c_str(), 0555);
  const bool saved = SaveStringListFile(CString(path), {CString("new")});
  ::chmod(sub.c_str(), 0755);
  if (::geteuid() != 0) {
    EXPECT_FALSE(saved);  // root writes anywhere
  }
  if (!saved) {
    EXPECT_EQ(ReadBytes(path), "old\r\n");
  }
}

TEST(StringList, AnEntryWithoutACp932FormIsLeftOutAndNamed) {
  CStringArray bad;
  // The entry disappears together with its line break, so no empty line is left in its place.
  EXPECT_EQ(RenderStringList({CString("a"), CString("😀"), CString("b")}, &bad), "a\r\nb\r\n");
  EXPECT_EQ(bad, CStringArray{CString("😀")});
}

}  // namespace
