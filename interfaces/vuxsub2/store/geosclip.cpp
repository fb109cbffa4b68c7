/*
 * Unites rings and clips lines and areas against an outline with GEOS. Point lists are cleaned and
 * turned into GEOS geometries, GEOS does the set operation, and the polygons or lines in its
 * result are collected and read back into point lists. A Clipper builds its area once and prepares
 * it for repeated tests; its queries depend on that prepared form and answer false or empty
 * without it. Failed GEOS calls likewise end in a null geometry and so in false or an empty
 * result.
 */
#include "interfaces/vuxsub2/store/geosclip.h"

#include <algorithm>
#include <cmath>

#include "interfaces/vuxsub2/base/geos_context.h"

namespace geosclip {

namespace {

using geom::GeosContext;
using Geom = geom::GeosPtr;

GEOSCoordSequence* Seq(const std::vector<CDPoint>& pts, bool close) {
  // GEOS requires a ring to end on its first point, so a triangle given as three points gets a
  // fourth. With close set, pts must not be empty, because front() and back() are read.
  const bool addClose = close && !(pts.front().x == pts.back().x && pts.front().y == pts.back().y);
  const unsigned n = unsigned(pts.size() + (addClose ? 1 : 0));
  GEOSCoordSequence* s = GEOSCoordSeq_create_r(GeosContext(), n, 2);
  if (!s) return nullptr;
  for (unsigned i = 0; i < pts.size(); ++i) GEOSCoordSeq_setXY_r(GeosContext(), s, i, pts[i].x, pts[i].y);
  if (addClose) GEOSCoordSeq_setXY_r(GeosContext(), s, n - 1, pts.front().x, pts.front().y);
  return s;
}

// Distinct points of a ring (the closing copy and repeats dropped).
Ring Clean(const Ring& r) {
  // Only neighbouring repeats go: A A B C A becomes A B C, while a ring that passes through an
  // earlier point again keeps it. Points with NaN or infinity are left out as well.
  Ring out;
  for (const CDPoint& p : r)
    if (std::isfinite(p.x) && std::isfinite(p.y) && (out.empty() || !(out.back().x == p.x && out.back().y == p.y)))
      out.push_back(CDPoint(p.x, p.y));
  while (out.size() > 1 && out.front().x == out.back().x && out.front().y == out.back().y) out.pop_back();
  return out;
}

Geom MakePolygon(const Ring& ring) {
  Ring r = Clean(ring);
  if (r.size() < 3) return nullptr;
  GEOSCoordSequence* s = Seq(r, true);
  if (!s) return nullptr;
  // The ring takes over the sequence and the polygon takes over the ring, so neither is freed
  // here.
  GEOSGeometry* shell = GEOSGeom_createLinearRing_r(GeosContext(), s);
  if (!shell) return nullptr;
  Geom poly(GEOSGeom_createPolygon_r(GeosContext(), shell, nullptr, 0));
  if (!poly) return nullptr;
  // A ring that crosses itself, such as a figure of eight, is rebuilt as valid geometry. The
  // result may be a multipolygon or a collection, which is why results are searched with Polygons.
  if (GEOSisValid_r(GeosContext(), poly.get()) != 1) poly.reset(GEOSMakeValid_r(GeosContext(), poly.get()));
  return poly;
}

Geom MakeLine(const std::vector<CDPoint>& pts) {
  std::vector<CDPoint> p;
  for (const CDPoint& q : pts)
    if (p.empty() || !(p.back().x == q.x && p.back().y == q.y)) p.push_back(q);
  // A line whose points all coincide has no length and gives null; Touches handles that case by
  // testing the point itself.
  if (p.size() < 2) return nullptr;
  GEOSCoordSequence* s = Seq(p, false);
  return s ? Geom(GEOSGeom_createLineString_r(GeosContext(), s)) : nullptr;
}

Ring ReadSeq(const GEOSCoordSequence* s) {
  Ring out;
  unsigned n = 0;
  if (!s || !GEOSCoordSeq_getSize_r(GeosContext(), s, &n)) return out;
  out.reserve(n);
  for (unsigned i = 0; i < n; ++i) {
    double x = 0, y = 0;
    GEOSCoordSeq_getXY_r(GeosContext(), s, i, &x, &y);
    out.push_back(CDPoint(x, y));
  }
  return out;
}

Ring ReadRing(const GEOSGeometry* g) { return ReadSeq(GEOSGeom_getCoordSeq_r(GeosContext(), g)); }

// Every polygon of a (multi)polygon or collection.
void Polygons(const GEOSGeometry* g, std::vector<const GEOSGeometry*>& out) {
  // The collected pointers still belong to g and are valid only while it lives. Points and lines
  // within a collection are passed over, and a null g, as left by a failed operation, adds
  // nothing.
  if (!g) return;
  const int type = GEOSGeomTypeId_r(GeosContext(), g);
  if (type == GEOS_POLYGON) {
    if (!GEOSisEmpty_r(GeosContext(), g)) out.push_back(g);
    return;
  }
  if (type == GEOS_MULTIPOLYGON || type == GEOS_GEOMETRYCOLLECTION) {
    const int n = GEOSGetNumGeometries_r(GeosContext(), g);
    for (int i = 0; i < n; ++i) Polygons(GEOSGetGeometryN_r(GeosContext(), g, i), out);
  }
}

// Every line string of a (multi)line or collection.
void Lines(const GEOSGeometry* g, std::vector<const GEOSGeometry*>& out) {
  // Works like Polygons, with the same borrowed pointers; the single points left where a line
  // merely touches an area are dropped here.
  if (!g) return;
  const int type = GEOSGeomTypeId_r(GeosContext(), g);
  if (type == GEOS_LINESTRING) {
    if (!GEOSisEmpty_r(GeosContext(), g)) out.push_back(g);
    return;
  }
  if (type == GEOS_MULTILINESTRING || type == GEOS_GEOMETRYCOLLECTION) {
    const int n = GEOSGetNumGeometries_r(GeosContext(), g);
    for (int i = 0; i < n; ++i) Lines(GEOSGetGeometryN_r(GeosContext(), g, i), out);
  }
}

// Twice the signed area (positive counter-clockwise).
double SignedArea2(const Ring& r) {
  // The sum over the edges: the unit square (0,0) (1,0) (1,1) (0,1) gives 2. A closing copy of the
  // first point adds nothing, so open and closed rings give the same value.
  double a = 0.0;
  for (size_t i = 0, n = r.size(); i < n; ++i) {
    const CDPoint& p = r[i];
    const CDPoint& q = r[(i + 1) % n];
    a += p.x * q.y - q.x * p.y;
  }
  return a;
}

// The rings of a polygon, outer first; the outer one counter-clockwise and
// the holes clockwise.
std::vector<Ring> Rings(const GEOSGeometry* poly) {
  auto oriented = [](Ring r, bool ccw) {
    // Reverses a ring only when its direction differs from the wanted one. The rings keep the
    // closing copy of the first point that GEOS stores.
    if ((SignedArea2(r) > 0.0) != ccw) std::reverse(r.begin(), r.end());
    return r;
  };
  std::vector<Ring> out;
  out.push_back(oriented(ReadRing(GEOSGetExteriorRing_r(GeosContext(), poly)), true));
  const int n = GEOSGetNumInteriorRings_r(GeosContext(), poly);
  for (int i = 0; i < n; ++i) out.push_back(oriented(ReadRing(GEOSGetInteriorRingN_r(GeosContext(), poly, i)), false));
  return out;
}

// The area of loops under the even-odd rule: the symmetric difference of
// their polygons.
Geom EvenOdd(const std::vector<Ring>& loops) {
  // A 4 x 4 square within a 10 x 10 one leaves an area of 84, and a third ring inside the small
  // square would be filled again. Loops that enclose nothing are skipped, but a failed symmetric
  // difference gives up the whole area.
  Geom acc;
  for (const Ring& r : loops) {
    Geom p = MakePolygon(r);
    if (!p) continue;
    if (!acc) acc = std::move(p);
    else acc.reset(GEOSSymDifference_r(GeosContext(), acc.get(), p.get()));
    if (!acc) return nullptr;
  }
  return acc;
}

}  // namespace

// Overlaps count once here, unlike in EvenOdd: two 2 x 2 squares sharing a 1 x 1 corner give an
// area of 7, not 6, and a ring inside another vanishes in it.
std::vector<Polygon> Union(const std::vector<Ring>& rings) {
  std::vector<GEOSGeometry*> parts;
  for (const Ring& r : rings)
    if (Geom p = MakePolygon(r)) parts.push_back(p.release());
  std::vector<Polygon> out;
  if (parts.empty()) return out;
  // The collection takes over the polygons, which is why they were released into raw pointers; the
  // array itself remains the vector's.
  Geom collection(GEOSGeom_createCollection_r(GeosContext(), GEOS_GEOMETRYCOLLECTION, parts.data(), unsigned(parts.size())));
  if (!collection) {
    for (GEOSGeometry* g : parts) GEOSGeom_destroy_r(GeosContext(), g);
    return out;
  }
  Geom u(GEOSUnaryUnion_r(GeosContext(), collection.get()));
  std::vector<const GEOSGeometry*> polys;
  Polygons(u.get(), polys);
  for (const GEOSGeometry* p : polys) {
    std::vector<Ring> r = Rings(p);
    Polygon poly;
    // Rings puts the outer ring first, so r[0] exists even for a polygon without holes.
    poly.outer = std::move(r[0]);
    poly.holes.assign(r.begin() + 1, r.end());
    out.push_back(std::move(poly));
  }
  return out;
}

// The prepared geometry refers to area without owning it. The destructor body runs before the
// members are destroyed, so prepared goes first, as it must.
struct Clipper::Impl {
  Geom area;
  const GEOSPreparedGeometry* prepared = nullptr;
  ~Impl() {
    if (prepared) GEOSPreparedGeom_destroy_r(GeosContext(), prepared);
  }
};

Clipper::Clipper(const Ring& outline) : Clipper(std::vector<Ring>{outline}) {}

Clipper::Clipper(const std::vector<Ring>& outlines) : m(std::make_unique<Impl>()) {
  m->area = EvenOdd(outlines);
  double area = 0.0;
  // An outline that collapses to nothing or to a line is dropped, which leaves prepared null and
  // IsValid false.
  if (m->area && (GEOSisEmpty_r(GeosContext(), m->area.get()) || !GEOSArea_r(GeosContext(), m->area.get(), &area) || !(area > 0.0)))
    m->area.reset();
  if (m->area) m->prepared = GEOSPrepare_r(GeosContext(), m->area.get());
}

Clipper::~Clipper() = default;

bool Clipper::IsValid() const { return m->prepared != nullptr; }

bool Clipper::Contains(const CDPoint& p) const {
  if (!m->prepared) return false;
  Geom pt(GEOSGeom_createPointFromXY_r(GeosContext(), p.x, p.y));
  // Intersects is used and not contains, so a point on the boundary counts as inside.
  return pt && GEOSPreparedIntersects_r(GeosContext(), m->prepared, pt.get()) == 1;
}

bool Clipper::MeetsBox(const CDPoint& lo, const CDPoint& hi) const {
  if (!m->prepared) return false;
  // A box without any size is tested as a point, since it has no rectangle to speak of.
  if (lo.x == hi.x && lo.y == hi.y) return Contains(lo);
  Geom box(GEOSGeom_createRectangle_r(GeosContext(), lo.x, lo.y, hi.x, hi.y));
  if (!box) return false;
  // True as well when the box lies wholly inside the area, encloses it, or only touches its edge.
  return GEOSPreparedIntersects_r(GeosContext(), m->prepared, box.get()) == 1;
}

bool Clipper::Touches(const std::vector<CDPoint>& polyline) const {
  if (!m->prepared || polyline.empty()) return false;
  Geom g = polyline.size() == 1 ? Geom(GEOSGeom_createPointFromXY_r(GeosContext(), polyline[0].x, polyline[0].y))
                                : MakeLine(polyline);
  if (!g) return Contains(polyline[0]);
  return GEOSPreparedIntersects_r(GeosContext(), m->prepared, g.get()) == 1;
}

std::vector<std::vector<CDPoint>> Clipper::ClipLine(const std::vector<CDPoint>& polyline) const {
  std::vector<std::vector<CDPoint>> out;
  if (!m->prepared) return out;
  Geom line = MakeLine(polyline);
  if (!line) return out;
  // A line strictly inside, not touching the boundary, is returned with its points exactly as
  // given, which also saves the costlier intersection.
  if (GEOSPreparedContainsProperly_r(GeosContext(), m->prepared, line.get()) == 1) {
    out.push_back(polyline);
    return out;
  }
  if (GEOSPreparedIntersects_r(GeosContext(), m->prepared, line.get()) != 1) return out;
  Geom cut(GEOSIntersection_r(GeosContext(), line.get(), m->area.get()));
  if (!cut) return out;
  // Pieces that GEOS split at their own crossings are joined again.
  Geom merged(GEOSLineMergeDirected_r(GeosContext(), cut.get()));
  std::vector<const GEOSGeometry*> lines;
  // The directed merge joins only pieces that run the same way, so the direction of the line is
  // kept. If merging fails, the unmerged pieces are used.
  Lines(merged ? merged.get() : cut.get(), lines);
  for (const GEOSGeometry* l : lines) {
    Ring r = ReadSeq(GEOSGeom_getCoordSeq_r(GeosContext(), l));
    if (r.size() >= 2) out.push_back(std::move(r));
  }
  return out;
}

// Each element of the result is one separate piece: its outer ring, then its holes. The loops are
// combined by the even-odd rule first, so a loop inside another acts as a hole.
std::vector<std::vector<Ring>> Clipper::ClipArea(const std::vector<Ring>& loops) const {
  std::vector<std::vector<Ring>> out;
  if (!m->prepared) return out;
  Geom area = EvenOdd(loops);
  if (!area || GEOSPreparedIntersects_r(GeosContext(), m->prepared, area.get()) != 1) return out;
  Geom cut(GEOSIntersection_r(GeosContext(), area.get(), m->area.get()));
  std::vector<const GEOSGeometry*> polys;
  // Areas that share only an edge or a corner with the outline pass the test above, but their
  // intersection holds no polygon and the result stays empty.
  Polygons(cut.get(), polys);
  for (const GEOSGeometry* p : polys) out.push_back(Rings(p));
  return out;
}

}  // namespace geosclip
