// Line types: archive entries byte for byte by version, the reading rules of
// old versions, the built-in table, lookups, list-file names and profile strings.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "interfaces/vuxsub2/base/linetype.h"
#include "interfaces/win/archive.h"
#include "interfaces/win/dc.h"

namespace {

std::string Hex(const std::string& bytes) {
  static const char* d = "0123456789ABCDEF";
  std::string s;
  // The unsigned type keeps bytes from 0x80 up from giving a negative index into the digits.
  for (unsigned char c : bytes) {
    s += d[c >> 4];
    s += d[c & 15];
  }
  return s;
}

std::string Unhex(const std::string& hex) {
  std::string out;
  std::string h;
  // Spaces are dropped first so that the expected bytes can be written in groups; the rest is read
  // in pairs, and an odd last digit would be ignored.
  for (char c : hex)
    if (c != ' ') h += c;
  for (size_t i = 0; i + 1 < h.size(); i += 2) out += char(std::stoi(h.substr(i, 2), nullptr, 16));
  return out;
}

std::string Store(CLTypeArray& t, int version) {
  CArchive ar;
  // The version has to be set before Serialize, which picks the entry layout by it.
  ar.SetVersion(version);
  t.Serialize(ar);
  return ar.GetBuffer();
}

// "直線" in CP932 with its length prefix.
const std::string kName = "04 92BC90FC";
// 0.35 as a little-endian double.
const std::string kLw = "666666666666D63F";
// 128 hex digits are 64 bytes, the eight segment lengths as doubles of 0.
const std::string kZeros64(128, '0');

struct GoldenCase {
  int version;
  std::string entry;  // hex of the one entry after the count
};

class LineTypeGolden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(LineTypeGolden, EntryBytesFollowTheVersion) {
  const GoldenCase c = GetParam();
  CLTypeArray t;
  const double seg[8] = {};
  t.Add(new CLineType2("直線", 0, 3, 0.35, 0x000000, 0xFFFFFF, 0, seg, 0));
  // The entry follows a 32-bit little-endian count of 1. Passing the expected text through Unhex
  // and Hex removes its spaces, so both sides compare, and print on failure, as plain hex.
  EXPECT_EQ(Hex(Store(t, c.version)), Hex(Unhex("01000000 " + c.entry)));
}

// With this 5-byte name an entry takes 97 bytes at 700 and 304, 93 at 150 (no dark colour) and 17
// at 104. The version number names each test, as in v304.
INSTANTIATE_TEST_SUITE_P(
    Versions, LineTypeGolden,
    ::testing::Values(
        // name, kind, width, light, dark, line width, count, 8 segments
        GoldenCase{700, kName + "00000000 03000000 00000000 FFFFFF00 " + kLw + " 00000000" + kZeros64},
        GoldenCase{304, kName + "00000000 03000000 00000000 FFFFFF00 " + kLw + " 00000000" + kZeros64},
        // below 300: width / 3, no dark colour
        GoldenCase{150, kName + "00000000 01000000 00000000 " + kLw + " 00000000" + kZeros64},
        // below 113: no line width and no segments
        GoldenCase{104, kName + "00000000 01000000 00000000"}),
    [](const auto& info) { return "v" + std::to_string(info.param.version); });

TEST(LineTypeArchive, OldFilesDeriveDarkColoursAndDefaultSegments) {
  struct Case {
    COLORREF light, dark;
  };
  const Case cases[] = {{0x000000, 0xFFFFFF}, {0xFF0000, 0xFFFF00}, {0x008000, 0x00FF00}, {0x0000FF, 0x0000FF}};
  for (int version : {104, 150}) {
    CLTypeArray src;
    // The dark colour 0x123456 is a marker: these versions do not store it, so it must not come
    // back. The reader derives one from the light colour, such as 0x00FF00 from 0x008000, while
    // 0x0000FF stays as it is.
    for (const Case& c : cases) src.Add(new CLineType2("破線", 1, 3, c.light, 0x123456, 0));
    const std::string bytes = Store(src, version);
    CArchive in(bytes);
    in.SetVersion(version);
    CLTypeArray t;
    t.Serialize(in);
    ASSERT_EQ(t.GetSize(), 4);
    EXPECT_TRUE(in.AtEnd());
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(t.GetLtype(i)->GetColor2(), cases[i].dark) << version;
      // Width 3 was stored as 3 / 3 = 1.
      EXPECT_EQ(t.GetLtype(i)->GetWidth(), 1);  // taken as read, not multiplied back
      // No segments were given, yet a line type of kind 1 ends up with two.
      EXPECT_EQ(t.GetLtype(i)->GetSegCount(), 2);
    }
  }
}

