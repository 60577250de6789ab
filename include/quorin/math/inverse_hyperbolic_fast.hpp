// Fast paths for acosh, asinh and atanh. Where the function vanishes, acosh and asinh take a
// short polynomial (times sqrt(2(x - 1)) for acosh), with no logarithm; elsewhere they write
// their function as ln v for a v formed in a few exact or singly rounded operations and take
// the logarithm with quick_log; atanh is half of ln(1 + x) - ln(1 - x), whose two
// logarithms of exact arguments run in the two lanes of one register, on quick_log1p's
// table and polynomial. Each returns the narrowed value only when
// the rounding margin shows it is the float that acosh_imp, asinh_imp or atanh_imp gives.
// They answer, in every rounding mode,
//
//   acosh:  1 < x <= FLT_MAX;
//   asinh:  2^-26 <= |x| <= FLT_MAX;
//   atanh:  2^-26 <= |x| <= 1 - 2^-20;
//
// and leave to the reference algorithm every other input: x = 1 (the exact zero) and x < 1 for
// acosh (EDOM), |x| >= 1 for atanh (the poles and EDOM) and the fifteen floats below 1 in
// magnitude next to its poles, the infinities, NaNs and zeros, and below 2^-26 the floats
// that asinh and atanh return unchanged (exactly, raising no flag; the subnormal ones with
// ERANGE). Above 2^26 the reference takes ln x + ln 2 (asinh adds 1/(4x^2)), on doubles:
// nothing there overflows, up to FLT_MAX, and nothing stores errno; the fast path takes
// ln 2|x|, 2|x| < 2^129 being exact in double. No answered input
// has an error: every result lies between 2^-27 and 89.5, far from the float range's edges,
// so the margin tests only the float boundaries.
//
// Below 2^-13 asinh and atanh lie within x^2/3 of x relative, and x is a float: in a directed
// mode, where the floats are the boundaries, that is inside the margin for |x| below about
// 2^-19. There the fast path runs the reference's own series, the same operations in the
// same order, so its double is the reference's in every mode, and neither reads the mode.
//
// The reductions are exact in every rounding mode: quick_log and atanh's two lanes cut their
// argument on its bits, quick_log forms m - c exactly and atanh m (1/c) - 1 from the rounded
// product exactly (Sterbenz, both), 1 + x, 1 - x, x - 1 and the squares of floats are
// exact, and no round-to-integer shift is used. In a directed mode
// each remaining rounding may err by a whole unit, which the directed bounds
// (fast_path_bounds.hpp) allow for. None of it runs on the x87 unit, nor does the covered
// part of the reference (C library log and sqrt on doubles, and double arithmetic).
//
// Nothing here meets a subnormal number on the inputs it answers, so flush-to-zero and
// denormals-are-zero leave the results unchanged. The only flag raised is inexact, which the
// reference algorithm raises on every one of these inputs.
//
// inverse_hyperbolic_fast_fma.hpp has the FMA code path's variants: the same structure with
// fused polynomials and logarithms (log_kernels_fma.hpp; for acosh and asinh below 2^26,
// tables picked by the argument's bits), and their own E_f rows.
#pragma once

#include <cmath>
#include <cstdint>

#include "quorin/math/code_path.hpp"
#include "quorin/math/exact_operations.hpp"
#include "quorin/math/exp_log_kernels.hpp"
#include "quorin/math/fast_path.hpp"
#include "quorin/math/fast_path_bounds.hpp"

