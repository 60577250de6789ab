// The public header read by a C++11 compiler with pedantic errors: the oldest C++ it
// promises to support. The classification predicates are the C++-only part.
#include <cerrno>
#include <cmath>
#include <cstdio>

#include "quorin_math_c99f.h"

int main() {
  namespace tr1 = quorin::math::tr1;
  int failures = 0;
  errno = 0;
  if (!(quorin_log1pf(-1.0f) < 0) || errno != ERANGE) {
    std::fprintf(stderr, "FAILED: log1pf(-1) is -inf with ERANGE\n");
    ++failures;
  }
  if (tr1::fpclassify(0.0f) != FP_ZERO || !tr1::signbit(-0.0f) || tr1::isfinite(HUGE_VALF)) {
    std::fprintf(stderr, "FAILED: the predicates through the C++11 declarations\n");
    ++failures;
  }
  static_assert(noexcept(tr1::isnan(0.0f)), "the predicates are declared not to throw");
  return failures != 0;
}
