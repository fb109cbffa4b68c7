#include "slope/area/contour.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>

namespace contour {

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

bool ParseWhole(std::string_view field, long long& value) {
  field = Trim(field);
  if (!field.empty() && field.front() == '+') field.remove_prefix(1);
  if (field.empty()) return false;
  const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
  return ec == std::errc() && end == field.data() + field.size();
}

// The grid's largest side and node count: far above the 201 nodes a side
// that the command asks for, low enough that a damaged header cannot make
// the reader reserve without bound.
constexpr long long kMaxSide = 100000;
constexpr long long kMaxNodes = 4000000;

}  // namespace

std::vector<std::string> Fields(std::string_view line, char separator) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    const size_t end = line.find(separator, start);
    out.emplace_back(line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return out;
}

bool ParseNumber(std::string_view field, double& value) {
  field = Trim(field);
  if (!field.empty() && field.front() == '+') field.remove_prefix(1);
  if (field.empty()) return false;
  double v = 0;
  const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), v);
  if (ec != std::errc() || end != field.data() + field.size() || !std::isfinite(v)) return false;
  value = v;
  return true;
}

double Grid::ValueAt(const CDPoint& p) const {
  if (nx < 2 || ny < 2 || int(rows.size()) < ny) return 0.0;
  const double fx = (p.x - xorigin) / xstep, fy = (p.y - yorigin) / ystep;
  // The cell (clamped to the grid) and the place in it (clamped to the cell).
  const double cx = std::clamp(std::isfinite(fx) ? std::trunc(fx) : 0.0, 0.0, double(nx - 2));
  const double cy = std::clamp(std::isfinite(fy) ? std::trunc(fy) : 0.0, 0.0, double(ny - 2));
  const int d = int(cx), r = int(cy);
  const double u = std::clamp(std::isfinite(fx) ? fx - d : 0.0, 0.0, 1.0);
  const double v = std::clamp(std::isfinite(fy) ? fy - r : 0.0, 0.0, 1.0);
  const std::vector<double>& lo = rows[r];
  const std::vector<double>& hi = rows[r + 1];
  const double w0 = lo[d] + (lo[d + 1] - lo[d]) * u;
  const double w1 = hi[d] + (hi[d + 1] - hi[d]) * u;
  return w0 + (w1 - w0) * v;
}

