#pragma once
// Shared set-up of the slope-area tests.  Every test starts with a fresh
// slope run state (fresh_slope_state.cpp): settings and area engine at their
// defaults.
#include <gtest/gtest.h>

#include "slope/area/areatext.h"
#include "slope/area/com100.h"
#include "slope/area/triblock.h"

class SlopeAreaTest : public ::testing::Test {
 protected:

 public:
  // A new figure with its sides and codes; the block takes it.
  static CTriangle* Add(CTriangleBlock& b, double a, double bb, double c, int lr = 0, int udn = 2, int sd = 0) {
    auto* t = new CTriangle(a, bb, c);
    t->LR = lr;
    t->UDN = udn;
    t->SD = sd;
    b.AddTriangle(t);
    return t;
  }
  static void SetPoint(CTriangleBlock& b, int i, double x, double y, double z) {
    b.m_Points[size_t(i)].x = x;
    b.m_Points[size_t(i)].y = y;
    b.m_Points[size_t(i)].z = z;
  }
};
