/*
 * Describes how lines look and keeps a table of such descriptions. A CLineType2 is built from
 * values, profile text or an archive, and makes its pens on demand from its colours, widths and
 * segments. CLTypeArray owns its entries through raw pointers, where null marks a hole. Profile
 * text is resolved by parsing it into a temporary line type, searching the table for one that
 * looks the same and adding it only when there is none.
 */
#include "interfaces/vuxsub2/base/linetype.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>

#include "interfaces/win/archive.h"
#include "interfaces/win/dc.h"
#include "interfaces/win/numtext.h"

IMPLEMENT_SERIAL(CLineType2, CObject, 1)
IMPLEMENT_SERIAL(CLTypeArray, CObject, 1)

// ---------------------------------------------------------------------------
// CLineType: name form of the list files and DXF colours

void CLineType::NameCnv(CString& name, int dir) {
  const std::string& s = name.str();
  std::string out;
  out.reserve(s.size() + 8);
  if (dir == 0) {
    // Profile text is split at white space, so an empty name would leave no token to read; it
    // travels as %00, which decoding drops.
    if (s.empty()) { name = "%00"; return; }
    for (char c : s) {
      // The escape sign is escaped too, so a name that looks like a code survives: a%20 is written
      // as a%2520 and comes back as a%20.
      if (c == '%') out += "%25";
      else if (c == ' ') out += "%20";
      else if (c == '\t') out += "%09";
      else out += c;
    }
  } else {
    for (size_t i = 0; i < s.size(); ++i) {
      // A per cent sign with fewer than two characters after it, or with an unknown code, is
      // copied as it stands, so 50% stays 50%.
      if (s[i] == '%' && i + 2 < s.size()) {
        const std::string code = s.substr(i + 1, 2);
        if (code == "25") { out += '%'; i += 2; continue; }
        if (code == "20") { out += ' '; i += 2; continue; }
        if (code == "09") { out += '\t'; i += 2; continue; }
        if (code == "00") { i += 2; continue; }
      }
      out += s[i];
    }
  }
  name = CString(std::move(out));
}

namespace {

// The DXF colour palette (numbers 0..255): the seven named colours, two
// greys, 24 hues x 10 shades and six greys.
const std::array<COLORREF, 256>& DxfPalette() {
  static const std::array<COLORREF, 256> pal = [] {
    std::array<COLORREF, 256> p{};
    p[0] = RGB(0, 0, 0);
    p[1] = RGB(255, 0, 0);
    p[2] = RGB(255, 255, 0);
    p[3] = RGB(0, 255, 0);
    p[4] = RGB(0, 255, 255);
    p[5] = RGB(0, 0, 255);
    p[6] = RGB(255, 0, 255);
    p[7] = RGB(255, 255, 255);
    p[8] = RGB(128, 128, 128);
    p[9] = RGB(192, 192, 192);
    static const double value[5] = {1.0, 0.65, 0.5, 0.3, 0.15};
    for (int i = 10; i < 250; ++i) {
      // Number 35 has hue 30 and shade 5, which gives v 0.5 and sat 0.5; then c is 0.25, x is
      // 0.125 and m is 0.25, so the colour is RGB(128, 96, 64).
      const double hue = ((i / 10) - 1) * 15.0;  // degrees
      const int shade = i % 10;
      const double v = value[shade / 2];
      const double sat = (shade % 2) ? 0.5 : 1.0;
      // HSV -> RGB
      const double c = v * sat;
      const double hp = hue / 60.0;
      const double x = c * (1.0 - std::fabs(std::fmod(hp, 2.0) - 1.0));
      double r = 0, g = 0, b = 0;
      if (hp < 1) { r = c; g = x; }
      else if (hp < 2) { r = x; g = c; }
      else if (hp < 3) { g = c; b = x; }
      else if (hp < 4) { g = x; b = c; }
      else if (hp < 5) { r = x; b = c; }
      else { r = c; b = x; }
      const double m = v - c;
      p[size_t(i)] = RGB(int(std::lround((r + m) * 255)), int(std::lround((g + m) * 255)), int(std::lround((b + m) * 255)));
    }
    static const int grey[6] = {51, 91, 132, 173, 214, 255};
    for (int i = 0; i < 6; ++i) p[size_t(250 + i)] = RGB(grey[i], grey[i], grey[i]);
    return p;
  }();
  return pal;
}

}  // namespace

