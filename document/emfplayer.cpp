/*
 * Draws the records of an enhanced metafile into a rectangle of a device context. PlayEnhMetafile
 * walks the records in order, hands the first to Header, which fixes the scale from picture to
 * target, and the later ones to Play, which changes the player's state or draws at once. Points
 * pass through Map, which applies the mapping mode and then the target scale, so Header has to
 * succeed before anything is drawn. Pens, brushes and fonts share one numbering of handles; they
 * are kept as plain descriptions and become real drawing objects only while a record draws.
 */
#include "document/emfplayer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "interfaces/win/cp932.h"
#include "interfaces/win/dc.h"

namespace {

enum : uint32_t {
  EMR_HEADER = 1,
  EMR_POLYBEZIER = 2,
  EMR_POLYGON = 3,
  EMR_POLYLINE = 4,
  EMR_POLYBEZIERTO = 5,
  EMR_POLYLINETO = 6,
  EMR_POLYPOLYLINE = 7,
  EMR_POLYPOLYGON = 8,
  EMR_SETWINDOWEXTEX = 9,
  EMR_SETWINDOWORGEX = 10,
  EMR_SETVIEWPORTEXTEX = 11,
  EMR_SETVIEWPORTORGEX = 12,
  EMR_EOF = 14,
  EMR_SETMAPMODE = 17,
  EMR_SETTEXTALIGN = 22,
  EMR_SETTEXTCOLOR = 24,
  EMR_MOVETOEX = 27,
  EMR_SAVEDC = 33,
  EMR_RESTOREDC = 34,
  EMR_SELECTOBJECT = 37,
  EMR_CREATEPEN = 38,
  EMR_CREATEBRUSHINDIRECT = 39,
  EMR_DELETEOBJECT = 40,
  EMR_ELLIPSE = 42,
  EMR_RECTANGLE = 43,
  EMR_LINETO = 54,
  EMR_EXTCREATEFONTINDIRECTW = 82,
  EMR_EXTTEXTOUTW = 84,
  EMR_POLYBEZIER16 = 85,
  EMR_POLYGON16 = 86,
  EMR_POLYLINE16 = 87,
  EMR_POLYBEZIERTO16 = 88,
  EMR_POLYLINETO16 = 89,
  EMR_POLYPOLYLINE16 = 90,
  EMR_POLYPOLYGON16 = 91,
  EMR_EXTCREATEPEN = 95,
};
// The signature's four bytes read as one little-endian number.
constexpr uint32_t kEmfSignature = 0x464D4520;  // " EMF"
constexpr int MM_TEXT = 1, MM_LOMETRIC = 2, MM_HIMETRIC = 3, MM_LOENGLISH = 4, MM_HIENGLISH = 5, MM_TWIPS = 6,
              MM_ISOTROPIC = 7, MM_ANISOTROPIC = 8;
// Millimetres of one logical unit in the fixed mapping modes (y upward).
double FixedUnitMm(int mode) {
  // The English modes are hundredths and thousandths of an inch (0.01 x 25.4 = 0.254), a twip is
  // 1/1440 inch. Zero tells UnitX and UnitY that the mode has no fixed unit.
  switch (mode) {
    case MM_LOMETRIC: return 0.1;
    case MM_HIMETRIC: return 0.01;
    case MM_LOENGLISH: return 0.254;
    case MM_HIENGLISH: return 0.0254;
    case MM_TWIPS: return 25.4 / 1440.0;
    default: return 0.0;
  }
}
// Bounds pens, brushes and fonts together, so that a metafile cannot grow the tables without end.
constexpr size_t kMaxObjects = 65536;

// One record's bytes; reads past its end give false.
struct Record {
  // Points into the metafile's own bytes, which must outlive the record. Offsets count from the
  // record's start, so its first field after type and size is at 8.
  const char* p;
  size_t size;
  bool I32(size_t off, int32_t& v) const {
    // The offset is compared first because size - off would wrap if it lay past the end.
    if (off > size || size - off < 4) return false;
    std::memcpy(&v, p + off, 4);
    return true;
  }
  bool U32(size_t off, uint32_t& v) const {
    int32_t i = 0;
    if (!I32(off, i)) return false;
    v = uint32_t(i);
    return true;
  }
  bool I16(size_t off, int16_t& v) const {
    if (off > size || size - off < 2) return false;
    std::memcpy(&v, p + off, 2);
    return true;
  }
};

// The player's state: mapping, objects, current pen and brush.
class Player {
 public:
  Player(CDC* dc, const CRect& target) : m_dc(dc), m_target(target) {}

