// The version of a Windows program file from its version resource: small
// program files made with mingw-w64 (data/pe/make_fixtures.sh), and damaged
// copies of them.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "interfaces/win/file_version.h"

namespace {

std::string Fixture(const char* name) {
  std::string path = ZOREK5_TESTDATA_DIR;
  return path.append("/pe/").append(name);
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(FileVersion, ReadsTheFixedFileVersionOfProgramFiles) {
  struct Case {
    const char* file;
    bool found;
    FileVersion v;
  } cases[] = {
      {"TALVEN11_2.exe", true, {11, 2, 0, 0}},
      {"TALVEN11.exe", true, {11, 3, 0, 0}},
      {"TALVEN12.exe", true, {12, 0, 0, 0}},
      {"TALVEN10_99.exe", true, {10, 99, 0, 0}},
      {"TALVEN15.exe", true, {15, 1, 7, 42}},
      {"TALVEN_strings_only.exe", false, {}},
      {"TALVEN_no_resources.exe", false, {}},
      {"make_fixtures.sh", false, {}},
      {"no_such_file.exe", false, {}},
  };
  for (const Case& c : cases) {
    FileVersion v{9, 9, 9, 9};
    EXPECT_EQ(ReadFileVersion(CString(Fixture(c.file)), v), c.found) << c.file;
    if (!c.found) {
      EXPECT_EQ(v.major, 9) << c.file << ": the output is left alone";
      continue;
    }
    EXPECT_EQ(v.major, c.v.major) << c.file;
    EXPECT_EQ(v.minor, c.v.minor) << c.file;
    EXPECT_EQ(v.build, c.v.build) << c.file;
    EXPECT_EQ(v.revision, c.v.revision) << c.file;
  }
}

TEST(FileVersion, TheFileAndItsBytesGiveTheSameAnswer) {
  std::string bytes = ReadAll(Fixture("TALVEN15.exe"));
  ASSERT_FALSE(bytes.empty());
  FileVersion v;
  ASSERT_TRUE(ReadFileVersionFromBytes(bytes, v));
  EXPECT_EQ(v.major, 15);
  EXPECT_EQ(v.revision, 42);
}

TEST(FileVersion, TruncatedFilesHaveNoVersion) {
  std::string bytes = ReadAll(Fixture("TALVEN11.exe"));
  ASSERT_FALSE(bytes.empty());
  int found = 0;
  for (size_t n = 0; n < bytes.size(); ++n) {
    FileVersion v;
    if (ReadFileVersionFromBytes(std::string_view(bytes.data(), n), v)) {
      ++found;
      EXPECT_EQ(v.major, 11) << n;  // only trailing bytes after the resource were cut
      EXPECT_EQ(v.minor, 3) << n;
    }
  }
  FileVersion v;
  EXPECT_FALSE(ReadFileVersionFromBytes(std::string_view(bytes.data(), 0x200), v));
}

TEST(FileVersion, DamagedBytesNeverCrashTheReader) {
  // Every byte of the headers and the resource section set to values that
  // break offsets, counts and signatures; the reader must stay inside the
  // buffer (the sanitizer build checks that); a version it still finds is
  // the true one unless the damaged byte is one of the version words.
  const std::string good = ReadAll(Fixture("TALVEN11.exe"));
  ASSERT_FALSE(good.empty());
  const size_t signature = good.find("\xBD\x04\xEF\xFE");
  ASSERT_NE(signature, std::string::npos);
  const size_t versionFrom = signature + 8, versionTo = signature + 16;
  const unsigned char values[] = {0x00, 0x7F, 0x80, 0xFF};
  for (size_t i = 0; i < good.size(); ++i) {
    for (unsigned char b : values) {
      std::string bad = good;
      bad[i] = char(b);
      FileVersion v;
      if (ReadFileVersionFromBytes(bad, v) && (i < versionFrom || i >= versionTo)) {
        EXPECT_EQ(v.major, 11) << i;
        EXPECT_EQ(v.minor, 3) << i;
      }
    }
  }
}

TEST(FileVersion, ALoopingResourceDirectoryEnds) {
  // Every subdirectory word of the resource tree pointed back at the root.
  std::string bytes = ReadAll(Fixture("TALVEN11.exe"));
  ASSERT_FALSE(bytes.empty());
  const size_t header = bytes.find(std::string(".rsrc\0", 6));
  ASSERT_NE(header, std::string::npos);
  const size_t root = size_t((unsigned char)bytes[header + 20]) | (size_t((unsigned char)bytes[header + 21]) << 8);
  ASSERT_EQ(bytes[root + 16], 16);  // the version type's entry
  for (int i = 0; i < 4; ++i) bytes[root + 20 + i] = i == 3 ? char(0x80) : 0;
  FileVersion v;
  EXPECT_FALSE(ReadFileVersionFromBytes(bytes, v));
}

}  // namespace