// Picks the palette entry with the smallest squared RGB distance. Black and white both give 7, the
// DXF number drawn as either of them depending on the background.
int CLineType::GetRGBToDxf(COLORREF color) {
  color &= 0xFFFFFF;
  if (color == RGB(0, 0, 0) || color == RGB(255, 255, 255)) return 7;
  const auto& pal = DxfPalette();
  int best = 7;
  long bestD = -1;
  for (int i = 1; i < 256; ++i) {
    const long dr = GetRValue(color) - GetRValue(pal[size_t(i)]);
    const long dg = GetGValue(color) - GetGValue(pal[size_t(i)]);
    const long db = GetBValue(color) - GetBValue(pal[size_t(i)]);
    const long d = dr * dr + dg * dg + db * db;
    // Strictly smaller, so the lowest number wins a tie: pure red stands at both 1 and 10 and
    // gives 1.
    if (bestD < 0 || d < bestD) { bestD = d; best = i; }
  }
  return best;
}

COLORREF CLineType::GetDxfToRGB(int index) {
  if (index <= 0 || index >= 256) index = 7;
  return DxfPalette()[size_t(index)];
}

// ---------------------------------------------------------------------------
// CLineType2

namespace {
const double kLogWidth[CLineType2::NUM_WIDTH_CLASSES] = {0.13, 0.25, 0.35, 0.5, 0.7, 1.0};
}

double CLineType2::GetLogWidth(int widthClass) {
  return kLogWidth[std::clamp(widthClass, 0, NUM_WIDTH_CLASSES - 1)];
}

// Returns the nearest class counted from 1, while GetLogWidth counts from 0: 0.4 mm is nearest to
// 0.35 at index 2 and gives 3, so subtract 1 before going back.
int CLineType2::WidthClassOfMM(double mm) {
  int best = 0;
  for (int i = 1; i < NUM_WIDTH_CLASSES; ++i)
    if (std::fabs(kLogWidth[i] - mm) < std::fabs(kLogWidth[best] - mm)) best = i;
  return best + 1;
}

// COLORREF holds red in the low byte, so these cases turn black into white, blue into cyan and
// dark green into bright green.
COLORREF CLineType2::DeriveDarkColor(COLORREF light) {
  switch (light) {
    case 0x000000: return 0xFFFFFF;
    case 0xFF0000: return 0xFFFF00;
    case 0x008000: return 0x00FF00;
    default: return light;
  }
}

CLineType2::CLineType2() = default;

CLineType2::CLineType2(const CString& name, int kind, int width, double lineWidth, COLORREF light, COLORREF dark,
                       int segCount, const double* segments, int /*reserved*/)
    : m_strName(name), m_nKind(kind), m_nWidth(width), m_crLight(light), m_crDark(dark), m_dLineWidth(lineWidth) {
  m_nSegCount = segCount;
  const int n = std::clamp(segCount, 0, MAX_SEGMENTS);
  for (int i = 0; i < n && segments; ++i) m_dSeg[i] = segments[i];
}

// The millimetre width follows from the pen width, read as a class counted from 1: width 3 gives
// 0.35 mm, and 0 or less gives 0.13 mm.
CLineType2::CLineType2(const CString& name, int kind, int width, COLORREF light, COLORREF dark, int /*reserved*/)
    : m_strName(name), m_nKind(kind), m_nWidth(width), m_crLight(light), m_crDark(dark),
      m_dLineWidth(GetLogWidth(std::max(width, 1) - 1)) {  // any int: no overflow below the first class
  SetDefaultSegment(kind);
}

CLineType2::CLineType2(const CString& profile) {
  if (!ParseProfileString(profile)) SetDefaultSegment(0);
}

