// The SXF feature-comment form: the bytes the format's rules lay out, the
// export of a drawing (read back by an independent reader in Python), the
// import of files as other programs write them, damaged files, the round
// trip of every stroke kind, and the batch conversion.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "dialogs/overwritedlg.h"
#include "document/vuxwindoc.h"
#include "exchange/exchangeregistry.h"
#include "exchange/sxf/sxfap202.h"
#include "exchange/sxf/sxfconvertall.h"
#include "exchange/sxf/sxfdocument.h"
#include "exchange/sxf/sxffile.h"
#include "exchange/sxf/sxfgate.h"
#include "interfaces/vuxsub2/base/layer.h"
#include "interfaces/vuxsub2/base/linetype.h"
#include "interfaces/vuxsub2/base/paper.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/arc.h"
#include "interfaces/vuxsub2/strokes/block.h"
#include "interfaces/vuxsub2/strokes/ellipse.h"
#include "interfaces/vuxsub2/strokes/hatch.h"
#include "interfaces/vuxsub2/strokes/image.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/pointmark.h"
#include "interfaces/vuxsub2/strokes/pullout.h"
#include "interfaces/vuxsub2/strokes/size.h"
#include "interfaces/vuxsub2/strokes/spline.h"
#include "interfaces/vuxsub2/strokes/strokelist.h"
#include "interfaces/vuxsub2/strokes/text.h"
#include "interfaces/win/cp932.h"
#include "interfaces/win/prompter.h"
#include "tests/exchange/ezdxf_reader.h"
#include "tests/exchange/sxf_sample.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;
namespace fs = std::filesystem;

// Test sources hold UTF-8 while the files under test hold CP932, so expected bytes and
// hand-written files go through here first.
std::string Cp932(const char* utf8) {
  std::string out;
  cp932::Encode(utf8, out);
  return out;
}

using sxftest::Add;
using sxftest::NewDrawing;

// Copies the pointers, not the strokes, in drawing order, so that tests can index them. They point
// into the drawing's own list and are of use while the drawing lives.
std::vector<CStroke*> Strokes(CVuxWinDoc& doc) {
  const auto& items = doc.GetObjManage()->GetStrokeList()->Items();
  return std::vector<CStroke*>(items.begin(), items.end());
}

// A kind that does not occur gets no entry rather than a zero. Comparing two of these maps
// therefore fails both for a missing kind and for an unexpected one.
std::map<int, int> CountKinds(CVuxWinDoc& doc) {
  std::map<int, int> counts;
  for (CStroke* s : Strokes(doc)) ++counts[s->GetStrokeType()];
  return counts;
}

// The features of a written file, by the model's own reader.
sxf::File ReadModel(const std::string& path) {
  sxf::File file;
  CString error;
  // EXPECT and not ASSERT, because ASSERT needs a function that returns void. After a failed read
  // the test goes on with whatever `file` holds, and the error text is in the log.
  EXPECT_TRUE(sxf::FeatureCommentForm().Read(ReadBytes(path), file, error)) << error.str();
  return file;
}

// The result points into `f.features`, so `f` must outlive it and stay unchanged; callers keep the
// file in a variable of their own. The order is that of the file.
std::vector<const sxf::Feature*> Named(const sxf::File& f, const std::string& name) {
  std::vector<const sxf::Feature*> out;
  for (const sxf::Feature& x : f.features)
    if (x.name == name) out.push_back(&x);
  return out;
}

// The counts of the independent Python reader.
std::map<std::string, int> PythonCounts(const std::string& path, bool* endOk) {
  std::map<std::string, int> counts;
  std::string out;
  // The path is put in single quotes for the shell, so that blanks in it do not split the
  // argument.
  testsupport::RunCommand(
      "/usr/bin/python3 " + std::string(ZOREK5_SOURCE_DIR) + "/tests/exchange/sxf_count.py '" + path + "'", &out);
  std::istringstream in(out);
  std::string name, value;
  *endOk = false;
  // The script's output is taken as pairs of a word and a value: "line_feature 1" becomes an entry
  // of the map, and "end ok" sets `endOk` instead. If the script prints nothing, the map stays
  // empty and `endOk` false, so callers check the flag as well as the counts.
  while (in >> name >> value) {
    if (name == "end")
      *endOk = value == "ok";
    else
      counts[name] = std::stoi(value);
  }
  return counts;
}

// ---------------------------------------------------------------- the form

TEST(SxfForm, SmallFeaturesAreLaidOutAsTheRulesSay) {
  // The features mix the kinds of value the form has to write: texts, whole numbers, single reals
  // and lists of reals. The expected bytes below fix the layout of each, and the read at the end
  // must give the same values back.
  sxf::File f;
  f.header.fileName = "a.sfc";
  f.header.author = "山田";
  f.features = {
      {10, "layer_feature", {"基本", "1"}},
      {20, "line_feature", {"1", "2", "1", "3", sxf::Real(0), sxf::Real(-1.5), sxf::Real(100), sxf::Real(0.125)}},
      {30, "polyline_feature", {"1", "1", "1", "1", "3", sxf::RealList({0, 10, 20}), sxf::RealList({0, 5, 0})}},
      {40, "text_font_feature", {"ＭＳ ゴシック"}},
  };
  std::string bytes;
  CString error;
  ASSERT_TRUE(sxf::FeatureCommentForm().Write(f, bytes, error)) << error.str();
  // The comparison starts at the DATA section, where the bytes are fixed completely; of the
  // header, just the fragments checked further down are pinned.
  const std::string data = bytes.substr(bytes.find("DATA;\r\n"));
  // A name such as the layer's stands between \' marks and a number between plain quotes. Reals
  // keep a decimal point even when whole, so 0 becomes '0.0' and 100 becomes '100.0', and a list
  // is put in parentheses inside its quotes.
  EXPECT_EQ(data, "DATA;\r\n"
                  "/*SXF\r\n#10 = layer_feature(\\'" + Cp932("基本") + "\\','1')\r\nSXF*/\r\n"
                  "/*SXF\r\n#20 = line_feature('1','2','1','3','0.0','-1.5','100.0','0.125')\r\nSXF*/\r\n"
                  "/*SXF\r\n#30 = polyline_feature('1','1','1','1','3','(0.0,10.0,20.0)','(0.0,5.0,0.0)')\r\nSXF*/\r\n"
                  "/*SXF\r\n#40 = text_font_feature(\\'" + Cp932("ＭＳ ゴシック") + "\\')\r\nSXF*/\r\n"
                  "ENDSEC;\r\nEND-ISO-10303-21;\r\n");
  // 22 bytes are "ISO-10303-21;" (13), a line end of CR and LF (2) and "HEADER;" (7).
  EXPECT_EQ(bytes.substr(0, 22), "ISO-10303-21;\r\nHEADER;");
  EXPECT_NE(bytes.find("FILE_SCHEMA(('ASSOCIATIVE_DRAUGHTING'));"), std::string::npos);
  EXPECT_NE(bytes.find("(" + Cp932("'山田'") + ")"), std::string::npos);
  // and it reads back as it was
  sxf::File back;
  ASSERT_TRUE(sxf::FeatureCommentForm().Read(bytes, back, error)) << error.str();
  ASSERT_EQ(back.features.size(), f.features.size());
  for (size_t i = 0; i < f.features.size(); ++i) {
    EXPECT_EQ(back.features[i].id, f.features[i].id);
    EXPECT_EQ(back.features[i].name, f.features[i].name);
    // The arguments are compared as strings, so a real must come back with the same digits and a
    // list with the same separators, not merely with equal values.
    EXPECT_EQ(back.features[i].args, f.features[i].args);
  }
  EXPECT_EQ(back.header.author, "山田");
}

