/*
 * Turns a Drawing into the text of a DXF file: pairs of a group code line and a value line, sent
 * in pieces to a sink. PairWriter formats and encodes the pairs and remembers a failed sink.
 * FileWriter runs the sections in file order, and hands out the handles of tables, block records,
 * layouts and picture definitions before the first pair, because early sections point at objects
 * written later. The handle counter and the picture counter run through the whole file, so the
 * order of the writing steps matters. Placement turns paper coordinates into drawing units on the
 * way out. WriteToString and WriteFile differ only in the sink.
 */
#include "exchange/dxf/dxfwriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <limits>

#include "interfaces/win/cp932.h"
#include "interfaces/win/file_replace.h"
#include "interfaces/win/numtext.h"

namespace dxf {

// The return after the switch covers a value outside the enumerators and falls back to the oldest
// code.
const char* VersionCode(Version v) {
  switch (v) {
    case Version::kAC1012: return "AC1012";
    case Version::kAC1015: return "AC1015";
    case Version::kAC1018: return "AC1018";
    case Version::kAC1021: return "AC1021";
    case Version::kAC1024: return "AC1024";
    case Version::kAC1027: return "AC1027";
  }
  return "AC1012";
}

namespace {

// Length of the UTF-8 sequence starting with byte c (1 for a stray byte).
size_t SequenceLength(unsigned char c) {
  // Continuation bytes (0x80 to 0xBF) and bytes from 0xF8 up count as one, so a caller that steps
  // by this length moves on through malformed text.
  if (c >= 0xF0 && c < 0xF8) return 4;
  if (c >= 0xE0) return c < 0xF0 ? 3 : 1;
  if (c >= 0xC0) return 2;
  return 1;
}

// Joins the payload bits of one sequence, whose length alone picks the formula; s must not be
// empty. For E2 82 AC: 2 << 12 is 0x2000, 2 << 6 is 0x80, plus 0x2C gives 0x20AC.
unsigned CodePoint(std::string_view s) {
  auto b = [&](size_t i) { return unsigned(static_cast<unsigned char>(s[i])); };
  switch (s.size()) {
    case 2: return ((b(0) & 0x1Fu) << 6) | (b(1) & 0x3Fu);
    case 3: return ((b(0) & 0x0Fu) << 12) | ((b(1) & 0x3Fu) << 6) | (b(2) & 0x3Fu);
    case 4: return ((b(0) & 0x07u) << 18) | ((b(1) & 0x3Fu) << 12) | ((b(2) & 0x3Fu) << 6) | (b(3) & 0x3Fu);
    default: return b(0);
  }
}

}  // namespace

// Gives the bytes a file of version v stores for the text: UTF-8 from AC1021 on, CP932 before
// that. The comparison relies on the Version enumerators standing in ascending order.
std::string EncodeText(std::string_view utf8, Version v) {
  std::string out;
  if (v >= Version::kAC1021) return std::string(utf8);
  // The whole string is tried first; only a text with at least one character CP932 lacks goes
  // through the slow loop, which starts again from an empty result.
  if (cp932::Encode(utf8, out)) return out;
  // Character by character: those without a CP932 form as DXF's escape.
  out.clear();
  for (size_t i = 0; i < utf8.size();) {
    // A sequence cut off at the end of the text is shortened to the bytes that are left. The
    // length is at least 1, so the loop ends.
    size_t n = std::min(SequenceLength(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
    std::string_view ch = utf8.substr(i, n);
    std::string bytes;
    if (cp932::Encode(ch, bytes)) {
      out += bytes;
    } else {
      char buf[16];
      // U+20AC, for example, goes out as the seven ASCII characters \U+20AC.
      std::snprintf(buf, sizeof buf, "\\U+%04X", CodePoint(ch));
      out += buf;
    }
    i += n;
  }
  return out;
}

// Without a sink the bytes stay in the buffer and the result is true. After a failure the sink is
// not called again, but the buffer is still emptied, so the writing can run on to its end without
// piling up memory.
bool PairWriter::Flush() {
  if (m_sink && !m_buf.empty()) {
    if (!m_failed && !m_sink(m_buf)) m_failed = true;
    m_buf.clear();
  }
  return !m_failed;
}

void PairWriter::Code(int code) {
  // Right-aligned in three places, as every reader expects.
  char buf[16];
  // The digits start three bytes in, which leaves room for blanks in front, and two bytes stay
  // free at the end for the line break.
  char* end = std::to_chars(buf + 3, buf + sizeof buf - 2, code).ptr;
  const size_t digits = size_t(end - (buf + 3));
  char* start = buf + 3;
  // Code 5 has one digit, so two blanks go before it; 100 needs none, and a code of four digits is
  // left as it is.
  for (size_t pad = digits; pad < 3; ++pad) *--start = ' ';
  *end++ = '\r';
  *end++ = '\n';
  m_buf.append(start, size_t(end - start));
}

// The value goes out untouched: it must already be in the file's encoding and hold no line break.
// Spill comes after the complete pair, never between a code and its value.
void PairWriter::Raw(int code, std::string_view ascii) {
  Code(code);
  m_buf += ascii;
  m_buf += "\r\n";
  Spill();
}

void PairWriter::Text(int code, std::string_view utf8) {
  // Plain ASCII is the same in every encoding.
  if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return c >= 0x20 && c < 0x7F; })) {
    // An empty value also takes this way, since all_of is true for no characters.
    Raw(code, utf8);
    return;
  }
  // A line break inside a value would end the pair: control characters go
  // out as blanks.
  std::string t = EncodeText(utf8, m_version);
  // Done after encoding, byte by byte: this cannot split a character, because neither UTF-8 nor
  // CP932 uses bytes below 0x20 inside a multi-byte character.
  for (char& c : t)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  Raw(code, t);
}

void PairWriter::Int(int code, long long value) {
  char buf[32];
  Raw(code, std::string_view(buf, size_t(std::to_chars(buf, buf + sizeof buf, value).ptr - buf)));
}

void PairWriter::Real(int code, double value) {
  // The shortest text that reads back exactly, in the C locale.
  char buf[64];
  // Two bytes are held back for the ".0" that may follow: 3 becomes "3.0", while 0.5 and 1e+20
  // stay as they are.
  char* end = std::to_chars(buf, buf + sizeof buf - 2, value).ptr;
  // A whole number still reads as a real with a decimal point.
  if (std::isfinite(value) && std::find_if(buf, end, [](char c) { return c == '.' || c == 'e'; }) == end) {
    *end++ = '.';
    *end++ = '0';
  }
  Raw(code, std::string_view(buf, size_t(end - buf)));
}