  // Takes the bounds (at 8, in pixels), the frame (at 24, in hundredths of a millimetre), and the
  // reference device's size in pixels (at 72) and millimetres (at 80). From them come the
  // picture's origin and the scale that Map uses. False means that there is no usable picture.
  bool Header(const Record& r) {
    int32_t b[4], f[4], dev[2], mm[2];
    uint32_t signature = 0;
    for (int i = 0; i < 4; ++i)
      if (!r.I32(8 + 4 * size_t(i), b[i]) || !r.I32(24 + 4 * size_t(i), f[i])) return false;
    if (!r.U32(40, signature) || signature != kEmfSignature) return false;
    if (!r.I32(72, dev[0]) || !r.I32(76, dev[1]) || !r.I32(80, mm[0]) || !r.I32(84, mm[1])) return false;
    // The picture's frame in reference-device pixels; the bounds when the
    // frame says nothing.
    double x0 = b[0], y0 = b[1], x1 = b[2] + 1.0, y1 = b[3] + 1.0;
    if (mm[0] > 0 && mm[1] > 0 && dev[0] > 0 && dev[1] > 0 && f[2] > f[0] && f[3] > f[1]) {
      // Pixels per hundredth of a millimetre: a device of 1920 pixels over 480 mm gives 0.04, so a
      // frame from 0 to 10000 (100 mm) is 400 pixels wide.
      const double kx = dev[0] / (mm[0] * 100.0), ky = dev[1] / (mm[1] * 100.0);
      x0 = f[0] * kx, y0 = f[1] * ky, x1 = f[2] * kx, y1 = f[3] * ky;
    }
    // A picture without width or height would make the scale below divide by zero.
    if (!(x1 > x0) || !(y1 > y0)) return false;
    if (mm[0] > 0 && mm[1] > 0 && dev[0] > 0 && dev[1] > 0) {
      // Needed by the fixed mapping modes; without a usable device size the default of 96 pixels
      // an inch stays.
      m_pxPerMm[0] = double(dev[0]) / mm[0];
      m_pxPerMm[1] = double(dev[1]) / mm[1];
    }
    m_x0 = x0, m_y0 = y0;
    // A target 200 pixels wide for a picture of 400 gives 0.5.
    m_sx = m_target.Width() / (x1 - x0);
    m_sy = m_target.Height() / (y1 - y0);
    return true;
  }

