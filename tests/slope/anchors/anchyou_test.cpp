// The two anchor tables as line and text lists: the standards table of
// one tier and the type table, checked against the column widths and row
// heights they are drawn from (every number below is worked out here, not
// taken from the builders).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/text.h"
#include "slope/anchors/anchyou.h"
#include "slope/anchors/ancsettei.h"
#include "slope/anchors/anctype.h"
#include "tests/slope/anchors/anchor_fixtures.h"

namespace {

constexpr double kNo = slope::NOVALUE;

struct Text {
  std::string s;
  double x, y;
  int origin;
  double spacing;
};
struct Seg {
  double x1, y1, x2, y2;
};

// The strokes of a table, freed with it.
struct Table {
  std::vector<Text> texts;
  std::vector<Seg> lines;                       // two-point lines
  std::vector<std::vector<CDPoint>> polylines;  // longer ones
  int strokes = 0;

  explicit Table(CMyObList* list) {
    std::unique_ptr<CMyObList> own(list);
    strokes = list->GetCount();
    for (int i = 0; i < list->GetCount(); ++i) {
      CStroke* s = list->GetAt(i);
      if (s->GetStrokeType() == STROKE_TEXT) {
        auto* t = static_cast<CText*>(s);
        texts.push_back({t->GetString().GetString(), t->GetOri().x, t->GetOri().y, t->GetPosition(), t->GetSpace()});
      } else if (s->GetStrokeType() == STROKE_LINE) {
        const std::vector<CDPoint>& p = static_cast<CLine*>(s)->Points();
        if (p.size() == 2)
          lines.push_back({p[0].x, p[0].y, p[1].x, p[1].y});
        else
          polylines.push_back(p);
      }
    }
    list->DeleteAll();
  }
  std::vector<Text> Find(const std::string& s) const {
    std::vector<Text> out;
    for (const Text& t : texts)
      if (t.s == s) out.push_back(t);
    return out;
  }
  const Text* At(double x, double y) const {
    for (const Text& t : texts)
      if (std::abs(t.x - x) < 1e-9 && std::abs(t.y - y) < 1e-9) return &t;
    return nullptr;
  }
  bool HasLine(double x1, double y1, double x2, double y2) const {
    for (const Seg& l : lines)
      if (std::abs(l.x1 - x1) < 1e-9 && std::abs(l.y1 - y1) < 1e-9 && std::abs(l.x2 - x2) < 1e-9 &&
          std::abs(l.y2 - y2) < 1e-9)
        return true;
    return false;
  }
  // Vertical lines at x: their (top, bottom).
  std::vector<std::pair<double, double>> Verticals(double x) const {
    std::vector<std::pair<double, double>> out;
    for (const Seg& l : lines)
      if (std::abs(l.x1 - x) < 1e-9 && std::abs(l.x2 - x) < 1e-9) out.push_back({l.y1, l.y2});
    return out;
  }
};

// Only the always-shown hole-number column and the columns named.
CAncSettei Columns(std::initializer_list<int CAncSettei::*> on) {
  CAncSettei s;
  for (int CAncSettei::*f : {&CAncSettei::ancCad1_1, &CAncSettei::ancCad1_2, &CAncSettei::ancCad1_3,
                             &CAncSettei::ancCad1_4, &CAncSettei::ancCad1_5, &CAncSettei::ancCad1_6,
                             &CAncSettei::ancCad1_7, &CAncSettei::ancCad2_1, &CAncSettei::ancCad2_2,
                             &CAncSettei::ancCad2_3, &CAncSettei::ancCad2_4, &CAncSettei::ancCad2_5,
                             &CAncSettei::ancCad2_6, &CAncSettei::ancCad2_7, &CAncSettei::ancCad3_1,
                             &CAncSettei::ancCad3_2, &CAncSettei::ancCad3_3, &CAncSettei::ancCad3_4,
                             &CAncSettei::ancCad3_5, &CAncSettei::ancCad3_6})
    s.*f = 0;
  for (int CAncSettei::*f : on) s.*f = 1;
  return s;
}

// Anchor rows' text bottoms: row r (0-based) of a page.
double RowY(int r) { return -18.0 - 6.0 * (r + 1) + 1.0; }

// ------------------------------------------------------------ standards

// Default columns with the soils that occur (clay and soft rock in the
// face): 孔番号 20, 呼び名 20, 設計荷重 20, 全長 25, 緊張余長 20, アンカー長 20,
// 自由長 15, アンカー体長 15, 削孔長 15, 粘性土・砂質土 20, 軟岩 15, 備考 20.
constexpr double kDefaultWidth = 20 + 20 + 20 + 25 + 20 + 20 + 15 + 15 + 15 + 20 + 15 + 20;

TEST(AnchorSpecTable, PagesOfTwentyAnchors) {
  struct Case {
    int anchors;
    std::vector<double> pageX;  // left edges
    int lastRows;               // anchor rows of the last page
  };
  for (const Case& c : {Case{20, {0.0}, 20}, Case{21, {0.0, kDefaultWidth + 10.0}, 1}, Case{1, {0.0}, 1}}) {
    SCOPED_TRACE(c.anchors);
    CAncArray g = anctest::Face(1, c.anchors);
    for (int i = 0; i < c.anchors; ++i) g.GetAnc(i)->m_strHoleNo = CString::Formatted("H%d", i + 1);
    Table t(MakeAncHyouList(g, CAncSettei(), 1));
    // Title on the first page only.
    const std::vector<Text> title = t.Find("アンカー工規格一覧表 1段目");
    ASSERT_EQ(title.size(), 1u);
    EXPECT_DOUBLE_EQ(title[0].x, 0.0);
    EXPECT_DOUBLE_EQ(title[0].y, 1.8);
    EXPECT_EQ(title[0].origin, 8);
    // Header on every page, centred in its column.
    const std::vector<Text> head = t.Find("孔番号");
    ASSERT_EQ(head.size(), c.pageX.size());
    for (size_t p = 0; p < head.size(); ++p) {
      EXPECT_DOUBLE_EQ(head[p].x, c.pageX[p] + 10.0);
      EXPECT_DOUBLE_EQ(head[p].y, -9.0);
      EXPECT_EQ(head[p].origin, 14);
    }
    // Hole numbers: 20 a page, continuing on the next, at the left + 3.
    for (int i = 0; i < c.anchors; ++i) {
      const std::vector<Text> h = t.Find("H" + std::to_string(i + 1));
      ASSERT_EQ(h.size(), 1u) << i;
      EXPECT_DOUBLE_EQ(h[0].x, c.pageX[size_t(i / 20)] + 3.0);
      EXPECT_DOUBLE_EQ(h[0].y, RowY(i % 20));
    }
    // Each page's outline (top, bottom, left); the last page one row longer.
    for (size_t p = 0; p < c.pageX.size(); ++p) {
      const bool last = p + 1 == c.pageX.size();
      const double bottom = -18.0 - 6.0 * (last ? c.lastRows + 1 : 20);
      const double x0 = c.pageX[p], x1 = x0 + kDefaultWidth;
      EXPECT_TRUE(t.HasLine(x0, 0, x1, 0)) << p;
      EXPECT_TRUE(t.HasLine(x0, bottom, x1, bottom)) << p;
      EXPECT_TRUE(t.HasLine(x0, 0, x0, bottom)) << p;
      EXPECT_TRUE(t.HasLine(x1, 0, x1, bottom)) << p;
      // The double rule over the total row, on the last page only.
      const double totalTop = bottom + 6.0;
      EXPECT_EQ(t.HasLine(x0, totalTop - 0.4, x1, totalTop - 0.4), last) << p;
      EXPECT_TRUE(t.HasLine(x0, totalTop, x1, totalTop)) << p;
    }
    // "合計" on the last page over 孔番号, 呼び名 and 設計荷重 (60 wide,
    // spacing 3 × 4).
    const std::vector<Text> sum = t.Find("合計");
    ASSERT_EQ(sum.size(), 1u);
    EXPECT_DOUBLE_EQ(sum[0].x, c.pageX.back() + 30.0);
    EXPECT_DOUBLE_EQ(sum[0].y, -18.0 - 6.0 * (c.lastRows + 1) + 1.0);
    EXPECT_DOUBLE_EQ(sum[0].spacing, 12.0);
  }
}

TEST(AnchorSpecTable, TheTotalLabelSpansTheShownMaterialColumns) {
  struct Case {
    const char* name;
    CAncSettei s;
    double width;    // label cell
    double spacing;  // of "合計"
    std::vector<double> shortRules;  // rules that stop above the total row
  };
  const Case cases[] = {
      {"none", Columns({&CAncSettei::ancCad2_1}), 20.0, 4.0, {}},
      {"all four",
       Columns({&CAncSettei::ancCad1_3, &CAncSettei::ancCad1_4, &CAncSettei::ancCad1_5, &CAncSettei::ancCad1_6,
                &CAncSettei::ancCad2_1}),
       90.0, 20.0, {20.0, 40.0, 60.0, 75.0}},
      {"angle only", Columns({&CAncSettei::ancCad1_5, &CAncSettei::ancCad2_1}), 35.0, 8.0, {20.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CAncArray g = anctest::Face(1, 3);
    Table t(MakeAncHyouList(g, c.s, 1));
    const double bottom = -18.0 - 6.0 * 4;
    const std::vector<Text> sum = t.Find("合計");
    ASSERT_EQ(sum.size(), 1u);
    EXPECT_DOUBLE_EQ(sum[0].x, c.width / 2.0);
    EXPECT_DOUBLE_EQ(sum[0].spacing, c.spacing);
    for (double x : c.shortRules) EXPECT_TRUE(t.HasLine(x, 0, x, bottom + 6.0)) << x;
    // The rule after the label cell runs the full height.
    EXPECT_TRUE(t.HasLine(c.width, 0, c.width, bottom));
    // 全長 right of the label, its total at the right edge − 3.
    double total = 0.0;
    for (int i = 0; i < 3; ++i) total += g.GetAnc(i)->m_dTotalLen;
    const Text* tt = t.At(c.width + 25.0 - 3.0, bottom + 1.0);
    ASSERT_NE(tt, nullptr);
    EXPECT_EQ(tt->s, std::string(CString::Formatted("%.3f", total).GetString()));
    EXPECT_EQ(tt->origin, 10);
  }
}

// Anchors of other tiers and "－" positions use no row; the grid sorted by
// column ("列順") gives the same table as sorted by tier.
TEST(AnchorSpecTable, RowsAreTheTiersPlacedAnchorsInColumnOrder) {
  CAncArray g = anctest::Face(3, 4);
  for (int i = 0; i < g.GetSize(); ++i) {
    CAnchor* a = g.GetAnc(i);
    a->m_strHoleNo = CString::Formatted("%d-%d", a->m_nTier, a->m_nColumn);
  }
  g.FindAnc(2, 2)->m_nKind = ANC_NONE;
  const CAncSettei s;
  auto holeRows = [](const Table& t) {
    std::vector<std::pair<std::string, double>> out;
    for (const Text& x : t.texts)
      if (std::abs(x.x - 3.0) < 1e-9 && x.origin == 8 && x.y < -18.0) out.push_back({x.s, x.y});
    std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.second > b.second; });
    return out;
  };
  const std::vector<std::pair<std::string, double>> expected = {
      {"2-1", RowY(0)}, {"2-3", RowY(1)}, {"2-4", RowY(2)}};
  EXPECT_EQ(holeRows(Table(MakeAncHyouList(g, s, 2))), expected);
  g.SortAnc(0);
  ASSERT_EQ(g.GetAnc(1)->m_nColumn, 1) << "the grid is in column order now";
  EXPECT_EQ(holeRows(Table(MakeAncHyouList(g, s, 2))), expected);

  // A tier of "－" only: nothing at all.
  for (int c = 1; c <= 4; ++c) g.FindAnc(3, c)->m_nKind = ANC_NONE;
  EXPECT_EQ(Table(MakeAncHyouList(g, s, 3)).strokes, 0);
  EXPECT_EQ(Table(MakeAncHyouList(g, s, 9)).strokes, 0);
}

// An edited anchor without soils is a dash row: "－" in every shown column
// but the hole number and the remarks, nothing in the totals.
TEST(AnchorSpecTable, AnEmptyEditedAnchorIsADashRow) {
  CAncArray g = anctest::Face(1, 2);
  CAnchor* a = g.GetAnc(1);
  a->m_nKind = ANC_EDITED;
  for (double& soil : a->m_dSoil) soil = kNo;
  a->m_strHoleNo = "B";
  a->m_strRemarks = "削除";
  ASSERT_EQ(g.IsEmptyEdited(1), 1);
  CAncSettei s;  // default columns: 11 shown besides 孔番号 and 備考
  Table t(MakeAncHyouList(g, s, 1));
  int dashes = 0;
  for (const Text& x : t.texts)
    if (x.s == "－") {
      ++dashes;
      EXPECT_DOUBLE_EQ(x.y, RowY(1));
      EXPECT_EQ(x.origin, 14);
    }
  EXPECT_EQ(dashes, 10);
  ASSERT_EQ(t.Find("B").size(), 1u);
  ASSERT_EQ(t.Find("削除").size(), 1u);
  EXPECT_DOUBLE_EQ(t.Find("削除")[0].x, kDefaultWidth - 20.0 + 3.0);
  // 全長's total is the first anchor's alone.
  const Text* total = t.At(60.0 + 25.0 - 3.0, -18.0 - 6.0 * 3 + 1.0);
  ASSERT_NE(total, nullptr);
  EXPECT_EQ(total->s, std::string(CString::Formatted("%.3f", g.GetAnc(0)->m_dTotalLen).GetString()));
}

TEST(AnchorSpecTable, EmptyCellsAndTotals) {
  CAncArray g = anctest::Face(2, 2);
  // Tier 1 knows clay only, tier 2 has hard rock too.
  for (int i = 0; i < 2; ++i) g.GetAnc(i)->m_dSoil[SOIL_SOFT_ROCK] = kNo;
  g.GetAnc(2)->m_dSoil[SOIL_HARD_ROCK] = 1.0;
  for (int i = 0; i < 2; ++i) g.GetAnc(i)->m_dThickness = 0.0;
  g.GetAnc(1)->m_dFreeLen = kNo;
  g.m_dDesignLoad = kNo;
  CAncSettei s = Columns({&CAncSettei::ancCad1_4, &CAncSettei::ancCad2_4, &CAncSettei::ancCad2_6,
                          &CAncSettei::ancCad3_1});
  Table t(MakeAncHyouList(g, s, 1));
  // 孔番号 20, 設計荷重 20, 自由長 15, 反力体等の厚さ 20, clay 20, soft rock
  // 15 and hard rock 15 (both occur in the grid).
  for (const char* h : {"粘性土・", "軟岩", "硬岩"}) EXPECT_EQ(t.Find(h).size(), 1u) << h;
  EXPECT_EQ(t.Find("レキ質土").size(), 0u);
  EXPECT_TRUE(t.HasLine(75.0, -6.0, 125.0, -6.0)) << "the group rule over the soils";
  ASSERT_EQ(t.Find("削孔土質 (m)").size(), 1u);
  EXPECT_DOUBLE_EQ(t.Find("削孔土質 (m)")[0].x, 100.0);
  // No design load: no number in its cells.
  for (int r = 0; r < 2; ++r) EXPECT_EQ(t.At(40.0 - 3.0, RowY(r)), nullptr);
  // A missing free length leaves its cell empty; the total is the other one.
  EXPECT_EQ(t.At(55.0 - 3.0, RowY(1)), nullptr);
  ASSERT_NE(t.At(55.0 - 3.0, RowY(2)), nullptr);
  EXPECT_EQ(t.At(55.0 - 3.0, RowY(2))->s, std::string(CString::Formatted("%.1f", g.GetAnc(0)->m_dFreeLen).GetString()));
  // A thickness of 0.0 is written in its rows, its total of 0.0 is not.
  ASSERT_NE(t.At(75.0 - 3.0, RowY(0)), nullptr);
  EXPECT_EQ(t.At(75.0 - 3.0, RowY(0))->s, "0.0");
  EXPECT_EQ(t.At(75.0 - 3.0, RowY(2)), nullptr);
  // The soft rock and hard rock columns have no value in tier 1: no total.
  EXPECT_EQ(t.At(110.0 - 3.0, RowY(2)), nullptr);
  EXPECT_EQ(t.At(125.0 - 3.0, RowY(2)), nullptr);
  // Column rules of the soils below the heading, except the last.
  EXPECT_TRUE(t.HasLine(95.0, -6.0, 95.0, -36.0));
  EXPECT_TRUE(t.HasLine(110.0, -6.0, 110.0, -36.0));
  EXPECT_TRUE(t.HasLine(125.0, 0.0, 125.0, -36.0));
}

TEST(AnchorSpecTable, TheTitleNamesMethodAndSpec) {
  struct Case {
    int method, spec;
    const char* methodName;
    const char* specName;
    const char* title;
  };
  const Case cases[] = {
      {1, 1, "KP工法", "E-5", "アンカー工規格一覧表 3段目　(KP工法　E-5)"},
      {1, 1, "KP工法", "", "アンカー工規格一覧表 3段目　(KP工法)"},
      {1, 1, "", "E-5", "アンカー工規格一覧表 3段目　(E-5)"},
      {0, 1, "KP工法", "E-5", "アンカー工規格一覧表 3段目　(E-5)"},
      {1, 0, "KP工法", "E-5", "アンカー工規格一覧表 3段目　(KP工法)"},
      {0, 0, "KP工法", "E-5", "アンカー工規格一覧表 3段目"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    CAncArray g = anctest::Face(3, 2);
    g.m_strMethod = c.methodName;
    g.m_strSpecName = c.specName;
    CAncSettei s;
    s.ancCad1_1 = c.method;
    s.ancCad1_2 = c.spec;
    Table t(MakeAncHyouList(g, s, 3));
    EXPECT_EQ(t.Find(c.title).size(), 1u);
  }
}

// ------------------------------------------------------------ type table

CAncType* Type(const char* name, int count, double total, double drill, double clay) {
  auto* t = new CAncType;
  t->m_strName = name;
  t->m_nCount = count;
  t->m_dTotalLen = total;
  t->m_dTotalLenSum = slope::HasValue(total) ? total * count : kNo;
  t->m_dDrillLen = drill;
  t->m_dDrillLenSum = drill * count;
  t->m_dSoil[SOIL_CLAY_SAND] = clay;
  t->m_dSoilSum[SOIL_CLAY_SAND] = slope::HasValue(clay) ? clay * count : kNo;
  return t;
}

// Default columns: No 10, タイプ 35, 本数 10, 全長 25, 削孔長 15, clay 20
// (the only soil that occurs).
constexpr double kTypeWidth = 10 + 35 + 10 + 25 + 15 + 20;

TEST(AnchorTypeTable, PagesOfTwentyTypes) {
  EXPECT_EQ(Table(MakeAncTypeHyouList(CAncTypeArray(), CAncSettei())).strokes, 0);
  struct Case {
    int types;
    std::vector<double> pageX;
  };
  for (const Case& c : {Case{20, {0.0}}, Case{21, {0.0, kTypeWidth + 10.0}}}) {
    SCOPED_TRACE(c.types);
    CAncTypeArray types;
    for (int i = 0; i < c.types; ++i) types.Add(Type("T", 2, 10.5, 9.0, 9.0));
    Table t(MakeAncTypeHyouList(types, CAncSettei()));
    const int pages = int(c.pageX.size());
    const int lastRows = c.types - 20 * (pages - 1);
    ASSERT_EQ(t.Find("アンカータイプ別集計表").size(), size_t(pages));
    ASSERT_EQ(t.Find("No").size(), size_t(pages));
    ASSERT_EQ(t.Find("( )内はアンカー1本当たり数量").size(), size_t(pages));
    ASSERT_EQ(t.polylines.size(), size_t(pages));
    for (int p = 0; p < pages; ++p) {
      const bool last = p + 1 == pages;
      const double x0 = c.pageX[size_t(p)], x1 = x0 + kTypeWidth;
      const double rowsBottom = -18.0 - 12.0 * (last ? lastRows : 20);
      const double bottom = last ? rowsBottom - 6.0 : rowsBottom;
      EXPECT_EQ(t.Find("アンカータイプ別集計表")[size_t(p)].x, x0);
      const Text note = t.Find("( )内はアンカー1本当たり数量")[size_t(p)];
      EXPECT_DOUBLE_EQ(note.x, x1);
      EXPECT_DOUBLE_EQ(note.y, bottom - 1.0);
      EXPECT_EQ(note.origin, 2);
      const std::vector<CDPoint> expected = {{x0, 0}, {x1, 0}, {x1, bottom}, {x0, bottom}, {x0, 0}};
      ASSERT_EQ(t.polylines[size_t(p)].size(), 5u);
      for (size_t i = 0; i < 5; ++i) {
        EXPECT_DOUBLE_EQ(t.polylines[size_t(p)][i].x, expected[i].x);
        EXPECT_DOUBLE_EQ(t.polylines[size_t(p)][i].y, expected[i].y);
      }
      EXPECT_EQ(t.HasLine(x0, rowsBottom - 0.4, x1, rowsBottom - 0.4), last) << "double rule";
      // No's rule stops above the total row.
      EXPECT_TRUE(t.HasLine(x0 + 10.0, 0.0, x0 + 10.0, rowsBottom));
    }
    // Numbers go on across pages, right-aligned 2 from No's right edge.
    for (int i = 0; i < c.types; ++i) {
      const std::vector<Text> no = t.Find(std::to_string(i + 1));
      const double x = c.pageX[size_t(i / 20)] + 8.0, y = -18.0 - 12.0 * (i % 20 + 1) + 4.0;
      EXPECT_TRUE(std::any_of(no.begin(), no.end(), [&](const Text& n) { return n.x == x && n.y == y; })) << i;
    }
    // Sum above, per anchor in brackets below, 1.7 from the right edge.
    const double x0 = c.pageX.back(), y = -18.0 - 12.0 * lastRows + 4.0;
    ASSERT_NE(t.At(x0 + 80.0 - 1.7, y + 2.0), nullptr);
    EXPECT_EQ(t.At(x0 + 80.0 - 1.7, y + 2.0)->s, "21.000");
    EXPECT_EQ(t.At(x0 + 80.0 - 1.7, y - 2.0)->s, "(10.500)");
    // Totals: the count over all pages, 全長 as "%.3f".
    const double ty = -18.0 - 12.0 * lastRows - 6.0 + 1.0;
    ASSERT_NE(t.At(x0 + 55.0 - 2.0, ty), nullptr);
    EXPECT_EQ(t.At(x0 + 55.0 - 2.0, ty)->s, std::to_string(2 * c.types));
    EXPECT_EQ(t.At(x0 + 80.0 - 1.7, ty)->s, std::string(CString::Formatted("%.3f", 21.0 * c.types).GetString()));
    const std::vector<Text> sum = t.Find("合計");
    ASSERT_EQ(sum.size(), 1u);
    EXPECT_DOUBLE_EQ(sum[0].x, x0 + 22.5);
    EXPECT_DOUBLE_EQ(sum[0].spacing, 12.0);
  }
}

TEST(AnchorTypeTable, MissingValuesAndSoils) {
  CAncTypeArray types;
  types.Add(Type("4.5m タイプ", 3, kNo, 3.0, kNo));
  types.Add(Type("5.0m タイプ", 1, 5.0, 4.0, kNo));
  Table t(MakeAncTypeHyouList(types, CAncSettei()));
  // No soil occurs: no soil column, heading or group rule.
  EXPECT_EQ(t.Find("削孔土質 (m)").size(), 0u);
  EXPECT_EQ(t.Find("粘性土・").size(), 0u);
  for (const Seg& l : t.lines) EXPECT_FALSE(l.y1 == -6.0 && l.y2 == -6.0);
  ASSERT_EQ(t.polylines.size(), 1u);
  EXPECT_DOUBLE_EQ(t.polylines[0][1].x, 10 + 35 + 10 + 25 + 15);
  // The first type has no total length: column 4 stays empty in its row.
  const double y0 = -18.0 - 12.0 + 4.0;
  EXPECT_EQ(t.At(80.0 - 1.7, y0 + 2.0), nullptr);
  EXPECT_EQ(t.At(80.0 - 1.7, y0 - 2.0), nullptr);
  EXPECT_EQ(t.At(95.0 - 1.7, y0 + 2.0)->s, "9.0");
  // The 全長 total is the second type's only.
  EXPECT_EQ(t.At(80.0 - 1.7, -18.0 - 24.0 - 6.0 + 1.0)->s, "5.000");
  // Designations left-aligned 2 inside their column.
  ASSERT_EQ(t.Find("4.5m タイプ").size(), 1u);
  EXPECT_DOUBLE_EQ(t.Find("4.5m タイプ")[0].x, 12.0);
  EXPECT_EQ(t.Find("4.5m タイプ")[0].origin, 8);
}

}  // namespace