CLineType2::CLineType2(const CLineType2& o)
    : CObject(o), CLineType(o), m_strName(o.m_strName), m_nKind(o.m_nKind), m_nWidth(o.m_nWidth),
      m_crLight(o.m_crLight), m_crDark(o.m_crDark), m_dLineWidth(o.m_dLineWidth), m_nSegCount(o.m_nSegCount),
      m_nID(o.m_nID), m_bUsed(o.m_bUsed), m_nDXFColorKind(o.m_nDXFColorKind) {
  std::copy(std::begin(o.m_dSeg), std::end(o.m_dSeg), m_dSeg);
  std::copy(std::begin(o.m_dCache), std::end(o.m_dCache), m_dCache);
  m_nCachePhase = o.m_nCachePhase;
}

CLineType2& CLineType2::operator=(const CLineType2& o) {
  if (this == &o) return *this;
  m_strName = o.m_strName;
  m_nKind = o.m_nKind;
  m_nWidth = o.m_nWidth;
  m_crLight = o.m_crLight;
  m_crDark = o.m_crDark;
  m_dLineWidth = o.m_dLineWidth;
  m_nSegCount = o.m_nSegCount;
  std::copy(std::begin(o.m_dSeg), std::end(o.m_dSeg), m_dSeg);
  std::copy(std::begin(o.m_dCache), std::end(o.m_dCache), m_dCache);
  m_nCachePhase = o.m_nCachePhase;
  m_nID = o.m_nID;
  m_bUsed = o.m_bUsed;
  m_nDXFColorKind = o.m_nDXFColorKind;
  InvalidatePens();
  return *this;
}

CLineType2::~CLineType2() = default;

void CLineType2::SetSegments(int count, const double* segments) {
  m_nSegCount = std::clamp(count, 0, MAX_SEGMENTS);
  // Unused slots are zeroed because operator== and SerchIndex compare the whole array, not just
  // the first m_nSegCount values.
  for (int i = 0; i < MAX_SEGMENTS; ++i) m_dSeg[i] = (segments && i < m_nSegCount) ? segments[i] : 0.0;
  InvalidatePens();
}

// Lengths are millimetres, dash and gap in turn, so the chain of kind 3 repeats every 8.5 mm.
// Kinds outside 1 to 4 get no segments.
void CLineType2::SetDefaultSegment(int kind) {
  static const double dashed[] = {3.0, 1.0};
  static const double dotted[] = {0.5, 1.0};
  static const double chain1[] = {6.0, 1.0, 0.5, 1.0};
  static const double chain2[] = {6.0, 1.0, 0.5, 1.0, 0.5, 1.0};
  switch (kind) {
    case 1: SetSegments(2, dashed); break;
    case 2: SetSegments(2, dotted); break;
    case 3: SetSegments(4, chain1); break;
    case 4: SetSegments(6, chain2); break;
    default: SetSegments(0, nullptr); break;
  }
}

void CLineType2::ResetCache() {
  for (double& d : m_dCache) d = -1.0;
  m_nCachePhase = 0;
}

int CLineType2::GetPenStyle() const {
  switch (m_nKind) {
    case 0: return PS_SOLID;
    case 1: return PS_DASH;
    case 2: return PS_DOT;
    case 3: return PS_DASHDOT;
    case 4: return PS_DASHDOTDOT;
    default: return m_nSegCount > 0 ? PS_DASH : PS_SOLID;
  }
}

// Also returns to set 0, so after a change GetPen makes a pen of that set until CreatePenDirect(1)
// is called again.
void CLineType2::InvalidatePens() {
  m_pen.reset();
  m_penRev.reset();
  m_nPenSet = 0;
}

