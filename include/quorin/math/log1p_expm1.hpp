// ln(1 + x) and e^x - 1, accurate near 0 where the naive forms cancel.
#pragma once

#include <cmath>
#include <limits>

#include "quorin/math/error_handling.hpp"
#include "quorin/math/polynomial.hpp"

namespace quorin::math {
namespace detail {

inline float platform_log1p(float x) noexcept {
  return ::log1pf(x);
}
inline double platform_log1p(double x) noexcept {
  return ::log1p(x);
}

// The same two argument tests in float and in double, then the platform's own log1p.
// A NaN reaches the platform call. Measured on every float (docs/ACCURACY.md): log1pf within
// 1.2933 ulp, the platform's log1pf's own figure.
template <class T, class Policy>
T log1p_imp(T x, const Policy& pol) noexcept {
  static const char* const function = "quorin::math::log1p<%1%>(%1%)";
  // The usual case first, so that it is one comparison with -1 in memory and a jump: x > -1.
  // The comparison is quiet, and a NaN goes to the platform call before the ordered tests
  // below: a quiet NaN raises nothing, a signalling one invalid in the platform's log1p.
  if (__builtin_expect(std::isgreater(x, T(-1)), 1)) return platform_log1p(x);
  if (std::isnan(x)) return platform_log1p(x);
  if (x < -1) return report_domain_error<T>(pol, function, "log1p(x) requires x > -1");
  if (x == -1) return -report_overflow_error<T>(pol, function, "Overflow Error");
  return platform_log1p(x);
}

// e^x - 1 for a 53-bit significand: a rational approximation on [-0.5, 0.5], the platform's
// exp outside it. The result has not been narrowed. Measured on every float
// (docs/ACCURACY.md): expm1f within 0.5000 ulp, correctly rounded throughout.
template <class T, class Policy>
T expm1_imp(T x, const precision_53&, const Policy& pol) noexcept {
  static const char* const function = "quorin::math::expm1<%1%>(%1%)";
  // A NaN first, before the ordered comparisons, so that a quiet one raises nothing. The sum
  // gives it back as the rational approximation would: a quiet NaN unchanged, a signalling
  // one quieted with invalid (quorin_expm1f's plain widening may have been folded away).
  if (std::isnan(x)) return x + x;
  const T a = std::fabs(x);
  if (a > T(0.5)) {
    // 709 is the largest whole number whose exponential is a finite double.
    if (a >= T(709)) {
      if (x > 0) return report_overflow_error<T>(pol, function, "Overflow Error");
      return T(-1);
    }
    return std::exp(x) - T(1);
  }
  // Below the double epsilon e^x - 1 rounds to x; this keeps signed zeros too.
  if (a < std::numeric_limits<double>::epsilon()) return x;

  // Y + n[0] == 1 exactly, so the approximation starts as x + O(x^2).
  constexpr float Y = 0x1.07336p+0f;  // 1.0281276702880859375
  // (P(x) x) / Q(x) + Y x approximates e^x - 1 on [-0.5, 0.5]; P numerator, Q denominator.
  // Relative error at most 2^-56.2, measured against MPFR by tools/approximation-error.
  static constexpr T n[] = {
      -0x1.ccd8p-6,            // -0.028127670288085938
      0x1.068b58270db56p-1,    // 0.51278186299064532
      -0x1.0275734e58d18p-4,   // -0.063100290693501981
      0x1.7d5e7630d92d1p-7,    // 0.011638457975729296
      -0x1.1161ac9dcec4dp-11,  // -0.00052143390687520998
      0x1.6890dbf3b3689p-16,   // 0.000021491399776965687
  };
  static constexpr T d[] = {
      0x1p+0,                  // 1
      -0x1.d15449b03d381p-2,   // -0.45442309511354756
      0x1.741f89c093266p-4,    // 0.090850389570911710
      -0x1.4a985c6b987cap-7,   // -0.010088963629815501
      0x1.4a51bdf8fc8cdp-11,   // 0.00063003407478692266
      -0x1.2d98c7bf1db8cp-16,  // -0.000017976570003654403
  };
  // The division comes before the addition of Y x.
  return (evaluate_even_odd(n, x) * x) / evaluate_even_odd(d, x) + T(Y) * x;
}

// The expm1 tables for a 53-bit significand are compile-time constants, so the warm-up has
// nothing to compute: constructing it only sets its once-flag.
template <class T, class Policy, class Tag>
struct expm1_initializer {
  struct init {
    init() { do_init(); }
    static void do_init() {}
    void force_instantiate() const {}
  };
  static const init initializer;
  static void force_instantiate() { initializer.force_instantiate(); }
};

template <class T, class Policy, class Tag>
const typename expm1_initializer<T, Policy, Tag>::init
    expm1_initializer<T, Policy, Tag>::initializer;

}  // namespace detail

// Public-level log1p at double precision: the platform's result, not narrowed.
template <class Policy>
double log1p(double x, const Policy& pol) noexcept {
  return detail::log1p_imp(x, pol);
}

// Public-level expm1 at double precision, narrowed to double.
template <class Policy>
double expm1(double x, const Policy& pol) noexcept {
  return narrow_result<double>(detail::expm1_imp(x, precision_53(), pol));
}

}  // namespace quorin::math
