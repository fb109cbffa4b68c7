#include "interfaces/win/dc.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <optional>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>

#include <QFontMetrics>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QPaintEngine>
#include <QRawFont>
#include <QPainterPath>
#include <QString>

#include "interfaces/win/dc_qt.h"
#include "interfaces/win/largemem.h"

struct CBitmapData {
  QImage image;
};

namespace {

QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
COLORREF FromQRgb(QRgb c) { return RGB(qRed(c), qGreen(c), qBlue(c)); }
QString ToQString(const CString& s) { return QString::fromUtf8(s.c_str(), s.GetLength()); }

bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

}  // namespace

// ---------------------------------------------------------------- fonts

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                       BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                       BYTE quality, BYTE pitchAndFamily, const char* faceName) {
  LOGFONT lf;
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfWeight = weight;
  lf.lfItalic = italic;
  lf.lfUnderline = underline;
  lf.lfStrikeOut = strikeOut;
  lf.lfCharSet = charSet;
  lf.lfOutPrecision = outPrecision;
  lf.lfClipPrecision = clipPrecision;
  lf.lfQuality = quality;
  lf.lfPitchAndFamily = pitchAndFamily;
  lf.lfFaceName = faceName ? faceName : "";
  return CreateFontIndirect(&lf);
}

BOOL CFont::CreatePointFont(int pointSize, const char* faceName) {
  LOGFONT lf;
  lf.lfHeight = -std::lround(pointSize / 10.0 * 96.0 / 72.0);
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfFaceName = faceName ? faceName : "";
  return CreateFontIndirect(&lf);
}

CString CFont::MapFaceName(const CString& faceName) {
  std::string name = faceName.str();
  if (!name.empty() && name[0] == '@') name.erase(0, 1);  // vertical-writing variant
  std::string lower = name;
  for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  // "Ｐ" (full-width P) or a plain P before the style name marks proportional faces.
  const bool proportional = Contains(name, "Ｐ") || Contains(lower, "pgothic") || Contains(lower, "p gothic") ||
                            Contains(lower, "pmincho") || Contains(lower, "p mincho");
  if (name.empty() || Contains(name, "ゴシック") || Contains(lower, "gothic"))
    return proportional ? "IPAPGothic" : "IPAGothic";
  if (Contains(name, "明朝") || Contains(lower, "mincho")) return proportional ? "IPAPMincho" : "IPAMincho";
  return faceName;
}

namespace {

// Qt's font database lives in the GUI application, which the program (or
// the test program) makes; a library never makes one.  Without it text is
// neither measured nor drawn, and that is said once.
bool FontsAvailable() {
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return true;
  static bool told = false;
  if (!told) {
    told = true;
    std::fprintf(stderr, "no GUI application: text is not drawn\n");
  }
  return false;
}

}  // namespace

QFont ToQFont(const LOGFONT& lf) {
  if (!FontsAvailable()) return QFont();
  QFont f(ToQString(CFont::MapFaceName(lf.lfFaceName)));
  f.setStyleHint(QFont::SansSerif);
  f.setKerning(false);
  // Heights are taken up to ten million pixels; the em of a cell height is
  // computed in doubles (its square does not fit an int).
  constexpr LONG kMostPx = 10'000'000;
  int px = 12;
  if (lf.lfHeight < 0) {
    px = -int(std::max(lf.lfHeight, -kMostPx));
  } else if (lf.lfHeight > 0) {
    // Cell height: scale the em so that ascent + descent fit the height
    // (measured at the cell's size, or at a thousand pixels for larger
    // cells: the metrics grow with the size).
    const LONG cell = std::min(lf.lfHeight, kMostPx);
    const int measured = int(std::min<LONG>(cell, 1000));
    f.setPixelSize(measured);
    QFontMetricsF fm(f);
    const double em = fm.height() > 0 ? double(cell) * measured / fm.height() : cell;
    px = int(std::lround(std::clamp(em, 1.0, double(kMostPx))));
  }
  f.setPixelSize(std::max(1, px));
  const int w = lf.lfWeight <= 0 ? FW_NORMAL : std::clamp(int(lf.lfWeight), 1, 1000);
  f.setWeight(QFont::Weight(w));
  f.setItalic(lf.lfItalic != 0);
  f.setUnderline(lf.lfUnderline != 0);
  f.setStrikeOut(lf.lfStrikeOut != 0);
  if (lf.lfWidth > 0) {
    QFontMetricsF fm(f);
    const qreal natural = fm.averageCharWidth();
    if (natural > 0) f.setStretch(std::clamp(int(std::lround(100.0 * lf.lfWidth / natural)), 1, 4000));
  }
  return f;
}

// ---------------------------------------------------------------- bitmaps

CBitmap::CBitmap() : CGdiObject(Kind::Bitmap) {}
CBitmap::~CBitmap() = default;
CBitmap::CBitmap(const CBitmap&) = default;
CBitmap& CBitmap::operator=(const CBitmap&) = default;

BOOL CBitmap::CreateBitmap(int width, int height) {
  if (width <= 0 || height <= 0) return FALSE;
  auto data = std::make_shared<CBitmapData>();
  data->image = QImage(width, height, QImage::Format_RGB32);
  if (data->image.isNull()) return FALSE;  // too large
  data->image.fill(Qt::white);
  m_data = std::move(data);
  return TRUE;
}

BOOL CBitmap::CreateCompatibleBitmap(CDC*, int width, int height) { return CreateBitmap(width, height); }

void CBitmap::DeleteObject() { m_data.reset(); }

CSize CBitmap::GetSize() const {
  return m_data ? CSize(m_data->image.width(), m_data->image.height()) : CSize();
}

QImage* GetImage(CBitmap& bitmap) { return bitmap.Data() ? &bitmap.Data()->image : nullptr; }

// ---------------------------------------------------------------- stock objects

CPen* GetStockPen(int index) {
  static CPen black(PS_SOLID, 0, RGB(0, 0, 0));
  static CPen white(PS_SOLID, 0, RGB(255, 255, 255));
  static CPen null(PS_NULL, 0, RGB(0, 0, 0));
  switch (index) {
    case WHITE_PEN: return &white;
    case NULL_PEN: return &null;
    case BLACK_PEN: return &black;
    default: return nullptr;
  }
}

CBrush* GetStockBrush(int index) {
  static CBrush white(RGB(255, 255, 255));
  static CBrush ltgray(RGB(192, 192, 192));
  static CBrush gray(RGB(128, 128, 128));
  static CBrush dkgray(RGB(64, 64, 64));
  static CBrush black(RGB(0, 0, 0));
  static CBrush null = [] { CBrush b; b.CreateNullBrush(); return b; }();
  switch (index) {
    case WHITE_BRUSH: return &white;
    case LTGRAY_BRUSH: return &ltgray;
    case GRAY_BRUSH: return &gray;
    case DKGRAY_BRUSH: return &dkgray;
    case BLACK_BRUSH: return &black;
    case NULL_BRUSH: return &null;
    default: return nullptr;
  }
}

static CFont* GetStockFont() {
  static CFont font = [] {
    CFont f;
    f.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, "ＭＳ Ｐゴシック");
    return f;
  }();
  return &font;
}

// ---------------------------------------------------------------- stamps

