/*
 * Makes the check sheet workbook with libxlsxwriter: one sheet lists the anchors in pairs of rows,
 * the other gives each anchor a page with its lengths and a chart. CheckSheetAnchors picks the
 * anchors, and WriteCheckSheetBook takes them through the writers in order: styles, list header
 * and page setup, then pair and page for each anchor. The writers share a Book, which holds the
 * sheets, the styles and the first error, so a failed cell does not stop the run but is judged at
 * the end. The book grows in a temporary file, and the target is replaced only once that file is
 * complete and read back.
 */
#include "slope/anchors/checksheetbook.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "interfaces/win/file_read.h"
#include "interfaces/win/file_replace.h"
#include "xlsxwriter.h"

namespace {

// ---------------------------------------------------------------- the layout

enum Style { kTitle, kHead, kText, kNumber, kGrout, kLabel, kPlain, kStyleCount };

// A fixed cell or merged range of the layout ("B6" or "C6:F6").
struct LayoutCell {
  const char* range;
  const char* text;
  Style style;
};

const char* const kListSheet = "一覧";
const char* const kPageSheet = "個別";

// Sheet 1 above the list.  The value cells of rows 6 and 7 are written with
// the grid's figures (empty ones keep their borders).
constexpr LayoutCell kListHeader[] = {
    {"B2:Y2", "アンカー工 チェックシート (一覧)", kTitle},
    {"B6", "工事名", kHead},
    {"H6", "鋼材種別", kHead},
    {"I6:J6", "工法名 (規格名)", kHead},
    {"K6", "呼び名", kHead},
    {"L6", "設計荷重\n(kN)", kHead},
    {"M6", "打設角\n(°)", kHead},
    {"N6", "削孔径\n(mm)", kHead},
    {"B10:B11", "孔番号", kHead},
    {"C10:C11", "区分", kHead},
    {"F10:F11", "緊張余長\n(m)", kHead},
    {"H10:H11", "アンカー体長\n(m)", kHead},
    {"I10:I11", "反力体等の\n厚さ (m)", kHead},
    {"L10:P10", "削孔長 (m)", kHead},
    {"L11", "粘性土・\n砂質土", kHead},
    {"M11", "レキ質土", kHead},
    {"N11", "玉石混り土", kHead},
    {"O11", "軟岩", kHead},
    {"P11", "硬岩", kHead},
    {"R10:Y10", "注入工 (1m3あたり)", kHead},
    {"R11", "セメント\n(kg)", kHead},
    {"T11", "水\n(L)", kHead},
    {"V11", "混和剤\n(L)", kHead},
    {"X11", "水セメント比", kHead},
    {"Y11", "ロス率", kHead},
};

// Column widths of sheet 1, A..Z (characters); the narrow ones are unused.
constexpr double kListWidths[26] = {2, 10, 6, 1.5, 1.5, 9, 1.5, 11, 10, 10, 12, 9,
                                    9, 9, 9, 9, 1.5, 10, 1.5, 9, 1.5, 9, 1.5, 11, 8, 2};

// The two rows of one anchor: the cells of the design row (r1) and of the
// measured row (r2) that carry borders, and the texts the pair always shows.
constexpr const char* kPairColumns = "BCFHILMNOP";
// The order counts: the first three take cement, water and admixture, the fourth the water-cement
// ratio, the fifth the loss rate.
constexpr const char* kGroutColumns = "RTVXY";  // merged over the pair
constexpr LayoutCell kPairLabels[] = {{"C1", "設計", kLabel}, {"C2", "実測", kLabel}};  // row 1 = r1, 2 = r2
constexpr const char* kSoilColumns = "LMNOP";

// A page of sheet 2, rows counted from the page's first row (0).
constexpr const char* kPageLengths[] = {"緊張余長 (m)", "アンカー体長 (m)", "反力体等の厚さ (m)", "削孔長 (m)",
                                        "アンカー長 (m)", "全長 (m)", "自由長 (m)"};
constexpr const char* kSoilNames[SOIL_COUNT] = {"粘性土・砂質土", "レキ質土", "玉石混り土", "軟岩", "硬岩"};
// The blocks follow closely: seven lengths from row 5 fill rows 5 to 11, the soil heading is row
// 12, and five soils from row 13 end at row 17. One more length or soil means moving the rows
// after it.
constexpr int kPageTitleRow = 0, kPagePlaceRow = 2, kPageHeadRow = 4, kPageLengthRow = 5, kPageSoilHeadRow = 12,
              kPageSoilRow = 13, kPageChartRow = 19;
constexpr double kPageWidths[10] = {20, 10, 4, 10, 4, 10, 4, 10, 10, 8};

// ---------------------------------------------------------------- writing

struct Book {
  lxw_workbook* book = nullptr;
  lxw_worksheet* list = nullptr;
  lxw_worksheet* pages = nullptr;
  lxw_format* style[kStyleCount] = {};
  lxw_error error = LXW_NO_ERROR;

