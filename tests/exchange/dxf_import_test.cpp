// The DXF import (menu item 32873): files made by ezdxf in every version,
// ASCII and binary, read back stroke by stroke; the scale and centring
// rules; the options dialog; damaged input; round trips through the DXF
// export.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "document/vuxwindoc.h"
#include "exchange/dxf/dxfexport.h"
#include "exchange/dxf/dxfimport.h"
#include "exchange/dxf/dxfpairs.h"
#include "exchange/dxf/readdxfdlg.h"
#include "exchange/exchangerun.h"
#include "interfaces/vuxsub2/base/layer.h"
#include "interfaces/vuxsub2/base/linetype.h"
#include "interfaces/vuxsub2/base/paper.h"
#include "interfaces/vuxsub2/base/scalelist.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/arc.h"
#include "interfaces/vuxsub2/strokes/ellipse.h"
#include "interfaces/vuxsub2/strokes/hatch.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/size.h"
#include "interfaces/vuxsub2/strokes/spline.h"
#include "interfaces/vuxsub2/strokes/strokelist.h"
#include "interfaces/vuxsub2/strokes/text.h"
#include "interfaces/win/archive.h"
#include "interfaces/win/prompter_gtest.h"
#include "tests/exchange/ezdxf_reader.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::Hex;
using testsupport::ReadBytes;
using testsupport::RunCommand;
using testsupport::TempDir;
using testsupport::WriteBytes;

// Drives the importer in two ways. Most tests call dxf::ImportDxfFile directly with options
// already filled in, so the only prompt to expect is a message box; the menu tests near the end
// pass this number to RunExchangeItem and go through the file and options dialogs with a scripted
// TestPrompter. Input comes from pairs built in memory, from a Python script that also prints the
// facts to compare with, from a corpus file, or from the program's own export. A refused file must
// leave the stroke list empty, which the damaged-input tests check beside the message.
constexpr UINT kImportItem = 32873;

// Takes a snapshot of the stroke pointers in list order. Tests that index the result, such as s[0]
// or at(0), depend on that order, and the pointers are of use only while the document lives.
std::vector<CStroke*> Strokes(CVuxWinDoc& doc) {
  std::vector<CStroke*> out;
  for (CStroke* s : *doc.GetObjManage()->GetStrokeList()) out.push_back(s);
  return out;
}

// Follows the stroke's layer property to the layer. A property that names no layer gives an empty
// string, so a wrong index shows up as a failed comparison and not as a crash.
CString LayerName(CVuxWinDoc& doc, const CStroke& s) {
  const CLayer* l = doc.GetLayerActivation()->GetLayer(s.GetProperty(PROP_LAYER));
  return l ? l->GetName() : CString();
}

// The line type property is an index into this document's own table, so a stroke must be looked up
// with the document it came from; the round trip compares two documents and passes each its own.
const CLineType2* LineTypeOf(CVuxWinDoc& doc, const CStroke& s) {
  return doc.GetLTypeArray()->GetLtype(s.GetProperty(PROP_LTYPE));
}

// Millimetres, 1:1, not centred: DXF coordinates are paper millimetres.
dxf::ImportOptions AsTheyStand() {
  // Fields not set here keep their defaults, among them unitFactor, which the centring test sets
  // itself. Tests start from this and change only what they are about.
  dxf::ImportOptions o;
  // With the automatic choice off, the scale below is the one used. Turning it on makes the
  // importer work out the scale from the extents, and the exact coordinate comparisons would no
  // longer hold.
  o.autoScale = false;
  o.scale = 1.0;
  o.centre = false;
  return o;
}

// Facts printed by the fixture script: key → lines of values.
std::multimap<std::string, std::string> Facts(const std::string& output) {
  // Keys such as "count", "text", "line" and "vertex" occur on many lines, hence a multimap:
  // callers walk equal_range for these and use find for facts printed once.
  std::multimap<std::string, std::string> facts;
  std::istringstream in(output);
  std::string line;
  while (std::getline(in, line)) {
    const size_t sp = line.find(' ');
    if (sp != std::string::npos) facts.emplace(line.substr(0, sp), line.substr(sp + 1));
  }
  return facts;
}

std::vector<double> Numbers(const std::string& s) { return testsupport::Numbers(s); }

class DxfImport : public ::testing::Test {
 protected:
  // Returns the full path so the call can sit inside the import call. Loops reuse one name, each
  // case replacing the bytes of the one before.
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = dir / name;
    WriteBytes(path, bytes);
    return path;
  }
  TempDir dir{"zorek5-dxf-import"};
};

// ---------------------------------------------------------------- ezdxf fixtures

struct Form {
  // Both strings are used three times: as arguments of the fixture script, in the file's name and
  // in the test's name.
  const char* version;
  const char* form;
};

class DxfImportEzdxf : public DxfImport, public ::testing::WithParamInterface<Form> {};

