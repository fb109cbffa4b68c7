// The STEP AP202 form of SXF (".p21"): the ISO 10303-21 reader and writer
// on small hand-written files and fixed bytes, damaged files, the AP202
// mapping by round trips against the feature-comment form, an independent
// reader in Python of every file written, and the batch in both directions.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "document/vuxwindoc.h"
#include "exchange/step/step21.h"
#include "exchange/sxf/sxfap202.h"
#include "exchange/sxf/sxfconvertall.h"
#include "exchange/sxf/sxfdocument.h"
#include "exchange/sxf/sxffile.h"
#include "interfaces/vuxsub2/base/layer.h"
#include "interfaces/vuxsub2/base/linetype.h"
#include "interfaces/vuxsub2/base/paper.h"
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
#include "interfaces/win/prompter.h"
#include "tests/exchange/ezdxf_reader.h"
#include "tests/exchange/sxf_sample.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;
namespace fs = std::filesystem;

// Puts data between a fixed header and the closing lines, so a test spells out just its instances.
// ENDSEC; follows data directly, so data has to end its own last line. The schema parameter is
// there for the case that must be refused for its schema name.
std::string Frame(const std::string& data, const std::string& schema = "ASSOCIATIVE_DRAUGHTING") {
  return "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\nFILE_NAME('a','t',(''),(''),'','','');\n"
         "FILE_SCHEMA(('" + schema + "'));\nENDSEC;\nDATA;\n" + data + "ENDSEC;\nEND-ISO-10303-21;\n";
}

// ---------------------------------------------------------------- Part 21

