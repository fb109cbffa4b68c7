// Segment, box and point-array operations of dpoint.h.
#include <algorithm>
#include <utility>

#include "interfaces/vuxsub2/base/dpoint.h"

// Projects p onto the segment and clamps to its ends. The result carries the flag of start,
// wherever on the segment it falls.
CDPoint CVect::GetNearPoint(const CDPoint& p) const {
  const double dx = GetDx(), dy = GetDy();
  const double len2 = dx * dx + dy * dy;
  if (len2 == 0.0) return start;
  double t = ((p.x - start.x) * dx + (p.y - start.y) * dy) / len2;
  t = std::clamp(t, 0.0, 1.0);
  return {start.x + t * dx, start.y + t * dy, start.flag};
}

double CVect::GetDistance(const CDPoint& p) const {
  const CDPoint n = GetNearPoint(p);
  return std::hypot(p.x - n.x, p.y - n.y);
}

// The new line reaches halfLength to either side of the midpoint: (0, 0) to (4, 0) with 10 becomes
// (-8, 0) to (12, 0). A segment without length has no direction, so it returns false and leaves
// out untouched.
bool CVect::CreateLongLine(CVect& out, double halfLength) const {
  const double len = GetLength();
  if (len == 0.0) return false;
  const CDPoint m = GetMidPoint();
  const double ux = GetDx() / len * halfLength, uy = GetDy() / len * halfLength;
  out.start = CDPoint(m.x - ux, m.y - uy, start.flag);
  out.end = CDPoint(m.x + ux, m.y + uy, end.flag);
  return true;
}

// Expects start to be the lower corner and end the upper one, or a box prepared with SetEmptyBox.
void CVect::AddToBox(const CDPoint& p) {
  start.x = std::min(start.x, p.x);
  start.y = std::min(start.y, p.y);
  end.x = std::max(end.x, p.x);
  end.y = std::max(end.y, p.y);
}

void CVect::AddToBox(const CVect& box) {
  // The corners of an empty box are not real points and must not widen this one.
  if (box.IsEmptyBox()) return;
  AddToBox(box.start);
  AddToBox(box.end);
}

bool CVect::BoxContains(const CDPoint& p, double tol) const {
  return p.x >= start.x - tol && p.x <= end.x + tol && p.y >= start.y - tol && p.y <= end.y + tol;
}

// Boxes that merely touch count as overlapping, even with tol = 0.
bool CVect::BoxOverlaps(const CVect& b, double tol) const {
  return !(b.start.x > end.x + tol || b.end.x < start.x - tol || b.start.y > end.y + tol ||
           b.end.y < start.y - tol);
}

// The array owns its points, so a copy allocates new ones; sharing the pointers would delete them
// twice.
CDPArray::CDPArray(const CDPArray& o) {
  m_pts.reserve(o.m_pts.size());
  for (const CDPoint* p : o.m_pts) m_pts.push_back(new CDPoint(*p));
}

CDPArray& CDPArray::operator=(const CDPArray& o) {
  if (this != &o) {
    // Copying first keeps the old contents intact if an allocation throws.
    CDPArray copy(o);
    *this = std::move(copy);
  }
  return *this;
}

CDPArray& CDPArray::operator=(CDPArray&& o) noexcept {
  if (this != &o) {
    RemoveAll();
    m_pts = std::move(o.m_pts);
    o.m_pts.clear();
  }
  return *this;
}

// Takes ownership of p. An index out of range is moved to the nearer end.
void CDPArray::InsertAt(int i, CDPoint* p) {
  i = std::clamp(i, 0, GetSize());
  m_pts.insert(m_pts.begin() + i, p);
}

void CDPArray::RemoveAt(int i) {
  if (i < 0 || i >= GetSize()) return;
  delete m_pts[size_t(i)];
  m_pts.erase(m_pts.begin() + i);
}

void CDPArray::RemoveAll() {
  for (CDPoint* p : m_pts) delete p;
  m_pts.clear();
}

int CDPArray::Serch(const CDPoint& p) const {
  for (size_t i = 0; i < m_pts.size(); ++i)
    if (*m_pts[i] == p) return int(i);
  return -1;
}

// Returns -1 for an empty array and then leaves *dist unset. On a tie the lowest index wins.
int CDPArray::SerchNear(const CDPoint& p, double* dist) const {
  int best = -1;
  double bestD = 0.0;
  for (size_t i = 0; i < m_pts.size(); ++i) {
    const double d = std::hypot(m_pts[i]->x - p.x, m_pts[i]->y - p.y);
    if (best < 0 || d < bestD) {
      best = int(i);
      bestD = d;
    }
  }
  if (dist && best >= 0) *dist = bestD;
  return best;
}

// Only the pointers are reordered, so addresses of points stay valid, and points at equal distance
// keep their order.
void CDPArray::SortPoints(const CDPoint& from) {
  std::stable_sort(m_pts.begin(), m_pts.end(), [&](const CDPoint* a, const CDPoint* b) {
    return std::hypot(a->x - from.x, a->y - from.y) < std::hypot(b->x - from.x, b->y - from.y);
  });
}