  // Keeps the first error only, as later ones may just follow from it.
  void Keep(lxw_error e) {
    if (error == LXW_NO_ERROR) error = e;
  }
};

// Both count from 0, as the library does: "B6" is row 5, column 1. Given a range such as "C6:F6"
// they read its first cell.
lxw_row_t Row(const char* cell) { return lxw_row_t(lxw_name_to_row(cell)); }
lxw_col_t Col(const char* cell) { return lxw_col_t(lxw_name_to_col(cell)); }
// For single capital letters only: 'H' gives 7.
lxw_col_t Column(char letter) { return lxw_col_t(letter - 'A'); }

// Every style starts from the same font, size and vertical centring, and the lines after the loop
// add what differs. The formats belong to the workbook and are freed with it.
void MakeStyles(Book& b) {
  for (int i = 0; i < kStyleCount; ++i) {
    lxw_format* f = workbook_add_format(b.book);
    format_set_font_name(f, "ＭＳ Ｐゴシック");
    format_set_font_size(f, 10);
    format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
    if (i != kTitle && i != kPlain) format_set_border(f, LXW_BORDER_THIN);
    b.style[i] = f;
  }
  format_set_font_size(b.style[kTitle], 16);
  format_set_bold(b.style[kTitle]);
  format_set_align(b.style[kTitle], LXW_ALIGN_CENTER);
  format_set_align(b.style[kHead], LXW_ALIGN_CENTER);
  format_set_text_wrap(b.style[kHead]);
  format_set_bg_color(b.style[kHead], 0xDDEBF7);
  format_set_align(b.style[kLabel], LXW_ALIGN_CENTER);
  // At least one decimal and at most three: 3 shows as 3.0, 1.25 as 1.25. The grout format goes to
  // four, as many as the dialog's grid accepts.
  format_set_num_format(b.style[kNumber], "0.0##");
  format_set_num_format(b.style[kGrout], "0.0###");
  format_set_align(b.style[kGrout], LXW_ALIGN_CENTER);
}

// Writes one entry of a layout table, moved down by rowOffset. That lets kPairLabels serve every
// anchor: "C2" with an offset of r1 lands on row r1 + 1.
void PutLayout(Book& b, lxw_worksheet* ws, const LayoutCell& c, lxw_row_t rowOffset = 0) {
  const std::string range = c.range;
  const size_t colon = range.find(':');
  const lxw_row_t r1 = Row(c.range) + rowOffset;
  const lxw_col_t c1 = Col(c.range);
  // Single cells are written directly, because the library refuses to merge a range of one cell.
  if (colon == std::string::npos) {
    b.Keep(worksheet_write_string(ws, r1, c1, c.text, b.style[c.style]));
    return;
  }
  const std::string last = range.substr(colon + 1);
  b.Keep(worksheet_merge_range(ws, r1, c1, Row(last.c_str()) + rowOffset, Col(last.c_str()), c.text,
                               b.style[c.style]));
}

// An empty text becomes a blank cell with the format, so the border of the box is still drawn.
void PutText(Book& b, lxw_worksheet* ws, lxw_row_t r, lxw_col_t c, const CString& text, Style s) {
  if (text.IsEmpty())
    b.Keep(worksheet_write_blank(ws, r, c, b.style[s]));
  else
    b.Keep(worksheet_write_string(ws, r, c, text.c_str(), b.style[s]));
}

// A number when the data hold one; otherwise the cell keeps its format only.
void PutNumber(Book& b, lxw_worksheet* ws, lxw_row_t r, lxw_col_t c, double v, Style s) {
  if (slope::HasValue(v))
    b.Keep(worksheet_write_number(ws, r, c, v, b.style[s]));
  else
    b.Keep(worksheet_write_blank(ws, r, c, b.style[s]));
}

CString IntText(int v) { return slope::HasValue(v) ? CString::Formatted("%d", v) : CString(); }

void WriteListHeader(Book& b, const CAncArray& g) {
  lxw_worksheet* ws = b.list;
  for (int c = 0; c < 26; ++c) b.Keep(worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), kListWidths[c], nullptr));
  b.Keep(worksheet_set_row(ws, Row("B2"), 24, nullptr));
  for (const char* r : {"A6", "A10", "A11"}) b.Keep(worksheet_set_row(ws, Row(r), 30, nullptr));
  for (const LayoutCell& c : kListHeader) PutLayout(b, ws, c);
  // Merging comes before the text: worksheet_merge_range writes the first cell itself and would
  // wipe out a project name put there earlier. The method cell I7:J7 below follows the same order.
  b.Keep(worksheet_merge_range(ws, Row("C6"), Col("C6"), Row("F6"), Col("F6"), "", b.style[kText]));
  PutText(b, ws, Row("C6"), Col("C6"), g.m_strProject, kText);
  PutText(b, ws, Row("H7"), Col("H7"), g.m_strSteelKind, kText);
  CString method = g.m_strMethod;
  // The specification name follows the method in brackets, and without one the brackets are left
  // out too.
  if (!g.m_strSpecName.IsEmpty()) method += "(" + g.m_strSpecName + ")";
  b.Keep(worksheet_merge_range(ws, Row("I7"), Col("I7"), Row("J7"), Col("J7"), "", b.style[kText]));
  PutText(b, ws, Row("I7"), Col("I7"), method, kText);
  PutText(b, ws, Row("K7"), Col("K7"), g.m_strDesignation, kText);
  PutNumber(b, ws, Row("L7"), Col("L7"), g.m_dDesignLoad, kNumber);
  // Angle and drill diameter go in as text, which shows them as whole numbers and leaves the cell
  // empty when there is no value.
  PutText(b, ws, Row("M7"), Col("M7"), IntText(g.m_nAngle), kText);
  PutText(b, ws, Row("N7"), Col("N7"), IntText(g.m_nDrillDia), kText);
}

