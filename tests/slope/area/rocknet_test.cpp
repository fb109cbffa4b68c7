// Rockfall nets: the settings tables and their profile strings, the part
// catalogue, and the development drawing composed from the shipped parts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/partfile.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/strokes/block.h"
#include "interfaces/vuxsub2/strokes/hatch.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/pullout.h"
#include "interfaces/vuxsub2/strokes/size.h"
#include "slope/area/com130setting.h"
#include "slope/area/netparts.h"
#include "interfaces/win/cp932.h"
#include "interfaces/win/settings_store.h"
#include "framework/viewlink.h"
#include "tests/support/fake_view.h"
#include "tests/support/temp_dir.h"

using testsupport::CommandBench;
using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;

namespace {

// ---------------------------------------------------------------- settings

std::vector<int> Row(int table, int row) {
  // Reads a whole row with the column count of its own table, so that rows of six and of nine
  // cells can be compared in one go.
  std::vector<int> v;
  for (int c = 0; c < CCom130Setting::TableColumns(table); ++c) v.push_back(CCom130Setting::GetProfValue(table, row, c));
  return v;
}

// Takes the default strings through a full cycle: parsed into the tables, written back as text,
// and parsed again. Rows are patterns; in the on/off table rows 0 to 2 switch some parts off,
// while the pocket patterns in rows 3 to 5 have them all on.
TEST(NetSettings, DefaultTextsReadBackAndWriteWithoutBlanks) {
  CCom130Setting::ParseProfString();
  const std::vector<std::vector<int>> ltype(6, {2, 0, 0, 1, 1, 3});
  const std::vector<std::vector<int>> grade = {{0, 0, 0, 0, 0, 0}, {2, 2, 2, 0, 0, 1}, {2, 2, 2, 0, 0, 2},
                                               {1, 1, 1, 0, 0, 1}, {2, 2, 2, 0, 0, 2}, {3, 3, 3, 1, 1, 3}};
  for (int r = 0; r < 6; ++r) {
    EXPECT_EQ(Row(0, r), ltype[size_t(r)]) << r;
    EXPECT_EQ(Row(1, r), grade[size_t(r)]) << r;
    EXPECT_EQ(Row(2, r), (std::vector<int>{0, 1, 2, 0, 1, 0, 0, 0, 0})) << r;
    EXPECT_EQ(Row(3, r), r < 3 ? (std::vector<int>{1, 1, 0, 1, 1, 1, 1, 0, 0}) : std::vector<int>(9, 1)) << r;
    EXPECT_EQ(Row(4, r), std::vector<int>(9, 1)) << r;
  }
  // Writes the tables back row after row, separated by commas alone: 6 rows of 6 columns give 36
  // values for the line types, and 6 rows of 9 give 54 for the on/off switches.
  CCom130Setting::MakeProfString();
  const CCom130ProfileStrings& p = CCom130Setting::ProfileStrings();
  EXPECT_EQ(p.profstr_linetype, "2,0,0,1,1,3,2,0,0,1,1,3,2,0,0,1,1,3,2,0,0,1,1,3,2,0,0,1,1,3,2,0,0,1,1,3");
  EXPECT_EQ(p.profstr_buhinOnOff,
            "1,1,0,1,1,1,1,0,0,1,1,0,1,1,1,1,0,0,1,1,0,1,1,1,1,0,0,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1");
  // The strings as written read the same.
  std::vector<std::vector<int>> before;
  // Rows are kept in the order table * 6 + row, which is how they are looked up after the second
  // parse.
  for (int t = 0; t < 5; ++t)
    for (int r = 0; r < 6; ++r) before.push_back(Row(t, r));
  ResetNetTables();
  // None of the rows saved above contains a 9, so a cell that the second parse failed to set would
  // show up.
  for (int t = 0; t < 5; ++t)
    for (int r = 0; r < 6; ++r)
      for (int c = 0; c < CCom130Setting::TableColumns(t); ++c) CCom130Setting::SetProfValue(t, r, c, 9);
  CCom130Setting::ParseProfString();
  for (int t = 0; t < 5; ++t)
    for (int r = 0; r < 6; ++r) EXPECT_EQ(Row(t, r), before[size_t(t * 6 + r)]) << t << " " << r;
}

// One string parsed into a table: which cells it sets (the rest keep 7).
struct ParseCase {
  int table;
  // A null text stands for the generated string of 54 values, which is built at run time.
  const char* text;
  std::vector<std::pair<std::pair<int, int>, int>> cells;  // (row, column) → value
  bool restKept = true;  // the other cells keep 7
};

// Each case puts one string into one table and checks which cells it sets, covering loose number
// syntax, values out of range, short strings and strings with too many values.
TEST(NetSettings, ParseCases) {
  std::string text;
  // Value i is i % 3 and lands in row i / 9, column i % 9. Cell (3,4) therefore gets value 31,
  // which is 1, and the last cell (5,8) gets value 53, which is 2.
  for (int i = 0; i < 54; ++i) text += (i ? "," : "") + std::to_string(i % 3);
  // Numbers are read leniently: leading blanks and a plus sign are accepted, reading stops at the
  // first odd character, and text without digits gives 0. Out-of-range values are replaced by 2
  // for a line type, 0 for a grade and 1 for a size, while the on/off table keeps even -4.
  const ParseCase cases[] = {
      {0, "5", {{{0, 0}, 5}}},
      {0, "", {{{0, 0}, 0}}},
      {0, " -1, 4x ,abc,+3", {{{0, 0}, -1}, {{0, 1}, 4}, {{0, 2}, 0}, {{0, 3}, 3}}},
      // out of range: line type below -1, grade beyond the list, size beyond 2
      {0, "-2,1", {{{0, 0}, 2}, {{0, 1}, 1}}},
      {1, "4,-1,3", {{{0, 0}, 0}, {{0, 1}, 0}, {{0, 2}, 3}}},
      {4, "3,0,2", {{{0, 0}, 1}, {{0, 1}, 0}, {{0, 2}, 2}}},
      {2, "-5,9", {{{0, 0}, 0}, {{0, 1}, 9}}},
      {3, "0,-4", {{{0, 0}, 0}, {{0, 1}, -4}}},
      // the sixth row's last column, and values beyond the table ignored
      {2, nullptr, {{{5, 8}, 2}, {{0, 8}, 2}, {{3, 4}, (3 * 9 + 4) % 3}}, false},
      {1, "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1,2", {{{5, 5}, 1}, {{0, 0}, 0}, {{4, 3}, 0}}, false},
  };
  for (const ParseCase& c : cases) {
    // Every cell starts at the marker value 7, so cells that a short string does not reach can be
    // told from cells that it sets.
    for (int t = 0; t < 5; ++t)
      for (int r = 0; r < 6; ++r)
        for (int k = 0; k < CCom130Setting::TableColumns(t); ++k) CCom130Setting::SetProfValue(t, r, k, 7);
    CCom130ProfileStrings& p = CCom130Setting::ProfileStrings();
    // The order of the pointers must follow the table numbers, because c.table indexes both this
    // array and the tables.
    CString* s[5] = {&p.profstr_linetype, &p.profstr_rp_id, &p.profstr_np_id, &p.profstr_buhinOnOff, &p.profstr_buhinSize};
    for (int t = 0; t < 5; ++t) *s[t] = "7";
    *s[c.table] = c.text ? c.text : text.c_str();
    CCom130Setting::ParseProfString();
    std::map<std::pair<int, int>, int> want(c.cells.begin(), c.cells.end());
    for (int r = 0; r < 6; ++r)
      for (int k = 0; k < CCom130Setting::TableColumns(c.table); ++k) {
        // Cells not listed in the case must still hold 7, except for the long strings, which fill
        // the whole table and have only samples listed.
        const auto it = want.find({r, k});
        if (it != want.end()) {
          EXPECT_EQ(CCom130Setting::GetProfValue(c.table, r, k), it->second) << c.table << " " << r << "," << k;
        } else if (c.restKept) {
          EXPECT_EQ(CCom130Setting::GetProfValue(c.table, r, k), 7) << c.table << " " << r << "," << k;
        }
      }
  }
}

// Writes outside a table are dropped and reads there give 0. Column 6 of a six-column table
// matters most, since with rows stored one after another it would be the first cell of the next
// row.
TEST(NetSettings, CellsOutsideTheTablesAreRefused) {
  for (auto [t, r, c] : std::vector<std::tuple<int, int, int>>{
           {-1, 0, 0}, {5, 0, 0}, {0, -1, 0}, {0, 6, 0}, {0, 0, -1}, {0, 0, 6}, {1, 0, 6}, {2, 0, 9}, {4, 6, 8}}) {
    CCom130Setting::SetProfValue(t, r, c, 42);
    EXPECT_EQ(CCom130Setting::GetProfValue(t, r, c), 0) << t << " " << r << " " << c;
  }
  // Nothing nearby changed.
  EXPECT_EQ(Row(0, 0), (std::vector<int>{2, 0, 0, 1, 1, 3}));
  // The tables are static, so these two rows match only when the test starts from the default
  // tables.
  EXPECT_EQ(Row(1, 0), (std::vector<int>{0, 0, 0, 0, 0, 0}));
}

// Both cells are 0 by default, so the values 1 and 5 would be lost if the constructor loaded the
// defaults. The reset afterwards shows that the defaults do come back when asked for.
TEST(NetSettings, ConstructingASettingsObjectLeavesTheTablesAlone) {
  CCom130Setting::SetProfValue(3, 0, 8, 1);
  CCom130Setting::SetProfValue(0, 2, 1, 5);
  { CCom130Setting shortLived; }
  EXPECT_EQ(CCom130Setting::GetProfValue(3, 0, 8), 1);
  EXPECT_EQ(CCom130Setting::GetProfValue(0, 2, 1), 5);
  ResetNetTables();
  EXPECT_EQ(CCom130Setting::GetProfValue(3, 0, 8), 0);
  EXPECT_EQ(CCom130Setting::GetProfValue(0, 2, 1), 0);
}

TEST(NetSettings, PatternsAreasConversionsAndGradeNames) {
  CCom130Setting s;
  struct { int type, size, pattern, pocket; } patterns[] = {{0, 0, 0, 0}, {0, 2, 2, 0}, {1, 0, 3, 1}, {1, 2, 5, 1}};
  for (auto p : patterns) {
    // The pattern number is type * 3 + size, so type 1 with size 2 gives 5, and the pocket
    // patterns are 3 to 5.
    s.SetPatternID(p.type, p.size);
    EXPECT_EQ(s.GetPatternID(), p.pattern);
    EXPECT_EQ(s.IsPocketType(), p.pocket);
  }
  struct { int nV, nH; double vs, hs, w, h; } areas[] = {
      {6, 4, 4.0, 10.0, 20.0, 30.0}, {1, 4, 4.0, 10.0, 0.0, 30.0}, {0, 0, 4.0, 10.0, 0.0, 0.0}, {2, 2, 2.5, 7.5, 2.5, 7.5}};
  for (auto a : areas) {
    s.m_nVCount = a.nV;
    s.m_nHCount = a.nH;
    s.m_dVSpan = a.vs;
    s.m_dHSpan = a.hs;
    // The area spans the gaps between ropes, not the ropes: six ropes 4 m apart give 5 * 4 = 20 m.
    // One rope or none gives 0 rather than a negative length.
    s.RecalcArea();
    EXPECT_DOUBLE_EQ(s.m_dWidth, a.w);
    EXPECT_DOUBLE_EQ(s.m_dHeight, a.h);
  }
  // At the initial scale of 1:200 one metre is 1000 / 200 = 5 mm on paper; at 1:500 it is 2 mm.
  EXPECT_DOUBLE_EQ(s.M2mm(1.0), 5.0);
  EXPECT_DOUBLE_EQ(s.mm2M(5.0), 1.0);
  s.SetScale(500);
  EXPECT_DOUBLE_EQ(s.M2mm(1.0), 2.0);
  // The pattern picks the row of the grade table and the kind its column. Pattern 5 has the row
  // 3,3,3,1,1,3, so kind 0 finds grade 3, φ18, and kind 3 finds grade 1, φ14. Kind 5 reads its
  // names from the list of wire meshes.
  struct { int pattern, kind; const char* name; } grades[] = {
      {5, 5, "φ5.0×50"}, {5, 3, "φ14"}, {0, 1, "φ12"}, {1, 5, "φ3.2×50"}, {2, 0, "φ16"}, {5, 0, "φ18"}};
  for (auto g : grades) {
    s.m_nPattern = g.pattern;
    EXPECT_EQ(s.KikakuName(g.kind), g.name) << g.pattern << " " << g.kind;
  }
  s.m_nPattern = 0;
  // Reads the line type table in the row of the current pattern; row 0 is 2,0,0,1,1,3, so columns
  // 0 and 5 give 2 and 3.
  EXPECT_EQ(s.LinetypeSel(0), 2);
  EXPECT_EQ(s.LinetypeSel(5), 3);
  EXPECT_EQ(CString(CCom130Setting::PatternLabel[4]), "ポケット式　1000型（Ｍ型）");
}

// --------------------------------------------------------------- catalogue

// A part file of one square of side `side` paper mm with its lower-left
// corner at (x0, y0).
std::string SquarePart(double x0, double y0, double side) {
  CMyObList l;
  l.AddTail(new CLine(std::vector<CDPoint>{CDPoint(x0, y0), CDPoint(x0 + side, y0), CDPoint(x0 + side, y0 + side),
                                           CDPoint(x0, y0 + side), CDPoint(x0, y0)}));
  std::string bytes = partfile::Encode("p.zrp", CDib(), CDPoint(x0, y0), CDPoint(x0 + side, y0 + side), l, nullptr, nullptr);
  // The encoded bytes stand on their own, so the strokes can be freed before returning.
  l.DeleteAll();
  return bytes;
}

// Gives each test a fresh folder of small square parts and makes it the parts folder. Kinds 6 and
// 8 have no file on purpose, so that tests can check an empty list or add the missing files
// themselves.
class NetCatalogue : public ::testing::Test {
 protected:
  void SetUp() override {
    // The clips are written B before A, so a listing in the order of writing would not pass for a
    // sorted one.
    for (const char* n : {"クロスクリップ#B.zrp", "グリップ#C.zrp", "クロスクリップ#A.zrp", "支柱#P1#X.zrp"})
      ASSERT_TRUE(WriteBytes(dir / n, SquarePart(1.0, 2.0, 4.0)));
    // The anchor is centred on x = 0 and stands on y = 0, unlike the other parts, so that a change
    // of base point or size shows in where it lands.
    ASSERT_TRUE(WriteBytes(dir / "アンカー#D16.zrp", SquarePart(-1.0, 0.0, 2.0)));
    // Neither this name, which belongs to no part kind, nor the text file below may turn up in the
    // catalogue.
    ASSERT_TRUE(WriteBytes(dir / "くろす#Z.zrp", SquarePart(0, 0, 1)));
    ASSERT_TRUE(WriteBytes(dir / "notes.txt", "x"));
    CCom130Setting::SetPartsFolder(CString(dir.path().string()));
  }
  TempDir dir{"zorek5-netparts"};
};

// Nine kinds draw on fewer file names: kinds 0 to 2 share the cross clips and kinds 3 and 4 share
// the grips, so their lists are equal. A kind without files gets an empty list.
TEST_F(NetCatalogue, ListsPerKindSortedWithSharedLists) {
  CCom130Setting::QueryPartsName();
  const CNetPartsCatalogue& cat = CCom130Setting::m_parts_name();
  const std::vector<CString> clips = {"クロスクリップ#A.zrp", "クロスクリップ#B.zrp"};
  EXPECT_EQ(cat[0], clips);
  EXPECT_EQ(cat[1], clips);
  EXPECT_EQ(cat[2], clips);
  EXPECT_EQ(cat[3], std::vector<CString>{"グリップ#C.zrp"});
  EXPECT_EQ(cat[4], std::vector<CString>{"グリップ#C.zrp"});
  EXPECT_EQ(cat[5], std::vector<CString>{"アンカー#D16.zrp"});
  EXPECT_TRUE(cat[6].empty());
  EXPECT_EQ(cat[7], std::vector<CString>{"支柱#P1#X.zrp"});
  EXPECT_TRUE(cat[8].empty());
}

// The file name on disk is in CP932 bytes while the catalogue shows decoded text. Listing alone is
// not enough: the part must also open, both by its position and by its grade, which requires
// finding the file under its raw name again.
TEST_F(NetCatalogue, NamesWrittenInCp932AreDecoded) {
  std::string raw;
  ASSERT_TRUE(cp932::Encode("アンカー#E.zrp", raw));
  ASSERT_TRUE(WriteBytes(dir / raw, SquarePart(0, 0, 1.0)));
  CCom130Setting::QueryPartsName();
  EXPECT_EQ(CCom130Setting::m_parts_name()[5], (std::vector<CString>{"アンカー#D16.zrp", "アンカー#E.zrp"}));
  CCom130Setting s;
  std::unique_ptr<CBlock> a(s.CreateParts(5, 1));
  ASSERT_TRUE(a) << s.GetErrorMessage().c_str();
  EXPECT_EQ(a->GetEntName(), "アンカー#E");
  std::unique_ptr<CBlock> b(s.CreateParts2(5, "E", 0, 0.0, 1.0));
  ASSERT_TRUE(b) << s.GetErrorMessage().c_str();
  EXPECT_EQ(b->GetEntName(), "アンカー#E");
}

TEST(NetPartNames, FieldsAndKinds) {
  // Fields are separated by # and a missing one reads as empty. One trailing .zrp is removed, in
  // lower case only, so "a#b.zrp.zrp" leaves "b.zrp" and "D16.ZRP" stays whole.
  struct { const char* name; int n; const char* field; } fields[] = {
      {"支柱#P1#X.zrp", 0, "支柱"}, {"支柱#P1#X.zrp", 1, "P1"}, {"支柱#P1#X.zrp", 2, "X"}, {"支柱#P1#X.zrp", 3, ""},
      {"アンカー#D16.zrp", 1, "D16"}, {"アンカー#D16.ZRP", 1, "D16.ZRP"}, {"アンカー#", 1, ""}, {"アンカー", 1, ""},
      {"a#b.zrp.zrp", 1, "b.zrp"}};
  for (auto f : fields) EXPECT_EQ(CCom130Setting::SeparatePartsName(f.name, f.n), f.field) << f.name << " " << f.n;
  // The first field must match a kind's name completely, so ワイヤグリップ is not taken for グリップ although
  // it contains that word. Where kinds share a name, the lowest number is returned: 0 for clips
  // and 3 for grips.
  struct { const char* name; int kind; } kinds[] = {
      {"クロスクリップ#A.zrp", 0}, {"グリップ#A.zrp", 3}, {"アンカー#D.zrp", 5}, {"結合コイル#x.zrp", 6},
      {"支柱#x.zrp", 7}, {"ターンバックル#x.zrp", 8}, {"ワイヤグリップ#x.zrp", -1}, {"グリップ2#x.zrp", -1}, {"", -1}};
  for (auto k : kinds) EXPECT_EQ(CCom130Setting::GetPartsTypeFromName(k.name), k.kind) << k.name;
}

TEST_F(NetCatalogue, PartsAreNamedAfterTheirFileAndPutOnTheActiveLayer) {
  CommandBench bench;
  bench.view.SetActiveLayer(5);
  CCom130Setting s;
  // Kinds that share files get #MAIN, #SUB or #EXT added to the entity name, which keeps them
  // apart in the drawing. An anchor or a post is named after its file without the extension.
  struct { int kind, index; const char* name; } cases[] = {
      {0, 0, "クロスクリップ#A#MAIN"}, {1, 1, "クロスクリップ#B#SUB"}, {2, 0, "クロスクリップ#A#EXT"},
      {3, 0, "グリップ#C#MAIN"},       {4, 0, "グリップ#C#SUB"},       {5, 0, "アンカー#D16"}, {7, 0, "支柱#P1#X"}};
  for (auto c : cases) {
    std::unique_ptr<CBlock> b(s.CreateParts(c.kind, c.index));
    ASSERT_TRUE(b) << c.name;
    EXPECT_EQ(b->GetEntName(), c.name);
    EXPECT_EQ(b->GetProperty(PROP_LAYER), 5);
  }
  // Null comes back for an index past the two clips, for kinds without files, for a negative index
  // and for kind numbers outside 0 to 8.
  for (auto [kind, index] : std::vector<std::pair<int, int>>{{0, 2}, {6, 0}, {8, 0}, {5, -1}, {9, 0}, {-1, 0}}) {
    EXPECT_FALSE(std::unique_ptr<CBlock>(s.CreateParts(kind, index))) << kind << " " << index;
  }
}

// Finds a part by grade and checks where it lands from its extents. With the right and top flags
// at double size, corner (1,2) moves to the origin and the side grows from 2 to 4, giving -4 to 0
// both ways.
TEST_F(NetCatalogue, CreateParts2ByGradeWithBasePointAngleAndSize) {
  CCom130Setting s;
  // The anchor square spans x -1..1, y 0..2.
  struct Case {
    const char* grade;
    unsigned flags;
    double angle, mag;
    CDPoint lo, hi;  // where it lands
  } cases[] = {
      {"D16", 0, 0.0, 1.0, {-1, 0}, {1, 2}},
      {"D16.zrp", CCom130Setting::BP_LEFT | CCom130Setting::BP_BOTTOM, 0.0, 1.0, {0, 0}, {2, 2}},
      {"D16", CCom130Setting::BP_RIGHT | CCom130Setting::BP_TOP, 0.0, 2.0, {-4, -4}, {0, 0}},
      {"D16", CCom130Setting::BP_HCENTER | CCom130Setting::BP_VCENTER, 0.0, 1.0, {-1, 0}, {1, 2}},
      // turned a quarter about the bottom-left corner: x -2..0, y 0..2
      {"D16", CCom130Setting::BP_LEFT | CCom130Setting::BP_BOTTOM, M_PI / 2, 1.0, {-2, 0}, {0, 2}},
      {"", 0, 0.0, 1.0, {-1, 0}, {1, 2}},
      {"-", 0, 0.0, 1.0, {-1, 0}, {1, 2}},
      // without a grade the first file is placed, turned and sized all the same
      {"-", CCom130Setting::BP_LEFT | CCom130Setting::BP_BOTTOM, M_PI / 2, 1.0, {-2, 0}, {0, 2}},
      {"", 0, 0.0, 2.0, {-2, 0}, {2, 4}},
  };
  for (const Case& c : cases) {
    std::unique_ptr<CBlock> b(s.CreateParts2(5, c.grade, c.flags, c.angle, c.mag));
    ASSERT_TRUE(b) << c.grade;
    EXPECT_EQ(b->GetEntName(), "アンカー#D16");
    CDPoint lo, hi;
    ASSERT_TRUE(b->GetMinMax(lo, hi));
    EXPECT_NEAR(lo.x, c.lo.x, 1e-9) << c.grade << " " << c.flags;
    EXPECT_NEAR(lo.y, c.lo.y, 1e-9) << c.grade << " " << c.flags;
    EXPECT_NEAR(hi.x, c.hi.x, 1e-9) << c.grade << " " << c.flags;
    EXPECT_NEAR(hi.y, c.hi.y, 1e-9) << c.grade << " " << c.flags;
  }
  std::unique_ptr<CBlock> grip(s.CreateParts2(4, "C", 0, 0.0, 1.0));
  ASSERT_TRUE(grip);
  EXPECT_EQ(grip->GetEntName(), "グリップ#C#SUB");
  // A grade that matches no file, or that carries path parts, gives null together with an error
  // message.
  for (const char* bad : {"D99", "../アンカー#D16", "x/y", ".."}) {
    EXPECT_FALSE(std::unique_ptr<CBlock>(s.CreateParts2(5, bad, 0, 0.0, 1.0))) << bad;
    EXPECT_FALSE(s.GetErrorMessage().IsEmpty()) << bad;
  }
}

TEST_F(NetCatalogue, SizeFactorsScaleThePartWidth) {
  CCom130Setting s;
  // Every kind needs a part for the source: fill the missing kinds.
  for (const char* n : {"結合コイル#K.zrp", "ターンバックル#T.zrp"}) ASSERT_TRUE(WriteBytes(dir / n, SquarePart(0, 0, 3.0)));
  CCom130Setting::QueryPartsName();
  // The default row selects parts 1, 2 and 1 for kinds 1, 2 and 4, but this folder has only two
  // clips and one grip. Position 0 exists for all of them.
  for (int k : {0, 1, 2, 3, 4}) CCom130Setting::SetProfValue(2, 0, k, 0);
  // Size 0 is larger than normal and size 2 smaller. The sources are prepared again for each size,
  // so the exact widths also show that the factors do not build up from one round to the next.
  struct { int size; double factor; } sizes[] = {{0, 1.5}, {1, 1.0}, {2, 0.5}};
  for (auto z : sizes) {
    CCom130Setting::SetProfValue(4, 0, 7, z.size);
    CCom130Setting::SetProfValue(4, 0, 5, z.size);
    ASSERT_EQ(s.PreparePartsSource(), 1) << s.GetErrorMessage().c_str();
    EXPECT_DOUBLE_EQ(s.GetPartWd(7, 1), 4.0 * z.factor);
    EXPECT_DOUBLE_EQ(s.GetPartWd(7, 0), 4.0 * z.factor);
    EXPECT_DOUBLE_EQ(s.GetPartWd(5, 0), 2.0 * z.factor);
    EXPECT_EQ(s.GetPartsSource(7)->GetProperty(PROP_SCALE), 200);
  }
  // Once the sources are cleared, a width reads as 0.
  s.ClearPartsSource();
  EXPECT_EQ(s.GetPartWd(7, 1), 0.0);
}

// Three kinds of damage go into the same file: half of the bytes, none at all, and the full length
// filled with 0xff. Each must end in a message that names the file and in a null drawing.
TEST_F(NetCatalogue, DamagedAndTruncatedPartsAreNamedNeverACrash) {
  const std::string good = SquarePart(0, 0, 2);
  CCom130Setting s;
  struct { const char* name; std::string bytes; } damaged[] = {
      {"ターンバックル#T.zrp", good.substr(0, good.size() / 2)},
      {"ターンバックル#T.zrp", std::string()},
      {"ターンバックル#T.zrp", std::string(good.size(), '\xff')},
  };
  ASSERT_TRUE(WriteBytes(dir / "結合コイル#K.zrp", good));
  for (const auto& d : damaged) {
    ASSERT_TRUE(WriteBytes(dir / d.name, d.bytes));
    CCom130Setting::QueryPartsName();
    for (int k : {0, 1, 2, 3, 4}) CCom130Setting::SetProfValue(2, 0, k, 0);
    EXPECT_EQ(s.PreparePartsSource(), 0);
    const CString msg = s.GetErrorMessage();
    // The message has to begin with the fixed text, hence position 0; the file name may stand
    // anywhere after it.
    EXPECT_EQ(msg.Find(CCom130Setting::kNoPartsMessage), 0) << msg.c_str();
    EXPECT_GE(msg.Find(d.name), 0) << msg.c_str();
    EXPECT_EQ(s.MakeBlockData(), nullptr);
  }
  // A kind without a file at its position names the kind.
  std::filesystem::remove(dir / "ターンバックル#T.zrp");
  CCom130Setting::QueryPartsName();
  EXPECT_EQ(s.PreparePartsSource(), 0);
  EXPECT_GE(s.GetErrorMessage().Find("ターンバックル"), 0) << s.GetErrorMessage().c_str();
}

// A view that records the archive versions it is told.
class VersionRecordingView : public testsupport::FakeView {
 public:
  // Takes the place of the view's own handling and keeps the header, so the test can tell whether
  // reading a part reported one.
  void SetArchiveVersion(const char* header) override { versions.push_back(CString(header)); }
  std::vector<CString> versions;
};

TEST_F(NetCatalogue, ReadingPartsTellsTheViewNoArchiveVersion) {
  VersionRecordingView view;
  ViewLinks links;
  // The link refers to a local view, so it must be taken down before this function ends.
  links.activeView = [&view]() -> IVuxView* { return &view; };
  SetViewLinks(std::move(links));
  CCom130Setting s;
  std::unique_ptr<CBlock> a(s.CreateParts(5, 0));
  std::unique_ptr<CBlock> b(s.CreateParts2(3, "C", 0, 0.0, 1.0));
  // Cleared before the assertions, because a failing ASSERT returns at once and would leave the
  // links pointing at a view that no longer exists.
  SetViewLinks({});
  ASSERT_TRUE(a);
  ASSERT_TRUE(b);
  EXPECT_TRUE(view.versions.empty());
}

TEST(NetPartsFolder, TheUsersFolderComesBeforeTheInstalledOne) {
  const std::filesystem::path user = std::filesystem::path(UserSettingsFolder().str()) / "RocknetParts";
  // A user's own parts are never touched.
  if (std::filesystem::exists(user)) GTEST_SKIP() << user << " exists";
  const CString installed = CCom130Setting::GetPartsPath();
  // The 18 characters are the length of "/data/RocknetParts"; what comes before depends on the
  // installation.
  EXPECT_EQ(installed.Right(18), "/data/RocknetParts");
  std::filesystem::create_directories(user);
  // Removes the folder on any way out of the test, a failed assertion included. It also runs after
  // the explicit removal below, where remove_all simply finds nothing to do.
  struct Removed {
    std::filesystem::path p;
    ~Removed() { std::filesystem::remove_all(p); }
  } removed{user};
  EXPECT_EQ(CCom130Setting::GetPartsPath(), CString(user.string()));
  std::filesystem::remove_all(user);
  // The path is looked up at each call, so the installed folder takes over again as soon as the
  // user's folder is gone.
  EXPECT_EQ(CCom130Setting::GetPartsPath(), installed);
}

TEST(NetPartsFolder, ShippedPartsAreWhatOurWriterMakes) {
  // ZOREK5_WRITE_NET_PARTS=<folder> writes them (data/RocknetParts).
  const char* out = std::getenv("ZOREK5_WRITE_NET_PARTS");
  const std::vector<netparts::ShippedPart> parts = netparts::ShippedParts();
  ASSERT_EQ(parts.size(), 9u);
  for (const auto& p : parts) {
    // When the variable is set, the files are written before the comparison, so a run that writes
    // into the source folder also checks the result.
    if (out) {
      ASSERT_TRUE(WriteBytes((std::filesystem::path(out) / p.name.str()).string(), p.bytes));
    }
    // Compares byte for byte, so a change to the part format or to the shipped shapes calls for
    // writing the files in data/RocknetParts again.
    EXPECT_EQ(ReadBytes(ZOREK5_SOURCE_DIR "/data/RocknetParts/" + p.name.str()), p.bytes) << p.name.c_str();
    partfile::Contents c;
    CString error;
    EXPECT_TRUE(partfile::Decode(p.bytes, c, error)) << p.name.c_str() << error.c_str();
  }
}

}  // namespace

