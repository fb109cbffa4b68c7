/*
 * Turns loose polylines into closed faces through GEOS. Input points are cleaned, built into GEOS
 * lines, noded at their crossings unless the caller vouches for that, and polygonized; Faces then
 * filters the polygons with a point test, restores drawn rings, normalises the others and sorts
 * them. Polygonize, SplitFaces and SplitNodedFaces differ in the lines, the drawn rings and the
 * test they hand to Faces. MakePolygon and SplitOutline wrap the first two for strokes and lines
 * and pass on outer rings as new CLine objects.
 */
#include "interfaces/vuxsub2/store/regions.h"

#include <algorithm>
#include <cmath>

#include "interfaces/vuxsub2/base/geos_context.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/strokes/line.h"

namespace regions {

namespace {

using geom::GeosContext;
using Geom = geom::GeosPtr;

// Finite points without repeats; for a ring also without the closing copy.
Polyline Clean(const Polyline& pts, bool ring) {
  Polyline out;
  // The comparison is with the last point kept, not the last one read, so A, NaN, A, B gives A, B.
  for (const CDPoint& p : pts)
    if (std::isfinite(p.x) && std::isfinite(p.y) && (out.empty() || !(out.back() == p))) out.push_back(p);
  if (ring)
    while (out.size() > 1 && out.front() == out.back()) out.pop_back();
  return out;
}

// With `close` set, pts must not be empty, as its front is read. The sequence belongs to the
// caller until a GEOS create call takes it over.
GEOSCoordSequence* Seq(const Polyline& pts, bool close) {
  const unsigned n = unsigned(pts.size() + (close ? 1 : 0));
  GEOSCoordSequence* s = GEOSCoordSeq_create_r(GeosContext(), n, 2);
  if (!s) return nullptr;
  for (unsigned i = 0; i < pts.size(); ++i) GEOSCoordSeq_setXY_r(GeosContext(), s, i, pts[i].x, pts[i].y);
  if (close) GEOSCoordSeq_setXY_r(GeosContext(), s, n - 1, pts.front().x, pts.front().y);
  return s;
}

// Null when fewer than two points remain after cleaning. Otherwise the caller owns the geometry,
// held as a raw pointer because the lines are handed to GEOS as an array.
GEOSGeometry* LineOf(const Polyline& raw) {
  Polyline p = Clean(raw, false);
  if (p.size() < 2) return nullptr;
  GEOSCoordSequence* s = Seq(p, false);
  return s ? GEOSGeom_createLineString_r(GeosContext(), s) : nullptr;
}

// The simple polygon of a ring, or null when the ring is no simple area.
Geom PolygonOf(const Polyline& raw) {
  Polyline r = Clean(raw, true);
  if (r.size() < 3) return nullptr;
  GEOSCoordSequence* s = Seq(r, true);
  if (!s) return nullptr;
  GEOSGeometry* shell = GEOSGeom_createLinearRing_r(GeosContext(), s);
  if (!shell) return nullptr;
  Geom poly(GEOSGeom_createPolygon_r(GeosContext(), shell, nullptr, 0));
  // The validity call answers 2 on an exception, so anything but 1 counts as invalid.
  if (!poly || GEOSisValid_r(GeosContext(), poly.get()) != 1) return nullptr;
  double a = 0.0;
  // Written as !(a > 0.0) so that an area that is not a number is refused too.
  if (!GEOSArea_r(GeosContext(), poly.get(), &a) || !(a > 0.0)) return nullptr;
  return poly;
}

Polyline ReadRing(const GEOSGeometry* ring) {
  Polyline out;
  // The sequence still belongs to the ring and must not be destroyed here.
  const GEOSCoordSequence* s = ring ? GEOSGeom_getCoordSeq_r(GeosContext(), ring) : nullptr;
  unsigned n = 0;
  if (!s || !GEOSCoordSeq_getSize_r(GeosContext(), s, &n)) return out;
  out.reserve(n);
  for (unsigned i = 0; i < n; ++i) {
    double x = 0.0, y = 0.0;
    GEOSCoordSeq_getXY_r(GeosContext(), s, i, &x, &y);
    out.emplace_back(x, y);
  }
  return out;
}

// Counter-clockwise from the vertex of smallest x (then y), closed.
Polyline Normalised(const Polyline& raw) {
  Polyline r = Clean(raw, true);
  // Returned unclosed with at most two points, which the size test in Faces then drops.
  if (r.size() < 3) return r;
  // The direction is settled before the start: (1,1) (1,0) (0,0) (0,1) has area -1, is reversed to
  // (0,1) (0,0) (1,0) (1,1), then rotated and closed to (0,0) (1,0) (1,1) (0,1) (0,0).
  if (SignedArea(r) < 0.0) std::reverse(r.begin(), r.end());
  const auto first = std::min_element(r.begin(), r.end(), [](const CDPoint& a, const CDPoint& b) {
    return a.x < b.x || (a.x == b.x && a.y < b.y);
  });
  std::rotate(r.begin(), first, r.end());
  r.push_back(r.front());
  return r;
}

// Unlike Normalised, keeps the start vertex and the direction.
Polyline Closed(const Polyline& raw) {
  Polyline r = Clean(raw, true);
  if (!r.empty()) r.push_back(r.front());
  return r;
}

// A ring as drawn, with the polygon and area by which Faces recognises it among the results.
struct Drawn {
  Polyline points;
  Geom polygon;
  double area = 0.0;
};

// The closed input polylines that are simple rings.
std::vector<Drawn> DrawnRings(const std::vector<Polyline>& lines) {
  std::vector<Drawn> out;
  for (const Polyline& l : lines) {
    // Four points are the least for a ring: three corners and the closing copy.
    if (l.size() < 4 || !(l.front() == l.back())) continue;
    Geom p = PolygonOf(l);
    if (!p) continue;
    double a = 0.0;
    GEOSArea_r(GeosContext(), p.get(), &a);
    out.push_back(Drawn{l, std::move(p), a});
  }
  return out;
}

// The polygons of lines that may cross: noded through their union, then
// polygonized.  Takes the lines.
Geom NodedPolygons(std::vector<GEOSGeometry*>& parts) {
  // On success the collection owns the lines, and the vector's pointers must not be destroyed
  // again.
  Geom multi(GEOSGeom_createCollection_r(GeosContext(), GEOS_MULTILINESTRING, parts.data(), unsigned(parts.size())));
  if (!multi) {
    for (GEOSGeometry* g : parts) GEOSGeom_destroy_r(GeosContext(), g);
    return nullptr;
  }
  // The union splits lines where they cross and merges overlapping stretches; the polygonizer
  // joins lines at their end points only and would miss a bare crossing.
  Geom noded(GEOSUnaryUnion_r(GeosContext(), multi.get()));
  if (!noded) return nullptr;
  const GEOSGeometry* input = noded.get();
  return Geom(GEOSPolygonize_r(GeosContext(), &input, 1));
}

// The faces of the linework, those with `keep` true for a point inside.
// Lines that may cross are noded first; `noded` lines (meeting only at
// shared vertices) go to the polygonizer as they are.
template <class Keep>
std::vector<Face> Faces(const std::vector<Polyline>& lines, const std::vector<Drawn>& drawn, Keep keep,
                        bool noded = false) {
  std::vector<Face> out;
  std::vector<GEOSGeometry*> parts;
  for (const Polyline& l : lines)
    if (GEOSGeometry* g = LineOf(l)) parts.push_back(g);
  if (parts.empty()) return out;
  Geom polys;
  if (noded) {
    polys.reset(GEOSPolygonize_r(GeosContext(), parts.data(), unsigned(parts.size())));
    // The polygonizer only reads its input, so the lines are still ours to free, whether or not it
    // succeeded.
    for (GEOSGeometry* g : parts) GEOSGeom_destroy_r(GeosContext(), g);
  } else {
    polys = NodedPolygons(parts);
  }
  if (!polys) return out;
  const int n = GEOSGetNumGeometries_r(GeosContext(), polys.get());
  for (int i = 0; i < n; ++i) {
    const GEOSGeometry* poly = GEOSGetGeometryN_r(GeosContext(), polys.get(), i);
    if (!poly || GEOSisEmpty_r(GeosContext(), poly)) continue;
    // One inner point decides for the whole face: no line runs through a face, so it lies wholly
    // on one side of any ring that is among the lines.
    Geom inside(GEOSPointOnSurface_r(GeosContext(), poly));
    if (!inside || !keep(inside.get())) continue;
    Face f;
    const Polyline shell = ReadRing(GEOSGetExteriorRing_r(GeosContext(), poly));
    f.outer = Normalised(shell);
    // A face that is a drawn ring keeps its drawn points.
    if (!drawn.empty()) {
      // Built from the shell alone, so a drawn ring is still recognised when its face has holes.
      Geom shellPoly = PolygonOf(shell);
      double a = 0.0;
      if (shellPoly) GEOSArea_r(GeosContext(), shellPoly.get(), &a);
      for (const Drawn& d : drawn) {
        // A cheap test before the costly comparison. The tolerance grows with the area: 1e-5 for
        // an area of 10000, 1e-9 for areas up to 1.
        if (!shellPoly || std::fabs(d.area - a) > 1e-9 * std::max(1.0, a)) continue;
        // Compares the point sets, so another start, direction or extra vertices from noding do
        // not matter. Among equal drawn rings the first wins.
        if (GEOSEquals_r(GeosContext(), d.polygon.get(), shellPoly.get()) == 1) {
          f.outer = Closed(d.points);
          break;
        }
      }
    }
    const int holes = GEOSGetNumInteriorRings_r(GeosContext(), poly);
    for (int h = 0; h < holes; ++h) f.holes.push_back(Normalised(ReadRing(GEOSGetInteriorRingN_r(GeosContext(), poly, h))));
    if (f.outer.size() >= 4) out.push_back(std::move(f));
  }
  // The lower left corner of the face's box, which need not be a point of the ring.
  auto lo = [](const Face& f) {
    CDPoint m = f.outer.front();
    for (const CDPoint& p : f.outer) m = CDPoint(std::min(m.x, p.x), std::min(m.y, p.y));
    return m;
  };
  // Faces with the same corner, such as nested ones, stay in the polygonizer's order.
  std::stable_sort(out.begin(), out.end(), [&](const Face& a, const Face& b) {
    const CDPoint pa = lo(a), pb = lo(b);
    return pa.x < pb.x || (pa.x == pb.x && pa.y < pb.y);
  });
  return out;
}

}  // namespace

double SignedArea(const Polyline& ring) {
  double s = 0.0;
  const size_t n = ring.size();
  for (size_t i = 0; i + 1 < n; ++i) s += ring[i].x * ring[i + 1].y - ring[i + 1].x * ring[i].y;
  // Adds the closing edge when the ring is left open, so open and closed rings give the same area.
  if (n > 1 && !(ring.front() == ring.back())) s += ring[n - 1].x * ring[0].y - ring[0].x * ring[n - 1].y;
  return s / 2.0;
}

std::vector<Face> Polygonize(const std::vector<Polyline>& lines) {
  const std::vector<Drawn> drawn = DrawnRings(lines);
  return Faces(lines, drawn, [](const GEOSGeometry*) { return true; });
}

std::vector<Face> SplitFaces(const Polyline& outer, const std::vector<Polyline>& cuts) {
  Polyline ring = Clean(outer, true);
  if (ring.size() < 3) return {};
  ring.push_back(ring.front());
  // The region of the ring (repaired when it crosses itself).
  GEOSCoordSequence* s = Seq(Clean(ring, true), true);
  if (!s) return {};
  GEOSGeometry* shell = GEOSGeom_createLinearRing_r(GeosContext(), s);
  if (!shell) return {};
  Geom region(GEOSGeom_createPolygon_r(GeosContext(), shell, nullptr, 0));
  // A ring shaped like a figure eight becomes several polygons here, and the containment test
  // below works on them together.
  if (region && GEOSisValid_r(GeosContext(), region.get()) != 1) region.reset(GEOSMakeValid_r(GeosContext(), region.get()));
  double area = 0.0;
  if (!region || !GEOSArea_r(GeosContext(), region.get(), &area) || !(area > 0.0)) return {};
  // The prepared form refers to `region`, which must outlive it; it is destroyed after Faces has
  // made its last test.
  const GEOSPreparedGeometry* prep = GEOSPrepare_r(GeosContext(), region.get());
  std::vector<Polyline> lines;
  lines.reserve(cuts.size() + 1);
  lines.push_back(ring);
  lines.insert(lines.end(), cuts.begin(), cuts.end());
  std::vector<Drawn> drawn;
  // A ring that crosses itself adds no drawn entry, so all its faces come back normalised.
  if (Geom p = PolygonOf(ring)) {
    double a = 0.0;
    GEOSArea_r(GeosContext(), p.get(), &a);
    drawn.push_back(Drawn{Closed(outer), std::move(p), a});
  }
  // Drops faces that the cuts enclose outside the ring, and pockets of a ring that are not part of
  // its region.
  std::vector<Face> out = Faces(lines, drawn, [&](const GEOSGeometry* pt) {
    return prep ? GEOSPreparedContains_r(GeosContext(), prep, pt) == 1
                : GEOSContains_r(GeosContext(), region.get(), pt) == 1;
  });
  if (prep) GEOSPreparedGeom_destroy_r(GeosContext(), prep);
  return out;
}

bool SplitNodedFaces(const Polyline& outer, const std::vector<Polyline>& cuts, std::vector<Face>& faces) {
  faces.clear();
  Polyline ring = Clean(outer, true);
  Geom region = PolygonOf(ring);
  if (!region) return false;
  double area = 0.0;
  GEOSArea_r(GeosContext(), region.get(), &area);
  ring.push_back(ring.front());
  // The polygonizer takes each line as one edge: the ring is cut where the
  // cuts end.
  std::vector<CDPoint> ends;
  ends.reserve(cuts.size() * 2);
  for (const Polyline& c : cuts)
    if (!c.empty()) {
      ends.push_back(c.front());
      ends.push_back(c.back());
    }
  // Sort and search must share this order. It compares coordinates exactly, so an end a rounding
  // error away from its vertex would not cut the ring.
  auto less = [](const CDPoint& a, const CDPoint& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); };
  std::sort(ends.begin(), ends.end(), less);
  std::vector<Polyline> lines;
  lines.reserve(ends.size() / 2 + cuts.size() + 1);
  lines.emplace_back(1, ring.front());
  for (size_t i = 1; i < ring.size(); ++i) {
    lines.back().push_back(ring[i]);
    // Ring A B C D A with a cut from B to D becomes A B, B C D and D A. The last point starts no
    // new line, which would hold a single point.
    if (i + 1 < ring.size() && std::binary_search(ends.begin(), ends.end(), ring[i], less))
      lines.emplace_back(1, ring[i]);
  }
  lines.insert(lines.end(), cuts.begin(), cuts.end());
  std::vector<Drawn> drawn;
  drawn.push_back(Drawn{Closed(outer), std::move(region), area});
  // No containment test is needed, since the cuts are required to lie inside the ring.
  faces = Faces(lines, drawn, [](const GEOSGeometry*) { return true; }, true);
  return true;
}

}  // namespace regions

