#pragma once
// The strokes the DXF writer already knows, turned into its entities: lines
// (two points: LINE, more: POLYLINE, closed when the line is), circles and
// arcs.  Other stroke kinds are left out and counted.
#include <functional>

#include "exchange/dxf/dxfwriter.h"

class CStroke;
class CStrokeList;

namespace dxf {

// Adds the strokes of `strokes` in list order; `propsOf` gives each one its
// layer, line type and colour.  Returns the number of strokes left out.
int AddStrokes(Drawing& d, const CStrokeList& strokes, const std::function<EntityProps(const CStroke&)>& propsOf);

}  // namespace dxf
