#pragma once
// "No value" markers shared by the slope data: an empty grid cell or edit
// field reads as -9e32 (doubles) or the smallest integer (ints).
#include <climits>

namespace slope {

constexpr double NOVALUE = -9e32;
constexpr int NOVALUE_INT = INT_MIN;

// Anything at or below -1e32 is taken as the marker, so a value that went
// through a text round trip or a float conversion still counts as empty.
constexpr bool HasValue(double v) { return v > -1e32; }
constexpr bool HasValue(int v) { return v != NOVALUE_INT; }

}  // namespace slope
