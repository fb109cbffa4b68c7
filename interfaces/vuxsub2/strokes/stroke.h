#pragma once
// CStroke: base of the eleven drawing-object kinds of the core library.
//
// Every stroke carries a group id (0 = none), three properties (0 line-type
// index, 1 layer index, 2 scale denominator, never below 1), a selection mark,
// an entity name and a fill colour.  Geometry is in paper millimetres, angles
// in radians counter-clockwise.
//
// Shape queries (extent, nearest point, crossings, length along the stroke)
// work on the stroke's locus: the polylines returned by GetLocus (exact for
// polylines, flattened within LOCUS_TOLERANCE mm for curves, the outline box
// for texts).  Kinds with exact math of their own override them.
//
// Moving conventions: Copy(p) and Offset(p) move by MINUS p (parts are placed
// by copying them with the negative of the click point); Move(d) moves by +d.
// Offset(p, 0) moves only the captured points (point flag 1).
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <vector>

#include "interfaces/vuxsub2/base/dpoint.h"
#include "interfaces/win/cstring.h"
#include "interfaces/win/object.h"
#include "interfaces/win/wintypes.h"

class CArchive;
class CDC;
class CPen;
class CViewInfo;
class CLTypeArray;
class CVect;
class CDPArray;
class CLine;
class CStrokeList;
struct CContourSettings;

// Box of a stroke in a spatial index (see CStroke::IndexBox).
struct CStrokeIndexBox {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// Stroke kinds (GetStrokeType).
enum : int {
  STROKE_LINE = 1,
  STROKE_ARC = 2,
  STROKE_ELLIPSE = 3,
  STROKE_SPLINE = 4,
  STROKE_TEXT = 5,
  STROKE_PULLOUT = 6,
  STROKE_SIZE = 7,
  STROKE_HATCH = 8,
  STROKE_POINTMARK = 9,
  STROKE_BLOCK = 10,
  STROKE_IMAGE = 11,
};

// Property kinds (Get/SetProperty).
enum : int { PROP_LTYPE = 0, PROP_LAYER = 1, PROP_SCALE = 2 };

// Fill colour meaning "not filled".
constexpr COLORREF STROKE_NOFILL = 0xFFFFFFFFu;

// Drawing modes of Draw / SelectPen.
enum : int { DRAW_NORMAL = 0, DRAW_TEMP = 1, DRAW_HILIGHT = 2 };

class CStroke : public CObject {
  DECLARE_DYNAMIC(CStroke)

 public:
  // Flattening tolerance of curves for the shape queries, paper mm.
  static constexpr double LOCUS_TOLERANCE = 0.01;

  ~CStroke() override;

  // Strokes made while a CStrokeBulkAlloc lives on the thread come from its
  // blocks (strokealloc.h); the others from the heap.  Either way each is
  // deleted on its own.
  static void* operator new(size_t size);
  static void operator delete(void* p, size_t size) noexcept;

  // ---- kind ----
  virtual int GetStrokeType() const = 0;

  // ---- properties ----
  // What the setters keep and the reader accepts (the reader repairs other
  // values to these): layer 0..255, line type -1 (none) or an index, group
  // id 0 (none) or above, scale 1 or above.
  static constexpr int MAX_LAYER = 255;
  static int ValidLayer(int v) { return v < 0 ? 0 : (v > MAX_LAYER ? MAX_LAYER : v); }
  static int ValidLType(int v) { return v < -1 ? -1 : v; }
  static int ValidGroupID(int v) { return v < 0 ? 0 : v; }
  // Coordinates and lengths a file may hold: finite and within +-MAX_COORD
  // paper mm (a million kilometres; anything beyond is damage, and would
  // make the drawing code step by less than a unit).
  static constexpr double MAX_COORD = 1e12;
  static bool ValidCoord(double v) { return v >= -MAX_COORD && v <= MAX_COORD; }  // false for NaN

  // kind 0 line type, 1 layer (0..255), 2 scale (below 1 stored as 1).
  virtual int GetProperty(int kind) const;
  virtual void SetProperty(int kind, int value);
  // Gives the stroke a line type, layer and scale at once (a new stroke takes
  // those of the view it is drawn in); while no line type is chosen (-1) the
  // first entry of the table.
  void SetProperties(int lineType, int layer, int scale);
  int GetScale() const { return m_nScale; }
  // The scale of a stroke made outside any drawing (1:100).
  static constexpr int DEFAULT_SCALE = 100;

