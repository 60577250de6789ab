// One row per function and range. Adding a row: a function that gives the reference
// algorithm's double value before narrowing, and one that gives the fast path's double value,
// over the floats the fast path answers.
#include "rows.hpp"

#include "quorin/math/erf.hpp"
#include "quorin/math/gamma.hpp"
#include "quorin/math/gamma_fast.hpp"
#include "quorin/math/log1p_expm1.hpp"

namespace quorin_error_bounds {
namespace {

using quorin::math::forwarding_errno_policy;
using quorin::math::precision_53;
namespace detail = quorin::math::detail;

double erf_reference(float x) {
  return detail::erf_imp(double{x}, false, forwarding_errno_policy(), precision_53());
}
double erfc_reference(float x) {
  return detail::erf_imp(double{x}, true, forwarding_errno_policy(), precision_53());
}
double expm1_reference(float x) {
  return detail::expm1_imp(double{x}, precision_53(), forwarding_errno_policy());
}

double tgamma_reference(float x) {
  return detail::gamma_imp(double{x}, forwarding_errno_policy(),
                           quorin::math::lanczos::lanczos13m53());
}
double tgamma_fast(float x) { return detail::tgamma_fast_value(x); }
double lgamma_reference(float x) {
  return detail::lgamma_imp(double{x}, forwarding_errno_policy(),
                            quorin::math::lanczos::lanczos13m53());
}
double lgamma_fast(float x) {
  double terms;
  return detail::lgamma_fast_value(x, terms);
}
// |A| + |B| of ln |Gamma(x)| = -A - B for x < 0, against which both errors are bounded there.
double lgamma_terms(float x) {
  double terms;
  detail::lgamma_fast_value(x, terms);
  return terms;
}

}  // namespace

const std::vector<bound_row>& bound_rows() {
  static const std::vector<bound_row> rows = {
      {"erff", "[2^-20, 5.8)", 0x1p-20f, 0x1.733332p+2f, erf_reference, nullptr},
      {"erfcf", "[-3.9, 9.1)", -3.9f, 9.1f, erfc_reference, nullptr},
      {"expm1f", "[-25, 88.7]", -25.0f, 88.7f, expm1_reference, nullptr},
      {"tgammaf", "[2^-26, 7/8)", 0x1p-26f, 0x1.bffffep-1f, tgamma_reference, tgamma_fast},
      {"tgammaf", "[7/8, 36]", 0.875f, 36.0f, tgamma_reference, tgamma_fast},
      {"tgammaf", "(-40, -1]", -0x1.3ffffep+5f, -1.0f, tgamma_reference, tgamma_fast},
      {"tgammaf", "(-1, -2^-26]", -0x1.fffffep-1f, -0x1p-26f, tgamma_reference, tgamma_fast},
      {"lgammaf", "[2^-26, 7/8)", 0x1p-26f, 0x1.bffffep-1f, lgamma_reference, lgamma_fast},
      {"lgammaf", "[7/8, 16)", 0.875f, 0x1.fffffep+3f, lgamma_reference, lgamma_fast},
      {"lgammaf", "[16, 2^122)", 16.0f, 0x1.fffffep+121f, lgamma_reference, lgamma_fast},
      {"lgammaf", "[-16, -2] /(|A|+|B|)", -16.0f, -2.0f, lgamma_reference, lgamma_fast,
       lgamma_terms},
      {"lgammaf", "(-2^23, -2^-26] /(|A|+|B|)", -0x1.fffffep+22f, -0x1p-26f, lgamma_reference,
       lgamma_fast, lgamma_terms},
  };
  return rows;
}

}  // namespace quorin_error_bounds
