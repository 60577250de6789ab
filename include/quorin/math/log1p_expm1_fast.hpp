// Fast path of expm1f: e^x - 1 through the exp kernel's table of 2^(j/128) and a short
// polynomial of its own, answered only where the rounding test proves the float equal to the
// reference algorithm's, in every rounding direction.
//
// What it answers, by range of the normal float x (all in every rounding direction):
//   |x| < 2^-52        x itself, as the reference returns it (no rounding, no flag).
//   2^-52 <= |x| < 2^-26
//                      x + x^2 in float arithmetic: e^x - 1, the reference's double and that
//                      sum all lie strictly between x and the float next to it toward zero
//                      or above, so they round alike in every mode (expm1_tiny below).
//   -25 < x < 88 otherwise
//                      2^(k/128) 2^(r/128) - 1 with the 1 taken off before the small terms are
//                      added, under the rounding test of the mode; the integer k nearest
//                      x 128/ln2 is found by a shift, after an offset of a half toward the
//                      side the mode rounds away from, so that it is the nearest in every mode.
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
// The FMA code path has its own table path (expm1_fast_value_fma), which reads no mode: its
// reduction rounds with a fixed direction, and its one rounding test keeps clear of the
// boundaries of every mode at once. The other ranges are the same code on both paths.
#pragma once

#include <immintrin.h>

#include <cmath>
#include <cstdint>

#include "quorin/math/code_path.hpp"
#include "quorin/math/exact_operations.hpp"
#include "quorin/math/exp_log_kernels.hpp"
#include "quorin/math/fast_path.hpp"
#include "quorin/math/fast_path_bounds.hpp"