  int GetGroupID() const { return m_nGroupID; }
  void SetGroupID(int id) { m_nGroupID = ValidGroupID(id); }

  // Selection mark: 0 not selected, otherwise the selection level.
  int GetSnap() const { return m_nSnap; }
  void SetSnap(int level) { m_nSnap = level; }

  const CString& GetEntName() const;
  void SetEntName(const CString& name);

  COLORREF GetFillColor() const { return m_crFill; }
  void SetFillColor(COLORREF c) { m_crFill = c; }
  bool IsFilled() const { return m_crFill != STROKE_NOFILL; }

  // Copies the common fields (properties, group, name, fill; not the mark).
  void CopyBase(const CStroke& src);

  // ---- copies and moves ----
  // New independent copy moved by minus `p`.
  virtual CStroke* Copy(const CDPoint& p) const;
  // Exact copy (same as Copy((0, 0))).
  virtual CStroke* Clone() const = 0;
  // Moves by minus `p`: every point (bAll != 0) or only the captured ones.
  virtual void Offset(const CDPoint& p, int bAll = 1);
  void Move(const CDPoint& d) { Offset(CDPoint(-d.x, -d.y), 1); }
  // Rotation about `centre` by `angle` radians (counter-clockwise).
  virtual void Rot(const CDPoint& centre, double angle);
  // Mirror in the straight line through a and b.
  virtual void Mirror(const CDPoint& a, const CDPoint& b);
  // New copy scaled about `centre` by factor.x, factor.y.  A circle or arc
  // scaled unevenly becomes an ellipse.  Texts change their size only when
  // bTextSize is nonzero (their position moves in any case).
  virtual CStroke* CopyMagnify(const CDPoint& factor, const CDPoint& centre, int bTextSize) const;
  // In-place scaling used by CopyMagnify for kinds that keep their kind.
  virtual void Magnify(const CDPoint& factor, const CDPoint& centre, int bTextSize);

  // ---- defining points ----
  // The points that define the stroke (vertices, centre and ends …); they
  // carry the capture flag.  GetDefPoint gives null for a bad index.
  virtual int GetDefPointCount() const { return 0; }
  virtual CDPoint* GetDefPoint(int /*i*/) { return nullptr; }
  const CDPoint* GetDefPoint(int i) const { return const_cast<CStroke*>(this)->GetDefPoint(i); }
  // Sets defining point i (a point marker's position is point 0).
  virtual void SetPoint(int i, const CDPoint& p);
  // Marks the defining point nearest `p` as captured; returns its index or -1.
  virtual int SetPointCapture(const CDPoint& p);
  virtual void ResetPointCapture();
  // Defining point nearest `p`: written into p, index into *pIndex; returns
  // the distance, or -1 when the stroke has none.
  virtual double GetOldPoint(CDPoint& p, int* pIndex = nullptr) const;

  // ---- shape ----
  // Locus as polylines (closed figures repeat their first point at the end).
  virtual void GetLocus(std::vector<std::vector<CDPoint>>& out) const = 0;
  // Extent.  Returns FALSE for an empty stroke.
  virtual BOOL GetMinMax(CDPoint& minPt, CDPoint& maxPt) const;
  CVect GetMinMax() const;
  // Nearest point of the stroke to `p` (written into p).  Out: the index of
  // the segment (vertex index of its start for polylines, 0 otherwise), the
  // distance, whether that part is straight and, when it is, the segment, and
  // the side of the stroke on which the point lay (1 left, -1 right, 0 on).
  // Returns FALSE when the stroke has no such point.
  virtual BOOL GetOnlineNear(CDPoint& p, int* pSegIndex = nullptr, double* pDist = nullptr,
                             BOOL* pStraight = nullptr, CVect* pSeg = nullptr, int* pSide = nullptr) const;
  // Distance of `p` from the stroke (a huge value when it has no locus).
  double GetDistance(const CDPoint& p) const;
  // The straight segment of the stroke under `p` (the nearest one); a new
  // CVect owned by the caller, or null when the nearest part is not straight.
  virtual CVect* SectionPicup(const CDPoint& p) const;
  // Nearest point at which the stroke can be cut (on the locus).
  virtual BOOL GetCutableNear(CDPoint& p) const;
  // Crossings with another stroke: a new array owned by the caller (may be
  // empty), null when either stroke has no locus.
  virtual CDPArray* MakeCrossPointArray(const CStroke* other) const;
  // Whether the stroke touches / lies inside the box lo..hi.
  virtual BOOL IsCrossRect(const CDPoint& lo, const CDPoint& hi) const;
  virtual BOOL IsInRect(const CDPoint& lo, const CDPoint& hi) const;
  // Closed figure (full circle, closed polyline/curve, ellipse …).
  virtual BOOL IsPolygon() const { return FALSE; }
  // Length of the locus; 0 for strokes without length.
  virtual double GetLength() const;
  // Length along the stroke from its start to the foot of `p`.
  virtual double GetLengthAtPoint(const CDPoint& p) const;
  // Point at length `len` from the start; returns its segment index or -1
  // past the end (or before the start).
  virtual int GetOnlineAtDistance(double len, CDPoint& out) const;
  // Middle point of the locus (by length).
  virtual CDPoint GetMidPoint() const;

