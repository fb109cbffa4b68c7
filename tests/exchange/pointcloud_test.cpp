// The point-cloud section import: the JSON contract, the point and line
// files, the pictures (read back by tiffinfo and Pillow, Debian's system
// Python) and the sheet, stroke by stroke against values worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "document/vuxwindoc.h"
#include "exchange/exchangeregistry.h"
#include "exchange/pointcloud/sectionlayout.h"
#include "exchange/pointcloud/sectionpicture.h"
#include "exchange/pointcloud/tarvodata.h"
#include "exchange/pointcloud/tarvoimport.h"
#include "interfaces/vuxsub2/base/layer.h"
#include "interfaces/vuxsub2/base/linetype.h"
#include "interfaces/vuxsub2/base/paper.h"
#include "interfaces/vuxsub2/base/scalelist.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/image.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/text.h"
#include "interfaces/win/cp932.h"
#include "interfaces/win/numtext.h"
#include "interfaces/win/prompter_gtest.h"
#include "tests/exchange/ezdxf_reader.h"
#include "tests/support/comma_locale.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;

// A JSON section object.
std::string Section(const std::string& name, const std::string& point, const std::string& line, double lo, double hi,
                    const std::string& extra = "") {
  // Strings go in as they are, so a caller doubles a backslash for JSON itself, and `extra` must
  // begin with its own comma. Numbers print with the stream's usual six significant digits, enough
  // for values such as 110.5.
  std::ostringstream s;
  s << "{";
  // An empty name leaves the key out, so the tests get a section that has no name at all, not one
  // whose name is an empty string.
  if (!name.empty()) s << "\"name\":\"" << name << "\",";
  s << "\"pointfile\":\"" << point << "\",\"linerfile\":\"" << line << "\",\"min_hight\":" << lo
    << ",\"max_hight\":" << hi << extra << "}";
  return s.str();
}

// `info` lands directly before the "sections" key, so when it is not empty it must end with a
// comma, as in "\"multimode\":true,".
std::string SetJson(const std::string& info, const std::vector<std::string>& sections) {
  std::string s = "{\"dataname\":\"tarvo section data header\",\"sectioninfo\":{" + info + "\"sections\":[";
  for (size_t i = 0; i < sections.size(); ++i) s += (i ? "," : "") + sections[i];
  return s + "]}}";
}

// ---------------------------------------------------------------------------
// The JSON contract

TEST(TarvoJson, TheContractAcceptsAndRefusesAsWritten) {
  // This section carries "centerline_hight", so it also passes in multi-section mode. A case that
  // pairs it with a section lacking that key is therefore refused for the second section, which
  // the message counts from 1.
  const std::string ok1 = Section("A", "p1.csv", "l1.csv", 100, 110, ",\"centerline_hight\":105");
  struct Case {
    const char* what;
    std::string json;
    const char* reason;  // nullptr: accepted
  } cases[] = {
      {"complete multi-section set",
       SetJson("\"multimode\":true,\"armleft\":10,\"armright\":12.5,\"road_type\":true,", {ok1}), nullptr},
      {"text after the value is not read", SetJson("", {Section("", "p", "l", 1, 2)}) + " }{ garbage", nullptr},
      {"no sectioninfo", "{\"dataname\":\"tarvo section data header\"}", nullptr},
      {"empty sections", SetJson("", {}), nullptr},
      {"single section view without centerline_hight", SetJson("", {Section("", "p", "l", 1, 2)}), nullptr},
      {"dataname in other letter case", "{\"dataname\":\"Tarvo section data header\"}",
       "\"dataname\" が \"tarvo section data header\" ではありません。"},
      {"dataname with a trailing blank", "{\"dataname\":\"tarvo section data header \"}",
       "\"dataname\" が \"tarvo section data header\" ではありません。"},
      {"no dataname", "{\"sectioninfo\":{}}", "キー \"dataname\" がありません。"},
      {"dataname not a string", "{\"dataname\":1}", "\"dataname\" が文字列ではありません。"},
      {"top level not an object", "[1,2]", "最上位の値がオブジェクトではありません。"},
      {"min_height instead of min_hight",
       SetJson("", {Section("", "p", "l", 1, 2), "{\"pointfile\":\"p\",\"linerfile\":\"l\",\"min_height\":1,\"max_hight\":2}"}),
       "断面 2 にキー \"min_hight\" がありません。"},
      {"centre height missing in multi-section mode",
       SetJson("\"multimode\":true,", {ok1, Section("", "p", "l", 1, 2)}), "断面 2 にキー \"centerline_hight\" がありません。"},
      {"a number given as a string", SetJson("", {"{\"pointfile\":\"p\",\"linerfile\":\"l\",\"min_hight\":\"1\",\"max_hight\":2}"}),
       "断面 1 の\"min_hight\" が数値ではありません。"},
      {"multimode given as 1", SetJson("\"multimode\":1,", {}), "\"multimode\" が真偽値 (true / false) ではありません。"},
      {"armleft given as a string", SetJson("\"armleft\":\"10\",", {}), "\"armleft\" が数値ではありません。"},
      {"no sections array", "{\"dataname\":\"tarvo section data header\",\"sectioninfo\":{}}",
       "キー \"sections\" がありません。"},
      {"sections not an array", SetJson("", {}).replace(SetJson("", {}).find("[]"), 2, "{}"),
       "\"sections\" が配列ではありません。"},
      {"a section that is no object", SetJson("", {"3"}), "断面 1 がオブジェクトではありません。"},
      {"pointfile missing", SetJson("", {"{\"linerfile\":\"l\",\"min_hight\":1,\"max_hight\":2}"}),
       "断面 1 にキー \"pointfile\" がありません。"},
  };
  for (const Case& c : cases) {
    // A new set for each case, so sections accepted by one case cannot reach the emptiness check
    // of the next.
    TarvoSet set;
    CString reason;
    const bool ok = ParseTarvoJson(c.json, "/d/", set, reason);
    if (!c.reason) {
      EXPECT_TRUE(ok) << c.what << ": " << reason.c_str();
    } else {
      EXPECT_FALSE(ok) << c.what;
      EXPECT_EQ(reason, CString(c.reason)) << c.what;
      // Refusal is all or nothing. In the "min_height" case section 1 is complete and section 2 is
      // not, and still no section may be left in the set.
      EXPECT_TRUE(set.sections.empty()) << c.what;
    }
  }
}

