/*
 * Converts a drawing between SXF features and the instances of an AP202 exchange structure, in
 * both directions. Writing goes through the tables first, so that codes can be turned into
 * instance numbers, then through the figures in file order, where each symbol or sheet takes up
 * the occurrences written since the one before, and ends with the layers. Reading indexes the
 * parsed model, numbers its colours, fonts and widths, and then hands features one by one to a
 * callback, composite curves and parts ahead of what uses them. Both sides rest on the same
 * argument positions and on the same name arrays for arrows, markers and text alignments. Data
 * that cannot be mapped back is refused by an exception, which the form turns into an error text.
 */
#include "exchange/sxf/sxfap202.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <numbers>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "exchange/step/step21.h"
#include "exchange/sxf/sxfgate.h"
#include "interfaces/vuxsub2/base/paper.h"

namespace sxf {

namespace {

// ---------------------------------------------------------------- the table
//
// What each feature becomes.  Where no published rule was at hand, the
// entities chosen are those of the associative-draughting schema that carry
// the same meaning; the reader takes back exactly what this table writes.
struct Mapping {
  // The SXF feature name, printed in front of the colon by Ap202MappingTable.
  const char* feature;
  // Prose for a human reader: no code parses it, so its notation is free.
  const char* instances;
};

// Only Ap202MappingTable reads this array. Changing an entry alters the printed table and not what
// is written, so a change in Ap202Writer has to be carried over here by hand, and one in
// Ap202Reader as well where it touches the same feature.
const Mapping kAp202Mapping[] = {
    {"layer_feature", "PRESENTATION_LAYER_ASSIGNMENT(name,'',(the occurrences on the layer)); a hidden layer is an item of INVISIBILITY"},
    {"pre_defined_colour_feature", "DRAUGHTING_PRE_DEFINED_COLOUR(name)"},
    {"user_defined_colour_feature", "COLOUR_RGB('',r/255,g/255,b/255)"},
    {"pre_defined_font_feature", "DRAUGHTING_PRE_DEFINED_CURVE_FONT(name)"},
    {"user_defined_font_feature", "CURVE_STYLE_FONT(name,(CURVE_STYLE_FONT_PATTERN('',visible,invisible),…))"},
    {"width_feature", "LENGTH_MEASURE_WITH_UNIT(POSITIVE_LENGTH_MEASURE(mm),millimetre)"},
    {"text_font_feature", "EXTERNALLY_DEFINED_TEXT_FONT(IDENTIFIER(name),EXTERNAL_SOURCE(IDENTIFIER('SXF text font')))"},
    {"line_feature", "ANNOTATION_CURVE_OCCURRENCE('',(style),POLYLINE('',(2 CARTESIAN_POINT)))"},
    {"polyline_feature", "ANNOTATION_CURVE_OCCURRENCE('',(style),POLYLINE('',(CARTESIAN_POINT,…)))"},
    {"circle_feature", "ANNOTATION_CURVE_OCCURRENCE('',(style),CIRCLE('',AXIS2_PLACEMENT_2D,r))"},
    {"arc_feature", "ANNOTATION_CURVE_OCCURRENCE('',(style),TRIMMED_CURVE('',CIRCLE,(PARAMETER_VALUE(start°)),(PARAMETER_VALUE(end°)),counter-clockwise,.PARAMETER.))"},
    {"ellipse_feature", "ANNOTATION_CURVE_OCCURRENCE('',(style),ELLIPSE('',AXIS2_PLACEMENT_2D(centre,rotation),rx,ry))"},
    {"ellipse_arc_feature", "ANNOTATION_CURVE_OCCURRENCE('',(style),TRIMMED_CURVE('',ELLIPSE,…))"},
    {"spline_feature", "ANNOTATION_CURVE_OCCURRENCE('',(style),B_SPLINE_CURVE_WITH_KNOTS: the points as control points, degree up to 3, clamped uniform knots, closed as written)"},
    {"text_string_feature", "ANNOTATION_TEXT_OCCURRENCE('',(PRESENTATION_STYLE_ASSIGNMENT((TEXT_STYLE + TEXT_STYLE_WITH_BOX_CHARACTERISTICS + TEXT_STYLE_WITH_SPACING over TEXT_STYLE_FOR_DEFINED_FONT(colour)))),TEXT_LITERAL_WITH_EXTENT('',text,AXIS2_PLACEMENT_2D,alignment,.RIGHT./.DOWN.,font,PLANAR_EXTENT('',width,height)))"},
    {"point_marker_feature", "ANNOTATION_SYMBOL_OCCURRENCE('',(SYMBOL_STYLE colour),DEFINED_SYMBOL('',PRE_DEFINED_POINT_MARKER_SYMBOL(name),SYMBOL_TARGET('',AXIS2_PLACEMENT_2D,scale,scale)))"},
    {"externally_defined_symbol_feature", "ANNOTATION_SYMBOL_OCCURRENCE('',(SYMBOL_STYLE colour),DEFINED_SYMBOL('',EXTERNALLY_DEFINED_SYMBOL(IDENTIFIER(name),EXTERNAL_SOURCE(IDENTIFIER('SXF symbol'))),SYMBOL_TARGET))"},
    {"image_feature", "ANNOTATION_SYMBOL_OCCURRENCE('',(),DEFINED_SYMBOL('',EXTERNALLY_DEFINED_SYMBOL(IDENTIFIER(file name),EXTERNAL_SOURCE(IDENTIFIER('SXF picture'))),SYMBOL_TARGET('',lower left,width,height)))"},
    {"fill_area_style_colour_feature", "ANNOTATION_FILL_AREA_OCCURRENCE('',(FILL_AREA_STYLE('',(FILL_AREA_STYLE_COLOUR('',colour)))),ANNOTATION_FILL_AREA('',(outer COMPOSITE_CURVE,holes…)))"},
    {"externally_defined_hatch_feature", "ANNOTATION_FILL_AREA_OCCURRENCE('',(FILL_AREA_STYLE('',(EXTERNALLY_DEFINED_HATCH_STYLE(IDENTIFIER(pattern),EXTERNAL_SOURCE))),CURVE_STYLE('',$,$,colour)),ANNOTATION_FILL_AREA)"},
    {"label_feature", "LEADER_DIRECTED_CALLOUT('',(LEADER_CURVE(POLYLINE),LEADER_TERMINATOR(DEFINED_SYMBOL(PRE_DEFINED_TERMINATOR_SYMBOL)),ANNOTATION_TEXT_OCCURRENCE))"},
    {"balloon_feature", "LEADER_DIRECTED_CALLOUT as a label, with ANNOTATION_CURVE_OCCURRENCE(CIRCLE) of the balloon"},
    {"linear_dim_feature", "LINEAR_DIMENSION('',(DIMENSION_CURVE(POLYLINE),PROJECTION_CURVE×2(POLYLINE of 3 points),DIMENSION_CURVE_TERMINATOR×2 (.ORIGIN., .TARGET.),ANNOTATION_TEXT_OCCURRENCE)); a part shown as absent is an item of INVISIBILITY"},
    {"sfig_locate_feature", "ANNOTATION_SYMBOL_OCCURRENCE('',(),ANNOTATION_SYMBOL('',SYMBOL_REPRESENTATION_MAP,SYMBOL_TARGET('',AXIS2_PLACEMENT_2D(position,angle),sx,sy)))"},
    {"sfig_org_feature", "SYMBOL_REPRESENTATION(name,(its occurrences),GEOMETRIC_REPRESENTATION_CONTEXT('sfig kind','2D',2)) with SYMBOL_REPRESENTATION_MAP(origin,it)"},
    {"composite_curve_org_feature", "COMPOSITE_CURVE('',(COMPOSITE_CURVE_SEGMENT(.CONTINUOUS.,.T.,member)…),.U.) with its ANNOTATION_CURVE_OCCURRENCE (style, layer); a curve drawn only through a fill or hatch is an item of INVISIBILITY"},
    {"drawing_sheet_feature", "DRAWING_SHEET_REVISION(name,(occurrences),context,'1'), PRESENTATION_SIZE(sheet,PLANAR_BOX('A0'…'A4' or 'free',width,height,origin)), DRAWING_DEFINITION(name,$), DRAWING_REVISION('1',definition,$), DRAWING_SHEET_REVISION_USAGE(sheet,revision,'1')"},
};

// Handed out by Ap202EntityNames and used nowhere else in this code. The writer spells its entity
// names out at each call, so a new entity there needs its entry here too.
const char* const kEntityNames[] = {
    "ANNOTATION_CURVE_OCCURRENCE", "ANNOTATION_FILL_AREA", "ANNOTATION_FILL_AREA_OCCURRENCE", "ANNOTATION_SYMBOL",
    "ANNOTATION_SYMBOL_OCCURRENCE", "ANNOTATION_TEXT_OCCURRENCE", "AXIS2_PLACEMENT_2D", "B_SPLINE_CURVE_WITH_KNOTS",
    "CARTESIAN_POINT", "CIRCLE", "COLOUR_RGB", "COMPOSITE_CURVE", "COMPOSITE_CURVE_SEGMENT", "CONVERSION_BASED_UNIT",
    "CURVE_STYLE", "CURVE_STYLE_FONT", "CURVE_STYLE_FONT_PATTERN", "DEFINED_SYMBOL", "DIMENSION_CURVE",
    "DIMENSION_CURVE_TERMINATOR", "DIMENSIONAL_EXPONENTS", "DIRECTION", "DRAUGHTING_PRE_DEFINED_COLOUR",
    "DRAUGHTING_PRE_DEFINED_CURVE_FONT", "DRAWING_DEFINITION", "DRAWING_REVISION", "DRAWING_SHEET_REVISION",
    "DRAWING_SHEET_REVISION_USAGE", "ELLIPSE", "EXTERNAL_SOURCE", "EXTERNALLY_DEFINED_HATCH_STYLE",
    "EXTERNALLY_DEFINED_SYMBOL", "EXTERNALLY_DEFINED_TEXT_FONT", "FILL_AREA_STYLE", "FILL_AREA_STYLE_COLOUR",
    "GEOMETRIC_REPRESENTATION_CONTEXT", "GLOBAL_UNIT_ASSIGNED_CONTEXT", "INVISIBILITY", "LEADER_CURVE",
    "LEADER_DIRECTED_CALLOUT", "LEADER_TERMINATOR", "LENGTH_MEASURE_WITH_UNIT", "LENGTH_UNIT", "LINEAR_DIMENSION",
    "NAMED_UNIT", "PLANAR_BOX", "PLANAR_EXTENT", "PLANE_ANGLE_MEASURE_WITH_UNIT", "PLANE_ANGLE_UNIT", "POLYLINE",
    "PRE_DEFINED_POINT_MARKER_SYMBOL", "PRE_DEFINED_TERMINATOR_SYMBOL", "PRESENTATION_LAYER_ASSIGNMENT",
    "PRESENTATION_SIZE", "PRESENTATION_STYLE_ASSIGNMENT", "PROJECTION_CURVE", "REPRESENTATION_CONTEXT", "SI_UNIT",
    "SYMBOL_COLOUR", "SYMBOL_REPRESENTATION", "SYMBOL_REPRESENTATION_MAP", "SYMBOL_STYLE", "SYMBOL_TARGET",
    "TEXT_LITERAL_WITH_EXTENT", "TEXT_STYLE", "TEXT_STYLE_FOR_DEFINED_FONT", "TEXT_STYLE_WITH_BOX_CHARACTERISTICS",
    "TEXT_STYLE_WITH_SPACING", "TRIMMED_CURVE",
};

// Text base points 1…9 as text alignments.
const char* const kAlignments[9] = {"baseline left", "baseline centre", "baseline right", "centre left", "centre centre",
                                    "centre right",  "top left",        "top centre",     "top right"};
// Point marker codes 1…8 and arrow codes 1…13 as pre-defined symbol names;
// other codes keep their number in the name.
const char* const kMarkers[8] = {"dot", "plus", "x", "asterisk", "circle", "square", "triangle", "filled circle"};
// The position fixes the code: index 0 is code 1, so "filled arrow" at index 2 is code 3.
// SymbolName and SymbolCode both go by this order, and moving an entry would change the code that
// existing files are read back with. New names belong at the end, together with the counts of 13
// passed by the callers.
const char* const kArrows[13] = {"open arrow",   "unfilled arrow", "filled arrow", "blanked arrow", "slash",
                                 "filled dot",   "blanked dot",    "filled box",   "blanked box",  "dimension origin",
                                 "integral symbol", "filled triangle", "blanked triangle"};

// Gives the name for a code, or a made-up one that carries the number: with the arrows, code 2
// becomes "unfilled arrow" and code 20 becomes "arrow 20". SymbolCode undoes both forms, so codes
// outside the table survive a round trip.
std::string SymbolName(const char* const* names, int count, const char* other, long long code) {
  if (code >= 1 && code <= count) return names[code - 1];
  return std::string(other) + " " + std::to_string(code);
}
// The reverse of SymbolName. The table is searched first, then the form "other number" is tried,
// so "arrow 20" gives 20.
long long SymbolCode(const char* const* names, int count, const char* other, std::string_view name) {
  for (int i = 0; i < count; ++i)
    if (name == names[i]) return i + 1;
  // The blank belongs to the prefix, so that the rest handed to ParseInt is the number alone.
  const std::string prefix = std::string(other) + " ";
  long long v = 0;
  if (name.substr(0, prefix.size()) == prefix && ParseInt(name.substr(prefix.size()), v)) return v;
  // A name from another writer that fits neither form falls back to code 1 and does not make the
  // file unreadable.
  return 1;
}

// Upper case for comparing names. The cast to unsigned char is needed because std::toupper is
// undefined for negative values, which a plain char can hold for bytes outside ASCII.
std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Parameters of a feature whose kinds the form has checked (or not).
struct Args {
  // A reference, not a copy: an Args must not outlive the feature it was made from.
  const Feature& f;
  // Reads argument i as a real. An index past the end and a text that ParseReal refuses both give
  // 0, so the writer needs no checks of its own and a short feature still yields well-formed
  // instances.
  double R(size_t i) const {
    double v = 0;
    return i < f.args.size() && ParseReal(f.args[i], v) ? v : 0.0;
  }
  // As R, for whole numbers: a missing or unreadable argument counts as 0. The code lookups treat
  // 0 as "no entry" and fall back to a default.
  long long I(size_t i) const {
    long long v = 0;
    return i < f.args.size() && ParseInt(f.args[i], v) ? v : 0;
  }
  // Returns a reference in both cases. The static empty string keeps that reference valid for an
  // index past the end, where a local one would dangle.
  const std::string& T(size_t i) const {
    static const std::string none;
    return i < f.args.size() ? f.args[i] : none;
  }
  // A missing list comes back empty. The callers that pair an x list with a y list stop at the
  // shorter one, so lists of unequal length are not read past their end.
  std::vector<double> L(size_t i) const {
    std::vector<double> v;
    if (i < f.args.size()) ParseRealList(f.args[i], v);
    return v;
  }
};

using step::RealText;
using step::Ref;
using step::RefList;
using step::StringText;

// ================================================================ writing

class Ap202Writer {
 public:
  // Keeps a reference to the step writer, which has to outlive this object and must already have
  // received its header.
  explicit Ap202Writer(step::Writer& w) : w(w) {}

