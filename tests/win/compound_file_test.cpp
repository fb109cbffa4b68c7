#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <vector>
#include <algorithm>
#include <string>
#include <sys/stat.h>

#include "interfaces/win/bytefill.h"
#include "interfaces/win/compound_file.h"
#include "tests/support/file_size_limit.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteAll(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary);
  out << bytes;
}

std::string Hex(const std::string& s) {
  static const char* digits = "0123456789abcdef";
  std::string h;
  for (unsigned char c : s) {
    h += digits[c >> 4];
    h += digits[c & 15];
  }
  return h;
}

std::string Pattern(size_t n, int seed) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = char((i * 31 + size_t(seed) * 7 + (i >> 8)) & 0xFF);
  return s;
}

class CompoundFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(::testing::TempDir()) /
          ("zorek5-compound-" + std::to_string(::getpid()) + "-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Only the files the test made itself: no temporary files left behind.
  std::set<std::string> Listing() const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
  }

  // A drawing with an embedded object's storage, as a container keeps it.
  static CompoundFile Sample() {
    CompoundFile f;
    f.SetContents("ZOREK5 archive bytes");
    f.Root().clsid = {0xE8, 0xF0, 0x71, 0xFB, 0xDD, 0x83, 0x38, 0x48, 0x9C, 0xC5, 0x4D, 0x7F, 0x22, 0xF5, 0xD3, 0x15};
    CompoundEntry& item = f.Root().Storage("Embedding 1");
    item.clsid = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    item.SetStream("\x01Ole", Pattern(20, 1));
    item.SetStream("\x01" "CompObj", Pattern(100, 2));
    item.SetStream("CONTENTS", Pattern(70000, 3));  // large: ordinary sectors
    item.SetStream("Empty", "");
    item.Storage("Inner").SetStream("図面データ", Pattern(5000, 4));
    f.Root().Storage("Nothing inside");
    return f;
  }

  fs::path dir;
};

void ExpectSameTree(const CompoundEntry& a, const CompoundEntry& b, const std::string& where = "/") {
  SCOPED_TRACE(where);
  EXPECT_EQ(a.isStorage, b.isStorage);
  EXPECT_EQ(a.clsid, b.clsid);
  EXPECT_TRUE(a.data == b.data) << "stream bytes differ";
  ASSERT_EQ(a.children.size(), b.children.size());
  for (const CompoundEntry& c : a.children) {
    const CompoundEntry* d = b.Find(c.name);
    ASSERT_NE(d, nullptr) << "missing " << c.name;
    ExpectSameTree(c, *d, where + c.name + "/");
  }
}

