/*
 * Carries a drawing to and from the SXF feature model in two halves that share the predefined
 * tables below. Export builds features in memory: opening sets up the header, the table calls hand
 * out codes, then boundary curves, parts and sheet figures are added in that order, and only
 * closing writes to disk. Import takes the whole file in one checking pass, keeps the features
 * packed and notes which range of them each assembly gathers; strokes are made later, when an
 * assembly is asked for by name. Codes in both halves are 1-based positions in their tables, so
 * the order in which table entries are created and written decides what every later reference
 * means.
 */
#include "exchange/sxf/sxfgate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <numbers>

#include "exchange/sxf/sxfstrokes.h"
#include "interfaces/vuxsub2/base/layer.h"
#include "interfaces/vuxsub2/base/linetype.h"
#include "interfaces/vuxsub2/strokes/block.h"
#include "interfaces/vuxsub2/strokes/hatch.h"
#include "interfaces/vuxsub2/strokes/image.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/pointmark.h"
#include "interfaces/vuxsub2/strokes/strokelist.h"
#include "interfaces/vuxsub2/strokes/text.h"
#include "interfaces/win/file_read.h"

namespace sxf {

// The code of a predefined colour is its index here plus one (red is 2), so the order is part of
// the file format. The import matches the names by exact text.
const PredefinedColour kPredefinedColours[16] = {
    {"black", RGB(0, 0, 0)},          {"red", RGB(255, 0, 0)},         {"green", RGB(0, 255, 0)},
    {"blue", RGB(0, 0, 255)},         {"yellow", RGB(255, 255, 0)},    {"magenta", RGB(255, 0, 255)},
    {"cyan", RGB(0, 255, 255)},       {"white", RGB(255, 255, 255)},   {"deeppink", RGB(192, 0, 128)},
    {"brown", RGB(192, 128, 64)},     {"orange", RGB(255, 128, 0)},    {"lightgreen", RGB(128, 192, 128)},
    {"lightblue", RGB(0, 128, 255)},  {"lavender", RGB(128, 64, 255)}, {"lightgray", RGB(192, 192, 192)},
    {"darkgray", RGB(128, 128, 128)},
};

// Same rule as the colours: index plus one is the line-type code, and kKindCode and KindOfCode
// below rely on these positions.
const char* const kPredefinedLineTypes[15] = {
    "continuous",
    "dashed",
    "dashed spaced",
    "long dashed dotted",
    "long dashed double-dotted",
    "long dashed triplicate-dotted",
    "dotted",
    "chain",
    "chain double dash",
    "dashed dotted",
    "double-dashed dotted",
    "dashed double-dotted",
    "double-dashed double-dotted",
    "dashed triplicate-dotted",
    "double-dashed triplicate-dotted",
};

// Millimetres, code is index plus one. The import also falls back on this list when a file has no
// width features.
const double kPredefinedWidths[9] = {0.13, 0.18, 0.25, 0.35, 0.5, 0.7, 1.0, 1.4, 2.0};

namespace {

// The drawing's pattern kinds 0…4 (continuous, dashed, dotted, one-dot and
// two-dot chain) as predefined line-type codes, and back.
constexpr int kKindCode[5] = {1, 2, 7, 4, 5};
// Inverts kKindCode: code 7 gives kind 2 and code 4 gives kind 3. Code 8 has no kind of its own
// and becomes 1, while a code outside 1 to 15 becomes 0, continuous.
int KindOfCode(int code) {
  for (int k = 0; k < 5; ++k)
    if (kKindCode[k] == code) return k;
  return code >= 1 && code <= 15 ? 1 : 0;  // other predefined patterns: dashed
}

// Nesting of parts the reader takes, and the strokes one file may make.
constexpr int kMaxPartDepth = 32;
// A double because nested placements multiply: 32 levels that each place the level below twice
// already pass four thousand million strokes, more than a 32-bit count holds.
constexpr double kMaxStrokes = 2e7;

// Cuts at the last separator of either style, so paths written with slashes or backslashes both
// work. A path ending in a separator gives an empty name.
std::string BaseName(const CString& path) {
  const std::string& s = path.str();
  const size_t cut = s.find_last_of("/\\");
  return cut == std::string::npos ? s : s.substr(cut + 1);
}

// Squared distance in RGB space, enough for comparing. The subtraction is done in long so that a
// darker channel gives a negative difference instead of wrapping; the largest result is 3 * 255 *
// 255 = 195075.
long ColourDistance(COLORREF a, COLORREF b) {
  const long dr = long(GetRValue(a)) - GetRValue(b), dg = long(GetGValue(a)) - GetGValue(b),
             db = long(GetBValue(a)) - GetBValue(b);
  return dr * dr + dg * dg + db * db;
}

}  // namespace

void ExportTables::Clear() {
  colours.clear();
  lineTypes.clear();
  widths.clear();
  codes.clear();
  fonts.clear();
  fillCodes.clear();
}

// ================================================================ export

int ExportGate::Add(std::vector<Feature>& to, const char* name, std::vector<std::string> args) {
  // Instance numbers rise by 10 over all the lists a feature may go to, so they stay unique
  // although the sheet's figures are kept apart. The returned id is what later features use to
  // refer to this one.
  const int id = m_nextId;
  m_nextId += 10;
  to.push_back(Feature{id, name, std::move(args)});
  return id;
}

// Touches no file: it resets the collected features, tests that the path has a usable form and
// fills in the header. Mode 1 is the one accepted; 0 is returned on success, -1 with m_error set
// otherwise.
int ExportGate::STEP_FileOpen(const CString& path, int mode, const CString& author, const CString& remark) {
  m_file = File();
  m_sheetFigures.clear();
  m_sheet.clear();
  m_error.Empty();
  if (mode != 1) {
    m_error = "SXF ファイルは書込みの形でしか開けません";
    return -1;
  }
  if (!FormForPath(path, m_error)) return -1;
  m_path = path;
  m_file.header.fileName = BaseName(path);
  char stamp[32] = {};
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  // The stamp is in UTC, with no zone mark in its text.
  gmtime_r(&now, &tm);
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &tm);
  m_file.header.timeStamp = stamp;
  m_file.header.author = author.str();
  m_file.header.remark = remark.str();
  return 0;
}