namespace {

// Puts `made` into `slot` unless another thread put something there first,
// and returns what the slot then holds: `made`, or the other thread's item,
// which is the same thing made twice (`made` is then dropped).  A slot is
// set once this way and then only read, so readers need no lock.
template <class T, class U>
T* PublishOnce(std::atomic<T*>& slot, std::unique_ptr<U> made) {
  T* expected = nullptr;
  if (slot.compare_exchange_strong(expected, made.get(), std::memory_order_acq_rel, std::memory_order_acquire))
    return made.release();
  return expected;
}

// The pixels Qt sets for a short straight piece drawn with a pen, found once
// by drawing it and then set directly wherever the same piece goes again.
// Aliased drawing of a piece with integer ends is the same at every whole
// pixel offset, so the picture does not change; only the painter's work per
// piece (stroking round caps and joins, filling the outline) is saved.
struct Stamp {
  struct Run {
    int16_t dy, x0, x1;  // pixels x0..x1 of row dy, relative to the start point
  };
  std::vector<Run> runs;
};

// Pieces reach at most this far (pixels) in x and y; pens are at most this wide.
constexpr int kStampReach = 64;
constexpr int kStampMaxWidth = 16;
// A solid polyline of a pen up to this wide is the union of its pieces drawn
// alone (round caps cover the round joins); with wider pens Qt's joins and
// caps round differently on some pixels.
constexpr int kUnionMaxWidth = 5;

// The stamps of every thread and every paint: a stamp depends only on the
// pen's style and width and on the piece, so one made by any thread serves
// all of them for the rest of the run.  Each slot is set once (the first
// stamp made for it wins; a thread that made the same one at the same time
// drops its own) and then only read, so finding a stamp takes no lock.
class StampCache {
 public:
  // Pen styles and widths with stamps.
  static constexpr int kStyles = 8;

  static bool Has(int style, int width) {
    return style >= 0 && style < kStyles && width >= 0 && width <= kStampMaxWidth;
  }

  // The stamp of a piece from (0, 0) to (dx, dy), |dx|, |dy| <= kStampReach,
  // drawn with `pen` (built on demand by makePen; style and width, which
  // Has() accepts, identify it).
  template <class MakePen>
  const Stamp& Get(int style, int width, int dx, int dy, MakePen makePen) {
    std::atomic<const Stamp*>& slot = TableOf(style, width).pieces[size_t((dy + kStampReach) * kSpan + dx + kStampReach)];
    if (const Stamp* stamp = slot.load(std::memory_order_acquire)) return *stamp;
    return *PublishOnce(slot, std::make_unique<const Stamp>(Make(dx, dy, makePen())));
  }

  ~StampCache() {
    for (std::atomic<Table*>& t : m_tables) delete t.load();
  }

 private:
  static constexpr int kSpan = 2 * kStampReach + 1;
  static constexpr int kHalf = kStampReach + kStampMaxWidth + 8;
  static constexpr int kSide = 2 * kHalf + 1;

  struct Table {
    std::atomic<const Stamp*> pieces[kSpan * kSpan] = {};
    ~Table() {
      for (std::atomic<const Stamp*>& s : pieces) delete s.load();
    }
  };

  Table& TableOf(int style, int width) {
    std::atomic<Table*>& slot = m_tables[size_t(style * (kStampMaxWidth + 1) + width)];
    if (Table* t = slot.load(std::memory_order_acquire)) return *t;
    return *PublishOnce(slot, std::make_unique<Table>());
  }

  static Stamp Make(int dx, int dy, const QPen& pen) {
    // Each thread draws into a scratch picture of its own, white between uses.
    thread_local QImage scratch;
    if (scratch.isNull()) {
      scratch = QImage(kSide, kSide, QImage::Format_RGB32);
      scratch.fill(Qt::white);
    }
    {
      QPainter p(&scratch);
      p.setPen(pen);
      const QPoint at(kHalf, kHalf);
      p.drawPolyline(QPolygon({at, at + QPoint(dx, dy)}));
    }
    Stamp stamp;
    const QRgb white = qRgb(255, 255, 255);
    // Only the piece's box widened by the widest pen can hold its pixels:
    // the rest of the scratch picture stays white and need not be looked at
    // (a first paint makes a stamp for each of hundreds of pieces).
    constexpr int kMargin = kStampMaxWidth + 4;
    const int x0 = std::max(0, kHalf + std::min(dx, 0) - kMargin);
    const int x1 = std::min(kSide - 1, kHalf + std::max(dx, 0) + kMargin);
    const int y0 = std::max(0, kHalf + std::min(dy, 0) - kMargin);
    const int y1 = std::min(kSide - 1, kHalf + std::max(dy, 0) + kMargin);
    for (int y = y0; y <= y1; ++y) {
      QRgb* row = reinterpret_cast<QRgb*>(scratch.scanLine(y));
      for (int x = x0; x <= x1; ++x) {
        if (row[x] == white) continue;
        int end = x;
        while (end + 1 <= x1 && row[end + 1] != white) ++end;
        stamp.runs.push_back({int16_t(y - kHalf), int16_t(x - kHalf), int16_t(end - kHalf)});
        std::fill(row + x, row + end + 1, white);
        x = end;
      }
    }
    return stamp;
  }

  // Per pen style and width, the stamps of every piece within reach.
  std::atomic<Table*> m_tables[kStyles * (kStampMaxWidth + 1)] = {};
};

StampCache& Stamps() {
  static StampCache cache;
  return cache;
}

void PutStamp(uchar* bits, qsizetype stride, int w, int h, const Stamp& stamp, int x, int y, QRgb color) {
  for (const Stamp::Run& r : stamp.runs) {
    const int row = y + r.dy;
    if (row < 0 || row >= h) continue;
    const int x0 = std::max(0, x + r.x0), x1 = std::min(w - 1, x + r.x1);
    if (x0 > x1) continue;
    QRgb* line = reinterpret_cast<QRgb*>(bits + row * stride);
    std::fill(line + x0, line + x1 + 1, color);
  }
}

// ---------------------------------------------------------------- glyph stamps

// The coverage of one glyph as Qt draws it (its pixels and how much of each
// the glyph covers), found once by drawing the glyph alone and then blended
// directly wherever the same glyph of the same font and turn goes again.
// Qt places a glyph of a run at the device point of its cell and draws each
// glyph of the run on its own, in order, blending its colour over the
// picture by the coverage; at a whole-pixel point the coverage is the same
// everywhere, so the picture does not change; only the painter's work per
// text (glyph runs, font engines and their locks, the glyph caches of every
// thread) is saved.
struct GlyphStamp {
  struct Run {
    int16_t dy, x0;       // first pixel of the run, relative to the glyph's point
    uint16_t length;      // pixels
    uint32_t at;          // their coverage in `cover`
  };
  std::vector<Run> runs;
  std::vector<uint8_t> cover;
  bool drawn = true;  // false: too large for a stamp, Qt draws the glyph
};

// Glyphs are stamped up to this size (pixels, either way, turned).
constexpr int kGlyphReach = 160;
// Stamps made in all, at most (bytes): past that new glyphs go to Qt.
constexpr size_t kGlyphBytes = size_t(64) << 20;

// The stamps of one font (family, size, width, weight, slant) at one turn,
// per glyph index, shared by every thread and paint like the stamps of
// pieces: each slot is set once and then only read.
class GlyphTable {
 public:
  static constexpr uint32_t kPage = 256, kPages = 65536 / kPage;
  const GlyphStamp* Find(uint32_t glyph) const {
    if (glyph >= kPage * kPages) return nullptr;
    const Page* page = m_pages[glyph / kPage].load(std::memory_order_acquire);
    return page ? page->cells[glyph % kPage].load(std::memory_order_acquire) : nullptr;
  }
  // Keeps `made` unless another thread set the same glyph first; returns the one kept.
  const GlyphStamp* Keep(uint32_t glyph, std::unique_ptr<GlyphStamp> made) {
    if (glyph >= kPage * kPages) return nullptr;
    std::atomic<Page*>& pageSlot = m_pages[glyph / kPage];
    Page* page = pageSlot.load(std::memory_order_acquire);
    if (!page) page = PublishOnce(pageSlot, std::make_unique<Page>());
    return PublishOnce(page->cells[glyph % kPage], std::move(made));
  }
  ~GlyphTable() {
    for (std::atomic<Page*>& p : m_pages) delete p.load();
  }

