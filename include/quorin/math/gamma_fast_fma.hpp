// tgammaf's fast path on the FMA code path: the same intervals, rounding test, filters and
// guard as the generic one (gamma_fast.hpp), the kernels with fused steps, and an evaluation
// laid out for the dependency chain rather than for the fewest operations. For code compiled
// with QUORIN_MATH_FMA_TARGET only.
//
// One text for every argument and every rounding mode:
//   u = x from 7/8 up and 1 + |x| below it, one interval's D(t) with t = u - c, and
//   Gamma(x) = f e^(+-D) / q with
//     x >= 7/8      f = Gamma(c),              e^D,    q = 1 (no division)
//     0 < x < 7/8   f = Gamma(c),              e^D,    q = x
//     x < 0         f = (-1)^n / Gamma(c),     e^-D,   q = sin(pi d) / pi, x = n + d
//   (reflection with 1/Gamma(1 - x) = e^-D / Gamma(c)), so that the sine and the reciprocal
//   of q run beside the exponential and the chain ends in one product.
// The nearest integer comes from roundsd with its own rounding to nearest, exact and the same
// in every mode; the exponential's reduction (tgamma_exp_parts_fma) keeps its remainder on
// the polynomial's domain in every mode. The division by Gamma(c) is a table of reciprocals
// rounded once, and 1/q one more rounding: the FMA rows measure them with the rest.
#pragma once

#include <immintrin.h>

#include <cstdint>
#include <iterator>

#include "quorin/math/code_path.hpp"
#include "quorin/math/exp_kernels_fma.hpp"
#include "quorin/math/gamma_fast.hpp"

