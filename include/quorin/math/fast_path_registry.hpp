// The nine fast paths as data, one row each: the benchmark, tools/error-bounds and the
// identity tests take their lists from here. A row holds the fast path, the entry point's
// frame around the reference algorithm (the code the entry point runs when the fast path
// declines), the two double values whose errors the margin bounds, and the answered ranges
// with their bounds (fast_path_bounds.hpp). Not part of the library: an entry point includes
// only its own frame.
#pragma once

#include <cmath>
#include <cstddef>
#include <string_view>

#include "quorin/math/cbrt_fast.hpp"
#include "quorin/math/code_path.hpp"
#include "quorin/math/entry_frames/acoshf_frame.hpp"
#include "quorin/math/entry_frames/asinhf_frame.hpp"
#include "quorin/math/entry_frames/atanhf_frame.hpp"
#include "quorin/math/entry_frames/cbrtf_frame.hpp"
#include "quorin/math/entry_frames/erfcf_frame.hpp"
#include "quorin/math/entry_frames/erff_frame.hpp"
#include "quorin/math/entry_frames/expm1f_frame.hpp"
#include "quorin/math/entry_frames/lgammaf_frame.hpp"
#include "quorin/math/entry_frames/tgammaf_frame.hpp"
#include "quorin/math/erf_fast.hpp"
#include "quorin/math/erf_fast_fma.hpp"
#include "quorin/math/fast_path_bounds.hpp"
#include "quorin/math/gamma_fast.hpp"
#include "quorin/math/gamma_fast_fma.hpp"
#include "quorin/math/inverse_hyperbolic_fast.hpp"
#include "quorin/math/inverse_hyperbolic_fast_fma.hpp"
#include "quorin/math/log1p_expm1_fast.hpp"

namespace quorin::math::detail {
namespace fast_path_values {

// The reference algorithms' double values before narrowing, at a float x.
inline double erf_reference(float x) {
  return erf_imp(double{x}, false, forwarding_errno_policy(), precision_53());
}
inline double erfc_reference(float x) {
  return erf_imp(double{x}, true, forwarding_errno_policy(), precision_53());
}
inline double expm1_reference(float x) {
  return expm1_imp(double{x}, precision_53(), forwarding_errno_policy());
}
inline double cbrt_reference(float x) { return cbrt_imp(double{x}, errno_policy()); }
inline double acosh_reference(float x) { return acosh_imp(double{x}, forwarding_errno_policy()); }
inline double asinh_reference(float x) { return asinh_imp(double{x}, forwarding_errno_policy()); }
inline double atanh_reference(float x) { return atanh_imp(double{x}, forwarding_errno_policy()); }
inline double tgamma_reference(float x) {
  return gamma_imp(double{x}, forwarding_errno_policy(), lanczos::lanczos13m53());
}
inline double lgamma_reference(float x) {
  return lgamma_imp(double{x}, forwarding_errno_policy(), lanczos::lanczos13m53());
}

// The fast paths' double values, over the floats of their rounded ranges; each carries the
// sign of x where the function is odd.
inline double erf_fast(float x) {
  const double y = erf_fast_value(std::fabs(double{x}), erf_row_of(bits_of(x)));
  return x < 0 ? -y : y;
}
inline double erfc_fast(float x) {
  if (x >= 0.5f) return erfc_fast_value(x);
  const double e = erf_fast_value(std::fabs(double{x}), erf_row_of(bits_of(x)));
  return x < 0 ? 1 + e : 1 - e;
}
QUORIN_MATH_FMA_TARGET inline double erf_fast_fma(float x) { return erf_fast_value_fma(x); }
QUORIN_MATH_FMA_TARGET inline double erfc_fast_fma(float x) {
  if (x >= 0.5f) return erfc_fast_value_fma(x);
  return 1 - erf_fast_value_fma(x);
}
inline double expm1_fast(float x) {
  return expm1_fast_value_at(x, rounding_direction());
}
QUORIN_MATH_FMA_TARGET inline double expm1_fast_fma(float x) { return expm1_fast_value_fma(x); }
inline double cbrt_fast(float x) { return cbrt_fast_value(x); }
QUORIN_MATH_FMA_TARGET inline double cbrt_fast_fma(float x) { return cbrt_fast_value_fma(x); }
inline double acosh_fast(float x) { return acosh_fast_value(x); }
inline double asinh_fast(float x) { return asinh_fast_value(x); }
inline double atanh_fast(float x) { return atanh_fast_value(x); }
QUORIN_MATH_FMA_TARGET inline double acosh_fast_fma(float x) { return acosh_fast_value_fma(x); }
QUORIN_MATH_FMA_TARGET inline double asinh_fast_fma(float x) { return asinh_fast_value_fma(x); }
QUORIN_MATH_FMA_TARGET inline double atanh_fast_fma(float x) { return atanh_fast_value_fma(x); }
inline double tgamma_fast(float x) { return tgamma_fast_value(x); }
QUORIN_MATH_FMA_TARGET inline double tgamma_fast_fma(float x) { return tgamma_fast_value_fma(x); }
inline double lgamma_fast(float x) {
  double terms;
  return lgamma_fast_value(x, terms);
}
inline double lgamma_fast_fma(float x) {
  double terms;
  return lgamma_fast_value_fma(x, terms);
}
// The size lgamma's errors below zero are relative to: |A| + |B| of ln |Gamma(x)| = -A - B.
inline double lgamma_terms(float x) {
  double terms;
  lgamma_fast_value(x, terms);
  return terms;
}

}  // namespace fast_path_values

struct fast_path_row {
  std::string_view name;  // the C name without the quorin_ prefix
  bool (*fast)(float x, float& result);
  float (*frame)(float x);  // what the entry point returns when the fast path declines
  double (*fast_value)(float x);
  double (*reference_value)(float x);
  const answered_range* ranges;
  std::size_t range_count;
  // Where set, the errors of the ranges whose share is below 1 are relative to scale(x).
  double (*scale)(float x) = nullptr;
  // The FMA code path's fast path and double value, where the function has that variant;
  // only to be called where processor_has_fma_avx2().
  bool (*fma_fast)(float x, float& result) = nullptr;
  double (*fma_value)(float x) = nullptr;