TEST(Step21Reader, WellFormedFilesOfOtherWriters) {
  // instances is the count of #n= entries expected in the model. The last case has no data because
  // its difference lies in the DATA line, which the loop rewrites.
  struct Case {
    const char* what;
    std::string data;
    int instances;
  } cases[] = {
      {"forward references", "#1=POLYLINE('',(#2,#3));\n#2=CARTESIAN_POINT('',(0.,0.));\n#3=CARTESIAN_POINT('',(1.,2.));\n", 3},
      {"comments between and inside instances",
       "/* first */#1=CARTESIAN_POINT('',/* x, y */(0.,0.));\n/* a\nlong one */\n#2=DIRECTION('',(1.,0.));/**/\n", 2},
      {"lower-case entity names", "#5=cartesian_point('',(0.,0.));\n#6=Polyline('',(#5,#5));\n", 2},
      {"parameters over several lines", "#1=CARTESIAN_POINT(\n  '',\n  (\n   1.5E+01,\n   -2.\n  )\n);\n", 1},
      {"instance numbers that size nothing", "#2147483648=CARTESIAN_POINT('',(0.,0.));\n#9=POLYLINE('',(#2147483648));\n", 2},
      {"a complex instance and typed values",
       "#1=(LENGTH_UNIT()NAMED_UNIT(*)SI_UNIT(.MILLI.,.METRE.));\n#2=LENGTH_MEASURE_WITH_UNIT(POSITIVE_LENGTH_MEASURE(0.35),#1);\n", 2},
      {"a binary, $, nested lists", "#1=X(\"3F\",$,((1,2),()),.T.);\n", 1},
      {"a data section with its own name", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text = Frame(c.data);
    // The first "DATA;" in the framed text is the line that opens the section, since the header
    // before it holds no such word. The five characters are replaced by the form with a name and a
    // schema list.
    if (std::string(c.what) == "a data section with its own name")
      text.replace(text.find("DATA;"), 5, "DATA('one',('ASSOCIATIVE_DRAUGHTING'));");
    step::Model m;
    std::string error;
    ASSERT_TRUE(step::ReadText(text, m, error)) << error;
    EXPECT_EQ(int(m.instances.size()), c.instances);
    // Streamed through a small window, the same model.
    std::istringstream in(text);
    step::Model streamed;
    // A window of 7 is shorter than a name such as CARTESIAN_POINT, so names, numbers and strings
    // run across its edges and have to be joined again.
    ASSERT_TRUE(step::ReadStream(in, streamed, error, 7)) << error;
    // The two models are compared by the number of values and by the whole of their stored text,
    // not value by value.
    EXPECT_EQ(streamed.values.size(), m.values.size());
    EXPECT_EQ(streamed.text, m.text);
  }
  // What the values hold.
  step::Model m;
  std::string error;
  ASSERT_TRUE(step::ReadText(Frame("#1=cartesian_point('',(1.5E+01,-2.));\n#2=POLYLINE('',(#1));\n"), m, error));
  EXPECT_EQ(m.Name(m.instances[0]), "CARTESIAN_POINT");
  // Items gives the indices in m.values of what a list holds. The inner call opens the parameter
  // list of #1 and takes parameter 1, the coordinate list; the outer call opens that list, giving
  // the indices of 15.0 and -2.0.
  const std::vector<uint32_t> xy = m.Items(m.Items(m.instances[0].first)[1]);
  ASSERT_EQ(xy.size(), 2u);
  EXPECT_EQ(m.values[xy[0]].real, 15.0);
  EXPECT_EQ(m.values[xy[1]].real, -2.0);
  // The same two steps for the POLYLINE: parameter 1 is the list (#1), and its element 0 is the
  // reference.
  const uint32_t ref = m.Items(m.Items(m.instances[1].first)[1])[0];
  EXPECT_EQ(m.values[ref].kind, step::Kind::kRef);
  EXPECT_EQ(m.values[ref].a, 0u);  // resolved to the first instance
}

TEST(Step21Reader, StringsAndTheirEscapes) {
  const std::pair<const char*, const char*> cases[] = {
      {"'it''s'", "it's"},
      {"'a\\\\b'", "a\\b"},
      {"'\\X2\\6E2C70B9\\X0\\ No.1'", "測点 No.1"},
      {"'\\X\\E9t\\X\\E9'", "été"},
      {"'\\X4\\0001F600\\X0\\'", "😀"},
      {"'\\PA\\\\S\\i'", "é"},
      {"'split\nline'", "splitline"},
      {"'\x91\xaa\x93\x5f'", "測点"},  // CP932 left as it was by some writers
  };
  for (auto [written, meant] : cases) {
    step::Model m;
    std::string error;
    ASSERT_TRUE(step::ReadText(Frame(std::string("#1=X(") + written + ");\n"), m, error)) << written << error;
    // The string is the sole parameter of X, so it is item 0 of the instance's list.
    const uint32_t v = m.Items(m.instances[0].first)[0];
    EXPECT_EQ(m.Str(m.values[v]), meant) << written;
  }
}

// Names are kept once with their length: every length a name may have (up
// to 256 characters) comes back whole, as an entity, a typed value, an
// enumeration and a record of a complex instance, beside names of other
// lengths; a longer one is refused.
TEST(Step21Reader, NamesOfEveryLengthComeBackWhole) {
  // The two shortest lengths, and the longest allowed with its neighbour.
  for (size_t n : {size_t(1), size_t(2), size_t(255), size_t(256)}) {
    SCOPED_TRACE(n);
    // With one letter in front the name has exactly n characters. At n = 1 the tail is empty and
    // the names are E, T, N and R.
    const std::string tail(n - 1, '_');
    // Different first letters keep four names of equal length apart, so a lookup that went by
    // length or by the tail alone would mix them up.
    const std::string entity = "E" + tail, typed = "T" + tail, enumeration = "N" + tail, record = "R" + tail;
    // Instance #1 is written with this lower-case form and #3 with the upper-case one; both must
    // end as the same stored name.
    std::string lower = entity;
    // The cast matters because tolower is undefined for negative values other than EOF, and char
    // may be signed. The underscores of the tail pass through unchanged.
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    step::Model m;
    std::string error;
    ASSERT_TRUE(step::ReadText(Frame("#1=" + lower + "(" + typed + "(1.5),." + enumeration + ".,#2);\n#2=(" + record +
                                     "(7)B());\n#3=" + entity + "($,$,$);\n"),
                               m, error))
        << error;
    ASSERT_EQ(m.instances.size(), 3u);
    EXPECT_EQ(m.Name(m.instances[0]), entity);
    EXPECT_EQ(m.Name(m.instances[2]), entity);
    // A complex instance has several records and no name of its own, so Name gives an empty string
    // and its parts are found through Record.
    EXPECT_EQ(m.Name(m.instances[1]), "");
    EXPECT_EQ(m.instances[0].name, m.instances[2].name);  // kept once
    const std::vector<uint32_t> p = m.Items(m.instances[0].first);
    ASSERT_EQ(p.size(), 3u);
    ASSERT_EQ(m.values[p[0]].kind, step::Kind::kTyped);
    EXPECT_EQ(m.TypeName(m.values[p[0]]), typed);
    // The value inside a typed value stands directly after it in m.values, hence the index p[0] +
    // 1.
    EXPECT_EQ(m.values[p[0] + 1].real, 1.5);
    ASSERT_EQ(m.values[p[1]].kind, step::Kind::kEnum);
    EXPECT_EQ(m.Str(m.values[p[1]]), enumeration);
    // A reference keeps two numbers: a is the position in m.instances, here 1 for the second
    // instance, and id is the number written in the file, here 2.
    EXPECT_EQ(m.values[p[2]].a, 1u);
    EXPECT_EQ(m.values[p[2]].id, 2);
    // Record answers with an index into m.values, or a negative number when the instance has no
    // such record. The result therefore has to stay signed until it has been tested.
    const int64_t at = m.Record(m.instances[1], record);
    ASSERT_GE(at, 0);
    EXPECT_EQ(m.values[m.Items(uint32_t(at))[0]].integer, 7);
    // A name one character longer with the same beginning must not match, so a comparison of the
    // common prefix is not enough.
    EXPECT_LT(m.Record(m.instances[1], record + "_"), 0);
    EXPECT_GE(m.Record(m.instances[1], "B"), 0);
  }
  step::Model m;
  std::string error;
  // One character more than the limit of 256. The error has to say that the name is too long.
  EXPECT_FALSE(step::ReadText(Frame("#1=" + std::string(257, 'A') + "();\n"), m, error));
  EXPECT_NE(error.find("長すぎ"), std::string::npos) << error;
}

TEST(Step21Reader, DamagedFilesAreRefusedWithWhatIsWrong) {
  // The undamaged file. Parts are cut from it below, so that a refusal comes from the cut and not
  // from something else in the text.
  const std::string good = Frame("#1=POLYLINE('',(#2,#3));\n#2=CARTESIAN_POINT('',(0.,0.));\n#3=CARTESIAN_POINT('',(1.,2.));\n");
  // Two hundred lists inside one another, each of them closed again. The brackets balance, so the
  // depth is what has to be refused.
  std::string deep = "#1=X(";
  for (int i = 0; i < 200; ++i) deep += "(";
  for (int i = 0; i < 200; ++i) deep += ")";
  deep += ");\n";
  // says is a piece of the expected message, which ties each refusal to its own cause. The loops
  // of references are tried directly (#1 naming itself) and through a nested list (#3 naming #1
  // inside two brackets). The unclosed comment swallows the closing lines that Frame adds.
  struct Case {
    std::string text;
    const char* says;
  } cases[] = {
      {Frame("#1=POLYLINE('',(#2,#9));\n#2=CARTESIAN_POINT('',(0.,0.));\n"), "#9 がありません"},
      {Frame("#1=A(#2);\n#2=B(#3);\n#3=C((#1));\n"), "循環"},
      {Frame("#1=A(#1);\n"), "循環"},
      {Frame("#1=A(1);\n#1=B(2);\n"), "二度"},
      {Frame(deep), "深すぎ"},
      {Frame("#1=A('open);\n"), "引用符"},
      {Frame("#1=A(1);\n/* open"), "注釈"},
      {Frame("#1=A(1.2.3);\n"), "読めません"},
      {Frame("#1=A(1 2);\n"), "区切り"},
      {Frame("#99999999999999999999=A(1);\n"), "大きすぎ"},
      {Frame("#1=A(.T);\n"), "列挙値"},
      {Frame("#1=A(\"9Z\");\n"), "バイナリ"},
      {"not a step file", "ISO-10303-21"},
      {good.substr(0, good.find("END-ISO")), "END-ISO-10303-21"},
  };
  for (const Case& c : cases) {
    step::Model m;
    std::string error;
    EXPECT_FALSE(step::ReadText(c.text, m, error)) << c.says;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    // After a refusal the model holds no instances, even if good ones were read before the damage
    // was met.
    EXPECT_TRUE(m.instances.empty());
  }
  // Cut anywhere, the file is refused (never half read).
  for (size_t cut = 0; cut < good.size() - 1; ++cut) {
    step::Model m;
    std::string error;
    EXPECT_FALSE(step::ReadText(good.substr(0, cut), m, error)) << cut;
  }
}

TEST(Step21Writer, NumbersStringsAndInstancesAsTheStandardLaysThemOut) {
  // A real carries a decimal point even when it is whole or has an exponent, as in 1.E-05, since
  // without the point it would read as an integer. Negative zero loses its sign.
  const std::pair<double, const char*> reals[] = {
      {0.0, "0."}, {-0.0, "0."}, {1.0, "1."}, {-1.5, "-1.5"}, {1e-5, "1.E-05"}, {123456.25, "123456.25"}, {1e21, "1.E+21"},
  };
  for (auto [v, text] : reals) EXPECT_EQ(step::RealText(v), text) << v;
  const std::pair<const char*, const char*> strings[] = {
      {"it's", "'it''s'"}, {"a\\b", "'a\\\\b'"}, {"測点 No.1", "'\\X2\\6E2C70B9\\X0\\ No.1'"}, {"😀x", "'\\X4\\0001F600\\X0\\x'"},
  };
  for (auto [utf8, text] : strings) EXPECT_EQ(step::StringText(utf8), text) << utf8;
  std::string out;
  // The writer hands its text to this function piece by piece, and the result true tells it that
  // the piece was taken. Here the pieces are gathered in out.
  step::Writer w([&out](std::string_view s) {
    out += s;
    return true;
  });
  w.Header("d", "f.p21", "2026-01-01T00:00:00", "山田", "", "ZOREK5", "", "ASSOCIATIVE_DRAUGHTING");
  // Add returns the number it gave the instance, 1 here, which later parameters use to refer to
  // it.
  const int64_t p = w.Add("CARTESIAN_POINT", "'',(0.,1.5)");
  // Shared writes an instance the first time and gives the same number for the same name and
  // parameters afterwards. Both calls answer 2 and the expected text has one line #2.
  EXPECT_EQ(w.Shared("DRAUGHTING_PRE_DEFINED_COLOUR", "'red'"), 2);
  EXPECT_EQ(w.Shared("DRAUGHTING_PRE_DEFINED_COLOUR", "'red'"), 2);
  // A complex instance takes a number from the same run, #3, so the POLYLINE after it becomes #4.
  w.AddComplex({"LENGTH_UNIT()", "NAMED_UNIT(*)"});
  // RefList turns the numbers into (#1,#1); the empty name in front is passed as ready text,
  // because Add takes the parameters already written out.
  w.Add("POLYLINE", "''," + step::RefList({p, p}));
  ASSERT_TRUE(w.Finish());
  // The whole output is compared, so numbering, order, line breaks and the escaped author name are
  // all fixed by this text.
  EXPECT_EQ(out,
            "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION(('d'),'2;1');\n"
            "FILE_NAME('f.p21','2026-01-01T00:00:00',('\\X2\\5C717530\\X0\\'),(''),'','ZOREK5','');\n"
            "FILE_SCHEMA(('ASSOCIATIVE_DRAUGHTING'));\nENDSEC;\nDATA;\n"
            "#1=CARTESIAN_POINT('',(0.,1.5));\n#2=DRAUGHTING_PRE_DEFINED_COLOUR('red');\n"
            "#3=(LENGTH_UNIT()NAMED_UNIT(*));\n#4=POLYLINE('',(#1,#1));\nENDSEC;\nEND-ISO-10303-21;\n");
  // and it reads back
  step::Model m;
  std::string error;
  ASSERT_TRUE(step::ReadText(out, m, error)) << error;
  EXPECT_EQ(m.instances.size(), 4u);
  EXPECT_TRUE(m.instances[2].complex);
  EXPECT_GE(m.Record(m.instances[2], "NAMED_UNIT"), 0);
}

// ---------------------------------------------------------------- the drawing

using sxftest::Add;
using sxftest::NewDrawing;

// Every stroke kind, and a turned part, a text with quotes, a free sheet and
// an author besides.
std::unique_ptr<CVuxWinDoc> EveryKind(const TempDir& dir) {
  // The shared sample is the base, and what is added here counts towards the totals that the
  // round-trip test expects.
  auto doc = sxftest::EveryStrokeKind(dir);
  auto* text = new CText;
  text->SetString("'A' 測点");
  text->SetOri(CDPoint(3, 4));
  Add(*doc, text);
  // A part with one line in it, placed below with a turn and a scale. It gives the dumps a nested
  // stroke.
  CStrokeList partStrokes;
  partStrokes.AddTail(new CLine(CDPoint(0, 0), CDPoint(2, 1)));
  auto* part = new CBlock("回転", &partStrokes);
  part->SetInsertPoint(CDPoint(50, 60));
  // 30 degrees in radians.
  part->SetBlockAngle(M_PI / 6);
  // Two unequal factors, so that exchanging them, or applying the turn and the scale in the wrong
  // order, changes the points.
  part->SetBlockScale(2.0, 0.5);
  Add(*doc, part, 5);
  // The author's slot among the titles; the round trip looks in the same slot for the name.
  doc->Title(2) = "山田";
  doc->GetActivePaper()->SetSizeIndex(7);
  doc->GetActivePaper()->SetWidth(515);
  doc->GetActivePaper()->SetHeight(364);
  return doc;
}

// What a stroke is, as text: kind, layer, line type, its points (rounded
// to 1e-9 relative by the comparison), texts, fill.
struct Dump {
  // Compared for equality, so it holds just whole numbers and texts.
  std::string what;
  // Matched by position: the line width if there is a line type, then x and y of each point, then
  // height, width and angle for a text. A new number has to be added in the same place for both
  // sides.
  std::vector<double> numbers;
};

// Appends one entry for the stroke and, for a block, the entries of its inner strokes after it, so
// nested parts end up in one flat list. The order of the list is the order of the strokes, which
// makes it part of the comparison.
void DumpStroke(CVuxWinDoc& doc, const CStroke* s, std::vector<Dump>& out, int depth = 0) {
  Dump d;
  d.what = "kind " + std::to_string(s->GetStrokeType()) + " layer " + std::to_string(s->GetProperty(PROP_LAYER));
  // A negative line type number stands for no entry of the table, so entry 0 is looked up instead
  // of an index below the start.
  int lt = s->GetProperty(PROP_LTYPE);
  if (const CLineType2* l = doc.GetLTypeArray()->GetLtype(lt < 0 ? 0 : lt)) {
    d.what += " colour " + std::to_string(l->GetColor()) + " pattern " + std::to_string(l->GetKind()) + " segs " +
              std::to_string(l->GetSegCount());
    d.numbers.push_back(l->GetLineWidth());
  }
  std::vector<std::vector<CDPoint>> locus;
  // The stroke's points come as several runs. They are joined into one list here, so the
  // comparison sees the number of points and their coordinates but not where one run ends.
  s->GetLocus(locus);
  for (const auto& part : locus)
    for (const CDPoint& p : part) {
      d.numbers.push_back(p.x);
      d.numbers.push_back(p.y);
    }
  if (const auto* t = dynamic_cast<const CText*>(s)) {
    d.what += " text " + t->GetString().str() + " font " + t->GetFontName().str() + " pos " + std::to_string(t->GetPosition());
    for (double v : {t->GetHeight(), t->GetWidth(), t->GetAngle()}) d.numbers.push_back(v);
  }
  if (const auto* p = dynamic_cast<const CPulloutLine*>(s)) d.what += " label " + p->GetText()->GetString().str();
  if (const auto* z = dynamic_cast<const CSizeObj*>(s)) d.what += " size " + z->GetText()->GetString().str();
  // The fill is noted just when there is one; a fill lost or gained therefore shows as a
  // difference in the text.
  if (s->GetFillColor() != STROKE_NOFILL) d.what += " fill " + std::to_string(s->GetFillColor());
  if (const auto* b = dynamic_cast<const CBlock*>(s)) {
    d.what += " block " + b->GetName().str();
    // The block's entry goes in before those of its contents, and the return below keeps it from
    // being added a second time at the end of the function.
    out.push_back(d);
    // The depth limit ends the descent into blocks within blocks at eight levels. A block without
    // a source list gives its own entry alone.
    if (b->GetSourceList() && depth < 8)
      for (const CStroke* inner : *b->GetSourceList()) DumpStroke(doc, inner, out, depth + 1);
    return;
  }
  if (const auto* img = dynamic_cast<const CImageObject*>(s)) d.what += " picture " + img->GetFilePath().str();
  out.push_back(d);
}

// The strokes come first and the sheet last, so a drawing of n strokes without blocks gives n + 1
// entries.
std::vector<Dump> DumpDrawing(CVuxWinDoc& doc) {
  std::vector<Dump> out;
  for (const CStroke* s : *doc.GetObjManage()->GetStrokeList()) DumpStroke(doc, s, out);
  const CPaperSpec* paper = doc.GetActivePaper();
  out.push_back({"sheet " + std::to_string(paper->GetSizeIndex()), {paper->GetWidth(), paper->GetHeight()}});
  return out;
}

void ExpectSameDumps(const std::vector<Dump>& a, const std::vector<Dump>& b) {
  // The loop indexes both lists by i, so unequal sizes have to end the function first. An ASSERT
  // in a helper leaves the helper, and the calling test goes on.
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(a[i].what, b[i].what);
    ASSERT_EQ(a[i].numbers.size(), b[i].numbers.size()) << a[i].what;
    // The tolerance is 1e-9 near zero and grows with the value: about 5.16e-7 for a width of 515.
    for (size_t k = 0; k < a[i].numbers.size(); ++k)
      EXPECT_NEAR(a[i].numbers[k], b[i].numbers[k], 1e-9 * (1 + std::fabs(a[i].numbers[k]))) << a[i].what << " #" << k;
  }
}

