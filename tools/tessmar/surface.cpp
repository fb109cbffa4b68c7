// The surface estimator of TessmarWrapper.  This is the one translation unit
// that includes CGAL.
//
// Inside the convex hull of the points: natural-neighbour (Sibson) coordinates
// over the Delaunay triangulation (or linear interpolation on its triangles).
// Both honour the data points and reproduce a plane exactly.
//
// Outside the hull the value at p is
//     s * h(p) + (1 - s) * w(p),   s = S(d / D),  S(t) = 1 - t^2 (3 - 2t) for t < 1, else 0,
// where d is the distance from p to the hull, h(p) the value at the nearest
// hull point (linear along the hull edge, which is also the limit of the
// natural-neighbour surface there), D the blend distance and w(p) the
// inverse-distance weighting of the nearest points with Franke-Little weights
//     w_i = ((R - d_i) / (R d_i))^power,  R = distance of the (k+1)-th nearest point,
// which vanish before a point leaves the neighbour set.  So the surface is
// continuous across the hull and everywhere outside it, and every value lies
// within the range of the data.
#include "tessmar.h"

#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Orthogonal_k_neighbor_search.h>
#include <CGAL/Search_traits_2.h>
#include <CGAL/Search_traits_adapter.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>
#include <CGAL/natural_neighbor_coordinates_2.h>
#include <CGAL/property_map.h>

#include <boost/iterator/counting_iterator.hpp>

#include <algorithm>
#include <cmath>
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
using Fb = CGAL::Triangulation_face_base_2<K>;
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

double Cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

}  // namespace

struct Surface::Impl {
  Params params;
  Dt dt;
  std::vector<Point> points;
  std::vector<double> values;
  std::optional<KdTree> tree;  // built on first use
  std::vector<Vertex> hull;    // counter-clockwise
  double zmin = 0, zmax = 0;
  double blend = 0;
  double tolerance = 0;
  Face hint;
  std::vector<std::pair<Vertex, double>> coords;

  double Evaluate(double x, double y);
  double Linear(Face f, const Point& p) const;
  double NaturalNeighbour(Face f, const Point& p);
  double Outside(Face f, const Point& p);
  double Weighted(const Point& p);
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
  m.tolerance = kReproductionTolerance * std::max(xmax - xmin, ymax - ymin);

  auto h = m.dt.incident_vertices(m.dt.infinite_vertex()), hend = h;
  do m.hull.push_back(h); while (++h != hend);
  double area = 0;
  for (std::size_t k = 0; k < m.hull.size(); ++k) {
    const Point &a = m.hull[k]->point(), &b = m.hull[(k + 1) % m.hull.size()]->point();
    area += Cross(a.x(), a.y(), b.x(), b.y());
  }
  if (area < 0) std::reverse(m.hull.begin(), m.hull.end());
  for (std::size_t k = 0; k < m.hull.size(); ++k) m.hull[k]->info().hull = static_cast<int>(k);

  if (params.blend_distance > 0) {
    m.blend = params.blend_distance;
  } else {
    std::nth_element(spacing.begin(), spacing.begin() + spacing.size() / 2, spacing.end());
    m.blend = 3 * spacing[spacing.size() / 2];
  }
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
  Dt::Locate_type lt;
  int li;
  impl_->dt.locate(Point(x, y), lt, li);
  return lt != Dt::OUTSIDE_CONVEX_HULL;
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

double Surface::Impl::NaturalNeighbour(Face f, const Point& p) {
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

double Surface::Impl::Weighted(const Point& p) {
  const PointMap map = CGAL::make_property_map(points);
  if (!tree) tree.emplace(boost::counting_iterator<std::size_t>(0), boost::counting_iterator<std::size_t>(points.size()),
                          KdTree::Splitter(), SearchTraits(map));
  const unsigned k = static_cast<unsigned>(std::min<std::size_t>(params.neighbours + 1, points.size()));
  Knn search(*tree, p, k, 0.0, true, Knn::Distance(map));
  double r = 0;
  for (const auto& [index, d2] : search) {
    if (d2 == 0) return values[index];
    r = d2;  // sorted nearest first: ends as the farthest one
  }
  r = std::sqrt(r);
  double sum = 0, z = 0, plain = 0;
  int count = 0;
  for (const auto& [index, d2] : search) {
    const double d = std::sqrt(d2);
    const double w = std::pow(std::max(0.0, r - d) / (r * d), params.power);
    sum += w;
    z += w * values[index];
    plain += values[index];
    ++count;
  }
  // All neighbours at the same distance: their plain mean.
  return sum > 0 ? z / sum : plain / count;
}

}  // namespace tessmar