// Lists the layers in use in ascending order, so that only those need a code: strokes on layers 0,
// 5 and 9 give codes 1, 2 and 3. Only the strokes of this list are counted, not those inside
// blocks. The codes themselves are bound by the STEP_WriteTableLayer calls that must follow.
void ExportGate::MakeOptimizedLayerTable(const CStrokeList& strokes) {
  std::vector<int> count(256, 0);
  for (const CStroke* s : strokes)
    if (s) ++count[size_t(CStroke::ValidLayer(s->GetProperty(PROP_LAYER)))];
  m_layerOfCode.clear();
  for (int i = 0; i < 256; ++i)
    if (count[size_t(i)] > 0) m_layerOfCode.push_back(i);
  m_layerCode.clear();
  m_layersWritten = 0;
}

void ExportGate::STEP_WriteTableLayer(const CString& name, int visible) {
  ++m_layersWritten;
  // The n-th call binds code n to the n-th used layer, so the caller has to write the layers in
  // the same ascending order. A call beyond the used layers still writes its feature but binds
  // nothing.
  if (size_t(m_layersWritten) <= m_layerOfCode.size()) m_layerCode[m_layerOfCode[size_t(m_layersWritten) - 1]] = m_layersWritten;
  Add(m_file.features, "layer_feature", {name.str(), Int(visible ? 1 : 0)});
}

void ExportGate::CreatePreColorsSTEP(ExportTables& t) {
  t.colours.clear();
  // Fills the table with codes 1 to 16 but writes nothing; STEP_WriteTablePreColor writes the
  // features. Both are needed, and before any user colour, or the codes and the file's order drift
  // apart.
  for (int i = 0; i < 16; ++i)
    t.colours.push_back(std::make_unique<ColourEntry>(ColourEntry{kPredefinedColours[i].rgb, i + 1}));
}

void ExportGate::STEP_WriteTablePreColor() {
  for (const PredefinedColour& c : kPredefinedColours) Add(m_file.features, "pre_defined_colour_feature", {c.name});
}

// Returns the code for a colour: an exact match first, then a new user entry if `used` is set and
// there is room, otherwise the nearest entry. With only the predefined colours and `used` at 0,
// RGB(250, 10, 10) gives 2, red, at distance 225.
int ExportGate::SetColorsSTEP(COLORREF rgb, ExportTables& t, int used) {
  // Drops the high byte of the COLORREF, which would otherwise make equal colours compare as
  // different.
  rgb &= 0xFFFFFF;
  const ColourEntry* nearest = nullptr;
  for (const auto& e : t.colours) {
    if (e->rgb == rgb) return e->code;
    if (!nearest || ColourDistance(e->rgb, rgb) < ColourDistance(nearest->rgb, rgb)) nearest = e.get();
  }
  if (used && int(t.colours.size()) < kMaxColours) {
    // The new code is the entry's position, so the feature has to be written in the same step to
    // stand at that position in the file.
    const int code = int(t.colours.size()) + 1;
    t.colours.push_back(std::make_unique<ColourEntry>(ColourEntry{rgb, code}));
    Add(m_file.features, "user_defined_colour_feature",
        {Int(GetRValue(rgb)), Int(GetGValue(rgb)), Int(GetBValue(rgb))});
    return code;
  }
  return nearest ? nearest->code : 1;
}

void ExportGate::CreatePreLTypesSTEP(ExportTables& t) {
  t.lineTypes.clear();
  // Predefined entries have an empty pitch. SetLTypesSTEP uses that to pass over them when it
  // looks for an equal user pattern.
  for (int i = 0; i < 15; ++i)
    t.lineTypes.push_back(std::make_unique<LineTypeEntry>(LineTypeEntry{kPredefinedLineTypes[i], {}, i + 1}));
}

void ExportGate::STEP_WriteTablePreLineType() {
  for (const char* name : kPredefinedLineTypes) Add(m_file.features, "pre_defined_font_feature", {name});
}

// Kinds 0 to 4 map straight to predefined codes. Any other kind is described by its segment
// lengths, and a pattern equal to an earlier one reuses that code even if the name differs. A line
// type without segments becomes continuous, code 1.
int ExportGate::SetLTypesSTEP(const CLineType2& lt, ExportTables& t) {
  if (lt.GetKind() >= 0 && lt.GetKind() < 5) return kKindCode[lt.GetKind()];
  std::vector<double> pitch;
  for (int i = 0; i < lt.GetSegCount() && i < CLineType2::MAX_SEGMENTS; ++i) pitch.push_back(std::fabs(lt.GetSegment(i)));
  // Pitches go out as dash and gap pairs, so an odd pattern repeats its last length: 3, 1, 2
  // becomes 3, 1, 2, 2.
  if (pitch.size() % 2) pitch.push_back(pitch.empty() ? 1.0 : pitch.back());
  if (pitch.empty()) return 1;
  for (const auto& e : t.lineTypes)
    if (!e->pitch.empty() && e->pitch == pitch) return e->code;
  int users = 0;
  // User codes start at kFirstUserLineType and not at the table size plus one, so the user entries
  // are counted to find the next free code.
  for (const auto& e : t.lineTypes) users += e->code >= kFirstUserLineType;
  if (kFirstUserLineType + users > kMaxLineTypes) return 2;  // the table is full: dashed
  const int code = kFirstUserLineType + users;
  t.lineTypes.push_back(std::make_unique<LineTypeEntry>(LineTypeEntry{lt.GetName().str(), pitch, code}));
  Add(m_file.features, "user_defined_font_feature", {lt.GetName().str(), Int(static_cast<long long>(pitch.size())), RealList(pitch)});
  return code;
}

void ExportGate::CreatePreWidthsSTEP(ExportTables& t) {
  t.widths.clear();
  for (int i = 0; i < 9; ++i) t.widths.push_back(std::make_unique<WidthEntry>(WidthEntry{kPredefinedWidths[i], i + 1}));
}

// Appends the drawing's own widths behind the predefined ones, so it has to run after
// CreatePreWidthsSTEP and before the table is written. Widths closer than 1e-6 mm to a known one
// share its entry, and once the table is full further ones are dropped; SetWidthsSTEP then picks
// the nearest.
void ExportGate::CreateUserLineWidth(ExportTables& t, const CLTypeArray& ltypes) {
  for (int i = 0; i < ltypes.GetSize(); ++i) {
    const CLineType2* lt = ltypes.GetLtype(i);
    if (!lt) continue;
    const double mm = lt->GetLineWidth();
    // Written as a negated comparison so that NaN is turned away together with zero and negative
    // widths.
    if (!(mm > 0) || !std::isfinite(mm)) continue;
    const bool known = std::any_of(t.widths.begin(), t.widths.end(),
                                   [&](const auto& e) { return std::fabs(e->mm - mm) < 1e-6; });
    if (!known && int(t.widths.size()) < kMaxWidths)
      t.widths.push_back(std::make_unique<WidthEntry>(WidthEntry{mm, int(t.widths.size()) + 1}));
  }
}

