#pragma once
// CMyObList: the stroke list of the core library.  It holds its strokes the
// framework's way: DeleteAll deletes them, RemoveAll only drops them, and
// deleting the list object frees the list alone.  AddTailList copies the
// pointers of another list, which keeps naming the strokes (the framework's
// rule): the caller then deletes that list object, not its strokes.
//
// A list that belongs to a store reports every change to it (see
// CStrokeListObserver) so that the store keeps its spatial index, its undo
// record and its document up to date.  Code that changes strokes of such a
// list in place through other means calls NotifyChanged afterwards.
#include <functional>
#include <vector>

#include "interfaces/vuxsub2/base/dpoint.h"
#include "interfaces/vuxsub2/strokes/strokelist.h"
#include "interfaces/win/cstring.h"
#include "interfaces/win/wintypes.h"

class CDC;
class CLine;
class CPen;
class CStroke;
class CViewInfo;

// What a store learns of the changes of its list.
class CStrokeListObserver {
 public:
  enum Change {
    ADDED = 0,     // strokes appended at the tail: [first, first + count)
    MOVED = 1,     // geometry of strokes changed in place (all may have)
    PROPERTY = 2,  // properties (line type, layer, scale, group, fill) changed
    REMOVED = 3,   // strokes taken out (or deleted) by the list itself
  };
  virtual ~CStrokeListObserver() = default;
  virtual void OnListChange(Change kind, size_t first, size_t count) = 0;
};

class CMyObList : public CStrokeList {
  DECLARE_SERIAL(CMyObList)

 public:
  // Strokes drawn between two looks at a stop request (profile key 25).
  static int ViewRectCount;
  // Asked while an interruptible list draws: true when the drawing should
  // stop (new input is waiting).  Set by the program; none = never stop.
  static std::function<bool()> StopRequested;

  CMyObList() = default;
  ~CMyObList() override = default;

  // Observer (the owning store); null for free lists.
  void SetObserver(CStrokeListObserver* o) { m_pObserver = o; }
  CStrokeListObserver* GetObserver() const { return m_pObserver; }
  // Tells the observer that strokes were changed in place.
  void NotifyChanged(CStrokeListObserver::Change kind = CStrokeListObserver::MOVED);

  // ---- contents ----
  // Appends (the list holds it from now on); returns its index, -1 for null.
  int AddTail(CStroke* s);
  // Appends the strokes of `other` (null entries skipped); `other` keeps its
  // pointers.  The flag is accepted for the callers' sake.
  void AddTailList(CStrokeList* other, int flag = 0);
  // Deletes the strokes and empties the list.
  void DeleteAll();
  // Drops the pointers (the strokes are not deleted).
  void RemoveAll();
  // Removes (without deleting) and returns stroke i.
  CStroke* RemoveAt(int i);
  // Index of a stroke, -1 when it is not in the list.
  int Find(const CStroke* s) const;

  // ---- properties ----
  void SetGroupID(int id);
  // Gives each group of the list (strokes sharing a non-zero id) a new id
  // above `maxID`, keeping the grouping; returns the largest id given (maxID
  // when the list has no groups).
  int SetAnotherGroupID(int maxID);
  // kind 0 line type, 1 layer, 2 scale.
  void ChangeProperty(int kind, int value);
  void ChangeFillcolor(COLORREF color);
  // Selection mark of every stroke (0 clears).
  void SetSnapAll(int level);

