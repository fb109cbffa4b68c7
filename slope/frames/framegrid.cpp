/*
 * Turns the outline into the grid's frame, checks the size of the grid there and only then lists
 * its rows and columns.
 */
#include "slope/frames/framegrid.h"

#include <cmath>
#include <memory>

#include "interfaces/vuxsub2/strokes/line.h"

namespace {
// The lines of one direction: below the base first (k = 1, 2 …), then from
// the base on (k = 0, 1 …).
std::vector<FrameGridLine> Walk(double base, double pitch, double lo, double hi) {
  std::vector<FrameGridLine> out;
  for (int k = 1;; ++k) {
    const double v = base - k * pitch;
    if (!(v > lo)) break;
    if (v <= hi) out.push_back({v, k});
  }
  for (int k = 0;; ++k) {
    const double v = base + k * pitch;
    if (!(v < hi)) break;
    if (v >= lo) out.push_back({v, k});
  }
  return out;
}

// How many lines a walk visits (those it skips included).
double WalkCount(double base, double pitch, double lo, double hi) {
  return std::fabs(base - lo) / pitch + std::fabs(hi - base) / pitch + 2.0;
}
}  // namespace

FrameGrid MakeFrameGrid(const CLine& outline, const CDPoint& p, double angle, double nudge, double w, double vp,
                        double hp) {
  FrameGrid g;
  CLine turned(outline);
  turned.Rot(p, -angle);
  CDPoint lo, hi;
  // An outline without an extent gives an empty grid that is not marked too large.
  if (!turned.GetMinMax(lo, hi)) return g;
  g.minX = lo.x;
  g.minY = lo.y;
  g.maxX = hi.x;
  g.maxY = hi.y;
  g.base = CDPoint(p.x + w / 2.0 + nudge, p.y + w / 2.0 + nudge);
  if (!(vp > 0.0) || !(hp > 0.0) || !std::isfinite(vp) || !std::isfinite(hp)) {
    g.tooLarge = true;
    return g;
  }
  const double nRows = WalkCount(g.base.y, hp, g.minY, g.maxY);
  const double nCols = WalkCount(g.base.x, vp, g.minX, g.maxX);
  // Estimated before walking, so an oversized grid costs no memory. The negated comparisons also
  // reject a NaN count.
  if (!(nRows <= double(kMaxFrameGridLines)) || !(nCols <= double(kMaxFrameGridLines)) ||
      !(nRows * nCols <= kMaxFrameGridPoints)) {
    g.tooLarge = true;
    return g;
  }
  g.rows = Walk(g.base.y, hp, g.minY, g.maxY);
  g.cols = Walk(g.base.x, vp, g.minX, g.maxX);
  return g;
}
