// The surface estimator of TessmarWrapper.  This is the one translation unit
// that includes CGAL.
//
// The surface is natural-neighbour (Sibson) interpolation, or linear
// interpolation on the triangles, over the Delaunay triangulation of the data
// points and of a ring of ghost points round their convex hull (see
// AddGhostRing).  It honours the data points and reproduces a plane exactly.
//
// Beyond the ghost ring the value at p is
//     s * h(p) + (1 - s) * w(p),   s = S(d / D),  S(t) = 1 - t^2 (3 - 2t) for t < 1, else 0,
// where d is the distance from p to the ring's hull, h(p) the value at the
// nearest point of that hull (linear along the hull edge, which is also the
// limit of the interpolation there), D the blend distance and w(p) the
// inverse-distance weighting of the nearest data points with Franke-Little
// weights
//     w_i = ((R - d_i) / (R d_i))^power,  R = distance of the (k+1)-th nearest point,
// which vanish before a point leaves the neighbour set.  So the surface is
// continuous everywhere.  Every value is finally limited to the range of the
// data values.
#include "tessmar.h"

#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Orthogonal_k_neighbor_search.h>
#include <CGAL/Search_traits_2.h>
#include <CGAL/Search_traits_adapter.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>
#include <CGAL/convex_hull_2.h>
#include <CGAL/natural_neighbor_coordinates_2.h>
#include <CGAL/property_map.h>

#include <boost/iterator/counting_iterator.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

namespace tessmar {
namespace {

using K = CGAL::Exact_predicates_inexact_constructions_kernel;
using Point = K::Point_2;

struct VertexInfo {
  double z = 0;
  int hull = -1;  // index in the hull list, -1 for an inner point
};
using Vb = CGAL::Triangulation_vertex_base_with_info_2<VertexInfo, K>;
using Fb = CGAL::Triangulation_face_base_with_info_2<std::uint64_t, K>;  // visit mark
using Tds = CGAL::Triangulation_data_structure_2<Vb, Fb>;
using Dt = CGAL::Delaunay_triangulation_2<K, Tds>;
using Vertex = Dt::Vertex_handle;
using Face = Dt::Face_handle;

using PointMap = CGAL::Pointer_property_map<Point>::type;
using SearchTraits = CGAL::Search_traits_adapter<std::size_t, PointMap, CGAL::Search_traits_2<K>>;
using Knn = CGAL::Orthogonal_k_neighbor_search<SearchTraits>;
using KdTree = Knn::Tree;

// Natural-neighbour coordinates are computed from Voronoi vertices, which are
// ill-conditioned very close to the hull; when the coordinates do not give
// back the query point to this fraction of the data's extent, the point is
// interpolated linearly in its triangle instead (also exact for a plane).
constexpr double kReproductionTolerance = 1e-12;

// A point whose natural neighbours are spread over more triangles than this
// (points on or near one circle: every triangle's circumcircle is that circle)
// is interpolated linearly in its triangle, so that one node never costs time
// in proportion to the number of points.
constexpr int kMaxConflictFaces = 256;

double Cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

// Hull vertices of the triangulation, counter-clockwise.
std::vector<Vertex> HullVertices(const Dt& dt) {
  std::vector<Vertex> hull;
  auto h = dt.incident_vertices(dt.infinite_vertex()), end = h;
  do hull.push_back(h); while (++h != end);
  double area = 0;
  for (std::size_t k = 0; k < hull.size(); ++k) {
    const Point &a = hull[k]->point(), &b = hull[(k + 1) % hull.size()]->point();
    area += Cross(a.x(), a.y(), b.x(), b.y());
  }
  if (area < 0) std::reverse(hull.begin(), hull.end());
  return hull;
}

}  // namespace

struct Surface::Impl {
  Params params;
  Dt dt;                       // the data points and the ghost ring round them
  std::vector<Point> points;   // the data points ...
  std::vector<double> values;  // ... and their values
  std::optional<KdTree> tree;  // over the data points, built on first use
  std::vector<Point> data_hull;  // counter-clockwise
  std::vector<Vertex> hull;      // of the triangulation (the ghost ring), counter-clockwise
  double zmin = 0, zmax = 0;
  double spacing = 0;  // median distance from a data point to its nearest neighbour
  double blend = 0;
  double tolerance = 0;
  Face hint;
  std::uint64_t visit = 0;
  std::vector<Face> stack;
  std::vector<std::pair<Vertex, double>> coords;
  std::vector<std::pair<std::size_t, double>> near;