// Writes predefined and user widths alike in table order; that order is what makes each entry's
// code valid in the file.
void ExportGate::STEP_WriteTablePreLineWidth(const ExportTables& t) {
  for (const auto& e : t.widths) Add(m_file.features, "width_feature", {Real(e->mm)});
}

// Takes the nearest width, the earlier one on a tie: with the predefined widths alone, 0.32 lies
// 0.03 from 0.35 and 0.07 from 0.25 and gives code 4. An empty table gives 1.
int ExportGate::SetWidthsSTEP(double mm, const ExportTables& t) {
  const WidthEntry* nearest = nullptr;
  for (const auto& e : t.widths)
    if (!nearest || std::fabs(e->mm - mm) < std::fabs(nearest->mm - mm)) nearest = e.get();
  return nearest ? nearest->code : 1;
}

void ExportGate::STEP_WriteTableTextFont(const CString& name) {
  Add(m_file.features, "text_font_feature", {name.str()});
}

// Needs the layer table to have been written. A layer that got no code falls back to code 1.
int ExportGate::LayerCode(const CStroke& s) const {
  auto it = m_layerCode.find(CStroke::ValidLayer(s.GetProperty(PROP_LAYER)));
  return it == m_layerCode.end() ? 1 : it->second;
}

// Finds the stroke's line type and returns the codes prepared for it in t.codes. A negative index
// means the layer decides; if the layer gives none either, the first line type of the drawing is
// used. Where no record exists for the index, a default one is returned.
CodeRecord ExportGate::CodesOf(const CStroke& s, const ExportTables& t) const {
  int index = s.GetProperty(PROP_LTYPE);
  if (index < 0 && m_layers) {
    const CLayer* layer = m_layers->GetLayer(CStroke::ValidLayer(s.GetProperty(PROP_LAYER)));
    index = layer ? layer->GetDependLinetypeId() : -1;
  }
  if (index < 0 && m_ltypes && m_ltypes->GetSize() > 0) index = 0;
  if (index >= 0 && size_t(index) < t.codes.size() && t.codes[size_t(index)]) return *t.codes[size_t(index)];
  return CodeRecord{};
}

// The code is the position in t.fonts plus one, so the font features have to be written in that
// same order. An unlisted font takes code 1.
int ExportGate::FontCode(const CString& font, const ExportTables& t) const {
  for (size_t i = 0; i < t.fonts.size(); ++i)
    if (t.fonts[i] == font) return int(i) + 1;
  return 1;
}

// Gives each source path one name without folders. The same path gets the same name again, while
// different paths with equal names are told apart: a/plan.bmp and b/plan.bmp become plan.bmp and
// plan_2.bmp.
CString ExportGate::PictureName(const CString& path) {
  if (auto it = m_pictureNames.find(path); it != m_pictureNames.end()) return it->second;
  const std::string base = BaseName(path);
  std::string name = base;
  const size_t dot = base.find_last_of('.');
  const std::string stem = dot == std::string::npos ? base : base.substr(0, dot);
  const std::string ext = dot == std::string::npos ? std::string() : base.substr(dot);
  for (int n = 2; m_usedPictureNames.count(CString(name.c_str())); ++n) name = stem + "_" + std::to_string(n) + ext;
  m_usedPictureNames.insert(CString(name.c_str()));
  m_pictureNames[path] = CString(name.c_str());
  return CString(name.c_str());
}

// Writes the outlines of fills and hatches as composite curves and records their ids in m_curves,
// keyed by the stroke's address. It has to run before the parts and the sheet figures, which refer
// to those ids, and on the same stroke objects. Blocks are entered too, so that fills inside parts
// find their curves.
void ExportGate::WriteCurves(const CStrokeList& strokes, const ExportTables& t, int depth) {
  if (depth > kMaxPartDepth) return;
  for (const CStroke* s : strokes) {
    if (!s) continue;
    const CodeRecord c = CodesOf(*s, t);
    if (auto fill = t.fillCodes.find(s); fill != t.fillCodes.end()) {
      FigureCodes fc{LayerCode(*s), c.colour, c.lineType, c.width, 1};
      // A composite curve gathers the figures just before it. If WriteFigure added none, writing
      // the curve would leave it without members, so the stroke is skipped.
      const size_t before = m_file.features.size();
      WriteFigure(*s, fc, [&](const char* name, std::vector<std::string> args) {
        Add(m_file.features, name, std::move(args));
      });
      if (m_file.features.size() == before) continue;
      // The last argument 1 marks the curve as invisible. The next part or sheet gathers it as
      // well, and the flag keeps Convert from drawing it there a second time.
      m_curves[s] = {Add(m_file.features, "composite_curve_org_feature",
                         {Int(c.colour), Int(c.lineType), Int(c.width), Int(1)})};
    } else if (const auto* h = dynamic_cast<const CHatch*>(s)) {
      // One curve per loop of three or more points. The first id serves as the outline and the
      // rest as holes when WriteStrokes writes the hatch.
      std::vector<int> ids;
      for (const std::vector<CDPoint>& loop : h->GetLoops()) {
        if (loop.size() < 3) continue;
        std::vector<CDPoint> closed = loop;
        // Repeats the first point at the end where the loop is open, since the boundary is written
        // as a line figure.
        if (closed.front() != closed.back()) closed.push_back(closed.front());
        CLine line(closed);
        WriteFigure(line, FigureCodes{LayerCode(*s), c.colour, c.lineType, c.width, 1},
                    [&](const char* name, std::vector<std::string> args) { Add(m_file.features, name, std::move(args)); });
        ids.push_back(Add(m_file.features, "composite_curve_org_feature",
                          {Int(c.colour), Int(c.lineType), Int(c.width), Int(1)}));
      }
      if (!ids.empty()) m_curves[s] = ids;
    } else if (const auto* b = dynamic_cast<const CBlock*>(s); b && b->GetSourceList()) {
      WriteCurves(*b->GetSourceList(), t, depth + 1);
    }
  }
}

