/*
 * Checks the anchor data file, from its exact bytes to the behaviour when reading or writing
 * fails. SerializeAnc works in both directions: an empty CArchive collects the grid and the type
 * list as bytes, and one built from bytes loads them. ReadAncFile and WriteAncFile do the same
 * with a file on disk and return a status, messages for the user and a technical detail. Damaged
 * input is made by changing good bytes at known offsets, so a change of the file layout means
 * adjusting those offsets. A failed load must leave the caller's grid and types as they were, and
 * a failed write must leave the old file.
 */
#include "slope/anchors/ancfile.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "anchor_fixtures.h"
#include "interfaces/win/archive.h"
#include "slope/anchors/anctype.h"

namespace {

// Gives each test a folder of its own and a filled grid with its type list. Bytes() is the
// serialised form of that pair, which tests use as good input to damage and as the expected file
// contents.
class AnchorFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the XXXXXX in place, so the string must be writable and holds the real
    // folder name after the call.
    std::string tmpl = ::testing::TempDir() + "zka-test-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    // Data worth keeping: the interpolated tier with merged, named types.
    grid_ = anctest::OneTier(6);
    anctest::SetInput(grid_, 1, 0.5, 8.0, 4.0);
    anctest::SetInput(grid_, 4, 0.5, 6.0, 8.0);
    // The order matters: the types are made from the grid, so it has to be interpolated first, and
    // merging comes before naming so that the names go to the merged types.
    grid_.Interpolate();
    grid_.m_bInterpolated = 1;
    grid_.m_strMethod = "ＳＥＥＥ工法";
    grid_.m_strProject = "法面工事";
    grid_.SetSurveyLine(3, "No.12+5.0");
    types_.MakeFromAnc(&grid_);
    types_.MergeSame(1, 1);
    types_.MakeTypeNames(1, " タイプ", 1);
  }
  void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }

  std::string Path(const char* name) const { return dir_ + "/" + name; }

  static std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  static void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // readdir gives no fixed order, so a comparison with more than one name would need sorting
  // first.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    if (DIR* d = opendir(dir_.c_str())) {
      while (dirent* e = readdir(d))
        if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
      closedir(d);
    }
    return names;
  }
  std::string Bytes() {
    CArchive ar;
    SerializeAnc(ar, grid_, types_);
    return ar.TakeBuffer();
  }
  // Loads bytes into a grid and type list that already hold other data and
  // checks that a failure changes neither.
  CAncFileResult LoadOverOther(const std::string& bytes, bool expectUnchanged) {
    // The target starts with two columns and another method, unlike the fixture's data, so a
    // partial load would show. The copies are taken before loading, since g and t themselves are
    // what the load may change.
    CAncArray g = anctest::OneTier(2);
    g.m_strMethod = "before";
    CAncTypeArray t;
    t.MakeFromAnc(&g);
    CAncArray gBefore;
    gBefore.Copy(&g);
    CAncTypeArray tBefore;
    tBefore.Copy(&t);
    CArchive ar(bytes);
    CAncFileResult r = SerializeAnc(ar, g, t);
    if (expectUnchanged) {
      EXPECT_EQ(g.IsEqual(&gBefore), 1);
      EXPECT_EQ(t.IsEqual(&tBefore), 1);
    }
    return r;
  }

  std::string dir_;
  CAncArray grid_;
  CAncTypeArray types_;
};

TEST_F(AnchorFile, RoundTripGivesEqualData) {
  const std::string path = Path("slope.zka");
  const CAncFileResult w = WriteAncFile(path.c_str(), grid_, types_);
  ASSERT_EQ(w.Result(), 1) << w.detail.str();
  CAncArray g;
  CAncTypeArray t;
  const CAncFileResult r = ReadAncFile(path.c_str(), g, t);
  ASSERT_EQ(r.Result(), 1) << r.detail.str();
  EXPECT_TRUE(r.messages.empty());
  EXPECT_EQ(g.IsEqual(&grid_), 1);
  EXPECT_EQ(t.IsEqual(&types_), 1);
  // The text is stored with its length in front: 0x18 is 24, the number of characters in the
  // magic, which makes 25 bytes together.
  EXPECT_EQ(ReadAll(path).substr(0, 25), std::string("\x18ZOREK5_ANCHOR_FILE_PELUM"));
  EXPECT_EQ(Entries(), std::vector<std::string>{"slope.zka"});  // no temporary left
}

