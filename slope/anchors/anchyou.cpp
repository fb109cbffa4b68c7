/*
 * Turns tables of anchor data into drawing items, working out positions from column widths and
 * fixed row heights. Both builders follow the same path: decide which columns are shown, cut the
 * rows into pages, then for a page draw the rules, the header, the data rows and, on the last
 * page, the totals. The static column tables hold width, heading and number format, and their
 * order ties a column index to a value index. Sums gather across pages while rows are printed, so
 * the total row has to come after the last data row. SoilShown, AddLine, AddText and the soil
 * headings serve both tables.
 */
#include "slope/anchors/anchyou.h"

#include <algorithm>
#include <array>
#include <vector>

#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/text.h"
#include "slope/anchors/anchor.h"
#include "slope/anchors/ancsettei.h"
#include "slope/anchors/anctype.h"
#include "slope/frames/novalue.h"

using namespace anchyou;

namespace {

// One heading line with its height below the table's top edge. A null text marks an unused slot,
// and slots left out of an initialiser become null too, so the drawing loops test the text before
// use.
struct HeaderText {
  const char* text;
  double y;
};

void AddLine(CMyObList& list, double x1, double y1, double x2, double y2) {
  list.AddTail(new CLine(CDPoint(x1, y1), CDPoint(x2, y2)));
}

void AddText(CMyObList& list, const CString& text, double x, double y, int origin, double spacing = 0.0) {
  list.AddTail(new CText(text, CDPoint(x, y), kCharSize, kCharSize, spacing, 0.0, origin));
}

// Soil columns shown: the classes that occur when `onlyUsed`, else the
// five switches.
template <class Data>
std::array<bool, SOIL_COUNT> SoilShown(const Data& data, int onlyUsed, const std::array<int, SOIL_COUNT>& flags) {
  // The template needs nothing of Data but GetSoilUse with five int references, which lets the
  // anchor grid and the type list share it. With onlyUsed set the five switches are ignored
  // altogether.
  std::array<bool, SOIL_COUNT> shown{};
  if (onlyUsed) {
    int s[SOIL_COUNT] = {};
    data.GetSoilUse(s[0], s[1], s[2], s[3], s[4]);
    for (int k = 0; k < SOIL_COUNT; ++k) shown[k] = s[k] != 0;
  } else {
    for (int k = 0; k < SOIL_COUNT; ++k) shown[k] = flags[k] != 0;
  }
  return shown;
}

// Indexed by soil class, in the order of m_dSoil. Heights start at -12 because the group heading
// and the rule under it at -6 take the space above.
const std::array<HeaderText, 2> kSoilHeads[SOIL_COUNT] = {
    {{{"粘性土・", -12}, {"砂質土", -16}}},
    {{{"レキ質土", -14}, {nullptr, 0}}},
    {{{"玉石", -12}, {"混り土", -16}}},
    {{{"軟岩", -14}, {nullptr, 0}}},
    {{{"硬岩", -14}, {nullptr, 0}}},
};
const char* const kSoilGroupHead = "削孔土質 (m)";

// ------------------------------------------------------------ standards

constexpr int kSpecColumns = 18;
// Width is in paper mm. The format must suit the type of the value passed with it: columns 3 and 4
// (0-based) print ints with %d, the other numbers are doubles.
struct SpecColumn {
  double width;
  std::array<HeaderText, 3> head;
  const char* format;  // numbers of columns 3-17
};
// The index in this table is the one used for shown[] and left[]: 0 hole number, 1 to 4 values
// common to the grid, 5 to 16 lengths, 17 remarks. The soil columns 12 to 16 have empty heads
// because theirs come from kSoilHeads. Moving a column means changing shown[] and Lengths as well.
const SpecColumn kSpec[kSpecColumns] = {
    {20, {{{"孔番号", -9}}}, nullptr},
    {20, {{{"呼び名", -9}}}, nullptr},
    {20, {{{"設計荷重", -9}, {"(kN)", -15}}}, "%.1f"},
    {15, {{{"打設角", -9}, {"(°)", -15}}}, "%d"},
    {15, {{{"削孔径", -9}, {"(mm)", -15}}}, "%d"},
    {25, {{{"全長", -7}, {"(テンドン長)", -11}, {"(m)", -15}}}, "%.3f"},
    {20, {{{"緊張余長", -9}, {"(m)", -15}}}, "%.3f"},
    {20, {{{"アンカー長", -9}, {"(m)", -15}}}, "%.1f"},
    {15, {{{"自由長", -9}, {"(m)", -15}}}, "%.1f"},
    {15, {{{"アンカー", -7}, {"体長", -11}, {"(m)", -15}}}, "%.1f"},
    {20, {{{"反力体等", -7}, {"の厚さ", -11}, {"(m)", -15}}}, "%.1f"},
    {15, {{{"削孔長", -9}, {"(m)", -15}}}, "%.1f"},
    {20, {}, "%.1f"},
    {15, {}, "%.1f"},
    {20, {}, "%.1f"},
    {15, {}, "%.1f"},
    {15, {}, "%.1f"},
    {20, {{{"備考", -9}}}, nullptr},
};
constexpr int kFirstLength = 5;  // 0-based column 6, the first with a total
constexpr int kFirstSoil = 12;   // 0-based column 13

// The lengths of columns 6-17 of an anchor.
std::array<double, 12> Lengths(const CAnchor& a) {
  // Entry i belongs to column kFirstLength + i, so the order must match kSpec. For example, entry
  // 7 is the first soil class and lands in column 5 + 7 = 12, which is kFirstSoil.
  return {a.m_dTotalLen, a.m_dExtraLen, a.m_dAncLen, a.m_dFreeLen, a.m_dBodyLen, a.m_dThickness,
          a.m_dDrillLen, a.m_dSoil[0],  a.m_dSoil[1], a.m_dSoil[2],  a.m_dSoil[3],   a.m_dSoil[4]};
}

CString TierTitle(const CAncArray& grid, const CAncSettei& s, int tier) {
  CString title = "アンカー工規格一覧表 ";
  title += CString::Formatted("%d段目", tier);
  const CString& method = grid.m_strMethod;
  const CString& spec = grid.m_strSpecName;
  // A part enters the brackets when its switch is on and its text is not empty. If neither part
  // qualifies, the title has no brackets at all.
  if (s.ancCad1_1 && s.ancCad1_2 && !method.IsEmpty() && !spec.IsEmpty())
    title += "　(" + method + "　" + spec + ")";
  else if (s.ancCad1_1 && !method.IsEmpty())
    title += "　(" + method + ")";
  else if (s.ancCad1_2 && !spec.IsEmpty())
    title += "　(" + spec + ")";
  return title;
}

}  // namespace

