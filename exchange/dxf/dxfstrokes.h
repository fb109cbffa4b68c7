#pragma once
// A drawing's strokes turned into DXF entities, one writer per stroke kind,
// so that the stroke classes stay free of DXF: lines (two points: LINE,
// more: a polyline, closed when the line is), circles and arcs, ellipses,
// curves by their B-spline definition, texts aligned by their position code,
// hatches (solid or line patterns, loops from the outline), parts as blocks
// with their inserts (nested), dimensions as DIMENSION with the anonymous
// block of what they draw; leaders and point marks as the lines and texts
// they are drawn with, pictures as IMAGE by their file, texts of several
// lines as one TEXT a line.
#include <functional>

#include "exchange/dxf/dxfwriter.h"

class CStroke;
class CStrokeList;

namespace dxf {

// Adds the strokes of `strokes` in list order; `propsOf` gives each one its
// layer, line type, colour and line weight (the strokes inside a part and a
// dimension too).  Returns the number of strokes left out.
int AddStrokes(Drawing& d, const CStrokeList& strokes, const std::function<EntityProps(const CStroke&)>& propsOf);

}  // namespace dxf
