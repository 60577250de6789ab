// The real cube root: a polynomial estimate on the mantissa, an exact scaling by a third of
// the exponent and a correction for its remainder, then Halley or Newton steps.
#pragma once

#include <cmath>
#include <cstdint>
#include <type_traits>

#include "quorin/math/error_handling.hpp"
#include "quorin/math/exact_operations.hpp"

namespace quorin::math {
namespace detail {

// Measured on every float (docs/ACCURACY.md): cbrtf within 0.5000 ulp, correctly rounded
// throughout.
template <class T, class Policy>
T cbrt_imp(T z, const Policy& pol) noexcept {
  static const char* const function = "quorin::math::cbrt<%1%>(%1%)";
  // E(m) ~ m^(1/3) on [0.5, 1): relative error at most 1.23e-6 = 2^-19.6 (measured against
  // MPFR by tools/approximation-error), inside the stop tolerance, so one step of either
  // iteration is expected to suffice.
  static constexpr T P[] = {
      0x1.80b2f68e5f6adp-2,   // 0.37568269008611815
      0x1.549b716277af3p+0,   // 1.3304968705558025
      -0x1.7d5da52fa76a3p+0,  // -1.4897101632445036
      0x1.499d5b196941bp+0,   // 1.2875573098219835
      -0x1.479d17050ca47p-1,  // -0.63987037598264684
      0x1.1635d9c8a0e53p-3,   // 0.13584489959258636
  };
  // 2^(k/3) for k = -2 .. 2, indexed by the exponent's remainder modulo 3 plus 2.
  static constexpr T correction[] = {
      0x1.428a2f98d728bp-1,  // 0.62996052494743660
      0x1.965fea53d6e3dp-1,  // 0.79370052598409979
      0x1p+0,                // 1
      0x1.428a2f98d728bp+0,  // 1.2599210498948732
      0x1.965fea53d6e3dp+0,  // 1.5874010519681996
  };
  // Relative change at which both iterations stop.
  constexpr T tolerance = 0x1p-19;  // 1.9073486328125e-06

  if (!std::isfinite(z)) {
    return report_domain_error<T>(pol, function, "cbrt requires a finite argument");
  }
  T sign = 1;
  if (z < 0) {
    z = -z;
    sign = -1;
  }
  // Both zeros give +0.
  if (z == 0) return 0;

  int e;
  const T m = exact_frexp(z, &e);
  const T s = m * m;
  T g = ((P[4] * s + P[2]) * s + P[0]) + ((P[5] * s + P[3]) * s + P[1]) * m;

  const int e3 = e / 3;  // truncated, so the remainder takes the sign of e
  const int r = e - 3 * e3;
  // A power of two up to 2^63 converts exactly from a 64-bit integer; beyond that ldexp.
  // Dividing by 2^k and multiplying by 2^-k round the same exact quotient, so the reciprocal,
  // built from its exponent field like 2^k itself, saves the division and the conversion.
  static_assert(std::is_same_v<T, double>, "the powers of two are built as doubles");
  if (e3 < -63 || e3 > 63) {
    g = std::ldexp(g, e3);
  } else {
    g = power_of_two(e3) * g;
  }
  g = g * correction[r + 2];

  // Halley's g3 + 2z would overflow for the largest exponents; Newton on g^2 - z/g does not.
  constexpr int newton_exponent = 1021;
  if (e < newton_exponent) {
    T q;
    do {
      const T g3 = (g * g) * g;
      q = ((g3 + z) + z) / ((g3 + g3) + z);
      g = g * q;
    } while (std::fabs(1 - q) > tolerance);
  } else {
    T delta;
    do {
      delta = (g * g - z / g) / ((g + g) + z / (g * g));
      g = g - delta;
    } while (std::fabs(delta) > g * tolerance);
  }
  return g * sign;
}

}  // namespace detail
}  // namespace quorin::math
