// quick_log1p and quick_log (exp_log_kernels.hpp) with fused multiply-adds, for the fast
// paths' FMA variants: the same table, the same cut of the argument, the same polynomials,
// written for fused steps. Each fused operation rounds once where the plain evaluation
// rounds twice, so the errors stay inside the plain kernels' bounds. Only for functions
// compiled with QUORIN_MATH_FMA_TARGET, and only called where the FMA code path is selected.
//
//   quick_log1p_fma(t, near_one_plus_t)   ln(1 + t) as quick_log1p: the reduction is the
//                                         same exact one, the polynomial in Estrin's form
//                                         and e ln2 + ln c one fused step; relative error
//                                         below 2^-48.0, in every mode a whole unit per
//                                         rounding as the plain kernel's.
//   quick_log_pair_fma(u)                 quick_log_pair's two logarithms, the polynomial
//                                         and e ln2 + ln c fused in both lanes; each lane
//                                         quick_log1p_fma(u - 1, u) to the bit.
//   quick_log_fma(v)                      ln v for a positive normal v, r = m (1/c) - 1
//                                         in one fused step (no separate m - c): error
//                                         below 2^-50.9 |ln v| + 2^-46.1 + 2^-53, the last
//                                         term being 1/c's rounding, which ln c no longer
//                                         cancels.
//
// Both are exact in their reductions in every rounding mode (cuts on the bits, no
// round-to-integer shift) and never meet a subnormal on their domains.
#pragma once

#include <immintrin.h>

#include <cstdint>

#include "quorin/math/code_path.hpp"
#include "quorin/math/exact_operations.hpp"
#include "quorin/math/exp_log_kernels.hpp"

namespace quorin::math::detail {

// ln(1 + r) - r of quick_log1p_polynomial, in two fused halves joined by a third.
QUORIN_MATH_FMA_TARGET inline double quick_log1p_polynomial_fma(double r) noexcept {
  const double* c = quick_log1p_coefficients;
  const double r2 = r * r;
  const double low = __builtin_fma(r, c[1], c[0]);
  const double high = __builtin_fma(r, c[3], c[2]);
  return __builtin_fma(r2, __builtin_fma(r2, high, low), r);
}

// quick_log1p(t, near_one_plus_t) with fused steps: r is formed as there, exactly up to the
// product with 1/c.
QUORIN_MATH_FMA_TARGET inline double quick_log1p_fma(double t, double near_one_plus_t) noexcept {
  const quick_log_interval in = quick_log_interval_of(near_one_plus_t);
  const std::int64_t e = in.e;
  const kernel_tables::quick_log_entry& entry = in.entry;
  const double scale = double_from_bits(static_cast<std::uint64_t>(0x3ff - e) << 52);  // 2^-e
  const double r = (t * scale - (entry.c - scale)) * entry.inv_c;
  const double head = __builtin_fma(static_cast<double>(e), quick_log_ln2, entry.log_c);
  return head + quick_log1p_polynomial_fma(r);
}

// quick_log_pair(u) with fused steps: the same reduction, lane by lane, and the polynomial
// and the sum e ln2 + ln c as in quick_log1p_fma.
QUORIN_MATH_FMA_TARGET inline double_pair quick_log_pair_fma(double_pair u) noexcept {
  const kernel_tables::quick_log_pair_constants& k =
      *opaque_address(&kernel_tables::quick_log_pair_values);
  const quick_log_pair_reduced a = quick_log_pair_reduction(u);
  const double_pair r = a.r;
  const double_pair r2 = r * r;
  const double_pair low_half = _mm_fmadd_pd(r, k.coefficients[1], k.coefficients[0]);
  const double_pair high_half = _mm_fmadd_pd(r, k.coefficients[3], k.coefficients[2]);
  const double_pair tail = _mm_fmadd_pd(r2, _mm_fmadd_pd(r2, high_half, low_half), r);
  return _mm_fmadd_pd(a.e, k.ln2, a.log_c) + tail;
}

// quick_log(v) with fused steps. r = m (1/c) - 1 rounds once, and its exact value differs from
// (m - c)/c by m/c times 1/c's relative rounding, below 2^-53 (1 + 2^-8) absolute: the same
// difference between ln c and -ln(1/c), which the sum no longer cancels. The callers' |ln v|
// is at least 2^-4, so that is 2^-49 of it at most.
QUORIN_MATH_FMA_TARGET inline double quick_log_fma(double v) noexcept {
  constexpr double c3 = quick_log_c3;
  constexpr double c4 = quick_log_c4;
  const quick_log_interval in = quick_log_interval_of(v);
  const std::int64_t e = in.e;
  const kernel_tables::quick_log_entry& entry = in.entry;
  const double m = double_from_bits(bits_of(v) - (static_cast<std::uint64_t>(e) << 52));
  const double r = __builtin_fma(m, entry.inv_c, -1.0);
  const double r2 = r * r;
  const double head = __builtin_fma(static_cast<double>(e), quick_log_ln2, entry.log_c) + r;
  return __builtin_fma(r2, __builtin_fma(r2, c4, __builtin_fma(r, c3, -0.5)), head);
}

}  // namespace quorin::math::detail
