// Fast path of cbrtf: a polynomial estimate on the mantissa and one correction step in double
// that squares its error (a Newton step whose only division, 1/x, runs beside the estimate),
// answered only where the rounding test proves the float equal to the reference algorithm's.
//
// It answers every normal finite argument, in every rounding mode. It leaves to the reference:
// zeros (both give +0), subnormal arguments (under denormals-are-zero the reference sees them
// as zero), infinities and NaNs (EDOM), and inputs whose double value lies within the margin
// of a float boundary: a midpoint in round-to-nearest, a float itself in the directed modes,
// so that exact roots (cbrt(8) = 2) always fall through there. Every value it meets is a
// normal double (1/x lies between 2^-128 and 2^126), so it holds under flush-to-zero and
// denormals-are-zero as well. The root of a float lies between 2^-50 and 2^43, far from the
// float range's edges, as the reference's plain conversion assumes.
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

// The estimate's coefficients, shared by the generic and the FMA evaluation: m^(1/3) on
// [1, 2], degree 7, relative error below 2^-25.28 (tools/approximations/cbrt.sollya).
inline constexpr double cube_root_estimate[] = {
    0x1.b4264861bbed8p-2, 0x1.0e47e0f3ece9dp0,  -0x1.c773455ee462dp-1, 0x1.4a3f984a42ae2p-1,
    -0x1.4b881ff9d30fbp-2, 0x1.abd8ea2b1541fp-4, -0x1.3ed90fc6159f3p-6, 0x1.a106084907e7dp-10,
};

// The mantissa of a normal double z as a double in [1, 2): its sign and exponent fields
// replaced by 1.0's with two bitwise operations on the vector register, so that the value
// never crosses to the integer unit and back (about eight cycles of the dependency chain).
// Exact; z is the float argument widened, so this is the float's own mantissa. In assembly,
// since the intrinsics first clear the register's upper lane, one more step on the chain;
// the upper lane is never read. The FMA path's copy uses the VEX forms.
inline constexpr std::uint64_t double_fraction_bits = 0x000fffffffffffffu;
inline double unit_mantissa(double z) noexcept {
  double m = z;
  asm("andpd %1, %0\n\torpd %2, %0"
      : "+x"(m)
      : "x"(double_from_bits(double_fraction_bits)), "x"(1.0));
  return m;
}
QUORIN_MATH_FMA_TARGET inline double unit_mantissa_vex(double z) noexcept {
  double m;
  asm("vandpd %2, %1, %0\n\tvorpd %3, %0, %0"
      : "=&x"(m)
      : "x"(z), "x"(double_from_bits(double_fraction_bits)), "x"(1.0));
  return m;
}

// (1 - d)^(-1/3) = 1 + d/3 + 2 d^2/9 + ...: the correction keeps the linear term.
inline constexpr double cube_root_third = 1.0 / 3;

// cbrt(x) for a normal float x = +-m 2^k, 1 <= m < 2: the estimate g of m^(1/3), of relative
// error e below 2^-25.28, times +-2^(k/3); then d = 1 - g^3/z, so that cbrt(z) =
// g (1 - d)^(-1/3), and g + d g/3. With |d| <= 3.01 e the first term left out, 2 d^2/9, and
// the rest of the series are below 2e^2 = 2^-49.56 relative: the step squares the estimate's
// error, as a Newton step does, but its only division, 1/z, depends on x alone and runs
// beside the estimate, off the dependency chain. g^3/z is formed as (g/z) g^2, the two
// products side by side; the subtraction from 1 is exact (Sterbenz). What is left besides
// the series' remainder is the roundings of 1/z, g/z, g^2 and their product, a third of each
// passing through d (4/3 units in round-to-nearest), and the final sum's: 2^-49.2 relative in
// all. The floats of [1, 8) stand for every normal float: scaling x by 2^(3j) scales g by
// 2^j and 1/z by 2^(-3j) exactly, and leaves d unchanged (so do frexp, the exact scaling and
// the iterations of cbrt_imp). A negative x negates g, 1/z, g/3 and the result exactly in
// round-to-nearest and toward zero (g/z, g^2 and d are even); downward and upward trade places, so
// the fast path's directed bound is the largest of the three modes' (the reference takes |x|
// and negates at the end: its errors for -x are its own for x in the same mode).
inline double cbrt_fast_value(float x) noexcept {
  const double* c = cube_root_estimate;
  const std::uint32_t b = bits_of(x);
  const double z = x;
  const double m = unit_mantissa(z);
  const double m2 = m * m;
  const double low = (c[0] + m * c[1]) + m2 * (c[2] + m * c[3]);
  const double high = (c[4] + m * c[5]) + m2 * (c[6] + m * c[7]);
  const double g = (low + (m2 * m2) * high) * cube_root_scale.value[b >> 23];
  const double reciprocal = 1 / z;
  const double d = 1 - (g * reciprocal) * (g * g);
  return g + d * (g * cube_root_third);
}

// The same estimate and correction with fused operations, for the FMA code path: the
// estimate in Estrin's form, d = 1 - (g/z) g^2 in one fused step (the roundings of 1/z, g/z
// and g^2 left, a third of each passing through) and the correction added to g in another:
// 1 unit and the final rounding in round-to-nearest, and the series' remainder; its E_f rows
// are its own.
QUORIN_MATH_FMA_TARGET inline double cbrt_fast_value_fma(float x) noexcept {
  const double* c = cube_root_estimate;
  const std::uint32_t b = bits_of(x);
  const double z = x;
  const double m = unit_mantissa_vex(z);
  const double m2 = m * m;
  const double low = __builtin_fma(m2, __builtin_fma(m, c[3], c[2]), __builtin_fma(m, c[1], c[0]));
  const double high = __builtin_fma(m2, __builtin_fma(m, c[7], c[6]), __builtin_fma(m, c[5], c[4]));
  const double g = __builtin_fma(m2 * m2, high, low) * cube_root_scale.value[b >> 23];
  const double reciprocal = 1 / z;
  const double d = __builtin_fma(-(g * reciprocal), g * g, 1);
  return __builtin_fma(d, g * cube_root_third, g);
}

// Whether x is normal and finite, the arguments the fast path answers: the bits doubled drop
// the sign and leave the exponent field as the top byte, which must lie in [1, 255). One
// address computation and a compare.
inline bool cube_root_answers(float x) noexcept {
  return (bits_of(x) << 1) - 0x01000000u < 0xff000000u - 0x01000000u;
}

inline bool cbrt_fast(float x, float& result) noexcept {
  static constexpr rounding_margin margin(margin_bound(fast_path_ranges::cbrt),
                                          directed_margin_bound(fast_path_ranges::cbrt));
  if (!cube_root_answers(x)) return false;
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
  if (!cube_root_answers(x)) return false;
  const double fused = cbrt_fast_value_fma(x);
  if (__builtin_expect(round_to_nearest(), 1)) return margin.narrow_inside_range(fused, result);
  return margin.narrow_inside_range(fused, result, rounding::downward);
}

}  // namespace quorin::math::detail