// The pair of rows of the j-th anchor (0-based sheet rows r1, r1 + 1).
void WriteListPair(Book& b, const CAncArray& g, const CAnchor& a, int j, int measured) {
  lxw_worksheet* ws = b.list;
  // Turns the 1-based first row into the library's 0-based count and moves down two rows per
  // anchor, so anchor j = 3 starts six rows below the first.
  const lxw_row_t r1 = lxw_row_t(kCheckSheetFirstRow - 1 + 2 * j);
  for (lxw_row_t r = r1; r <= r1 + 1; ++r) {
    // The design row is always filled. The measured row repeats the design values only when
    // measured is 1; otherwise its cells stay empty but bordered.
    const bool fill = r == r1 || measured == 1;
    for (const char* col = kPairColumns; *col; ++col) {
      const lxw_col_t c = Column(*col);
      switch (*col) {
        case 'B': PutText(b, ws, r, c, fill ? a.m_strHoleNo : CString(), kText); break;
        case 'C': break;  // the label below
        case 'F': PutNumber(b, ws, r, c, fill ? a.m_dExtraLen : slope::NOVALUE, kNumber); break;
        case 'H': PutNumber(b, ws, r, c, fill ? a.m_dBodyLen : slope::NOVALUE, kNumber); break;
        case 'I': PutNumber(b, ws, r, c, fill ? a.m_dThickness : slope::NOVALUE, kNumber); break;
        default: {
          // The place in kSoilColumns is the soil index: L gives 0, P gives 4. A letter added to
          // kPairColumns needs its own case or a place there, otherwise find returns npos and the
          // index lies outside m_dSoil.
          const int soil = int(std::string(kSoilColumns).find(*col));
          PutNumber(b, ws, r, c, fill ? a.m_dSoil[soil] : slope::NOVALUE, kNumber);
        }
      }
    }
  }
  for (const LayoutCell& c : kPairLabels) PutLayout(b, ws, c, r1);
  const double grout[] = {g.m_dCement, g.m_dWater, g.m_dAdmixture};
  // These figures belong to the grid, not to the anchor, so each pair shows the same ones, in
  // cells merged over both rows.
  for (int i = 0; i < 5; ++i) {
    const lxw_col_t c = Column(kGroutColumns[i]);
    b.Keep(worksheet_merge_range(ws, r1, c, r1 + 1, c, "", b.style[kGrout]));
    if (i < 3)
      PutNumber(b, ws, r1, c, grout[i], kGrout);
    else if (i == 3 && slope::HasValue(g.m_nWCRatio))
      PutText(b, ws, r1, c, CString::Formatted("%.2f", g.m_nWCRatio / 100.0), kGrout);
    else if (i == 4)
      PutNumber(b, ws, r1, c, g.m_dLossRate, kGrout);
  }
}