// The independent reader's verdict on a written file.
std::map<std::string, int> PythonCheck(const std::string& path, std::vector<std::string>* twice = nullptr) {
  // The list of entity names is written once per process, on the first call, and the script is
  // given its path. The process number in the file name keeps test programs running side by side
  // from writing over each other's list.
  static const std::string names = [] {
    const std::string p = (fs::temp_directory_path() / ("zorek5-ap202-names-" + std::to_string(::getpid()))).string();
    std::string text;
    for (const std::string& n : sxf::Ap202EntityNames()) text += n + "\n";
    WriteBytes(p, text);
    return p;
  }();
  std::string out;
  // Both paths go to the shell in single quotes, so a path given here must have no single quote in
  // it.
  testsupport::RunCommand("/usr/bin/python3 " + std::string(ZOREK5_SOURCE_DIR) + "/tests/exchange/p21_check.py '" + path +
                              "' '" + names + "'",
                          &out);
  std::map<std::string, int> counts;
  std::istringstream in(out);
  std::string word;
  bool ok = false;
  // The script's output is read word by word: "count" is followed by a name and a number,
  // "shared-twice" by a name, and "ok" by text that is dropped. Another first word is taken as a
  // complaint, and the test fails with the complete output.
  while (in >> word) {
    if (word == "count") {
      std::string name;
      int n;
      in >> name >> n;
      counts[name] = n;
    } else if (word == "shared-twice") {
      std::string name;
      in >> name;
      // Callers that pass no list ignore entities written twice; the round-trip test passes one
      // and expects it to stay empty.
      if (twice) twice->push_back(name);
    } else if (word == "ok") {
      ok = true;
      std::getline(in, word);
    } else {
      std::getline(in, word);
      ADD_FAILURE() << "the Python reader: " << out;
    }
  }
  // The word "ok" has to have come. A script that did not start or stopped early prints no
  // complaint, and would otherwise pass unnoticed.
  EXPECT_TRUE(ok) << out;
  return counts;
}

