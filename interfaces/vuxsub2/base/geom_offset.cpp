#include "interfaces/vuxsub2/base/geom_offset.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "interfaces/vuxsub2/base/geos_context.h"

namespace geom {
namespace {

// The points without consecutive repeats.
std::vector<CDPoint> Distinct(const std::vector<CDPoint>& pts) {
  std::vector<CDPoint> out;
  out.reserve(pts.size());
  for (const CDPoint& p : pts)
    if (out.empty() || out.back().x != p.x || out.back().y != p.y) out.emplace_back(p.x, p.y);
  return out;
}

GEOSCoordSequence* Sequence(const std::vector<CDPoint>& pts) {
  GEOSContextHandle_t h = GeosContext();
  GEOSCoordSequence* seq = GEOSCoordSeq_create_r(h, unsigned(pts.size()), 2);
  if (!seq) return nullptr;
  for (size_t i = 0; i < pts.size(); ++i) GEOSCoordSeq_setXY_r(h, seq, unsigned(i), pts[i].x, pts[i].y);
  return seq;
}

bool ReadLine(const GEOSGeometry* g, std::vector<CDPoint>& out) {
  GEOSContextHandle_t h = GeosContext();
  if (!g) return false;
  const int type = GEOSGeomTypeId_r(h, g);
  if (type != GEOS_LINESTRING && type != GEOS_LINEARRING) return false;
  const GEOSCoordSequence* seq = GEOSGeom_getCoordSeq_r(h, g);
  unsigned n = 0;
  if (!seq || !GEOSCoordSeq_getSize_r(h, seq, &n) || n < 2) return false;
  out.resize(n);
  for (unsigned i = 0; i < n; ++i) {
    double x = 0, y = 0;
    GEOSCoordSeq_getXY_r(h, seq, i, &x, &y);
    out[i] = CDPoint(x, y);
  }
  return true;
}

double SignedArea(const std::vector<CDPoint>& ring) {
  double a = 0.0;
  for (size_t i = 0; i + 1 < ring.size(); ++i) a += ring[i].x * ring[i + 1].y - ring[i + 1].x * ring[i].y;
  return a / 2.0;
}

double Dist2(const CDPoint& a, const CDPoint& b) { return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y); }

// Distance from p to the nearest point of the polyline.
double DistanceToPolyline(const std::vector<CDPoint>& line, const CDPoint& p) {
  double best = std::sqrt(Dist2(line[0], p));
  for (size_t i = 0; i + 1 < line.size(); ++i) {
    const CDPoint& a = line[i];
    const CDPoint& b = line[i + 1];
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    best = std::min(best, std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y));
  }
  return best;
}

double Orient(const CDPoint& a, const CDPoint& b, const CDPoint& c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

bool OnSegment(const CDPoint& a, const CDPoint& b, const CDPoint& p) {
  return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
         p.y <= std::max(a.y, b.y);
}

bool SegmentsMeet(const CDPoint& a, const CDPoint& b, const CDPoint& c, const CDPoint& d) {
  const double o1 = Orient(a, b, c), o2 = Orient(a, b, d), o3 = Orient(c, d, a), o4 = Orient(c, d, b);
  if (((o1 > 0 && o2 < 0) || (o1 < 0 && o2 > 0)) && ((o3 > 0 && o4 < 0) || (o3 < 0 && o4 > 0))) return true;
  return (o1 == 0 && OnSegment(a, b, c)) || (o2 == 0 && OnSegment(a, b, d)) || (o3 == 0 && OnSegment(c, d, a)) ||
         (o4 == 0 && OnSegment(c, d, b));
}

// Whether two segments of the polyline that are not neighbours meet (a
// sweep along x: each segment is tested against those whose x range it
// overlaps).
bool CrossesItself(const std::vector<CDPoint>& p) {
  const int m = int(p.size()) - 1;
  if (m < 3) return false;
  std::vector<int> order(static_cast<size_t>(m));
  for (int i = 0; i < m; ++i) order[size_t(i)] = i;
  auto xmin = [&](int i) { return std::min(p[size_t(i)].x, p[size_t(i) + 1].x); };
  auto xmax = [&](int i) { return std::max(p[size_t(i)].x, p[size_t(i) + 1].x); };
  std::sort(order.begin(), order.end(), [&](int a, int b) { return xmin(a) < xmin(b); });
  std::vector<int> active;
  for (int i : order) {
    const double x0 = xmin(i);
    active.erase(std::remove_if(active.begin(), active.end(), [&](int j) { return xmax(j) < x0; }), active.end());
    const double y0 = std::min(p[size_t(i)].y, p[size_t(i) + 1].y), y1 = std::max(p[size_t(i)].y, p[size_t(i) + 1].y);
    for (int j : active) {
      if (j == i - 1 || j == i + 1) continue;
      if (std::max(p[size_t(j)].y, p[size_t(j) + 1].y) < y0 || std::min(p[size_t(j)].y, p[size_t(j) + 1].y) > y1) continue;
      if (SegmentsMeet(p[size_t(i)], p[size_t(i) + 1], p[size_t(j)], p[size_t(j) + 1])) return true;
    }
    active.push_back(i);
  }
  return false;
}

// Whether the mitred points are the parallel GEOS gives: every segment
// keeps its direction, no mitre is longer than the limit, and the parallel
// does not cross itself (where it would, GEOS cuts the loops out).
bool IsCleanParallel(const std::vector<CDPoint>& src, const std::vector<CDPoint>& par) {
  const size_t n = src.size();
  for (size_t i = 0; i + 1 < n; ++i) {
    const double sx = src[i + 1].x - src[i].x, sy = src[i + 1].y - src[i].y;
    const double px = par[i + 1].x - par[i].x, py = par[i + 1].y - par[i].y;
    if (!(sx * px + sy * py > 0.0)) return false;
    if (i > 0) {
      const double lx = src[i].x - src[i - 1].x, ly = src[i].y - src[i - 1].y;
      const double cosTurn = (lx * sx + ly * sy) / (std::hypot(lx, ly) * std::hypot(sx, sy));
      // Mitre length / distance = 1 / cos(turn / 2) = sqrt(2 / (1 + cos turn)).
      if (!(1.0 + cosTurn > 2.0 / (kMitreLimit * kMitreLimit))) return false;
    }
  }
  return !CrossesItself(par);
}

}  // namespace

