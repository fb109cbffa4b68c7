#include "dialogs/programicon.h"

#include <algorithm>
#include <cmath>

namespace {

// The picture is laid out on a 32 × 32 grid; Map takes a grid point to the
// device point inside the target square.
struct Grid {
  CPoint origin;
  double unit;
  CPoint Map(double x, double y) const {
    return CPoint(origin.x + int(std::lround(x * unit)), origin.y + int(std::lround(y * unit)));
  }
};

}  // namespace

void DrawProgramIcon(CDC& dc, const CRect& rect) {
  const int side = std::min(rect.Width(), rect.Height());
  if (side < 8) return;
  const Grid g{CPoint(rect.left + (rect.Width() - side) / 2, rect.top + (rect.Height() - side) / 2), side / 32.0};
  const int saved = dc.SaveDC();
  dc.SetAntialias(true);

  // The sheet: pale paper with a dark blue border.
  CPen border(PS_SOLID, std::max(1, side / 24), RGB(24, 52, 110));
  CBrush paper(RGB(236, 243, 250));
  dc.SelectObject(&border);
  dc.SelectObject(&paper);
  const CPoint a = g.Map(1, 1), b = g.Map(31, 31);
  dc.Rectangle(a.x, a.y, b.x, b.y);

  // The cut slope: ground on the left, rising to the crest on the right.
  CPen earthEdge(PS_SOLID, 1, RGB(70, 110, 50));
  CBrush earth(RGB(104, 158, 76));
  dc.SelectObject(&earthEdge);
  dc.SelectObject(&earth);
  const CPoint slope[] = {g.Map(3, 28), g.Map(11, 28), g.Map(24, 8), g.Map(29, 8), g.Map(29, 28), g.Map(3, 28)};
  dc.Polygon(slope, 6);

  // Along the face from its foot (11, 28) to its crest (24, 8); n points
  // square to the face into the ground.
  const double len = std::hypot(13.0, 20.0);
  const double dx = 13.0 / len, dy = -20.0 / len, nx = 20.0 / len, ny = 13.0 / len;
  auto face = [&](double s, double depth) { return g.Map(11 + dx * s + nx * depth, 28 + dy * s + ny * depth); };

  // The frame on the face: a beam along it and beams square to it.
  CPen frame(PS_SOLID, std::max(1, side / 20), RGB(250, 250, 250));
  dc.SelectObject(&frame);
  dc.MoveTo(face(1.0, 1.2));
  dc.LineTo(face(len - 1.0, 1.2));
  for (int i = 0; i < 4; ++i) {
    const double s = 3.0 + i * (len - 6.0) / 3.0;
    dc.MoveTo(face(s, 0.2));
    dc.LineTo(face(s, 2.6));
  }

  // Ground anchors: dark rods from the frame's crossings into the ground.
  CPen anchor(PS_SOLID, std::max(1, side / 16), RGB(40, 40, 40));
  dc.SelectObject(&anchor);
  for (int i = 1; i <= 2; ++i) {
    const double s = 3.0 + i * (len - 6.0) / 3.0;
    dc.MoveTo(face(s, 1.2));
    dc.LineTo(face(s - 1.0, 7.5));
  }

  // The dimension line of the drawing below the slope.
  CPen dim(PS_SOLID, 1, RGB(200, 40, 40));
  dc.SelectObject(&dim);
  dc.MoveTo(g.Map(4, 5));
  dc.LineTo(g.Map(20, 5));
  dc.MoveTo(g.Map(4, 3.5));
  dc.LineTo(g.Map(4, 6.5));
  dc.MoveTo(g.Map(20, 3.5));
  dc.LineTo(g.Map(20, 6.5));

  dc.RestoreDC(saved);
}
