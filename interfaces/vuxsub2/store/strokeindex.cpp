#include "interfaces/vuxsub2/store/strokeindex.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <unordered_map>

// Boost 1.74's geometry headers include a header that Boost itself marks as
// deprecated; the note it prints is not ours to fix.
#define BOOST_ALLOW_DEPRECATED_HEADERS 1
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

#include "interfaces/vuxsub2/strokes/stroke.h"

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

namespace {
using Point = bg::model::point<double, 2, bg::cs::cartesian>;
using Box = bg::model::box<Point>;
struct Payload {
  CStroke* stroke;
  bool operator==(const Payload& o) const { return stroke == o.stroke; }
};
using Value = std::pair<Box, Payload>;
using Tree = bgi::rtree<Value, bgi::rstar<16>>;

Box ToBox(const CIndexBox& b) { return Box(Point(b.x0, b.y0), Point(b.x1, b.y1)); }
CIndexBox FromBox(const Box& b) {
  return {b.min_corner().get<0>(), b.min_corner().get<1>(), b.max_corner().get<0>(), b.max_corner().get<1>()};
}

// Every filling of every index gets a stamp of its own: a stroke whose slot
// holds an older stamp (left behind by a rebuild without it) is not indexed.
uint64_t NewStamp() {
  static std::atomic<uint64_t> next{0};
  return ++next;
}

Value Entry(CStroke* s) {
  const CStroke::IndexSlot& slot = s->GetIndexSlot();
  return Value(Box(Point(slot.x0, slot.y0), Point(slot.x1, slot.y1)), Payload{s});
}
}  // namespace

struct CStrokeIndex::Impl {
  Tree tree;
  uint64_t stamp = NewStamp();
  size_t count = 0;
  bool Holds(const CStroke* s) const { return s && s->GetIndexSlot().stamp == stamp; }
  void Take(CStroke* s, const CIndexBox& b, uint64_t seq) {
    CStroke::IndexSlot& slot = s->GetIndexSlot();
    slot.stamp = stamp;
    slot.seq = seq;
    slot.x0 = b.x0;
    slot.y0 = b.y0;
    slot.x1 = b.x1;
    slot.y1 = b.y1;
  }
};

CStrokeIndex::CStrokeIndex() : m(std::make_unique<Impl>()) {}
CStrokeIndex::~CStrokeIndex() = default;

CIndexBox CStrokeIndex::BoxOf(const CStroke* s) {
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
  auto add = [&](double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    x0 = std::min(x0, x);
    y0 = std::min(y0, y);
    x1 = std::max(x1, x);
    y1 = std::max(y1, y);
  };
  if (s) {
    CDPoint lo, hi;
    if (s->GetMinMax(lo, hi)) {
      add(lo.x, lo.y);
      add(hi.x, hi.y);
    }
    const int n = s->GetDefPointCount();
    for (int i = 0; i < n; ++i)
      if (const CDPoint* p = s->GetDefPoint(i)) add(p->x, p->y);
  }
  if (x0 > x1 || y0 > y1) return {0, 0, 0, 0};
  return {x0, y0, x1, y1};
}

void CStrokeIndex::Clear() {
  m->tree.clear();
  m->stamp = NewStamp();
  m->count = 0;
}

void CStrokeIndex::BulkLoad(std::vector<Item> items) {
  m->tree.clear();
  m->stamp = NewStamp();
  std::vector<Value> values;
  values.reserve(items.size());
  for (const Item& it : items) {
    if (!it.stroke || m->Holds(it.stroke)) continue;  // a stroke goes in once
    m->Take(it.stroke, it.box, it.seq);
    values.emplace_back(ToBox(it.box), Payload{it.stroke});
  }
  items.clear();
  items.shrink_to_fit();
  m->count = values.size();
  m->tree = Tree(values.begin(), values.end());
}

void CStrokeIndex::Insert(CStroke* s, uint64_t seq) {
  if (!s || m->Holds(s)) return;
  m->Take(s, BoxOf(s), seq);
  m->tree.insert(Entry(s));
  ++m->count;
}

bool CStrokeIndex::Remove(const CStroke* s) {
  if (!m->Holds(s)) return false;
  CStroke* stroke = const_cast<CStroke*>(s);
  m->tree.remove(Entry(stroke));
  stroke->GetIndexSlot().stamp = 0;
  --m->count;
  return true;
}

bool CStrokeIndex::Contains(const CStroke* s) const { return m->Holds(s); }

uint64_t CStrokeIndex::Seq(const CStroke* s) const { return m->Holds(s) ? s->GetIndexSlot().seq : 0; }

size_t CStrokeIndex::Size() const { return m->count; }

bool CStrokeIndex::Bounds(CIndexBox& out) const {
  if (m->tree.empty()) return false;
  out = FromBox(m->tree.bounds());
  return true;
}

void CStrokeIndex::Query(const CIndexBox& box, std::vector<Item>& out) const {
  const Box q = ToBox(box);
  for (auto it = m->tree.qbegin(bgi::intersects(q)); it != m->tree.qend(); ++it)
    out.push_back(Item{FromBox(it->first), it->second.stroke, it->second.stroke->GetIndexSlot().seq});
}

void CStrokeIndex::Nearest(double x, double y, const std::function<bool(const Item&, double)>& visit) const {
  if (m->tree.empty() || !std::isfinite(x) || !std::isfinite(y)) return;
  const Point p(x, y);
  // k nearest boxes at a time, k growing: the library's incremental query
  // sorts everything it has met on every leaf, which is quadratic for a
  // large k.  Items already visited are skipped in the next round.
  std::unordered_map<const CStroke*, bool> seen;
  std::vector<std::pair<double, Item>> batch;
  for (size_t k = 16;; k *= 4) {
    batch.clear();
    for (auto it = m->tree.qbegin(bgi::nearest(p, unsigned(std::min(k, m->tree.size())))); it != m->tree.qend(); ++it) {
      const CIndexBox b = FromBox(it->first);
      const double dx = std::max({b.x0 - x, 0.0, x - b.x1});
      const double dy = std::max({b.y0 - y, 0.0, y - b.y1});
      batch.emplace_back(std::hypot(dx, dy), Item{b, it->second.stroke, it->second.stroke->GetIndexSlot().seq});
    }
    std::sort(batch.begin(), batch.end(), [](const auto& a, const auto& b) {
      return a.first < b.first || (a.first == b.first && a.second.seq < b.second.seq);
    });
    for (const auto& [d, item] : batch) {
      if (!seen.emplace(item.stroke, true).second) continue;
      if (!visit(item, d)) return;
    }
    if (batch.size() < k || k >= m->tree.size()) return;
  }
}
