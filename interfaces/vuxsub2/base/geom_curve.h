#pragma once
// Parametric curves behind the stroke kinds, with the operations that work
// the same on any of them: flattening into a polyline, nearest point and
// crossings of two curves.
//
// Every curve maps a parameter t in [T0(), T1()] to a point.  Flatten()
// appends points whose chords stay within a tolerance of the curve (paper
// mm) together with their parameters, so a point found on the polyline can
// be traced back to the curve and refined there.
#include <vector>

#include "interfaces/vuxsub2/base/dpoint.h"

namespace geom {

class ParamCurve {
 public:
  virtual ~ParamCurve() = default;
  virtual double T0() const = 0;
  virtual double T1() const = 0;
  virtual CDPoint At(double t) const = 0;
  // First derivative dP/dt.
  virtual CDPoint Deriv(double t) const = 0;
  // Appends the polyline (first and last point exact) and, when `params` is
  // given, the parameter of every appended point.  Neither vector is cleared.
  virtual void Flatten(double tol, std::vector<CDPoint>& out, std::vector<double>* params) const = 0;
  // Closed curves (T0 and T1 the same point, joined smoothly).
  virtual bool IsClosed() const { return false; }
  // Axis-parallel extent.
  virtual CVect Box() const;
};

// The segment a -> b, t in [0, 1].
class LineCurve : public ParamCurve {
 public:
  LineCurve(const CDPoint& a, const CDPoint& b) : m_a(a), m_b(b) {}
  double T0() const override { return 0.0; }
  double T1() const override { return 1.0; }
  CDPoint At(double t) const override;
  CDPoint Deriv(double t) const override;
  void Flatten(double tol, std::vector<CDPoint>& out, std::vector<double>* params) const override;
  CVect Box() const override;

 private:
  CDPoint m_a, m_b;
};

// A polyline through pts (closed: back to the first point), t in
// [0, segment count], segment i covering [i, i + 1].  The points are
// copied.
class PolylineCurve : public ParamCurve {
 public:
  PolylineCurve(const CDPoint* pts, int n, bool closed = false);
  double T0() const override { return 0.0; }
  double T1() const override { return double(m_segs); }
  CDPoint At(double t) const override;
  CDPoint Deriv(double t) const override;
  void Flatten(double tol, std::vector<CDPoint>& out, std::vector<double>* params) const override;
  bool IsClosed() const override { return m_closed; }
  CVect Box() const override;

 private:
  std::vector<CDPoint> m_pts;
  int m_segs = 0;
  bool m_closed = false;
};

// Circular arc (see geom_arc.h), t = the angle from sa to sa + sweep.
class ArcCurve : public ParamCurve {
 public:
  ArcCurve(const CDPoint& c, double r, double sa, double ea);
  double T0() const override { return m_sa; }
  double T1() const override { return m_sa + m_sweep; }
  CDPoint At(double t) const override;
  CDPoint Deriv(double t) const override;
  void Flatten(double tol, std::vector<CDPoint>& out, std::vector<double>* params) const override;
  bool IsClosed() const override;
  CVect Box() const override;

 private:
  CDPoint m_c;
  double m_r, m_sa, m_sweep;
};

// Point of `curve` nearest p.  Returns the point; *t gets its parameter and
// *dist the distance when asked.  Found on a fine polyline first, then
// refined on the curve, so it is exact to about 1e-9 of the curve's size.
CDPoint NearestOnCurve(const ParamCurve& curve, const CDPoint& p, double* t = nullptr, double* dist = nullptr);

// Crossings of two curves, appended to `out` (not cleared), in the order of
// the first curve's parameter; touching points count.  Points closer than
// 1e-7 of the curves' size are reported once.  Returns the number appended.
// `tparams`/`sparams` get the parameters on the first/second curve.
int CrossCurves(const ParamCurve& first, const ParamCurve& second, std::vector<CDPoint>& out,
                std::vector<double>* tparams = nullptr, std::vector<double>* sparams = nullptr);

// Length of the curve (from its flattening at a tolerance 1e-6 of its size).
double CurveLength(const ParamCurve& curve);

}  // namespace geom
