// One row per function and range. Adding a row: a function that gives the reference
// algorithm's double value before narrowing, and one that gives the fast path's double value,
// over the floats the fast path evaluates.
#include "rows.hpp"

#include <cmath>

#include "quorin/math/cbrt.hpp"
#include "quorin/math/cbrt_fast.hpp"
#include "quorin/math/erf.hpp"
#include "quorin/math/erf_fast.hpp"
#include "quorin/math/gamma.hpp"
#include "quorin/math/gamma_fast.hpp"
#include "quorin/math/inverse_hyperbolic.hpp"
#include "quorin/math/inverse_hyperbolic_fast.hpp"
#include "quorin/math/log1p_expm1.hpp"
#include "quorin/math/log1p_expm1_fast.hpp"

namespace quorin_error_bounds {
namespace {

using quorin::math::errno_policy;
using quorin::math::forwarding_errno_policy;
using quorin::math::precision_53;
namespace detail = quorin::math::detail;

double erf_reference(float x) {
  return detail::erf_imp(double{x}, false, forwarding_errno_policy(), precision_53());
}
double erf_fast(float x) {
  const double y = detail::erf_fast_value(std::fabs(double{x}));
  return x < 0 ? -y : y;
}
double erfc_reference(float x) {
  return detail::erf_imp(double{x}, true, forwarding_errno_policy(), precision_53());
}
double erfc_fast(float x) {
  if (x >= 0.5f) return detail::erfc_fast_value(x);
  const double e = detail::erf_fast_value(std::fabs(double{x}));
  return x < 0 ? 1 + e : 1 - e;
}
double expm1_reference(float x) {
  return detail::expm1_imp(double{x}, precision_53(), forwarding_errno_policy());
}
double expm1_fast(float x) { return detail::expm1_fast_value(x); }
double cbrt_reference(float x) { return detail::cbrt_imp(double{x}, errno_policy()); }
double cbrt_fast(float x) { return detail::cbrt_fast_value(x); }

double acosh_reference(float x) { return detail::acosh_imp(double{x}, forwarding_errno_policy()); }
double asinh_reference(float x) { return detail::asinh_imp(double{x}, forwarding_errno_policy()); }
double atanh_reference(float x) { return detail::atanh_imp(double{x}, forwarding_errno_policy()); }
double acosh_fast(float x) { return detail::acosh_fast_value(x); }
// The fast values of the odd functions carry the sign of x, and are exactly odd.
double asinh_fast(float x) { return detail::asinh_fast_value(x); }
double atanh_fast(float x) { return detail::atanh_fast_value(x); }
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
      {"erff", "[2^-20, 4)", 0x1p-20f, 0x1.fffffep+1f, erf_reference, erf_fast},
      {"erff", "[4, 5.8)", 4.0f, 0x1.733332p+2f, erf_reference, nullptr},
      {"erfcf", "[-3.9, -2^-20]", -3.9f, -0x1p-20f, erfc_reference, erfc_fast},
      {"erfcf", "[2^-20, 9.2)", 0x1p-20f, 0x1.266664p+3f, erfc_reference, erfc_fast},
      {"expm1f", "[-25, -2^-26]", -25.0f, -0x1p-26f, expm1_reference, expm1_fast},
      {"expm1f", "[2^-26, 89)", 0x1p-26f, 0x1.63fffep+6f, expm1_reference, expm1_fast},
      {"cbrtf", "[1, 8)", 1.0f, 0x1.fffffep+2f, cbrt_reference, cbrt_fast},
      // The reference's branches, each a row. asinh_imp is exactly odd (it reflects), and so is
      // atanh_imp below 0.5 (x + x^3/3, and a difference of two log1p values that swap), so
      // their positive floats stand for the negative ones; atanh_imp is not from 0.5 up.
      {"acoshf", "(1, 1 + 2^-5)", 0x1.000002p0f, 0x1.07fffep0f, acosh_reference, acosh_fast},
      {"acoshf", "[1 + 2^-5, 1.5)", 0x1.08p0f, 0x1.7ffffep0f, acosh_reference, acosh_fast},
      {"acoshf", "[1.5, 2^26]", 1.5f, 0x1p26f, acosh_reference, acosh_fast},
      {"asinhf", "[2^-26, 2^-13)", 0x1p-26f, 0x1.fffffep-14f, asinh_reference, asinh_fast},
      {"asinhf", "[2^-13, 2^-5)", 0x1p-13f, 0x1.fffffep-6f, asinh_reference, asinh_fast},
      {"asinhf", "[2^-5, 0.5)", 0x1p-5f, 0x1.fffffep-2f, asinh_reference, asinh_fast},
      {"asinhf", "[0.5, 2^26]", 0.5f, 0x1p26f, asinh_reference, asinh_fast},
      {"atanhf", "[2^-26, 2^-13)", 0x1p-26f, 0x1.fffffep-14f, atanh_reference, atanh_fast},
      {"atanhf", "[2^-13, 0.5)", 0x1p-13f, 0x1.fffffep-2f, atanh_reference, atanh_fast},
      {"atanhf", "-[0.5, 1 - 2^-20]", -0x1.ffffep-1f, -0.5f, atanh_reference, atanh_fast},
      {"atanhf", "[0.5, 1 - 2^-20]", 0.5f, 0x1.ffffep-1f, atanh_reference, atanh_fast},
      {"tgammaf", "[2^-26, 7/8)", 0x1p-26f, 0x1.bffffep-1f, tgamma_reference, tgamma_fast},
      {"tgammaf", "[7/8, 36]", 0.875f, 36.0f, tgamma_reference, tgamma_fast},
      {"tgammaf", "(-40, -1]", -0x1.3ffffep+5f, -1.0f, tgamma_reference, tgamma_fast},
      {"tgammaf", "(-1, -2^-26]", -0x1.fffffep-1f, -0x1p-26f, tgamma_reference, tgamma_fast},
      {"lgammaf", "[2^-26, 7/8)", 0x1p-26f, 0x1.bffffep-1f, lgamma_reference, lgamma_fast},
      {"lgammaf", "[7/8, 16)", 0.875f, 0x1.fffffep+3f, lgamma_reference, lgamma_fast},
      {"lgammaf", "[16, 2^24)", 16.0f, 0x1.fffffep+23f, lgamma_reference, lgamma_fast},
      {"lgammaf", "[2^24, 2^122)", 0x1p24f, 0x1.fffffep+121f, lgamma_reference, lgamma_fast},
      {"lgammaf", "[-16, -2] /(|A|+|B|)", -16.0f, -2.0f, lgamma_reference, lgamma_fast,
       lgamma_terms},
      {"lgammaf", "(-2^23, -2^-26] /(|A|+|B|)", -0x1.fffffep+22f, -0x1p-26f, lgamma_reference,
       lgamma_fast, lgamma_terms},
  };
  return rows;
}

}  // namespace quorin_error_bounds