  // ---- conversions ----
  // The stroke's locus as one new polyline (first locus part), owned by the
  // caller; null when there is none.
  virtual CLine* GetEdgeLine() const;
  // The stroke as line strokes: a new list owned by the caller (the caller
  // deletes the strokes and the list), null for kinds without a line form.
  virtual CStrokeList* TransformIntoLines() const;
  // Pieces of the stroke cut at the given points (on the locus): a new list
  // owned by the caller, null when nothing is cut.
  virtual CStrokeList* Cut(const CDPArray& points) const;
  // Turns the stroke into the parallel of `base` at distance `dist`, on the
  // side of `side` (null: the sign of dist chooses; positive = left).  `seg`
  // restricts a polyline base to the given segment when not null.
  virtual BOOL MakePara(const CStroke* base, const CDPoint* side, const CVect* seg, double dist);
  // A new stroke parallel to this one at `dist` (side and seg as MakePara),
  // not selected; null when no parallel exists at that distance.  A copy
  // moved by MakePara, except for ellipses and curves, whose true parallel
  // is no curve of their kind: they give a curve through its points.
  virtual CStroke* MakeParaStroke(const CDPoint* side, const CVect* seg, double dist) const;
  // Splits a polyline at vertex `index` into the part up to it and the part
  // from it (new strokes, null when empty); FALSE for other kinds.
  virtual BOOL MakeCut(int /*index*/, CStroke** ppFirst, CStroke** ppSecond) const {
    if (ppFirst) *ppFirst = nullptr;
    if (ppSecond) *ppSecond = nullptr;
    return FALSE;
  }

  // ---- drawing ----
  // mode 0 normal, 1 temporary (the caller has set XOR), 2 highlighted.
  virtual void Draw(CDC* pDC, CViewInfo* pView, int nMode = DRAW_NORMAL) = 0;
  // Draws a copy moved by +d (captured points only when bCaptured != 0).
  virtual void DrawOffset(CDC* pDC, CViewInfo* pView, const CDPoint& d, int bCaptured = 1, int nMode = DRAW_TEMP);
  // Selects the stroke's pen (line type of property 0 from the line types
  // that pView carries; the black pen without them) into pDC.  Returns the
  // pen selected before.
  virtual CPen* SelectPen(CDC* pDC, int nMode = DRAW_NORMAL, CViewInfo* pView = nullptr);
  // Marks the stroke selected at `level` and draws it highlighted.
  virtual void Hilight(CDC* pDC, CViewInfo* pView, int level = 1);
  // Clears the selection mark (and redraws normally when pDC is given).
  virtual void CancelHilight(CDC* pDC = nullptr, CViewInfo* pView = nullptr);

  // Colour of highlighted strokes.
  static COLORREF crHilight;
  // Reversed-colour display (dark background): strokes drawn on the screen
  // take the reversed-colour pen of their line type.  Never for printing.
  static BOOL bReverseColor;

  // ---- program-wide switches ----
  static BOOL bAbleSnap;  // this kind may be picked (each kind has its own)
  static void SetShowVertex(BOOL on);
  static BOOL IsShowVertex();
  // Helper symbols (vertex marks, origin marks of parts); off for printing.
  static void SetDrawSymbol(BOOL on);
  static BOOL IsDrawSymbol();

