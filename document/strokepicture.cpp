/*
 * Records a stroke list as an enhanced metafile returned in a string. Metafile takes the widened
 * bounds from PictureExtent, derives the frame from them and has DrawStrokes draw into the
 * recording DC before closing it. A missing extent, an oversized frame or a failed Create gives an
 * empty string.
 */
#include "document/strokepicture.h"

#include <algorithm>
#include <cmath>

#include "interfaces/vuxsub2/base/viewinfo.h"
#include "interfaces/vuxsub2/strokes/stroke.h"
#include "interfaces/vuxsub2/strokes/strokelist.h"
#include "interfaces/win/dc.h"
#include "interfaces/win/metafile.h"

namespace strokepicture {

bool PictureExtent(CStrokeList& strokes, CDPoint& lo, CDPoint& hi) {
  bool any = false;
  for (CStroke* s : strokes.Items()) {
    CDPoint a, b;
    if (!s || !s->GetMinMax(a, b)) continue;
    if (!any) {
      lo = a;
      hi = b;
      any = true;
    } else {
      lo = CDPoint(std::min(lo.x, a.x), std::min(lo.y, a.y));
      hi = CDPoint(std::max(hi.x, b.x), std::max(hi.y, b.y));
    }
  }
  if (!any || !std::isfinite(lo.x) || !std::isfinite(lo.y) || !std::isfinite(hi.x) || !std::isfinite(hi.y)) return false;
  // A level line from (0, 0) to (100, 0) gets dx = 5 and dy = 1, so its box becomes (-5, -1)-(105,
  // 1).
  const double dx = std::max((hi.x - lo.x) * 0.05, 1.0), dy = std::max((hi.y - lo.y) * 0.05, 1.0);
  lo = CDPoint(lo.x - dx, lo.y - dy);
  hi = CDPoint(hi.x + dx, hi.y + dy);
  // Widening finite but huge bounds can still overflow to infinity.
  return std::isfinite(lo.x) && std::isfinite(lo.y) && std::isfinite(hi.x) && std::isfinite(hi.y);
}

void DrawStrokes(CDC* dc, CStrokeList& strokes, CLTypeArray* lineTypes) {
  if (!dc) return;
  CViewInfo vi;
  vi.SetLTypeArrays(lineTypes, lineTypes);
  vi.SetDCType(CViewInfo::DC_METAFILE);
  dc->SetBkMode(TRANSPARENT);
  CPen* oldPen = static_cast<CPen*>(dc->SelectStockObject(BLACK_PEN));
  CBrush* oldBrush = static_cast<CBrush*>(dc->SelectStockObject(NULL_BRUSH));
  // The symbol switch is static, so its earlier value is put back after the loop.
  const BOOL symbols = CStroke::IsDrawSymbol();
  CStroke::SetDrawSymbol(FALSE);
  for (CStroke* s : strokes.Items()) {
    if (!s) continue;
    CPen* old = s->SelectPen(dc, DRAW_NORMAL, &vi);
    s->Draw(dc, &vi, DRAW_NORMAL);
    if (old) dc->SelectObject(old);
  }
  CStroke::SetDrawSymbol(symbols);
  dc->SelectObject(oldBrush);
  dc->SelectObject(oldPen);
}

std::string Metafile(CStrokeList& strokes, CLTypeArray* lineTypes) {
  CDPoint lo, hi;
  if (!PictureExtent(strokes, lo, hi)) return {};
  // The frame in 0.01 mm must be a rectangle of 32-bit values.
  constexpr double kLimit = 2.0e9;
  const double v[] = {lo.x * 100.0, lo.y * 100.0, hi.x * 100.0, hi.y * 100.0};
  // The negated less-than also rejects NaN; below 2e9 the casts to LONG cannot overflow.
  for (double x : v)
    if (!(std::abs(x) < kLimit)) return {};
  // Negating y turns lo.y = 10 into top -1000 and hi.y = 20 into bottom -2000, so top exceeds
  // bottom here.
  const CRect frame(LONG(std::trunc(v[0])), LONG(-std::trunc(v[1])), LONG(std::trunc(v[2])), LONG(-std::trunc(v[3])));
  CMetaFileDC meta;
  if (!meta.Create(frame, kDescription)) return {};
  DrawStrokes(meta.GetDC(), strokes, lineTypes);
  return meta.Close();
}

}  // namespace strokepicture
