// Triangles from a drawn closed outline: chords between outline vertices,
// near-vertical ones first, the triangles they close, ordered into a strip
// and stored as blocks; and the services of the point-cloud import (flip,
// heights, points of a strip).
#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>
#include <memory>
#include <utility>
#include <vector>

#include "interfaces/vuxsub2/base/geom.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/strokes/arc.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "slope/area/triblock.h"

namespace {

constexpr double kHalfPi = 1.570796327;
// 3.6 degrees, so a sweep over half a turn takes about fifty trials.
constexpr double kSweepStep = 0.06283185308;     // pi/50
// 11.25 degrees, by which the direction window for chords widens from pass to pass; after eight
// steps it is about 90 degrees to either side and takes in every direction.
constexpr double kChordStep = 0.196349540875;    // pi/16
constexpr double kChordLimit = 1.767145867875;   // 9 pi/16
constexpr double kNearOutline = 1e-4;
constexpr double kEqualX = 1e-4;
constexpr double kHeightNear = 1e-5;
// Negative, so that it neither equals a side length nor passes the "greater than 0" test that
// marks a preceding triangle.
constexpr double kNoSide = -999.0;

using Pts = std::vector<CDPoint>;

// Twice the signed area of a-b-c: positive when c lies left of a-b (y upwards), 0 when the three
// are in line. Callers compare with exactly 0.0, without a tolerance.
double Orient(const CDPoint& a, const CDPoint& b, const CDPoint& c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Whether c lies strictly inside segment a-b (collinear, between the ends).
bool InsideSegment(const CDPoint& a, const CDPoint& b, const CDPoint& c) {
  if (Orient(a, b, c) != 0.0 || c == a || c == b) return false;
  return std::min(a.x, b.x) <= c.x && c.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= c.y &&
         c.y <= std::max(a.y, b.y);
}

// Segments that cross inside both, or overlap along a stretch; touching at
// an end point does not count.
bool SegmentsCross(const CDPoint& a, const CDPoint& b, const CDPoint& c, const CDPoint& d) {
  // Segments whose bounding boxes lie apart cannot meet; this settles most pairs cheaply.
  if (std::max(a.x, b.x) < std::min(c.x, d.x) || std::max(c.x, d.x) < std::min(a.x, b.x) ||
      std::max(a.y, b.y) < std::min(c.y, d.y) || std::max(c.y, d.y) < std::min(a.y, b.y))
    return false;
  const double o1 = Orient(a, b, c), o2 = Orient(a, b, d), o3 = Orient(c, d, a), o4 = Orient(c, d, b);
  if (o1 == 0.0 && o2 == 0.0) {
    // Collinear: an overlap of some length counts.
    return InsideSegment(a, b, c) || InsideSegment(a, b, d) || InsideSegment(c, d, a) || InsideSegment(c, d, b) ||
           ((a == c && b == d) || (a == d && b == c));
  }
  // Strict signs on both sides: an end point lying on the other segment gives 0 and does not
  // count, so chords may share an outline vertex.
  return ((o1 > 0 && o2 < 0) || (o1 < 0 && o2 > 0)) && ((o3 > 0 && o4 < 0) || (o3 < 0 && o4 > 0));
}

// Even-odd test with a ray towards larger x. Comparing with > on both ends counts a vertex at the
// ray's height once, and it skips level and zero-length edges, so the division cannot meet a zero.
bool InRing(const Pts& ring, const CDPoint& p) {
  bool in = false;
  for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
    const CDPoint& a = ring[i];
    const CDPoint& b = ring[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

double SegmentDistance(const CDPoint& a, const CDPoint& b, const CDPoint& p) {
  const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0;
  // Clamping makes the nearest point an end of the segment when the perpendicular foot falls
  // outside it; a segment of no length gives the distance to a.
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y);
}

Pts PointsOf(const CLine* l) {
  Pts out;
  if (l)
    for (const CDPoint& p : l->Points()) out.emplace_back(p.x, p.y);
  return out;
}

const CLine* AsLine(const CStroke* s) {
  return s && s->GetStrokeType() == STROKE_LINE ? static_cast<const CLine*>(s) : nullptr;
}

// The ring of AddChords: the points from the vertex of smallest x (the
// first on ties) round once, repeats of the last taken point skipped, closed.
Pts RingFromLeftmost(const Pts& closed) {
  // Example: (2,0), (0,1), (0,1), (3,3), (2,0) becomes (0,1), (3,3), (2,0), (0,1). The closing
  // point goes first, so that the walk round does not meet the start twice, and is added again at
  // the end.
  Pts pts = closed;
  if (pts.size() > 1 && pts.front() == pts.back()) pts.pop_back();
  Pts ring;
  if (pts.empty()) return ring;
  size_t start = 0;
  for (size_t i = 1; i < pts.size(); ++i)
    if (pts[i].x < pts[start].x) start = i;
  for (size_t k = 0; k < pts.size(); ++k) {
    const CDPoint& p = pts[(start + k) % pts.size()];
    if (ring.empty() || !(ring.back() == p)) ring.push_back(p);
  }
  while (ring.size() > 1 && ring.back() == ring.front()) ring.pop_back();
  ring.push_back(ring.front());
  return ring;
}

// The validity test on plain points; `chords` as pairs of end points.
bool ValidChord(const CDPoint& p, const CDPoint& q, const Pts& ring, const std::vector<std::pair<CDPoint, CDPoint>>& chords) {
  // A closed triangle already takes four points; anything shorter encloses nothing.
  if (ring.size() < 4) return false;
  const CDPoint mid((p.x + q.x) / 2, (p.y + q.y) / 2);
  // One point is enough to tell inside from outside, since the tests below refuse a chord that
  // crosses the outline.
  if (!InRing(ring, mid)) return false;
  for (const auto& [a, b] : chords) {
    // SegmentsCross would catch an equal chord as an overlap as well; the test here does it in
    // either direction without arithmetic.
    if ((a == p && b == q) || (a == q && b == p)) return false;
    if (SegmentsCross(p, q, a, b)) return false;
  }
  const double lx = std::min(p.x, q.x), hx = std::max(p.x, q.x), ly = std::min(p.y, q.y), hy = std::max(p.y, q.y);
  for (size_t i = 0; i + 1 < ring.size(); ++i) {
    const CDPoint& a = ring[i];
    const CDPoint& b = ring[i + 1];
    // Outline sides wholly to one side of the chord's box cannot touch it.
    if ((a.x < lx && b.x < lx) || (a.x > hx && b.x > hx) || (a.y < ly && b.y < ly) || (a.y > hy && b.y > hy)) continue;
    if (SegmentsCross(p, q, a, b)) return false;
    // A chord through another vertex is no diagonal.
    if (InsideSegment(p, q, a)) return false;
  }
  // Refuses a chord that practically runs along the outline, where the inside test on its midpoint
  // would hang on rounding.
  double nearest = 1e300;
  for (size_t i = 0; i + 1 < ring.size(); ++i) nearest = std::min(nearest, SegmentDistance(ring[i], ring[i + 1], mid));
  if (nearest < kNearOutline) return false;
  for (size_t i = 0; i + 1 < ring.size(); ++i)
    if ((ring[i] == p && ring[i + 1] == q) || (ring[i] == q && ring[i + 1] == p)) return false;
  return true;
}

// A polyline counts as the straight line from its first to its last point; strokes that are not
// lines are passed over.
std::vector<std::pair<CDPoint, CDPoint>> EndsOf(const CStrokeList* list) {
  std::vector<std::pair<CDPoint, CDPoint>> out;
  if (!list) return out;
  for (const CStroke* s : *list)
    if (const CLine* l = AsLine(s); l && l->GetSize() >= 2) out.emplace_back(*l->GetPt(0), *l->GetPt(l->GetSize() - 1));
  return out;
}

// The chords of one pass on plain points (the ring in the turned frame).
// `tried` (n x n, when given) marks the pairs tested in earlier passes: the
// listed chords only grow, so a pair refused once stays refused and one
// taken is listed; neither needs testing again.
int AddChordsTo(const Pts& ring, std::vector<std::pair<CDPoint, CDPoint>>& chords, double tolerance,
                std::vector<char>* tried = nullptr) {
  int added = 0;
  const int n = int(ring.size());
  // The last ring point repeats the first, so k stops at n - 2, and j + 2 leaves out direct
  // neighbours. A square has n = 5 and gives the pairs 0-2, 0-3 and 1-3: the first can be taken,
  // 0-3 is a side and is refused, and 1-3 then crosses the first.
  for (int j = 0; j <= n - 3; ++j)
    for (int k = j + 2; k <= n - 2; ++k) {
      const CDPoint& P = ring[size_t(j)];
      const CDPoint& Q = ring[size_t(k)];
      if (tried && (*tried)[size_t(j) * size_t(n) + size_t(k)]) continue;
      const double beta = std::fabs(MyAtan(P, Q));
      // Lets through chords within the tolerance of vertical: with 11.25 degrees, directions from
      // 78.75 to 101.25. From a quarter turn on no direction is excluded.
      if (tolerance < kHalfPi && !(kHalfPi - tolerance <= beta && beta <= kHalfPi + tolerance)) continue;
      // Marked only after the direction test, so a pair still outside the window comes up again in
      // a wider pass.
      if (tried) (*tried)[size_t(j) * size_t(n) + size_t(k)] = 1;
      if (ValidChord(P, Q, ring, chords)) {
        chords.emplace_back(P, Q);
        ++added;
      }
    }
  return added;
}

// The third point on plain segments, through an index of end points.
struct Segments {
  std::vector<std::pair<CDPoint, CDPoint>> seg;
  std::map<std::pair<double, double>, std::vector<size_t>> at;

  void Build() {
    at.clear();
    for (size_t i = 0; i < seg.size(); ++i) {
      at[{seg[i].first.x, seg[i].first.y}].push_back(i);
      // A segment of no length would otherwise stand twice under the same point.
      if (!(seg[i].second == seg[i].first)) at[{seg[i].second.x, seg[i].second.y}].push_back(i);
    }
  }
  const std::vector<size_t>* Near(const CDPoint& p) const {
    auto it = at.find({p.x, p.y});
    return it == at.end() ? nullptr : &it->second;
  }
  static const CDPoint* Other(const std::pair<CDPoint, CDPoint>& s, const CDPoint& p) {
    if (s.first == p) return &s.second;
    if (s.second == p) return &s.first;
    return nullptr;
  }
  // As FindThirdPoint: the first line m (list order) at b's end whose other
  // end c is joined to a by a third line.
  bool Third(size_t line, CDPoint& third) const {
    const CDPoint a = seg[line].first, b = seg[line].second;
    const auto* atB = Near(b);
    if (!atB) return false;
    // Build enters the indices in ascending order, which is what makes this the first match in
    // list order. A segment with a triangle on either side therefore reports just one of them.
    for (size_t m : *atB) {
      if (m == line) continue;
      const CDPoint* c = Other(seg[m], b);
      if (!c) continue;
      const auto* atC = Near(*c);
      if (!atC) continue;
      for (size_t n : *atC) {
        // Going back along m would only return to b, and the line itself does not count as the
        // third side.
        if (n == line || n == m) continue;
        const CDPoint* other = Other(seg[n], *c);
        if (other && *other == a) {
          third = *c;
          return true;
        }
      }
    }
    return false;
  }
};

// Compares the corners as a set, whatever the starting point or winding; both pointers must lead
// to at least three points in a row.
bool SameTriangle(const CDPoint* a, const CDPoint* b) {
  for (int i = 0; i < 3; ++i)
    if (!(a[i] == b[0] || a[i] == b[1] || a[i] == b[2])) return false;
  return true;
}

// Four points, the last repeating the first, which is the form the size checks on triangles here
// expect. The caller owns the line.
CLine* Triangle(const CDPoint& a, const CDPoint& b, const CDPoint& c, int scale) {
  auto* t = new CLine();
  t->AddPt(a);
  t->AddPt(b);
  t->AddPt(c);
  t->AddPt(a);
  t->SetProperty(PROP_SCALE, scale);
  return t;
}

// Real length in metres between two points given in paper millimetres.
double RealLength(const CLine* e, int i, int j) {
  return Hypot(*e->GetPt(i), *e->GetPt(j)) * e->GetScale() / 1000.0;
}

}  // namespace

// Tries the directions of half a turn and keeps the one whose bounding box has the smallest height
// to width ratio, the first on a tie. Turned by the result, the outline lies as flat as the step
// allows. A missing or empty outline gives 0.
double CBlockArray::FindFlattestAngle(const CLine* outline) {
  const Pts pts = PointsOf(outline);
  double best = 9e32, result = 0.0;
  if (pts.empty()) return result;
  for (double phi = -kHalfPi; phi < kHalfPi; phi += kSweepStep) {
    double lx = 1e300, ly = 1e300, hx = -1e300, hy = -1e300;
    for (const CDPoint& p : pts) {
      const CDPoint r = Rotate(p, CDPoint(0, 0), phi);
      lx = std::min(lx, r.x);
      hx = std::max(hx, r.x);
      ly = std::min(ly, r.y);
      hy = std::max(hy, r.y);
    }
    const double ratio = (hy - ly) / (hx - lx);
    if (ratio < best) {
      best = ratio;
      result = phi;
    }
  }
  return result;
}

// A null chord list counts as empty, while a missing point or ring makes the chord invalid.
int CBlockArray::IsValidChord(const CDPoint* p, const CDPoint* q, const CLine* ring, const CStrokeList* chords) {
  if (!p || !q || !ring) return 0;
  return ValidChord(*p, *q, PointsOf(ring), EndsOf(chords)) ? 1 : 0;
}

// The chords already listed are taken to be in the frame turned by `angle`, because just the
// outline is turned here. The new chords are appended in that frame too and belong to the list's
// owner.
int CBlockArray::AddChords(const CLine* outline, CStrokeList* chords, double tolerance, double angle) {
  if (!outline || !chords) return 0;
  Pts turned = PointsOf(outline);
  for (CDPoint& p : turned) p = Rotate(p, CDPoint(0, 0), angle);
  const Pts ring = RingFromLeftmost(turned);
  auto ends = EndsOf(chords);
  const size_t before = ends.size();
  const int added = AddChordsTo(ring, ends, tolerance);
  for (size_t i = before; i < ends.size(); ++i) chords->AddTail(new CLine(ends[i].first, ends[i].second));
  return added;
}

// `third` is written only when 1 is returned.
int CBlockArray::FindThirdPoint(const CLine* line, const CStrokeList* lines, CDPoint& third) {
  if (!line || !lines || line->GetSize() < 2) return 0;
  Segments s;
  size_t self = SIZE_MAX;
  for (const CStroke* st : *lines) {
    const CLine* l = AsLine(st);
    if (!l || l->GetSize() < 2) continue;
    if (l == line) self = s.seg.size();
    s.seg.emplace_back(*l->GetPt(0), *l->GetPt(l->GetSize() - 1));
  }
  // A line that is not in the list is added to the working copy, since Third names its line by
  // index and has to skip it in the search.
  if (self == SIZE_MAX) {
    self = s.seg.size();
    s.seg.emplace_back(*line->GetPt(0), *line->GetPt(line->GetSize() - 1));
  }
  s.Build();
  return s.Third(self, third) ? 1 : 0;
}

// A triangle without three points, or a null list, counts as new.
int CBlockArray::IsNewTriangle(const CLine* triangle, const CStrokeList* triangles) {
  if (!triangle || triangle->GetSize() < 3 || !triangles) return 1;
  for (const CStroke* s : *triangles) {
    const CLine* t = AsLine(s);
    if (t && t->GetSize() >= 3 && SameTriangle(t->GetPt(0), triangle->GetPt(0))) return 0;
  }
  return 1;
}

// For closed polylines: A B C A becomes B C A B, so side 1 turns into side 0 and side 0 into side
// 2. Returns the number of points.
int CBlockArray::RotatePolylinePoints(CLine* polyline, int count) {
  if (!polyline || polyline->GetSize() < 2) return polyline ? polyline->GetSize() : 0;
  CPointVec& p = polyline->Points();
  const int n = polyline->GetSize();
  for (int c = 0; c < count; ++c) {
    for (int i = 0; i + 1 < n; ++i) p[size_t(i)] = p[size_t(i) + 1];
    p[size_t(n) - 1] = p[0];
  }
  return n;
}

// Sorts by centroid x in the turned frame, then chains: the current triangle is followed by the
// first remaining one that has a side in common with it. Points are rearranged on the way so that
// a triangle leaves through its side 2 and the next is entered through its side 0; labels, blocks
// and flips rely on this.
void CBlockArray::OrderTriangles(CStrokeList* triangles, double angle) {
  if (!triangles) return;
  std::vector<CLine*> arr;
  for (CStroke* s : *triangles)
    if (s && s->GetStrokeType() == STROKE_LINE && static_cast<CLine*>(s)->GetSize() >= 4) arr.push_back(static_cast<CLine*>(s));
  std::vector<double> key(arr.size());
  for (size_t i = 0; i < arr.size(); ++i) key[i] = Rotate(arr[i]->GetJuushin(), CDPoint(0, 0), angle).x;
  // Exchange sort (stable for equal keys as the pairwise rule gives it).
  for (size_t i = 0; i < arr.size(); ++i)
    for (size_t j = i + 1; j < arr.size(); ++j)
      if (key[i] > key[j]) {
        std::swap(arr[i], arr[j]);
        std::swap(key[i], key[j]);
      }
  auto edge = [](const CLine* t, int e, CDPoint& a, CDPoint& b) {
    a = *t->GetPt(e);
    b = *t->GetPt(e + 1);
  };
  std::vector<CLine*> result;
  result.reserve(arr.size());
  CLine* cur = nullptr;
  while (!arr.empty() || cur) {
    // The chain has ended or not begun: start again with the leftmost triangle left over, which
    // need not touch the previous one.
    if (!cur) {
      cur = arr.front();
      arr.erase(arr.begin());
    }
    result.push_back(cur);
    CLine* next = nullptr;
    for (size_t qi = 0; qi < arr.size() && !next; ++qi) {
      CLine* q = arr[qi];
      for (int i = 0; i < 3 && !next; ++i)
        for (int k = 0; k < 3 && !next; ++k) {
          CDPoint a, b, c, d;
          edge(cur, i, a, b);
          edge(q, k, c, d);
          if ((a == c && b == d) || (a == d && b == c)) {
            // Brings the shared side to position 2. From position 0 one rotation does it; from
            // position 1 the rotation puts it at 0 and the reversal at 2. That reversal leaves the
            // old side 0 at position 0, so the link to the previous triangle holds.
            if (i == 0) RotatePolylinePoints(cur, 1);
            if (i == 1) {
              RotatePolylinePoints(cur, 1);
              cur->ReversePoints();
            }
            // Brings the shared side of the follower to position 0, by as many rotations as its
            // present position.
            if (k == 1) RotatePolylinePoints(q, 1);
            if (k == 2) RotatePolylinePoints(q, 2);
            arr.erase(arr.begin() + std::ptrdiff_t(qi));
            next = q;
          }
        }
    }
    cur = next;
  }
  triangles->RemoveAll();
  for (CLine* t : result) triangles->AddTail(t);
  // A B C A becomes B A C B: side 0, the link to the previous triangle, stays in place while the
  // other two sides change position and the winding turns over.
  if (result.size() > 2) {
    RotatePolylinePoints(result.back(), 1);
    result.back()->ReversePoints();
  }
}

// The caller owns the list, which is empty for an outline of fewer than four points. With orient 1
// chords are preferred that stand upright to the outline's flattest direction, otherwise those
// upright on the drawing.
CMyObList* CBlockArray::TriangulateOutline(const CLine* outline, const CStrokeList* innerLines, int orient) const {
  auto* out = new CMyObList();
  if (!outline || outline->GetSize() < 4) return out;
  const double theta = orient == 1 ? FindFlattestAngle(outline) : 0.0;
  // The chords are searched in the turned frame; each turned outline vertex
  // maps back to its drawn point exactly, so that the triangles meet the
  // outline's own points.
  const Pts drawn = PointsOf(outline);
  std::map<std::pair<double, double>, CDPoint> back;
  Pts turned;
  for (const CDPoint& p : drawn) {
    const CDPoint r = theta == 0.0 ? p : Rotate(p, CDPoint(0, 0), theta);
    // The closing point finds its key already taken, and emplace keeps the first entry.
    back.emplace(std::make_pair(r.x, r.y), p);
    turned.push_back(r);
  }
  auto toDrawn = [&](const CDPoint& r) {
    auto it = back.find({r.x, r.y});
    return it != back.end() ? it->second : (theta == 0.0 ? r : Rotate(r, CDPoint(0, 0), -theta));
  };
  auto toTurned = [&](const CDPoint& p) { return theta == 0.0 ? p : Rotate(p, CDPoint(0, 0), theta); };
  const auto inner = EndsOf(innerLines);
  std::vector<std::pair<CDPoint, CDPoint>> chords;
  for (const auto& [a, b] : inner) chords.emplace_back(toTurned(a), toTurned(b));
  // The first `given` chords are the inner lines, at the same indices as in `inner`; new chords
  // are appended behind them.
  const size_t given = chords.size();
  const Pts ring = RingFromLeftmost(turned);
  std::vector<char> tried(ring.size() * ring.size(), 0);
  // Narrow windows come first, so near-vertical chords take their place before flatter ones that
  // would cross them.
  for (double tau = kChordStep; tau < kChordLimit; tau += kChordStep) AddChordsTo(ring, chords, tau, &tried);
  Segments lines;
  for (size_t i = 0; i + 1 < drawn.size(); ++i)
    if (!(drawn[i] == drawn[i + 1])) lines.seg.emplace_back(drawn[i], drawn[i + 1]);
  // A second set without the outline, for triangles bounded by three chords. In a hexagon with the
  // chords 0-2, 2-4 and 4-0, the search over all lines finds the outer triangle at each chord
  // first, since outline sides have the lower indices; the middle one shows up only here.
  Segments onlyChords;
  for (size_t i = 0; i < chords.size(); ++i) {
    // Given inner lines keep their drawn points.
    const CDPoint a = i < given ? inner[i].first : toDrawn(chords[i].first);
    const CDPoint b = i < given ? inner[i].second : toDrawn(chords[i].second);
    lines.seg.emplace_back(a, b);
    onlyChords.seg.emplace_back(a, b);
  }
  lines.Build();
  onlyChords.Build();
  const int scale = outline->GetScale();
  std::vector<CLine*> tris;
  auto keep = [&](const CDPoint& a, const CDPoint& c, const CDPoint& b) {
    const CDPoint t[3] = {a, c, b};
    // The same triangle is usually found from more than one of its sides; it is kept once.
    for (const CLine* o : tris)
      if (SameTriangle(o->GetPt(0), t)) return;
    tris.push_back(Triangle(a, c, b, scale));
  };
  for (size_t i = 0; i < lines.seg.size(); ++i) {
    CDPoint c;
    if (lines.Third(i, c)) keep(lines.seg[i].first, c, lines.seg[i].second);
  }
  for (size_t i = 0; i < onlyChords.seg.size(); ++i) {
    CDPoint c;
    if (onlyChords.Third(i, c)) keep(onlyChords.seg[i].first, c, onlyChords.seg[i].second);
  }
  for (CLine* t : tris) out->AddTail(t);
  OrderTriangles(out, theta);
  out->SetGroupID(m_GroupID);
  return out;
}

namespace {

// The block at index i of the array, or a new one appended and named with
// its index + 1 when there is none.
CTriangleBlock* BlockAt(CBlockArray& site, int& i) {
  // `i` is handed back changed: a negative index becomes 0, and an appended block reports the
  // index it really got.
  if (i < 0) i = 0;
  if (CTriangleBlock* b = site.GetBlock(i)) return b;
  auto* b = new CTriangleBlock();
  i = site.AddBlock(b);
  b->m_Name.Format("%d", i + 1);
  return b;
}

}  // namespace

// Returns the index of the first block filled and leaves m_CurBlock at the last. A strip goes into
// one block as long as side A of a triangle equals side C of the one before, and a mismatch opens
// the next block. With C = 5, then A = 5 and C = 4, then A = 6, the first two share a block and
// the third gets its own.
int CBlockArray::AddTrianglesAsBlocks(const CStrokeList* triangles, int first) {
  if (first != 1) ++m_CurBlock;
  CTriangleBlock* cur = BlockAt(*this, m_CurBlock);
  const int result = m_CurBlock;
  cur->RemoveAllTriangles();
  cur->m_HeadFlag = first == 1 ? 0 : 1;
  cur->m_Group = m_FirstNewBlock;
  // The head number goes on from the previous block: its head plus the triangles it holds.
  if (first == 0 && m_CurBlock > 0)
    if (const CTriangleBlock* prev = GetBlock(m_CurBlock - 1)) cur->m_Head = prev->m_Head + prev->GetSize();
  std::vector<const CLine*> strip;
  if (triangles)
    for (const CStroke* s : *triangles)
      if (const CLine* l = AsLine(s); l && l->GetSize() >= 4) strip.push_back(l);
  const size_t n = strip.size();
  double prevC = kNoSide;
  const CLine* firstPoly = n ? strip[0] : nullptr;
  const int digits = -m_Keta1[0];
  for (size_t idx = 0; idx < n; ++idx) {
    const CLine* e = strip[idx];
    // Shared sides are rounded alike in both triangles, which is what lets the exact comparison of
    // A with prevC recognise a neighbour.
    auto fig = std::make_unique<CTriangle>(Marume45(RealLength(e, 0, 1), digits, 1, 0),
                                           Marume45(RealLength(e, 1, 2), digits, 1, 0),
                                           Marume45(RealLength(e, 2, 0), digits, 1, 0));
    fig->LR = e->GetArea() >= 0 ? 0 : 1;
    fig->UDN = 2;
    const double c = fig->C;
    const bool continues = fig->A == prevC;
    const bool last = idx + 1 == n;
    // A block is finished at a break in the strip or at the last triangle. prevC is still negative
    // at the first triangle, so that one does not count as a break.
    if ((!continues && prevC > 0) || last) {
      // A triangle that breaks the strip is kept back for the next block; a lone triangle is no
      // follower of any but still belongs here.
      if (continues || n == 1) cur->AddTriangle(fig.release());
      cur->SetAngleFromOutline(firstPoly, e);
      cur->m_Group = m_FirstNewBlock;
      cur->LayOutFromSides();
      if (!continues && n > 1) {
        ++m_CurBlock;
        cur = BlockAt(*this, m_CurBlock);
        cur->m_HeadFlag = 1;
        cur->RemoveAllTriangles();
        cur->AddTriangle(fig.release());
        firstPoly = e;
        // No further round will finish a block opened by the last triangle, so it is laid out at
        // once.
        if (last) {
          cur->SetAngleFromLine(e);
          cur->m_Group = m_FirstNewBlock;
          cur->LayOutFromSides();
        }
      }
    } else {
      cur->AddTriangle(fig.release());
    }
    prevC = c;
  }
  return result;
}

// Starts from the angle of the first triangle's line, then corrects it over the whole strip: the
// direction from the leftmost corner of the first triangle to the rightmost of the last is
// compared as laid out and as drawn. If the layout runs at 10 degrees and the drawing at 13, the
// angle grows by 3.
void CTriangleBlock::SetAngleFromOutline(const CLine* first, const CLine* last) {
  if (!first || !last || first->GetSize() < 2 || last->GetSize() < 2) return;
  SetAngleFromLine(first);
  const CVect box = GetExtent();
  const CDPoint centre((box.start.x + box.end.x) / 2, (box.start.y + box.end.y) / 2);
  LayOutFromSides();
  if (GetSize() == 0) return;
  // The comparison needs the layout turned by the first angle; the copy leaves the block itself
  // unturned. The centre chosen has no influence on the direction between two corners.
  std::unique_ptr<CTriangleBlock> copy(CreateRotatedCopy(centre, m_Angle));
  const CTriangle* f = copy->GetTriangle(0);
  const CTriangle* l = copy->GetTriangle(copy->GetSize() - 1);
  CDPoint left = f->Pt[0];
  for (int i = 1; i < 3; ++i) {
    const CDPoint& p = f->Pt[i];
    // Calculated corners are compared with a tolerance, so that two at practically the same x are
    // decided by the lower y, as for the drawn points below.
    if (p.x < left.x - kEqualX || (std::fabs(p.x - left.x) <= kEqualX && p.y < left.y)) left = p;
  }
  CDPoint right = l->Pt[0];
  for (int i = 1; i < 3; ++i) {
    const CDPoint& p = l->Pt[i];
    if (p.x > right.x + kEqualX || (std::fabs(p.x - right.x) <= kEqualX && p.y < right.y)) right = p;
  }
  CDPoint dl = *first->GetPt(0);
  // Stops before the last point, which repeats the first.
  for (int i = 1; i + 1 < first->GetSize(); ++i) {
    const CDPoint& p = *first->GetPt(i);
    if (p.x < dl.x || (p.x == dl.x && p.y < dl.y)) dl = p;
  }
  CDPoint dr = *last->GetPt(0);
  for (int i = 1; i + 1 < last->GetSize(); ++i) {
    const CDPoint& p = *last->GetPt(i);
    if (p.x > dr.x || (p.x == dr.x && p.y < dr.y)) dr = p;
  }
  m_Angle += NormalizeAngle(MyAtan(dl, dr) - MyAtan(left, right));
}

// Expects the order of OrderTriangles, where side 2 of t is side 0 of u. If the far corner of u
// lies inside the circle through t, the common side is exchanged for the other diagonal (the
// Delaunay criterion). One pass in strip order, so a changed u is the t of the next step.
void CBlockArray::FlipNeighbours(CStrokeList* triangles) {
  if (!triangles) return;
  const int n = triangles->GetCount();
  for (int i = 0; i + 1 < n; ++i) {
    CStroke* ts = triangles->GetAt(i);
    CStroke* us = triangles->GetAt(i + 1);
    if (!AsLine(ts) || !AsLine(us)) continue;
    auto* t = static_cast<CLine*>(ts);
    auto* u = static_cast<CLine*>(us);
    if (t->GetSize() < 4 || u->GetSize() < 4) continue;
    // The common side is listed in the same direction in both, so neighbours on opposite sides of
    // it have opposite windings; equal signs mean the pair is not arranged that way.
    if ((t->GetArea() > 0) == (u->GetArea() > 0)) continue;
    CArc circle;
    // Three points in line have no circle, and the pair stays as it is.
    if (!circle.P3toArc(*t->GetPt(0), *t->GetPt(1), *t->GetPt(2))) continue;
    if (!(Hypot(circle.GetOri(), *u->GetPt(2)) < circle.GetRad())) continue;
    const CDPoint t0 = *t->GetPt(0), t1 = *t->GetPt(1), u0 = *u->GetPt(0), u2 = *u->GetPt(2);
    CPointVec& tp = t->Points();
    CPointVec& up = u->Points();
    // The new common side u2-t1 is again side 2 of t and side 0 of u. Side 0 of t and side 2 of u
    // remain the same sides, merely reversed, so the links to the triangles before and after hold.
    tp[0] = t1;
    tp[1] = t0;
    tp[2] = u2;
    tp[3] = t1;
    up[0] = u2;
    up[1] = t1;
    up[2] = u0;
    up[3] = u2;
  }
}

namespace {

// The heights of plan points on the polylines: vertices and segments in a
// grid of cells, so that a look-up sees only what lies near the point.  The
// answers are those of a scan in polyline and vertex order.
class HeightLookup {
 public:
  // Keeps a reference to the polylines, which must outlive the object and stay unchanged.
  explicit HeightLookup(const std::vector<CSlopePolyline>& lines) : m_lines(lines) {
    double lx = 1e300, ly = 1e300, hx = -1e300, hy = -1e300;
    size_t n = 0;
    for (const CSlopePolyline& l : lines)
      for (const CSlopePoint& p : l) {
        lx = std::min(lx, p.x);
        ly = std::min(ly, p.y);
        hx = std::max(hx, p.x);
        hy = std::max(hy, p.y);
        ++n;
      }
    // Without points the cell size stays 0, which tells At to leave the grid alone.
    if (n == 0) return;
    m_lo = CDPoint(lx, ly);
    // The lower bound keeps the cell size above zero for a single point. The division aims at
    // about one point per cell: 10000 points over a span of 100 give cells of 1.
    const double span = std::max({hx - lx, hy - ly, 1e-3});
    m_cell = span / std::max(1.0, std::sqrt(double(n)));
    for (size_t i = 0; i < lines.size(); ++i)
      for (size_t k = 0; k < lines[i].size(); ++k) {
        const CSlopePoint& a = lines[i][k];
        // The box is widened by the tolerance, so an entry stands in each cell from which it can
        // be matched and At needs to open just one cell.
        Insert(a.x - kHeightNear, a.y - kHeightNear, a.x + kHeightNear, a.y + kHeightNear, {i, k, false});
        if (k + 1 < lines[i].size()) {
          const CSlopePoint& b = lines[i][k + 1];
          Insert(std::min(a.x, b.x) - kHeightNear, std::min(a.y, b.y) - kHeightNear, std::max(a.x, b.x) + kHeightNear,
                 std::max(a.y, b.y) + kHeightNear, {i, k, true});
        }
      }
  }

  // A vertex at the point wins over a segment through it, and the nearest polyline comes last.
  // `far` is set to true in that last case and otherwise left as it is, so the caller must clear
  // it first.
  double At(double x, double y, bool* far) const {
    const CDPoint p(x, y);
    const Entry* bestVertex = nullptr;
    const Entry* bestSegment = nullptr;
    CDPoint bestFoot;
    if (m_cell > 0) {
      auto it = m_cells.find(Key(Cell(x - m_lo.x), Cell(y - m_lo.y)));
      if (it != m_cells.end())
        for (const Entry& e : it->second) {
          const CSlopePolyline& l = m_lines[e.line];
          if (!e.segment) {
            if (Hypot(CDPoint(l[e.index].x, l[e.index].y), p) <= kHeightNear && (!bestVertex || e < *bestVertex))
              bestVertex = &e;
          } else {
            CDPoint foot;
            if (CrossLP(CDPoint(l[e.index].x, l[e.index].y), CDPoint(l[e.index + 1].x, l[e.index + 1].y), p, &foot) == 1 &&
                Hypot(foot, p) <= kHeightNear && (!bestSegment || e < *bestSegment)) {
              bestSegment = &e;
              bestFoot = foot;
            }
          }
        }
    }
    if (bestVertex) return m_lines[bestVertex->line][bestVertex->index].z;
    if (bestSegment) {
      const CSlopePolyline& l = m_lines[bestSegment->line];
      return Along(l[bestSegment->index], l[bestSegment->index + 1], bestFoot);
    }
    return Nearest(p, far);
  }

 private:
  struct Entry {
    size_t line, index;
    bool segment;
    // Polyline first, then vertex: this picks the same entry as a plain scan would, whatever order
    // the cell lists them in.
    bool operator<(const Entry& o) const { return line < o.line || (line == o.line && index < o.index); }
  };
  // Linear between the ends: heights 10 and 20 over a length of 4 give 12.5 at distance 1. A
  // segment of no length takes the height of a.
  static double Along(const CSlopePoint& a, const CSlopePoint& b, const CDPoint& foot) {
    const double len = Hypot(CDPoint(a.x, a.y), CDPoint(b.x, b.y));
    return len > 0 ? a.z + (b.z - a.z) * Hypot(CDPoint(a.x, a.y), foot) / len : a.z;
  }
  // On no polyline: the height of the nearest polyline point (a full scan).
  double Nearest(const CDPoint& p, bool* far) const {
    double best = 1e300, z = 0.0;
    bool found = false;
    for (const CSlopePolyline& l : m_lines) {
      // A polyline of one point has no segment and is measured by itself.
      if (l.size() == 1 && Hypot(CDPoint(l[0].x, l[0].y), p) < best) {
        best = Hypot(CDPoint(l[0].x, l[0].y), p);
        z = l[0].z;
        found = true;
      }
      for (size_t i = 0; i + 1 < l.size(); ++i) {
        const CDPoint a(l[i].x, l[i].y), b(l[i + 1].x, l[i + 1].y);
        CDPoint foot;
        // When the foot is not on the segment, the nearer end stands in for it.
        if (CrossLP(a, b, p, &foot) != 1) foot = Hypot(a, p) <= Hypot(b, p) ? a : b;
        const double d = Hypot(foot, p);
        if (d < best) {
          best = d;
          z = Along(l[i], l[i + 1], foot);
          found = true;
        }
      }
    }
    // Without any polyline point the height is 0 and `far` stays as it was.
    if (found && far) *far = true;
    return found ? z : 0.0;
  }
  // Rounds down, so offsets just below the origin get cell -1 instead of falling into cell 0.
  long long Cell(double v) const { return (long long)std::floor(v / m_cell); }
  static long long Key(long long cx, long long cy) { return cx * 73856093LL ^ cy * 19349663LL; }
  void Insert(double x0, double y0, double x1, double y1, Entry e) {
    const long long cx0 = Cell(x0 - m_lo.x), cx1 = Cell(x1 - m_lo.x), cy0 = Cell(y0 - m_lo.y), cy1 = Cell(y1 - m_lo.y);
    for (long long cx = cx0; cx <= cx1; ++cx)
      for (long long cy = cy0; cy <= cy1; ++cy) m_cells[Key(cx, cy)].push_back(e);
  }

  const std::vector<CSlopePolyline>& m_lines;
  CDPoint m_lo;
  double m_cell = 0.0;
  std::unordered_map<long long, std::vector<Entry>> m_cells;
};

}  // namespace

// Builds the whole grid for a single point; for many points make one HeightLookup and ask it
// repeatedly, as FillPointsFromTriangles does.
double CBlockArray::HeightAt(double x, double y, const std::vector<CSlopePolyline>& polylines, bool* far) {
  return HeightLookup(polylines).At(x, y, far);
}

// Returns the number of points written, 0 when the block does not exist. `far` is a counter that
// is added to, not reset.
int CBlockArray::FillPointsFromTriangles(int blockIndex, const CStrokeList* triangles,
                                         const std::vector<CSlopePolyline>& polylines, int* far) {
  CTriangleBlock* b = GetBlock(blockIndex);
  if (!b) return 0;
  b->RemoveAllTriangles();
  b->m_InputMode = 1;
  // Points of an earlier, longer filling would otherwise remain behind the new ones.
  for (CSlopePoint& p : b->m_Points) p.Unset();
  std::vector<CDPoint> plan;
  if (triangles)
    for (const CStroke* s : *triangles) {
      const CLine* t = AsLine(s);
      if (!t || t->GetSize() < 4) continue;
      // The first triangle gives three points and each further one its point 2, as its side 0
      // belongs to the triangle before: three triangles give five points.
      if (plan.empty()) {
        plan.push_back(*t->GetPt(2));
        plan.push_back(*t->GetPt(1));
        plan.push_back(*t->GetPt(0));
      } else {
        plan.push_back(*t->GetPt(2));
      }
    }
  // The caller splits longer strips; never more than a block holds.
  if (plan.size() > size_t(kSlopeMaxPoints)) plan.resize(size_t(kSlopeMaxPoints));
  const HeightLookup heights(polylines);
  int written = 0;
  for (const CDPoint& p : plan) {
    bool off = false;
    CSlopePoint& q = b->m_Points[size_t(written++)];
    q.x = p.x;
    q.y = p.y;
    q.z = heights.At(p.x, p.y, &off);
    if (off && far) ++*far;
  }
  // Comes last, as it works on the points just written.
  b->MakeFromPoints(m_XYZtypeGeo);
  return written;
}