CMyObList* MakeAncHyouList(const CAncArray& grid, const CAncSettei& s, int tier) {
  auto* list = new CMyObList;
  // The placed anchors of the tier by column, whatever the grid's order.
  std::vector<int> rows;
  // Grid indices are collected rather than pointers because IsEmptyEdited is asked by index later.
  // The stable sort keeps anchors with the same column number in grid order.
  for (int i = 0; i < grid.GetSize(); ++i) {
    const CAnchor* a = grid.GetAnc(i);
    if (a && a->m_nTier == tier && a->m_nKind != ANC_NONE) rows.push_back(i);
  }
  std::stable_sort(rows.begin(), rows.end(),
                   [&](int a, int b) { return grid.GetAnc(a)->m_nColumn < grid.GetAnc(b)->m_nColumn; });
  const int count = int(rows.size());
  // Even an empty list gets its extent set, so the caller receives a list in both cases and never
  // null.
  if (count == 0) {
    list->SetMinMax();
    return list;
  }

  const std::array<bool, SOIL_COUNT> soil =
      SoilShown(grid, s.ancCad3_1, {s.ancCad3_2, s.ancCad3_3, s.ancCad3_4, s.ancCad3_5, s.ancCad3_6});
  // Must list the columns in the order of kSpec. The hole number has no switch, and ancCad1_7
  // stands at the end because the remarks are the last column.
  bool shown[kSpecColumns] = {true,        bool(s.ancCad1_3), bool(s.ancCad1_4), bool(s.ancCad1_5), bool(s.ancCad1_6),
                              bool(s.ancCad2_1), bool(s.ancCad2_2), bool(s.ancCad2_3), bool(s.ancCad2_4),
                              bool(s.ancCad2_5), bool(s.ancCad2_6), bool(s.ancCad2_7), soil[0], soil[1], soil[2],
                              soil[3],     soil[4],           bool(s.ancCad1_7)};
  auto anyShown = [&](int from, int to) {  // 0-based, inclusive
    for (int k = from; k <= to; ++k)
      if (shown[k]) return true;
    return false;
  };
  // labelWidth is the span of the hole number and the shown columns 1 to 4, over which the total
  // row's label is centred. With all of them shown it is 20 + 20 + 20 + 15 + 15 = 90 mm and
  // labelColumns is 4.
  double soilWidth = 0.0, labelWidth = kSpec[0].width;
  int labelColumns = 0;
  for (int k = 0; k < kSpecColumns; ++k) {
    if (!shown[k]) continue;
    if (k >= kFirstSoil && k < kFirstSoil + SOIL_COUNT) soilWidth += kSpec[k].width;
    if (k >= 1 && k <= 4) {
      labelWidth += kSpec[k].width;
      ++labelColumns;
    }
  }

  std::array<double, 12> totals{};
  // Rounds up: 20 anchors give (20 + 19) / 20 = 1 page, 21 give 2.
  const int pages = (count + kRowsPerPage - 1) / kRowsPerPage;
  double x0 = 0.0;
  int next = 0;  // index into rows
  for (int p = 0; p < pages; ++p) {
    const int remaining = count - kRowsPerPage * p;
    const bool last = remaining <= kRowsPerPage;
    const int dataRows = last ? remaining : kRowsPerPage;
    // The last page has one row more for the totals, even when it is full. With 45 anchors the
    // pages have 20, 20 and 5 + 1 = 6 rows; with exactly 20 the single page has 21.
    const int nRows = last ? remaining + 1 : kRowsPerPage;
    const double bottom = -kHeaderHeight - kRowHeight * nRows;
    // End of the data rows, above the total row on the last page. For 5 anchors and the total row,
    // bottom is -18 - 36 = -54 and dataBottom is -48. On the other pages the two are equal.
    const double dataBottom = -kHeaderHeight - kRowHeight * dataRows;

    // Column rules and the left edges of the columns.
    double left[kSpecColumns] = {};
    double x = x0;
    for (int k = 0; k < kSpecColumns; ++k) {
      // Set before the test, so a hidden column takes no width and shares its left edge with the
      // next one. Hidden columns are skipped wherever left[] is read.
      left[k] = x;
      if (!shown[k]) continue;
      x += kSpec[k].width;
      // A rule between two shown label columns stops above the total row, leaving one wide cell
      // for the label. The last shown label column falls through to the full-height rule that
      // closes this cell. In the same way, rules between soil columns start at -6, under the group
      // heading, while the last shown soil column gets a rule from the top.
      if (k <= 3 && anyShown(k + 1, 4))
        AddLine(*list, x, 0.0, x, dataBottom);
      else if (k >= kFirstSoil && k <= kFirstSoil + 3 && anyShown(k + 1, kFirstSoil + 4))
        AddLine(*list, x, -kRowHeight, x, bottom);
      else
        AddLine(*list, x, 0.0, x, bottom);
    }
    const double xEnd = x;
    // The remarks are the one column that can stand to the right of the soil group, so taking off
    // its width gives the group's right edge.
    const double soilRight = shown[17] ? xEnd - kSpec[17].width : xEnd;

    // Row rules, the double rule over the total row.
    for (int j = 1; j <= nRows; ++j) AddLine(*list, x0, -kHeaderHeight - kRowHeight * (j - 1), xEnd, -kHeaderHeight - kRowHeight * (j - 1));
    if (last) {
      const double y = -kHeaderHeight - kRowHeight * (nRows - 1) - kDoubleRule;
      AddLine(*list, x0, y, xEnd, y);
    }
    // The widths are positive table constants, so a sum of exactly zero means that no soil column
    // is shown.
    if (soilWidth != 0.0) AddLine(*list, soilRight - soilWidth, -kRowHeight, soilRight, -kRowHeight);
    // Outline: top, bottom, left (the right edge is the last column's rule).
    AddLine(*list, x0, 0.0, xEnd, 0.0);
    AddLine(*list, x0, bottom, xEnd, bottom);
    AddLine(*list, x0, 0.0, x0, bottom);

    if (p == 0) AddText(*list, TierTitle(grid, s, tier), x0, 1.8, kLeftBottom);

    // Header.
    for (int k = 0; k < kSpecColumns; ++k) {
      if (!shown[k]) continue;
      const double mid = left[k] + kSpec[k].width / 2.0;
      if (k >= kFirstSoil && k < kFirstSoil + SOIL_COUNT) {
        for (const HeaderText& h : kSoilHeads[k - kFirstSoil])
          if (h.text) AddText(*list, h.text, mid, h.y, kCentreBottom);
        continue;
      }
      // The remarks heading is spaced out by 4.0; the other headings keep normal spacing.
      for (const HeaderText& h : kSpec[k].head)
        if (h.text) AddText(*list, h.text, mid, h.y, kCentreBottom, k == 17 ? 4.0 : 0.0);
    }
    if (soilWidth != 0.0) AddText(*list, kSoilGroupHead, soilRight - soilWidth / 2.0, -5.0, kCentreBottom);

    // Anchor rows.
    for (int r = 0; r < dataRows && next < count; ++r, ++next) {
      const int index = rows[next];
      const CAnchor& a = *grid.GetAnc(index);
      // The baseline lies 1 mm above the bottom of the row: for the first row -18 - 6 + 1 = -23.
      const double y = -kHeaderHeight - kRowHeight * (r + 1) + 1.0;
      auto rightOf = [&](int k) { return left[k] + kSpec[k].width - 3.0; };
      if (!a.m_strHoleNo.IsEmpty()) AddText(*list, a.m_strHoleNo, x0 + 3.0, y, kLeftBottom);
      // Such an anchor gets a dash in the shown columns 1 to 16 and adds nothing to the totals.
      // Its hole number and remarks are still printed.
      if (grid.IsEmptyEdited(index)) {
        for (int k = 1; k <= 16; ++k)
          if (shown[k]) AddText(*list, "－", left[k] + kSpec[k].width / 2.0, y, kCentreBottom);
      } else {
        // These four values belong to the grid, not to the anchor, and so repeat on the rows. One
        // without a value leaves its cell blank.
        if (shown[1] && !grid.m_strDesignation.IsEmpty())
          AddText(*list, grid.m_strDesignation, left[1] + 3.0, y, kLeftBottom);
        if (shown[2] && slope::HasValue(grid.m_dDesignLoad))
          AddText(*list, CString::Formatted(kSpec[2].format, grid.m_dDesignLoad), rightOf(2), y, kRightBottom);
        if (shown[3] && slope::HasValue(grid.m_nAngle))
          AddText(*list, CString::Formatted(kSpec[3].format, grid.m_nAngle), rightOf(3), y, kRightBottom);
        if (shown[4] && slope::HasValue(grid.m_nDrillDia))
          AddText(*list, CString::Formatted(kSpec[4].format, grid.m_nDrillDia), rightOf(4), y, kRightBottom);
        const std::array<double, 12> len = Lengths(a);
        for (int i = 0; i < 12; ++i) {
          const int k = kFirstLength + i;
          if (!shown[k] || !slope::HasValue(len[i])) continue;
          AddText(*list, CString::Formatted(kSpec[k].format, len[i]), rightOf(k), y, kRightBottom);
          // The unrounded length is summed, so a total can differ from the sum of the printed
          // figures: two lengths of 0.04 print as 0.0 each, but their total prints as 0.1.
          totals[i] += len[i];
        }
      }
      if (shown[17]) AddText(*list, a.m_strRemarks, left[17] + 3.0, y, kLeftBottom);
    }

    // Total row.
    if (last) {
      const double y = bottom + 1.0;
      // The letter spacing grows with the width of the label cell: with two of the columns 1 to 4
      // shown it is (2 + 1) * 4 = 12.
      AddText(*list, "合計", x0 + labelWidth / 2.0, y, kCentreBottom, (labelColumns + 1) * 4.0);
      for (int i = 0; i < 12; ++i) {
        const int k = kFirstLength + i;
        // A total of zero leaves the cell blank, which covers columns where no anchor had a value.
        if (!shown[k] || totals[i] == 0.0) continue;
        AddText(*list, CString::Formatted(kSpec[k].format, totals[i]), left[k] + kSpec[k].width - 3.0, y, kRightBottom);
      }
    }
    // The next page starts to the right of this one, so its coordinates all follow from x0.
    x0 = xEnd + kPageGap;
  }
  list->SetMinMax();
  return list;
}