// The script writes the file and prints what ezdxf itself finds in it, so the expected values come
// from an independent reader and not from constants here. The comparison goes from counts per
// kind, through group sizes, to single positions, texts and layers.
TEST_P(DxfImportEzdxf, StrokesAsEzdxfReadsTheFile) {
  const Form f = GetParam();
  const std::string path = dir / (std::string(f.version) + f.form + ".dxf");
  std::string out;
  // The path is in single quotes because the command goes through a shell. The output is kept in
  // `out` to be parsed below and to be shown when a check fails.
  ASSERT_EQ(RunCommand("/usr/bin/python3 " + std::string(ZOREK5_SOURCE_DIR) + "/tests/exchange/dxf_fixtures.py '" +
                           path + "' " + f.version + " " + f.form,
                       &out),
            0)
      << out;
  const auto facts = Facts(out);
  auto count = [&](const std::string& kind) {
    for (auto [it, end] = facts.equal_range("count"); it != end; ++it)
      if (it->second.rfind(kind + " ", 0) == 0) return std::stoi(it->second.substr(kind.size() + 1));
    // A kind the script did not print counts as none, so one set of expectations serves versions
    // that lack some entities.
    return 0;
  };

  CVuxWinDoc doc;
  TestPrompter prompts;  // no message
  ASSERT_EQ(dxf::ImportDxfFile(doc, CString(path), AsTheyStand()), ImportResult::kRead);
  const std::vector<CStroke*> strokes = Strokes(doc);

  // Strokes of no group, per kind, against the entities ezdxf counts.
  std::map<int, int> ungrouped;
  // Strokes that came from one compound entity share a nonzero group ID. They are kept apart here
  // because counting them by kind would spoil the comparison with the number of entities.
  std::map<int, std::vector<CStroke*>> groups;
  for (CStroke* s : strokes) {
    if (s->GetGroupID() == 0)
      ++ungrouped[s->GetStrokeType()];
    else
      groups[s->GetGroupID()].push_back(s);
  }
  // A LEADER arrives as a line stroke, so the two counts are added. Reading a kind that is not in
  // the map yields zero, which makes an absent kind compare as 0 with 0.
  EXPECT_EQ(ungrouped[STROKE_LINE], count("LINE") + count("LEADER")) << out;
  EXPECT_EQ(ungrouped[STROKE_ARC], count("CIRCLE") + count("ARC"));
  EXPECT_EQ(ungrouped[STROKE_TEXT], count("TEXT") + count("MTEXT"));
  EXPECT_EQ(ungrouped[STROKE_ELLIPSE], count("ELLIPSE"));
  EXPECT_EQ(ungrouped[STROKE_SPLINE], count("SPLINE"));
  EXPECT_EQ(ungrouped[STROKE_HATCH], count("HATCH"));
  EXPECT_EQ(ungrouped[STROKE_POINTMARK], count("POINT"));

  // Groups: the bulged polyline (two lines and an arc), the insert (three
  // strokes) and the dimension (what ezdxf draws of it).
  ASSERT_EQ(groups.size(), 3u);
  // Group IDs and their order are not part of the expectation, only how many strokes each group
  // has. A multiset is needed because two of the groups both have three members and both must be
  // there.
  std::multiset<size_t> sizes;
  for (const auto& [id, members] : groups) sizes.insert(members.size());
  // The number of strokes in a dimension depends on how ezdxf draws it, so it is taken from the
  // script's "dimparts" line, which must be present.
  const auto dimparts = size_t(std::stoi(facts.find("dimparts")->second));
  EXPECT_EQ(sizes, (std::multiset<size_t>{3, 3, dimparts}));

  // The bulge's arc and the inserted circle where ezdxf puts them.
  const std::vector<double> bulge = Numbers(facts.find("bulgearc")->second);
  const std::vector<double> circle = Numbers(facts.find("insertcircle")->second);
  bool bulgeFound = false, circleFound = false;
  for (CStroke* s : strokes) {
    // Arcs and full circles are both CArc, so one loop can look for the bulge's arc and the
    // inserted circle.
    const auto* a = dynamic_cast<CArc*>(s);
    if (!a) continue;
    const CDPoint c = a->GetOri();
    // The centre is computed from the bulge, so it is compared within 1e-9 and not exactly.
    // Finding the arc is not enough: it must also belong to a group, together with the straight
    // sides of its polyline.
    if (std::fabs(c.x - bulge[0]) < 1e-9 && std::fabs(c.y - bulge[1]) < 1e-9 && std::fabs(a->GetRad() - bulge[2]) < 1e-9)
      bulgeFound = a->GetGroupID() != 0;
    // The circle must sit in a group of three, the insert's size. An ungrouped circle fails too:
    // group 0 was not filled above, so looking it up gives an empty list.
    if (std::fabs(c.x - circle[0]) < 1e-9 && std::fabs(c.y - circle[1]) < 1e-9 &&
        std::fabs(a->GetRad() - circle[2]) < 1e-9)
      circleFound = groups[a->GetGroupID()].size() == 3;
  }
  EXPECT_TRUE(bulgeFound);
  EXPECT_TRUE(circleFound);

  // Texts and layer names equal, line weights of LINE entities their own.
  std::set<std::string> texts;
  // Texts are compared as hex on both sides, because the script's facts are read line by line and
  // a text with a line break in it would be split.
  for (CStroke* s : strokes)
    if (const auto* t = dynamic_cast<CText*>(s)) texts.insert(Hex(std::string(t->GetString().view())));
  for (auto [it, end] = facts.equal_range("text"); it != end; ++it) EXPECT_TRUE(texts.count(it->second)) << it->second;
  // Runs only for files that hold an MTEXT. It checks that the paragraph break has become a line
  // break inside one text stroke, not a second stroke.
  if (count("MTEXT")) {
    EXPECT_TRUE(texts.count(Hex("一行目\n二行目")));
  }
  int lines = 0;
  // Each "line" fact holds the two end points, the layer name in hex and the line weight,
  // separated by blanks, in the order they are read below.
  for (auto [it, end] = facts.equal_range("line"); it != end; ++it) {
    std::istringstream in(it->second);
    double x0, y0, x1, y1;
    std::string layerHex;
    int weight;
    in >> x0 >> y0 >> x1 >> y1 >> layerHex >> weight;
    for (CStroke* s : strokes) {
      const auto* l = dynamic_cast<CLine*>(s);
      // The stroke type is checked beside the cast, since a cast to CLine also accepts classes
      // derived from it. Lines with more than two points cannot be LINE entities and are passed
      // over.
      if (!l || s->GetStrokeType() != STROKE_LINE || l->GetSize() != 2) continue;
      // The end points are compared exactly. This asks that the import at 1:1 without centring or
      // a unit change hands the file's numbers on unaltered.
      if (l->GetPt(0)->x != x0 || l->GetPt(0)->y != y0 || l->GetPt(1)->x != x1 || l->GetPt(1)->y != y1) continue;
      ++lines;
      EXPECT_EQ(Hex(std::string(LayerName(doc, *s).view())), layerHex);
      // A positive weight is in hundredths of a millimetre, so 35 means 0.35 mm, and is mapped to
      // a width class before comparing. Zero or less is no width of the line's own, so nothing is
      // compared.
      if (weight > 0) {
        EXPECT_EQ(LineTypeOf(doc, *s)->GetWidth(), CLineType2::WidthClassOfMM(weight / 100.0)) << weight;
      }
    }
  }
  // Every LINE must have found exactly one stroke in total: a missing or shifted line makes the
  // sum too small, a line imported twice makes it too large.
  EXPECT_EQ(lines, count("LINE"));
}

const Form kForms[] = {{"R12", "ascii"},   {"R12", "bin"},   {"R2000", "ascii"}, {"R2000", "bin"},
                       {"R2004", "ascii"}, {"R2004", "bin"}, {"R2007", "ascii"}, {"R2007", "bin"},
                       {"R2010", "ascii"}, {"R2010", "bin"}, {"R2013", "ascii"}, {"R2013", "bin"},
                       {"R2018", "ascii"}, {"R2018", "bin"}};
// Names the cases like "R12_ascii". GoogleTest accepts only letters, digits and underscores in
// such a name, and the names must differ, so a new entry in the table has to keep to that.
INSTANTIATE_TEST_SUITE_P(Versions, DxfImportEzdxf, ::testing::ValuesIn(kForms),
                         [](const ::testing::TestParamInfo<Form>& i) {
                           return std::string(i.param.version) + "_" + i.param.form;
                         });

// ---------------------------------------------------------------- scale and centring

std::string Pairs(const std::vector<std::pair<int, std::string>>& pairs) {
  // Writes each pair as two lines, so {0, "LINE"} becomes "0", then "LINE". Values are not
  // checked, which lets the tests write damaged ones, and the fixed two lines per pair make the
  // line numbers in error messages easy to work out.
  std::string s;
  for (const auto& [code, value] : pairs) s += std::to_string(code) + "\n" + value + "\n";
  return s;
}

std::string HeaderWithExtents(double x0, double y0, double x1, double y1) {
  // In the header a code 10 or 20 belongs to the variable named by the code 9 before it, so the
  // order of these pairs matters. The minimum and the maximum use the same codes.
  return Pairs({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1015"}, {9, "$EXTMIN"},
                {10, std::to_string(x0)}, {20, std::to_string(y0)}, {30, "0"}, {9, "$EXTMAX"},
                {10, std::to_string(x1)}, {20, std::to_string(y1)}, {30, "0"}, {0, "ENDSEC"}});
}

std::string Line(double x0, double y0, double x1, double y1, const std::string& layer = "0") {
  // std::to_string writes six decimals, so 1.5 becomes "1.500000"; finer values would be rounded.
  // No z value is written.
  return Pairs({{0, "LINE"}, {8, layer}, {10, std::to_string(x0)}, {20, std::to_string(y0)},
                {11, std::to_string(x1)}, {21, std::to_string(y1)}});
}

std::string Entities(const std::string& body) {
  return Pairs({{0, "SECTION"}, {2, "ENTITIES"}}) + body + Pairs({{0, "ENDSEC"}, {0, "EOF"}});
}

TEST(DxfScaleSteps, RoundUp) {
  // A value already on a step stays there and anything above it goes to the next one: 25 stays 25,
  // 26 gives 40, 1001 gives 2500. Below 1 the result is 1, and 600000 comes back as itself.
  const std::pair<double, double> cases[] = {{0.3, 1},     {1, 1},       {1.5, 2},       {3, 5},     {25, 25},
                                             {26, 40},     {99.9, 100},  {210, 250},     {300, 400}, {1000, 1000},
                                             {1001, 2500}, {2000, 2500}, {500000, 500000}, {600000, 600000}};
  for (const auto& [value, step] : cases) EXPECT_EQ(dxf::RoundUpToScaleStep(value), step) << value;
}