  // False makes PlayEnhMetafile stop, with what is already drawn left in place. Records that set
  // the map mode, alignment or text colour, or delete an object, are passed over when too short,
  // since the picture can go on with the state it has.
  bool Play(uint32_t type, const Record& r) {
    switch (type) {
      case EMR_SETMAPMODE: {
        int32_t mode = 0;
        if (r.I32(8, mode)) m_mapMode = mode;
        return true;
      }
      case EMR_SETTEXTALIGN: {
        uint32_t align = 0;
        // With the Windows values 6 and 24 the mask also lets right (2) and bottom (8) through.
        // The bit for drawing at the current position (1) is dropped, because Text takes its point
        // from the record.
        if (r.U32(8, align)) m_textAlign = align & (TA_CENTER | TA_BASELINE);
        return true;
      }
      case EMR_EXTCREATEFONTINDIRECTW: return Font(r);
      case EMR_SETWINDOWEXTEX: return r.I32(8, m_winExt[0]) && r.I32(12, m_winExt[1]);
      case EMR_SETWINDOWORGEX: return r.I32(8, m_winOrg[0]) && r.I32(12, m_winOrg[1]);
      case EMR_SETVIEWPORTEXTEX: return r.I32(8, m_vpExt[0]) && r.I32(12, m_vpExt[1]);
      case EMR_SETVIEWPORTORGEX: return r.I32(8, m_vpOrg[0]) && r.I32(12, m_vpOrg[1]);
      case EMR_SETTEXTCOLOR: {
        uint32_t c = 0;
        if (r.U32(8, c)) m_textColor = COLORREF(c & 0xFFFFFF);
        return true;
      }
      case EMR_CREATEPEN: {
        uint32_t index = 0, style = 0, color = 0;
        int32_t width = 0;
        // The width is a point whose y, at 20, has no use for a pen; the colour follows at 24.
        if (!r.U32(8, index) || !r.U32(12, style) || !r.I32(16, width) || !r.U32(24, color)) return false;
        return AddObject(index, Object{true, int(style & 0xF), width, COLORREF(color & 0xFFFFFF), false});
      }
      case EMR_EXTCREATEPEN: {
        uint32_t index = 0, style = 0, width = 0, brushStyle = 0, color = 0;
        // The pen's own fields begin at 28, after the places and sizes of an optional brush
        // bitmap.
        if (!r.U32(8, index) || !r.U32(28, style) || !r.U32(32, width) || !r.U32(36, brushStyle) || !r.U32(40, color))
          return false;
        // The low four bits are the dash style; the higher ones, for caps, joins and pen type, are
        // dropped: 0x11201 becomes 1, a dashed pen.
        return AddObject(index, Object{true, int(style & 0xF), int(width), COLORREF(color & 0xFFFFFF), false});
      }
      case EMR_CREATEBRUSHINDIRECT: {
        uint32_t index = 0, style = 0, color = 0;
        if (!r.U32(8, index) || !r.U32(12, style) || !r.U32(16, color)) return false;
        // Solid and hatched brushes fill with their colour; BS_NULL (1) fills nothing.
        return AddObject(index, Object{false, 0, 0, COLORREF(color & 0xFFFFFF), style == 1});
      }
      case EMR_SELECTOBJECT: {
        uint32_t index = 0;
        if (!r.U32(8, index)) return false;
        Select(index);
        return true;
      }
      case EMR_DELETEOBJECT: {
        uint32_t index = 0;
        // The current pen, brush and font are copies, so deleting a selected object does not
        // disturb drawing with it.
        if (r.U32(8, index)) m_objects.erase(index), m_fonts.erase(index);
        return true;
      }
      case EMR_MOVETOEX: {
        int32_t x = 0, y = 0;
        if (!r.I32(8, x) || !r.I32(12, y)) return false;
        // The current position is kept by the device context, already mapped; EMR_LINETO and the
        // "to" records continue from it.
        m_dc->MoveTo(Map(x, y));
        return true;
      }
      case EMR_LINETO: {
        int32_t x = 0, y = 0;
        if (!r.I32(8, x) || !r.I32(12, y)) return false;
        // Has to live until the drawing call is over, as its end takes the pen and brush out
        // again.
        Pens pens(*this);
        m_dc->LineTo(Map(x, y));
        return true;
      }
      case EMR_RECTANGLE:
      case EMR_ELLIPSE: {
        int32_t b[4];
        for (int i = 0; i < 4; ++i)
          if (!r.I32(8 + 4 * size_t(i), b[i])) return false;
        const CPoint a = Map(b[0], b[1]), c = Map(b[2], b[3]);
        Pens pens(*this);
        if (type == EMR_RECTANGLE) m_dc->Rectangle(a.x, a.y, c.x, c.y);
        else m_dc->Ellipse(a.x, a.y, c.x, c.y);
        return true;
      }
      case EMR_POLYLINE16: case EMR_POLYGON16: case EMR_POLYBEZIER16: case EMR_POLYLINETO16: case EMR_POLYBEZIERTO16:
        // 24 is the place of the point count, after type, size and the 16 bytes of bounds; the
        // points follow at 28.
        return Points(type, r, 24, true);
      case EMR_POLYLINE: case EMR_POLYGON: case EMR_POLYBEZIER: case EMR_POLYLINETO: case EMR_POLYBEZIERTO:
        return Points(type, r, 24, false);
      case EMR_POLYPOLYLINE16:
      case EMR_POLYPOLYGON16:
      case EMR_POLYPOLYLINE:
      case EMR_POLYPOLYGON: return PolyPoly(type, r);
      case EMR_EXTTEXTOUTW: return Text(r);
      default: return true;  // not drawn by this player
    }
  }

