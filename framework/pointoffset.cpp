#include "framework/pointoffset.h"

#include <cmath>

int CPointOffset::Snap(CDPoint*, int, CDPoint*) { return 1; }
void CPointOffset::Reset() {}

namespace {
// Nearest multiple of p, halves away from zero; the grid starts at paper (0, 0).
double GridRound(double c, double p) {
  return c > 0 ? p * std::trunc((c + p / 2) / p) : p * std::trunc((c - p / 2) / p) + 0.0;
}
}  // namespace

int CPointOffsetGrid::Snap(CDPoint* point, int, CDPoint*) {
  if (!point || !(m_dPitch > 0.0)) return 1;
  point->x = GridRound(point->x, m_dPitch);
  point->y = GridRound(point->y, m_dPitch);
  return 1;
}