namespace quorin::math::detail {

// 2^(j/128) for j = 0 .. 127, the exp kernel's heads, as bit patterns less j << 45: adding
// k << 45 for k = 128 e + j (two's complement, so negative k too) then cancels j and puts e
// in the exponent field, so that 2^e t_hi takes one integer addition. One word of padding
// after the last, for the FMA path's 16-byte operand (only its low lane is used).
struct expm1_scale_table {
  std::uint64_t bits[129];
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
// it is r q itself, p = r q.
// Reducing in units of ln2/128 takes no split constant: the roundings of t and of 128/ln2
// move the argument by at most 2^-53 |x| + 2^-52 |x| (a whole unit for t in a directed mode),
// which is at most 1.5 x 2^-52 (1 + |x|) of e^x - 1, below 2^-44.8 up to 88. The table's low
// part is left out: at most half an ulp of t_hi, 2^-53 e^x, which next to the smallest result
// of k != 0 (|x| >= ln2/256, e^x / |e^x - 1| < 370) is 2^-44.47 of it; there the polynomial's
// 2^-44.01 weighs at most 1.003 times, and the roundings add about 6 units of 2^-53 (2^-52 in
// a directed mode): relative error below 2^-43.1 in every mode, largest next to
// |x| = ln2/256. For -25 < x <= -1, 2^e t_hi - 1 is rounded, by at most a unit of 2^-53 of a
// result above 1/2 in magnitude.
// 2^e t_hi for k = 128 e + j from shifted, a double whose bits are k modulo 2^19 in their
// low bits (the shift's sum): only k & 127 and k << 45 are used. The shift and the addition
// are made in the vector register that holds shifted, so that only the table's index takes
// the trip to an integer register, and the scale none back.
inline double expm1_scale(double shifted) noexcept {
  const __m128i k = _mm_slli_epi64(_mm_castpd_si128(_mm_set_sd(shifted)), 45);
  const __m128i t = _mm_loadl_epi64(
      reinterpret_cast<const __m128i*>(&expm1_scales.bits[bits_of(shifted) & 127]));
  return _mm_cvtsd_f64(_mm_castsi128_pd(_mm_add_epi64(k, t)));
}

inline double expm1_from_reduction(double t, double shifted, double k_value) noexcept {
  const double r = t - k_value;
  const double scale = expm1_scale(shifted);
  const double* c = expm1_remainder_coefficients;
  // In Estrin's order, and scale r formed beside the polynomial: the chain from r to the
  // result is three steps shorter than Horner's with scale times p.
  const double r2 = r * r;
  const double q = (c[0] + c[1] * r) + r2 * (c[2] + c[3] * r);
  return (scale - 1) + (scale * r) * q;
}

// In round-to-nearest: the shift by 1.5 * 2^52 rounds t to the nearest integer (ties to
// even) in its low bits, exactly; the shortest chain.
inline double expm1_fast_value(double x) noexcept {
  const double t = x * exp_constants::inverse_step;
  const double shifted = t + exp_shift;  // its bits: k + 2^51 + 0x433 << 52
  return expm1_from_reduction(t, shifted, shifted - exp_shift);
}

// In a directed mode the shift alone would round t down or up (t + 1.5 * 2^52 is positive,
// so toward zero rounds down): |r| would reach 1, and t - k would be inexact for |t| < 1/2
// and k = +-1. So t is first offset by half, +1/2 where the mode rounds down and -1/2 where
// it rounds up: u = t + half rounded in the mode lies between t + half and the integer next
// to it on the side the mode rounds to, so the shift's rounding of u is that of t + half,
// floor(t + 1/2) or ceil(t - 1/2), an integer nearest t. (Toward zero, t + 1/2 < 0 is exact:
// for t < -1/4 both terms are multiples of t's last place and the sum is smaller than t.)
// So |r| <= 1/2 and r = t - k is exact as in round-to-nearest (k = 0 for |t| < 1/2, and
// k within a factor 2 of t otherwise), and the polynomial's bound on |r| <= 1/2 holds.
// half is +-1/2: directed_half gives it from the probe's sum.
inline double expm1_fast_value_directed(double x, double half) noexcept {
  const double t = x * exp_constants::inverse_step;
  const double shifted = (t + half) + exp_shift;
  return expm1_from_reduction(t, shifted, shifted - exp_shift);
}

// The offset of the reduction in a directed mode from the probe's sum: the first lane's last
// bit is set only in upward (round-to-nearest already excluded), where it is -1/2. Shifted
// into the sign of 1/2 in the vector register (two instructions), so that the offset does
// not wait for a trip through an integer register and back.
inline double directed_half(probe_lanes sum) noexcept {
  using words = std::uint64_t __attribute__((vector_size(16)));
  using doubles = double __attribute__((vector_size(16)));
  const words half = (reinterpret_cast<words>(sum) << 63) | 0x3fe0000000000000ull;
  return reinterpret_cast<doubles>(half)[0];
}
inline double directed_half(rounding mode) noexcept { return mode == rounding::upward ? -0.5 : 0.5; }

// e^x - 1 for 2^-52 <= |x| < 2^-26: x + x*x in float. The square is a normal float, positive
// and below 2^-25.99 |x|, less than a quarter of x's spacing, so the sum lies strictly
// between x and the float next to it in the direction of e^x - 1 (above x, toward zero for
// a negative x): the float that mode gives, x itself in round-to-nearest. e^x - 1 is
// x + x^2/2 (1 + x/3 + ...), inside the same interval. The reference's double is the
// rational approximation's x + (P(x) x)/Q(x) - (Y - 1) x, the product Y x exact: its
// approximation error (2^-56.2) and the few roundings of the small term (of size 0.028 |x|,
// about 2^-54.5 |x| together in any mode) are below x^2/2 >= 2^-53 |x|, so the sum before
// its last rounding lies strictly inside that interval as well, and its rounding to double
// then to float in a directed mode is its rounding to float. No platform function is
// called there, so checking every such float in each mode proves it for every C library.
inline float expm1_tiny(float x) noexcept { return x + x * x; }

// The value of whichever the fast path takes at x in rounding direction mode: the registry's.
inline double expm1_fast_value_at(float x, rounding mode) noexcept {
  const double z = x;
  return mode == rounding::nearest ? expm1_fast_value(z)
                                   : expm1_fast_value_directed(z, directed_half(mode));
}

inline constexpr rounding_margin expm1_margin(margin_bound(fast_path_ranges::expm1),
                                              directed_margin_bound(fast_path_ranges::expm1));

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

// -25 < x < 88, |x| >= 2^-26: the table path under the rounding test of the current mode.
[[gnu::always_inline]] inline bool expm1_table_path(float x, float& result) noexcept {
  const probe_lanes sum = rounding_probe_lanes();
  const std::uint64_t probe = probe_word(sum);
  if (__builtin_expect(probe == nearest_probe, 1)) {  // the usual case
    return expm1_margin.narrow_inside_range(expm1_fast_value(x), result);
  }
  return expm1_margin.narrow_inside_range(expm1_fast_value_directed(x, directed_half(sum)),
                                          result, directed_mode(probe));
}

// The arguments outside the table path's ranges and the tiny range, which is tested first
// (b: x's bits), shared by both code paths.
[[gnu::always_inline]] inline bool expm1_fast_outside_table(float x, std::uint32_t b,
                                                           float& result) noexcept {
  // -704 <= x <= -25.
  if (b - 0xc1c80000u <= 0xc4300000u - 0xc1c80000u) {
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

// 2^-52 <= |x| < 2^-26, by x's bits b.
[[gnu::always_inline]] inline bool expm1_in_tiny_range(std::uint32_t b) noexcept {
  return (b << 1) - 0x4b000000u < 0x65000000u - 0x4b000000u;
}

// The table path's ranges, by x's bits b: 2^-26 <= |x| < 25 as one test, so that the sign
// costs no branch (the bits doubled drop the sign, in one instruction that leaves b for the
// tests after it), then 25 <= x < 88.
[[gnu::always_inline]] inline bool expm1_in_table_range(std::uint32_t b) noexcept {
  if (__builtin_expect((b << 1) - 0x65000000u < 0x83900000u - 0x65000000u, 1)) return true;
  return b - 0x41c80000u < 0x42b00000u - 0x41c80000u;
}

[[gnu::always_inline]] inline bool expm1_fast(float x, float& result) noexcept {
  const std::uint32_t b = bits_of(x);
  if (expm1_in_tiny_range(b)) {
    result = expm1_tiny(x);
    return true;
  }
  if (__builtin_expect(expm1_in_table_range(b), 1)) return expm1_table_path(x, result);
  return expm1_fast_outside_table(x, b, result);
}

// expm1_scale on the FMA code path: the shift written out, since for the intrinsic GCC first
// copies shifted to clear the upper lane that nothing reads, and the table's word added as a
// 16-byte operand of the addition (unaligned is allowed there), which the padding word keeps
// inside the table.
QUORIN_MATH_FMA_TARGET inline double expm1_scale_fma(double shifted) noexcept {
  __m128i k;
  asm("vpsllq $45, %1, %0" : "=x"(k) : "x"(shifted));
  const __m128i t = _mm_loadu_si128(
      reinterpret_cast<const __m128i*>(&expm1_scales.bits[bits_of(shifted) & 127]));
  return _mm_cvtsd_f64(_mm_castsi128_pd(_mm_add_epi64(k, t)));
}

// The FMA code path's table path, which never reads the rounding direction: k is t rounded
// to the nearest integer (ties to even) by the rounding instruction with its own, fixed
// direction (SSE4.1, which every FMA processor has), so r = t - k is exact and within 1/2 in
// every mode, as above; k + 1.5 * 2^52 is exact, whatever the mode, and gives k's bits. The
// polynomial in Estrin's order with fused steps, and the last step fused with scale - 1.
// Its rounding test keeps clear of the floats and the midpoints at once (the wider of the
// two margins), so one test serves every mode.
QUORIN_MATH_FMA_TARGET inline double expm1_fast_value_fma(double x) noexcept {
  const double t = x * exp_constants::inverse_step;
  const double k = __builtin_roundeven(t);
  const double r = t - k;
  const double scale = expm1_scale_fma(k + exp_shift);
  const double* c = expm1_remainder_coefficients;
  const double q = __builtin_fma(r * r, __builtin_fma(c[3], r, c[2]), __builtin_fma(c[1], r, c[0]));
  return __builtin_fma(scale * r, q, scale - 1);
}

inline constexpr rounding_margin expm1_fma_margin(
    fma_margin_bound(fast_path_ranges::expm1), fma_directed_margin_bound(fast_path_ranges::expm1));

QUORIN_MATH_FMA_TARGET [[gnu::always_inline]] inline bool expm1_table_path_fma(
    float x, float& result) noexcept {
  return expm1_fma_margin.narrow_inside_range_in_any_mode(expm1_fast_value_fma(x), result);
}

// expm1_fast on the FMA code path: the same filters and answers, the table path its own.
// (The entry point answers the other ranges before it reads the code path: they take no
// operation that a fused one would shorten.)
QUORIN_MATH_FMA_TARGET [[gnu::always_inline]] inline bool expm1_fast_fma(float x,
                                                                          float& result) noexcept {
  const std::uint32_t b = bits_of(x);
  if (expm1_in_tiny_range(b)) {
    result = expm1_tiny(x);
    return true;
  }
  if (__builtin_expect(expm1_in_table_range(b), 1)) return expm1_table_path_fma(x, result);
  return expm1_fast_outside_table(x, b, result);
}

}  // namespace quorin::math::detail
