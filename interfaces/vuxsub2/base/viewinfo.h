#pragma once
// CViewInfo: the transform between paper millimetres (y grows upward) and the
// device of one view.
//
// Devices (GetDCType):
//   0 screen    client pixels, y downward; the centre paper point sits at the
//               middle of the client area, m_dZoom pixels per paper mm.
//   1 printer   logical units of 0.1 mm (y upward, origin at the middle of the
//               printable area = middle of the sheet), scaled by the print
//               scale.
//   3 metafile  logical units of 0.1 mm, y upward, origin at paper (0, 0).
// Real coordinates: real = origin value + (paper - origin point) * scale / 1000.
#include "interfaces/vuxsub2/base/dpoint.h"
#include "interfaces/win/wintypes.h"

class CLTypeArray;
class CPaperSpec;
class CUserFieldArray;
class CVect;

class CViewInfo {
 public:
  // Device kinds.
  enum { DC_SCREEN = 0, DC_PRINTER = 1, DC_METAFILE = 3 };
  // Scroll bars run from SCROLL_MIN to SCROLL_MAX over the scroll area (the
  // sheet extent widened by one sheet on every side); 0 is the sheet's middle,
  // where the drawing window's bars start.
  static constexpr int SCROLL_MIN = -1000;
  static constexpr int SCROLL_MAX = 1000;
  // Bounds of the zoom factor (pixels per paper mm).
  static constexpr double MIN_ZOOM = 1e-6;
  static constexpr double MAX_ZOOM = 1e6;

  CViewInfo();

  // Client area (pixels).
  void SetClientSize(int cx, int cy);
  void SetClientSize(const CSize& size) { SetClientSize(size.cx, size.cy); }
  CSize GetClientSize() const { return m_client; }

  // Paper point at the middle of the client area.
  void SetCenter(const CDPoint& c) { m_center = CDPoint(c.x, c.y); }
  CDPoint GetCenter() const { return m_center; }

  // Pixels per paper millimetre on the screen (clamped to MIN_ZOOM..MAX_ZOOM;
  // non-finite values are ignored).
  void SetZoomFactor(double f);
  double GetZoomFactor() const { return m_dZoom; }
  // Device units per paper millimetre for the current device kind (the zoom
  // factor on the screen, 10 x print scale on a printer, 10 in a metafile).
  double GetDeviceFactor() const;

  // Sheet shown (not owned); null means the default sheet 841 x 594 at (0, 0).
  void SetPaper(CPaperSpec* paper) { m_pPaper = paper; }
  CPaperSpec* GetPaper() const { return m_pPaper; }
  // Sheet rectangle in paper mm (position and size of the sheet or the default).
  void GetPaperRect(CDPoint& minPt, CDPoint& maxPt) const;

  // Scale denominator for real coordinates (values below 1 are taken as 1).
  void SetScale(double s);
  double GetScale() const { return m_dScale; }

  // The document's coordinate origin on the paper and the real value that
  // stands there (not owned; null means (0, 0)).
  void SetOriginPoints(CDPoint* originPoint, CDPoint* originValue) {
    m_pOriginPoint = originPoint;
    m_pOriginValue = originValue;
  }
  CDPoint* GetOriginPoint() const { return m_pOriginPoint; }
  CDPoint* GetOriginValue() const { return m_pOriginValue; }

  // Line types the strokes are drawn with (not owned; null: the black pen):
  // the drawing's table on the screen, its print table on a printer and in a
  // metafile (the screen table when no print table is given).  The document
  // shown hands them over, so each view draws with its own drawing's table.
  void SetLTypeArrays(CLTypeArray* screen, CLTypeArray* print = nullptr) {
    m_pLTypes = screen;
    m_pPrintLTypes = print;
  }
  CLTypeArray* GetLTypeArray() const {
    return (m_nDCType != DC_SCREEN && m_pPrintLTypes) ? m_pPrintLTypes : m_pLTypes;
  }