  // Runs in a fixed order: Units first, since widths and sheets refer to its instances; then the
  // tables, so that a figure finds its codes even if the table feature stands after it; then the
  // figures in file order; and last Layers, which needs the numbers of the items on each layer.
  void Write(const File& file) {
    Units();
    // Which figures a composite curve gathers (those since the last assembly).
    std::vector<bool> member(file.features.size(), false);
    // `last` is the index just after the latest assembly. For line, line, composite_curve_org the
    // first two are marked as members when i reaches 2, because k runs from 0 to 1. The marking
    // has to be done ahead of the writing, since a line cannot tell on its own that a composite
    // curve will follow and gather it.
    for (size_t i = 0, last = 0; i < file.features.size(); ++i) {
      const std::string& n = file.features[i].name;
      // The range may also take in table features. That does no harm, as the figure loop below
      // skips them before their mark matters.
      if (n == "composite_curve_org_feature")
        for (size_t k = last; k < i; ++k) member[k] = true;
      if (IsAssemblyFeature(n)) last = i + 1;
    }
    for (const Feature& f : file.features)
      if (IsTableFeature(f.name)) Table(f);
    for (size_t i = 0; i < file.features.size(); ++i) {
      const Feature& f = file.features[i];
      if (!IsTableFeature(f.name)) Figure(f, member[i]);
    }
    Layers();
  }

 private:
  // ---------------------------------------------------------- shared parts
  void Units() {
    // All seven exponents are 0 because an angle has no dimension. The instance is used by the
    // degree unit below, whose NAMED_UNIT record has to name its exponents, where the SI units
    // derive theirs with "*".
    const int64_t dims = w.Add("DIMENSIONAL_EXPONENTS", "0.,0.,0.,0.,0.,0.,0.");
    m_mm = w.AddComplex({"LENGTH_UNIT()", "NAMED_UNIT(*)", "SI_UNIT(.MILLI.,.METRE.)"});
    const int64_t rad = w.AddComplex({"NAMED_UNIT(*)", "PLANE_ANGLE_UNIT()", "SI_UNIT($,.RADIAN.)"});
    // One degree expressed in radians, pi/180. The conversion based unit built on it makes the
    // degree the angle unit of the sheet context, which is why Trimmed can write its parameters in
    // degrees as they come from the feature.
    const int64_t perDegree =
        w.Add("PLANE_ANGLE_MEASURE_WITH_UNIT", "PLANE_ANGLE_MEASURE(" + RealText(std::numbers::pi / 180) + ")," + Ref(rad));
    const int64_t degree = w.AddComplex({"CONVERSION_BASED_UNIT('DEGREE'," + Ref(perDegree) + ")",
                                         "NAMED_UNIT(" + Ref(dims) + ")", "PLANE_ANGLE_UNIT()"});
    // The records of a complex instance go in alphabetical order, as AddComplex expects them from
    // its caller.
    m_context = w.AddComplex({"GEOMETRIC_REPRESENTATION_CONTEXT(2)",
                              "GLOBAL_UNIT_ASSIGNED_CONTEXT(" + RefList({m_mm, degree}) + ")",
                              "REPRESENTATION_CONTEXT('sheet','2D')"});
    m_originPoint = w.Add("CARTESIAN_POINT", "'',(0.,0.)");
    // One placement at (0,0) serves as the mapping origin of each symbol and as the corner of each
    // sheet box, so it is written once and its number kept.
    m_origin = w.Add("AXIS2_PLACEMENT_2D", "''," + Ref(m_originPoint) + ",$");
  }

  // Stores an instance number under its code, growing the table as needed. The slots skipped on
  // the way are filled with 0, which cannot be a real instance, since the step writer counts from
  // 1.
  static void Put(std::vector<int64_t>& table, size_t code, int64_t id) {
    if (table.size() <= code) table.resize(code + 1, 0);
    table[code] = id;
  }
  // Gives 0 both for a code outside the table and for a slot that was never filled. The sign is
  // tested before the cast, as a negative code would otherwise turn into a huge index.
  static int64_t Get(const std::vector<int64_t>& table, long long code) {
    return code >= 0 && size_t(code) < table.size() ? table[size_t(code)] : 0;
  }

  // A code without an entry is drawn in black. Shared writes the fallback instance on first need
  // and returns the same number afterwards, so a file that does not need it does not get it.
  int64_t Colour(long long code) {
    if (int64_t id = Get(m_colours, code)) return id;
    return w.Shared("DRAUGHTING_PRE_DEFINED_COLOUR", "'black'");
  }
  int64_t Font(long long code) {
    if (int64_t id = Get(m_fonts, code)) return id;
    return w.Shared("DRAUGHTING_PRE_DEFINED_CURVE_FONT", "'continuous'");
  }
  // Codes count from 1. The test for an empty table is sound only because Write has gone through
  // the tables before the first figure asks for a width; an unknown code then gets the first
  // width.
  int64_t Width(long long code) {
    if (m_widths.empty())  // a file without widths: the nine predefined ones
      for (int i = 0; i < 9; ++i) Put(m_widths, size_t(i) + 1, WidthInstance(kPredefinedWidths[i]));
    if (int64_t id = Get(m_widths, code)) return id;
    return Get(m_widths, 1);
  }
  int64_t WidthInstance(double mm) {
    return w.Add("LENGTH_MEASURE_WITH_UNIT", "POSITIVE_LENGTH_MEASURE(" + RealText(mm) + ")," + Ref(m_mm));
  }
  // An unknown code falls back to a Gothic face with the same external source as the fonts of the
  // table, so the reader lists it as an ordinary text font.
  int64_t TextFont(long long code) {
    if (int64_t id = Get(m_textFonts, code)) return id;
    return w.Shared("EXTERNALLY_DEFINED_TEXT_FONT", "IDENTIFIER(" + StringText("ＭＳ ゴシック") + ")," + Ref(Source("SXF text font")));
  }
  int64_t Source(const char* what) { return w.Shared("EXTERNAL_SOURCE", "IDENTIFIER(" + StringText(what) + ")"); }

  // The map spares the work of building and hashing the parameter texts for each figure. Shared
  // alone would already return the same number for the same three codes, so the map changes the
  // speed and not the output.
  int64_t CurveStyle(long long c, long long t, long long wd) {
    const auto key = std::make_tuple(c, t, wd);
    if (auto it = m_curveStyles.find(key); it != m_curveStyles.end()) return it->second;
    return m_curveStyles[key] = NewCurveStyle(c, t, wd);
  }
  int64_t NewCurveStyle(long long c, long long t, long long wd) {
    // Different codes can end in the same style, for example two unknown colours that both fall
    // back to black; Shared then merges them into one instance.
    const int64_t style =
        w.Shared("CURVE_STYLE", "''," + Ref(Font(t)) + "," + Ref(Width(wd)) + "," + Ref(Colour(c)));
    return w.Shared("PRESENTATION_STYLE_ASSIGNMENT", "(" + Ref(style) + ")");
  }
  // The style of markers, symbols and arrows, which depends on the colour alone; cached by colour
  // code in the way of CurveStyle.
  int64_t SymbolStyle(long long c) {
    if (auto it = m_symbolStyles.find(c); it != m_symbolStyles.end()) return it->second;
    return m_symbolStyles[c] = NewSymbolStyle(c);
  }
  int64_t NewSymbolStyle(long long c) {
    const int64_t colour = w.Shared("SYMBOL_COLOUR", Ref(Colour(c)));
    const int64_t style = w.Shared("SYMBOL_STYLE", "''," + Ref(colour));
    return w.Shared("PRESENTATION_STYLE_ASSIGNMENT", "(" + Ref(style) + ")");
  }

  // Written piece by piece, because points are the most frequent instances and Add would build a
  // text for each. Between Begin and End no other instance may be started: the pieces go straight
  // to the output, and a second Begin would land in the middle of this one.
  int64_t Point(double x, double y) {
    const int64_t id = w.Begin("CARTESIAN_POINT");
    w.Text("'',(");
    w.Real(x);
    w.Text(",");
    w.Real(y);
    w.Text(")");
    w.End();
    return id;
  }
  // An angle of 0 leaves the direction out as "$", which Place in the reader takes as 0 degrees.
  // Other angles are written as a unit vector: 90 degrees gives about (0,1). Directions are
  // shared, since drawings tend to repeat the same few angles.
  int64_t Placement(double x, double y, double degrees) {
    std::string dir = "$";
    if (degrees != 0) {
      const double r = degrees * std::numbers::pi / 180;
      dir = Ref(w.Shared("DIRECTION", "'',(" + RealText(std::cos(r)) + "," + RealText(std::sin(r)) + ")"));
    }
    // The point has to be complete before Begin opens the placement, as an instance cannot be
    // written inside another. The other methods that use Begin keep to the same order: the parts
    // first, then the instance that refers to them.
    const int64_t point = Point(x, y);
    const int64_t id = w.Begin("AXIS2_PLACEMENT_2D");
    w.Text("'',");
    w.Id(point);
    w.Text(",");
    w.Text(dir);
    w.End();
    return id;
  }
  // A line as a polyline of its two ends.
  int64_t Segment(double x0, double y0, double x1, double y1) {
    const int64_t p0 = Point(x0, y0), p1 = Point(x1, y1);
    const int64_t id = w.Begin("POLYLINE");
    w.Text("'',(");
    w.Id(p0);
    w.Text(",");
    w.Id(p1);
    w.Text(")");
    w.End();
    return id;
  }
  // Collects the point numbers first and then lists them. m_points is a member only to reuse its
  // storage from one polyline to the next; it carries nothing between calls. Surplus values in the
  // longer of the two lists are dropped.
  int64_t Polyline(const std::vector<double>& xs, const std::vector<double>& ys) {
    m_points.clear();
    for (size_t i = 0; i < xs.size() && i < ys.size(); ++i) m_points.push_back(Point(xs[i], ys[i]));
    const int64_t id = w.Begin("POLYLINE");
    w.Text("'',(");
    for (size_t i = 0; i < m_points.size(); ++i) {
      if (i) w.Text(",");
      w.Id(m_points[i]);
    }
    w.Text(")");
    w.End();
    return id;
  }
  // An occurrence of a curve or text: "'',(#style),#item".
  int64_t Occurrence(const char* entity, int64_t style, int64_t item) {
    const int64_t id = w.Begin(entity);
    w.Text("'',(");
    w.Id(style);
    w.Text("),");
    w.Id(item);
    w.End();
    return id;
  }
  // For symbols sx and sy are scale factors, and callers that have one scale pass it twice. For
  // pictures they carry the width and the height.
  int64_t Target(double x, double y, double degrees, double sx, double sy) {
    return w.Add("SYMBOL_TARGET", "''," + Ref(Placement(x, y, degrees)) + "," + RealText(sx) + "," + RealText(sy));
  }
  // An arrow head placed at (x, y) without rotation: the angle passed on is 0, and no direction is
  // derived here from the line it ends. The symbol definition is shared between arrows of the same
  // code, the placement is not.
  int64_t Terminator(long long code, double x, double y, double scale) {
    const int64_t def = w.Shared("PRE_DEFINED_TERMINATOR_SYMBOL", StringText(SymbolName(kArrows, 13, "arrow", code)));
    return w.Add("DEFINED_SYMBOL", "''," + Ref(def) + "," + Ref(Target(x, y, 0, scale, scale)));
  }

