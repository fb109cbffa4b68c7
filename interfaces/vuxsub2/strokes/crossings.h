#pragma once
// Crossing points of two strokes computed from their exact shapes where the
// kinds allow it (straight lines, circles and arcs, ellipses against
// straight lines); the other pairs are left to the loci.
#include <vector>

#include "interfaces/vuxsub2/base/dpoint.h"

class CStroke;

namespace strokecross {

// Appends the crossings of a and b to `out` and returns true when the pair
// is one of the exact kinds; false (and nothing appended) otherwise.
bool Exact(const CStroke* a, const CStroke* b, std::vector<CDPoint>& out);

// Drops points that repeat an earlier one within `tolerance` mm.
void Unique(std::vector<CDPoint>& pts, double tolerance = 1e-9);

}  // namespace strokecross