// Handles are hexadecimal with capital letters and no leading zeros: 255 goes out as FF, 0 as 0.
void PairWriter::Handle(int code, unsigned long long handle) {
  char buf[32];
  char* end = std::to_chars(buf, buf + sizeof buf, handle, 16).ptr;
  for (char* c = buf; c < end; ++c)
    if (*c >= 'a' && *c <= 'f') *c = char(*c - 'a' + 'A');
  Raw(code, std::string_view(buf, size_t(end - buf)));
}

// DXF spreads a point over three codes ten apart: base code 11 gives x under 11, y under 21 and z
// under 31.
void PairWriter::Point(int baseCode, double x, double y, double z) {
  Real(baseCode, x);
  Real(baseCode + 10, y);
  Real(baseCode + 20, z);
}

// Goes by way of real metres: the paper distance from the paper origin times the scale, over 1000,
// plus the real origin. With p = 110, paper origin 10, scale 50 and real origin 2 this is 100 * 50
// / 1000 + 2 = 7 metres, written as 7000 for unitFactor 1 and as 7 for unitFactor 1000. unitFactor
// must not be zero.
CDPoint Placement::ToDxf(const CDPoint& p) const {
  auto axis = [&](double pv, double p0, double v0) { return ((pv - p0) * scale / 1000.0 + v0) * 1000.0 / unitFactor; };
  return CDPoint(axis(p.x, paperOrigin.x, realOrigin.x), axis(p.y, paperOrigin.y, realOrigin.y));
}

// A length has no origin, so only scale and unit apply: 100 on paper at scale 50 gives 5000 for
// unitFactor 1 and 5 for 1000. It must stay in step with ToDxf, or radii and text heights no
// longer fit their points.
double Placement::LengthToDxf(double paperLength) const { return paperLength * scale / unitFactor; }

// In DXF 6 stands for metres and 4 for millimetres; only a factor of exactly 1000 counts as
// metres.
int Placement::InsUnits() const { return unitFactor == 1000.0 ? 6 : 4; }

