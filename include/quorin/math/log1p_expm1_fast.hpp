// Fast path of expm1f: e^x - 1 through the exp kernel's table of 2^(j/128) and a short
// polynomial of its own, answered only where the rounding test proves the float equal to the
// reference algorithm's, in every rounding direction.
//
// What it answers, by range of the normal float x (all in every rounding direction):
//   |x| < 2^-52        x itself, as the reference returns it (no rounding, no flag).
//   2^-52 <= |x| < 2^-26
//                      x + x^2/2 under the rounding test with its own, smaller margin; in a
//                      directed mode the floats are the boundaries and x is one of them, so
//                      below about 2^-48 (x^2/2 inside the margin) it falls through.
//   -25 < x < 88 otherwise
//                      2^(k/128) 2^(r/128) - 1 with the 1 taken off before the small terms are
//                      added, under the rounding test of the mode; the integer k nearest
//                      x 128/ln2 is found by a shift exact in round-to-nearest, by a
//                      truncation in the directed modes.
//   -704 <= x <= -25   e^x < 2^-36: the reference's exp(x) - 1 lies strictly between -1 and
//                      the float above it in every mode (exp(x) is a positive normal double far
//                      below 2^-25), so a double strictly between them, narrowed in the
//                      current mode, gives its float: -1 in nearest and downward, the float
//                      above -1 upward and toward zero.
//   x <= -709          -1 exactly, the reference's own branch: no exp, no errno, no flag.
// It leaves to the reference: zeros and subnormal arguments (ERANGE), -709 < x < -704 (the
// platform's exp meets subnormal results there and may store ERANGE by its own rules), from
// 88 up (results near and beyond FLT_MAX), infinities, NaNs, and inputs whose double value
// lies within the margin of a boundary of the mode. No subnormal value arises for the inputs
// answered, so it holds under flush-to-zero and denormals-are-zero as well; it reads the
// rounding direction with the two-lane addition only where the rounding test needs it.
#pragma once

#include <cmath>
#include <cstdint>

#include "quorin/math/exact_operations.hpp"
#include "quorin/math/exp_log_kernels.hpp"
#include "quorin/math/fast_path.hpp"
#include "quorin/math/fast_path_bounds.hpp"