 private:
  struct Object {
    bool pen = false;
    int style = 0;
    int width = 0;
    COLORREF color = 0;
    bool null = false;
  };
  // The pen and brush of the metafile while one record draws.
  class Pens {
   public:
    explicit Pens(Player& p) : m_dc(p.m_dc) {
      // From logical units to target pixels: width 20 at 0.5 reference pixels a unit and a target
      // scale of 0.5 gives 5. At least 1, so that thin and zero-width pens still show.
      const int width = std::max(1, int(std::lround(p.m_pen.width * std::abs(p.m_sx) * p.Scale())));
      m_pen.CreatePen(p.m_pen.style == PS_NULL ? PS_NULL : p.m_pen.style, width, p.m_pen.color);
      if (p.m_brush.null) m_brush.CreateNullBrush();
      else m_brush.CreateSolidBrush(p.m_brush.color);
      m_oldPen = m_dc->SelectObject(&m_pen);
      m_oldBrush = m_dc->SelectObject(&m_brush);
    }
    ~Pens() {
      // The former objects go back before the members m_pen and m_brush are destroyed, which
      // happens after this body.
      m_dc->SelectObject(m_oldPen);
      m_dc->SelectObject(m_oldBrush);
    }
    Pens(const Pens&) = delete;
    Pens& operator=(const Pens&) = delete;

   private:
    CDC* m_dc;
    CPen m_pen;
    CBrush m_brush;
    CPen* m_oldPen = nullptr;
    CBrush* m_oldBrush = nullptr;
  };

