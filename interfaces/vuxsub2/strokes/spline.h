#pragma once
// Curves (kind 4) through or along the points of a polyline, in the one
// definition the geometry library gives them (geom::BezierPath):
//   CSpline            0  open curve through its points (natural cubic
//                         spline, parametrised by chord length);
//   CClosedSpline      1  closed curve through its points; the last point is
//                         the closing copy of the first (periodic spline);
//   CBezeirCurve       2  one Bezier curve with the points as its control
//                         polygon (through the first and last point);
//   CClosedBezeirCurve 3  the same, closed (last point = first point).
// This is decided once and kept by every reader and writer, the exchange
// formats included: a Bezier curve is of degree n - 1 for its n points (not
// a chain of cubics), and it passes through its first and last point only.
// Flattening follows the curve's bend within LOCUS_TOLERANCE paper mm, in
// at least nLocusPoints chords per piece.
#include "interfaces/vuxsub2/strokes/line.h"

class CSpline : public CLine {
  DECLARE_STROKE(CSpline)

 public:
  CSpline() = default;
  explicit CSpline(const std::vector<CDPoint>& pts) : CLine(pts) {}
  int GetStrokeType() const override { return STROKE_SPLINE; }
  virtual int GetSplineType() const { return 0; }

  static int nLocusPoints;

  // Flattened curve (one polyline).
  void GetCurvePoints(std::vector<CDPoint>& out, double tol = LOCUS_TOLERANCE) const;

  double GetLength() const override { return CStroke::GetLength(); }
  void GetLocus(std::vector<std::vector<CDPoint>>& out) const override;
  BOOL GetMinMax(CDPoint& lo, CDPoint& hi) const override { return CStroke::GetMinMax(lo, hi); }
  using CStroke::GetMinMax;
  BOOL IsPolygon() const override;
  CLine* GetEdgeLine() const override;
  CStrokeList* TransformIntoLines() const override;
  // Parallel of a spline (kinds 0 and 1) as a spline of the same kind
  // through points of its true parallel (TrueParallel); FALSE for the
  // Bezier kinds, whose parallel is no Bezier curve (MakeParaStroke gives
  // it as a spline).
  BOOL MakePara(const CStroke* base, const CDPoint* side, const CVect* seg, double dist) override;
  CStroke* MakeParaStroke(const CDPoint* side, const CVect* seg, double dist) const override;

  // Every point of a parallel made from passing points lies within this
  // share of the distance of it.
  static constexpr double kParallelTolerance = 1e-3;
  // The parallel at signed distance d (positive: left of the way it runs)
  // of a smooth curve given as a dense polyline (closed: last point repeats
  // the first): a spline (closed: CClosedSpline) through points of the true
  // parallel, as many as keep every point of it within kParallelTolerance
  // of d from the curve.  Parts where the parallel would turn back on
  // itself are cut out; null when no parallel exists at that distance.
  static CSpline* TrueParallel(const std::vector<CDPoint>& dense, bool closed, double d);
  // An open spline through points of `run` (in order; a stretch of a curve
  // given densely as `curve`), as few as keep every point of it within
  // `tol` of the curve.  Null for fewer than two points.
  static CSpline* ThroughPointsOn(const std::vector<CDPoint>& run, const std::vector<CDPoint>& curve, double tol);
  void Draw(CDC* pDC, CViewInfo* pView, int nMode = DRAW_NORMAL) override;
};

class CClosedSpline : public CSpline {
  DECLARE_STROKE(CClosedSpline)
 public:
  CClosedSpline() = default;
  explicit CClosedSpline(const std::vector<CDPoint>& pts) : CSpline(pts) {}
  int GetSplineType() const override { return 1; }
};

class CBezeirCurve : public CSpline {
  DECLARE_STROKE(CBezeirCurve)
 public:
  CBezeirCurve() = default;
  explicit CBezeirCurve(const std::vector<CDPoint>& pts) : CSpline(pts) {}
  int GetSplineType() const override { return 2; }
};

class CClosedBezeirCurve : public CSpline {
  DECLARE_STROKE(CClosedBezeirCurve)
 public:
  CClosedBezeirCurve() = default;
  explicit CClosedBezeirCurve(const std::vector<CDPoint>& pts) : CSpline(pts) {}
  int GetSplineType() const override { return 3; }
};