 private:
  struct Page {
    std::atomic<const GlyphStamp*> cells[kPage] = {};
    ~Page() {
      for (std::atomic<const GlyphStamp*>& s : cells) delete s.load();
    }
  };
  std::atomic<Page*> m_pages[kPages] = {};
};

class GlyphStamps {
 public:
  // The table of a logical font at escapement `esc` (found under a lock:
  // each context asks once per font and turn).
  GlyphTable* TableOf(const LOGFONT& lf, int esc) {
    Key key{lf.lfFaceName.str(), lf.lfHeight, lf.lfWidth, lf.lfWeight, lf.lfItalic, esc};
    std::lock_guard lock(m_mutex);
    std::unique_ptr<GlyphTable>& t = m_tables[key];
    if (!t) t = std::make_unique<GlyphTable>();
    return t.get();
  }
  // Counts the bytes of a stamp made; past the limit no more are made.
  void Spend(size_t bytes) { m_spent.fetch_add(bytes, std::memory_order_relaxed); }
  bool Full() const { return m_spent.load(std::memory_order_relaxed) >= kGlyphBytes; }
  // Whether Qt blends text as the stamps do (checked on the first stamp made).
  std::atomic<int> blendChecked{0};  // 0 not yet, 1 same, -1 not the same: no stamps

 private:
  using Key = std::tuple<std::string, LONG, LONG, LONG, int, int>;
  std::mutex m_mutex;
  std::map<Key, std::unique_ptr<GlyphTable>> m_tables;
  std::atomic<size_t> m_spent{0};
};

GlyphStamps& Glyphs() {
  static GlyphStamps stamps;
  return stamps;
}

// x * a / 255 on the four bytes of x at once, rounded as Qt's raster engine does.
inline uint32_t ByteMul(uint32_t x, uint32_t a) {
  uint32_t t = (x & 0xff00ffu) * a;
  t = (t + ((t >> 8) & 0xff00ffu) + 0x800080u) >> 8;
  t &= 0xff00ffu;
  x = ((x >> 8) & 0xff00ffu) * a;
  x = x + ((x >> 8) & 0xff00ffu) + 0x800080u;
  x &= 0xff00ff00u;
  return x | t;
}

// A colour times each coverage (what a glyph's pixel adds of its colour),
// worked out once for the colour of a run of texts.  Each thread keeps that
// many colours.
constexpr size_t kCoverColors = 16;
struct CoverColor {
  QRgb color = 0;
  uint32_t part[256] = {};
  explicit CoverColor(QRgb c) : color(c) {
    for (uint32_t a = 0; a < 256; ++a) part[a] = ByteMul(c, a);
  }
};

void PutGlyph(uchar* bits, qsizetype stride, int w, int h, const GlyphStamp& stamp, int x, int y,
              const CoverColor& color) {
  for (const GlyphStamp::Run& r : stamp.runs) {
    const int row = y + r.dy;
    if (row < 0 || row >= h) continue;
    const int x0 = std::max(0, x + r.x0), x1 = std::min(w, x + r.x0 + int(r.length));
    if (x0 >= x1) continue;
    QRgb* line = reinterpret_cast<QRgb*>(bits + row * stride);
    const uint8_t* cover = stamp.cover.data() + r.at + (x0 - (x + r.x0));
    // The colour (opaque) over the pixel by the coverage, as Qt blends a glyph.
    for (int px = x0; px < x1; ++px, ++cover) {
      const uint32_t a = *cover;
      line[px] = a == 255 ? color.color : color.part[a] + ByteMul(line[px] | 0xff000000u, 255 - a);
    }
  }
}

}  // namespace

// ---------------------------------------------------------------- the context

namespace {

struct DCState {
  CPen* penObj = nullptr;
  CPen pen;
  CBrush* brushObj = nullptr;
  CBrush brush;
  CFont* fontObj = nullptr;
  CFont font;
  int rop = R2_COPYPEN;
  COLORREF textColor = RGB(0, 0, 0);
  COLORREF bkColor = RGB(255, 255, 255);
  int bkMode = OPAQUE;
  UINT align = TA_LEFT | TA_TOP;
  int fillMode = ALTERNATE;
  CPoint org;
  bool clipped = false;
  CRect clip;
  CPoint pos;
};

}  // namespace

static bool SameFont(const LOGFONT& a, const LOGFONT& b) {
  return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfWeight == b.lfWeight &&
         a.lfItalic == b.lfItalic && a.lfUnderline == b.lfUnderline && a.lfStrikeOut == b.lfStrikeOut &&
         a.lfFaceName == b.lfFaceName;
}

struct CDC::Impl {
  std::shared_ptr<CBitmapData> own;     // image made by CreateImage
  std::shared_ptr<CBitmapData> target;  // what is drawn on (own or a bitmap's)
  CBitmap* bitmapObj = nullptr;
  std::unique_ptr<QPainter> painter;    // on target->image, begun on demand
  QPainter* external = nullptr;         // outside painter (MakePainterDC)
  QTransform externalBase;
  bool frameDirty = true;
  bool printing = false;
  bool antialias = false;
  int dpi = 96;
  DCState st;
  std::vector<DCState> saved;
  // Qt fonts of the logical fonts used lately, most recent first: a drawing
  // shows texts of a handful of sizes, mixed in any order; zoomed in, every
  // text of the view may have a size of its own, and the next paint of the
  // same view finds them all again.
  struct FontEntry {
    LOGFONT lf;
    QFont font;
    std::optional<QFontMetricsF> metrics;
    std::optional<QRawFont> raw;
    // The glyph stamps of this font per escapement used with it.
    std::vector<std::pair<int, GlyphTable*>> glyphTables;
    // The glyphs of the texts drawn lately (texts repeat their words).
    std::map<std::string, QList<quint32>, std::less<>> glyphsOf;
  };
  static constexpr size_t kFontCache = 256;
  std::vector<std::unique_ptr<FontEntry>> fonts;
  // The font entry last set on the painter (null: unknown, set it again).
  const FontEntry* painterFont = nullptr;
  // Pens built for the painter lately, with what they were built from, most
  // recent first: the strokes of a drawing take turns at a few line types'
  // pens, often a different one from stroke to stroke.  Brush last built.
  struct PenKey {
    int style = -1, width = 0;
    COLORREF color = 0;
    double logicalWidth = -1, deviceScale = 0;
    std::vector<double> pattern;
    bool operator==(const PenKey&) const = default;
  };
  struct BuiltPen {
    PenKey key;
    QPen pen;
  };
  static constexpr size_t kPenCache = 16;
  std::vector<BuiltPen> pens;
  bool brushSolid = false;
  COLORREF brushColor = 0;
  QBrush qbrush;
  COLORREF textPenColor = CLR_INVALID;
  QPen textPen;

  FontEntry& CurrentFont() {
    const LOGFONT& lf = st.font.LogFont();
    for (size_t i = 0; i < fonts.size(); ++i) {
      if (SameFont(fonts[i]->lf, lf)) {
        if (i != 0) std::rotate(fonts.begin(), fonts.begin() + long(i), fonts.begin() + long(i) + 1);
        return *fonts.front();
      }
    }
    auto e = std::make_unique<FontEntry>();
    e->lf = lf;
    e->font = ToQFont(lf);
    if (fonts.size() >= kFontCache) {
      if (painterFont == fonts.back().get()) painterFont = nullptr;
      fonts.pop_back();
    }
    fonts.insert(fonts.begin(), std::move(e));
    return *fonts.front();
  }
  const QFont& Font() { return CurrentFont().font; }
  static const QFontMetricsF& Metrics(FontEntry& e) {
    if (!e.metrics) e.metrics.emplace(e.font);
    return *e.metrics;
  }
  static const QRawFont& Raw(FontEntry& e) {
    if (!e.raw) e.raw.emplace(QRawFont::fromFont(e.font));
    return *e.raw;
  }
  void SetPainterFont(QPainter* p, const FontEntry& e) {
    if (painterFont == &e) return;
    p->setFont(e.font);
    painterFont = &e;
  }
  void SetTextPen(QPainter* p) {
    if (textPenColor != st.textColor) {
      textPen = QPen(ToQColor(st.textColor));
      textPenColor = st.textColor;
    }
    p->setPen(textPen);
  }

  Impl() {
    st.penObj = GetStockPen(BLACK_PEN);
    st.pen = *st.penObj;
    st.brushObj = GetStockBrush(WHITE_BRUSH);
    st.brush = *st.brushObj;
    st.fontObj = GetStockFont();
    st.font = *st.fontObj;
  }

  ~Impl() {
    End();
    if (external) external->restore();
  }

