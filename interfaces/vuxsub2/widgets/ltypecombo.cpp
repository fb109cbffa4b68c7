/*
 * Fills a picker with the line types of a table and paints each item as a line sample followed by
 * its text. SetItems keeps the table pointer, which DrawItem later uses to look up the sample.
 * Items and line types stay one apart throughout, in filling, selection and drawing.
 */
#include "interfaces/vuxsub2/widgets/ltypecombo.h"

#include <algorithm>

#include "interfaces/vuxsub2/base/linetype.h"
#include "interfaces/win/dc.h"

const char* const kLayerLineTypeText = "レイヤ基本線種";

void CLTypeItems::SetItems(const CLTypeArray* table) {
  m_pTable = table;
  ResetContent();
  AddString(kLayerLineTypeText);
  const int n = table ? table->GetSize() : 0;
  for (int i = 0; i < n; ++i) {
    const CLineType2* lt = table->GetLtype(i);
    CString name = lt ? lt->GetName() : CString();
    // A missing or nameless entry still gets an item, its number counted from 1, so that the
    // following items keep their index.
    if (name.IsEmpty()) name = CString::Formatted("%d", i + 1);
    AddString(name);
  }
  SetCurSel(-1);
  Invalidate();
}

int CLTypeItems::GetLineType() const {
  const int sel = GetCurSel();
  return sel < 0 ? -2 : sel - 1;
}

// The -2 that GetLineType returns for no selection becomes -1 here and clears the selection again.
void CLTypeItems::SetLineType(int lineType) { SetCurSel(lineType + 1 >= 0 ? lineType + 1 : -1); }

void CLTypeItems::DrawSample(CDC& dc, const CRect& rect, const CLTypeArray* table, int lineType) {
  const CLineType2* lt = table ? table->GetLtype(lineType) : nullptr;
  if (!lt || rect.right - rect.left < 4) return;
  // Widths beyond 4 are drawn as 4 so that the sample stays inside its row.
  CPen pen(lt->GetPenStyle(), std::clamp(lt->GetWidth(), 1, 4), lt->GetColor());
  CPen* old = dc.SelectObject(&pen);
  const int y = (rect.top + rect.bottom) / 2;
  dc.MoveTo(rect.left + 2, y);
  dc.LineTo(rect.right - 2, y);
  dc.SelectObject(old);
}

void CLTypeItems::DrawItem(CDC& dc, const CRect& rect, int item, UINT state) {
  const COLORREF text = FillItem(dc, rect, state);
  if (item < 0) return;
  const int width = rect.right - rect.left;
  // The sample takes at most half the row: a width of 100 gives 50, a width of 200 gives 60. The
  // layer item has none.
  const int sample = item == 0 ? 0 : std::min(60, width / 2);
  if (sample > 0) DrawSample(dc, CRect(rect.left + 2, rect.top, rect.left + 2 + sample, rect.bottom), m_pTable, item - 1);
  DrawItemText(dc, CRect(rect.left + sample + 6, rect.top, rect.right, rect.bottom), GetText(item), text);
}
