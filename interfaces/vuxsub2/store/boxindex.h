#pragma once
// Spatial look-ups for geometry that pairs many strokes (crossings of a
// lattice, pieces against outlines): boxes by id in an R-tree, and points
// merged within a distance on a hash grid.  Both answer in about log n per
// question instead of comparing all pairs.  The R-tree stays inside
// boxindex.cpp.
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "interfaces/vuxsub2/base/dpoint.h"

class CStroke;

class CBoxIndex {
 public:
  CBoxIndex();
  ~CBoxIndex();
  CBoxIndex(const CBoxIndex&) = delete;
  CBoxIndex& operator=(const CBoxIndex&) = delete;
  CBoxIndex(CBoxIndex&&) noexcept;
  CBoxIndex& operator=(CBoxIndex&&) noexcept;

  // Enters the box lo..hi under `id` (an id may be entered more than once).
  void Insert(const CDPoint& lo, const CDPoint& hi, size_t id);
  // Takes the entry of `id` with exactly that box out; false when none.
  bool Remove(const CDPoint& lo, const CDPoint& hi, size_t id);
  // The stroke's extent (widened by `margin`) under `id`; false (nothing
  // entered) for a stroke without extent.
  bool Insert(const CStroke* s, size_t id, double margin = 0.0);
  // The ids whose boxes meet lo..hi (edges touching count), ascending.
  std::vector<size_t> Query(const CDPoint& lo, const CDPoint& hi) const;
  std::vector<size_t> Query(const CStroke* s, double margin = 0.0) const;
  size_t Size() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> m;
};

// Points on a hash grid of cells `cell` wide: whether a point lies closer
// than `cell` to one entered before.
class CPointGrid {
 public:
  explicit CPointGrid(double cell) : m_cell(cell > 0 ? cell : 1.0) {}
  // True when a point entered before lies closer than the cell width.
  bool AnyCloser(const CDPoint& p) const;
  void Insert(const CDPoint& p);

 private:
  struct Key {
    long long x, y;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const { return size_t(k.x * 73856093LL ^ k.y * 19349663LL); }
  };
  Key CellOf(const CDPoint& p) const;
  double m_cell;
  std::unordered_map<Key, std::vector<CDPoint>, KeyHash> m_cells;
};
