#pragma once
// Device context: the drawing surface of views, off-screen images and print
// pages.  A CDC draws on an image it owns, on a CBitmap selected into it, or
// (see dc_qt.h) through a painter the caller already holds.  Coordinates are
// device pixels, y downwards; no antialiasing unless asked for, so that what
// is drawn matches the pixel rules of the original platform closely enough
// for XOR rubber bands to vanish when drawn twice.
#include <memory>
#include <string>
#include <vector>

#include "interfaces/win/cstring.h"
#include "interfaces/win/wintypes.h"

// Pen styles
constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;        // -------
constexpr int PS_DOT = 2;         // .......
constexpr int PS_DASHDOT = 3;     // _._._._
constexpr int PS_DASHDOTDOT = 4;  // _.._.._
constexpr int PS_NULL = 5;

// Stock objects
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int SYSTEM_FONT = 13;
constexpr int DEFAULT_GUI_FONT = 17;

// Raster (mix) modes for pens and brushes
constexpr int R2_BLACK = 1;
constexpr int R2_NOT = 6;         // invert the destination
constexpr int R2_XORPEN = 7;      // pen ^ destination
constexpr int R2_NOTXORPEN = 10;  // ~(pen ^ destination)
constexpr int R2_NOP = 11;
constexpr int R2_COPYPEN = 13;
constexpr int R2_WHITE = 16;

// Block transfer operations
constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr DWORD SRCPAINT = 0x00EE0086;   // src | dst
constexpr DWORD SRCAND = 0x008800C6;     // src & dst
constexpr DWORD SRCINVERT = 0x00660046;  // src ^ dst
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;

// Background modes
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// Text alignment: one horizontal flag combined with one vertical flag
constexpr UINT TA_LEFT = 0;
constexpr UINT TA_RIGHT = 2;
constexpr UINT TA_CENTER = 6;
constexpr UINT TA_TOP = 0;
constexpr UINT TA_BOTTOM = 8;
constexpr UINT TA_BASELINE = 24;

// Polygon fill modes
constexpr int ALTERNATE = 1;
constexpr int WINDING = 2;

// Font weights and character sets
constexpr int FW_DONTCARE = 0;
constexpr int FW_THIN = 100;
constexpr int FW_LIGHT = 300;
constexpr int FW_NORMAL = 400;
constexpr int FW_MEDIUM = 500;
constexpr int FW_SEMIBOLD = 600;
constexpr int FW_BOLD = 700;
constexpr int FW_HEAVY = 900;
constexpr BYTE ANSI_CHARSET = 0;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE SHIFTJIS_CHARSET = 128;

// Device capabilities
constexpr int HORZSIZE = 4;     // width in mm
constexpr int VERTSIZE = 6;     // height in mm
constexpr int HORZRES = 8;      // width in pixels
constexpr int VERTRES = 10;     // height in pixels
constexpr int BITSPIXEL = 12;
constexpr int LOGPIXELSX = 88;  // pixels per inch
constexpr int LOGPIXELSY = 90;

constexpr COLORREF CLR_INVALID = 0xFFFFFFFFu;

class CDC;

// Base of pens, brushes, fonts and bitmaps.
class CGdiObject {
 public:
  enum class Kind { Pen, Brush, Font, Bitmap };
  virtual ~CGdiObject() = default;
  Kind GetKind() const { return m_kind; }

 protected:
  explicit CGdiObject(Kind k) : m_kind(k) {}
  CGdiObject(const CGdiObject&) = default;
  CGdiObject& operator=(const CGdiObject&) = default;

 private:
  Kind m_kind;
};

class CPen : public CGdiObject {
 public:
  CPen() : CGdiObject(Kind::Pen) {}
  CPen(int style, int width, COLORREF color) : CGdiObject(Kind::Pen) { CreatePen(style, width, color); }
  BOOL CreatePen(int style, int width, COLORREF color) {
    m_style = style; m_width = width < 0 ? 0 : width; m_color = color; m_created = true;
    m_logicalWidth = -1;
    m_pattern.clear();
    return TRUE;
  }
  bool IsCreated() const { return m_created; }
  int GetStyle() const { return m_style; }
  int GetWidth() const { return m_width; }  // 0 = one pixel whatever the scale
  COLORREF GetColor() const { return m_color; }
  // A pen of paper measures (print pens): its width and its dash pattern
  // (dash, gap, dash, gap … ) are logical units, scaled with the drawing
  // like the figures, whatever the device's resolution.  A width of 0 is
  // the thinnest line the device draws; an empty pattern is solid.
  void SetLogicalMeasures(double width, std::vector<double> pattern) {
    m_logicalWidth = width < 0 ? 0 : width;
    m_pattern = std::move(pattern);
  }
  bool HasLogicalMeasures() const { return m_logicalWidth >= 0; }
  double GetLogicalWidth() const { return m_logicalWidth; }
  const std::vector<double>& GetPattern() const { return m_pattern; }