  void AddGhostRing();
  double Evaluate(double x, double y);
  double Linear(Face f, const Point& p) const;
  double NaturalNeighbour(Face f, const Point& p);
  bool SmallConflictZone(Face f, const Point& p);
  double Outside(Face f, const Point& p);
  double Weighted(const Point& p);
  double LocalPlane(const Point& p);
  void Nearest(const Point& p, unsigned k);
  void Remember(Face f) { hint = dt.is_infinite(f) ? f->neighbor(f->index(dt.infinite_vertex())) : f; }
};

Surface::Surface(const std::vector<DataPoint>& data, const Params& params) : impl_(std::make_unique<Impl>()) {
  Impl& m = *impl_;
  m.params = params;
  std::vector<std::pair<Point, VertexInfo>> input;
  input.reserve(data.size());
  for (const DataPoint& d : data) input.push_back({Point(d.x, d.y), VertexInfo{d.z, -1}});
  m.dt.insert(input.begin(), input.end());

  const std::size_t n = m.dt.number_of_vertices();
  if (n < 3)
    throw Error(kBadData, "only " + std::to_string(n) + " distinct point" + (n == 1 ? "" : "s") +
                              " given; at least three points not on one line are needed");
  if (m.dt.dimension() < 2)
    throw Error(kBadData, "all " + std::to_string(n) +
                              " points lie on one line; at least three points not on one line are needed");

  m.points.reserve(n);
  m.values.reserve(n);
  double xmin = HUGE_VAL, xmax = -HUGE_VAL, ymin = HUGE_VAL, ymax = -HUGE_VAL;
  m.zmin = HUGE_VAL;
  m.zmax = -HUGE_VAL;
  std::vector<double> spacing;
  spacing.reserve(n);
  for (auto v = m.dt.finite_vertices_begin(); v != m.dt.finite_vertices_end(); ++v) {
    const Point& p = v->point();
    m.points.push_back(p);
    m.values.push_back(v->info().z);
    xmin = std::min(xmin, p.x());
    xmax = std::max(xmax, p.x());
    ymin = std::min(ymin, p.y());
    ymax = std::max(ymax, p.y());
    m.zmin = std::min(m.zmin, v->info().z);
    m.zmax = std::max(m.zmax, v->info().z);
    double nearest = HUGE_VAL;
    auto w = m.dt.incident_vertices(v), end = w;
    do {
      if (!m.dt.is_infinite(w)) nearest = std::min(nearest, CGAL::squared_distance(p, w->point()));
    } while (++w != end);
    spacing.push_back(std::sqrt(nearest));
  }
  std::nth_element(spacing.begin(), spacing.begin() + spacing.size() / 2, spacing.end());
  m.spacing = spacing[spacing.size() / 2];
  m.blend = params.blend_distance > 0 ? params.blend_distance : 3 * m.spacing;
  m.tolerance = kReproductionTolerance * std::max(xmax - xmin, ymax - ymin);
  for (Vertex v : HullVertices(m.dt)) m.data_hull.push_back(v->point());

  if (params.method != Method::Idw) m.AddGhostRing();
  m.hull = HullVertices(m.dt);
  for (std::size_t k = 0; k < m.hull.size(); ++k) m.hull[k]->info().hull = static_cast<int>(k);
}

// Along the hull of the data, natural neighbours (and triangles) join points
// far apart, and the surface there follows the straight line between them: a
// long hull edge beside points slightly inside it makes a cliff.  A ring of
// ghost points round the hull, at twice the point spacing and about that far
// apart, each carrying the value of the local plane of its nearest data
// points, keeps the surface near the hull local.  A plane is still reproduced
// exactly (its local planes are the plane itself).
//
// The ring must be strictly convex: ghosts in a straight row would, after
// rounding, leave some of them a hair inside the ring's hull, and the surface
// would jump across the sliver between them and the hull edge.  So the offset
// curve of the hull is drawn in slightly towards a centre point, the more the
// farther out (which bends its straight parts outwards), and only the corners
// of the result's convex hull are kept.
void Surface::Impl::AddGhostRing() {
  const std::size_t k = data_hull.size();
  double perimeter = 0;
  for (std::size_t i = 0; i < k; ++i) perimeter += std::sqrt(CGAL::squared_distance(data_hull[i], data_hull[(i + 1) % k]));
  const double gap = std::max(spacing, perimeter / 2000), margin = 2 * gap;

  std::vector<double> nx(k), ny(k), len(k);  // outward normals and lengths of the hull edges
  for (std::size_t i = 0; i < k; ++i) {
    const Point &a = data_hull[i], &b = data_hull[(i + 1) % k];
    len[i] = std::sqrt(CGAL::squared_distance(a, b));
    nx[i] = (b.y() - a.y()) / len[i];
    ny[i] = (a.x() - b.x()) / len[i];
  }
  auto turn = [&](std::size_t i) {  // from the normal of edge i-1 to that of edge i
    const std::size_t j = (i + k - 1) % k;
    return std::atan2(Cross(nx[j], ny[j], nx[i], ny[i]), nx[j] * nx[i] + ny[j] * ny[i]);
  };
  std::vector<Point> ring;
  for (std::size_t i = 0; i < k; ++i) {
    const Point& a = data_hull[i];
    const std::size_t j = (i + k - 1) % k;
    const double theta = turn(i);
    const int arc = static_cast<int>(std::ceil(theta * margin / gap));
    for (int s = 1; s < arc; ++s) {
      const double phi = theta * s / arc, c = std::cos(phi), sn = std::sin(phi);
      ring.emplace_back(a.x() + margin * (c * nx[j] - sn * ny[j]), a.y() + margin * (sn * nx[j] + c * ny[j]));
    }
    const Point& b = data_hull[(i + 1) % k];
    const int pieces = std::max(1, static_cast<int>(std::ceil(len[i] / gap)));
    const int last = turn((i + 1) % k) > 1e-6 ? pieces : pieces - 1;  // the end point unless the next edge goes on straight
    for (int s = 0; s <= last; ++s) {
      const double t = static_cast<double>(s) / pieces;
      ring.emplace_back(a.x() + t * (b.x() - a.x()) + margin * nx[i], a.y() + t * (b.y() - a.y()) + margin * ny[i]);
    }
  }
  double cx = 0, cy = 0, r2max = 0;
  for (const Point& p : data_hull) {
    cx += p.x() / static_cast<double>(k);
    cy += p.y() / static_cast<double>(k);
  }
  for (const Point& p : ring) r2max = std::max(r2max, (p.x() - cx) * (p.x() - cx) + (p.y() - cy) * (p.y() - cy));
  const double pull = margin / 4 / std::sqrt(r2max);  // moves no ghost by more than margin / 4
  for (Point& p : ring) {
    const double f = 1 - pull * ((p.x() - cx) * (p.x() - cx) + (p.y() - cy) * (p.y() - cy)) / r2max;
    p = Point(cx + (p.x() - cx) * f, cy + (p.y() - cy) * f);
  }
  std::vector<Point> corners;
  CGAL::convex_hull_2(ring.begin(), ring.end(), std::back_inserter(corners));
  std::vector<std::pair<Point, VertexInfo>> ghosts;
  ghosts.reserve(corners.size());
  for (const Point& g : corners) ghosts.push_back({g, VertexInfo{LocalPlane(g), -1}});
  dt.insert(ghosts.begin(), ghosts.end());
}

Surface::~Surface() = default;

double Surface::operator()(double x, double y) { return impl_->Evaluate(x, y); }

void Surface::Row(double y, double x0, double step, int n, double* out) {
  Face start;
  for (int j = 0; j < n; ++j) {
    out[j] = impl_->Evaluate(x0 + j * step, y);
    if (j == 0) start = impl_->hint;
  }
  if (n > 0) impl_->hint = start;  // the next row starts near this row's start
}

bool Surface::InsideHull(double x, double y) const {
  const std::vector<Point>& h = impl_->data_hull;
  const Point p(x, y);
  for (std::size_t k = 0; k < h.size(); ++k)
    if (CGAL::orientation(h[k], h[(k + 1) % h.size()], p) == CGAL::RIGHT_TURN) return false;
  return true;
}

double Surface::BlendDistance() const { return impl_->blend; }

double Surface::Impl::Evaluate(double x, double y) {
  const Point p(x, y);
  double v;
  if (params.method == Method::Idw) {
    v = Weighted(p);
  } else {
    Dt::Locate_type lt;
    int li;
    const Face f = dt.locate(p, lt, li, hint);
    Remember(f);  // for a face outside the hull: the finite face of its hull edge
    const bool on_hull = lt == Dt::EDGE && (dt.is_infinite(f) || dt.is_infinite(f->neighbor(li)));
    if (lt == Dt::VERTEX)
      v = f->vertex(li)->info().z;
    else if (lt == Dt::OUTSIDE_CONVEX_HULL)
      v = Outside(f, p);
    else if (params.method == Method::Linear || on_hull)
      v = Linear(hint, p);
    else
      v = NaturalNeighbour(f, p);
  }
  return std::clamp(v, zmin, zmax);
}

// Barycentric interpolation in the finite face f, which contains p.
double Surface::Impl::Linear(Face f, const Point& p) const {
  double w[3], sum = 0, z = 0;
  for (int k = 0; k < 3; ++k) {
    const Point& a = f->vertex(dt.ccw(k))->point();
    const Point& b = f->vertex(dt.cw(k))->point();
    w[k] = std::max(0.0, Cross(a.x() - p.x(), a.y() - p.y(), b.x() - p.x(), b.y() - p.y()));
    sum += w[k];
  }
  if (!(sum > 0)) return f->vertex(0)->info().z;
  for (int k = 0; k < 3; ++k) z += w[k] / sum * f->vertex(k)->info().z;
  return z;
}

// Whether the triangles whose circumcircle holds p, found from f (one of
// them), number at most kMaxConflictFaces.
bool Surface::Impl::SmallConflictZone(Face f, const Point& p) {
  ++visit;
  stack.assign(1, f);
  f->info() = visit;
  int count = 0;
  while (!stack.empty()) {
    const Face g = stack.back();
    stack.pop_back();
    if (++count > kMaxConflictFaces) return false;
    for (int i = 0; i < 3; ++i) {
      const Face h = g->neighbor(i);
      if (h->info() == visit || dt.is_infinite(h)) continue;
      h->info() = visit;
      if (dt.side_of_oriented_circle(h, p, true) == CGAL::ON_POSITIVE_SIDE) stack.push_back(h);
    }
  }
  return true;
}

double Surface::Impl::NaturalNeighbour(Face f, const Point& p) {
  if (!SmallConflictZone(f, p)) return Linear(f, p);
  coords.clear();
  auto result = CGAL::natural_neighbor_coordinates_2(
      dt, p, std::back_inserter(coords), [](const std::pair<Vertex, double>& c) { return c; }, f);
  double sum = 0, dx = 0, dy = 0, z = 0;
  for (const auto& [v, w] : coords) {
    sum += w;
    dx += w * (v->point().x() - p.x());
    dy += w * (v->point().y() - p.y());
    z += w * v->info().z;
  }
  if (!result.third || !(sum > 0) || !std::isfinite(sum) || !(std::fabs(dx / sum) <= tolerance) ||
      !(std::fabs(dy / sum) <= tolerance))
    return Linear(f, p);
  return z / sum;
}

double Surface::Impl::Outside(Face f, const Point& p) {
  // f is the infinite face whose hull edge p sees; walk along the hull to the
  // nearest edge (the distance along the visible part of a convex hull has a
  // single minimum).
  const int inf = f->index(dt.infinite_vertex());
  const int m = static_cast<int>(hull.size());
  const int ia = f->vertex(dt.ccw(inf))->info().hull, ib = f->vertex(dt.cw(inf))->info().hull;
  int e = (ia + 1) % m == ib ? ia : ib;
  struct Foot {
    double d2, t;
  };
  auto foot = [&](int k) {
    const Point &a = hull[k]->point(), &b = hull[(k + 1) % m]->point();
    const double ex = b.x() - a.x(), ey = b.y() - a.y();
    double t = ((p.x() - a.x()) * ex + (p.y() - a.y()) * ey) / (ex * ex + ey * ey);
    t = std::clamp(t, 0.0, 1.0);
    const double qx = a.x() + t * ex - p.x(), qy = a.y() + t * ey - p.y();
    return Foot{qx * qx + qy * qy, t};
  };
  Foot best = foot(e);
  for (int steps = 0; steps < m; ++steps) {
    const int next = (e + 1) % m, prev = (e + m - 1) % m;
    const Foot fn = foot(next), fp = foot(prev);
    if (fn.d2 < best.d2 && fn.d2 <= fp.d2) {
      e = next;
      best = fn;
    } else if (fp.d2 < best.d2) {
      e = prev;
      best = fp;
    } else {
      break;
    }
  }
  const double za = hull[e]->info().z, zb = hull[(e + 1) % m]->info().z;
  const double on_hull = za + best.t * (zb - za);
  const double t = std::sqrt(best.d2) / blend;
  if (t >= 1) return Weighted(p);
  const double s = 1 - t * t * (3 - 2 * t);
  return s == 1 ? on_hull : s * on_hull + (1 - s) * Weighted(p);
}

// The k nearest data points of p into `near` (index, squared distance), nearest first.
void Surface::Impl::Nearest(const Point& p, unsigned k) {
  const PointMap map = CGAL::make_property_map(points);
  if (!tree) tree.emplace(boost::counting_iterator<std::size_t>(0), boost::counting_iterator<std::size_t>(points.size()),
                          KdTree::Splitter(), SearchTraits(map));
  Knn search(*tree, p, std::min<unsigned>(k, static_cast<unsigned>(points.size())), 0.0, true, Knn::Distance(map));
  near.assign(search.begin(), search.end());
}

double Surface::Impl::Weighted(const Point& p) {
  Nearest(p, static_cast<unsigned>(params.neighbours) + 1);
  if (near.front().second == 0) return values[near.front().first];
  const double r = std::sqrt(near.back().second);
  double sum = 0, z = 0, plain = 0;
  for (const auto& [index, d2] : near) {
    const double d = std::sqrt(d2);
    const double w = std::pow(std::max(0.0, r - d) / (r * d), params.power);
    sum += w;
    z += w * values[index];
    plain += values[index];
  }
  // All neighbours at the same distance: their plain mean.
  return sum > 0 ? z / sum : plain / static_cast<double>(near.size());
}

// The value at p (away from the data points) of the plane fitted by least
// squares to p's nearest data points, weighted by inverse squared distance;
// their inverse-distance weighting when they (nearly) lie on one line.
double Surface::Impl::LocalPlane(const Point& p) {
  Nearest(p, static_cast<unsigned>(std::max(params.neighbours, 3)));
  double sw = 0, mx = 0, my = 0, mz = 0;
  for (const auto& [index, d2] : near) {
    const double w = 1 / d2;
    sw += w;
    mx += w * (points[index].x() - p.x());
    my += w * (points[index].y() - p.y());
    mz += w * values[index];
  }
  mx /= sw;
  my /= sw;
  mz /= sw;
  double sxx = 0, sxy = 0, syy = 0, sxz = 0, syz = 0;
  for (const auto& [index, d2] : near) {
    const double w = 1 / d2, dx = points[index].x() - p.x() - mx, dy = points[index].y() - p.y() - my,
                 dz = values[index] - mz;
    sxx += w * dx * dx;
    sxy += w * dx * dy;
    syy += w * dy * dy;
    sxz += w * dx * dz;
    syz += w * dy * dz;
  }
  const double det = sxx * syy - sxy * sxy, trace = sxx + syy;
  if (!(det > 1e-6 * trace * trace)) return Weighted(p);
  const double gx = (syy * sxz - sxy * syz) / det, gy = (sxx * syz - sxy * sxz) / det;
  return mz - gx * mx - gy * my;
}

}  // namespace tessmar