// The import takes the features one by one from the file and keeps them
// packed: what it gets back is what the form reads at once.
TEST(SxfForm, FeaturesOneByOneAndPackedAreTheFormsOwn) {
  TempDir dir("sxf");
  const std::string path = dir / "each.sfc";
  // The file mixes what a reader may meet: CR LF and LF line ends, a remark that is no feature,
  // ids out of order, arguments broken over lines, a bare 7 without quotes, both quote styles and
  // an empty argument list. The text of #11 has characters whose second CP932 byte is a backslash,
  // the same byte that begins a \' mark.
  const std::string bytes = Cp932(
      "ISO-10303-21;\r\nHEADER;\r\nFILE_NAME('x','t',('a'),('o'),'','','r');\r\nENDSEC;\r\nDATA;\r\n"
      "/*SXF\r\n#10 = layer_feature(\\'測点\\','1')\r\nSXF*/\r\n"
      "/* a remark between features */\r\n"
      "/*SXF\r\n#12 = polyline_feature('1','1','1','1','3',\r\n'(0.0,1.0,2.5)','( 0.0 , 4.0,5.0 )')\r\nSXF*/\r\n"
      "/*SXF\n#11 = text_string_feature('1','1','1',\\'ソ表\\','1.0','2.0','3.5','10.5','0.0','0.0','0.0','1','1')\nSXF*/\n"
      "/*SXF\n#13 = unknown_feature(7, 'a b' ,\\'c\\')\nSXF*/\n"
      "/*SXF\n#14 = composite_curve_org_feature('1','1','1','0')\nSXF*/\n"
      "/*SXF\n#15 = empty_feature()\nSXF*/\n"
      "ENDSEC;\r\nEND-ISO-10303-21;\r\n");
  sxf::File whole;
  CString error;
  ASSERT_TRUE(sxf::FeatureCommentForm().Read(bytes, whole, error)) << error.str();
  // Six features: the remark between #10 and #12 is passed over, and the unknown name of #13 is
  // kept like the others.
  ASSERT_EQ(whole.features.size(), 6u);
  EXPECT_EQ(whole.features[0].args[0], "測点");
  // The list was written '( 0.0 , 4.0,5.0 )'. The parentheses and the blanks next to them go,
  // while the blanks inside the list stay.
  EXPECT_EQ(whole.features[1].args[6], "0.0 , 4.0,5.0");
  EXPECT_EQ(whole.features[3].args, (std::vector<std::string>{"7", "a b", "c"}));
  EXPECT_TRUE(whole.features[5].args.empty());

  ASSERT_TRUE(WriteBytes(path, bytes));
  sxf::Header header;
  sxf::FeatureStore store;
  // ReadEach hands the features to the callback one at a time, and the store collects them;
  // `whole`, read from the same bytes at once, is the yardstick.
  ASSERT_TRUE(sxf::FeatureCommentForm().ReadEach(
      path.c_str(), header, [&](const sxf::Feature& f) { store.Append(f); }, error))
      << error.str();
  EXPECT_EQ(header.author, "a");
  EXPECT_EQ(header.remark, "r");
  ASSERT_EQ(store.Count(), whole.features.size());
  // The test `n-- > 0` compares before it decrements, so with six features the body runs for 5
  // down to 0 and the unsigned index does not wrap inside it.
  for (size_t n = whole.features.size(); n-- > 0;) {  // backwards: each stands alone
    const sxf::Feature& f = store.At(n);
    EXPECT_EQ(f.id, whole.features[n].id);
    EXPECT_EQ(f.name, whole.features[n].name);
    EXPECT_EQ(f.args, whole.features[n].args);
  }
  // An index past the end gives a feature with an empty name instead of a failure.
  EXPECT_TRUE(store.At(99).name.empty());
  store.Clear();
  EXPECT_EQ(store.Count(), 0u);

  // A damaged file says what the form says.
  const std::string cut = bytes.substr(0, bytes.find("#13"));
  ASSERT_TRUE(WriteBytes(path, cut));
  CString formError;
  EXPECT_FALSE(sxf::FeatureCommentForm().Read(cut, whole, formError));
  EXPECT_FALSE(sxf::FeatureCommentForm().ReadEach(path.c_str(), header, [](const sxf::Feature&) {}, error));
  EXPECT_EQ(error.str(), formError.str());
  // The earlier successful read had left the author "a" in this same header; after the refused one
  // it must be empty, so nothing of the last file lingers.
  EXPECT_TRUE(header.author.empty());
}

// Texts of CP932 as other programs write them come back as decoding them
// alone gives them, wherever they stand in their line: a second byte in
// ASCII's range ending a run, half-width kana, bytes of no character.
TEST(SxfForm, Cp932TextsComeBackWhereverTheyStand) {
  // The last but one literal is split before its "b" because a hexadecimal escape takes in as many
  // hex digits as follow, and "b" is one of them.
  const std::string raws[] = {"\x83\x5C",       "a\x83\x5C",    "\x83\x5C\x95\x5C", "\xB1\xB2x", "x\x80y",
                              "\x82\xA0 \x82\xA2 end", "\xFD", "\x88\x9F\x5C\x5C" "b", "plain"};
  std::string bytes = "ISO-10303-21;\r\nHEADER;\r\nENDSEC;\r\nDATA;\r\n";
  int id = 10;
  for (const std::string& raw : raws) {
    // the text first in its line, after other values, and with more after it
    bytes += "/*SXF\r\n#" + std::to_string(id++) + " = text_font_feature(\\'" + raw + "\\')\r\nSXF*/\r\n";
    bytes += "/*SXF\n#" + std::to_string(id++) + " = layer_feature(\\'" + raw + "\\',\n'1')\nSXF*/\n";
    bytes += "/*SXF\r\n#" + std::to_string(id++) + " = layer_feature(\r\n\\'" + raw + "\\','1')\r\nSXF*/\r\n";
  }
  bytes += "ENDSEC;\r\nEND-ISO-10303-21;\r\n";
  sxf::File file;
  CString error;
  ASSERT_TRUE(sxf::FeatureCommentForm().Read(bytes, file, error)) << error.str();
  // Three features were written for each raw text, so feature i belongs to raws[i / 3]: features
  // 6, 7 and 8 all come from raws[2].
  ASSERT_EQ(file.features.size(), 3 * std::size(raws));
  for (size_t i = 0; i < file.features.size(); ++i) {
    std::string want;
    // The expected text is what the decoder makes of the raw bytes alone, which keeps the test
    // free of assumptions about bytes that form no character.
    cp932::Decode(raws[i / 3], want);
    EXPECT_EQ(file.features[i].args[0], want) << i;
  }
}

