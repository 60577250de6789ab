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
// every_mode is set, it is answered in every rounding direction. A range answered by an FMA
// variant too carries that variant's E_f per mode (fma); its E_r is the range's own.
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

// E_f of the FMA code path in each mode, where the range has one; the reference's E_r is the
// same on every path and comes from the range's own rows.
struct fma_bounds {
  double nearest = 0, downward = 0, upward = 0, toward_zero = 0;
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
  // E_f on the FMA code path; zero where that path has no variant (or has not been measured).
  fma_bounds fma = {};

  constexpr bool rounded() const { return nearest.fast > 0; }
  constexpr double margin_bound() const { return (nearest.fast + nearest.reference) / share; }
  // The directed modes' bound, 0 where they are not answered with a rounding test.
  constexpr double directed_margin_bound() const {
    return directed.measured() ? directed.largest() / share : 0;
  }
  // The same range with the FMA code path's E_f in place of the generic one's. A range
  // whose FMA rows are missing stops the compilation of the margin that would rest on them.
  constexpr answered_range on_fma_path() const {
    if (!rounded()) return *this;
    if (!(fma.nearest > 0)) throw "answered_range: no E_f rows for the FMA code path";
    answered_range r = *this;
    r.nearest.fast = fma.nearest;
    r.directed.downward.fast = fma.downward;
    r.directed.upward.fast = fma.upward;
    r.directed.toward_zero.fast = fma.toward_zero;
    return r;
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

// The margins of the FMA code path: the same, with each range's FMA rows for E_f.
template <std::size_t N>
constexpr double fma_margin_bound(const answered_range (&ranges)[N]) {
  double largest = 0;
  for (const answered_range& range : ranges) {
    const answered_range r = range.on_fma_path();
    if (r.margin_bound() > largest) largest = r.margin_bound();
  }
  return largest;
}
template <std::size_t N>
constexpr double fma_directed_margin_bound(const answered_range (&ranges)[N]) {
  double largest = 0;
  for (const answered_range& range : ranges) {
    if (!range.rounded()) continue;
    const answered_range r = range.on_fma_path();
    if (r.directed_margin_bound() == 0) return 0;
    if (r.directed_margin_bound() > largest) largest = r.directed_margin_bound();
  }
  return largest;
}

namespace fast_path_ranges {

// Directed modes, full sweeps (every float, the reference's figure before the factor 4):
// erf [2^-20, 4): E_f 2^-43.68 in each, E_r 2^-50.18 downward, 2^-50.30 upward, 2^-50.44
// toward zero.
// The FMA variant (erf_fast_fma.hpp): the approximations' 2^-42.75 (the interval [0, 1/8),
// 2^-43.67 from there up) and a few units of 2^-53 from the fused evaluation, one E_f of
// 2^-42.68 for every mode; measured on every float, 2^-42.76 in each of the four (the same
// with the row by the floor of 8x + 32 and the two Horner halves: 1723 s on 3 threads at a
// load of 60-80). Its negative rows give -y(|x|) of the mirrored mode (downward and upward
// exchanged), so the positive floats in the four modes cover the negative ones under the one
// E_f: the row is picked by floor(8 |x|), so the multiples -k/8 take their own rows mirrored
// too (test_error_bounds checks those 31 in each mode, where an index off by one would show).
inline constexpr error_bound erf_bound = {0x1.7p-44, 0x1.2p-49};
inline constexpr error_bound erf_directed_bound = {0x1.7p-44, 0x1p-48};
inline constexpr answered_range erf[] = {
    {"[2^-20, 4)", 0x1p-20f, 0x1.fffffep+1f, true, erf_bound,
     {erf_directed_bound, erf_directed_bound, erf_directed_bound}, false, 1, 0, 0,
     {0x1.4p-43, 0x1.4p-43, 0x1.4p-43, 0x1.4p-43}},
    // 1 - erfc lies strictly between 1 - 2^-24 and 1 in every mode.
    {"[4, 5.8)", 4.0f, 0x1.733332p+2f, true, {}, {}, true},
    {"[5.8, FLT_MAX]", 0x1.733334p+2f, 0x1.fffffep+127f, true, {}, {}, true},  // 1 - 0 is exact
};

// erfc (-4, -2^-20]: E_f 2^-45.75 downward, 2^-45.76 upward, 2^-45.75 toward zero; E_r
// 2^-51.81, 2^-51.86, 2^-51.99. erfc [2^-20, 9.1): E_f 2^-43.51 in each; E_r 2^-50.03,
// 2^-50.09, 2^-50.05.
// The FMA variant (erf_fast_fma.hpp): 1 + erf(|x|) below zero (erf's error, times
// erf/(1 + erf) <= 1/2), 1 - erf below 1/2 (times at most 1.09), and from 1/2 up the
// polynomial's 2^-43.53, the fused exp's 2^-47.3 and a few roundings, below 2^-43.4; one E_f
// of 2^-42.68 for every mode. Measured on every float of (-4, -2^-20], with erf's mirrored
// rows (1 - erf(x), erf(x) = -erf(|x|) of the mirrored mode): 2^-45.76 (nearest, downward,
// upward), 2^-45.75 (toward zero), 1088 s on 3 threads at a load near 50 (the same with
// erf's floor row and Horner halves, 2079 s at 60-80; the row by floor(8 |x|) changes only
// the 31 multiples -k/8, from the row below's polynomial to their own mirrored, which
// test_error_bounds measures in each mode); on every float of
// [2^-20, 9.1) (whose values the mirrored rows leave as they were): 2^-43.47
// (nearest), 2^-43.43 to 2^-43.44 (directed), a factor of 1.7 inside the bound; the same
// four figures swept again on every float with erf's floor row and Horner halves (which
// the rows from the bits leave as they are there), 2398 s on 2 threads at a load of 50-69.
inline constexpr error_bound erfc_bound = {0x1.9p-44, 0x1.2p-49};
inline constexpr error_bound erfc_directed_bound = {0x1.9p-44, 0x1.8p-48};
inline constexpr answered_range erfc[] = {
    // 2 - erfc(-x) lies in (2 - 2^-24, 2] in every mode.
    {"[-26.5, -4]", -26.5f, -4.0f, false, {}, {}, true},
    {"(-4, -2^-20]", -0x1.fffffep+1f, -0x1p-20f, false, erfc_bound,
     {erfc_directed_bound, erfc_directed_bound, erfc_directed_bound}, false, 1, 0, 0,
     {0x1.4p-43, 0x1.4p-43, 0x1.4p-43, 0x1.4p-43}},
    {"[2^-20, 9.1)", 0x1p-20f, 0x1.233332p+3f, false, erfc_bound,
     {erfc_directed_bound, erfc_directed_bound, erfc_directed_bound}, false, 1, 0, 0,
     {0x1.4p-43, 0x1.4p-43, 0x1.4p-43, 0x1.4p-43}},
    // 0 < erfc < 2^-150: 0 (2^-149 upward) with ERANGE, the reference's narrowing.
    {"[10.125, 26.5]", 10.125f, 26.5f, false, {}, {}, true},
};

// The table path. E_f is the analysis in log1p_expm1_fast.hpp (below 2^-43.1 in every mode:
// the reduction, an integer nearest t by the offset shift in a directed mode, leaves r exact
// within 1/2 as in round-to-nearest), with the polynomial in Estrin's order; measured on
// every float of each range in each mode: (-25, -2^-26] 2^-43.97 to 2^-43.99, [2^-26, 88)
// 2^-43.88 to 2^-43.89. E_r (the reference, unchanged) measured on
// every float, largest 2^-51.48 (downward and toward zero, (-25, -2^-26]) and 2^-50.87
// (downward and toward zero, [2^-26, 88)), 2^-51.00 upward: 4 x 2^-50.87 is 2^-48.87,
// bound 2^-48.42.
inline constexpr error_bound expm1_bound = {0x1p-43, 0x1.1p-50};
inline constexpr directed_bounds expm1_directed = {
    {0x1p-43, 0x1.8p-49}, {0x1p-43, 0x1.8p-49}, {0x1p-43, 0x1.8p-49}};
// The FMA variant: the same polynomial and table, k by the rounding instruction (exact r
// within 1/2 in every mode), fewer roundings; its one rounding test takes the wider of the
// two margins. Measured on every float of each range in each mode: (-25, -2^-26] 2^-43.97
// to 2^-43.99, [2^-26, 88) 2^-43.88 to 2^-43.89 (the polynomial's error and the table's
// dropped low part dominate; the bound is the generic one's).
inline constexpr fma_bounds expm1_fma = {0x1p-43, 0x1p-43, 0x1p-43, 0x1p-43};
inline constexpr answered_range expm1[] = {
    {"[2^-126, 2^-52)", 0x1p-126f, 0x1.fffffep-53f, true, {}, {}, true},  // x itself
    // x + x^2 in float: it, e^x - 1 and the reference's double (no platform function there)
    // lie strictly between x and its neighbour on e^x - 1's side: the same float in every
    // mode (the argument in log1p_expm1_fast.hpp, checked on every float in each state).
    {"±[2^-52, 2^-26)", 0x1p-52f, 0x1.fffffep-27f, true, {}, {}, true},
    // The reference's own -1, no exp: exact in every mode.
    {"[-FLT_MAX, -709]", -0x1.fffffep+127f, -709.0f, false, {}, {}, true},
    // exp(x) - 1 strictly between -1 and the float above it: its float in every mode.
    {"[-704, -25]", -704.0f, -25.0f, false, {}, {}, true},
    {"(-25, -2^-26]", -0x1.8ffffep+4f, -0x1p-26f, false, expm1_bound, expm1_directed, false, 1,
     0, 0, expm1_fma},
    {"[2^-26, 88)", 0x1p-26f, 0x1.5ffffep+6f, false, expm1_bound, expm1_directed, false, 1, 0, 0,
     expm1_fma},
};

// E_f: the correction's remainder, 2.0001 e^2 = 2^-43.34 for the estimate's relative error e
// (below 2^-22.17), and 8 units of 2^-53 of roundings in round-to-nearest (twice that in
// the directed modes; one fewer on the FMA path), 2^-43.31 at most in all. Measured on every float of [1, 8), the same on both code paths: nearest 2^-43.35,
// directed 2^-43.34 at most. One directed E_f for all three, since a negative argument runs
// the positive one's evaluation in the opposite direction. E_r measured 2^-51.29 (nearest),
// 2^-50.77 (downward), 2^-50.78 (upward, toward zero), times 4 and up.
inline constexpr error_bound cbrt_directed_bound = {0x1p-43, 0x1.3p-49};
inline constexpr answered_range cbrt[] = {
    {"[2^-126, FLT_MAX]", 0x1p-126f, 0x1.fffffep+127f, true, {0x1p-43, 0x1.bp-50},
     {cbrt_directed_bound, cbrt_directed_bound, cbrt_directed_bound}, false, 1, 1.0f,
     0x1.fffffep+2f, {0x1p-43, 0x1p-43, 0x1p-43, 0x1p-43}},
};

// The reference's branches, each a range. asinh_imp is exactly odd (it reflects), so its
// positive floats stand for the negative ones; atanh_imp is not in the directed modes, so
// each sign of atanh is a range of its own.
// In the directed modes E_f is twice the nearest bound: the approximations' error is the
// same and each rounding at most doubles (measured: within 2^-0.1 of the nearest figure).
// E_r in the directed modes, the largest of the three modes on any range up to 2^26, on
// every float: acosh 2^-51.12, asinh 2^-50.86, atanh 2^-51.33 (the bounds, 2^-47, 2^-46 and
// 2^-47, were set from a sampled run with a factor 16 and are over 4 times these).
// Above 2^26 (ln 2x by quick_log, 2^-49.6 relative by its bound) E_f is 2^-48 (2^-47 in the
// directed modes). Measured on every float in each mode, nearest / downward / upward /
// toward zero: acosh E_f 2^-50.07 / -49.94 / -49.51 / -49.94, E_r 2^-52.29 / -51.11 /
// -51.60 / -51.11; asinh E_f 2^-50.08 / -49.93 / -49.51 / -49.93, E_r 2^-52.24 / -51.11 /
// -50.82 / -51.11 (4 x the largest, 2^-48.82, is inside each E_r bound). Their sums stay
// below the other ranges', so the margins are theirs.
// acosh's and asinh's FMA variants (fma rows): the plain evaluation's bounds, per mode. Their
// fused steps round once where the plain ones round twice, and quick_log_fma's
// r = m (1/c) - 1 adds 2^-53 absolute (1/c's rounding), 2^-51 of acosh and 2^-49 of asinh at
// most where they take it; measured (stride 64, every mode) within 2^-0.04 of the plain
// figures: acosh 2^-45.58, asinh 2^-42.66, above 2^26 2^-49.78 (upward); full sweeps pending
// (above 2^26, 2^29.7 floats a function and mode: some 7 hours on 2 threads for the two).
inline constexpr error_bound acosh_bound = {0x1p-45, 0x1p-49};
inline constexpr error_bound acosh_directed_bound = {0x1p-44, 0x1p-47};
inline constexpr directed_bounds acosh_directed = {acosh_directed_bound, acosh_directed_bound,
                                                   acosh_directed_bound};
inline constexpr error_bound acosh_large_bound = {0x1p-48, 0x1p-48};
inline constexpr error_bound acosh_large_directed_bound = {0x1p-47, 0x1p-47};
inline constexpr directed_bounds acosh_large_directed = {
    acosh_large_directed_bound, acosh_large_directed_bound, acosh_large_directed_bound};
// acosh's FMA variant takes ln v from 1 + 2^-5 to 2^26 on a table of its own, picked by
// y = x - 1 (acosh_log_fma): below 2^-45.5 relative by its analysis. On every float of
// [1 + 2^-5, 1.5) and [1.5, 2^26] in each mode, nearest / downward / upward / toward zero,
// its value lies within 2^-50.15 / -50.15 / -50.47 / -50.15 and 2^-48.65 / -48.59 / -48.66 /
// -48.59 of the reference's double, so E_f there is below 2^-48.3 with the reference's E_r
// (2^-51.12 at most). quorin-error-bounds on every float of [1 + 2^-5, 1.5), each mode:
// E_f 2^-50.26 / -49.85 / -50.22 / -49.99; the full sweep of [1.5, 2^26] pending.
inline constexpr fma_bounds acosh_fma = {0x1p-45, 0x1p-44, 0x1p-44, 0x1p-44};
inline constexpr fma_bounds acosh_large_fma = {0x1p-48, 0x1p-47, 0x1p-47, 0x1p-47};
inline constexpr answered_range acosh[] = {
    {"(1, 1 + 2^-5)", 0x1.000002p0f, 0x1.07fffep0f, false, acosh_bound, acosh_directed, false,
     1, 0, 0, acosh_fma},
    {"[1 + 2^-5, 1.5)", 0x1.08p0f, 0x1.7ffffep0f, false, acosh_bound, acosh_directed, false, 1,
     0, 0, acosh_fma},
    {"[1.5, 2^26]", 1.5f, 0x1p26f, false, acosh_bound, acosh_directed, false, 1, 0, 0,
     acosh_fma},
    {"(2^26, FLT_MAX]", 0x1.000002p26f, 0x1.fffffep+127f, false, acosh_large_bound,
     acosh_large_directed, false, 1, 0, 0, acosh_large_fma},
};

inline constexpr error_bound asinh_bound = {0x1p-42, 0x1p-49};
inline constexpr error_bound asinh_directed_bound = {0x1p-41, 0x1p-46};
inline constexpr directed_bounds asinh_directed_bounds = {
    asinh_directed_bound, asinh_directed_bound, asinh_directed_bound};
inline constexpr error_bound asinh_large_bound = {0x1p-48, 0x1p-48};
inline constexpr error_bound asinh_large_directed_bound = {0x1p-47, 0x1p-46};
inline constexpr directed_bounds asinh_large_directed = {
    asinh_large_directed_bound, asinh_large_directed_bound, asinh_large_directed_bound};
inline constexpr fma_bounds asinh_fma = {0x1p-42, 0x1p-41, 0x1p-41, 0x1p-41};
inline constexpr fma_bounds asinh_large_fma = {0x1p-48, 0x1p-47, 0x1p-47, 0x1p-47};
// asinh's FMA variant takes ln v from 2^-4 to 2^26 on a table of its own, picked by |x|
// (asinh_log_fma): below 2^-43.5 relative by its analysis, under the rows' bounds, which the
// odd polynomial below 2^-4 sets (2^-43.82 measured there). On every float of [2^-4, 0.5)
// and [0.5, 2^26] in each mode, nearest / downward / upward / toward zero, its value lies
// within 2^-48.19 / -47.30 / -47.14 / -47.83 and 2^-47.65 / -47.65 / -47.69 / -47.69 of the
// reference's double, so E_f there is below 2^-46.9 with the reference's E_r (2^-50.86 at
// most). quorin-error-bounds on every float of [2^-5, 0.5), each mode: E_f 2^-43.82 (the odd
// polynomial's, below 2^-4); at stride 64 on [0.5, 2^26]: 2^-47.70 / -47.62 / -47.79 /
// -47.66, the full sweep pending.
// Below 2^-13 the fast path answers with the reference's series itself, in every mode.
inline constexpr answered_range asinh[] = {
    {"[2^-26, 2^-13)", 0x1p-26f, 0x1.fffffep-14f, true, {}, {}, true},  // the series itself
    {"[2^-13, 2^-5)", 0x1p-13f, 0x1.fffffep-6f, true, asinh_bound, asinh_directed_bounds, false,
     1, 0, 0, asinh_fma},
    {"[2^-5, 0.5)", 0x1p-5f, 0x1.fffffep-2f, true, asinh_bound, asinh_directed_bounds, false, 1,
     0, 0, asinh_fma},
    {"[0.5, 2^26]", 0.5f, 0x1p26f, true, asinh_bound, asinh_directed_bounds, false, 1, 0, 0,
     asinh_fma},
    {"(2^26, FLT_MAX]", 0x1.000002p26f, 0x1.fffffep+127f, true, asinh_large_bound,
     asinh_large_directed, false, 1, 0, 0, asinh_large_fma},
};

// atanh runs its two lanes on x itself, {1 + x, 1 - x}: exactly odd rounding to nearest or
// toward zero, not downward or upward, and the reference is not odd in the directed modes,
// so each sign is a range of its own and every figure below is the larger of the two signs,
// measured on every float in each mode. From 0.5 up (one step sums e ln2 + ln c + r, and
// the factors 1/2 and -1/2 are folded in): E_f nearest / downward / upward / toward zero
// 2^-50.71 / -49.73 / -49.81 / -49.82; E_r -[0.5, 1 - 2^-20] 2^-52.33 / -51.33 / -51.33 /
// -52.00, [0.5, 1 - 2^-20] 2^-52.41 / -51.41 / -51.41 / -51.41.
inline constexpr error_bound atanh_bound = {0x1.4p-48, 0x1p-49};
inline constexpr error_bound atanh_directed_bound = {0x1.4p-47, 0x1p-47};
inline constexpr directed_bounds atanh_directed = {atanh_directed_bound, atanh_directed_bound,
                                                   atanh_directed_bound};
// The FMA variant from 0.5 up: the plain evaluation's bounds, per mode (measured on every
// float 2^-50.87 / -50.29 / -50.18 / -50.18).
inline constexpr fma_bounds atanh_fma = {0x1.4p-48, 0x1.4p-47, 0x1.4p-47, 0x1.4p-47};
// Below 0.5 r = m (1/c) - 1 carries 1/c's rounding (2^-53) and, on the generic path, the
// product's (half a unit, a whole one in a directed mode) in each logarithm where c is not
// 1, that is from |x| = 2^-9 up (next to 1, c = 1 and r is exact): against atanh x >= 2^-9,
// 2^-44.2 in round-to-nearest and 2^-43.6 in a directed mode at most, with the polynomial's
// 2^-48.2 on top. Measured on the generic path 2^-44.66 / -44.19 / -43.82 / -44.20 (next to
// |x| = 2^-9); on the FMA path, which rounds m (1/c) - 1 once, 2^-46.66 / -46.65 / -46.65 /
// -46.64 (next to |x| = 3/2^9). E_r: -[2^-13, 0.5) 2^-52.01 / -51.47 / -51.48 / -51.41 and
// [2^-13, 0.5) 2^-52.01 / -51.78 / -51.81 / -51.41: 4 times the largest, 2^-49.41, under
// the directed bound 2^-47, and 2^-50.01 under the nearest 2^-49.
inline constexpr error_bound atanh_below_half_bound = {0x1p-44, 0x1p-49};
inline constexpr error_bound atanh_below_half_directed_bound = {0x1.8p-44, 0x1p-47};
inline constexpr directed_bounds atanh_below_half_directed = {atanh_below_half_directed_bound,
                                                              atanh_below_half_directed_bound,
                                                              atanh_below_half_directed_bound};
inline constexpr fma_bounds atanh_fma_below_half = {0x1.8p-46, 0x1.8p-46, 0x1.8p-46, 0x1.8p-46};
inline constexpr answered_range atanh[] = {
    {"[2^-26, 2^-13)", 0x1p-26f, 0x1.fffffep-14f, true, {}, {}, true},  // the series itself
    {"-[2^-13, 0.5)", -0x1.fffffep-2f, -0x1p-13f, false, atanh_below_half_bound,
     atanh_below_half_directed, false, 1, 0, 0, atanh_fma_below_half},
    {"[2^-13, 0.5)", 0x1p-13f, 0x1.fffffep-2f, false, atanh_below_half_bound,
     atanh_below_half_directed, false, 1, 0, 0, atanh_fma_below_half},
    {"-[0.5, 1 - 2^-20]", -0x1.ffffep-1f, -0.5f, false, atanh_bound, atanh_directed, false, 1,
     0, 0, atanh_fma},
    {"[0.5, 1 - 2^-20]", 0.5f, 0x1.ffffep-1f, false, atanh_bound, atanh_directed, false, 1, 0,
     0, atanh_fma},
};

// E_f from the table's 2^-53.2 of D, the rounding of D (|D| < 7.5), the exponential's
// 2^-52.8 and four roundings: about 2^-47.9. E_r the rest of the margin, 2^-45.4.
inline constexpr error_bound tgamma_bound = {0x1p-47, 0x1.8p-46};
// In the directed modes, measured on every float of each rounded range in each mode. Largest
// E_f: 2^-50.78 / -50.56 / -50.78 (downward / upward / toward zero) on [2^-26, 7/8), 2^-48.25
// / -48.19 / -47.88 on [7/8, 35.04), 2^-47.62 / -47.62 / -47.67 on (-40, -1], 2^-49.96 /
// -49.84 / -50.36 on (-1, -2^-26]. Largest E_r: 2^-49.77 / -49.87 / -49.77 on [2^-26, 7/8),
// 2^-49.07 / -49.18 / -49.07 on [7/8, 35.04), 2^-49.16 / -49.21 / -48.19 on (-40, -1],
// 2^-49.71 / -49.63 / -49.52 on (-1, -2^-26]. The bounds are 6.1 x the largest E_f and
// 18 x the largest E_r (2^-48.19, toward zero).
inline constexpr directed_bounds tgamma_directed = {
    {0x1p-45, 0x1p-44}, {0x1p-45, 0x1p-44}, {0x1p-45, 0x1p-44}};
// The FMA variant (gamma_fast_fma.hpp): the same table with fused steps, its own exponential
// (exp_fused's polynomial, 2^-48.23 on ln2/256 and 2^-47.47 on the ln2/128 that a directed
// mode's shift reaches), the reciprocal tables and one product for 1/q. By analysis about
// 2^-47.0 in round-to-nearest (the polynomial, D's rounding and evaluation, the one-step
// reduction's constant, five roundings) and 2^-46.2 in the directed modes. Measured on every
// 16th float of each range in each mode (full sweep pending): largest E_f 2^-47.55 in
// round-to-nearest ([7/8, 35.04), next to 32), 2^-46.73 upward on (-40, -1], at most
// 2^-46.85 downward and 2^-46.78 toward zero; rows 2.9 and 3.3 x those.
inline constexpr fma_bounds tgamma_fma = {0x1p-46, 0x1p-45, 0x1p-45, 0x1p-45};
inline constexpr answered_range tgamma[] = {
    {"[2^-26, 7/8)", 0x1p-26f, 0x1.bffffep-1f, false, tgamma_bound, tgamma_directed, false, 1,
     0, 0, tgamma_fma},
    {"[7/8, 35.04)", 0.875f, 0x1.18521ep+5f, false, tgamma_bound, tgamma_directed, false, 1, 0,
     0, tgamma_fma},
    // Overflow: +inf or FLT_MAX by the mode, and ERANGE, as the reference's narrowing gives.
    {"[35.04, 170]", 0x1.18522p+5f, 170.0f, false, {}, {}, true},
    {"[172, +inf]", 172.0f, __builtin_inff(), false, {}, {}, true},  // +inf and ERANGE
    {"(-40, -1]", -0x1.3ffffep+5f, -1.0f, false, tgamma_bound, tgamma_directed, false, 1, 0, 0,
     tgamma_fma},
    {"(-1, -2^-26]", -0x1.fffffep-1f, -0x1p-26f, false, tgamma_bound, tgamma_directed, false, 1,
     0, 0, tgamma_fma},
};

// Below zero ln |Gamma(x)| = -A - B cancels next to its zeros: the errors are relative to
// |A| + |B|, and the fast path answers only where the result keeps 2^-10 of it.
inline constexpr double lgamma_share = 0x1p-10;
inline constexpr error_bound lgamma_positive_bound = {0x1p-46, 0x1p-46};
// In the directed modes, measured on every float of each range in each mode. Largest E_f
// 2^-46.90 on [16, 2^24) upward (quick_log's approximation error, as in round-to-nearest), at
// most 2^-49.24 elsewhere ([2^-40, 2^-26) toward zero); largest E_r 2^-49.53 on [7/8, 16)
// downward and toward zero. Bounds 3.7 x (E_f, near its analysis) and 23 x (E_r) those.
inline constexpr directed_bounds lgamma_positive_directed = {
    {0x1p-45, 0x1p-45}, {0x1p-45, 0x1p-45}, {0x1p-45, 0x1p-45}};
// [2^-40, 2^-26) measured on every float in all four modes: E_f at most 2^-49.24 (toward
// zero), E_r at most 2^-51.97 (x4: 2^-49.97).
// [2^-26, 7/8) on the shorter logarithm (lgamma_log), measured on every float in each mode
// on both paths: largest E_f 2^-50.81 / -50.73 (generic / FMA) in round-to-nearest and
// 2^-50.15 on both directed (toward zero), 26 and 35 times below the bounds.
//
// The FMA code path: the same kernels with fused steps, each rounding once where the generic
// path rounds twice, and the same quick_log, so the generic bounds' analysis holds for it as
// it stands; on [2^-40, 2^-26) it computes the generic path's very double. Measured on every
// 256th float of each range in each mode (full sweep pending): largest E_f 2^-46.92 on
// [16, 2^24) upward and 2^-46.99 there in round-to-nearest (quick_log's approximation error,
// as on the generic path), at most 2^-49.43 on the other ranges.
inline constexpr fma_bounds lgamma_positive_fma = {0x1p-46, 0x1p-45, 0x1p-45, 0x1p-45};
inline constexpr answered_range lgamma_positive[] = {
    {"[2^-40, 2^-26)", 0x1p-40f, 0x1.fffffep-27f, false, lgamma_positive_bound,
     lgamma_positive_directed, false, 1, 0, 0, lgamma_positive_fma},
    {"[2^-26, 7/8)", 0x1p-26f, 0x1.bffffep-1f, false, lgamma_positive_bound,
     lgamma_positive_directed, false, 1, 0, 0, lgamma_positive_fma},
    {"[7/8, 16)", 0.875f, 0x1.fffffep+3f, false, lgamma_positive_bound, lgamma_positive_directed,
     false, 1, 0, 0, lgamma_positive_fma},
    {"[16, 2^24)", 16.0f, 0x1.fffffep+23f, false, lgamma_positive_bound, lgamma_positive_directed,
     false, 1, 0, 0, lgamma_positive_fma},
    {"[2^24, 2^122)", 0x1p24f, 0x1.fffffep+121f, false, lgamma_positive_bound,
     lgamma_positive_directed, false, 1, 0, 0, lgamma_positive_fma},
};
inline constexpr error_bound lgamma_negative_bound = {0x1p-48, 0x1p-48};
// Both logarithms on the shorter one (lgamma_log); errors relative to |A| + |B|. Largest E_f
// on [-16, -2], every float in each mode: 2^-51.10 / -51.24 (generic / FMA path) in
// round-to-nearest, 2^-50.09 / -50.16 directed. On (-2^23, -2^-26], the generic path on every
// float in each mode: 2^-50.49 in round-to-nearest, 2^-49.53 / -49.49 / -49.53 directed (1008 s
// on 5 threads); the FMA path on every 64th float (full sweep pending): 2^-50.58 and 2^-49.52
// (upward), 6 and 11 times below the bounds. Largest E_r 2^-49.59 toward zero on both ranges, every
// float in each mode; the directed bounds are 24 x that. The FMA path runs the same kernels
// with fused steps, each rounding once where the generic path rounds twice, so the generic
// analysis holds for it.
inline constexpr directed_bounds lgamma_negative_directed = {
    {0x1p-46, 0x1p-45}, {0x1p-46, 0x1p-45}, {0x1p-46, 0x1p-45}};
inline constexpr fma_bounds lgamma_negative_fma = {0x1p-48, 0x1p-46, 0x1p-46, 0x1p-46};
inline constexpr answered_range lgamma_negative[] = {
    {"[-16, -2] /(|A|+|B|)", -16.0f, -2.0f, false, lgamma_negative_bound,
     lgamma_negative_directed, false, lgamma_share, 0, 0, lgamma_negative_fma},
    {"(-2^23, -2^-26] /(|A|+|B|)", -0x1.fffffep+22f, -0x1p-26f, false, lgamma_negative_bound,
     lgamma_negative_directed, false, lgamma_share, 0, 0, lgamma_negative_fma},
};

}  // namespace fast_path_ranges
}  // namespace quorin::math::detail