// ------------------------------------------------------------- composition

namespace {

// What a composed drawing holds, read back by entity name.
struct Tally {
  // Leaders and dimensions are tallied separately and do not appear here; strokes without a name
  // are counted under the empty string.
  std::map<std::string, int> count;
  std::map<std::string, double> lengthMm;  // lines only
  std::map<std::string, int> leaders;      // by text
  std::vector<std::string> typedSizes;     // dimensions with a typed text
  int sizes = 0;
  std::size_t strokes = 0;                 // blocks counted with their own strokes
  std::vector<std::vector<std::vector<CDPoint>>> hatches;
  // The extents start inside out, so the first stroke with an extent replaces both corners.
  CDPoint lo{1e300, 1e300}, hi{-1e300, -1e300};
};

// Leaders and dimensions leave the switch with continue and so skip the count by name at the end
// of the loop. Lines, hatches and blocks leave with break and are counted.
Tally Read(const CMyObList& list) {
  Tally t;
  for (const CStroke* s : list) {
    ++t.strokes;
    CDPoint a, b;
    if (s->GetMinMax(a, b)) {
      t.lo = CDPoint(std::min(t.lo.x, a.x), std::min(t.lo.y, a.y));
      t.hi = CDPoint(std::max(t.hi.x, b.x), std::max(t.hi.y, b.y));
    }
    switch (s->GetStrokeType()) {
      case STROKE_PULLOUT: ++t.leaders[static_cast<const CPulloutLine*>(s)->GetText()->GetString().str()]; continue;
      case STROKE_SIZE: {
        ++t.sizes;
        const auto* z = static_cast<const CSizeObj*>(s);
        // A dimension whose text is automatic adds to the count alone; its text is kept only when
        // it was typed in.
        if (!z->GetIsAuto()) t.typedSizes.push_back(z->GetText()->GetString().str());
        continue;
      }
      // A block counts as itself plus the strokes it refers to. This has to agree with how
      // EstimateStrokeCount counts, since the two are compared exactly.
      case STROKE_BLOCK: t.strokes += size_t(static_cast<const CBlock*>(s)->GetSourceList()->GetCount()); break;
      case STROKE_HATCH: t.hatches.push_back(static_cast<const CHatch*>(s)->GetLoops()); break;
      case STROKE_LINE: t.lengthMm[s->GetEntName().str()] += s->GetLength(); break;
      default: break;
    }
    ++t.count[s->GetEntName().str()];
  }
  return t;
}

struct Expect {
  const char* name;
  int count;
  // Given in metres on the slope, and multiplied by 5 for paper millimetres at 1:200 before the
  // comparison.
  double metres;  // total length of the lines (-1: not a line)
};

struct NetCase {
  const char* label;
  // Changes the settings object or the static tables before composing; the test resets the tables
  // ahead of each case.
  void (*setup)(CCom130Setting&);
  // The comparison is of whole maps, so a name missing here fails the test just as a wrong count
  // does.
  std::vector<Expect> named;  // every named stroke of the drawing
  std::vector<std::string> leaders;
  int sizes;
  std::vector<std::string> typed;
};

// アンカー stands twice because the anchors at the top and at the sides have a leader each; the other
// texts appear once.
const std::vector<std::string> kCoverLeaders = {"縦主ロープ", "縦補助ロープ", "横主ロープ", "横補助ロープ", "アンカー",
                                                "アンカー",   "ワイヤグリップ", "クロスクリップ", "金網"};

// Counts and lengths worked out by hand from the rope grid: six vertical and
// four horizontal main ropes 4 m and 10 m apart, overhangs 10, 5 and 5 m.
const NetCase kNetCases[] = {
    {"defaults",
     [](CCom130Setting&) {},
     {{"ROPE#φ12#MAIN", 10, 6 * 40.0 + 4 * 30.0},
      {"ROPE#φ12#SUB", 8, 5 * 30.0 + 3 * 20.0},
      {"NET#φ2.6×50", 2, -1},
      {"クロスクリップ#A型#MAIN", 6 * (4 + 3) + 5 * 4, -1},
      {"クロスクリップ#B型#SUB", 5 * 3, -1},
      {"グリップ#A型#MAIN", 2 * 6 + 2 * 4, -1},
      {"グリップ#B型#SUB", 2 * 5 + 2 * 3, -1},
      {"アンカー#D25", 6 + 2 * 4, -1}},
     kCoverLeaders,
     5 + 2 + 3 + 2,
     {}},
    {"pocket type",
     [](CCom130Setting& s) { s.SetPatternID(1, 0); },
     {{"ROPE#φ14#HUNG", 6, 6 * 10.0},
      {"ROPE#φ14#MAIN", 10, 6 * 30.0 + 4 * 30.0},
      {"ROPE#φ12#SUB", 5, 5 * 30.0},
      {"NET#φ3.2×50", 2, -1},
      {"クロスクリップ#A型#MAIN", 6 * 2 + 5 * 2, -1},
      {"クロスクリップ#C型#EXT", 6 + 5 * 2, -1},
      {"グリップ#A型#MAIN", 2 * 6 + 2 * 6 + 2 * 4, -1},
      {"グリップ#B型#SUB", 2 * 5, -1},
      {"アンカー#D25", 6 + 2 * 4, -1},
      {"支柱#H200", 6, -1},
      {"ターンバックル#M20", 6 + 2, -1}},
     {"吊りロープ", "アンカー", "アンカー", "ポケット式支柱", "ターンバックル", "縦主ロープ", "ワイヤグリップ",
      "クロスクリップ", "縦補助ロープ", "横主ロープ", "金網"},
     5 + 2 + 3,
     {"10.0m"}},
    {"turnbuckles on",
     [](CCom130Setting&) { CCom130Setting::SetProfValue(3, 0, 8, 1); },
     {{"ROPE#φ12#HUNG", 6, 6 * 10.0},
      {"ROPE#φ12#MAIN", 10, 6 * 30.0 + 4 * 30.0},
      {"ROPE#φ12#SUB", 8, 5 * 30.0 + 3 * 20.0},
      {"NET#φ2.6×50", 2, -1},
      {"クロスクリップ#A型#MAIN", 6 * (3 + 3) + 5 * 4, -1},
      {"クロスクリップ#B型#SUB", 5 * 3, -1},
      {"グリップ#A型#MAIN", 2 * 6 + 2 * 6 + 2 * 4, -1},
      {"グリップ#B型#SUB", 2 * 5 + 2 * 3, -1},
      {"アンカー#D25", 6 + 2 * 4, -1},
      {"ターンバックル#M20", 6 + 2, -1}},
     {"吊りロープ", "ターンバックル", "縦主ロープ", "縦補助ロープ", "横主ロープ", "横補助ロープ", "アンカー", "アンカー",
      "ワイヤグリップ", "クロスクリップ", "金網"},
     5 + 2 + 3 + 2,
     {"10.0m"}},
    {"lower than 6.5 m",
     [](CCom130Setting& s) {
       // Two horizontal ropes 5 m apart make the net 5 m high. The vertical main ropes then
       // measure 5 + 10 = 15 m, while the horizontal ones keep 20 + 5 + 5 = 30 m.
       s.m_nHCount = 2;
       s.m_dHSpan = 5.0;
     },
     {{"ROPE#φ12#MAIN", 8, 6 * 15.0 + 2 * 30.0},
      {"ROPE#φ12#SUB", 6, 5 * 5.0 + 1 * 20.0},
      {"NET#φ2.6×50", 2, -1},
      {"クロスクリップ#A型#MAIN", 6 * (2 + 1) + 5 * 2, -1},
      {"クロスクリップ#B型#SUB", 5 * 1, -1},
      {"グリップ#A型#MAIN", 2 * 6 + 2 * 2, -1},
      {"グリップ#B型#SUB", 2 * 5 + 2 * 1, -1},
      {"アンカー#D25", 6 + 2 * 2, -1}},
     kCoverLeaders,
     5 + 2 + 1 + 2,
     {}},
    {"one vertical rope",
     [](CCom130Setting& s) { s.m_nVCount = 1; },
     {{"ROPE#φ12#MAIN", 5, 1 * 40.0 + 4 * 10.0},
      {"ROPE#φ12#SUB", 3, 0.0},
      {"クロスクリップ#A型#MAIN", 4 + 3, -1},
      {"グリップ#A型#MAIN", 2 + 2 * 4, -1},
      {"グリップ#B型#SUB", 2 * 3, -1},
      {"アンカー#D25", 1 + 2 * 4, -1}},
     {"縦主ロープ", "横主ロープ", "横補助ロープ", "アンカー", "アンカー", "ワイヤグリップ", "クロスクリップ", "金網"},
     5 + 3 + 2,
     {}},
    {"one horizontal rope",
     [](CCom130Setting& s) { s.m_nHCount = 1; },
     {{"ROPE#φ12#MAIN", 7, 6 * 10.0 + 1 * 30.0},
      {"ROPE#φ12#SUB", 5, 0.0},
      {"クロスクリップ#A型#MAIN", 6 + 5, -1},
      {"グリップ#A型#MAIN", 2 * 6 + 2, -1},
      {"グリップ#B型#SUB", 2 * 5, -1},
      {"アンカー#D25", 6 + 2, -1}},
     {"縦主ロープ", "縦補助ロープ", "アンカー", "アンカー", "ワイヤグリップ", "クロスクリップ", "金網"},
     5 + 2,
     {}},
};

}  // namespace