// An integer may have blanks around it, a sign, a zero fraction or an exponent, as long as its
// value is whole: "12.0" is 12 and "1e3" is 1000, but "12.5" is refused. The limit is
// 9000000000000000 either way, which is below 2^53, so each accepted value also fits a double
// exactly; one more is refused.
TEST(SxfForm, IntegersAsTheyAreWritten) {
  struct Case {
    const char* text;
    bool ok;
    long long value;
  } cases[] = {
      {"12", true, 12},        {" -7 ", true, -7},      {"+5", true, 5},
      {"12.0", true, 12},      {"1e3", true, 1000},     {"-0", true, 0},
      {"12.5", false, 0},      {"", false, 0},          {"+", false, 0},
      {"1 2", false, 0},       {"0x10", false, 0},      {"9000000000000000", true, 9000000000000000LL},
      {"9000000000000001", false, 0},                   {"99999999999999999999", false, 0},
      {"-9000000000000001", false, 0},                  {"+-5", true, -5},
  };
  for (const Case& c : cases) {
    long long v = -1;
    EXPECT_EQ(sxf::ParseInt(c.text, v), c.ok) << c.text;
    // For a refused text just the result is checked; what the call leaves in `v` is not part of
    // the test.
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

// Reals as other programs write them, each read to the same double as the
// C library's strtod in the C locale gives (bit for bit), and texts that
// are no number refused.
TEST(SxfForm, RealsAsTheyAreWritten) {
  // A locale object of its own gives strtod_l a decimal point whatever the process locale is, and
  // leaves the global locale as it was. It is freed at the end of the test.
  locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
  ASSERT_NE(c, locale_t(0));
  auto expectSame = [&](const std::string& text) {
    double v = 12345;
    // ASSERT leaves only this lambda, not the test, so the loops go on and report further texts
    // that fail.
    ASSERT_TRUE(sxf::ParseReal(text, v)) << text;
    const double want = strtod_l(text.c_str(), nullptr, c);
    // The bytes are compared because == takes 0.0 and -0.0 as equal; "-0" must keep its sign.
    EXPECT_EQ(std::memcmp(&v, &want, sizeof v), 0) << text << " " << v << " " << want;
  };
  // The list leans on hard roundings: 9007199254740993 is 2^53 + 1 and lies halfway between two
  // doubles, 0.30000000000000004 differs from 0.3 in its last bit, and 2.2250738585072014e-308 is
  // the smallest normal double.
  for (const char* t : {"0", "-0", "0.0", "-0.0", "12.375", "-12.375", "0.1", "0.3", "2.675", "1.005",
                        "123456789012345", "123456789012345.6", "9007199254740993", "0.1234567890123456789",
                        "0.0000000000000000000001", "0.00000000000000000000001", "1e5", "1.5E-3", "1.",
                        ".5", "-.5", "+2.5", " 3.25 ", "000012.50", "179769313486231570000000000000000000000.0",
                        "4.800000000000001", "0.30000000000000004", "1e308", "2.2250738585072014e-308"})
    expectSame(t);
  // Random plain decimals of 1 to 19 digits with the point anywhere.
  std::mt19937_64 random(42);
  for (int k = 0; k < 20000; ++k) {
    // `point` runs from 0 to `digits`. With 4 digits and point 2 the text is like "12.34"; with 0
    // or 4 no point is written, as the loop skips 0 and does not reach 4, so whole numbers are
    // covered too. The fixed seed gives the same texts on each run.
    const int digits = 1 + int(random() % 19), point = int(random() % uint64_t(digits + 1));
    std::string t = random() % 2 ? "-" : "";
    for (int i = 0; i < digits; ++i) {
      if (i == point && i > 0) t += '.';
      t += char('0' + random() % 10);
    }
    expectSame(t);
  }
  // Several of these would pass strtod, which takes "nan", "inf" and "0x10" and reads "12a" up to
  // the letter. Here the whole text must be a plain decimal number, and one too large for a
  // double, such as "1e400", is refused rather than turned into infinity.
  for (const char* t : {"", "-", "+", ".", "1..2", "1.2.3", "1,5", "1e", "1e400", "-1e400", "nan", "inf", "0x10",
                        "12a", "1 2", "--1"}) {
    double v = 0;
    EXPECT_FALSE(sxf::ParseReal(t, v)) << t;
  }
  freelocale(c);
}

// Features bigger than the store's blocks and many that fill several
// blocks come back as they went in, in any order.
TEST(SxfForm, FeatureStoreKeepsLargeAndManyFeatures) {
  std::vector<sxf::Feature> in;
  for (int i = 0; i < 3000; ++i) {
    sxf::Feature f{10 * i + 10, i % 2 ? "line_feature" : "text_string_feature", {}};
    // The lengths run from 50 to 349 bytes and the letter changes with feature and argument, so a
    // mixed-up offset shows as a wrong length or a wrong letter. Eight such arguments in 3000
    // features come to nearly 5 million bytes.
    for (int k = 0; k < 8; ++k) f.args.push_back(std::string(size_t(50 + (i * 7 + k) % 300), char('a' + (i + k) % 26)));
    if (i == 1500) f.args.push_back(std::string(size_t(3) << 20, 'x'));  // bigger than a block
    // The feature after the 3 MiB one has no arguments at all, which puts the largest and the
    // smallest next to each other.
    if (i == 1501) f.args.clear();
    in.push_back(std::move(f));
  }
  sxf::FeatureStore store;
  for (const sxf::Feature& f : in) store.Append(f);
  ASSERT_EQ(store.Count(), in.size());
  std::vector<size_t> order(in.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Reading in shuffled order shows that At does not depend on the feature asked for before. The
  // seed is fixed, so a failing order can be repeated.
  std::shuffle(order.begin(), order.end(), std::mt19937(7));
  for (size_t i : order) {
    const sxf::Feature& f = store.At(i);
    ASSERT_EQ(f.id, in[i].id) << i;
    ASSERT_EQ(f.name, in[i].name) << i;
    ASSERT_EQ(f.args, in[i].args) << i;
  }
}

// The emoji has no place in CP932. The write must fail instead of putting in a substitute, and the
// message must quote the text so that the user can find it.
TEST(SxfForm, ATextWithoutACp932FormIsRefused) {
  sxf::File f;
  f.features = {{10, "text_font_feature", {"😀"}}};
  std::string bytes;
  CString error;
  EXPECT_FALSE(sxf::FeatureCommentForm().Write(f, bytes, error));
  EXPECT_NE(error.str().find("😀"), std::string::npos);
}

// The forms are compared by address: FormForPath returns a pointer to the one shared object that
// Ap202Form() or FeatureCommentForm() also gives. The choice rests on the path alone, as these
// files need not exist.
TEST(SxfForm, P21PathsTakeTheAp202FormInAnyLetterCase) {
  CString error;
  EXPECT_EQ(sxf::FormForPath("/tmp/a.P21", error), &sxf::Ap202Form());
  EXPECT_EQ(sxf::FormForPath("/tmp/a.p21", error), &sxf::Ap202Form());
  EXPECT_EQ(sxf::FormForPath("/tmp/a.SFC", error), &sxf::FeatureCommentForm());
  // one without a sheet is refused and changes nothing
  TempDir dir("sxf");
  ASSERT_TRUE(WriteBytes(dir / "a.p21", "ISO-10303-21;\nHEADER;\nFILE_SCHEMA(('ASSOCIATIVE_DRAUGHTING'));\nENDSEC;\n"
                                        "DATA;\nENDSEC;\nEND-ISO-10303-21;\n"));
  CVuxWinDoc doc;
  const int ltypes = doc.GetLTypeArray()->GetSize();
  EXPECT_FALSE(sxf::ReadSxfFile(doc, (dir / "a.p21").c_str(), error));
  EXPECT_NE(error.str().find("ファイルを読み込めませんでした。(-1)"), std::string::npos);
  EXPECT_EQ(doc.GetLTypeArray()->GetSize(), ltypes);
}

// What other programs write: LF, a feature over several lines, plain
// quotes for texts, tables after figures, \X2\ in the header.
constexpr const char* kOtherProgram =
    "ISO-10303-21;\n"
    "HEADER;\n"
    "FILE_DESCRIPTION(('SCADEC level2 feature_mode'),\n  '2;1');\n"
    "FILE_NAME('b.sfc','2020-01-01T00:00:00',('\\X2\\5C717530\\X0\\'),('o'),'v','s','\\X2\\50996CE8\\X0\\');\n"
    "FILE_SCHEMA(('ASSOCIATIVE_DRAUGHTING'));\n"
    "ENDSEC;\n"
    "DATA;\n"
    "/*SXF\n#100 = line_feature('1','2','1','3',\n  '0.0','0.0',\n  '10.0','0.0')\nSXF*/\n"
    "/*SXF\n#110 = text_string_feature('1','1','1','ABC','1.0','2.0','3.5','10.5','0.0','0.0','0.0','1','1')\nSXF*/\n"
    "/*SXF\n#120 = drawing_sheet_feature('S','3','1','0','0')\nSXF*/\n"
    "/*SXF\n#130 = layer_feature('外形','0')\nSXF*/\n"
    "/*SXF\n#140 = width_feature('0.35')\nSXF*/\n"
    "/*SXF\n#150 = width_feature('0.5')\nSXF*/\n"
    "/*SXF\n#160 = width_feature('0.7')\nSXF*/\n"
    "ENDSEC;\n"
    "END-ISO-10303-21;\n";

TEST(SxfImport, FilesAsOtherProgramsWriteThemBecomeStrokes) {
  TempDir dir("sxf");
  const std::string path = dir / "b.sfc";
  std::string crlf;
  // Puts a CR before each LF, so that the second pass reads the same content with the other line
  // ends and must give the same drawing.
  for (const char* p = kOtherProgram; *p; ++p) {
    if (*p == '\n') crlf += '\r';
    crlf += *p;
  }
  const fs::path before = fs::current_path();
  for (const std::string& bytes : {Cp932(kOtherProgram), Cp932(crlf.c_str())}) {
    ASSERT_TRUE(WriteBytes(path, bytes));
    // The drawing is made anew in each pass; otherwise the strokes and line types of the first
    // would count in the second.
    CVuxWinDoc doc;
    CString error;
    ASSERT_TRUE(sxf::ReadSxfFile(doc, path.c_str(), error)) << error.str();
    EXPECT_EQ(fs::current_path(), before);
    EXPECT_EQ(doc.Title(2), "山田");
    EXPECT_EQ(doc.Title(3), "備注");
    const std::vector<CStroke*> s = Strokes(doc);
    // Seven features give two strokes: the sheet, the layer and the three widths set up the
    // drawing but are not drawn themselves.
    ASSERT_EQ(s.size(), 2u);
    auto* line = dynamic_cast<CLine*>(s[0]);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetPt(1)->x, 10.0);
    // The line names colour 2 and width 3, but the widths stand after it in the file, the third
    // being #160 with 0.7. Its line type can therefore be settled only when the tables further
    // down are known.
    const CLineType2* lt = doc.GetLTypeArray()->GetLtype(line->GetProperty(PROP_LTYPE));
    ASSERT_NE(lt, nullptr);
    EXPECT_EQ(lt->GetColor(), RGB(255, 0, 0));  // predefined colour 2
    EXPECT_DOUBLE_EQ(lt->GetLineWidth(), 0.7);  // the file's third width
    auto* text = dynamic_cast<CText*>(s[1]);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetString(), "ABC");
    EXPECT_DOUBLE_EQ(text->GetHeight(), 3.5);
    EXPECT_EQ(text->GetPosition(), 8);  // base point 1: left bottom
    EXPECT_EQ(doc.GetLayerActivation()->GetLayer(0)->GetExportName(), "外形");
    EXPECT_FALSE(doc.GetLayerActivation()->GetLayer(0)->IsVisible());
    EXPECT_EQ(doc.GetActivePaper()->GetSizeIndex(), 3);
    EXPECT_EQ(doc.GetActivePaper()->GetWidth(), 420.0);
    EXPECT_EQ(doc.GetActivePaper()->GetHeight(), 297.0);
  }
}

TEST(SxfImport, TheFuzzSeedReadsEveryKindOfFigure) {
  CVuxWinDoc doc;
  CString error;
  const std::string seed = std::string(ZOREK5_SOURCE_DIR) + "/fuzz/corpus/exchange/sxf/good.sfc";
  ASSERT_TRUE(sxf::ReadSxfFile(doc, seed.c_str(), error)) << error.str();
  // the part, the fill, the hatch, arc, elliptic arc, curve, text, marker,
  // picture; the hidden curve itself is not drawn
  EXPECT_EQ(CountKinds(doc), (std::map<int, int>{{STROKE_LINE, 1},
                                                 {STROKE_ARC, 1},
                                                 {STROKE_ELLIPSE, 1},
                                                 {STROKE_SPLINE, 1},
                                                 {STROKE_TEXT, 1},
                                                 {STROKE_HATCH, 1},
                                                 {STROKE_POINTMARK, 1},
                                                 {STROKE_BLOCK, 1},
                                                 {STROKE_IMAGE, 1}}));
  // Strokes come in the order the figures are used in the file; the part is first and the fill
  // second, hence index 1.
  const CStroke* fill = Strokes(doc)[1];
  EXPECT_EQ(fill->GetFillColor(), RGB(10, 20, 30));
}

// The classes run from 1 to 9. 1.99 still falls in class 8 and 2.0 begins class 9; NaN, which
// compares false with any number, is expected in the last class as well.
TEST(SxfImport, WidthClassesFollowTheTable) {
  const std::pair<double, int> cases[] = {{0.13, 1}, {0.18, 2}, {0.25, 3}, {0.5, 5},
                                          {1.0, 7},  {1.99, 8}, {2.0, 9},  {std::nan(""), 9}};
  for (auto [mm, cls] : cases) EXPECT_EQ(sxf::SxfWidthClass(mm), cls) << mm;
}

// Builds a whole file around the given figures, with the sheet as the last feature under id 9000,
// so figures must use other ids unless a duplicate is wanted. The header and the DATA line take
// five lines, which the tests of line numbers count on.
std::string SheetFile(const std::string& figures, const std::string& sheet) {
  return "ISO-10303-21;\nHEADER;\nFILE_NAME('x','t',(''),(''),'','','');\nENDSEC;\nDATA;\n" + figures +
         "/*SXF\n#9000 = " + sheet + "\nSXF*/\nENDSEC;\nEND-ISO-10303-21;\n";
}

// The second argument picks the sheet and the third lays it on its side: '3','1' is 420 x 297 and
// '3','0' is 297 x 420. Kind '9' is a free size taken from the last two arguments, which the
// drawing keeps as size index 13.
TEST(SxfImport, SheetKindsSetThePaper) {
  TempDir dir("sxf");
  const std::string path = dir / "s.sfc";
  struct Case {
    const char* sheet;
    int index;
    double w, h;
  } cases[] = {
      {"drawing_sheet_feature('S','3','1','0','0')", 3, 420, 297},
      {"drawing_sheet_feature('S','3','0','0','0')", 3, 297, 420},  // upright
      {"drawing_sheet_feature('S','0','1','0','0')", 0, 1189, 841},
      {"drawing_sheet_feature('S','9','1','500','300')", 13, 500, 300},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(WriteBytes(path, SheetFile("", c.sheet)));
    CVuxWinDoc doc;
    CString error;
    ASSERT_TRUE(sxf::ReadSxfFile(doc, path.c_str(), error)) << error.str();
    EXPECT_EQ(doc.GetActivePaper()->GetSizeIndex(), c.index) << c.sheet;
    EXPECT_EQ(doc.GetActivePaper()->GetWidth(), c.w) << c.sheet;
    EXPECT_EQ(doc.GetActivePaper()->GetHeight(), c.h) << c.sheet;
  }
}

TEST(SxfImport, ASymbolAndACompositeCurveUsedByTheSheetAreDrawn) {
  TempDir dir("sxf");
  const std::string path = dir / "c.sfc";
  // A feature that defines a symbol or a composite curve takes in the figures written before it:
  // #50 takes circle #40, and #30 takes lines #10 and #20. What follows, #60 to #80, is left for
  // the sheet.
  const std::string figures =
      // a symbol of one circle, placed twice
      "/*SXF\n#40 = circle_feature('1','1','1','1','0.0','0.0','1.0')\nSXF*/\n"
      "/*SXF\n#50 = sfig_org_feature(\\'MARK\\','4')\nSXF*/\n"
      // a composite curve of two segments, shown on the sheet
      "/*SXF\n#10 = line_feature('1','1','1','1','0.0','0.0','10.0','0.0')\nSXF*/\n"
      "/*SXF\n#20 = line_feature('1','1','1','1','10.0','0.0','10.0','10.0')\nSXF*/\n"
      "/*SXF\n#30 = composite_curve_org_feature('2','1','1','0')\nSXF*/\n"
      "/*SXF\n#60 = sfig_locate_feature('1',\\'MARK\\','100.0','50.0','90.0','2.0','2.0')\nSXF*/\n"
      "/*SXF\n#70 = sfig_locate_feature('1',\\'MARK\\','0.0','0.0','0.0','1.0','1.0')\nSXF*/\n"
      "/*SXF\n#80 = line_feature('1','1','1','1','5.0','5.0','6.0','6.0')\nSXF*/\n";
  ASSERT_TRUE(WriteBytes(path, SheetFile(figures, "drawing_sheet_feature('S','9','1','400','300')")));
  CVuxWinDoc doc;
  CString error;
  ASSERT_TRUE(sxf::ReadSxfFile(doc, path.c_str(), error)) << error.str();
  const std::vector<CStroke*> s = Strokes(doc);
  // the joined curve, two parts, the line; nothing of the figure table besides
  ASSERT_EQ(s.size(), 4u);
  auto* curve = dynamic_cast<CLine*>(s[0]);
  ASSERT_NE(curve, nullptr);
  // Two lines have four end points, but (10, 0) ends the first and starts the second, so the
  // joined curve has three.
  EXPECT_EQ(curve->GetSize(), 3);
  // Red is predefined colour 2, which is the composite curve's own first argument; its two
  // segments say '1', and that is not used.
  EXPECT_EQ(doc.GetLTypeArray()->GetLtype(curve->GetProperty(PROP_LTYPE))->GetColor(), RGB(255, 0, 0));
  for (int i : {1, 2}) {
    auto* part = dynamic_cast<CBlock*>(s[size_t(i)]);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->GetName(), "MARK");
    // Both placements carry the whole symbol, which is a single circle.
    ASSERT_EQ(part->GetSourceList()->GetCount(), 1);
  }
  auto* placed = dynamic_cast<CBlock*>(s[1]);
  EXPECT_EQ(placed->GetInsertPoint().x, 100.0);
  // The file gives the angle in degrees, the drawing keeps radians: 90.0 becomes pi / 2.
  EXPECT_NEAR(placed->GetBlockAngle(), M_PI / 2, 1e-12);
  EXPECT_EQ(placed->GetBlockScale().x, 2.0);
  // the extent of the placed circle: centre (100, 50), radius 2
  CDPoint lo, hi;
  // The symbol's circle has radius 1 around its origin. Scaled by 2 and placed at (100, 50), it
  // reaches from 98 to 102 in x and from 48 to 52 in y; one bound of each axis is checked.
  ASSERT_TRUE(placed->GetMinMax(lo, hi));
  EXPECT_NEAR(lo.x, 98.0, 1e-6);
  EXPECT_NEAR(hi.y, 52.0, 1e-6);
  EXPECT_NE(dynamic_cast<CLine*>(s[3]), nullptr);
}

