// Whole-file reading: a folder or a device is refused with its reason instead
// of ending the program with a stream exception.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "interfaces/win/file_read.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// A folder of its own for every test, so that two runs at once never meet.
class FileReadTest : public ::testing::Test {
 protected:
  testsupport::TempDir tmp{"zorek5-read"};
  fs::path dir = tmp.path();
};

TEST_F(FileReadTest, ReadsEveryByte) {
  std::string content(200000, '\0');
  for (size_t i = 0; i < content.size(); ++i) content[i] = char(i * 7);
  std::ofstream((dir / "a.bin").string(), std::ios::binary) << content;
  std::string bytes = "stale";
  ASSERT_TRUE(ReadWholeFile(CString((dir / "a.bin").string()), bytes));
  EXPECT_EQ(bytes, content);

  std::ofstream((dir / "empty").string(), std::ios::binary);
  ASSERT_TRUE(ReadWholeFile(CString((dir / "empty").string()), bytes));
  EXPECT_TRUE(bytes.empty());
}

TEST_F(FileReadTest, RefusesWhatIsNotARegularFile) {
  struct Case {
    std::string path;
    const char* step;
    int err;
  };
  const Case cases[] = {
      {(dir / "missing").string(), "open", ENOENT},
      {dir.string(), "type", EISDIR},
      {"/dev/null", "type", EINVAL},
  };
  for (const Case& c : cases) {
    std::string bytes = "stale";
    CString error;
    FileReadFailure failure;
    EXPECT_FALSE(ReadWholeFile(CString(c.path), bytes, &error, &failure)) << c.path;
    EXPECT_TRUE(bytes.empty()) << c.path;
    EXPECT_STREQ(failure.step, c.step) << c.path;
    EXPECT_EQ(failure.err, c.err) << c.path;
    EXPECT_EQ(error.Find(c.path.c_str()), 0) << error.str();
  }
}

}  // namespace