TEST(TarvoJson, ValuesDefaultsAndFileNames) {
  TarvoSet set;
  CString reason;
  // Backslashes pass through two escapes here: four in the C++ literal are two in the JSON and one
  // in the name read. The folder is given with backslashes too, and the names expected below have
  // forward slashes throughout.
  ASSERT_TRUE(ParseTarvoJson(SetJson("\"multimode\":true,\"armleft\":10,\"armright\":12.5,\"road_type\":true,",
                                     {Section("A", "sub\\\\p01.csv", "sub/l01.csv", 100, 110.5, ",\"centerline_hight\":105"),
                                      Section("", "p02", "l02.csv", -3, 4, ",\"centerline_hight\":0")}),
                             "D:\\data\\", set, reason))
      << reason.c_str();
  EXPECT_TRUE(set.multimode);
  EXPECT_EQ(set.armleft, 10);
  EXPECT_EQ(set.armright, 12.5);
  EXPECT_TRUE(set.roadType);
  ASSERT_EQ(set.sections.size(), 2u);
  const TarvoSection& a = set.sections[0];
  EXPECT_EQ(a.m_name, CString("A"));
  EXPECT_EQ(a.m_pointFile, CString("D:/data/sub/p01.csv"));
  EXPECT_EQ(a.m_pictureFile, CString("D:/data/sub/p01.tif"));
  EXPECT_EQ(a.m_lineFile, CString("D:/data/sub/l01.csv"));
  EXPECT_EQ(a.m_minHeight, 100);
  EXPECT_EQ(a.m_maxHeight, 110.5);
  EXPECT_EQ(a.m_centerLineHeight, 105);
  // The JSON holds no corners. They stay at zero until RenderSectionPictures works them out from
  // the arms and the heights.
  EXPECT_EQ(a.m_lowerLeft, CDPoint(0, 0));
  // No name: empty.  A point file without ".csv" never gets its picture
  // written over it.
  EXPECT_EQ(set.sections[1].m_name, CString());
  EXPECT_EQ(set.sections[1].m_pictureFile, CString("D:/data/p02.tif"));

  // Defaults; a path without a folder uses the names as they stand.
  ASSERT_TRUE(ParseTarvoJson(SetJson("", {Section("", "a.csv.csv", "b.csv", 1, 2)}), "", set, reason));
  // The set still held multimode true, armleft 10 and road_type true from the first parse, so
  // these checks also show that parsing puts absent keys back to their defaults rather than
  // keeping old values.
  EXPECT_FALSE(set.multimode);
  EXPECT_EQ(set.armleft, 0);
  EXPECT_FALSE(set.roadType);
  EXPECT_EQ(set.sections[0].m_pointFile, CString("a.csv.csv"));
  // The change to ".tif" applies to both ".csv" parts of the name, not just to the last one.
  EXPECT_EQ(set.sections[0].m_pictureFile, CString("a.tif.tif"));
  // The separator stays at the end of the folder, so folder and file name can be joined without
  // adding one. A bare file name gives an empty folder, which leaves the names relative.
  EXPECT_EQ(TarvoFolderOf("C:\\a\\b.json"), CString("C:\\a\\"));
  EXPECT_EQ(TarvoFolderOf("/home/u/b.json"), CString("/home/u/"));
  EXPECT_EQ(TarvoFolderOf("b.json"), CString());
}

TEST(TarvoJson, ACp932FileReadsLikeItsUtf8Twin) {
  // "表" is 95 5C in CP932: its trail byte is a backslash.
  const std::string utf8 = SetJson("", {Section("表示断面", "表.csv", "線.csv", 1, 2)});
  std::string cp932;
  ASSERT_TRUE(cp932::Encode(utf8, cp932));
  // Makes sure the sample does hold the awkward byte pair. Read byte by byte, the 5C would start a
  // JSON escape, or be taken for a folder separator in the file name, so the text has to be
  // decoded before either step.
  ASSERT_NE(cp932.find("\x95\x5C"), std::string::npos);
  TarvoSet a, b;
  CString reason;
  ASSERT_TRUE(ParseTarvoJson(utf8, "/d/", a, reason)) << reason.c_str();
  ASSERT_TRUE(ParseTarvoJson(cp932, "/d/", b, reason)) << reason.c_str();
  EXPECT_EQ(b.sections.at(0).m_name, CString("表示断面"));
  EXPECT_EQ(b.sections[0].m_name, a.sections.at(0).m_name);
  EXPECT_EQ(b.sections[0].m_pointFile, CString("/d/表.csv"));
  // The picture name is derived after decoding, so the character before ".csv" comes through
  // whole.
  EXPECT_EQ(b.sections[0].m_pictureFile, CString("/d/表.tif"));
}

TEST(TarvoJson, BrokenJsonNamesTheByte) {
  TarvoSet set;
  CString reason;
  // The colon is missing. Counting from 1, the brace is byte 1, the quoted key takes bytes 2 to
  // 11, the blank is byte 12, and the 1 found in place of the colon is byte 13.
  EXPECT_FALSE(ParseTarvoJson("{\"dataname\" 1}", "", set, reason));
  EXPECT_EQ(reason, CString("JSON として読めません (13 バイト目、1 行目)。"));
  EXPECT_FALSE(ParseTarvoJson("", "", set, reason));
  // A file that cannot be opened gets a message of its own with the path in it, so the user can
  // tell it from a file with broken contents.
  EXPECT_FALSE(ReadTarvoJsonFile("/no/such/folder/x.json", set, reason));
  EXPECT_EQ(reason, CString("ファイル /no/such/folder/x.json を開けません。"));
}

class TarvoComma : public testsupport::CommaLocaleTest {};

TEST_F(TarvoComma, NumbersReadAndWriteTheSameUnderADecimalCommaLocale) {
  TarvoSet set;
  CString reason;
  ASSERT_TRUE(ParseTarvoJson(SetJson("\"armleft\":2.5,", {Section("", "p", "l", 1.25, 2.75)}), "", set, reason));
  // A conversion that followed the locale would stop at the point and give 2. The point lines and
  // the grid labels below carry the same risk, the labels in the writing direction.
  EXPECT_EQ(set.armleft, 2.5);
  EXPECT_EQ(set.sections[0].m_minHeight, 1.25);
  TarvoPoint p;
  ASSERT_TRUE(ParseTarvoPointLine("1.5,-2.25,0,0,0,0,1,2,3", p));
  EXPECT_EQ(p.x, 1.5);
  EXPECT_EQ(p.y, -2.25);
  EXPECT_EQ(SectionGridLabel(2.5, 0.5), CString("2.5"));
}

// ---------------------------------------------------------------------------
// Point and line files