// The scale from the header's extents on an A1 sheet (841 × 594) in
// millimetres; without extents, from what the file holds.
TEST_F(DxfImport, AutomaticScaleFromTheExtents) {
  // The larger of the two ratios decides. 84000 / 841 is 99.9 and 59400 / 594 is 100, so the scale
  // is 100. A width of 841 × 210 needs 210, which goes up to the step 250. 500 × 300 fits the
  // sheet as it is and gets 1, not an enlargement.
  struct Case {
    double w, h;
    double scale;
  } cases[] = {{84000, 59400, 100}, {168000, 118800, 200}, {841 * 210.0, 100, 250}, {500, 300, 1}};
  for (const Case& c : cases) {
    CVuxWinDoc doc;
    dxf::ImportOptions o = AsTheyStand();
    o.autoScale = true;
    // The line inside is only 10 × 10 and would fit at 1:1, so a scale of 100 or more can come
    // from nothing but the header.
    const std::string path = Write("ext.dxf", HeaderWithExtents(0, 0, c.w, c.h) + Entities(Line(0, 0, 10, 10)));
    TestPrompter prompts;
    ASSERT_EQ(dxf::ImportDxfFile(doc, CString(path), o), ImportResult::kRead);
    EXPECT_EQ(doc.GetScaleList()->GetCurrentScale(), c.scale) << c.w;
    // The current entry of the scale list must also carry the matching caption, not just the
    // number.
    EXPECT_EQ(doc.GetScaleList()->GetCaption(doc.GetScaleList()->GetCurrent()),
              CString::Formatted("1:%d", int(c.scale)));
  }
  // No extents in the header: those of the strokes (a line 60 m long in
  // millimetres on an 841 mm sheet needs 1:100).
  CVuxWinDoc doc;
  dxf::ImportOptions o = AsTheyStand();
  o.autoScale = true;
  const std::string path = Write("noext.dxf", Entities(Line(0, 0, 60000, 100)));
  TestPrompter prompts;
  ASSERT_EQ(dxf::ImportDxfFile(doc, CString(path), o), ImportResult::kRead);
  // 60000 / 841 is 71.3, which goes up to the step 100. At that scale the line's far end lies at
  // 60000 / 100 = 600 on paper, as checked below.
  EXPECT_EQ(doc.GetScaleList()->GetCurrentScale(), 100.0);
  const auto* l = dynamic_cast<CLine*>(Strokes(doc).at(0));
  EXPECT_DOUBLE_EQ(l->GetPt(1)->x, 600.0);
}

// Centring at 1:100 in millimetres on an A3 sheet: the extents' centre
// (2000, 3000) lands on the sheet's middle (210, 148.5), which becomes the
// origin point, the origin value the centre in metres; the real
// coordinates of every point are the file's own.
TEST_F(DxfImport, CentringKeepsTheFilesCoordinates) {
  // The same file numbers are read first as millimetres and then as metres, that is 1000 mm per
  // unit. The sheet position of the centre must not change, while the size and the origin value
  // grow with the unit.
  for (double unit : {1.0, 1000.0}) {
    CVuxWinDoc doc;
    CPaperSpec& sheet = *doc.GetActivePaper();
    // The sheet is set before the import because centring uses the size of the active paper at
    // that time.
    sheet.SetWidth(420);
    sheet.SetHeight(297);
    dxf::ImportOptions o = AsTheyStand();
    o.scale = 100;
    o.centre = true;
    o.unitFactor = unit;
    const std::string path =
        Write("c.dxf", HeaderWithExtents(1000, 2000, 3000, 4000) + Entities(Line(1000, 2000, 3000, 4000)));
    TestPrompter prompts;
    ASSERT_EQ(dxf::ImportDxfFile(doc, CString(path), o), ImportResult::kRead);
    const auto* l = dynamic_cast<CLine*>(Strokes(doc).at(0));
    // Paper millimetres per file unit: 0.01 for millimetres at 1:100 and 10 for metres. The 2000
    // units across therefore become 20 or 20000 on paper.
    const double k = unit / 100;
    EXPECT_NEAR((l->GetPt(0)->x + l->GetPt(1)->x) / 2, 210.0, 1e-9);
    EXPECT_NEAR((l->GetPt(0)->y + l->GetPt(1)->y) / 2, 148.5, 1e-9);
    EXPECT_NEAR(l->GetPt(1)->x - l->GetPt(0)->x, 2000 * k, 1e-9);
    EXPECT_EQ(*doc.GetCoordOriginPoint(), CDPoint(210, 148.5));
    // The centre x of 2000 file units is 2 m when read as millimetres and 2000 m when read as
    // metres; y follows in the same way from 3000.
    EXPECT_NEAR(doc.GetCoordOriginValue()->x, 2 * unit, 1e-12);
    EXPECT_NEAR(doc.GetCoordOriginValue()->y, 3 * unit, 1e-12);
    // real = origin value + (paper − origin point) · scale / 1000, in metres
    const double realX = doc.GetCoordOriginValue()->x + (l->GetPt(0)->x - 210) * 100 / 1000;
    EXPECT_NEAR(realX, 1000 * unit / 1000, 1e-9);
  }
}

// ---------------------------------------------------------------- damaged input

// Entity names come from group-0 pairs only: a layer named "LINE" and a text
// "ENDSEC" are what they are.
TEST_F(DxfImport, NamesInValuesAreNoEntities) {
  // The words that would start or end something as group-0 values stand here as layer names (code
  // 8) and as text (code 1). A reader that searched for the words without their codes would end
  // the section early or see extra entities.
  const std::string body = Line(0, 0, 1, 1, "LINE") +
                           Pairs({{0, "TEXT"}, {8, "ENDSEC"}, {10, "0"}, {20, "0"}, {40, "2.5"}, {1, "ENDSEC"}}) +
                           Line(2, 2, 3, 3, "SECTION");
  CVuxWinDoc doc;
  TestPrompter prompts;
  ASSERT_EQ(dxf::ImportDxfFile(doc, CString(Write("n.dxf", Entities(body))), AsTheyStand()), ImportResult::kRead);
  const std::vector<CStroke*> s = Strokes(doc);
  // Asserted, not just expected, because the lines below index the three strokes. They must come
  // in file order.
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(LayerName(doc, *s[0]), CString("LINE"));
  EXPECT_EQ(dynamic_cast<CText*>(s[1])->GetString(), CString("ENDSEC"));
  EXPECT_EQ(LayerName(doc, *s[2]), CString("SECTION"));
}

