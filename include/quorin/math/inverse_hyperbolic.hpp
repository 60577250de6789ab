// acosh, asinh and atanh in double: a short series where the function vanishes, a form on
// log1p in the middle range, the logarithmic closed form further out and, for acosh and
// asinh, an asymptotic form for large arguments. Results are not narrowed.
#pragma once

#include <cmath>

#include "quorin/math/constants.hpp"
#include "quorin/math/error_handling.hpp"
#include "quorin/math/log1p_expm1.hpp"

namespace quorin::math {
namespace detail {

// sqrt(1 + t) - 1 without the cancellation of the naive form for small t.
template <class T, class Policy>
T sqrt1p_minus1(T t, const Policy& pol) noexcept {
  if (std::fabs(t) > T(0.75)) return std::sqrt(t + 1) - 1;
  return quorin::math::expm1(quorin::math::log1p(t, pol) * T(0.5), pol);
}

// Measured on every float (docs/ACCURACY.md): acoshf within 0.5000+ ulp, just above half an
// ulp; asinhf the same; atanhf within 0.5000 ulp, correctly rounded throughout.
template <class T, class Policy>
T acosh_imp(T x, const Policy& pol) noexcept {
  static const char* const function = "quorin::math::acosh<%1%>(%1%)";
  // A NaN comes back unchanged, as the series below would give it, decided before the
  // ordered comparisons, so that a quiet NaN raises nothing.
  if (std::isnan(x)) return x;
  if (x < 1) return report_domain_error<T>(pol, function, "acosh requires x >= 1");
  const T y = x - 1;
  // Below 2^-26 the series.
  if (!(y >= T(root_epsilon))) {
    // sqrt(2y) (1 - y/12 + 3y^2/160): the expansion about 1, exact to the double epsilon.
    return ((1 - y / 12) + ((3 * y) * y) / 160) * std::sqrt(y + y);
  }
  if (x > T(inverse_root_epsilon)) return std::log(x) + T(ln_two);
  if (x >= T(1.5)) return std::log(std::sqrt(x * x - 1) + x);
  // Close to 1, x*x - 1 loses its digits; y*y + 2y keeps them.
  return quorin::math::log1p(y + std::sqrt(y * y + (y + y)), pol);
}

// asinh for x >= 2^-13, the first branch of asinh_imp.
template <class T, class Policy>
inline T asinh_above_series(T x, const Policy& pol) noexcept {
  // 1/(4x^2) is the first term that the asymptotic log(2x) leaves out.
  if (x > T(inverse_root_epsilon)) return (std::log(x) + T(ln_two)) + 1 / ((4 * x) * x);
  if (x >= T(0.5)) return std::log(std::sqrt(x * x + 1) + x);
  return quorin::math::log1p(sqrt1p_minus1(x * x, pol) + x, pol);
}

template <class T, class Policy>
T asinh_imp(T x, const Policy& pol) noexcept {
  if (std::isnan(x)) return x;  // unchanged, before the ordered comparisons: raises nothing
  if (x >= T(fourth_root_epsilon)) return asinh_above_series(x, pol);
  // By reflection, so that the function is exactly odd: asinh_imp(-x) takes the branch above,
  // called here directly rather than through the recursion. Only -infinity reports here.
  if (x <= -T(fourth_root_epsilon)) return -narrow_result<T>(asinh_above_series(T(-x), pol));
  // |x| < 2^-13 or a NaN: x - x^3/6, and below 2^-26 even the cube vanishes.
  if (std::fabs(x) >= T(root_epsilon)) return ((x * x) * x) / T(-6) + x;
  return x;
}

template <class T, class Policy>
T atanh_imp(T x, const Policy& pol) noexcept {
  static const char* const function = "quorin::math::atanh<%1%>(%1%)";
  if (std::isnan(x)) return x;  // unchanged, before the ordered comparisons: raises nothing
  if (x < -1 || x > 1) {
    return report_domain_error<T>(pol, function, "atanh requires -1 <= x <= 1");
  }
  // Within a double epsilon of +-1 the result is infinite: an overflow, not a domain error.
  constexpr T pole = 1 - 0x1p-52;  // 0.99999999999999978
  if (x < -pole) return -report_overflow_error<T>(pol, function, "Overflow Error");
  if (x > pole) return report_overflow_error<T>(pol, function, "Overflow Error");
  // Below 2^-13 the series, below 2^-26 x itself.
  if (!(std::fabs(x) >= T(fourth_root_epsilon))) {
    if (std::fabs(x) >= T(root_epsilon)) return x + ((x * x) * x) / 3;
    return x;
  }
  if (std::fabs(x) < T(0.5)) {
    return (quorin::math::log1p(x, pol) - quorin::math::log1p(-x, pol)) * T(0.5);
  }
  return std::log((x + 1) / (1 - x)) * T(0.5);
}

}  // namespace detail
}  // namespace quorin::math