TEST(TarvoCsv, PointLinesTakeTheirFields) {
  // A line needs at least nine fields: the first two are x and y, the seventh to ninth red, green
  // and blue. The colour is packed with red lowest, so 10, 20, 30 gives 0x1E140A. Each part is cut
  // to a whole number and then to eight bits: 300 gives 44, -1 gives 255, 256 gives 0 and 12.9
  // gives 12.
  struct Case {
    const char* line;
    bool valid;
    double x, y;
    unsigned colour;
  } cases[] = {
      {"1,2,3,4,5,6,7,8", false, 0, 0, 0},                       // eight fields
      {"1.5,2.5,x,x,x,x,10,20,30,x,x,x", true, 1.5, 2.5, 0x1E140A},  // twelve
      {"0,0,,,,,300,0,0", true, 0, 0, 44},                       // low eight bits
      {"  -3.25e1 ,7abc,,,,,-1,256,12.9", true, -32.5, 7, 0x0C00FF},
      {"abc,,,,,,a,b,c", true, 0, 0, 0},                         // no number: 0
      {"+4,1e400,,,,,1,1,1\r", true, 4, HUGE_VAL, 0x010101},
      {"", false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    TarvoPoint p;
    ASSERT_EQ(ParseTarvoPointLine(c.line, p), c.valid) << c.line;
    // For a refused line the contents of the point are left open, so nothing is compared.
    if (!c.valid) continue;
    EXPECT_EQ(p.x, c.x) << c.line;
    EXPECT_EQ(p.y, c.y) << c.line;
    EXPECT_EQ(p.colour, c.colour) << c.line;
  }
}

// Numbers read as the C library's atof reads them, digit for digit, in the
// forms survey files use and at the edges of the quick path.
TEST(TarvoCsv, NumbersReadExactlyAsAtof) {
  // A fixed seed gives the same texts on each run, so a failure can be repeated.
  std::mt19937_64 rng(7);
  std::vector<std::string> texts = {"0",        "-0",      "1.",       ".5",      "-.5",       "123456789012345",
                                    "1234567890123456", "0.1",  "-12.3456789012345", "1e5", "1.5E-3", "9007199254740993",
                                    "00000000000000000001", "12.5abc", "-", ".", "inf", "0x1p3"};
  for (int i = 0; i < 20000; ++i) {
    // Up to 6 digits before the point and 11 after it make at most 17, more than a double can hold
    // exactly. The texts thus fall on both sides of the limit where digits gathered as one whole
    // number stop being exact; 9007199254740993 in the list above is 2^53 + 1, the first whole
    // number a double cannot hold.
    const int whole = int(rng() % 7), frac = int(rng() % 12);
    std::string t = (rng() % 2) ? "-" : "";
    for (int k = 0; k < whole; ++k) t += char('0' + rng() % 10);
    // A text with decimals must have its point. Without decimals it gets one about half the time,
    // which yields forms such as "12.", and with no digits at all also ".", "-." and the empty
    // text.
    if (frac || rng() % 2) t += '.';
    for (int k = 0; k < frac; ++k) t += char('0' + rng() % 10);
    texts.push_back(t);
  }
  for (const std::string& t : texts) {
    TarvoPoint p;
    ASSERT_TRUE(ParseTarvoPointLine(t + "," + t + ",,,,,1,2,3", p)) << t;
    const double expected = numtext::Atof(t);
    // -0 and 0 compare equal, so the sign is checked separately for texts such as "-0".
    EXPECT_EQ(std::signbit(p.x), std::signbit(expected)) << t;
    // NaN is unequal even to itself and would fail the plain comparison below.
    if (std::isnan(expected)) {
      EXPECT_TRUE(std::isnan(p.x)) << t;
    } else {
      EXPECT_EQ(p.x, expected) << t;
    }
  }
}

// A polyline runs on while the third field stays the same, and a change starts a new one. A number
// that comes back later does not join its earlier polyline: the numbers 1, 1, 2, 2, 1 give sizes
// 2, 2 and 1.
TEST(TarvoCsv, PolylinesFollowTheirNumbers) {
  TempDir dir("zorek5-tarvo-csv");
  struct Case {
    const char* text;
    std::vector<size_t> sizes;
  } cases[] = {
      {"0,0,1\n1,0,1\n2,0,2\n3,0,2\n4,0,1\n", {2, 2, 1}},
      {"0,0\n1,1\n2,2\n", {3}},                           // two fields each: number 0
      {"\n0,0,5\r\n7\n\n1,1,5\r\n", {2}},                 // empty and one-field lines skipped
      {"", {}},
  };
  for (const Case& c : cases) {
    const std::string path = dir / "l.csv";
    ASSERT_TRUE(WriteBytes(path, c.text));
    std::vector<std::vector<CDPoint>> lines;
    ASSERT_TRUE(ReadTarvoPolylines(path.c_str(), lines));
    std::vector<size_t> sizes;
    for (const auto& l : lines) sizes.push_back(l.size());
    EXPECT_EQ(sizes, c.sizes) << c.text;
  }
  std::vector<std::vector<CDPoint>> lines;
  // A missing file returns false, while the empty file in the table above returns true with no
  // polylines, so a caller can tell the two apart.
  EXPECT_FALSE(ReadTarvoPolylines((dir / "missing.csv").c_str(), lines));
}

TEST(TarvoCsv, LinesCrossTheReadingBlocksWhole) {
  TempDir dir("zorek5-tarvo-lines");
  // Lines of every length around the block size, one longer than it, and a
  // last line without its line end.
  std::vector<std::string> lines;
  std::string text;
  for (int i = 0; i < 40000; ++i) {
    // The running number at the end makes each line different, so a line lost, doubled or cut
    // shows at its own index. Every third line ends in CR LF, and the CR must not appear in what
    // is read.
    lines.push_back(std::string(size_t(i % 97), char('a' + i % 26)) + std::to_string(i));
    text += lines.back() + (i % 3 ? "\n" : "\r\n");
  }
  lines.push_back(std::string(3 << 20, 'z'));
  text += lines.back() + "\n";
  lines.push_back("last");
  text += "last";
  const std::string path = dir / "big.csv";
  ASSERT_TRUE(WriteBytes(path, text));
  std::vector<std::string> read;
  // The callback gets a view, which does not own its characters, so each line is copied before the
  // reader moves on.
  ASSERT_TRUE(ForEachTextLine(path.c_str(), [&](std::string_view l) { read.emplace_back(l); }));
  // Stops the test on a wrong count, since the loop below indexes both lists by the same number.
  ASSERT_EQ(read.size(), lines.size());
  for (size_t i = 0; i < lines.size(); ++i) ASSERT_EQ(read[i], lines[i]) << i;
}

// ---------------------------------------------------------------------------
// Pictures

// Size, depth and chosen pixels of a TIFF file, and how many pixels are not
// of the colour given, by tiffinfo and Pillow.
struct PictureFacts {
  std::string tiffinfo;
  // The key is column then row, with row 0 at the top as Pillow counts, so larger heights have
  // smaller row numbers.
  std::map<std::pair<int, int>, std::string> pixels;  // "(r, g, b, a)"
  // Stays -1 when the script did not get as far as printing its count, which no expected value can
  // match.
  long long others = -1;
};

// Two programs read the same file. tiffinfo's output is kept as text for the caller to search,
// while Pillow runs a small script written for this call, with one print for each pixel asked for.
PictureFacts ReadPicture(const TempDir& dir, const std::string& path, const std::vector<std::pair<int, int>>& at,
                         const std::string& background) {
  PictureFacts f;
  EXPECT_EQ(testsupport::RunCommand("tiffinfo '" + path + "'", &f.tiffinfo), 0)
      << "tiffinfo (libtiff-tools) must read the file:\n" << f.tiffinfo;
  std::string script = "import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1])\n";
  script += "print('size', im.size[0], im.size[1], im.mode)\n";
  for (const auto& [x, y] : at)
    script += "print('px', " + std::to_string(x) + ", " + std::to_string(y) + ", tuple(im.getpixel((" +
              std::to_string(x) + ", " + std::to_string(y) + "))))\n";
  // getcolors gives pairs of count and colour, or None when there are more colours than its limit.
  // A picture of 2048 by 1024 has 2^21 pixels, so a limit of 2^24 cannot be passed.
  script += "bg = " + background + "\nprint('others', sum(n for n, c in im.getcolors(1 << 24) if c != bg))\n";
  WriteBytes(dir / "pixels.py", script);
  std::string py;
  EXPECT_EQ(testsupport::RunCommand("/usr/bin/python3 '" + (dir / "pixels.py") + "' '" + path + "'", &py), 0)
      << "Pillow (python3-pil for /usr/bin/python3) must read the picture:\n" << py;
  std::istringstream in(py);
  for (std::string l; std::getline(in, l);) {
    std::istringstream ls(l);
    std::string key;
    ls >> key;
    if (key == "size") {
      EXPECT_EQ(l, "size 2048 1024 RGBA");
    }
    if (key == "px") {
      int x, y;
      ls >> x >> y;
      std::string rest;
      std::getline(ls, rest);
      // Reading y stops before the blank that follows it, so the rest of the line begins with that
      // blank. Dropping it leaves "(255, 0, 0, 255)" as Python printed it.
      f.pixels[{x, y}] = rest.substr(1);
    }
    if (key == "others") ls >> f.others;
  }
  return f;
}

class TarvoFiles : public ::testing::Test {
 protected:
  // The assertion ends only this helper, not the test that called it, though the test still counts
  // as failed.
  void Put(const std::string& name, const std::string& text) { ASSERT_TRUE(WriteBytes(dir / name, text)); }
  // Returns the full path. The files a section names are looked for in the JSON file's folder, so
  // the tests put the point and line files beside it and name them without a path.
  std::string Json(const std::string& name, const std::string& text) {
    Put(name, text);
    return dir / name;
  }
  TempDir dir{"zorek5-tarvo"};
};

TEST_F(TarvoFiles, PointsLandOnTheirPixelsAndNothingOutside) {
  // armleft = armright = 10, heights 100 to 110: 102.4 pixels per metre.
  const double px = 20.0 / 2048;
  // Column is trunc((x + armleft) * 102.4 + 0.5) and row is 1024 - trunc((y - lowest) * 102.4 +
  // 0.5). For (0, 105) that is trunc(1024.5) = 1024 and 1024 - trunc(512.5) = 512.
  std::ostringstream points;
  points << "0,105,0,0,0,0,255,0,0\n";                 // column 1024, row 512
  points << "-10,100,0,0,0,0,0,255,0\n";               // row 1024: outside
  points << "10,110,0,0,0,0,0,255,0\n";                // column 2048: outside
  // 0.7 of a pixel left of the edge gives -0.7 + 0.5 = -0.2, which truncates to 0 and stays in the
  // picture; rounding down would make it -1 and lose the point. On the next line -1.6 + 0.5 = -1.1
  // gives -1. Six printed digits, as in -10.0068, leave both results the same.
  points << -10 - 0.7 * px << ",109,0,0,0,0,0,0,255\n";  // truncated to column 0
  points << -10 - 1.6 * px << ",108,0,0,0,0,0,255,0\n";  // column -1: outside
  points << "0,105.2,0,0,0,0,1,2\n";                   // eight fields: skipped
  points << "5,101,0,0,0,0,9,9,9\n5,101,0,0,0,0,7,7,7\n";  // the later point wins
  Put("p.csv", points.str());
  TarvoSet set;
  set.armleft = set.armright = 10;
  TarvoSection s;
  s.m_pointFile = (dir / "p.csv").c_str();
  s.m_pictureFile = (dir / "p.tif").c_str();
  s.m_minHeight = 100;
  s.m_maxHeight = 110;
  set.sections.push_back(s);
  // The second argument chooses the background: 1 gives white here, 0 gives black in the next
  // test.
  const SectionPictureReport report = RenderSectionPictures(set, 1);
  EXPECT_EQ(report.written, 1);
  EXPECT_TRUE(report.failed.empty());
  // Rendering also stores the rectangle in real metres that the picture covers: from -armleft to
  // armright across, and upward from the section's lowest height.
  EXPECT_EQ(set.sections[0].m_lowerLeft, CDPoint(-10, 100));
  EXPECT_EQ(set.sections[0].m_upperRight, CDPoint(10, 110));

  // Column of x = 5: trunc(15 * 102.4 + 0.5) = 1536; row of y = 101: 1024 - 102.
  const PictureFacts f = ReadPicture(dir, dir / "p.tif", {{1024, 512}, {0, 1024 - 922}, {1536, 922}, {0, 0}},
                                     "(255, 255, 255, 255)");
  EXPECT_NE(f.tiffinfo.find("Image Width: 2048 Image Length: 1024"), std::string::npos) << f.tiffinfo;
  EXPECT_NE(f.tiffinfo.find("Bits/Sample: 8"), std::string::npos) << f.tiffinfo;
  EXPECT_NE(f.tiffinfo.find("Samples/Pixel: 4"), std::string::npos) << f.tiffinfo;
  EXPECT_EQ(f.pixels.at({1024, 512}), "(255, 0, 0, 255)");
  // y = 109: trunc(9 * 102.4 + 0.5) = 922.
  EXPECT_EQ(f.pixels.at({0, 1024 - 922}), "(0, 0, 255, 255)");
  EXPECT_EQ(f.pixels.at({1536, 922}), "(7, 7, 7, 255)");
  EXPECT_EQ(f.pixels.at({0, 0}), "(255, 255, 255, 255)");
  // Red, blue and (7, 7, 7). The two points at (5, 101) share one pixel and count once, and any of
  // the outside points drawn by mistake would raise the number.
  EXPECT_EQ(f.others, 3);
}

TEST_F(TarvoFiles, OneHeightRangeServesEverySectionAndEmptyOnesStayEmpty) {
  Put("a.csv", "0,0,0,0,0,0,1,1,1\n");
  Put("b.csv", "0,3,0,0,0,0,1,1,1\n");
  Put("c.csv", "0,3,0,0,0,0,1,1\n");  // no valid line
  TarvoSet set;
  // Unequal arms put the zero offset left of the middle. The width of 10 metres gives 2048 / 10 =
  // 204.8 pixels per metre across, while the largest height range, section a's 10 metres, gives
  // 102.4 upward.
  set.armleft = 4;
  set.armright = 6;
  for (auto [name, lo, hi] : {std::tuple{"a", 0.0, 10.0}, {"b", 2.0, 6.0}, {"c", 0.0, 1.0}, {"missing", 0.0, 1.0}}) {
    TarvoSection s;
    s.m_pointFile = (dir / (std::string(name) + ".csv")).c_str();
    s.m_pictureFile = (dir / (std::string(name) + ".tif")).c_str();
    s.m_minHeight = lo;
    s.m_maxHeight = hi;
    set.sections.push_back(s);
  }
  const SectionPictureReport report = RenderSectionPictures(set, 0);
  // Section c has a point file but no valid line in it and still gets its picture. So the count
  // covers files written, not sections with points.
  EXPECT_EQ(report.written, 3);  // not for the missing point file
  EXPECT_EQ(set.sections[1].m_lowerLeft, CDPoint(-4, 2));
  EXPECT_EQ(set.sections[1].m_upperRight, CDPoint(6, 12));  // 10 metres, not 4
  // Without a single valid point the corners keep their zeros, whether the file was unusable or
  // missing.
  EXPECT_EQ(set.sections[2].m_upperRight, CDPoint(0, 0));
  EXPECT_EQ(set.sections[3].m_upperRight, CDPoint(0, 0));
  EXPECT_FALSE(std::filesystem::exists(dir / "missing.tif"));
  // Black background; b's point one metre above its lowest height: row
  // 1024 - trunc(102.4 + 0.5) = 922, column trunc(4 * 204.8 + 0.5) = 819.
  PictureFacts b = ReadPicture(dir, dir / "b.tif", {{819, 922}}, "(0, 0, 0, 255)");
  EXPECT_EQ(b.pixels.at({819, 922}), "(1, 1, 1, 255)");
  EXPECT_EQ(b.others, 1);
  EXPECT_EQ(ReadPicture(dir, dir / "c.tif", {}, "(0, 0, 0, 255)").others, 0);
}

TEST_F(TarvoFiles, NoWidthOrNoRangeGivesTheBackgroundOnly) {
  Put("p.csv", "0,5,0,0,0,0,1,1,1\n");
  // First no width with a good height range, then a good width with no range. In both, pixels per
  // metre would mean a division by zero, so the otherwise valid point is not drawn, but the
  // picture file is still written.
  for (auto [left, right, lo, hi] : {std::tuple{0.0, 0.0, 0.0, 10.0}, {5.0, 5.0, 5.0, 5.0}}) {
    TarvoSet set;
    set.armleft = left;
    set.armright = right;
    TarvoSection s;
    s.m_pointFile = (dir / "p.csv").c_str();
    s.m_pictureFile = (dir / "p.tif").c_str();
    s.m_minHeight = lo;
    s.m_maxHeight = hi;
    set.sections.push_back(s);
    RenderSectionPictures(set, 1);
    EXPECT_EQ(ReadPicture(dir, dir / "p.tif", {}, "(255, 255, 255, 255)").others, 0) << left << " " << hi;
  }
}

// ---------------------------------------------------------------------------
// Layout rules

TEST(TarvoLayout, ColumnsAndRowsTowardTheRatio) {
  // With k columns there are n / k rows, rounded up, and q is the width of the whole block over
  // its height. For 6 cells of 60 by 20, one column gives 60 / 120 = 0.5 and two give 120 / 60 =
  // 2.0. The second is nearer to 1.42 (0.58 away against 0.92), so the result is 2 by 3.
  struct Case {
    int n;
    double w, h;
    bool multi;
    int columns, rows;
  } cases[] = {
      {6, 60, 20, true, 2, 3},   // q 0.5, then 2.0: nearer
      {3, 40, 10, true, 1, 3},   // q 1.33, then 4.0: farther, back to one column
      {2, 10, 20, true, 2, 1},   // no ratio beyond 1.42
      {3, 40, 10, false, 1, 1},  // single section view
      {1, 40, 10, true, 1, 1},
  };
  for (const Case& c : cases) {
    // Starts from zeros, which no case expects, so a result left unset would show.
    int columns = 0, rows = 0;
    ChooseSectionCells(c.n, c.w, c.h, c.multi, columns, rows);
    EXPECT_EQ(columns, c.columns) << c.n << " " << c.w << " " << c.h;
    EXPECT_EQ(rows, c.rows) << c.n << " " << c.w << " " << c.h;
  }
}

TEST(TarvoLayout, ScaleStepsGridStepsAndLabels) {
  EXPECT_EQ(SectionScaleSteps().size(), 22u);
  // Takes the first step strictly above the scale needed, so an exact 500 moves on to 1000. When
  // no step is large enough, as for 100001, the second argument comes back unchanged.
  EXPECT_EQ(NextSectionScale(285.7, 100), 500);
  EXPECT_EQ(NextSectionScale(500, 100), 1000);
  EXPECT_EQ(NextSectionScale(0.5, 100), 1);
  EXPECT_EQ(NextSectionScale(100001, 300), 300);
  // Takes the largest step that does not exceed the target: 24 / 8 = 3 gives 2, and 0.3 gives 0.2.
  // Targets outside the list are held at its ends, so 0.0625 gives 0.1 and 112.5 gives 10.
  EXPECT_EQ(SectionGridStep(24.0 / 8), 2);
  EXPECT_EQ(SectionGridStep(0.5 / 8), 0.1);
  EXPECT_EQ(SectionGridStep(900.0 / 8), 10);
  EXPECT_EQ(SectionGridStep(1.0), 1);
  EXPECT_EQ(SectionGridStep(0.3), 0.2);
  // The step, not the value, decides the decimals. A step of 1 or more prints none, so 1.05
  // becomes "1", and a smaller step prints one, so 0 becomes "0.0". Labels along one axis
  // therefore look alike.
  struct Label {
    double value, step;
    const char* text;
  } labels[] = {{104, 2, "104"}, {2.5, 0.5, "2.5"}, {1.05, 1, "1"}, {0.1, 0.1, "0.1"}, {-3, 1, "-3"}, {0, 0.2, "0.0"}};
  for (const Label& l : labels) EXPECT_EQ(SectionGridLabel(l.value, l.step), CString(l.text)) << l.value;
}

TEST(TarvoLayout, GridValuesAreMultiplesOfTheStep) {
  // The upper limit is left out even when it is a multiple: 110 is missing here, and -1 in the
  // next case. The frame's edge already lies there.
  EXPECT_EQ(SectionGridValues(103.7, 110, 2, true), (std::vector<double>{104, 106, 108}));
  EXPECT_EQ(SectionGridValues(-3.5, -1, 1, true), (std::vector<double>{-3, -2}));
  EXPECT_EQ(SectionGridValues(-10, 10, 5, false), (std::vector<double>{-10, -5, 0, 5}));
  EXPECT_EQ(SectionGridValues(-9, 1, 5, false), (std::vector<double>{-5, 0}));  // trunc(-1.8) = -1
  EXPECT_TRUE(SectionGridValues(0, 0, 1, true).empty());
  const std::vector<double> tenths = SectionGridValues(0, 1, 0.1, true);
  ASSERT_EQ(tenths.size(), 10u);
  // Exact equality asks for k * step rather than a running sum. Adding 0.1 ten times gives
  // 0.9999999999999999, which is still below 1 and would add an eleventh value.
  for (size_t k = 0; k < tenths.size(); ++k) EXPECT_EQ(tenths[k], double(k) * 0.1) << k;
  EXPECT_TRUE(SectionGridValues(0, 1e12, 0.1, true).empty());  // beyond any sheet: no grid
}

// ---------------------------------------------------------------------------
// The whole import into a drawing

// The strokes of a drawing in store order.
std::vector<CStroke*> Strokes(CVuxWinDoc& doc) { return doc.GetObjManage()->GetStrokeList()->Items(); }

// Gives the points of a line stroke, and an empty list for a stroke of another kind. Callers check
// the size before they index.
std::vector<CDPoint> Points(CStroke* s) {
  std::vector<CDPoint> out;
  auto* line = dynamic_cast<CLine*>(s);
  if (line)
    for (int i = 0; i < line->GetSize(); ++i) out.push_back(*line->GetPt(i));
  return out;
}

// The paper positions go through a scale and an offset, so they are compared within a tiny
// tolerance rather than exactly.
void ExpectNear(const CDPoint& a, const CDPoint& b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-9) << what;
  EXPECT_NEAR(a.y, b.y, 1e-9) << what;
}