// Replaces the pen at once, so a pointer got from GetPen earlier is no longer valid.
void CLineType2::CreatePenDirect(int set) {
  if (set == 1) {
    const double units = m_dLineWidth * 10.0;  // 0.1 mm units of the print mapping
    // A width of 0.25 mm is 2.5 units: the pen is created with the rounded 3 and receives the
    // exact 2.5 through SetLogicalMeasures. Clamping comes before rounding so that the conversion
    // to int cannot overflow.
    const double exact = std::isfinite(units) ? std::clamp(units, 0.0, 1000.0) : 0.0;
    m_pen = std::make_unique<CPen>(GetPenStyle(), int(std::lround(exact)), m_crLight);
    // On paper the width and the dashes are the line type's own millimetres.
    std::vector<double> pattern;
    const int dashes = GetPenStyle() == PS_SOLID ? 0 : std::clamp(m_nSegCount, 0, MAX_SEGMENTS);
    for (int i = 0; i < dashes; ++i)
      pattern.push_back(std::isfinite(m_dSeg[i]) ? std::clamp(m_dSeg[i] * 10.0, 0.0, 1.0e6) : 0.0);
    m_pen->SetLogicalMeasures(exact, std::move(pattern));
    m_nPenSet = 1;
  } else {
    m_pen = std::make_unique<CPen>(GetPenStyle(), std::clamp(m_nWidth, 0, 16), m_crLight);
    m_nPenSet = 0;
  }
}

// The line type keeps ownership; the pointer lasts until the pens are invalidated or made anew.
CPen* CLineType2::GetPen() {
  if (!m_pen) CreatePenDirect(m_nPenSet);
  return m_pen.get();
}

CPen* CLineType2::GetRevPen() {
  if (!m_penRev) m_penRev = std::make_unique<CPen>(GetPenStyle(), std::clamp(m_nWidth, 0, 16), m_crDark);
  return m_penRev.get();
}

// Writes 15 fields in the order ParseProfileString expects. All eight segments are written
// whatever the count is, so the name always stands in the last field.
CString CLineType2::MakeProfileString() const {
  std::string s;
  s += numtext::ToText((long long)m_crLight) + ' ';
  s += numtext::ToText((long long)m_crDark) + ' ';
  s += numtext::ToText((long long)m_nWidth) + ' ';
  s += numtext::ToText(m_dLineWidth) + ' ';
  s += numtext::ToText((long long)m_nKind) + ' ';
  s += numtext::ToText((long long)m_nSegCount);
  for (double d : m_dSeg) s += ' ' + numtext::ToText(d);
  s += ' ';
  s += NameCnv(m_strName, 0).str();
  return CString(std::move(s));
}

// Everything is parsed and checked in locals before the first member is assigned, so a false
// result leaves the line type as it was. The ID and used flag are not part of the text and keep
// their values.
bool CLineType2::ParseProfileString(const CString& text) {
  std::istringstream in(text.str());
  std::string tok[15];
  for (auto& t : tok)
    if (!(in >> t)) return false;
  long long light = 0, dark = 0, width = 0, kind = 0, count = 0;
  double lw = 0.0, seg[MAX_SEGMENTS] = {};
  if (!numtext::Parse(tok[0], light) || !numtext::Parse(tok[1], dark) || !numtext::Parse(tok[2], width) ||
      !numtext::Parse(tok[3], lw) || !numtext::Parse(tok[4], kind) || !numtext::Parse(tok[5], count))
    return false;
  for (int i = 0; i < MAX_SEGMENTS; ++i)
    if (!numtext::Parse(tok[6 + i], seg[i])) return false;
  if (light < 0 || light > 0xFFFFFFFFLL || dark < 0 || dark > 0xFFFFFFFFLL) return false;
  m_crLight = COLORREF(light);
  m_crDark = COLORREF(dark);
  m_nWidth = int(std::clamp(width, -1000000LL, 1000000LL));
  m_dLineWidth = lw;
  m_nKind = int(std::clamp(kind, -1000000LL, 1000000LL));
  m_nSegCount = int(std::clamp(count, 0LL, (long long)MAX_SEGMENTS));
  std::copy(seg, seg + MAX_SEGMENTS, m_dSeg);
  m_strName = NameCnv(CString(tok[14]), 1);
  InvalidatePens();
  return true;
}