  // ---------------------------------------------------------- tables
  void Table(const Feature& f) {
    // Each kind of table feature has its own numbering, and the order of the features of one kind
    // in the file decides the codes. The reader numbers the instances in the same way, so the
    // instances here have to be written in feature order.
    const Args a{f};
    if (f.name == "layer_feature") {
      m_layers.emplace_back(a.T(0), a.I(1) != 0);
    } else if (f.name == "pre_defined_colour_feature") {
      const int64_t id = w.Add("DRAUGHTING_PRE_DEFINED_COLOUR", StringText(a.T(0)));
      // A predefined colour gets the code of its name in kPredefinedColours plus 1, wherever it
      // stands in the file. A name found nowhere is still written, but no code leads to it.
      for (int k = 0; k < 16; ++k)
        if (a.T(0) == kPredefinedColours[k].name) Put(m_colours, size_t(k) + 1, id);
    } else if (f.name == "user_defined_colour_feature") {
      // Components go from 0…255 to 0…1: 128 is written as about 0.50196, and the reader's
      // rounding brings back 128.
      const int64_t id = w.Add("COLOUR_RGB", "''," + RealText(double(a.I(0)) / 255) + "," +
                                                 RealText(double(a.I(1)) / 255) + "," + RealText(double(a.I(2)) / 255));
      // User colours are numbered from kFirstUserColour in order of appearance, and the counter
      // moves on with each one. Tables in the reader counts COLOUR_RGB instances by the same rule.
      Put(m_colours, size_t(kFirstUserColour + m_userColours++), id);
    } else if (f.name == "pre_defined_font_feature") {
      const int64_t id = w.Add("DRAUGHTING_PRE_DEFINED_CURVE_FONT", StringText(a.T(0)));
      for (int k = 0; k < 15; ++k)
        if (a.T(0) == kPredefinedLineTypes[k]) Put(m_fonts, size_t(k) + 1, id);
    } else if (f.name == "user_defined_font_feature") {
      const std::vector<double> pitch = a.L(2);
      std::vector<int64_t> patterns;
      // The pitches are taken in pairs of a visible and an invisible length. With an odd count the
      // last gap becomes 0: pitches 5, 2, 1 give the patterns (5,2) and (1,0).
      for (size_t i = 0; i < pitch.size(); i += 2)
        patterns.push_back(w.Shared("CURVE_STYLE_FONT_PATTERN", "''," + RealText(pitch[i]) + "," +
                                                                     RealText(i + 1 < pitch.size() ? pitch[i + 1] : 0.0)));
      Put(m_fonts, size_t(kFirstUserLineType + m_userFonts++),
          w.Add("CURVE_STYLE_FONT", StringText(a.T(0)) + "," + RefList(patterns)));
    } else if (f.name == "width_feature") {
      // Makes sure that slot 0 exists and stays empty, so that the first width lands at index 1,
      // the second at index 2, and the index is the code.
      m_widths.resize(std::max<size_t>(m_widths.size(), 1));
      m_widths.push_back(WidthInstance(a.R(0)));
    } else if (f.name == "text_font_feature") {
      // The same padding as for the widths: slot 0 stays empty and the first font gets code 1.
      m_textFonts.resize(std::max<size_t>(m_textFonts.size(), 1));
      m_textFonts.push_back(w.Add("EXTERNALLY_DEFINED_TEXT_FONT",
                                  "IDENTIFIER(" + StringText(a.T(0)) + ")," + Ref(Source("SXF text font"))));
    }
  }

  // ---------------------------------------------------------- figures
  // The curve of a curve figure, or 0.
  int64_t Curve(const Feature& f) {
    // Serves single curves and members of a composite curve alike, which is why it writes no style
    // or layer. Arguments 0 to 3 are layer, colour, line type and width; the geometry starts at 4.
    // A result of 0 means either a feature that is no curve or a spline of fewer than two points.
    const Args a{f};
    const std::string& n = f.name;
    if (n == "line_feature") return Segment(a.R(4), a.R(5), a.R(6), a.R(7));
    if (n == "polyline_feature") return Polyline(a.L(5), a.L(6));
    if (n == "circle_feature") return Circle(a.R(4), a.R(5), a.R(6));
    // Arguments of an arc: centre 4 and 5, radius 6, direction flag 7, start and end angle 8 and
    // 9. The full circle is written first as the basis of the trim.
    if (n == "arc_feature") return Trimmed(Circle(a.R(4), a.R(5), a.R(6)), a.R(8), a.R(9), a.I(7) != 0);
    if (n == "ellipse_feature")
      return w.Add("ELLIPSE", "''," + Ref(Placement(a.R(4), a.R(5), a.R(8))) + "," + RealText(a.R(6)) + "," + RealText(a.R(7)));
    if (n == "ellipse_arc_feature") {
      // The order differs from that of the full ellipse: the direction flag sits at 8, which moves
      // the rotation to 9 and the two angles to 10 and 11.
      const int64_t e =
          w.Add("ELLIPSE", "''," + Ref(Placement(a.R(4), a.R(5), a.R(9))) + "," + RealText(a.R(6)) + "," + RealText(a.R(7)));
      return Trimmed(e, a.R(10), a.R(11), a.I(8) != 0);
    }
    if (n == "spline_feature") {
      const std::vector<double> xs = a.L(6), ys = a.L(7);
      std::vector<int64_t> pts;
      for (size_t i = 0; i < xs.size() && i < ys.size(); ++i) pts.push_back(Point(xs[i], ys[i]));
      const int count = int(pts.size());
      // No degree fits a single point. The caller then finds no branch for the feature and writes
      // nothing for it, but the points already written stay in the file unreferenced.
      if (count < 2) return 0;
      // The degree is one less than the number of points, up to 3: 2 points give 1, 3 points give
      // 2, and from 4 points on it is cubic.
      const int degree = std::clamp(count - 1, 1, 3);
      // Clamped uniform knots: the ends repeated degree + 1 times.
      std::string mults = "(", knots = "(";
      // Knots strictly between the two ends. With 6 points and degree 3 there are 2, so the
      // multiplicities are (4,1,1,4) over the knots 0, 1, 2, 3. Their sum is 10 = 6 + 3 + 1, the
      // rule that CurveFeature checks on reading. With 4 points there are none and (4,4) remains.
      const int inner = std::max(0, count - degree - 1);
      for (int i = 0; i <= inner + 1; ++i) {
        if (i) {
          mults += ',';
          knots += ',';
        }
        mults += std::to_string(i == 0 || i == inner + 1 ? degree + 1 : 1);
        knots += RealText(double(i));
      }
      return w.Add("B_SPLINE_CURVE_WITH_KNOTS", "''," + std::to_string(degree) + "," + RefList(pts) + ",.UNSPECIFIED.," +
                                                    (a.I(4) == 0 ? ".T." : ".F.") + ",.F.," + mults + ")," + knots +
                                                    "),.UNSPECIFIED.");
    }
    return 0;
  }
  // The basis curve must already be written. The closing brackets of the second trim are part of
  // the text that carries the sense flag, so the two variants of that text have to stay alike in
  // their brackets.
  int64_t Trimmed(int64_t basis, double from, double to, bool counterClockwise) {
    const int64_t id = w.Begin("TRIMMED_CURVE");
    w.Text("'',");
    w.Id(basis);
    w.Text(",(PARAMETER_VALUE(");
    w.Real(from);
    w.Text(")),(PARAMETER_VALUE(");
    w.Real(to);
    w.Text(counterClockwise ? ")),.T.,.PARAMETER." : ")),.F.,.PARAMETER.");
    w.End();
    return id;
  }
  int64_t Circle(double x, double y, double radius) {
    const int64_t placement = Placement(x, y, 0);
    const int64_t id = w.Begin("CIRCLE");
    w.Text("'',");
    w.Id(placement);
    w.Text(",");
    w.Real(radius);
    w.End();
    return id;
  }

  // The text occurrence of the text part at i (font, string, position,
  // height, width, spacing, angle, slant, base point, direction).
  int64_t Text(const Args& a, size_t i, long long colour) {
    // The text part has the same eleven arguments in each feature that has a text, only at another
    // offset i: 2 for a plain text, 9 for a label, 12 for a balloon, 33 for a dimension. TextPart
    // in the reader returns them in this order.
    const double h = a.R(i + 4), wd = a.R(i + 5), spacing = a.R(i + 6), angle = a.R(i + 7), slant = a.R(i + 8);
    const int64_t appearance = w.Shared("TEXT_STYLE_FOR_DEFINED_FONT", Ref(Colour(colour)));
    // Styles are told apart by the numbers as written: every value that is
    // written "0." is one.
    auto written = [](double v) { return std::isfinite(v) && v != 0 ? v : 0.0; };
    const TextStyleKey key{appearance, {written(h), written(wd), written(slant), written(angle), written(spacing)}};
    int64_t style;
    // Looked up by numbers before any text is built, since a drawing can hold many texts of a few
    // styles. The complex instance is not written through Shared, so this map is what keeps equal
    // styles from being written twice.
    if (auto it = m_textStyles.find(key); it != m_textStyles.end()) {
      style = it->second;
    } else {
      const std::string box = "(BOX_HEIGHT(" + RealText(h) + "),BOX_WIDTH(" + RealText(wd) + "),BOX_SLANT_ANGLE(" +
                              RealText(slant) + "),BOX_ROTATE_ANGLE(" + RealText(angle) + "))";
      const int64_t ts = w.AddComplex({"TEXT_STYLE(''," + Ref(appearance) + ")",
                                       "TEXT_STYLE_WITH_BOX_CHARACTERISTICS(" + box + ")",
                                       "TEXT_STYLE_WITH_SPACING(LENGTH_MEASURE(" + RealText(spacing) + "))"});
      style = w.Add("PRESENTATION_STYLE_ASSIGNMENT", "(" + Ref(ts) + ")");
      m_textStyles.emplace(key, style);
    }
    const long long base = a.I(i + 9);
    // Width comes before height here, the reverse of their order in the feature. The instance is
    // closed before the literal below is added.
    const int64_t extent = w.Begin("PLANAR_EXTENT");
    w.Text("'',");
    w.Real(wd);
    w.Text(",");
    w.Real(h);
    w.End();
    // The rotation is written twice, in this placement and as BOX_ROTATE_ANGLE in the style. The
    // reader prefers the one in the style, as it is the plain number and has not gone through
    // cosine and sine. A base point outside 1…9 is written as "baseline left".
    const int64_t literal = w.Add(
        "TEXT_LITERAL_WITH_EXTENT",
        "''," + StringText(a.T(i + 1)) + "," + Ref(Placement(a.R(i + 2), a.R(i + 3), angle)) + "," +
            StringText(kAlignments[base >= 1 && base <= 9 ? base - 1 : 0]) + "," + (a.I(i + 10) == 2 ? ".DOWN." : ".RIGHT.") +
            "," + Ref(TextFont(a.I(i))) + "," + Ref(extent));
    return Occurrence("ANNOTATION_TEXT_OCCURRENCE", style, literal);
  }

  // Records an occurrence in two places: in m_items, from which the next symbol or sheet takes its
  // contents, and in the list of its layer. An occurrence that does not come through here would
  // show up in neither.
  void Item(int64_t id, long long layer) {
    m_items.push_back(id);
    // The layer number sizes m_layerItems, so it is bounded before use: a number below 1 or above
    // 100000 goes to layer 1 and cannot ask for a huge allocation.
    if (layer < 1 || layer > 100000) layer = 1;
    if (m_layerItems.size() < size_t(layer)) m_layerItems.resize(size_t(layer));
    m_layerItems[size_t(layer) - 1].push_back(id);
  }
  // A hidden item is still written and still listed by its owner; its number only joins the list
  // that Layers writes out as INVISIBILITY at the end.
  void Hide(int64_t id, bool hidden) {
    if (hidden) m_invisible.push_back(id);
  }