// ------------------------------------------------------------ type table

namespace {
constexpr int kTypeColumns = 12;
// Same layout as SpecColumn. The first three formats are null because those cells are printed
// without the table's format.
struct TypeColumn {
  double width;
  std::array<HeaderText, 3> head;
  const char* format;  // quantity columns 4-12
};
// From column 3 on, column k shows value k - 3 of CAncType::GetValue and GetSum, so the order here
// is bound to those indices.
const TypeColumn kType[kTypeColumns] = {
    {10, {{{"No", -11}}}, nullptr},
    {35, {{{"アンカータイプ", -9}, {"(アンカー長)", -13}}}, nullptr},
    {10, {{{"本数", -9}, {"(本)", -15}}}, nullptr},
    {25, {{{"全長", -7}, {"(テンドン長)", -11}, {"(m)", -15}}}, "%.3f"},
    {20, {{{"アンカー長", -9}, {"(m)", -15}}}, "%.1f"},
    {20, {{{"反力体等", -7}, {"の厚さ", -11}, {"(m)", -15}}}, "%.1f"},
    {15, {{{"削孔長", -9}, {"(m)", -15}}}, "%.1f"},
    {20, {}, "%.1f"},
    {15, {}, "%.1f"},
    {20, {}, "%.1f"},
    {15, {}, "%.1f"},
    {15, {}, "%.1f"},
};
constexpr int kFirstQuantity = 3;  // 0-based column 4
constexpr int kFirstTypeSoil = 7;  // 0-based column 8
}  // namespace

