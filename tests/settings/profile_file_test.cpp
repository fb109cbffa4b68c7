/*
 * Checks the profile file, a text file in CP932 with one numbered key a line, and the table that
 * binds each key to a variable of the program. Load writes through the bindings into those
 * variables and Save reads them back out, so the tests set or inspect the variables themselves or
 * go through Find and the typed getters. As the variables are shared by the whole process, the
 * file tests reset them before and after each run. The expected bytes come from a golden file,
 * which the profile shipped with the program must also match.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>
#include <variant>
#include <vector>

#include "settings/printer_defaults.h"
#include "settings/profile_file.h"
#include "settings/profile_values.h"
#include "interfaces/vuxsub2/strokes/pointmark.h"
#include "interfaces/vuxsub2/strokes/size.h"
#include "interfaces/win/profile_binding.h"
#include "settings_test_util.h"
#include "slope/area/com100.h"
#include "slope/area/com130setting.h"
#include "slope/frames/com103.h"
#include "slope/frames/com107.h"

namespace {

using Value = std::variant<int, double, std::string>;

// Reads a key's variable through its binding. Short comes back widened to int, and an unbound key
// gives a text that matches no expected value instead of a crash.
Value Current(int key) {
  const profile::Binding* b = profile::Find(key);
  if (!b) return std::string("<unbound>");
  switch (b->spec.type) {
    case profile::ValueType::Int:
    case profile::ValueType::Short: return profile::GetInt(*b);
    case profile::ValueType::Double: return profile::GetDouble(*b);
    case profile::ValueType::Text: return profile::GetText(*b).str();
  }
  return 0;
}

// Turns a value into text so that an int row can be compared with whatever type the key holds. The
// stream prints six significant digits, so 1189.5 is exact, but doubles that differ later look
// equal.
std::string Show(const Value& v) {
  std::ostringstream s;
  std::visit([&](const auto& x) { s << x; }, v);
  return s.str();
}

class ProfileFileTest : public ::testing::Test {
 protected:
  // Starting from the initial values makes results such as 10 for key 24 mean that the line was
  // not taken over.
  void SetUp() override { profile::ResetToInitialValues(); }
  void TearDown() override { profile::ResetToInitialValues(); }

  // Loads `text` (UTF-8 lines, written as CP932) from a file.
  void LoadText(const std::string& text) {
    WriteCp932(dir / "p.prf", text);
    CProfileFile f;
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(f.Load(CString(dir / "p.prf")));
  }
  TempDir dir;
};

// The order of the lines in the file, which is not the order of the numbers: 27 stands between 15
// and 16, and 173 is last. The bindings must list exactly these keys in this order.
const std::vector<int> kWriteOrder = {
    10,  11,  12,  13,  14,  15,  27,  16,  17,  18,  19,  20,  21,  22,  23,  24,  25,  26,  28,  29,  30,
    45,  46,  47,  52,  53,  54,  55,  56,  57,  58,  59,  60,  61,  62,  63,  64,  65,  66,  67,  68,  69,
    70,  71,  72,  73,  74,  75,  162, 136, 137, 138, 163, 139, 140, 141, 164, 142, 143, 144, 165, 145, 146,
    147, 105, 106, 107, 104, 103, 108, 109, 110, 111, 112, 113, 114, 135, 115, 116, 117, 118, 119, 120, 121,
    122, 149, 150, 151, 152, 153, 154, 155, 156, 157, 158, 159, 160, 161, 123, 124, 148, 176, 125, 126, 166,
    167, 168, 127, 128, 129, 130, 131, 174, 175, 177, 132, 133, 134, 169, 170, 171, 172, 173};

TEST(ProfileBindingTest, EveryKeyIsBoundOnceInTheFixedOrder) {
  // The list of problems lasts as long as the process. Entries of the owner "test" come from the
  // refusal test below and are let through, so the two tests may run in either order.
  for (const std::string& p : profile::Problems())
    EXPECT_EQ(p.rfind("test:", 0), 0u) << p;  // only the refusals the tests provoke
  std::vector<int> keys;
  for (const profile::Binding& b : profile::Bindings()) keys.push_back(b.spec.key);
  EXPECT_EQ(keys, kWriteOrder);
}

TEST(ProfileBindingTest, KeysBindTheOwnersVariables) {
  struct Case {
    int key;
    const void* var;
    profile::ValueType type;
  } cases[] = {
      {24, &AppProfileValues().nUndoDepth, profile::ValueType::Int},
      {16, &AppPrinterDefaults().dmOrientation, profile::ValueType::Short},
      {59, &CSizeObj::defTextFont, profile::ValueType::Text},
      {47, &CMarkPoint::defMarkAngleArrow, profile::ValueType::Double},
      {103, &CCom100::Settings().defZuTextH, profile::ValueType::Double},
      {145, &CCom100::Settings().defMarume[3], profile::ValueType::Int},
      {165, &CCom100::Settings().def5Tan[3], profile::ValueType::Int},
      {130, &CCom103::Settings().cFONT, profile::ValueType::Text},
      {132, &CCom107::cPathName(), profile::ValueType::Text},
      {173, &CCom130Setting::ProfileStrings().profstr_buhinSize, profile::ValueType::Text},
  };
  for (const Case& c : cases) {
    const profile::Binding* b = profile::Find(c.key);
    ASSERT_NE(b, nullptr) << c.key;
    // Compares addresses, not values: a binding to a copy with the same content would pass a value
    // check, yet Load would then never reach the owner's variable.
    EXPECT_EQ(profile::Address(b->spec), c.var) << c.key;
    EXPECT_EQ(b->spec.type, c.type) << c.key;
  }
}

// A registration is refused for either of two clashes: a key already bound, or a free key at a
// place in the order that is already used. Each adds one problem, and the first owner keeps its
// binding.
TEST(ProfileBindingTest, ClashingRegistrationsAreRefused) {
  // Static, so its address stays valid after the test whatever the registry does with it.
  static int spare = 0;
  size_t before = profile::Problems().size();
  profile::Register("test", {profile::IntKey(24, &spare, 9000)});  // key taken
  profile::Register("test", {profile::IntKey(990, &spare, 1)});    // line taken
  EXPECT_EQ(profile::Problems().size(), before + 2);
  EXPECT_EQ(profile::Find(24)->spec.address, &AppProfileValues().nUndoDepth);
  EXPECT_EQ(profile::Find(990), nullptr);
}

// One line (or a few) of a file and the value of one key afterwards.
struct ParseCase {
  // Becomes part of the test's name, so it must be unique in the table and made of letters, digits
  // or underscores only.
  const char* name;
  const char* text;
  int key;
  Value expected;
};

// Takes the resets from ProfileFileTest, so each row starts from the initial values and rows
// cannot influence each other.
class ProfileParseTest : public ProfileFileTest, public ::testing::WithParamInterface<ParseCase> {};

TEST_P(ProfileParseTest, Reads) {
  const ParseCase& c = GetParam();
  LoadText(c.text);
  EXPECT_EQ(Show(Current(c.key)), Show(c.expected)) << c.text;
}

// The key fills the first three columns, one separator follows, and the rest is the value; so
// "130", three blanks and a name keep two blanks. In "24 5" the 5 falls on the separator, the
// value is empty, and key 24 ends at 10, neither 3 nor 5. An empty value sets an int to a constant
// of its key (50 for key 25, whose initial value is 200) but leaves doubles and texts alone.
// Shorts keep the low 16 bits: 65545 - 65536 = 9, and 40000 - 65536 = -25536.
const ParseCase kParseCases[] = {
    {"EmptyValueSetsKeyConstant", " 25 \r\n", 25, 50},
    {"MissingKeyKeepsInitial", " 24 12\r\n", 25, 200},
    {"EmptyFileKeepsInitial", "", 25, 200},
    {"TextKeepsLeadingBlanks", "130   ＭＳ 明朝\r\n", 130, std::string("  ＭＳ 明朝")},
    {"ShortKeepsLow16Bits", " 17 65545\r\n", 17, 9},
    {"ShortWrapsToNegative", " 16 40000\r\n", 16, -25536},
    {"ShortZero", " 18 0\r\n", 18, 0},
    {"DuplicateLastWins", " 24 7\r\n 24 12\r\n", 24, 12},
    {"NonNumericKeySkipped", "xyz 1\r\n", 24, 10},
    {"NonNumericValueGivesInitial", " 24 3\r\n 24 abc\r\n", 24, 10},
    {"KeyNotRightAligned", " 24 3\r\n24 5\r\n", 24, 10},
    {"LeadingNumberOfValue", " 24 12abc\r\n", 24, 12},
    {"LfLineBreaks", " 24 7\n 26 9\n", 26, 9},
    {"NegativeIntervalGivesInitial", " 29 -5\r\n", 29, 10},
    {"ZeroIntervalGivesInitial", " 29 0\r\n", 29, 10},
    {"ZeroUndoDepthGivesInitial", " 24 0\r\n", 24, 10},
    {"ZeroLocusPointsGivesInitial", " 26 0\r\n", 26, 5},
    {"PaperSizeOutsideTable", " 10 14\r\n", 10, 1},
    {"PaperSizeLastRow", " 10 13\r\n", 10, 13},
    {"IntOverflowGivesInitial", " 24 99999999999\r\n", 24, 10},
    {"DoubleRead", " 11 1189.5\r\n", 11, 1189.5},
    {"DoubleLeadingNumber", " 13 12.5mm\r\n", 13, 12.5},
    {"DoubleEmptyKeeps", " 11 500\r\n 11 \r\n", 11, 500.0},
    {"DoubleNonNumericGivesInitial", " 11 500\r\n 11 abc\r\n", 11, 841.0},
    {"DoubleNanGivesInitial", " 12 nan\r\n", 12, 594.0},
    {"DoubleHugeGivesInitial", " 12 1e400\r\n", 12, 594.0},
    {"DoubleZeroWidthGivesInitial", " 11 0\r\n", 11, 841.0},
    {"SlopeDouble", "103 4.25\r\n", 103, 4.25},
    {"SlopeArrayElement", "146 5\r\n", 146, 5},
    {"SlopeNegative", "131 -1\r\n", 131, -1},
    {"BalloonDecimalsRead", "126 10\r\n", 126, 10},
    {"NegativeBalloonDecimalsGiveInitial", "126 -1\r\n", 126, 2},
    {"TooManyBalloonDecimalsGiveInitial", "166 11\r\n", 166, 2},
    {"TextEmptyKeeps", "133 \r\n", 133, std::string("部品\\")},
    {"TextJapanese", "169 5\r\n123 ＭＳ 明朝\r\n", 123, std::string("ＭＳ 明朝")},
    {"UnknownKeySkipped", "999 1\r\n 99 1\r\n", 24, 10},
};

INSTANTIATE_TEST_SUITE_P(Lines, ProfileParseTest, ::testing::ValuesIn(kParseCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProfileFileTest, MissingFileChangesNothing) {
  // 33 is not the initial value, so a Load that reset the variables before failing would be
  // caught.
  AppProfileValues().nUndoDepth = 33;
  CProfileFile f;
  EXPECT_FALSE(f.Load(CString(dir / "none.prf")));
  // The path is stored even though Load failed; the tests that save a new file rely on this.
  EXPECT_EQ(f.GetPath(), CString(dir / "none.prf"));
  EXPECT_EQ(AppProfileValues().nUndoDepth, 33);
}

TEST_F(ProfileFileTest, ShippedDefaultIsReadWhenTheUserHasNone) {
  WriteCp932(dir / "shipped.prf", " 24 20\r\n");
  CProfileFile f;
  // The second path is only a fallback for reading: the values come from the shipped file, but the
  // stored path stays the user's.
  EXPECT_TRUE(f.Load(CString(dir / "user/_VuxProfl.prf"), CString(dir / "shipped.prf")));
  EXPECT_EQ(AppProfileValues().nUndoDepth, 20);
  EXPECT_EQ(f.GetPath(), CString(dir / "user/_VuxProfl.prf"));  // saving goes to the user's file

  // The test never makes the folder "user", so Save has to make it. From then on the user's file
  // exists and wins: the shipped file now says 30, but 20 is loaded.
  ASSERT_TRUE(f.Save());
  WriteCp932(dir / "shipped.prf", " 24 30\r\n");
  EXPECT_TRUE(f.Load(CString(dir / "user/_VuxProfl.prf"), CString(dir / "shipped.prf")));
  EXPECT_EQ(AppProfileValues().nUndoDepth, 20);

  CProfileFile none;
  EXPECT_FALSE(none.Load(CString(dir / "no/_VuxProfl.prf"), CString(dir / "no/shipped.prf")));
  EXPECT_EQ(none.GetPath(), CString(dir / "no/_VuxProfl.prf"));
}

TEST_F(ProfileFileTest, InitialValuesGiveTheGoldenFile) {
  CProfileFile f;
  f.Load(CString(dir / "out.prf"));  // no file: the path only
  ASSERT_TRUE(f.Save()) << f.GetLastError().c_str();
  std::string golden = ReadBytes(ZOREK5_TESTDATA_DIR "/initial_values.prf");
  // An empty golden file would make the comparison below worthless, so the test stops here.
  ASSERT_FALSE(golden.empty());
  // Compared byte by byte, which also fixes the order of the keys, the padding, the line ends and
  // the encoding.
  EXPECT_EQ(ReadBytes(dir / "out.prf"), golden);
  // The default shipped with the program holds the same values.
  EXPECT_EQ(ReadBytes(ZOREK5_SOURCE_DIR "/data/_VuxProfl.prf"), golden);
}

TEST_F(ProfileFileTest, GoldenFileReadsBackToTheInitialValues) {
  // One double, one text and one int are spoilt first, so that the initial values found afterwards
  // must have come from the file.
  AppProfileValues().dPaperWidth = 1.0;
  CCom100::Settings().defFont = "x";
  CCom103::Settings().nFONTSET = 7;
  CProfileFile f;
  ASSERT_TRUE(f.Load(CString(ZOREK5_TESTDATA_DIR "/initial_values.prf")));
  EXPECT_EQ(AppProfileValues().dPaperWidth, 841.0);
  EXPECT_EQ(CCom100::Settings().defFont, CString("ＭＳ ゴシック"));
  EXPECT_EQ(CCom103::Settings().nFONTSET, -1);
}

TEST_F(ProfileFileTest, RandomValuesRoundTrip) {
  // The seed is fixed, so a failing round can be repeated.
  std::mt19937 rng(20261217);
  const char* texts[] = {"a", "  ＭＳ 明朝", "C:\\部品\\", "1,2,3, 4", "ｶﾅ ﾃｷｽﾄ", "－～", "レイヤ基本線種"};
  for (int round = 0; round < 5; ++round) {
    std::vector<std::pair<int, Value>> expected;
    for (const profile::Binding& b : profile::Bindings()) {
      const profile::KeySpec& s = b.spec;
      // Values stay within a key's limits where it has them, since Load replaces a value outside
      // them with the initial one and the round trip would fail for no real reason.
      double lo = s.hasMin ? s.minValue : -100000, hi = s.hasMax ? s.maxValue : 100000;
      switch (s.type) {
        case profile::ValueType::Int:
          // Rounding inwards keeps the int within fractional limits: a lower limit of 0.5 would
          // give 1, not 0.
          profile::SetInt(b, std::uniform_int_distribution<int>(int(std::ceil(lo)), int(std::floor(hi)))(rng));
          break;
        case profile::ValueType::Short:
          profile::SetInt(b, std::uniform_int_distribution<int>(-32768, 32767)(rng));
          break;
        case profile::ValueType::Double: {
          double v = std::uniform_real_distribution<double>(lo, std::min(hi, 100000.0))(rng);
          // Cut to six decimals, as in 1.23456789 to 1.234568, so that the file need not carry
          // more digits than that.
          profile::SetDouble(b, std::round(v * 1e6) / 1e6);
          break;
        }
        case profile::ValueType::Text:
          profile::SetText(b, texts[std::uniform_int_distribution<size_t>(0, std::size(texts) - 1)(rng)]);
          break;
      }
      // The expected value is read back from the variable after setting it, so it is what Save
      // will see.
      expected.emplace_back(s.key, Current(s.key));
    }
    const CString path(dir / ("rt" + std::to_string(round) + ".prf"));
    CProfileFile f;
    f.Load(path);  // no file yet: stores the path
    ASSERT_TRUE(f.Save()) << f.GetLastError().c_str();
    // Without this reset the old values would still be in place, and a Load that did nothing would
    // pass.
    profile::ResetToInitialValues();
    ASSERT_TRUE(f.Load(path));
    for (const auto& [key, value] : expected) {
      Value now = Current(key);
      // Doubles are compared as numbers because Show keeps six significant digits: 12345.678901
      // would print as 12345.7 and hide a loss.
      if (std::holds_alternative<double>(value))
        EXPECT_NEAR(std::get<double>(now), std::get<double>(value), 1e-9) << key;
      else
        EXPECT_EQ(Show(now), Show(value)) << key;
    }
  }
}

TEST_F(ProfileFileTest, FailedSaveIsReportedAndLeavesNothingBehind) {
  // The target is a folder: the temporary file is written and cannot be
  // renamed over it.
  std::filesystem::create_directory(dir / "taken.prf");
  CProfileFile f;
  f.Load(CString(dir / "taken.prf"));
  EXPECT_FALSE(f.Save());
  EXPECT_NE(f.GetLastError().Find("taken.prf"), -1);
  // Counts what is in the folder after the failed save. The one entry allowed is the folder
  // taken.prf itself; a temporary file left over would make it two.
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
    (void)e;
    ++entries;
  }
  EXPECT_EQ(entries, 1);  // no temporary file left

  // A folder that cannot be made.
  WriteBytes(dir / "plain", "x");
  CProfileFile g;
  // "plain" is an ordinary file, so no folder can be made beneath it and Save must fail before
  // there is a place to write to.
  g.Load(CString(dir / "plain/sub/_VuxProfl.prf"));
  EXPECT_FALSE(g.Save());
  EXPECT_FALSE(g.GetLastError().IsEmpty());
}

TEST_F(ProfileFileTest, SaveReplacesTheOldFileWhole) {
  // The old content is a long run of one letter. Writing over its start without cutting the rest
  // would leave a tail of x and break the comparison.
  WriteBytes(dir / "p.prf", std::string(100000, 'x'));
  CProfileFile f;
  f.Load(CString(dir / "p.prf"));
  ASSERT_TRUE(f.Save());
  EXPECT_EQ(ReadBytes(dir / "p.prf"), ReadBytes(ZOREK5_TESTDATA_DIR "/initial_values.prf"));
}

TEST_F(ProfileFileTest, TextWithoutCp932FormIsWrittenEmptyAndReported) {
  // The last character has no form in CP932. Save then returns false although it does write the
  // file, so false does not always mean that the old file is still there.
  AppProfileValues().strHatchFolder = "ハッチ😀";
  CProfileFile f;
  f.Load(CString(dir / "p.prf"));
  EXPECT_FALSE(f.Save());
  EXPECT_NE(f.GetLastError().Find("134"), -1);
  std::string bytes = ReadBytes(dir / "p.prf");
  // Key 134 keeps its line, with the blank and nothing after it. On loading, an empty text leaves
  // the variable as it is.
  EXPECT_NE(bytes.find("\r\n134 \r\n"), std::string::npos);
  // Key 173 is the last in the order, so finding it shows that writing went on to the end.
  EXPECT_NE(bytes.find("\r\n173 "), std::string::npos);  // the rest is written
}

TEST_F(ProfileFileTest, PrinterDefaultsRoundTrip) {
  PrinterPageValues page{2, 9, 0, 0};
  // The page is the source here: its 9 is what dmPaperSize must hold after saving, resetting and
  // loading.
  GetPrinterDefaults(&page);
  CProfileFile f;
  f.Load(CString(dir / "p.prf"));
  ASSERT_TRUE(f.Save());
  profile::ResetToInitialValues();
  ASSERT_TRUE(f.Load(CString(dir / "p.prf")));
  EXPECT_EQ(AppPrinterDefaults().dmPaperSize, 9);
  EXPECT_EQ(AppPrinterDefaults().dmPaperLength, 0);
}

}  // namespace
