#pragma once
// One mapping per stroke kind each way between the drawing's strokes and
// the SXF figures (sxffile.h).  Coordinates are paper millimetres both
// ways; SXF angles are degrees, the strokes' radians.
//
// Written: polylines (line_feature for a single open segment,
// polyline_feature otherwise), circles and arcs, ellipses and elliptic
// arcs, curves (spline_feature; Bezier curves go out as curves through
// their points), texts, leader labels (label_feature) and balloons
// (balloon_feature), linear dimensions (linear_dim_feature), point markers,
// pictures (image_feature).  Parts (symbols), hatches and fills refer to
// other features and are written by the gate (sxfgate.h).
#include <functional>
#include <string>
#include <vector>

#include "exchange/sxf/sxffile.h"
#include "interfaces/win/cstring.h"

class CStroke;

namespace sxf {

// The codes a figure carries.
struct FigureCodes {
  int layer = 1;
  int colour = 1;
  int lineType = 1;
  int width = 1;
  int font = 1;  // texts
};

// Appends the figure features of one stroke through `add` (name,
// parameters) and returns true; false for a kind this mapping does not
// write (parts, hatches, images are the gate's).  `pictureName` gives the
// name under which an image stroke's picture is written.
bool WriteFigure(const CStroke& s, const FigureCodes& codes,
                 const std::function<void(const char* name, std::vector<std::string> args)>& add);

// What reading a figure needs from its surroundings.
struct FigureContext {
  // Line-type index of the codes (colour, line type, width).
  std::function<int(int colour, int lineType, int width)> lineType;
  // Layer index (0…255) of a layer code.
  std::function<int(int layerCode)> layer;
  // Font name of a font code.
  std::function<CString(int fontCode)> font;
};

// The stroke of a figure feature (owned by the caller), or null when the
// feature is no figure of this mapping.
CStroke* ReadFigure(const Feature& f, const FigureContext& ctx);

// Text base point of SXF (1…9: rows bottom, middle, top; columns left,
// centre, right) ↔ the text's position code.
int BasePointOfPosition(int position);
int PositionOfBasePoint(int basePoint);

}  // namespace sxf