CMyObList* MakeAncTypeHyouList(const CAncTypeArray& types, const CAncSettei& s) {
  auto* list = new CMyObList;
  const int n = types.GetSize();
  if (n == 0) {
    list->SetMinMax();
    return list;
  }
  const std::array<bool, SOIL_COUNT> soil =
      SoilShown(types, s.TypeCad2_1, {s.TypeCad2_2, s.TypeCad2_3, s.TypeCad2_4, s.TypeCad2_5, s.TypeCad2_6});
  // Number, name and count have no switch. The four switches and the soil flags after them follow
  // the column order of kType.
  const bool shown[kTypeColumns] = {true,    true,    true,    bool(s.TypeCad1_1), bool(s.TypeCad1_2), bool(s.TypeCad1_3),
                                    bool(s.TypeCad1_4), soil[0], soil[1], soil[2], soil[3], soil[4]};
  std::array<double, CAncType::VAL_COUNT> totals{};
  long countTotal = 0;
  const int pages = (n + kRowsPerPage - 1) / kRowsPerPage;
  double x0 = 0.0;
  for (int p = 0; p < pages; ++p) {
    const int remaining = n - kRowsPerPage * p;
    const bool last = remaining <= kRowsPerPage;
    const int nRows = last ? remaining : kRowsPerPage;
    const double rowsBottom = -kHeaderHeight - kTypeRowHeight * nRows;
    // The total row is lower than a type row, so it is added as a height of its own and not
    // counted in nRows. Five types on the last page give rowsBottom = -18 - 60 = -78 and bottom =
    // -84.
    const double bottom = last ? rowsBottom - kTotalRowHeight : rowsBottom;

    double left[kTypeColumns] = {};
    double x = x0, soilWidth = 0.0;
    for (int k = 0; k < kTypeColumns; ++k) {
      left[k] = x;
      if (!shown[k]) continue;
      x += kType[k].width;
      if (k >= kFirstTypeSoil) soilWidth += kType[k].width;
      // The right edge of the last column is drawn by the outline below.
      if (k == kTypeColumns - 1) continue;
      // The rule after the number column stops above the total row, so the total label can spread
      // over the number and name columns.
      if (k == 0)
        AddLine(*list, x, 0.0, x, rowsBottom);
      else if (k >= kFirstTypeSoil)
        AddLine(*list, x, -6.0, x, bottom);
      else
        AddLine(*list, x, 0.0, x, bottom);
    }
    const double xEnd = x;

    // One closed polyline for the frame; the first corner is given again at the end to close it.
    auto* outline = new CLine;
    for (const CDPoint& pt : {CDPoint(x0, 0), CDPoint(xEnd, 0), CDPoint(xEnd, bottom), CDPoint(x0, bottom), CDPoint(x0, 0)})
      outline->AddPt(pt);
    list->AddTail(outline);

    for (int j = 1; j <= nRows; ++j)
      AddLine(*list, x0, -kHeaderHeight - kTypeRowHeight * (j - 1), xEnd, -kHeaderHeight - kTypeRowHeight * (j - 1));
    if (last) {
      AddLine(*list, x0, rowsBottom, xEnd, rowsBottom);
      AddLine(*list, x0, rowsBottom - kDoubleRule, xEnd, rowsBottom - kDoubleRule);
    }
    // No column follows the soil group in this table, so the group ends at the right edge.
    if (soilWidth != 0.0) AddLine(*list, xEnd - soilWidth, -6.0, xEnd, -6.0);

    // Title and footnote appear on each page here, whereas the standards table has its title on
    // the first page alone.
    AddText(*list, "アンカータイプ別集計表", x0, 1.8, kLeftBottom);
    AddText(*list, "( )内はアンカー1本当たり数量", xEnd, bottom - 1.0, kRightTop);

    for (int k = 0; k < kTypeColumns; ++k) {
      if (!shown[k]) continue;
      const double mid = left[k] + kType[k].width / 2.0;
      if (k >= kFirstTypeSoil) {
        for (const HeaderText& h : kSoilHeads[k - kFirstTypeSoil])
          if (h.text) AddText(*list, h.text, mid, h.y, kCentreBottom);
        continue;
      }
      for (const HeaderText& h : kType[k].head)
        if (h.text) AddText(*list, h.text, mid, h.y, kCentreBottom);
    }
    if (soilWidth != 0.0) AddText(*list, kSoilGroupHead, xEnd - soilWidth / 2.0, -5.0, kCentreBottom);

    for (int r = 0; r < nRows; ++r) {
      // Index into the whole list, so the printed number runs on across pages: row 0 of the second
      // page is index 20 and prints as 21.
      const int t = kRowsPerPage * p + r;
      const CAncType* type = types.GetType(t);
      if (!type) continue;
      // Middle line of a two-line row. In the first row it is -18 - 12 + 4 = -26, which puts the
      // sum at -24 and the bracketed value per anchor at -28, both between the row's edges at -18
      // and -30.
      const double ym = -kHeaderHeight - kTypeRowHeight * (r + 1) + 4.0;
      AddText(*list, CString::Formatted("%d", t + 1), left[0] + kType[0].width - 2.0, ym, kRightBottom);
      AddText(*list, type->m_strName, left[1] + 2.0, ym, kLeftBottom);
      AddText(*list, CString::Formatted("%d", type->m_nCount), left[2] + kType[2].width - 2.0, ym, kRightBottom);
      countTotal += type->m_nCount;
      for (int i = 0; i < CAncType::VAL_COUNT; ++i) {
        const int k = kFirstQuantity + i;
        const double each = type->GetValue(i);
        // The value per anchor decides for both lines: without it the sum is neither printed nor
        // added to the total.
        if (!shown[k] || !slope::HasValue(each)) continue;
        const double sum = type->GetSum(i);
        const double xr = left[k] + kType[k].width - 1.7;
        if (slope::HasValue(sum)) {
          AddText(*list, CString::Formatted(kType[k].format, sum), xr, ym + 2.0, kRightBottom);
          totals[i] += sum;
        }
        AddText(*list, "(" + CString::Formatted(kType[k].format, each) + ")", xr, ym - 2.0, kRightBottom);
      }
    }

    if (last) {
      const double y = bottom + 1.0;
      // Centred over the number and name columns, 10 + 35 = 45 mm, so 22.5 mm from the left edge.
      AddText(*list, "合計", x0 + (kType[0].width + kType[1].width) / 2.0, y, kCentreBottom, 12.0);
      AddText(*list, CString::Formatted("%ld", countTotal), left[2] + kType[2].width - 2.0, y, kRightBottom);
      for (int i = 0; i < CAncType::VAL_COUNT; ++i) {
        const int k = kFirstQuantity + i;
        if (!shown[k] || totals[i] == 0.0) continue;
        AddText(*list, CString::Formatted(kType[k].format, totals[i]), left[k] + kType[k].width - 1.7, y, kRightBottom);
      }
    }
    x0 = xEnd + kPageGap;
  }
  list->SetMinMax();
  return list;
}