TEST_F(TarvoFiles, OneSectionStrokeByStroke) {
  Put("p.csv", "0,105,0,0,0,0,255,0,0\n");
  Put("l.csv", "-5,101,1\n5,101,1\n0,100,2\n0,110,2\n");
  const std::string json = Json("s.json", SetJson("\"armleft\":10,\"armright\":10,", {Section("", "p.csv", "l.csv", 100, 110)}));
  CVuxWinDoc doc;
  ASSERT_NE(doc.GetActivePaper(), nullptr);
  // Fixes the sheet at 841 by 594 with its corner at zero. The positions worked out below depend
  // on these numbers and not on a new drawing's default paper.
  doc.GetActivePaper()->SetPosition(0, 0);
  doc.GetActivePaper()->SetWidth(841);
  doc.GetActivePaper()->SetHeight(594);
  // Cleared after the paper is set up, so that the modified flag checked near the end can come
  // only from the import.
  doc.SetModifiedFlag(false);
  TarvoImportReport report;
  ASSERT_EQ(ReadTarvoSectionData(doc, json.c_str(), 1, &report), 1) << report.refusal.c_str();
  EXPECT_TRUE(report.pictures.empty());

  // W = 20 + 4 = 24, H = 10 + 4 = 14; needed max(24 / 841, 14 / 594) * 1000
  // = 28.5: scale 50.  ox = (841 - 19.2 * 20) / 2 = 228.5, oy = -(594 - 16.8
  // * 20) / 2 = -129; the cell's corner (228.5, 594 - 280 - 129 = 185), and
  // a real point p lies at corner + (p - (-10, 100)) * 20.
  const auto P = [](double x, double y) { return CDPoint(228.5 + (x + 10) * 20, 185 + (y - 100) * 20); };
  const std::vector<CStroke*> s = Strokes(doc);
  // picture, two section lines, frame, 10 height lines with labels, 10
  // offset labels with 9 lines, title.
  ASSERT_EQ(s.size(), 1u + 2 + 1 + 20 + 19 + 1);
  // Each stroke carries the chosen scale itself, the labels and the title included.
  for (CStroke* st : s) EXPECT_EQ(st->GetProperty(PROP_SCALE), 50);

  auto* picture = dynamic_cast<CImageObject*>(s[0]);
  ASSERT_NE(picture, nullptr);
  ExpectNear(picture->GetLeftBottom(), P(-10, 100), "picture");
  ExpectNear(picture->GetRightTop(), P(10, 110), "picture");
  EXPECT_EQ(picture->GetProperty(PROP_LAYER), 3);
  EXPECT_EQ(picture->GetSourceWidth(), 2048);
  EXPECT_EQ(picture->GetFilePath(), CString(dir / "p.tif"));

  const CLTypeArray* types = doc.GetLTypeArray();
  // A stroke holds an index into the drawing's table of line types, so the name and the widths
  // have to be looked up there.
  const int section = s[1]->GetProperty(PROP_LTYPE);
  EXPECT_EQ(types->GetLtype(section)->GetName(), CString("SECTIONLINE"));
  EXPECT_EQ(types->GetLtype(section)->GetWidth(), 4);
  EXPECT_EQ(types->GetLtype(section)->GetLineWidth(), 0.35);
  EXPECT_EQ(s[1]->GetProperty(PROP_LAYER), 1);
  const std::vector<CDPoint> first = Points(s[1]), second = Points(s[2]);
  ASSERT_EQ(first.size(), 2u);
  ASSERT_EQ(second.size(), 2u);
  ExpectNear(first[0], P(-5, 101), "section line");
  ExpectNear(first[1], P(5, 101), "section line");
  ExpectNear(second[1], P(0, 110), "section line");

  const std::vector<CDPoint> frame = Points(s[3]);
  // Five points, because the closed frame repeats its first corner as its last.
  ASSERT_EQ(frame.size(), 5u);
  ExpectNear(frame[0], P(-10, 100), "frame");
  ExpectNear(frame[1], P(10, 100), "frame");
  ExpectNear(frame[2], P(10, 110), "frame");
  ExpectNear(frame[3], P(-10, 110), "frame");
  ExpectNear(frame[4], P(-10, 100), "frame");
  EXPECT_EQ(types->GetLtype(s[3]->GetProperty(PROP_LTYPE))->GetName(), CString("CONTINUES"));
  EXPECT_EQ(s[3]->GetProperty(PROP_LAYER), 4);

  // Heights: step 1 (target 14 / 8 = 1.75), 100 to 109.
  for (int k = 0; k < 10; ++k) {
    // Lines and labels alternate after the four strokes before them: k = 0 takes indices 4 and 5,
    // k = 9 takes 22 and 23. The offsets therefore begin at 24.
    CStroke* line = s[size_t(4 + 2 * k)];
    auto* label = dynamic_cast<CText*>(s[size_t(5 + 2 * k)]);
    const std::vector<CDPoint> pts = Points(line);
    ASSERT_EQ(pts.size(), 2u) << k;
    ExpectNear(pts[0], P(-10, 100 + k), "height line");
    ExpectNear(pts[1], P(10, 100 + k), "height line");
    EXPECT_EQ(types->GetLtype(line->GetProperty(PROP_LTYPE))->GetName(), CString("DASH"));
    ASSERT_NE(label, nullptr) << k;
    EXPECT_EQ(label->GetString(), CString(std::to_string(100 + k)));
    ExpectNear(label->GetOri(), P(-10, 100 + k), "height label");
    EXPECT_EQ(label->GetPosition(), 18);
    EXPECT_EQ(label->GetProperty(PROP_LAYER), 4);
  }
  // Offsets: step 2 (target 2.4), -10 (label only) then -8 … 8.
  size_t at = 24;
  for (int x = -10; x < 10; x += 2) {
    // The offset at -10 falls on the frame's left edge and gets a label without a line, so the
    // strokes are not in even pairs and a running index is needed. Heights differ: their first
    // line is drawn at 100, along the frame's bottom edge.
    if (x > -10) {
      const std::vector<CDPoint> pts = Points(s[at++]);
      ASSERT_EQ(pts.size(), 2u) << x;
      ExpectNear(pts[0], P(x, 100), "offset line");
      ExpectNear(pts[1], P(x, 110), "offset line");
    }
    auto* label = dynamic_cast<CText*>(s[at++]);
    ASSERT_NE(label, nullptr) << x;
    EXPECT_EQ(label->GetString(), CString(std::to_string(x)));
    ExpectNear(label->GetOri(), P(x, 100), "offset label");
    EXPECT_EQ(label->GetPosition(), 6);
  }
  auto* title = dynamic_cast<CText*>(s[at]);
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->GetString(), CString("断面図 1/50"));
  // Centred on the sheet at 841 / 2 = 420.5. The cell reaches from 185 up to 185 + 14 * 20 = 465,
  // and the title stands 20 above that, at 485.
  ExpectNear(title->GetOri(), CDPoint(420.5, 594 + 20 - 129), "title");
  EXPECT_EQ(title->GetProperty(PROP_LAYER), 5);

  // The drawing: layer export names, the scale list, modified, no undo step.
  const char* names[] = {"SECTION_LINE", "CENTER_LINE", "POINTS_PICTURE", "GRIDS", "TITLE"};
  for (int i = 1; i <= 5; ++i)
    EXPECT_EQ(doc.GetLayerActivation()->GetLayer(i)->GetExportName(), CString(names[i - 1]));
  // The import leaves the chosen scale as the one entry in the list.
  ASSERT_EQ(doc.GetScaleList()->GetSize(), 1);
  EXPECT_EQ(doc.GetScaleList()->GetCurrentScale(), 50);
  EXPECT_TRUE(doc.IsModified());
  EXPECT_FALSE(doc.CanUndo());
  // The paper point and the real value belong together: (228.5, 185) on the sheet stands for
  // offset -10 and height 100, the same pair that P is built on, so coordinates shown from this
  // origin are the section's own.
  ExpectNear(*doc.GetCoordOriginPoint(), CDPoint(228.5, 185), "origin");
  ExpectNear(*doc.GetCoordOriginValue(), CDPoint(-10, 100), "origin value");

  // What the import made saves and opens again whole.
  const std::string saved = dir / "saved.zrv";
  CString error;
  ASSERT_TRUE(doc.WriteTo(saved.c_str(), 700, error)) << error.c_str();
  CVuxWinDoc again;
  ASSERT_TRUE(again.OnOpenDocument(saved.c_str(), error)) << error.c_str();
  EXPECT_EQ(Strokes(again).size(), s.size());
}

