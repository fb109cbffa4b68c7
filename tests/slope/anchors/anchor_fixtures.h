#pragma once
// Small anchor grids for the tests: extra tension length 1.5, anchor body
// length 4.5, step 0.5, limits 4 and 30.
#include "slope/anchors/anchor.h"

namespace anctest {

inline CAncArray Grid(int tiers, int columns) {
  CAncArray g;
  g.m_dExtraLen = 1.5;
  g.m_dBodyLen = 4.5;
  g.m_dStep = 0.5;
  g.m_dLower = 4.0;
  g.m_dUpper = 30.0;
  g.SetGridSize(tiers, columns);
  return g;
}

inline CAncArray OneTier(int columns) { return Grid(1, columns); }

// Makes the anchor at the index an input with the given thickness, clay and
// soft rock (0 means none) and derives its lengths.
inline void SetInput(CAncArray& g, int index, double thickness, double clay, double softRock) {
  CAnchor* a = g.GetAnc(index);
  a->m_nKind = ANC_INPUT;
  a->m_dThickness = thickness;
  a->m_dSoil[SOIL_CLAY_SAND] = clay > 0.0 ? clay : slope::NOVALUE;
  a->m_dSoil[SOIL_SOFT_ROCK] = softRock > 0.0 ? softRock : slope::NOVALUE;
  g.UpdateDerived(index);
}

// A slope face: each tier has typed anchors in its first and last column
// (thickness 0.3, clay and soft rock growing with the tier) and
// interpolated ones between; the grid counts as interpolated.
inline CAncArray Face(int tiers, int columns) {
  CAncArray g = Grid(tiers, columns);
  for (int t = 0; t < tiers; ++t) {
    SetInput(g, t * columns, 0.3, 5.0 + t, 2.0);
    SetInput(g, t * columns + columns - 1, 0.3, 8.0 + t, 3.0);
  }
  g.Interpolate();
  g.m_bInterpolated = 1;
  return g;
}

}  // namespace anctest
