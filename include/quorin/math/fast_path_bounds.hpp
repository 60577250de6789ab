// The ranges the nine fast paths answer and the error bounds their rounding margins rest on:
// the one home of these numbers. Each fast path's header builds its margin from its ranges
// here; tools/error-bounds measures every range against MPFR and fails when a measurement
// exceeds its bound; the identity tests walk the same ranges.
//
// Per range and rounding mode, on the generic code path:
//   E_f  a relative bound on the error of the fast path's double value, and
//   E_r  one on the reference algorithm's double value, at least 4 times its measured
//        largest: another C library's exp or log may differ from the measured one in its
//        last bits.
// The directed modes' bounds are measured with the fast path and the reference algorithm
// both run in that mode (each of their roundings may now err by a whole unit, and the C
// library's functions follow the mode too). A range without them is answered in
// round-to-nearest only.
// A margin is the largest E_f + E_r of the ranges it serves, divided by the share of the
// result the range's errors are relative to (1 where they are relative to |f|).
//
// A range whose bound is zero is answered with an exact value, no rounding test; where
// every_mode is set, it is answered in every rounding direction. Bounds for other code paths
// (FMA) go beside these as those paths appear.
#pragma once

#include <cstddef>

namespace quorin::math::detail {

struct error_bound {
  double fast = 0;       // E_f
  double reference = 0;  // E_r
};

// The bounds in the three directed modes; all zero where the range is not answered in them.
struct directed_bounds {
  error_bound downward, upward, toward_zero;

  constexpr bool measured() const {
    return downward.fast > 0 && upward.fast > 0 && toward_zero.fast > 0;
  }
  // The largest E_f + E_r of the three: one margin serves them all.
  constexpr double largest() const {
    const double down = downward.fast + downward.reference;
    const double up = upward.fast + upward.reference;
    const double zero = toward_zero.fast + toward_zero.reference;
    const double larger = down > up ? down : up;
    return larger > zero ? larger : zero;
  }
};

// mode 0 is round-to-nearest, 1-3 the directed modes in MXCSR's order (downward, upward,
// toward zero).
struct answered_range {
  const char* text;  // as the tools print it
  float lo, hi;      // every float from lo to hi, both included
  bool mirrored;     // and the negatives of those floats, answered alike
  error_bound nearest;
  directed_bounds directed = {};
  bool every_mode = false;
  // Where set, the errors are relative to a size other than |f| (lgamma below zero: the sum
  // of two terms that cancel), and the fast path answers only where |f| keeps this share of
  // it, so the bound relative to |f| is (E_f + E_r) / share.
  double share = 1;
  // Where measured_hi is set, the bounds were measured on [measured_lo, measured_hi] only,
  // which stands for the whole range (cbrt: an exact scaling by 2^(3j)).
  float measured_lo = 0, measured_hi = 0;

