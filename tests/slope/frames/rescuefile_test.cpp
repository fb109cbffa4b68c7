// Rescue file names: the first free "~zor%04d.tmp" in TEMP of the cache
// folder, taken by creating it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "slope/library/rescuefile.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The stream is a temporary, closed at the end of the statement, so the file is complete on
// return. Its one byte sets it apart from the empty files the function creates.
void Touch(const fs::path& p) { std::ofstream(p.string()) << "x"; }

TEST(RescueFileName, TheFirstFreeNameIsCreatedInTemp) {
  struct Case {
    std::vector<int> present;
    const char* expected;
  };
  // The last case has a gap: with 0 and 2 taken the answer is 1, so the search goes up from 0 and
  // not on from the highest number.
  for (const Case& c : {Case{{}, "~zor0000.tmp"}, Case{{0, 1}, "~zor0002.tmp"}, Case{{0, 2}, "~zor0001.tmp"}}) {
    SCOPED_TRACE(c.expected);
    testsupport::TempDir dir;
    fs::create_directories(dir.path() / "TEMP");
    for (int n : c.present) {
      char name[32];
      std::snprintf(name, sizeof name, "~zor%04d.tmp", n);
      Touch(dir.path() / "TEMP" / name);
    }
    const CString path = CreateUniqueRescueFileName(dir.path().string().c_str());
    EXPECT_EQ(std::string(path.c_str()), (dir.path() / "TEMP" / c.expected).string());
    EXPECT_TRUE(fs::exists(path.c_str())) << "created, so that nobody else takes it";
    EXPECT_EQ(fs::file_size(path.c_str()), 0u);
    // The next call answers the next name.
    const CString next = CreateUniqueRescueFileName(dir.path().string().c_str());
    // The file left by the first call is what makes its name taken for the second.
    EXPECT_NE(next, path);
  }
}

TEST(RescueFileName, AMissingTempFolderIsCreated) {
  testsupport::TempDir dir;
  // Neither "cache" nor "deeper" exists yet, so the whole chain down to TEMP has to be made.
  const fs::path cache = dir.path() / "cache" / "deeper";
  const CString path = CreateUniqueRescueFileName(cache.string().c_str());
  EXPECT_EQ(std::string(path.c_str()), (cache / "TEMP" / "~zor0000.tmp").string());
  EXPECT_TRUE(fs::is_directory(cache / "TEMP"));
}

TEST(RescueFileName, AnUnreadableNameIsNotTakenAgain) {
  testsupport::TempDir dir;
  fs::create_directories(dir.path() / "TEMP");
  const fs::path first = dir.path() / "TEMP" / "~zor0000.tmp";
  Touch(first);
  ::chmod(first.c_str(), 0);
  // The file exists but its mode is 0, so whether a name is free must not depend on being able to
  // open it for reading.
  const CString path = CreateUniqueRescueFileName(dir.path().string().c_str());
  EXPECT_EQ(std::string(path.c_str()), (dir.path() / "TEMP" / "~zor0001.tmp").string());
  ::chmod(first.c_str(), 0600);
}

TEST(RescueFileName, AllNamesTakenIsAFailure) {
  testsupport::TempDir dir;
  fs::create_directories(dir.path() / "TEMP");
  // Four digits give the names 0000 to 9999, ten thousand in all.
  for (int n = 0; n <= 9999; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "~zor%04d.tmp", n);
    std::ofstream((dir.path() / "TEMP" / name).string());
  }
  // An empty path is the sign of failure; the number does not go on to five digits.
  EXPECT_TRUE(CreateUniqueRescueFileName(dir.path().string().c_str()).IsEmpty());
}

TEST(RescueFileName, AFolderThatCannotBeWrittenIsAFailure) {
  // Permission bits do not hold root back, so the expected failure would not occur.
  if (::geteuid() == 0) GTEST_SKIP() << "root writes everywhere";
  testsupport::TempDir dir;
  fs::create_directories(dir.path() / "TEMP");
  ::chmod((dir.path() / "TEMP").c_str(), 0500);
  // Mode 0500 lets the folder be listed but nothing be created in it. The mode is put back
  // afterwards so that the temporary folder can be cleared away.
  EXPECT_TRUE(CreateUniqueRescueFileName(dir.path().string().c_str()).IsEmpty());
  ::chmod((dir.path() / "TEMP").c_str(), 0700);
}

TEST(RescueFileName, TheUserCacheFolderIsTheDefault) {
  const CString folder = UserCacheFolder();
  EXPECT_FALSE(folder.IsEmpty());
  EXPECT_NE(folder.c_str()[folder.GetLength() - 1], '/');
}

}  // namespace
