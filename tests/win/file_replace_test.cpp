// Whole-file replacement: the step a failure names, for callers that word
// their own message (permissions and links are covered by the compound file
// tests, which save through the same function).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "interfaces/win/file_replace.h"

namespace fs = std::filesystem;

namespace {

class FileReplaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(::testing::TempDir()) /
          ("zorek5-replace-" + std::to_string(::getpid()) + "-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  size_t Entries() const { return size_t(std::distance(fs::directory_iterator(dir), fs::directory_iterator())); }
  fs::path dir;
};

TEST_F(FileReplaceTest, ReplacesTheWholeFile) {
  const fs::path file = dir / "a.txt";
  std::ofstream(file) << "old and longer contents";
  FileReplaceFailure f;
  ASSERT_TRUE(WriteFileReplacing(file.string(), "new", nullptr, &f));
  std::ifstream in(file, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "new");
  EXPECT_EQ(f.step, nullptr);
  EXPECT_EQ(Entries(), 1u);
}

TEST_F(FileReplaceTest, FailuresNameTheirStepAndLeaveNothingBehind) {
  struct Case {
    fs::path target;
    const char* step;
    int err;
  };
  fs::create_directories(dir / "folder");
  // A read-only file is not replaced, though a rename over it would succeed.
  std::ofstream(dir / "read-only.txt") << "kept";
  fs::permissions(dir / "read-only.txt", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const Case cases[] = {
      {dir / "missing" / "a.txt", "open", ENOENT},
      {dir / "folder", "rename", EISDIR},
      {dir / "read-only.txt", "open", EACCES},
  };
  for (const Case& c : cases) {
    FileReplaceFailure f;
    CString error;
    EXPECT_FALSE(WriteFileReplacing(c.target.string(), "bytes", &error, &f)) << c.target;
    ASSERT_NE(f.step, nullptr) << c.target;
    EXPECT_STREQ(f.step, c.step) << c.target;
    EXPECT_EQ(f.err, c.err) << c.target;
    EXPECT_FALSE(error.IsEmpty()) << c.target;
    EXPECT_EQ(Entries(), 2u) << c.target;  // only "folder" and the read-only file
    EXPECT_TRUE(fs::is_directory(dir / "folder"));
    std::ifstream in(dir / "read-only.txt", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "kept");
  }
}

}  // namespace
