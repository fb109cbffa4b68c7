#pragma once
// The DXF writing layer: a buffered writer of group-code/value pairs and a
// writer of a whole drawing (header, classes, tables, blocks, entities and
// objects) in one of six versions, R13 (AC1012) to 2013 (AC1027).  Qt-free;
// numbers always in the C locale.
//
// A DxfDrawing holds paper coordinates (millimetres on the sheet) and the
// placement that turns them into real coordinates: the paper point P0 that
// stands for the real point V0 (metres), the drawing scale s (the
// denominator) and the unit factor u (1: DXF units are millimetres, 1000:
// metres).  A paper point p goes out as ((p − P0)·s/1000 + V0)·1000/u.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "interfaces/vuxsub2/base/dpoint.h"
#include "interfaces/win/cstring.h"

namespace dxf {

// The format versions the writer knows, oldest first.
enum class Version { kAC1012, kAC1015, kAC1018, kAC1021, kAC1024, kAC1027 };
const char* VersionCode(Version v);
// Every version, newest first (the order the save dialog offers them).
inline constexpr Version kVersions[] = {Version::kAC1027, Version::kAC1024, Version::kAC1021,
                                        Version::kAC1018, Version::kAC1015, Version::kAC1012};

// Text as DXF stores it for a version: up to AC1018 code page 932, where a
// character without a CP932 form goes out as "\U+XXXX" (never dropped, never
// "?"); from AC1021 on UTF-8 as it stands.
std::string EncodeText(std::string_view utf8, Version v);

// Group-code/value pairs into a buffer.  With a sink, the buffer is handed
// to it whenever it has grown past a limit and by Flush, so that a file of
// any size is written with the memory of one buffer; without one it grows.
class PairWriter {
 public:
  using Sink = std::function<bool(std::string_view bytes)>;
  explicit PairWriter(Version v, Sink sink = {}) : m_version(v), m_sink(std::move(sink)) {}
  // Hands what is buffered to the sink; false once the sink has failed.
  bool Flush();
  void Text(int code, std::string_view utf8);  // encoded for the version
  void Raw(int code, std::string_view ascii);  // written as it stands
  void Int(int code, long long value);
  void Real(int code, double value);
  void Handle(int code, unsigned long long handle);
  void Point(int baseCode, double x, double y, double z = 0.0);  // baseCode, +10, +20
  const std::string& Bytes() const { return m_buf; }
  Version GetVersion() const { return m_version; }

