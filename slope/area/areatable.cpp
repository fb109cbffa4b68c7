// The area table of a slope block (one page at a time) and the two stroke
// makers that the table and the development drawing share.
#include <algorithm>

#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/text.h"
#include "interfaces/win/cp932.h"
#include "interfaces/win/numtext.h"
#include "slope/area/areatext.h"
#include "slope/area/com100.h"
#include "slope/area/triblock.h"

// The stroke is not in any list yet, so the caller must append it or delete it.
CLine* MakeLineStroke(const CDPoint& p0, const CDPoint& p1, int lineType, int layer) {
  auto* line = new CLine(CDPoint(p0.x, p0.y), CDPoint(p1.x, p1.y));
  line->SetProperty(PROP_LTYPE, lineType);
  line->SetProperty(PROP_LAYER, layer);
  return line;
}

CText* AddTextStroke(CStrokeList* list, const CString& text, const CDPoint& position, double width, double height,
                     int basePoint, int lineType, int layer) {
  // The font is read at the time of the call, so the engine's face and character set must be set
  // before the text is made.
  const CAreaEngine& e = AreaEngine();
  auto* t = new CText(text, CDPoint(position.x, position.y), height, width, 0.0, 0.0, basePoint);
  t->SetProperty(PROP_LTYPE, lineType);
  t->SetProperty(PROP_LAYER, layer);
  t->SetFontName(e.m_FontName);
  t->SetCharSet(e.m_CharSet);
  // Without a list nobody else owns the text, and the caller must delete the returned pointer.
  if (list) list->AddTail(t);
  return t;
}

namespace {

// Negative counts give an empty string, which lets callers pass a pad to one value and its
// negative to the other: at most one of them is widened.
CString Spaces(int n) { return n > 0 ? CString(std::string(size_t(n), ' ')) : CString(); }

// The rows of one table: block `start` and the later blocks joined to it.
// Calls f(block, figure index) for rows [first, first + count).
template <typename F>
void ForEachTableRow(const CBlockArray& site, int start, int first, int count, F f) {
  // Table rows in the blocks already passed. With blocks of 4 and 5 figures, first = 6 and count =
  // 2, the first block is skipped (row = 4) and the second is entered at figure 2, giving figures
  // 2 and 3.
  int row = 0;
  for (int j = start; j < site.GetSize() && count > 0; ++j) {
    const CTriangleBlock* b = site.GetBlock(j);
    // A joined block carries the index of its starting block in m_Group; the starting block itself
    // counts whatever its own m_Group says.
    if (j != start && b->m_Group != start) continue;
    const int n = b->GetSize();
    if (row + n <= first) {
      row += n;
      continue;
    }
    // Once the first wanted row is passed, first - row is negative and max() starts later blocks
    // at figure 0.
    for (int i = std::max(0, first - row); i < n && count > 0; ++i, --count) f(*b, i);
    row += n;
  }
}

}  // namespace