  bool AddObject(uint32_t index, const Object& o) {
    // A full table still takes a new object under an index that m_objects already holds, as that
    // adds no entry.
    if (m_objects.size() + m_fonts.size() >= kMaxObjects && !m_objects.count(index)) return false;
    // An index names one object at a time; a font left under it would be found first by Select and
    // hide the new pen or brush.
    m_fonts.erase(index);
    m_objects[index] = o;
    return true;
  }
  void Select(uint32_t index) {
    // The high bit marks a stock object and the rest is its number: 0x80000005 is the null brush.
    // Numbers without a case leave the selection as it is.
    if (index & 0x80000000u) {
      switch (index & 0x7FFFFFFFu) {
        case 0: m_brush = Object{false, 0, 0, RGB(255, 255, 255), false}; break;  // WHITE_BRUSH
        case 4: m_brush = Object{false, 0, 0, RGB(0, 0, 0), false}; break;        // BLACK_BRUSH
        case 5: m_brush = Object{false, 0, 0, 0, true}; break;                   // NULL_BRUSH
        case 6: m_pen = Object{true, 0, 0, RGB(255, 255, 255), false}; break;    // WHITE_PEN
        case 7: m_pen = Object{true, 0, 0, RGB(0, 0, 0), false}; break;          // BLACK_PEN
        case 8: m_pen = Object{true, PS_NULL, 0, 0, false}; break;               // NULL_PEN
        default: break;
      }
      return;
    }
    if (auto f = m_fonts.find(index); f != m_fonts.end()) {
      m_font = f->second;
      return;
    }
    auto it = m_objects.find(index);
    // An unknown handle is ignored and the former pen or brush stays selected.
    if (it == m_objects.end()) return;
    (it->second.pen ? m_pen : m_brush) = it->second;
  }
  // Logical units per reference-device pixel along x (the pen widths).
  double Scale() const { return std::abs(UnitX()); }
  // Reference-device pixels per logical unit along x and y (y negative when
  // the mapping turns y upward).
  double UnitX() const {
    // In a fixed mode a unit has a real size: 0.1 mm at 4 pixels a millimetre gives 0.4 pixels.
    if (const double mm = FixedUnitMm(m_mapMode); mm > 0) return mm * m_pxPerMm[0];
    // Only these two modes use the extents: a viewport of 400 over a window of 1000 gives 0.4. A
    // window extent of zero cannot be divided by and counts as one pixel a unit.
    if ((m_mapMode == MM_ANISOTROPIC || m_mapMode == MM_ISOTROPIC) && m_winExt[0] != 0)
      return double(m_vpExt[0]) / m_winExt[0];
    return 1.0;
  }
  double UnitY() const {
    // Negative because y grows upward in the fixed modes but downward on the target.
    if (const double mm = FixedUnitMm(m_mapMode); mm > 0) return -mm * m_pxPerMm[1];
    if ((m_mapMode == MM_ANISOTROPIC || m_mapMode == MM_ISOTROPIC) && m_winExt[1] != 0)
      return double(m_vpExt[1]) / m_winExt[1];
    return 1.0;
  }
  CPoint Map(double x, double y) const {
    // First to reference-device pixels, then to the target. With window origin 100, unit 0.5 and
    // viewport origin 10, x = 300 becomes 110; with the picture's left edge at 0, scale 0.5 and
    // target left 20 it lands on 75.
    const double dx = (x - m_winOrg[0]) * UnitX() + m_vpOrg[0];
    const double dy = (y - m_winOrg[1]) * UnitY() + m_vpOrg[1];
    // Points far outside the target are drawn clipped: kept within a range
    // that the drawing's integer coordinates (and their differences) hold.
    static constexpr double kFar = 1 << 28;
    // Clamped before rounding, since a value beyond the integer range has no defined result; one
    // that is not finite becomes 0.
    auto place = [](double v) { return int(std::lround(std::isfinite(v) ? std::clamp(v, -kFar, kFar) : 0.0)); };
    return CPoint(place(m_target.left + (dx - m_x0) * m_sx), place(m_target.top + (dy - m_y0) * m_sy));
  }
  bool ReadPoints(const Record& r, size_t offset, uint32_t count, bool small, std::vector<CPoint>& out) const {
    const size_t each = small ? 4 : 8;
    // Dividing the bytes left avoids the overflow that count times size could have, and bounds the
    // reserve below by the record's real length.
    if (offset > r.size || count > (r.size - offset) / each) return false;
    out.clear();
    out.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
      const size_t at = offset + i * each;
      if (small) {
        // The results of these reads need no check, because the range test above covers every
        // point.
        int16_t x = 0, y = 0;
        r.I16(at, x);
        r.I16(at + 2, y);
        out.push_back(Map(x, y));
      } else {
        int32_t x = 0, y = 0;
        r.I32(at, x);
        r.I32(at + 4, y);
        out.push_back(Map(x, y));
      }
    }
    return true;
  }
  bool Points(uint32_t type, const Record& r, size_t offset, bool small) {
    uint32_t count = 0;
    if (!r.U32(offset, count)) return false;
    std::vector<CPoint> pts;
    if (!ReadPoints(r, offset + 4, count, small, pts)) return false;
    // No points is no damage, so playing goes on; the code below relies on at least one.
    if (pts.empty()) return true;
    Pens pens(*this);
    const bool to = type == EMR_POLYLINETO16 || type == EMR_POLYBEZIERTO16 || type == EMR_POLYLINETO ||
                    type == EMR_POLYBEZIERTO;
    // The starting point of a "to" record is not in its list. For curves it also makes the count
    // fit: three points become four.
    if (to) pts.insert(pts.begin(), m_dc->GetCurrentPosition());
    const bool bezier = type == EMR_POLYBEZIER16 || type == EMR_POLYBEZIERTO16 || type == EMR_POLYBEZIER ||
                        type == EMR_POLYBEZIERTO;
    const bool polygon = type == EMR_POLYGON16 || type == EMR_POLYGON;
    // A run of curves needs a start and three points for each curve: 4, 7, 10. With any other
    // count the points are joined by straight lines instead.
    if (bezier && pts.size() % 3 == 1) m_dc->PolyBezier(pts.data(), int(pts.size()));
    else if (polygon) m_dc->Polygon(pts.data(), int(pts.size()));
    else m_dc->Polyline(pts.data(), int(pts.size()));
    // The next "to" record or EMR_LINETO goes on from the last point.
    if (to) m_dc->MoveTo(pts.back());
    return true;
  }
  bool PolyPoly(uint32_t type, const Record& r) {
    uint32_t polys = 0, total = 0;
    if (!r.U32(24, polys) || !r.U32(28, total)) return false;
    // The two reads above prove that the record has at least 32 bytes, so the subtraction cannot
    // wrap. The test stands before the vector so that a false count allocates nothing.
    if (polys > (r.size - 32) / 4) return false;
    std::vector<uint32_t> counts(polys);
    // 64 bits wide, so that large counts cannot wrap round to match the total.
    uint64_t sum = 0;
    for (uint32_t i = 0; i < polys; ++i) {
      if (!r.U32(32 + 4 * size_t(i), counts[i])) return false;
      sum += counts[i];
    }
    // The drawing loop steps through pts by these counts, so they must add up to exactly the
    // points read.
    if (sum != total) return false;
    std::vector<CPoint> pts;
    const bool small = type == EMR_POLYPOLYLINE16 || type == EMR_POLYPOLYGON16;
    if (!ReadPoints(r, 32 + 4 * size_t(polys), total, small, pts)) return false;
    Pens pens(*this);
    size_t at = 0;
    for (uint32_t n : counts) {
      if (n > 0) {
        if (type == EMR_POLYPOLYGON16 || type == EMR_POLYPOLYGON) m_dc->Polygon(pts.data() + at, int(n));
        else m_dc->Polyline(pts.data() + at, int(n));
      }
      // Moves to the next figure's first point; an empty figure draws nothing and moves nothing.
      at += n;
    }
    return true;
  }
  bool Text(const Record& r) {
    int32_t x = 0, y = 0;
    uint32_t chars = 0, offString = 0;
    // The text's reference point is at 36, its length in UTF-16 units at 44 and the place of its
    // characters, counted from the record's start, at 48.
    if (!r.I32(36, x) || !r.I32(40, y) || !r.U32(44, chars) || !r.U32(48, offString)) return false;
    if (offString > r.size || chars > (r.size - offString) / 2) return false;
    std::vector<char16_t> units(chars);
    if (chars) std::memcpy(units.data(), r.p + offString, size_t(chars) * 2);
    const CString text(cp932::FromUtf16(units.data(), units.size()));
    // The selected font at the size the mapping gives it on the target.
    CFont font;
    // Stays null when the metafile has selected no font; the device context's own font is then
    // used and nothing is put back.
    CFont* oldFont = nullptr;
    if (m_font) {
      // No glyph is drawn taller or wider than the whole picture: a larger
      // one would show nothing more and costs its size squared in memory.
      LOGFONT lf = *m_font;
      const double most = std::max({1.0, std::abs(double(m_target.Width())), std::abs(double(m_target.Height()))});
      const double h = std::abs(double(lf.lfHeight) * UnitY() * m_sy);
      // The size is worked out without sign because UnitY can be negative, then the font's own
      // sign is put back, as it tells character height from cell height: -200 at 0.5 and 0.5
      // becomes -50.
      lf.lfHeight = (m_font->lfHeight < 0 ? -1 : 1) * LONG(std::lround(std::isfinite(h) ? std::clamp(h, 1.0, most) : 1.0));
      const double w = std::abs(double(lf.lfWidth) * UnitX() * m_sx);
      // Zero is kept as zero, which leaves the width to the font's own proportions.
      lf.lfWidth = lf.lfWidth > 0 ? LONG(std::lround(std::isfinite(w) ? std::clamp(w, 1.0, most) : 1.0)) : 0;
      font.CreateFontIndirect(&lf);
      oldFont = m_dc->SelectObject(&font);
    }
    const COLORREF old = m_dc->SetTextColor(m_textColor);
    const int mode = m_dc->SetBkMode(TRANSPARENT);
    const UINT align = m_dc->SetTextAlign(m_textAlign);
    const CPoint at = Map(x, y);
    m_dc->TextOut(at.x, at.y, text);
    m_dc->SetTextAlign(align);
    m_dc->SetBkMode(mode);
    m_dc->SetTextColor(old);
    // The font is local, so it must leave the device context before this method ends.
    if (oldFont) m_dc->SelectObject(oldFont);
    return true;
  }
  // EMR_EXTCREATEFONTINDIRECTW: the handle, then a LOGFONTW (height,
  // width, escapement, orientation, weight, italic … and 32 UTF-16 units of
  // face name).
  bool Font(const Record& r) {
    uint32_t index = 0;
    int32_t height = 0, width = 0, escapement = 0, weight = 0;
    if (!r.U32(8, index) || !r.I32(12, height) || !r.I32(16, width) || !r.I32(20, escapement) || !r.I32(28, weight))
      return false;
    // The fields below are taken from the raw bytes without checked reads; the face name ends at
    // 40 + 64 = 104, which is just this minimum.
    if (r.size < 12 + 92) return false;
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWidth = std::max(width, 0);
    lf.lfEscapement = escapement;
    lf.lfWeight = std::clamp(weight, 0, 1000);
    lf.lfItalic = BYTE(r.p[32] != 0);
    std::vector<char16_t> face(32);
    std::memcpy(face.data(), r.p + 40, 64);
    // The name may fill all 32 units without a terminating zero, so the search stops at the end of
    // the array as well.
    size_t n = 0;
    while (n < face.size() && face[n] != 0) ++n;
    lf.lfFaceName = CString(cp932::FromUtf16(face.data(), n));
    if (m_objects.size() + m_fonts.size() >= kMaxObjects && !m_fonts.count(index)) return false;
    // The counterpart of the erase in AddObject: a pen or brush under this index gives way to the
    // font.
    m_objects.erase(index);
    m_fonts[index] = lf;
    return true;
  }

