/*
 * Records drawing as an enhanced metafile held in memory and hands it back as a string of bytes.
 * Create writes the opening records and sets up a chain in which a CDC draws through a QPainter on
 * EmfDevice, whose EmfEngine turns each drawing call into records and adds them to the shared
 * RecordSink. The engine remembers the pen, brush, font, text colour and fill mode last recorded,
 * so a record is written only when one changes. A failure sticks in the sink until the end. Close
 * takes the chain down, completes the header and returns the bytes, or an empty string after a
 * failure.
 */
#include "interfaces/win/metafile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <numbers>
#include <optional>
#include <vector>

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QTextItem>

#include <uemf.h>

#include "interfaces/win/dc.h"
#include "interfaces/win/dc_qt.h"

namespace {

// The reference device: ten pixels a millimetre, so that one logical unit of
// MM_LOMETRIC (0.1 mm) is one device pixel.
constexpr int32_t kRefWidthMm = 210, kRefHeightMm = 297;
constexpr int32_t kRefWidthPx = kRefWidthMm * 10, kRefHeightPx = kRefHeightMm * 10;
constexpr uint32_t kTextAlign = U_TA_BASELINE;  // left, on the base line
// Bytes of a record's header (type and size) and of a point.
constexpr size_t kRecordHead = 8;

U_RECTL Rect(int32_t l, int32_t t, int32_t r, int32_t b) {
  U_RECTL rc;
  rc.left = l, rc.top = t, rc.right = r, rc.bottom = b;
  return rc;
}

U_COLORREF Color(COLORREF c) { return colorref3_set(GetRValue(c), GetGValue(c), GetBValue(c)); }

// The records of one picture, gathered as they are built.
class RecordSink {
 public:
  explicit RecordSink(size_t maxBytes) : m_max(maxBytes) {}
  ~RecordSink() {
    if (m_handles) emf_htable_free(&m_handles);
  }
  RecordSink(const RecordSink&) = delete;
  RecordSink& operator=(const RecordSink&) = delete;

  // Makes the handle table that the object builders take through Handles(), so it must succeed
  // before a pen, brush or font is recorded.
  bool Start() {
    if (emf_htable_create(64, 64, &m_handles) != 0) m_failed = true;
    return !m_failed;
  }
  EMFHANDLES* Handles() { return m_handles; }
  bool Failed() const { return m_failed; }
  void Fail() { m_failed = true; }
  // True when `more` bytes still fit; checked before a large record is built.
  bool Room(size_t more) {
    // Testing more > m_max first keeps m_max - more from wrapping below zero. With a limit of 1000
    // and 900 bytes held, a request for 200 fails because 900 > 800. A refusal is final: later,
    // smaller records are turned away too, so the result is never a picture with gaps.
    if (m_failed || more > m_max || m_bytes.size() > m_max - more) m_failed = true;
    return !m_failed;
  }
  // Takes a record made by the library's builders (freed here).
  bool Add(char* record) {
    // A builder returns null when it cannot make its record, so callers may pass its result
    // straight in without a test of their own.
    if (!record) {
      m_failed = true;
      return false;
    }
    uint32_t size = 0;
    // The size is the second 32-bit field of every record, after the type. It is copied out rather
    // than read through a cast pointer, which needs no alignment.
    std::memcpy(&size, record + 4, 4);
    if (size < kRecordHead || !Room(size)) {
      std::free(record);
      m_failed = true;
      return false;
    }
    m_bytes.append(record, size);
    ++m_records;
    std::free(record);
    return true;
  }
  std::string Finish() {
    if (m_failed || m_bytes.size() < sizeof(U_EMRHEADER)) return {};
    EMFTRACK track{};
    // The closing record goes in before the totals are taken, so that both the byte count and the
    // record count include it.
    if (!Add(U_EMREOF_set(0, nullptr, &track))) return {};
    // The header's totals: bytes, records and the handle slots used.
    const uint32_t bytes = uint32_t(m_bytes.size());
    // Slot 0 of a metafile's handle table is reserved, hence one more than the highest slot used.
    // The header field has 16 bits, hence the cap.
    const uint16_t handles = uint16_t(std::min<uint32_t>(m_handles ? m_handles->peak + 1 : 1, 0xFFFF));
    // The totals are written over the header in place, which relies on the header being the first
    // record added. The buffer is then moved out, so this can be called only once.
    std::memcpy(&m_bytes[offsetof(U_EMRHEADER, nBytes)], &bytes, 4);
    std::memcpy(&m_bytes[offsetof(U_EMRHEADER, nRecords)], &m_records, 4);
    std::memcpy(&m_bytes[offsetof(U_EMRHEADER, nHandles)], &handles, 2);
    return std::move(m_bytes);
  }

