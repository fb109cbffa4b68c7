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
#include "interfaces/win/settings_store.h"
#include "tests/support/fake_view.h"
#include "tests/support/temp_dir.h"

using testsupport::CommandBench;
using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;

namespace {

// ---------------------------------------------------------------- settings

std::vector<int> Row(int table, int row) {
  std::vector<int> v;
  for (int c = 0; c < CCom130Setting::TableColumns(table); ++c) v.push_back(CCom130Setting::GetProfValue(table, row, c));
  return v;
}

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
  CCom130Setting::MakeProfString();
  const CCom130ProfileStrings& p = CCom130Setting::ProfileStrings();
  EXPECT_EQ(p.profstr_linetype, "2,0,0,1,1,3,2,0,0,1,1,3,2,0,0,1,1,3,2,0,0,1,1,3,2,0,0,1,1,3,2,0,0,1,1,3");
  EXPECT_EQ(p.profstr_buhinOnOff,
            "1,1,0,1,1,1,1,0,0,1,1,0,1,1,1,1,0,0,1,1,0,1,1,1,1,0,0,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1");
  // The strings as written read the same.
  std::vector<std::vector<int>> before;
  for (int t = 0; t < 5; ++t)
    for (int r = 0; r < 6; ++r) before.push_back(Row(t, r));
  ResetNetTables();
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
  const char* text;
  std::vector<std::pair<std::pair<int, int>, int>> cells;  // (row, column) → value
  bool restKept = true;  // the other cells keep 7
};

TEST(NetSettings, ParseCases) {
  std::string text;
  for (int i = 0; i < 54; ++i) text += (i ? "," : "") + std::to_string(i % 3);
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
    for (int t = 0; t < 5; ++t)
      for (int r = 0; r < 6; ++r)
        for (int k = 0; k < CCom130Setting::TableColumns(t); ++k) CCom130Setting::SetProfValue(t, r, k, 7);
    CCom130ProfileStrings& p = CCom130Setting::ProfileStrings();
    CString* s[5] = {&p.profstr_linetype, &p.profstr_rp_id, &p.profstr_np_id, &p.profstr_buhinOnOff, &p.profstr_buhinSize};
    for (int t = 0; t < 5; ++t) *s[t] = "7";
    *s[c.table] = c.text ? c.text : text.c_str();
    CCom130Setting::ParseProfString();
    std::map<std::pair<int, int>, int> want(c.cells.begin(), c.cells.end());
    for (int r = 0; r < 6; ++r)
      for (int k = 0; k < CCom130Setting::TableColumns(c.table); ++k) {
        const auto it = want.find({r, k});
        if (it != want.end()) {
          EXPECT_EQ(CCom130Setting::GetProfValue(c.table, r, k), it->second) << c.table << " " << r << "," << k;
        } else if (c.restKept) {
          EXPECT_EQ(CCom130Setting::GetProfValue(c.table, r, k), 7) << c.table << " " << r << "," << k;
        }
      }
  }
}

TEST(NetSettings, CellsOutsideTheTablesAreRefused) {
  for (auto [t, r, c] : std::vector<std::tuple<int, int, int>>{
           {-1, 0, 0}, {5, 0, 0}, {0, -1, 0}, {0, 6, 0}, {0, 0, -1}, {0, 0, 6}, {1, 0, 6}, {2, 0, 9}, {4, 6, 8}}) {
    CCom130Setting::SetProfValue(t, r, c, 42);
    EXPECT_EQ(CCom130Setting::GetProfValue(t, r, c), 0) << t << " " << r << " " << c;
  }
  // Nothing nearby changed.
  EXPECT_EQ(Row(0, 0), (std::vector<int>{2, 0, 0, 1, 1, 3}));
  EXPECT_EQ(Row(1, 0), (std::vector<int>{0, 0, 0, 0, 0, 0}));
}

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
    s.RecalcArea();
    EXPECT_DOUBLE_EQ(s.m_dWidth, a.w);
    EXPECT_DOUBLE_EQ(s.m_dHeight, a.h);
  }
  EXPECT_DOUBLE_EQ(s.M2mm(1.0), 5.0);
  EXPECT_DOUBLE_EQ(s.mm2M(5.0), 1.0);
  s.SetScale(500);
  EXPECT_DOUBLE_EQ(s.M2mm(1.0), 2.0);
  struct { int pattern, kind; const char* name; } grades[] = {
      {5, 5, "φ5.0×50"}, {5, 3, "φ14"}, {0, 1, "φ12"}, {1, 5, "φ3.2×50"}, {2, 0, "φ16"}, {5, 0, "φ18"}};
  for (auto g : grades) {
    s.m_nPattern = g.pattern;
    EXPECT_EQ(s.KikakuName(g.kind), g.name) << g.pattern << " " << g.kind;
  }
  s.m_nPattern = 0;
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
  l.DeleteAll();
  return bytes;
}

class NetCatalogue : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* n : {"クロスクリップ#B.zrp", "グリップ#C.zrp", "クロスクリップ#A.zrp", "支柱#P1#X.zrp"})
      ASSERT_TRUE(WriteBytes(dir / n, SquarePart(1.0, 2.0, 4.0)));
    ASSERT_TRUE(WriteBytes(dir / "アンカー#D16.zrp", SquarePart(-1.0, 0.0, 2.0)));
    ASSERT_TRUE(WriteBytes(dir / "くろす#Z.zrp", SquarePart(0, 0, 1)));
    ASSERT_TRUE(WriteBytes(dir / "notes.txt", "x"));
    CCom130Setting::SetPartsFolder(CString(dir.path().string()));
  }
  TempDir dir{"zorek5-netparts"};
};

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

