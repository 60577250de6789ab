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

// Sets val and m while the library loads, so that no stepping call waits on a guard: a call
// that waits there can come back with errno changed by the wait, and a signal handler that
// makes the same first call as the code it interrupts would enter the initialisation twice.
template <class T>
struct min_shift_initializer {
  struct init {
    // Run with the loading thread's floating-point environment held: loading leaves it as found.
    init() {
      const held_fp_environment hold;
      do_init();
    }
    static void do_init() {
      get_min_shift_value<T>();
      get_smallest_value<T>();
    }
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

// Underflow and inexact, the flags of a spacing below the subnormal range, from one product
// whose result is subnormal and inexact in every rounding mode (and flushed, with the same
// flags, under flush-to-zero); the operands are normal, so denormals-are-zero changes nothing.
inline void raise_spacing_underflow() noexcept {
  float tiny = 0x1.000002p-126f;
  __asm__ volatile("" : "+x"(tiny));
  tiny *= 0.5f;
  __asm__ volatile("" : : "x"(tiny));
}

// A step from a subnormal val, or onto the subnormals from +-min (onto_subnormal). Its
// spacing 2^-149 lies below the normal range: the step stores ERANGE and raises underflow
// and inexact, as the platform's ldexpf did for that spacing in round-to-nearest. The result
// is found on the bits, so that every rounding mode gives round-to-nearest's result and
// errno. With flush-to-zero or denormals-are-zero set, where a step from zero gives +-min,
// the subnormals count as absent: away from zero the step gives min with val's sign (no
// error, as a step onto min from zero has none), toward zero the zero of val's sign, and from
// +-min toward zero +0; a step never crosses zero and never skips min.
__attribute__((noinline, cold)) inline float subnormal_step(float val, std::uint32_t flip,
                                                            bool onto_subnormal) noexcept {
  const std::uint32_t b = bits_of(val);
  const std::uint32_t sign = b & 0x80000000u;
  const bool toward_zero = ((b ^ flip) >> 31) != 0;
  const bool subnormals_off = (_mm_getcsr() & mxcsr_subnormals_off) != 0;
  if (subnormals_off && !onto_subnormal && !toward_zero)
    return float_from_bits(sign | bits_of(std::numeric_limits<float>::min()));
  raise_spacing_underflow();
  errno = ERANGE;
  if (subnormals_off) return float_from_bits(onto_subnormal ? 0 : sign);
  const std::uint32_t r = toward_zero ? b - 1 : b + 1;
  return float_from_bits((r & 0x7fffffffu) == 0 ? 0 : r);  // a step onto zero gives +0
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
  // Zeros and subnormals are told apart on the bits: under denormals-are-zero a comparison
  // takes a subnormal for zero.
  const std::uint32_t magnitude = bits_of(val) & 0x7fffffffu;
  if (magnitude == 0) return flip_sign(get_smallest_value<float>(), flip);
  // The value whose neighbour in the stepping direction is subnormal: -min up, +min down.
  const bool onto_subnormal = bits_of(w) == bits_of(-min_value);
  if (magnitude < bits_of(min_value) || onto_subnormal)
    return subnormal_step(val, flip, onto_subnormal);

  // Scaled by twice the significand width the value lies between 2^-78 and 2^-53, where the
  // spacing is normal: one level of recursion.
  if (std::fabs(val) < get_min_shift_value<float>())
    return exact_ldexpf(float_step_imp(exact_ldexpf(val, 2 * digits), flip, pol),
                          -2 * digits);

  int expon;
  const float fraction = exact_frexpf(val, &expon);
  // The neighbour of a power of two toward zero lies in the binade below.
  if (flip_sign(fraction, flip) == -0.5f) --expon;
  // A normal value whose neighbours are normal: the spacing is normal too and the sum exact,
  // so the result is the same in every rounding mode.
  return val + flip_sign(exact_ldexpf(1.0f, expon - digits), flip);
}

// The usual case inline, on the bit pattern: from 2^-101 (the scaling threshold,
// get_min_shift_value) up to the value below the largest finite one, either neighbour is a
// normal float one unit in the last place away, across a binade boundary too. So the step
// adds one to the bits to move away from zero and subtracts one to move toward it, which is
// the exact sum val + diff of the general path, with no flag raised.
template <class Policy>
inline float float_step(float val, std::uint32_t flip, const Policy& pol) noexcept {
  constexpr std::uint32_t min_shift_bits = 0x0d000000u;  // 2^-101
  constexpr std::uint32_t max_bits = 0x7f7fffffu;        // the largest finite value
  const std::uint32_t b = bits_of(val);
  if (__builtin_expect((b & 0x7fffffffu) - min_shift_bits < max_bits - min_shift_bits, 1)) {
    // Toward zero when the sign, flipped for a step down, is set.
    const std::uint32_t toward_zero = (b ^ flip) >> 31;
    return float_from_bits(b + 1 - 2 * toward_zero);
  }
  return float_step_imp(val, flip, pol);  // zeros, subnormals, below 2^-101, +-max, inf, NaN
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

// nextafter where x == y held but the values differ: under denormals-are-zero that comparison
// takes a subnormal for zero. The step goes toward y by the values' true order, read on the
// bits (neither is a NaN, and they are not both zeros).
template <class Policy>
__attribute__((noinline, cold)) float nextafter_apart(float x, float y, const Policy& pol) noexcept {
  auto position = [](float v) {
    const std::int32_t magnitude = static_cast<std::int32_t>(bits_of(v) & 0x7fffffffu);
    return bits_of(v) >> 31 ? -magnitude : magnitude;
  };
  const std::uint32_t down = static_cast<std::uint32_t>(position(y) < position(x)) << 31;
  return float_step(x, down, pol);
}

// nextafter once x == y held: x itself when the values are equal (equal bits, or two zeros;
// x, not y: -0 toward +0 stays -0), a step toward y otherwise. Out of line, so that the usual
// path keeps its single comparison of x with y.
template <class Policy>
__attribute__((noinline)) float nextafter_compared_equal(float x, float y,
                                                               const Policy& pol) noexcept {
  if (bits_of(x) == bits_of(y) || ((bits_of(x) | bits_of(y)) << 1) == 0) return x;
  return nextafter_apart(x, y, pol);
}

// nextafter when x or y is a NaN, out of line, with its tests in their first order: their
// comparisons decide what a NaN raises. A NaN direction is no direction: y's NaN comes back,
// quieted, rather than a number. A NaN x is stepped down, which reports the domain error.
template <class Policy>
__attribute__((noinline, cold)) float nextafter_unordered(float x, float y,
                                                          const Policy& pol) noexcept {
  if (std::isnan(y) && !std::isnan(x)) return float_from_bits(bits_of(y) | 0x00400000u);
  if (x == y) return x;
  const std::uint32_t down = static_cast<std::uint32_t>(!(y > x)) << 31;
  return float_step(x, down, pol);
}

// nexttoward with a NaN direction, out of line, with the tests in their first order: the test
// of x for a NaN, which marks a subnormal x with the denormal flag, runs only here.
template <class Policy>
__attribute__((noinline, cold)) float nexttoward_nan_direction(float x, long double y,
                                                               const Policy& pol) noexcept {
  // y's NaN, converted to float, which quiets it; a NaN x is stepped down.
  if (!std::isnan(x)) return static_cast<float>(y);
  const long double wide = x;
  const std::uint32_t down = static_cast<std::uint32_t>(!(y > wide)) << 31;
  return float_step(x, down, pol);
}

}  // namespace quorin::math::detail