 private:
  size_t m_max;
  std::string m_bytes;
  uint32_t m_records = 0;
  bool m_failed = false;
  EMFHANDLES* m_handles = nullptr;
};

// Turns what a QPainter draws into records.  Coordinates reach it in the
// painter's units with the painter's whole transform; the device it maps
// them to has y downward and one unit per 0.1 mm, and a device point
// (x, y) is the logical point (x, −y) of MM_LOMETRIC.
class EmfEngine : public QPaintEngine {
 public:
  // With all features claimed, QPainter passes its calls on without emulating them or mapping
  // coordinates first, so every drawing method here applies Transform itself.
  explicit EmfEngine(RecordSink& sink) : QPaintEngine(QPaintEngine::AllFeatures), m_sink(sink) {}

  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  // Nothing is kept from state changes: each drawing method reads the painter's pen, brush and
  // transform when it runs and compares them with what was last recorded.
  void updateState(const QPaintEngineState&) override {}
  Type type() const override { return QPaintEngine::User; }

  void drawPath(const QPainterPath& path) override {
    const QTransform t = Transform();
    // Curves become line segments here, after mapping to device units, so their smoothness suits
    // the final size and not the painter's own units.
    const QList<QPolygonF> polys = path.toSubpathPolygons(t);
    if (Filled()) Polygons(polys, path.fillRule() == Qt::WindingFill ? U_WINDING : U_ALTERNATE);
    else Polylines(polys);
  }
  void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
    if (!points || count <= 0) return;
    const QTransform t = Transform();
    QPolygonF poly;
    poly.reserve(count);
    for (int i = 0; i < count; ++i) poly.append(t.map(points[i]));
    if (mode == PolylineMode || !Filled()) {
      // A polyline record does not close itself, so an unfilled polygon repeats its first point: a
      // triangle is recorded with four points.
      if (mode != PolylineMode && poly.size() > 1) poly.append(poly.front());
      Polylines({poly});
    } else {
      Polygons({poly}, mode == WindingMode ? U_WINDING : U_ALTERNATE);
    }
  }
  void drawLines(const QLineF* lines, int count) override {
    if (!lines || count <= 0) return;
    const QTransform t = Transform();
    QList<QPolygonF> polys;
    polys.reserve(count);
    // Each line is a figure of two points, and all of them go into one record instead of one
    // record a line.
    for (int i = 0; i < count; ++i) polys.append(QPolygonF({t.map(lines[i].p1()), t.map(lines[i].p2())}));
    Polylines(polys);
  }
  void drawRects(const QRectF* rects, int count) override {
    const QTransform t = Transform();
    for (int i = 0; rects && i < count; ++i) {
      // The rectangle record holds only an upright box, so a rotated or sheared one is drawn as a
      // path. The test is made inside the loop but the transform is the same for the whole call.
      if (t.isRotating()) {
        QPainterPath p;
        p.addRect(rects[i]);
        drawPath(p);
        continue;
      }
      Box(U_EMR_RECTANGLE, t.mapRect(rects[i]));
    }
  }
  void drawEllipse(const QRectF& r) override {
    const QTransform t = Transform();
    if (t.isRotating()) {
      QPainterPath p;
      p.addEllipse(r);
      drawPath(p);
      return;
    }
    Box(U_EMR_ELLIPSE, t.mapRect(r));
  }
  void drawTextItem(const QPointF& p, const QTextItem& item) override {
    const QString text = item.text();
    if (text.isEmpty()) {
      // Glyphs without their characters: drawn as outlines.
      QPaintEngine::drawTextItem(p, item);
      return;
    }
    Text(p, text, item.font());
  }
  void drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF& sr) override {
    drawImage(r, pm.toImage(), sr, Qt::AutoColor);
  }
  void drawImage(const QRectF& r, const QImage& image, const QRectF& sr, Qt::ImageConversionFlags) override {
    Picture(r, image, sr);
  }

 private:
  QTransform Transform() const { return painter() ? painter()->combinedTransform() : QTransform(); }
  bool Filled() const { return painter() && painter()->brush().style() != Qt::NoBrush; }

  // A device point as a logical point; false (the recording fails) when it
  // is not a finite point the records can hold.
  bool Logical(const QPointF& q, int64_t& x, int64_t& y) {
    // The limit lies a little under the largest 32-bit integer (2147483647), so that the rounded
    // value and its negation both fit the records' coordinates.
    if (!std::isfinite(q.x()) || !std::isfinite(q.y()) || std::abs(q.x()) > 2.0e9 || std::abs(q.y()) > 2.0e9) {
      m_sink.Fail();
      return false;
    }
    x = std::llround(q.x());
    y = -std::llround(q.y());
    return true;
  }

  struct Points {
    std::vector<U_POINTL> pts;
    std::vector<uint32_t> counts;
    // Stays true while every point fits 16 bits; Emit then picks the records with points of half
    // the size.
    bool small = true;
    U_RECTL bounds = Rect(0, 0, -1, -1);
  };
  // The polygons in logical units with their bounds (device units).
  bool Collect(const QList<QPolygonF>& polys, Points& out) {
    size_t total = 0;
    for (const QPolygonF& p : polys) total += size_t(p.size());
    // The room is tested before anything is allocated, and for the larger 32-bit points, as it is
    // not yet known which kind will do. One figure of 1000 points asks for 8000 + 4 + 64 = 8068
    // bytes.
    if (total == 0 || !m_sink.Room(total * sizeof(U_POINTL) + polys.size() * 4 + 64)) return false;
    out.pts.reserve(total);
    int64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (const QPolygonF& p : polys) {
      // An empty figure is left out of the counts, so no record holds a figure of zero points.
      if (p.isEmpty()) continue;
      out.counts.push_back(uint32_t(p.size()));
      for (const QPointF& q : p) {
        int64_t x = 0, y = 0;
        if (!Logical(q, x, y)) return false;
        if (out.pts.empty()) x0 = x1 = x, y0 = y1 = y;
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        if (x < INT16_MIN || x > INT16_MAX || y < INT16_MIN || y > INT16_MAX) out.small = false;
        U_POINTL pt;
        pt.x = int32_t(x), pt.y = int32_t(y);
        out.pts.push_back(pt);
      }
    }
    // Negating y also swaps its ends: logical y from -300 to -100 gives a top of 100 and a bottom
    // of 300.
    out.bounds = Rect(int32_t(x0), int32_t(-y1), int32_t(x1), int32_t(-y0));
    return true;
  }
  static std::vector<U_POINT16> Small(const std::vector<U_POINTL>& pts) {
    // The narrowing loses nothing, because Emit comes here only when Collect found every point
    // within 16 bits.
    std::vector<U_POINT16> out(pts.size());
    for (size_t i = 0; i < pts.size(); ++i) out[i].x = int16_t(pts[i].x), out[i].y = int16_t(pts[i].y);
    return out;
  }

  void Polylines(const QList<QPolygonF>& polys) {
    if (!painter() || painter()->pen().style() == Qt::NoPen) return;
    Points p;
    // The points are gathered before the pen is selected, so an empty or refused list leaves no
    // pen records behind.
    if (!Collect(polys, p)) return;
    SelectPen();
    Emit(p, false);
  }
  void Polygons(const QList<QPolygonF>& polys, uint32_t fillMode) {
    Points p;
    if (!Collect(polys, p)) return;
    // The pen is selected even when the painter has none: the stock null pen then keeps the
    // polygon from being outlined with the pen of an earlier figure.
    SelectPen();
    SelectBrush(false);
    if (fillMode != m_fillMode) {
      m_fillMode = fillMode;
      m_sink.Add(U_EMRSETPOLYFILLMODE_set(fillMode));
    }
    Emit(p, true);
  }
  // One record for the points: a single figure or several, with 16-bit
  // points when they fit.
  void Emit(const Points& p, bool polygon) {
    const uint32_t n = uint32_t(p.pts.size()), figures = uint32_t(p.counts.size());
    if (p.small) {
      const std::vector<U_POINT16> s = Small(p.pts);
      if (figures == 1)
        m_sink.Add(polygon ? U_EMRPOLYGON16_set(p.bounds, n, s.data()) : U_EMRPOLYLINE16_set(p.bounds, n, s.data()));
      else
        m_sink.Add(polygon ? U_EMRPOLYPOLYGON16_set(p.bounds, figures, p.counts.data(), n, s.data())
                           : U_EMRPOLYPOLYLINE16_set(p.bounds, figures, p.counts.data(), n, s.data()));
    } else if (figures == 1) {
      m_sink.Add(polygon ? U_EMRPOLYGON_set(p.bounds, n, p.pts.data()) : U_EMRPOLYLINE_set(p.bounds, n, p.pts.data()));
    } else {
      m_sink.Add(polygon ? U_EMRPOLYPOLYGON_set(p.bounds, figures, p.counts.data(), n, p.pts.data())
                         : U_EMRPOLYPOLYLINE_set(p.bounds, figures, p.counts.data(), n, p.pts.data()));
    }
  }
  // A rectangle or an ellipse in its box (device units).
  void Box(uint32_t type, const QRectF& r) {
    int64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!Logical(r.topLeft(), x0, y0) || !Logical(r.bottomRight(), x1, y1)) return;
    SelectPen();
    SelectBrush(!Filled());
    // The corners are logical, with y upward, unlike the bounds of the point records. A device box
    // from (10, 20) to (110, 70) becomes left 10, top -20, right 110, bottom -70.
    const U_RECTL box = Rect(int32_t(x0), int32_t(y0), int32_t(x1), int32_t(y1));
    m_sink.Add(type == U_EMR_ELLIPSE ? U_EMRELLIPSE_set(box) : U_EMRRECTANGLE_set(box));
  }

  // The painter's pen as the current pen of the metafile.
  void SelectPen() {
    const QPen pen = painter()->pen();
    PenKey key;
    if (pen.style() == Qt::NoPen) {
      key.stock = true;
    } else {
      const QTransform t = Transform();
      // The square root of the area scale gives one width for both directions: scales of 2 and 8
      // give 4, and the mirroring of y gives 1. A pen of width 3 under a scale of 2 is recorded as
      // 6.
      const double scale = std::sqrt(std::abs(t.determinant()));
      const double w = pen.isCosmetic() ? 0.0 : pen.widthF() * scale;
      key.width = std::isfinite(w) ? uint32_t(std::clamp(std::lround(w), 0L, 100000L)) : 0;
      key.color = RGB(pen.color().red(), pen.color().green(), pen.color().blue());
      key.style = DashStyle(pen);
      // Cap and join go into the key only for pens wider than one unit. Thin pens are made by the
      // plain pen record, so two that differ only in cap or join count as the same pen.
      if (key.width > 1) {
        key.style |= U_PS_GEOMETRIC;
        key.style |= pen.capStyle() == Qt::FlatCap ? U_PS_ENDCAP_FLAT
                     : pen.capStyle() == Qt::SquareCap ? U_PS_ENDCAP_SQUARE : U_PS_ENDCAP_ROUND;
        key.style |= pen.joinStyle() == Qt::RoundJoin ? U_PS_JOIN_ROUND
                     : pen.joinStyle() == Qt::BevelJoin ? U_PS_JOIN_BEVEL : U_PS_JOIN_MITER;
      }
    }
    if (m_pen && *m_pen == key) return;
    // Stock objects have fixed handles and need no creation record; otherwise the builder below
    // replaces this value with the new object's slot.
    uint32_t handle = U_NULL_PEN;
    if (!key.stock) {
      if (key.width > 1) {
        PU_EXTLOGPEN elp = extlogpen_set(key.style, key.width, U_BS_SOLID, Color(key.color), 0, 0, nullptr);
        if (!elp) return m_sink.Fail();
        m_sink.Add(extcreatepen_set(&handle, m_sink.Handles(), nullptr, 0, nullptr, elp));
        std::free(elp);
      } else {
        U_POINT width;
        width.x = int32_t(key.width), width.y = 0;
        m_sink.Add(createpen_set(&handle, m_sink.Handles(), logpen_set(key.style, width, Color(key.color))));
      }
    }
    Select(handle, m_penHandle);
    m_pen = key;
  }
  // The painter's brush (or none) as the current brush.
  void SelectBrush(bool none) {
    const QBrush brush = painter()->brush();
    BrushKey key;
    key.stock = none || brush.style() == Qt::NoBrush;
    if (!key.stock) key.color = RGB(brush.color().red(), brush.color().green(), brush.color().blue());
    if (m_brush && *m_brush == key) return;
    uint32_t handle = U_NULL_BRUSH;
    if (!key.stock)
      m_sink.Add(createbrushindirect_set(&handle, m_sink.Handles(), logbrush_set(U_BS_SOLID, Color(key.color), 0)));
    Select(handle, m_brushHandle);
    m_brush = key;
  }
  // Selects a new object and deletes the one it replaces.
  void Select(uint32_t handle, uint32_t& current) {
    m_sink.Add(selectobject_set(handle, m_sink.Handles()));
    // The old object is deleted only after the new one is selected, since an object still in use
    // must not be deleted. Zero means nothing was selected before, and the high bit marks a stock
    // object, which is never deleted. Deleting as it goes keeps the handle table small however
    // often the pen changes.
    if (current && !(current & 0x80000000u)) m_sink.Add(deleteobject_set(&current, m_sink.Handles()));
    current = handle;
  }
  static uint32_t DashStyle(const QPen& pen) {
    switch (pen.style()) {
      case Qt::DashLine: return U_PS_DASH;
      case Qt::DotLine: return U_PS_DOT;
      case Qt::DashDotLine: return U_PS_DASHDOT;
      case Qt::DashDotDotLine: return U_PS_DASHDOTDOT;
      case Qt::CustomDashLine: {
        // The patterns of the device contexts' dashed pens.
        const QList<qreal> d = pen.dashPattern();
        // The pattern alternates dash and gap lengths, so two entries are one dash and one gap.
        // {4, 2} is a dash because 4 > 3, while {1, 1} is a dot because 1 is not above 1.5.
        if (d.size() == 2) return d[0] > d[1] * 1.5 ? U_PS_DASH : U_PS_DOT;
        if (d.size() == 4) return U_PS_DASHDOT;
        if (d.size() == 6) return U_PS_DASHDOTDOT;
        return U_PS_SOLID;
      }
      default: return U_PS_SOLID;
    }
  }

  void Text(const QPointF& at, const QString& text, const QFont& font) {
    const QTransform t = Transform();
    const QPointF origin = t.map(at);
    // The images of one unit to the right and one unit down give the scale along each axis and,
    // for the first, the direction of the base line, whatever mix of scaling and rotation the
    // painter has.
    const QPointF ux = t.map(at + QPointF(1, 0)) - origin;
    const QPointF uy = t.map(at + QPointF(0, 1)) - origin;
    const double sx = std::hypot(ux.x(), ux.y()), sy = std::hypot(uy.x(), uy.y());
    // Written as a negation so that a scale that is not a number is turned away along with zero.
    if (!(sx > 0) || !(sy > 0)) return;
    int64_t x = 0, y = 0;
    if (!Logical(origin, x, y)) return;
    // A font set in points reports no pixel size, so its points are converted at the device's 254
    // dots an inch: 12 points are 12 × 254 / 72, about 42.3 pixels.
    const double px = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 254.0 / 72.0;
    const double height = px * sy;
    if (!std::isfinite(height) || height > 1.0e8) return m_sink.Fail();
    // The angle of the base line, counter-clockwise in tenths of degrees.
    const long escapement = std::lround(std::atan2(-ux.y(), ux.x()) * 1800.0 / std::numbers::pi);
    FontKey key;
    // A negative height asks for the size of the characters themselves and not of the whole cell.
    // It is at least one unit, since zero would ask for a default size.
    key.height = -std::max<int32_t>(1, int32_t(std::lround(height)));
    // The second remainder brings negative angles into 0 to 3599: -450 becomes 3150.
    key.escapement = int32_t((escapement % 3600 + 3600) % 3600);
    if (font.stretch() > 0 && font.stretch() != 100) {
      // A narrowed or widened font: its average character width.
      QFont plain = font;
      plain.setStretch(100);
      // The width is measured at normal stretch and then scaled by the percentage: an average of
      // 20 units at a stretch of 50 gives 10. Without a stretch the width stays 0, which leaves it
      // to the font's own proportions.
      const double w = QFontMetricsF(plain).averageCharWidth() * font.stretch() / 100.0 * sx;
      if (std::isfinite(w) && w >= 1) key.width = int32_t(std::min(std::lround(w), 100000000L));
    }
    key.weight = font.bold() ? 700 : std::clamp(int32_t(font.weight()), 1, 1000);
    key.italic = font.italic();
    key.face = font.family().left(31);
    SelectFont(key);
    // Text takes the colour of the pen, not of the brush, as QPainter does.
    const QColor c = painter()->pen().color();
    const COLORREF color = RGB(c.red(), c.green(), c.blue());
    if (!m_textColor || *m_textColor != color) {
      m_textColor = color;
      m_sink.Add(U_EMRSETTEXTCOLOR_set(colorref3_set(uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue()))));
    }
    // The advance of each character in logical units.
    const std::u16string units = text.toStdU16String();
    // Each UTF-16 unit takes 2 bytes for itself and 4 for its advance.
    if (!m_sink.Room(units.size() * 6 + 128)) return;
    const QFontMetricsF fm(font);
    std::vector<uint32_t> dx(units.size(), 0);
    for (qsizetype i = 0; i < text.size(); ++i) {
      // A character outside the basic plane takes two units. It is measured as a whole, its
      // advance goes to the first unit and the second keeps zero, so the sum stays right.
      const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size();
      const double a = fm.horizontalAdvance(text.mid(i, pair ? 2 : 1)) * sx;
      dx[size_t(i)] = uint32_t(std::clamp(std::lround(a), 0L, 1000000000L));
      if (pair) ++i;
    }
    U_POINTL ref;
    ref.x = int32_t(x), ref.y = int32_t(y);
    // The bounds (0, 0, -1, -1) here and below are an empty rectangle: no box is computed for
    // text.
    char* body = emrtext_set(ref, U_NUM_STR(units.size()), 2, const_cast<char16_t*>(units.data()), U_ETO_NONE,
                             Rect(0, 0, -1, -1), dx.data());
    if (!body) return m_sink.Fail();
    m_sink.Add(U_EMREXTTEXTOUTW_set(Rect(0, 0, -1, -1), U_GM_COMPATIBLE, 1.0f, 1.0f, reinterpret_cast<PU_EMRTEXT>(body)));
    std::free(body);
  }
  struct FontKey {
    int32_t height = 0, width = 0, escapement = 0, weight = 400;
    bool italic = false;
    QString face;
    bool operator==(const FontKey&) const = default;
  };
  void SelectFont(const FontKey& key) {
    if (m_font && *m_font == key) return;
    std::u16string face = key.face.toStdU16String();
    face.resize(32, u'\0');
    // The face name is passed as a bare pointer without a length, so the buffer is filled up to 32
    // units and always ends in a zero.
    face[31] = u'\0';
    // The angle is given twice, for the base line and for the characters, so that the letters turn
    // with the line.
    U_LOGFONT lf = logfont_set(key.height, key.width, key.escapement, key.escapement, key.weight, key.italic ? 1 : 0, 0, 0,
                               U_DEFAULT_CHARSET, U_OUT_DEFAULT_PRECIS, 0, 0, 0,
                               reinterpret_cast<uint16_t*>(face.data()));
    uint32_t handle = 0;
    m_sink.Add(extcreatefontindirectw_set(&handle, m_sink.Handles(), reinterpret_cast<const char*>(&lf), nullptr));
    Select(handle, m_fontHandle);
    m_font = key;
  }

  // A picture into its rectangle, when the transform keeps it upright.
  void Picture(const QRectF& r, const QImage& image, const QRectF& sr) {
    const QTransform t = Transform();
    if (image.isNull() || t.isRotating()) return;
    // The source rectangle is widened to whole pixels. The 32-bit format gives four bytes a pixel,
    // so the rows need no padding, and transparency is not carried over.
    QImage src = image.copy(sr.toAlignedRect()).convertToFormat(QImage::Format_RGB32);
    if (src.isNull()) return;
    const QRectF box = t.mapRect(r);
    int64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!Logical(box.topLeft(), x0, y0) || !Logical(box.bottomRight(), x1, y1)) return;
    const size_t rowBytes = size_t(src.width()) * 4;
    const size_t bits = rowBytes * size_t(src.height());
    if (!m_sink.Room(bits + 256)) return;
    // A bottom-up DIB of 32-bit pixels.
    std::vector<char> px(bits);
    // The rows are stored from the last to the first: of three rows, row 0 goes to place 2.
    for (int row = 0; row < src.height(); ++row)
      std::memcpy(px.data() + size_t(src.height() - 1 - row) * rowBytes, src.constScanLine(row), rowBytes);
    U_BITMAPINFOHEADER bmih =
        bitmapinfoheader_set(src.width(), src.height(), 1, 32, U_BI_RGB, uint32_t(bits), 0, 0, 0, 0);
    PU_BITMAPINFO bmi = bitmapinfo_set(bmih, nullptr);
    if (!bmi) return m_sink.Fail();
    U_POINTL dest, cdest, s0, cs;
    dest.x = int32_t(x0), dest.y = int32_t(y0);
    // The height comes out negative because logical y falls toward the bottom. A box from device y
    // 100 to 150 has y0 = -100 and y1 = -150, hence a height of -50, and the picture stays
    // upright.
    cdest.x = int32_t(x1 - x0), cdest.y = int32_t(y1 - y0);
    s0.x = 0, s0.y = 0;
    cs.x = src.width(), cs.y = src.height();
    // The bounds go back to device units, with y downward.
    const U_RECTL bounds = Rect(int32_t(x0), int32_t(-y0), int32_t(x1), int32_t(-y1));
    m_sink.Add(U_EMRSTRETCHDIBITS_set(bounds, dest, cdest, s0, cs, U_DIB_RGB_COLORS, U_SRCCOPY, bmi, uint32_t(bits),
                                      px.data()));
    std::free(bmi);
  }

  struct PenKey {
    bool stock = false;
    uint32_t style = 0, width = 0;
    COLORREF color = 0;
    bool operator==(const PenKey&) const = default;
  };
  struct BrushKey {
    bool stock = false;
    COLORREF color = 0;
    bool operator==(const BrushKey&) const = default;
  };

  // Held by reference, so the sink must outlive the engine.
  RecordSink& m_sink;
  // Empty until the first use, so that the first figure records its pen even if that equals a
  // default key.
  std::optional<PenKey> m_pen;
  std::optional<BrushKey> m_brush;
  std::optional<FontKey> m_font;
  std::optional<COLORREF> m_textColor;
  uint32_t m_penHandle = 0, m_brushHandle = 0, m_fontHandle = 0;
  uint32_t m_fillMode = U_ALTERNATE;
};