TEST_F(AnchorFile, EmptyGridLayout) {
  CAncArray g;
  CAncTypeArray t;
  CArchive ar;
  SerializeAnc(ar, g, t);

  // The expected bytes are written by hand, value by value, to pin down order and width. The
  // int32_t casts matter because the type of the operand decides how many bytes go into the
  // archive.
  CArchive e;
  e << CString("ZOREK5_ANCHOR_FILE_PELUM") << int32_t(1);
  e << slope::NOVALUE << slope::NOVALUE << 0.5 << 30.0 << 4.0;  // extra, body, step, limits
  e << int32_t(0) << int32_t(0) << int32_t(0);                   // tiers, columns, anchors
  e << slope::NOVALUE << int32_t(slope::NOVALUE_INT);            // load, diameter
  e << CString() << CString() << CString() << CString();         // steel, method, spec, designation
  e << int32_t(slope::NOVALUE_INT) << CString();                 // angle, project
  e << slope::NOVALUE << slope::NOVALUE << slope::NOVALUE << int32_t(slope::NOVALUE_INT) << 2.2;
  e << int32_t(0);                                               // not interpolated
  e << CString("合計") << int32_t(0);
  for (int i = 0; i < 9; ++i) e << slope::NOVALUE;  // per anchor
  for (int i = 0; i < 9; ++i) e << 0.0;             // sums
  e << int32_t(0);                                  // rows
  EXPECT_EQ(ar.GetBuffer(), e.GetBuffer());
  EXPECT_EQ(ar.GetBuffer().substr(0, 1), "\x18");
}

TEST_F(AnchorFile, WrongMagicIsRefusedAndChangesNothing) {
  std::string bytes = Bytes();
  // Byte 0 is the length and stays as it is; only the letters in bytes 1 to 24 turn to lower case.
  // The magic is thus compared with regard to case.
  for (size_t i = 1; i <= 24; ++i)
    if (bytes[i] >= 'A' && bytes[i] <= 'Z') bytes[i] = char(bytes[i] - 'A' + 'a');
  const CAncFileResult r = LoadOverOther(bytes, true);
  EXPECT_EQ(r.status, CAncFileResult::wrongMagic);
  EXPECT_EQ(r.Result(), 0);
  ASSERT_EQ(r.messages.size(), 1u);
  EXPECT_EQ(r.messages[0].str(), "ファイル形式が正しくありません。このファイルは読み込めませんでした。");
}

TEST_F(AnchorFile, VersionZeroWarnsOnceAndReads) {
  std::string bytes = Bytes();
  // This is the low byte of a little-endian 32-bit version, so 1 becomes 0. An older version is no
  // failure: the result is 1, with a warning.
  bytes[25] = 0;  // the version follows the 25 bytes of the magic
  CAncArray g;
  CAncTypeArray t;
  CArchive ar(bytes);
  const CAncFileResult r = SerializeAnc(ar, g, t);
  EXPECT_EQ(r.Result(), 1);
  ASSERT_EQ(r.messages.size(), 1u);
  EXPECT_EQ(r.messages[0].str(), "ファイル形式が古いです、一部読み込めない場合があります。");
  EXPECT_EQ(g.IsEqual(&grid_), 1);
  EXPECT_EQ(t.IsEqual(&types_), 1);
}

TEST_F(AnchorFile, DamagedFilesChangeNothing) {
  const std::string bytes = Bytes();
  // Cuts the data at every length, from nothing up to one byte short, and expects a refusal each
  // time. The values read before the cut must not reach the caller's grid or types.
  for (size_t n = 0; n < bytes.size(); ++n) {
    SCOPED_TRACE(n);
    const CAncFileResult r = LoadOverOther(bytes.substr(0, n), true);
    EXPECT_EQ(r.Result(), 0);
  }
  // An anchor count that is not tiers x columns.
  std::string wrong = bytes;
  // The count follows the magic (25 bytes), the version (4), five doubles (40) and the tier and
  // column numbers (8), so it starts at offset 77. The fixture has 1 tier of 6 columns, so a count
  // of 7 contradicts them.
  const size_t countAt = 25 + 4 + 5 * 8 + 8;
  ASSERT_EQ(wrong[countAt], 6);
  wrong[countAt] = 7;
  CAncFileResult r = LoadOverOther(wrong, true);
  EXPECT_EQ(r.status, CAncFileResult::damaged);
  ASSERT_EQ(r.messages.size(), 1u);
  EXPECT_EQ(r.messages[0].str(), "アンカーデータファイルが読み込めませんでした。");
  // A huge grid whose count agrees is refused before anything is allocated.
  wrong = bytes;
  const char big[4] = {'\xFF', '\xFF', '\xFF', '\x3F'};
  // The column number sits 4 bytes before the count and both get the same value. The product then
  // agrees with the count, so the size itself has to be refused.
  for (size_t i = 0; i < 4; ++i) wrong[countAt - 4 + i] = wrong[countAt + i] = big[i];  // 1 x 0x3FFFFFFF
  r = LoadOverOther(wrong, true);
  EXPECT_EQ(r.status, CAncFileResult::damaged);
}