TEST(LineTypeArchive, ExtremeWidthValuesOfOldFilesAreTakenAsReadWithoutOverflow) {
  // Below version 113 the printed width comes from the width class (value - 1).
  for (int32_t width : {INT32_MIN, -1, 0, 1, 6, INT32_MAX}) {
    SCOPED_TRACE(width);
    CArchive out;
    // The entry is written by hand in the version 104 layout (count, name, kind, width, light
    // colour), because storing through the table would divide the width by 3 and never produce
    // these extremes.
    out << int32_t(1) << CString("x") << int32_t(0) << width << uint32_t(0);
    CArchive in(out.GetBuffer());
    in.SetVersion(104);
    CLTypeArray t;
    t.Serialize(in);
    ASSERT_EQ(t.GetSize(), 1);
    EXPECT_EQ(t.GetLtype(0)->GetWidth(), width);
    // The class is width - 1 but not below 0: 6 gives 5, while 1, 0 and negative widths give 0.
    // Testing before subtracting matters for INT32_MIN, where width - 1 would overflow.
    EXPECT_EQ(t.GetLtype(0)->GetLineWidth(), CLineType2::GetLogWidth(width <= 1 ? 0 : width - 1));
  }
}

TEST(LineTypeArchive, ThinWidthsBecomeZeroBelow300AndRoundTripFrom300) {
  CLTypeArray src;
  src.Add(new CLineType2("a", 0, 1, 0, 0xFFFFFF, 0));
  src.Add(new CLineType2("b", 0, 2, 0, 0xFFFFFF, 0));
  for (int version : {150, 104}) {
    const std::string bytes = Store(src, version);
    CArchive in(bytes);
    in.SetVersion(version);
    CLTypeArray t;
    t.Serialize(in);
    // Integer division loses both widths: 1 / 3 and 2 / 3 are 0, and reading does not restore
    // them.
    EXPECT_EQ(t.GetLtype(0)->GetWidth(), 0);
    EXPECT_EQ(t.GetLtype(1)->GetWidth(), 0);
  }
  double seg[8] = {2.5, 1.0, 0.5, 1.0, 0, 0, 0, 0};
  // Added only now, since its dark colour is among the things the versions above cannot store.
  // From 304 on every entry must come back equal, this one with four of its eight segments in use.
  src.Add(new CLineType2("鎖線 α", 3, 4, 0.7, RGB(1, 2, 3), RGB(4, 5, 6), 4, seg, 0));
  for (int version : {700, 600, 304}) {
    const std::string bytes = Store(src, version);
    CArchive in(bytes);
    in.SetVersion(version);
    CLTypeArray t;
    t.Serialize(in);
    ASSERT_EQ(t.GetSize(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(*t.GetLtype(i) == *src.GetLtype(i)) << i;
  }
}

TEST(LineTypeArchive, EmptyCountKeepsTableAndDamageChangesNothing) {
  CLTypeArray t;
  t.SetBuiltIn();
  {
    const std::string zero = Unhex("00000000");
    CArchive in(zero);
    t.Serialize(in);
    // A count of 0 is no error and does not empty the table: the nine built-in types stay.
    EXPECT_EQ(t.GetSize(), 9);
  }
  CLTypeArray src;
  src.Add(new CLineType2("x", 0, 1, 0, 0, 0));
  src.Add(new CLineType2("y", 0, 1, 0, 0, 0));
  const std::string bytes = Store(src, 700);
  // Cuts start at 4, just after the count, so the reader expects two entries each time. Later cuts
  // fall inside the second entry, when the first has been read whole; even then none of it may
  // reach the table.
  for (size_t cut = 4; cut < bytes.size(); ++cut) {
    CArchive in(std::string_view(bytes).substr(0, cut));
    in.SetVersion(700);
    EXPECT_THROW(t.Serialize(in), CArchiveException) << cut;
    EXPECT_EQ(t.GetSize(), 9);
  }
  // A huge count is refused before anything is allocated.
  const std::string huge = Unhex("FFFFFF7F");
  CArchive in(huge);
  // The four bytes are the little-endian count 0x7FFFFFFF, with no entry behind them.
  EXPECT_THROW(t.Serialize(in), CArchiveException);
  EXPECT_EQ(t.GetSize(), 9);
}

TEST(LineTypeTable, BuiltInNineAndLookups) {
  CLTypeArray t;
  t.SetBuiltIn();
  ASSERT_EQ(t.GetSize(), 9);
  EXPECT_EQ(t.GetLtype(0)->GetName(), "直線");
  EXPECT_EQ(t.GetLtype(0)->GetWidth(), 3);
  EXPECT_EQ(t.GetLtype(1)->GetColor(), 0x008000u);
  EXPECT_EQ(t.GetLtype(6)->GetName(), "1点鎖線");
  EXPECT_EQ(t.GetLtype(6)->GetKind(), 3);
  EXPECT_EQ(t.GetLtype(9), nullptr);
  EXPECT_EQ(t.GetLtype(-1), nullptr);

  // Colours and widths decide, the name does not (0, 1, 1).
  CLineType2 probe("other name", 0, 1, 0xFF0000, 0xFFFF00, 0);
  // The three flags choose whether name, colours and width take part. Without the name the probe
  // matches row 2; with it, nothing matches and the result is -1.
  EXPECT_EQ(t.SerchIndex(&probe, 0, 1, 1), 2);
  EXPECT_EQ(t.SerchIndex(&probe, 1, 1, 1), -1);
  EXPECT_EQ(t.find_samecolor_linetype(0x000000, 0), 0);
  EXPECT_EQ(t.find_samecolor_linetype(0x123456, 0), -1);

  const int i = t.RegistLineType("solid_FF", RGB(255, 0, 0), 0.13);
  // A new type is appended, so after rows 0 to 8 it gets index 9.
  EXPECT_EQ(i, 9);
  EXPECT_EQ(t.find_same_linetype("", RGB(255, 0, 0), 0.13), 9);
  const double dash[2] = {3.0, 1.5}, gap[2] = {1.0, 1.0};
  // Dashes and gaps are interleaved into segments: 3.0, 1.0, 1.5, 1.0. That makes four, with the
  // second dash at index 2. The pattern is part of the match, so looking up the same colour and
  // width without dashes finds nothing.
  const int j = t.RegistLineType("dash", RGB(0, 0, 255), 0.35, 2, dash, gap);
  EXPECT_EQ(t.GetLtype(j)->GetSegCount(), 4);
  EXPECT_EQ(t.GetLtype(j)->GetSegment(2), 1.5);
  EXPECT_EQ(t.find_same_linetype("", RGB(0, 0, 255), 0.35, 2, dash, gap), j);
  EXPECT_EQ(t.find_same_linetype("", RGB(0, 0, 255), 0.35), -1);

  std::unique_ptr<CLTypeArray> copy(t.Copy());
  ASSERT_EQ(copy->GetSize(), t.GetSize());
  // The copy is deep: its entries are different objects with equal contents, the dashed type at
  // index 10 included.
  EXPECT_NE(copy->GetLtype(0), t.GetLtype(0));
  EXPECT_TRUE(*copy->GetLtype(10) == *t.GetLtype(10));
  t.SetSequentialID();
  EXPECT_EQ(t.GetLtype(7)->GetID(), 7);
  t.InitLType();
  EXPECT_EQ(t.GetSize(), 0);
  // Emptying the table also leaves no current line type, shown by -1.
  EXPECT_EQ(t.GetCurrent(), -1);
}

TEST(LineTypeText, NamesAndProfileStringsRoundTrip) {
  // The encoded name has no space and is not empty, so it can stand as one word among
  // space-separated fields. Names that contain a percent sign, even one spelled %20, must come
  // back unchanged rather than be taken for an escape.
  for (const char* name : {"直線", "two words", "100%", "", "tab\there", "%20"}) {
    CString s = name;
    CLineType::NameCnv(s, 0);
    EXPECT_EQ(s.Find(' '), -1) << name;
    EXPECT_FALSE(s.IsEmpty());
    CLineType::NameCnv(s, 1);
    EXPECT_EQ(s, name);
  }
  double seg[8] = {6.0, 1.0, 0.5, 1.0, 0.5, 1.0, 0, 0};
  CLineType2 lt("2点 鎖線", 4, 2, 0.25, RGB(10, 20, 30), RGB(40, 50, 60), 6, seg, 0);
  // The string carries all the fields that equality looks at, even with a space in the name and
  // six segments.
  CLineType2 back(lt.MakeProfileString());
  EXPECT_TRUE(back == lt) << lt.MakeProfileString().c_str();
  CLineType2 junk(CString("not a line type"));
  // Text that does not parse gives kind 0 instead of an exception.
  EXPECT_EQ(junk.GetKind(), 0);
}

TEST(LineTypePens, ScreenReversedAndPrintPens) {
  CLineType2 lt("破線", 1, 3, 0.5, RGB(255, 0, 0), RGB(0, 255, 255), 0, nullptr, 0);
  // Kind 1 gives a dashed pen with the screen width and the light colour; the reversed pen takes
  // the dark colour.
  CPen* p = lt.GetPen();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->GetStyle(), PS_DASH);
  EXPECT_EQ(p->GetWidth(), 3);
  EXPECT_EQ(p->GetColor(), RGB(255, 0, 0));
  EXPECT_EQ(lt.GetRevPen()->GetColor(), RGB(0, 255, 255));
  lt.CreatePenDirect(1);
  // The pen is fetched again after each change, because the earlier pointer may belong to a pen
  // that has been replaced.
  EXPECT_EQ(lt.GetPen()->GetWidth(), 5);  // 0.5 mm in 0.1 mm units
  lt.SetColor(RGB(0, 0, 255));
  EXPECT_EQ(lt.GetPen()->GetColor(), RGB(0, 0, 255));
}

TEST(LineTypeDxf, ColoursMapToTheNearestPaletteEntry) {
  // Black and white share entry 7. Other colours need not match exactly: (250, 250, 5) goes to 2,
  // the entry for yellow.
  EXPECT_EQ(CLineType::GetRGBToDxf(RGB(0, 0, 0)), 7);
  EXPECT_EQ(CLineType::GetRGBToDxf(RGB(255, 255, 255)), 7);
  EXPECT_EQ(CLineType::GetRGBToDxf(RGB(255, 0, 0)), 1);
  EXPECT_EQ(CLineType::GetRGBToDxf(RGB(250, 250, 5)), 2);
  EXPECT_EQ(CLineType::GetRGBToDxf(RGB(0, 0, 255)), 5);
  EXPECT_EQ(CLineType::GetRGBToDxf(RGB(128, 128, 128)), 8);
  for (int i = 1; i < 256; ++i) {
    const COLORREF c = CLineType::GetDxfToRGB(i);
    const int back = CLineType::GetRGBToDxf(c);
    // Colours are compared, not indices, since entries of equal colour may map back to a different
    // index than the one started from.
    EXPECT_EQ(CLineType::GetDxfToRGB(back), c) << i;
  }
}

}  // namespace
