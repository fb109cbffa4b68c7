#pragma once
// The two anchor tables that command 120 places in the drawing, built as
// free lists of lines and texts (paper mm, origin at the top-left corner of
// the first page, the table growing down and to the right; pages of 20 rows
// stand side by side 10 mm apart):
//   MakeAncHyouList      "アンカー工規格一覧表" of one tier of the grid;
//   MakeAncTypeHyouList  "アンカータイプ別集計表" of the type list.
// The columns shown follow the output items of the settings.  Both read
// their arguments only and return a new list that the caller owns (empty
// when there is nothing to show), its extent set.
class CMyObList;
class CAncArray;
class CAncTypeArray;
class CAncSettei;

namespace anchyou {
constexpr double kCharSize = 3.5;
constexpr double kHeaderHeight = 18.0;
constexpr double kRowHeight = 6.0;       // standards table
constexpr double kTypeRowHeight = 12.0;  // type table (two lines)
constexpr double kTotalRowHeight = 6.0;  // type table's total row
constexpr int kRowsPerPage = 20;
constexpr double kPageGap = 10.0;
constexpr double kDoubleRule = 0.4;
// Origin codes of the texts.
constexpr int kLeftBottom = 8;
constexpr int kCentreBottom = 14;
constexpr int kRightBottom = 10;
constexpr int kRightTop = 2;
}  // namespace anchyou

// The standards table of `tier` (1-based): its placed anchors (kind not
// "－") in column order, whatever order the grid is sorted in.
CMyObList* MakeAncHyouList(const CAncArray& grid, const CAncSettei& settei, int tier);
CMyObList* MakeAncTypeHyouList(const CAncTypeArray& types, const CAncSettei& settei);