 private:
  int m_style = PS_SOLID;
  int m_width = 0;
  COLORREF m_color = RGB(0, 0, 0);
  bool m_created = false;
  double m_logicalWidth = -1;  // < 0: the pen of whole device pixels above
  std::vector<double> m_pattern;
};

class CBrush : public CGdiObject {
 public:
  CBrush() : CGdiObject(Kind::Brush) {}
  explicit CBrush(COLORREF color) : CGdiObject(Kind::Brush) { CreateSolidBrush(color); }
  BOOL CreateSolidBrush(COLORREF color) { m_color = color; m_null = false; m_created = true; return TRUE; }
  BOOL CreateNullBrush() { m_null = true; m_created = true; return TRUE; }
  bool IsCreated() const { return m_created; }
  bool IsNull() const { return m_null; }
  COLORREF GetColor() const { return m_color; }

 private:
  COLORREF m_color = RGB(255, 255, 255);
  bool m_null = false;
  bool m_created = false;
};

// Logical font description.  Height < 0: character (em) height in pixels;
// height > 0: cell height (ascent + descent); 0: a default size.
// Escapement is the angle of the text line in tenths of degrees,
// counter-clockwise.
struct LOGFONT {
  LONG lfHeight = 0;
  LONG lfWidth = 0;
  LONG lfEscapement = 0;
  LONG lfOrientation = 0;
  LONG lfWeight = FW_NORMAL;
  BYTE lfItalic = 0;
  BYTE lfUnderline = 0;
  BYTE lfStrikeOut = 0;
  BYTE lfCharSet = DEFAULT_CHARSET;
  BYTE lfOutPrecision = 0;
  BYTE lfClipPrecision = 0;
  BYTE lfQuality = 0;
  BYTE lfPitchAndFamily = 0;
  CString lfFaceName;  // kept as given ("ＭＳ ゴシック" …)
};

class CFont : public CGdiObject {
 public:
  CFont() : CGdiObject(Kind::Font) {}
  BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                  BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                  BYTE quality, BYTE pitchAndFamily, const char* faceName);
  BOOL CreateFontIndirect(const LOGFONT* lf) {
    if (!lf) return FALSE;
    m_lf = *lf; m_created = true;
    return TRUE;
  }
  // Height in tenths of a point at 96 pixels per inch.
  BOOL CreatePointFont(int pointSize, const char* faceName);
  int GetLogFont(LOGFONT* lf) const { if (lf) *lf = m_lf; return m_created ? 1 : 0; }
  const LOGFONT& LogFont() const { return m_lf; }
  bool IsCreated() const { return m_created; }

  // Installed family used for a face name: Japanese gothic and mincho faces
  // map to the IPA fonts; other names are used as they stand.
  static CString MapFaceName(const CString& faceName);

 private:
  LOGFONT m_lf;
  bool m_created = false;
};

struct CBitmapData;

// An off-screen image (32-bit RGB).  Select it into a memory CDC to draw on
// it.  Copies share the same pixels.
class CBitmap : public CGdiObject {
 public:
  CBitmap();
  ~CBitmap() override;
  CBitmap(const CBitmap&);
  CBitmap& operator=(const CBitmap&);
  BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
  BOOL CreateBitmap(int width, int height);  // filled white
  void DeleteObject();
  bool IsCreated() const { return bool(m_data); }
  CSize GetSize() const;
  const std::shared_ptr<CBitmapData>& Data() const { return m_data; }

 private:
  std::shared_ptr<CBitmapData> m_data;
};

struct TEXTMETRIC {
  LONG tmHeight = 0;
  LONG tmAscent = 0;
  LONG tmDescent = 0;
  LONG tmInternalLeading = 0;
  LONG tmExternalLeading = 0;
  LONG tmAveCharWidth = 0;
  LONG tmMaxCharWidth = 0;
};

class CDC {
 public:
  // A memory context without a surface until CreateImage or a bitmap is
  // selected (drawing on it is then a no-op).
  CDC();
  virtual ~CDC();
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  // Makes this a memory context like `other` (same resolution and device
  // kind; memory contexts are never printers).
  BOOL CreateCompatibleDC(CDC* other);
  // Gives the context its own image of w × h pixels filled with `fill`.
  void CreateImage(int width, int height, COLORREF fill = RGB(255, 255, 255));
  // Gives the context its own image of w × h pixels, not set to anything:
  // for a picture drawn whole before any of it is read (none of its memory
  // is written here).
  void CreateImageUnset(int width, int height);
  CSize GetImageSize() const;
  bool HasSurface() const;

  // Screen or printer.
  bool IsPrinting() const;
  void SetPrinting(bool printing);

