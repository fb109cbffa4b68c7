#pragma once
// CLine: polyline (kind 1).  A closed figure repeats its first point at the
// end.  Points carry the capture flag.
#include <memory>
#include <vector>

#include "interfaces/vuxsub2/strokes/pointvec.h"
#include "interfaces/vuxsub2/strokes/stroke.h"

// Settings of a contour line (map data); kept with the line that carries them.
struct CContourSettings {
  int bTakeFirstElevation = 0;  // take the first line's elevation
  int bClearElevations = 0;     // clear elevations
  int nDirection = 0;           // direction flag
  double dLow = 0.0;            // low elevation
  double dHigh = 0.0;           // high elevation
  double dPitch = 0.0;          // elevation pitch
  int nMainLType = 0;           // line type of the main contours
  int nIndexLType = 0;          // line type of the index contours
  int nNumberSize = 0;          // size of the elevation numbers (0 none … 4 large)
  bool operator==(const CContourSettings&) const = default;
};

class CLine : public CStroke {
  DECLARE_STROKE(CLine)

 public:
  CLine() = default;
  // Straight segment a-b.
  CLine(const CDPoint& a, const CDPoint& b);
  explicit CLine(const std::vector<CDPoint>& pts);
  CLine(const CLine& src);
  CLine& operator=(const CLine& src);
  ~CLine() override;

  int GetStrokeType() const override { return STROKE_LINE; }

  // ---- points ----
  // Takes the heap point over (it is copied into the line and deleted).
  void AddPt(CDPoint* p);
  void AddPt(double x, double y) { m_pts.emplace_back(x, y); }
  void AddPt(const CDPoint& p) { m_pts.push_back(p); }
  void InsertPt(int i, const CDPoint& p);
  void RemovePt(int i);
  // Resizes to n points (new points at (0, 0)); growBy is ignored.
  void SetSize(int n, int growBy = -1);
  int GetSize() const { return int(m_pts.size()); }
  // Writable point i; null for a bad index.  Valid until the count changes.
  CDPoint* GetPt(int i) { return (i >= 0 && i < GetSize()) ? &m_pts[size_t(i)] : nullptr; }
  const CDPoint* GetPt(int i) const { return (i >= 0 && i < GetSize()) ? &m_pts[size_t(i)] : nullptr; }
  CDPoint* GetLastPoint() { return m_pts.empty() ? nullptr : &m_pts.back(); }
  const CDPoint* GetLastPoint() const { return m_pts.empty() ? nullptr : &m_pts.back(); }
  CPointVec& Points() { return m_pts; }
  const CPointVec& Points() const { return m_pts; }
  void RemoveAll() { m_pts.clear(); }
  void ReversePoints();
  // First point equals the last (and at least 3 points).
  BOOL IsClosed() const;
  // Appends the first point when the line is not closed yet.
  void Close();

  // ---- measures ----
  double GetLength() const override;
  // Signed area of the polygon of the points (positive counter-clockwise);
  // an open line is closed by the segment last → first.
  double GetArea() const;
  // Centroid of the area; for a line without area the mean of the points.
  CDPoint GetJuushin() const;
  // Nonzero when p lies inside the polygon of the points (even-odd rule).
  int PolyRgn(const CDPoint& p) const;
  // Corner (haunch) line: the polyline with each inner corner cut by a
  // chamfer of length `haunch` along both legs (a, b: extra offsets of the
  // chamfer ends along the first and second leg); `outline`, when given,
  // limits the chamfer to corners inside it.  New line or null.
  CLine* CreateKado(double haunch, const CLine* outline, double a, double b) const;
  // The outline of a beam of width w laid along the line (slope frames): a
  // new closed polyline, counter-clockwise, square at the line's ends and
  // mitred at its bends, with this line's properties; null for a line
  // without length or a width not above 0.
  CLine* CreateHari(double w) const;

  // ---- contour settings (map data) ----
  const CContourSettings* GetContourParam() const { return GetExtraContour(); }
  void SetContourParam(const CContourSettings* s);
  // The program-wide contour settings for the lines to come (command 140
  // edits them); kept for the run.
  static void GetContourParam(CContourSettings& out);
  static void SetContourParam(const CContourSettings& s);

  // ---- stroke operations ----
  int GetDefPointCount() const override { return GetSize(); }
  CDPoint* GetDefPoint(int i) override { return GetPt(i); }
  void SetPoint(int i, const CDPoint& p) override;
  void Offset(const CDPoint& p, int bAll = 1) override;
  void Rot(const CDPoint& centre, double angle) override;
  void Mirror(const CDPoint& a, const CDPoint& b) override;
  void Magnify(const CDPoint& factor, const CDPoint& centre, int bTextSize) override;
  void GetLocus(std::vector<std::vector<CDPoint>>& out) const override;
  BOOL GetMinMax(CDPoint& minPt, CDPoint& maxPt) const override;
  using CStroke::GetMinMax;
  CVect* SectionPicup(const CDPoint& p) const override;
  BOOL IsPolygon() const override { return IsClosed(); }
  CLine* GetEdgeLine() const override;
  CStrokeList* TransformIntoLines() const override;
  CStrokeList* Cut(const CDPArray& points) const override;
  BOOL MakePara(const CStroke* base, const CDPoint* side, const CVect* seg, double dist) override;
  // Splits at vertex `index`: the part up to it and the part from it (either
  // may be null when empty); used to move one vertex of a segment apart.
  BOOL MakeCut(int index, CLine** ppFirst, CLine** ppSecond) const;
  BOOL MakeCut(int index, CStroke** ppFirst, CStroke** ppSecond) const override;
  void Draw(CDC* pDC, CViewInfo* pView, int nMode = DRAW_NORMAL) override;
  void Serialize(CArchive& ar) override;

 private:
  // The contour settings, which few lines have, live with the stroke's other
  // rare fields (CStroke::SetExtraContour).
  CPointVec m_pts;
};

// Makes `target` the parallel of `source` at the signed distance d and
// answers TRUE; FALSE leaves target untouched (no parallel at that
// distance, a source without length, d 0).  target keeps its properties and
// takes the parallel's points, running the same way as source.
//
// The side: a positive d lies LEFT of the direction of travel (a line
// running towards larger x gets its parallel above it, towards larger y),
// a negative d right of it.  The slope-frame commands rely on this: their
// water-cut lines, laid at +d along horizontal centre lines turned to run
// towards larger x, lie above the frames.
BOOL ConnectPara(double d, const CLine* source, CLine* target);
