// The measurement behind quorin-error-bounds, also linked into the quick suite's sample of
// it: the largest relative errors against MPFR of a fast path's double value (E_f) and of
// its reference algorithm's (E_r) over the floats of one registry range, and whether they
// stay within the range's bounds.
#pragma once

#include <cstdint>

#include "quorin/math/fast_path_registry.hpp"

namespace quorin_error_bounds {

using quorin::math::detail::answered_range;
using quorin::math::detail::fast_path_row;

// The safety factor on the measured E_r: another C library's exp or log may differ in its
// last bits from the one measured here.
constexpr double safety_factor = 4;

struct largest_error {
  double error = 0;
  float at = 0;
  void take(double e, float x);  // a NaN error counts as infinite
};

// The rounding modes, in the registry's order: round-to-nearest, then the directed modes in
// MXCSR's order.
inline constexpr const char* mode_names[4] = {"nearest", "downward", "upward", "towardzero"};

struct mode_errors {
  largest_error reference;  // E_r
  largest_error fast;       // E_f
};

struct range_errors {
  mode_errors in[4];  // by mode; those not measured stay zero
  std::uint64_t inputs = 0;
  double seconds = 0;
};

// The floats a range's bounds were measured on: [measured_lo, measured_hi] where it names
// them, else the range itself; the positive floats stand for a mirrored range's negatives,
// both paths being exactly odd there.
struct measured_floats {
  float lo, hi;
};
measured_floats measured_floats_of(const answered_range& r);

struct measure_options {
  unsigned threads = 6;
  std::uint64_t stride = 1;  // every stride-th float only
  // MPFR's own evaluations in place of the accuracy table's cheaper near-exact ones, which
  // for lgamma first build a table of logarithms (128 MB, about 25 s).
  bool plain_mpfr = false;
  // The modes measured, bit m for mode m: each input's MPFR value serves them all, and both
  // paths run in the mode itself.
  unsigned modes = 1;
  // The FMA code path's fast value in place of the generic one's (rows with that variant,
  // on a processor with FMA and AVX2 only).
  bool fma_path = false;
};

// E_f and E_r of a range with a rounding test. Exits with status 2 when MPFR has no
// evaluation of the row's function.
range_errors measure(const fast_path_row& row, const answered_range& r,
                     const measure_options& options);

// In mode m: E_f within the range's E_f bound and 4 E_r within its E_r bound (pass the range
// on_fma_path() for the FMA code path's measurement). A directed
// mode without bounds in the registry is within them (nothing answers there yet).
bool within_bounds(const answered_range& r, const range_errors& e, unsigned mode);

}  // namespace quorin_error_bounds