// Defines each block once, keyed by its address. The inner blocks are written first because a
// placement can only name a part already defined above it; the importer refuses anything else.
void ExportGate::WriteParts(const CStrokeList& strokes, const ExportTables& t, int depth) {
  if (depth > kMaxPartDepth) return;
  for (const CStroke* s : strokes) {
    const auto* b = dynamic_cast<const CBlock*>(s);
    if (!b || !b->GetSourceList() || m_partNames.count(s)) continue;
    WriteParts(*b->GetSourceList(), t, depth + 1);
    std::string name = b->GetName().IsEmpty() ? std::string("PART") : b->GetName().str();
    const std::string stem = name;
    // Part names are the only link between definition and placement, so they must be unique: a
    // second block named DOOR becomes DOOR_2. Unnamed blocks start from PART.
    for (int n = 2; m_usedPartNames.count(name); ++n) name = stem + "_" + std::to_string(n);
    m_usedPartNames.insert(name);
    WriteStrokes(*b->GetSourceList(), t, m_file.features, depth + 1);
    Add(m_file.features, "sfig_org_feature", {name, Int(4)});
    m_partNames[s] = name;
  }
}

// Writes one feature or more per stroke into `to`, which is the file itself for a part and the
// held-back list for the sheet. The tests run from the special kinds to the general: fill, hatch,
// block, image, plain figure, and last the stroke broken into lines. What cannot be written is
// counted in m_leftOut.
void ExportGate::WriteStrokes(const CStrokeList& strokes, const ExportTables& t, std::vector<Feature>& to, int depth) {
  if (depth > kMaxPartDepth + 1) return;
  auto add = [&](const char* name, std::vector<std::string> args) { Add(to, name, std::move(args)); };
  for (const CStroke* s : strokes) {
    if (!s) continue;
    const CodeRecord c = CodesOf(*s, t);
    const int layer = LayerCode(*s);
    auto curves = m_curves.find(s);
    // A fill whose outline gave no curve is not lost: it falls through and is written as an
    // ordinary figure.
    if (auto fill = t.fillCodes.find(s); fill != t.fillCodes.end() && curves != m_curves.end()) {
      add("fill_area_style_colour_feature",
          {Int(layer), Int(fill->second), Int(curves->second.front()), Int(0), std::string()});
      continue;
    }
    if (const auto* h = dynamic_cast<const CHatch*>(s)) {
      if (curves == m_curves.end()) {
        ++m_leftOut;
        continue;
      }
      // The first id is the outline, the others are holes: ids 110, 120, 130 give outline 110,
      // hole count 2 and the list "120,130".
      std::vector<double> holes(curves->second.begin() + 1, curves->second.end());
      std::string list;
      for (size_t i = 0; i < holes.size(); ++i) list += (i ? "," : "") + Int(static_cast<long long>(holes[i]));
      add("externally_defined_hatch_feature", {Int(layer), Int(c.colour), h->GetPatternName().str(),
                                              Int(curves->second.front()), Int(static_cast<long long>(holes.size())), list});
      continue;
    }
    if (const auto* b = dynamic_cast<const CBlock*>(s)) {
      auto part = m_partNames.find(s);
      if (part == m_partNames.end()) {
        ++m_leftOut;
        continue;
      }
      // Blocks hold their angle in radians, the feature wants degrees; Convert turns it back.
      add("sfig_locate_feature", {Int(layer), part->second, Real(b->GetInsertPoint().x), Real(b->GetInsertPoint().y),
                                  Real(b->GetBlockAngle() * 180.0 / std::numbers::pi), Real(b->GetBlockScale().x),
                                  Real(b->GetBlockScale().y)});
      continue;
    }
    if (const auto* img = dynamic_cast<const CImageObject*>(s)) {
      const CDPoint lo = img->GetLeftBottom(), hi = img->GetRightTop();
      // The picture is given by its lower-left corner and its size, not by two corners.
      add("image_feature", {Int(layer), PictureName(img->GetFilePath()).str(), Real(lo.x), Real(lo.y),
                            Real(hi.x - lo.x), Real(hi.y - lo.y), Real(0.0)});
      continue;
    }
    int font = 1;
    if (const auto* text = dynamic_cast<const CText*>(s)) font = FontCode(text->GetFontName(), t);
    if (WriteFigure(*s, FigureCodes{layer, c.colour, c.lineType, c.width, font}, add)) continue;
    // A kind without a figure of its own goes out as the lines it is drawn with.
    std::unique_ptr<CStrokeList> lines(s->TransformIntoLines());
    if (!lines || lines->IsEmpty()) {
      ++m_leftOut;
      continue;
    }
    // The recursion looks up layer and codes on each piece, so the pieces take over the original's
    // base first. The raised depth also ends the recursion for a kind whose lines again have no
    // figure.
    for (CStroke* part : *lines) part->CopyBase(*s);
    WriteStrokes(*lines, t, to, depth + 1);
    lines->DeleteAll();
  }
}

void ExportGate::STEP_WriteHatchCurve(const CStrokeList& strokes, const ExportTables& t) { WriteCurves(strokes, t, 0); }

void ExportGate::STEP_WriteFigParts(const CStrokeList& strokes, const ExportTables& t) { WriteParts(strokes, t, 0); }

void ExportGate::STEP_WriteFeature(const CStrokeList& strokes, const ExportTables& t) {
  // The sheet gathers everything since the last part, so its figures are held back here and joined
  // to the file only at closing, when no more parts can come between.
  WriteStrokes(strokes, t, m_sheetFigures, 0);
}

void ExportGate::STEP_WriteAssemblySheet(const CString& name, int kind, int orientation, int width, int height) {
  // Only remembered, and a later call replaces an earlier one. The id 0 is a placeholder; closing
  // assigns the real number.
  m_sheet = {Feature{0, "drawing_sheet_feature", {name.str(), Int(kind), Int(orientation), Int(width), Int(height)}}};
}

// Puts the file in its final order, definitions, then sheet figures, then the sheet that gathers
// them, and writes it out. Without an earlier sheet call a default unnamed sheet is added, because
// the importer refuses a file that has none.
int ExportGate::STEP_FileClose() {
  for (Feature& f : m_sheetFigures) m_file.features.push_back(std::move(f));
  m_sheetFigures.clear();
  if (m_sheet.empty()) STEP_WriteAssemblySheet("", 9, 1, 0, 0);
  Add(m_file.features, m_sheet.front().name.c_str(), m_sheet.front().args);
  CString why;
  const Form* form = FormForPath(m_path, why);
  if (!form || !form->WriteFile(m_file, m_path, why)) {
    m_error = why;
    return -1;
  }
  return 0;
}

// ================================================================ import

ImportGate::ImportGate() = default;
ImportGate::~ImportGate() = default;