// Composes each case, reads the list back and compares names, rope lengths, leaders and dimensions
// with the hand count. The list stays with the settings object and is not freed here.
TEST(NetDrawing, NamedStrokesLeadersAndDimensionsPerCase) {
  for (const NetCase& c : kNetCases) {
    SCOPED_TRACE(c.label);
    // One case switches turnbuckles on in the static table, which would otherwise carry over into
    // the cases after it.
    ResetNetTables();
    CCom130Setting s;  // the shipped parts of a fresh install, scale 1:200
    c.setup(s);
    CMyObList* list = s.MakeBlockData();
    ASSERT_NE(list, nullptr) << s.GetErrorMessage().c_str();
    const Tally t = Read(*list);
    std::map<std::string, int> wantCount;
    for (const Expect& e : c.named) {
      wantCount[e.name] = e.count;
      if (e.metres >= 0) {
        // For the default main ropes 6 * 40 + 4 * 30 = 360 m gives 1800 mm. An absent name reads
        // as -1, so it fails even where 0 m is expected; ropes of no length must still be in the
        // drawing.
        EXPECT_NEAR(t.lengthMm.count(e.name) ? t.lengthMm.at(e.name) : -1.0, e.metres * 5.0, 1e-6) << e.name;
      }
    }
    std::map<std::string, int> got(t.count);
    // Strokes without a name are left out of the comparison, which is about ropes, nets and parts.
    got.erase("");
    EXPECT_EQ(got, wantCount);
    std::map<std::string, int> wantLeaders;
    for (const std::string& l : c.leaders) ++wantLeaders[l];
    EXPECT_EQ(t.leaders, wantLeaders);
    for (const auto& [text, n] : t.leaders) EXPECT_TRUE(n == 1 || text == "アンカー") << text;
    EXPECT_EQ(t.sizes, c.sizes);
    EXPECT_EQ(t.typedSizes, c.typed);
    // The estimate that guards the budget is exact.
    EXPECT_EQ(s.EstimateStrokeCount(), t.strokes);
    // Centred on (0, 0).
    EXPECT_NEAR(t.lo.x + t.hi.x, 0.0, 1e-6);
    EXPECT_NEAR(t.lo.y + t.hi.y, 0.0, 1e-6);
  }
}