  void End() {
    if (painter) {
      painter->end();
      painter.reset();
    }
    frameDirty = true;
  }

  QImage* Image() {
    if (!target) return nullptr;
    End();
    return &target->image;
  }

  // The painter with origin and clipping applied; nullptr without a surface.
  QPainter* P() {
    QPainter* p = external;
    if (!p) {
      if (!target || target->image.isNull()) return nullptr;
      if (!painter) {
        painter = std::make_unique<QPainter>(&target->image);
        painterFont = nullptr;
        frameDirty = true;
      }
      p = painter.get();
    }
    if (frameDirty) {
      if (external) {
        p->restore();
        p->save();
        painterFont = nullptr;
        p->setWorldTransform(QTransform::fromTranslate(st.org.x, st.org.y) * externalBase);
      } else {
        p->setClipping(false);
        p->setWorldTransform(QTransform::fromTranslate(st.org.x, st.org.y));
      }
      if (st.clipped) {
        CRect r = st.clip;
        r.NormalizeRect();
        p->setClipRect(QRect(r.left, r.top, r.Width(), r.Height()), Qt::IntersectClip);
      }
      frameDirty = false;
    }
    return p;
  }

  bool RasterMode() const { return st.rop != R2_COPYPEN && st.rop != R2_BLACK && st.rop != R2_WHITE; }

  // Sets composition and colours for pen/brush drawing.  Returns false when
  // nothing is to be drawn (no surface, R2_NOP).
  QPainter* ForFigure(bool fill) {
    if (st.rop == R2_NOP) return nullptr;
    QPainter* p = P();
    if (!p) return nullptr;
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    COLORREF penColor = st.pen.GetColor();
    COLORREF brushColor = st.brush.GetColor();
    switch (st.rop) {
      case R2_XORPEN: mode = QPainter::RasterOp_SourceXorDestination; break;
      case R2_NOTXORPEN: mode = QPainter::RasterOp_NotSourceXorDestination; break;
      case R2_NOT: mode = QPainter::RasterOp_NotDestination; break;
      case R2_BLACK: penColor = brushColor = RGB(0, 0, 0); break;
      case R2_WHITE: penColor = brushColor = RGB(255, 255, 255); break;
      default: break;
    }
    SetMode(p, mode, antialias && !RasterMode());
    // Pens and brushes are built again only when they change: a drawing
    // sets the same few pens for many strokes in a row.
    const bool logical = st.pen.HasLogicalMeasures();
    const double scale = logical ? std::sqrt(std::abs(p->worldTransform().determinant())) : 0.0;
    PenKey key{st.pen.GetStyle(), st.pen.GetWidth(), penColor, st.pen.GetLogicalWidth(), scale, {}};
    if (logical) key.pattern = st.pen.GetPattern();
    size_t i = 0;
    while (i < pens.size() && !(pens[i].key == key)) ++i;
    if (i == pens.size()) {
      if (pens.size() == kPenCache) pens.pop_back();
      QPen made = logical ? MakeLogicalPen(penColor, scale) : MakePen(penColor);
      pens.push_back({std::move(key), std::move(made)});
      i = pens.size() - 1;
    }
    if (i != 0) std::rotate(pens.begin(), pens.begin() + ptrdiff_t(i), pens.begin() + ptrdiff_t(i) + 1);
    p->setPen(pens.front().pen);
    if (fill && !st.brush.IsNull()) {
      if (!brushSolid || this->brushColor != brushColor) {
        qbrush = QBrush(ToQColor(brushColor));
        brushSolid = true;
        this->brushColor = brushColor;
      }
      p->setBrush(qbrush);
    } else if (p->brush().style() != Qt::NoBrush) {
      p->setBrush(Qt::NoBrush);
    }
    return p;
  }

  static void SetMode(QPainter* p, QPainter::CompositionMode mode, bool smooth) {
    if (p->compositionMode() != mode) p->setCompositionMode(mode);
    if (p->testRenderHint(QPainter::Antialiasing) != smooth) p->setRenderHint(QPainter::Antialiasing, smooth);
  }

  QPen MakePen(COLORREF color) const {
    if (st.pen.GetStyle() == PS_NULL) return QPen(Qt::NoPen);
    const int w = st.pen.GetWidth();
    QPen pen(ToQColor(color));
    if (w <= 1) {
      pen.setWidth(0);  // one pixel
      pen.setCapStyle(Qt::FlatCap);  // end point excluded, so joined lines meet once
    } else {
      pen.setWidth(w);
      pen.setCapStyle(Qt::RoundCap);
      pen.setJoinStyle(Qt::RoundJoin);
    }
    QList<qreal> dashes;
    switch (st.pen.GetStyle()) {
      case PS_DASH: dashes = {18, 6}; break;
      case PS_DOT: dashes = {3, 3}; break;
      case PS_DASHDOT: dashes = {9, 6, 3, 6}; break;
      case PS_DASHDOTDOT: dashes = {9, 3, 3, 3, 3, 3}; break;
      default: break;
    }
    if (!dashes.isEmpty()) {
      // Pattern lengths are pixels whatever the width.
      if (w > 1) {
        for (qreal& d : dashes) d = std::max<qreal>(d / w, 0.5);
        pen.setCapStyle(Qt::FlatCap);
      }
      pen.setDashPattern(dashes);
    }
    return pen;
  }

  // A pen of paper measures: width and pattern scale with the drawing.
  // `scale` is the device pixels of one logical unit (for the thinnest pen,
  // whose pattern Qt counts in device pixels).
  QPen MakeLogicalPen(COLORREF color, double scale) const {
    if (st.pen.GetStyle() == PS_NULL) return QPen(Qt::NoPen);
    const double width = st.pen.GetLogicalWidth();
    QPen pen(ToQColor(color));
    pen.setWidthF(width);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    std::vector<double> pattern = st.pen.GetPattern();
    double total = 0;
    for (double& d : pattern) total += d = std::isfinite(d) ? std::max(d, 0.0) : 0.0;
    const double unit = width > 0 ? width : (scale > 0 ? 1.0 / scale : 1.0);
    if (!pattern.empty() && total > 0 && std::isfinite(total)) {
      // An odd pattern runs twice, so that dashes and gaps alternate.
      if (pattern.size() % 2) pattern.insert(pattern.end(), pattern.begin(), pattern.end());
      QList<qreal> dashes;
      // Qt counts the pattern in pen widths, and wants each length above 0.
      for (double d : pattern) dashes.append(std::max(d / unit, 1e-3));
      pen.setDashPattern(dashes);
      pen.setCapStyle(Qt::FlatCap);
    }
    return pen;
  }

  // Draws the polyline from stamps when that gives Qt's own pixels: plain
  // opaque drawing on an image of ours, short pieces, and either a single
  // piece (a thin pen's only well inside the picture, where Qt does not
  // clip it) or a solid pen of 2 to kUnionMaxWidth pixels, whose polyline
  // is the union of its pieces.
  bool StampPolyline(const CPoint* points, int count) {
    if (external || !target || antialias || st.rop != R2_COPYPEN || st.clipped) return false;
    QImage& image = target->image;
    if (image.format() != QImage::Format_RGB32 || !image.isDetached()) return false;
    const int style = st.pen.GetStyle(), width = st.pen.GetWidth();
    if (style == PS_NULL || !StampCache::Has(style, width)) return false;
    const bool wide = width > 1;
    if (count > 2 && !(wide && width <= kUnionMaxWidth && style == PS_SOLID)) return false;
    for (int i = 1; i < count; ++i)
      if (std::abs(points[i].x - points[i - 1].x) > kStampReach || std::abs(points[i].y - points[i - 1].y) > kStampReach)
        return false;
    const int ox = st.org.x, oy = st.org.y;
    if (!wide) {
      const int w = image.width(), h = image.height();
      for (int i = 0; i < 2; ++i) {
        const int x = points[i].x + ox, y = points[i].y + oy;
        if (x < 2 || y < 2 || x > w - 3 || y > h - 3) return false;
      }
    }
    // The painter, if any, writes straight into the same pixels: no need to end it.
    StampCache& cache = Stamps();
    const COLORREF c = st.pen.GetColor();
    const QRgb color = qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
    auto pen = [this] { return MakePen(RGB(0, 0, 0)); };
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    for (int i = 1; i < count; ++i) {
      const Stamp& stamp =
          cache.Get(style, width, points[i].x - points[i - 1].x, points[i].y - points[i - 1].y, pen);
      PutStamp(bits, stride, image.width(), image.height(), stamp, points[i - 1].x + ox, points[i - 1].y + oy, color);
    }
    return true;
  }

