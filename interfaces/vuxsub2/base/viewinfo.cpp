/*
 * Converts points between paper, device and real coordinates, and chooses the centre and zoom of a
 * view. On the screen the mapping rests on the client size, centre and zoom; the printer and
 * metafile mappings ignore these and use fixed units. The fitting methods reduce their input to
 * one paper rectangle and pass it to FitRect, which needs the client size set beforehand to work
 * out a zoom. Scroll positions are not stored but worked out from the centre, so zooming and
 * fitting move them too.
 */
#include "interfaces/vuxsub2/base/viewinfo.h"

#include <algorithm>
#include <cmath>

#include "interfaces/vuxsub2/base/paper.h"

namespace {
// Part of the client area that a fitted rectangle fills.
constexpr double kFitMargin = 0.95;

bool Finite(double v) { return std::isfinite(v); }

int RoundToInt(double v) {
  // Both limits fit a 32-bit int, so points far off the device are pinned there instead of
  // overflowing the conversion.
  if (!(v > -2.0e9)) return -2000000000;  // also NaN
  if (v > 2.0e9) return 2000000000;
  return int(std::lround(v));
}
}  // namespace

CViewInfo::CViewInfo() = default;

void CViewInfo::SetClientSize(int cx, int cy) { m_client = CSize(std::max(cx, 0), std::max(cy, 0)); }

void CViewInfo::SetZoomFactor(double f) {
  // The zoom must stay above zero, because ViewToPap and GetScrollRanges divide by it.
  if (!Finite(f) || f <= 0.0) return;
  m_dZoom = std::clamp(f, MIN_ZOOM, MAX_ZOOM);
}

double CViewInfo::GetDeviceFactor() const {
  switch (m_nDCType) {
    case DC_PRINTER: return 10.0 * m_dPrintScale;
    case DC_METAFILE: return 10.0;
    default: return m_dZoom;
  }
}

void CViewInfo::GetPaperRect(CDPoint& minPt, CDPoint& maxPt) const {
  if (m_pPaper) {
    minPt = CDPoint(m_pPaper->GetX(), m_pPaper->GetY());
    maxPt = CDPoint(m_pPaper->GetX() + m_pPaper->GetWidth(), m_pPaper->GetY() + m_pPaper->GetHeight());
  } else {
    minPt = CDPoint(0.0, 0.0);
    maxPt = CDPoint(CPaperSpec::DEFAULT_WIDTH, CPaperSpec::DEFAULT_HEIGHT);
  }
}

void CViewInfo::SetScale(double s) {
  if (!Finite(s)) return;
  // A floor of 1 also keeps the division by the scale in RealToPap defined.
  m_dScale = s < 1.0 ? 1.0 : s;
}

void CViewInfo::SetPrintScale(double s) {
  if (!Finite(s) || s <= 0.0) return;
  m_dPrintScale = s;
}

void CViewInfo::PapToViewD(const CDPoint& p, double& x, double& y) const {
  switch (m_nDCType) {
    case DC_PRINTER: {
      CDPoint lo, hi;
      GetPaperRect(lo, hi);
      const double f = GetDeviceFactor();
      // For a sheet of 841 x 594 at (0, 0) and print scale 0.5 the factor is 5, so the corner
      // (841, 594) lands at (2102.5, 1485).
      x = (p.x - (lo.x + hi.x) / 2.0) * f;
      y = (p.y - (lo.y + hi.y) / 2.0) * f;
      return;
    }
    case DC_METAFILE:
      x = p.x * 10.0;
      y = p.y * 10.0;
      return;
    default:
      // With a client of 800 x 600, centre (100, 50) and zoom 2, paper point (110, 60) gives (420,
      // 280). The y term is subtracted because client y runs downward.
      x = m_client.cx / 2.0 + (p.x - m_center.x) * m_dZoom;
      y = m_client.cy / 2.0 - (p.y - m_center.y) * m_dZoom;
      return;
  }
}

