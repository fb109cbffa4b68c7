#pragma once
// Paper-coordinate point and segment.  Coordinates are paper millimetres.
#include <cmath>

class CDPoint {
 public:
  double x = 0.0;
  double y = 0.0;
  int flag = 0;

  CDPoint() = default;
  CDPoint(double ax, double ay, int aflag = 0) : x(ax), y(ay), flag(aflag) {}

  void SetXY(double ax, double ay) { x = ax; y = ay; }

  // Arithmetic keeps the left operand's flag.
  CDPoint operator+(const CDPoint& o) const { return {x + o.x, y + o.y, flag}; }
  CDPoint operator-(const CDPoint& o) const { return {x - o.x, y - o.y, flag}; }
  CDPoint operator*(const CDPoint& o) const { return {x * o.x, y * o.y, flag}; }
  CDPoint operator/(const CDPoint& o) const { return {x / o.x, y / o.y, flag}; }
  CDPoint operator*(double k) const { return {x * k, y * k, flag}; }
  CDPoint operator/(double k) const { return {x / k, y / k, flag}; }
  CDPoint& operator+=(const CDPoint& o) { x += o.x; y += o.y; return *this; }
  CDPoint& operator-=(const CDPoint& o) { x -= o.x; y -= o.y; return *this; }

  // Equality compares the coordinates only.
  bool operator==(const CDPoint& o) const { return x == o.x && y == o.y; }
  bool operator!=(const CDPoint& o) const { return !(*this == o); }
};
