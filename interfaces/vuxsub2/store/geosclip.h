#pragma once
// Polygon union and clipping of flattened geometry through GEOS (its C API,
// reentrant).  Coordinates are paper millimetres; rings are closed
// implicitly (a closing copy of the first point is allowed).
#include <memory>
#include <vector>

#include "interfaces/vuxsub2/base/dpoint.h"

namespace geosclip {

using Ring = std::vector<CDPoint>;

// A polygon of the union: its outer ring (counter-clockwise) and its holes
// (clockwise).
struct Polygon {
  Ring outer;
  std::vector<Ring> holes;
};

// The union of the given rings (each the outline of one polygon; rings that
// are not valid polygons, a figure eight for one, are repaired first).
// Rings with fewer than three distinct points are skipped.
std::vector<Polygon> Union(const std::vector<Ring>& rings);

// A region prepared for many questions: the inside of one closed outline
// (even-odd for a ring that crosses itself), or of several under the
// even-odd rule, so that outlines inside an outline are holes.
class Clipper {
 public:
  explicit Clipper(const Ring& outline);
  explicit Clipper(const std::vector<Ring>& outlines);
  ~Clipper();
  Clipper(const Clipper&) = delete;
  Clipper& operator=(const Clipper&) = delete;

  // False when the outline is no area (fewer than three points, no extent).
  bool IsValid() const;
  // Whether the point lies inside (the outlines themselves count as inside).
  bool Contains(const CDPoint& p) const;
  // Whether the box lo..hi meets the inside or the outline.
  bool MeetsBox(const CDPoint& lo, const CDPoint& hi) const;
  // Whether any point of the polyline lies inside or on the outline.
  bool Touches(const std::vector<CDPoint>& polyline) const;
  // The runs of the polyline inside the outline, in the polyline's order.
  std::vector<std::vector<CDPoint>> ClipLine(const std::vector<CDPoint>& polyline) const;
  // The parts of the area given by the loops (even-odd) inside the outline:
  // each part as its rings (outer first).
  std::vector<std::vector<Ring>> ClipArea(const std::vector<Ring>& loops) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> m;
};

}  // namespace geosclip