namespace {

CLine* LineFrom(const regions::Polyline& ring) {
  CLine* l = new CLine();
  for (const CDPoint& p : ring) l->AddPt(p);
  return l;
}

}  // namespace

int MakePolygon(const CStrokeList* lines, int /*mode*/, CMyObList* polygons) {
  if (!lines || !polygons) return 0;
  std::vector<regions::Polyline> parts;
  for (const CStroke* s : *lines) {
    if (!s) continue;
    // One stroke may yield several polylines, and each goes in as a line of its own.
    std::vector<std::vector<CDPoint>> locus;
    s->GetLocus(locus);
    for (auto& l : locus) parts.push_back(std::move(l));
  }
  int added = 0;
  for (const regions::Face& f : regions::Polygonize(parts)) {
    // The list receives a new object that nothing here deletes. Holes are not lost as regions,
    // since Polygonize also returns what fills them as faces.
    polygons->AddTail(LineFrom(f.outer));
    ++added;
  }
  return added;
}

int SplitOutline(const CLine& outer, const std::vector<const CLine*>& cuts, CMyObList* faces) {
  if (!faces) return 0;
  std::vector<regions::Polyline> lines;
  for (const CLine* c : cuts)
    if (c) lines.emplace_back(c->Points().begin(), c->Points().end());
  // The ring may be open or closed, as SplitFaces strips a closing copy and adds its own.
  const regions::Polyline ring(outer.Points().begin(), outer.Points().end());
  int added = 0;
  for (const regions::Face& f : regions::SplitFaces(ring, lines)) {
    faces->AddTail(LineFrom(f.outer));
    ++added;
  }
  return added;
}