TEST_F(AnchorFile, ReadFailures) {
  CAncArray g;
  CAncTypeArray t;
  CAncFileResult r = ReadAncFile("", g, t);
  EXPECT_EQ(r.status, CAncFileResult::emptyPath);
  ASSERT_EQ(r.messages.size(), 1u);
  EXPECT_EQ(r.messages[0].str(), "アンカーデータファイルが読み込めませんでした。");

  // A file that cannot be opened brings no message, unlike the empty path above; only the status
  // tells the caller.
  r = ReadAncFile(Path("missing.zka").c_str(), g, t);
  EXPECT_EQ(r.status, CAncFileResult::cannotOpen);
  EXPECT_TRUE(r.messages.empty());

  // A folder opens on Linux and fails only on reading: it is returned like
  // any file that cannot be opened, the working data keep their contents.
  const std::string folder = Path("folder.zka");
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  // The targets are filled first, because two empty grids would compare equal even if the read had
  // cleared them.
  g.Copy(&grid_);
  t.Copy(&types_);
  r = ReadAncFile(folder.c_str(), g, t);
  EXPECT_EQ(r.status, CAncFileResult::cannotOpen);
  EXPECT_TRUE(r.messages.empty());
  EXPECT_NE(r.detail.Find("directory"), -1) << r.detail.str();
  EXPECT_EQ(g.IsEqual(&grid_), 1);
  EXPECT_EQ(t.IsEqual(&types_), 1);
}

TEST_F(AnchorFile, WritingReplacesTheWholeFile) {
  const std::string path = Path("a.zka");
  // The old file is 100000 bytes of 'x', so writing over its beginning without replacing it would
  // leave a tail. The empty grid written next checks the same with real data.
  WriteAll(path, std::string(100000, 'x'));
  ASSERT_EQ(WriteAncFile(path.c_str(), grid_, types_).Result(), 1);
  EXPECT_EQ(ReadAll(path), Bytes());
  CAncArray empty;
  CAncTypeArray none;
  ASSERT_EQ(WriteAncFile(path.c_str(), empty, none).Result(), 1);
  CArchive ar;
  SerializeAnc(ar, empty, none);
  EXPECT_EQ(ReadAll(path), ar.GetBuffer());
  EXPECT_EQ(Entries(), std::vector<std::string>{"a.zka"});
}

TEST_F(AnchorFile, FailedWriteLeavesNoFileBehind) {
  // The target is a folder: the rename fails, the folder stays, no temporary is left.
  const std::string target = Path("folder.zka");
  ASSERT_EQ(mkdir(target.c_str(), 0755), 0);
  CAncFileResult r = WriteAncFile(target.c_str(), grid_, types_);
  EXPECT_EQ(r.status, CAncFileResult::cannotWrite);
  ASSERT_EQ(r.messages.size(), 1u);
  EXPECT_FALSE(r.detail.IsEmpty());
  struct stat st {};
  ASSERT_EQ(stat(target.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  // The folder listing shows that the temporary file was removed after the failed rename.
  EXPECT_EQ(Entries(), std::vector<std::string>{"folder.zka"});

  // The parent folder does not exist, and writing does not create it.
  r = WriteAncFile(Path("no/such/folder.zka").c_str(), grid_, types_);
  EXPECT_EQ(r.status, CAncFileResult::cannotWrite);

  // A text that the file's code page cannot hold is refused before any file is touched.
  const std::string path = Path("good.zka");
  ASSERT_EQ(WriteAncFile(path.c_str(), grid_, types_).Result(), 1);
  const std::string before = ReadAll(path);
  // These four bytes are an emoji in UTF-8, which CP932 cannot express. The text has to be
  // converted before the file is replaced, so the good file written above keeps its bytes.
  grid_.m_strProject = "工事 \xF0\x9F\x98\x80";
  r = WriteAncFile(path.c_str(), grid_, types_);
  EXPECT_EQ(r.status, CAncFileResult::cannotWrite);
  EXPECT_EQ(ReadAll(path), before);
}

}  // namespace
