/* The public header read by a plain C99 compiler, and the library called from C. */
#include <errno.h>
#include <stdio.h>

#include "quorin_math_c99f.h"

static int checks = 0, failures = 0;

static void expect(int ok, const char* what) {
  ++checks;
  if (!ok) {
    fprintf(stderr, "FAILED: %s\n", what);
    ++failures;
  }
}

int main(void) {
  errno = 0;
  expect(quorin_log1pf(-1.0f) < 0 && errno == ERANGE, "log1pf(-1) is -inf with ERANGE");
  errno = 0;
  expect(quorin_expm1f(0.0f) == 0.0f && errno == 0, "expm1f(0) is 0 without errno");
  printf("%d passed, %d failed\n", checks - failures, failures);
  return failures != 0;
}