  CDC* m_dc;
  CRect m_target;
  // The picture's top-left corner in reference-device pixels and the target pixels for each of
  // them; set by Header.
  double m_x0 = 0, m_y0 = 0, m_sx = 1, m_sy = 1;
  int m_mapMode = MM_TEXT;
  // Extents of 1 and origins of 0 leave coordinates unchanged until the metafile sets its own.
  int32_t m_winExt[2] = {1, 1}, m_winOrg[2] = {0, 0}, m_vpExt[2] = {1, 1}, m_vpOrg[2] = {0, 0};
  COLORREF m_textColor = RGB(0, 0, 0);
  UINT m_textAlign = TA_LEFT | TA_TOP;
  double m_pxPerMm[2] = {96.0 / 25.4, 96.0 / 25.4};
  std::optional<LOGFONT> m_font;
  std::map<uint32_t, LOGFONT> m_fonts;
  // What draws before the first EMR_SELECTOBJECT: a thin black pen and a white brush.
  Object m_pen{true, 0, 0, RGB(0, 0, 0), false};
  Object m_brush{false, 0, 0, RGB(255, 255, 255), false};
  std::map<uint32_t, Object> m_objects;
};

}  // namespace

// False means that nothing was played, so the caller can show something else in its place. Once
// the header is accepted the answer is true, even if the metafile breaks off later.
bool PlayEnhMetafile(CDC* dc, const CRect& target, const std::string& emf) {
  if (!dc || target.IsRectEmpty()) return false;
  Player player(dc, target);
  size_t pos = 0;
  bool first = true;
  while (pos < emf.size()) {
    uint32_t type = 0, size = 0;
    // Fewer bytes than a record's type and size need: the end of the picture after a good header,
    // a refusal before one.
    if (emf.size() - pos < 8) return !first;
    std::memcpy(&type, emf.data() + pos, 4);
    std::memcpy(&size, emf.data() + pos + 4, 4);
    // Records are at least 8 bytes, four-byte aligned and inside the file.
    if (size < 8 || size % 4 != 0 || size > emf.size() - pos) return !first;
    const Record r{emf.data() + pos, size};
    if (first) {
      if (type != EMR_HEADER || !player.Header(r)) return false;
      first = false;
    } else if (type == EMR_EOF) {
      // Bytes after the end record are not looked at.
      return true;
    } else if (!player.Play(type, r)) {
      return true;  // a damaged record ends the picture where it is
    }
    // The size is at least 8 here, so each turn moves forward and the loop ends.
    pos += size;
  }
  return !first;
}