  // Device kind (0 screen, 1 printer, 3 metafile).
  void SetDCType(int type) { m_nDCType = type; }
  int GetDCType() const { return m_nDCType; }
  bool IsScreen() const { return m_nDCType == DC_SCREEN; }

  // Print scale: magnification of the printed sheet (1.0 = full size).
  void SetPrintScale(double s);
  double GetPrintScale() const { return m_dPrintScale; }
  // Pen-plotter flag of a colour print (1) or monochrome print (0).
  void SetPenPlotter(int on) { m_bPenPlotter = on; }
  int IsPenPlotter() const { return m_bPenPlotter; }

  // Conversions between device points and paper points.
  CDPoint ViewToPap(const CPoint& p) const { return ViewToPap(double(p.x), double(p.y)); }
  CDPoint ViewToPap(double x, double y) const;
  CPoint PapToView(const CDPoint& p) const { return PapToView(p.x, p.y); }
  CPoint PapToView(double x, double y) const;
  // Device coordinates without rounding.
  void PapToViewD(const CDPoint& p, double& x, double& y) const;
  // Lengths: paper mm to device units and back.
  double PapToViewLength(double mm) const { return mm * GetDeviceFactor(); }
  double ViewToPapLength(double units) const { return units / GetDeviceFactor(); }

  // Real coordinates (see the top of this file).
  CDPoint ViewToReal(const CPoint& p) const { return PapToReal(ViewToPap(p)); }
  CDPoint PapToReal(const CDPoint& p) const;
  CDPoint RealToPap(double x, double y) const;
  CDPoint RealToPap(const CDPoint& p) const { return RealToPap(p.x, p.y); }

  // Paper rectangle covered by the client area (screen).
  void GetVisibleArea(CDPoint& minPt, CDPoint& maxPt) const;
  // The same as a CVect from the bottom-left to the top-right corner.
  CVect GetVisibleVect() const;

  // Zoom by a factor keeping the paper point under the client point `fixed`
  // in place.  Factors that are not finite or not positive are ignored.
  void Zoom(double factor, const CPoint& fixed);
  // Zoom by a factor about the current centre.
  void Zoom(double factor);
  // Fit the sheet into a client area of the given size.
  void InitZoom(const CSize& client);
  // Fit every sheet of the list into a client area of the given size (the
  // current sheet when the list is null or empty).
  void InitZoomAllField(const CSize& client, const CUserFieldArray* sheets);
  // Fit a paper box (start = minimum corner, end = maximum corner).  A box of
  // no size only moves the centre; an empty box (start beyond end, as the
  // extent of an empty list) or a non-finite one changes nothing.
  void ZoomModelArea(const CVect& area);
  // Fit the paper rectangle min..max into the client area.
  void FitRect(const CDPoint& minPt, const CDPoint& maxPt);

  // Scroll support: ranges = the visible width and height in paper mm (one
  // line scrolls a quarter of it, one page half of it); positions SCROLL_MIN..SCROLL_MAX
  // over the scroll area (x from left to right, y from top to bottom).
  CDPoint GetScrollRanges() const;
  CPoint GetScrollPosition() const;
  // Moves the centre to a scroll position; an axis given as -99999 is kept.
  void SetScrollPosition(int x, int y);

 private:
  void GetScrollArea(CDPoint& minPt, CDPoint& maxPt) const;

  CSize m_client;
  CDPoint m_center;
  double m_dZoom = 1.0;
  CPaperSpec* m_pPaper = nullptr;
  double m_dScale = 100.0;
  CDPoint* m_pOriginPoint = nullptr;
  CDPoint* m_pOriginValue = nullptr;
  CLTypeArray* m_pLTypes = nullptr;
  CLTypeArray* m_pPrintLTypes = nullptr;
  int m_nDCType = DC_SCREEN;
  double m_dPrintScale = 1.0;
  int m_bPenPlotter = 0;
};