// What the check gathers from feature to feature.
struct ImportGate::CheckState {
  size_t count = 0;  // features checked
  std::vector<double> widths;
  int userColours = 0, userLineTypes = 0;
  std::map<int, std::pair<std::string, std::vector<double>>> lineTypes;
  std::map<int, COLORREF> colours;
  // parts: name → (definition index, depth, strokes it makes)
  struct Part {
    size_t at;
    int depth;
    double strokes;
  };
  std::map<std::string, Part, std::less<>> parts;
  // Ids of the composite curves seen so far; fills and hatches may only refer to these.
  std::set<int> curves;
  // Index just after the last assembly of any kind, and just after the last part or sheet. They
  // are the first members of the next curve and of the next part or sheet.
  size_t lastAny = 0, lastBig = 0;
  // Deepest part placed since the last part or sheet.
  int memberDepth = 0;
  // Strokes of the members since the last part or sheet, and the sum over all the parts and sheets
  // closed so far.
  double memberStrokes = 0, total = 0;
  bool sheet = false;
};

// Reads and checks the whole file before any stroke is made. On success the features stay packed
// in m_store, the tables are ready by code and m_open is set; on failure the features are released
// and -1 is returned with m_error set.
int ImportGate::STEP_FileOpen(const CString& path, int mode, CString& author, CString& remark) {
  Release();
  std::fill(std::begin(m_next), std::end(m_next), size_t(0));
  m_error.Empty();
  if (mode != 0) {
    m_error = "SXF ファイルは読込みの形でしか開けません";
    return -1;
  }
  const Form* form = FormForPath(path, m_error);
  if (!form) return -1;
  m_colours.assign(1, 0);
  m_lineTypes.assign(1, {});
  m_widths.assign(1, 0.0);
  m_fonts.clear();
  m_layerTable.clear();
  CheckState state;
  CString checkError;
  bool checked = true;
  auto check = [&](const Feature& f) {
    // Only the first failure is kept, and the features after it are no longer examined. A reading
    // error from the form takes precedence over it.
    if (checked) checked = CheckFeature(state, f, checkError);
    ++state.count;
  };
  // The features come one by one, are checked and kept packed.
  auto keep = [&](const Feature& f) {
    check(f);
    m_store.Append(f);
  };
  if (!form->ReadEach(path, m_file.header, keep, m_error)) {
    Release();
    return -1;
  }
  if (!checked || !CheckEnd(state, checkError)) {
    m_error = checkError;
    Release();
    return -1;
  }
  const std::string& p = path.str();
  const size_t cut = p.find_last_of("/\\");
  // Keeps the trailing separator so that picture names can be appended directly. A path without a
  // folder leaves it empty.
  m_folder = cut == std::string::npos ? CString() : CString(p.substr(0, cut + 1).c_str());
  author = m_file.header.author.c_str();
  remark = m_file.header.remark.c_str();
  m_open = true;
  return 0;
}

void ImportGate::Release() {
  m_file = File();
  m_store.Clear();
  m_assemblies.clear();
  m_assemblies.shrink_to_fit();
  // Swapping with an empty vector gives the memory back, which clear() alone need not do.
  std::vector<bool>().swap(m_curveMember);
}

// The store hands out one reused feature, so callers must finish with the reference before
// fetching another. Convert and STEP_ReadSssemblyName each work on one at a time.
const Feature& ImportGate::FeatureAt(size_t i) { return m_store.At(i); }

