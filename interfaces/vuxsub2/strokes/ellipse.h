#pragma once
// CEllipse: ellipse or elliptic arc (kind 3).  Centre, first half axis m_dRx
// along the axis angle, second half axis m_dRy across it, and the arc's
// parametric start and end angles (the convention DXF uses: the point of
// parameter t is centre + Rx cos t · u + Ry sin t · v, u along the axis, v
// across it); the arc runs counter-clockwise from start to end.  Flag 0 is
// the full ellipse, 1 an arc.  Defining points: centre, start, end, the end
// of the first axis.
#include "interfaces/vuxsub2/base/geom_ellipse.h"
#include "interfaces/vuxsub2/strokes/stroke.h"

class CEllipse : public CStroke {
  DECLARE_STROKE(CEllipse)

 public:
  CEllipse();
  // centre, axis angle, arc flag, start, end, first and second half axis.
  CEllipse(const CDPoint& centre, double angleO, int bArc, double start, double end, double rx, double ry);
  int GetStrokeType() const override { return STROKE_ELLIPSE; }

  // Half axes, written directly by the ellipse commands.
  double m_dRx = 0.0;
  double m_dRy = 0.0;

  void SetOri(const CDPoint& c) { m_ori = CDPoint(c.x, c.y); }
  CDPoint GetOri() const { return m_ori; }
  // Axis direction: an angle, or the direction from the centre to a point.
  void SetAngleO(double a) { m_dAngleO = a; }
  void SetAngleO(const CDPoint& p);
  double GetAngleO() const { return m_dAngleO; }
  void SetRadius(double rx, double ry) { m_dRx = rx; m_dRy = ry; }
  // Half major and half minor axis, and the tilt of the major axis.
  double GetLongRadius() const;
  double GetShortRadius() const;
  double GetTilt() const;
  int IsArc() const { return m_bArc; }
  void SetArc(int bArc) { m_bArc = bArc ? 1 : 0; }
  // Parametric angles.
  void SetStart(double t) { m_dStart = t; }
  void SetEndAngle(double t) { m_dEnd = t; }
  // End angle: the parameter of the direction from the centre to p.
  void SetEnd(const CDPoint& p) { m_dEnd = PointToParam(p); }
  double GetAngleS() const { return m_dStart; }
  double GetAngleE() const { return m_dEnd; }
  // Quarter arc from `start` to `end` (geom::QuarterEllipse): the axes are
  // parallel to the paper axes and the arc runs a quarter turn
  // counter-clockwise from start to end.  Unchanged when the two points
  // share an x or y coordinate.  This construction is decided once and kept
  // for data exchange: the semi-axes are |dx| and |dy| of end - start and the
  // centre is the corner of their box that makes the quarter turn left.
  void SetQuarterEllipse(const CDPoint& start, const CDPoint& end);
  // Parameter of the ellipse point on the ray from the centre through p
  // (0 for the centre or a flat ellipse).
  double PointToParam(const CDPoint& p) const;
  CDPoint ParamToPoint(double t) const;
  double GetSweep() const;
  CDPoint GetStartPoint() const { return ParamToPoint(m_dStart); }
  CDPoint GetEndPoint() const { return ParamToPoint(m_bArc ? m_dEnd : m_dStart); }

  // Locus points per quarter at the least (profile value).
  static int nLocusPoints;

  int GetDefPointCount() const override { return 4; }
  CDPoint* GetDefPoint(int i) override;
  void SetPoint(int i, const CDPoint& p) override;
  void Offset(const CDPoint& p, int bAll = 1) override;
  void Rot(const CDPoint& centre, double angle) override;
  void Mirror(const CDPoint& a, const CDPoint& b) override;
  void Magnify(const CDPoint& factor, const CDPoint& centre, int bTextSize) override;
  void GetLocus(std::vector<std::vector<CDPoint>>& out) const override;
  BOOL IsPolygon() const override { return m_bArc ? FALSE : TRUE; }
  // Elliptic arcs between the given points (those within kCutReach of the
  // ellipse); a full ellipse cut once is one arc from that point round.
  static constexpr double kCutReach = 5 * LOCUS_TOLERANCE;
  CStrokeList* Cut(const CDPArray& points) const override;
  // Parallel of an ellipse: the ellipse with both semi-axes shrunk (inside,
  // positive distance) or grown by the distance, the usual stand-in for the
  // true offset curve.  FALSE when a semi-axis would reach the centre.
  BOOL MakePara(const CStroke* base, const CDPoint* side, const CVect* seg, double dist) override;
  // The true parallel (inside for a positive distance without a side), as
  // a spline through its points (closed for a full ellipse); see
  // CSpline::TrueParallel.
  CStroke* MakeParaStroke(const CDPoint* side, const CVect* seg, double dist) const override;
  void Draw(CDC* pDC, CViewInfo* pView, int nMode = DRAW_NORMAL) override;
  void Serialize(CArchive& ar) override;

 private:
  void SyncPoints();
  geom::EllipseShape Shape() const;
  void SetShape(const geom::EllipseShape& e);
  CDPoint m_ori;
  double m_dAngleO = 0.0;
  int m_bArc = 0;
  double m_dStart = 0.0;
  double m_dEnd = 6.283185307179586;
  CDPoint m_pts[4];
};