// A broken structure refuses the file with its reason and where, and the
// drawing stays empty.
TEST_F(DxfImport, BrokenFilesAreRefusedWithTheirReason) {
  const std::string good = Entities(Line(0, 0, 1, 1) + Line(1, 1, 2, 2));
  // The loop goes through a second block: A places B, and B places A again. A check that only
  // looked for a block directly inside itself would miss it.
  const std::string selfInsert =
      Pairs({{0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"}, {2, "A"}, {10, "0"}, {20, "0"}, {0, "INSERT"}, {2, "B"},
             {10, "0"}, {20, "0"}, {0, "ENDBLK"}, {0, "BLOCK"}, {2, "B"}, {10, "0"}, {20, "0"}, {0, "LINE"}, {10, "0"},
             {20, "0"}, {11, "1"}, {21, "1"}, {0, "INSERT"}, {2, "A"}, {10, "5"}, {20, "0"}, {0, "ENDBLK"},
             {0, "ENDSEC"}}) +
      Entities(Pairs({{0, "INSERT"}, {2, "A"}, {10, "0"}, {20, "0"}}));
  // Blocks nested 40 deep; blocks each placing the one before 10 000 times.
  std::string deep = Pairs({{0, "SECTION"}, {2, "BLOCKS"}}), wide = deep;
  // N0 holds a line and each later block places the one before, so inserting N39 opens 40 levels
  // while producing a single line. This reaches the depth limit without touching the limit on the
  // number of strokes.
  for (int i = 0; i < 40; ++i) {
    deep += Pairs({{0, "BLOCK"}, {2, "N" + std::to_string(i)}, {10, "0"}, {20, "0"}});
    deep += i == 0 ? Line(0, 0, 1, 1) : Pairs({{0, "INSERT"}, {2, "N" + std::to_string(i - 1)}, {10, "0"}, {20, "0"}});
    deep += Pairs({{0, "ENDBLK"}});
  }
  // Each insert is an array of 100 columns by 100 rows. W1 stands for 10,000 lines, W2 for 100
  // million and W3 for 10^12, at only four levels. The importer has to stop by counting, as
  // expanding them all would exhaust memory.
  for (int i = 0; i < 4; ++i) {
    wide += Pairs({{0, "BLOCK"}, {2, "W" + std::to_string(i)}, {10, "0"}, {20, "0"}});
    wide += i == 0 ? Line(0, 0, 1, 1)
                   : Pairs({{0, "INSERT"}, {2, "W" + std::to_string(i - 1)}, {10, "0"}, {20, "0"}, {70, "100"},
                            {71, "100"}, {44, "1"}, {45, "1"}});
    wide += Pairs({{0, "ENDBLK"}});
  }
  // Closes the block section opened in the common beginning of both strings and adds the one
  // insert that sets the expansion going.
  deep += Pairs({{0, "ENDSEC"}}) + Entities(Pairs({{0, "INSERT"}, {2, "N39"}, {10, "0"}, {20, "0"}}));
  wide += Pairs({{0, "ENDSEC"}}) + Entities(Pairs({{0, "INSERT"}, {2, "W3"}, {10, "0"}, {20, "0"}}));
  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"deep", deep, "ブロックの入れ子が深すぎます"},
      {"wide", wide, "ブロックを展開した図形が多すぎます"},
      {"code", "0\nSECTION\n2\nENTITIES\n0\nLINE\nabc\n0\n", "グループコード「abc」が数ではありません (7 行目)"},
      {"real", Entities(Pairs({{0, "LINE"}, {10, "1.5x"}})), "グループコード 10 の値「1.5x」が数値ではありません (7 行目)"},
      {"integer", Entities(Pairs({{0, "LWPOLYLINE"}, {90, "many"}})),
       "グループコード 90 の値「many」が整数ではありません (7 行目)"},
      {"truncated", good.substr(0, good.size() / 2), "ファイルがセクションの途中で終わっています"},
      {"value missing", good.substr(0, good.find("\n", good.find("LINE")) + 1) + "8", "ファイルが値の前で終わっています"},
      {"no section", "0\nLINE\n", "DXFのセクションがありません"},
      {"self insert", selfInsert, "ブロック「A」が自分自身を挿入しています"},
      {"empty", "", "DXFのセクションがありません"},
      {"nothing drawn", Entities(Pairs({{0, "LINE"}, {10, "nan"}, {20, "0"}, {11, "1"}, {21, "1"}, {0, "RAY"}})),
       "読み込める図形がありません (使えない値の要素 1 個、読めない種類の要素 1 個)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CVuxWinDoc doc;
    TestPrompter prompts;
    // One answer is scripted, and the check on Shown() below asks for exactly one box: a refused
    // file must give its reason once and not add a second summary.
    prompts.AnswerMessageBox(IDOK);
    EXPECT_EQ(dxf::ImportDxfFile(doc, CString(Write("bad.dxf", c.bytes)), AsTheyStand()), ImportResult::kRefused);
    ASSERT_EQ(prompts.Shown().size(), 1u);
    const std::string text(prompts.Shown()[0].text.view());
    EXPECT_EQ(text.rfind("ファイルを読み込めませんでした: ", 0), 0u) << text;
    // Searched for inside the message, since other words may stand around the reason; the fixed
    // beginning is checked separately above.
    EXPECT_NE(text.find(c.reason), std::string::npos) << text;
    // The importer may have read good entities before it met the fault. None of them may be in the
    // drawing, so strokes must not be added before the file is known to be sound.
    EXPECT_EQ(doc.GetObjManage()->GetStrokeList()->GetCount(), 0);
  }
}

// Files cut anywhere, ASCII and binary, are refused; nothing reaches the
// drawing.
TEST_F(DxfImport, TruncationsAreRefused) {
  for (const char* form : {"ascii", "bin"}) {
    const std::string path = dir / (std::string("full-") + form + ".dxf");
    std::string out;
    ASSERT_EQ(RunCommand("/usr/bin/python3 " + std::string(ZOREK5_SOURCE_DIR) + "/tests/exchange/dxf_fixtures.py '" +
                             path + "' R2010 " + form,
                         &out),
              0)
        << out;
    const std::string full = ReadBytes(path);
    // The shares run from almost nothing to nearly the whole file. The late cuts matter most: by
    // then many complete entities have been read, and the file must still be refused.
    for (double share : {0.001, 0.1, 0.3, 0.5, 0.7, 0.9, 0.98}) {
      SCOPED_TRACE(std::string(form) + " " + std::to_string(share));
      CVuxWinDoc doc;
      TestPrompter prompts;
      prompts.AnswerMessageBox(IDOK);
      // The length is rounded down to whole bytes, so a cut can fall inside a number, a text or a
      // binary value and not only between pairs.
      const std::string cut = Write("cut.dxf", full.substr(0, size_t(double(full.size()) * share)));
      EXPECT_EQ(dxf::ImportDxfFile(doc, CString(cut), AsTheyStand()), ImportResult::kRefused);
      EXPECT_EQ(doc.GetObjManage()->GetStrokeList()->GetCount(), 0);
    }
  }
}

