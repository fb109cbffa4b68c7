#pragma once
// Ellipses and elliptic arcs as plain numbers, the math under CEllipse.
//
// An ellipse has a centre, a first semi-axis `a` along the direction
// `angle` (radians) and a second semi-axis `b` square to it, turned +90
// degrees.  Its points are P(t) = centre + R(angle) (a cos t, b sin t) for
// the parametric angle t, as DXF stores elliptic arcs: an arc runs
// counter-clockwise in t from `start` to `end` with the sweep of ArcSweep
// (geom_arc.h): equal angles modulo 2 pi mean the whole ellipse.  The
// parametric angle equals the direction seen from the centre only on a
// circle; use EllipseParamOfPoint / EllipseParamOfDirection to convert.
#include <vector>

#include "interfaces/vuxsub2/base/dpoint.h"
#include "interfaces/vuxsub2/base/geom_curve.h"

namespace geom {

struct EllipseShape {
  CDPoint centre;
  double a = 0.0;      // first semi-axis, along `angle`
  double b = 0.0;      // second semi-axis
  double angle = 0.0;  // direction of the first axis
  double start = 0.0;  // parametric start angle
  double end = 6.283185307179586;  // parametric end angle
};

CDPoint EllipsePoint(const EllipseShape& e, double t);
CDPoint EllipseDeriv(const EllipseShape& e, double t);
// Parametric angle of the ellipse point on the ray from the centre through
// p, in (-pi, pi]; 0 for the centre itself or a flat ellipse.
double EllipseParamOfPoint(const EllipseShape& e, const CDPoint& p);
// The same for a direction (radians) seen from the centre.
double EllipseParamOfDirection(const EllipseShape& e, double direction);
double EllipseSweep(const EllipseShape& e);

// Quarter of an axis-parallel ellipse running counter-clockwise from p1 to
// p2: the semi-axes are |dx| and |dy| of p2 - p1 and the centre is the
// corner of their box that makes the quarter turn left, i.e.
// (p2.x, p1.y) when dx and dy have opposite signs, (p1.x, p2.y) otherwise.
// angle is 0 and end = start + pi / 2.  Returns 0 (e untouched) when dx or
// dy is 0.
int QuarterEllipse(const CDPoint& p1, const CDPoint& p2, EllipseShape* e);

// Axis-parallel extent of the arc.
CVect EllipseBox(const EllipseShape& e);

// The chords FlattenEllipse cuts the ellipse into for the tolerance.
int FlattenEllipseChords(const EllipseShape& e, double tol);

// Appends the arc as a polyline within `tol` of it (1 to 65536 chords).
void FlattenEllipse(const EllipseShape& e, double tol, std::vector<CDPoint>& out,
                    std::vector<double>* params = nullptr);

// Point of the arc nearest p (*t its parametric angle, *dist the distance).
CDPoint NearestOnEllipse(const EllipseShape& e, const CDPoint& p, double* t = nullptr, double* dist = nullptr);

// Crossings of the line a-b with the arc, ordered along a -> b.
// segmentTol >= 0: only points on the segment within that many mm;
// negative: the infinite line.  Returns 0, 1 (touching, or one of two
// outside the arc or segment) or 2.  A flat ellipse (a or b zero) gives 0.
int CrossLineEllipse(const CDPoint& a, const CDPoint& b, double segmentTol, const EllipseShape& e,
                     CDPoint out[2], double tparams[2] = nullptr);

// The circle or arc (c, r, sa, ea) as an ellipse (a = b = r, angle 0).
EllipseShape EllipseFromArc(const CDPoint& c, double r, double sa, double ea);

// The image of the ellipse (or arc) under the affine map
// p -> (m00 x + m01 y + tx, m10 x + m11 y + ty), as an ellipse again: the
// same point set, still running counter-clockwise (a mirroring map turns
// the arc's direction, so its ends swap).  Non-uniform scaling of a circle
// gives an ellipse with the scaled axes.  A singular map gives a flat
// ellipse (b = 0).
EllipseShape TransformEllipse(const EllipseShape& e, double m00, double m01, double m10, double m11,
                              double tx, double ty);

// The arc as a curve for NearestOnCurve / CrossCurves; t runs from start to
// start + sweep.
class EllipseCurve : public ParamCurve {
 public:
  explicit EllipseCurve(const EllipseShape& e) : m_e(e), m_sweep(EllipseSweep(e)) {}
  double T0() const override { return m_e.start; }
  double T1() const override { return m_e.start + m_sweep; }
  CDPoint At(double t) const override { return EllipsePoint(m_e, t); }
  CDPoint Deriv(double t) const override { return EllipseDeriv(m_e, t); }
  void Flatten(double tol, std::vector<CDPoint>& out, std::vector<double>* params) const override {
    FlattenEllipse(m_e, tol, out, params);
  }
  bool IsClosed() const override;
  CVect Box() const override { return EllipseBox(m_e); }

 private:
  EllipseShape m_e;
  double m_sweep;
};

}  // namespace geom