// Looks at one feature in file order, using only what came before it. Table entries get their
// codes here, references must point backwards, and each assembly records its range of members. The
// arguments are indexed directly, so the form must deliver as many as the feature's rule asks for.
bool ImportGate::CheckFeature(CheckState& c, const Feature& f, CString& error) {
  auto fail = [&](const Feature& f, const CString& what) {
    error.Format("SXF ファイルのフィーチャ #%d（%s）: %s", f.id, f.name, what);
    return false;
  };
  using Part = CheckState::Part;
  const size_t i = c.count;
  m_curveMember.push_back(false);
  long long v = 0;
  const std::string_view name = f.name;  // compared by length first
  if (name == "layer_feature") {
    if (m_layerTable.size() >= 256) return fail(f, "レイヤが 256 を超えています");
    ParseInt(f.args[1], v);
    m_layerTable.emplace_back(CString(f.args[0].c_str()), v != 0 ? 1 : 0);
  } else if (name == "pre_defined_colour_feature") {
    int code = 0;
    for (int k = 0; k < 16; ++k)
      if (f.args[0] == kPredefinedColours[k].name) code = k + 1;
    if (!code) return fail(f, CString::Formatted("既定義色「%s」はありません", f.args[0]));
    c.colours[code] = kPredefinedColours[code - 1].rgb;
  } else if (name == "user_defined_colour_feature") {
    long long r = 0, g = 0, b = 0;
    ParseInt(f.args[0], r);
    ParseInt(f.args[1], g);
    ParseInt(f.args[2], b);
    if (r < 0 || r > 255 || g < 0 || g > 255 || b < 0 || b > 255) return fail(f, "色の値が 0～255 にありません");
    if (kFirstUserColour + c.userColours > kMaxColours) return fail(f, "色が多すぎます");
    // Predefined colours take their code from their name, whatever their place in the file, while
    // user colours are numbered from kFirstUserColour in the order they come. Line types follow
    // the same scheme.
    c.colours[kFirstUserColour + c.userColours++] = RGB(r, g, b);
  } else if (name == "pre_defined_font_feature") {
    int code = 0;
    for (int k = 0; k < 15; ++k)
      if (f.args[0] == kPredefinedLineTypes[k]) code = k + 1;
    if (!code) return fail(f, CString::Formatted("既定義線種「%s」はありません", f.args[0]));
    c.lineTypes[code] = {f.args[0], {}};
  } else if (name == "user_defined_font_feature") {
    std::vector<double> pitch;
    ParseRealList(f.args[2], pitch);
    if (kFirstUserLineType + c.userLineTypes > kMaxLineTypes) return fail(f, "線種が多すぎます");
    for (double& p : pitch)
      if (!(p >= 0 && p < 1e6)) return fail(f, "線種のピッチが読めません");
    c.lineTypes[kFirstUserLineType + c.userLineTypes++] = {f.args[0], pitch};
  } else if (name == "width_feature") {
    double w = 0;
    ParseReal(f.args[0], w);
    if (!(w >= 0 && w < 1e6)) return fail(f, "線幅が読めません");
    if (c.widths.size() >= size_t(kMaxWidths)) return fail(f, "線幅が多すぎます");
    c.widths.push_back(w);
  } else if (name == "text_font_feature") {
    if (m_fonts.size() >= 1024) return fail(f, "文字フォントが多すぎます");
    m_fonts.emplace_back(f.args[0].c_str());
  } else if (name == "sfig_locate_feature") {
    // A part becomes known only at its closing feature, after all its members, so a part can place
    // neither itself nor a later one and nesting cannot form a loop.
    auto it = c.parts.find(f.args[1]);
    if (it == c.parts.end()) return fail(f, CString::Formatted("部品「%s」が定義されていません", f.args[1]));
    c.memberDepth = std::max(c.memberDepth, it->second.depth);
    // A placement copies the whole part, so it counts the part's strokes plus one for the block: a
    // part of 10 strokes placed three times adds 33.
    c.memberStrokes += it->second.strokes + 1;
  } else if (name == "fill_area_style_colour_feature" || name == "externally_defined_hatch_feature") {
    // The two kinds keep the outline id and the list of holes at different positions; the first
    // letter is enough to tell them apart.
    const bool fill = f.name[0] == 'f';
    long long out = 0;
    ParseInt(f.args[fill ? 2 : 3], out);
    std::vector<double> holes;
    ParseRealList(f.args[fill ? 4 : 5], holes);
    if (!c.curves.count(int(out))) return fail(f, CString::Formatted("複合曲線 #%lld がありません", out));
    for (double h : holes)
      if (!c.curves.count(int(h))) return fail(f, CString::Formatted("複合曲線 #%.0f がありません", h));
    c.memberStrokes += 1;
  } else if (IsAssemblyFeature(name)) {
    // Say features 0 and 1 are lines, 2 a curve, 3 a text and 4 a part. The curve takes 0 and 1
    // and marks them; the part's range is 0 to 3, but Convert skips the marked ones and is left
    // with the curve and the text.
    const int kind = name == "drawing_sheet_feature" ? 1 : name == "sfig_org_feature" ? 2 : 3;
    if (kind == 3) {
      // A curve gathers the figures since the last assembly of any kind;
      // the curve itself belongs to the next part or sheet.
      for (size_t k = c.lastAny; k < i; ++k) m_curveMember[k] = true;
      m_assemblies.push_back(Assembly{kind, i, c.lastAny, f.id, {}});
      c.curves.insert(f.id);
      c.lastAny = i + 1;
      return true;
    }
    m_assemblies.push_back(Assembly{kind, i, c.lastBig, f.id, f.args[0]});
    c.lastAny = c.lastBig = i + 1;
    c.total += c.memberStrokes;
    if (c.total > kMaxStrokes) return fail(f, "図形が多すぎます（部品の配置が大きすぎます）");
    if (kind == 2) {
      if (c.parts.count(f.args[0])) return fail(f, CString::Formatted("部品「%s」が二度定義されています", f.args[0]));
      if (c.memberDepth + 1 > kMaxPartDepth) return fail(f, "部品の入れ子が深すぎます");
      // A part without placements has depth 1, one that places a part of depth d has at least d +
      // 1.
      c.parts[f.args[0]] = Part{i, c.memberDepth + 1, c.memberStrokes};
    } else {
      c.sheet = true;
    }
    c.memberStrokes = 0;
    c.memberDepth = 0;
  } else if (FindFeatureRule(name)) {
    c.memberStrokes += 1;
  }
  return true;
}

// Runs once after the last feature: requires a sheet and lays the gathered tables out as vectors
// indexed directly by code, with entry 0 unused. The predefined colours and line types are present
// even if the file does not list them.
bool ImportGate::CheckEnd(CheckState& c, CString& error) {
  if (!c.sheet) {
    error = "SXF ファイルに用紙（drawing_sheet_feature）がありません";
    return false;
  }
  // Tables by code.
  int maxColour = 16;
  for (const auto& [code, rgb] : c.colours) maxColour = std::max(maxColour, code);
  m_colours.assign(size_t(maxColour) + 1, RGB(0, 0, 0));
  for (int k = 0; k < 16; ++k) m_colours[size_t(k) + 1] = kPredefinedColours[k].rgb;
  for (const auto& [code, rgb] : c.colours) m_colours[size_t(code)] = rgb;
  int maxType = 15;
  for (const auto& [code, lt] : c.lineTypes) maxType = std::max(maxType, code);
  m_lineTypes.assign(size_t(maxType) + 1, {});
  for (int k = 0; k < 15; ++k) m_lineTypes[size_t(k) + 1] = {kPredefinedLineTypes[k], {}};
  for (const auto& [code, lt] : c.lineTypes) m_lineTypes[size_t(code)] = lt;
  // Widths have no names to match, so the n-th width feature is code n. Only a file without any
  // gets the predefined ones.
  if (c.widths.empty()) c.widths.assign(std::begin(kPredefinedWidths), std::end(kPredefinedWidths));
  m_widths.assign(1, 0.0);
  m_widths.insert(m_widths.end(), c.widths.begin(), c.widths.end());
  return true;
}

// Has to be called before strokes are converted, since LineTypeOf registers into the table kept
// here; without one it returns -1. Layer code i + 1 in the file becomes layer i. The table remains
// the caller's.
void ImportGate::ReadSxfTables(CLTypeArray* ltypes, CLayerActivation* layers) {
  m_ltypes = ltypes;
  m_lineTypeIndex.clear();
  if (ltypes) ltypes->InitLType();
  if (layers)
    for (size_t i = 0; i < m_layerTable.size() && i < 256; ++i) {
      CLayer* layer = layers->GetLayer(int(i));
      if (!layer) continue;
      layer->SetName(m_layerTable[i].first);
      layer->SetExportName(m_layerTable[i].first);
      layer->SetVisible(m_layerTable[i].second);
    }
}

COLORREF ImportGate::ColourOf(int code) const {
  return code >= 1 && size_t(code) < m_colours.size() ? m_colours[size_t(code)] : RGB(0, 0, 0);
}

int ImportGate::LayerOf(int code) const { return code >= 1 && code <= 256 ? code - 1 : 0; }

CString ImportGate::FontOf(int code) const {
  return code >= 1 && size_t(code) <= m_fonts.size() ? m_fonts[size_t(code) - 1] : CString("ＭＳ ゴシック");
}

