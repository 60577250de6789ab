// The adjacent representable value in either direction, found from the spacing of values
// at the argument's base-2 exponent. Works on the value itself: nothing is promoted.
#pragma once

#include <xmmintrin.h>

#include <cmath>
#include <limits>

#include "quorin/math/error_handling.hpp"
#include "quorin/math/lazy_constant.hpp"

namespace quorin::math::detail {

// The platform's own frexp and ldexp: ldexpf stores ERANGE when the spacing it is asked for
// underflows to zero, and that store is part of what callers see.
inline float platform_frexp(float x, int* e) noexcept {
  return ::frexpf(x, e);
}
inline float platform_ldexp(float x, int e) noexcept {
  return ::ldexpf(x, e);
}

// MXCSR flush-to-zero (bit 15) and denormals-are-zero (bit 6).
constexpr unsigned mxcsr_subnormals_off = 0x8040u;

// The smallest positive value the arithmetic can currently produce. MXCSR belongs to the
// calling thread and may change between calls, so it is read every time.
template <class T>
T get_smallest_value() noexcept {
  static const lazy_constant<T> m(std::numeric_limits<T>::denorm_min());
  if (_mm_getcsr() & mxcsr_subnormals_off) return std::numeric_limits<T>::min();
  return m;
}

// Below min * 2^(digits + 1) (2^-101 for float) a normal value is stepped after scaling up,
// which keeps the spacing it is stepped by clear of the subnormal range.
template <class T>
T get_min_shift_value() noexcept {
  static const lazy_constant<T> val(
      platform_ldexp(std::numeric_limits<T>::min(), std::numeric_limits<T>::digits + 1));
  return val;
}

// Sets val while the library loads, so no stepping call waits on its guard.
template <class T>
struct min_shift_initializer {
  struct init {
    init() { do_init(); }
    static void do_init() { get_min_shift_value<T>(); }
    void force_instantiate() const {}
  };
  static const init initializer;
  static void force_instantiate() { initializer.force_instantiate(); }
};

template <class T>
const typename min_shift_initializer<T>::init min_shift_initializer<T>::initializer;

// The least value greater than val.
template <class T, class Policy>
T float_next_imp(const T& val, const Policy& pol) noexcept {
  static const char* const function = "float_next<%1%>(%1%)";
  constexpr int digits = std::numeric_limits<T>::digits;
  constexpr T max_value = std::numeric_limits<T>::max();
  constexpr T min_value = std::numeric_limits<T>::min();

  if (!std::isfinite(val)) {
    if (val < 0) return -max_value;  // -inf steps onto the finite range
    return report_domain_error<T>(pol, function, "Argument must be finite, but got %1%");
  }
  if (val >= max_value) return report_overflow_error<T>(pol, function, "Overflow Error");
  if (val == 0) return get_smallest_value<T>();

  // Scaled by twice the significand width the value lies between 2^-78 and 2^-53, where the
  // spacing is normal: one level of recursion. -min is excluded: its upper neighbour is
  // subnormal and the general path below finds it.
  if (std::fabs(val) >= min_value && std::fabs(val) < get_min_shift_value<T>() && val != -min_value)
    return platform_ldexp(float_next_imp(platform_ldexp(val, 2 * digits), pol), -2 * digits);

  int expon;
  const T fraction = platform_frexp(val, &expon);
  if (fraction == T(-0.5)) --expon;  // the upper neighbour of -2^k lies in the binade below
  T diff = platform_ldexp(T(1), expon - digits);
  if (diff == 0) diff = get_smallest_value<T>();  // spacing below the subnormal range
  return val + diff;
}

// The greatest value less than val; the mirror of float_next_imp.
template <class T, class Policy>
T float_prior_imp(const T& val, const Policy& pol) noexcept {
  static const char* const function = "float_prior<%1%>(%1%)";
  constexpr int digits = std::numeric_limits<T>::digits;
  constexpr T max_value = std::numeric_limits<T>::max();
  constexpr T min_value = std::numeric_limits<T>::min();

  if (!std::isfinite(val)) {
    if (val > 0) return max_value;  // +inf steps onto the finite range
    return report_domain_error<T>(pol, function, "Argument must be finite, but got %1%");
  }
  if (val <= -max_value) return -report_overflow_error<T>(pol, function, "Overflow Error");
  if (val == 0) return -get_smallest_value<T>();

  if (std::fabs(val) >= min_value && std::fabs(val) < get_min_shift_value<T>() && val != min_value)
    return platform_ldexp(float_prior_imp(platform_ldexp(val, 2 * digits), pol), -2 * digits);

  int expon;
  const T fraction = platform_frexp(val, &expon);
  if (fraction == T(0.5)) --expon;  // the lower neighbour of 2^k lies in the binade below
  T diff = platform_ldexp(T(1), expon - digits);
  if (diff == 0) diff = get_smallest_value<T>();
  return val - diff;
}

}  // namespace quorin::math::detail