// Page k (1-based) of sheet 2 for anchor a, of n pages.
void WritePage(Book& b, const CAnchor& a, int k, int n) {
  lxw_worksheet* ws = b.pages;
  // With 37 rows to a page, page 1 starts at row 0 and page 3 at row 74. All rows below are
  // counted from here.
  const lxw_row_t base = lxw_row_t(kCheckSheetPageRows * (k - 1));
  b.Keep(worksheet_write_string(ws, base + kPageTitleRow, 0, "アンカー個別表", b.style[kTitle]));
  b.Keep(worksheet_write_string(ws, base + kPageTitleRow, 7, "孔番号", b.style[kHead]));
  PutText(b, ws, base + kPageTitleRow, 8, a.m_strHoleNo, kText);
  b.Keep(worksheet_write_string(ws, base + kPagePlaceRow, 0, "段", b.style[kHead]));
  PutNumber(b, ws, base + kPagePlaceRow, 1, double(a.m_nTier), kText);
  b.Keep(worksheet_write_string(ws, base + kPagePlaceRow, 3, "列", b.style[kHead]));
  PutNumber(b, ws, base + kPagePlaceRow, 5, double(a.m_nColumn), kText);
  b.Keep(worksheet_write_string(ws, base + kPageHeadRow, 0, "項目", b.style[kHead]));
  b.Keep(worksheet_write_string(ws, base + kPageHeadRow, 1, "設計値", b.style[kHead]));
  const double lengths[] = {a.m_dExtraLen, a.m_dBodyLen, a.m_dThickness, a.m_dDrillLen,
                            a.m_dAncLen,   a.m_dTotalLen, a.m_dFreeLen};
  for (int i = 0; i < 7; ++i) {
    b.Keep(worksheet_write_string(ws, base + kPageLengthRow + lxw_row_t(i), 0, kPageLengths[i], b.style[kLabel]));
    PutNumber(b, ws, base + kPageLengthRow + lxw_row_t(i), 1, lengths[i], kNumber);
  }
  b.Keep(worksheet_write_string(ws, base + kPageSoilHeadRow, 0, "削孔長の内訳", b.style[kHead]));
  b.Keep(worksheet_write_string(ws, base + kPageSoilHeadRow, 1, "(m)", b.style[kHead]));
  for (int s = 0; s < SOIL_COUNT; ++s) {
    b.Keep(worksheet_write_string(ws, base + kPageSoilRow + lxw_row_t(s), 0, kSoilNames[s], b.style[kLabel]));
    PutNumber(b, ws, base + kPageSoilRow + lxw_row_t(s), 1, a.m_dSoil[s], kNumber);
  }
  lxw_chart* chart = workbook_add_chart(b.book, LXW_CHART_BAR);
  lxw_chart_series* series = chart_add_series(chart, nullptr, nullptr);
  // The chart refers to its data by sheet name, so this must be the name the page sheet was
  // created with. Categories are the soil names in column 0 and values the drilled lengths in
  // column 1, both from this page's own rows.
  chart_series_set_categories(series, kPageSheet, base + kPageSoilRow, 0, base + kPageSoilRow + SOIL_COUNT - 1, 0);
  chart_series_set_values(series, kPageSheet, base + kPageSoilRow, 1, base + kPageSoilRow + SOIL_COUNT - 1, 1);
  chart_series_set_name(series, "削孔長 (m)");
  const std::string title = "グラフ " + std::to_string(k);
  chart_title_set_name(chart, title.c_str());
  chart_legend_set_position(chart, LXW_CHART_LEGEND_NONE);
  b.Keep(worksheet_insert_chart(ws, base + kPageChartRow, 0, chart));
  // The page's last row carries its number, so every page has its 37 rows.
  const std::string folio = std::to_string(k) + " / " + std::to_string(n);
  b.Keep(worksheet_write_string(ws, base + kCheckSheetPageRows - 1, 9, folio.c_str(), b.style[kPlain]));
}

// Sets the column widths even without anchors; page breaks and print area need at least one page.
void SetUpPages(Book& b, int n) {
  lxw_worksheet* ws = b.pages;
  for (int c = 0; c < 10; ++c) b.Keep(worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), kPageWidths[c], nullptr));
  if (n <= 0) return;
  // One printed page per anchor.
  std::vector<lxw_row_t> breaks;
  // A break comes before the first row of each page but the first, and the library reads the list
  // up to a 0: three pages give 37, 74, 0. A single page needs no break.
  for (int k = 1; k < n; ++k) breaks.push_back(lxw_row_t(kCheckSheetPageRows * k));
  breaks.push_back(0);
  if (n > 1) b.Keep(worksheet_set_h_pagebreaks(ws, breaks.data()));
  b.Keep(worksheet_print_area(ws, 0, 0, lxw_row_t(kCheckSheetPageRows * n - 1), 9));
  // One page wide and as many high as needed, so the width is scaled to fit and the height is left
  // to the breaks.
  worksheet_fit_to_pages(ws, 1, 0);
}