TEST(SxfImport, DamagedFilesAreRefusedWithNothingHalfRead) {
  TempDir dir("sxf");
  const std::string path = dir / "d.sfc";
  // The first two cases are cut from this file, once in the middle and once just before the ENDSEC
  // that closes DATA. Searching for "ENDSEC;\nEND" passes over the header's ENDSEC, which DATA
  // follows.
  const std::string good = SheetFile("/*SXF\n#10 = line_feature('1','1','1','1','0.0','0.0','1.0','0.0')\nSXF*/\n",
                                     "drawing_sheet_feature('S','3','1','0','0')");
  struct Case {
    std::string bytes;
    const char* says;
  } cases[] = {
      {good.substr(0, good.size() / 2), "途中で終わって"},
      {good.substr(0, good.find("ENDSEC;\nEND")), "途中で終わって"},
      {SheetFile("/*SXF\n#10 = line_feature('1','1','1','1','0.0','0.0','1.0','0.0')\n",
                 "drawing_sheet_feature('S','3','1','0','0')"),
       "SXF*/"},
      {SheetFile("/*SXF\n#10 = text_string_feature('1','1','1',\\'AB,'1.0','2.0','3.5','10.5','0.0','0.0','0.0','1','1')\nSXF*/\n",
                 "drawing_sheet_feature('S','3','1','0','0')"),
       "引用符"},
      {SheetFile("/*SXF\n#10 = sfig_locate_feature('1',\\'NONE\\','0.0','0.0','0.0','1.0','1.0')\nSXF*/\n",
                 "drawing_sheet_feature('S','3','1','0','0')"),
       "NONE"},
      {SheetFile("/*SXF\n#10 = line_feature('1','1','1','1','x','0.0','1.0','0.0')\nSXF*/\n",
                 "drawing_sheet_feature('S','3','1','0','0')"),
       "数値ではありません"},
      {SheetFile("/*SXF\n#10 = line_feature('1','1','1','1','0.0','1.0','0.0')\nSXF*/\n",
                 "drawing_sheet_feature('S','3','1','0','0')"),
       "個あります"},
      {SheetFile("/*SXF\n#10 = fill_area_style_colour_feature('1','1','77','0','()')\nSXF*/\n",
                 "drawing_sheet_feature('S','3','1','0','0')"),
       "#77"},
      {std::string("not an SXF file"), "ISO-10303-21"},
      {SheetFile("", "line_feature('1','1','1','1','0.0','0.0','1.0','0.0')"), "drawing_sheet_feature"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(WriteBytes(path, c.bytes));
    // Besides the message, this checks that a new drawing is left as it was, though the first case
    // breaks off in the middle of the file.
    sxftest::ExpectRefusedWhole(path, c.says);
  }
}

// Which fault a damaged file is refused for, and on which line: faults of
// the form come before faults of what the features say, wherever they are.
TEST(SxfImport, DamagedFilesNameTheirFaultAndLine) {
  TempDir dir("sxf");
  const std::string path = dir / "n.sfc";
  // A correct line of three text lines; its id is the one thing that varies, so duplicates can be
  // put wherever a case needs them.
  auto line = [](int id) {
    return "/*SXF\n#" + std::to_string(id) + " = line_feature('1','1','1','1','0.0','0.0','1.0','0.0')\nSXF*/\n";
  };
  const std::string sheet = "drawing_sheet_feature('S','3','1','0','0')";
  const std::string unknownPart = "/*SXF\n#30 = sfig_locate_feature('1',\\'P\\','0.0','0.0','0.0','1.0','1.0')\nSXF*/\n";
  const std::string badNumber = "/*SXF\n#31 = line_feature('1','1','1','1','x','0.0','1.0','0.0')\nSXF*/\n";
  struct Case {
    std::string figures;
    const char* says;
    int line;  // 0: the fault is not one of the form
  } cases[] = {
      // header 5 lines, then 3 lines a feature: the k-th (from 0) ends on line 8 + 3k
      {line(10) + line(11) + line(10), "#10 が二度", 14},
      {line(20) + line(15) + line(17) + line(15), "#15 が二度", 17},
      {line(20) + line(15) + line(20), "#20 が二度", 14},
      {line(20) + line(15) + line(9000), "#9000 が二度", 17},
      {unknownPart + line(11) + badNumber, "数値ではありません", 13},  // on the value's own line
      {unknownPart + line(11), "部品「P」が定義されていません", 0},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(WriteBytes(path, SheetFile(c.figures, sheet)));
    sxftest::ExpectRefusedWhole(path, c.says);
    CVuxWinDoc doc;
    CString error;
    // The helper above keeps its error text to itself, so the file is read once more to look at
    // the line number.
    ASSERT_FALSE(sxf::ReadSxfFile(doc, path.c_str(), error));
    // A fault of content, such as a part that is not defined, must name no line at all, not a
    // wrong one.
    if (c.line)
      EXPECT_NE(error.str().find("SXF ファイルの " + std::to_string(c.line) + " 行目"), std::string::npos)
          << c.says << ": " << error.str();
    else
      EXPECT_EQ(error.str().find("行目"), std::string::npos) << error.str();
  }
}

TEST(SxfImport, PartsNestedTooDeepOrTooManyAreRefused) {
  TempDir dir("sxf");
  const std::string path = dir / "n.sfc";
  // Every part places the one before it twice: 2^40 circles if taken.
  std::string figures = "/*SXF\n#1 = circle_feature('1','1','1','1','0.0','0.0','1.0')\nSXF*/\n"
                        "/*SXF\n#2 = sfig_org_feature(\\'P0\\','4')\nSXF*/\n";
  // Three features for each part: two placements of the part before and the definition that takes
  // them in. Part 1 has ids 10 to 12, part 40 has 400 to 402, so ids do not repeat and clear the
  // sheet's 9000.
  for (int i = 1; i <= 40; ++i)
    for (int k = 0; k < 3; ++k)
      figures += "/*SXF\n#" + std::to_string(10 * i + k) + " = " +
                 (k < 2 ? "sfig_locate_feature('1',\\'P" + std::to_string(i - 1) + "\\','0.0','0.0','0.0','1.0','1.0')"
                        : "sfig_org_feature(\\'P" + std::to_string(i) + "\\','4')") +
                 "\nSXF*/\n";
  ASSERT_TRUE(WriteBytes(path, SheetFile(figures, "drawing_sheet_feature('S','3','1','0','0')")));
  CVuxWinDoc doc;
  CString error;
  EXPECT_FALSE(sxf::ReadSxfFile(doc, path.c_str(), error));
  // Part 40 is defined but not placed on the sheet. The file is refused all the same, and no
  // stroke may be left behind.
  EXPECT_EQ(doc.GetObjManage()->GetCount(), 0);
}

// ---------------------------------------------------------------- export

TEST(SxfExport, TheWritersCases) {
  TempDir dir("sxf");
  const std::string path = dir / "w.sfc";
  // Index 4 is a size the format has a number for, so its width and height are written as 0. The
  // other two are written as kind '9' with their own measures, cut to whole millimetres and not
  // rounded: 500.9 becomes 500.
  struct Sheet {
    int index;
    double w, h;
    std::vector<std::string> args;
  } sheets[] = {
      {4, 297, 210, {"図面", "4", "1", "0", "0"}},
      {7, 515, 364, {"図面", "9", "1", "515", "364"}},
      {13, 500.9, 300.2, {"図面", "9", "1", "500", "300"}},
  };
  for (const Sheet& sh : sheets) {
    auto doc = NewDrawing();
    doc->Title(1) = "図面";
    doc->Title(2) = "作者";
    doc->GetActivePaper()->SetSizeIndex(sh.index);
    doc->GetActivePaper()->SetWidth(sh.w);
    doc->GetActivePaper()->SetHeight(sh.h);
    Add(*doc, new CLine(CDPoint(0, 0), CDPoint(10, 0)));
    Add(*doc, new CArc(CDPoint(5, 5), 2.0));
    CString error;
    ASSERT_TRUE(sxf::WriteSxfFile(*doc, path.c_str(), error)) << error.str();
    const sxf::File f = ReadModel(path);
    ASSERT_EQ(Named(f, "layer_feature").size(), 1u);  // layer 0 only
    EXPECT_EQ(Named(f, "layer_feature")[0]->args, (std::vector<std::string>{"L1", "1"}));
    ASSERT_EQ(Named(f, "text_font_feature").size(), 1u);  // no text: the one font
    EXPECT_EQ(Named(f, "text_font_feature")[0]->args[0], "ＭＳ ゴシック");
    // The sheet must be the last feature, so it is looked for at the end and not by name.
    ASSERT_EQ(f.features.back().name, "drawing_sheet_feature");
    EXPECT_EQ(f.features.back().args, sh.args);
    EXPECT_EQ(f.header.author, "作者");
    bool endOk = false;
    // The model's own reader could share a mistake with its writer, so the same file is counted
    // once more by the Python script. A name that is missing from the map makes at() throw, which
    // fails the test.
    const auto counts = PythonCounts(path, &endOk);
    EXPECT_TRUE(endOk);
    EXPECT_EQ(counts.at("line_feature"), 1);
    EXPECT_EQ(counts.at("circle_feature"), 1);
    EXPECT_EQ(counts.at("pre_defined_colour_feature"), 16);
    EXPECT_EQ(counts.at("drawing_sheet_feature"), 1);
  }
}

TEST(SxfExport, FillColoursOfClosedFiguresOnly) {
  auto doc = NewDrawing();
  auto* spline = new CClosedSpline;
  for (auto [x, y] : {std::pair{0.0, 0.0}, {10.0, 0.0}, {5.0, 8.0}}) spline->AddPt(x, y);
  spline->SetFillColor(RGB(1, 2, 3));
  Add(*doc, spline);
  // This outline returns to its first point but has no fill colour, and the text below has a fill
  // colour but is no closed figure. Neither may get an entry in fillCodes.
  auto* open = new CLine(std::vector<CDPoint>{{0, 0}, {1, 0}, {1, 1}, {0, 0}});
  Add(*doc, open);  // closed, not filled
  auto* text = new CText;
  text->SetString("A");
  text->SetFillColor(RGB(9, 9, 9));
  Add(*doc, text);
  sxf::ExportGate gate(doc->GetLayerActivation(), doc->GetLTypeArray());
  ASSERT_EQ(gate.STEP_FileOpen((TempDir("sxf") / "f.sfc").c_str(), 1, "", ""), 0);
  sxf::ExportTables t;
  sxf::WriteSxfTables(*doc, gate, t);
  // One entry, keyed by the stroke's own pointer: the spline, which is both closed and filled.
  ASSERT_EQ(t.fillCodes.size(), 1u);
  ASSERT_TRUE(t.fillCodes.count(spline));
  EXPECT_EQ(t.fonts.front(), "ＭＳ ゴシック");
  // One code for each line type of the drawing, whether a stroke uses it or not.
  EXPECT_EQ(t.codes.size(), size_t(doc->GetLTypeArray()->GetSize()));
  // the fill colour is a user colour after the sixteen predefined ones
  EXPECT_GE(t.fillCodes[spline], sxf::kFirstUserColour);
  // After clearing, the tables must count as empty, with no codes or fonts carried over to another
  // export.
  sxf::ClearSxfTables(t);
  EXPECT_TRUE(t.Empty());
}

TEST(SxfExport, AFailedWriteLeavesTheOldFileAndSaysWhy) {
  TempDir dir("sxf");
  auto doc = NewDrawing();
  Add(*doc, new CLine(CDPoint(0, 0), CDPoint(10, 0)));
  CString error;
  // into a folder that does not exist
  EXPECT_FALSE(sxf::WriteSxfFile(*doc, (dir / "none/x.sfc").c_str(), error));
  // The caller must get a reason, and the writer must not make the missing folder on its own.
  EXPECT_FALSE(error.IsEmpty());
  EXPECT_FALSE(fs::exists(dir / "none"));
  // a text without a CP932 form: refused, the old file kept, no temporary left
  ASSERT_TRUE(WriteBytes(dir / "old.sfc", "old"));
  // The line added before can be written, the text cannot, so the export fails for one stroke
  // among others and the file as a whole must be given up.
  auto* t = new CText;
  t->SetString("😀");
  Add(*doc, t);
  EXPECT_FALSE(sxf::WriteSxfFile(*doc, (dir / "old.sfc").c_str(), error));
  EXPECT_EQ(ReadBytes(dir / "old.sfc"), "old");
  // Adds 1 for each regular file. One means that old.sfc is alone in the folder; a leftover
  // temporary would make it two.
  int files = 0;
  for (auto& e : fs::directory_iterator(dir.path())) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
  // through the menu item: the message
  ScriptedPrompter prompts;
  ScopedPrompter scope(prompts);
  // The answer must be queued before the write, as the prompter has it ready when the message
  // comes up. The expected text stops after the colon, since the reason that follows can vary.
  prompts.AnswerMessageBox(IDOK, "SXFファイルを書き込めませんでした: ");
  EXPECT_FALSE(FindExchange("sxf")->write(*doc, ExchangeTarget{(dir / "old.sfc").c_str()}));
  // Zero answers left over shows that the message really appeared.
  EXPECT_EQ(prompts.UnansweredPrompts(), 0u);
}

TEST(SxfExport, PicturesOfOneNameFromTwoFoldersGetTwoNames) {
  TempDir dir("sxf");
  fs::create_directories(dir.path() / "a");
  fs::create_directories(dir.path() / "b");
  fs::create_directories(dir.path() / "out");
  ASSERT_TRUE(WriteBytes(dir / "a/p.bmp", "picture a"));
  ASSERT_TRUE(WriteBytes(dir / "b/p.bmp", "picture b"));
  auto doc = NewDrawing();
  // Folder "a" comes twice on purpose: the third picture is the same file as the first and must
  // share its name p.bmp, while the one from "b" has other content and needs a name of its own.
  for (const char* folder : {"a", "b", "a"}) {
    auto* img = new CImageObject;
    img->SetFilePath((dir / (std::string(folder) + "/p.bmp")).c_str());
    img->SetLeftBottom(CDPoint(0, 0));
    img->SetRightTop(CDPoint(10, 10));
    Add(*doc, img);
  }
  // This picture's file does not exist. The export still succeeds and writes a fourth
  // image_feature, and the loss is told in a warning that names the file.
  auto* missing = new CImageObject;
  missing->SetFilePath((dir / "gone.bmp").c_str());
  Add(*doc, missing);
  CString error;
  std::vector<CString> warnings;
  const std::string path = dir / "out/w.sfc";
  ASSERT_TRUE(sxf::WriteSxfFile(*doc, path.c_str(), error, &warnings)) << error.str();
  // The contents are compared, not just the names, as swapped copies would otherwise pass
  // unnoticed.
  EXPECT_EQ(ReadBytes(dir / "out/p.bmp"), "picture a");
  EXPECT_EQ(ReadBytes(dir / "out/p_2.bmp"), "picture b");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].str().find("gone.bmp"), std::string::npos);
  const sxf::File f = ReadModel(path);
  const auto images = Named(f, "image_feature");
  ASSERT_EQ(images.size(), 4u);
  EXPECT_EQ(images[0]->args[1], "p.bmp");
  EXPECT_EQ(images[1]->args[1], "p_2.bmp");
  EXPECT_EQ(images[2]->args[1], "p.bmp");
}