namespace quorin::math::detail {

// 1 / Gamma(c) of each interval, rounded to nearest.
struct gamma_reciprocal_table {
  double r[std::size(gamma_intervals)];
};
inline constexpr gamma_reciprocal_table gamma_reciprocals = [] {
  gamma_reciprocal_table t{};
  for (std::size_t i = 0; i < std::size(gamma_intervals); ++i) {
    t.r[i] = 1 / gamma_intervals[i].gamma_c;
  }
  return t;
}();

// e^D = scale (1 + p) for D = q s, as exp_parts_fma computes it but with the product folded
// into the reduction's first step (its shift rounds q (s 128/ln2) rather than D 128/ln2; k
// may differ by one where those two straddle a rounding boundary, and r stays within the
// polynomial's domain in every mode), and with ln2/128 as one double: k <= 1400 here
// (|D| < 7.5), so k times its error, below 2^-61, adds below 2^-50.5 to r, where the one-step
// reduction saves a fused step of the chain. r = D - k ln2/128 rounds once.
[[gnu::always_inline]] QUORIN_MATH_FMA_TARGET inline exp_parts tgamma_exp_parts_fma(
    double q, double s) noexcept {
  using namespace exp_constants;
  constexpr double step = 0x1.62e42fefa39efp-8;  // ln2/128 rounded
  const double* c = exp_fma_tables::remainder;
  const double shifted = __builtin_fma(q, s * inverse_step, exp_shift);
  const double k = shifted - exp_shift;  // exact
  const double r = __builtin_fma(k, -step, q * s);
  const std::uint64_t n = bits_of(shifted);
  const double scale = double_from_bits(exp_fma_tables::scales.bits[n & 127] + (n << 45));
  const double r2 = r * r;
  const double p = __builtin_fma(r2, __builtin_fma(r2, c[2], __builtin_fma(r, c[1], c[0])), r);
  return {scale, p};
}

// Gamma(x) in double for the x the fast path answers (|x| >= 2^-26, x not a negative integer),
// in the current rounding mode.
[[gnu::always_inline]] QUORIN_MATH_FMA_TARGET inline double tgamma_fast_value_fma_at(
    float x) noexcept {
  using A = fused_arithmetic;
  const double z = x;
  const __m128d zv = _mm_set_sd(z);
  const __m128d sign_mask = _mm_set_sd(-0.0);
  const __m128d z_sign = _mm_and_pd(zv, sign_mask);
  const double magnitude = _mm_cvtsd_f64(_mm_andnot_pd(sign_mask, zv));
  const bool large = z >= 0.875;
  const bool negative = z < 0;

  // 1 + |x| is exact: x has at most 24 significant bits from 2^-26 up.
  const double u = large ? z : 1 + magnitude;
  const std::uint64_t ub = bits_of(u + 0.125);
  const unsigned index = static_cast<unsigned>((ub >> 49) - (std::uint64_t{1023} << 3));
  const gamma_interval& r = gamma_intervals[index];
  const double t = u - r.c;
  // D(t) with t's sign flipped below zero: the exponent of the reciprocal.
  const double signed_t = _mm_cvtsd_f64(_mm_xor_pd(_mm_set_sd(t), z_sign));
  const exp_parts e = tgamma_exp_parts_fma(gamma_interval_quotient<A>(r, t), signed_t);

  // The reflection's pieces; computed on every call, used below zero.
  const double n =
      _mm_cvtsd_f64(_mm_round_sd(zv, zv, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC));
  const double d = z - n;  // exact
  const double sine = sin_pi_over_pi<A>(d);
  const std::uint64_t odd = static_cast<std::uint64_t>(static_cast<std::int64_t>(n)) & 1;

  const std::uint64_t factor_bits =
      negative ? bits_of(gamma_reciprocals.r[index]) ^ (odd << 63) : bits_of(r.gamma_c);
  const double scaled = double_from_bits(factor_bits) * e.scale;
  const double numerator = A::mul_add(scaled, e.p, scaled);
  // Below 7/8 the reciprocal of the divisor, which is ready long before the numerator: the
  // division runs beside the exponential, and the chain ends in a product.
  if (large) return numerator;
  return numerator * (1 / (negative ? sine : z));
}

// The same for the tools that measure it.
QUORIN_MATH_FMA_TARGET inline double tgamma_fast_value_fma(float x) noexcept {
  return tgamma_fast_value_fma_at(x);
}

// The FMA code path's margins: its own E_f, the same E_r.
inline constexpr rounding_margin tgamma_margin_fma(
    fma_margin_bound(fast_path_ranges::tgamma),
    fma_directed_margin_bound(fast_path_ranges::tgamma));
inline constexpr double tgamma_nearest_bound_fma = fma_margin_bound(fast_path_ranges::tgamma);
inline constexpr double tgamma_directed_bound_fma =
    fma_directed_margin_bound(fast_path_ranges::tgamma);

// tgamma_fast on the FMA code path: the same filters, guard and answers, the value above.
// Inlined into the entry point's FMA variant (the tests call it through a pointer).
[[gnu::always_inline, gnu::flatten]] QUORIN_MATH_FMA_TARGET inline bool tgamma_fast_fma(
    float x, float& result) noexcept {
  const std::uint32_t b = bits_of(x);
  const std::uint32_t a = b & 0x7fffffff;
  if (b < 0x80000000) {
    if (a < 0x32800000) return false;  // from 2^-26
    if (a >= tgamma_overflow_from) {
      if (!tgamma_overflow_answered(b)) return false;  // NaN, (170, 172)
      result = tgamma_overflow_value_fma(b);
      return true;
    }
  } else {
    if (a < 0x32800000 || a >= 0x42200000) return false;       // (-40, -2^-26]
    if (a >= 0x3f800000 && float_is_integer(a)) return false;  // poles
  }
  sse_flags_guard guard(x);
  // From 24 on (x - 1)! is inexact as a double: the x87 unit rounds it.
  if ((b & 0x1ffff) == 0 && b >= 0x41c00000 && b < 0x80000000 && float_is_integer(a) &&
      !x87_rounds_like(guard.mode())) {
    return false;
  }
  float narrowed = 0;
  const double y = tgamma_fast_value_fma_at(x);
  const bool nearest = guard.rounds_to_nearest();
  const bool answered = nearest ? tgamma_margin_fma.narrow(y, narrowed)
                                : tgamma_margin_fma.narrow_directed(y, narrowed);
  if (!answered && b >= 0x80000000) {
    const double bound = nearest ? tgamma_nearest_bound_fma : tgamma_directed_bound_fma;
    if (tgamma_narrow_tiny(y, bound, guard.mode(), narrowed)) {
      guard.restore_always(narrowed);
      result = narrowed;
      return true;
    }
  }
  guard.restore(narrowed);
  if (answered) result = narrowed;
  return answered;
}

}  // namespace quorin::math::detail
