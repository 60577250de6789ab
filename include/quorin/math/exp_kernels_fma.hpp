// The exponential of the FMA code path's fast paths: the reduction and the polynomial in
// fused steps, for functions compiled with QUORIN_MATH_FMA_TARGET only. Shared by the
// families with an FMA variant; keep the interface this small.
//
//   exp_parts_fma(x)   e^x = scale (1 + p), -708 <= x <= 709: scale = 2^e 2^(j/128) (the
//                      table's head, rounded to nearest), p = e^r - 1 for the remainder r, so
//                      that a caller folds its own factor into the last fused step:
//                      f e^x = fma(f scale, p, f scale).
//   exp_kernel_fma(x)  e^x = fma(scale, p, scale).
//
// Relative error of scale (1 + p) against e^x, in round-to-nearest: the head's 2^-53, the
// polynomial's 2^-48.23 and the roundings of r and p, below 2^-48. In a directed mode the
// shift rounds x 128/ln2 + 1.5 2^52 to an integer in that direction, so r reaches ln2/128
// rather than ln2/256; the polynomial is made for that interval (2^-47.47) and the reduction
// stays exact (the fused product is exact, k ln2_hi is exact, and x - k ln2_hi is exact by
// Sterbenz), each other rounding may err by a whole unit: below 2^-47.3. A caller's rows
// measure it with the rest of its evaluation in each mode. No subnormal value arises on the
// domain, so flush-to-zero and denormals-are-zero change nothing.
#pragma once

#include <cstdint>

#include "quorin/math/code_path.hpp"
#include "quorin/math/exact_operations.hpp"
#include "quorin/math/exp_log_kernels.hpp"

namespace quorin::math::detail {
namespace exp_fma_tables {

// 2^(j/128) for j = 0 .. 127, the heads of exp2_fractions, as bit patterns less j << 45:
// adding k << 45 for k = 128 e + j (two's complement, so negative k too) cancels j and puts
// e in the exponent field, so that 2^e 2^(j/128) takes one integer addition.
struct scale_table {
  std::uint64_t bits[128];
};
inline constexpr scale_table scales = [] {
  scale_table t{};
  for (std::uint64_t j = 0; j < 128; ++j) {
    t.bits[j] = __builtin_bit_cast(std::uint64_t, kernel_tables::exp2_fractions[j].hi) - (j << 45);
  }
  return t;
}();

// e^r - 1 - r on [-ln2/128, ln2/128] widened by 2^-30: coefficients of r^2 .. r^4, relative
// error of 1 + r + ... below 2^-47.47, 2^-48.23 on [-ln2/256, ln2/256]
// (tools/approximations/exp_fused.sollya).
inline constexpr double remainder[3] = {0x1.0000000006d8fp-1, 0x1.555571d6b6a6bp-3,
                                        0x1.55552104673edp-5};

}  // namespace exp_fma_tables

struct exp_parts {
  double scale;  // 2^e 2^(j/128), exact as stored
  double p;      // e^r - 1
};

[[gnu::always_inline]] QUORIN_MATH_FMA_TARGET inline exp_parts exp_parts_fma(double x) noexcept {
  using namespace exp_constants;
  const double* c = exp_fma_tables::remainder;
  // The low bits of the sum hold k = x 128/ln2 rounded to an integer (to the nearest, in
  // round-to-nearest); k << 45 is those bits shifted, since 1.5 2^52's own low bits are zero.
  const double shifted = __builtin_fma(x, inverse_step, exp_shift);
  const double k = shifted - exp_shift;  // exact
  const double r = __builtin_fma(k, -step_lo, __builtin_fma(k, -step_hi, x));
  const std::uint64_t n = bits_of(shifted);
  const double scale = double_from_bits(exp_fma_tables::scales.bits[n & 127] + (n << 45));
  const double r2 = r * r;
  const double p = __builtin_fma(r2, __builtin_fma(r2, c[2], __builtin_fma(r, c[1], c[0])), r);
  return {scale, p};
}

QUORIN_MATH_FMA_TARGET inline double exp_kernel_fma(double x) noexcept {
  const exp_parts e = exp_parts_fma(x);
  return __builtin_fma(e.scale, e.p, e.scale);
}

}  // namespace quorin::math::detail