  // Draws the glyphs (of the font `font` turned by `esc`) at their device
  // points from glyph stamps when that gives Qt's own pixels: plain drawing
  // on an image of ours, no clipping, glyphs small enough.  False (nothing
  // drawn) otherwise.
  bool StampGlyphs(FontEntry& font, int esc, const QList<quint32>& glyphs, const CPoint* points, int count) {
    if (external || !target || st.clipped) return false;
    QImage& image = target->image;
    if (image.format() != QImage::Format_RGB32 || !image.isDetached()) return false;
    GlyphStamps& all = Glyphs();
    if (all.blendChecked.load(std::memory_order_relaxed) < 0) return false;
    GlyphTable* table = nullptr;
    for (const auto& [e, t] : font.glyphTables)
      if (e == esc) table = t;
    if (!table) {
      table = all.TableOf(font.lf, esc);
      font.glyphTables.emplace_back(esc, table);
    }
    // Every glyph's stamp first: a glyph too large leaves the whole text to Qt.
    thread_local std::vector<const GlyphStamp*> stamps;
    stamps.clear();
    for (int i = 0; i < count; ++i) {
      const GlyphStamp* stamp = table->Find(glyphs[i]);
      if (!stamp) {
        auto made = MakeGlyph(Raw(font), esc, glyphs[i]);
        if (!made) return false;
        stamp = table->Keep(glyphs[i], std::move(made));
        if (!stamp) return false;
      }
      if (!stamp->drawn) return false;
      stamps.push_back(stamp);
    }
    if (all.blendChecked.load(std::memory_order_acquire) == 0 && !CheckBlend(font, esc, glyphs[0], *stamps[0]))
      return false;
    // The painter, if any, writes straight into the same pixels: no need to end it.
    const QRgb color = qRgb(GetRValue(st.textColor), GetGValue(st.textColor), GetBValue(st.textColor));
    // The text colours used lately on this thread (texts take turns at a
    // few line types' colours), each with its parts worked out.
    thread_local std::vector<std::unique_ptr<CoverColor>> covers;
    const CoverColor* cover = nullptr;
    for (const std::unique_ptr<CoverColor>& c : covers)
      if (c->color == color) cover = c.get();
    if (!cover) {
      if (covers.size() == kCoverColors) covers.erase(covers.begin());
      covers.push_back(std::make_unique<CoverColor>(color));
      cover = covers.back().get();
    }
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    for (int i = 0; i < count; ++i)
      PutGlyph(bits, stride, image.width(), image.height(), *stamps[size_t(i)], points[i].x + st.org.x,
               points[i].y + st.org.y, *cover);
    return true;
  }

  // Draws one glyph in `color` with Qt as TextOutCells does, its point at
  // (mid, mid) of `onto`.
  static void DrawGlyphAlone(QImage& onto, int mid, const QRawFont& raw, int esc, quint32 glyph, const QColor& color) {
    QPainter p(&onto);
    QTransform t = QTransform::fromTranslate(mid, mid);
    if (esc != 0) t = QTransform().rotate(-double(esc) / 10.0) * t;
    p.setWorldTransform(t);
    p.setPen(QPen(color));
    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes({glyph});
    run.setPositions({QPointF(0, 0)});
    p.drawGlyphRun(QPointF(0, 0), run);
  }

  static constexpr int kGlyphSide = 2 * kGlyphReach + 64, kGlyphMid = kGlyphSide / 2;

  // The stamp of a glyph; null when no more stamps may be made or Qt does
  // not draw the glyph in shades of grey (the stamps are then turned off).
  static std::unique_ptr<GlyphStamp> MakeGlyph(const QRawFont& raw, int esc, quint32 glyph) {
    if (Glyphs().Full()) return nullptr;
    auto stamp = std::make_unique<GlyphStamp>();
    // Where the glyph can draw: its box turned, a few pixels round it, and
    // a ring round that which must stay white.
    QTransform turn;
    if (esc != 0) turn = QTransform().rotate(-double(esc) / 10.0);
    const QRectF box = turn.mapRect(raw.boundingRect(glyph)).adjusted(-4, -4, 4, 4);
    constexpr int kRing = 8;
    const double limit = kGlyphReach;
    if (!(box.left() > -limit && box.top() > -limit && box.right() < limit && box.bottom() < limit)) {
      stamp->drawn = false;
      return stamp;
    }
    const int x0 = kGlyphMid + int(std::floor(box.left())) - kRing, x1 = kGlyphMid + int(std::ceil(box.right())) + kRing;
    const int y0 = kGlyphMid + int(std::floor(box.top())) - kRing, y1 = kGlyphMid + int(std::ceil(box.bottom())) + kRing;
    // Each thread draws into a scratch picture of its own, white between uses.
    thread_local QImage scratch;
    if (scratch.isNull()) {
      scratch = QImage(kGlyphSide, kGlyphSide, QImage::Format_RGB32);
      scratch.fill(Qt::white);
    }
    DrawGlyphAlone(scratch, kGlyphMid, raw, esc, glyph, Qt::black);
    const QRgb white = qRgb(255, 255, 255);
    bool grey = true;
    for (int y = y0; y <= y1; ++y) {
      QRgb* row = reinterpret_cast<QRgb*>(scratch.scanLine(y));
      const bool ring = y < y0 + kRing || y > y1 - kRing;
      for (int x = x0; x <= x1; ++x) {
        if (row[x] == white) continue;
        int end = x;
        while (end + 1 <= x1 && row[end + 1] != white) ++end;
        // Ink in the ring: the glyph reaches further than its box says;
        // Qt draws it.
        if (ring || x < x0 + kRing || end > x1 - kRing) stamp->drawn = false;
        stamp->runs.push_back({int16_t(y - kGlyphMid), int16_t(x - kGlyphMid), uint16_t(end - x + 1),
                               uint32_t(stamp->cover.size())});
        for (int k = x; k <= end; ++k) {
          // Only grey: a coloured pixel is drawn by sub-pixel shades, which
          // the stamps do not model.
          grey = grey && qRed(row[k]) == qGreen(row[k]) && qGreen(row[k]) == qBlue(row[k]);
          stamp->cover.push_back(uint8_t(255 - qRed(row[k])));
        }
        std::fill(row + x, row + end + 1, white);
        x = end;
      }
    }
    if (!grey) {
      Glyphs().blendChecked.store(-1, std::memory_order_relaxed);
      return nullptr;
    }
    if (!stamp->drawn) {
      scratch.fill(Qt::white);  // the glyph may have drawn beyond the ring too
      stamp->runs.clear();
      stamp->cover.clear();
    }
    Glyphs().Spend(sizeof(GlyphStamp) + stamp->runs.size() * sizeof(GlyphStamp::Run) + stamp->cover.size());
    return stamp;
  }

  // Once in a run: a glyph drawn by Qt in a few colours over a picture of
  // many colours against its stamp; any difference turns the stamps off.
  static bool CheckBlend(FontEntry& font, int esc, quint32 glyph, const GlyphStamp& stamp) {
    QImage under(kGlyphSide, kGlyphSide, QImage::Format_RGB32);
    for (int y = 0; y < kGlyphSide; ++y) {
      QRgb* row = reinterpret_cast<QRgb*>(under.scanLine(y));
      for (int x = 0; x < kGlyphSide; ++x)
        row[x] = qRgb((x * 7 + y * 3) & 255, (x * 13 + y * 5) & 255, (x * 3 + y * 11) & 255);
    }
    bool same = true;
    for (QRgb c : {qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(10, 200, 255), qRgb(128, 77, 3)}) {
      QImage mine = under.copy(), qt = under.copy();
      PutGlyph(mine.bits(), mine.bytesPerLine(), kGlyphSide, kGlyphSide, stamp, kGlyphMid, kGlyphMid, CoverColor(c));
      DrawGlyphAlone(qt, kGlyphMid, Raw(font), esc, glyph, QColor(c));
      same = same && qt == mine;
    }
    int expected = 0;
    Glyphs().blendChecked.compare_exchange_strong(expected, same ? 1 : -1);
    return Glyphs().blendChecked.load() > 0;
  }

