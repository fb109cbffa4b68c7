#pragma once
// The DXF import (menu item 32873): DXF of every version from R12 to 2018,
// ASCII or binary, read by our own reader into a new drawing.  DWG is not
// read: a ".dwg" name (any letter case) or a file that starts with a DWG
// version mark is refused with a message.
//
// The reader walks the sections once, forward: HEADER (version, code page,
// extents), TABLES (line types and layers), BLOCKS and ENTITIES.  Entity
// names come from group-0 pairs only.  Texts are decoded by $DWGCODEPAGE up
// to AC1018 ("ANSI_932" is CP932) and as UTF-8 from AC1021 on; "\U+XXXX"
// and "\M+nXXXX" are resolved.
//
// What each entity becomes:
//   LINE                     a line (its own line weight, group 370)
//   LWPOLYLINE, POLYLINE     a line through the vertices, closed when the
//                            polyline is; a polyline with bulges becomes its
//                            straight runs and one arc per bulged segment,
//                            all under one new group id (the geometry stays
//                            exact, the pieces move together)
//   SOLID, TRACE             the closed outline
//   LEADER, MLINE            a line through the vertices
//   CIRCLE, ARC              a circle, an arc
//   ELLIPSE                  an ellipse or elliptic arc
//   SPLINE                   a curve through its fit points; without them,
//                            a chain of Bezier pieces is taken back as the
//                            curve through the pieces' ends when that curve is
//                            the same, a single Bezier piece as a Bezier
//                            curve, any other B-spline as a curve through
//                            points sampled on it
//   TEXT                     a text aligned as the file says
//   MTEXT                    a text of plain lines (formatting codes
//                            resolved, "\P" a line break)
//   POINT                    a point mark
//   HATCH                    a hatch of its loops (line, arc, ellipse,
//                            spline and polyline edges), solid or lines
//   INSERT, MINSERT          the block's strokes placed, nested blocks
//                            included, under one new group id per insert;
//                            its visible attributes as texts in that group
//   DIMENSION                the strokes of its block, under one group id
// Other entities are skipped and counted.
//
// Bounds: strokes reach the document only when the whole file has been
// read; a broken structure refuses the file ("ファイルを読み込めませんでした: …"
// with the reason and its line).  An entity with unusable numbers is
// skipped, counted and reported once.  Counts in the file never size an
// allocation; block nesting is limited and a block that inserts itself is
// refused.
#include <cstdio>
#include <string_view>

#include "exchange/exchangeregistry.h"
#include "interfaces/vuxsub2/base/dpoint.h"
#include "interfaces/win/cstring.h"

class CVuxWinDoc;

namespace dxf {

class PairReader;

struct ImportOptions {
  double unitFactor = 1.0;  // DXF units: 1 millimetres, 1000 metres
  bool autoScale = true;    // the scale from the header's extents
  double scale = 100.0;     // the scale when not automatic
  bool centre = true;       // the extents' centre to the middle of the sheet
  CString font;             // texts' font face; empty: "ＭＳ ゴシック"
  int charset = -1;
};

// What a read found, for the caller's report.
struct ImportSummary {
  CString version;        // $ACADVER
  double scale = 1.0;     // the scale the strokes were placed at
  size_t strokes = 0;     // strokes added
  size_t skipped = 0;     // entities with unusable values
  size_t unsupported = 0; // entities of kinds not read
  CDPoint extMin, extMax; // the extents used for the scale and the centring (DXF units)
  bool extents = false;
};

// The smallest of the scale steps 1, 2, 5, 10, 20, 25, 40, 50, 100, 200,
// 250, 400, 500, 1000, 2500, 5000, 10000, 25000, 50000, 100000, 250000,
// 500000 not below `value`; `value` itself above the last step.
double RoundUpToScaleStep(double value);
// Makes "1:N" (N the scale rounded) the current entry of the drawing's scale
// list, adding it when the list lacks it.
void SelectImportScale(CVuxWinDoc& doc, double scale);

// Whether the bytes open a DWG file ("AC10" followed by two digits, or the
// older "MC0.0"/"AC1.2"… marks).
bool LooksLikeDwg(std::string_view head);

// Reads the pairs into `doc` (a new, empty drawing).  False with `error`
// (the reason and where) when the file cannot be read: the document is then
// left as it was.
bool ReadDxf(CVuxWinDoc& doc, PairReader& in, const ImportOptions& options, CString& error,
             ImportSummary* summary = nullptr);
// The file at `path` with `options`: messages for DWG, a file that cannot be
// opened or read, and entities skipped.
ImportResult ImportDxfFile(CVuxWinDoc& doc, const CString& path, const ImportOptions& options);
// The menu item's reader: the options dialog first (cancel closes the new
// drawing), then ImportDxfFile.
ImportResult ImportDwgDxfFile(CVuxWinDoc& doc, const CString& path);

inline constexpr const char* kDwgRefused = "DWG形式のファイルは読み込めません。\nDXF形式に変換してから読み込んでください。";
inline constexpr const char* kCannotRead = "ファイルを読み込めませんでした: %s";
inline constexpr const char* kImportFilter = "DXFﾌｧｲﾙ,DWGﾌｧｲﾙ|*.dxf;*.dwg|全てのﾌｧｲﾙ(*.*)|*.*||";

}  // namespace dxf