  // ---- files ----
  // Common fields; each kind calls this first (see stroke.cpp for the layout).
  void Serialize(CArchive& ar) override;
  // Reading helpers of the kinds.  A coordinate or length that is not
  // ValidCoord is damage (CArchiveException); an int outside lo..hi is
  // brought to the nearer end and counted as a repair on the archive.
  static void ReadCoord(CArchive& ar, double& v);
  static void ReadPoint(CArchive& ar, CDPoint& p);
  static int RepairRange(CArchive& ar, int v, int lo, int hi);

  // ---- spatial index ----
  // The entry of a store's spatial index for this stroke, kept here instead
  // of in a table of the index: the stamp of the index that holds it (0:
  // none), its order key and the box it went in with (in floats, rounded
  // outward; the index tests the exact box where that matters).  Only
  // CStrokeIndex reads or writes it; a copy of a stroke starts without one.
  static constexpr uint64_t MAX_INDEX_SEQ = (uint64_t(1) << 48) - 1;
  CStrokeIndexBox& IndexBox() const { return m_indexBox; }
  uint32_t IndexStamp() const { return m_indexStamp; }
  void SetIndexStamp(uint32_t stamp) const { m_indexStamp = stamp; }
  // The stamp itself, for an index that stamps many strokes on several
  // threads at once (through std::atomic_ref).
  uint32_t& IndexStampSlot() const { return m_indexStamp; }
  uint64_t IndexSeq() const { return m_indexSeq; }
  void SetIndexSeq(uint64_t seq) const { m_indexSeq = seq & MAX_INDEX_SEQ; }
  // A scratch mark for the store's operations on many strokes at once (a
  // set of them without a hash table): set and cleared within one call of
  // the store, never copied, never stored.
  bool StoreMark() const { return m_storeMark != 0; }
  void SetStoreMark(bool on) const { m_storeMark = on ? 1 : 0; }

 protected:
  CStroke();
  CStroke(const CStroke& src);
  // Assigns the stroke's own fields; the index entry stays this stroke's.
  CStroke& operator=(const CStroke& src);

  // Drawing helpers for the kinds.
  void DrawPolyline(CDC* pDC, CViewInfo* pView, std::span<const CDPoint> pts) const;
  void DrawPolyline(CDC* pDC, CViewInfo* pView, std::initializer_list<CDPoint> pts) const {
    DrawPolyline(pDC, pView, std::span<const CDPoint>(pts.begin(), pts.size()));
  }
  void DrawVertexMarks(CDC* pDC, CViewInfo* pView) const;
  // Fills a closed locus with the fill colour.
  void FillLocus(CDC* pDC, CViewInfo* pView, const std::vector<std::vector<CDPoint>>& locus) const;

  // Rarely set fields (entity name, a line's contour settings), kept apart
  // so that a plain stroke does not carry their room.
  const CContourSettings* GetExtraContour() const;
  void SetExtraContour(const CContourSettings* c);

  // The fields are packed (a drawing holds millions of strokes, and a
  // two-point line must stay small); what the file stores is unchanged.
  int m_nGroupID = 0;
  int m_nLType = 0;
  int m_nScale = 1;
  COLORREF m_crFill = STROKE_NOFILL;
  int m_nSnap = 0;

 private:
  struct Extra;

  mutable uint32_t m_indexStamp = 0;
  std::unique_ptr<Extra> m_pExtra;
  mutable CStrokeIndexBox m_indexBox;
  mutable uint64_t m_indexSeq : 48 = 0;
  uint64_t m_nLayer : 8 = 0;
  mutable uint64_t m_storeMark : 1 = 0;
};

// Whether the loci of two strokes cross.  mode 0: only crossings inside
// segments count (touching at an end point does not); mode 1: any contact
// within `tolerance` (paper mm) counts.
BOOL IsStrokeCross(const CStroke* a, const CStroke* b, double tolerance = 0.0, int mode = 0);

// Shortcut for the per-kind boilerplate: run-time class and clone.
#define DECLARE_STROKE(class_name)                                          \
  DECLARE_SERIAL(class_name)                                                \
 public:                                                                    \
  CStroke* Clone() const override { return new class_name(*this); }        \
  static BOOL bAbleSnap;