CPoint CViewInfo::PapToView(double x, double y) const {
  double dx = 0.0, dy = 0.0;
  PapToViewD(CDPoint(x, y), dx, dy);
  return CPoint(RoundToInt(dx), RoundToInt(dy));
}

CDPoint CViewInfo::ViewToPap(double x, double y) const {
  switch (m_nDCType) {
    case DC_PRINTER: {
      CDPoint lo, hi;
      GetPaperRect(lo, hi);
      const double f = GetDeviceFactor();
      return CDPoint(x / f + (lo.x + hi.x) / 2.0, y / f + (lo.y + hi.y) / 2.0);
    }
    case DC_METAFILE:
      return CDPoint(x / 10.0, y / 10.0);
    default:
      // Exact inverse of the screen case in PapToViewD; the two must change together, or picked
      // points drift from drawn ones.
      return CDPoint(m_center.x + (x - m_client.cx / 2.0) / m_dZoom, m_center.y - (y - m_client.cy / 2.0) / m_dZoom);
  }
}

CDPoint CViewInfo::PapToReal(const CDPoint& p) const {
  const CDPoint op = m_pOriginPoint ? *m_pOriginPoint : CDPoint();
  const CDPoint ov = m_pOriginValue ? *m_pOriginValue : CDPoint();
  // At scale 100, a point 50 mm right of the origin point is 50 * 100 / 1000 = 5 above the origin
  // value in x. The point's flag is carried over.
  return CDPoint(ov.x + (p.x - op.x) * m_dScale / 1000.0, ov.y + (p.y - op.y) * m_dScale / 1000.0, p.flag);
}

CDPoint CViewInfo::RealToPap(double x, double y) const {
  const CDPoint op = m_pOriginPoint ? *m_pOriginPoint : CDPoint();
  const CDPoint ov = m_pOriginValue ? *m_pOriginValue : CDPoint();
  return CDPoint(op.x + (x - ov.x) * 1000.0 / m_dScale, op.y + (y - ov.y) * 1000.0 / m_dScale);
}

void CViewInfo::GetVisibleArea(CDPoint& minPt, CDPoint& maxPt) const {
  // On the screen the bottom-left client corner is the paper minimum; the min and max below also
  // order the corners where device y runs upward.
  const CDPoint a = ViewToPap(0.0, double(m_client.cy));
  const CDPoint b = ViewToPap(double(m_client.cx), 0.0);
  minPt = CDPoint(std::min(a.x, b.x), std::min(a.y, b.y));
  maxPt = CDPoint(std::max(a.x, b.x), std::max(a.y, b.y));
}

CVect CViewInfo::GetVisibleVect() const {
  CDPoint lo, hi;
  GetVisibleArea(lo, hi);
  return CVect(lo, hi);
}

void CViewInfo::Zoom(double factor, const CPoint& fixed) {
  if (!Finite(factor) || factor <= 0.0) return;
  // Must be read before the zoom changes, since the conversion uses the current zoom.
  const CDPoint p = ViewToPap(fixed);
  const double old = m_dZoom;
  SetZoomFactor(m_dZoom * factor);
  // At a zoom limit the factor has no effect, so the centre stays where it is.
  if (m_dZoom == old) return;
  // Keep p under the client point `fixed`.
  m_center.x = p.x - (fixed.x - m_client.cx / 2.0) / m_dZoom;
  m_center.y = p.y + (fixed.y - m_client.cy / 2.0) / m_dZoom;
}

void CViewInfo::Zoom(double factor) {
  if (!Finite(factor) || factor <= 0.0) return;
  SetZoomFactor(m_dZoom * factor);
}

