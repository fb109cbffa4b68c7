#pragma once
// Closed regions of a set of lines and the faces into which cut lines divide
// an outer shape, through GEOS (its C API: noding, polygonize, faces kept by
// containment).  No point limits.  Coordinates are paper millimetres.
//
// Rings come back closed (last point equal to the first).  A result that is
// a closed polyline of the input, drawn as a simple ring, comes back with its
// drawn points and direction; every other ring runs counter-clockwise from
// its vertex of smallest x (smallest y among equal x).
#include <vector>

#include "interfaces/vuxsub2/base/dpoint.h"

class CLine;
class CMyObList;
class CStrokeList;

namespace regions {

using Polyline = std::vector<CDPoint>;

// One region: its outer ring and its holes (the bounded regions inside it).
struct Face {
  Polyline outer;
  std::vector<Polyline> holes;
};

// Every bounded region that the polylines enclose, holes included as regions
// of their own.  Order: by the smallest corner of the region's box (x, then y).
std::vector<Face> Polygonize(const std::vector<Polyline>& lines);

// The faces into which the cut lines divide the region of the outer ring
// (a closing point may be left out); parts of cut lines outside the ring and
// loose ends are ignored.  Empty when the ring bounds no area.
std::vector<Face> SplitFaces(const Polyline& outer, const std::vector<Polyline>& cuts);

// SplitFaces for cut lines already noded: every cut lies inside the ring and
// meets the ring or another cut only at its end points, which the ring holds
// as vertices (the very same coordinates); nothing is noded here, so the
// cost is that of polygonizing.  False, with no faces, when the ring is no
// simple area.
bool SplitNodedFaces(const Polyline& outer, const std::vector<Polyline>& cuts, std::vector<Face>& faces);

// Signed area of a ring (counter-clockwise positive).
double SignedArea(const Polyline& ring);

}  // namespace regions

// The closed regions that the strokes of `lines` bound (each stroke by its
// locus), appended to `polygons` as new closed polylines (owned by the
// caller through the list); their outer rings only.  `mode` is accepted for
// the callers' sake.  Returns the number appended.
int MakePolygon(const CStrokeList* lines, int mode, CMyObList* polygons);

// The faces of `outer` cut by `cuts`, as new closed polylines appended to
// `faces`; returns the number appended.
int SplitOutline(const CLine& outer, const std::vector<const CLine*>& cuts, CMyObList* faces);