TEST_F(TarvoFiles, CrossSectionsInColumnsWithMarksNamesAndRoadOrder) {
  std::vector<std::string> sections;
  for (int i = 0; i < 6; ++i) {
    Put("p" + std::to_string(i) + ".csv", "0,1,0,0,0,0,1,1,1\n");
    // No third field, so both points have polyline number 0 and form one line.
    Put("l" + std::to_string(i) + ".csv", "-1,1\n1,1\n");
    sections.push_back(Section("No." + std::to_string(i), "p" + std::to_string(i) + ".csv",
                               "l" + std::to_string(i) + ".csv", 0, 40, ",\"centerline_hight\":2"));
  }
  for (bool road : {false, true}) {
    // W = 120 (armleft + armright = 100), H = 48 (range 40): k = 1 gives
    // 120 / 288 = 0.42, k = 2 gives 240 / 144 = 1.67, nearer to 1.42 than
    // 0.42: 2 columns, 3 rows.
    const std::string json = Json("m.json", SetJson(std::string("\"multimode\":true,\"armleft\":50,\"armright\":50,") +
                                                        (road ? "\"road_type\":true," : ""),
                                                    sections));
    CVuxWinDoc doc;
    // The paper keeps its default size here, so the test compares positions with each other and
    // expects no exact coordinates.
    ASSERT_EQ(ReadTarvoSectionData(doc, json.c_str(), 1), 1);
    std::vector<CImageObject*> pictures;
    std::vector<CText*> texts;
    std::vector<CStroke*> marks;
    for (CStroke* st : Strokes(doc)) {
      if (auto* p = dynamic_cast<CImageObject*>(st)) pictures.push_back(p);
      // Grid labels are texts as well, but on layer 4. The layer check leaves the section names
      // and the title.
      if (auto* t = dynamic_cast<CText*>(st); t && t->GetProperty(PROP_LAYER) == 5) texts.push_back(t);
      if (st->GetProperty(PROP_LAYER) == 2) marks.push_back(st);
    }
    ASSERT_EQ(pictures.size(), 6u);
    // Two centre marks for each of the six sections.
    ASSERT_EQ(marks.size(), 12u);
    for (CStroke* m : marks) EXPECT_EQ(m->GetProperty(PROP_LTYPE), 6);
    // Six names in section order, then the title. In multi-section mode the title begins with 横断図
    // instead of 断面図, and its scale is left open because it depends on the default paper.
    ASSERT_EQ(texts.size(), 7u);
    EXPECT_EQ(texts[0]->GetString(), CString("No.0"));
    EXPECT_EQ(texts[6]->GetString().Find("横断図 1/"), 0);
    // Column by column: sections 0-2 left, 3-5 right, the same height per row.
    const auto y = [&](int i) { return pictures[size_t(i)]->GetLeftBottom().y; };
    const auto x = [&](int i) { return pictures[size_t(i)]->GetLeftBottom().x; };
    EXPECT_EQ(x(0), x(2));
    EXPECT_LT(x(0), x(3));
    EXPECT_EQ(y(0), y(3));
    // The road order turns only the rows round; the columns still fill from left to right, as
    // checked above for both runs.
    if (road) {
      EXPECT_LT(y(0), y(1));  // from the bottom up
      EXPECT_LT(y(1), y(2));
    } else {
      EXPECT_GT(y(0), y(1));  // from the top down
      EXPECT_GT(y(1), y(2));
    }
  }
}