void CViewInfo::FitRect(const CDPoint& a, const CDPoint& b) {
  if (!Finite(a.x) || !Finite(a.y) || !Finite(b.x) || !Finite(b.y)) return;
  const double w = std::fabs(b.x - a.x);
  const double h = std::fabs(b.y - a.y);
  // Set before the client size is checked, so a view with no size yet still gets its centre and
  // keeps its old zoom.
  m_center = CDPoint((a.x + b.x) / 2.0, (a.y + b.y) / 2.0);
  if (m_client.cx <= 0 || m_client.cy <= 0) return;
  double f = 0.0;
  if (w > 0.0 && h > 0.0) f = std::min(m_client.cx / w, m_client.cy / h);
  else if (w > 0.0) f = m_client.cx / w;
  else if (h > 0.0) f = m_client.cy / h;
  else return;  // a point: centre only
  // A sheet of 841 x 594 in a client of 800 x 600 takes the smaller ratio, 800 / 841 = 0.951, and
  // ends at about 0.904.
  SetZoomFactor(f * kFitMargin);
}

void CViewInfo::InitZoom(const CSize& client) {
  SetClientSize(client);
  CDPoint lo, hi;
  GetPaperRect(lo, hi);
  FitRect(lo, hi);
}

void CViewInfo::InitZoomAllField(const CSize& client, const CUserFieldArray* sheets) {
  SetClientSize(client);
  if (!sheets || sheets->GetSize() == 0) {
    CDPoint lo, hi;
    GetPaperRect(lo, hi);
    FitRect(lo, hi);
    return;
  }
  // The bounds start inside out, so the first sheet replaces all four.
  double x0 = 9e300, y0 = 9e300, x1 = -9e300, y1 = -9e300;
  for (int i = 0; i < sheets->GetSize(); ++i) {
    const CPaperSpec* s = sheets->GetAt(i);
    x0 = std::min(x0, s->GetX());
    y0 = std::min(y0, s->GetY());
    x1 = std::max(x1, s->GetX() + s->GetWidth());
    y1 = std::max(y1, s->GetY() + s->GetHeight());
  }
  FitRect(CDPoint(x0, y0), CDPoint(x1, y1));
}

void CViewInfo::ZoomModelArea(const CVect& area) {
  const CDPoint& a = area.start;
  const CDPoint& b = area.end;
  // An empty extent (no strokes) is a box whose start exceeds its end.
  if (a.x > b.x || a.y > b.y) return;
  FitRect(a, b);
}

void CViewInfo::GetScrollArea(CDPoint& minPt, CDPoint& maxPt) const {
  CDPoint lo, hi;
  GetPaperRect(lo, hi);
  // At least 1 mm, so the scroll methods never divide by a zero extent. A sheet from 0 to 841
  // gives an area from -841 to 1682.
  const double w = std::max(hi.x - lo.x, 1.0);
  const double h = std::max(hi.y - lo.y, 1.0);
  minPt = CDPoint(lo.x - w, lo.y - h);
  maxPt = CDPoint(hi.x + w, hi.y + h);
}

CDPoint CViewInfo::GetScrollRanges() const {
  return CDPoint(m_client.cx / m_dZoom, m_client.cy / m_dZoom);
}

CPoint CViewInfo::GetScrollPosition() const {
  CDPoint lo, hi;
  GetScrollArea(lo, hi);
  const double fx = (m_center.x - lo.x) / (hi.x - lo.x);
  // Measured from the top edge down, as scroll bars run. A centre at the sheet's middle gives 0.5
  // and so position 0; one outside the area is pinned to an end.
  const double fy = (hi.y - m_center.y) / (hi.y - lo.y);
  auto pos = [](double f) { return RoundToInt(SCROLL_MIN + std::clamp(f, 0.0, 1.0) * (SCROLL_MAX - SCROLL_MIN)); };
  return CPoint(pos(fx), pos(fy));
}

void CViewInfo::SetScrollPosition(int x, int y) {
  CDPoint lo, hi;
  GetScrollArea(lo, hi);
  // Inverse of the mapping in GetScrollPosition: position 500 gives 1500 / 2000 = 0.75 of the
  // area.
  auto frac = [](int p) { return (std::clamp(p, SCROLL_MIN, SCROLL_MAX) - SCROLL_MIN) / double(SCROLL_MAX - SCROLL_MIN); };
  if (x != -99999) m_center.x = lo.x + (hi.x - lo.x) * frac(x);
  if (y != -99999) m_center.y = hi.y - (hi.y - lo.y) * frac(y);
}