namespace quorin::math::detail {

// 2^(j/128) for j = 0 .. 127, the exp kernel's heads, as bit patterns less j << 45: adding
// k << 45 for k = 128 e + j (two's complement, so negative k too) then cancels j and puts e
// in the exponent field, so that 2^e t_hi takes one integer addition.
struct expm1_scale_table {
  std::uint64_t bits[128];
};
inline constexpr expm1_scale_table expm1_scales = [] {
  expm1_scale_table t{};
  for (std::uint64_t j = 0; j < 128; ++j) {
    t.bits[j] = __builtin_bit_cast(std::uint64_t, kernel_tables::exp2_fractions[j].hi) - (j << 45);
  }
  return t;
}();

// 2^(r/128) - 1 for |r| <= 1/2: degree 4, relative error below 2^-44.01
// (tools/approximations/expm1_fast.sollya).
inline constexpr double expm1_remainder_coefficients[4] = {
    0x1.62e42fefa3892p-8, 0x1.ebfbdff82c8b7p-17, 0x1.c6b0985c1c045p-26, 0x1.3b2ab6fa9c672p-35,
};

// e^x - 1 for -25 < x < 88 and |x| >= 2^-26: with t = x 128/ln2 rounded, k an integer
// nearest t and r = t - k (exact, |r| <= 1/2), it is 2^e t_hi (1 + p) - 1 for k = 128 e + j,
// the 1 taken off first; 2^e t_hi is exact, and so is 2^e t_hi - 1 for e >= -1. For k = 0
// it is p itself.
// Reducing in units of ln2/128 takes no split constant: the roundings of t and of 128/ln2
// move the argument by at most 2^-53 |x| + 2^-52 |x| (a whole unit for t in a directed mode),
// which is at most 1.5 x 2^-52 (1 + |x|) of e^x - 1, below 2^-44.8 up to 88. The table's low
// part is left out: at most half an ulp of t_hi, 2^-53 e^x, which next to the smallest result
// of k != 0 (|x| >= ln2/256, e^x / |e^x - 1| < 370) is 2^-44.47 of it; there the polynomial's
// 2^-44.01 weighs at most 1.003 times, and the roundings add about 6 units of 2^-53 (2^-52 in
// a directed mode): relative error below 2^-43.1 in every mode, largest next to
// |x| = ln2/256. For -25 < x <= -1, 2^e t_hi - 1 is rounded, by at most a unit of 2^-53 of a
// result above 1/2 in magnitude.
// k_bits is any integer equal to k modulo 2^19: only k & 127 and k << 45 are used.
inline double expm1_from_reduction(double t, std::uint64_t k_bits, double k_value) noexcept {
  const double r = t - k_value;
  const double scale = double_from_bits(expm1_scales.bits[k_bits & 127] + (k_bits << 45));
  const double* c = expm1_remainder_coefficients;
  const double p = r * (c[0] + r * (c[1] + r * (c[2] + r * c[3])));
  return (scale - 1) + scale * p;
}

// In round-to-nearest: the shift by 1.5 * 2^52 rounds t to the nearest integer (ties to
// even) in its low bits, exactly; the shortest chain.
inline double expm1_fast_value(double x) noexcept {
  const double t = x * exp_constants::inverse_step;
  const double shifted = t + exp_shift;  // its bits: k + 2^51 + 0x433 << 52
  return expm1_from_reduction(t, bits_of(shifted), shifted - exp_shift);
}

// In a directed mode the shift would round t in that mode: |r| would reach 1, and t - k
// would be inexact for |t| < 1/2 and k = +-1. There k comes from the truncation of 2t
// instead (exact, and a truncation whatever the mode): halving it away from zero gives t
// rounded to nearest, ties away.
inline double expm1_fast_value_directed(double x) noexcept {
  const double t = x * exp_constants::inverse_step;
  const auto twice = static_cast<std::int64_t>(t + t);  // |2t| < 2^15: t + t exact
  const std::int64_t k = (twice + 1 + (twice >> 63)) >> 1;
  return expm1_from_reduction(t, static_cast<std::uint64_t>(k), static_cast<double>(k));
}

// e^x - 1 for 2^-52 <= |x| < 2^-26: x + x^2/2, the square exact (two floats' product, above
// 2^-104) and halved exactly, one rounding in the sum; x^3/6 left out is below 2^-53.58 of
// the result. Relative error below 2^-53 + 2^-53.58 in round-to-nearest, 2^-52 + 2^-53.58
// in a directed mode.
inline double expm1_tiny_value(double x) noexcept { return x + (x * x) * 0.5; }

// The value of whichever the fast path takes at x in rounding direction mode: the registry's.
inline double expm1_fast_value_at(float x, rounding mode) noexcept {
  const double z = x;
  if (std::fabs(z) < 0x1p-26) return expm1_tiny_value(z);
  return mode == rounding::nearest ? expm1_fast_value(z) : expm1_fast_value_directed(z);
}

inline constexpr rounding_margin expm1_margin(margin_bound(fast_path_ranges::expm1),
                                              directed_margin_bound(fast_path_ranges::expm1));
inline constexpr rounding_margin expm1_tiny_margin(
    margin_bound(fast_path_ranges::expm1_tiny),
    directed_margin_bound(fast_path_ranges::expm1_tiny));

// The rare arguments, out of line so that the usual ones take no call: |x| < 2^-52, where
// the reference returns x itself; the rest declines (zeros, subnormals, -709 < x < -704,
// x >= 88, infinities, NaNs).
[[gnu::cold, gnu::noinline]] inline bool expm1_fast_edges(float x, float& result) noexcept {
  const std::uint32_t a = bits_of(x) & 0x7fffffffu;
  if (a - 0x00800000u >= 0x25800000u - 0x00800000u) return false;  // not normal below 2^-52
  result = x;
  return true;
}

// The direction of a probe word known not to be round-to-nearest's. Said to the compiler,
// the margin's choice of test folds away: the three directed modes share one.
inline rounding directed_mode(std::uint64_t probe) noexcept {
  const rounding mode = rounding_of_probe(probe);
  if (mode == rounding::nearest) __builtin_unreachable();
  return mode;
}

// -704 <= x <= -25: the float of a double strictly between -1 and the float above it,
// narrowed at run time in the caller's mode as the reference's exp(x) - 1 is.
inline float expm1_near_minus_one() noexcept {
  double y = -1 + 0x1p-40;
  asm volatile("" : "+x"(y));
  return static_cast<float>(y);
}

[[gnu::always_inline]] inline bool expm1_fast(float x, float& result) noexcept {
  const std::uint32_t b = bits_of(x);
  // 2^-26 <= |x| < 88 as one test, so that the sign costs no branch: the bits doubled drop
  // the sign, in one instruction that leaves b for the tests below.
  if (__builtin_expect((b << 1) - 0x65000000u < 0x85600000u - 0x65000000u, 1)) {
    // In round-to-nearest the table path serves -88 < x <= -25 as well, where it answers -1
    // as the reference does: its y lies within 2^-35 of -1 (e^x < 2^-36, and a rounding or
    // two of the sum), far from the midpoints -1 + 2^-25 and -1 - 2^-24. So the sign needs
    // no test there.
    const std::uint64_t probe = rounding_probe();
    if (__builtin_expect(probe == nearest_probe, 1)) {  // the usual case
      return expm1_margin.narrow_inside_range(expm1_fast_value(x), result);
    }
    if (__builtin_expect(x > -25.0f, 1)) {
      return expm1_margin.narrow_inside_range(expm1_fast_value_directed(x), result,
                                              directed_mode(probe));
    }
    result = expm1_near_minus_one();  // -88 < x <= -25
    return true;
  }
  // 2^-52 <= |x| < 2^-26. In round-to-nearest the answer is x without the test: the
  // reference's double lies within (2^-27 + E_r) |x| of x, and the nearest midpoint at least
  // 2^-25 |x| away (just below a power of two in magnitude), so the test would pass on every
  // such x. The probe's addition raises inexact as the reference's arithmetic does.
  if ((b & 0x7fffffffu) - 0x25800000u < 0x32800000u - 0x25800000u) {
    const std::uint64_t probe = rounding_probe();
    if (__builtin_expect(probe == nearest_probe, 1)) {
      result = x;
      return true;
    }
    return expm1_tiny_margin.narrow_inside_range(expm1_tiny_value(x), result,
                                                 directed_mode(probe));
  }
  // -704 <= x <= -88.
  if (b - 0xc2b00000u <= 0xc4300000u - 0xc2b00000u) {
    result = expm1_near_minus_one();
    return true;
  }
  // -FLT_MAX <= x <= -709: the reference's own -1.
  if (b - 0xc4314000u <= 0xff7fffffu - 0xc4314000u) {
    result = -1.0f;
    return true;
  }
  return expm1_fast_edges(x, result);
}

}  // namespace quorin::math::detail
