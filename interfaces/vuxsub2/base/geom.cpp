#include "interfaces/vuxsub2/base/geom.h"

#include <cmath>

namespace {

// 10^n, exact for |n| <= 22.
double Pow10(int n) {
  static const double kTable[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                  1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  if (n >= 0 && n <= 22) return kTable[n];
  return std::pow(10.0, n);
}

// Relative width of the band around a step boundary that is treated as
// lying on it.  Far above the noise of a few arithmetic operations, far
// below any difference that matters in a drawing.
constexpr double kRoundingNoise = 1e-11;

}  // namespace

double Marume45(double value, int exponent, int mode, int five) {
  if (!std::isfinite(value) || value == 0.0) return value == 0.0 ? 0.0 : value;
  const bool negative = value < 0.0;
  const double magnitude = std::fabs(value);

  // q = magnitude / step, computed with as few inexact operations as
  // possible: 10^n is exact, so multiply for negative exponents rather than
  // divide by an inexact 0.01.
  double q;
  if (exponent < 0 && exponent >= -22) {
    q = magnitude * Pow10(-exponent);
  } else {
    q = magnitude / Pow10(exponent);
  }
  if (five) q /= 5.0;
  if (!std::isfinite(q)) return value;
  // Beyond 2^52 every double is already a whole number of steps.
  if (q >= 4503599627370496.0) return value;

  const double tol = kRoundingNoise * (q > 1.0 ? q : 1.0);
  const double nearest = std::nearbyint(q);
  double n;
  switch (mode) {
    case 0:  // up
      n = (std::fabs(q - nearest) <= tol) ? nearest : std::ceil(q);
      break;
    case 2:  // down
      n = (std::fabs(q - nearest) <= tol) ? nearest : std::floor(q);
      break;
    default: {  // half up
      const double fl = std::floor(q);
      const double frac = q - fl;
      n = (frac >= 0.5 - tol) ? fl + 1.0 : fl;
      break;
    }
  }

  double result;
  if (exponent < 0 && exponent >= -22) {
    result = (five ? n * 5.0 : n) / Pow10(-exponent);
  } else {
    result = (five ? n * 5.0 : n) * Pow10(exponent);
  }
  if (result == 0.0) return 0.0;
  return negative ? -result : result;
}