  // Writes one figure feature. Figures are registered through Item, except members of a composite
  // curve, which are held back for the composite_curve_org_feature that follows them. The assembly
  // features at the end of the chain consume what was gathered and clear it.
  void Figure(const Feature& f, bool curveMember) {
    const Args a{f};
    const std::string& n = f.name;
    if (curveMember) {
      if (const int64_t c = Curve(f)) {
        // A member gets neither an occurrence nor a style; the composite curve carries those for
        // the whole. The composite feature has no layer argument, so the layer of its first member
        // is remembered for it.
        m_curveMembers.push_back(c);
        if (m_curveMembers.size() == 1) m_curveLayer = a.I(0);
      }
      return;
    }
    // Tried before the names below: a result other than 0 says that the feature was a curve and
    // has been written. For other features Curve returns 0 without writing anything.
    if (const int64_t c = Curve(f)) {
      Item(Occurrence("ANNOTATION_CURVE_OCCURRENCE", CurveStyle(a.I(1), a.I(2), a.I(3)), c), a.I(0));
    } else if (n == "text_string_feature") {
      Item(Text(a, 2, a.I(1)), a.I(0));
    } else if (n == "point_marker_feature") {
      const int64_t def = w.Shared("PRE_DEFINED_POINT_MARKER_SYMBOL", StringText(SymbolName(kMarkers, 8, "marker", a.I(4))));
      const int64_t sym = w.Add("DEFINED_SYMBOL", "''," + Ref(def) + "," + Ref(Target(a.R(2), a.R(3), a.R(5), a.R(6), a.R(6))));
      Item(w.Add("ANNOTATION_SYMBOL_OCCURRENCE", "'',(" + Ref(SymbolStyle(a.I(1))) + ")," + Ref(sym)), a.I(0));
    } else if (n == "externally_defined_symbol_feature") {
      const int64_t def = w.Add("EXTERNALLY_DEFINED_SYMBOL", "IDENTIFIER(" + StringText(a.T(3)) + ")," + Ref(Source("SXF symbol")));
      const int64_t sym = w.Add("DEFINED_SYMBOL", "''," + Ref(def) + "," + Ref(Target(a.R(4), a.R(5), a.R(6), a.R(7), a.R(7))));
      Item(w.Add("ANNOTATION_SYMBOL_OCCURRENCE", "'',(" + Ref(SymbolStyle(a.I(2))) + ")," + Ref(sym)), a.I(0));
    } else if (n == "image_feature") {
      const int64_t def = w.Add("EXTERNALLY_DEFINED_SYMBOL", "IDENTIFIER(" + StringText(a.T(1)) + ")," + Ref(Source("SXF picture")));
      const int64_t sym = w.Add("DEFINED_SYMBOL", "''," + Ref(def) + "," + Ref(Target(a.R(2), a.R(3), a.R(6), a.R(4), a.R(5))));
      Item(w.Add("ANNOTATION_SYMBOL_OCCURRENCE", "'',()," + Ref(sym)), a.I(0));
    } else if (n == "fill_area_style_colour_feature" || n == "externally_defined_hatch_feature") {
      // The first letter is enough to tell the two names apart. A hatch has its pattern name at
      // argument 2, which moves the outer boundary from 2 to 3 and the holes from 4 to 5.
      const bool fill = n[0] == 'f';
      std::vector<int64_t> bounds;
      // Boundaries are named by the feature id of their composite curve, so that curve has to come
      // earlier in the file. An id that is not found is left out of the list.
      auto curve = [&](long long id) {
        if (auto it = m_curves.find(id); it != m_curves.end()) bounds.push_back(it->second);
      };
      // The outer boundary goes first. The reader knows it by that place alone, as the instance
      // does not mark which curve is the outer one.
      curve(a.I(fill ? 2 : 3));
      for (double h : a.L(fill ? 4 : 5)) curve(static_cast<long long>(h));
      const int64_t area = w.Add("ANNOTATION_FILL_AREA", "''," + RefList(bounds));
      int64_t psa;
      if (fill) {
        const int64_t colour = w.Shared("FILL_AREA_STYLE_COLOUR", "''," + Ref(Colour(a.I(1))));
        const int64_t style = w.Shared("FILL_AREA_STYLE", "'',(" + Ref(colour) + ")");
        psa = w.Shared("PRESENTATION_STYLE_ASSIGNMENT", "(" + Ref(style) + ")");
      } else {
        const int64_t hatch = w.Shared("EXTERNALLY_DEFINED_HATCH_STYLE",
                                       "IDENTIFIER(" + StringText(a.T(2)) + ")," + Ref(Source("SXF hatch")));
        const int64_t style = w.Shared("FILL_AREA_STYLE", "'',(" + Ref(hatch) + ")");
        // The hatch style itself holds just a pattern name and a source, so the colour travels in
        // a second style of the same assignment, a CURVE_STYLE without font and width. The reader
        // takes the hatch colour from there.
        const int64_t colour = w.Shared("CURVE_STYLE", "'',$,$," + Ref(Colour(a.I(1))));
        psa = w.Shared("PRESENTATION_STYLE_ASSIGNMENT", "(" + Ref(style) + "," + Ref(colour) + ")");
      }
      Item(w.Add("ANNOTATION_FILL_AREA_OCCURRENCE", "'',(" + Ref(psa) + ")," + Ref(area)), a.I(0));
    } else if (n == "label_feature" || n == "balloon_feature") {
      const bool balloon = n[0] == 'b';
      // Index of the arrow code. A balloon has its centre and radius at 7 to 9, which moves the
      // arrow from 7 to 10; the scale follows the arrow, and the text part starts two places after
      // it.
      const size_t arrow = balloon ? 10 : 7;
      const std::vector<double> xs = a.L(5), ys = a.L(6);
      const int64_t style = CurveStyle(a.I(1), a.I(2), a.I(3));
      const int64_t leader = w.Add("LEADER_CURVE", "'',(" + Ref(style) + ")," + Ref(Polyline(xs, ys)));
      // The arrow sits at the first point of the leader. Empty lists are allowed for and put it at
      // (0,0).
      const double x0 = xs.empty() ? 0.0 : xs[0], y0 = ys.empty() ? 0.0 : ys[0];
      const int64_t term = w.Add("LEADER_TERMINATOR", "'',(" + Ref(SymbolStyle(a.I(1))) + ")," +
                                                          Ref(Terminator(a.I(arrow), x0, y0, a.R(arrow + 1))) + "," + Ref(leader));
      std::vector<int64_t> contents = {leader, term};
      if (balloon) {
        const int64_t circle = w.Add("CIRCLE", "''," + Ref(Placement(a.R(7), a.R(8), 0)) + "," + RealText(a.R(9)));
        contents.push_back(w.Add("ANNOTATION_CURVE_OCCURRENCE", "'',(" + Ref(style) + ")," + Ref(circle)));
      }
      contents.push_back(Text(a, arrow + 2, a.I(1)));
      Item(w.Add("LEADER_DIRECTED_CALLOUT", "''," + RefList(contents)), a.I(0));
    } else if (n == "linear_dim_feature") {
      const int64_t style = CurveStyle(a.I(1), a.I(2), a.I(3));
      const int64_t dim = w.Add("DIMENSION_CURVE", "'',(" + Ref(style) + ")," + Ref(Polyline({a.R(4), a.R(6)}, {a.R(5), a.R(7)})));
      std::vector<int64_t> contents = {dim};
      // Each extension line takes seven arguments: a shown flag and three points. They start at 8
      // and 15, so the points of the first are at 9 to 14.
      for (size_t at : {size_t(8), size_t(15)}) {
        const int64_t p = w.Add("PROJECTION_CURVE", "'',(" + Ref(style) + ")," +
                                                        Ref(Polyline({a.R(at + 1), a.R(at + 3), a.R(at + 5)},
                                                                     {a.R(at + 2), a.R(at + 4), a.R(at + 6)})));
        Hide(p, a.I(at) == 0);
        contents.push_back(p);
      }
      // Each arrow takes five arguments, flag, code, x, y and scale, starting at 22 and 27. The
      // role written with it is what lets the reader tell the first from the second.
      for (auto [at, role] : {std::pair{size_t(22), ".ORIGIN."}, std::pair{size_t(27), ".TARGET."}}) {
        const int64_t t = w.Add("DIMENSION_CURVE_TERMINATOR", "'',(" + Ref(SymbolStyle(a.I(1))) + ")," +
                                                                  Ref(Terminator(a.I(at + 1), a.R(at + 2), a.R(at + 3), a.R(at + 4))) +
                                                                  "," + Ref(dim) + "," + role);
        Hide(t, a.I(at) == 0);
        contents.push_back(t);
      }
      const int64_t text = Text(a, 33, a.I(1));
      Hide(text, a.I(32) == 0);
      contents.push_back(text);
      Item(w.Add("LINEAR_DIMENSION", "''," + RefList(contents)), a.I(0));
    } else if (n == "sfig_locate_feature") {
      // Parts are found by name among those already completed, so the definition has to stand
      // before its placement in the feature list.
      auto it = m_symbols.find(a.T(1));
      const int64_t map = it != m_symbols.end() ? it->second : 0;
      if (!map) return;  // a part that is not there places nothing
      const int64_t sym = w.Add("ANNOTATION_SYMBOL", "''," + Ref(map) + "," + Ref(Target(a.R(2), a.R(3), a.R(4), a.R(5), a.R(6))));
      Item(w.Add("ANNOTATION_SYMBOL_OCCURRENCE", "'',()," + Ref(sym)), a.I(0));
    } else if (n == "composite_curve_org_feature") {
      std::vector<int64_t> segments;
      for (int64_t c : m_curveMembers) segments.push_back(w.Add("COMPOSITE_CURVE_SEGMENT", ".CONTINUOUS.,.T.," + Ref(c)));
      // Cleared at once, so that the next composite curve does not take these members as well.
      m_curveMembers.clear();
      const int64_t cc = w.Add("COMPOSITE_CURVE", "''," + RefList(segments) + ",.U.");
      // Fills and hatches look the curve up under this feature id later on.
      m_curves[f.id] = cc;
      const int64_t occ = w.Add("ANNOTATION_CURVE_OCCURRENCE", "'',(" + Ref(CurveStyle(a.I(0), a.I(1), a.I(2))) + ")," + Ref(cc));
      Hide(occ, a.I(3) != 0);
      Item(occ, m_curveLayer);
      // Back to layer 1, for a later composite curve that has no members to take a layer from.
      m_curveLayer = 1;
    } else if (n == "sfig_org_feature") {
      // The kind of the part is kept in the identifier of its context: kind 2 is written as 'sfig
      // 2'. Parts of one kind share the context instance, and EmitSymbol reads the number back
      // from the text.
      const int64_t context =
          w.Shared("GEOMETRIC_REPRESENTATION_CONTEXT", StringText("sfig " + std::to_string(a.I(1))) + ",'2D',2");
      const int64_t rep = w.Add("SYMBOL_REPRESENTATION", StringText(a.T(0)) + "," + RefList(m_items) + "," + Ref(context));
      // Placements refer to the map and not to the representation, so it is the number of the map
      // that is stored under the name.
      m_symbols[a.T(0)] = w.Add("SYMBOL_REPRESENTATION_MAP", Ref(m_origin) + "," + Ref(rep));
      m_items.clear();
    } else if (n == "drawing_sheet_feature") {
      Sheet(a);
    }
  }

  // Takes all occurrences gathered since the last part or sheet, and then writes the size and the
  // chain from sheet through revision to drawing definition.
  void Sheet(const Args& a) {
    const int64_t sheet =
        w.Add("DRAWING_SHEET_REVISION", StringText(a.T(0)) + "," + RefList(m_items) + "," + Ref(m_context) + ",'1'");
    m_items.clear();
    const long long kind = a.I(1);
    double width = a.R(3), height = a.R(4);
    std::string name = "free";
    // Kinds 0 to 4 take their size from the paper table and ignore arguments 3 and 4; kind 3 is
    // named "A3". For other kinds the name stays "free" and the size comes from the feature.
    if (kind >= 0 && kind <= 4) {
      const PaperSizeEntry* e = GetPaperSizeEntry(int(kind));
      name = "A" + std::to_string(kind);
      width = e->width;
      height = e->height;
      if (a.I(2) == 0) std::swap(width, height);  // upright
    }
    const int64_t box =
        w.Add("PLANAR_BOX", StringText(name) + "," + RealText(width) + "," + RealText(height) + "," + Ref(m_origin));
    w.Add("PRESENTATION_SIZE", Ref(sheet) + "," + Ref(box));
    const int64_t definition = w.Add("DRAWING_DEFINITION", StringText(a.T(0)) + ",$");
    const int64_t revision = w.Add("DRAWING_REVISION", "'1'," + Ref(definition) + ",$");
    w.Add("DRAWING_SHEET_REVISION_USAGE", Ref(sheet) + "," + Ref(revision) + ",'1'");
  }

  void Layers() {
    // Covers layers that are defined but empty as well as layers that are used but not defined.
    // With 2 definitions and an item on layer 5, five assignments are written, the last three
    // without a name. None may be skipped, since the reader numbers layers by their position.
    const size_t count = std::max(m_layers.size(), m_layerItems.size());
    for (size_t i = 0; i < count; ++i) {
      const std::string name = i < m_layers.size() ? m_layers[i].first : std::string();
      const int64_t layer =
          w.Add("PRESENTATION_LAYER_ASSIGNMENT", StringText(name) + ",''," +
                                                     RefList(i < m_layerItems.size() ? m_layerItems[i] : std::vector<int64_t>()));
      Hide(layer, i < m_layers.size() && !m_layers[i].second);
    }
    // Written once, after the last call of Hide, which is the one for the layers just above. Since
    // it stands at the end of the data, the reader meets the symbols and sheets before it knows
    // what is hidden.
    if (!m_invisible.empty()) w.Add("INVISIBILITY", RefList(m_invisible));
  }

  step::Writer& w;
  // Numbers of the shared units, context and origin. They are 0 until Units has run.
  int64_t m_mm = 0, m_context = 0, m_originPoint = 0, m_origin = 0;
  // Index is the SXF code, value the instance number; 0 marks a code without an instance.
  std::vector<int64_t> m_colours, m_fonts, m_widths, m_textFonts;  // by code
  int m_userColours = 0, m_userFonts = 0;
  // Name and shown flag of each layer_feature; entry 0 is layer 1.
  std::vector<std::pair<std::string, bool>> m_layers;
  // The items of layer n are at n - 1. It grows on demand and can be shorter or longer than
  // m_layers.
  std::vector<std::vector<int64_t>> m_layerItems;
  std::vector<int64_t> m_items;  // occurrences since the last symbol or sheet
  std::vector<int64_t> m_invisible;
  // Curves waiting for their composite_curve_org_feature.
  std::vector<int64_t> m_curveMembers;
  std::vector<int64_t> m_points;
  long long m_curveLayer = 1;
  std::map<long long, int64_t> m_curves;       // composite curve feature → COMPOSITE_CURVE
  std::map<std::string, int64_t> m_symbols;    // part name → SYMBOL_REPRESENTATION_MAP
  struct TextStyleKey {
    int64_t appearance;
    std::array<double, 5> values;  // height, width, slant, angle, spacing
    // A strict order that std::map can rely on, provided that no value is NaN, which compares as
    // neither less nor greater. Text makes sure of that by putting 0 in place of values that are
    // not finite before it builds the key.
    bool operator<(const TextStyleKey& o) const {
      return appearance != o.appearance ? appearance < o.appearance : values < o.values;
    }
  };
  std::map<TextStyleKey, int64_t> m_textStyles;
  std::map<std::tuple<long long, long long, long long>, int64_t> m_curveStyles;
  std::map<long long, int64_t> m_symbolStyles;
};

// ================================================================ reading

struct Refusal {
  // The second half of a sentence: Map puts the words for "the STEP file's" in front, so the text
  // has to read on from there.
  std::string what;
};

class Ap202Reader {
 public:
  // Each feature goes to `each` as it is made.
  Ap202Reader(const step::Model& m, Header& header, std::function<void(const Feature&)> each)
      : m(m), header(header), each(std::move(each)) {}

  // The order matters. Index collects the lists that the later steps walk, Tables assigns the
  // codes that the styles are translated with, and the features come out in the order in which an
  // SXF file needs them: tables, free curves, parts, sheets. A file of another schema is refused
  // before anything else is looked at.
  void Read() {
    ReadHeader();
    Index();
    Tables();
    // Curves drawn only through fills and hatches (and any not on a sheet)
    // first; a shown curve opens the symbol or sheet that holds it.
    for (uint32_t cc : m_compositeCurves)
      if (!m_inAssembly.count(cc)) EmitCurve(cc);
    // Parts go before sheets, since a sheet takes all that was emitted since the last assembly.
    // EmitSymbol first emits the parts that a part places, whatever their order in the file, and
    // skips those already done.
    for (uint32_t s : m_symbolReps) EmitSymbol(s, 0);
    for (uint32_t s : m_sheets) EmitSheet(s);
  }

 private:
  using Instance = step::Instance;
  using Kind = step::Kind;