bool OffsetPolyline(const std::vector<CDPoint>& input, double d, std::vector<CDPoint>& out) {
  const std::vector<CDPoint> pts = Distinct(input);
  if (pts.size() < 2 || d == 0.0 || !std::isfinite(d)) return false;
  // Most parallels are the mitred points; GEOS only where loops or long
  // mitres need its cutting.
  std::vector<CDPoint> mitred = MitreOffsetPoints(pts, d);
  if (IsCleanParallel(pts, mitred)) {
    out = std::move(mitred);
    return true;
  }
  GEOSContextHandle_t h = GeosContext();
  GEOSCoordSequence* seq = Sequence(pts);
  if (!seq) return false;
  GeosPtr line(GEOSGeom_createLineString_r(h, seq));
  if (!line) return false;
  GeosPtr offset(GEOSOffsetCurve_r(h, line.get(), d, 8, GEOSBUF_JOIN_MITRE, kMitreLimit));
  std::vector<CDPoint> result;
  if (!ReadLine(offset.get(), result)) return false;
  // The same direction as the input: the start lies near the start's parallel.
  const CDPoint& a = pts[0];
  const CDPoint& b = pts.back();
  if (Dist2(result.back(), a) < Dist2(result.front(), a) && Dist2(result.front(), b) < Dist2(result.back(), b))
    std::reverse(result.begin(), result.end());
  // GEOS can keep points of the line itself at either end of the parallel
  // (its own end points, or what is left of a parallel that has no room):
  // every point of the parallel lies the distance away from the line, and
  // what comes nearer is no part of it.
  const double nearest = std::fabs(d) * (1.0 - 1e-7);
  auto tooNear = [&](const CDPoint& p) { return DistanceToPolyline(pts, p) < nearest; };
  while (!result.empty() && tooNear(result.front())) result.erase(result.begin());
  while (!result.empty() && tooNear(result.back())) result.pop_back();
  // Nothing left, or a piece that still comes near the line: there is no
  // parallel at that distance.
  if (result.size() < 2 || std::any_of(result.begin(), result.end(), tooNear)) return false;
  double length = 0.0;
  for (size_t i = 0; i + 1 < result.size(); ++i) length += std::sqrt(Dist2(result[i], result[i + 1]));
  if (!(length > 1e-9 * std::max(1.0, std::fabs(d)))) return false;
  out = std::move(result);
  return true;
}