bool CLineType2::operator==(const CLineType2& o) const {
  return m_strName == o.m_strName && m_nKind == o.m_nKind && m_nWidth == o.m_nWidth && m_crLight == o.m_crLight &&
         m_crDark == o.m_crDark && m_dLineWidth == o.m_dLineWidth && m_nSegCount == o.m_nSegCount &&
         std::equal(std::begin(m_dSeg), std::end(m_dSeg), std::begin(o.m_dSeg));
}

// The archive version decides the fields: millimetre width, count and segments exist from 113 on,
// the dark colour from 300 on. Both directions must test the same limits in the same order, or
// later fields are read from the wrong place.
void CLineType2::Serialize(CArchive& ar) {
  const int ver = ar.GetVersion();
  if (ar.IsStoring()) {
    ar << m_strName << int32_t(m_nKind) << int32_t(ver < 300 ? m_nWidth / 3 : m_nWidth) << uint32_t(m_crLight);
    if (ver >= 300) ar << uint32_t(m_crDark);
    if (ver >= 113) {
      ar << m_dLineWidth << int32_t(m_nSegCount);
      for (double d : m_dSeg) ar << d;
    }
    return;
  }
  CString name;
  int32_t kind = 0, width = 0;
  uint32_t light = 0, dark = 0;
  ar >> name >> kind >> width >> light;
  if (ver >= 300) ar >> dark;
  else dark = DeriveDarkColor(light);
  if (ver >= 113) {
    double lw = 0.0, seg[MAX_SEGMENTS] = {};
    int32_t count = 0;
    ar >> lw >> count;
    for (double& d : seg) ar >> d;
    *this = CLineType2(name, kind, width, lw, light, dark, count, seg, 0);
  } else {
    *this = CLineType2(name, kind, width, light, dark, 0);
    SetDefaultSegment(kind);
  }
}

// ---------------------------------------------------------------------------
// CLTypeArray

CLTypeArray::~CLTypeArray() { InitLType(); }

CLineType2* CLTypeArray::GetLtype(int i) const {
  return (i >= 0 && i < GetSize()) ? m_items[size_t(i)] : nullptr;
}

// The table takes ownership and later deletes the entry, which must therefore come from new. The
// ID is not set here.
int CLTypeArray::Add(CLineType2* lt) {
  m_items.push_back(lt);
  return GetSize() - 1;
}

// Growing fills the gap with null holes. The old entry is deleted unless it is the very one being
// stored, which would otherwise dangle.
void CLTypeArray::SetAtGrow(int i, CLineType2* lt) {
  if (i < 0) return;
  if (i >= GetSize()) m_items.resize(size_t(i) + 1, nullptr);
  if (m_items[size_t(i)] != lt) delete m_items[size_t(i)];
  m_items[size_t(i)] = lt;
}

void CLTypeArray::SetSize(int n) {
  n = std::max(n, 0);
  for (int i = n; i < GetSize(); ++i) delete m_items[size_t(i)];
  m_items.resize(size_t(n), nullptr);
}

void CLTypeArray::InitLType() {
  for (CLineType2* p : m_items) delete p;
  m_items.clear();
  m_nCurrent = -1;
}

CLTypeArray* CLTypeArray::Copy() const {
  auto* t = new CLTypeArray;
  t->CopyFrom(*this);
  return t;
}

void CLTypeArray::CopyFrom(const CLTypeArray& o) {
  if (&o == this) return;
  // The clones are complete before InitLType deletes the present entries; m_nCurrent is copied
  // last because InitLType resets it to -1.
  std::vector<CLineType2*> items;
  items.reserve(o.m_items.size());
  for (const CLineType2* p : o.m_items) items.push_back(p ? new CLineType2(*p) : nullptr);
  InitLType();
  m_items = std::move(items);
  m_nCurrent = o.m_nCurrent;
}

void CLTypeArray::SetSequentialID() {
  for (int i = 0; i < GetSize(); ++i)
    if (m_items[size_t(i)]) m_items[size_t(i)]->SetID(i);
}