// A temporary file of the system's for the workbook being made.
std::string MakeTemp() {
  std::string name = (std::filesystem::temp_directory_path() / "zorek5-checksheet-XXXXXX").string();
  // mkstemp fills in the X characters inside name and creates the file. Only the name is needed,
  // since the library opens the file itself, so the descriptor is closed at once. The caller has
  // to delete the file; an empty name means it could not be made.
  const int fd = ::mkstemp(name.data());
  if (fd < 0) return std::string();
  ::close(fd);
  return name;
}

}  // namespace

// The two tiers may come in either order: 5 and 2 select tiers 2 to 5, both included. The result
// keeps the grid's order and points to the grid's own anchors, leaving out those of kind ANC_NONE
// and those for which IsEmptyEdited holds.
std::vector<const CAnchor*> CheckSheetAnchors(const CAncArray& grid, int firstTier, int lastTier) {
  const int lo = std::min(firstTier, lastTier), hi = std::max(firstTier, lastTier);
  std::vector<const CAnchor*> out;
  for (int i = 0; i < grid.GetSize(); ++i) {
    const CAnchor* a = grid.GetAnc(i);
    if (!a || a->m_nKind == ANC_NONE || grid.IsEmptyEdited(i)) continue;
    if (a->m_nTier < lo || a->m_nTier > hi) continue;
    out.push_back(a);
  }
  return out;
}

CheckSheetWrite WriteCheckSheetBook(const CString& path, const CAncArray& grid,
                                    const std::vector<const CAnchor*>& anchors, int measuredIsDesign,
                                    const std::function<void(int)>& progress, CString* error) {
  // Asked first, so that a file that cannot be replaced is reported before any work is done.
  if (IsWriteProtected(path)) {
    if (error) *error = path + ": 読み取り専用のファイルには上書きできません";
    return CheckSheetWrite::WriteProtected;
  }
  const std::string temp = MakeTemp();
  if (temp.empty()) {
    if (error) *error = "作業用の一時ファイルを作れません";
    return CheckSheetWrite::Failed;
  }
  Book b;
  b.book = workbook_new(temp.c_str());
  if (!b.book) {
    std::remove(temp.c_str());
    if (error) *error = "ワークブックを作れません";
    return CheckSheetWrite::Failed;
  }
  b.list = workbook_add_worksheet(b.book, kListSheet);
  b.pages = workbook_add_worksheet(b.book, kPageSheet);
  MakeStyles(b);
  WriteListHeader(b, grid);
  const int n = int(anchors.size());
  SetUpPages(b, n);
  for (int j = 0; j < n; ++j) {
    WriteListPair(b, grid, *anchors[size_t(j)], j, measuredIsDesign);
    WritePage(b, *anchors[size_t(j)], j + 1, n);
    // Reported after both the pair and the page of the anchor are written, so the count runs from
    // 1 to n. The callback may be empty.
    if (progress) progress(j + 1);
  }
  worksheet_activate(b.list);
  // Writes the file and frees the workbook with its sheets, formats and charts, so after this only
  // the error in b may be used. It is called even when a cell failed, as it also does the freeing.
  const lxw_error closed = workbook_close(b.book);
  if (b.error != LXW_NO_ERROR || closed != LXW_NO_ERROR) {
    std::remove(temp.c_str());
    // An error from a cell goes before the one from closing, being the earlier of the two.
    if (error) *error = CString("ワークブックを書けません: ") + lxw_strerror(b.error != LXW_NO_ERROR ? b.error : closed);
    return CheckSheetWrite::Failed;
  }
  std::string bytes;
  const bool read = ReadWholeFile(CString(temp), bytes, error);
  // The bytes are in memory now or the read has failed; in both cases the temporary file is done
  // with.
  std::remove(temp.c_str());
  // After a failed read the target is not touched, so an incomplete book does not replace an
  // existing file.
  if (!read || !WriteFileReplacing(path, bytes, error)) return CheckSheetWrite::Failed;
  return CheckSheetWrite::Written;
}
