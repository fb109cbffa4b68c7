/*
 * Checks the text form of a site, both as a string through CSlopeFile::Format and Parse and as a
 * CP932 file through WriteStream and ReadStream. Good files are read, compared field by field and
 * in part written back. Refused files are read into a site filled beforehand, which must come out
 * unchanged. Each test works in a temporary folder of its own, made in SetUp and deleted in
 * TearDown.
 */
#include "slope/area/txnfile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "area_fixtures.h"
#include "interfaces/win/cp932.h"

namespace fs = std::filesystem;

namespace {

class TxnFileTest : public SlopeAreaTest {
 protected:
  void SetUp() override {
    SlopeAreaTest::SetUp();
    // Process id and test name together keep test processes running side by side out of each
    // other's folder.
    m_dir = fs::temp_directory_path() / ("slope_txn_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids get reused, so a folder left by an aborted run could otherwise bring old files
    // into this test.
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
  }
  void TearDown() override {
    fs::remove_all(m_dir);
    SlopeAreaTest::TearDown();
  }
  CString PathOf(const char* name) const { return CString((m_dir / name).string()); }
  // Writes UTF-8 text as the CP932 bytes of a file.
  CString WriteText(const char* name, const std::string& utf8) const {
    std::string bytes;
    // EXPECT rather than ASSERT: a failing ASSERT returns without a value, which does not compile
    // in a function that returns a CString.
    EXPECT_TRUE(cp932::Encode(utf8, bytes));
    return WriteBytes(name, bytes);
  }
  CString WriteBytes(const char* name, const std::string& bytes) const {
    const CString path = PathOf(name);
    // Binary mode keeps \r\n and control bytes as given. The unnamed stream is closed at the end
    // of the statement, so the bytes are on disk before a caller reads the path.
    std::ofstream(path.str(), std::ios::binary) << bytes;
    return path;
  }
  static std::string ReadBytes(const CString& path) {
    std::ifstream in(path.str(), std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration. A file that cannot be opened gives an empty string.
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // A site the failing reads must leave alone.
  static void FillSentinel(CBlockArray& site) {
    // The values differ from those of a new CBlockArray (its scale is 100), so a read that resets
    // the site before failing is noticed too.
    site.m_SiteName = "元の現場";
    site.m_Scale = 250.0;
    auto* b = new CTriangleBlock("keep");
    Add(*b, 3, 4, 5);
    site.AddBlock(b);
    site.m_CurBlock = 0;
  }
  // The ASSERT leaves just this helper, not the calling test, and keeps GetBlock(0) from being
  // used on a site with another number of blocks.
  static void ExpectSentinel(const CBlockArray& site) {
    EXPECT_EQ(site.m_SiteName.str(), "元の現場");
    EXPECT_EQ(site.m_Scale, 250.0);
    ASSERT_EQ(site.GetSize(), 1);
    EXPECT_EQ(site.GetBlock(0)->m_Name.str(), "keep");
    EXPECT_EQ(site.GetBlock(0)->GetSize(), 1);
  }

  fs::path m_dir;
};

// A file as the writer lays it out: two blocks, the second of input mode 1
// with points, an unset bracketed value and a name with blanks.
const char* const kCanonical =
    "GBNAME 国道１号 法面\r\n"
    "GBCOUNT 2\r\n"
    "GBSCALE 200.000000\r\n"
    "GBXYZTYPE 1\r\n"
    " BLOCKNAME 第１ブロック\r\n"
    " BLOCKANGLE   90.000\r\n"
    " BHEADFLAG 1\r\n"
    " BLOCKHEAD 1\r\n"
    " BLOCKGROUP -1\r\n"
    " BLOCKNUMSYMBOLCODE 1\r\n"
    " BLOCKNUMMOJICODE 0\r\n"
    " BLOCKINPUTMODE 0\r\n"
    " BLOCKSIZE 2\r\n"
    "    1    3.000    4.000    5.000   -1.000   -1.000   -1.000 L N S\r\n"
    "    2    5.000    4.000    3.500    5.100    4.100    3.600 R U D\r\n"
    " POINTSIZE 0\r\n"
    " BLOCKNAME B 2\r\n"
    " BLOCKANGLE -179.500\r\n"
    " BHEADFLAG 0\r\n"
    " BLOCKHEAD 20\r\n"
    " BLOCKGROUP 0\r\n"
    " BLOCKNUMSYMBOLCODE 3\r\n"
    " BLOCKNUMMOJICODE 2\r\n"
    " BLOCKINPUTMODE 1\r\n"
    " BLOCKSIZE 1\r\n"
    "   20   10.250 1234.500    7.125 -899999982852417519616.000   -1.000   -1.000 L D S\r\n"
    " POINTSIZE 3\r\n"
    "   -12.500    0.000  100.250\r\n"
    "     1.000    2.000    3.000\r\n"
    "    10.000   20.000   30.000\r\n";

TEST_F(TxnFileTest, CanonicalFileReadsAndWritesBackByteForByte) {
  const CString in = WriteText("site.txn", kCanonical);
  CBlockArray site;
  CString error;
  // Because the settings are passed in, the coordinate type of the file is also stored in them as
  // the new default, checked below.
  ASSERT_EQ(CSlopeFile::ReadStream(site, in, &error, &CCom100::Settings()), 1) << error.str();
  EXPECT_EQ(site.m_SiteName.str(), "国道１号 法面");
  EXPECT_EQ(site.m_Scale, 200.0);
  EXPECT_EQ(site.m_XYZtypeGeo, 1);
  EXPECT_EQ(CCom100::Settings().defXYZtypeGeo, 1);
  ASSERT_EQ(site.GetSize(), 2);
  const CTriangleBlock* b1 = site.GetBlock(1);
  EXPECT_EQ(b1->m_Name.str(), "B 2");
  // The file holds degrees and the block radians. The shortened pi is needed here: with the full
  // value the result would differ by about 4e-10, far more than the tolerance.
  EXPECT_NEAR(b1->m_Angle, -179.5 / 180.0 * 3.141592654, 1e-12);
  EXPECT_EQ(b1->m_Head, 20);
  EXPECT_EQ(b1->m_HeadFlag, 0);
  EXPECT_EQ(b1->m_Group, 0);
  EXPECT_EQ(b1->m_NumSymbolCode, 3);
  EXPECT_EQ(b1->m_NumMojiCode, 2);
  EXPECT_EQ(b1->m_InputMode, 1);
  EXPECT_EQ(b1->GetPointCount(), 3);
  // The long number in the file is the unset marker printed with three decimals. It overflows its
  // column, so fields have to be split at blanks and not by position, and it must read back to
  // exactly the same double.
  EXPECT_EQ(b1->GetTriangle(0)->KakkoA, kSlopeUnset);
  EXPECT_EQ(b1->GetTriangle(0)->UDN, 1);
  const CTriangle* t = site.GetBlock(0)->GetTriangle(1);
  // The letters of this line are R U D. D in the third place sets SD to 1, while D in the second
  // place, as in block B 2, sets UDN to 1.
  EXPECT_EQ(t->LR, 1);
  EXPECT_EQ(t->UDN, 0);
  EXPECT_EQ(t->SD, 1);
  EXPECT_EQ(t->KakkoB, 4.1);

  const CString out = PathOf("out.txn");
  ASSERT_EQ(CSlopeFile::WriteStream(site, out, &error), 1) << error.str();
  std::string expected;
  ASSERT_TRUE(cp932::Encode(kCanonical, expected));
  // Comparing bytes also covers what the field checks miss: column widths, line ends, key order
  // and the figure numbers, which start at the block's BLOCKHEAD (20 in the second block).
  EXPECT_EQ(ReadBytes(out), expected);
}

TEST_F(TxnFileTest, EmptySiteNameWritesNoNameLine) {
  CBlockArray site;
  site.AddBlock(new CTriangleBlock("1"));
  const std::string text = CSlopeFile::Format(site);
  EXPECT_EQ(text.find("GBNAME"), std::string::npos);
  // rfind with position 0 can match only at the start, so this tests that the text begins with
  // these lines.
  EXPECT_EQ(text.rfind("GBCOUNT 1\r\nGBSCALE 100.000000\r\nGBXYZTYPE 0\r\n", 0), 0u);
  EXPECT_NE(text.find(" BLOCKSIZE 0\r\n POINTSIZE 0\r\n"), std::string::npos);

  CBlockArray back;
  // A file without GBNAME has to clear the name of the site it is read into, not leave the old
  // one.
  back.m_SiteName = "old";
  const CString path = PathOf("a.txn");
  ASSERT_EQ(CSlopeFile::WriteStream(site, path), 1);
  ASSERT_EQ(CSlopeFile::ReadStream(back, path), 1);
  EXPECT_EQ(back.m_SiteName.str(), "");
  ASSERT_EQ(back.GetSize(), 1);
  EXPECT_EQ(back.GetBlock(0)->GetPointCount(), 0);
}

TEST_F(TxnFileTest, PointBlockKeepsItsFiguresAsStored) {
  CBlockArray site;
  auto* b = new CTriangleBlock("xyz");
  b->m_InputMode = 1;
  b->m_Angle = 7.0;  // written brought into (-pi, pi]
  for (int i = 0; i < 5; ++i) SetPoint(*b, i, i, i * i, 0.5 * i);
  // After the three sides come LR, UDN and SD. No two of the five points are 2.5 apart, so a
  // reader that worked the sides out from the points would not return these figures.
  Add(*b, 1.5, 2.5, 3.25, 1, 2, 0);
  Add(*b, 3.25, 2, 2);
  Add(*b, 2, 1.75, 1.5, 0, 0, 1);
  site.AddBlock(b);
  const std::string text = CSlopeFile::Format(site);
  // The figure number 3 is the block's first number 1 plus index 2.
  EXPECT_NE(text.find("    3    2.000    1.750    1.500   -1.000   -1.000   -1.000 L U D\r\n"), std::string::npos);
  EXPECT_NE(text.find(" POINTSIZE 5\r\n     0.000    0.000    0.000\r\n     1.000    1.000    0.500\r\n"),
            std::string::npos);
  // 7.0 - 2 pi = 0.71681 radians, which is 41.070 degrees.
  EXPECT_NE(text.find(" BLOCKANGLE   41.070\r\n"), std::string::npos);

  CBlockArray back;
  ASSERT_TRUE(CSlopeFile::Parse(text, back, nullptr));
  const CTriangleBlock* r = back.GetBlock(0);
  ASSERT_EQ(r->GetSize(), 3);
  EXPECT_EQ(r->GetPointCount(), 5);
  EXPECT_EQ(r->m_InputMode, 1);
  EXPECT_EQ(r->GetTriangle(0)->C, 3.25);
  EXPECT_EQ(r->GetTriangle(0)->LR, 1);
  EXPECT_EQ(r->GetTriangle(0)->UDN, 2);
  EXPECT_EQ(r->GetTriangle(2)->SD, 1);
  EXPECT_EQ(r->m_Points[4].y, 16.0);
  // Three decimals of a degree lose up to 0.0005 degrees, about 9e-6 radians, hence the wider
  // tolerance.
  EXPECT_NEAR(r->m_Angle, 7.0 - 2 * 3.141592653589793, 1e-4);
}

TEST_F(TxnFileTest, LettersAndInheritedBlockValues) {
  // Bare \n line ends, single blanks between fields, a blank line between blocks and absent keys
  // must all be accepted.
  const std::string text =
      "GBCOUNT 2\n"
      " BLOCKNAME one\n"
      " BLOCKGROUP 4\n"
      " BLOCKSIZE 2\n"
      "  1 1 1 1 -1 -1 -1 R N D\n"
      "  2 1 1 1 -1 -1 -1 lxs\n"
      " POINTSIZE 0\n"
      "\n"
      " BLOCKNAME two\n"
      " BLOCKSIZE 0\n"
      " POINTSIZE 0\n";
  CBlockArray site;
  CString error;
  ASSERT_TRUE(CSlopeFile::Parse(text, site, &error)) << error.str();
  ASSERT_EQ(site.GetSize(), 2);
  const CTriangle* a = site.GetBlock(0)->GetTriangle(0);
  EXPECT_EQ(a->LR, 1);
  EXPECT_EQ(a->UDN, 2);
  EXPECT_EQ(a->SD, 1);
  const CTriangle* b = site.GetBlock(0)->GetTriangle(1);
  // Small letters are not taken for their capitals: anything but L in the first place gives 1, so
  // l does as well. An unknown second letter gives 0, and so does the small s in the third.
  EXPECT_EQ(b->LR, 1);
  EXPECT_EQ(b->UDN, 0);
  EXPECT_EQ(b->SD, 0);
  // The second block has no BLOCKGROUP line and takes over the 4 of the block before it.
  EXPECT_EQ(site.GetBlock(1)->m_Group, 4);
  EXPECT_EQ(site.GetBlock(1)->m_Name.str(), "two");
}

TEST_F(TxnFileTest, PolylineExtensionReadsJsonOnlyAndOnlyInLowerCase) {
  CBlockArray site;
  FillSentinel(site);
  CString error;
  // The contents are a valid text site, so the refusal can come only from the extension sending
  // the file to the JSON reader.
  const CString tvq = WriteText("p.tvq", kCanonical);
  EXPECT_EQ(CSlopeFile::ReadStream(site, tvq, &error), 0);
  EXPECT_NE(error.Find(".tvq"), -1);
  ExpectSentinel(site);

  // With the extension in capitals the same contents go to the text reader, and its two blocks
  // replace the one set up before.
  const CString upper = WriteText("p.TVQ", kCanonical);
  EXPECT_EQ(CSlopeFile::ReadStream(site, upper, &error), 1);
  EXPECT_EQ(site.GetSize(), 2);
}

TEST_F(TxnFileTest, DamagedFilesLeaveTheSiteAlone) {
  const std::string head = "GBCOUNT 1\r\n BLOCKNAME x\r\n";
  const std::string figure = "  1 3 4 5 -1 -1 -1 L N S\r\n";
  struct Case {
    const char* name;
    std::string text;
    // A part of the message that has to appear; where it starts with a number, that is the line at
    // fault.
    const char* inError;
  };
  // The limit is 200 points, so 201 is the smallest count refused. The binary case gives its
  // length, 11 characters of text plus 3 control bytes, because a string built from the pointer
  // alone would end at the zero byte and leave a readable file.
  const Case cases[] = {
      {"too many points", head + " POINTSIZE 201\r\n", "POINTSIZE"},
      {"negative figures", head + " BLOCKSIZE -1\r\n", "BLOCKSIZE"},
      {"ends in figures", head + " BLOCKSIZE 2\r\n" + figure, "途中で終わって"},
      {"ends in points", head + " BLOCKSIZE 0\r\n POINTSIZE 2\r\n  1 2 3\r\n", "途中で終わって"},
      {"short figure line", head + " BLOCKSIZE 1\r\n  1 3 4 5 L N S\r\n", "図形の行"},
      {"letters missing", head + " BLOCKSIZE 1\r\n  1 3 4 5 -1 -1 -1 L\r\n", "図形の行"},
      {"word in a point", head + " POINTSIZE 1\r\n  1 two 3\r\n", "点の行"},
      // Reading these as counted would drop the lines past the count.
      {"more figures than counted", head + " BLOCKSIZE 1\r\n" + figure + figure + " POINTSIZE 0\r\n",
       "5 行目: 図形または点の行が"},
      {"more points than counted", head + " BLOCKSIZE 0\r\n POINTSIZE 1\r\n  1 2 3\r\n  4 5 6\r\n",
       "6 行目: 図形または点の行が"},
      {"points under a count without a number", head + " POINTSIZE many\r\n  1 2 3\r\n",
       "4 行目: 図形または点の行が"},
      // Reading these as written would divide by zero or overflow later.
      {"zero scale", "GBSCALE 0\r\n" + head, "1 行目: 縮尺"},
      {"empty scale", "GBSCALE\r\n" + head, "1 行目: 縮尺"},
      {"first number past int", head + " BLOCKHEAD 2147483647\r\n BLOCKSIZE 0\r\n", "3 行目: BLOCKHEAD"},
      {"first number far below 0", head + " BLOCKHEAD -1000000000\r\n", "3 行目: BLOCKHEAD"},
      {"binary", std::string("GBCOUNT 1\r\n\0\x01\x02", 14), "読み込めない形式"},
  };
  for (const Case& c : cases) {
    CBlockArray site;
    FillSentinel(site);
    const CString path = WriteBytes("bad.txn", c.text);
    CString error;
    EXPECT_EQ(CSlopeFile::ReadStream(site, path, &error), 0) << c.name;
    EXPECT_NE(error.Find(c.inError), -1) << c.name << ": " << error.str();
    ExpectSentinel(site);
  }

  // A file that is missing, or a folder (which opens on Linux and fails
  // only on reading): an error, not an exception.
  for (const CString& path : {PathOf("missing.txn"), CString(m_dir.string())}) {
    CBlockArray site;
    FillSentinel(site);
    CString error;
    EXPECT_EQ(CSlopeFile::ReadStream(site, path, &error), 0) << path.str();
    EXPECT_EQ(error.str(), path.str() + " を開けませんでした。");
    ExpectSentinel(site);
  }
}

TEST_F(TxnFileTest, FilesOfOtherKeysOrEmptyValuesReadAsWritten) {
  struct Case {
    const char* name;
    std::string text;
    int blocks;  // read back; a site without blocks gets block "1"
    const char* firstName;
    int figures;
  };
  // A count that is no number reads as 0, which is accepted as long as no figure or point lines
  // follow it. In the last case the BLOCKSIZE after the POINTSIZE opens a second block, so the
  // first has neither name nor figures. GBCOUNT does not create blocks: a count of 3 with no block
  // lines still gives the single block "1".
  const Case cases[] = {
      {"empty file", "", 1, "1", 0},
      {"blank lines only", "\r\n  \r\n\n", 1, "1", 0},
      {"other keys only", "name,x,y\r\nA,1,2\r\nGBCOUNT 3\r\n", 1, "1", 0},
      {"figure count without a value", "GBCOUNT 1\r\n BLOCKNAME x\r\n BLOCKSIZE\r\n POINTSIZE 0\r\n", 1, "x", 0},
      {"point count without a value", " BLOCKNAME x\r\n BLOCKSIZE 0\r\n POINTSIZE\r\n", 1, "x", 0},
      {"counts with words", " BLOCKSIZE many\r\n POINTSIZE none\r\n BLOCKSIZE 1\r\n  1 3 4 5 -1 -1 -1 L N S\r\n",
       2, "", 0},
  };
  for (const Case& c : cases) {
    CBlockArray site;
    FillSentinel(site);
    const CString path = WriteBytes("read.txn", c.text);
    CString error;
    ASSERT_EQ(CSlopeFile::ReadStream(site, path, &error), 1) << c.name << ": " << error.str();
    // The old name goes even when the file has none, whereas the scale of the site stays until a
    // GBSCALE line replaces it.
    EXPECT_EQ(site.m_SiteName.str(), "") << c.name;
    EXPECT_EQ(site.m_Scale, 250.0) << c.name;  // the file gives none
    ASSERT_EQ(site.GetSize(), c.blocks) << c.name;
    EXPECT_EQ(site.GetBlock(0)->m_Name.str(), c.firstName) << c.name;
    EXPECT_EQ(site.GetBlock(0)->GetSize(), c.figures) << c.name;
  }

  // Numeric keys without a value read as 0; names without one are empty.
  const std::string text =
      "GBNAME\r\n"
      "GBXYZTYPE\r\n"
      " BLOCKNAME\r\n"
      " BLOCKANGLE\r\n"
      " BHEADFLAG\r\n"
      " BLOCKHEAD\r\n"
      " BLOCKGROUP\r\n"
      " BLOCKNUMSYMBOLCODE\r\n"
      " BLOCKNUMMOJICODE\r\n"
      " BLOCKINPUTMODE\r\n"
      " BLOCKSIZE\r\n"
      " POINTSIZE\r\n";
  CBlockArray site;
  CString error;
  // GBSCALE is left out of this text because a scale without a value is refused, unlike the keys
  // above.
  ASSERT_TRUE(CSlopeFile::Parse(text, site, &error)) << error.str();
  ASSERT_EQ(site.GetSize(), 1);
  const CTriangleBlock* b = site.GetBlock(0);
  EXPECT_EQ(b->m_Name.str(), "");
  EXPECT_EQ(b->m_Angle, 0.0);
  // A new block has 1 here, as in m_Head and m_NumSymbolCode, and -1 as its group; the zeros show
  // that the empty value was read and the default not kept.
  EXPECT_EQ(b->m_HeadFlag, 0);
  EXPECT_EQ(b->m_Head, 0);
  EXPECT_EQ(b->m_Group, 0);
  EXPECT_EQ(b->m_NumSymbolCode, 0);
  EXPECT_EQ(b->m_NumMojiCode, 0);
  EXPECT_EQ(b->m_InputMode, 0);
  EXPECT_EQ(site.m_XYZtypeGeo, 0);
}

TEST_F(TxnFileTest, BlanksAroundANameAreNotPartOfIt) {
  // ASCII blanks and tabs around a name are dropped, blanks inside it and a
  // full-width blank at its end are kept.
  const std::string text =
      "GBNAME \t 国道１号 法面  \r\n"
      " BLOCKNAME   第１ ブロック　 \t\r\n"
      " BLOCKSIZE 0\r\n"
      "\tBLOCKNAME\tB 2\t\n"
      " BLOCKSIZE 0\n";
  CBlockArray site;
  CString error;
  ASSERT_TRUE(CSlopeFile::Parse(text, site, &error)) << error.str();
  EXPECT_EQ(site.m_SiteName.str(), "国道１号 法面");
  // The second BLOCKNAME starts a new block although the first had no POINTSIZE line. Tabs serve
  // as separators before and after the key.
  ASSERT_EQ(site.GetSize(), 2);
  EXPECT_EQ(site.GetBlock(0)->m_Name.str(), "第１ ブロック　");
  EXPECT_EQ(site.GetBlock(1)->m_Name.str(), "B 2");
  // Written back with one blank after the key, they read the same.
  CBlockArray back;
  ASSERT_TRUE(CSlopeFile::Parse(CSlopeFile::Format(site), back, &error)) << error.str();
  EXPECT_EQ(back.m_SiteName.str(), "国道１号 法面");
  EXPECT_EQ(back.GetBlock(0)->m_Name.str(), "第１ ブロック　");
}

TEST_F(TxnFileTest, FirstNumbersAtTheEndsOfTheirRangeWriteBack) {
  CBlockArray site;
  auto* b = new CTriangleBlock("big");
  // With the flag at 0 the number is the block's own and is not counted on from other blocks.
  b->m_HeadFlag = 0;
  b->m_Head = kSlopeMaxHead;
  Add(*b, 3, 4, 5);
  Add(*b, 3, 4, 5);
  site.AddBlock(b);
  const std::string text = CSlopeFile::Format(site);
  // The largest first number is 999999999, so the second figure gets 1000000000, which still fits
  // an int.
  EXPECT_NE(text.find("  1000000000    3.000"), std::string::npos);
  CBlockArray back;
  CString error;
  ASSERT_TRUE(CSlopeFile::Parse(text, back, &error)) << error.str();
  EXPECT_EQ(back.GetBlock(0)->m_Head, kSlopeMaxHead);
  // The site holds this same block, so the change through b is what the next Format writes.
  b->m_Head = -kSlopeMaxHead;
  CBlockArray low;
  ASSERT_TRUE(CSlopeFile::Parse(CSlopeFile::Format(site), low, &error)) << error.str();
  EXPECT_EQ(low.GetBlock(0)->m_Head, -kSlopeMaxHead);
}

TEST_F(TxnFileTest, FileWithoutBlocksGivesOneEmptyBlock) {
  CBlockArray site;
  FillSentinel(site);
  // GBCOUNT 0 is a valid file, but the program needs a block to work on, so the reader adds an
  // empty one named "1".
  const CString path = WriteText("noblocks.txn", "GBNAME 現場\r\nGBCOUNT 0\r\nGBSCALE 500\r\n");
  ASSERT_EQ(CSlopeFile::ReadStream(site, path), 1);
  EXPECT_EQ(site.m_SiteName.str(), "現場");
  EXPECT_EQ(site.m_Scale, 500.0);
  ASSERT_EQ(site.GetSize(), 1);
  EXPECT_EQ(site.GetBlock(0)->m_Name.str(), "1");
  EXPECT_EQ(site.GetBlock(0)->GetSize(), 0);
}

TEST_F(TxnFileTest, ReadKeepsTheDrawingSettings) {
  CBlockArray site;
  site.m_CellW = 31.0;
  site.m_Keta1[0] = 1;
  const CString path = WriteText("s.txn", kCanonical);
  ASSERT_EQ(CSlopeFile::ReadStream(site, path), 1);
  // The text format has no lines for cell sizes or digit settings, so the site's own values
  // survive the read.
  EXPECT_EQ(site.m_CellW, 31.0);
  EXPECT_EQ(site.m_Keta1[0], 1);
  // The first block becomes the current one; a new site has none.
  EXPECT_EQ(site.m_CurBlock, 0);
}

TEST_F(TxnFileTest, FailedWritesAreReportedAndKeepTheOldFile) {
  CBlockArray site;
  site.AddBlock(new CTriangleBlock("1"));
  CString error;
  const CString nowhere = PathOf("no/such/folder/a.txn");
  EXPECT_EQ(CSlopeFile::WriteStream(site, nowhere, &error), 0);
  EXPECT_EQ(error.str(), nowhere.str() + " の保存に失敗しました");

  // A name CP932 cannot hold: refused, the file on disk stays as it was.
  const CString path = WriteBytes("keep.txn", "old contents");
  // The emoji has no CP932 code, so encoding fails. The message has to quote the name so that the
  // user can find the block.
  site.GetBlock(0)->m_Name = "ブロック😀";
  EXPECT_EQ(CSlopeFile::WriteStream(site, path, &error), 0);
  EXPECT_NE(error.Find("の保存に失敗しました"), -1);
  EXPECT_NE(error.Find("😀"), -1);
  EXPECT_EQ(ReadBytes(path), "old contents");
  // No temporary file is left beside it.
  int files = 0;
  // Counts regular files only; the one expected is keep.txn itself.
  for (const auto& e : fs::directory_iterator(m_dir)) files += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 1);
}

TEST_F(TxnFileTest, OverwritingReplacesTheWholeFile) {
  // 5000 bytes are far more than one empty block needs, so anything left of the old file would
  // show up behind the new text.
  const CString path = WriteBytes("site.txn", std::string(5000, 'x'));
  CBlockArray site;
  site.AddBlock(new CTriangleBlock("1"));
  ASSERT_EQ(CSlopeFile::WriteStream(site, path), 1);
  std::string expected;
  ASSERT_TRUE(cp932::Encode(CSlopeFile::Format(site), expected));
  EXPECT_EQ(ReadBytes(path), expected);
}

}  // namespace