  // ---- geometry ----
  // Moves every stroke by minus p (bAll 1) or only the captured points (0).
  void Offset(const CDPoint& p, int bAll = 1);
  void Offset(const CDPoint* p, int bAll) {
    if (p) Offset(*p, bAll);
  }
  void Rot(const CDPoint& centre, double angle);
  void Mirror(const CDPoint& a, const CDPoint& b);
  // New list of copies moved by minus p (the caller owns list and strokes).
  CMyObList* Copy(const CDPoint& p) const;
  // New list of copies scaled about `centre` (see CStroke::CopyMagnify).
  CMyObList* CopyMagnify(const CDPoint& factor, const CDPoint& centre, int bTextSize) const;
  // Computes and keeps the extent; returns FALSE when the list has none.
  BOOL SetMinMax();
  // The extent kept by SetMinMax (start = minimum, end = maximum corner; an
  // empty box, start beyond end, when there is none).
  CVect GetMinMax() const { return m_extent; }
  void GetMinMax(CDPoint& minPt, CDPoint& maxPt) const { minPt = m_extent.start; maxPt = m_extent.end; }
  // The area to repaint after a change: the extent recomputed now, widened by
  // `marginMM` paper mm (the second value is not used).
  CVect GetInvalidateArea(int marginMM = 0, int reserved = 0);
  // The same in device pixels of a view, widened by `marginPx` (empty rect
  // when the list has no extent).
  CRect GetInvalidateArea(const CViewInfo* pView, int marginPx);
  // Crossing points of every stroke of the list with `other` (a new array
  // owned by the caller, possibly empty).
  CDPArray* MakeCrossPointArray(const CStroke* other) const;
  // Every crossing among the list's own strokes: for each stroke in list
  // order the crossings with each later stroke (in list order), as each pair
  // gives them (a new array owned by the caller, possibly empty; points
  // where three strokes meet come once per pair).  Only pairs whose extents
  // meet are computed.
  CDPArray* MakeCrossPointArray() const;
  // Takes out and deletes the strokes that are broken: no extent, or a
  // coordinate that is not a finite number or lies beyond CStroke::MAX_COORD
  // (what the drawing reader refuses).  Strokes outside `rect` are kept
  // (dropping them would lose work); the rectangle only bounds the check.
  // Returns the number of strokes removed.
  int CorrectStroke(const CVect* rect);
  // Whether CorrectStroke would take out anything (the list unchanged).
  bool HasBrokenStroke() const;
  // Whether CorrectStroke takes the stroke out: no extent, or a point or
  // extent out of the coordinate range.
  static bool IsBroken(const CStroke* s);

  // ---- conversions (new lists of new strokes, owned by the caller) ----
  // Every polyline (kind 1) broken at its bend points into two-point lines;
  // other strokes copied.
  CMyObList* MakeSeparateLines() const;
  // The strokes joined end to end into polylines where their ends meet
  // (within `tolerance` mm; 0 = the same point).  Lines take part as they
  // are, arcs, ellipses and curves by their line form; texts, dimensions and
  // the other kinds, and strokes that join nothing, are copied unchanged.  A
  // joined polyline takes the properties of its first piece; one whose ends
  // meet is closed.  Null for an empty list.  The progress arguments are accepted for the callers.
  CMyObList* MakeConnectList(void* progress = nullptr, int from = 0, int to = 100, double tolerance = 0.0) const;
  // The parts of the strokes inside a closed polyline (the outline's points,
  // closed implicitly): polylines and curves are cut at the outline (curves
  // become polylines; a stroke wholly inside is copied unchanged), circles,
  // arcs and ellipses into arcs, hatches get their outline clipped; texts,
  // dimensions, leaders, marks, parts and pictures, which cannot be cut, are
  // copied whole when their reference point lies inside or any of their
  // locus touches the inside, and left out when wholly outside.  Null when
  // the outline encloses no area.
  CMyObList* MakeClipList(const CLine* outline, void* progress = nullptr, int from = 0, int to = 100) const;
  // The same for the region of several closed polylines of `outlines`
  // (other kinds there are ignored) under the even-odd rule: an outline
  // inside another one is a hole, and what lies in a hole is outside.  Each
  // stroke is taken at most once.
  CMyObList* MakeClipList(const CMyObList* outlines, void* progress = nullptr, int from = 0, int to = 100) const;
  // The union of the closed figures of the list (their line forms) as closed
  // polylines with the properties of the list's first stroke (a new list):
  // each outer outline (counter-clockwise) followed by the outlines of its
  // holes (clockwise), so that the even-odd region of the result is the
  // union.  The flag is accepted for the callers.
  CMyObList* MakeBoolList(int flag = 1) const;