// ---------------------------------------------------------------- round trip

// A text as wide as it is high comes back with its width exactly its
// height, in both forms.
TEST(SxfRoundTrip, ATextAsWideAsItIsHighKeepsThatWidthExactly) {
  TempDir dir("sxf");
  // 0.2, 0.7 and 1.0 / 3 have no exact binary form, so a width worked out again on import could
  // miss the height by a last bit. That is why the checks below ask for equality and no tolerance.
  const struct {
    const char* text;
    double height;
  } cases[] = {{"測点1", 0.2}, {"A", 3.5}, {"abc def", 0.7}, {"ｱｲｳ No.7", 2.5e-3}, {"二行", 1.0 / 3}};
  for (const char* ext : {".sfc", ".p21"}) {
    auto doc = NewDrawing();
    for (const auto& c : cases) {
      auto* t = new CText;
      t->SetString(c.text);
      t->SetHeight(c.height);
      t->SetWidth(c.height);
      Add(*doc, t);
    }
    const std::string path = dir / (std::string("w") + ext);
    CString error;
    ASSERT_TRUE(sxf::WriteSxfFile(*doc, path.c_str(), error)) << error.str();
    CVuxWinDoc back;
    ASSERT_TRUE(sxf::ReadSxfFile(back, path.c_str(), error)) << error.str();
    // Stops here if the count is off, because the loop below indexes `cases` by the stroke's
    // place.
    ASSERT_EQ(back.GetObjManage()->GetCount(), int(std::size(cases)));
    size_t k = 0;
    for (const CStroke* s : *back.GetObjManage()->GetStrokeList()) {
      const auto* t = dynamic_cast<const CText*>(s);
      ASSERT_NE(t, nullptr);
      EXPECT_EQ(t->GetString(), cases[k].text) << ext;
      EXPECT_EQ(t->GetHeight(), cases[k].height) << ext << " " << cases[k].text;
      EXPECT_EQ(t->GetWidth(), cases[k].height) << ext << " " << cases[k].text;
      ++k;
    }
  }
}