TEST(SxfP21, EveryStrokeKindComesBackAsFromTheSfcForm) {
  TempDir dir("p21");
  auto doc = EveryKind(dir);
  // The folder has to be there before the write: WriteSxfFile fails where the folder is missing,
  // as a later test checks.
  fs::create_directories(dir.path() / "out");
  std::vector<Dump> viaForm[2];
  // The upper-case ending also tests that the form is chosen whatever the case of the suffix.
  const char* names[2] = {"out/r.sfc", "out/r.P21"};
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(names[k]);
    const std::string path = dir / names[k];
    CString error;
    ASSERT_TRUE(sxf::WriteSxfFile(*doc, path.c_str(), error)) << error.str();
    CVuxWinDoc back;
    ASSERT_TRUE(sxf::ReadSxfFile(back, path.c_str(), error)) << error.str();
    viaForm[k] = DumpDrawing(back);
    EXPECT_EQ(back.Title(2), "山田");
  }
  // The two results are compared with each other and not with the drawing they came from. What
  // both forms change in the same way is no difference here.
  ExpectSameDumps(viaForm[0], viaForm[1]);
  EXPECT_EQ(viaForm[1].size(), 22u);  // 18 strokes, the parts' three, the sheet
  // The file as an independent reader sees it.
  std::vector<std::string> twice;
  const auto counts = PythonCheck(dir / "out/r.P21", &twice);
  // gtest evaluates the streamed message just when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(twice.empty()) << twice.front();
  // at() throws for a name that was not counted, so an entity missing from the file fails the
  // test. The numbers hold for the drawing of EveryKind and change with its contents.
  EXPECT_EQ(counts.at("DRAUGHTING_PRE_DEFINED_COLOUR"), 16);
  EXPECT_EQ(counts.at("DRAUGHTING_PRE_DEFINED_CURVE_FONT"), 15);
  EXPECT_EQ(counts.at("CURVE_STYLE_FONT"), 1);
  EXPECT_EQ(counts.at("LINEAR_DIMENSION"), 1);
  EXPECT_EQ(counts.at("LEADER_DIRECTED_CALLOUT"), 2);
  EXPECT_EQ(counts.at("SYMBOL_REPRESENTATION"), 2);
  EXPECT_EQ(counts.at("DRAWING_SHEET_REVISION"), 1);
  EXPECT_EQ(counts.at("PRESENTATION_LAYER_ASSIGNMENT"), 2);
  EXPECT_EQ(counts.at("INVISIBILITY"), 1);
  EXPECT_EQ(counts.at("ANNOTATION_FILL_AREA_OCCURRENCE"), 2);
  // The mapping table names every feature the model knows.
  const std::string table = sxf::Ap202MappingTable();
  for (const char* f : {"layer_feature", "line_feature", "linear_dim_feature", "sfig_org_feature", "drawing_sheet_feature",
                        "composite_curve_org_feature", "externally_defined_hatch_feature", "image_feature"})
    EXPECT_NE(table.find(std::string(f) + ":"), std::string::npos) << f;
}

