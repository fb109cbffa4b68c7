#pragma once
// Curves through or along a row of points, the math under CSpline,
// CClosedSpline, CBezeirCurve and CClosedBezeirCurve.
//
// One definition each, used for drawing, extents, nearest points, crossings
// and the exchange formats alike:
//  - kind 0, open spline: the natural cubic spline through the points
//    (second derivative zero at both ends), parametrised by chord length;
//  - kind 1, closed spline: the periodic cubic spline through the points and
//    back to the first, parametrised by chord length (a closing copy of the
//    first point at the end is ignored);
//  - kind 2, Bezier curve: one Bezier curve of degree n - 1 with the n points
//    as its control polygon (it passes through the first and last point);
//  - kind 3, closed Bezier curve: the same with the first point repeated at
//    the end (degree n), so it starts and ends at the first point.
// Consecutive equal points are merged first.  With fewer than three
// distinct points the splines are straight segments through the points.
//
// Every kind is held as a chain of Bezier pieces (cubic for the splines);
// the curve parameter t runs from 0 to the piece count, piece i covering
// [i, i + 1].
#include <vector>

#include "interfaces/vuxsub2/base/dpoint.h"
#include "interfaces/vuxsub2/base/geom_curve.h"

namespace geom {

enum SplineKind { kSplineOpen = 0, kSplineClosed = 1, kBezierOpen = 2, kBezierClosed = 3 };

class BezierPath : public ParamCurve {
 public:
  BezierPath() = default;
  // Builds the curve of `kind` (SplineKind; other values count as 0) from
  // the points.  No points give an empty path (PieceCount 0); one point a
  // path that stays on it.
  BezierPath(const CDPoint* pts, int n, int kind);
  explicit BezierPath(const std::vector<CDPoint>& pts, int kind) : BezierPath(pts.data(), int(pts.size()), kind) {}

  int Degree() const { return m_degree; }
  int PieceCount() const { return m_pieces; }
  bool IsEmpty() const { return m_pieces == 0; }
  // Control points, m_degree * PieceCount() + 1 of them; piece i uses
  // indexes i * degree .. (i + 1) * degree.
  const std::vector<CDPoint>& ControlPoints() const { return m_cp; }
  // Parameter at which the curve passes through input point i, or -1 when
  // it does not (Bezier kinds pass through their first and last point only;
  // a closing copy of the first point of a closed kind maps to 0).
  double ParamOfInputPoint(int i) const;

  double T0() const override { return 0.0; }
  double T1() const override { return double(m_pieces); }
  CDPoint At(double t) const override;
  CDPoint Deriv(double t) const override;
  // Every chord stays within tol of the curve; the point count per piece
  // follows its bend and the tolerance.
  void Flatten(double tol, std::vector<CDPoint>& out, std::vector<double>* params) const override;
  bool IsClosed() const override { return m_closed; }
  CVect Box() const override;

 private:
  int m_degree = 3;
  int m_pieces = 0;
  bool m_closed = false;
  std::vector<CDPoint> m_cp;
  std::vector<int> m_inputIndex;  // input point -> knot index, -1 when merged away
};

// Convenience: the flattened curve of `kind` through `pts` within tol.
void FlattenSpline(const CDPoint* pts, int n, int kind, double tol, std::vector<CDPoint>& out);

}  // namespace geom