void CLTypeArray::ClearUsed() {
  for (CLineType2* p : m_items)
    if (p) p->SetUsed(0);
}

namespace {
// Segments of a dash pattern: dash, gap, dash, gap … (at most four pairs).
int PatternSegments(int pairs, const double* dashes, const double* gaps, double* seg) {
  const int n = std::clamp(pairs, 0, CLineType2::MAX_SEGMENTS / 2);
  for (int i = 0; i < n; ++i) {
    seg[2 * i] = dashes ? dashes[i] : 0.0;
    seg[2 * i + 1] = gaps ? gaps[i] : 0.0;
  }
  return 2 * n;
}
}  // namespace

// Adds without looking for an equal entry, so ask find_same_linetype first where duplicates are
// unwanted. A width that is not finite or not above 0 becomes 0.13 mm.
int CLTypeArray::RegistLineType(const CString& name, COLORREF color, double widthMM, int pairs, const double* dashes,
                                const double* gaps) {
  double seg[CLineType2::MAX_SEGMENTS] = {};
  const int count = PatternSegments(pairs, dashes, gaps, seg);
  const int kind = count > 0 ? 5 : 0;
  const double w = std::isfinite(widthMM) && widthMM > 0.0 ? widthMM : CLineType2::GetLogWidth(0);
  auto* lt = new CLineType2(name, kind, CLineType2::WidthClassOfMM(w), w, color, CLineType2::DeriveDarkColor(color),
                            count, seg, 0);
  return Add(lt);
}

// An empty name matches any name. Width and segments may differ by 1e-6, so small rounding
// differences do not prevent a match.
int CLTypeArray::find_same_linetype(const CString& name, COLORREF color, double widthMM, int pairs,
                                    const double* dashes, const double* gaps) const {
  double seg[CLineType2::MAX_SEGMENTS] = {};
  const int count = PatternSegments(pairs, dashes, gaps, seg);
  for (int i = 0; i < GetSize(); ++i) {
    const CLineType2* p = m_items[size_t(i)];
    if (!p) continue;
    if (!name.IsEmpty() && p->GetName() != name) continue;
    if (p->GetColor() != color || std::fabs(p->GetLineWidth() - widthMM) > 1e-6) continue;
    const int pc = std::clamp(p->GetSegCount(), 0, CLineType2::MAX_SEGMENTS);
    // Without segments only kind 0 will do. With segments the kind is not compared, so one pair of
    // 3 and 1 also finds a dashed entry of kind 1.
    if (count == 0) {
      if (p->GetKind() != 0) continue;
    } else {
      if (pc != count) continue;
      bool same = true;
      for (int k = 0; k < count && same; ++k) same = std::fabs(p->GetSegment(k) - seg[k]) <= 1e-6;
      if (!same) continue;
    }
    return i;
  }
  return -1;
}

int CLTypeArray::find_samecolor_linetype(COLORREF color, int kind) const {
  for (int i = 0; i < GetSize(); ++i) {
    const CLineType2* p = m_items[size_t(i)];
    if (p && p->GetColor() == color && (kind < 0 || p->GetKind() == kind)) return i;
  }
  return -1;
}

// Kind, segment count and all segment values must agree exactly; the three flags add the name,
// both colours and both widths to the test. The first match wins.
int CLTypeArray::SerchIndex(const CLineType2* lt, int bName, int bColor, int bWidth) const {
  if (!lt) return -1;
  for (int i = 0; i < GetSize(); ++i) {
    const CLineType2* p = m_items[size_t(i)];
    if (!p || p->GetKind() != lt->GetKind() || p->GetSegCount() != lt->GetSegCount()) continue;
    if (!std::equal(p->GetSegments(), p->GetSegments() + CLineType2::MAX_SEGMENTS, lt->GetSegments())) continue;
    if (bName && p->GetName() != lt->GetName()) continue;
    if (bColor && (p->GetColor() != lt->GetColor() || p->GetColor2() != lt->GetColor2())) continue;
    if (bWidth && (p->GetWidth() != lt->GetWidth() || p->GetLineWidth() != lt->GetLineWidth())) continue;
    return i;
  }
  return -1;
}

