#pragma once
// Parallels (offset curves) of polylines, through GEOS's C API.
//
// Distances are signed: positive lies left of the direction of travel.
// Corners are mitred (a mitre longer than kMitreLimit times the distance is
// cut square); where the parallel of a bend would loop back over itself
// GEOS leaves the loop out, so the parallel of a polyline is what a
// draughtsman draws, not the naive shifted copy of every vertex.
#include <vector>

#include "interfaces/vuxsub2/base/dpoint.h"

namespace geom {

constexpr double kMitreLimit = 10.0;

// Parallel of an open polyline at distance d: one polyline running the same
// way as the input.  False (out untouched) for fewer than two distinct
// points, a distance of 0 or a result GEOS cannot give as one line.
bool OffsetPolyline(const std::vector<CDPoint>& pts, double d, std::vector<CDPoint>& out);

// Parallel of a closed polyline (first point repeated at the end) at
// distance d, left of the direction: the outline of the polygon grown or
// shrunk by |d|, closed, running the same way as the input and starting
// near the parallel of its first point.  False when the shrunk polygon
// vanishes (the offset reaches across it) or splits into several pieces.
bool OffsetRing(const std::vector<CDPoint>& pts, double d, std::vector<CDPoint>& out);

// The points moved sideways by d, each corner along its mitre (the bisector
// of the two neighbouring segments' normals), the ends along their
// segment's normal: as many points as given.  For control polygons, whose
// point count is their curve's degree.
std::vector<CDPoint> MitreOffsetPoints(const std::vector<CDPoint>& pts, double d);

// The outline of a beam of width `width` laid along an open polyline: the
// polyline grown by width / 2 on both sides with square (flat) ends at its
// end points and mitred corners (cut square beyond kMitreLimit), as one
// closed ring (first point repeated), counter-clockwise.  False for fewer
// than two distinct points, a width not above 0 or a shape that is not one
// ring (a polyline folding back over itself so far that the beam has holes
// still gives its outer ring).
bool BeamOutline(const std::vector<CDPoint>& pts, double width, std::vector<CDPoint>& out);

}  // namespace geom