// A drawing line type joins colour, pattern and width, so each combination used is registered once
// and its index remembered. Codes out of range are set to 1 before the key is built, so that they
// share the entry of the valid code.
int ImportGate::LineTypeOf(int colour, int lineType, int width) {
  if (!m_ltypes) return -1;
  if (colour < 1 || size_t(colour) >= m_colours.size()) colour = 1;
  if (lineType < 1 || size_t(lineType) >= m_lineTypes.size() || m_lineTypes[size_t(lineType)].first.empty()) lineType = 1;
  if (width < 1 || size_t(width) >= m_widths.size()) width = 1;
  const auto key = std::make_tuple(colour, lineType, width);
  if (auto it = m_lineTypeIndex.find(key); it != m_lineTypeIndex.end()) return it->second;
  const auto& [name, pitch] = m_lineTypes[size_t(lineType)];
  const double mm = size_t(width) < m_widths.size() ? m_widths[size_t(width)] : 0.13;
  int index;
  if (!pitch.empty()) {
    std::vector<double> dashes, gaps;
    // Splits the pitches into at most four dash and gap pairs: 3, 1, 2, 2 gives dashes 3, 2 and
    // gaps 1, 2.
    for (size_t i = 0; i + 1 < pitch.size() && dashes.size() < 4; i += 2) {
      dashes.push_back(pitch[i]);
      gaps.push_back(pitch[i + 1]);
    }
    index = m_ltypes->RegistLineType(CString(name.c_str()), ColourOf(colour), mm, int(dashes.size()), dashes.data(),
                                     gaps.data());
  } else {
    index = m_ltypes->RegistLineType(CString(name.c_str()), ColourOf(colour), mm);
    // Patterns known only by name get the nearest of the drawing's own kinds, for example dashed
    // for code 8. Continuous, code 1, needs no change.
    if (CLineType2* lt = m_ltypes->GetLtype(index); lt && lineType != 1) {
      lt->SetKind(KindOfCode(lineType));
      lt->SetDefaultSegment(KindOfCode(lineType));
    }
  }
  m_lineTypeIndex[key] = index;
  return index;
}

// Steps through the assemblies of one kind, 1 sheet, 2 part, 3 curve, with a separate position per
// kind that only STEP_FileOpen resets. Returns the instance number for a curve and the assembly's
// index for the others; at the end it returns -1 and sets `end` to 1. The caller owns the record
// and gives it back through STEP_DeleteAssembly.
int ImportGate::STEP_ReadSssemblyName(int kind, AssemblyRecord** record, int* end) {
  if (record) *record = nullptr;
  if (kind < 1 || kind > 3 || !m_open) {
    if (end) *end = 1;
    return -1;
  }
  size_t& next = m_next[kind];
  while (next < m_assemblies.size() && m_assemblies[next].kind != kind) ++next;
  if (next >= m_assemblies.size()) {
    if (end) *end = 1;
    return -1;
  }
  const Assembly& a = m_assemblies[next++];
  const Feature& f = FeatureAt(a.feature);
  auto* r = new AssemblyRecord;
  r->kind = kind;
  long long v = 0;
  // Text that is no number or does not fit 32 bits reads as 0.
  auto num = [&](size_t i) { return ParseInt(f.args[i], v) && v >= INT32_MIN && v <= INT32_MAX ? int(v) : 0; };
  if (kind == 3) {
    r->colour = num(0);
    r->lineType = num(1);
    r->width = num(2);
  } else {
    r->name = f.args[0].c_str();
    if (kind == 1) {
      r->sheetType = num(1);
      r->orientation = num(2);
      r->sheetWidth = num(3);
      r->sheetHeight = num(4);
    }
  }
  if (record) *record = r;
  else
    delete r;
  if (end) *end = 0;
  return kind == 3 ? f.id : int(next - 1);
}

void ImportGate::STEP_DeleteAssembly(int, AssemblyRecord* record) { delete record; }

// Curves are found by the block name CCURVE_ORG plus the id, the name under which Transe_SFigTable
// stores them.
CStroke* ImportGate::Curve(int id, CStrokeList* lookup) const {
  if (!lookup) return nullptr;
  const CString name = CString::Formatted("CCURVE_ORG%d", id);
  for (CStroke* s : *lookup)
    if (auto* b = dynamic_cast<CBlock*>(s); b && b->GetName() == name) return b;
  return nullptr;
}

