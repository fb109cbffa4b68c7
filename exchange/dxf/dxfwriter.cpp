#include "exchange/dxf/dxfwriter.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "interfaces/win/cp932.h"
#include "interfaces/win/file_replace.h"
#include "interfaces/win/numtext.h"

namespace dxf {

const char* VersionCode(Version v) {
  switch (v) {
    case Version::kAC1012:
      return "AC1012";
  }
  return "AC1012";
}

namespace {

// Length of the UTF-8 sequence starting with byte c (1 for a stray byte).
size_t SequenceLength(unsigned char c) {
  if (c >= 0xF0 && c < 0xF8) return 4;
  if (c >= 0xE0) return c < 0xF0 ? 3 : 1;
  if (c >= 0xC0) return 2;
  return 1;
}

unsigned CodePoint(std::string_view s) {
  auto b = [&](size_t i) { return unsigned(static_cast<unsigned char>(s[i])); };
  switch (s.size()) {
    case 2:
      return ((b(0) & 0x1Fu) << 6) | (b(1) & 0x3Fu);
    case 3:
      return ((b(0) & 0x0Fu) << 12) | ((b(1) & 0x3Fu) << 6) | (b(2) & 0x3Fu);
    case 4:
      return ((b(0) & 0x07u) << 18) | ((b(1) & 0x3Fu) << 12) | ((b(2) & 0x3Fu) << 6) | (b(3) & 0x3Fu);
    default:
      return b(0);
  }
}

}  // namespace

std::string EncodeText(std::string_view utf8, Version) {
  std::string out;
  if (cp932::Encode(utf8, out)) return out;
  // Character by character: those without a CP932 form as DXF's escape.
  out.clear();
  for (size_t i = 0; i < utf8.size();) {
    size_t n = std::min(SequenceLength(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
    std::string_view ch = utf8.substr(i, n);
    std::string bytes;
    if (cp932::Encode(ch, bytes)) {
      out += bytes;
    } else {
      char buf[16];
      std::snprintf(buf, sizeof buf, "\\U+%04X", CodePoint(ch));
      out += buf;
    }
    i += n;
  }
  return out;
}

void PairWriter::Code(int code) {
  char buf[16];
  int n = std::snprintf(buf, sizeof buf, "%3d\r\n", code);
  m_buf.append(buf, size_t(n));
}

void PairWriter::Raw(int code, std::string_view ascii) {
  Code(code);
  m_buf += ascii;
  m_buf += "\r\n";
}

void PairWriter::Text(int code, std::string_view utf8) { Raw(code, EncodeText(utf8, m_version)); }

void PairWriter::Int(int code, long long value) { Raw(code, numtext::ToText(value)); }

void PairWriter::Real(int code, double value) {
  std::string t = numtext::ToText(value);
  // A whole number still reads as a real with a decimal point.
  if (t.find_first_of(".e") == std::string::npos && t != "inf" && t != "nan") t += ".0";
  Raw(code, t);
}

void PairWriter::Handle(int code, unsigned long long handle) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%llX", handle);
  Raw(code, buf);
}

void PairWriter::Point(int baseCode, double x, double y, double z) {
  Real(baseCode, x);
  Real(baseCode + 10, y);
  Real(baseCode + 20, z);
}

CDPoint Placement::ToDxf(const CDPoint& p) const {
  auto axis = [&](double pv, double p0, double v0) { return ((pv - p0) * scale / 1000.0 + v0) * 1000.0 / unitFactor; };
  return CDPoint(axis(p.x, paperOrigin.x, realOrigin.x), axis(p.y, paperOrigin.y, realOrigin.y));
}

double Placement::LengthToDxf(double paperLength) const { return paperLength * scale / unitFactor; }

int Placement::InsUnits() const { return unitFactor == 1000.0 ? 6 : 4; }

namespace {

class FileWriter {
 public:
  explicit FileWriter(const Drawing& d) : m_d(d), m_w(d.version) {}

  std::string Run() {
    // Handles are given out while the body is written; the header, which
    // names the next free one, is written last and put in front.
    PairWriter body(m_d.version);
    std::swap(body, m_w);
    Tables();
    Entities();
    m_w.Raw(0, "EOF");
    std::swap(body, m_w);
    Header();
    return m_w.Bytes() + body.Bytes();
  }

 private:
  unsigned long long Next() { return m_handle++; }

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
    if (lo.x > hi.x) lo = hi = CDPoint(0, 0);
  }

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
    m_w.Raw(1, VersionCode(m_d.version));
    m_w.Raw(9, "$DWGCODEPAGE");
    m_w.Raw(3, "ANSI_932");
    m_w.Raw(9, "$INSUNITS");
    m_w.Int(70, m_d.placement.InsUnits());
    CDPoint lo, hi;
    Extents(lo, hi);
    PointVar("$EXTMIN", lo, true);
    PointVar("$EXTMAX", hi, true);
    PointVar("$LIMMIN", m_d.sheetMin, false);
    PointVar("$LIMMAX", m_d.sheetMax, false);
    PointVar("$PEXTMIN", m_d.sheetMin, true);
    PointVar("$PEXTMAX", m_d.sheetMax, true);
    m_w.Raw(9, "$HANDSEED");
    m_w.Handle(5, m_handle);
    m_w.Raw(0, "ENDSEC");
  }

  unsigned long long BeginTable(const char* name, size_t count) {
    unsigned long long h = Next();
    m_w.Raw(0, "TABLE");
    m_w.Raw(2, name);
    m_w.Handle(5, h);
    m_w.Raw(100, "AcDbSymbolTable");
    m_w.Int(70, (long long)count);
    return h;
  }

  void Record(const char* type, const char* subclass, unsigned long long owner, std::string_view name) {
    m_w.Raw(0, type);
    m_w.Handle(5, Next());
    m_w.Handle(330, owner);
    m_w.Raw(100, "AcDbSymbolTableRecord");
    m_w.Raw(100, subclass);
    m_w.Text(2, name);
    m_w.Int(70, 0);
  }

  void LinetypeRecord(unsigned long long owner, const Linetype& lt) {
    Record("LTYPE", "AcDbLinetypeTableRecord", owner, lt.name.view());
    m_w.Text(3, lt.description.view());
    m_w.Int(72, 65);
    m_w.Int(73, (long long)lt.dashes.size());
    double total = 0.0;
    for (double d : lt.dashes) total += d < 0 ? -d : d;
    if (lt.patternLength > 0.0) total = lt.patternLength;
    m_w.Real(40, total);
    for (double d : lt.dashes) {
      m_w.Real(49, d);
      m_w.Int(74, 0);
    }
  }

  static bool SameName(const CString& a, std::string_view b) {
    std::string x(a.view()), y(b);
    auto up = [](std::string& s) {
      for (char& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    };
    up(x);
    up(y);
    return x == y;
  }

  void Tables() {
    m_w.Raw(0, "SECTION");
    m_w.Raw(2, "TABLES");

    // Line types: the three every reader expects, then the drawing's own.
    std::vector<Linetype> lts;
    for (const char* fixed : {"BYBLOCK", "BYLAYER", "CONTINUOUS"}) {
      bool given = std::any_of(m_d.linetypes.begin(), m_d.linetypes.end(),
                               [&](const Linetype& lt) { return SameName(lt.name, fixed); });
      if (!given) lts.push_back(Linetype{fixed, SameName(fixed, "CONTINUOUS") ? "Solid line" : "", {}});
    }
    lts.insert(lts.end(), m_d.linetypes.begin(), m_d.linetypes.end());
    unsigned long long t = BeginTable("LTYPE", lts.size());
    for (const auto& lt : lts) LinetypeRecord(t, lt);
    m_w.Raw(0, "ENDTAB");

    std::vector<Layer> layers;
    if (std::none_of(m_d.layers.begin(), m_d.layers.end(), [](const Layer& l) { return SameName(l.name, "0"); }))
      layers.push_back(Layer{"0"});
    layers.insert(layers.end(), m_d.layers.begin(), m_d.layers.end());
    t = BeginTable("LAYER", layers.size());
    for (const auto& l : layers) {
      Record("LAYER", "AcDbLayerTableRecord", t, l.name.view());
      // An off layer keeps its colour with a negative sign.
      int colour = std::clamp(l.colour, 1, 255);
      m_w.Int(62, l.off ? -colour : colour);
      m_w.Text(6, l.linetype.view());
    }
    m_w.Raw(0, "ENDTAB");

    t = BeginTable("STYLE", 1);
    Record("STYLE", "AcDbTextStyleTableRecord", t, "STANDARD");
    m_w.Real(40, 0.0);
    m_w.Real(41, 1.0);
    m_w.Real(50, 0.0);
    m_w.Int(71, 0);
    m_w.Real(42, 0.2);
    m_w.Raw(3, "txt.shx");
    m_w.Raw(4, "extfont.shx");
    m_w.Raw(0, "ENDTAB");

    m_w.Raw(0, "ENDSEC");
  }

  void EntityStart(const char* type, const EntityProps& p, const char* subclass) {
    m_w.Raw(0, type);
    m_w.Handle(5, Next());
    m_w.Raw(100, "AcDbEntity");
    m_w.Text(8, p.layer.view());
    if (!SameName(p.linetype, "BYLAYER")) m_w.Text(6, p.linetype.view());
    if (p.colour != 256) m_w.Int(62, p.colour);
    if (subclass) m_w.Raw(100, subclass);
  }

  void At(int code, const CDPoint& paper) {
    CDPoint p = m_d.placement.ToDxf(paper);
    m_w.Point(code, p.x, p.y);
  }

  void Entities() {
    const Placement& pl = m_d.placement;
    m_w.Raw(0, "SECTION");
    m_w.Raw(2, "ENTITIES");
    for (const auto& e : m_d.lines) {
      EntityStart("LINE", e.props, "AcDbLine");
      At(10, e.a);
      At(11, e.b);
    }
    for (const auto& e : m_d.polylines) {
      EntityStart("POLYLINE", e.props, "AcDb2dPolyline");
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
    for (const auto& e : m_d.circles) {
      EntityStart("CIRCLE", e.props, "AcDbCircle");
      At(10, e.centre);
      m_w.Real(40, pl.LengthToDxf(e.radius));
    }
    for (const auto& e : m_d.arcs) {
      EntityStart("ARC", e.props, "AcDbCircle");
      At(10, e.centre);
      m_w.Real(40, pl.LengthToDxf(e.radius));
      m_w.Raw(100, "AcDbArc");
      m_w.Real(50, e.startDeg);
      m_w.Real(51, e.endDeg);
    }
    for (const auto& e : m_d.texts) {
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
      m_w.Raw(100, "AcDbText");
      if (aligned) m_w.Int(73, e.valign);
    }
    m_w.Raw(0, "ENDSEC");
  }

  const Drawing& m_d;
  PairWriter m_w;
  unsigned long long m_handle = 1;
};

}  // namespace

std::string WriteToString(const Drawing& d) { return FileWriter(d).Run(); }

bool WriteFile(const Drawing& d, const CString& path, CString* error) {
  return WriteFileReplacing(path, WriteToString(d), error);
}

}  // namespace dxf