// The paint device the painter draws on: one pixel per 0.1 mm.
class EmfDevice : public QPaintDevice {
 public:
  EmfDevice(RecordSink& sink, int width, int height) : m_engine(sink), m_width(width), m_height(height) {}
  ~EmfDevice() override = default;
  // Qt asks for the engine through a const method, which is why m_engine is mutable.
  QPaintEngine* paintEngine() const override { return &m_engine; }

 protected:
  int metric(PaintDeviceMetric m) const override {
    switch (m) {
      case PdmWidth: return m_width;
      case PdmHeight: return m_height;
      // Ten pixels make a millimetre, and the 254 dots an inch below say the same (25.4 × 10).
      // They must agree, as Qt sizes fonts by the resolution.
      case PdmWidthMM: return std::max(1, m_width / 10);
      case PdmHeightMM: return std::max(1, m_height / 10);
      case PdmNumColors: return INT_MAX;
      case PdmDepth: return 32;
      case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 254;
      case PdmDevicePixelRatio: return 1;
      case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
      default: return 0;
    }
  }

 private:
  mutable EmfEngine m_engine;
  int m_width, m_height;
};

}  // namespace

// The order of the members matters: they are destroyed from last to first, so the DC goes before
// its painter, the painter before its device and the device before the sink it writes to.
struct CMetaFileDC::Impl {
  explicit Impl(size_t maxBytes) : sink(maxBytes) {}
  RecordSink sink;
  std::unique_ptr<EmfDevice> device;
  std::unique_ptr<QPainter> painter;
  std::unique_ptr<CDC> dc;
};