void Grid::MinMax(double& lo, double& hi) const {
  lo = 9e32;
  hi = -9e32;
  for (const std::vector<double>& row : rows)
    for (double v : row) {
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
}

Box GridBox(const CDPoint& lo, const CDPoint& hi) {
  Box b;
  b.x0 = std::floor(lo.x);
  b.y0 = std::floor(lo.y);
  const double x1 = std::trunc(hi.x), y1 = std::trunc(hi.y);
  b.step = std::trunc(std::max((x1 - b.x0) / 100.0, (y1 - b.y0) / 100.0));
  if (!(b.step >= 1.0)) b.step = 1.0;
  b.nx = int(std::trunc((x1 - b.x0) / b.step)) + 1;
  b.ny = int(std::trunc((y1 - b.y0) / b.step)) + 1;
  b.x1 = b.x0 + b.nx * b.step;
  b.y1 = b.y0 + b.ny * b.step;
  return b;
}

std::vector<CString> ToolArguments(const CString& in, const CString& out, const CString& param, const Box& box) {
  return {"-i",
          in,
          "-o",
          out,
          "-p",
          param,
          "-a",
          CString::Formatted("%lf", box.x0),
          CString::Formatted("%lf", box.y0),
          CString::Formatted("%lf", box.x1),
          CString::Formatted("%lf", box.y1),
          CString::Formatted("%d", box.nx),
          CString::Formatted("%d", box.ny)};
}

CString CommandLine(const CString& tool, const CString& in, const CString& out, const CString& param,
                    const Box& box) {
  return CString::Formatted("\"%s\" -i \"%s\" -o \"%s\" -p \"%s\" -a %lf %lf %lf %lf %d %d", tool.c_str(), in.c_str(),
                            out.c_str(), param.c_str(), box.x0, box.y0, box.x1, box.y1, box.nx, box.ny);
}

bool ParseGrid(std::string_view text, Grid& grid, CString& why) {
  grid.Clear();
  std::vector<std::string_view> lines;
  for (size_t start = 0; start <= text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  while (!lines.empty() && Trim(lines.back()).empty()) lines.pop_back();
  if (lines.empty()) {
    why = "ファイルが空です";
    return false;
  }
  const std::vector<std::string> head = Fields(lines[0]);
  long long nx = 0, ny = 0;
  Grid g;
  if (head.size() < 6 || !ParseWhole(head[0], nx) || !ParseWhole(head[1], ny) || !ParseNumber(head[2], g.xstep) ||
      !ParseNumber(head[3], g.ystep) || !ParseNumber(head[4], g.xorigin) || !ParseNumber(head[5], g.yorigin)) {
    why = "1 行目に格子の列数・行数・間隔・原点がありません";
    return false;
  }
  if (nx < 2 || ny < 2 || nx > kMaxSide || ny > kMaxSide || nx * ny > kMaxNodes || !(g.xstep > 0) ||
      !(g.ystep > 0)) {
    why = CString::Formatted("1 行目の格子の大きさが正しくありません（%lld × %lld）", nx, ny);
    return false;
  }
  g.nx = int(nx);
  g.ny = int(ny);
  if (lines.size() - 1 != size_t(ny)) {
    why = CString::Formatted("値の行が %d 行必要ですが %d 行です", g.ny, int(std::min<size_t>(lines.size() - 1, 1 << 30)));
    return false;
  }
  g.rows.resize(size_t(ny));
  for (long long k = 0; k < ny; ++k) {
    const std::vector<std::string> fields = Fields(lines[size_t(k) + 1]);
    if (fields.size() != size_t(nx)) {
      why = CString::Formatted("%lld 行目の値が %lld 個ではありません", k + 2, nx);
      return false;
    }
    // The file lists the rows from the top down.
    std::vector<double>& row = g.rows[size_t(ny - 1 - k)];
    row.resize(size_t(nx));
    for (long long j = 0; j < nx; ++j)
      if (!ParseNumber(fields[size_t(j)], row[size_t(j)])) {
        why = CString::Formatted("%lld 行目の %lld 番目が数値ではありません", k + 2, j + 1);
        return false;
      }
  }
  grid = std::move(g);
  return true;
}

std::vector<std::vector<CDPoint>> TraceLevel(const Grid& g, double t) {
  std::vector<std::vector<CDPoint>> out;
  if (g.nx < 2 || g.ny < 2 || int(g.rows.size()) < g.ny) return out;
  const int nx = g.nx, ny = g.ny;
  // Each crossing is named by its grid edge: 2 * node for the edge to the
  // right of the node, 2 * node + 1 for the edge above it, so that the two
  // cells sharing an edge share the crossing exactly.
  auto node = [nx](int i, int j) { return std::int64_t(i) * nx + j; };
  auto above = [&](int i, int j) { return g.rows[size_t(i)][size_t(j)] >= t; };
  auto point = [&](std::int64_t edge) {
    const std::int64_t n = edge / 2;
    const int i = int(n / nx), j = int(n % nx);
    const double a = g.rows[size_t(i)][size_t(j)];
    const double x = g.xorigin + j * g.xstep, y = g.yorigin + i * g.ystep;
    if (edge % 2 == 0) {
      const double b = g.rows[size_t(i)][size_t(j) + 1];
      return CDPoint(x + g.xstep * ((t - a) / (b - a)), y);
    }
    const double b = g.rows[size_t(i) + 1][size_t(j)];
    return CDPoint(x, y + g.ystep * ((t - a) / (b - a)));
  };
  std::vector<std::pair<std::int64_t, std::int64_t>> segments;
  for (int i = 0; i + 1 < ny; ++i)
    for (int j = 0; j + 1 < nx; ++j) {
      const bool a0 = above(i, j), a1 = above(i, j + 1), a2 = above(i + 1, j + 1), a3 = above(i + 1, j);
      if (a0 == a1 && a1 == a2 && a2 == a3) continue;
      std::int64_t cross[4];
      int n = 0;
      if (a0 != a1) cross[n++] = 2 * node(i, j);          // bottom
      if (a1 != a2) cross[n++] = 2 * node(i, j + 1) + 1;  // right
      if (a2 != a3) cross[n++] = 2 * node(i + 1, j);      // top
      if (a3 != a0) cross[n++] = 2 * node(i, j) + 1;      // left
      if (n >= 2) segments.emplace_back(cross[0], cross[1]);
      if (n == 4) segments.emplace_back(cross[2], cross[3]);
    }
  if (segments.empty()) return out;

  // Join the segments through their shared edges: every edge is met by at
  // most two segments (the cells on its two sides).
  std::unordered_map<std::int64_t, std::pair<int, int>> at;
  at.reserve(segments.size() * 2);
  for (int s = 0; s < int(segments.size()); ++s)
    for (std::int64_t e : {segments[size_t(s)].first, segments[size_t(s)].second}) {
      auto [it, fresh] = at.try_emplace(e, s, -1);
      if (!fresh) it->second.second = s;
    }
  std::vector<char> used(segments.size(), 0);
  auto other = [&](std::int64_t e, int s) {
    const std::pair<int, int>& p = at[e];
    return p.first == s ? p.second : p.first;
  };
  auto walk = [&](int s, std::int64_t from) {
    std::vector<CDPoint> line{point(from)};
    std::int64_t e = from;
    while (s >= 0 && !used[size_t(s)]) {
      used[size_t(s)] = 1;
      const auto& seg = segments[size_t(s)];
      e = seg.first == e ? seg.second : seg.first;
      line.push_back(point(e));
      s = other(e, s);
    }
    out.push_back(std::move(line));
  };
  // Open lines start at an edge met once (the grid's border), then the loops.
  for (int s = 0; s < int(segments.size()); ++s) {
    if (used[size_t(s)]) continue;
    const auto& seg = segments[size_t(s)];
    if (other(seg.first, s) < 0) walk(s, seg.first);
    else if (other(seg.second, s) < 0) walk(s, seg.second);
  }
  for (int s = 0; s < int(segments.size()); ++s)
    if (!used[size_t(s)]) walk(s, segments[size_t(s)].first);
  return out;
}

const char* const kBadIntervalText = "等値線間隔は 0 より大きい数値を入力してください。";

CString TooManyLevelsText(long long count) {
  return CString::Formatted("等値線が %lld 本になります（上限 %lld 本）。\n等値線間隔を大きくしてください。", count,
                            kMaxLevels);
}

double FirstLevel(double lo, double interval) { return std::trunc(lo / interval) * interval; }

long long LevelCount(double lo, double hi, double interval) {
  if (!(interval > 0) || !std::isfinite(lo) || !std::isfinite(hi) || hi < lo) return 0;
  const double n = std::floor((hi - FirstLevel(lo, interval)) / interval) + 1;
  if (!(n < 9e18)) return std::numeric_limits<long long>::max();
  return n < 0 ? 0 : (long long)n;
}

}  // namespace contour

// ---------------------------------------------------------------- bands

namespace contour {

namespace {

double Cross(const CDPoint& a, const CDPoint& b) { return a.x * b.y - a.y * b.x; }

// Distance from p to the segment ab.
double SegmentDistance(const CDPoint& p, const CDPoint& a, const CDPoint& b) {
  const CDPoint d = b - a, r = p - a;
  const double len2 = d.x * d.x + d.y * d.y;
  double t = len2 > 0 ? (r.x * d.x + r.y * d.y) / len2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  const CDPoint q(a.x + t * d.x - p.x, a.y + t * d.y - p.y);
  return std::hypot(q.x, q.y);
}

// The outline's segments in a uniform grid of cells over its box.
class SegmentIndex {
 public:
  SegmentIndex(const regions::Polyline& ring, double margin) : m_ring(ring), m_margin(margin) {
    const size_t n = ring.size();
    m_lo = m_hi = ring.front();
    for (const CDPoint& p : ring) {
      m_lo = CDPoint(std::min(m_lo.x, p.x), std::min(m_lo.y, p.y));
      m_hi = CDPoint(std::max(m_hi.x, p.x), std::max(m_hi.y, p.y));
    }
    m_lo = CDPoint(m_lo.x - margin, m_lo.y - margin);
    m_hi = CDPoint(m_hi.x + margin, m_hi.y + margin);
    m_side = std::clamp(int(std::sqrt(double(n))), 1, 256);
    m_cells.assign(size_t(m_side) * size_t(m_side), {});
    m_seen.assign(n, 0);
    for (size_t i = 0; i < n; ++i) {
      const CDPoint& a = ring[i];
      const CDPoint& b = ring[(i + 1) % n];
      ForCells(CDPoint(std::min(a.x, b.x), std::min(a.y, b.y)), CDPoint(std::max(a.x, b.x), std::max(a.y, b.y)),
               [&](std::vector<int>& cell) { cell.push_back(int(i)); });
    }
  }
  // Calls f once for each segment whose cells meet the box lo..hi (widened
  // by the margin).
  template <class F>
  void Near(const CDPoint& lo, const CDPoint& hi, F f) {
    if (hi.x + m_margin < m_lo.x || lo.x - m_margin > m_hi.x || hi.y + m_margin < m_lo.y || lo.y - m_margin > m_hi.y)
      return;
    ++m_stamp;
    ForCells(lo, hi, [&](std::vector<int>& cell) {
      for (int s : cell)
        if (m_seen[size_t(s)] != m_stamp) {
          m_seen[size_t(s)] = m_stamp;
          f(s);
        }
    });
  }

 private:
  int Cell(double v, double lo, double hi) const {
    const double span = hi - lo;
    if (!(span > 0)) return 0;
    return std::clamp(int((v - lo) / span * m_side), 0, m_side - 1);
  }
  template <class F>
  void ForCells(const CDPoint& lo, const CDPoint& hi, F f) {
    const int i0 = Cell(lo.x - m_margin, m_lo.x, m_hi.x), i1 = Cell(hi.x + m_margin, m_lo.x, m_hi.x);
    const int j0 = Cell(lo.y - m_margin, m_lo.y, m_hi.y), j1 = Cell(hi.y + m_margin, m_lo.y, m_hi.y);
    for (int j = j0; j <= j1; ++j)
      for (int i = i0; i <= i1; ++i) f(m_cells[size_t(j) * size_t(m_side) + size_t(i)]);
  }

  const regions::Polyline& m_ring;
  double m_margin;
  CDPoint m_lo, m_hi;
  int m_side = 1;
  std::vector<std::vector<int>> m_cells;
  std::vector<unsigned> m_seen;
  unsigned m_stamp = 0;
};

// Even-odd containment of a point that lies off the ring.
bool Inside(const regions::Polyline& ring, const CDPoint& p) {
  bool in = false;
  const size_t n = ring.size();
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const CDPoint& a = ring[i];
    const CDPoint& b = ring[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

struct Crossing {
  double t;  // along the segment it lies on
  CDPoint p;
};

// How a contour segment ab meets the outline segment cd.
enum class Meet {
  kNone,
  kCross,  // properly, at t along ab and u along cd
  kStart,  // a, the line's first point, lies on cd (at u)
  kEnd,    // b, the line's last point, lies on cd (at u)
  kTouch,  // any other touch or overlap within tol: too close to call
};

// Where along cd the point p lies, when it lies within `exact` of cd's
// inside (not near its ends).
bool OnSegment(const CDPoint& p, const CDPoint& c, const CDPoint& d, double exact, double tol, double& u) {
  if (SegmentDistance(p, c, d) > exact) return false;
  const CDPoint e = d - c, r = p - c;
  u = (r.x * e.x + r.y * e.y) / (e.x * e.x + e.y * e.y);
  return std::hypot(p.x - c.x, p.y - c.y) > tol && std::hypot(p.x - d.x, p.y - d.y) > tol;
}

Meet MeetOf(const CDPoint& a, const CDPoint& b, bool aEnds, bool bEnds, const CDPoint& c, const CDPoint& d,
            double tol, double exact, double& t, double& u) {
  if (std::max(a.x, b.x) + tol < std::min(c.x, d.x) || std::max(c.x, d.x) + tol < std::min(a.x, b.x) ||
      std::max(a.y, b.y) + tol < std::min(c.y, d.y) || std::max(c.y, d.y) + tol < std::min(a.y, b.y))
    return Meet::kNone;
  if (SegmentDistance(c, a, b) <= tol || SegmentDistance(d, a, b) <= tol) return Meet::kTouch;
  const bool aOn = SegmentDistance(a, c, d) <= tol, bOn = SegmentDistance(b, c, d) <= tol;
  if (aOn && bOn) return Meet::kTouch;
  if (aOn) return aEnds && OnSegment(a, c, d, exact, tol, u) ? Meet::kStart : Meet::kTouch;
  if (bOn) return bEnds && OnSegment(b, c, d, exact, tol, u) ? Meet::kEnd : Meet::kTouch;
  const CDPoint d1 = b - a, d2 = d - c, r = c - a;
  const double o1 = Cross(d1, c - a), o2 = Cross(d1, d - a);
  const double o3 = Cross(d2, a - c), o4 = Cross(d2, b - c);
  if (!((o1 > 0 && o2 < 0) || (o1 < 0 && o2 > 0)) || !((o3 > 0 && o4 < 0) || (o3 < 0 && o4 > 0))) return Meet::kNone;
  const double den = Cross(d1, d2);
  t = Cross(r, d2) / den;
  u = Cross(r, d1) / den;
  // The signs and the parameters disagree: too close to call.
  return t > 0 && t < 1 && u > 0 && u < 1 ? Meet::kCross : Meet::kTouch;
}

// The crossings of one segment in order, each strictly between its ends and
// apart from the next; false when two coincide.
bool Ordered(std::vector<Crossing>& xs, const CDPoint& a, const CDPoint& b) {
  std::sort(xs.begin(), xs.end(), [](const Crossing& l, const Crossing& r) { return l.t < r.t; });
  CDPoint prev = a;
  for (const Crossing& x : xs) {
    if (x.p == prev) return false;
    prev = x.p;
  }
  return xs.empty() || !(xs.back().p == b);
}

// The contour lines cut at the outline, pieces inside kept, and the outline
// with the cut points put in; false when the lines meet the outline in any
// other way than proper crossings and open lines ending on it.
bool NodeAgainstOutline(const regions::Polyline& ring, const std::vector<regions::Polyline>& lines,
                        regions::Polyline& noded, std::vector<regions::Polyline>& pieces) {
  CDPoint lo = ring.front(), hi = ring.front();
  for (const CDPoint& p : ring) {
    lo = CDPoint(std::min(lo.x, p.x), std::min(lo.y, p.y));
    hi = CDPoint(std::max(hi.x, p.x), std::max(hi.y, p.y));
  }
  // Nearer than tol counts as touching; a line's end point taken as lying on
  // the outline (the outline bent to it) must be nearer than exact.
  const double size = std::max(1.0, std::hypot(hi.x - lo.x, hi.y - lo.y));
  const double tol = 1e-9 * size, exact = 1e-13 * size;
  SegmentIndex index(ring, tol);
  const size_t n = ring.size();
  std::vector<std::vector<Crossing>> onRing(n);
  std::vector<Crossing> here;
  regions::Polyline line, piece;
  for (const regions::Polyline& raw : lines) {
    line.clear();
    for (const CDPoint& p : raw)
      if (std::isfinite(p.x) && std::isfinite(p.y) && (line.empty() || !(line.back() == p))) line.push_back(p);
    if (line.size() < 2) continue;
    const bool open = !(line.front() == line.back());
    bool in = false, touch = false;
    piece.clear();
    for (size_t i = 0; i + 1 < line.size(); ++i) {
      const CDPoint& a = line[i];
      const CDPoint& b = line[i + 1];
      bool startsOn = false;
      here.clear();
      index.Near(CDPoint(std::min(a.x, b.x), std::min(a.y, b.y)), CDPoint(std::max(a.x, b.x), std::max(a.y, b.y)),
                 [&](int s) {
                   const CDPoint& c = ring[size_t(s)];
                   const CDPoint& d = ring[(size_t(s) + 1) % n];
                   double t = 0, u = 0;
                   switch (MeetOf(a, b, open && i == 0, open && i + 2 == line.size(), c, d, tol, exact, t, u)) {
                     case Meet::kNone:
                       break;
                     case Meet::kCross: {
                       const CDPoint p(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y));
                       here.push_back({t, p});
                       onRing[size_t(s)].push_back({u, p});
                       break;
                     }
                     case Meet::kStart:
                       startsOn = true;
                       onRing[size_t(s)].push_back({u, a});
                       break;
                     case Meet::kEnd:
                       onRing[size_t(s)].push_back({u, b});
                       break;
                     case Meet::kTouch:
                       touch = true;
                       break;
                   }
                 });
      if (touch || !Ordered(here, a, b)) return false;
      if (i == 0) {
        // Inside or not where the line starts: at its first point, which is
        // off the outline, or else halfway to where it next meets it.
        const CDPoint& next = here.empty() ? b : here.front().p;
        in = Inside(ring, startsOn ? CDPoint((a.x + next.x) / 2, (a.y + next.y) / 2) : a);
        if (in) piece.push_back(a);
      }
      for (const Crossing& x : here) {
        if (in) {
          piece.push_back(x.p);
          pieces.push_back(piece);
          piece.clear();
        } else {
          piece.assign(1, x.p);
        }
        in = !in;
      }
      if (in) piece.push_back(b);
    }
    if (in && piece.size() >= 2) pieces.push_back(piece);
  }
  noded.clear();
  noded.reserve(n + pieces.size() * 2);
  for (size_t s = 0; s < n; ++s) {
    noded.push_back(ring[s]);
    if (!Ordered(onRing[s], ring[s], ring[(s + 1) % n])) return false;
    for (const Crossing& x : onRing[s]) noded.push_back(x.p);
  }
  return true;
}

}  // namespace

std::vector<regions::Face> BandFaces(const regions::Polyline& outline, const std::vector<regions::Polyline>& lines) {
  regions::Polyline ring;
  for (const CDPoint& p : outline)
    if (std::isfinite(p.x) && std::isfinite(p.y) && (ring.empty() || !(ring.back() == p))) ring.push_back(p);
  while (ring.size() > 1 && ring.front() == ring.back()) ring.pop_back();
  std::vector<regions::Face> faces;
  if (ring.size() >= 3) {
    regions::Polyline noded;
    std::vector<regions::Polyline> pieces;
    if (NodeAgainstOutline(ring, lines, noded, pieces)) {
      // A face that is the whole outline keeps the outline's drawn points.
      if (noded.size() == ring.size()) noded = outline;
      if (regions::SplitNodedFaces(noded, pieces, faces)) return faces;
    }
  }
  return regions::SplitFaces(outline, lines);
}

}  // namespace contour