TEST(NetPartNames, FieldsAndKinds) {
  struct { const char* name; int n; const char* field; } fields[] = {
      {"支柱#P1#X.zrp", 0, "支柱"}, {"支柱#P1#X.zrp", 1, "P1"}, {"支柱#P1#X.zrp", 2, "X"}, {"支柱#P1#X.zrp", 3, ""},
      {"アンカー#D16.zrp", 1, "D16"}, {"アンカー#D16.ZRP", 1, "D16.ZRP"}, {"アンカー#", 1, ""}, {"アンカー", 1, ""},
      {"a#b.zrp.zrp", 1, "b.zrp"}};
  for (auto f : fields) EXPECT_EQ(CCom130Setting::SeparatePartsName(f.name, f.n), f.field) << f.name << " " << f.n;
  struct { const char* name; int kind; } kinds[] = {
      {"クロスクリップ#A.zrp", 0}, {"グリップ#A.zrp", 3}, {"アンカー#D.zrp", 5}, {"結合コイル#x.zrp", 6},
      {"支柱#x.zrp", 7}, {"ターンバックル#x.zrp", 8}, {"ワイヤグリップ#x.zrp", -1}, {"グリップ2#x.zrp", -1}, {"", -1}};
  for (auto k : kinds) EXPECT_EQ(CCom130Setting::GetPartsTypeFromName(k.name), k.kind) << k.name;
}

TEST_F(NetCatalogue, PartsAreNamedAfterTheirFileAndPutOnTheActiveLayer) {
  CommandBench bench;
  bench.view.SetActiveLayer(5);
  CCom130Setting s;
  struct { int kind, index; const char* name; } cases[] = {
      {0, 0, "クロスクリップ#A#MAIN"}, {1, 1, "クロスクリップ#B#SUB"}, {2, 0, "クロスクリップ#A#EXT"},
      {3, 0, "グリップ#C#MAIN"},       {4, 0, "グリップ#C#SUB"},       {5, 0, "アンカー#D16"}, {7, 0, "支柱#P1#X"}};
  for (auto c : cases) {
    std::unique_ptr<CBlock> b(s.CreateParts(c.kind, c.index));
    ASSERT_TRUE(b) << c.name;
    EXPECT_EQ(b->GetEntName(), c.name);
    EXPECT_EQ(b->GetProperty(PROP_LAYER), 5);
  }
  for (auto [kind, index] : std::vector<std::pair<int, int>>{{0, 2}, {6, 0}, {8, 0}, {5, -1}, {9, 0}, {-1, 0}}) {
    EXPECT_FALSE(std::unique_ptr<CBlock>(s.CreateParts(kind, index))) << kind << " " << index;
  }
}

TEST_F(NetCatalogue, CreateParts2ByGradeWithBasePointAngleAndSize) {
  CCom130Setting s;
  // The anchor square spans x -1..1, y 0..2.
  struct Case {
    const char* spec;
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
  };
  for (const Case& c : cases) {
    std::unique_ptr<CBlock> b(s.CreateParts2(5, c.spec, c.flags, c.angle, c.mag));
    ASSERT_TRUE(b) << c.spec;
    EXPECT_EQ(b->GetEntName(), "アンカー#D16");
    CDPoint lo, hi;
    ASSERT_TRUE(b->GetMinMax(lo, hi));
    EXPECT_NEAR(lo.x, c.lo.x, 1e-9) << c.spec << " " << c.flags;
    EXPECT_NEAR(lo.y, c.lo.y, 1e-9) << c.spec << " " << c.flags;
    EXPECT_NEAR(hi.x, c.hi.x, 1e-9) << c.spec << " " << c.flags;
    EXPECT_NEAR(hi.y, c.hi.y, 1e-9) << c.spec << " " << c.flags;
  }
  std::unique_ptr<CBlock> grip(s.CreateParts2(4, "C", 0, 0.0, 1.0));
  ASSERT_TRUE(grip);
  EXPECT_EQ(grip->GetEntName(), "グリップ#C#SUB");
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
  for (int k : {0, 1, 2, 3, 4}) CCom130Setting::SetProfValue(2, 0, k, 0);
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
  s.ClearPartsSource();
  EXPECT_EQ(s.GetPartWd(7, 1), 0.0);
}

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

TEST(NetPartsFolder, TheUsersFolderComesBeforeTheInstalledOne) {
  const CString installed = CCom130Setting::GetPartsPath();
  EXPECT_EQ(installed.Right(18), "/data/RocknetParts");
  const std::filesystem::path user = std::filesystem::path(UserSettingsFolder().str()) / "RocknetParts";
  std::filesystem::create_directories(user);
  EXPECT_EQ(CCom130Setting::GetPartsPath(), CString(user.string()));
  std::filesystem::remove_all(user);
  EXPECT_EQ(CCom130Setting::GetPartsPath(), installed);
}

TEST(NetPartsFolder, ShippedPartsAreWhatOurWriterMakes) {
  // ZOREK5_WRITE_NET_PARTS=<folder> writes them (data/RocknetParts).
  const char* out = std::getenv("ZOREK5_WRITE_NET_PARTS");
  const std::vector<netparts::ShippedPart> parts = netparts::ShippedParts();
  ASSERT_EQ(parts.size(), 9u);
  for (const auto& p : parts) {
    if (out) {
      ASSERT_TRUE(WriteBytes((std::filesystem::path(out) / p.name.str()).string(), p.bytes));
    }
    EXPECT_EQ(ReadBytes(ZOREK5_SOURCE_DIR "/data/RocknetParts/" + p.name.str()), p.bytes) << p.name.c_str();
    partfile::Contents c;
    CString error;
    EXPECT_TRUE(partfile::Decode(p.bytes, c, error)) << p.name.c_str() << error.c_str();
  }
}

}  // namespace
