#pragma once
// CArc: circle or arc (kind 2).  Centre, radius, start and end angle
// (radians, the arc runs counter-clockwise from start to end).  Kind 0 is a
// full circle, 1 an arc.  The defining points are the centre, the start, the
// end and the middle point of the arc (kept up to date by Calc3Points).
#include "interfaces/vuxsub2/strokes/stroke.h"

class CArc : public CStroke {
  DECLARE_STROKE(CArc)

 public:
  enum { CIRCLE = 0, ARC = 1 };

  CArc();
  CArc(const CDPoint& centre, double radius, int kind = CIRCLE, double start = 0.0, double end = 0.0);
  int GetStrokeType() const override { return STROKE_ARC; }

  void SetOri(const CDPoint& c) { m_ori = CDPoint(c.x, c.y); Calc3Points(); }
  CDPoint GetOri() const { return m_ori; }
  void SetRad(double r) { m_dRad = r < 0 ? -r : r; Calc3Points(); }
  double GetRad() const { return m_dRad; }
  // New radius keeping centre and angles.
  void SetArc2PR(double r) { SetRad(r); }
  int GetKind() const { return m_nKind; }
  void SetKind(int k) { m_nKind = k ? ARC : CIRCLE; Calc3Points(); }
  BOOL IsCircle() const { return m_nKind == CIRCLE; }
  double GetStartAngle() const { return m_dStart; }
  double GetEndAngle() const { return m_dEnd; }
  void SetStartAngle(double a) { m_dStart = a; Calc3Points(); }
  void SetEndAngle(double a) { m_dEnd = a; Calc3Points(); }
  // Counter-clockwise sweep from start to end, (0, 2pi]; 2pi for a circle.
  double GetSweep() const;

  // Arc through start, passing point and end; returns 1 when the three
  // points define one (0 when they are collinear or coincide: unchanged).
  int P3toArc(const CDPoint& start, const CDPoint& pass, const CDPoint& end);
  // Recomputes the start, end and middle points from centre, radius, angles.
  void Calc3Points();
  CDPoint GetStartPoint() const;
  CDPoint GetEndPoint() const;
  CDPoint GetMidPoint() const override;
  double GetLength() const override;

  // Common tangents with another circle: the slope angle of the tangent
  // chosen by the signs a, b (+1/-1: outer tangents have a == b).  Returns 1
  // when that tangent exists and touches the circles at two points (none
  // where they touch each other there).
  int mKatamuki(const CArc* other, int a, int b, double* slope) const;
  // Touching point on this circle of a tangent of the given slope; side +1/-1
  // chooses the side of the tangent; `other` unused except for the side rule.
  CDPoint Setten(double slope, int side, const CArc* other = nullptr) const;

  // Stroke operations.
  int GetDefPointCount() const override { return 4; }
  CDPoint* GetDefPoint(int i) override { return (i >= 0 && i < 4) ? &m_pts[i] : nullptr; }
  void SetPoint(int i, const CDPoint& p) override;
  void Offset(const CDPoint& p, int bAll = 1) override;
  void Rot(const CDPoint& centre, double angle) override;
  void Mirror(const CDPoint& a, const CDPoint& b) override;
  void Magnify(const CDPoint& factor, const CDPoint& centre, int bTextSize) override;
  CStroke* CopyMagnify(const CDPoint& factor, const CDPoint& centre, int bTextSize) const override;
  void GetLocus(std::vector<std::vector<CDPoint>>& out) const override;
  BOOL GetMinMax(CDPoint& lo, CDPoint& hi) const override;
  using CStroke::GetMinMax;
  BOOL GetOnlineNear(CDPoint& p, int* pSegIndex = nullptr, double* pDist = nullptr, BOOL* pStraight = nullptr,
                     CVect* pSeg = nullptr, int* pSide = nullptr) const override;
  BOOL IsPolygon() const override { return IsCircle(); }
  BOOL MakePara(const CStroke* base, const CDPoint* side, const CVect* seg, double dist) override;
  // Points within kCutReach of the circle cut at their angle (crossings with
  // curves are found on the curves' flattened loci).
  static constexpr double kCutReach = 5 * LOCUS_TOLERANCE;
  CStrokeList* Cut(const CDPArray& points) const override;
  void Draw(CDC* pDC, CViewInfo* pView, int nMode = DRAW_NORMAL) override;
  void Serialize(CArchive& ar) override;

  // Whether angle a lies on the arc (with wrap).
  BOOL IsOnArcAngle(double a) const;

 private:
  CDPoint m_ori;
  double m_dRad = 0.0;
  int m_nKind = CIRCLE;
  double m_dStart = 0.0;
  double m_dEnd = 0.0;
  CDPoint m_pts[4];  // centre, start, end, middle
};