namespace {

constexpr double kPi = 3.14159265358979323846;

// Compares without regard to case for ASCII letters only and independent of the locale; other
// bytes must match exactly.
bool SameName(const CString& a, std::string_view b) {
  std::string_view x = a.view();
  if (x.size() != b.size()) return false;
  for (size_t i = 0; i < x.size(); ++i) {
    auto up = [](char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; };
    if (up(x[i]) != up(b[i])) return false;
  }
  return true;
}

// The line weights DXF allows (hundredths of a millimetre); a layer's width
// goes out as the nearest of them.
int ValidLineWeight(int w) {
  static constexpr int kWeights[] = {0,  5,  9,  13, 15, 18,  20,  25,  30,  35,  40,  50,
                                     53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
  // -1 and -2 mean by layer and by block and pass through; other negative values become -3, the
  // default weight.
  if (w < 0) return (w == -1 || w == -2) ? w : -3;
  int best = kWeights[0];
  for (int k : kWeights)
    if (std::abs(k - w) < std::abs(best - w)) best = k;
  // The strict comparison keeps the smaller weight on a tie: 11 lies between 9 and 13 and gives 9.
  // Anything above 211 gives 211.
  return best;
}

// Writes one drawing once: the handle and picture counters are not reset, so each file needs a new
// object. The drawing is held by reference and must outlive it and stay unchanged during Run,
// since counts and handles taken at the start are used up to the end.
class FileWriter {
 public:
  FileWriter(const Drawing& d, PairWriter::Sink sink) : m_d(d), m_v(d.version), m_w(d.version, std::move(sink)) {}

  // The whole file, streamed to the sink; false when the sink failed.
  bool Run() {
    // The fixed objects get their handles first.  The header comes first
    // and names a handle above every one the file uses: an upper bound
    // counted from the drawing, so that nothing waits for the end.
    Allocate();
    // HandleBound starts from the counter as Allocate leaves it, so calling Header earlier would
    // name too low a handle.
    Header();
    if (R2000()) Classes();
    Tables();
    Blocks();
    // Must follow Blocks, because the model's pictures take their definitions after those of the
    // blocks.
    Entities(m_d, m_d.placement, m_modelRecord);
    Objects();
    m_w.Raw(0, "EOF");
    // Hands over what is still buffered and reports a failure from any earlier piece too; the
    // steps above do not check for one themselves.
    return m_w.Flush();
  }
  const std::string& Rest() const { return m_w.Bytes(); }

 private:
  using H = unsigned long long;
  // Counts up from 1, so that 0 can stand for no handle.
  H Next() { return m_handle++; }
  bool R2000() const { return m_v >= Version::kAC1015; }

  // Every table, block record and fixed object, with the handles that
  // point at one another.
  void Allocate() {
    // The counter starts at 1, so these sixteen get 1 to 16 in this order and the first block
    // record gets 17.
    for (H* h : {&m_vportTable, &m_ltypeTable, &m_layerTable, &m_styleTable, &m_viewTable, &m_ucsTable, &m_appidTable,
                 &m_dimstyleTable, &m_blockTable, &m_modelRecord, &m_paperRecord, &m_rootDict, &m_groupDict,
                 &m_layoutDict, &m_modelLayout, &m_paperLayout})
      *h = Next();
    // Runs parallel to the drawing's blocks: the same index finds the block and its record.
    for (size_t i = 0; i < m_d.blocks.size(); ++i) m_blockRecords.push_back(Next());
    // Pictures in the order they are written: the blocks', then the model's.
    if (R2000()) {
      // One definition for each picture. With one picture in the first block, two in the second
      // and one in the model, the definitions are 0, then 1 and 2, then 3. WriteEntities and
      // ImageDefs walk in the same order; a change here must be made there too.
      for (const auto& b : m_d.blocks)
        for (size_t i = 0; i < b.entities.images.size(); ++i) m_imageDefs.push_back(Next());
      for (size_t i = 0; i < m_d.images.size(); ++i) m_imageDefs.push_back(Next());
      // Stays 0 without pictures, and that zero is what makes Objects leave out the picture
      // dictionary and its entry in the root.
      if (!m_imageDefs.empty()) m_imageDict = Next();
    }
  }

  // More than the handles the file will use: every record, block and
  // entity (a polyline with its vertices and end) has at most one.
  H HandleBound() const {
    // The counter already stands past the handles of Allocate; the 64 is for the records and block
    // marks written for every drawing. A new kind of record or entity that calls Next needs its
    // share added in this method.
    H n = m_handle + 64 + 2 * (m_d.linetypes.size() + m_d.layers.size());
    auto count = [&](const dxf::Entities& e) {
      n += e.lines.size() + e.circles.size() + e.arcs.size() + e.texts.size() + e.ellipses.size() + e.splines.size() +
           e.hatches.size() + e.points.size() + e.inserts.size() + e.dimensions.size() + 5 * e.images.size();
      // Counts the older form, with a handle for the POLYLINE, each VERTEX and the SEQEND: three
      // points make five. From AC1015 on a polyline needs only one.
      for (const auto& p : e.polylines) n += 2 + p.points.size();
    };
    count(m_d);
    for (const auto& b : m_d.blocks) {
      n += 4;
      count(b.entities);
    }
    return n;
  }

  // Gives the box in paper coordinates; callers convert it. It is a rough box: arcs count as full
  // circles, texts and inserts only by their point, and the contents of blocks are not looked
  // into.
  void Extents(CDPoint& lo, CDPoint& hi) const {
    const double inf = std::numeric_limits<double>::infinity();
    lo = CDPoint(inf, inf);
    hi = CDPoint(-inf, -inf);
    auto add = [&](const CDPoint& p) {
      lo.x = std::min(lo.x, p.x);
      lo.y = std::min(lo.y, p.y);
      hi.x = std::max(hi.x, p.x);
      hi.y = std::max(hi.y, p.y);
    };
    auto addRound = [&](const CDPoint& c, double r) {
      add(CDPoint(c.x - r, c.y - r));
      add(CDPoint(c.x + r, c.y + r));
    };
    for (const auto& e : m_d.lines) add(e.a), add(e.b);
    for (const auto& e : m_d.polylines)
      for (const auto& p : e.points) add(p);
    for (const auto& e : m_d.circles) addRound(e.centre, e.radius);
    for (const auto& e : m_d.arcs) addRound(e.centre, e.radius);
    for (const auto& e : m_d.texts) add(e.position);
    for (const auto& e : m_d.ellipses) addRound(e.centre, std::hypot(e.majorAxis.x, e.majorAxis.y));
    // A B-spline curve stays within the hull of its control points, so the box holds it without
    // computing the curve.
    for (const auto& e : m_d.splines)
      for (const auto& p : e.controlPoints) add(p);
    for (const auto& e : m_d.hatches)
      for (const auto& l : e.loops)
        for (const auto& p : l) add(p);
    for (const auto& e : m_d.points) add(e.at);
    for (const auto& e : m_d.inserts) add(e.at);
    for (const auto& e : m_d.dimensions) add(e.measured0), add(e.measured1), add(e.defPoint);
    for (const auto& e : m_d.images) add(e.leftBottom), add(e.rightTop);
    // Nothing was added: the corners are still infinite, and would reach the header and the
    // viewport as such.
    if (lo.x > hi.x) lo = hi = CDPoint(0, 0);
  }

  // Writes a header variable, its name under code 9 and its value after it. The extents take a z,
  // the limits are flat.
  void PointVar(const char* name, const CDPoint& paper, bool withZ) {
    CDPoint p = m_d.placement.ToDxf(paper);
    m_w.Raw(9, name);
    m_w.Real(10, p.x);
    m_w.Real(20, p.y);
    if (withZ) m_w.Real(30, 0.0);
  }

  void Header() {
    m_w.Raw(0, "SECTION");
    m_w.Raw(2, "HEADER");
    m_w.Raw(9, "$ACADVER");
    m_w.Raw(1, VersionCode(m_v));
    m_w.Raw(9, "$DWGCODEPAGE");
    // Names the encoding EncodeText uses for the versions before AC1021.
    m_w.Raw(3, "ANSI_932");
    m_w.Raw(9, "$INSUNITS");
    m_w.Int(70, m_d.placement.InsUnits());
    m_w.Raw(9, "$MEASUREMENT");
    m_w.Int(70, 1);
    CDPoint lo, hi;
    Extents(lo, hi);
    PointVar("$EXTMIN", lo, true);
    PointVar("$EXTMAX", hi, true);
    PointVar("$LIMMIN", m_d.sheetMin, false);
    PointVar("$LIMMAX", m_d.sheetMax, false);
    PointVar("$PEXTMIN", m_d.sheetMin, true);
    PointVar("$PEXTMAX", m_d.sheetMax, true);
    // The paper-space limits are the sheet at full size, in the drawing's
    // unit: the page readers print on (LibreCAD's page size).
    const double u = m_d.placement.unitFactor;
    // A sheet without width or height writes no paper limits. The scale is left out on purpose of
    // the unit only: a sheet 420 wide gives 420 for unitFactor 1 and 0.42 for 1000.
    if (m_d.sheetMax.x > m_d.sheetMin.x && m_d.sheetMax.y > m_d.sheetMin.y) {
      m_w.Raw(9, "$PLIMMIN");
      m_w.Real(10, 0.0);
      m_w.Real(20, 0.0);
      m_w.Raw(9, "$PLIMMAX");
      m_w.Real(10, (m_d.sheetMax.x - m_d.sheetMin.x) / u);
      m_w.Real(20, (m_d.sheetMax.y - m_d.sheetMin.y) / u);
    }
    m_w.Raw(9, "$HANDSEED");
    m_w.Handle(5, HandleBound());
    m_w.Raw(0, "ENDSEC");
  }

  void Classes() {
    m_w.Raw(0, "SECTION");
    m_w.Raw(2, "CLASSES");
    auto cls = [&](const char* dxfName, const char* cppName, int flags, bool entity) {
      m_w.Raw(0, "CLASS");
      m_w.Raw(1, dxfName);
      m_w.Raw(2, cppName);
      m_w.Raw(3, "ObjectDBX Classes");
      m_w.Int(90, flags);
      if (m_v >= Version::kAC1018) m_w.Int(91, 0);
      m_w.Int(280, 0);
      m_w.Int(281, entity ? 1 : 0);
    };
    cls("LAYOUT", "AcDbLayout", 0, false);
    cls("ACDBDICTIONARYWDFLT", "AcDbDictionaryWithDefault", 0, false);
    cls("ACDBPLACEHOLDER", "AcDbPlaceHolder", 0, false);
    // Relies on Allocate having filled the list; below AC1015 it stays empty and this section is
    // not written.
    if (!m_imageDefs.empty()) {
      cls("IMAGE", "AcDbRasterImage", 127, true);
      cls("IMAGEDEF", "AcDbRasterImageDef", 0, false);
    }
    m_w.Raw(0, "ENDSEC");
  }

  // The count must equal the records that follow, so callers build their complete list first; they
  // also write the ENDTAB themselves. Owner 0 means that the table belongs to no other object.
  void BeginTable(const char* name, H h, size_t count) {
    m_w.Raw(0, "TABLE");
    m_w.Raw(2, name);
    m_w.Handle(5, h);
    m_w.Handle(330, 0);
    m_w.Raw(100, "AcDbSymbolTable");
    m_w.Int(70, (long long)count);
  }

  // Writes the part common to table records; the caller adds the pairs of its own type directly
  // after it. A handle of 0 takes the next free one.
  void Record(const char* type, const char* subclass, H owner, std::string_view name, H handle = 0) {
    m_w.Raw(0, type);
    m_w.Handle(5, handle ? handle : Next());
    m_w.Handle(330, owner);
    m_w.Raw(100, "AcDbSymbolTableRecord");
    m_w.Raw(100, subclass);
    m_w.Text(2, name);
    m_w.Int(70, 0);
  }

  void LinetypeRecord(H owner, const Linetype& lt) {
    Record("LTYPE", "AcDbLinetypeTableRecord", owner, lt.name.view());
    m_w.Text(3, lt.description.view());
    m_w.Int(72, 65);
    m_w.Int(73, (long long)lt.dashes.size());
    double total = 0.0;
    // Gaps are negative, so the length adds absolute values: dashes of 6 and -3 give 9. A positive
    // patternLength replaces the sum.
    for (double d : lt.dashes) total += d < 0 ? -d : d;
    if (lt.patternLength > 0.0) total = lt.patternLength;
    m_w.Real(40, total);
    for (double d : lt.dashes) {
      m_w.Real(49, d);
      m_w.Int(74, 0);
    }
  }

  void VportTable() {
    BeginTable("VPORT", m_vportTable, 1);
    Record("VPORT", "AcDbViewportTableRecord", m_vportTable, "*ACTIVE");
    CDPoint lo, hi;
    Extents(lo, hi);
    const CDPoint a = m_d.placement.ToDxf(lo), b = m_d.placement.ToDxf(hi);
    m_w.Real(10, 0.0);
    m_w.Real(20, 0.0);
    m_w.Real(11, 1.0);
    m_w.Real(21, 1.0);
    // The view is centred on the middle of the extents, in drawing units.
    m_w.Real(12, (a.x + b.x) / 2);
    m_w.Real(22, (a.y + b.y) / 2);
    m_w.Real(13, 0.0);
    m_w.Real(23, 0.0);
    m_w.Real(14, 1.0);
    m_w.Real(24, 1.0);
    m_w.Real(15, 1.0);
    m_w.Real(25, 1.0);
    m_w.Point(16, 0.0, 0.0, 1.0);
    m_w.Point(17, 0.0, 0.0, 0.0);
    // The view is a tenth higher than the drawing: 200 gives 220. The lower bound of 1 keeps the
    // height above zero for an empty or flat drawing.
    m_w.Real(40, std::max(b.y - a.y, 1.0) * 1.1);
    m_w.Real(41, 1.5);
    m_w.Real(42, 50.0);
    m_w.Real(43, 0.0);
    m_w.Real(44, 0.0);
    m_w.Real(50, 0.0);
    m_w.Real(51, 0.0);
    m_w.Int(71, 0);
    m_w.Int(72, 100);
    m_w.Int(73, 1);
    m_w.Int(74, 3);
    m_w.Int(75, 0);
    m_w.Int(76, 0);
    m_w.Int(77, 0);
    m_w.Int(78, 0);
    m_w.Raw(0, "ENDTAB");
  }

  void Tables() {
    m_w.Raw(0, "SECTION");
    m_w.Raw(2, "TABLES");

    VportTable();

    // Line types: the three every reader expects, then the drawing's own.
    std::vector<Linetype> lts;
    for (const char* fixed : {"ByBlock", "ByLayer", "Continuous"}) {
      // Names are compared without case, so a drawing that brings its own CONTINUOUS does not end
      // up with two records of that name.
      bool given = std::any_of(m_d.linetypes.begin(), m_d.linetypes.end(),
                               [&](const Linetype& lt) { return SameName(lt.name, fixed); });
      if (!given) lts.push_back(Linetype{fixed, SameName(fixed, "Continuous") ? "Solid line" : "", {}});
    }
    lts.insert(lts.end(), m_d.linetypes.begin(), m_d.linetypes.end());
    BeginTable("LTYPE", m_ltypeTable, lts.size());
    for (const auto& lt : lts) LinetypeRecord(m_ltypeTable, lt);
    m_w.Raw(0, "ENDTAB");

    std::vector<Layer> layers;
    // Layer 0 must exist because the BLOCK and ENDBLK marks lie on it; it is added only when the
    // drawing has none.
    if (std::none_of(m_d.layers.begin(), m_d.layers.end(), [](const Layer& l) { return SameName(l.name, "0"); }))
      layers.push_back(Layer{"0"});
    layers.insert(layers.end(), m_d.layers.begin(), m_d.layers.end());
    BeginTable("LAYER", m_layerTable, layers.size());
    for (const auto& l : layers) {
      Record("LAYER", "AcDbLayerTableRecord", m_layerTable, l.name.view());
      // An off layer keeps its colour with a negative sign.
      int colour = std::clamp(l.colour, 1, 255);
      // Clamping keeps out 0 and 256, which mean by block and by layer and make no sense for a
      // layer; a 0 could not carry the sign either. Colour 7 on an off layer goes out as -7.
      m_w.Int(62, l.off ? -colour : colour);
      m_w.Text(6, l.linetype.view());
      if (R2000()) {
        // An off layer is also marked as not to be plotted.
        m_w.Int(290, l.off ? 0 : 1);
        m_w.Int(370, ValidLineWeight(l.lineWeight));
      }
    }
    m_w.Raw(0, "ENDTAB");

    BeginTable("STYLE", m_styleTable, 1);
    // The one text style, which the TEXT entities refer to by this name. Its height of 0 means not
    // fixed, so that each text brings its own.
    Record("STYLE", "AcDbTextStyleTableRecord", m_styleTable, "STANDARD");
    m_w.Real(40, 0.0);
    m_w.Real(41, 1.0);
    m_w.Real(50, 0.0);
    m_w.Int(71, 0);
    m_w.Real(42, 0.2);
    m_w.Raw(3, "txt.shx");
    m_w.Raw(4, "extfont.shx");
    m_w.Raw(0, "ENDTAB");

    BeginTable("VIEW", m_viewTable, 0);
    m_w.Raw(0, "ENDTAB");
    BeginTable("UCS", m_ucsTable, 0);
    m_w.Raw(0, "ENDTAB");

    BeginTable("APPID", m_appidTable, 1);
    Record("APPID", "AcDbRegAppTableRecord", m_appidTable, "ACAD");
    m_w.Raw(0, "ENDTAB");

    BeginTable("DIMSTYLE", m_dimstyleTable, 1);
    if (R2000()) {
      m_w.Raw(100, "AcDbDimStyleTable");
      m_w.Int(71, 1);
    }
    // A dimension style record carries its handle under 105.
    m_w.Raw(0, "DIMSTYLE");
    m_w.Handle(105, Next());
    m_w.Handle(330, m_dimstyleTable);
    m_w.Raw(100, "AcDbSymbolTableRecord");
    m_w.Raw(100, "AcDbDimStyleTableRecord");
    m_w.Raw(2, "STANDARD");
    m_w.Int(70, 0);
    m_w.Raw(0, "ENDTAB");

    // The two spaces come on top of the drawing's blocks in the count.
    BeginTable("BLOCK_RECORD", m_blockTable, 2 + m_d.blocks.size());
    BlockRecord("*Model_Space", m_modelRecord, m_modelLayout);
    BlockRecord("*Paper_Space", m_paperRecord, m_paperLayout);
    for (size_t i = 0; i < m_d.blocks.size(); ++i) BlockRecord(m_d.blocks[i].name.view(), m_blockRecords[i], 0);
    m_w.Raw(0, "ENDTAB");

    m_w.Raw(0, "ENDSEC");
  }

  // Writes its own head instead of using Record, since the handle was given out by Allocate. The
  // layout handle points forward to the OBJECTS section; the drawing's own blocks pass 0, as they
  // have no layout.
  void BlockRecord(std::string_view name, H handle, H layout) {
    m_w.Raw(0, "BLOCK_RECORD");
    m_w.Handle(5, handle);
    m_w.Handle(330, m_blockTable);
    m_w.Raw(100, "AcDbSymbolTableRecord");
    m_w.Raw(100, "AcDbBlockTableRecord");
    m_w.Text(2, name);
    if (R2000()) {
      m_w.Handle(340, layout);
      m_w.Int(70, 0);
      m_w.Int(280, 1);
      m_w.Int(281, 0);
    }
  }

  // The start of a block's BLOCK or ENDBLK: on layer 0, owned by its record.
  void BlockMark(const char* type, H record, bool paper, const char* subclass) {
    m_w.Raw(0, type);
    m_w.Handle(5, Next());
    m_w.Handle(330, record);
    m_w.Raw(100, "AcDbEntity");
    // Code 67 marks something as lying in paper space; without it a reader takes model space.
    if (paper) m_w.Int(67, 1);
    m_w.Raw(8, "0");
    m_w.Raw(100, subclass);
  }

  void Block(std::string_view name, H record, bool paper, bool anonymous) {
    BlockMark("BLOCK", record, paper, "AcDbBlockBegin");
    m_w.Text(2, name);
    m_w.Int(70, anonymous ? 1 : 0);
    m_w.Point(10, 0.0, 0.0);
    m_w.Text(3, name);
    m_w.Raw(1, "");
  }

  void EndBlock(H record, bool paper) { BlockMark("ENDBLK", record, paper, "AcDbBlockEnd"); }

  void Blocks() {
    m_w.Raw(0, "SECTION");
    m_w.Raw(2, "BLOCKS");
    // Both spaces get empty blocks here: the model's contents follow in the ENTITIES section.
    Block("*Model_Space", m_modelRecord, false, false);
    EndBlock(m_modelRecord, false);
    Block("*Paper_Space", m_paperRecord, true, false);
    EndBlock(m_paperRecord, true);
    // Block contents keep their base point: scaled like the drawing, not moved.
    Placement local = m_d.placement;
    // At scale 50 and unitFactor 1 a block point at 10 becomes 500 wherever the drawing lies; the
    // INSERT carries the origins through its own point. With the origins left in, they would count
    // twice.
    local.paperOrigin = CDPoint(0, 0);
    local.realOrigin = CDPoint(0, 0);
    for (size_t i = 0; i < m_d.blocks.size(); ++i) {
      const auto& b = m_d.blocks[i];
      // A leading asterisk marks an anonymous block, which gets flag 1 in the BLOCK entity.
      const bool anonymous = b.name.view().rfind("*", 0) == 0;
      Block(b.name.view(), m_blockRecords[i], false, anonymous);
      // WriteEntities keeps a pointer to local, which is good only within this method; Entities
      // sets the model's placement afterwards.
      WriteEntities(b.entities, local, m_blockRecords[i]);
      EndBlock(m_blockRecords[i], false);
    }
    m_w.Raw(0, "ENDSEC");
  }

  void Entities(const dxf::Entities& e, const Placement& pl, H owner) {
    m_w.Raw(0, "SECTION");
    m_w.Raw(2, "ENTITIES");
    WriteEntities(e, pl, owner);
    m_w.Raw(0, "ENDSEC");
  }

  // Writes the pairs every entity begins with and takes a new handle for it. The owner comes from
  // m_owner, so WriteEntities must have set it. Properties that are simply by layer are left out,
  // as readers assume that when the pair is missing.
  void EntityStart(const char* type, const EntityProps& p, const char* subclass) {
    m_w.Raw(0, type);
    m_w.Handle(5, Next());
    m_w.Handle(330, m_owner);
    m_w.Raw(100, "AcDbEntity");
    // Entities come in runs on one layer: its name is encoded once a run.
    if (p.layer.view() != m_layerName) {
      m_layerName = p.layer.view();
      m_layerBytes = EncodeText(m_layerName, m_v);
      for (char& c : m_layerBytes)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    }
    // Raw, because the bytes are already encoded and cleared of control characters; Text would
    // encode them a second time.
    m_w.Raw(8, m_layerBytes);
    if (p.linetype.view() != "BYLAYER" && !SameName(p.linetype, "BYLAYER")) m_w.Text(6, p.linetype.view());
    if (p.colour != 256) m_w.Int(62, p.colour);
    // -1 is by layer and is left out; versions before AC1015 have no line weights.
    if (R2000() && p.lineWeight != -1) m_w.Int(370, ValidLineWeight(p.lineWeight));
    // SEQEND passes null, having no subclass of its own.
    if (subclass) m_w.Raw(100, subclass);
  }

  // Converts with the placement of the current WriteEntities call and writes x, y and z.
  void At(int code, const CDPoint& paper) {
    CDPoint p = m_pl->ToDxf(paper);
    m_w.Point(code, p.x, p.y);
  }
  // Without a z, for the vertices of LWPOLYLINE and hatch boundaries, which are flat lists of x
  // and y.
  void At2(int code, const CDPoint& paper) {
    CDPoint p = m_pl->ToDxf(paper);
    m_w.Real(code, p.x);
    m_w.Real(code + 10, p.y);
  }

  // AC1015 and later get one compact entity with all points; older versions get a chain of
  // entities that SEQEND must close.
  void WritePolyline(const Polyline& e) {
    if (R2000()) {
      EntityStart("LWPOLYLINE", e.props, "AcDbPolyline");
      m_w.Int(90, (long long)e.points.size());
      m_w.Int(70, e.closed ? 1 : 0);
      m_w.Real(43, 0.0);
      for (const auto& p : e.points) At2(10, p);
      return;
    }
    EntityStart("POLYLINE", e.props, "AcDb2dPolyline");
    // Tells the reader that VERTEX entities follow.
    m_w.Int(66, 1);
    m_w.Point(10, 0.0, 0.0);
    m_w.Int(70, e.closed ? 1 : 0);
    for (const auto& p : e.points) {
      EntityStart("VERTEX", e.props, "AcDbVertex");
      m_w.Raw(100, "AcDb2dVertex");
      At(10, p);
      m_w.Int(70, 0);
    }
    EntityStart("SEQEND", e.props, nullptr);
  }

  void WriteHatch(const Hatch& e) {
    EntityStart("HATCH", e.props, "AcDbHatch");
    m_w.Point(10, 0.0, 0.0);
    m_w.Point(210, 0.0, 0.0, 1.0);
    // The pattern name and the solid flags under 70 and 76 must agree; a solid hatch has no
    // pattern lines after its loops.
    m_w.Raw(2, e.solid ? "SOLID" : "_USER");
    m_w.Int(70, e.solid ? 1 : 0);
    m_w.Int(71, 0);
    m_w.Int(91, (long long)e.loops.size());
    for (const auto& loop : e.loops) {
      // Each loop as a closed polyline boundary.
      m_w.Int(92, 2 | 1);
      m_w.Int(72, 0);
      // The boundary is marked as closed, so a loop need not repeat its first point.
      m_w.Int(73, 1);
      m_w.Int(93, (long long)loop.size());
      for (const auto& p : loop) At2(10, p);
      m_w.Int(97, 0);
    }
    m_w.Int(75, 1);  // odd parity
    m_w.Int(76, e.solid ? 1 : 0);
    if (!e.solid) {
      // A user-defined pattern: one family of lines, or two crossed at 90°.
      const double spacing = m_pl->LengthToDxf(e.spacing);
      m_w.Real(52, e.angleDeg);
      m_w.Real(41, spacing);
      m_w.Int(77, e.crossed ? 1 : 0);
      m_w.Int(78, e.crossed ? 2 : 1);
      for (int k = 0; k < (e.crossed ? 2 : 1); ++k) {
        // The offset to the next line is square to the line's direction. With angle 0 and spacing
        // 5 the first family steps by (0, 5); the crossed one, at 90 degrees, by (-5, 0).
        const double a = e.angleDeg + 90.0 * k;
        const double r = a * kPi / 180.0;
        m_w.Real(53, a);
        m_w.Real(43, 0.0);
        m_w.Real(44, 0.0);
        m_w.Real(45, -spacing * std::sin(r));
        m_w.Real(46, spacing * std::cos(r));
        m_w.Int(79, 0);
      }
    }
    m_w.Int(98, 0);
  }

  // Writes one block's or the model's entities grouped by kind, not in the order they were drawn.
  // It first sets the placement and owner that At, At2 and EntityStart use, so those must not be
  // called before it.
  void WriteEntities(const dxf::Entities& ents, const Placement& pl, H owner) {
    m_pl = &pl;
    m_owner = owner;
    for (const auto& e : ents.lines) {
      EntityStart("LINE", e.props, "AcDbLine");
      At(10, e.a);
      At(11, e.b);
    }
    for (const auto& e : ents.polylines) WritePolyline(e);
    for (const auto& e : ents.circles) {
      EntityStart("CIRCLE", e.props, "AcDbCircle");
      At(10, e.centre);
      m_w.Real(40, pl.LengthToDxf(e.radius));
    }
    for (const auto& e : ents.arcs) {
      EntityStart("ARC", e.props, "AcDbCircle");
      At(10, e.centre);
      m_w.Real(40, pl.LengthToDxf(e.radius));
      m_w.Raw(100, "AcDbArc");
      // Angles go out unchanged, since the placement only scales evenly and moves.
      m_w.Real(50, e.startDeg);
      m_w.Real(51, e.endDeg);
    }
    for (const auto& e : ents.texts) {
      EntityStart("TEXT", e.props, "AcDbText");
      At(10, e.position);
      m_w.Real(40, pl.LengthToDxf(e.height));
      m_w.Text(1, e.text.view());
      if (e.rotationDeg != 0.0) m_w.Real(50, e.rotationDeg);
      if (e.widthFactor != 1.0) m_w.Real(41, e.widthFactor);
      m_w.Raw(7, "STANDARD");
      const bool aligned = e.halign != 0 || e.valign != 0;
      // Aligned text: readers place it by the second point and work the
      // first out again; both are the alignment point here.
      if (aligned) m_w.Int(72, e.halign);
      if (aligned) At(11, e.position);
      // The second marker belongs to the format: the vertical alignment under 73 comes after it.
      m_w.Raw(100, "AcDbText");
      if (aligned) m_w.Int(73, e.valign);
    }
    for (const auto& e : ents.ellipses) {
      EntityStart("ELLIPSE", e.props, "AcDbEllipse");
      At(10, e.centre);
      // The major axis is a vector from the centre, so it is scaled but not moved; ratio and
      // parameters have no unit.
      const double k = pl.LengthToDxf(1.0);
      m_w.Point(11, e.majorAxis.x * k, e.majorAxis.y * k);
      m_w.Point(210, 0.0, 0.0, 1.0);
      m_w.Real(40, e.ratio);
      m_w.Real(41, e.startParam);
      m_w.Real(42, e.endParam);
    }
    for (const auto& e : ents.splines) {
      EntityStart("SPLINE", e.props, "AcDbSpline");
      m_w.Point(210, 0.0, 0.0, 1.0);
      // 8 marks the curve as planar, 1 as closed.
      m_w.Int(70, 8 | (e.closed ? 1 : 0));
      m_w.Int(71, e.degree);
      // Knots and control points go out as given, without a check. A B-spline needs as many knots
      // as control points plus degree plus one: degree 3 with 7 points takes 11.
      m_w.Int(72, (long long)e.knots.size());
      m_w.Int(73, (long long)e.controlPoints.size());
      m_w.Int(74, 0);
      for (double k : e.knots) m_w.Real(40, k);
      for (const auto& p : e.controlPoints) At(10, p);
    }
    for (const auto& e : ents.hatches) WriteHatch(e);
    for (const auto& e : ents.points) {
      EntityStart("POINT", e.props, "AcDbPoint");
      At(10, e.at);
    }
    for (const auto& e : ents.inserts) {
      EntityStart("INSERT", e.props, "AcDbBlockReference");
      m_w.Text(2, e.block.view());
      At(10, e.at);
      if (e.xScale != 1.0) m_w.Real(41, e.xScale);
      if (e.yScale != 1.0) m_w.Real(42, e.yScale);
      if (e.rotationDeg != 0.0) m_w.Real(50, e.rotationDeg);
    }
    for (const auto& e : ents.images) {
      // Allocate gives out no definitions for these versions, so the branch must leave before
      // m_imageDefs is read below.
      if (!R2000()) {
        // R13 knows no pictures of this form: their frame.
        const CDPoint a = e.leftBottom, b = e.rightTop;
        WritePolyline({e.props, {a, CDPoint(b.x, a.y), b, CDPoint(a.x, b.y)}, true});
        continue;
      }
      EntityStart("IMAGE", e.props, "AcDbRasterImage");
      m_w.Int(90, 0);
      At(10, e.leftBottom);
      const CDPoint a = m_pl->ToDxf(e.leftBottom), b = m_pl->ToDxf(e.rightTop);
      // Codes 11 and 12 hold the size of one pixel in drawing units: a picture 200 wide with 400
      // pixels gives 0.5. The pixel counts must not be zero.
      m_w.Point(11, (b.x - a.x) / e.pixelWidth, 0.0);
      m_w.Point(12, 0.0, (b.y - a.y) / e.pixelHeight);
      m_w.Real(13, e.pixelWidth);
      m_w.Real(23, e.pixelHeight);
      // The counter runs on through blocks and model and is never reset, so each picture meets the
      // definition Allocate made for it.
      m_w.Handle(340, m_imageDefs[m_nextImage++]);
      m_w.Int(70, 3);
      m_w.Int(280, 0);
      m_w.Int(281, 50);
      m_w.Int(282, 50);
      m_w.Int(283, 0);
    }
    for (const auto& e : ents.dimensions) {
      EntityStart("DIMENSION", e.props, "AcDbDimension");
      // The name of the block with the lines and text the dimension is drawn with; it must be
      // among the drawing's blocks.
      m_w.Text(2, e.block.view());
      At(10, e.defPoint);
      At(11, e.textPoint);
      m_w.Int(70, 0 | 32);  // linear; the block belongs to this dimension alone
      if (m_v >= Version::kAC1015) m_w.Int(71, 5);
      m_w.Raw(3, "STANDARD");
      m_w.Raw(100, "AcDbAlignedDimension");
      At(13, e.measured0);
      At(14, e.measured1);
      const CDPoint a = m_pl->ToDxf(e.measured0), b = m_pl->ToDxf(e.measured1);
      // The dimension line runs along the two measured points: from (0, 0) to (3, 3) gives 45
      // degrees. Points that coincide give 0.
      m_w.Real(50, std::atan2(b.y - a.y, b.x - a.x) * 180.0 / kPi);
      m_w.Raw(100, "AcDbRotatedDimension");
    }
  }

  void Dictionary(H handle, H owner, const std::vector<std::pair<const char*, H>>& entries) {
    m_w.Raw(0, "DICTIONARY");
    m_w.Handle(5, handle);
    // Only the root dictionary has owner 0, and it gets no reactors group.
    if (owner) {
      m_w.Raw(102, "{ACAD_REACTORS");
      m_w.Handle(330, owner);
      m_w.Raw(102, "}");
    }
    m_w.Handle(330, owner);
    m_w.Raw(100, "AcDbDictionary");
    if (R2000()) m_w.Int(281, 1);
    for (const auto& [name, h] : entries) {
      m_w.Raw(3, name);
      m_w.Handle(350, h);
    }
  }

  // Both layouts get the same settings and the sheet as their limits; only name, tab order and
  // block record differ.
  void Layout(H handle, const char* name, int tab, H record) {
    m_w.Raw(0, "LAYOUT");
    m_w.Handle(5, handle);
    m_w.Raw(102, "{ACAD_REACTORS");
    m_w.Handle(330, m_layoutDict);
    m_w.Raw(102, "}");
    m_w.Handle(330, m_layoutDict);
    m_w.Raw(100, "AcDbPlotSettings");
    m_w.Raw(1, "");
    m_w.Raw(2, "none_device");
    m_w.Raw(4, "");
    m_w.Raw(6, "");
    for (int c : {40, 41, 42, 43, 44, 45, 46, 47, 48, 49}) m_w.Real(c, 0.0);
    m_w.Real(140, 0.0);
    m_w.Real(141, 0.0);
    m_w.Real(142, 1.0);
    m_w.Real(143, 1.0);
    m_w.Int(70, 688);
    m_w.Int(72, 1);
    m_w.Int(73, 0);
    m_w.Int(74, 5);
    m_w.Raw(7, "");
    m_w.Int(75, 16);
    m_w.Real(147, 1.0);
    m_w.Real(148, 0.0);
    m_w.Real(149, 0.0);
    m_w.Raw(100, "AcDbLayout");
    m_w.Raw(1, name);
    m_w.Int(70, 1);
    m_w.Int(71, tab);
    const CDPoint lo = m_d.placement.ToDxf(m_d.sheetMin), hi = m_d.placement.ToDxf(m_d.sheetMax);
    m_w.Real(10, lo.x);
    m_w.Real(20, lo.y);
    m_w.Real(11, hi.x);
    m_w.Real(21, hi.y);
    m_w.Point(12, 0.0, 0.0);
    m_w.Point(14, lo.x, lo.y);
    m_w.Point(15, hi.x, hi.y);
    m_w.Real(146, 0.0);
    m_w.Point(13, 0.0, 0.0);
    m_w.Point(16, 1.0, 0.0);
    m_w.Point(17, 0.0, 1.0);
    m_w.Int(76, 0);
    // The link back to the block record, whose own code 340 names this layout; the two must match.
    m_w.Handle(330, record);
  }

  // The picture definitions in the order their pictures were written.
  void ImageDefs() {
    // Holds pointers into the drawing, in the order of m_imageDefs, so that one index serves both
    // lists.
    std::vector<const Image*> images;
    for (const auto& b : m_d.blocks)
      for (const auto& e : b.entities.images) images.push_back(&e);
    for (const auto& e : m_d.images) images.push_back(&e);
    std::vector<std::string> names;
    std::vector<std::pair<const char*, H>> entries;
    for (size_t i = 0; i < images.size(); ++i) names.push_back("IMAGE" + std::to_string(i + 1));
    // A separate loop, because the entries keep pointers into the names: names must have reached
    // its full size first, or its growth would move the strings and leave the pointers dangling.
    for (size_t i = 0; i < images.size(); ++i) entries.push_back({names[i].c_str(), m_imageDefs[i]});
    Dictionary(m_imageDict, m_rootDict, entries);
    for (size_t i = 0; i < images.size(); ++i) {
      const Image& e = *images[i];
      m_w.Raw(0, "IMAGEDEF");
      m_w.Handle(5, m_imageDefs[i]);
      m_w.Raw(102, "{ACAD_REACTORS");
      m_w.Handle(330, m_imageDict);
      m_w.Raw(102, "}");
      m_w.Handle(330, m_imageDict);
      m_w.Raw(100, "AcDbRasterImageDef");
      m_w.Int(90, 0);
      m_w.Text(1, e.path.view());
      m_w.Real(10, e.pixelWidth);
      m_w.Real(20, e.pixelHeight);
      m_w.Real(11, 1.0);
      m_w.Real(21, 1.0);
      m_w.Int(280, 1);
      m_w.Int(281, 0);
    }
  }

  void Objects() {
    m_w.Raw(0, "SECTION");
    m_w.Raw(2, "OBJECTS");
    std::vector<std::pair<const char*, H>> root = {{"ACAD_GROUP", m_groupDict}};
    if (R2000()) root.push_back({"ACAD_LAYOUT", m_layoutDict});
    // Listed only when there are pictures; ImageDefs below depends on the same test, so the entry
    // and its dictionary appear together.
    if (m_imageDict) root.push_back({"ACAD_IMAGE_DICT", m_imageDict});
    Dictionary(m_rootDict, 0, root);
    Dictionary(m_groupDict, m_rootDict, {});
    if (R2000()) {
      // The handles were given out by Allocate and are already named in the block records.
      Dictionary(m_layoutDict, m_rootDict, {{"Model", m_modelLayout}, {"Layout1", m_paperLayout}});
      Layout(m_modelLayout, "Model", 0, m_modelRecord);
      Layout(m_paperLayout, "Layout1", 1, m_paperRecord);
    }
    if (m_imageDict) ImageDefs();
    m_w.Raw(0, "ENDSEC");
  }

  const Drawing& m_d;
  Version m_v;
  PairWriter m_w;
  H m_handle = 1;
  H m_vportTable = 0, m_ltypeTable = 0, m_layerTable = 0, m_styleTable = 0, m_viewTable = 0, m_ucsTable = 0,
    m_appidTable = 0, m_dimstyleTable = 0, m_blockTable = 0, m_modelRecord = 0, m_paperRecord = 0, m_rootDict = 0,
    m_groupDict = 0, m_layoutDict = 0, m_modelLayout = 0, m_paperLayout = 0;
  std::vector<H> m_blockRecords;
  std::vector<H> m_imageDefs;
  H m_imageDict = 0;
  size_t m_nextImage = 0;
  // Borrowed, valid only during the WriteEntities call that set it.
  const Placement* m_pl = nullptr;
  // The last layer name and its encoded bytes, kept by EntityStart; the two must change together.
  std::string m_layerName, m_layerBytes;
  H m_owner = 0;
};

}  // namespace

std::string WriteToString(const Drawing& d) {
  std::string out;
  // This sink cannot fail, so the result of Run is not looked at. Run's final Flush ensures that
  // out is complete before it is returned.
  FileWriter(d, [&](std::string_view bytes) {
    out += bytes;
    return true;
  }).Run();
  return out;
}

bool WriteFile(const Drawing& d, const CString& path, CString* error) {
  return WriteFileReplacing(
      path,
      [&](int fd) {
        // A failed WriteAll makes Run return false, which passes the failure on to
        // WriteFileReplacing.
        return FileWriter(d, [fd](std::string_view bytes) { return WriteAll(fd, bytes); }).Run();
      },
      error);
}

}  // namespace dxf