namespace quorin::math::detail {

// sqrtsd, as rounding.hpp has sqrt_ss for floats: correctly rounded, with no errno path around
// it. Not volatile: it raises only inexact, which every input here raises anyway, so the
// compiler may schedule it freely.
inline double sqrt_sd(double v) noexcept {
  double root;
  asm("sqrtsd %1, %0" : "=x"(root) : "x"(v));
  return root;
}

// The same for the FMA variants, VEX-encoded.
QUORIN_MATH_FMA_TARGET inline double sqrt_sd_vex(double v) noexcept {
  double root;
  asm("vsqrtsd %1, %1, %0" : "=x"(root) : "x"(v));
  return root;
}

// quick_log (exp_log_kernels.hpp) for acosh and asinh, on a copy of its table padded to 32
// bytes an entry: the entry's byte offset is then two operations on v's bits, a shift and a
// mask, where the 24-byte entries take a byte extension and two address computations, on
// the path from v to the first load. The entries are quick_log_reduction's, copied at
// compile time, and the operations the same, so the value is quick_log's to the bit.
struct quick_log_padded_entry {
  double c;
  double inv_c;
  double log_c;
  double unused;
};
struct quick_log_padded_table {
  quick_log_padded_entry entries[256];
};
constexpr quick_log_padded_table pad_quick_log_table() noexcept {
  quick_log_padded_table t{};
  for (int i = 0; i < 256; ++i) {
    const kernel_tables::quick_log_entry& e = kernel_tables::quick_log_reduction[i];
    t.entries[i] = {e.c, e.inv_c, e.log_c, 0};
  }
  return t;
}
alignas(64) inline constexpr quick_log_padded_table quick_log_padded_reduction = pad_quick_log_table();
constexpr bool same_as_quick_log_table(const quick_log_padded_table& t) noexcept {
  for (int i = 0; i < 256; ++i) {
    const kernel_tables::quick_log_entry& e = kernel_tables::quick_log_reduction[i];
    if (t.entries[i].c != e.c || t.entries[i].inv_c != e.inv_c || t.entries[i].log_c != e.log_c) {
      return false;
    }
  }
  return true;
}
static_assert(sizeof(quick_log_padded_entry) == 32 &&
              same_as_quick_log_table(quick_log_padded_reduction));

// The entry of v's interval, as quick_log_interval_of picks it: bits 44-51 of the offset are
// the index, and bits 39-51 under the mask 255 << 5 are 32 times it.
inline const quick_log_padded_entry& quick_log_padded_entry_of(std::uint64_t offset) noexcept {
  const char* base = reinterpret_cast<const char*>(quick_log_padded_reduction.entries);
  return *reinterpret_cast<const quick_log_padded_entry*>(base + ((offset >> 39) & (255u << 5)));
}

inline double quick_log_padded(double v) noexcept {
  constexpr double c3 = quick_log_c3;
  constexpr double c4 = quick_log_c4;
  const std::uint64_t offset = bits_of(v) - quick_log_low_end;
  const std::int64_t e = static_cast<std::int64_t>(offset) >> 52;
  const quick_log_padded_entry& entry = quick_log_padded_entry_of(offset);
  const double m = double_from_bits(bits_of(v) - (static_cast<std::uint64_t>(e) << 52));
  const double r = (m - entry.c) * entry.inv_c;
  const double r2 = r * r;
  const double head = (static_cast<double>(e) * quick_log_ln2 + entry.log_c) + r;
  return head + r2 * ((-0.5 + r * c3) + r2 * c4);
}

// The margins' bounds (fast_path_bounds.hpp), per function over all its ranges: E_f above
// quick_log's 2^-46.1 absolute against the smallest logarithm each takes (acosh 2^-45,
// asinh 2^-42; atanh 2^-44 from 1/c's rounding below 0.5), E_r 2^-49 for all three. The sums
// are margins of 2^8.1, 2^11 and 2^9 units of the last place. In the directed modes the
// bounds are larger (E_f doubled, E_r per mode), one margin for the three.

// acosh next to 1, x - 1 = y < 2^-5: acosh(1 + y) = sqrt(2y) (1 + y q(y)), with q of degree
// 4 (tools/approximations/acosh_near_one.sollya, relative error below 2^-52.75). y and 2y are
// exact, so the root's rounding and the last addition are all that round at full weight.
// No logarithm: the root and the polynomial run side by side.
inline constexpr double acosh_near_one_coefficients[5] = {
    -0x1.5555555551f6fp-4, 0x1.3333331b4799fp-6, -0x1.6db6a43b95e69p-8, 0x1.f18f71be9bcbp-10,
    -0x1.61c0ed94996a2p-11,  // y^1 .. y^5 of 1 + y q(y)
};

inline double acosh_near_one(double y) noexcept {
  const double* c = acosh_near_one_coefficients;
  const double root = sqrt_sd(y + y);
  const double y2 = y * y;
  const double yq = y * ((c[0] + y * c[1]) + y2 * ((c[2] + y * c[3]) + y2 * c[4]));
  return root + root * yq;
}

// Further out, acosh x = ln v with v = x + sqrt(x^2 - 1), by quick_log on v itself. Below
// 2^24 x^2 - 1 is exact, and v carries the root's rounding and its own, 2^-52.4 relative,
// the same absolute error in ln v. With quick_log's own 2^-46.1 that is 2^-44.1 relative to
// acosh x >= acosh(1 + 2^-5) = 0.2498 at most.
inline double acosh_fast_value(float x) noexcept {
  const double z = x;
  // x < 1 + 2^-5, tested on the bits that the range test has at hand already.
  if (bits_of(x) < 0x3f840000u) return acosh_near_one(z - 1);  // z - 1 exact
  // Above 2^26 ln 2x, 2x exact: acosh x is below it by 1/(4x^2) and less, under 2^-58 of it.
  if (bits_of(x) > 0x4c800000u) return quick_log_padded(z + z);
  return quick_log_padded(z + sqrt_sd(z * z - 1));
}

// asinh x for 2^-13 <= |x| < 2^-4: x + x^3 q(x^2), odd of degree 7 (tools/approximations/
// asinh_odd.sollya, relative error below 2^-43.8, as small as quick_log's beyond 2^-4), on x
// itself, so that the sign comes out of the polynomial. x^2 is exact for a float x, and
// x^3 q(x^2) is below x/1500, so its roundings weigh little against the last addition's.
inline constexpr double asinh_odd_coefficients[3] = {
    -0x1.55555549fc783p-3, 0x1.3332a9600d097p-4, -0x1.6bdaacddd8fb8p-5,  // x^3 .. x^7
};

inline double asinh_odd(double x) noexcept {
  const double* c = asinh_odd_coefficients;
  const double x2 = x * x;
  return x + (x2 * x) * (c[0] + x2 * (c[1] + x2 * c[2]));
}

// From 2^-4 up, asinh |x| = ln v with v = |x| + sqrt(x^2 + 1), by quick_log on v, and the
// sign of x put back on the double. x^2 is exact, and the roundings of x^2 + 1, the root and v
// leave v within 2^-52.3 relative, the same absolute error in ln v. With quick_log's own
// 2^-46.1 that is 2^-42.1 relative to asinh(2^-4) = 0.0624 at most, shrinking as x grows.
inline double asinh_fast_value(float x) noexcept {
  const double z = x;
  // |x| < 2^-4, tested on the bits that the range test has at hand already.
  if ((bits_of(x) & 0x7fffffffu) < 0x3d800000u) return asinh_odd(z);
  const double a = std::fabs(z);
  // ln v > 0, so the sign of x is put back by setting the bit: one or, with the sign taken
  // early (copysign itself would clear and merge on the result's path).
  // Above 2^26 ln 2|x|, 2|x| exact: asinh |x| exceeds it by 1/(4x^2) and less, under 2^-58
  // of it.
  double value = (bits_of(x) & 0x7fffffffu) > 0x4c800000u
                     ? quick_log_padded(a + a)
                     : quick_log_padded(a + sqrt_sd(a * a + 1));
  const double sign = std::copysign(0.0, z);
  asm("orpd %1, %0" : "+x"(value) : "x"(sign));
  return value;
}

// atanh x = (ln(1 + x) - ln(1 - x)) / 2: 1 + x and 1 - x are exact, and the two logarithms
// have opposite signs, so the difference adds magnitudes and keeps their relative error. Both
// run side by side in the two lanes of one register, each on quick_log1p's table and
// polynomial, with no division, whose latency would stand before the table lookup. The
// constants are memory operands of the vector instructions (no 64-bit immediates moved into
// lanes), and the chain after r is short: e ln2 + ln c + r is formed while the polynomial
// runs, and the factors 1/2 and -1/2 of the two lanes go into the polynomial's coefficients
// and that sum (exact scalings: nothing is subnormal), so that the sum of the lanes ends it.
// It runs on x itself, sign and all: no absolute value before the lanes and no sign set after
// the sum, two steps off the chain. Rounding to nearest or toward zero the value is exactly
// odd (a negative x runs the positive one's lanes swapped, and the last sum commutes);
// downward and upward it is not, so each sign is a range of its own in the error bounds.
struct atanh_pair_constants {
  double_pair one;              // 1 in both lanes
  double_pair lane_sign;        // -0 in the second: 1 + x, 1 - x
  __m128i low_end;              // quick_log_low_end in both lanes
  __m128i exponent_field;       // the 12 bits of sign and exponent
  __m128i entry_bytes;          // 255 << 4: the byte offset of a 16-byte entry
  double_pair coefficients[4];  // quick_log1p's r^2 .. r^5 times 1/2 and -1/2
  double_pair ln2;
  double_pair halves;           // 1/2, -1/2
  double_pair lane_factors;     // 1, -1: the FMA variant forms 1 + x, 1 - x in one step
};

// The two values of quick_log's table that atanh reads, 1/c and ln c, 16 bytes an entry, in
// atanh's own copy (both code paths read it): the entry's byte offset is then a shift and a
// mask of the lane, in the vector unit, and the address a base and that offset, with no
// multiplication by 24 on the path to the loads.
struct atanh_entry {
  double inv_c;
  double log_c;
};
struct atanh_table {
  atanh_entry entries[256];
};

namespace kernel_tables {
constexpr __m128i both_words(std::uint64_t v) noexcept {
  return __m128i{static_cast<long long>(v), static_cast<long long>(v)};
}
constexpr double_pair halved(double v) noexcept { return double_pair{0.5 * v, -0.5 * v}; }
alignas(16) inline constexpr atanh_pair_constants atanh_pair_values = {
    both_lanes(1),
    double_pair{0.0, -0.0},
    both_words(quick_log_low_end),
    both_words(0xfff0000000000000ull),
    both_words(255u << 4),
    {halved(quick_log1p_coefficients[0]), halved(quick_log1p_coefficients[1]),
     halved(quick_log1p_coefficients[2]), halved(quick_log1p_coefficients[3])},
    both_lanes(quick_log_ln2),
    double_pair{0.5, -0.5},
    double_pair{1.0, -1.0},
};
constexpr atanh_table pad_atanh_table() noexcept {
  atanh_table t{};
  for (int i = 0; i < 256; ++i) {
    const quick_log_entry& e = quick_log_reduction[i];
    t.entries[i] = {e.inv_c, e.log_c};
  }
  return t;
}
alignas(64) inline constexpr atanh_table atanh_reduction = pad_atanh_table();
constexpr bool same_as_quick_log(const atanh_table& t) noexcept {
  for (int i = 0; i < 256; ++i) {
    const quick_log_entry& e = quick_log_reduction[i];
    if (t.entries[i].inv_c != e.inv_c || t.entries[i].log_c != e.log_c) return false;
  }
  return true;
}
static_assert(sizeof(atanh_entry) == 16 && same_as_quick_log(atanh_reduction));
}  // namespace kernel_tables

// {1 + x, 1 - x}, both exact.
inline double_pair atanh_pair_argument(const atanh_pair_constants& k, double x) noexcept {
  return k.one + _mm_xor_pd(_mm_set1_pd(x), k.lane_sign);
}

// u = {1 + x, 1 - x} = 2^e m lane by lane, m formed in the exponent field, and each lane's
// entry (bits 44 .. 51 of u's offset from quick_log_low_end pick it, as quick_log_interval_of
// does; bits 40 .. 51 under the mask are 16 times it). The two transfers of the byte offsets
// to the address unit are the only scalar steps.
struct atanh_pair_reduced {
  double_pair e;
  double_pair m;
  const atanh_entry* low;
  const atanh_entry* high;
};
inline atanh_pair_reduced atanh_pair_reduction(const atanh_pair_constants& k,
                                               double_pair u) noexcept {
  const __m128i b = _mm_castpd_si128(u);
  const __m128i offset = _mm_sub_epi64(b, k.low_end);
  // e << 52 is offset with its low 52 bits cleared; taking it from the exponent field
  // divides by 2^e.
  const double_pair m = _mm_castsi128_pd(_mm_sub_epi64(b, _mm_and_si128(offset, k.exponent_field)));
  // e itself is the upper half of each lane shifted by 20 more, arithmetically.
  const double_pair e = _mm_cvtepi32_pd(_mm_shuffle_epi32(_mm_srai_epi32(offset, 20), 0x0d));
  const __m128i bytes = _mm_and_si128(_mm_srli_epi64(offset, 40), k.entry_bytes);
  const char* base = reinterpret_cast<const char*>(kernel_tables::atanh_reduction.entries);
  const auto* low = reinterpret_cast<const atanh_entry*>(
      base + static_cast<std::uint32_t>(_mm_cvtsi128_si32(bytes)));
  const auto* high = reinterpret_cast<const atanh_entry*>(base + _mm_extract_epi16(bytes, 4));
  return {e, m, low, high};
}

inline double atanh_fast_value(float x) noexcept {
  const atanh_pair_constants& k = *opaque_address(&kernel_tables::atanh_pair_values);
  const atanh_pair_reduced in = atanh_pair_reduction(k, atanh_pair_argument(k, double{x}));
  const double_pair inv_c = _mm_loadh_pd(_mm_load_sd(&in.low->inv_c), &in.high->inv_c);
  const double_pair log_c = _mm_loadh_pd(_mm_load_sd(&in.low->log_c), &in.high->log_c);
  // r = m (1/c) - 1: the product, within 2^-7 of 1, rounds once and the subtraction is
  // exact (Sterbenz); with 1/c's own rounding that is 2^-52 absolute or so in each logarithm
  // where c is not 1 (|x| from 2^-9 up), and none next to 1, where c = 1. No c to load.
  const double_pair r = in.m * inv_c - k.one;
  const double_pair r2 = r * r;
  const double_pair r4 = r2 * r2;
  const double_pair* p = k.coefficients;
  // r^2 (p0 + r p1) and r^4 (p2 + r p3) side by side, and each added to the sum that ends
  // the lane: two steps fewer after r than r^2 times the whole inner polynomial.
  const double_pair low = r2 * (p[0] + r * p[1]);
  const double_pair high = r4 * (p[2] + r * p[3]);
  const double_pair head = (in.e * k.ln2 + log_c) + r;
  const double_pair halves = (head * k.halves + low) + high;
  return _mm_cvtsd_f64(_mm_add_sd(halves, _mm_unpackhi_pd(halves, halves)));
}

// The reference's series below 2^-13, operation for operation. x^3 >= 2^-78 is normal and
// the result lies strictly inside (2^-27, 2^-13), so nothing meets a subnormal, no errno is
// stored and the only flag is inexact, as in the reference.
inline double asinh_series(double x) noexcept { return ((x * x) * x) / -6.0 + x; }
inline double atanh_series(double x) noexcept { return x + ((x * x) * x) / 3; }

// acosh's and atanh's test, without reading the rounding mode: the boundaries of every mode
// at once, the floats and the midpoints between them, each kept clear by the wider of the
// nearest and the directed margins (rounding_margin::narrow_inside_range_in_any_mode). The
// probe of the mode and its branch, seven instructions of some fifty, leave every call;
// about twice as many values fall through, each margin being a few thousand units of 2^28.

// Each returns true with the result when it answers x, false to leave x to the reference.

// acosh and asinh take the test of every mode widened to a power of two: one test
// instruction for a mask and a compare, and twice the share falling through, which stays
// below 2^-13 of their inputs.
inline bool acosh_fast(float x, float& result) noexcept {
  // 1 < x <= FLT_MAX: negative x have the sign bit set and fall outside as unsigned patterns.
  if (bits_of(x) - 0x3f800001u > 0x7f7fffffu - 0x3f800001u) return false;
  static constexpr rounding_margin margin(margin_bound(fast_path_ranges::acosh),
                                          directed_margin_bound(fast_path_ranges::acosh));
  return margin.narrow_inside_range_in_any_mode_widened(acosh_fast_value(x), result);
}

// asinh is odd, and its fast value carries the sign of x, exactly odd, as asinh_imp is by its
// reflection. atanh's value is exactly odd in round-to-nearest only, and atanh_imp is not in
// the directed modes: its bounds are measured on both signs.
inline bool asinh_fast(float x, float& result) noexcept {
  const std::uint32_t magnitude = bits_of(x) & 0x7fffffffu;
  // 2^-26 <= |x| <= FLT_MAX.
  if (magnitude - 0x32800000u > 0x7f7fffffu - 0x32800000u) return false;
  if (magnitude < 0x39000000u) {  // |x| < 2^-13: x - x^3/6 as the reference forms it
    result = static_cast<float>(asinh_series(double{x}));
    return true;
  }
  static constexpr rounding_margin margin(margin_bound(fast_path_ranges::asinh),
                                          directed_margin_bound(fast_path_ranges::asinh));
  return margin.narrow_inside_range_in_any_mode_widened(asinh_fast_value(x), result);
}

inline bool atanh_fast(float x, float& result) noexcept {
  const std::uint32_t magnitude = bits_of(x) & 0x7fffffffu;
  // 2^-26 <= |x| <= 1 - 2^-20.
  if (magnitude - 0x32800000u > 0x3f7ffff0u - 0x32800000u) return false;
  if (magnitude < 0x39000000u) {  // |x| < 2^-13: the reference's series, in every mode
    result = static_cast<float>(atanh_series(double{x}));
    return true;
  }
  static constexpr rounding_margin margin(margin_bound(fast_path_ranges::atanh),
                                          directed_margin_bound(fast_path_ranges::atanh));
  return margin.narrow_inside_range_in_any_mode(atanh_fast_value(x), result);
}

}  // namespace quorin::math::detail