// The features of a file, by its form.
sxf::File Features(const std::string& path) {
  // Reads the features as the form gives them, without building a drawing. A failed read is
  // reported with EXPECT, since ASSERT cannot be used in a function that returns a value; the
  // caller then gets whatever f holds.
  sxf::File f;
  CString error;
  CString ignored;
  EXPECT_TRUE(sxf::FormForPath(path.c_str(), ignored)->ReadFile(path.c_str(), f, error)) << error.str();
  return f;
}

TEST(SxfP21, AnSfcFileThroughP21GivesTheSameFeatures) {
  TempDir dir("p21");
  const std::string seed = std::string(ZOREK5_SOURCE_DIR) + "/fuzz/corpus/exchange/sxf/good.sfc";
  // seed → drawing → .sfc → drawing → .sfc, and seed → drawing → .p21 →
  // drawing → .sfc: both have been read once from what this program writes
  // (a hatch takes the first width of the file's table).
  CString error;
  // Both paths start from the same drawing, first, so a difference between a.sfc and c.sfc comes
  // from the middle step, one through .sfc and one through .p21.
  CVuxWinDoc first, viaSfc;
  ASSERT_TRUE(sxf::ReadSxfFile(first, seed.c_str(), error)) << error.str();
  ASSERT_TRUE(sxf::WriteSxfFile(first, (dir / "a0.sfc").c_str(), error)) << error.str();
  ASSERT_TRUE(sxf::ReadSxfFile(viaSfc, (dir / "a0.sfc").c_str(), error)) << error.str();
  ASSERT_TRUE(sxf::WriteSxfFile(viaSfc, (dir / "a.sfc").c_str(), error)) << error.str();
  ASSERT_TRUE(sxf::WriteSxfFile(first, (dir / "b.p21").c_str(), error)) << error.str();
  // The returned counts are not needed here; the call is made for the failures it reports.
  PythonCheck(dir / "b.p21");
  CVuxWinDoc second;
  ASSERT_TRUE(sxf::ReadSxfFile(second, (dir / "b.p21").c_str(), error)) << error.str();
  ASSERT_TRUE(sxf::WriteSxfFile(second, (dir / "c.sfc").c_str(), error)) << error.str();
  const sxf::File a = Features(dir / "a.sfc"), c = Features(dir / "c.sfc");
  // Features are compared by position, so their order in the file has to agree as well.
  ASSERT_EQ(a.features.size(), c.features.size());
  for (size_t i = 0; i < a.features.size(); ++i) {
    const sxf::Feature &x = a.features[i], &y = c.features[i];
    SCOPED_TRACE(x.name);
    ASSERT_EQ(x.name, y.name);
    ASSERT_EQ(x.args.size(), y.args.size());
    for (size_t k = 0; k < x.args.size(); ++k) {
      std::vector<double> u, v;
      // Arguments that both read as lists of numbers of equal length are compared with a
      // tolerance, because the digits may differ after the trip through the other form. Names,
      // texts and lists of different lengths fall to the exact comparison.
      if (sxf::ParseRealList(x.args[k], u) && sxf::ParseRealList(y.args[k], v) && u.size() == v.size()) {
        for (size_t j = 0; j < u.size(); ++j) EXPECT_NEAR(u[j], v[j], 1e-9 * (1 + std::fabs(u[j]))) << k;
      } else {
        EXPECT_EQ(x.args[k], y.args[k]) << k;
      }
    }
  }
  EXPECT_EQ(a.header.author, c.header.author);
}

// A small AP202 file in the form the writer lays out, for damaging.
std::string SmallP21(const std::string& figure, const std::string& items = "#30") {
  // Numbers 1 to 6, 40 to 42 and 50 are taken; figure has to keep clear of them and define what
  // items names. #6 is the style to refer to: red, continuous, 0.35 wide. The items are put both
  // on the sheet and in the layer.
  return Frame(
      "#1=DRAUGHTING_PRE_DEFINED_COLOUR('red');\n"
      "#2=DRAUGHTING_PRE_DEFINED_CURVE_FONT('continuous');\n"
      "#3=(LENGTH_UNIT()NAMED_UNIT(*)SI_UNIT(.MILLI.,.METRE.));\n"
      "#4=LENGTH_MEASURE_WITH_UNIT(POSITIVE_LENGTH_MEASURE(0.35),#3);\n"
      "#5=CURVE_STYLE('',#2,#4,#1);\n#6=PRESENTATION_STYLE_ASSIGNMENT((#5));\n" +
      figure +
      "#40=DRAWING_SHEET_REVISION('S',(" + items + "),$,'1');\n"
      "#41=PLANAR_BOX('A3',420.,297.,$);\n#42=PRESENTATION_SIZE(#40,#41);\n"
      "#50=PRESENTATION_LAYER_ASSIGNMENT('外形','',(" + items + "));\n");
}

