// The fast paths of erff and erfcf on the FMA code path: the same ranges and the same exact
// answers outside them as erf_fast.hpp's, with evaluations built for fused operations and
// E_f rows of their own (fast_path_bounds.hpp, the fma field).
//
// - erf: one table of 32 polynomials of degree 7 in t = |x| - c, two halves in Horner's
//   form joined at t^4 in seven fused steps, and the same 32 mirrored for x < 0. The interval [0, 1/8) is a row like the
//   others (centre 0, no constant term: the relative error stays bounded down to 2^-20), so
//   no branch picks the interval, and the sign picks the half of the table.
// - erfc from 1/2 up: the interval's polynomial of degree 8 in eight fused steps, times
//   e^(-x^2) from exp_kernels_fma.hpp with the product folded into its last fused step.
//
// The rounding test keeps clear of the floats and the midpoints at once, with the wider of
// the two margins, so neither path reads the rounding direction: one test serves every mode
// (about twice the share falls through: 2^-16.6 of the inputs).
//
// A negative argument's erf is the negative of its magnitude's computed in the mirrored
// direction (downward and upward exchanged; the same in round-to-nearest and toward zero),
// so the positive floats of a mirrored range, measured in all four modes, stand for the
// negative ones. Nothing subnormal arises, so flush-to-zero and denormals-are-zero change
// nothing.
#pragma once

#include <cerrno>
#include <cstdint>

#include "quorin/math/code_path.hpp"
#include "quorin/math/erf_fast.hpp"
#include "quorin/math/exp_kernels_fma.hpp"
#include "quorin/math/fast_path.hpp"
#include "quorin/math/fast_path_bounds.hpp"

