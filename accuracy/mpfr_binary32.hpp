// The one MPFR wrapper of the accuracy measurement: the correctly rounded binary32 result of
// a function at float arguments, and the distance of a float from the exact value in units
// of the binary32 spacing there. The measurement, its soundness mode and the regression test all
// go through it.
#pragma once

#include <mpfr.h>

namespace quorin_accuracy {

// Evaluates the function at x (and y for two-argument functions) into out, rounded in the
// given direction, and returns MPFR's ternary value.
using mpfr_function = int (*)(mpfr_ptr out, mpfr_srcptr x, mpfr_srcptr y, mpfr_rnd_t rnd);

struct rounded_result {
  float value;     // correctly rounded to binary32, nearest even, IEEE subnormals and overflow
  bool overflow;   // MPFR's flags after the evaluation
  bool underflow;
  bool divide_by_zero;
  bool inexact;
};

// One per thread: MPFR's exponent range and flags are per thread, and the variables are
// reused from call to call.
class mpfr_binary32 {
 public:
  mpfr_binary32();
  ~mpfr_binary32();
  mpfr_binary32(const mpfr_binary32&) = delete;
  mpfr_binary32& operator=(const mpfr_binary32&) = delete;

  // Binary32 emulation: precision 24, exponents of 2^-149 to 2^127 (MPFR's emin -148 and
  // emax 128), then mpfr_subnormalize, all rounding to nearest even.
  rounded_result round(mpfr_function f, float x, long double y);

  // |value - f(x, y)| divided by the binary32 spacing at f(x, y), which is 2^-149 in the
  // subnormal range; the exact value is taken to 64 bits (2^-40 of an ulp) in MPFR's widest
  // exponent range.
  double error_ulps(mpfr_function f, float x, long double y, float value);

  // The value of f(x, y) to 64 bits, as the nearest double (for the size tests of callers).
  double wide_value(mpfr_function f, float x, long double y);

  // |value + value_lo - f(x)| / |f(x)| for a double (or double-double) value at a double
  // argument (y is 0), the exact value to 128 bits: the error bounds of the fast paths and of
  // the double kernels. Infinity when f(x) is zero and the value is not, 0 when both are.
  double relative_error(mpfr_function f, double x, double value, double value_lo = 0);
  // relative_error's exact value to `bits` instead of 128, where its errors need no more.
  void set_exact_precision(mpfr_prec_t bits);
  // The exact value of the last relative_error call, as the nearest double.
  double last_exact() const;

 private:
  void evaluate_wide(mpfr_function f, float x, long double y);

  mpfr_t x_, y_, narrow_, wide_, difference_;
  mpfr_t x_double_, exact_, error_;
  mpfr_function exact_function_ = nullptr;  // what exact_ holds
  double exact_argument_ = 0;
  bool exact_valid_ = false;
};

// This thread's wrapper.
mpfr_binary32& thread_mpfr();

}  // namespace quorin_accuracy
