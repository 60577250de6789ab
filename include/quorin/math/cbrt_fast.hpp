// Fast path of cbrtf: a polynomial estimate on the mantissa and one Halley step in double,
// answered only where the rounding test proves the float equal to the reference algorithm's.
//
// It answers every normal finite argument, in every rounding mode. It leaves to the reference:
// zeros (both give +0), subnormal arguments (under denormals-are-zero the reference sees them
// as zero), infinities and NaNs (EDOM), and inputs whose double value lies within the margin
// of a float boundary: a midpoint in round-to-nearest, a float itself in the directed modes,
// so that exact roots (cbrt(8) = 2) always fall through there. Every value it meets is a normal double, so it holds under
// flush-to-zero and denormals-are-zero as well. The root of a float lies between 2^-50 and
// 2^43, far from the float range's edges, as the reference's plain conversion assumes.
#pragma once

#include <cstdint>

#include "quorin/math/code_path.hpp"
#include "quorin/math/exact_operations.hpp"
#include "quorin/math/fast_path.hpp"
#include "quorin/math/fast_path_bounds.hpp"

namespace quorin::math::detail {

// +-2^(k/3) for k = -126 .. 127 at a normal float's sign and exponent field, (b >> 23) =
// 256 s + k + 127: (-1)^s 2^q times the nearest double to 2^(r/3), k = 3q + r with r = 0, 1,
// 2, so that the table repeats itself exactly every three binades. The sign rides on the
// scale, since every step after it is odd.
struct cube_root_scales {
  double value[512];
  constexpr cube_root_scales() : value() {
    constexpr double third_powers[] = {1.0, 0x1.428a2f98d728bp0, 0x1.965fea53d6e3dp0};
    for (int k = -126; k <= 127; ++k) {
      const int q = (k + 381) / 3 - 127;  // floor(k / 3): the dividend stays positive
      double scale = third_powers[k - 3 * q];
      for (int i = 0; i < q; ++i) scale *= 2;
      for (int i = 0; i > q; --i) scale /= 2;
      value[k + 127] = scale;
      value[256 + k + 127] = -scale;
    }
  }
};
inline constexpr cube_root_scales cube_root_scale{};

// The estimate's coefficients, shared by the generic and the FMA evaluation.
inline constexpr double cube_root_estimate[] = {
    0x1.e4b0cc1c8cf9fp-2, 0x1.ad234ff2a6ce5p-1, -0x1.e07d7e9988cep-2,
    0x1.9f49ab65dd1aap-3, -0x1.9cc43ba789a3ep-5, 0x1.5e85bd5cf202cp-8,
};

// cbrt(x) for a normal float x = +-m 2^k, 1 <= m < 2: the estimate g of m^(1/3), of relative
// error below 2^-19.6 (degree 5 on [1, 2], tools/approximations/cbrt.sollya), times
// +-2^(k/3), then g + g (x - g^3) / (2 g^3 + x), which cubes the estimate's error; what is
// left is the rounding of g^3 (a third of it passes through) and of the final sum. Relative
// error below 2^-51.5. The floats of [1, 8) stand for every normal float: scaling x by 2^(3j)
// scales every intermediate value by 2^j exactly (so do frexp, the exact scaling and the
// iterations of cbrt_imp). A negative x negates every one of them exactly in round-to-nearest
// and toward zero; downward and upward trade places, so the fast path's directed bound is the
// largest of the three modes' (the reference takes |x| and negates at the end: its errors for
// -x are its own for x in the same mode).
inline double cbrt_fast_value(float x) noexcept {
  const double* c = cube_root_estimate;
  const std::uint32_t b = bits_of(x);
  const double z = x;
  const double m = float_from_bits((b & 0x7fffffu) | 0x3f800000u);  // exact
  const double m2 = m * m;
  const double estimate =
      ((c[0] + m * c[1]) + m2 * (c[2] + m * c[3])) + (m2 * m2) * (c[4] + m * c[5]);
  const double g = estimate * cube_root_scale.value[b >> 23];
  const double g3 = (g * g) * g;
  return g + g * (z - g3) / ((g3 + g3) + z);
}

// The same estimate and Halley step with fused operations, for the FMA code path: the
// estimate in Estrin's form, the residual z - g^3 and the denominator 2 g^3 + z each one
// fused step from g^2 (so g^3 is never rounded on its own), and the correction added to g in
// a fused step. What is left is the rounding of g^2 (a third of it passes through), the
// final rounding, and the estimate's cubed error; its E_f rows are its own.
QUORIN_MATH_FMA_TARGET inline double cbrt_fast_value_fma(float x) noexcept {
  const double* c = cube_root_estimate;
  const std::uint32_t b = bits_of(x);
  const double z = x;
  const double m = float_from_bits((b & 0x7fffffu) | 0x3f800000u);  // exact
  const double m2 = m * m;
  const double low = __builtin_fma(m2, __builtin_fma(m, c[3], c[2]), __builtin_fma(m, c[1], c[0]));
  const double estimate = __builtin_fma(m2 * m2, __builtin_fma(m, c[5], c[4]), low);
  const double g = estimate * cube_root_scale.value[b >> 23];
  const double g2 = g * g;
  const double residual = __builtin_fma(-g2, g, z);
  const double denominator = __builtin_fma(g2 + g2, g, z);
  return __builtin_fma(g, residual / denominator, g);
}

inline bool cbrt_fast(float x, float& result) noexcept {
  static constexpr rounding_margin margin(margin_bound(fast_path_ranges::cbrt),
                                          directed_margin_bound(fast_path_ranges::cbrt));
  const std::uint32_t a = bits_of(x) & 0x7fffffffu;
  if (a - 0x00800000u >= 0x7f800000u - 0x00800000u) return false;
  // Between 2^-50 and 2^43 in magnitude: far inside the float range.
  const double y = cbrt_fast_value(x);
  // One threshold serves the three directed modes: only whether the mode is nearest matters.
  // A branch, not a selection: a program keeps its mode, and round-to-nearest pays nothing.
  if (__builtin_expect(round_to_nearest(), 1)) return margin.narrow_inside_range(y, result);
  return margin.narrow_inside_range(y, result, rounding::downward);
}


// cbrt_fast on the FMA code path: the same filters and rounding test, with that path's own
// bounds.
QUORIN_MATH_FMA_TARGET inline bool cbrt_fast_fma(float x, float& result) noexcept {
  static constexpr rounding_margin margin(fma_margin_bound(fast_path_ranges::cbrt),
                                          fma_directed_margin_bound(fast_path_ranges::cbrt));
  const std::uint32_t a = bits_of(x) & 0x7fffffffu;
  if (a - 0x00800000u >= 0x7f800000u - 0x00800000u) return false;
  const double fused = cbrt_fast_value_fma(x);
  if (__builtin_expect(round_to_nearest(), 1)) return margin.narrow_inside_range(fused, result);
  return margin.narrow_inside_range(fused, result, rounding::downward);
}

}  // namespace quorin::math::detail