bool OffsetRing(const std::vector<CDPoint>& input, double d, std::vector<CDPoint>& out) {
  std::vector<CDPoint> pts = Distinct(input);
  if (pts.size() < 4 || d == 0.0 || !std::isfinite(d)) return false;
  if (pts.front().x != pts.back().x || pts.front().y != pts.back().y) pts.push_back(pts.front());
  const double area = SignedArea(pts);
  if (area == 0.0) return false;
  GEOSContextHandle_t h = GeosContext();
  GEOSCoordSequence* seq = Sequence(pts);
  if (!seq) return false;
  GEOSGeometry* shell = GEOSGeom_createLinearRing_r(h, seq);
  if (!shell) return false;
  GeosPtr polygon(GEOSGeom_createPolygon_r(h, shell, nullptr, 0));
  if (!polygon) return false;
  // Left of a counter-clockwise outline is inside: a positive distance shrinks it.
  const double grow = area > 0.0 ? -d : d;
  GeosPtr buffered(GEOSBufferWithStyle_r(h, polygon.get(), grow, 8, GEOSBUF_CAP_FLAT, GEOSBUF_JOIN_MITRE, kMitreLimit));
  if (!buffered || GEOSGeomTypeId_r(h, buffered.get()) != GEOS_POLYGON || GEOSisEmpty_r(h, buffered.get())) return false;
  std::vector<CDPoint> ring;
  if (!ReadLine(GEOSGetExteriorRing_r(h, buffered.get()), ring) || ring.size() < 4) return false;
  // The input's turning sense, starting at the vertex nearest the first
  // point's parallel.
  if ((SignedArea(ring) > 0.0) != (area > 0.0)) std::reverse(ring.begin(), ring.end());
  ring.pop_back();
  const CDPoint& first = pts[0];
  size_t best = 0;
  for (size_t i = 1; i < ring.size(); ++i)
    if (Dist2(ring[i], first) < Dist2(ring[best], first)) best = i;
  std::rotate(ring.begin(), ring.begin() + long(best), ring.end());
  ring.push_back(ring.front());
  out = std::move(ring);
  return true;
}

std::vector<CDPoint> MitreOffsetPoints(const std::vector<CDPoint>& src, double d) {
  const size_t m = src.size();
  std::vector<CDPoint> out(m);
  auto normal = [&](size_t i) {
    const double dx = src[i + 1].x - src[i].x, dy = src[i + 1].y - src[i].y;
    const double len = std::hypot(dx, dy);
    return len > 0 ? CDPoint(-dy / len, dx / len) : CDPoint(0, 0);
  };
  for (size_t i = 0; i < m; ++i) {
    CDPoint nrm;
    if (m < 2) nrm = CDPoint(0, 0);
    else if (i == 0) nrm = normal(0);
    else if (i == m - 1) nrm = normal(m - 2);
    else {
      const CDPoint n1 = normal(i - 1), n2 = normal(i);
      const double k = 1.0 + n1.x * n2.x + n1.y * n2.y;
      nrm = k > 1e-9 ? CDPoint((n1.x + n2.x) / k, (n1.y + n2.y) / k) : n2;
    }
    out[i] = CDPoint(src[i].x + nrm.x * d, src[i].y + nrm.y * d);
  }
  return out;
}

bool BeamOutline(const std::vector<CDPoint>& input, double width, std::vector<CDPoint>& out) {
  const std::vector<CDPoint> pts = Distinct(input);
  if (pts.size() < 2 || !(width > 0.0) || !std::isfinite(width)) return false;
  GEOSContextHandle_t h = GeosContext();
  GEOSCoordSequence* seq = Sequence(pts);
  if (!seq) return false;
  GeosPtr line(GEOSGeom_createLineString_r(h, seq));
  if (!line) return false;
  GeosPtr beam(GEOSBufferWithStyle_r(h, line.get(), width / 2.0, 8, GEOSBUF_CAP_FLAT, GEOSBUF_JOIN_MITRE,
                                     kMitreLimit));
  if (!beam) return false;
  const GEOSGeometry* poly = beam.get();
  // A line folding back on itself can give several polygons: the largest.
  if (GEOSGeomTypeId_r(h, poly) == GEOS_MULTIPOLYGON) {
    const int n = GEOSGetNumGeometries_r(h, poly);
    const GEOSGeometry* best = nullptr;
    double bestArea = -1.0;
    for (int i = 0; i < n; ++i) {
      const GEOSGeometry* g = GEOSGetGeometryN_r(h, poly, i);
      double a = 0.0;
      if (g && GEOSArea_r(h, g, &a) && a > bestArea) {
        bestArea = a;
        best = g;
      }
    }
    poly = best;
  }
  if (!poly || GEOSGeomTypeId_r(h, poly) != GEOS_POLYGON) return false;
  std::vector<CDPoint> ring;
  if (!ReadLine(GEOSGetExteriorRing_r(h, poly), ring) || ring.size() < 4) return false;
  if (SignedArea(ring) < 0) std::reverse(ring.begin(), ring.end());
  out = std::move(ring);
  return true;
}

}  // namespace geom
