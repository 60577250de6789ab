// The FMA variants of acosh_fast, asinh_fast and atanh_fast (inverse_hyperbolic_fast.hpp):
// the same ranges, filters, branches and rounding test, with the polynomials in fused steps.
// atanh and, beyond 2^26, acosh and asinh take the logarithms of log_kernels_fma.hpp on the
// same reductions; below 2^26 acosh and asinh (from 2^-4) take theirs on tables of their own,
// picked by the argument's bits so that the lookup runs beside the square root
// (acosh_log_fma, asinh_log_fma). Where the plain evaluation forms a square of a float
// (exact) and then adds to it, or doubles an exact difference, one fused step gives the same
// double in every mode, a step shorter on the way to the root. Each has its own E_f rows
// (fast_path_bounds.hpp: fma), and returns, where it answers, the float the reference
// algorithm gives, as the plain one does.
#pragma once

#include <cmath>
#include <cstdint>

#include "quorin/math/acosh_log_table.hpp"
#include "quorin/math/asinh_log_table.hpp"
#include "quorin/math/code_path.hpp"
#include "quorin/math/inverse_hyperbolic_fast.hpp"
#include "quorin/math/log_kernels_fma.hpp"

namespace quorin::math::detail {

// quick_log_fma (log_kernels_fma.hpp) for acosh and asinh, on a table of the two values it
// reads, 1/c and ln c, 16 bytes an entry: the byte offset is a shift and a mask of v's bits,
// as for quick_log_padded. The values are quick_log_reduction's, copied at compile time, and
// the operations quick_log_fma's, so the result is its to the bit.
struct quick_log_fma_entry {
  double inv_c;
  double log_c;
};
struct quick_log_fma_table {
  quick_log_fma_entry entries[256];
};
constexpr quick_log_fma_table fma_quick_log_table() noexcept {
  quick_log_fma_table t{};
  for (int i = 0; i < 256; ++i) {
    const kernel_tables::quick_log_entry& e = kernel_tables::quick_log_reduction[i];
    t.entries[i] = {e.inv_c, e.log_c};
  }
  return t;
}
alignas(64) inline constexpr quick_log_fma_table quick_log_fma_reduction = fma_quick_log_table();
constexpr bool same_as_quick_log_table(const quick_log_fma_table& t) noexcept {
  for (int i = 0; i < 256; ++i) {
    const kernel_tables::quick_log_entry& e = kernel_tables::quick_log_reduction[i];
    if (t.entries[i].inv_c != e.inv_c || t.entries[i].log_c != e.log_c) return false;
  }
  return true;
}
static_assert(sizeof(quick_log_fma_entry) == 16 && same_as_quick_log_table(quick_log_fma_reduction));

// Bits 44-51 of the offset are the index, and bits 40-51 under the mask 255 << 4 are 16
// times it.
QUORIN_MATH_FMA_TARGET inline double quick_log_fma_compact(double v) noexcept {
  constexpr double c3 = quick_log_c3;
  constexpr double c4 = quick_log_c4;
  const std::uint64_t offset = bits_of(v) - quick_log_low_end;
  const std::int64_t e = static_cast<std::int64_t>(offset) >> 52;
  const char* base = reinterpret_cast<const char*>(quick_log_fma_reduction.entries);
  const quick_log_fma_entry& entry =
      *reinterpret_cast<const quick_log_fma_entry*>(base + ((offset >> 40) & (255u << 4)));
  const double m = double_from_bits(bits_of(v) - (static_cast<std::uint64_t>(e) << 52));
  const double r = __builtin_fma(m, entry.inv_c, -1.0);
  const double r2 = r * r;
  const double head = __builtin_fma(static_cast<double>(e), quick_log_ln2, entry.log_c) + r;
  return __builtin_fma(r2, __builtin_fma(r2, c4, __builtin_fma(r, c3, -0.5)), head);
}

// acosh_near_one: sqrt(2y) (1 + y q(y)), q in Estrin's form and the last step fused. 2y is
// 2z - 2 in one exact step, y = z - 1 being exact, so the root waits on one operation.
QUORIN_MATH_FMA_TARGET inline double acosh_near_one_fma(double z) noexcept {
  const double* c = acosh_near_one_coefficients;
  const double root = sqrt_sd_vex(__builtin_fma(z, 2.0, -2.0));
  const double y = z - 1;
  const double y2 = y * y;
  const double high = __builtin_fma(y2, c[4], __builtin_fma(y, c[3], c[2]));
  const double yq = y * __builtin_fma(y2, high, __builtin_fma(y, c[1], c[0]));
  return __builtin_fma(root, yq, root);
}

// acosh x = ln v, v = x + sqrt(x^2 - 1), for 1 + 2^-5 <= x <= 2^26, as asinh_log_fma (below)
// on a table of its own (acosh_log_table.hpp) picked by the bits of the double y = x - 1,
// exact: the lookup runs beside the root. r = v (1/c) - 1 is (1/c) root + ((1/c) x - 1) in two
// fused steps, |r| below 2^-7.004, and ln(1 + r) asinh_log_fma's polynomial on the same
// interval. x^2 - 1 is exact up to 2^26 (x^2 has 48 bits, and 1 joins them within 53), so
// the root rounds once, within 2^-53; (1/c) root < 1 and |(1/c) x - 1| < 1, so r carries
// 2^-52 absolute with its own rounding, and the polynomial 2^-47.78: relative to
// ln v >= acosh(1 + 2^-5) = 0.2498 = 2^-2.0, below 2^-45.5 with the three roundings of 2^-53
// after r (in a directed mode, each a whole unit: still below 2^-45.4).
QUORIN_MATH_FMA_TARGET inline double acosh_log_fma(double z) noexcept;

QUORIN_MATH_FMA_TARGET inline double acosh_fast_value_fma(float x) noexcept {
  const double z = x;
  if (bits_of(x) < 0x3f840000u) return acosh_near_one_fma(z);
  if (bits_of(x) > 0x4c800000u) return quick_log_fma_compact(z + z);
  return acosh_log_fma(z);
}

// asinh_odd: x + x^3 q(x^2), the last step fused.
QUORIN_MATH_FMA_TARGET inline double asinh_odd_fma(double x) noexcept {
  const double* c = asinh_odd_coefficients;
  const double x2 = x * x;
  const double q = __builtin_fma(x2, __builtin_fma(x2, c[2], c[1]), c[0]);
  return __builtin_fma(x2 * x, q, x);
}

// asinh |x| = ln v, v = |x| + sqrt(x^2 + 1), for 2^-4 <= |x| <= 2^26, on a table of its own
// (asinh_log_table.hpp) whose entry is picked by |x|'s bits: the lookup runs beside the root
// instead of after it, and no bits of v are taken apart. With 1/c and ln c = -ln(1/c) of the
// entry, ln v = ln c + ln(1 + r) exactly for r = v (1/c) - 1, formed as
// (1/c) root + ((1/c) |x| - 1) in two fused steps, so that v itself is never rounded; |r| is
// below 2^-7.004. ln(1 + r) is r - r^2/2 + r^3 q(r), q of degree 2 (tools/approximations/
// asinh_log.sollya, absolute error below 2^-47.78).
// Roundings, relative to ln v >= asinh(2^-4) = 0.0624 = 2^-4.0: x^2 + 1 (exact square) and the
// root leave the root within 2^-52.4 of sqrt(x^2 + 1), and (1/c) root <= 1, so r carries
// 2^-52.4 from it, 2^-53 from (1/c) |x| - 1 (below 1 in magnitude) and 2^-60 from its own
// rounding: 2^-51.6 absolute, 2^-47.6 relative; the polynomial's 2^-47.78, 2^-43.78; ln c,
// ln c + r and the last step 2^-53 each. In all below 2^-43.5 relative, far less from 2^-3 up
// (in a directed mode each rounding a whole unit: below 2^-43). The bounds of its ranges
// ([2^-5, 0.5) and [0.5, 2^26]) are those of the odd polynomial's range below it.
inline constexpr double asinh_log_coefficients[3] = {
    0x1.5555554fcc1dcp-2, -0x1.0002672e7bbcp-2, 0x1.99a0f4350e447p-3,  // r^3 .. r^5
};

QUORIN_MATH_FMA_TARGET inline double asinh_log_fma(double a, std::uint32_t magnitude) noexcept {
  const double* c = asinh_log_coefficients;
  const asinh_log_entry& entry = asinh_log_table[(magnitude - 0x3d800000u) >> 17];
  const double root = sqrt_sd_vex(__builtin_fma(a, a, 1.0));  // a^2 exact
  const double r = __builtin_fma(root, entry.inv_c, __builtin_fma(a, entry.inv_c, -1.0));
  const double r2 = r * r;
  const double q = __builtin_fma(r2, __builtin_fma(r, c[2], c[1]), __builtin_fma(r, c[0], -0.5));
  return __builtin_fma(r2, q, entry.log_c + r);
}

QUORIN_MATH_FMA_TARGET inline double acosh_log_fma(double z) noexcept {
  const double* c = asinh_log_coefficients;
  const double y = z - 1;  // exact
  const acosh_log_entry& entry = acosh_log_table[(bits_of(y) - 0x3fa0000000000000u) >> 46];
  const double root = sqrt_sd_vex(__builtin_fma(z, z, -1.0));
  const double r = __builtin_fma(root, entry.inv_c, __builtin_fma(z, entry.inv_c, -1.0));
  const double r2 = r * r;
  const double q = __builtin_fma(r2, __builtin_fma(r, c[2], c[1]), __builtin_fma(r, c[0], -0.5));
  return __builtin_fma(r2, q, entry.log_c + r);
}

QUORIN_MATH_FMA_TARGET inline double asinh_fast_value_fma(float x) noexcept {
  const double z = x;
  const std::uint32_t magnitude = bits_of(x) & 0x7fffffffu;
  if (magnitude < 0x3d800000u) return asinh_odd_fma(z);
  const double a = std::fabs(z);
  double value = magnitude > 0x4c800000u ? quick_log_fma_compact(a + a)
                                         : asinh_log_fma(a, magnitude);
  const double sign = std::copysign(0.0, z);
  asm("vorpd %1, %0, %0" : "+x"(value) : "x"(sign));
  return value;
}

// atanh_fast_value with 1 + x, 1 - x in one fused step (x times 1 and -1, plus 1: exact),
// r = m (1/c) - 1 in one (no c, no subtraction on the chain: next to 1, where c = 1, still
// exact), the polynomial in fused halves, e ln2 + ln c and the last step of each lane fused.
QUORIN_MATH_FMA_TARGET inline double atanh_fast_value_fma(float x) noexcept {
  const atanh_pair_constants& k = *opaque_address(&kernel_tables::atanh_pair_values);
  const double_pair u = _mm_fmadd_pd(_mm_set1_pd(double{x}), k.lane_factors, k.one);
  const atanh_pair_reduced in = atanh_pair_reduction(k, u);
  const double_pair inv_c = _mm_loadh_pd(_mm_load_sd(&in.low->inv_c), &in.high->inv_c);
  const double_pair log_c = _mm_loadh_pd(_mm_load_sd(&in.low->log_c), &in.high->log_c);
  const double_pair r = _mm_fmsub_pd(in.m, inv_c, k.one);
  const double_pair r2 = r * r;
  const double_pair* c = k.coefficients;
  const double_pair inner =
      _mm_fmadd_pd(r2, _mm_fmadd_pd(r, c[3], c[2]), _mm_fmadd_pd(r, c[1], c[0]));
  const double_pair head = _mm_fmadd_pd(in.e, k.ln2, log_c) + r;
  const double_pair halves = _mm_fmadd_pd(r2, inner, head * k.halves);
  return _mm_cvtsd_f64(_mm_add_sd(halves, _mm_unpackhi_pd(halves, halves)));
}

QUORIN_MATH_FMA_TARGET inline bool acosh_fast_fma(float x, float& result) noexcept {
  if (bits_of(x) - 0x3f800001u > 0x7f7fffffu - 0x3f800001u) return false;
  static constexpr rounding_margin margin(fma_margin_bound(fast_path_ranges::acosh),
                                          fma_directed_margin_bound(fast_path_ranges::acosh));
  return margin.narrow_inside_range_in_any_mode_widened(acosh_fast_value_fma(x), result);
}

QUORIN_MATH_FMA_TARGET inline bool asinh_fast_fma(float x, float& result) noexcept {
  const std::uint32_t magnitude = bits_of(x) & 0x7fffffffu;
  if (magnitude - 0x32800000u > 0x7f7fffffu - 0x32800000u) return false;
  if (magnitude < 0x39000000u) {  // |x| < 2^-13: x - x^3/6 as the reference forms it
    result = static_cast<float>(asinh_series(double{x}));
    return true;
  }
  static constexpr rounding_margin margin(fma_margin_bound(fast_path_ranges::asinh),
                                          fma_directed_margin_bound(fast_path_ranges::asinh));
  return margin.narrow_inside_range_in_any_mode_widened(asinh_fast_value_fma(x), result);
}

QUORIN_MATH_FMA_TARGET inline bool atanh_fast_fma(float x, float& result) noexcept {
  const std::uint32_t magnitude = bits_of(x) & 0x7fffffffu;
  if (magnitude - 0x32800000u > 0x3f7ffff0u - 0x32800000u) return false;
  if (magnitude < 0x39000000u) {  // |x| < 2^-13: the reference's series, in every mode
    result = static_cast<float>(atanh_series(double{x}));
    return true;
  }
  static constexpr rounding_margin margin(fma_margin_bound(fast_path_ranges::atanh),
                                          fma_directed_margin_bound(fast_path_ranges::atanh));
  return margin.narrow_inside_range_in_any_mode(atanh_fast_value_fma(x), result);
}

}  // namespace quorin::math::detail