// Draws one page and returns 1, or returns 0 when there is no such page. Each call adds its sums
// to the engine's running totals, so pages must be drawn once each, in order from 0, after the
// totals were zeroed. Y falls from 0 at the top border, one cell height H per row.
int CBlockArray::MakeAreaTable(CStrokeList* list, int rowsPerPage, int page) const {
  CAreaEngine& e = AreaEngine();
  // 1. Settings of the page.
  e.CopyRounding(*this);
  // Must be set before the rows are made, because GetText reads it when it works out an area from
  // three sides.
  e.m_NoHalfPerimeter = m_CellTytle >= 5 ? 1 : 0;
  e.m_FontName = m_Font;
  e.m_CharSet = m_CharSet;
  static const char* const kFourthTitles[] = {"(A+B+C)/2", "ｄ", "Ｄ", "ｑ", "Ｑ"};
  const CString fourth = m_CellTytle >= 0 && m_CellTytle < 5 ? CString(kFourthTitles[m_CellTytle]) : CString();

  // 2. The page and its rows.
  const CTriangleBlock* head = GetCurBlock();
  if (!list || !head || rowsPerPage <= 0 || page < 0) return 0;
  const int total = CountTableRows(m_CurBlock);
  // The product is formed in 64 bits since page * rowsPerPage may exceed an int; past the next
  // test it is below `total` and fits again.
  const long long firstRow = static_cast<long long>(page) * rowsPerPage;
  if (total <= firstRow) return 0;
  // With 25 rows and 10 per page, page 2 starts at row 20, is the last and holds 5 rows; page 3
  // would start at 30 and returns 0 above. Exactly 20 rows end on page 1, with no empty page after
  // it.
  const bool last = total <= firstRow + rowsPerPage;
  const int rows = last ? int(total - firstRow) : rowsPerPage;

  const CCom100Settings& s = CCom100::Settings();
  const double H = m_CellH, W = m_CellW, tw = m_StrW, th = m_StrH;
  const int m = m_CellTytle == 5 ? 5 : 6;
  // Pages stand side by side. Six columns with a step of 6.5 cells leave half a cell between
  // tables; five columns with 7.5 leave two and a half.
  const double X0 = page * W * (m == 5 ? 7.5 : 6.5);
  const int outer = m_LType[2], inner = m_LType[3], textLT = m_LType[4], kakkoLT = m_LType[5];
  auto line = [&](double x0, double y0, double x1, double y1, int lt) {
    list->AddTail(MakeLineStroke(CDPoint(x0, y0), CDPoint(x1, y1), lt, s.defLayerNum5));
  };
  auto text = [&](const CString& str, double x, double y, double w, int base, int lt, int layer) {
    AddTextStroke(list, str, CDPoint(x, y), w, th, base, lt, layer);
  };

  // 3. Top border.
  line(X0, 0.0, X0 + m * W, 0.0, outer);
  // 4. Column titles.
  {
    std::vector<CString> titles = {"ＮＯ．", "Ａ(m)", "Ｂ(m)", "Ｃ(m)"};
    if (m == 6) titles.push_back(fourth);
    titles.push_back("面積(㎡)");
    const double y = 0.3 - H;
    for (size_t j = 0; j < titles.size(); ++j) {
      double w = tw;
      if (m == 6 && j == 4) {
        const int n = Cp932Length(fourth);
        if (n > 0 && n * tw / 2.0 > W) w = W / (2.0 * n);
      }
      text(titles[j], X0 + W / 2.0 + double(j) * W, y, w, 14, textLT, s.defLayerNum6);
    }
  }
  // 5. Line under the titles.
  line(X0, -H, X0 + m * W, -H, outer);
  // 6. The block's name over the first page.
  if (page == 0 && m_HyouTytleOn)
    AddTextStroke(list, head->m_Name, CDPoint(X0, 0.6), 5.0, 5.0, 8, textLT, s.defLayerNum4);

  // 7. Rows.
  const bool kakkoOn = m_KakkoOn2 == 1;
  const bool paren = m_KakkoDisp2 == 1;
  // Difference in display digits, evened out with trailing spaces. With 3 digits for plain sides
  // and 2 for bracketed ones it is -1: the plain text gets no space and the bracketed text gets
  // one.
  const int sidePad = e.m_Keta1[kKindKakkoSide] - e.m_Keta1[kKindSide];
  const int areaPad = e.m_Keta1[kKindKakkoArea] - e.m_Keta1[kKindArea];
  // Both sums add areas as printed, since GetValue reads the number back from the text; the total
  // therefore agrees with the visible rows.
  double pageSum = 0.0, pageKakkoSum = 0.0;
  int k = 0;
  ForEachTableRow(*this, m_CurBlock, int(firstRow), rows, [&](const CTriangleBlock& b, int i) {
    ++k;
    const CTriangle* t = b.GetTriangle(i);
    const double y = -(k + 1) * H + 0.3;
    // a. Number.
    text(b.GetNumberText(b.m_Head + i), X0 + W / 2.0, y, tw, 14, textLT, s.defLayerNum6);
    // b. Plain values.
    double x = X0 + 2.0 * W - 0.6;
    for (int col = 0; col <= 4; ++col) {
      // Skips without moving x, so that the area takes the fourth value's place, ending at 5 W -
      // 0.6 instead of 6 W - 0.6.
      if (col == 3 && m == 5) continue;
      CString v = t->GetText(col, 0);
      // Stands in for the closing parenthesis of the bracketed value.
      if (kakkoOn && paren) v += " ";
      if (kakkoOn) v += Spaces(col <= 3 ? sidePad : areaPad);
      // With m_KakkoDisp3 at 1 the plain value is raised by one text height, with 0 the bracketed
      // one is, so the two never share a line.
      text(v, x, m_KakkoDisp3 == 1 ? y + th : y, tw, 10, textLT, s.defLayerNum6);
      x += W;
    }
    // c. Sum of the rounded areas.
    pageSum += t->GetValue(4, 0);
    // d. Bracketed values.
    if (kakkoOn && t->KakkoA >= 0.0 && t->KakkoB >= 0.0 && t->KakkoC >= 0.0) {
      x = X0 + 2.0 * W - 0.6;
      for (int col = 0; col <= 4; ++col) {
        if (col == 3 && m == 5) continue;
        // A figure with SD 1 has no half perimeter; x still moves on, unlike in the skip above,
        // because the column exists and only this cell stays empty.
        if (!(col == 3 && t->SD == 1)) {
          CString v = t->GetText(col, 1);
          if (paren) v = CString("(") + v + ")";
          v += Spaces(col <= 3 ? -sidePad : -areaPad);
          text(v, x, m_KakkoDisp3 == 0 ? y + th : y, tw, 10, kakkoLT, s.defLayerNum7);
        }
        x += W;
      }
      pageKakkoSum += t->GetValue(4, 1);
    }
    // e. Row line.
    line(X0, -(k + 1) * H - 0.3, X0 + m * W, -(k + 1) * H - 0.3, inner);
  });

  // 8. A page that goes on ends at its last row line's place without it.
  if (!last) {
    // Relies on the row line being the last stroke that a row appends. Anything added after it in
    // the callback would be deleted here instead.
    if (list->GetCount() > 0) delete list->RemoveAt(list->GetCount() - 1);
  }
  // 9. Totals.
  e.m_TotalArea += pageSum;
  e.m_TotalKakkoArea += pageKakkoSum;
  // 10. Total row on the last page.
  if (last) {
    const double y = -(k + 2) * H + 0.3;
    text("合計", X0 + W / 2.0, y, tw, 14, textLT, s.defLayerNum6);
    CString v = e.Format(e.m_TotalArea, kKindArea);
    if (kakkoOn) {
      v += Spaces(areaPad);
      if (paren) v += " ";
    }
    text(v, X0 + m * W - 0.6, m_KakkoDisp3 == 1 ? y + th : y, tw, 10, textLT, s.defLayerNum6);
    // The bracketed grand total counts every page, not this page alone.
    if (kakkoOn && e.m_TotalKakkoArea > 0.0) {
      CString kv = e.Format(e.m_TotalKakkoArea, kKindKakkoArea);
      if (paren) kv = CString("(") + kv + ")";
      kv += Spaces(-areaPad);
      text(kv, X0 + m * W - 0.6, m_KakkoDisp3 == 0 ? y + th : y, tw, 10, kakkoLT, s.defLayerNum7);
    }
  }
  // 11. Bottom border.
  const double yb = last ? -(k + 2) * H : -(k + 1) * H - 0.3;
  // With H = 10 and 5 rows, the last page ends at -70, below title, rows and total; a page that
  // goes on ends at -60.3, where its removed row line was.
  line(X0 + m * W, yb, X0, yb, outer);
  // 12. Verticals.
  for (int j = 0; j <= m; ++j) {
    const double x = X0 + j * W;
    // Drawn last because the length depends on yb, which is known only after the rows.
    line(x, yb, x, 0.0, j == 0 || j == m ? outer : inner);
  }
  return 1;
}

// Zeroes the running totals, then draws pages until one reports that it does not exist. Without a
// current block, or with m_MaxRow at 0 or less, the first call already returns 0 and the list
// comes back empty, not null.
CMyObList* CBlockArray::MakeAreaTables() const {
  CAreaEngine& e = AreaEngine();
  e.m_TotalArea = 0.0;
  e.m_TotalKakkoArea = 0.0;
  auto* list = new CMyObList;
  for (int p = 0; MakeAreaTable(list, m_MaxRow, p); ++p) {
  }
  list->SetMinMax();
  return list;
}