TEST(SxfP21Import, HandWrittenFilesAndDamagedOnes) {
  TempDir dir("p21");
  const std::string path = dir / "h.p21";
  // The smallest figure that can be drawn: two points, the curve and the styled item #30. The
  // lower-case name of #10 is deliberate and must be read like the others.
  const std::string line = "#10=cartesian_point('',(0.,0.));\n#11=CARTESIAN_POINT('',(10.,0.));\n"
                           "#12=POLYLINE('',(#10,#11));\n#30=ANNOTATION_CURVE_OCCURRENCE('',(#6),#12);\n";
  // A good one: the line in red at 0.35 mm, the sheet, the layer.
  {
    ASSERT_TRUE(WriteBytes(path, SmallP21(line)));
    CVuxWinDoc doc;
    CString error;
    ASSERT_TRUE(sxf::ReadSxfFile(doc, path.c_str(), error)) << error.str();
    ASSERT_EQ(doc.GetObjManage()->GetCount(), 1);
    const CStroke* s = doc.GetObjManage()->GetStrokeList()->GetHead();
    const CLineType2* lt = doc.GetLTypeArray()->GetLtype(s->GetProperty(PROP_LTYPE));
    // The colour comes along a chain of references: item #30, style #6, curve style #5, colour #1.
    // The width takes the same way to #4.
    EXPECT_EQ(lt->GetColor(), RGB(255, 0, 0));
    EXPECT_DOUBLE_EQ(lt->GetLineWidth(), 0.35);
    // The sheet is recognised as A3 from the box of 420 by 297.
    EXPECT_EQ(doc.GetActivePaper()->GetSizeIndex(), 3);
    EXPECT_EQ(doc.GetLayerActivation()->GetLayer(0)->GetExportName(), "外形");
  }
  // A straight line as other writers give it: a trimmed LINE.
  {
    // The direction (3, 4) is five long and has to be brought to length one before the vector's
    // length of 2 applies. The first end is given as a parameter, the second as the point #14.
    ASSERT_TRUE(WriteBytes(path, SmallP21("#10=CARTESIAN_POINT('',(1.,2.));\n#11=DIRECTION('',(3.,4.));\n"
                                          "#12=VECTOR('',#11,2.);\n#13=LINE('',#10,#12);\n#14=CARTESIAN_POINT('',(7.,8.));\n"
                                          "#15=TRIMMED_CURVE('',#13,(PARAMETER_VALUE(0.5)),(#14),.T.,.PARAMETER.);\n"
                                          "#30=ANNOTATION_CURVE_OCCURRENCE('',(#6),#15);\n")));
    CVuxWinDoc doc;
    CString error;
    ASSERT_TRUE(sxf::ReadSxfFile(doc, path.c_str(), error)) << error.str();
    const auto* l = dynamic_cast<const CLine*>(doc.GetObjManage()->GetStrokeList()->GetHead());
    ASSERT_NE(l, nullptr);
    // (1, 2) + 0.5 · 2 · (0.6, 0.8)
    EXPECT_NEAR(l->GetPt(0)->x, 1.6, 1e-12);
    EXPECT_NEAR(l->GetPt(0)->y, 2.8, 1e-12);
    // The end given as a point is taken as it stands. (7, 8) does not lie on the line, which
    // passes through (7, 10), so placing the end on the line would give another x.
    EXPECT_EQ(l->GetPt(1)->x, 7.0);
  }
  // A curve of degree 1 through two points needs 2 + 1 + 1 = 4 knots. The first multiplicity is
  // 2147483648, one more than a signed 32-bit number holds, so it has to be refused before it is
  // used as a count.
  std::string spline =
      "#10=CARTESIAN_POINT('',(0.,0.));\n#11=CARTESIAN_POINT('',(10.,0.));\n"
      "#12=B_SPLINE_CURVE_WITH_KNOTS('',1,(#10,#11),.UNSPECIFIED.,.F.,.F.,(2147483648,2),(0.,1.),.UNSPECIFIED.);\n"
      "#30=ANNOTATION_CURVE_OCCURRENCE('',(#6),#12);\n";
  // The first case cuts #11 out of the good figure and leaves the reference to it. The case cut by
  // 30 characters loses the 26 of the two closing lines and four more, so #50 is left open too.
  // The last one is well formed but has another schema.
  struct Case {
    std::string bytes;
    const char* says;
  } cases[] = {
      {SmallP21(line.substr(0, line.find("#11=")) + line.substr(line.find("#12="))), "#11 がありません"},
      {SmallP21("#10=CARTESIAN_POINT('',(0.,0.));\n#11=CIRCLE('',#10,1.);\n#12=POLYLINE('',(#10,#11));\n"
                "#30=ANNOTATION_CURVE_OCCURRENCE('',(#6),#12);\n"),
       "CARTESIAN_POINT のはず"},
      {SmallP21(line + "#31=A(#32);\n#32=B(#31);\n"), "循環"},
      {SmallP21(spline), "ノット"},
      {SmallP21(line).substr(0, SmallP21(line).size() - 30), "END-ISO-10303-21"},
      {Frame("#1=CARTESIAN_POINT('',(0.,0.));\n", "AUTOMOTIVE_DESIGN"), "ASSOCIATIVE_DRAUGHTING"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(WriteBytes(path, c.bytes));
    sxftest::ExpectRefusedWhole(path, c.says);
  }
}

// An item's layer is the first assignment that names it, whatever the
// order of the items and assignments in the file; an item of none is on
// the first layer.
TEST(SxfP21Import, EachItemTakesTheFirstLayerThatNamesIt) {
  TempDir dir("p21");
  const std::string path = dir / "layers.p21";
  std::string figures;
  // Four upright lines at x = 0 to 3, with item numbers running against the position: k = 1 gives
  // the points #13 and #14, the curve #15 and the item #32. Position, item number and layer thus
  // cannot be mistaken for one another.
  for (int k = 0; k < 4; ++k) {
    const std::string n = std::to_string(10 + 3 * k), p = std::to_string(11 + 3 * k), l = std::to_string(12 + 3 * k);
    figures += "#" + n + "=CARTESIAN_POINT('',(" + std::to_string(k) + ".,0.));\n#" + p + "=CARTESIAN_POINT('',(" +
               std::to_string(k) + ".,5.));\n#" + l + "=POLYLINE('',(#" + n + ",#" + p + "));\n#" +
               std::to_string(33 - k) + "=ANNOTATION_CURVE_OCCURRENCE('',(#6),#" + l + ");\n";
  }
  // The frame is written out here because SmallP21 has a single layer. #31 is in A and B, #33 and
  // #30 are in B and C, and #32 is in none. The curve style leaves its width out with $.
  ASSERT_TRUE(WriteBytes(
      path, Frame("#1=DRAUGHTING_PRE_DEFINED_COLOUR('red');\n#2=DRAUGHTING_PRE_DEFINED_CURVE_FONT('continuous');\n"
                  "#5=CURVE_STYLE('',#2,$,#1);\n#6=PRESENTATION_STYLE_ASSIGNMENT((#5));\n" +
                  figures +
                  "#40=DRAWING_SHEET_REVISION('S',(#33,#32,#31,#30),$,'1');\n"
                  "#50=PRESENTATION_LAYER_ASSIGNMENT('A','',(#31));\n"
                  "#51=PRESENTATION_LAYER_ASSIGNMENT('B','',(#33,#31,#30));\n"
                  "#52=PRESENTATION_LAYER_ASSIGNMENT('C','',(#30,#33));\n")));
  CVuxWinDoc doc;
  CString error;
  ASSERT_TRUE(sxf::ReadSxfFile(doc, path.c_str(), error)) << error.str();
  // The line at x = k is item #(33 - k): #33 → B, #32 → none, #31 → A, #30 → B.
  std::map<int, int> layerAt;
  for (const CStroke* s : *doc.GetObjManage()->GetStrokeList()) {
    const auto* l = dynamic_cast<const CLine*>(s);
    ASSERT_NE(l, nullptr);
    // The position serves as the key, so the check does not depend on the order in which the
    // strokes were built.
    layerAt[int(std::lround(l->GetPt(0)->x))] = s->GetProperty(PROP_LAYER);
  }
  // The lines at x = 1 and x = 2 are both on layer 0 for different reasons: #32 has no layer and
  // falls to the first, #31 is named by A, which is the first.
  EXPECT_EQ(layerAt, (std::map<int, int>{{0, 1}, {1, 0}, {2, 0}, {3, 1}}));
  EXPECT_EQ(doc.GetLayerActivation()->GetLayer(0)->GetExportName(), "A");
  EXPECT_EQ(doc.GetLayerActivation()->GetLayer(1)->GetExportName(), "B");
}

TEST(SxfP21Import, AnglesOfManyTurnsAreTakenForTheirPlaceOnTheCircle) {
  // In either form; the drawing saved afterwards opens again.
  TempDir dir("p21");
  // A circle of radius 5 cut from the parameter 1e300 to 90. The file names no angle unit, and the
  // parameters are taken as degrees.
  const std::string arc = "#10=CARTESIAN_POINT('',(0.,0.));\n#11=AXIS2_PLACEMENT_2D('',#10,$);\n#12=CIRCLE('',#11,5.);\n"
                          "#13=TRIMMED_CURVE('',#12,(PARAMETER_VALUE(1.E300)),(PARAMETER_VALUE(90.)),.T.,.PARAMETER.);\n"
                          "#30=ANNOTATION_CURVE_OCCURRENCE('',(#6),#13);\n";
  const std::string sfc = "ISO-10303-21;\nHEADER;\nFILE_NAME('x','t',(''),(''),'','','');\nENDSEC;\nDATA;\n"
                          "/*SXF\n#10 = arc_feature('1','1','1','1','0.0','0.0','5.0','1','1e300','90.0')\nSXF*/\n"
                          "/*SXF\n#20 = drawing_sheet_feature('S','3','1','0','0')\nSXF*/\nENDSEC;\nEND-ISO-10303-21;\n";
  for (const auto& [name, bytes] : {std::pair{"a.p21", SmallP21(arc)}, std::pair{"a.sfc", sfc}}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(WriteBytes(dir / name, bytes));
    CVuxWinDoc doc;
    CString error;
    ASSERT_TRUE(sxf::ReadSxfFile(doc, (dir / name).c_str(), error)) << error.str();
    const auto* a = dynamic_cast<const CArc*>(doc.GetObjManage()->GetStrokeList()->GetHead());
    ASSERT_NE(a, nullptr);
    // The turns have to be taken off in degrees, where fmod is exact. Turning 1e300 into radians
    // first would round it by far more than a full circle, and the place on the circle would be
    // lost.
    EXPECT_NEAR(a->GetStartAngle(), std::fmod(1e300, 360.0) * M_PI / 180, 1e-9);
    EXPECT_NEAR(a->GetEndAngle(), M_PI / 2, 1e-12);
    // Saving and opening again shows that the angles kept in the drawing are ones its own format
    // accepts.
    ASSERT_TRUE(doc.OnSaveDocument((dir / "a.zrv").c_str(), error)) << error.str();
    CVuxWinDoc again;
    ASSERT_TRUE(again.OnOpenDocument((dir / "a.zrv").c_str(), error)) << error.str();
    EXPECT_EQ(again.GetObjManage()->GetCount(), 1);
  }
}

TEST(SxfP21Export, AFailedWriteLeavesTheOldFile) {
  TempDir dir("p21");
  auto doc = NewDrawing();
  Add(*doc, new CLine(CDPoint(0, 0), CDPoint(10, 0)));
  CString error;
  // The folder does not exist, so the write fails; the checks after it require a message and that
  // the folder was not made on the way.
  EXPECT_FALSE(sxf::WriteSxfFile(*doc, (dir / "none/x.p21").c_str(), error));
  EXPECT_FALSE(error.IsEmpty());
  EXPECT_FALSE(fs::exists(dir / "none"));
  // a text of any script is written (as \X2\ and \X4\), the old file replaced whole
  ASSERT_TRUE(WriteBytes(dir / "old.p21", "old"));
  // Added after the line, so it is the last stroke both in the drawing and after reading back.
  auto* t = new CText;
  t->SetString("😀 測点");
  Add(*doc, t);
  ASSERT_TRUE(sxf::WriteSxfFile(*doc, (dir / "old.p21").c_str(), error)) << error.str();
  EXPECT_NE(ReadBytes(dir / "old.p21").find("\\X4\\0001F600\\X0\\"), std::string::npos);
  CVuxWinDoc back;
  ASSERT_TRUE(sxf::ReadSxfFile(back, (dir / "old.p21").c_str(), error)) << error.str();
  const CText* t2 = dynamic_cast<const CText*>(back.GetObjManage()->GetStrokeList()->GetTail());
  ASSERT_NE(t2, nullptr);
  EXPECT_EQ(t2->GetString(), "😀 測点");
}

// ---------------------------------------------------------------- batch

class Documents : public sxf::IBatchDocuments {
 public:
  // The batch gets each new drawing from here and owns what is returned.
  std::unique_ptr<CVuxWinDoc> NewDocument() override { return NewDrawing(); }
};

TEST(SxfP21Batch, DrawingsToP21AndBackSfcFirst) {
  TempDir dir("p21");
  // Just the source folder is made; the batch has to make p21 and back by itself.
  fs::create_directories(dir.path() / "zrv");
  for (const char* name : {"a", "b"}) {
    auto doc = EveryKind(dir);
    CString error;
    ASSERT_TRUE(doc->OnSaveDocument((dir / (std::string("zrv/") + name + ".zrv")).c_str(), error)) << error.str();
  }
  // Direction 2: every drawing into a .p21 (the folder made).
  {
    Documents docs;
    CSxfConvertAllDlg dlg(&docs);
    dlg.m_drawingFolder = (dir / "zrv").c_str();
    dlg.m_sxfFolder = (dir / "p21").c_str();
    dlg.m_direction = 2;
    ScriptedPrompter prompts;
    // Prompts go to the script while this object lives. It is declared after prompts, so it is
    // destroyed first and does not outlast what it points to.
    ScopedPrompter scope(prompts);
    // The answers are used in the order given, and each text has to fit the message shown. The
    // second one carries the number of files converted, so it also checks that both drawings were
    // done.
    prompts.AnswerMessageBox(IDOK, "ファイルの一括変換を開始します").AnswerMessageBox(IDOK, "2個のファイルを変換しました");
    dlg.OnConvertStart();
    EXPECT_EQ(prompts.UnansweredPrompts(), 0u);
  }
  for (const char* name : {"a", "b"}) PythonCheck(dir / (std::string("p21/") + name + ".p21"));
  // Direction 0: a.sfc beside the two .p21 files comes first.
  {
    CVuxWinDoc doc;
    CString error;
    ASSERT_TRUE(doc.OnOpenDocument((dir / "zrv/a.zrv").c_str(), error)) << error.str();
    // The same drawing as a.p21, under a name that sorts last. Its place at the head of the list
    // below can thus come from its form alone.
    ASSERT_TRUE(sxf::WriteSxfFile(doc, (dir / "p21/z.sfc").c_str(), error)) << error.str();
  }
  Documents docs;
  CSxfConvertAllDlg dlg(&docs);
  dlg.m_drawingFolder = (dir / "back").c_str();
  dlg.m_sxfFolder = (dir / "p21").c_str();
  dlg.m_direction = 0;
  EXPECT_EQ(dlg.ListInputFiles(0), (std::vector<CString>{(dir / "p21/z.sfc").c_str(), (dir / "p21/a.p21").c_str(),
                                                         (dir / "p21/b.p21").c_str()}));
  ScriptedPrompter prompts;
  ScopedPrompter scope(prompts);
  // Three files are expected: z.sfc, a.p21 and b.p21.
  prompts.AnswerMessageBox(IDOK).AnswerMessageBox(IDOK, "3個のファイルを変換しました");
  dlg.OnConvertStart();
  EXPECT_EQ(prompts.UnansweredPrompts(), 0u);
  EXPECT_TRUE(dlg.Failed().empty());
  CVuxWinDoc original, back;
  CString error;
  ASSERT_TRUE(original.OnOpenDocument((dir / "zrv/a.zrv").c_str(), error)) << error.str();
  ASSERT_TRUE(back.OnOpenDocument((dir / "back/a.zrv").c_str(), error)) << error.str();
  EXPECT_EQ(back.GetObjManage()->GetCount(), original.GetObjManage()->GetCount());
  CVuxWinDoc fromSfc;
  ASSERT_TRUE(fromSfc.OnOpenDocument((dir / "back/z.zrv").c_str(), error)) << error.str();
  // z.zrv came through the .sfc form and a.zrv through .p21, both from the drawing a, so they have
  // to agree in every entry.
  ExpectSameDumps(DumpDrawing(fromSfc), DumpDrawing(back));
}

// ---------------------------------------------------------------- big files

// Lines and texts ("測点k") in turn: files of several megabytes, laid out
// and handed to the file a run at a time.
std::unique_ptr<CVuxWinDoc> BigDrawing(int strokes) {
  auto doc = sxftest::NewDrawing();
  for (int i = 0; i < strokes; ++i) {
    // A grid of 100 strokes a row, 3 apart in x and 2 apart in y. The division is between
    // integers: stroke 250 is at x = 150, y = 4.
    const double x = (i % 100) * 3.0, y = (i / 100) * 2.0;
    if (i % 2 == 0) {
      sxftest::Add(*doc, new CLine(CDPoint(x, y), CDPoint(x + 1.5, y + 0.5)));
    } else {
      auto* t = new CText;
      // The number in the text is the stroke's place in the drawing, so a reader can tell a lost,
      // doubled or exchanged stroke.
      t->SetString(CString::Formatted("測点%d", i));
      t->SetOri(CDPoint(x, y));
      t->SetHeight(1.0);
      t->SetWidth(1.0);
      sxftest::Add(*doc, t);
    }
  }
  return doc;
}

TEST(SxfExport, ABigDrawingIsWrittenWholeInBothForms) {
  constexpr int kStrokes = 24000;
  TempDir dir("p21");
  auto doc = BigDrawing(kStrokes);
  for (const char* name : {"big.sfc", "big.p21"}) {
    SCOPED_TRACE(name);
    const std::string path = dir / name;
    CString error;
    ASSERT_TRUE(sxf::WriteSxfFile(*doc, path.c_str(), error)) << error.str();
    // Keeps the test meaningful: if the output became smaller than this, the cuts between runs
    // would no longer be exercised, and this check would say so.
    ASSERT_GT(fs::file_size(path), size_t(2) << 20);  // several runs of the writer
    // the independent readers
    if (name[4] == 'p') {
      EXPECT_EQ(PythonCheck(path).at("ANNOTATION_TEXT_OCCURRENCE"), kStrokes / 2);
    } else {
      std::string out;
      testsupport::RunCommand(
          "/usr/bin/python3 " + std::string(ZOREK5_SOURCE_DIR) + "/tests/exchange/sxf_count.py '" + path + "'", &out);
      // The newline is part of the search, so that 12000 is not found at the start of a longer
      // number.
      EXPECT_NE(out.find("text_string_feature " + std::to_string(kStrokes / 2) + "\n"), std::string::npos) << out;
      EXPECT_NE(out.find("line_feature " + std::to_string(kStrokes / 2) + "\n"), std::string::npos) << out;
      EXPECT_NE(out.find("end ok"), std::string::npos) << out;
    }
    // every text back as it was, wherever the runs were cut
    CVuxWinDoc back;
    ASSERT_TRUE(sxf::ReadSxfFile(back, path.c_str(), error)) << error.str();
    // The strokes must come back in their old order, because the loop below compares each text
    // with the number of its place.
    const auto& items = back.GetObjManage()->GetStrokeList()->Items();
    ASSERT_EQ(items.size(), size_t(kStrokes));
    int i = 0;
    for (CStroke* s : items) {
      if (i % 2 == 1) {
        auto* t = dynamic_cast<CText*>(s);
        ASSERT_NE(t, nullptr) << i;
        ASSERT_EQ(t->GetString(), CString::Formatted("測点%d", i)) << i;
      }
      ++i;
    }
  }
}

TEST(SxfExport, AWriteThatFailsMidwayKeepsTheOldFile) {
  TempDir dir("p21");
  auto doc = BigDrawing(24000);
  // the last text has no CP932 form: the feature-comment form finds it
  // after its first runs are in the temporary file
  auto* late = new CText;
  // Put after 24000 other strokes, so the failure comes when much has been written already.
  late->SetString("終😀");
  sxftest::Add(*doc, late);
  // The first two cases fail for lack of room, the third because of the character. says is null
  // where the wording of the error is left open; it still must not be empty.
  struct Case {
    const char* name;
    bool limited;      // the file may not grow beyond 2 MB
    const char* says;  // in the error
  };
  const Case cases[] = {
      {"old.sfc", true, nullptr},
      {"old.p21", true, nullptr},
      {"old.sfc", false, "😀"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.limited ? " limited" : ""));
    const std::string path = dir / c.name;
    ASSERT_TRUE(WriteBytes(path, "old"));
    CString error;
    {
      // The limit is tied to this block and ends with it, so the reading and clean-up below run
      // without it. The optional stays empty in the case that has no limit.
      std::optional<FileSizeLimit> limit;
      if (c.limited) limit.emplace(rlim_t(2) << 20);
      EXPECT_FALSE(sxf::WriteSxfFile(*doc, path.c_str(), error));
    }
    EXPECT_FALSE(error.IsEmpty());
    if (c.says) {
      EXPECT_NE(error.str().find(c.says), std::string::npos) << error.str();
    }
    // The old content has to be there byte for byte, as the new text goes to a temporary file
    // first.
    EXPECT_EQ(ReadBytes(path), "old");
    int files = 0;
    // Counts the regular files in the folder: the old one alone may remain, so a temporary file
    // left behind by the failed write is noticed.
    for (auto& e : fs::directory_iterator(dir.path())) files += e.is_regular_file();
    EXPECT_EQ(files, 1);
    // The next case may use another name, and a file kept from this one would make its count 2.
    fs::remove(path);
  }
  // without the limit the ".p21" form holds the character and is written
  const std::string path = dir / "new.p21";
  CString error;
  ASSERT_TRUE(sxf::WriteSxfFile(*doc, path.c_str(), error)) << error.str();
  // The finished file is larger than the 2 MB allowed above, which shows that the limited .p21
  // case did have to run into the limit.
  EXPECT_GT(fs::file_size(path), size_t(2) << 20);
}

}  // namespace
