#pragma once
// Plane geometry shared by the whole program: angles, distances, segment and
// circle crossings, polygon area, decimal rounding and field splitting.
//
// Conventions used throughout:
//  - coordinates are paper millimetres (any consistent unit works);
//  - angles are radians, counter-clockwise from the +x axis;
//  - "normal" angles lie in (-pi, pi], see NormalizeAngle.
#include "interfaces/vuxsub2/base/dpoint.h"

// Rounds `value` to a multiple of 10^exponent (exponent -2 keeps two
// decimals, 0 whole numbers, 2 hundreds).  mode 0 rounds up, 1 rounds half
// up, 2 rounds down; any other mode rounds half up.  With `five` nonzero the
// step is 5 x 10^exponent instead (five units of the last kept place).
//
// Rounding works on the magnitude: negative values round symmetrically to
// positive ones (up = away from zero, down = towards zero, halves away from
// zero).  Binary noise is absorbed: a value within about 1e-11 relative of a
// step multiple (or of a half step for mode 1) counts as lying on it, so 1.1
// rounded up to two decimals stays 1.1 and 12.000000000000002 rounded up to
// a 0.5 step stays 12.  NaN and infinities are returned unchanged.
double Marume45(double value, int exponent, int mode, int five);