TEST(SxfRoundTrip, EveryStrokeKindComesBack) {
  TempDir dir("sxf");
  auto doc = sxftest::EveryStrokeKind(dir);

  // The drawing goes to a folder other than the picture's, so the check on the path at the end can
  // tell the exported copy from the source.
  fs::create_directories(dir.path() / "out");
  const std::string path = dir / "out/r.sfc";
  CString error;
  ASSERT_TRUE(sxf::WriteSxfFile(*doc, path.c_str(), error)) << error.str();
  CVuxWinDoc back;
  ASSERT_TRUE(sxf::ReadSxfFile(back, path.c_str(), error)) << error.str();

  EXPECT_EQ(CountKinds(back), CountKinds(*doc));
  const std::vector<CStroke*> a = Strokes(*doc), b = Strokes(back);
  // Must hold before the loop, which walks both lists with one index.
  ASSERT_EQ(a.size(), b.size());
  // A negative line type index is read as 0, so that strokes without a type of their own can be
  // compared as well.
  auto lineTypeOf = [](CVuxWinDoc& d, const CStroke* s) {
    int i = s->GetProperty(PROP_LTYPE);
    if (i < 0) i = 0;
    return d.GetLTypeArray()->GetLtype(i);
  };
  for (size_t i = 0; i < a.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(b[i]->GetStrokeType(), a[i]->GetStrokeType());
    // The file holds just the layers in use, and the import numbers them from 0: layer 0 stays 0,
    // and layer 5 becomes 1.
    EXPECT_EQ(b[i]->GetProperty(PROP_LAYER), a[i]->GetProperty(PROP_LAYER) == 5 ? 1 : 0);
    // For these three kinds the comparison ends with type and layer. Line type and extent are not
    // compared; what they hold is checked by index after the loop.
    if (a[i]->GetStrokeType() == STROKE_HATCH || a[i]->GetStrokeType() == STROKE_BLOCK ||
        a[i]->GetStrokeType() == STROKE_IMAGE)
      continue;
    const CLineType2* x = lineTypeOf(*doc, a[i]);
    const CLineType2* y = lineTypeOf(back, b[i]);
    ASSERT_TRUE(x && y);
    EXPECT_EQ(y->GetColor(), x->GetColor());
    // texts and point markers carry a colour only
    if (a[i]->GetStrokeType() == STROKE_TEXT || a[i]->GetStrokeType() == STROKE_POINTMARK) continue;
    // The number of the line kind may change on the way through the file; what must stay is
    // whether the line is solid, kind 0, or not.
    EXPECT_EQ(y->GetKind() == 0, x->GetKind() == 0);
    EXPECT_NEAR(y->GetLineWidth(), x->GetLineWidth(), 1e-9);
    // The width class after import is derived from the width in millimetres: the dashed type's
    // 0.35 must give whatever SxfWidthClass(0.35) says.
    EXPECT_EQ(y->GetWidth(), sxf::SxfWidthClass(x->GetLineWidth()));
    CDPoint lo1, hi1, lo2, hi2;
    // Extents are compared where both strokes have one, by the left and the upper bound, within
    // 1e-6.
    if (a[i]->GetMinMax(lo1, hi1) && b[i]->GetMinMax(lo2, hi2)) {
      EXPECT_NEAR(lo1.x, lo2.x, 1e-6);
      EXPECT_NEAR(hi1.y, hi2.y, 1e-6);
    }
  }
  // layers and visibility
  EXPECT_EQ(back.GetLayerActivation()->GetLayer(0)->GetExportName(), "L1");
  EXPECT_EQ(back.GetLayerActivation()->GetLayer(1)->GetExportName(), "見えない");
  EXPECT_FALSE(back.GetLayerActivation()->GetLayer(1)->IsVisible());
  // the user pattern
  EXPECT_EQ(lineTypeOf(back, b[2])->GetSegCount(), 4);
  // The first dash of the pattern the sample registered as 3.0, 1.0, 1.5, 0.5 in turn.
  EXPECT_EQ(lineTypeOf(back, b[2])->GetSegment(0), 3.0);
  // texts
  auto* t2 = dynamic_cast<CText*>(b[8]);
  ASSERT_NE(t2, nullptr);
  EXPECT_EQ(t2->GetString(), "測点 No.1");
  EXPECT_EQ(t2->GetHeight(), 5.0);
  EXPECT_NEAR(t2->GetWidth(), 4.0, 1e-9);
  EXPECT_NEAR(t2->GetAngle(), 0.25, 1e-12);
  EXPECT_EQ(t2->GetPosition(), 6 + 16);
  EXPECT_EQ(dynamic_cast<CPulloutLine*>(b[9])->GetText()->GetString(), "引出");
  // the fill, the part, the picture beside the file, the sheet
  EXPECT_EQ(b[7]->GetFillColor(), RGB(0, 200, 100));
  EXPECT_EQ(dynamic_cast<CBlock*>(b[14])->GetName(), "部品");
  EXPECT_EQ(dynamic_cast<CBlock*>(b[14])->GetSourceList()->GetCount(), 2);
  EXPECT_EQ(dynamic_cast<CHatch*>(b[13])->GetLoops().size(), 1u);
  EXPECT_EQ(dynamic_cast<CImageObject*>(b[15])->GetFilePath(), (dir / "out/pic.bmp").c_str());
  // The drawing had the name "平面図", but the import does not set title 1 from the file.
  EXPECT_EQ(back.Title(1), "");
  EXPECT_EQ(back.GetActivePaper()->GetSizeIndex(), 2);
}