  // ---------------------------------------------------------- access
  [[noreturn]] void Refuse(const Instance& in, const std::string& what) const {
    // Does not return, so functions that have a value to give can end in a call to it. The text
    // names the instance by its number in the file, which is what someone can search for in an
    // editor.
    throw Refusal{"#" + std::to_string(in.id) + "（" + std::string(in.complex ? "複合インスタンス" : m.Name(in)) + "）: " + what};
  }
  std::string_view Name(uint32_t inst) const { return m.Name(m.instances[inst]); }
  // The k-th parameter (value index) of an instance's parameter list at `list`.
  uint32_t P(const Instance& in, uint32_t list, int k) const {
    // The index of the k-th parameter cannot be computed as list + 1 + k, because nested lists
    // take up room of their own. For ('',(0.,0.),$) with the list at 10, parameter 1 is at 12, its
    // two numbers are at 13 and 14, and parameter 2 is at 15. Next does that skipping.
    const step::Value& l = m.values[list];
    if (l.kind != Kind::kList || uint32_t(k) >= l.a)
      Refuse(in, std::to_string(k + 1) + " 番目の値がありません");
    uint32_t i = list + 1;
    for (int n = 0; n < k; ++n) i = m.Next(i);
    return i;
  }
  // For simple instances, whose `first` is the parameter list itself. In a complex instance that
  // list holds the partial records, so TextPart finds the record first and uses the other
  // overload.
  uint32_t P(uint32_t inst, int k) const { return P(m.instances[inst], m.instances[inst].first, k); }
  // A referenced instance of one of the entities, by index.
  uint32_t Want(uint32_t owner, uint32_t vi, std::initializer_list<std::string_view> names) const {
    // Checks a reference and returns the index of the instance it leads to. `owner` is the
    // instance that holds the value and serves the message alone. Record also finds a partial
    // record, so a complex instance passes when one of its records has a wanted name.
    const step::Value& v = m.values[vi];
    const Instance& in = m.instances[owner];
    if (v.kind != Kind::kRef) Refuse(in, "インスタンスの参照があるはずの所に値があります");
    const uint32_t to = v.a;
    const Instance& t = m.instances[to];
    for (std::string_view n : names)
      if (m.Record(t, n) >= 0) return to;
    std::string want;
    for (std::string_view n : names) want += (want.empty() ? "" : " か ") + std::string(n);
    Refuse(in, "参照する #" + std::to_string(t.id) + " は " +
                   std::string(t.complex ? "複合インスタンス" : m.Name(t)) + " です（" + want + " のはずです）");
  }
  bool Is(uint32_t inst, std::string_view name) const { return m.Record(m.instances[inst], name) >= 0; }
  // Unwraps typed values (POSITIVE_LENGTH_MEASURE(0.35)).
  const step::Value& Bare(uint32_t& vi) const {
    while (m.values[vi].kind == Kind::kTyped) ++vi;
    // The one value of a typed value follows it directly, so stepping by 1 unwraps a level. The
    // index is moved along in the caller's variable; Num, Str and the others take theirs by value,
    // so their own callers do not notice.
    return m.values[vi];
  }
  double Num(uint32_t owner, uint32_t vi) const {
    const step::Value& v = Bare(vi);
    if (v.kind == Kind::kReal) return v.real;
    // Accepts a whole number where a real is due, as some writers leave out the point.
    if (v.kind == Kind::kInt) return double(v.integer);
    Refuse(m.instances[owner], "数値があるはずの所に数値がありません");
  }
  long long Whole(uint32_t owner, uint32_t vi) const {
    const step::Value& v = Bare(vi);
    if (v.kind == Kind::kInt) return v.integer;
    Refuse(m.instances[owner], "整数があるはずの所に整数がありません");
  }
  std::string Str(uint32_t owner, uint32_t vi) const {
    const step::Value& v = Bare(vi);
    if (v.kind == Kind::kString) return std::string(m.Str(v));
    // "$" counts as an empty text, since names are often left unset. Other kinds are refused.
    if (v.kind == Kind::kNull) return std::string();
    Refuse(m.instances[owner], "文字列があるはずの所に文字列がありません");
  }
  std::string_view Enum(uint32_t owner, uint32_t vi) const {
    const step::Value& v = Bare(vi);
    if (v.kind == Kind::kEnum) return m.Str(v);
    Refuse(m.instances[owner], "列挙値があるはずの所に列挙値がありません");
  }
  std::vector<uint32_t> List(uint32_t owner, uint32_t vi) const {
    // The kind is tested before Items, which takes it for granted that a list stands there. The
    // indices returned point into the model's values, not at instances.
    if (m.values[vi].kind != Kind::kList) Refuse(m.instances[owner], "並び「(…)」があるはずの所に並びがありません");
    return m.Items(vi);
  }

  // ---------------------------------------------------------- geometry
  void XY(uint32_t point, double& x, double& y) const {
    // Takes the first two coordinates, so a point with three is accepted and its third ignored.
    // The second is reached through Next because the first could be a typed value, which takes up
    // more than one place.
    const uint32_t list = P(point, 1);
    if (m.values[list].kind != Kind::kList || m.values[list].a < 2) Refuse(m.instances[point], "座標が 2 つありません");
    x = Num(point, list + 1);
    y = Num(point, m.Next(list + 1));
  }
  // Position and angle (degrees) of an AXIS2_PLACEMENT_2D.
  void Place(uint32_t owner, uint32_t vi, double& x, double& y, double& degrees) const {
    const uint32_t a = Want(owner, vi, {"AXIS2_PLACEMENT_2D"});
    XY(Want(a, P(a, 1), {"CARTESIAN_POINT"}), x, y);
    degrees = 0;
    const uint32_t d = P(a, 2);
    // No direction means that the axes are not turned. The file may say so with "$", and the
    // writer does for an angle of 0.
    if (m.values[d].kind == Kind::kNull) return;
    const uint32_t dir = Want(a, d, {"DIRECTION"});
    const std::vector<uint32_t> r = List(dir, P(dir, 1));
    if (r.size() < 2) Refuse(m.instances[dir], "方向が 2 つの数値ではありません");
    const double dx = Num(dir, r[0]), dy = Num(dir, r[1]);
    // atan2 gives angles between -180 and 180, so 270 degrees, written as the direction (0,-1),
    // comes back as -90. A zero vector has no direction and is taken as 0.
    degrees = (dx == 0 && dy == 0) ? 0.0 : std::atan2(dy, dx) * 180 / std::numbers::pi;
  }
  void Points(uint32_t owner, uint32_t vi, std::vector<double>& xs, std::vector<double>& ys) const {
    // Appends to both lists and does not clear them; callers pass empty ones. The two stay of
    // equal length, since each point adds to both.
    for (uint32_t item : List(owner, vi)) {
      double x, y;
      XY(Want(owner, item, {"CARTESIAN_POINT"}), x, y);
      xs.push_back(x);
      ys.push_back(y);
    }
  }

  struct Codes {
    long long layer = 1, colour = 1, lineType = 1, width = 1;
  };

  // The feature of a curve with its codes; false for a curve of no feature.
  bool CurveFeature(uint32_t c, const Codes& k) {
    // Builds the argument list in the positions that Ap202Writer::Curve reads: the four codes,
    // then the geometry. False comes back before anything was emitted, and the caller decides what
    // it means: EmitItem passes over the curve, EmitCurve refuses the file.
    std::vector<std::string> a = {Int(k.layer), Int(k.colour), Int(k.lineType), Int(k.width)};
    const std::string_view n = Name(c);
    double x, y, deg;
    if (n == "POLYLINE") {
      std::vector<double> xs, ys;
      Points(c, P(c, 1), xs, ys);
      // A polyline of exactly two points is what the writer makes of a line_feature, so it is
      // turned back into one. Other counts stay a polyline, with the number of points ahead of the
      // two lists.
      if (xs.size() == 2) {
        for (double v : {xs[0], ys[0], xs[1], ys[1]}) a.push_back(sxf::Real(v));
        return Add("line_feature", std::move(a));
      }
      a.push_back(Int(static_cast<long long>(xs.size())));
      a.push_back(RealList(xs));
      a.push_back(RealList(ys));
      return Add("polyline_feature", std::move(a));
    }
    if (n == "CIRCLE") {
      Place(c, P(c, 1), x, y, deg);
      for (double v : {x, y, Num(c, P(c, 2))}) a.push_back(sxf::Real(v));
      return Add("circle_feature", std::move(a));
    }
    if (n == "ELLIPSE") {
      Place(c, P(c, 1), x, y, deg);
      for (double v : {x, y, Num(c, P(c, 2)), Num(c, P(c, 3)), deg}) a.push_back(sxf::Real(v));
      return Add("ellipse_feature", std::move(a));
    }
    if (n == "TRIMMED_CURVE") {
      const uint32_t basis = Want(c, P(c, 1), {"CIRCLE", "ELLIPSE", "LINE", "POLYLINE", "B_SPLINE_CURVE_WITH_KNOTS", "TRIMMED_CURVE"});
      // Tested before the circle and ellipse, as a line has no centre to read. The two ends come
      // from parameters 2 and 3 of the trimmed curve.
      if (Name(basis) == "LINE") {
        // A bounded piece of a line (as other writers give straight lines).
        double ends[2][2];
        for (int k = 0; k < 2; ++k) LinePoint(c, P(c, 2 + k), basis, ends[k][0], ends[k][1]);
        for (double v : {ends[0][0], ends[0][1], ends[1][0], ends[1][1]}) a.push_back(sxf::Real(v));
        return Add("line_feature", std::move(a));
      }
      if (Name(basis) != "CIRCLE" && Name(basis) != "ELLIPSE") return false;  // a trim of other curves: not taken
      const double from = Trim(c, P(c, 2), basis), to = Trim(c, P(c, 3), basis);
      // Anything but .F. counts as counter-clockwise, the sense the writer gives as .T.
      const bool ccw = Enum(c, P(c, 4)) != "F";
      Place(basis, P(basis, 1), x, y, deg);
      if (Name(basis) == "CIRCLE") {
        for (double v : {x, y, Num(basis, P(basis, 2))}) a.push_back(sxf::Real(v));
        a.push_back(Int(ccw ? 1 : 0));
        for (double v : {from, to}) a.push_back(sxf::Real(v));
        return Add("arc_feature", std::move(a));
      }
      for (double v : {x, y, Num(basis, P(basis, 2)), Num(basis, P(basis, 3))}) a.push_back(sxf::Real(v));
      a.push_back(Int(ccw ? 1 : 0));
      // The rotation goes between the direction flag and the angles here, while in a full ellipse
      // it comes last. The writer reads it at argument 9.
      for (double v : {deg, from, to}) a.push_back(sxf::Real(v));
      return Add("ellipse_arc_feature", std::move(a));
    }
    if (n == "B_SPLINE_CURVE_WITH_KNOTS") {
      std::vector<double> xs, ys;
      Points(c, P(c, 2), xs, ys);
      const long long degree = Whole(c, P(c, 1));
      // The knots must fit the points; the multiplicities are only summed.
      long long sum = 0;
      for (uint32_t k : List(c, P(c, 6))) {
        const long long v = Whole(c, k);
        if (v < 0 || v > (1LL << 40)) Refuse(m.instances[c], "ノットの多重度が大きすぎます");
        sum += v;
      }
      // 6 points of degree 3 need multiplicities that add up to 10, as (4,1,1,4) does. The degree
      // is used for this check and not passed on: the feature has no argument for it, and the
      // writer derives it again from the number of points.
      if (degree < 1 || sum != static_cast<long long>(xs.size()) + degree + 1)
        Refuse(m.instances[c], "ノットの数が制御点の数と次数に合いません");
      a.push_back(Int(Enum(c, P(c, 4)) == "T" ? 0 : 1));
      a.push_back(Int(static_cast<long long>(xs.size())));
      a.push_back(RealList(xs));
      a.push_back(RealList(ys));
      return Add("spline_feature", std::move(a));
    }
    return false;
  }
  // A trim of a LINE(name, point, VECTOR(name, DIRECTION, magnitude)): its
  // point, given as one or by its parameter.
  void LinePoint(uint32_t owner, uint32_t vi, uint32_t line, double& x, double& y) const {
    // A point given outright wins over a parameter, whatever their order in the list, so the list
    // is gone through twice.
    for (uint32_t t : List(owner, vi))
      if (m.values[t].kind == Kind::kRef) {
        XY(Want(owner, t, {"CARTESIAN_POINT"}), x, y);
        return;
      }
    for (uint32_t t : List(owner, vi)) {
      uint32_t at = t;
      if (m.values[at].kind != Kind::kTyped || m.TypeName(m.values[at]) != "PARAMETER_VALUE")
        continue;
      const double u = Num(owner, at);
      double px, py;
      XY(Want(line, P(line, 1), {"CARTESIAN_POINT"}), px, py);
      const uint32_t vec = Want(line, P(line, 2), {"VECTOR"});
      const uint32_t dir = Want(vec, P(vec, 1), {"DIRECTION"});
      const std::vector<uint32_t> r = List(dir, P(dir, 1));
      if (r.size() < 2) Refuse(m.instances[dir], "方向が 2 つの数値ではありません");
      const double dx = Num(dir, r[0]), dy = Num(dir, r[1]), len = std::hypot(dx, dy), mag = Num(vec, P(vec, 2));
      // Written as a negation so that NaN is refused as well as 0, before the division below.
      if (!(len > 0)) Refuse(m.instances[dir], "方向の長さが 0 です");
      // The direction is brought to length 1, then stretched by the magnitude and the parameter.
      // From (1,2) along (0,2) with magnitude 5, parameter 2 leads to (1,12).
      x = px + u * mag * dx / len;
      y = py + u * mag * dy / len;
      return;
    }
    Refuse(m.instances[owner], "線分の端がありません");
  }

  // A trim of a circle or ellipse as an angle in degrees.
  double Trim(uint32_t owner, uint32_t vi, uint32_t basis) const {
    // The first pass looks for a PARAMETER_VALUE and the second for a point, so when a file gives
    // both, the parameter is used.
    for (uint32_t t : List(owner, vi)) {
      uint32_t at = t;
      if (m.values[at].kind == Kind::kTyped && m.TypeName(m.values[at]) == "PARAMETER_VALUE")
        return Num(owner, at);
    }
    for (uint32_t t : List(owner, vi))
      if (m.values[t].kind == Kind::kRef) {
        double px, py, cx, cy, deg;
        XY(Want(owner, t, {"CARTESIAN_POINT"}), px, py);
        Place(basis, P(basis, 1), cx, cy, deg);
        return std::atan2(py - cy, px - cx) * 180 / std::numbers::pi - deg;
      }
    Refuse(m.instances[owner], "円弧の端がありません");
  }