// Unusable numbers lose their entity only, reported once; counts in the
// file size nothing.
TEST_F(DxfImport, UnusableEntitiesAreSkippedAndCounted) {
  // Five damaged or odd entities around one good line. The LINE with "nan", the CIRCLE at 1e300
  // and the SPLINE with a single control point are dropped.
  const std::string body =
      Pairs({{0, "LINE"}, {10, "nan"}, {20, "0"}, {11, "1"}, {21, "1"}}) + Line(0, 0, 1, 1) +
      Pairs({{0, "CIRCLE"}, {10, "1e300"}, {20, "0"}, {40, "1"}}) +
      Pairs({{0, "LWPOLYLINE"}, {90, "2147483648"}, {70, "0"}, {10, "0"}, {20, "0"}, {10, "5"}, {20, "5"}}) +
      Pairs({{0, "SPLINE"}, {71, "3"}, {72, "2147483647"}, {73, "2147483647"}, {10, "0"}, {20, "0"}});
  CVuxWinDoc doc;
  TestPrompter prompts;
  prompts.AnswerMessageBox(IDOK, "使えない値を持つ 3 個の要素を読み飛ばしました。");
  ASSERT_EQ(dxf::ImportDxfFile(doc, CString(Write("nan.dxf", Entities(body))), AsTheyStand()), ImportResult::kRead);
  // The two left are the good line and the polyline. The polyline claims 2147483648 vertices but
  // has two, and the vertices that are present count; memory must not be reserved from the claimed
  // number.
  EXPECT_EQ(doc.GetObjManage()->GetStrokeList()->GetCount(), 2);

  // A block placed at a scale that throws its strokes beyond any drawing.
  const std::string blocks = Pairs({{0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"}, {2, "B"}, {10, "0"}, {20, "0"}}) +
                             Line(0, 0, 1e6, 1e6) + Line(0, 0, 1, 1) + Pairs({{0, "ENDBLK"}, {0, "ENDSEC"}});
  CVuxWinDoc huge;
  // The same prompter gets a second answer for the second import. The count is 1 because strokes
  // are dropped one by one, not with their whole insert.
  prompts.AnswerMessageBox(IDOK, "使えない値を持つ 1 個の要素を読み飛ばしました。");
  ASSERT_EQ(dxf::ImportDxfFile(huge,
                               CString(Write("huge.dxf", blocks + Entities(Pairs({{0, "INSERT"}, {2, "B"}, {10, "0"},
                                                                                  {20, "0"}, {41, "1e9"}, {42, "1e9"}})))),
                               AsTheyStand()),
            ImportResult::kRead);
  // At a factor of 1e9 the long line would reach 1e15 and is dropped, while the short one reaches
  // 1e9 and stays.
  EXPECT_EQ(huge.GetObjManage()->GetStrokeList()->GetCount(), 1);
}

// DWG is refused by its name in any letter case and by its content under
// any name; ".Dxf" is read.
TEST_F(DxfImport, DwgIsRefusedDxfInAnyCaseIsRead) {
  // The first two files hold valid DXF, so only their names can cause the refusal. The next two
  // have DXF names, so only their first bytes can. The explicit length of 11 keeps the zero bytes,
  // at which a plain C string would end.
  struct Case {
    const char* name;
    std::string bytes;
    bool read;
  } cases[] = {
      {"a.dwg", Entities(Line(0, 0, 1, 1)), false},
      {"b.DwG", Entities(Line(0, 0, 1, 1)), false},
      {"c.dxf", std::string("AC1032\0\0\0\0\0", 11) + "binary", false},
      {"d.dxf", "AC1015xxxx", false},
      {"e.Dxf", Entities(Line(0, 0, 1, 1)), true},
      {"f.DXF", Entities(Line(0, 0, 1, 1)), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CVuxWinDoc doc;
    TestPrompter prompts;
    // An answer is scripted only for refused files; the two that are read must get through without
    // a prompt.
    if (!c.read) prompts.AnswerMessageBox(IDOK, dxf::kDwgRefused);
    EXPECT_EQ(dxf::ImportDxfFile(doc, CString(Write(c.name, c.bytes)), AsTheyStand()),
              c.read ? ImportResult::kRead : ImportResult::kRefused);
    EXPECT_EQ(doc.GetObjManage()->GetStrokeList()->GetCount(), c.read ? 1 : 0);
  }
}

// The fuzz corpus's well-formed file: every entity kind the reader knows,
// a block placed 2 × 2 times holding a block of three strokes, a hatch of a
// bulged polyline loop and an edge loop, a layer off with its line type
// and weight.
TEST_F(DxfImport, CorpusFileWithEveryKind) {
  CVuxWinDoc doc;
  TestPrompter prompts;
  ASSERT_EQ(dxf::ImportDxfFile(doc, CString(ZOREK5_SOURCE_DIR "/fuzz/corpus/exchange/dxf/good.dxf"), AsTheyStand()),
            ImportResult::kRead);
  // Each stroke is counted by kind whether it is grouped or not, while the group sizes show which
  // compound entity it came from.
  std::map<int, std::vector<CStroke*>> groups;
  std::map<int, int> kinds;
  for (CStroke* s : Strokes(doc)) {
    ++kinds[s->GetStrokeType()];
    if (s->GetGroupID()) groups[s->GetGroupID()].push_back(s);
  }
  std::multiset<size_t> sizes;
  for (const auto& [id, members] : groups) sizes.insert(members.size());
  // The closed bulged polyline (a line and an arc), the R12 polyline (an
  // arc and a line), the insert (4 × 3).
  EXPECT_EQ(sizes, (std::multiset<size_t>{2, 2, 12}));
  EXPECT_EQ(kinds[STROKE_HATCH], 1);
  EXPECT_EQ(kinds[STROKE_ELLIPSE], 1);
  EXPECT_EQ(kinds[STROKE_SPLINE], 1);
  EXPECT_EQ(kinds[STROKE_POINTMARK], 1);
  EXPECT_EQ(kinds[STROKE_TEXT], 2);
  for (CStroke* s : Strokes(doc)) {
    if (const auto* h = dynamic_cast<CHatch*>(s)) {
      // The polyline loop and the edge loop must both end up in the same hatch; a reader that made
      // a hatch per loop would already fail the count of one above.
      EXPECT_EQ(h->GetLoops().size(), 2u);
      EXPECT_TRUE(h->IsFilled());
    }
    // Here "LINE" is a layer name that equals an entity name, and it picks out the strokes on the
    // layer that is switched off.
    if (LayerName(doc, *s) == "LINE") {
      const CLayer* layer = doc.GetLayerActivation()->GetLayer(s->GetProperty(PROP_LAYER));
      // A hidden layer's strokes are still imported; only the layer's visibility records that it
      // was off.
      EXPECT_FALSE(layer->IsVisible());
      // Kind and width come from different places: the line gives no line type and takes the
      // layer's, but its own weight wins over the layer's. The importer has to combine the two
      // into one line type.
      EXPECT_EQ(LineTypeOf(doc, *s)->GetKind(), 1);  // the layer's DASHED
      EXPECT_EQ(LineTypeOf(doc, *s)->GetWidth(), CLineType2::WidthClassOfMM(0.5));  // the line's own weight
    }
  }
}

// An insert's visible attributes become texts in its group; hidden ones
// and the definitions' ATTDEF show nothing.
TEST_F(DxfImport, AttributesJoinTheirInsertsGroup) {
  // The block holds a line and an attribute definition. The definition is only a template, so
  // placing the block must yield the line alone.
  const std::string blocks =
      Pairs({{0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"}, {2, "T"}, {10, "0"}, {20, "0"}}) + Line(0, 0, 10, 0) +
      Pairs({{0, "ATTDEF"}, {10, "0"}, {20, "0"}, {40, "2"}, {1, ""}, {2, "NO"}, {3, "番号"}, {0, "ENDBLK"},
             {0, "ENDSEC"}});
  // Code 66 set to 1 announces that attributes follow up to SEQEND. In an ATTRIB, code 70 with the
  // value 1 marks it invisible, which is the only thing that separates the second from the first.
  // The line after SEQEND shows that the group ends there.
  const std::string insert =
      Pairs({{0, "INSERT"}, {66, "1"}, {2, "T"}, {10, "100"}, {20, "50"}, {0, "ATTRIB"}, {10, "101"}, {20, "51"},
             {40, "2.5"}, {1, "No.1"}, {2, "NO"}, {70, "0"}, {0, "ATTRIB"}, {10, "101"}, {20, "55"}, {40, "2.5"},
             {1, "hidden"}, {2, "H"}, {70, "1"}, {0, "SEQEND"}}) +
      Line(0, 0, 1, 1);
  CVuxWinDoc doc;
  TestPrompter prompts;
  ASSERT_EQ(dxf::ImportDxfFile(doc, CString(Write("attrib.dxf", blocks + Entities(insert))), AsTheyStand()),
            ImportResult::kRead);
  const std::vector<CStroke*> s = Strokes(doc);
  // The block's line, the visible attribute and the separate line. A shown ATTDEF or hidden
  // attribute would make it four or more.
  ASSERT_EQ(s.size(), 3u);
  int texts = 0;
  for (CStroke* x : s)
    if (const auto* t = dynamic_cast<CText*>(x)) {
      ++texts;
      EXPECT_EQ(t->GetString(), CString("No.1"));
      // An attribute's position is already in drawing coordinates. Adding the insert point (100,
      // 50) to it would wrongly give (201, 101).
      EXPECT_EQ(t->GetOri(), CDPoint(101, 51));
    }
  EXPECT_EQ(texts, 1);
  // The block's line and the attribute share one group; the line after the
  // insert has none.
  std::map<int, int> groups;
  // Counts strokes per group ID, with 0 for those without a group. The size is checked before
  // groups[0] is read, since that lookup would itself add an entry if there were none.
  for (CStroke* x : s) ++groups[x->GetGroupID()];
  EXPECT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0], 1);
}

// Entities seen from below (extrusion (0, 0, −1), a mirrored drawing): the
// arc's centre and the polyline's vertices where ezdxf puts them in world
// coordinates.
TEST_F(DxfImport, MirroredEntitiesInWorldCoordinates) {
  // With this extrusion the entity's x axis points the other way in the world and y stays as it
  // is, so the arc centre (10, 5) belongs at (−10, 5). The script prints the world positions with
  // repr, which keeps the full precision for the 1e-9 comparison.
  const std::string path = dir / "mirror.dxf";
  const std::string script = dir / "mirror.py";
  WriteBytes(script,
             "import sys, ezdxf\n"
             "doc = ezdxf.new('R2000')\n"
             "m = doc.modelspace()\n"
             "m.add_arc((10, 5), 3, 0, 90, dxfattribs={'extrusion': (0, 0, -1)})\n"
             "m.add_lwpolyline([(1, 0, 0), (4, 0, 0.5), (4, 2, 0)], format='xyb', dxfattribs={'extrusion': (0, 0, -1)})\n"
             "doc.saveas(sys.argv[1])\n"
             "arc = m.query('ARC')[0]\n"
             "c = arc.ocs().to_wcs(arc.dxf.center)\n"
             "print('arc', repr(c.x), repr(c.y))\n"
             "p = m.query('LWPOLYLINE')[0]\n"
             "for v in p.ocs().points_to_wcs([(x, y, 0) for x, y in p.vertices()]):\n"
             "    print('vertex', repr(v.x), repr(v.y))\n"
             "for e in p.virtual_entities():\n"
             "    if e.dxftype() == 'ARC':\n"
             "        c = e.ocs().to_wcs(e.dxf.center)\n"
             "        print('bulge', repr(c.x), repr(c.y), repr(e.dxf.radius))\n");
  std::string out;
  ASSERT_EQ(RunCommand("/usr/bin/python3 '" + script + "' '" + path + "'", &out), 0) << out;
  const auto facts = Facts(out);
  CVuxWinDoc doc;
  TestPrompter prompts;
  ASSERT_EQ(dxf::ImportDxfFile(doc, CString(path), AsTheyStand()), ImportResult::kRead);
  // Collected from all strokes, as the bulged polyline comes in as a separate line and arc and the
  // test does not depend on which comes first.
  std::vector<CDPoint> centres, vertices;
  for (CStroke* s : Strokes(doc)) {
    if (const auto* a = dynamic_cast<CArc*>(s)) {
      centres.push_back(a->GetOri());
      // Needed because the vertex (4, 2) ends the bulged side and touches no straight one, so it
      // can be found only as an end of the arc. The angles are in radians.
      for (double t : {a->GetStartAngle(), a->GetEndAngle()})  // the ends of a bulged side
        vertices.emplace_back(a->GetOri().x + a->GetRad() * std::cos(t), a->GetOri().y + a->GetRad() * std::sin(t));
    }
    if (const auto* l = dynamic_cast<CLine*>(s); l && s->GetStrokeType() == STROKE_LINE)
      for (int i = 0; i < l->GetSize(); ++i) vertices.push_back(*l->GetPt(i));
  }
  // True when at least one collected point lies within 1e-9 of the expected one in both x and y.
  auto near = [](const std::vector<CDPoint>& pts, const std::vector<double>& xy) {
    return std::any_of(pts.begin(), pts.end(),
                       [&](const CDPoint& p) { return std::fabs(p.x - xy[0]) < 1e-9 && std::fabs(p.y - xy[1]) < 1e-9; });
  };
  EXPECT_TRUE(near(centres, Numbers(facts.find("arc")->second))) << out;
  EXPECT_TRUE(near(centres, Numbers(facts.find("bulge")->second))) << out;
  for (auto [it, end] = facts.equal_range("vertex"); it != end; ++it)
    EXPECT_TRUE(near(vertices, Numbers(it->second))) << it->second;
}

// ---------------------------------------------------------------- texts

TEST(DxfPairs, CodesValuesAndTheirKinds) {
  dxf::PairReader ascii(std::string_view("  0\r\nSECTION\r\n 10\r\n -1.5e3 \r\n370\r\n    35\r\n"));
  ASSERT_TRUE(ascii.Next());
  EXPECT_EQ(ascii.Code(), 0);
  EXPECT_EQ(ascii.Text(), "SECTION");
  ASSERT_TRUE(ascii.Next());
  EXPECT_EQ(ascii.Real(), -1500.0);
  ASSERT_TRUE(ascii.Next());
  EXPECT_EQ(ascii.Integer(), 35);
  EXPECT_EQ(ascii.Where(), 5);
  // The end of the data between two pairs is a normal end and returns false; only an end inside a
  // pair is a fault.
  EXPECT_FALSE(ascii.Next());

  // The same pairs in binary: codes of two bytes, values in their form.
  std::string bin(dxf::kBinarySentinel);
  // The length of 10 is two bytes of code, seven letters and the zero that ends a text. It must be
  // given, as the leading zero bytes would otherwise make an empty string.
  bin += std::string("\0\0SECTION\0", 10);
  const double v = -1500.0;
  // A real is stored as its eight raw bytes. They are copied from this machine's memory, so the
  // test needs a little-endian machine, like the hand-written code bytes in front.
  bin += std::string("\x0a\0", 2) + std::string(reinterpret_cast<const char*>(&v), 8);
  // The low byte comes first: 0x0172 is the code 370 and 0x0023 the value 35, a two-byte integer.
  bin += std::string("\x72\x01\x23\0", 4);
  dxf::PairReader binary(bin);
  ASSERT_TRUE(binary.Next());
  EXPECT_EQ(binary.Text(), "SECTION");
  ASSERT_TRUE(binary.Next());
  EXPECT_EQ(binary.Real(), -1500.0);
  ASSERT_TRUE(binary.Next());
  EXPECT_EQ(binary.Code(), 370);
  EXPECT_EQ(binary.Integer(), 35);
  EXPECT_FALSE(binary.Next());

  // A window smaller than the file: pairs across its edge.
  TempDir dir("zorek5-dxf-pairs");
  std::string many;
  // This makes about 35,000 bytes, so a 4096-byte window has to be refilled several times. Pair
  // lengths vary with the digits of i, so the window's edge falls at different places in a pair.
  // Fractions of .25 are exact in binary, so the values can be compared with ==.
  for (int i = 0; i < 3000; ++i) many += " 10\n" + std::to_string(i) + ".25\n";
  WriteBytes(dir / "w.dxf", many);
  std::FILE* f = std::fopen((dir / "w.dxf").c_str(), "rb");
  ASSERT_NE(f, nullptr);
  {
    // The reader works on a file it is given, and its scope ends before fclose so that it is gone
    // when the file closes.
    dxf::PairReader windowed(f, 4096);
    for (int i = 0; i < 3000; ++i) {
      ASSERT_TRUE(windowed.Next()) << i;
      ASSERT_EQ(windowed.Real(), i + 0.25);
    }
    EXPECT_FALSE(windowed.Next());
  }
  std::fclose(f);
}

// A pair reads the same well inside the data (where most pairs are read in
// one pass) and in its last bytes (read line by line): values, texts,
// lines and faults.
TEST(DxfPairs, APairReadsTheSameInsideTheDataAndAtItsEnd) {
  // Good pairs stand beside faulty ones on purpose: bad codes, empty and overflowing numbers,
  // blanks in odd places, a doubled CR. What is compared is that both ways of reading agree, so
  // the table needs no expected results.
  const std::string pairs[] = {
      " 10\n1.5\n",         "10\r\n-2.25e3\r\n",   " 20\n \t+7\t \r\n",  "  0\nLINE\n",
      "  1\n\n",            "  1\r\n\r\n",         "  1\ntext with spaces \r\n", " 70\n     1\n",
      " 70\n+12\n",         "290\n1\n",             "370\n-3\n",            "1071\n123456789\n",
      "  40\n1e400\n",      " 10\nnan\n",           " 10\n1.5x\n",          " 10\n1.5 2\n",
      " 10\n\n",            " 70\n1.5\n",           " 70\n99999999999999999999\n", "abc\n0\n",
      "-5\nX\n",            "10 \n3\n",             "\t10\n3\n",           "12345\nX\n",
      " 10\n1.5\r\r\n",   "  5\nABC\r\n",        " 10\n--1\n",           " 10\n.5\n",
  };
  // Fields are filled one after another until something throws, and the rest keep their defaults.
  // Two reads are therefore equal only if they also fail at the same step.
  struct Read {
    bool ok = false;
    std::string error;
    int code = 0;
    std::string text;
    double real = 0;
    long long integer = 0;
    long long where = 0;
    bool operator==(const Read& o) const {
      // NaN is unequal to itself, so two NaN values need their own test to count as the same.
      return ok == o.ok && error == o.error && code == o.code && text == o.text &&
             (real == o.real || (std::isnan(real) && std::isnan(o.real))) && integer == o.integer && where == o.where;
    }
  };
  // The pair after `before`, with `after` behind it.
  auto read = [](const std::string& before, const std::string& pair, const std::string& after) {
    // The reader sees a view into this string, so the string has to outlive it; both live until
    // the lambda returns.
    const std::string bytes = before + pair + after;
    dxf::PairReader in{std::string_view(bytes)};
    Read r;
    try {
      const size_t skip = size_t(std::count(before.begin(), before.end(), '\n')) / 2;
      for (size_t i = 0; i < skip; ++i) in.Next();
      r.ok = in.Next();
      r.code = in.Code();
      r.text = std::string(in.Text());
      r.real = in.Real();
      r.integer = in.Integer();
      r.where = in.Where();
    } catch (const dxf::PairError& e) {
      // The line number is joined to the message, so a fault reported at a different line also
      // counts as a difference.
      r.error = e.what() + std::string(" @") + std::to_string(e.Where());
    }
    return r;
  };
  std::string padding;
  // Comment pairs (code 999) put plenty of bytes behind the tested pair, so its end is far from
  // the end of the data.
  for (int i = 0; i < 20; ++i) padding += "999\ncomment line number " + std::to_string(i) + "\n";
  const std::string lead = "999\nfirst\n";
  for (const std::string& pair : pairs) {
    SCOPED_TRACE(pair);
    const Read inside = read(lead, pair, padding);
    const Read last = read(lead, pair, "");
    EXPECT_EQ(inside, last) << inside.error << " / " << last.error;
    // One fixed case with known values. Without it the test would also pass if both ways failed
    // alike on every pair.
    if (pair == " 10\n1.5\n") {
      EXPECT_TRUE(inside.ok);
      EXPECT_EQ(inside.real, 1.5);
      EXPECT_EQ(inside.where, 3);
    }
  }
}

// Texts by code page up to AC1018, UTF-8 after; escapes resolved; MTEXT's
// formatting codes gone; what CP932 cannot hold kept so that the drawing
// can be saved.
TEST_F(DxfImport, TextsDecodedByVersionAndCodePage) {
  struct Case {
    const char* version;
    const char* page;
    // The bytes as they stand in the file. The same accented or Japanese text can need the code
    // page in one version and UTF-8 in another, so each raw value has to be seen together with its
    // version.
    std::string raw;
    const char* entity;
    // Characters that the program's own encoding lacks stay as \U+ escapes, or become 〓 for the
    // one outside the 16-bit range. In the MTEXT case the font and height codes vanish, \P becomes
    // a line break, \~ a blank and the stacked 1^2 becomes 1/2.
    const char* expected;
  } cases[] = {
      {"AC1015", "ANSI_932", "\x93\xb9\x98\x48", "TEXT", "道路"},
      {"AC1018", "ANSI_932", "\x95\x5c\x8e\xa6\x83\x5c\\U+2460", "TEXT", "表示ソ①"},  // 0x5C as second bytes
      {"AC1018", "ANSI_1252", "caf\xe9 \xb1", "TEXT", "caf\\U+00E9 ±"},  // é has no CP932 form: kept as DXF's escape
      {"AC1027", "ANSI_1252", "道路", "TEXT", "道路"},
      {"AC1032", "", "ñ😀道", "TEXT", "\\U+00F1〓道"},
      {"AC1032", "", "a\xff\xc3(", "TEXT", "a\\U+00FF\\U+00C3("},  // not UTF-8: the bytes as Latin-1
      {"AC1015", "ANSI_932", "\\U+9053\\M+19848", "TEXT", "道路"},
      {"AC1027", "", "%%c50 %%d", "TEXT", "φ50 °"},
      {"AC1027", "", "{\\fArial|b0;一行目}\\P\\H2.5x;二\\~行目 \\S1^2;", "MTEXT", "一行目\n二 行目 1/2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    const std::string header = Pairs({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, c.version},
                                      {9, "$DWGCODEPAGE"}, {3, c.page}, {0, "ENDSEC"}});
    const std::string text = Pairs({{0, c.entity}, {10, "0"}, {20, "0"}, {40, "2"}, {1, c.raw}});
    CVuxWinDoc doc;
    TestPrompter prompts;
    ASSERT_EQ(dxf::ImportDxfFile(doc, CString(Write("t.dxf", header + Entities(text))), AsTheyStand()),
              ImportResult::kRead);
    ASSERT_EQ(Strokes(doc).size(), 1u);
    EXPECT_EQ(dynamic_cast<CText*>(Strokes(doc)[0])->GetString(), CString(c.expected));
    // and the drawing can be saved in the program's own file
    CArchive out;
    // Saving turns the text into the file's own encoding, so a character that slipped through
    // without a form there would come out here.
    EXPECT_NO_THROW(doc.Serialize(out));
  }
}

// ---------------------------------------------------------------- the menu item and dialog 208

class Host : public IExchangeHost {
 public:
  void CommandState(int running) override { events.push_back(running ? "busy" : "idle"); }
  // The last drawing opened counts as the active one; with none open the result is null.
  CVuxWinDoc* ActiveDocument() override { return docs.empty() ? nullptr : docs.back().get(); }
  CVuxWinDoc* NewDocument() override {
    // Held by unique_ptr so that a drawing keeps its address when the vector grows; the caller
    // goes on using the returned pointer.
    docs.push_back(std::make_unique<CVuxWinDoc>());
    return docs.back().get();
  }
  void CloseDocument(CVuxWinDoc& doc) override {
    // Removing the entry destroys the drawing, so the reference passed in must not be used after
    // this call.
    std::erase_if(docs, [&](const auto& d) { return d.get() == &doc; });
    events.push_back("closed");
  }
  void DocumentRead(CVuxWinDoc&) override { events.push_back("read"); }
  std::vector<std::unique_ptr<CVuxWinDoc>> docs;
  std::vector<std::string> events;
};

// Typed 1:300 with automatic scale off, metres, an A3 sheet chosen in the
// paper dialog: the new drawing's scale list gets 1:300 and its sheet is
// A3, its DXF unit is metres (another drawing keeps its own) and the
// dimensions' length unit is metres; the file's metres are paper
// millimetres at 1:300.
TEST_F(DxfImport, MenuItemWithTheOptionsDialog) {
  struct KeepLengthUnit {
    // The import changes this static default, which all drawings share. The destructor puts it
    // back even when an ASSERT leaves the test early, so later tests see the old value.
    int unit = CSizeObj::defTextLUnit;
    ~KeepLengthUnit() { CSizeObj::defTextLUnit = unit; }
  } keep;
  const std::string path = Write("site.dxf", Entities(Line(0, 0, 3, 0)));
  Host host;
  CVuxWinDoc other;
  TestPrompter prompts;
  // The order of steps is part of the test. The scale field is disabled until the automatic scale
  // is switched off, "300x" is refused with the dialog still open, and "1/300" is then accepted.
  // The paper dialog opens inside this one and its choice must show in the paper name when it
  // closes.
  prompts.AnswerFile(path.c_str())
      .ExpectDialog(DialogScript("CReadDxfDlg")
                        .ExpectChecked(CReadDxfDlg::IDC_MILLIMETRES, 1)
                        .ExpectChecked(CReadDxfDlg::IDC_AUTO_SCALE, 1)
                        .ExpectEnabled(CReadDxfDlg::IDC_SCALE, false)
                        .ExpectSelection(CReadDxfDlg::IDC_FONT, 0)
                        .SetCheck(CReadDxfDlg::IDC_AUTO_SCALE, 0)
                        .ExpectEnabled(CReadDxfDlg::IDC_SCALE, true)
                        .SetText(CReadDxfDlg::IDC_SCALE, "300x")
                        .Press(IDOK)
                        .ExpectMessage(CReadDxfDlg::BadScaleMessage("300x"))
                        .SetText(CReadDxfDlg::IDC_SCALE, "1/300")
                        .Press(CReadDxfDlg::IDC_PAPER)
                        .ExpectDialog(DialogScript("CSetPaper").Select(CSetPaper::IDC_SIZE, 3).Press(IDOK))
                        .ExpectText(CReadDxfDlg::IDC_PAPER_NAME, PaperSizeTable[3].name)
                        .SetCheck(CReadDxfDlg::IDC_METRES, 1)
                        .SetCheck(CReadDxfDlg::IDC_CENTRE, 0)
                        .Press(IDOK));
  ASSERT_TRUE(RunExchangeItem(kImportItem, host));
  // "read" must come between "busy" and "idle", so the host hears of the finished drawing while
  // the command is still running.
  EXPECT_EQ(host.events, (std::vector<std::string>{"busy", "read", "idle"}));
  ASSERT_EQ(host.docs.size(), 1u);
  CVuxWinDoc& doc = *host.docs[0];
  // Typed as "1/300" but listed in the usual form with a colon.
  EXPECT_EQ(doc.GetScaleList()->GetCaption(doc.GetScaleList()->GetCurrent()), CString("1:300"));
  EXPECT_EQ(doc.GetDxfUnitFactor(), 1000.0);
  EXPECT_EQ(other.GetDxfUnitFactor(), 1.0);
  EXPECT_EQ(doc.GetActivePaper()->GetWidth(), 420.0);
  EXPECT_EQ(doc.GetActivePaper()->GetHeight(), 297.0);
  EXPECT_EQ(CSizeObj::defTextLUnit, 2);
  const auto* l = dynamic_cast<CLine*>(Strokes(doc).at(0));
  // 3 × 1000 mm / 300 = 10 mm on paper.
  EXPECT_NEAR(l->GetPt(1)->x, 10.0, 1e-12);  // 3 m at 1:300
}

// Cancel in the options dialog closes the new drawing.
TEST_F(DxfImport, CancelClosesTheNewDrawing) {
  const std::string path = Write("site.dxf", Entities(Line(0, 0, 3, 0)));
  Host host;
  TestPrompter prompts;
  prompts.AnswerFile(path.c_str()).ExpectDialog(DialogScript("CReadDxfDlg").Press(IDCANCEL));
  // Cancelling still counts as a handled menu item, so the call returns true. The events must show
  // "closed" and no "read", and no half-made drawing may stay with the host.
  ASSERT_TRUE(RunExchangeItem(kImportItem, host));
  EXPECT_EQ(host.events, (std::vector<std::string>{"busy", "closed", "idle"}));
  EXPECT_TRUE(host.docs.empty());
}

// ---------------------------------------------------------------- round trips

void FillDrawing(CVuxWinDoc& doc) {
  // The export writes the export name, not the layer's own name, so these are the names expected
  // to come back.
  doc.GetLayerActivation()->GetLayer(0)->SetExportName("道路");
  doc.GetLayerActivation()->GetLayer(1)->SetExportName("L2");
  // Line type 0 unless given. One stroke uses type 1, so the later comparison of line kinds covers
  // more than one table entry.
  auto put = [&](CStroke* s, int layer, int ltype = 0) {
    s->SetProperty(PROP_LAYER, layer);
    s->SetProperty(PROP_LTYPE, ltype);
    doc.GetObjManage()->AddTail(s, 0);
  };
  put(new CLine(CDPoint(12.5, 40), CDPoint(0, 0)), 0);
  // Four points that do not return to the first: an open polyline, which must not come back
  // closed.
  put(new CLine({CDPoint(0, 0), CDPoint(40, 0), CDPoint(40, 20), CDPoint(0, 20)}), 1, 1);
  put(new CArc(CDPoint(10, 10), 5), 0);
  put(new CArc(CDPoint(20, 10), 4, CArc::ARC, 0.5, 2.0), 1);
  // Only part of an ellipse and tilted, so its angles have to survive the trip as well as its
  // axes.
  put(new CEllipse(CDPoint(30, 10), 0.3, 1, 0.2, 2.5, 6, 3), 0);
  put(new CSpline({CDPoint(0, 30), CDPoint(10, 35), CDPoint(20, 30), CDPoint(30, 36)}), 0);
  put(new CText("表示ソ①", CDPoint(5, 50), 3, 3, 0, 0.25, 8), 0);
}

// Copies the points out, so strokes of different kinds can be compared through one common
// interface.
std::vector<CDPoint> DefiningPoints(CStroke& s) {
  std::vector<CDPoint> pts;
  for (int i = 0; i < s.GetDefPointCount(); ++i) pts.push_back(*s.GetDefPoint(i));
  return pts;
}

// The drawing written in each of the export's six versions and read back
// at its scale without centring: the same strokes, kinds, layers, line
// kinds and points.
TEST_F(DxfImport, RoundTripsThroughEveryExportVersion) {
  CVuxWinDoc source;
  FillDrawing(source);
  for (dxf::Version v : dxf::kVersions) {
    SCOPED_TRACE(dxf::VersionCode(v));
    const std::string path = dir / "rt.dxf";
    CString error;
    // Written at 1:250, so the paper point (12.5, 40) is (3125, 10000) in the file. Reading with
    // the same 250 brings it back; any other import scale would make every position fail.
    ASSERT_TRUE(dxf::WriteFile(dxf::BuildDrawing(source, 250, v, 0), CString(path), &error)) << error.c_str();
    CVuxWinDoc back;
    dxf::ImportOptions o = AsTheyStand();
    o.scale = 250;
    TestPrompter prompts;
    ASSERT_EQ(dxf::ImportDxfFile(back, CString(path), o), ImportResult::kRead);
    // The export writes kind by kind: each stroke is looked for among the
    // strokes read of its kind.
    const std::vector<CStroke*> a = Strokes(source);
    // A working copy that shrinks as strokes are matched, so that two equal strokes in the source
    // need two in the result.
    std::vector<CStroke*> b = Strokes(back);
    ASSERT_EQ(a.size(), b.size());
    // Kind, number of points and their order must agree. The tolerance is 1e-9 for values up to 1
    // and grows with larger ones, because numbers pass through text and through a multiplication
    // and a division by the scale.
    auto same = [&](CStroke& x, CStroke& y) {
      if (x.GetStrokeType() != y.GetStrokeType()) return false;
      std::vector<CDPoint> px = DefiningPoints(x), py = DefiningPoints(y);
      if (px.size() != py.size()) return false;
      for (size_t k = 0; k < px.size(); ++k)
        if (std::fabs(px[k].x - py[k].x) > 1e-9 * std::max(1.0, std::fabs(px[k].x)) ||
            std::fabs(px[k].y - py[k].y) > 1e-9 * std::max(1.0, std::fabs(px[k].y)))
          return false;
      return true;
    };
    for (CStroke* s : a) {
      SCOPED_TRACE(s->GetStrokeType());
      const auto it = std::find_if(b.begin(), b.end(), [&](CStroke* t) { return same(*s, *t); });
      // Has to stop the test here, as the iterator is dereferenced on the next line.
      ASSERT_NE(it, b.end());
      CStroke& t = **it;
      // The name read back is compared with the source's export name, since that is the one the
      // file carries.
      EXPECT_EQ(std::string(back.GetLayerActivation()->GetLayer(t.GetProperty(PROP_LAYER))->GetName().view()),
                std::string(source.GetLayerActivation()->GetLayer(s->GetProperty(PROP_LAYER))->GetExportName().view()));
      // Kinds are compared and not the table indexes, which may differ between the two drawings.
      EXPECT_EQ(LineTypeOf(back, t)->GetKind(), LineTypeOf(source, *s)->GetKind());
      if (const auto* text = dynamic_cast<CText*>(s)) {
        EXPECT_EQ(dynamic_cast<CText&>(t).GetString(), text->GetString());
        EXPECT_NEAR(dynamic_cast<CText&>(t).GetHeight(), text->GetHeight(), 1e-9);
        EXPECT_EQ(dynamic_cast<CText&>(t).GetPosition(), text->GetPosition());
      }
      // Erased last, because this ends the use of the iterator; `t` refers to the stroke itself,
      // which stays with its drawing.
      b.erase(it);
    }
  }
}

}  // namespace