// Turns the members of one assembly into strokes at the end of `target`. References are resolved
// by block name in `lookup`, so curves and parts have to be converted before what uses them; a
// reference not found adds nothing. `lookup` may be `target` itself, because each search ends
// before a stroke is added.
void ImportGate::Convert(const Assembly& a, CStrokeList& target, CStrokeList* lookup) {
  FigureContext ctx;
  ctx.lineType = [this](int c, int t, int w) { return LineTypeOf(c, t, w); };
  ctx.layer = [this](int code) { return LayerOf(code); };
  ctx.font = [this](int code) { return FontOf(code); };
  // Unreadable or out-of-range codes become 0, which the table lookups then replace with their
  // defaults.
  auto code = [](const Feature& f, size_t i) {
    long long v = 0;
    return ParseInt(f.args[i], v) && v >= 0 && v < 100000 ? int(v) : 0;
  };
  auto real = [](const Feature& f, size_t i) {
    double v = 0;
    return ParseReal(f.args[i], v) && CStroke::ValidCoord(v) ? v : 0.0;
  };
  // The first stroke of a curve, copied.
  auto curveStroke = [&](int id) -> CStroke* {
    auto* b = dynamic_cast<CBlock*>(Curve(id, lookup));
    if (!b || !b->GetSourceList() || b->GetSourceList()->IsEmpty()) return nullptr;
    return b->GetSourceList()->GetHead()->Clone();
  };
  for (size_t i = a.firstMember; i < a.feature; ++i) {
    if (a.kind != 3 && m_curveMember[i]) continue;
    const Feature& f = FeatureAt(i);
    const std::string_view name = f.name;  // compared by length first
    if (IsTableFeature(name)) continue;
    if (a.kind == 3 && IsAssemblyFeature(name)) continue;
    if (CStroke* s = ReadFigure(f, ctx)) {
      target.AddTail(s);
    } else if (name == "sfig_locate_feature") {
      CBlock* part = nullptr;
      if (lookup)
        for (CStroke* s2 : *lookup)
          if (auto* b = dynamic_cast<CBlock*>(s2); b && b->GetName().str() == f.args[1]) part = b;
      // A part without figures (none of them of a kind this reader knows)
      // places nothing.
      if (!part || !part->GetSourceList() || part->GetSourceList()->IsEmpty()) continue;
      auto* placed = static_cast<CBlock*>(part->Clone());
      placed->SetInsertPoint(CDPoint(real(f, 2), real(f, 3)));
      placed->SetBlockAngle(real(f, 4) * std::numbers::pi / 180.0);
      // A scale of 0 would flatten the part, and `real` also gives 0 for unreadable text, so both
      // cases use 1.
      double sx = real(f, 5), sy = real(f, 6);
      placed->SetBlockScale(sx == 0 ? 1.0 : sx, sy == 0 ? 1.0 : sy);
      placed->SetProperty(PROP_LAYER, LayerOf(code(f, 0)));
      target.AddTail(placed);
    } else if (name == "composite_curve_org_feature") {
      if (code(f, 3) != 0) continue;  // invisible: only referred to
      auto* b = dynamic_cast<CBlock*>(Curve(f.id, lookup));
      if (b && b->GetSourceList())
        for (CStroke* s2 : *b->GetSourceList()) target.AddTail(s2->Clone());
    } else if (name == "fill_area_style_colour_feature") {
      long long out = 0;
      ParseInt(f.args[2], out);
      if (CStroke* s2 = curveStroke(int(out))) {
        s2->SetFillColor(ColourOf(code(f, 1)));
        s2->SetProperty(PROP_LAYER, LayerOf(code(f, 0)));
        target.AddTail(s2);
      }
    } else if (name == "externally_defined_hatch_feature") {
      std::vector<double> ids;
      ParseRealList(f.args[5], ids);
      long long out = 0;
      ParseInt(f.args[3], out);
      // Puts the outline in front of the holes so that the loop below treats all boundaries alike.
      ids.insert(ids.begin(), double(out));
      auto hatch = std::make_unique<CHatch>();
      bool first = true;
      for (double id : ids) {
        std::unique_ptr<CStroke> s2(curveStroke(int(id)));
        if (!s2) continue;
        std::vector<std::vector<CDPoint>> locus;
        s2->GetLocus(locus);
        if (locus.empty() || locus.front().size() < 3) continue;
        if (first) {
          CLine outline(locus.front());
          if (!outline.IsClosed()) outline.AddPt(locus.front().front());
          // The first usable loop creates the hatch with its pattern; if that fails, the loop is
          // still added so the boundary survives. Later loops are only added.
          if (!hatch->Create(&outline, CString(f.args[2].c_str()), 45.0, 2.0, 2.0)) hatch->AddLoop(locus.front());
          first = false;
        } else {
          hatch->AddLoop(locus.front());
        }
      }
      // No usable loop was found, so the hatch is dropped; the unique_ptr frees it.
      if (first) continue;
      hatch->SetProperty(PROP_LAYER, LayerOf(code(f, 0)));
      hatch->SetProperty(PROP_LTYPE, LineTypeOf(code(f, 1), 1, 1));
      target.AddTail(hatch.release());
    } else if (name == "image_feature") {
      auto img = std::make_unique<CImageObject>();
      const CString path = m_folder + CString(f.args[1].c_str());
      // A picture that does not load keeps its path, so the object still stands in the drawing
      // with its place and name.
      if (!img->LoadImage(path)) img->SetFilePath(path);
      const double x = real(f, 2), y = real(f, 3);
      img->SetLeftBottom(CDPoint(x, y));
      img->SetRightTop(CDPoint(x + real(f, 4), y + real(f, 5)));
      img->SetProperty(PROP_LAYER, LayerOf(code(f, 0)));
      target.AddTail(img.release());
    } else if (name == "externally_defined_symbol_feature") {
      auto m = std::make_unique<CPointMark>(CDPoint(real(f, 4), real(f, 5)), 2, 10);
      m->SetProperty(PROP_LAYER, LayerOf(code(f, 0)));
      m->SetProperty(PROP_LTYPE, LineTypeOf(code(f, 2), 1, 1));
      target.AddTail(m.release());
    }
  }
}

// Converts the assembly of this name. A name such as CCURVE_ORG120 asks for curve 120 and is not
// looked for among the parts; a curve or part arrives as one block, a sheet as loose strokes in
// `target`. An unknown name adds nothing. Without `figures`, references are looked up in `target`.
void ImportGate::Transe_SFigTable(CStrokeList& target, const CString& name, CStrokeList* figures) {
  CStrokeList* lookup = figures ? figures : &target;
  int curveId = 0;
  if (std::sscanf(name.c_str(), "CCURVE_ORG%d", &curveId) == 1) {
    for (const Assembly& a : m_assemblies)
      if (a.kind == 3 && a.id == curveId) {
        CStrokeList members;
        Convert(a, members, lookup);
        target.AddTail(new CBlock(name, &members));
        return;
      }
    return;
  }
  // Symbols first, then sheets, by name; each only once per call.
  for (int kind : {2, 1})
    for (const Assembly& a : m_assemblies)
      if (a.kind == kind && a.name == name.str()) {
        if (kind == 2) {
          CStrokeList members;
          Convert(a, members, lookup);
          target.AddTail(new CBlock(name, &members));
        } else {
          Convert(a, target, lookup);
        }
        return;
      }
}

// Gives every stroke of the list the same line type, and the direct contents of blocks as well;
// blocks nested deeper keep what their contents have.
void ImportGate::SetPropListSxf(CStrokeList& list, int, int colour, int lineType, int width) {
  const int index = LineTypeOf(colour, lineType, width);
  for (CStroke* s : list) {
    s->SetProperty(PROP_LTYPE, index);
    if (auto* b = dynamic_cast<CBlock*>(s); b && b->GetSourceList())
      for (CStroke* inner : *b->GetSourceList()) inner->SetProperty(PROP_LTYPE, index);
  }
}

// Makes an empty block that only carries the name, owned by the caller. Convert places nothing for
// a part without strokes.
CStroke* ImportGate::CreateExternallyDefinedSymbol(const CString& name) {
  CStrokeList none;
  return new CBlock(name, &none);
}

// The remembered indices belong to the table being let go, so both are dropped together. After
// this LineTypeOf returns -1.
void ImportGate::CloseSxfTables() {
  m_lineTypeIndex.clear();
  m_ltypes = nullptr;
}

// Returns -1 when no file is open, so a second call in a row does nothing. Afterwards
// STEP_ReadSssemblyName reports the end at once.
int ImportGate::STEP_FileClose() {
  if (!m_open) return -1;
  m_open = false;
  Release();
  return 0;
}

}  // namespace sxf
