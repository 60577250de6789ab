// The adjacent representable value in either direction, found from the spacing of values
// at the argument's base-2 exponent. Works on the value itself: nothing is promoted.
#pragma once

#include <xmmintrin.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "quorin/math/error_handling.hpp"
#include "quorin/math/exact_operations.hpp"
#include "quorin/math/lazy_constant.hpp"

namespace quorin::math::detail {

// The scalings go through exact_ldexpf, whose cases off the normal range reach the C
// library's ldexpf: it stores ERANGE when the spacing asked for underflows to zero, and that
// store is part of what callers see.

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
inline __attribute__((always_inline)) T get_min_shift_value() noexcept {
  static const lazy_constant<T> val(
      exact_ldexpf(std::numeric_limits<T>::min(), std::numeric_limits<T>::digits + 1));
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

// val with its sign bit flipped when flip holds the sign bit: an exact bit operation that,
// unlike a multiplication by -1, raises no flag.
inline float flip_sign(float val, std::uint32_t flip) noexcept {
  return float_from_bits(bits_of(val) ^ flip);
}

// One step from val: up to the least greater value when flip is 0, down to the greatest
// smaller one when flip is the sign bit. A step down from val mirrors a step up from -val,
// so every test below reads w = val with its sign flipped for a step down; the spacing is
// added with its sign flipped, since val - diff is val + (-diff) exactly, signed zeros and
// all. The result itself is never negated: a domain error gives the positive NaN and a step
// onto zero gives +0 in either direction. The direction is data rather than a branch, so a
// caller stepping in unpredictable directions pays no mispredicted jump for it.
template <class Policy>
__attribute__((noinline)) float float_step_imp(float val, std::uint32_t flip,
                                               const Policy& pol) noexcept {
  static const char* const next_function = "float_next<%1%>(%1%)";
  static const char* const prior_function = "float_prior<%1%>(%1%)";
  const char* const function = flip ? prior_function : next_function;
  constexpr int digits = std::numeric_limits<float>::digits;
  constexpr float max_value = std::numeric_limits<float>::max();
  constexpr float min_value = std::numeric_limits<float>::min();
  const float w = flip_sign(val, flip);

  if (!std::isfinite(val)) {
    // -inf steps up onto the finite range, +inf down.
    if (w < 0) return flip_sign(-max_value, flip);
    return report_domain_error<float>(pol, function, "Argument must be finite, but got %1%");
  }
  if (w >= max_value)
    return flip_sign(report_overflow_error<float>(pol, function, "Overflow Error"), flip);
  if (val == 0) return flip_sign(get_smallest_value<float>(), flip);

  // Scaled by twice the significand width the value lies between 2^-78 and 2^-53, where the
  // spacing is normal: one level of recursion. The value whose neighbour in the stepping
  // direction is subnormal (-min up, +min down) is excluded: the general path finds it.
  if (std::fabs(val) >= min_value && std::fabs(val) < get_min_shift_value<float>() &&
      w != -min_value)
    return exact_ldexpf(float_step_imp(exact_ldexpf(val, 2 * digits), flip, pol),
                          -2 * digits);

  int expon;
  const float fraction = exact_frexpf(val, &expon);
  // The neighbour of a power of two toward zero lies in the binade below.
  if (flip_sign(fraction, flip) == -0.5f) --expon;
  float diff = exact_ldexpf(1.0f, expon - digits);
  if (diff == 0) diff = get_smallest_value<float>();  // spacing below the subnormal range
  return val + flip_sign(diff, flip);
}

// The usual case inline: from 2^-101 (the scaling threshold) up to the largest finite value,
// and short of stepping outward from +-max, the spacing 2^(e-24) is a normal float and the
// step is one exact addition. Everything else, NaNs and infinities included (they fail the
// first test, raising invalid for a NaN as the general path's first tests do), goes to the
// general path.
template <class Policy>
inline float float_step(float val, std::uint32_t flip, const Policy& pol) noexcept {
  constexpr float max_value = std::numeric_limits<float>::max();
  const float a = std::fabs(val);
  if (__builtin_expect(a >= get_min_shift_value<float>() && a <= max_value &&
                           flip_sign(val, flip) < max_value,
                       1)) {
    // frexp and ldexp on a normal value, read off the exponent field: the fraction is -0.5
    // in the stepping direction (a power of two stepped toward zero) when the significand
    // bits are clear and the sign, flipped for a step down, is negative; the spacing
    // 2^(e-24) has the exponent field of val less 23.
    const std::uint32_t b = bits_of(val);
    std::uint32_t field = (b >> 23) & 0xff;
    if ((b & 0x007fffffu) == 0 && ((b ^ flip) >> 31)) --field;
    return val + flip_sign(float_from_bits((field - 23) << 23), flip);
  }
  return float_step_imp(val, flip, pol);
}

// The least value greater than val.
template <class T, class Policy>
T float_next_imp(const T& val, const Policy& pol) noexcept {
  static_assert(std::is_same_v<T, float>, "only the float steps exist");
  return float_step(val, 0, pol);
}

// The greatest value less than val.
template <class T, class Policy>
T float_prior_imp(const T& val, const Policy& pol) noexcept {
  static_assert(std::is_same_v<T, float>, "only the float steps exist");
  return float_step(val, 0x80000000u, pol);
}

}  // namespace quorin::math::detail
