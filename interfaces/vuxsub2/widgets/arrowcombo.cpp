/*
 * Draws the rows of two pick lists, each row a small sample picture followed by a text. A row is
 * first filled, which also yields the colour for sample and text; then the width of the sample is
 * worked out and the static sample function draws into it. Both sample functions leave the marks
 * to DrawMark, which takes the outlines from CMarkPoint and turns them into pixels. The item
 * number serves as table index and as mark type or shape alike, so the order of the text tables
 * must not change on its own.
 */
#include "interfaces/vuxsub2/widgets/arrowcombo.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "interfaces/vuxsub2/strokes/pointmark.h"
#include "interfaces/win/dc.h"

namespace {

// A mark of `type` pointing along `direction` with its point at `tip`
// (pixels; y down), drawn `length` pixels long.
void DrawMark(CDC& dc, CPoint tip, double direction, int type, double length, COLORREF color) {
  // The mark is laid out in millimetres with y up, one millimetre a pixel.
  CMarkPoint mark(CDPoint(0, 0), direction, type);
  mark.SetLength(std::abs(type) == 3 || std::abs(type) == 4 ? length / 2 : length);
  std::vector<std::vector<CDPoint>> locus;
  mark.GetLocus(locus);
  const int t = std::abs(type);
  // Only these types go out as polygons, which the brush fills; the others are open polylines and
  // leave the brush unused.
  const bool filled = t == 2 || t == 4 || t == 6;
  CBrush brush(color);
  CBrush* oldBrush = dc.SelectObject(&brush);
  for (const std::vector<CDPoint>& q : locus) {
    std::vector<CPoint> v;
    // Outline points are offsets from the tip with y up, so y is subtracted: an offset of (-6, 2)
    // from tip (40, 10) lands on (34, 8).
    for (const CDPoint& p : q) v.push_back(CPoint(tip.x + int(std::lround(p.x)), tip.y - int(std::lround(p.y))));
    if (v.size() < 2) continue;
    if (filled) dc.Polygon(v.data(), int(v.size()));
    else dc.Polyline(v.data(), int(v.size()));
  }
  // The brush is a local object and must be out of the DC before it is destroyed.
  dc.SelectObject(oldBrush);
}

constexpr double kPi = 3.141592654;

}  // namespace

const char* const CArrowComboBox::kTypeText[kTypeCount] = {"なし", "矢印", "塗り矢印", "丸", "黒丸", "斜線", "点"};

void CArrowComboBox::SetComboItems() {
  ResetContent();
  for (const char* text : kTypeText) AddString(text);
  SetCurSel(-1);
  Invalidate();
}

void CArrowComboBox::DrawMarkSample(CDC& dc, const CRect& rect, int type, COLORREF color) {
  const int h = rect.bottom - rect.top;
  if (rect.right - rect.left < 8 || h < 4) return;
  CPen pen(PS_SOLID, 1, color);
  CPen* old = dc.SelectObject(&pen);
  const int y = (rect.top + rect.bottom) / 2;
  const int right = rect.right - 4;
  dc.MoveTo(rect.left + 2, y);
  dc.LineTo(right, y);
  DrawMark(dc, CPoint(right, y), 0.0, type, std::max(3.0, h * 0.6), color);
  dc.SelectObject(old);
}

void CArrowComboBox::DrawItem(CDC& dc, const CRect& rect, int item, UINT state) {
  const COLORREF color = FillItem(dc, rect, state);
  if (item < 0 || item >= kTypeCount) return;
  // The texts keep their whole width; the sample takes what is left (at
  // most 50 pixels), the same for every item so that the texts line up.
  int widest = 0;
  for (const char* text : kTypeText) widest = std::max(widest, int(dc.GetTextExtent(text).cx));
  // With 48 pixels for the widest text, a row of 90 gives a sample of 30 and a row of 120 is held
  // at 50. A row of 50 would give -10, becomes 0, and DrawMarkSample then draws nothing.
  const int sample = std::clamp(rect.right - rect.left - widest - 12, 0, 50);
  DrawMarkSample(dc, CRect(rect.left + 2, rect.top + 2, rect.left + 2 + sample, rect.bottom - 2), item, color);
  DrawItemText(dc, CRect(rect.left + sample + 8, rect.top, rect.right, rect.bottom), kTypeText[item], color);
}

const char* const CSizeTypeComboBox::kShapeText[kShapeCount] = {"標準", "延長"};

void CSizeTypeComboBox::SetComboItems() {
  ResetContent();
  for (const char* text : kShapeText) AddString(text);
  SetCurSel(-1);
  Invalidate();
}

void CSizeTypeComboBox::DrawShapeSample(CDC& dc, const CRect& rect, int shape, COLORREF color) {
  const int w = rect.right - rect.left, h = rect.bottom - rect.top;
  if (w < 16 || h < 4) return;
  CPen pen(PS_SOLID, 1, color);
  CPen* old = dc.SelectObject(&pen);
  const int y = (rect.top + rect.bottom) / 2;
  // For shape 1 the extension lines move inwards to make room: at a width of 60 they stand 12
  // pixels from either edge and the dimension line runs 10 beyond each.
  const int ext = shape == 1 ? std::max(3, w / 6) : 0;
  const int a = rect.left + 2 + ext, b = rect.right - 2 - ext;
  // The extension lines, the dimension line (beyond them for shape 1) and its two arrows.
  dc.MoveTo(a, rect.top);
  dc.LineTo(a, rect.bottom);
  dc.MoveTo(b, rect.top);
  dc.LineTo(b, rect.bottom);
  dc.MoveTo(a - ext, y);
  dc.LineTo(b + ext, y);
  const double len = std::max(3.0, h * 0.5);
  // The arrows point outwards, left at a and right at b, with their tips on the extension lines.
  DrawMark(dc, CPoint(a, y), kPi, 2, len, color);
  DrawMark(dc, CPoint(b, y), 0.0, 2, len, color);
  dc.SelectObject(old);
}

void CSizeTypeComboBox::DrawItem(CDC& dc, const CRect& rect, int item, UINT state) {
  const COLORREF color = FillItem(dc, rect, state);
  if (item < 0 || item >= kShapeCount) return;
  const int sample = std::min(60, (rect.right - rect.left) / 2);
  DrawShapeSample(dc, CRect(rect.left + 2, rect.top + 2, rect.left + 2 + sample, rect.bottom - 2), item, color);
  DrawItemText(dc, CRect(rect.left + sample + 8, rect.top, rect.right, rect.bottom), kShapeText[item], color);
}