TEST_F(CompoundFileTest, OlefileListsOurContentsStream) {
  // The outside checker is required (scripts/setup.sh installs it): its
  // absence fails the test instead of passing over it.
  ASSERT_EQ(std::system("/usr/bin/python3 -c 'import olefile' >/dev/null 2>&1"), 0)
      << "/usr/bin/python3 with olefile is not installed";
  const fs::path file = dir / "drawing.zrv";
  ASSERT_TRUE(Sample().Save(file.string())) << Sample().LastErrorText().c_str();

  const std::string script =
      "import olefile,sys\n"
      "o=olefile.OleFileIO(sys.argv[1])\n"
      "for e in sorted(o.listdir(streams=True,storages=True)):\n"
      "  p='/'.join(e)\n"
      "  if o.get_type(e)==olefile.STGTY_STREAM: print('S',ascii(p),o.get_size(e))\n"
      "  else: print('D',ascii(p),o.getclsid(e))\n"
      "print('C',o.openstream('Contents').read().hex())\n"
      "print('R',o.root.clsid)\n";
  const fs::path py = dir / "list.py";
  WriteAll(py, script);
  const std::string cmd = "/usr/bin/python3 '" + py.string() + "' '" + file.string() + "' 2>&1";
  FILE* pipe = popen(cmd.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::set<std::string> lines;
  char buf[4096];
  std::string line;
  while (fgets(buf, sizeof buf, pipe)) {
    line += buf;
    if (!line.empty() && line.back() == '\n') {
      line.pop_back();
      lines.insert(line);
      line.clear();
    }
  }
  ASSERT_EQ(pclose(pipe), 0) << "olefile failed";
  const std::set<std::string> expected = {
      "S 'Contents' 20",
      "C " + Hex("ZOREK5 archive bytes"),
      "R FB71F0E8-83DD-4838-9CC5-4D7F22F5D315",
      "D 'Embedding 1' 04030201-0605-0807-090A-0B0C0D0E0F10",
      "S 'Embedding 1/\\x01Ole' 20",
      "S 'Embedding 1/\\x01CompObj' 100",
      "S 'Embedding 1/CONTENTS' 70000",
      "S 'Embedding 1/Empty' 0",
      "D 'Embedding 1/Inner' ",
      "S 'Embedding 1/Inner/\\u56f3\\u9762\\u30c7\\u30fc\\u30bf' 5000",
      "D 'Nothing inside' ",
  };
  EXPECT_EQ(lines, expected);
}

TEST_F(CompoundFileTest, EveryStorageAndStreamSurvivesARoundTrip) {
  const fs::path file = dir / "a.zrv";
  const CompoundFile original = Sample();
  ASSERT_TRUE(original.Save(file.string()));

  CompoundFile read;
  ASSERT_TRUE(read.Load(file.string())) << read.LastErrorText().c_str();
  EXPECT_TRUE(read.WasCompound());
  ASSERT_NE(read.Contents(), nullptr);
  EXPECT_EQ(*read.Contents(), "ZOREK5 archive bytes");
  ExpectSameTree(original.Root(), read.Root());
  // The file streamed to disk holds the very bytes built in memory.
  EXPECT_TRUE(ReadAll(file) == original.SaveBytes());

  // Only the archive changes; the embedded storage goes through untouched.
  read.SetContents("new archive");
  ASSERT_TRUE(read.Save(file.string()));
  CompoundFile again;
  ASSERT_TRUE(again.Load(file.string()));
  EXPECT_EQ(*again.Contents(), "new archive");
  ExpectSameTree(*original.Root().Find("Embedding 1"), *again.Root().Find("Embedding 1"));
  EXPECT_EQ(Listing(), std::set<std::string>{"a.zrv"});
}

// Opening reads "Contents" where the file holds it (no copy) when it can;
// whatever reads or writes the tree after that must still see it whole.
TEST_F(CompoundFileTest, ContentsReadInPlaceIsStillSeenSavedAndDroppedWhole) {
  for (size_t size : {size_t(100), size_t(5000), size_t(300000)}) {
    SCOPED_TRACE(size);
    const std::string archive = Pattern(size, 5);
    CompoundFile made = Sample();
    made.SetContents(archive);
    const fs::path a = dir / "a.zrv", b = dir / "b.zrv";
    ASSERT_TRUE(made.Save(a.string()));

    CompoundFile read;
    ASSERT_TRUE(read.Load(a.string()));
    ASSERT_TRUE(read.ContentsView().has_value());
    EXPECT_TRUE(*read.ContentsView() == archive);
    // Saved untouched: the archive goes out with the rest.
    ASSERT_TRUE(read.Save(b.string()));
    CompoundFile again;
    ASSERT_TRUE(again.Load(b.string()));
    ASSERT_NE(again.Contents(), nullptr);
    EXPECT_TRUE(*again.Contents() == archive);
    ExpectSameTree(made.Root(), again.Root());

    // A copy keeps its own view when the other lets go.
    CompoundFile first;
    ASSERT_TRUE(first.Load(a.string()));
    const CompoundFile copy(first);
    first.DropContents();
    ASSERT_TRUE(first.ContentsView().has_value());
    EXPECT_TRUE(first.ContentsView()->empty());
    EXPECT_TRUE(*copy.ContentsView() == archive);
    EXPECT_TRUE(copy.Root().Find("Contents")->data == archive);
    EXPECT_TRUE(first.Root().Find("Contents")->data.empty());
  }
}

TEST_F(CompoundFileTest, ABareArchiveIsReadAsTheContentsStream) {
  const std::string archive = std::string("\x1e") + "ZOREK5 ver6.00 DATE 2015/10/01" + Pattern(3000, 9);
  for (const std::string& bytes : {archive, std::string(), std::string("\xD0\xCF\x11", 3)}) {
    const fs::path file = dir / "bare.zrv";
    WriteAll(file, bytes);
    CompoundFile f;
    ASSERT_TRUE(f.Load(file.string()));
    EXPECT_FALSE(f.WasCompound());
    ASSERT_NE(f.Contents(), nullptr);
    EXPECT_TRUE(*f.Contents() == bytes);
    EXPECT_EQ(f.Root().children.size(), 1u);
  }
}

TEST_F(CompoundFileTest, DamagedCompoundFilesAreReportedNotRead) {
  const std::string good = Sample().SaveBytes();
  ASSERT_FALSE(good.empty());
  int rejected = 0;
  // Cut off at sector boundaries and in between; then overwrite regions.
  for (size_t cut = 8; cut < good.size(); cut += 509) {
    CompoundFile f;
    if (!f.LoadBytes(good.substr(0, cut))) {
      EXPECT_EQ(f.LastError(), CompoundFile::Error::damaged);
      EXPECT_EQ(f.Contents(), nullptr);
      ++rejected;
    }
  }
  for (size_t pos = 8; pos < good.size(); pos += 97) {
    std::string bad = good;
    for (size_t i = pos; i < std::min(bad.size(), pos + 16); ++i) bad[i] = char(0xFF);
    CompoundFile f;
    if (!f.LoadBytes(bad)) ++rejected;
  }
  EXPECT_GT(rejected, 0);
  CompoundFile header;
  EXPECT_FALSE(header.LoadBytes(good.substr(0, 512)));
  EXPECT_EQ(header.LastError(), CompoundFile::Error::damaged);
}

TEST_F(CompoundFileTest, AFailedSaveLeavesTheOldFile) {
  const fs::path file = dir / "keep.zrv";
  WriteAll(file, "old drawing");
  chmod(file.c_str(), 0640);

  CompoundFile badName = Sample();
  badName.Root().SetStream("a/b", "x");
  EXPECT_FALSE(badName.Save(file.string()));
  EXPECT_EQ(badName.LastError(), CompoundFile::Error::badName);
  CompoundFile tooLong = Sample();
  tooLong.Root().SetStream(std::string(32, 'n'), "x");
  EXPECT_FALSE(tooLong.Save(file.string()));
  EXPECT_EQ(ReadAll(file), "old drawing");

  EXPECT_FALSE(Sample().Save((dir / "missing-folder" / "x.zrv").string()));
  fs::create_directory(dir / "folder.zrv");
  EXPECT_FALSE(Sample().Save((dir / "folder.zrv").string()));
  EXPECT_EQ(Listing(), (std::set<std::string>{"keep.zrv", "folder.zrv"}));

  // A successful save replaces the file and keeps its permissions.
  ASSERT_TRUE(Sample().Save(file.string()));
  EXPECT_TRUE(CompoundFile::HasSignature(ReadAll(file)));
  struct stat st {};
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(Listing(), (std::set<std::string>{"keep.zrv", "folder.zrv"}));
}

// "Contents" made while the file is written gives the very file that the
// same bytes set beforehand give, whatever the pieces it is written in, in
// the place of the tree's own "Contents" (its old bytes unused) or last.
TEST_F(CompoundFileTest, ContentsMadeWhileSavingGiveTheFileOfContentsSetBeforehand) {
  auto withContentsAfterAStorage = [] {
    CompoundFile f;
    f.Root().Storage("Embedding 0").SetStream("CONTENTS", Pattern(9000, 5));
    f.SetContents("stale");
    return f;
  };
  auto withoutContents = [] {
    CompoundFile f = Sample();
    f.Root().Remove(CompoundFile::kContents);
    return f;
  };
  const struct {
    const char* name;
    std::function<CompoundFile()> tree;
  } trees[] = {{"contents first", [] { return Sample(); }},
               {"contents after a storage", withContentsAfterAStorage},
               {"no contents in the tree", withoutContents}};
  const size_t sizes[] = {0, 100, 4095, 4096, 4097, 300000};
  const size_t pieces[] = {1, 7, 4096, 65536, SIZE_MAX};
  for (const auto& t : trees) {
    for (size_t size : sizes) {
      const std::string contents = Pattern(size, 9);
      CompoundFile expected = t.tree();
      expected.SetContents(contents);
      ASSERT_TRUE(expected.Save((dir / "expected.zrv").string()));
      const std::string want = ReadAll(dir / "expected.zrv");
      for (size_t piece : pieces) {
        SCOPED_TRACE(std::string(t.name) + ", " + std::to_string(size) + " bytes in pieces of " +
                     std::to_string(piece));
        const CompoundFile tree = t.tree();
        ASSERT_TRUE(tree.Save((dir / "made.zrv").string(), [&](const CompoundFile::ContentsWriter& put) {
          for (size_t at = 0; at < contents.size(); at += piece)
            if (!put(std::string_view(contents).substr(at, piece))) return false;
          return true;
        })) << tree.LastErrorText().c_str();
        EXPECT_TRUE(ReadAll(dir / "made.zrv") == want);
      }
    }
  }
  EXPECT_EQ(Listing(), (std::set<std::string>{"expected.zrv", "made.zrv"}));
}

// A "Contents" whose making is given up, or whose writing the system
// refuses (a file-size limit: seen by the writer or only when the file is
// flushed), leaves the old file and no temporary file.
TEST_F(CompoundFileTest, ContentsThatCannotBeMadeOrWrittenLeaveTheOldFile) {
  const fs::path file = dir / "keep.zrv";
  WriteAll(file, "old drawing");
  const std::string contents = Pattern(3 << 20, 2);
  const struct {
    const char* name;
    size_t giveUpAfter;  // bytes written before the maker gives up
    rlim_t limit;        // largest file the process may write (0: none)
  } cases[] = {
      {"given up at once", 0, 0},
      {"given up midway", 1 << 20, 0},
      {"the system refuses the bytes", SIZE_MAX, 256 * 1024},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bool saved = false;
    {
      FileSizeLimit limit(c.limit);
      saved = Sample().Save(file.string(), [&](const CompoundFile::ContentsWriter& put) {
        for (size_t at = 0; at < contents.size(); at += 65536) {
          if (at >= c.giveUpAfter) return false;
          if (!put(std::string_view(contents).substr(at, 65536))) return false;
        }
        return true;
      });
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadAll(file), "old drawing");
    EXPECT_EQ(Listing(), std::set<std::string>{"keep.zrv"});
  }
}

TEST_F(CompoundFileTest, ALinkedTargetStaysALink) {
  const fs::path real = dir / "real.zrv";
  const fs::path link = dir / "link.zrv";
  WriteAll(real, "old");
  fs::create_symlink(real, link);
  ASSERT_TRUE(Sample().Save(link.string()));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_TRUE(CompoundFile::HasSignature(ReadAll(real)));
}

TEST(CompoundEntry, StreamsAndStoragesReplaceByName) {
  CompoundEntry root;
  root.isStorage = true;
  root.SetStream("Contents", "a");
  root.SetStream("Contents", "b");
  ASSERT_EQ(root.children.size(), 1u);
  EXPECT_EQ(root.Find("Contents")->data, "b");
  root.Storage("Contents").SetStream("x", "y");  // a storage takes the stream's place
  EXPECT_TRUE(root.Find("Contents")->isStorage);
  EXPECT_EQ(root.children.size(), 1u);
  EXPECT_TRUE(root.Remove("Contents"));
  EXPECT_FALSE(root.Remove("Contents"));
}

}  // namespace

