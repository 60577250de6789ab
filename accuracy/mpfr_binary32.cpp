#include "mpfr_binary32.hpp"

#include <cmath>

namespace quorin_accuracy {
namespace {

// Ample for an error in ulps, and MPFR's lgamma of small arguments is a hundred times slower
// at 128 bits.
constexpr mpfr_prec_t wide_precision = 64;

// Restores the thread's exponent range on every way out.
class exponent_range {
 public:
  exponent_range(mpfr_exp_t emin, mpfr_exp_t emax)
      : saved_emin_(mpfr_get_emin()), saved_emax_(mpfr_get_emax()) {
    mpfr_set_emin(emin);
    mpfr_set_emax(emax);
  }
  ~exponent_range() {
    mpfr_set_emin(saved_emin_);
    mpfr_set_emax(saved_emax_);
  }

 private:
  mpfr_exp_t saved_emin_, saved_emax_;
};

}  // namespace

mpfr_binary32::mpfr_binary32() {
  mpfr_init2(x_, 24);
  mpfr_init2(y_, 64);  // nexttowardf's direction is a long double
  mpfr_init2(narrow_, 24);
  mpfr_init2(wide_, wide_precision);
  mpfr_init2(difference_, wide_precision + 64);
  mpfr_init2(x_double_, 53);
  mpfr_init2(exact_, 128);
  mpfr_init2(error_, 128);
}

mpfr_binary32::~mpfr_binary32() {
  mpfr_clear(x_);
  mpfr_clear(y_);
  mpfr_clear(narrow_);
  mpfr_clear(wide_);
  mpfr_clear(difference_);
  mpfr_clear(x_double_);
  mpfr_clear(exact_);
  mpfr_clear(error_);
  mpfr_free_cache2(MPFR_FREE_LOCAL_CACHE);  // constants such as pi cached by this thread
}

rounded_result mpfr_binary32::round(mpfr_function f, float x, long double y) {
  // A long double direction may lie outside the binary32 range: set it first.
  mpfr_set_flt(x_, x, MPFR_RNDN);
  mpfr_set_ld(y_, y, MPFR_RNDN);
  const exponent_range binary32(-148, 128);
  mpfr_clear_flags();
  int ternary = f(narrow_, x_, y_, MPFR_RNDN);
  ternary = mpfr_check_range(narrow_, ternary, MPFR_RNDN);
  mpfr_subnormalize(narrow_, ternary, MPFR_RNDN);
  rounded_result r;
  r.value = mpfr_get_flt(narrow_, MPFR_RNDN);
  r.overflow = mpfr_overflow_p();
  r.underflow = mpfr_underflow_p();
  r.divide_by_zero = mpfr_divby0_p();
  r.inexact = ternary != 0 || mpfr_inexflag_p();
  return r;
}

void mpfr_binary32::evaluate_wide(mpfr_function f, float x, long double y) {
  mpfr_set_flt(x_, x, MPFR_RNDN);
  mpfr_set_ld(y_, y, MPFR_RNDN);
  f(wide_, x_, y_, MPFR_RNDN);
}

double mpfr_binary32::error_ulps(mpfr_function f, float x, long double y, float value) {
  const exponent_range widest(mpfr_get_emin_min(), mpfr_get_emax_max());
  evaluate_wide(f, x, y);
  // wide = m·2^e with 0.5 <= m < 1 lies in [2^(e-1), 2^e), where floats are 2^(e-24) apart.
  long spacing_exponent = -149;
  if (mpfr_regular_p(wide_)) spacing_exponent = std::max<long>(mpfr_get_exp(wide_) - 24, -149);
  mpfr_set_flt(difference_, value, MPFR_RNDN);
  mpfr_sub(difference_, difference_, wide_, MPFR_RNDN);
  mpfr_mul_2si(difference_, difference_, -spacing_exponent, MPFR_RNDN);
  return std::fabs(mpfr_get_d(difference_, MPFR_RNDN));
}

double mpfr_binary32::wide_value(mpfr_function f, float x, long double y) {
  const exponent_range widest(mpfr_get_emin_min(), mpfr_get_emax_max());
  evaluate_wide(f, x, y);
  return mpfr_get_d(wide_, MPFR_RNDN);
}

double mpfr_binary32::relative_error(mpfr_function f, double x, double value, double value_lo) {
  const exponent_range widest(mpfr_get_emin_min(), mpfr_get_emax_max());
  // Two values at the same argument (a fast path's and its reference's) share one evaluation.
  if (f != exact_function_ || !(x == exact_argument_) || !exact_valid_) {
    mpfr_set_d(x_double_, x, MPFR_RNDN);
    mpfr_set_ui(y_, 0, MPFR_RNDN);
    f(exact_, x_double_, y_, MPFR_RNDN);
    exact_function_ = f;
    exact_argument_ = x;
    exact_valid_ = true;
  }
  if (mpfr_zero_p(exact_)) return value == 0 && value_lo == 0 ? 0 : HUGE_VAL;
  mpfr_set_d(error_, value, MPFR_RNDN);
  mpfr_add_d(error_, error_, value_lo, MPFR_RNDN);  // exact at 128 bits for a double-double
  mpfr_sub(error_, error_, exact_, MPFR_RNDN);
  mpfr_div(error_, error_, exact_, MPFR_RNDN);
  mpfr_abs(error_, error_, MPFR_RNDN);
  return mpfr_get_d(error_, MPFR_RNDU);
}

void mpfr_binary32::set_exact_precision(mpfr_prec_t bits) {
  if (mpfr_get_prec(exact_) == bits) return;
  mpfr_set_prec(exact_, bits);
  exact_valid_ = false;
}

double mpfr_binary32::last_exact() const { return mpfr_get_d(exact_, MPFR_RNDN); }

mpfr_binary32& thread_mpfr() {
  thread_local mpfr_binary32 wrapper;
  return wrapper;
}

}  // namespace quorin_accuracy
