#pragma once
// Pictures of strokes for other programs: the clipboard's enhanced metafile
// and the renderings drawn beside it.  Every picture shows the strokes'
// extent widened by 5 % of its width and height on each side, drawn with a
// transform of metafile type (0.1 mm units, y upward) and the print line
// types handed in, without marker symbols.
#include <string>

#include "interfaces/vuxsub2/base/dpoint.h"

class CDC;
class CLTypeArray;
class CStrokeList;

namespace strokepicture {

// The description stored in the metafile's header.
inline constexpr const char* kDescription = "ZOREK5";

// The strokes' extent widened by 5 % of its width and of its height on each
// side (at least 1 mm, so a straight horizontal or vertical line still has
// a picture); false when no stroke has an extent.
bool PictureExtent(CStrokeList& strokes, CDPoint& lo, CDPoint& hi);

// Draws the strokes on `dc`, whose logical units are 0.1 mm with y upward
// and paper (0, 0) at logical (0, 0).
void DrawStrokes(CDC* dc, CStrokeList& strokes, CLTypeArray* lineTypes);

// The enhanced metafile of the strokes: frame (x1·100, −y1·100)-(x2·100,
// −y2·100) in 0.01 mm (normalised), description "ZOREK5", MM_LOMETRIC.
// Empty when there is nothing to draw, the extent is beyond what the
// records can hold, or the picture would grow past its limit.
std::string Metafile(CStrokeList& strokes, CLTypeArray* lineTypes);

}  // namespace strokepicture