TEST_F(TarvoFiles, ARefusedFileSaysWhyAndLeavesTheDrawingAsItWas) {
  const std::string json = Json("bad.json", "{\"dataname\":\"tarvo section data header\",\"sectioninfo\":{\"multimode\":1}}");
  CVuxWinDoc doc;
  doc.SetModifiedFlag(false);
  TestPrompter prompts;
  prompts.AnswerMessageBox(IDOK, "断面データを読み込めませんでした。\n\"multimode\" が真偽値 (true / false) ではありません。");
  // ImportTarvoSectionData shows the reason in a message box, whereas ReadTarvoSectionData, used
  // in the tests above, hands it back in a report. The scripted answer stands in for the user.
  EXPECT_EQ(ImportTarvoSectionData(doc, json.c_str()), 0);
  EXPECT_EQ(prompts.Shown().at(0).text,
            CString("断面データを読み込めませんでした。\n\"multimode\" が真偽値 (true / false) ではありません。"));
  EXPECT_TRUE(Strokes(doc).empty());
  EXPECT_FALSE(doc.IsModified());
  // The layer names are given even for a set without sections, so an empty name here shows that
  // the refusal came before any change to the drawing.
  EXPECT_EQ(doc.GetLayerActivation()->GetLayer(1)->GetExportName(), CString());
}