// ---------------------------------------------------------------- batch

// Drawings for the run; the n-th request (from 1) can be made to fail.
class FakeDocuments : public sxf::IBatchDocuments {
 public:
  // Failed requests are counted too, so with failAt = 1 the first call gives nothing and the
  // second gives a drawing again. The default of -1 matches no call.
  std::unique_ptr<CVuxWinDoc> NewDocument() override {
    ++made;
    if (made == failAt) return nullptr;
    return NewDrawing();
  }
  int made = 0, failAt = -1;
};

std::string SmallSfc() {
  return SheetFile("/*SXF\n#10 = line_feature('1','1','1','1','0.0','0.0','1.0','0.0')\nSXF*/\n",
                   "drawing_sheet_feature('S','3','1','0','0')");
}

// Holds what one batch run needs. `docs` stands before `dlg` because members are built in the
// order of their declaration and the dialog is given its address. The callback captures `this`, so
// a BatchRun must stay where it was made. Answers are queued first, in the order the prompts will
// come, and then Run starts the conversion.
struct BatchRun {
  FakeDocuments docs;
  CSxfConvertAllDlg dlg{&docs};
  ScriptedPrompter prompts;
  std::vector<int> states;
  BatchRun(const std::string& drawings, const std::string& sxfs, int direction) {
    dlg.m_drawingFolder = drawings.c_str();
    dlg.m_sxfFolder = sxfs.c_str();
    dlg.m_direction = direction;
    dlg.onCommandState = [this](int s) { states.push_back(s); };
  }
  // Runs with the answers queued; the texts shown, in order.
  std::vector<std::string> Run() {
    // The scripted answers take the place of real dialogs while this scope lives; the shown
    // prompts are collected after the conversion has returned.
    ScopedPrompter scope(prompts);
    dlg.OnConvertStart();
    std::vector<std::string> shown;
    for (const PromptRecord& r : prompts.Shown()) shown.push_back(r.kind == PromptRecord::Kind::Dialog ? "dialog" : r.text.str());
    return shown;
  }
  // Queues the answer to one overwrite question, in line with the message box answers already
  // given.
  void Overwrite(int button) {
    prompts.ExpectDialog(DialogScript("CDlgOverwriteMessage").Press(button));
  }
};

