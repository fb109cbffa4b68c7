#pragma once
// Paper-coordinate point, segment and point array.  Coordinates are paper
// millimetres; angles are radians, counter-clockwise from +x.
#include <cmath>
#include <cstddef>
#include <vector>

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

  // Equality compares the coordinates only, exactly.
  bool operator==(const CDPoint& o) const { return x == o.x && y == o.y; }
  bool operator!=(const CDPoint& o) const { return !(*this == o); }
};

// A segment from `start` to `end`; also used as a box (start = minimum
// corner, end = maximum corner).
class CVect {
 public:
  CDPoint start;
  CDPoint end;

  CVect() = default;
  CVect(const CDPoint& s, const CDPoint& e) : start(s), end(e) {}
  CVect(double x1, double y1, double x2, double y2) : start(x1, y1), end(x2, y2) {}

  void Set(const CDPoint& s, const CDPoint& e) { start = s; end = e; }
  const CDPoint& GetStartPoint() const { return start; }
  const CDPoint& GetEndPoint() const { return end; }
  void SetStartPoint(const CDPoint& p) { start = p; }
  void SetEndPoint(const CDPoint& p) { end = p; }

  double GetDx() const { return end.x - start.x; }
  double GetDy() const { return end.y - start.y; }
  double GetLength() const { return std::hypot(GetDx(), GetDy()); }
  // Direction start -> end, atan2 range (-pi, pi]; 0 for a zero-length segment.
  double GetAngle() const { return (GetDx() == 0.0 && GetDy() == 0.0) ? 0.0 : std::atan2(GetDy(), GetDx()); }
  double GetWidth() const { return std::fabs(GetDx()); }
  double GetHeigt() const { return std::fabs(GetDy()); }
  CDPoint GetMidPoint() const { return (start + end) / 2.0; }
  void Reverse() { CDPoint t = start; start = end; end = t; }

  // Distance from p to the nearest point of the segment (not the infinite
  // line); the distance to `start` when the segment has no length.
  double GetDistance(const CDPoint& p) const;
  // The point of the segment nearest p.
  CDPoint GetNearPoint(const CDPoint& p) const;

  // A segment of the same direction, centred on this one's midpoint, that
  // reaches `halfLength` to either side (a stand-in for an infinite line).
  // False, and `out` untouched, for a zero-length segment.
  bool CreateLongLine(CVect& out, double halfLength = 1.0e6) const;

  // Box helpers (start = minimum corner, end = maximum corner).
  // Starts a box that any point will widen.
  void SetEmptyBox() { start.SetXY(9e20, 9e20); end.SetXY(-9e20, -9e20); }
  bool IsEmptyBox() const { return start.x > end.x || start.y > end.y; }
  void AddToBox(const CDPoint& p);
  void AddToBox(const CVect& box);
  bool BoxContains(const CDPoint& p, double tol = 0.0) const;
  bool BoxOverlaps(const CVect& box, double tol = 0.0) const;

  CVect& operator+=(const CDPoint& d) { start += d; end += d; return *this; }
  CVect& operator-=(const CDPoint& d) { start -= d; end -= d; return *this; }
  bool operator==(const CVect& o) const { return start == o.start && end == o.end; }
  bool operator!=(const CVect& o) const { return !(*this == o); }
};

// Array of owned points.  Copying copies the points.
class CDPArray {
 public:
  CDPArray() = default;
  CDPArray(const CDPArray& o);
  CDPArray& operator=(const CDPArray& o);
  CDPArray(CDPArray&& o) noexcept : m_pts(std::move(o.m_pts)) {}
  CDPArray& operator=(CDPArray&& o) noexcept;
  ~CDPArray() { RemoveAll(); }

  int GetSize() const { return int(m_pts.size()); }
  bool IsEmpty() const { return m_pts.empty(); }
  // Null for an index out of range.
  CDPoint* GetAt(int i) const { return (i >= 0 && i < GetSize()) ? m_pts[size_t(i)] : nullptr; }
  CDPoint* operator[](int i) const { return GetAt(i); }
  // Takes ownership of p; returns its index.
  int Add(CDPoint* p) { m_pts.push_back(p); return GetSize() - 1; }
  int Add(const CDPoint& p) { return Add(new CDPoint(p)); }
  void InsertAt(int i, CDPoint* p);
  // Deletes the point at i (out of range: nothing).
  void RemoveAt(int i);
  // Deletes every point.
  void RemoveAll();

  // Index of the first point equal (x and y) to p, or -1.
  int Serch(const CDPoint& p) const;
  // Index of the point nearest p (the first on ties), or -1 when empty.
  // The distance goes to *dist when given.
  int SerchNear(const CDPoint& p, double* dist = nullptr) const;
  // Sorts the points by their distance from `from`, nearest first; equal
  // distances keep their order.
  void SortPoints(const CDPoint& from);

 private:
  std::vector<CDPoint*> m_pts;
};
