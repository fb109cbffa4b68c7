#pragma once
// The drawings the SXF tests export.
#include <memory>
#include <string>

#include "tests/support/temp_dir.h"

class CStroke;
class CVuxWinDoc;

namespace sxftest {

// A drawing whose 256 layers are named "レイヤn" and exported as "Ln", all
// visible.
std::unique_ptr<CVuxWinDoc> NewDrawing();
// Adds the stroke on the layer with the line type.
CStroke* Add(CVuxWinDoc& doc, CStroke* s, int layer = 0, int ltype = 0);
// Every stroke kind (16 strokes): lines and a polyline on a hidden layer,
// a circle, an arc, an ellipse and an elliptic arc, a spline, a filled
// closed spline, a text, a leader label, a balloon, a linear dimension, a
// point mark, a hatch, a part of two strokes, a picture (written into
// `dir`); red, dashed and user line types; the drawing name "平面図" and
// the sheet A2.
std::unique_ptr<CVuxWinDoc> EveryStrokeKind(const testsupport::TempDir& dir);

// Reads the file at `path` into a new drawing and expects it refused with
// the import's message and `says` in its description, the drawing, its line
// types and sheet unchanged, the current folder too.
void ExpectRefusedWhole(const std::string& path, const char* says);

}  // namespace sxftest