  // Object selection: each returns the object selected before.
  CPen* SelectObject(CPen* pen);
  CBrush* SelectObject(CBrush* brush);
  CFont* SelectObject(CFont* font);
  CBitmap* SelectObject(CBitmap* bitmap);
  CGdiObject* SelectStockObject(int index);
  CPen* GetCurrentPen() const;
  CBrush* GetCurrentBrush() const;
  CFont* GetCurrentFont() const;

  // State
  int SetROP2(int mode);
  int GetROP2() const;
  COLORREF SetTextColor(COLORREF color);
  COLORREF GetTextColor() const;
  COLORREF SetBkColor(COLORREF color);
  COLORREF GetBkColor() const;
  int SetBkMode(int mode);
  int GetBkMode() const;
  UINT SetTextAlign(UINT flags);
  UINT GetTextAlign() const;
  int SetPolyFillMode(int mode);
  int GetPolyFillMode() const;
  // Antialiasing for copy-mode drawing (never for XOR modes).  Off by default.
  void SetAntialias(bool on);
  // Origin shift of every coordinate given afterwards (device = logical + org).
  CPoint SetViewportOrg(int x, int y);
  CPoint SetViewportOrg(CPoint p) { return SetViewportOrg(p.x, p.y); }
  CPoint GetViewportOrg() const;
  // Clipping to a rectangle (logical coordinates); nullptr removes it.
  void SetClipRect(const CRect* rect);
  int SaveDC();
  BOOL RestoreDC(int savedDC);  // -1: the last saved state

  // Lines and figures (current pen; figures filled with the current brush)
  CPoint MoveTo(int x, int y);
  CPoint MoveTo(CPoint p) { return MoveTo(p.x, p.y); }
  BOOL LineTo(int x, int y);
  BOOL LineTo(CPoint p) { return LineTo(p.x, p.y); }
  CPoint GetCurrentPosition() const;
  BOOL Polyline(const CPoint* points, int count);
  BOOL Polygon(const CPoint* points, int count);
  BOOL PolyBezier(const CPoint* points, int count);  // count = 1 + 3n
  BOOL Rectangle(int x1, int y1, int x2, int y2);
  BOOL Rectangle(const CRect& r) { return Rectangle(r.left, r.top, r.right, r.bottom); }
  BOOL Ellipse(int x1, int y1, int x2, int y2);
  BOOL Ellipse(const CRect& r) { return Ellipse(r.left, r.top, r.right, r.bottom); }
  // Elliptic arc in the box (x1,y1)-(x2,y2) from the ray towards (x3,y3) to
  // the ray towards (x4,y4), counter-clockwise on the screen.  Equal rays
  // give the whole ellipse.
  BOOL Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
  BOOL Arc(const CRect& r, CPoint start, CPoint end) {
    return Arc(r.left, r.top, r.right, r.bottom, start.x, start.y, end.x, end.y);
  }
  BOOL Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
  BOOL Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);

  // Text (current font, text colour, alignment and background mode)
  BOOL TextOut(int x, int y, const CString& text);
  BOOL TextOut(int x, int y, const char* text, int byteCount) { return TextOut(x, y, CString(text, byteCount)); }
  // The characters of `text` (count of them), each drawn where TextOut at
  // points[i] would draw it alone: one call for a line of text whose
  // characters sit in cells of their own.
  BOOL TextOutCells(const CString& text, const CPoint* points, int count);
  CSize GetTextExtent(const CString& text) const;
  CSize GetOutputTextExtent(const CString& text) const { return GetTextExtent(text); }
  BOOL GetTextMetrics(TEXTMETRIC* tm) const;

  // Pixels and blocks
  void FillSolidRect(const CRect& r, COLORREF color);
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF color) { FillSolidRect(CRect(x, y, x + cx, y + cy), color); }
  void FillRect(const CRect& r, CBrush* brush);
  COLORREF SetPixel(int x, int y, COLORREF color);
  COLORREF SetPixel(CPoint p, COLORREF color) { return SetPixel(p.x, p.y, color); }
  COLORREF GetPixel(int x, int y) const;
  COLORREF GetPixel(CPoint p) const { return GetPixel(p.x, p.y); }
  BOOL BitBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, DWORD rop);
  BOOL PatBlt(int x, int y, int width, int height, DWORD rop);
  // Draws an encoded picture (PNG, JPEG, BMP, TIFF … file bytes) stretched
  // into the rectangle x, y, width, height.  FALSE when the bytes are not a
  // picture this system can decode.
  BOOL StretchPicture(int x, int y, int width, int height, const std::string& encoded);

  int GetDeviceCaps(int index) const;
  void SetResolution(int dpi);  // pixels per inch reported by GetDeviceCaps (default 96)

  struct Impl;

 private:
  friend struct CDCAccess;  // the Qt bridge
  std::unique_ptr<Impl> d;
};

// Stock objects as the program sees them (shared, never deleted).
CPen* GetStockPen(int index);
CBrush* GetStockBrush(int index);