TEST(NetDrawing, RopesLieOnTheGridAndPartsOnTheirRopes) {
  CCom130Setting s;
  CMyObList* list = s.MakeBlockData();
  ASSERT_NE(list, nullptr);
  // Vertical main ropes: six, 20 mm apart (4 m at 1:200), 200 mm long.
  std::vector<double> xs;
  double bottom = 1e300;
  for (const CStroke* st : *list) {
    if (st->GetEntName() != "ROPE#φ12#MAIN") continue;
    const auto* l = static_cast<const CLine*>(st);
    // Horizontal main ropes have the same entity name, so only lines with equal x at both ends are
    // kept.
    if (std::fabs(l->GetPt(0)->x - l->GetPt(1)->x) > 1e-9) continue;
    xs.push_back(l->GetPt(0)->x);
    EXPECT_NEAR(std::fabs(l->GetPt(0)->y - l->GetPt(1)->y), 200.0, 1e-9);
    bottom = std::min({bottom, l->GetPt(0)->y, l->GetPt(1)->y});
  }
  // The drawing order of the ropes is not part of the check, so they are sorted before their
  // spacing is measured.
  std::sort(xs.begin(), xs.end());
  ASSERT_EQ(xs.size(), 6u);
  for (size_t i = 1; i < xs.size(); ++i) EXPECT_NEAR(xs[i] - xs[i - 1], 20.0, 1e-9);
  // Cross clips of the main ropes sit centred on the crossings.
  int onCrossing = 0;
  for (const CStroke* st : *list) {
    if (st->GetEntName() != "クロスクリップ#A型#MAIN") continue;
    CDPoint lo, hi;
    ASSERT_TRUE(st->GetMinMax(lo, hi));
    // Measured in half spacings, 10 mm across and 25 mm up, because these clips also sit where a
    // main rope meets an auxiliary rope halfway between two main ones. A whole number means that
    // the clip is centred on a crossing.
    const double col = ((lo.x + hi.x) / 2 - xs[0]) / 10.0, row = ((lo.y + hi.y) / 2 - bottom) / 25.0;  // half spacings
    EXPECT_NEAR(col, std::round(col), 1e-6);
    EXPECT_NEAR(row, std::round(row), 1e-6);
    ++onCrossing;
  }
  // 6 * (4 + 3) clips on the vertical main ropes and 5 * 4 where the vertical auxiliary ropes meet
  // the horizontal main ones make 62.
  EXPECT_EQ(onCrossing, 62);
  // Anchors stand on the top of every vertical main rope (40 m up).
  int onTop = 0;
  for (const CStroke* st : *list) {
    if (st->GetEntName() != "アンカー#D25") continue;
    CDPoint lo, hi;
    ASSERT_TRUE(st->GetMinMax(lo, hi));
    // Passes over the anchors at the sides; those at the top have their lower edge at the rope's
    // upper end, 200 mm above the bottom.
    if (std::fabs(lo.y - (bottom + 200.0)) > 1e-6) continue;
    const double col = ((lo.x + hi.x) / 2 - xs[0]) / 20.0;
    EXPECT_NEAR(col, std::round(col), 1e-6);
    ++onTop;
  }
  EXPECT_EQ(onTop, 6);
}