namespace quorin::math::detail {
namespace erf_fma_tables {

// erf(x) = c1 x + ... + c7 x^7 on [2^-20, 1/8), relative error below 2^-42.75
// (tools/approximations/erf_fused.sollya); coefficients of x^0 .. x^7.
inline constexpr double first_piece[8] = {
    0.0, 0x1.20dd750429e16p0, -0x1.f5d55611f84b4p-34, -0x1.812745bf5cafap-2,
    -0x1.57829b8d44eap-21, 0x1.ce3d6700a560fp-4, -0x1.280197d784c0dp-13, -0x1.ae20247e96074p-6,
};

// The coefficients by column, the interval's index the row's: every load takes one scaled
// index from a single base, with no row address to build. Rows 32 + k for 0 <= k < 32 serve
// [k/8, (k + 1)/8): row 32 the first piece (centre 0), rows 33 .. 63 erf_fast_tables::pieces.
// Rows 31 - k serve the negatives, (-(k + 1)/8, -k/8], with the same polynomials mirrored,
// p(t) -> -p(-t): the centre negated and the even coefficients too. So the sign picks the
// row through the index, and no operation takes the magnitude or puts the sign back.
// Column 8 holds the centres.
inline constexpr int negative_rows = 32;
struct piece_columns {
  double at[9][2 * negative_rows];
};
inline constexpr piece_columns pieces = [] {
  piece_columns t{};
  for (int i = 0; i < 32; ++i) {
    const int up = negative_rows + i, down = negative_rows - 1 - i;
    for (int k = 0; k < 8; ++k) {
      const double c = i == 0 ? first_piece[k] : erf_fast_tables::pieces[i - 1][k];
      t.at[k][up] = c;
      t.at[k][down] = k % 2 == 0 ? -c : c;
    }
    t.at[8][up] = i == 0 ? 0 : i * 0.125 + 0.0625;
    t.at[8][down] = -t.at[8][up];
  }
  return t;
}();

// The same for erf_fast_tables::complement_pieces, column 9 the centres 5/8 + i/4.
struct complement_columns {
  double at[10][35];
};
inline constexpr complement_columns complement_pieces = [] {
  complement_columns t{};
  for (int i = 0; i < 35; ++i) {
    for (int k = 0; k < 9; ++k) t.at[k][i] = erf_fast_tables::complement_pieces[i][k];
    t.at[9][i] = 0.625 + i * 0.25;
  }
  return t;
}();

}  // namespace erf_fma_tables

// erf(x) for 2^-20 <= |x| < 4: relative error below 2^-42.75 from the
// approximations (2^-43.67 from 1/8 up) and a few units of 2^-53 from the evaluation.
// The row is 32 + floor(8 |x|) for x > 0 and 31 - floor(8 |x|) for x < 0, that is 32 plus
// floor(8 |x|) with its bits inverted by the sign: floor(8 |x|) from the bits alone, the
// significand shifted by the exponent, so the index is ready a few integer steps after the
// bits (which the range test reads anyway), where trunc(fma(x, 8, 32)) waited for a
// conversion to double, a fused step and a conversion back: about 5 cycles fewer on the
// chain in the latency benchmark. Each negative float, the multiples -k/8 included, takes
// its magnitude's polynomial mirrored.
// Two halves in Horner's form beside t^4, joined by one fused step: as short a chain as
// Estrin's (three fused steps from t, or t^2 and t^4), with one load and one product fewer.
// For x < 0 every step is the negative of the step for |x| rounded in the mirrored
// direction (downward and upward exchanged): the exact negative in round-to-nearest and
// toward zero, and within the same bound in the others.
[[gnu::always_inline]] QUORIN_MATH_FMA_TARGET inline double erf_fast_value_fma(float x) noexcept {
  const double z = x;
  const std::uint32_t b = bits_of(x);
  const std::int64_t k = erf_row_of(b);  // floor(8 |x|), erf_fast.hpp's
  const std::int64_t sign = static_cast<std::int32_t>(b) >> 31;  // 0 or -1
  const std::int64_t i = erf_fma_tables::negative_rows + (k ^ sign);
  const auto& c = erf_fma_tables::pieces.at;
  const double t = z - c[8][i];  // exact
  const double low =
      __builtin_fma(__builtin_fma(__builtin_fma(c[3][i], t, c[2][i]), t, c[1][i]), t, c[0][i]);
  const double high =
      __builtin_fma(__builtin_fma(__builtin_fma(c[7][i], t, c[6][i]), t, c[5][i]), t, c[4][i]);
  const double t2 = t * t;
  return __builtin_fma(t2 * t2, high, low);
}

// erfc(z) for 1/2 <= z < 37/4, z = x: the interval's polynomial h (relative error below
// 2^-43.53, erf_fast.hpp's), then h e^(-z^2) = fma(h s, p, h s) with e^(-z^2) = s (1 + p).
// The row, floor(4 z) - 2, from the bits alone (erf_fast.hpp's erfc_row_of).
[[gnu::always_inline]] QUORIN_MATH_FMA_TARGET inline double erfc_fast_value_fma(float x) noexcept {
  const double z = x;
  const std::int64_t i = erfc_row_of(bits_of(x));
  const auto& c = erf_fma_tables::complement_pieces.at;
  const double t = z - c[9][i];  // exact
  const double t2 = t * t;
  const double t4 = t2 * t2;
  const double low =
      __builtin_fma(t2, __builtin_fma(t, c[3][i], c[2][i]), __builtin_fma(t, c[1][i], c[0][i]));
  const double upper = __builtin_fma(t2, c[8][i], __builtin_fma(t, c[7][i], c[6][i]));
  const double high = __builtin_fma(t2, upper, __builtin_fma(t, c[5][i], c[4][i]));
  const double h = __builtin_fma(t4, high, low);
  const exp_parts e = exp_parts_fma(-(z * z));  // z^2 exact
  const double scaled = h * e.scale;
  return __builtin_fma(scaled, e.p, scaled);
}

// erf_fast's answers outside [2^-20, 4) in magnitude: none below 2^-20 or for infinities
// and NaNs; +-1 from 5.8 up; the float of +-(1 - 2^-30) in the current mode on [4, 5.8),
// erf_fast.hpp's answers.
// d is the entry's test value, (b << 1) - (2^-20's bits << 1): every range a test on d, no
// instruction to take the magnitude again (a third of random arguments on [-6, 6] come here).
inline bool erf_fast_outside(std::uint32_t b, std::uint32_t d, float& result) noexcept {
  constexpr std::uint32_t d_of_4 = 0x81000000u - 0x6b000000u;
  // Below 2^-20, d wraps around above the infinities' 0xff000000 - 0x6b000000.
  if (d - d_of_4 >= 0xff000000u - 0x81000000u) return false;
  const float one = float_from_bits((b & 0x80000000u) | 0x3f800000u);
  if (d >= 0x81733334u - 0x6b000000u) {  // 5.8 up
    result = one;
    return true;
  }
  // +-1 - +-2^-30 (the product exact), rounded in the current mode as +-(1 - 2^-30) is.
  result = one - one * 0x1p-30f;
  return true;
}

[[gnu::always_inline]] QUORIN_MATH_FMA_TARGET inline bool erf_fast_fma(float x,
                                                                 float& result) noexcept {
  static constexpr rounding_margin margin(fma_margin_bound(fast_path_ranges::erf),
                                          fma_directed_margin_bound(fast_path_ranges::erf));
  const std::uint32_t b = bits_of(x);
  // Below 2^-20 (zeros, subnormals and the tiny branch included), infinities and NaNs.
  // One test for the rounded range, 2^-20 <= |x| < 4, on the bits doubled, which drops the
  // sign in the same instruction as the offset; the rest on a path of its own.
  std::uint32_t d = (b << 1) - 0x6b000000u;
  asm("" : "+r"(d));  // one value for every test below, not rebuilt from b << 1
  if (__builtin_expect(d >= 0x81000000u - 0x6b000000u, 0)) return erf_fast_outside(b, d, result);
  const double y = erf_fast_value_fma(x);
  // erf(2^-20) > 2^-20: far inside the float range.
  return margin.narrow_inside_range_in_any_mode_widened(y, result);
}

[[gnu::always_inline]] QUORIN_MATH_FMA_TARGET inline bool erfc_fast_fma(float x,
                                                                 float& result) noexcept {
  static constexpr rounding_margin margin(fma_margin_bound(fast_path_ranges::erfc),
                                          fma_directed_margin_bound(fast_path_ranges::erfc));
  const std::uint32_t b = bits_of(x);
  double c;
  if (b - 0x3f000000u < 0x4111999au - 0x3f000000u) {  // 1/2 <= x < 9.1
    c = erfc_fast_value_fma(x);
  } else {
    // Left: 2^-20 <= x < 1/2 and -4 < x <= -2^-20, 1 - erf(x).
    if ((b << 1) - 0x6b000000u >= 0x81000000u - 0x6b000000u) {
      return erfc_fast_outside(b, result);
    }
    c = 1 - erf_fast_value_fma(x);
  }
  // erfc(9.1) > 5 FLT_MIN and erfc <= 2: far inside the float range.
  return margin.narrow_inside_range_in_any_mode_widened(c, result);
}

}  // namespace quorin::math::detail
