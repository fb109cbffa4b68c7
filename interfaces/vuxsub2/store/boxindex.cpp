/*
 * Answers two kinds of nearness question without comparing all pairs: which boxes meet a given
 * box, through a Boost R-tree, and whether a point lies close to an earlier one, through a hash
 * grid. The stroke forms of Insert and Query reduce the stroke to its widened extent and pass it
 * to the box forms.
 */
#include "interfaces/vuxsub2/store/boxindex.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

#include "interfaces/vuxsub2/strokes/stroke.h"

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

namespace {
using BPoint = bg::model::point<double, 2, bg::cs::cartesian>;
using BBox = bg::model::box<BPoint>;
using Entry = std::pair<BBox, size_t>;

// Sorts the corners per axis, since the tree expects the minimum corner first. Callers may thus
// give any two opposite corners, to Remove as well.
BBox Box(const CDPoint& lo, const CDPoint& hi) {
  return BBox(BPoint(std::min(lo.x, hi.x), std::min(lo.y, hi.y)), BPoint(std::max(lo.x, hi.x), std::max(lo.y, hi.y)));
}

// Refuses extents with NaN or infinity, so none reach the tree by way of a stroke. lo and hi may
// already have been changed when it returns false.
bool Extent(const CStroke* s, double margin, CDPoint& lo, CDPoint& hi) {
  if (!s || !s->GetMinMax(lo, hi)) return false;
  lo = CDPoint(lo.x - margin, lo.y - margin);
  hi = CDPoint(hi.x + margin, hi.y + margin);
  return std::isfinite(lo.x) && std::isfinite(lo.y) && std::isfinite(hi.x) && std::isfinite(hi.y);
}
}  // namespace

struct CBoxIndex::Impl {
  bgi::rtree<Entry, bgi::rstar<16>> tree;
};

CBoxIndex::CBoxIndex() : m(std::make_unique<Impl>()) {}
// Defaulted here because unique_ptr needs the complete Impl to destroy it. An index that was moved
// from has no Impl left and may only be destroyed or assigned to.
CBoxIndex::~CBoxIndex() = default;
CBoxIndex::CBoxIndex(CBoxIndex&&) noexcept = default;
CBoxIndex& CBoxIndex::operator=(CBoxIndex&&) noexcept = default;

void CBoxIndex::Insert(const CDPoint& lo, const CDPoint& hi, size_t id) { m->tree.insert(Entry(Box(lo, hi), id)); }

bool CBoxIndex::Remove(const CDPoint& lo, const CDPoint& hi, size_t id) {
  // For an entry made from a stroke, the box must include the margin used on insertion, or nothing
  // is found.
  return m->tree.remove(Entry(Box(lo, hi), id)) > 0;
}

bool CBoxIndex::Insert(const CStroke* s, size_t id, double margin) {
  CDPoint lo, hi;
  if (!Extent(s, margin, lo, hi)) return false;
  Insert(lo, hi, id);
  return true;
}

std::vector<size_t> CBoxIndex::Query(const CDPoint& lo, const CDPoint& hi) const {
  std::vector<Entry> found;
  m->tree.query(bgi::intersects(Box(lo, hi)), std::back_inserter(found));
  std::vector<size_t> ids;
  ids.reserve(found.size());
  for (const Entry& e : found) ids.push_back(e.second);
  // The tree gives no useful order and returns an id once per matching entry: 7, 3, 7 becomes 3,
  // 7.
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  return ids;
}

std::vector<size_t> CBoxIndex::Query(const CStroke* s, double margin) const {
  CDPoint lo, hi;
  if (!Extent(s, margin, lo, hi)) return {};
  return Query(lo, hi);
}

size_t CBoxIndex::Size() const { return m->tree.size(); }

CPointGrid::Key CPointGrid::CellOf(const CDPoint& p) const {
  // floor keeps the cells equally wide across zero: with a cell of 2, x = -0.5 falls into cell -1,
  // where a plain cast would put it into cell 0.
  return Key{(long long)std::floor(p.x / m_cell), (long long)std::floor(p.y / m_cell)};
}

bool CPointGrid::AnyCloser(const CDPoint& p) const {
  const Key c = CellOf(p);
  // Nine cells are enough: a point closer than one cell width differs by at most one cell on each
  // axis. A point at exactly the cell width does not count as closer.
  for (long long dx = -1; dx <= 1; ++dx)
    for (long long dy = -1; dy <= 1; ++dy) {
      auto it = m_cells.find(Key{c.x + dx, c.y + dy});
      if (it == m_cells.end()) continue;
      for (const CDPoint& q : it->second)
        if (std::hypot(q.x - p.x, q.y - p.y) < m_cell) return true;
    }
  return false;
}

// Enters the point without looking for neighbours, so ask AnyCloser first; afterwards the point
// would find itself.
void CPointGrid::Insert(const CDPoint& p) { m_cells[CellOf(p)].push_back(p); }