  // The fast path the library runs on the code path it chose at load.
  bool (*fast_on(code_path path) const)(float, float&) {
    return path == code_path::fma && fma_fast ? fma_fast : fast;
  }

  const answered_range* begin() const { return ranges; }
  const answered_range* end() const { return ranges + range_count; }
};

namespace fast_path_rows {
// The ranges of lgamma, both signs, in one list.
inline constexpr answered_range lgamma[] = {
    fast_path_ranges::lgamma_positive[0], fast_path_ranges::lgamma_positive[1],
    fast_path_ranges::lgamma_positive[2], fast_path_ranges::lgamma_positive[3],
    fast_path_ranges::lgamma_positive[4],
    fast_path_ranges::lgamma_negative[0], fast_path_ranges::lgamma_negative[1],
};
static_assert(std::size(lgamma) == std::size(fast_path_ranges::lgamma_positive) +
                                       std::size(fast_path_ranges::lgamma_negative));

template <std::size_t N>
constexpr fast_path_row row(std::string_view name, bool (*fast)(float, float&),
                            float (*frame)(float), double (*fast_value)(float),
                            double (*reference_value)(float), const answered_range (&r)[N],
                            double (*scale)(float) = nullptr) {
  return {name, fast, frame, fast_value, reference_value, r, N, scale};
}
// The row with its FMA variant.
constexpr fast_path_row with_fma(fast_path_row r, bool (*fast)(float, float&),
                                 double (*value)(float)) {
  r.fma_fast = fast;
  r.fma_value = value;
  return r;
}
}  // namespace fast_path_rows

inline constexpr fast_path_row fast_paths[] = {
    fast_path_rows::with_fma(
        fast_path_rows::row("erff", erf_fast, reference_erff, fast_path_values::erf_fast,
                            fast_path_values::erf_reference, fast_path_ranges::erf),
        erf_fast_fma, fast_path_values::erf_fast_fma),
    fast_path_rows::with_fma(
        fast_path_rows::row("erfcf", erfc_fast, reference_erfcf, fast_path_values::erfc_fast,
                            fast_path_values::erfc_reference, fast_path_ranges::erfc),
        erfc_fast_fma, fast_path_values::erfc_fast_fma),
    fast_path_rows::with_fma(
        fast_path_rows::row("expm1f", expm1_fast, reference_expm1f, fast_path_values::expm1_fast,
                            fast_path_values::expm1_reference, fast_path_ranges::expm1),
        expm1_fast_fma, fast_path_values::expm1_fast_fma),
    fast_path_rows::with_fma(
        fast_path_rows::row("cbrtf", cbrt_fast, reference_cbrtf, fast_path_values::cbrt_fast,
                            fast_path_values::cbrt_reference, fast_path_ranges::cbrt),
        cbrt_fast_fma, fast_path_values::cbrt_fast_fma),
    fast_path_rows::with_fma(
        fast_path_rows::row("acoshf", acosh_fast, reference_acoshf, fast_path_values::acosh_fast,
                            fast_path_values::acosh_reference, fast_path_ranges::acosh),
        acosh_fast_fma, fast_path_values::acosh_fast_fma),
    fast_path_rows::with_fma(
        fast_path_rows::row("asinhf", asinh_fast, reference_asinhf, fast_path_values::asinh_fast,
                            fast_path_values::asinh_reference, fast_path_ranges::asinh),
        asinh_fast_fma, fast_path_values::asinh_fast_fma),
    fast_path_rows::with_fma(
        fast_path_rows::row("atanhf", atanh_fast, reference_atanhf, fast_path_values::atanh_fast,
                            fast_path_values::atanh_reference, fast_path_ranges::atanh),
        atanh_fast_fma, fast_path_values::atanh_fast_fma),
    fast_path_rows::with_fma(
        fast_path_rows::row("tgammaf", tgamma_fast, reference_tgammaf,
                            fast_path_values::tgamma_fast, fast_path_values::tgamma_reference,
                            fast_path_ranges::tgamma),
        tgamma_fast_fma, fast_path_values::tgamma_fast_fma),
    fast_path_rows::with_fma(
        fast_path_rows::row("lgammaf", lgamma_fast, reference_lgammaf,
                            fast_path_values::lgamma_fast, fast_path_values::lgamma_reference,
                            fast_path_rows::lgamma, fast_path_values::lgamma_terms),
        lgamma_fast_fma, fast_path_values::lgamma_fast_fma),
};

// The row of a function by its C name without the prefix; null for one without a fast path.
inline const fast_path_row* find_fast_path(std::string_view name) {
  for (const fast_path_row& r : fast_paths) {
    if (r.name == name) return &r;
  }
  return nullptr;
}

}  // namespace quorin::math::detail
