#include "common.hpp"

#include <cerrno>
#include <cmath>

namespace quorin_models {

double widen(float x) {
  volatile double wide = x;
  return wide;
}

float narrow_to_float(double r) {
  // Mend: a NaN is returned before the ordered tests, so that a quiet one raises nothing.
  if (std::isnan(r)) return static_cast<float>(r);
  if (std::fabs(r) > 3.4028234663852886e38) {
    errno = ERANGE;
    return static_cast<float>(r);
  }
  const float f = static_cast<float>(r);
  if (r != 0 && f == 0) {
    errno = ERANGE;
    return 0.0f;
  }
  if (std::fabs(r) < 1.1754943508222875e-38 && f != 0) errno = ERANGE;
  return f;
}

double narrow_to_double(double r) {
  if (std::isnan(r)) return r;  // mend: a quiet NaN raises nothing
  if (std::fabs(r) > 1.7976931348623157e308)
    errno = ERANGE;
  else if (r != 0 && std::fabs(r) < 2.2250738585072014e-308)
    errno = ERANGE;
  return r;
}

double log1p(double x) {
  if (std::isnan(x)) return ::log1p(x);  // mend: a quiet NaN raises nothing
  if (x < -1) {
    errno = EDOM;
    return NAN;
  }
  if (x == -1) {
    errno = ERANGE;
    return -INFINITY;
  }
  return ::log1p(x);
}

double expm1_unnarrowed(double x) {
  // Mend: a NaN first, returned as the approximation would (quieted), raising nothing when
  // quiet.
  if (std::isnan(x)) return x + x;
  const double a = std::fabs(x);
  if (a > 0.5) {
    if (a >= 709) {
      if (x > 0) {
        errno = ERANGE;
        return INFINITY;
      }
      return -1;
    }
    return std::exp(x) - 1;
  }
  if (a < 2.220446049250313e-16) return x;
  const double n0 = -0.028127670288085938, n1 = 0.51278186299064532, n2 = -0.063100290693501981,
               n3 = 0.011638457975729296, n4 = -0.00052143390687520998,
               n5 = 0.000021491399776965687;
  const double d0 = 1, d1 = -0.45442309511354756, d2 = 0.090850389570911710,
               d3 = -0.010088963629815501, d4 = 0.00063003407478692266,
               d5 = -0.000017976570003654403;
  const double s = x * x;
  const double even_p = (n4 * s + n2) * s + n0, odd_p = (n5 * s + n3) * s + n1;
  const double even_q = (d4 * s + d2) * s + d0, odd_q = (d5 * s + d3) * s + d1;
  const double p = even_p + odd_p * x, q = even_q + odd_q * x;
  return (p * x) / q + 1.0281276702880859375 * x;
}

}  // namespace quorin_models