  // ---------------------------------------------------------- styles
  Codes CurveCodes(uint32_t occ, long long layer) {
    // Translates the styles of an occurrence into SXF codes, which needs the tables that Tables
    // fills. Whatever the file leaves as "$" keeps the default 1 of Codes. If several styles set
    // the same code, the last one stands.
    Codes k;
    k.layer = layer;
    for (uint32_t psa : List(occ, P(occ, 1))) {
      const uint32_t p = Want(occ, psa, {"PRESENTATION_STYLE_ASSIGNMENT"});
      for (uint32_t s : List(p, P(p, 0))) {
        const uint32_t style = Want(p, s, {"CURVE_STYLE", "SYMBOL_STYLE", "FILL_AREA_STYLE", "TEXT_STYLE"});
        if (Is(style, "CURVE_STYLE")) {
          if (m.values[P(style, 1)].kind == Kind::kRef) k.lineType = Code(m_fontCode, Want(style, P(style, 1), {"DRAUGHTING_PRE_DEFINED_CURVE_FONT", "CURVE_STYLE_FONT"}));
          uint32_t wv = P(style, 2);
          if (m.values[wv].kind == Kind::kRef) {
            k.width = Code(m_widthCode, Want(style, wv, {"LENGTH_MEASURE_WITH_UNIT"}));
          } else if (m.values[wv].kind != Kind::kNull) {
            // A width given as a bare number has no entry in the table, so the closest listed one
            // is taken.
            k.width = NearestWidth(Num(style, wv));
          }
          if (m.values[P(style, 3)].kind == Kind::kRef) k.colour = ColourCode(style, P(style, 3));
        } else if (Is(style, "SYMBOL_STYLE")) {
          const uint32_t sc = Want(style, P(style, 1), {"SYMBOL_COLOUR"});
          k.colour = ColourCode(sc, P(sc, 0));
        }
      }
    }
    return k;
  }
  long long ColourCode(uint32_t owner, uint32_t vi) const {
    return Code(m_colourCode, Want(owner, vi, {"DRAUGHTING_PRE_DEFINED_COLOUR", "COLOUR_RGB"}));
  }
  static long long Code(const std::unordered_map<uint32_t, long long>& table, uint32_t inst) {
    auto it = table.find(inst);
    // An instance without a code counts as 1, the same default as for a missing style.
    return it == table.end() ? 1 : it->second;
  }
  long long NearestWidth(double mm) const {
    // With widths 0.13, 0.18 and 0.25, a value of 0.2 gives code 2. On a tie the earlier width
    // stays, because the comparison is strict; with no widths at all the result is 1.
    long long best = 1;
    double bestDiff = 1e300;
    for (size_t i = 0; i < m_widthValues.size(); ++i)
      if (std::fabs(m_widthValues[i] - mm) < bestDiff) {
        bestDiff = std::fabs(m_widthValues[i] - mm);
        best = static_cast<long long>(i) + 1;
      }
    return best;
  }

  // The text part of a text occurrence (font, string, position, height,
  // width, spacing, angle, slant, base point, direction) and its colour.
  std::vector<std::string> TextPart(uint32_t occ, long long& colour) {
    double h = 0, wd = 0, spacing = 0, angle = 0, slant = 0;
    bool haveAngle = false;
    colour = 1;
    for (uint32_t psa : List(occ, P(occ, 1))) {
      const uint32_t p = Want(occ, psa, {"PRESENTATION_STYLE_ASSIGNMENT"});
      for (uint32_t s : List(p, P(p, 0))) {
        const uint32_t style = Want(p, s, {"TEXT_STYLE"});
        const Instance& in = m.instances[style];
        // TEXT_STYLE(name, appearance), alone, as its box subtype, or in a complex instance.
        int64_t rec = m.Record(in, "TEXT_STYLE");
        // A simple instance of the box subtype has no TEXT_STYLE record of its own but starts with
        // the same two parameters, so the appearance is parameter 1 in either case.
        if (rec < 0) rec = m.Record(in, "TEXT_STYLE_WITH_BOX_CHARACTERISTICS");
        if (rec < 0) continue;
        const uint32_t appearance = P(in, uint32_t(rec), 1);
        if (m.values[appearance].kind == Kind::kRef) {
          const uint32_t f = Want(style, appearance, {"TEXT_STYLE_FOR_DEFINED_FONT"});
          colour = ColourCode(f, P(f, 0));
        }
        int64_t box = m.Record(in, "TEXT_STYLE_WITH_BOX_CHARACTERISTICS");
        if (box >= 0) {
          // A partial record holds its own parameters alone, so the characteristics are number 0
          // there. In a simple instance the name and the appearance come before them, which makes
          // it number 2. The spacing below follows the same rule.
          const uint32_t chars = P(in, uint32_t(box), in.complex ? 0 : 2);
          for (uint32_t c : List(style, chars)) {
            const step::Value& v = m.values[c];
            if (v.kind != Kind::kTyped) continue;
            const std::string_view what = m.TypeName(v);
            const double value = Num(style, c);
            if (what == "BOX_HEIGHT") h = value;
            if (what == "BOX_WIDTH") wd = value;
            if (what == "BOX_SLANT_ANGLE") slant = value;
            if (what == "BOX_ROTATE_ANGLE") {
              angle = value;
              haveAngle = true;
            }
          }
        }
        if (int64_t sp = m.Record(in, "TEXT_STYLE_WITH_SPACING"); sp >= 0)
          spacing = Num(style, P(in, uint32_t(sp), in.complex ? 0 : 2));
      }
    }
    const uint32_t lit = Want(occ, P(occ, 2), {"TEXT_LITERAL_WITH_EXTENT", "TEXT_LITERAL"});
    double x, y, deg;
    Place(lit, P(lit, 2), x, y, deg);
    // The rotation of the placement serves only when the style names none. A flag is used because
    // 0 is a valid angle and cannot stand for "not given".
    if (!haveAngle) angle = deg;
    long long base = 1;
    const std::string alignment = Str(lit, P(lit, 3));
    for (int i = 0; i < 9; ++i)
      if (alignment == kAlignments[i]) base = i + 1;
    const long long direction = Enum(lit, P(lit, 4)) == "DOWN" ? 2 : 1;
    long long font = 1;
    if (m.values[P(lit, 5)].kind == Kind::kRef)
      font = Code(m_textFontCode, Want(lit, P(lit, 5), {"EXTERNALLY_DEFINED_TEXT_FONT", "DRAUGHTING_PRE_DEFINED_TEXT_FONT"}));
    // Some files give the size through the extent alone. Each of the two is filled in only if it
    // is still 0, so a size from the style is kept. A plain TEXT_LITERAL has no extent to ask.
    if (Is(lit, "TEXT_LITERAL_WITH_EXTENT") && (h == 0 || wd == 0)) {
      const uint32_t e = Want(lit, P(lit, 6), {"PLANAR_EXTENT"});
      if (wd == 0) wd = Num(e, P(e, 1));
      if (h == 0) h = Num(e, P(e, 2));
    }
    std::vector<std::string> a = {Int(font), Str(lit, P(lit, 1))};
    // The order of arguments that Ap202Writer::Text reads from its offset i on: font and string,
    // these seven numbers, then base point and direction.
    for (double v : {x, y, h, wd, spacing, angle, slant}) a.push_back(sxf::Real(v));
    a.push_back(Int(base));
    a.push_back(Int(direction));
    return a;
  }

  // ---------------------------------------------------------- figures
  bool Add(const char* name, std::vector<std::string> args) {
    // Features are numbered 10, 20, 30 and so on, in the order they are handed over. It returns
    // true so that CurveFeature can end in a call to it.
    each(Feature{m_nextId, name, std::move(args)});
    m_nextId += 10;
    return true;
  }
  long long LayerOf(uint32_t inst) const {
    // Layer numbers start at 1, so the pair (item, 0) sorts ahead of every entry of that item and
    // the search lands on its first. The pairs were collected by rising layer number and then
    // sorted stably by item, which leaves them in full pair order, as lower_bound needs. An item
    // on no layer goes to layer 1.
    auto it = std::lower_bound(m_layerOf.begin(), m_layerOf.end(), std::make_pair(inst, uint32_t(0)));
    return it != m_layerOf.end() && it->first == inst ? it->second : 1;
  }

  void EmitCurve(uint32_t cc) {
    // The insertion doubles as the test, so a curve reached twice is emitted once.
    if (!m_emittedCurves.insert(cc).second) return;
    Codes k;
    // A curve without an occurrence is drawn through a fill or a hatch at most, so it starts out
    // as hidden.
    long long hidden = 1;
    if (auto it = m_occurrenceOf.find(cc); it != m_occurrenceOf.end()) {
      k = CurveCodes(it->second, LayerOf(it->second));
      hidden = m_invisible.count(it->second) ? 1 : 0;
    }
    std::vector<uint32_t> members;
    Segments(cc, members, 0);
    for (uint32_t c : members)
      if (!CurveFeature(c, k)) Refuse(m.instances[c], "複合曲線の要素にできない曲線です");
    // The id that Add is about to use, taken first because Add moves the counter on. Fills and
    // hatches name the curve by it.
    const int id = m_nextId;
    Add("composite_curve_org_feature", {Int(k.colour), Int(k.lineType), Int(k.width), Int(hidden)});
    m_curveFeature[cc] = id;
  }
  void Segments(uint32_t cc, std::vector<uint32_t>& members, int depth) {
    // Composite curves inside others are dissolved into one flat run of simple curves, in order.
    // The limit bounds the recursion.
    if (depth > step::kMaxDepth) Refuse(m.instances[cc], "複合曲線の入れ子が深すぎます");
    for (uint32_t s : List(cc, P(cc, 1))) {
      const uint32_t seg = Want(cc, s, {"COMPOSITE_CURVE_SEGMENT", "REPARAMETRISED_COMPOSITE_CURVE_SEGMENT"});
      const uint32_t parent = Want(seg, P(seg, 2), {"POLYLINE", "CIRCLE", "ELLIPSE", "TRIMMED_CURVE", "B_SPLINE_CURVE_WITH_KNOTS", "COMPOSITE_CURVE"});
      if (Name(parent) == "COMPOSITE_CURVE")
        Segments(parent, members, depth + 1);
      else
        members.push_back(parent);
    }
  }

  // Emits the contents of a part or a sheet in two rounds. For a list of a line and then a shown
  // composite curve, the list order would put the line right in front of the curve's members, and
  // the composite feature would claim it as one of its own.
  void EmitItems(uint32_t owner, uint32_t listValue) {
    std::vector<uint32_t> items;
    for (uint32_t v : List(owner, listValue)) {
      if (m.values[v].kind != Kind::kRef) Refuse(m.instances[owner], "図形の並びに参照でない値があります");
      items.push_back(m.values[v].a);
    }
    // Shown curves first: a curve gathers what came since the last assembly.
    for (uint32_t item : items)
      if (!m.instances[item].complex && Name(item) == "ANNOTATION_CURVE_OCCURRENCE") {
        const uint32_t c = P(item, 2);
        if (m.values[c].kind == Kind::kRef && Name(m.values[c].a) == "COMPOSITE_CURVE" && m_inAssembly.count(m.values[c].a))
          EmitCurve(m.values[c].a);
      }
    // Anything else of the schema (or of another) places nothing.
    for (uint32_t item : items)
      if (!m.instances[item].complex) EmitItem(item);
  }