  QPainter* ForCopy() {
    QPainter* p = P();
    if (!p) return nullptr;
    SetMode(p, QPainter::CompositionMode_SourceOver, false);
    return p;
  }

  static QRect BoxOf(int x1, int y1, int x2, int y2) {
    CRect r(x1, y1, x2, y2);
    r.NormalizeRect();
    // The right and bottom edges are outside the figure (sizes in 64 bits:
    // the corners may be the whole int range apart).
    auto size = [](int lo, int hi) { return int(std::clamp<int64_t>(int64_t(hi) - lo - 1, 0, INT_MAX)); };
    return QRect(r.left, r.top, size(r.left, r.right), size(r.top, r.bottom));
  }

  // Parametric angle (degrees, counter-clockwise on screen) of the point of
  // the ellipse in `box` that lies on the ray from its centre towards (x, y).
  static qreal EllipseAngle(const QRectF& box, int x, int y) {
    const qreal a = std::max<qreal>(box.width() / 2, 1e-9);
    const qreal b = std::max<qreal>(box.height() / 2, 1e-9);
    const QPointF c = box.center();
    const qreal dx = x - c.x();
    const qreal dy = c.y() - y;
    if (dx == 0 && dy == 0) return 0;
    return std::atan2(dy / b, dx / a) * 180.0 / std::numbers::pi;
  }

  enum class ArcKind { Arc, Pie, Chord };
  BOOL DrawArc(ArcKind kind, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    QPainter* p = ForFigure(kind != ArcKind::Arc);
    if (!p) return FALSE;
    const QRectF box = QRectF(BoxOf(x1, y1, x2, y2));
    const qreal start = EllipseAngle(box, x3, y3);
    qreal span = EllipseAngle(box, x4, y4) - start;
    while (span <= 0) span += 360;
    while (span > 360) span -= 360;
    QPainterPath path;
    if (kind == ArcKind::Pie) {
      path.moveTo(box.center());
      path.arcTo(box, start, span);
      path.closeSubpath();
    } else {
      path.arcMoveTo(box, start);
      path.arcTo(box, start, span);
      if (kind == ArcKind::Chord) path.closeSubpath();
    }
    p->drawPath(path);
    return TRUE;
  }

  QSize SurfaceSize() const {
    if (external && external->device()) return QSize(external->device()->width(), external->device()->height());
    if (target && !target->image.isNull()) return target->image.size();
    return QSize(0, 0);
  }
};

CDC::CDC() : d(std::make_unique<Impl>()) {}
CDC::~CDC() = default;

BOOL CDC::CreateCompatibleDC(CDC* other) {
  if (other) d->dpi = other->d->dpi;
  d->printing = false;
  return TRUE;
}

void CDC::CreateImage(int width, int height, COLORREF fill) {
  d->End();
  auto data = std::make_shared<CBitmapData>();
  if (width > 0 && height > 0) {
    data->image = QImage(width, height, QImage::Format_RGB32);
    if (!data->image.isNull()) {
      // A view's pictures are megabytes: huge pages before the first write.
      largemem::AdviseLarge(data->image.constBits(), data->image.constBits() + data->image.sizeInBytes());
      data->image.fill(ToQColor(fill));
    }
  }
  d->own = data;
  d->target = std::move(data);
  d->bitmapObj = nullptr;
}

void CDC::CreateImageUnset(int width, int height) {
  d->End();
  auto data = std::make_shared<CBitmapData>();
  if (width > 0 && height > 0) {
    data->image = QImage(width, height, QImage::Format_RGB32);
    if (!data->image.isNull())
      largemem::AdviseLarge(data->image.constBits(), data->image.constBits() + data->image.sizeInBytes());
  }
  d->own = data;
  d->target = std::move(data);
  d->bitmapObj = nullptr;
}

CSize CDC::GetImageSize() const {
  QSize s = d->SurfaceSize();
  return CSize(s.width(), s.height());
}

bool CDC::HasSurface() const {
  return d->external || (d->target && !d->target->image.isNull());
}

bool CDC::IsPrinting() const { return d->printing; }
void CDC::SetPrinting(bool printing) { d->printing = printing; }

CPen* CDC::SelectObject(CPen* pen) {
  CPen* old = d->st.penObj;
  if (pen) {
    d->st.penObj = pen;
    d->st.pen = *pen;
  }
  return old;
}

CBrush* CDC::SelectObject(CBrush* brush) {
  CBrush* old = d->st.brushObj;
  if (brush) {
    d->st.brushObj = brush;
    d->st.brush = *brush;
  }
  return old;
}

CFont* CDC::SelectObject(CFont* font) {
  CFont* old = d->st.fontObj;
  if (font) {
    d->st.fontObj = font;
    d->st.font = *font;
  }
  return old;
}

CBitmap* CDC::SelectObject(CBitmap* bitmap) {
  CBitmap* old = d->bitmapObj;
  if (bitmap && bitmap->Data() && !d->external) {
    d->End();
    d->target = bitmap->Data();
    d->bitmapObj = bitmap;
  }
  return old;
}

CGdiObject* CDC::SelectStockObject(int index) {
  if (CPen* pen = GetStockPen(index)) return SelectObject(pen);
  if (CBrush* brush = GetStockBrush(index)) return SelectObject(brush);
  if (index == SYSTEM_FONT || index == DEFAULT_GUI_FONT) return SelectObject(GetStockFont());
  return nullptr;
}

CPen* CDC::GetCurrentPen() const { return d->st.penObj; }
CBrush* CDC::GetCurrentBrush() const { return d->st.brushObj; }
CFont* CDC::GetCurrentFont() const { return d->st.fontObj; }

int CDC::SetROP2(int mode) {
  int old = d->st.rop;
  if (mode >= R2_BLACK && mode <= R2_WHITE) d->st.rop = mode;
  return old;
}
int CDC::GetROP2() const { return d->st.rop; }
COLORREF CDC::SetTextColor(COLORREF c) { return std::exchange(d->st.textColor, c); }
COLORREF CDC::GetTextColor() const { return d->st.textColor; }
COLORREF CDC::SetBkColor(COLORREF c) { return std::exchange(d->st.bkColor, c); }
COLORREF CDC::GetBkColor() const { return d->st.bkColor; }
int CDC::SetBkMode(int mode) {
  int old = d->st.bkMode;
  if (mode == TRANSPARENT || mode == OPAQUE) d->st.bkMode = mode;
  return old;
}
int CDC::GetBkMode() const { return d->st.bkMode; }
UINT CDC::SetTextAlign(UINT flags) { return std::exchange(d->st.align, flags); }
UINT CDC::GetTextAlign() const { return d->st.align; }
int CDC::SetPolyFillMode(int mode) {
  int old = d->st.fillMode;
  if (mode == ALTERNATE || mode == WINDING) d->st.fillMode = mode;
  return old;
}
int CDC::GetPolyFillMode() const { return d->st.fillMode; }
void CDC::SetAntialias(bool on) { d->antialias = on; }

CPoint CDC::SetViewportOrg(int x, int y) {
  CPoint old = d->st.org;
  d->st.org = CPoint(x, y);
  d->frameDirty = true;
  return old;
}
CPoint CDC::GetViewportOrg() const { return d->st.org; }

void CDC::SetClipRect(const CRect* rect) {
  d->st.clipped = rect != nullptr;
  if (rect) d->st.clip = *rect;
  d->frameDirty = true;
}

int CDC::SaveDC() {
  d->saved.push_back(d->st);
  return int(d->saved.size());
}

