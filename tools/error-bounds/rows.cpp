// One row per function and range. Adding a row: a function that gives the reference
// algorithm's double value before narrowing, and one that gives the fast path's double value,
// over the floats the fast path answers.
#include "rows.hpp"

#include "quorin/math/erf.hpp"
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

}  // namespace

const std::vector<bound_row>& bound_rows() {
  static const std::vector<bound_row> rows = {
      {"erff", "[2^-20, 5.8)", 0x1p-20f, 0x1.733332p+2f, erf_reference, nullptr},
      {"erfcf", "[-3.9, 9.1)", -3.9f, 9.1f, erfc_reference, nullptr},
      {"expm1f", "[-25, 88.7]", -25.0f, 88.7f, expm1_reference, nullptr},
  };
  return rows;
}

}  // namespace quorin_error_bounds
