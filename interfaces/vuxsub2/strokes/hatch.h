#pragma once
// CHatch: hatching of a closed figure (kind 8).  The outline (one or more
// closed loops, even-odd inside) and the pattern are stored; the hatch lines
// are generated for drawing and never stored as strokes.
//
// Patterns:
//   "_NORMAL_CROSS"   parallel lines at `angle` degrees, `pitch1` apart;
//   "_DOUBLE_CROSS"   the same lines, each doubled at `pitch2`;
//   "_RECT_CROSS"     lines at angle and angle + 90°, pitch1 apart;
//   "_DIAMOND_CROSS"  lines at angle and -angle, pitch1 apart;
//   a ".hat" pattern file path: the file's line cell repeated over the
//   figure, scaled by the factor given in place of the angle.  The cell is
//   read when the hatch is created and kept with it.
#include <utility>
#include <vector>

#include "interfaces/vuxsub2/strokes/stroke.h"

class CHatch : public CStroke {
  DECLARE_STROKE(CHatch)

 public:
  using Segment = std::pair<CDPoint, CDPoint>;

  CHatch() = default;
  int GetStrokeType() const override { return STROKE_HATCH; }

  // Sets outline and pattern.  `angleOrScale` is the line angle in degrees
  // for the built-in patterns and the scale factor for a pattern file.
  // Returns FALSE (and keeps the hatch as it was) for an outline that is not
  // closed or a pattern file that cannot be read.
  BOOL Create(const CLine* outline, const CString& pattern, double angleOrScale, double pitch1, double pitch2);
  // Adds a further loop (a hole or another island).
  void AddLoop(const std::vector<CDPoint>& loop);
  // Replaces the outline (clipping); the pattern stays.
  void SetLoops(std::vector<std::vector<CDPoint>> loops) { m_loops = std::move(loops); }

  const CString& GetPatternName() const { return m_strPattern; }
  double GetAngle() const { return m_dAngle; }
  double GetPitch1() const { return m_dPitch1; }
  double GetPitch2() const { return m_dPitch2; }
  void SetShowEdge(int on) { m_bShowEdge = on ? 1 : 0; }
  int IsShowEdge() const { return m_bShowEdge; }
  const std::vector<std::vector<CDPoint>>& GetLoops() const { return m_loops; }

  // The hatch lines inside the outline (at most `limit` of them).
  void GenerateLines(std::vector<Segment>& out, size_t limit = 2000000) const;

  // Subdivision of the view for drawing (profile value).
  static int ViewRectCount;

  int GetDefPointCount() const override;
  CDPoint* GetDefPoint(int i) override;
  void Rot(const CDPoint& centre, double angle) override;
  void Mirror(const CDPoint& a, const CDPoint& b) override;
  void Magnify(const CDPoint& factor, const CDPoint& centre, int bTextSize) override;
  void GetLocus(std::vector<std::vector<CDPoint>>& out) const override;
  BOOL IsPolygon() const override { return m_loops.empty() ? FALSE : TRUE; }
  void Draw(CDC* pDC, CViewInfo* pView, int nMode = DRAW_NORMAL) override;
  void Serialize(CArchive& ar) override;

 private:
  bool IsFilePattern() const { return !m_strPattern.IsEmpty() && m_strPattern[0] != '_'; }
  bool LoadPatternFile(const CString& path, std::vector<Segment>& cell, CDPoint& lo, CDPoint& hi) const;
  void FamilyLines(double angleRad, double pitch, double shift, std::vector<Segment>& out, size_t limit) const;
  void ClipSegment(const CDPoint& a, const CDPoint& b, std::vector<Segment>& out) const;

  std::vector<std::vector<CDPoint>> m_loops;
  CString m_strPattern = "_NORMAL_CROSS";
  double m_dAngle = 45.0;
  double m_dPitch1 = 1.0;
  double m_dPitch2 = 0.0;
  int m_bShowEdge = 1;
  // Pattern-file cell (paper mm, scaled) and its lines.
  CDPoint m_cellLo, m_cellHi;
  std::vector<Segment> m_cell;
  // Pattern lines rotate and mirror with the figure.
  double m_dCellAngle = 0.0;
};
