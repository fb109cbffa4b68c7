#pragma once
// The table file that command 145 hands to the workbook converter: one
// record a line (CR LF), CP932, numbers as %g, coordinates in paper
// millimetres from the lower-left corner of the strokes' extent.
//
//   Ln,x1,y1,x2,y2,width,colour,pattern          one per segment of a line
//   Tx,x1,y1,x2,y2,font,height,width,colour,"text"   the text's bounding box
//
// Colour: "FF%02X%02X%02X" (red, green, blue) of the stroke's line type;
// width and pattern: the line type's width class and pattern kind.  The
// quoted text is escaped as tabletext.h says, so that every record stays on
// one line; the converter reads it back with the same rules.
#include <string>
#include <vector>

#include "interfaces/win/cstring.h"
#include "programcommands/tabletext.h"

class CStroke;
class CLTypeArray;
class CLayerActivation;

// A number as the record writes it (%g, six significant digits, C locale).
std::string TableNumber(double v);

// The records of the strokes (UTF-8, CR LF lines), in their order, moved so
// that the lower-left corner of their extent lies at (0, 0).  A stroke
// without a line type of its own (-1) takes its layer's; a line type that
// the table does not have is written as the table's first (or as a black
// continuous line of width 1 without any).  Other kinds of strokes are not
// written.
std::string RenderTableRecords(const std::vector<CStroke*>& strokes, const CLTypeArray* ltypes,
                               const CLayerActivation* layers);