  void EmitItem(uint32_t item) {
    const std::string_view n = Name(item);
    const long long layer = LayerOf(item);
    if (n == "ANNOTATION_CURVE_OCCURRENCE") {
      // A curve of a kind this mapping does not take places nothing.
      const uint32_t cv = P(item, 2);
      if (m.values[cv].kind != Kind::kRef) Refuse(m.instances[item], "曲線の参照がありません");
      const uint32_t c = m.values[cv].a;
      // Composite curves are left out here because EmitCurve deals with them, either from Read or
      // in the first round of EmitItems.
      if (!m.instances[c].complex && Name(c) != "COMPOSITE_CURVE") CurveFeature(c, CurveCodes(item, layer));
    } else if (n == "ANNOTATION_TEXT_OCCURRENCE") {
      long long colour = 1;
      std::vector<std::string> part = TextPart(item, colour);
      std::vector<std::string> a = {Int(layer), Int(colour)};
      a.insert(a.end(), part.begin(), part.end());
      Add("text_string_feature", std::move(a));
    } else if (n == "ANNOTATION_SYMBOL_OCCURRENCE") {
      const uint32_t sym = Want(item, P(item, 2), {"DEFINED_SYMBOL", "ANNOTATION_SYMBOL"});
      double x, y, deg;
      if (Name(sym) == "ANNOTATION_SYMBOL") {
        const uint32_t map = Want(sym, P(sym, 1), {"SYMBOL_REPRESENTATION_MAP"});
        const uint32_t rep = Want(map, P(map, 1), {"SYMBOL_REPRESENTATION"});
        // Normally done already by EmitSymbol for the part that holds it, or by Read for a sheet;
        // the call then returns at once.
        EmitSymbol(rep, 0);
        const uint32_t target = Want(sym, P(sym, 2), {"SYMBOL_TARGET"});
        Place(target, P(target, 1), x, y, deg);
        // The part is named by SymbolNameOf, as in its sfig_org_feature, so that placement and
        // definition agree even when the file gives the part no name.
        std::vector<std::string> a = {Int(layer), SymbolNameOf(rep)};
        for (double v : {x, y, deg, Num(target, P(target, 2)), Num(target, P(target, 3))}) a.push_back(sxf::Real(v));
        Add("sfig_locate_feature", std::move(a));
        return;
      }
      const uint32_t def = Want(sym, P(sym, 1), {"PRE_DEFINED_POINT_MARKER_SYMBOL", "EXTERNALLY_DEFINED_SYMBOL", "PRE_DEFINED_SYMBOL"});
      const uint32_t target = Want(sym, P(sym, 2), {"SYMBOL_TARGET"});
      Place(target, P(target, 1), x, y, deg);
      const double sx = Num(target, P(target, 2)), sy = Num(target, P(target, 3));
      const long long colour = CurveCodes(item, layer).colour;
      if (Name(def) == "EXTERNALLY_DEFINED_SYMBOL") {
        const std::string what = SourceOf(def);
        const std::string id = Str(def, P(def, 0));
        // Pictures and symbols use the same entity and are told apart by the text of their
        // external source. For a picture the two target values are width and height; for a symbol
        // the first one is the scale. A source with any other text is read as a symbol.
        if (what == "SXF picture") {
          std::vector<std::string> a = {Int(layer), id};
          for (double v : {x, y, sx, sy, deg}) a.push_back(sxf::Real(v));
          Add("image_feature", std::move(a));
        } else {
          std::vector<std::string> a = {Int(layer), Int(1), Int(colour), id};
          for (double v : {x, y, deg, sx}) a.push_back(sxf::Real(v));
          Add("externally_defined_symbol_feature", std::move(a));
        }
        return;
      }
      std::vector<std::string> a = {Int(layer), Int(colour), sxf::Real(x), sxf::Real(y),
                                    Int(SymbolCode(kMarkers, 8, "marker", Str(def, P(def, 0)))), sxf::Real(deg), sxf::Real(sx)};
      Add("point_marker_feature", std::move(a));
    } else if (n == "ANNOTATION_FILL_AREA_OCCURRENCE") {
      const uint32_t area = Want(item, P(item, 2), {"ANNOTATION_FILL_AREA"});
      std::vector<long long> bounds;
      for (uint32_t b : List(area, P(area, 1))) {
        const uint32_t cc = Want(area, b, {"COMPOSITE_CURVE"});
        EmitCurveIfNeeded(cc);
        bounds.push_back(m_curveFeature[cc]);
      }
      // Both features need an outer boundary, and it is taken from bounds[0] below, so an empty
      // list cannot go on.
      if (bounds.empty()) Refuse(m.instances[area], "塗りつぶしの外形がありません");
      std::string holes;
      // The first boundary is the outer one and the rest are holes: feature ids 40, 70 and 90 give
      // the outer boundary 40, the count 2 and the text "70,90".
      for (size_t i = 1; i < bounds.size(); ++i) holes += (i > 1 ? "," : "") + Int(bounds[i]);
      // The style: a colour fill or an externally defined hatch.
      long long colour = 1;
      std::string hatch;
      bool isHatch = false;
      for (uint32_t psa : List(item, P(item, 1))) {
        const uint32_t p = Want(item, psa, {"PRESENTATION_STYLE_ASSIGNMENT"});
        for (uint32_t s : List(p, P(p, 0))) {
          const uint32_t style = Want(p, s, {"FILL_AREA_STYLE", "CURVE_STYLE"});
          if (Name(style) == "CURVE_STYLE") {
            // This is where the colour of a hatch comes from, as the hatch style has none. A fill
            // gets its colour from FILL_AREA_STYLE_COLOUR further down.
            if (m.values[P(style, 3)].kind == Kind::kRef) colour = ColourCode(style, P(style, 3));
            continue;
          }
          for (uint32_t e : List(style, P(style, 1))) {
            const uint32_t fill = Want(style, e, {"FILL_AREA_STYLE_COLOUR", "EXTERNALLY_DEFINED_HATCH_STYLE"});
            if (Name(fill) == "FILL_AREA_STYLE_COLOUR") {
              colour = ColourCode(fill, P(fill, 1));
            } else {
              isHatch = true;
              hatch = Str(fill, P(fill, 0));
            }
          }
        }
      }
      if (isHatch)
        Add("externally_defined_hatch_feature", {Int(layer), Int(colour), hatch, Int(bounds[0]),
                                                 Int(static_cast<long long>(bounds.size()) - 1), holes});
      else
        Add("fill_area_style_colour_feature",
            {Int(layer), Int(colour), Int(bounds[0]), Int(static_cast<long long>(bounds.size()) - 1), holes});
    } else if (n == "LEADER_DIRECTED_CALLOUT") {
      Callout(item, layer);
    } else if (n == "LINEAR_DIMENSION") {
      Dimension(item, layer);
    }
  }

  void EmitCurveIfNeeded(uint32_t cc) {
    if (!m_curveFeature.count(cc)) EmitCurve(cc);
  }

  std::string SourceOf(uint32_t def) const {
    const uint32_t src = Want(def, P(def, 1), {"EXTERNAL_SOURCE"});
    return Str(src, P(src, 0));
  }
  std::string SymbolNameOf(uint32_t rep) const {
    std::string name = Str(rep, P(rep, 0));
    // A nameless part gets a name from its instance number, such as SYMBOL120 for #120, which is
    // unique within the file.
    return name.empty() ? "SYMBOL" + std::to_string(m.instances[rep].id) : name;
  }

  void Callout(uint32_t item, long long layer) {
    // -1 stands for "not found", which is why these are signed and wider than an index. The parts
    // are known by their entity and may come in any order.
    int64_t leader = -1, term = -1, text = -1, circle = -1;
    for (uint32_t v : List(item, P(item, 1))) {
      const uint32_t c = Want(item, v, {"LEADER_CURVE", "LEADER_TERMINATOR", "ANNOTATION_TEXT_OCCURRENCE", "ANNOTATION_CURVE_OCCURRENCE"});
      const std::string_view n = Name(c);
      (n == "LEADER_CURVE" ? leader : n == "LEADER_TERMINATOR" ? term : n == "ANNOTATION_TEXT_OCCURRENCE" ? text : circle) = c;
    }
    if (leader < 0 || text < 0) Refuse(m.instances[item], "引出線か文字がありません");
    const Codes k = CurveCodes(uint32_t(leader), layer);
    std::vector<double> xs, ys;
    Points(uint32_t(leader), P(Want(uint32_t(leader), P(uint32_t(leader), 2), {"POLYLINE"}), 1), xs, ys);
    std::vector<std::string> a = {Int(layer), Int(k.colour), Int(k.lineType), Int(k.width),
                                  Int(static_cast<long long>(xs.size())), RealList(xs), RealList(ys)};
    // A circle turns the label into a balloon. Its centre and radius have to go in ahead of the
    // arrow, where the writer expects them at 7 to 9.
    if (circle >= 0) {
      const uint32_t c = Want(uint32_t(circle), P(uint32_t(circle), 2), {"CIRCLE"});
      double x, y, deg;
      Place(c, P(c, 1), x, y, deg);
      for (double v : {x, y, Num(c, P(c, 2))}) a.push_back(sxf::Real(v));
    }
    long long arrow = 1;
    double scale = 1;
    // The position of the arrow is not asked for, as a label has no argument for it; the writer
    // puts it at the leader's first point. Without a terminator the defaults, code 1 and scale 1,
    // are used.
    if (term >= 0) TerminatorOf(uint32_t(term), arrow, scale, nullptr, nullptr);
    a.push_back(Int(arrow));
    a.push_back(sxf::Real(scale));
    long long colour;
    // The colour of the text is read but not used: a label has a single colour argument, already
    // filled from its leader.
    std::vector<std::string> part = TextPart(uint32_t(text), colour);
    a.insert(a.end(), part.begin(), part.end());
    Add(circle >= 0 ? "balloon_feature" : "label_feature", std::move(a));
  }

  void TerminatorOf(uint32_t term, long long& code, double& scale, double* x, double* y) const {
    const uint32_t sym = Want(term, P(term, 2), {"DEFINED_SYMBOL"});
    const uint32_t def = Want(sym, P(sym, 1), {"PRE_DEFINED_TERMINATOR_SYMBOL", "PRE_DEFINED_SYMBOL"});
    code = SymbolCode(kArrows, 13, "arrow", Str(def, P(def, 0)));
    const uint32_t target = Want(sym, P(sym, 2), {"SYMBOL_TARGET"});
    double tx, ty, deg;
    Place(target, P(target, 1), tx, ty, deg);
    // Null means that the caller does not need the position. Callout passes null for both,
    // Dimension wants them.
    if (x) *x = tx;
    if (y) *y = ty;
    scale = Num(target, P(target, 2));
  }

  void Dimension(uint32_t item, long long layer) {
    int64_t dim = -1, text = -1;
    std::vector<uint32_t> projections, terminators;
    for (uint32_t v : List(item, P(item, 1))) {
      const uint32_t c = Want(item, v, {"DIMENSION_CURVE", "PROJECTION_CURVE", "DIMENSION_CURVE_TERMINATOR", "ANNOTATION_TEXT_OCCURRENCE"});
      const std::string_view n = Name(c);
      if (n == "DIMENSION_CURVE") dim = c;
      else if (n == "PROJECTION_CURVE") projections.push_back(c);
      else if (n == "DIMENSION_CURVE_TERMINATOR") terminators.push_back(c);
      else text = c;
    }
    // linear_dim_feature has fixed places for these parts, including those shown as absent, so a
    // dimension that lacks one cannot be laid out. Hidden parts are still listed by the dimension
    // and count here.
    if (dim < 0 || text < 0 || projections.size() != 2 || terminators.size() != 2)
      Refuse(m.instances[item], "寸法線、補助線 2 本、端末記号 2 つと文字がそろっていません");
    const Codes k = CurveCodes(uint32_t(dim), layer);
    std::vector<double> xs, ys;
    Points(uint32_t(dim), P(Want(uint32_t(dim), P(uint32_t(dim), 2), {"POLYLINE"}), 1), xs, ys);
    if (xs.size() != 2) Refuse(m.instances[uint32_t(dim)], "寸法線が 2 点の折れ線ではありません");
    std::vector<std::string> a = {Int(layer), Int(k.colour), Int(k.lineType), Int(k.width)};
    for (double v : {xs[0], ys[0], xs[1], ys[1]}) a.push_back(sxf::Real(v));
    for (uint32_t p : projections) {
      std::vector<double> px, py;
      Points(p, P(Want(p, P(p, 2), {"POLYLINE"}), 1), px, py);
      if (px.size() != 3) Refuse(m.instances[p], "補助線が 3 点の折れ線ではありません");
      // Being listed in INVISIBILITY becomes the flag 0, the reverse of what Hide wrote. The
      // arrows and the text below work in the same way.
      a.push_back(Int(m_invisible.count(p) ? 0 : 1));
      for (size_t i = 0; i < 3; ++i) {
        a.push_back(sxf::Real(px[i]));
        a.push_back(sxf::Real(py[i]));
      }
    }
    // .ORIGIN. first.
    if (Enum(terminators[0], P(terminators[0], 4)) == "TARGET") std::swap(terminators[0], terminators[1]);
    for (uint32_t t : terminators) {
      long long code = 1;
      double scale = 1, x = 0, y = 0;
      TerminatorOf(t, code, scale, &x, &y);
      a.push_back(Int(m_invisible.count(t) ? 0 : 1));
      a.push_back(Int(code));
      for (double v : {x, y, scale}) a.push_back(sxf::Real(v));
    }
    a.push_back(Int(m_invisible.count(uint32_t(text)) ? 0 : 1));
    long long colour;
    std::vector<std::string> part = TextPart(uint32_t(text), colour);
    a.insert(a.end(), part.begin(), part.end());
    Add("linear_dim_feature", std::move(a));
  }

  void EmitSymbol(uint32_t rep, int depth) {
    // Marked as emitted before its contents are visited, so a part is done once however many
    // places use it.
    if (m_emittedSymbols.count(rep)) return;
    if (depth > step::kMaxDepth) Refuse(m.instances[rep], "部品の入れ子が深すぎます");
    m_emittedSymbols.insert(rep);
    // The parts it places come first.
    for (uint32_t v : List(rep, P(rep, 1))) {
      if (m.values[v].kind != Kind::kRef) continue;
      const uint32_t item = m.values[v].a;
      if (Name(item) != "ANNOTATION_SYMBOL_OCCURRENCE") continue;
      // Falls back to the occurrence itself when its third parameter is no reference. That is not
      // an ANNOTATION_SYMBOL, so the next test skips it without reading further.
      const uint32_t sym = m.values[P(item, 2)].kind == Kind::kRef ? m.values[P(item, 2)].a : item;
      if (Name(sym) != "ANNOTATION_SYMBOL") continue;
      const uint32_t map = Want(sym, P(sym, 1), {"SYMBOL_REPRESENTATION_MAP"});
      // Nested parts have to be finished before the first item of this one is emitted, because
      // each sfig_org_feature claims all that was emitted since the last assembly. Called in the
      // middle of the items, a nested part would take some of them along.
      EmitSymbol(Want(map, P(map, 1), {"SYMBOL_REPRESENTATION"}), depth + 1);
    }
    EmitItems(rep, P(rep, 1));
    long long kind = 4;
    const uint32_t context = P(rep, 2);
    if (m.values[context].kind == Kind::kRef) {
      const Instance& c = m.instances[m.values[context].a];
      if (!c.complex && m.Name(c) == "GEOMETRIC_REPRESENTATION_CONTEXT") {
        const std::string id = Str(m.values[context].a, P(m.values[context].a, 0));
        // 'sfig 2' gives kind 2. A number outside 1…4, as in 'sfig 9', becomes 4, which is also
        // the kind for a context of another form.
        if (id.rfind("sfig ", 0) == 0 && ParseInt(id.substr(5), kind) && (kind < 1 || kind > 4)) kind = 4;
      }
    }
    Add("sfig_org_feature", {SymbolNameOf(rep), Int(kind)});
  }

  void EmitSheet(uint32_t sheet) {
    EmitItems(sheet, P(sheet, 1));
    // A sheet without a PRESENTATION_SIZE keeps these values: kind 9 and a size of 0 by 0.
    long long kind = 9, orientation = 1, width = 0, height = 0;
    if (auto it = m_sizeOf.find(sheet); it != m_sizeOf.end()) {
      const uint32_t box = Want(it->second, P(it->second, 1), {"PLANAR_BOX"});
      const std::string name = Str(box, P(box, 0));
      const double w = Num(box, P(box, 1)), h = Num(box, P(box, 2));
      // Taken from the measures and not from the name, so an A3 box that is higher than wide comes
      // out as 0. A square counts as 1.
      orientation = w >= h ? 1 : 0;
      if (name.size() == 2 && name[0] == 'A' && name[1] >= '0' && name[1] <= '4') {
        kind = name[1] - '0';
      } else {
        // The size is cut to whole numbers, so 841.9 gives 841. The range is tested first, because
        // converting a double that does not fit the integer type is undefined. Paper named A0 to
        // A4 leaves both at 0, as its kind says it all.
        width = std::isfinite(w) && std::fabs(w) < 1e9 ? static_cast<long long>(w) : 0;
        height = std::isfinite(h) && std::fabs(h) < 1e9 ? static_cast<long long>(h) : 0;
      }
    }
    Add("drawing_sheet_feature", {Str(sheet, P(sheet, 0)), Int(kind), Int(orientation), Int(width), Int(height)});
  }