CMetaFileDC::CMetaFileDC() = default;
// A recording still open is finished and its bytes are dropped.
CMetaFileDC::~CMetaFileDC() { Close(); }

bool CMetaFileDC::Create(const CRect& frameIn, const CString& description, size_t maxBytes) {
  Close();
  CRect frame = frameIn;
  frame.NormalizeRect();
  if (frame.IsRectEmpty()) return false;
  d = std::make_unique<Impl>(maxBytes);
  if (!d->sink.Start()) {
    d.reset();
    return false;
  }
  // The bounds in reference-device pixels (0.1 mm), inclusive.
  const U_RECTL bounds = Rect(frame.left / 10, frame.top / 10, frame.right / 10, frame.bottom / 10);
  // The frame keeps its units of 0.01 mm while the bounds are ten times coarser: a right side of
  // 21000 is 2100 in the bounds.
  const U_RECTL rclFrame = Rect(frame.left, frame.top, frame.right, frame.bottom);
  // The description: the text, a terminating zero and the closing zero.
  std::u16string desc = QString::fromUtf8(description.c_str(), description.GetLength()).left(1000).toStdU16String();
  desc.push_back(u'\0');
  desc.push_back(u'\0');
  U_SIZEL dev, mm;
  dev.cx = kRefWidthPx, dev.cy = kRefHeightPx;
  mm.cx = kRefWidthMm, mm.cy = kRefHeightMm;
  d->sink.Add(U_EMRHEADER_set(bounds, rclFrame, nullptr, U_CBSTR(desc.size()), reinterpret_cast<uint16_t*>(desc.data()),
                              dev, mm, 0));
  d->sink.Add(U_EMRSETMAPMODE_set(U_MM_LOMETRIC));
  d->sink.Add(U_EMRSETBKMODE_set(U_TRANSPARENT));
  d->sink.Add(U_EMRSETTEXTALIGN_set(kTextAlign));
  // The results of the calls above need no test of their own, since a failure in one stays with
  // the sink.
  if (d->sink.Failed()) {
    d.reset();
    return false;
  }
  // Both edges count, hence the added one: a frame 21000 wide gives 2101 pixels. The subtraction
  // is done in 64 bits so that far-apart edges cannot overflow.
  const int64_t w = std::max<int64_t>(1, (int64_t(frame.right) - frame.left) / 10 + 1);
  const int64_t h = std::max<int64_t>(1, (int64_t(frame.bottom) - frame.top) / 10 + 1);
  d->device = std::make_unique<EmfDevice>(d->sink, int(std::min<int64_t>(w, INT_MAX)), int(std::min<int64_t>(h, INT_MAX)));
  d->painter = std::make_unique<QPainter>();
  if (!d->painter->begin(d->device.get())) {
    d.reset();
    return false;
  }
  // Logical (x, y) with y upward is the device point (x, −y).
  d->painter->setWorldTransform(QTransform::fromScale(1, -1));
  d->dc = MakePainterDC(d->painter.get(), true, 254);
  return true;
}

// The pointer belongs to the recording and is valid only until Close or the next Create.
CDC* CMetaFileDC::GetDC() { return d ? d->dc.get() : nullptr; }

// Also true when no recording is open, so it can be asked at any time, and during a long drawing
// it tells whether going on is of use.
bool CMetaFileDC::Failed() const { return !d || d->sink.Failed(); }

std::string CMetaFileDC::Close() {
  if (!d) return {};
  // The DC draws through the painter, so it goes first. The painter is ended while its device
  // still exists, and only then is the sink finished, when no more records can arrive.
  d->dc.reset();
  if (d->painter && d->painter->isActive()) d->painter->end();
  d->painter.reset();
  std::string bytes = d->sink.Finish();
  d.reset();
  return bytes;
}
