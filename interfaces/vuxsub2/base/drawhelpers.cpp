/*
 * Sets a device context's raster operation and draws lines, rectangles, arcs and point marks given
 * in paper coordinates. The shape functions convert paper points to view pixels through the
 * CViewInfo and then pass whole-pixel points to the context, so curve smoothness and mark sizes
 * are settled in pixels. Nothing is stored here: the pen is the one the caller selected, and a
 * mode set by XORmode stays until another is set. Without a context nothing is drawn.
 */
#include "interfaces/vuxsub2/base/drawhelpers.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "interfaces/vuxsub2/base/viewinfo.h"
#include "interfaces/win/dc.h"

void XORmode(CDC* pDC) {
  if (pDC) pDC->SetROP2(R2_XORPEN);
}

void PSETmode(CDC* pDC) {
  if (pDC) pDC->SetROP2(R2_COPYPEN);
}

void MyLine(CDC* pDC, const CViewInfo* pView, const CDPoint& a, const CDPoint& b) {
  if (!pDC || !pView) return;
  const CPoint pts[2] = {pView->PapToView(a), pView->PapToView(b)};
  pDC->Polyline(pts, 2);
}

void MyLine(CDC* pDC, const CViewInfo* pView, const CVect& v) { MyLine(pDC, pView, v.start, v.end); }

void MyRect(CDC* pDC, const CViewInfo* pView, const CDPoint& a, const CDPoint& b) {
  if (!pDC || !pView) return;
  const CPoint p0 = pView->PapToView(a);
  const CPoint p1 = pView->PapToView(b);
  // The first corner is repeated to close the outline; a and b may be any two opposite corners.
  const CPoint pts[5] = {p0, CPoint(p1.x, p0.y), p1, CPoint(p0.x, p1.y), p0};
  pDC->Polyline(pts, 5);
}

void MyArc(CDC* pDC, const CViewInfo* pView, const CDPoint& centre, double radius, double start, double end) {
  if (!pDC || !pView || !std::isfinite(radius) || radius <= 0.0 || !std::isfinite(start) || !std::isfinite(end))
    return;
  constexpr double kTwoPi = 6.283185307179586;
  double sweep = end - start;
  if (sweep == 0.0 || std::fabs(sweep) >= kTwoPi) sweep = kTwoPi;
  else {
    // Brings the sweep into (0, 2 pi], so the arc runs counter-clockwise from start: 6 to 1 gives
    // -5, then about 1.28.
    sweep = std::fmod(sweep, kTwoPi);
    if (sweep <= 0.0) sweep += kTwoPi;
  }
  // Segment count: chord error of about a quarter pixel, 8..2048 segments.
  const double rpx = pView->PapToViewLength(radius);
  int n = 8;
  if (rpx > 0.5) {
    // A chord over the angle step strays from the arc by r(1 - cos(step / 2)), solved here for
    // 0.25. A radius of 100 pixels gives a step of about 0.141 and 45 segments for a full circle.
    const double step = 2.0 * std::acos(std::max(-1.0, 1.0 - 0.25 / rpx));
    if (step > 0.0) n = int(std::ceil(sweep / step));
  }
  n = std::clamp(n, 8, 2048);
  std::vector<CPoint> pts;
  pts.reserve(size_t(n) + 1);
  for (int i = 0; i <= n; ++i) {
    const double a = start + sweep * i / n;
    const CPoint p = pView->PapToView(centre.x + radius * std::cos(a), centre.y + radius * std::sin(a));
    // Points falling on the same pixel are dropped, but the last is kept, so even a tiny arc has
    // two points to draw.
    if (pts.empty() || !(pts.back() == p) || i == n) pts.push_back(p);
  }
  if (pts.size() >= 2) pDC->Polyline(pts.data(), int(pts.size()));
}

void Symbol(CDC* pDC, const CViewInfo* pView, const CDPoint& p, int kind) {
  if (!pDC || !pView) return;
  const CPoint c = pView->PapToView(p);
  auto seg = [pDC](int x0, int y0, int x1, int y1) {
    const CPoint pts[2] = {CPoint(x0, y0), CPoint(x1, y1)};
    pDC->Polyline(pts, 2);
  };
  switch (kind) {
    case 1: {
      const CPoint pts[5] = {CPoint(c.x - 3, c.y - 3), CPoint(c.x + 3, c.y - 3), CPoint(c.x + 3, c.y + 3),
                             CPoint(c.x - 3, c.y + 3), CPoint(c.x - 3, c.y - 3)};
      pDC->Polyline(pts, 5);
      break;
    }
    case 2:
      // Windows leaves a line's end pixel undrawn, so ending at +7 makes the stroke reach +6, even
      // with the -6 side.
      seg(c.x - 6, c.y - 6, c.x + 7, c.y + 7);
      seg(c.x + 6, c.y - 6, c.x - 7, c.y + 7);
      break;
    case 3:
      pDC->Ellipse(c.x - 6, c.y - 6, c.x + 7, c.y + 7);
      seg(c.x - 10, c.y, c.x + 11, c.y);
      seg(c.x, c.y - 10, c.x, c.y + 11);
      break;
    default:
      seg(c.x - 4, c.y, c.x + 5, c.y);
      seg(c.x, c.y - 4, c.x, c.y + 5);
      break;
  }
}