TEST_F(TarvoFiles, APictureThatCannotBeWrittenIsToldOnceAndTheSectionStillLaidOut) {
  Put("p.csv", "0,1,0,0,0,0,1,1,1\n");
  Put("l.csv", "0,0\n0,1\n");
  std::filesystem::create_directory(dir / "p.tif");  // the picture's name is taken by a folder
  // Both sections use the same files, so the same picture fails twice in one import.
  const std::string json =
      Json("s.json", SetJson("\"armleft\":5,\"armright\":5,", {Section("", "p.csv", "l.csv", 0, 10), Section("", "p.csv", "l.csv", 0, 10)}));
  CVuxWinDoc doc;
  TestPrompter prompts;
  prompts.AnswerMessageBox(IDOK, "断面の画像ファイルを書き込めませんでした。");
  EXPECT_EQ(ImportTarvoSectionData(doc, json.c_str()), 1);
  // The message is a heading followed by one line for each failed picture. Two newlines mean the
  // heading and two paths, all in a single box.
  const CString text = prompts.Shown().at(0).text;
  EXPECT_EQ(text.Find("断面の画像ファイルを書き込めませんでした。\n"), 0);
  // Both sections name the same picture: two lines.
  EXPECT_EQ(std::count(text.str().begin(), text.str().end(), '\n'), 2) << text.c_str();
  EXPECT_NE(text.Find((dir / "p.tif").c_str()), -1);
  // A frame is recognised by its five points on layer 4; the grid lines on that layer have two.
  // Two frames show that the layout went on after the failed pictures.
  int frames = 0;
  for (CStroke* st : Strokes(doc))
    if (st->GetProperty(PROP_LAYER) == 4 && Points(st).size() == 5) ++frames;
  EXPECT_EQ(frames, 2);
}

