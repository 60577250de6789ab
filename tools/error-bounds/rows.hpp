// The ranges whose error bounds the fast paths rest on: one row per function and range.
#pragma once

#include <vector>

namespace quorin_error_bounds {

struct bound_row {
  const char* function;  // the C name without the quorin_ prefix, as quorin-math names it
  const char* range;     // what the range is, for the report
  float lo, hi;          // every float from lo to hi, both included
  // The reference algorithm's double value at x, before narrowing.
  double (*reference)(float x);
  // The fast path's double value at x; null while a function has none.
  double (*fast)(float x);
  // Where it is set, the errors are measured relative to scale(x) instead of |f(x)|: for a
  // result that is a difference of terms which cancel, the size of the terms.
  double (*scale)(float x) = nullptr;
};

const std::vector<bound_row>& bound_rows();

}  // namespace quorin_error_bounds