TEST(SxfBatch, SfcBeforeP21AndFoldersSkipped) {
  TempDir dir("sxf");
  // A folder with the name of an input file; the listing must leave it out.
  fs::create_directories(dir.path() / "sxf/c.sfc");
  ASSERT_TRUE(WriteBytes(dir / "sxf/b.p21", SmallSfc()));
  ASSERT_TRUE(WriteBytes(dir / "sxf/a.SFC", SmallSfc()));
  ASSERT_TRUE(WriteBytes(dir / "sxf/z.sfc", SmallSfc()));
  BatchRun run(dir / "zrv", (dir / "sxf") + "/", 0);  // a missing folder, a separator at the end
  // The .sfc files come first whatever the case of their extension, then the .p21 files, so b.p21
  // follows z.sfc. The separator at the end of the folder is not doubled in the paths.
  EXPECT_EQ(run.dlg.ListInputFiles(0),
            (std::vector<CString>{(dir / "sxf/a.SFC").c_str(), (dir / "sxf/z.sfc").c_str(), (dir / "sxf/b.p21").c_str()}));
  run.prompts.AnswerMessageBox(IDOK, "ファイルの一括変換を開始します").AnswerMessageBox(IDOK);
  const auto shown = run.Run();
  EXPECT_TRUE(fs::exists(dir / "zrv/a.zrv"));
  EXPECT_TRUE(fs::exists(dir / "zrv/z.zrv"));
  EXPECT_FALSE(fs::exists(dir / "zrv/b.zrv"));  // a feature-comment file named .p21 is no AP202 file
  EXPECT_EQ(run.dlg.Converted(), 2);
  ASSERT_EQ(run.dlg.Failed().size(), 1u);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1], "2個のファイルを変換しました\n1個のファイルは変換できませんでした:\n" + (dir / "sxf/b.p21"));
  // The command state goes to 1 when the run starts and back to 0 when it ends, also when a file
  // has failed.
  EXPECT_EQ(run.states, (std::vector<int>{1, 0}));
  // the drawing read back has the line
  CVuxWinDoc doc;
  CString error;
  ASSERT_TRUE(doc.OnOpenDocument((dir / "zrv/a.zrv").c_str(), error)) << error.str();
  EXPECT_EQ(doc.GetObjManage()->GetCount(), 1);
}

TEST(SxfBatch, CollidingOutputsAskSkipOverwriteAllAbort) {
  TempDir dir("sxf");
  fs::create_directories(dir.path() / "zrv");
  fs::create_directories(dir.path() / "sxf");
  for (const char* n : {"x.sfc", "x.p21", "y.sfc"}) ASSERT_TRUE(WriteBytes(dir / ("sxf/" + std::string(n)), SmallSfc()));
  ASSERT_TRUE(WriteBytes(dir / "zrv/y.zrv", "old"));
  // Inputs in order: x.sfc, y.sfc, x.p21; the cases run one after the
  // other in one folder.  x.sfc asks only once x.zrv is there (not in the
  // first case); y.sfc meets the old y.zrv; x.p21 (a feature-comment file,
  // which the AP202 form refuses) meets x.zrv.  Closing the question without an answer skips.
  struct Case {
    const char* what;
    std::vector<UINT> answers;  // the overwrite questions' buttons, in order
    const char* summary;
    bool yReplaced;
  } cases[] = {
      {"skip, then abort", {CDlgOverwriteMessage::IDC_SKIP, CDlgOverwriteMessage::IDC_ABORT}, "1個のファイルを変換しました",
       false},
      {"overwrite all",
       {CDlgOverwriteMessage::IDC_OVERWRITE_ALL},
       "2個のファイルを変換しました\n1個のファイルは変換できませんでした:",
       true},
      {"closed without an answer", {IDCANCEL, IDCANCEL, IDCANCEL}, "0個のファイルを変換しました", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The second case replaces this file, so the old content is put back before each run.
    ASSERT_TRUE(WriteBytes(dir / "zrv/y.zrv", "old"));
    BatchRun run(dir / "zrv", dir / "sxf", 0);
    run.prompts.AnswerMessageBox(IDOK);
    for (UINT button : c.answers) run.Overwrite(button);
    run.prompts.AnswerMessageBox(IDOK, c.summary);
    run.Run();
    EXPECT_EQ(run.prompts.UnansweredPrompts(), 0u);
    // Compares two truths: whether the content has changed, and whether the case expects it to.
    EXPECT_EQ(ReadBytes(dir / "zrv/y.zrv") != "old", c.yReplaced);
  }
}

TEST(SxfBatch, DrawingsToSfcMakeTheFolderAndCheckLayerNames) {
  TempDir dir("sxf");
  fs::create_directories(dir.path() / "zrv");
  for (const char* name : {"a", "b"}) {
    auto doc = NewDrawing();
    Add(*doc, new CLine(CDPoint(0, 0), CDPoint(1, 0)));
    // Drawing "b" loses both names of layer 0: the export name is a single blank, which does not
    // count as a name, and the layer's own name is empty. The message speaks of layer 1, as users
    // count from 1.
    if (std::string(name) == "b") {
      doc->GetLayerActivation()->GetLayer(0)->SetExportName(" ");
      doc->GetLayerActivation()->GetLayer(0)->SetName("");
    }
    CString error;
    ASSERT_TRUE(doc->OnSaveDocument((dir / (std::string("zrv/") + name + ".zrv")).c_str(), error)) << error.str();
  }
  // Direction 1 writes .sfc files, and direction 2, checked with MakeOutputName below, gives .p21
  // names. The output folder does not exist yet and must be made by the run.
  BatchRun run(dir / "zrv/", dir / "sfc", 1);
  run.prompts.AnswerMessageBox(IDOK)
      .AnswerMessageBox(IDOK, "レイヤ番号 1 にレイヤ名がありません")
      .AnswerMessageBox(IDOK, "1個のファイルを変換しました\n1個のファイルは変換できませんでした:\n" + CString((dir / "zrv/b.zrv").c_str()));
  run.Run();
  EXPECT_EQ(run.prompts.UnansweredPrompts(), 0u);
  EXPECT_TRUE(fs::exists(dir / "sfc/a.sfc"));
  EXPECT_FALSE(fs::exists(dir / "sfc/b.sfc"));
  EXPECT_EQ(CSxfConvertAllDlg::MakeOutputName((dir / "zrv/a.zrv").c_str(), (dir / "sfc/").c_str(), 2),
            CString((dir / "sfc/a.p21").c_str()));
  // a drawing that cannot be made counts as a failure
  BatchRun again(dir / "zrv", dir / "sfc2", 1);
  // The first request fails, so "a" is not converted, and "b" is still stopped by its layer name.
  // The three boxes are the start, the layer message and the summary; the failed request brings up
  // no box of its own.
  again.docs.failAt = 1;
  again.prompts.AnswerMessageBox(IDOK).AnswerMessageBox(IDOK).AnswerMessageBox(IDOK, "0個のファイルを変換しました");
  again.Run();
  EXPECT_EQ(again.prompts.UnansweredPrompts(), 0u);
}

TEST(SxfBatch, EmptyFoldersAndNoInputs) {
  TempDir dir("sxf");
  {
    BatchRun run("", dir / "sxf", 0);
    run.prompts.AnswerMessageBox(IDOK, "フォルダを設定してください");
    run.Run();
    EXPECT_EQ(run.prompts.UnansweredPrompts(), 0u);
  }
  {
    // The folder exists but holds no input yet; a.sfc is written later, in the next block, so the
    // order of these blocks matters.
    BatchRun run(dir / "zrv", dir.path().string(), 0);
    run.prompts.AnswerMessageBox(IDOK, ".sxfまたは.p21ファイルがありません");
    run.Run();
    EXPECT_EQ(run.prompts.UnansweredPrompts(), 0u);
    // The run ended before it started converting, so not even the state 1 was reported.
    EXPECT_TRUE(run.states.empty());
  }
  {
    ASSERT_TRUE(WriteBytes(dir / "a.sfc", SmallSfc()));
    // Here several levels of the output folder are missing and the run is refused, whereas a
    // single missing level, as in the tests above, is made. The file a.sfc gives the run an input,
    // so the message is not the one about missing files.
    BatchRun run((dir / "no/such/folder"), dir.path().string(), 0);
    run.prompts.AnswerMessageBox(IDOK, "zrv 出力先フォルダが存在しません");
    run.Run();
    EXPECT_EQ(run.prompts.UnansweredPrompts(), 0u);
  }
}

}  // namespace