// Empty text gives keep back, and kLayerLineTypeName gives -1, both without touching the table.
// Text that cannot be parsed goes on as the fallback line type made by the constructor, so it too
// gets an index.
int CLTypeArray::ResolveProfileString(CString& text, int keep, bool rewrite) {
  if (text.IsEmpty()) return keep;
  if (text == CString(kLayerLineTypeName)) return -1;
  auto lt = std::make_unique<CLineType2>(text);
  // The name is left out of the search, so a line type that looks the same under another name is
  // reused, and with rewrite the text then takes the name of the entry.
  int index = SerchIndex(lt.get(), 0, 1, 1);
  if (index < 0) {
    lt->SetID(GetSize());
    index = Add(lt.release());
  }
  if (rewrite)
    if (const CLineType2* entry = GetLtype(index)) text = entry->MakeProfileString();
  return index;
}

// Looks up like ResolveProfileString but never adds, so -1 can mean either kLayerLineTypeName or
// no match.
int CLTypeArray::FindProfileString(const CString& text, int keep) const {
  if (text.IsEmpty()) return keep;
  if (text == CString(kLayerLineTypeName)) return -1;
  const CLineType2 wanted(text);
  return SerchIndex(&wanted, 0, 1, 1);
}

void CLTypeArray::Serialize(CArchive& ar) {
  const int ver = ar.GetVersion();
  if (ar.IsStoring()) {
    ar << int32_t(GetSize());
    for (CLineType2* p : m_items) {
      // A hole in the table is written as the default entry, so that the
      // count and the entries always agree.
      CLineType2 blank;
      (p ? p : &blank)->Serialize(ar);
    }
    return;
  }
  int32_t count = 0;
  ar >> count;
  if (count <= 0) return;
  // name (1) + kind, width, colour (12) [+ dark (4)] [+ 8 + 4 + 64]
  size_t minBytes = 13;
  // One record takes at least 13 bytes below version 113, 89 from 113 and 93 from 300. The count
  // is checked against this before memory is reserved for it.
  if (ver >= 300) minBytes += 4;
  if (ver >= 113) minBytes += 76;
  ar.CheckCount(uint64_t(count), minBytes);
  // Holds the entries until all are read: if one read throws, they are freed and the table stays
  // as it was.
  std::vector<std::unique_ptr<CLineType2>> read;
  read.reserve(size_t(count));
  for (int i = 0; i < count; ++i) {
    auto lt = std::make_unique<CLineType2>();
    lt->Serialize(ar);
    read.push_back(std::move(lt));
  }
  InitLType();
  for (auto& p : read) m_items.push_back(p.release());
}

// Appends nine line types to what the table already holds, so a second call would double them. Pen
// widths 3, 2 and 1 become 0.35, 0.25 and 0.13 mm, and the segments follow from the kind.
void CLTypeArray::SetBuiltIn() {
  struct Row {
    const char* name;
    int kind, width;
    COLORREF light, dark;
  };
  static const Row rows[9] = {
      {"直線", 0, 3, 0x000000, 0xFFFFFF}, {"直線", 0, 2, 0x008000, 0x00FF00}, {"直線", 0, 1, 0xFF0000, 0xFFFF00},
      {"直線", 0, 1, 0xFF00FF, 0xFF00FF}, {"点線", 2, 1, 0xFF0000, 0xFFFF00}, {"破線", 1, 1, 0xFF0000, 0xFFFF00},
      {"1点鎖線", 3, 1, 0xFF0000, 0xFFFF00}, {"2点鎖線", 4, 1, 0xFF0000, 0xFFFF00}, {"直線", 0, 1, 0x000000, 0xFFFFFF},
  };
  for (const Row& r : rows) Add(new CLineType2(CString(r.name), r.kind, r.width, r.light, r.dark, 0));
}