 private:
  void Code(int code);
  Version m_version;
  void Spill() {
    if (m_sink && m_buf.size() >= kSpill) Flush();
  }
  static constexpr size_t kSpill = 1 << 20;
  Sink m_sink;
  bool m_failed = false;
  std::string m_buf;
};

// From paper to DXF coordinates.
struct Placement {
  CDPoint paperOrigin;      // P0, paper millimetres
  CDPoint realOrigin;       // V0, metres
  double scale = 1.0;       // s, the denominator of 1:s
  double unitFactor = 1.0;  // u: 1 millimetres, 1000 metres
  CDPoint ToDxf(const CDPoint& p) const;
  double LengthToDxf(double paperLength) const;  // a length on the paper (radius, text height)
  int InsUnits() const;                          // $INSUNITS: 4 millimetres, 6 metres
};

struct Linetype {
  CString name;
  CString description;
  std::vector<double> dashes;  // positive: line, negative: gap (DXF units as they stand)
  double patternLength = 0.0;  // 0: the sum of the dashes' lengths
};

struct Layer {
  CString name;
  int colour = 7;  // DXF colour number
  CString linetype = "CONTINUOUS";
  int lineWeight = -3;  // hundredths of a millimetre; −3 default
  bool off = false;
};

// Common entity values.
struct EntityProps {
  CString layer = "0";
  CString linetype = "BYLAYER";
  int colour = 256;     // 256: by layer
  int lineWeight = -1;  // hundredths of a millimetre; −1 by layer (written from AC1015 on)
};

struct Line {
  EntityProps props;
  CDPoint a, b;
};
struct Polyline {
  EntityProps props;
  std::vector<CDPoint> points;
  bool closed = false;
};
struct Circle {
  EntityProps props;
  CDPoint centre;
  double radius = 0.0;  // paper millimetres
};
struct Arc {
  EntityProps props;
  CDPoint centre;
  double radius = 0.0;                  // paper millimetres
  double startDeg = 0.0, endDeg = 0.0;  // counter-clockwise from start to end
};
struct Text {
  EntityProps props;
  CDPoint position;     // the alignment point
  double height = 0.0;  // paper millimetres
  double rotationDeg = 0.0;
  double widthFactor = 1.0;
  int halign = 0;  // DXF's 72: 0 left, 1 centre, 2 right
  int valign = 0;  // DXF's 73: 0 base line, 1 bottom, 2 middle, 3 top
  CString text;
};

// An ellipse or elliptic arc: the end of the major half axis seen from the
// centre, the minor axis as a ratio, the parameters of its ends (radians,
// 0 and 2π for the whole ellipse).
struct Ellipse {
  EntityProps props;
  CDPoint centre;
  CDPoint majorAxis;  // paper millimetres, relative to the centre
  double ratio = 1.0;
  double startParam = 0.0, endParam = 0.0;
};

// A curve by its B-spline definition: degree, knots and control points
// (paper millimetres).
struct Spline {
  EntityProps props;
  int degree = 3;
  bool closed = false;
  std::vector<double> knots;
  std::vector<CDPoint> controlPoints;
};

// A hatch: closed loops (even-odd) filled solid, or lines at an angle and a
// spacing (paper millimetres), doubled across when `crossed`.
struct Hatch {
  EntityProps props;
  std::vector<std::vector<CDPoint>> loops;
  bool solid = false;
  double angleDeg = 0.0;
  double spacing = 1.0;
  bool crossed = false;
};

struct Point {
  EntityProps props;
  CDPoint at;
};

// A dimension: what it draws is the anonymous block `block` (its name
// "*D…"), which every reader shows as it stands; the measured points and
// the text's place for readers that look at them.
struct Dimension {
  EntityProps props;
  CString block;
  CDPoint defPoint, textPoint;   // on the dimension line, the text's middle
  CDPoint measured0, measured1;  // the measured points
  double measurement = 0.0;      // in DXF units
};

// A picture by the file it comes from, placed between two corners (from
// AC1015 on an IMAGE with its IMAGEDEF; R13 gets its frame).
struct Image {
  EntityProps props;
  CString path;
  CDPoint leftBottom, rightTop;
  int pixelWidth = 1, pixelHeight = 1;
};

// A placed block.
struct Insert {
  EntityProps props;
  CString block;
  CDPoint at;
  double xScale = 1.0, yScale = 1.0;
  double rotationDeg = 0.0;
};

// What a space or a block holds.
struct Entities {
  std::vector<Line> lines;
  std::vector<Polyline> polylines;
  std::vector<Circle> circles;
  std::vector<Arc> arcs;
  std::vector<Text> texts;
  std::vector<Ellipse> ellipses;
  std::vector<Spline> splines;
  std::vector<Hatch> hatches;
  std::vector<Point> points;
  std::vector<Insert> inserts;
  std::vector<Dimension> dimensions;
  std::vector<Image> images;
};

// A block definition: its entities in paper millimetres around its base
// point (0, 0), scaled as the drawing is but not moved.  A name starting
// with "*D" is an anonymous dimension block.
struct Block {
  CString name;
  Entities entities;
};

// The model space's entities are the drawing's own.
struct Drawing : Entities {
  Version version = Version::kAC1012;
  Placement placement;
  CDPoint sheetMin, sheetMax;  // paper corners of the sheet
  std::vector<Linetype> linetypes;
  std::vector<Layer> layers;
  std::vector<Block> blocks;  // a block is defined before the blocks that insert it
};

// The whole file's bytes.
std::string WriteToString(const Drawing& d);
// Writes the file through a temporary file beside it; a failure leaves an
// existing file as it was and says why in `error`.
bool WriteFile(const Drawing& d, const CString& path, CString* error = nullptr);

}  // namespace dxf
