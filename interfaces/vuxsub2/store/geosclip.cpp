#include "interfaces/vuxsub2/store/geosclip.h"

#include <geos_c.h>

#include <algorithm>
#include <cmath>

namespace geosclip {

namespace {

// One GEOS context per thread; messages are dropped (failures come back as
// null results, which every caller handles).
GEOSContextHandle_t Ctx() {
  struct Holder {
    GEOSContextHandle_t h = GEOS_init_r();
    ~Holder() { GEOS_finish_r(h); }
  };
  thread_local Holder holder;
  return holder.h;
}

struct GeomDeleter {
  void operator()(GEOSGeometry* g) const {
    if (g) GEOSGeom_destroy_r(Ctx(), g);
  }
};
using Geom = std::unique_ptr<GEOSGeometry, GeomDeleter>;

GEOSCoordSequence* Seq(const std::vector<CDPoint>& pts, bool close) {
  const bool addClose = close && !(pts.front().x == pts.back().x && pts.front().y == pts.back().y);
  const unsigned n = unsigned(pts.size() + (addClose ? 1 : 0));
  GEOSCoordSequence* s = GEOSCoordSeq_create_r(Ctx(), n, 2);
  if (!s) return nullptr;
  for (unsigned i = 0; i < pts.size(); ++i) GEOSCoordSeq_setXY_r(Ctx(), s, i, pts[i].x, pts[i].y);
  if (addClose) GEOSCoordSeq_setXY_r(Ctx(), s, n - 1, pts.front().x, pts.front().y);
  return s;
}

// Distinct points of a ring (the closing copy and repeats dropped).
Ring Clean(const Ring& r) {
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
  GEOSGeometry* shell = GEOSGeom_createLinearRing_r(Ctx(), s);
  if (!shell) return nullptr;
  Geom poly(GEOSGeom_createPolygon_r(Ctx(), shell, nullptr, 0));
  if (!poly) return nullptr;
  if (GEOSisValid_r(Ctx(), poly.get()) != 1) poly.reset(GEOSMakeValid_r(Ctx(), poly.get()));
  return poly;
}

Geom MakeLine(const std::vector<CDPoint>& pts) {
  std::vector<CDPoint> p;
  for (const CDPoint& q : pts)
    if (p.empty() || !(p.back().x == q.x && p.back().y == q.y)) p.push_back(q);
  if (p.size() < 2) return nullptr;
  GEOSCoordSequence* s = Seq(p, false);
  return s ? Geom(GEOSGeom_createLineString_r(Ctx(), s)) : nullptr;
}

Ring ReadSeq(const GEOSCoordSequence* s) {
  Ring out;
  unsigned n = 0;
  if (!s || !GEOSCoordSeq_getSize_r(Ctx(), s, &n)) return out;
  out.reserve(n);
  for (unsigned i = 0; i < n; ++i) {
    double x = 0, y = 0;
    GEOSCoordSeq_getXY_r(Ctx(), s, i, &x, &y);
    out.push_back(CDPoint(x, y));
  }
  return out;
}

Ring ReadRing(const GEOSGeometry* g) { return ReadSeq(GEOSGeom_getCoordSeq_r(Ctx(), g)); }

// Every polygon of a (multi)polygon or collection.
void Polygons(const GEOSGeometry* g, std::vector<const GEOSGeometry*>& out) {
  if (!g) return;
  const int type = GEOSGeomTypeId_r(Ctx(), g);
  if (type == GEOS_POLYGON) {
    if (!GEOSisEmpty_r(Ctx(), g)) out.push_back(g);
    return;
  }
  if (type == GEOS_MULTIPOLYGON || type == GEOS_GEOMETRYCOLLECTION) {
    const int n = GEOSGetNumGeometries_r(Ctx(), g);
    for (int i = 0; i < n; ++i) Polygons(GEOSGetGeometryN_r(Ctx(), g, i), out);
  }
}

// Every line string of a (multi)line or collection.
void Lines(const GEOSGeometry* g, std::vector<const GEOSGeometry*>& out) {
  if (!g) return;
  const int type = GEOSGeomTypeId_r(Ctx(), g);
  if (type == GEOS_LINESTRING) {
    if (!GEOSisEmpty_r(Ctx(), g)) out.push_back(g);
    return;
  }
  if (type == GEOS_MULTILINESTRING || type == GEOS_GEOMETRYCOLLECTION) {
    const int n = GEOSGetNumGeometries_r(Ctx(), g);
    for (int i = 0; i < n; ++i) Lines(GEOSGetGeometryN_r(Ctx(), g, i), out);
  }
}

// Twice the signed area (positive counter-clockwise).
double SignedArea2(const Ring& r) {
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
    if ((SignedArea2(r) > 0.0) != ccw) std::reverse(r.begin(), r.end());
    return r;
  };
  std::vector<Ring> out;
  out.push_back(oriented(ReadRing(GEOSGetExteriorRing_r(Ctx(), poly)), true));
  const int n = GEOSGetNumInteriorRings_r(Ctx(), poly);
  for (int i = 0; i < n; ++i) out.push_back(oriented(ReadRing(GEOSGetInteriorRingN_r(Ctx(), poly, i)), false));
  return out;
}

// The area of loops under the even-odd rule: the symmetric difference of
// their polygons.
Geom EvenOdd(const std::vector<Ring>& loops) {
  Geom acc;
  for (const Ring& r : loops) {
    Geom p = MakePolygon(r);
    if (!p) continue;
    if (!acc) acc = std::move(p);
    else acc.reset(GEOSSymDifference_r(Ctx(), acc.get(), p.get()));
    if (!acc) return nullptr;
  }
  return acc;
}

}  // namespace