TEST(NetDrawing, CornerHatchesMatchAnIndependentArea) {
  if (std::system("/usr/bin/python3 -c 'import shapely' >/dev/null 2>&1") != 0) GTEST_SKIP() << "no shapely";
  // The last value is the expected size of the corner shape. A net 30 m high takes it in full, one
  // of 5 m takes half and one of 3 m takes 0.3, so the areas shrink with the square: 1, 0.25 and
  // 0.09.
  struct { int nH; double hs; double k; } cases[] = {{4, 10.0, 1.0}, {2, 5.0, 0.5}, {2, 3.0, 0.3}};
  for (auto c : cases) {
    CCom130Setting s;
    s.m_nHCount = c.nH;
    s.m_dHSpan = c.hs;
    CMyObList* list = s.MakeBlockData();
    ASSERT_NE(list, nullptr);
    const Tally t = Read(*list);
    ASSERT_EQ(t.hatches.size(), 2u);
    TempDir dir("zorek5-nethatch");
    std::string py = "from shapely.geometry import Polygon\nfrom shapely.affinity import rotate\n";
    py += "u=[0.0,5.5,5.027,4.276,3.32,2.432,2.073,1.366,0.635,0.0,0.0]\n";
    py += "v=[0.0,0.0,-1.107,-2.012,-2.422,-3.395,-4.351,-5.538,-6.226,-6.5,0.0]\n";
    // The reference is in metres and becomes paper millimetres at 1:200, like the hatch points it
    // is compared with.
    py += "ref=Polygon([(a*5.0,b*5.0) for a,b in zip(u,v)])\n";
    for (int h = 0; h < 2; ++h) {
      py += "h" + std::to_string(h) + "=Polygon([";
      // to_string writes six decimals, which is fine enough for the area tolerance of 1e-3.
      for (const CDPoint& p : t.hatches[size_t(h)][0]) py += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + "),";
      py += "])\n";
    }
    py += "k=" + std::to_string(c.k) + "\n";
    // Both corners have the reference area scaled by k², and the second is
    // the first turned half a turn about the middle between them.
    py += "ok=abs(h0.area-ref.area*k*k)<1e-3 and abs(h1.area-ref.area*k*k)<1e-3\n";
    // Shapely's bounds run min x, min y, max x, max y. This takes the left and top edges of the
    // first hatch and the right and bottom edges of the second, and so finds the middle between
    // the two corners.
    py += "mx=(h0.bounds[0]+h1.bounds[2])/2; my=(h0.bounds[3]+h1.bounds[1])/2\n";
    // The symmetric difference vanishes only when shape and position both agree, which the equal
    // areas alone would not show.
    py += "ok=ok and rotate(h0,180,origin=(mx,my)).symmetric_difference(h1).area<1e-3\n";
    py += "print('ok' if ok else 'bad %f %f %f'%(h0.area,h1.area,ref.area*k*k))\n";
    ASSERT_TRUE(WriteBytes(dir / "h.py", py));
    FILE* pipe = popen(("/usr/bin/python3 '" + (dir / "h.py") + "'").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buf[256] = {};
    const size_t n = fread(buf, 1, sizeof buf - 1, pipe);
    pclose(pipe);
    // The whole output must be "ok" and a line end, so a script that stops with an error prints
    // nothing here and fails as well.
    EXPECT_EQ(std::string(buf, n), "ok\n") << c.nH << " " << c.hs;
  }
}

// The cases reach a missing width or height in different ways: a single rope, a spacing of 0 and a
// negative spacing. The drawing is still composed in each of them, and the estimate has to leave
// out the hatches too.
TEST(NetDrawing, ANetWithoutWidthOrHeightHasNoHatches) {
  struct { int nV, nH; double vs, hs; } cases[] = {{1, 4, 4.0, 10.0}, {6, 1, 4.0, 10.0}, {6, 4, 0.0, 10.0}, {6, 4, 4.0, -1.0}};
  for (auto c : cases) {
    CCom130Setting s;
    s.m_nVCount = c.nV;
    s.m_nHCount = c.nH;
    s.m_dVSpan = c.vs;
    s.m_dHSpan = c.hs;
    CMyObList* list = s.MakeBlockData();
    ASSERT_NE(list, nullptr);
    const Tally t = Read(*list);
    EXPECT_TRUE(t.hatches.empty()) << c.nV << " " << c.nH << " " << c.vs << " " << c.hs;
    EXPECT_EQ(s.EstimateStrokeCount(), t.strokes) << c.nV << " " << c.nH << " " << c.vs << " " << c.hs;
  }
}

TEST(NetDrawing, TooManyStrokesAreRefusedWithTheCounts) {
  CCom130Setting s;
  // With 1000 ropes each way there are about a million crossings, and the clips on them push the
  // estimate past the limit. The message must give both rope counts, so the user can see what to
  // reduce.
  s.m_nVCount = 1000;
  s.m_nHCount = 1000;
  EXPECT_EQ(s.MakeBlockData(), nullptr);
  const CString msg = s.GetErrorMessage();
  EXPECT_GE(msg.Find("縦主ロープ 1000 本"), 0) << msg.c_str();
  EXPECT_GE(msg.Find("横主ロープ 1000 本"), 0) << msg.c_str();
  EXPECT_GT(s.EstimateStrokeCount(), CCom130Setting::kMaxComposedStrokes);
  // Without clips the same counts stay within the budget.
  for (int k : {0, 1}) CCom130Setting::SetProfValue(3, 0, k, 0);
  EXPECT_LE(s.EstimateStrokeCount(), CCom130Setting::kMaxComposedStrokes);
}

// The settings object owns the composed list until TakeBlockData hands it over; composing again
// replaces the earlier one, so a pointer from the first call must not be used after the second.
TEST(NetDrawing, TheComposedListIsReleasedOrTakenOver) {
  CCom130Setting& s = theCom130Setting();
  ASSERT_NE(s.MakeBlockData(), nullptr);
  CMyObList* second = s.MakeBlockData();  // the first list and its strokes go
  ASSERT_NE(second, nullptr);
  std::unique_ptr<CMyObList> taken = s.TakeBlockData();
  EXPECT_EQ(taken.get(), second);
  EXPECT_EQ(s.GetBlockData(), nullptr);
  EXPECT_GT(taken->GetCount(), 0);
  // From here on the strokes belong to the caller; the unique_ptr frees just the list object.
  taken->DeleteAll();
}

TEST(NetDrawing, EveryStrokeLandsOnTheActiveLayer) {
  CommandBench bench;
  bench.view.SetActiveLayer(7);
  CCom130Setting s;
  // A pocket pattern brings posts and turnbuckles into the drawing, so more kinds of parts are
  // checked for their layer.
  s.SetPatternID(1, 2);
  CMyObList* list = s.MakeBlockData();
  ASSERT_NE(list, nullptr);
  for (const CStroke* st : *list) EXPECT_EQ(st->GetProperty(PROP_LAYER), 7) << st->GetStrokeType();
}

TEST(NetDrawing, AScaleOfZeroOrALengthThatIsNoNumberIsRefused) {
  const double nan = std::nan(""), inf = HUGE_VAL;
  // Each row spoils a single value: the scale must be a number above 0, and the lengths must be
  // finite. A negative spacing is not refused here; the test without hatches composes a net with
  // one.
  struct { double scale, vs, hs, over; } cases[] = {
      {0.0, 4, 10, 5}, {-200, 4, 10, 5}, {nan, 4, 10, 5}, {200, nan, 10, 5}, {200, 4, inf, 5}, {200, 4, 10, -inf}};
  for (auto c : cases) {
    CCom130Setting s;
    s.SetScale(c.scale);
    s.m_dVSpan = c.vs;
    s.m_dHSpan = c.hs;
    s.m_dTopOver = c.over;
    EXPECT_EQ(s.MakeBlockData(), nullptr) << c.scale << " " << c.vs << " " << c.hs << " " << c.over;
    EXPECT_EQ(s.GetErrorMessage(), CCom130Setting::kBadValuesMessage);
  }
}

// A list counts as current while the settings and tables it was composed from are unchanged. The
// changes cover plain fields, the setters and a static table, and composing again makes the list
// current once more.
TEST(NetDrawing, AComposedListIsCurrentUntilItsSettingsChange) {
  CCom130Setting s;
  EXPECT_FALSE(s.IsBlockDataCurrent());
  ASSERT_NE(s.MakeBlockData(), nullptr);
  EXPECT_TRUE(s.IsBlockDataCurrent());
  struct Change {
    const char* what;
    void (*apply)(CCom130Setting&);
  } changes[] = {
      {"count", [](CCom130Setting& x) { x.m_nVCount = 7; }},
      {"spacing", [](CCom130Setting& x) { x.m_dHSpan = 9.0; }},
      {"overhang switch", [](CCom130Setting& x) { x.m_bTopOverOn = 0; }},
      {"scale", [](CCom130Setting& x) { x.SetScale(100); }},
      {"pattern", [](CCom130Setting& x) { x.SetPatternID(1, 1); }},
      {"table", [](CCom130Setting&) { CCom130Setting::SetProfValue(3, 0, 8, 1); }},
  };
  for (const Change& c : changes) {
    // The last change writes to a static table, so each round starts by restoring the defaults.
    ResetNetTables();
    CCom130Setting t;
    ASSERT_NE(t.MakeBlockData(), nullptr);
    c.apply(t);
    EXPECT_FALSE(t.IsBlockDataCurrent()) << c.what;
    ASSERT_NE(t.MakeBlockData(), nullptr);
    EXPECT_TRUE(t.IsBlockDataCurrent()) << c.what;
    std::unique_ptr<CMyObList> taken = t.TakeBlockData();
    // Taking the list away also ends its being current, even though no setting has changed.
    EXPECT_FALSE(t.IsBlockDataCurrent()) << c.what;
    taken->DeleteAll();
  }
}

TEST(NetDrawing, AQuantityTableHasABudgetOfMeshCells) {
  // The budget counts the fields between ropes, (nV - 1) * (nH - 1). 201 by 201 gives exactly
  // 40000 and fits, while 2 by 40002 gives 40001 and does not. A single vertical rope has no
  // fields, so a million horizontal ropes pass.
  struct { int nV, nH; bool fits; } cases[] = {{6, 4, true}, {201, 201, true}, {202, 201, false}, {2, 40002, false}, {1, 1000000, true}};
  for (auto c : cases) {
    CCom130Setting s;
    s.m_nVCount = c.nV;
    s.m_nHCount = c.nH;
    const CString msg = s.TallyBudgetMessage();
    // An empty message means that the table fits.
    EXPECT_EQ(msg.IsEmpty(), c.fits) << c.nV << " x " << c.nH;
    if (!c.fits) {
      EXPECT_GE(msg.Find(("縦主ロープ " + std::to_string(c.nV) + " 本").c_str()), 0) << msg.c_str();
      EXPECT_GE(msg.Find(("横主ロープ " + std::to_string(c.nH) + " 本").c_str()), 0) << msg.c_str();
    }
  }
}