  constexpr bool rounded() const { return nearest.fast > 0; }
  constexpr double margin_bound() const { return (nearest.fast + nearest.reference) / share; }
  // The directed modes' bound, 0 where they are not answered with a rounding test.
  constexpr double directed_margin_bound() const {
    return directed.measured() ? directed.largest() / share : 0;
  }
  constexpr error_bound bound_in(unsigned mode) const {
    switch (mode) {
      case 1: return directed.downward;
      case 2: return directed.upward;
      case 3: return directed.toward_zero;
      default: return nearest;
    }
  }
};

// The bound of the margin that serves these ranges: the largest of theirs.
template <std::size_t N>
constexpr double margin_bound(const answered_range (&ranges)[N]) {
  double largest = 0;
  for (const answered_range& r : ranges) {
    if (r.margin_bound() > largest) largest = r.margin_bound();
  }
  return largest;
}

// The same for the directed modes: 0, so that the margin never answers in them, unless every
// rounded range it serves has its directed bounds.
template <std::size_t N>
constexpr double directed_margin_bound(const answered_range (&ranges)[N]) {
  double largest = 0;
  for (const answered_range& r : ranges) {
    if (!r.rounded()) continue;
    if (r.directed_margin_bound() == 0) return 0;
    if (r.directed_margin_bound() > largest) largest = r.directed_margin_bound();
  }
  return largest;
}

namespace fast_path_ranges {

inline constexpr error_bound erf_bound = {0x1.7p-44, 0x1.2p-49};
inline constexpr answered_range erf[] = {
    {"[2^-20, 4)", 0x1p-20f, 0x1.fffffep+1f, true, erf_bound},
    {"[4, 5.8)", 4.0f, 0x1.733332p+2f, true, {}},  // 1 - erfc rounds to 1
    {"[5.8, FLT_MAX]", 0x1.733334p+2f, 0x1.fffffep+127f, true, {}, {}, true},  // 1 - 0 is exact
};

inline constexpr error_bound erfc_bound = {0x1.9p-44, 0x1.2p-49};
inline constexpr answered_range erfc[] = {
    {"[-26.5, -4]", -26.5f, -4.0f, false, {}},  // 2 - erfc(-x) rounds to 2
    {"(-4, -2^-20]", -0x1.fffffep+1f, -0x1p-20f, false, erfc_bound},
    {"[2^-20, 9.1)", 0x1p-20f, 0x1.233332p+3f, false, erfc_bound},
};

// The table path. Round-to-nearest as measured before the directed modes. In the directed
// modes E_f is the analysis in log1p_expm1_fast.hpp (below 2^-43.1 with the truncation's
// reduction), checked on every float of (-25, -2^-26] (2^-43.97 to 2^-43.99 in each mode)
// and on a stride of 256 of [2^-26, 88) (2^-43.88 to 2^-43.89; the check on every float
// pending); E_r measured on every float, largest 2^-51.48 (downward and toward
// zero, (-25, -2^-26]) and 2^-50.87 (downward and toward zero, [2^-26, 88)), 2^-51.00
// upward: 4 x 2^-50.87 is 2^-48.87, bound 2^-48.42.
inline constexpr error_bound expm1_bound = {0x1p-43, 0x1.1p-50};
inline constexpr directed_bounds expm1_directed = {
    {0x1p-43, 0x1.8p-49}, {0x1p-43, 0x1.8p-49}, {0x1p-43, 0x1.8p-49}};
// x + x^2/2 from 2^-52 to 2^-26 in magnitude; not mirrored, since e^x - 1 is not odd. E_f:
// one rounding of the sum (a whole unit in a directed mode) and x^3/6, 2^-53.58.
// Positive: every float measured: E_f 2^-52.88 nearest, 2^-51.94 to 2^-52.00 directed; E_r
// 2^-52.93 nearest (x4: 2^-50.93), 2^-51.90 to 2^-52.01 directed (x4: 2^-49.90).
// Negative: sampled, stride 16: full sweep pending. E_f 2^-52.89 nearest, 2^-51.94 to
// 2^-52.00 directed; E_r 2^-52.92 nearest, 2^-51.99 to 2^-52.03 directed, with 16 times
// for the sample: 2^-48.92 and 2^-47.99.
inline constexpr answered_range expm1_tiny[] = {
    {"(-2^-26, -2^-52]", -0x1.fffffep-27f, -0x1p-52f, false, {0x1.6p-53, 0x1.1p-49},
     {{0x1.6p-52, 0x1.1p-48}, {0x1.6p-52, 0x1.1p-48}, {0x1.6p-52, 0x1.1p-48}}},
    {"[2^-52, 2^-26)", 0x1p-52f, 0x1.fffffep-27f, false, {0x1.6p-53, 0x1p-50},
     {{0x1.6p-52, 0x1p-49}, {0x1.6p-52, 0x1p-49}, {0x1.6p-52, 0x1p-49}}},
};
inline constexpr answered_range expm1[] = {
    {"[2^-126, 2^-52)", 0x1p-126f, 0x1.fffffep-53f, true, {}, {}, true},  // x itself
    expm1_tiny[0],
    expm1_tiny[1],
    // The reference's own -1, no exp: exact in every mode.
    {"[-FLT_MAX, -709]", -0x1.fffffep+127f, -709.0f, false, {}, {}, true},
    // exp(x) - 1 strictly between -1 and the float above it: its float in every mode.
    {"[-704, -25]", -704.0f, -25.0f, false, {}, {}, true},
    {"(-25, -2^-26]", -0x1.8ffffep+4f, -0x1p-26f, false, expm1_bound, expm1_directed},
    {"[2^-26, 88)", 0x1p-26f, 0x1.5ffffep+6f, false, expm1_bound, expm1_directed},
};

inline constexpr answered_range cbrt[] = {
    {"[2^-126, FLT_MAX]", 0x1p-126f, 0x1.fffffep+127f, true, {0x1.6p-52, 0x1.bp-50}, {}, false, 1,
     1.0f, 0x1.fffffep+2f},
};

// The reference's branches, each a range. asinh_imp is exactly odd (it reflects), and so is
// atanh_imp below 0.5, so their positive floats stand for the negative ones; atanh_imp is not
// from 0.5 up, where each sign is a range of its own.
inline constexpr error_bound acosh_bound = {0x1p-45, 0x1p-49};
inline constexpr answered_range acosh[] = {
    {"(1, 1 + 2^-5)", 0x1.000002p0f, 0x1.07fffep0f, false, acosh_bound},
    {"[1 + 2^-5, 1.5)", 0x1.08p0f, 0x1.7ffffep0f, false, acosh_bound},
    {"[1.5, 2^26]", 1.5f, 0x1p26f, false, acosh_bound},
};

inline constexpr error_bound asinh_bound = {0x1p-42, 0x1p-49};
inline constexpr answered_range asinh[] = {
    {"[2^-26, 2^-13)", 0x1p-26f, 0x1.fffffep-14f, true, asinh_bound},
    {"[2^-13, 2^-5)", 0x1p-13f, 0x1.fffffep-6f, true, asinh_bound},
    {"[2^-5, 0.5)", 0x1p-5f, 0x1.fffffep-2f, true, asinh_bound},
    {"[0.5, 2^26]", 0.5f, 0x1p26f, true, asinh_bound},
};

inline constexpr error_bound atanh_bound = {0x1.4p-48, 0x1p-49};
inline constexpr answered_range atanh[] = {
    {"[2^-26, 2^-13)", 0x1p-26f, 0x1.fffffep-14f, true, atanh_bound},
    {"[2^-13, 0.5)", 0x1p-13f, 0x1.fffffep-2f, true, atanh_bound},
    {"-[0.5, 1 - 2^-20]", -0x1.ffffep-1f, -0.5f, false, atanh_bound},
    {"[0.5, 1 - 2^-20]", 0.5f, 0x1.ffffep-1f, false, atanh_bound},
};

// E_f from the table's 2^-53.2 of D, the rounding of D (|D| < 7.5), the exponential's
// 2^-52.8 and four roundings: about 2^-47.9. E_r the rest of the margin, 2^-45.4.
inline constexpr error_bound tgamma_bound = {0x1p-47, 0x1.8p-46};
// In the directed modes, sampled, stride 16: full sweep pending. Largest measured, over the
// rounded ranges: E_f 2^-47.62 downward, 2^-47.70 upward, 2^-47.67 toward zero (all on
// (-40, -1]); E_r 2^-49.18 on [7/8, 35.04) downward and upward, 2^-48.23 on (-40, -1] toward
// zero. Bounds at least 6 x (E_f, above its analysis) and 16 x (E_r) those. The full sweep of
// [2^-26, 7/8) (a726bca's fast path, the reference as here) gives E_r 2^-49.77 downward.
inline constexpr directed_bounds tgamma_directed = {
    {0x1p-45, 0x1p-44}, {0x1p-45, 0x1p-44}, {0x1p-45, 0x1p-44}};
inline constexpr answered_range tgamma[] = {
    {"[2^-26, 7/8)", 0x1p-26f, 0x1.bffffep-1f, false, tgamma_bound, tgamma_directed},
    {"[7/8, 35.04)", 0.875f, 0x1.18521ep+5f, false, tgamma_bound, tgamma_directed},
    // Overflow: +inf or FLT_MAX by the mode, and ERANGE, as the reference's narrowing gives.
    {"[35.04, 170]", 0x1.18522p+5f, 170.0f, false, {}, {}, true},
    {"[172, +inf]", 172.0f, __builtin_inff(), false, {}, {}, true},  // +inf and ERANGE
    {"(-40, -1]", -0x1.3ffffep+5f, -1.0f, false, tgamma_bound, tgamma_directed},
    {"(-1, -2^-26]", -0x1.fffffep-1f, -0x1p-26f, false, tgamma_bound, tgamma_directed},
};

// Below zero ln |Gamma(x)| = -A - B cancels next to its zeros: the errors are relative to
// |A| + |B|, and the fast path answers only where the result keeps 2^-10 of it.
inline constexpr double lgamma_share = 0x1p-10;
inline constexpr error_bound lgamma_positive_bound = {0x1p-46, 0x1p-46};
// In the directed modes, sampled (stride 16, and 1024 on [16, 2^24)): full sweep pending.
// Largest measured: E_f 2^-46.94 on [16, 2^24) upward (quick_log's approximation error, as in
// round-to-nearest), at most 2^-49.74 elsewhere; E_r 2^-49.63 on [7/8, 16) downward. Bounds
// at least 3.8 x (E_f, near its analysis) and 16 x (E_r) those.
inline constexpr directed_bounds lgamma_positive_directed = {
    {0x1p-45, 0x1p-45}, {0x1p-45, 0x1p-45}, {0x1p-45, 0x1p-45}};
// [2^-40, 2^-26) measured on every float in all four modes: E_f at most 2^-49.24 (toward
// zero), E_r at most 2^-51.97 (x4: 2^-49.97).
inline constexpr answered_range lgamma_positive[] = {
    {"[2^-40, 2^-26)", 0x1p-40f, 0x1.fffffep-27f, false, lgamma_positive_bound,
     lgamma_positive_directed},
    {"[2^-26, 7/8)", 0x1p-26f, 0x1.bffffep-1f, false, lgamma_positive_bound,
     lgamma_positive_directed},
    {"[7/8, 16)", 0.875f, 0x1.fffffep+3f, false, lgamma_positive_bound, lgamma_positive_directed},
    {"[16, 2^24)", 16.0f, 0x1.fffffep+23f, false, lgamma_positive_bound, lgamma_positive_directed},
    {"[2^24, 2^122)", 0x1p24f, 0x1.fffffep+121f, false, lgamma_positive_bound,
     lgamma_positive_directed},
};
inline constexpr error_bound lgamma_negative_bound = {0x1p-48, 0x1p-48};
// In the directed modes, sampled, stride 16: full sweep pending. Largest measured, relative
// to |A| + |B|: E_f 2^-49.66 on (-2^23, -2^-26] downward and toward zero, E_r 2^-49.59 there
// toward zero (2^-49.69 on [-16, -2]). Bounds 12 x (E_f) and 22 x (E_r) those.
inline constexpr directed_bounds lgamma_negative_directed = {
    {0x1p-46, 0x1p-45}, {0x1p-46, 0x1p-45}, {0x1p-46, 0x1p-45}};
inline constexpr answered_range lgamma_negative[] = {
    {"[-16, -2] /(|A|+|B|)", -16.0f, -2.0f, false, lgamma_negative_bound,
     lgamma_negative_directed, false, lgamma_share},
    {"(-2^23, -2^-26] /(|A|+|B|)", -0x1.fffffep+22f, -0x1p-26f, false, lgamma_negative_bound,
     lgamma_negative_directed, false, lgamma_share},
};

}  // namespace fast_path_ranges
}  // namespace quorin::math::detail