TEST_F(TarvoFiles, ASetWithoutSectionsOnlyNamesLayersAndLineTypes) {
  const std::string json = Json("e.json", SetJson("", {}));
  CVuxWinDoc doc;
  // Counted before the import, since a new drawing may bring line types of its own and just the
  // growth matters.
  const int types = doc.GetLTypeArray()->GetSize();
  // A set with no sections counts as success, unlike a refused file, which returns 0 from the
  // import.
  ASSERT_EQ(ReadTarvoSectionData(doc, json.c_str(), 1), 1);
  EXPECT_TRUE(Strokes(doc).empty());
  EXPECT_EQ(doc.GetLayerActivation()->GetLayer(5)->GetExportName(), CString("TITLE"));
  EXPECT_EQ(doc.GetLTypeArray()->GetSize(), types + 3);
}

TEST(TarvoRegistration, TheImportItemReadsJson) {
  const ExchangeRegistration* r = FindExchange("tarvo");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->importDialog.itemId, 32987u);
  // The file dialog's filter format: a description and its pattern in turn, parted by bars, with
  // two bars at the end.
  EXPECT_STREQ(r->importDialog.filter, "JSON ﾌｧｲﾙ(*.json)|*.json|全てのﾌｧｲﾙ(*.*)|*.*||");
  EXPECT_STREQ(r->importDialog.defaultExt, "json");
  EXPECT_STREQ(r->importDialog.initialName, "*.json");
}

}  // namespace