BOOL CDC::RestoreDC(int savedDC) {
  if (d->saved.empty()) return FALSE;
  size_t index;
  if (savedDC < 0) {
    if (size_t(-savedDC) > d->saved.size()) return FALSE;
    index = d->saved.size() - size_t(-savedDC);
  } else {
    if (savedDC == 0 || size_t(savedDC) > d->saved.size()) return FALSE;
    index = size_t(savedDC) - 1;
  }
  d->st = d->saved[index];
  d->saved.resize(index);
  d->frameDirty = true;
  return TRUE;
}

CPoint CDC::MoveTo(int x, int y) { return std::exchange(d->st.pos, CPoint(x, y)); }
CPoint CDC::GetCurrentPosition() const { return d->st.pos; }

BOOL CDC::LineTo(int x, int y) {
  CPoint from = std::exchange(d->st.pos, CPoint(x, y));
  QPainter* p = d->ForFigure(false);
  if (!p) return FALSE;
  p->drawLine(QPoint(from.x, from.y), QPoint(x, y));
  return TRUE;
}

static QPolygon ToPolygon(const CPoint* points, int count) {
  QPolygon poly(count);
  for (int i = 0; i < count; ++i) poly.setPoint(i, points[i].x, points[i].y);
  return poly;
}

BOOL CDC::Polyline(const CPoint* points, int count) {
  if (!points || count < 2) return FALSE;
  if (d->StampPolyline(points, count)) return TRUE;
  QPainter* p = d->ForFigure(false);
  if (!p) return FALSE;
  p->drawPolyline(ToPolygon(points, count));
  return TRUE;
}

BOOL CDC::Polygon(const CPoint* points, int count) {
  if (!points || count < 2) return FALSE;
  QPainter* p = d->ForFigure(true);
  if (!p) return FALSE;
  p->drawPolygon(ToPolygon(points, count), d->st.fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
  return TRUE;
}

BOOL CDC::PolyBezier(const CPoint* points, int count) {
  if (!points || count < 4 || (count - 1) % 3 != 0) return FALSE;
  QPainter* p = d->ForFigure(false);
  if (!p) return FALSE;
  QPainterPath path(QPointF(points[0].x, points[0].y));
  for (int i = 1; i + 2 < count; i += 3)
    path.cubicTo(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, points[i + 2].x, points[i + 2].y);
  p->drawPath(path);
  return TRUE;
}

BOOL CDC::Rectangle(int x1, int y1, int x2, int y2) {
  QPainter* p = d->ForFigure(true);
  if (!p) return FALSE;
  p->drawRect(Impl::BoxOf(x1, y1, x2, y2));
  return TRUE;
}

BOOL CDC::Ellipse(int x1, int y1, int x2, int y2) {
  QPainter* p = d->ForFigure(true);
  if (!p) return FALSE;
  p->drawEllipse(Impl::BoxOf(x1, y1, x2, y2));
  return TRUE;
}

BOOL CDC::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  return d->DrawArc(Impl::ArcKind::Arc, x1, y1, x2, y2, x3, y3, x4, y4);
}
BOOL CDC::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  return d->DrawArc(Impl::ArcKind::Pie, x1, y1, x2, y2, x3, y3, x4, y4);
}
BOOL CDC::Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  return d->DrawArc(Impl::ArcKind::Chord, x1, y1, x2, y2, x3, y3, x4, y4);
}

BOOL CDC::TextOut(int x, int y, const CString& text) {
  if (!FontsAvailable()) return FALSE;
  // Text is drawn in its own colour whatever the raster mode of pens.
  QPainter* p = d->ForCopy();
  if (!p) return FALSE;
  Impl::FontEntry& font = d->CurrentFont();
  const QString s = ToQString(text);
  const QFontMetricsF& fm = Impl::Metrics(font);
  const UINT h = d->st.align & (TA_RIGHT | TA_CENTER);
  const bool opaque = d->st.bkMode == OPAQUE;
  // The text is measured only when its alignment or background needs it.
  const qreal w = (h == TA_CENTER || h == TA_RIGHT || opaque) ? fm.horizontalAdvance(s) : 0.0;
  qreal left = 0;
  if (h == TA_CENTER) left = -w / 2;
  else if (h == TA_RIGHT) left = -w;
  qreal baseline = fm.ascent();
  const UINT v = d->st.align & TA_BASELINE;
  if (v == TA_BASELINE) baseline = 0;
  else if (v == TA_BOTTOM) baseline = -fm.descent();
  const QTransform saved = p->worldTransform();
  QTransform t = QTransform::fromTranslate(x, y) * saved;
  // Logical units with y upward (a printer page in 0.1 mm): text stays
  // upright and turns counter-clockwise, as in the y-up mapping modes.
  if (saved.determinant() < 0) t = QTransform::fromScale(1, -1) * t;
  const int esc = d->st.font.LogFont().lfEscapement;
  if (esc != 0) t = QTransform().rotate(-double(esc) / 10.0) * t;
  p->setWorldTransform(t);
  if (opaque) p->fillRect(QRectF(left, baseline - fm.ascent(), w, fm.ascent() + fm.descent()), ToQColor(d->st.bkColor));
  d->SetPainterFont(p, font);
  d->SetTextPen(p);
  p->drawText(QPointF(left, baseline), s);
  p->setWorldTransform(saved);
  return TRUE;
}

BOOL CDC::TextOutCells(const CString& text, const CPoint* points, int count) {
  if (!points || count <= 0 || !FontsAvailable()) return FALSE;
  QPainter* p = d->ForCopy();
  if (!p) return FALSE;
  Impl::FontEntry& font = d->CurrentFont();
  // One glyph per character, taken from the font itself; a character that
  // the font has no glyph for (another font would stand in) or a
  // background to fill goes the way of single characters.
  const QRawFont& raw = Impl::Raw(font);
  QList<quint32> glyphs;
  // A recording device (the metafile, a user engine) keeps characters, not
  // glyph indexes: it takes the way of single characters.
  const bool recording = p->paintEngine() && p->paintEngine()->type() == QPaintEngine::User;
  bool simple = !recording && raw.isValid() && d->st.bkMode != OPAQUE && (d->st.align & (TA_RIGHT | TA_CENTER)) == TA_LEFT &&
                (d->st.align & TA_BASELINE) == TA_BASELINE && !font.font.underline() && !font.font.strikeOut();
  if (simple) {
    auto known = font.glyphsOf.find(text.str());
    if (known != font.glyphsOf.end()) {
      glyphs = known->second;
    } else {
      glyphs = raw.glyphIndexesForString(ToQString(text));
      if (font.glyphsOf.size() >= 256) font.glyphsOf.clear();
      font.glyphsOf.emplace(text.str(), glyphs);
    }
    simple = glyphs.size() == count &&
             std::none_of(glyphs.begin(), glyphs.end(), [](quint32 g) { return g == 0; });
  }
  if (!simple) {
    int i = 0;
    const std::string& bytes = text.str();
    for (size_t k = 0; k < bytes.size() && i < count; ++i) {
      const unsigned char c = static_cast<unsigned char>(bytes[k]);
      size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
      n = std::min(n, bytes.size() - k);
      TextOut(points[i].x, points[i].y, CString(bytes.substr(k, n)));
      k += n;
    }
    return TRUE;
  }
  // The glyphs are placed in the frame of the first one (turned with the
  // font's escapement), each at its own device point.
  const int esc = d->st.font.LogFont().lfEscapement;
  if (d->StampGlyphs(font, esc, glyphs, points, count)) return TRUE;
  const QTransform saved = p->worldTransform();
  QTransform t = QTransform::fromTranslate(points[0].x, points[0].y) * saved;
  // The glyphs' own frame: upright on y-up logical units (see TextOut),
  // turned with the escapement; the cells are mapped back into it.
  QTransform local;
  if (saved.determinant() < 0) local = QTransform::fromScale(1, -1);
  if (esc != 0) local = QTransform().rotate(-double(esc) / 10.0) * local;
  t = local * t;
  const QTransform back = local.inverted();
  QList<QPointF> positions(count);
  for (int i = 0; i < count; ++i)
    positions[i] = back.map(QPointF(points[i].x - points[0].x, points[i].y - points[0].y));
  QGlyphRun run;
  run.setRawFont(raw);
  run.setGlyphIndexes(glyphs);
  run.setPositions(positions);
  p->setWorldTransform(t);
  d->SetPainterFont(p, font);
  d->SetTextPen(p);
  p->drawGlyphRun(QPointF(0, 0), run);
  p->setWorldTransform(saved);
  return TRUE;
}