  // Takes out strokes whose shape repeats an earlier one (same kind, same
  // defining points, in the same or the reverse order); bDelete 1 deletes
  // them.  Returns the number taken out.
  int RemoveSameShape(int bDelete = 1);

  // ---- queries ----
  // Adds to `out` (without copying) the strokes whose entity name is `name`;
  // returns 1 when at least one was found.
  int MakeListFromEntName(const CString& name, CMyObList* out) const;
  // Strokes per layer (256 counts; strokes on other layer numbers are not counted).
  void CountStrokeEachLayer(int counts[256]) const;
  std::vector<int> CountStrokeEachLayer() const;
  // Strokes per layer and stroke type (256 x 12, index [layer][type]).
  std::vector<std::vector<int>> CountStrokeEachLayerType() const;
  // Font names used by the texts of the list (each once, in list order).
  void ListupUsedFontName(std::vector<CString>& names) const;

  // ---- base maps (built in interfaces/vuxsub2/mapdata with the GML reader) ----
  // Reads the fundamental geospatial data's GML files and appends their
  // curves as polylines in paper millimetres at 1:scale, projected into
  // the plane rectangular zone `zone` (0 = zone I … 18 = zone XIX); paper
  // (0, 0) stands for `origin`, the real coordinate (metres) it returns.
  // Returns 1 (GML_IMPORT_OK) when everything was read; otherwise nothing
  // is added: 0 with `error` saying why, -1 when `progress` cancelled.
  // See mapdata/gmlimport.h for the layers the feature classes go to.
  int LoadGML_Multi(const std::vector<CString>& files, int zone, CDPoint& origin, double scale,
                    const std::function<bool(double fraction, const CString& file)>& progress = {},
                    CString* error = nullptr);

  // ---- drawing ----
  // Whether a drawing may be interrupted (SetStop 1) and whether it was.
  void SetStop(int on) { m_bStop = on; }
  int CanStop() const { return m_bStop; }
  int WasStopped() const { return m_bStopped; }
  // Draws every stroke shifted by `offset`: nMode 0 normal, 1 temporary
  // (rubber band), 2 highlighted.  With bXor 1 the list sets the exclusive-or
  // raster mode itself for the call.  Returns 1 when a stop request ended the
  // drawing early (only while SetStop(1)), else 0.
  int Draw(CDC* pDC, CViewInfo* pView, const CDPoint& offset = CDPoint(), int nMode = 0, int bXor = 0);
  int Draw(CDC* pDC, CViewInfo* pView, const CDPoint* offset, int nMode, int bXor) {
    return Draw(pDC, pView, offset ? *offset : CDPoint(), nMode, bXor);
  }
  // Draws the strokes moved by +d, captured points only when bCaptured is 1.
  void DrawOffset(CDC* pDC, CViewInfo* pView, const CDPoint& d, int bCaptured = 1);
  // Temporary figures (the caller's pen and mode) of the strokes turned about
  // `centre` by `angle` radians, and mirrored in the line a-b.
  void DrawRot(CDC* pDC, CViewInfo* pView, const CDPoint& centre, double angle);
  void DrawMirror(CDC* pDC, CViewInfo* pView, const CDPoint& a, const CDPoint& b);
  // Selects the pen of the first stroke; returns the pen selected before (null
  // for an empty list).
  CPen* SelectPen(CDC* pDC, int nMode = 0);

 private:
  void Notify(CStrokeListObserver::Change kind, size_t first, size_t count);

  CStrokeListObserver* m_pObserver = nullptr;
  CVect m_extent{9e20, 9e20, -9e20, -9e20};
  int m_bStop = 1;
  int m_bStopped = 0;
};