std::vector<Polygon> Union(const std::vector<Ring>& rings) {
  std::vector<GEOSGeometry*> parts;
  for (const Ring& r : rings)
    if (Geom p = MakePolygon(r)) parts.push_back(p.release());
  std::vector<Polygon> out;
  if (parts.empty()) return out;
  Geom collection(GEOSGeom_createCollection_r(Ctx(), GEOS_GEOMETRYCOLLECTION, parts.data(), unsigned(parts.size())));
  if (!collection) {
    for (GEOSGeometry* g : parts) GEOSGeom_destroy_r(Ctx(), g);
    return out;
  }
  Geom u(GEOSUnaryUnion_r(Ctx(), collection.get()));
  std::vector<const GEOSGeometry*> polys;
  Polygons(u.get(), polys);
  for (const GEOSGeometry* p : polys) {
    std::vector<Ring> r = Rings(p);
    Polygon poly;
    poly.outer = std::move(r[0]);
    poly.holes.assign(r.begin() + 1, r.end());
    out.push_back(std::move(poly));
  }
  return out;
}

struct Clipper::Impl {
  Geom area;
  const GEOSPreparedGeometry* prepared = nullptr;
  ~Impl() {
    if (prepared) GEOSPreparedGeom_destroy_r(Ctx(), prepared);
  }
};

Clipper::Clipper(const Ring& outline) : Clipper(std::vector<Ring>{outline}) {}

Clipper::Clipper(const std::vector<Ring>& outlines) : m(std::make_unique<Impl>()) {
  m->area = EvenOdd(outlines);
  double area = 0.0;
  if (m->area && (GEOSisEmpty_r(Ctx(), m->area.get()) || !GEOSArea_r(Ctx(), m->area.get(), &area) || !(area > 0.0)))
    m->area.reset();
  if (m->area) m->prepared = GEOSPrepare_r(Ctx(), m->area.get());
}

Clipper::~Clipper() = default;

bool Clipper::IsValid() const { return m->prepared != nullptr; }

bool Clipper::Contains(const CDPoint& p) const {
  if (!m->prepared) return false;
  Geom pt(GEOSGeom_createPointFromXY_r(Ctx(), p.x, p.y));
  return pt && GEOSPreparedIntersects_r(Ctx(), m->prepared, pt.get()) == 1;
}

bool Clipper::MeetsBox(const CDPoint& lo, const CDPoint& hi) const {
  if (!m->prepared) return false;
  if (lo.x == hi.x && lo.y == hi.y) return Contains(lo);
  Geom box(GEOSGeom_createRectangle_r(Ctx(), lo.x, lo.y, hi.x, hi.y));
  if (!box) return false;
  return GEOSPreparedIntersects_r(Ctx(), m->prepared, box.get()) == 1;
}

bool Clipper::Touches(const std::vector<CDPoint>& polyline) const {
  if (!m->prepared || polyline.empty()) return false;
  Geom g = polyline.size() == 1 ? Geom(GEOSGeom_createPointFromXY_r(Ctx(), polyline[0].x, polyline[0].y))
                                : MakeLine(polyline);
  if (!g) return Contains(polyline[0]);
  return GEOSPreparedIntersects_r(Ctx(), m->prepared, g.get()) == 1;
}

std::vector<std::vector<CDPoint>> Clipper::ClipLine(const std::vector<CDPoint>& polyline) const {
  std::vector<std::vector<CDPoint>> out;
  if (!m->prepared) return out;
  Geom line = MakeLine(polyline);
  if (!line) return out;
  if (GEOSPreparedContainsProperly_r(Ctx(), m->prepared, line.get()) == 1) {
    out.push_back(polyline);
    return out;
  }
  if (GEOSPreparedIntersects_r(Ctx(), m->prepared, line.get()) != 1) return out;
  Geom cut(GEOSIntersection_r(Ctx(), line.get(), m->area.get()));
  if (!cut) return out;
  // Pieces that GEOS split at their own crossings are joined again.
  Geom merged(GEOSLineMergeDirected_r(Ctx(), cut.get()));
  std::vector<const GEOSGeometry*> lines;
  Lines(merged ? merged.get() : cut.get(), lines);
  for (const GEOSGeometry* l : lines) {
    Ring r = ReadSeq(GEOSGeom_getCoordSeq_r(Ctx(), l));
    if (r.size() >= 2) out.push_back(std::move(r));
  }
  return out;
}

std::vector<std::vector<Ring>> Clipper::ClipArea(const std::vector<Ring>& loops) const {
  std::vector<std::vector<Ring>> out;
  if (!m->prepared) return out;
  Geom area = EvenOdd(loops);
  if (!area || GEOSPreparedIntersects_r(Ctx(), m->prepared, area.get()) != 1) return out;
  Geom cut(GEOSIntersection_r(Ctx(), area.get(), m->area.get()));
  std::vector<const GEOSGeometry*> polys;
  Polygons(cut.get(), polys);
  for (const GEOSGeometry* p : polys) out.push_back(Rings(p));
  return out;
}

}  // namespace geosclip