CSize CDC::GetTextExtent(const CString& text) const {
  if (!FontsAvailable()) return CSize();
  const QFontMetricsF& fm = Impl::Metrics(d->CurrentFont());
  return CSize(int(std::ceil(fm.horizontalAdvance(ToQString(text)))), int(std::ceil(fm.ascent() + fm.descent())));
}

BOOL CDC::GetTextMetrics(TEXTMETRIC* tm) const {
  if (!tm || !FontsAvailable()) return FALSE;
  const QFont font = d->Font();
  QFontMetrics fm(font);
  tm->tmAscent = fm.ascent();
  tm->tmDescent = fm.descent();
  tm->tmHeight = fm.ascent() + fm.descent();
  tm->tmInternalLeading = std::max(0, tm->tmHeight - font.pixelSize());
  tm->tmExternalLeading = std::max(0, fm.leading());
  tm->tmAveCharWidth = fm.averageCharWidth();
  tm->tmMaxCharWidth = fm.maxWidth();
  return TRUE;
}

void CDC::FillSolidRect(const CRect& r, COLORREF color) {
  QPainter* p = d->ForCopy();
  if (!p) return;
  CRect n = r;
  n.NormalizeRect();
  p->fillRect(QRect(n.left, n.top, n.Width(), n.Height()), ToQColor(color));
}

void CDC::FillRect(const CRect& r, CBrush* brush) {
  if (!brush || brush->IsNull()) return;
  FillSolidRect(r, brush->GetColor());
}

COLORREF CDC::SetPixel(int x, int y, COLORREF color) {
  if (d->external) {
    QPainter* p = d->ForCopy();
    p->setPen(QPen(ToQColor(color), 0));
    p->drawPoint(x, y);
    return color;
  }
  QImage* img = d->Image();
  if (!img) return CLR_INVALID;
  const int dx = x + d->st.org.x, dy = y + d->st.org.y;
  if (!img->rect().contains(dx, dy)) return CLR_INVALID;
  if (d->st.clipped) {
    CRect c = d->st.clip;
    c.NormalizeRect();
    if (!c.PtInRect(CPoint(x, y))) return CLR_INVALID;
  }
  img->setPixel(dx, dy, ToQColor(color).rgb());
  return color;
}

COLORREF CDC::GetPixel(int x, int y) const {
  QImage* img = d->Image();
  if (!img) return CLR_INVALID;
  const int dx = x + d->st.org.x, dy = y + d->st.org.y;
  if (!img->rect().contains(dx, dy)) return CLR_INVALID;
  return FromQRgb(img->pixel(dx, dy));
}

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, DWORD rop) {
  if (rop == BLACKNESS || rop == WHITENESS) return PatBlt(x, y, width, height, rop);
  if (!src || width <= 0 || height <= 0) return FALSE;
  QImage* from = src->d->Image();
  if (!from) return FALSE;
  QPainter::CompositionMode mode;
  switch (rop) {
    case SRCCOPY: mode = QPainter::CompositionMode_Source; break;
    case SRCPAINT: mode = QPainter::RasterOp_SourceOrDestination; break;
    case SRCAND: mode = QPainter::RasterOp_SourceAndDestination; break;
    case SRCINVERT: mode = QPainter::RasterOp_SourceXorDestination; break;
    default: return FALSE;
  }
  const QRect part(xSrc + src->d->st.org.x, ySrc + src->d->st.org.y, width, height);
  // Another image, the part wholly inside it, drawn by a painter of ours
  // (whole-pixel offsets only): drawn straight from the source.  Otherwise
  // the part is copied first (the source may be this context's own surface,
  // and a copy has black where the part leaves the source).
  const bool apart = !d->external && d->target && &d->target->image != from &&
                     d->target->image.constBits() != from->constBits() && from->rect().contains(part);
  QImage piece;
  if (!apart) piece = from->copy(part);
  QPainter* p = d->P();
  if (!p) return FALSE;
  p->setRenderHint(QPainter::Antialiasing, false);
  p->setCompositionMode(mode);
  if (apart)
    p->drawImage(QPoint(x, y), *from, part);
  else
    p->drawImage(QPoint(x, y), piece);
  p->setCompositionMode(QPainter::CompositionMode_SourceOver);
  return TRUE;
}

BOOL CDC::PatBlt(int x, int y, int width, int height, DWORD rop) {
  QPainter* p = d->P();
  if (!p) return FALSE;
  p->setRenderHint(QPainter::Antialiasing, false);
  const QRect r(x, y, width, height);
  switch (rop) {
    case BLACKNESS:
      p->setCompositionMode(QPainter::CompositionMode_Source);
      p->fillRect(r, Qt::black);
      break;
    case WHITENESS:
      p->setCompositionMode(QPainter::CompositionMode_Source);
      p->fillRect(r, Qt::white);
      break;
    default:
      return FALSE;
  }
  p->setCompositionMode(QPainter::CompositionMode_SourceOver);
  return TRUE;
}

BOOL CDC::StretchPicture(int x, int y, int width, int height, const std::string& encoded) {
  if (width == 0 || height == 0 || encoded.empty()) return FALSE;
  QImage picture;
  if (!picture.loadFromData(reinterpret_cast<const uchar*>(encoded.data()), int(encoded.size()))) return FALSE;
  QPainter* p = d->P();
  if (!p) return FALSE;
  p->setCompositionMode(QPainter::CompositionMode_SourceOver);
  p->setRenderHint(QPainter::SmoothPixmapTransform, true);
  p->drawImage(QRect(x, y, width, height).normalized(), picture);
  p->setRenderHint(QPainter::SmoothPixmapTransform, false);
  return TRUE;
}

int CDC::GetDeviceCaps(int index) const {
  const QSize s = d->SurfaceSize();
  switch (index) {
    case HORZRES: return s.width();
    case VERTRES: return s.height();
    case HORZSIZE: return int(std::lround(s.width() * 25.4 / d->dpi));
    case VERTSIZE: return int(std::lround(s.height() * 25.4 / d->dpi));
    case LOGPIXELSX:
    case LOGPIXELSY: return d->dpi;
    case BITSPIXEL: return 32;
    default: return 0;
  }
}

void CDC::SetResolution(int dpi) {
  if (dpi > 0) d->dpi = dpi;
}

struct CDCAccess {
  static CDC::Impl& Of(const CDC& dc) { return *dc.d; }
};

QImage* GetImage(CDC& dc) { return CDCAccess::Of(dc).Image(); }

void SwapImages(CDC& a, CDC& b) {
  CDC::Impl& x = CDCAccess::Of(a);
  CDC::Impl& y = CDCAccess::Of(b);
  x.End();
  y.End();
  std::swap(x.own, y.own);
  std::swap(x.target, y.target);
  std::swap(x.bitmapObj, y.bitmapObj);
}

void DrawOnImage(CDC& dc, QImage&& image) {
  CDC::Impl& d = CDCAccess::Of(dc);
  d.End();
  auto data = std::make_shared<CBitmapData>();
  data->image = std::move(image);
  d.own = data;
  d.target = std::move(data);
  d.bitmapObj = nullptr;
}
const QImage* GetImage(const CDC& dc) { return CDCAccess::Of(dc).Image(); }

std::unique_ptr<CDC> MakePainterDC(QPainter* painter, bool printing, int dpi) {
  auto dc = std::make_unique<CDC>();
  if (painter) {
    painter->save();
    CDCAccess::Of(*dc).external = painter;
    CDCAccess::Of(*dc).externalBase = painter->worldTransform();
  }
  dc->SetPrinting(printing);
  dc->SetResolution(dpi);
  return dc;
}
