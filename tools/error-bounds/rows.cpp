// One row per function and range. Adding a row: a function that gives the reference
// algorithm's double value before narrowing, and one that gives the fast path's double value,
// over the floats the fast path evaluates.
#include "rows.hpp"

#include <cmath>

#include "quorin/math/cbrt.hpp"
#include "quorin/math/cbrt_fast.hpp"
#include "quorin/math/erf.hpp"
#include "quorin/math/erf_fast.hpp"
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
double cbrt_fast(float x) {
  int e;
  const double m = std::frexp(double{x}, &e) * 2;  // 1 <= m < 2 on [1, 8)
  return detail::cbrt_fast_value(x, m, e - 1);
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
  };
  return rows;
}

}  // namespace quorin_error_bounds