// Large files are read with "Contents" arriving on another thread while the
// rest of the file's structure is read: whatever the file holds, whole, cut
// or damaged, the result is the one reading the whole file first gives.
TEST_F(CompoundFileTest, ContentsArrivingGiveWhatAWholeReadGives) {
  struct ArrivingFromZero {
    ArrivingFromZero() { CompoundFile::SetArrivingFrom(0); }
    ~ArrivingFromZero() { CompoundFile::SetArrivingFrom(uint64_t(8) << 20); }
  } every;
  const fs::path file = dir / "a.zrv";
  // alongside: whether the stream must have been read on the other thread.
  auto same = [&](const std::string& bytes, const std::string& what, bool alongside = false) {
    SCOPED_TRACE(what);
    WriteAll(file, bytes);
    CompoundFile arriving, whole;
    const bool ok = arriving.Load(file.string());
    ASSERT_EQ(ok, whole.LoadBytes(bytes));
    EXPECT_EQ(arriving.LastError(), whole.LastError());
    if (!ok) return;
    EXPECT_EQ(arriving.WasCompound(), whole.WasCompound());
    const auto view = arriving.ContentsArriving();
    ASSERT_EQ(view.has_value(), whole.ContentsView().has_value());
    if (!view) return;
    EXPECT_TRUE(view->arriving || !alongside);
    if (view->arriving) EXPECT_EQ(view->arriving->Finish(), view->bytes.size());
    EXPECT_TRUE(view->bytes == *whole.ContentsView());
    ExpectSameTree(whole.Root(), arriving.Root());
  };
  // Small streams live in the small-stream container, large ones in sectors
  // of their own; more than one piece of reading is several pieces.
  for (size_t size : {size_t(100), size_t(5000), ByteFill::kChunk * 2 + 12345}) {
    CompoundFile made = Sample();
    made.SetContents(Pattern(size, 6));
    const std::string good = made.SaveBytes();
    same(good, "compound of " + std::to_string(size), size > 4096);
    same(std::string("\x1e") + "ZOREK5 ver6.00 DATE 2015/10/01" + Pattern(size, 7), "bare of " + std::to_string(size), true);
  }
  CompoundFile made = Sample();
  made.SetContents(Pattern(ByteFill::kChunk + 4000, 8));
  const std::string good = made.SaveBytes();
  // Cut anywhere (in the stream, in the tables after it); damaged anywhere
  // in the structure (the header, the tables and the directory at the end).
  for (size_t cut : {size_t(600), size_t(5000), ByteFill::kChunk, good.size() - 9000, good.size() - 700, good.size() - 1})
    same(good.substr(0, cut), "cut at " + std::to_string(cut));
  std::vector<size_t> places;
  for (size_t pos = 8; pos < 512; pos += 53) places.push_back(pos);
  for (size_t pos = good.size() - 12000; pos < good.size(); pos += 307) places.push_back(pos);
  for (size_t pos : places) {
    std::string bad = good;
    for (size_t i = pos; i < std::min(bad.size(), pos + 16); ++i) bad[i] = char(0xFF);
    same(bad, "damaged at " + std::to_string(pos));
    bad = good;
    for (size_t i = pos; i < std::min(bad.size(), pos + 4); ++i) bad[i] = char(i & 3);
    same(bad, "small numbers at " + std::to_string(pos));
  }
}