  // ---------------------------------------------------------- header, index, tables
  void ReadHeader() {
    bool schema = false;
    for (const Instance& h : m.header) {
      const std::string_view n = m.Name(h);
      std::vector<uint32_t> v = m.Items(h.first);
      // The text of header parameter i, or an empty one if it is missing or no string. Author and
      // organization are lists in FILE_NAME; of those the first entry is taken.
      auto str = [&](size_t i) -> std::string {
        if (i >= v.size()) return std::string();
        uint32_t at = v[i];
        if (m.values[at].kind == Kind::kList) {
          const std::vector<uint32_t> inner = m.Items(at);
          if (inner.empty()) return std::string();
          at = inner[0];
        }
        return m.values[at].kind == Kind::kString ? std::string(m.Str(m.values[at])) : std::string();
      };
      if (n == "FILE_NAME") {
        header.fileName = str(0);
        header.timeStamp = str(1);
        header.author = str(2);
        header.organization = str(3);
        // Parameter 6 is the authorization, which is where WriteTo puts the remark.
        header.remark = str(6);
      } else if (n == "FILE_SCHEMA" && !v.empty() && m.values[v[0]].kind == Kind::kList) {
        // Compares the beginning only, without regard to case, as more text may follow the schema
        // name.
        for (uint32_t s : m.Items(v[0]))
          if (m.values[s].kind == Kind::kString && Upper(m.Str(m.values[s])).rfind("ASSOCIATIVE_DRAUGHTING", 0) == 0)
            schema = true;
      }
    }
    if (!schema)
      throw Refusal{"FILE_SCHEMA が ASSOCIATIVE_DRAUGHTING（AP202）ではありません"};
  }

  void Index() {
    // One pass over the instances, so that the later steps need not search. Complex instances have
    // no single name and are passed over.
    for (uint32_t i = 0; i < m.instances.size(); ++i) {
      const Instance& in = m.instances[i];
      if (in.complex) continue;
      const std::string_view n = m.Name(in);
      if (n == "PRESENTATION_LAYER_ASSIGNMENT") {
        m_layers.push_back(i);
      } else if (n == "INVISIBILITY") {
        for (uint32_t v : List(i, P(i, 0)))
          if (m.values[v].kind == Kind::kRef) m_invisible.insert(m.values[v].a);
      } else if (n == "COMPOSITE_CURVE") {
        m_compositeCurves.push_back(i);
      } else if (n == "ANNOTATION_CURVE_OCCURRENCE") {
        const uint32_t c = P(i, 2);
        // Only composite curves are looked up by their curve.
        if (m.values[c].kind == Kind::kRef && Name(m.values[c].a) == "COMPOSITE_CURVE") m_occurrenceOf.emplace(m.values[c].a, i);
      } else if (n == "SYMBOL_REPRESENTATION") {
        m_symbolReps.push_back(i);
        Assembly(i);
      } else if (n == "DRAWING_SHEET_REVISION") {
        m_sheets.push_back(i);
        Assembly(i);
      } else if (n == "PRESENTATION_SIZE") {
        const uint32_t u = P(i, 0);
        if (m.values[u].kind == Kind::kRef) m_sizeOf.emplace(m.values[u].a, i);
      }
    }
    for (size_t k = 0; k < m_layers.size(); ++k)
      for (uint32_t v : List(m_layers[k], P(m_layers[k], 2)))
        if (m.values[v].kind == Kind::kRef) m_layerOf.emplace_back(m.values[v].a, uint32_t(k + 1));
    // An item of two layers keeps its first.
    std::stable_sort(m_layerOf.begin(), m_layerOf.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    m_layerOf.shrink_to_fit();
  }
  // Notes the shown curves an assembly holds.
  void Assembly(uint32_t a) {
    const uint32_t items = P(a, 1);
    if (m.values[items].kind != Kind::kList) return;
    for (uint32_t v : m.Items(items)) {
      if (m.values[v].kind != Kind::kRef) continue;
      const uint32_t item = m.values[v].a;
      // m_invisible may still be incomplete at this point, so this test can let hidden curves
      // through; Tables filters the set again once Index is done.
      if (m.instances[item].complex || Name(item) != "ANNOTATION_CURVE_OCCURRENCE" || m_invisible.count(item)) continue;
      const uint32_t c = P(item, 2);
      if (m.values[c].kind == Kind::kRef && Name(m.values[c].a) == "COMPOSITE_CURVE") m_inAssembly.insert(m.values[c].a);
    }
  }

  void Tables() {
    // The invisibility list may come after the assemblies: shown curves again.
    std::unordered_set<uint32_t> shown;
    for (uint32_t c : m_inAssembly)
      if (auto it = m_occurrenceOf.find(c); it != m_occurrenceOf.end() && !m_invisible.count(it->second)) shown.insert(c);
    m_inAssembly = std::move(shown);
    for (uint32_t l : m_layers)
      Add("layer_feature", {Str(l, P(l, 0)), Int(m_invisible.count(l) ? 0 : 1)});
    int userColours = 0, userFonts = 0;
    for (uint32_t i = 0; i < m.instances.size(); ++i) {
      if (m.instances[i].complex) continue;
      const std::string_view n = Name(i);
      if (n == "DRAUGHTING_PRE_DEFINED_COLOUR") {
        const std::string name = Str(i, P(i, 0));
        // Code 0 marks a colour whose name is not among the predefined ones. When written again,
        // code 0 has no entry in the writer's table and ends as black.
        m_colourCode[i] = 0;
        for (int k = 0; k < 16; ++k)
          if (name == kPredefinedColours[k].name) m_colourCode[i] = k + 1;
        Add("pre_defined_colour_feature", {name});
      } else if (n == "COLOUR_RGB") {
        // Back to 0…255 with rounding to the nearest: 0.5 becomes 127.5 and so 128. The clamp
        // keeps values outside 0…1 in range.
        auto c = [&](int k) { return Int(std::lround(std::clamp(Num(i, P(i, k)), 0.0, 1.0) * 255)); };
        m_colourCode[i] = kFirstUserColour + userColours++;
        Add("user_defined_colour_feature", {c(1), c(2), c(3)});
      }
    }
    for (uint32_t i = 0; i < m.instances.size(); ++i) {
      if (m.instances[i].complex) continue;
      const std::string_view n = Name(i);
      if (n == "DRAUGHTING_PRE_DEFINED_CURVE_FONT") {
        const std::string name = Str(i, P(i, 0));
        m_fontCode[i] = 0;
        for (int k = 0; k < 15; ++k)
          if (name == kPredefinedLineTypes[k]) m_fontCode[i] = k + 1;
        Add("pre_defined_font_feature", {name});
      } else if (n == "CURVE_STYLE_FONT") {
        std::vector<double> pitch;
        for (uint32_t p : List(i, P(i, 1))) {
          const uint32_t pat = Want(i, p, {"CURVE_STYLE_FONT_PATTERN"});
          pitch.push_back(Num(pat, P(pat, 1)));
          pitch.push_back(Num(pat, P(pat, 2)));
        }
        // Numbered from kFirstUserLineType by order of appearance, as the writer does it.
        // Predefined fonts do not move this counter.
        m_fontCode[i] = kFirstUserLineType + userFonts++;
        Add("user_defined_font_feature", {Str(i, P(i, 0)), Int(static_cast<long long>(pitch.size())), RealList(pitch)});
      }
    }
    for (uint32_t i = 0; i < m.instances.size(); ++i)
      if (!m.instances[i].complex && Name(i) == "LENGTH_MEASURE_WITH_UNIT") {
        const double mm = Num(i, P(i, 0));
        m_widthValues.push_back(mm);
        // Taken after the push, so the first width has code 1. NearestWidth counts the same list
        // in the same way.
        m_widthCode[i] = static_cast<long long>(m_widthValues.size());
        Add("width_feature", {sxf::Real(mm)});
      }
    long long fonts = 0;
    for (uint32_t i = 0; i < m.instances.size(); ++i) {
      if (m.instances[i].complex) continue;
      const std::string_view n = Name(i);
      if (n == "EXTERNALLY_DEFINED_TEXT_FONT" || n == "DRAUGHTING_PRE_DEFINED_TEXT_FONT") {
        // Both font entities share one counter, as both become a text_font_feature and the code is
        // the position among those.
        m_textFontCode[i] = ++fonts;
        Add("text_font_feature", {Str(i, P(i, 0))});
      }
    }
  }

  // A reference: the model must outlive the reader, and so must the names taken from it as string
  // views.
  const step::Model& m;
  Header& header;
  std::function<void(const Feature&)> each;
  // Steps by 10 in Add. EmitCurve reads it ahead of that call to learn the id of its own feature.
  int m_nextId = 10;
  std::vector<uint32_t> m_layers, m_compositeCurves, m_symbolReps, m_sheets;
  std::vector<std::pair<uint32_t, uint32_t>> m_layerOf;  // item → layer number, by item
  // Instance indices, not the numbers written in the file; the same holds for the keys of the maps
  // below.
  std::unordered_set<uint32_t> m_invisible, m_inAssembly, m_emittedCurves, m_emittedSymbols;
  std::unordered_map<uint32_t, uint32_t> m_occurrenceOf, m_sizeOf;
  // Composite curve to the id of its feature; filled as the curve is emitted, so it also tells
  // whether that has happened.
  std::unordered_map<uint32_t, int> m_curveFeature;
  std::unordered_map<uint32_t, long long> m_colourCode, m_fontCode, m_widthCode, m_textFontCode;
  std::vector<double> m_widthValues;
};

// ================================================================ the form

class Ap202FormImpl : public Form {
 public:
  const char* Extension() const override { return ".p21"; }

  bool WriteTo(const File& file, const std::function<bool(std::string_view)>& sink, CString&) const override {
    // The step writer hands its text over in large pieces. If the sink returns false, the writing
    // stops and Finish reports it, which is the result of this method.
    step::Writer w([&sink](std::string_view s) { return sink(s); });
    w.Header("SXF AP202 drawing", file.header.fileName, file.header.timeStamp, file.header.author,
             file.header.organization, "ZOREK5", file.header.remark, "ASSOCIATIVE_DRAUGHTING");
    Ap202Writer(w).Write(file);
    return w.Finish();
  }

  bool Read(std::string_view bytes, File& out, CString& error) const override {
    // Cleared at the start and again on failure, so a caller is not left with part of a drawing or
    // with what `out` held before.
    out = File();
    // The limit is tested before any parsing is done.
    if (bytes.size() > kMaxFileBytes) {
      error = "SXF ファイルが大きすぎます";
      return false;
    }
    step::Model model;
    std::string why;
    if (!step::ReadText(bytes, model, why)) {
      error = CString(("STEP ファイルの " + why).c_str());
      return false;
    }
    if (!Map(model, out.header, [&out](const Feature& f) { out.features.push_back(f); }, error)) {
      out = File();
      return false;
    }
    return true;
  }

  bool ReadFile(const CString& path, File& out, CString& error) const override {
    out = File();
    // Gathers the features that ReadEach hands over. They can arrive before an error shows up
    // further on, which is why `out` is reset when it fails.
    if (!ReadEach(path, out.header, [&out](const Feature& f) { out.features.push_back(f); }, error)) {
      out = File();
      return false;
    }
    return true;
  }

  // Passes features on as they are made, without holding them in a list. After a false result the
  // features already handed over are part of a refused file, and the caller has to discard them.
  bool ReadEach(const CString& path, Header& header, const std::function<void(const Feature&)>& each,
                CString& error) const override {
    header = Header();
    step::Model model;
    {
      // The inner block closes the file before the mapping starts, as the model holds all that is
      // needed from then on.
      std::ifstream in(path.str(), std::ios::binary);
      if (!in) {
        error = CString::Formatted("ファイル %s を開けません", path);
        return false;
      }
      std::string why;
      if (!step::ReadStream(in, model, why)) {
        error = CString(("STEP ファイルの " + why).c_str());
        return false;
      }
    }
    return Map(model, header, each, error);
  }

 private:
  // The features of a model, each checked against its rule as it is made.
  static bool Map(const step::Model& model, Header& header, const std::function<void(const Feature&)>& each,
                  CString& error) {
    // Refusal is thrown from deep inside the reader, or from the check below, and is caught here.
    // Other exceptions, such as one from the caller's callback, pass through.
    try {
      Ap202Reader(model, header, [&each](const Feature& f) {
        const FeatureRule* rule = FindFeatureRule(f.name);
        // A rule has one character for each argument, so the length of `kinds` is the number
        // expected. This catches a builder in Ap202Reader that has lost step with the rules before
        // its feature reaches the caller.
        if (!rule || f.args.size() != std::char_traits<char>::length(rule->kinds))
          throw Refusal{"「" + f.name + "」の値の数が合いません"};
        each(f);
      }).Read();
    } catch (const Refusal& r) {
      error = CString(("STEP ファイルの " + r.what).c_str());
      return false;
    }
    return true;
  }
};

}  // namespace

const Form& Ap202Form() {
  // Built on the first call and shared by all callers. The form has no state of its own, and its
  // methods are const.
  static const Ap202FormImpl form;
  return form;
}

const std::vector<std::string>& Ap202EntityNames() {
  // Copied once from the array; later calls return the same vector, so the reference stays valid
  // until the program ends.
  static const std::vector<std::string> names(std::begin(kEntityNames), std::end(kEntityNames));
  return names;
}

std::string Ap202MappingTable() {
  std::string s;
  // One line for each entry, "feature: instances", in the order of the array.
  for (const Mapping& m : kAp202Mapping) s += std::string(m.feature) + ": " + m.instances + "\n";
  return s;
}

}  // namespace sxf
