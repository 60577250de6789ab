#include "functions.hpp"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <vector>

#include "binary32.hpp"
#include "quorin_math_c99f.h"

// math.h declares lgammaf_r only under _DEFAULT_SOURCE, which g++ sets; the platform's
// lgammaf would write the global signgam from many threads at once.
extern "C" float lgammaf_r(float, int*);
extern "C" double lgamma_r(double, int*);

namespace quorin_accuracy {
namespace {

// Callers: errno cleared, one call, errno read back.
template <float (*F)(float)>
outcome unary(const input& in) {
  errno = 0;
  const float r = F(in.x);
  return {bits_of(r), 0, errno};
}

template <float (*F)(float, float)>
outcome binary(const input& in) {
  errno = 0;
  const float r = F(in.x, static_cast<float>(in.y));
  return {bits_of(r), 0, errno};
}

template <float (*F)(float, long double)>
outcome toward(const input& in) {
  errno = 0;
  const float r = F(in.x, in.y);
  return {bits_of(r), 0, errno};
}

template <class R, R (*F)(float)>
outcome integer(const input& in) {
  errno = 0;
  const long long r = F(in.x);
  return {0, r, errno};
}

[[maybe_unused]] float platform_lgammaf(float x) {
  int sign;
  return lgammaf_r(x, &sign);
}

// Exact values through MPFR, in the wrapper's form.
[[maybe_unused]] int exact_erf(mpfr_ptr r, mpfr_srcptr x, mpfr_srcptr, mpfr_rnd_t d) {
  return mpfr_erf(r, x, d);
}
[[maybe_unused]] int exact_erfc(mpfr_ptr r, mpfr_srcptr x, mpfr_srcptr, mpfr_rnd_t d) {
  return mpfr_erfc(r, x, d);
}
[[maybe_unused]] int exact_tgamma(mpfr_ptr r, mpfr_srcptr x, mpfr_srcptr, mpfr_rnd_t d) {
  return mpfr_gamma(r, x, d);
}
[[maybe_unused]] int exact_lgamma(mpfr_ptr r, mpfr_srcptr x, mpfr_srcptr, mpfr_rnd_t d) {
  int sign;
  return mpfr_lgamma(r, &sign, x, d);
}
// Cheaper evaluations of Gamma and ln |Gamma| for the error bounds of the fast paths, which
// need f to far better than the errors near 2^-50 they measure, not correctly rounded. MPFR's
// own take 13-40 us at small and negative arguments, and up to 150 us for ln Gamma of a tiny
// one; Stirling's series from 32 up, reached by shifting, takes a third of that. Each works
// at w = p + 24 bits (p the precision of the result).

// ln m for every float significand m in [1, 2) as a double and the double nearest the rest,
// within 2^-105 |ln m| (from MPFR at 128 bits): ln y of a float y is then e ln 2 + ln m for
// a tenth of the cost of MPFR's logarithm. 128 MB, made on first use in about 20 s.
class significand_logarithms {
 public:
  significand_logarithms() : hi_(std::size_t{1} << 23), lo_(std::size_t{1} << 23) {
    mpfr_t m, l;
    mpfr_init2(m, 24);
    mpfr_init2(l, 128);
    for (std::uint32_t i = 0; i < (1u << 23); ++i) {
      mpfr_set_ui(m, (1u << 23) + i, MPFR_RNDN);
      mpfr_div_2ui(m, m, 23, MPFR_RNDN);
      mpfr_log(l, m, MPFR_RNDN);
      hi_[i] = mpfr_get_d(l, MPFR_RNDN);
      mpfr_sub_d(l, l, hi_[i], MPFR_RNDN);
      lo_[i] = mpfr_get_d(l, MPFR_RNDN);
    }
    mpfr_clears(m, l, nullptr);
  }
  // ln y for a float y >= 1 (24 significant bits at most), rounded to r's precision.
  void log_of(mpfr_ptr r, mpfr_srcptr y, mpfr_srcptr log_two) const {
    const long e = mpfr_get_exp(y) - 1;  // y = m 2^e, 1 <= m < 2
    mpfr_t m;
    mpfr_init2(m, 24);
    mpfr_mul_2si(m, y, -e, MPFR_RNDN);  // exact
    mpfr_sub_ui(m, m, 1, MPFR_RNDN);    // exact
    mpfr_mul_2ui(m, m, 23, MPFR_RNDN);
    const std::uint32_t i = static_cast<std::uint32_t>(mpfr_get_ui(m, MPFR_RNDN));
    mpfr_clear(m);
    mpfr_mul_si(r, log_two, e, MPFR_RNDN);
    mpfr_add_d(r, r, hi_[i], MPFR_RNDN);
    mpfr_add_d(r, r, lo_[i], MPFR_RNDN);
  }

 private:
  std::vector<double> hi_, lo_;
};

const significand_logarithms& the_significand_logarithms() {
  static const significand_logarithms table;
  return table;
}

// ln Gamma(y) for y >= 32 at the precision of r: Stirling's series
// (y - 1/2) ln y - y + ln(2 pi)/2 + sum of B_2k / (2k (2k - 1) y^(2k - 1)) for k = 1 .. 10.
// For real y > 0 the remainder lies below the first term left out, 13.4 y^-21 < 2^-101 here,
// against ln Gamma(y) > 78; (y - 1/2) ln y - y keeps 0.7 of the product it is taken from, so
// the roundings stay below 10 units of the last place relative (ln y from the table taking
// 3.25 of them).
class stirling_series {
 public:
  ~stirling_series() {
    if (precision_ == 0) return;
    mpfr_clears(half_log_two_pi_, log_pi_, log_two_, ln_y_, term_, square_, series_, nullptr);
    for (mpfr_t& c : coefficient_) mpfr_clear(c);
  }
  // y_is_float: y has at most 24 significant bits, and its logarithm comes from the table.
  void evaluate(mpfr_ptr r, mpfr_srcptr y, bool y_is_float = false) {
    prepare(mpfr_get_prec(r));
    if (y_is_float) {
      the_significand_logarithms().log_of(ln_y_, y, log_two_);
    } else {
      mpfr_log(ln_y_, y, MPFR_RNDN);
    }
    mpfr_ui_div(term_, 1, y, MPFR_RNDN);
    mpfr_sqr(square_, term_, MPFR_RNDN);
    mpfr_set(series_, coefficient_[terms - 1], MPFR_RNDN);
    for (int k = terms - 2; k >= 0; --k) {
      mpfr_mul(series_, series_, square_, MPFR_RNDN);
      mpfr_add(series_, series_, coefficient_[k], MPFR_RNDN);
    }
    mpfr_mul(series_, series_, term_, MPFR_RNDN);
    mpfr_add(series_, series_, half_log_two_pi_, MPFR_RNDN);
    mpfr_sub_d(term_, y, 0.5, MPFR_RNDN);
    mpfr_mul(term_, term_, ln_y_, MPFR_RNDN);
    mpfr_sub(term_, term_, y, MPFR_RNDN);
    mpfr_add(r, term_, series_, MPFR_RNDN);
  }
  // ln pi at the precision of the last evaluation.
  mpfr_srcptr log_pi() const { return log_pi_; }

 private:
  static constexpr int terms = 10;

  void prepare(mpfr_prec_t w) {
    if (precision_ == w) return;
    if (precision_ == 0) {
      mpfr_inits2(w, half_log_two_pi_, log_pi_, log_two_, ln_y_, term_, square_, series_,
                  nullptr);
      for (mpfr_t& c : coefficient_) mpfr_init2(c, w);
    } else {
      for (mpfr_ptr v : {half_log_two_pi_, log_pi_, log_two_, ln_y_, term_, square_, series_})
        mpfr_set_prec(v, w);
      for (mpfr_t& c : coefficient_) mpfr_set_prec(c, w);
    }
    precision_ = w;
    // B_2k / (2k (2k - 1)).
    static const long numerator[terms] = {1, -1, 1, -1, 1, -691, 1, -3617, 43867, -174611};
    static const unsigned long denominator[terms] = {12,     360, 1260,   1680,   1188,
                                                     360360, 156, 122400, 244188, 125400};
    for (int k = 0; k < terms; ++k) {
      mpfr_set_si(coefficient_[k], numerator[k], MPFR_RNDN);
      mpfr_div_ui(coefficient_[k], coefficient_[k], denominator[k], MPFR_RNDN);
    }
    mpfr_const_pi(log_pi_, MPFR_RNDN);
    mpfr_log(log_pi_, log_pi_, MPFR_RNDN);
    mpfr_const_log2(log_two_, MPFR_RNDN);
    mpfr_add(half_log_two_pi_, log_two_, log_pi_, MPFR_RNDN);
    mpfr_div_2ui(half_log_two_pi_, half_log_two_pi_, 1, MPFR_RNDN);
  }

  mpfr_prec_t precision_ = 0;
  mpfr_t half_log_two_pi_, log_pi_, log_two_, ln_y_, term_, square_, series_;
  mpfr_t coefficient_[terms];
};

stirling_series& thread_stirling() {
  thread_local stirling_series series;
  return series;
}

// The shift of x (-64 < x < 32, not a pole) to y = x + k in [32, 33): y into `shifted` and
// x (x + 1) ... (x + k - 1) into `product`, at most 96 roundings. False, and nothing to use,
// where some x + j is not exact at their precision.
bool shift_up(mpfr_ptr shifted, mpfr_ptr product, mpfr_srcptr x) {
  mpfr_set_ui(product, 1, MPFR_RNDN);
  if (mpfr_set(shifted, x, MPFR_RNDN) != 0) return false;
  while (mpfr_cmp_ui(shifted, 32) < 0) {
    mpfr_mul(product, product, shifted, MPFR_RNDN);
    if (mpfr_add_ui(shifted, shifted, 1, MPFR_RNDN) != 0) return false;
  }
  return true;
}

// Where the shift serves: -64 < x < 1, x not a pole.
bool shift_serves(mpfr_srcptr x) {
  return mpfr_regular_p(x) && mpfr_cmp_ui(x, 1) < 0 && mpfr_cmp_si(x, -64) > 0 &&
         !(mpfr_sgn(x) < 0 && mpfr_integer_p(x));
}

// Working variables of one evaluation, at p + 24 bits.
struct working {
  explicit working(mpfr_srcptr r) { mpfr_inits2(mpfr_get_prec(r) + 24, y, product, t, nullptr); }
  ~working() { mpfr_clears(y, product, t, nullptr); }
  mpfr_t y, product, t;
};

// Gamma(x) within 2^(1-p) relative: on (-64, 1) exp(ln Gamma(x + k)) / (x ... (x + k - 1)),
// whose roundings and remainder stay below 2^(10-w); MPFR's own elsewhere.
[[maybe_unused]] int near_tgamma(mpfr_ptr r, mpfr_srcptr x, mpfr_srcptr, mpfr_rnd_t d) {
  if (!shift_serves(x)) return mpfr_gamma(r, x, d);
  working v(r);
  if (!shift_up(v.y, v.product, x)) return mpfr_gamma(r, x, d);
  thread_stirling().evaluate(v.t, v.y);
  mpfr_exp(v.t, v.t, MPFR_RNDN);
  return mpfr_div(r, v.t, v.product, d);
}

// ln |Gamma(x)| within 2^(1-p) relative from 7/8 up (MPFR's own below 32, which also keeps
// the zeros at 1 and 2 exact) and on (0, 7/8), where ln Gamma(x) >= 0.085 and the shift's
// absolute error stays below 2^(11-w). For x < 0, where ln |Gamma(x)| = -A - B cancels next to
// its zeros (A = ln |sin(pi x)/pi|, B = ln Gamma(1 - x)), within 2^(1-p) (|A| + |B|)
// absolute: the size the negative rows measure their errors against (|A| >= ln pi). From -64
// down, 1 - x is exact and ln |Gamma(x)| = ln pi - ln |sin(pi x)| - ln Gamma(1 - x), MPFR's
// sine of pi x taking no rounded multiple of pi.
[[maybe_unused]] int near_lgamma(mpfr_ptr r, mpfr_srcptr x, mpfr_srcptr, mpfr_rnd_t d) {
  int sign;
  if (!mpfr_regular_p(x) || (mpfr_sgn(x) < 0 && mpfr_integer_p(x)) ||
      (mpfr_cmp_d(x, 0.875) >= 0 && mpfr_cmp_ui(x, 32) < 0))
    return mpfr_lgamma(r, &sign, x, d);
  working v(r);
  stirling_series& stirling = thread_stirling();
  if (mpfr_cmp_ui(x, 32) >= 0) {
    stirling.evaluate(v.t, x, mpfr_min_prec(x) <= 24);
    return mpfr_set(r, v.t, d);
  }
  if (shift_serves(x)) {
    if (!shift_up(v.y, v.product, x)) return mpfr_lgamma(r, &sign, x, d);
    stirling.evaluate(v.t, v.y);
    mpfr_abs(v.product, v.product, MPFR_RNDN);
    mpfr_log(v.product, v.product, MPFR_RNDN);
    return mpfr_sub(r, v.t, v.product, d);
  }
  if (mpfr_ui_sub(v.y, 1, x, MPFR_RNDN) != 0) return mpfr_lgamma(r, &sign, x, d);
  stirling.evaluate(v.y, v.y, mpfr_min_prec(v.y) <= 24);
  mpfr_sinpi(v.t, x, MPFR_RNDN);
  mpfr_abs(v.t, v.t, MPFR_RNDN);
  mpfr_log(v.t, v.t, MPFR_RNDN);
  mpfr_add(v.y, v.y, v.t, MPFR_RNDN);
  return mpfr_sub(r, stirling.log_pi(), v.y, d);
}
[[maybe_unused]] int exact_log1p(mpfr_ptr r, mpfr_srcptr x, mpfr_srcptr, mpfr_rnd_t d) {
  return mpfr_log1p(r, x, d);
}
[[maybe_unused]] int exact_expm1(mpfr_ptr r, mpfr_srcptr x, mpfr_srcptr, mpfr_rnd_t d) {
  return mpfr_expm1(r, x, d);
}
[[maybe_unused]] int exact_acosh(mpfr_ptr r, mpfr_srcptr x, mpfr_srcptr, mpfr_rnd_t d) {
  return mpfr_acosh(r, x, d);
}
[[maybe_unused]] int exact_asinh(mpfr_ptr r, mpfr_srcptr x, mpfr_srcptr, mpfr_rnd_t d) {
  return mpfr_asinh(r, x, d);
}
[[maybe_unused]] int exact_atanh(mpfr_ptr r, mpfr_srcptr x, mpfr_srcptr, mpfr_rnd_t d) {
  return mpfr_atanh(r, x, d);
}
[[maybe_unused]] int exact_cbrt(mpfr_ptr r, mpfr_srcptr x, mpfr_srcptr, mpfr_rnd_t d) {
  return mpfr_cbrt(r, x, d);
}
[[maybe_unused]] int exact_hypot(mpfr_ptr r, mpfr_srcptr x, mpfr_srcptr y, mpfr_rnd_t d) {
  return mpfr_hypot(r, x, y, d);
}
// Halfway cases away from zero, as C's round does.
[[maybe_unused]] int exact_round(mpfr_ptr r, mpfr_srcptr x, mpfr_srcptr, mpfr_rnd_t) {
  return mpfr_round(r, x);
}
[[maybe_unused]] int exact_trunc(mpfr_ptr r, mpfr_srcptr x, mpfr_srcptr, mpfr_rnd_t) {
  return mpfr_trunc(r, x);
}
[[maybe_unused]] int exact_copysign(mpfr_ptr r, mpfr_srcptr x, mpfr_srcptr y, mpfr_rnd_t d) {
  return mpfr_copysign(r, x, y, d);
}
// A NaN is ignored next to a number; of two zeros the maximum is +0 and the minimum -0.
[[maybe_unused]] int exact_fmax(mpfr_ptr r, mpfr_srcptr x, mpfr_srcptr y, mpfr_rnd_t d) {
  return mpfr_max(r, x, y, d);
}
[[maybe_unused]] int exact_fmin(mpfr_ptr r, mpfr_srcptr x, mpfr_srcptr y, mpfr_rnd_t d) {
  return mpfr_min(r, x, y, d);
}
// The float next to x towards y; y itself when the two are equal, as C99 says. MPFR's own
// stepping knows no subnormals, so the step is taken on the bits.
[[maybe_unused]] int exact_next(mpfr_ptr r, mpfr_srcptr x, mpfr_srcptr y, mpfr_rnd_t d) {
  if (mpfr_nan_p(x) || mpfr_nan_p(y)) {
    mpfr_set_nan(r);
    return 0;
  }
  const int order = mpfr_cmp(y, x);
  if (order == 0) return mpfr_set(r, y, d);
  const float fx = mpfr_get_flt(x, MPFR_RNDN);
  const float next = order > 0 ? next_up(fx) : next_down(fx);
  // Annex F: a step onto a subnormal or zero underflows, onto an infinity overflows.
  if (std::fabs(next) < 0x1p-126f) mpfr_set_underflow();
  return mpfr_set_flt(r, next, d);
}

// Double oracles, from the platform's double functions (never the float overloads).
[[maybe_unused]] double oracle_erf(const input& in) {
  return ::erf(static_cast<double>(in.x));
}
[[maybe_unused]] double oracle_erfc(const input& in) {
  return ::erfc(static_cast<double>(in.x));
}
[[maybe_unused]] double oracle_tgamma(const input& in) {
  return ::tgamma(static_cast<double>(in.x));
}
[[maybe_unused]] double oracle_lgamma(const input& in) {
  int sign;
  return lgamma_r(static_cast<double>(in.x), &sign);
}
[[maybe_unused]] double oracle_log1p(const input& in) {
  return ::log1p(static_cast<double>(in.x));
}
[[maybe_unused]] double oracle_expm1(const input& in) {
  return ::expm1(static_cast<double>(in.x));
}
[[maybe_unused]] double oracle_acosh(const input& in) {
  return ::acosh(static_cast<double>(in.x));
}
[[maybe_unused]] double oracle_asinh(const input& in) {
  return ::asinh(static_cast<double>(in.x));
}
[[maybe_unused]] double oracle_atanh(const input& in) {
  return ::atanh(static_cast<double>(in.x));
}
[[maybe_unused]] double oracle_cbrt(const input& in) {
  return ::cbrt(static_cast<double>(in.x));
}
[[maybe_unused]] double oracle_hypot(const input& in) {
  return ::hypot(static_cast<double>(in.x), static_cast<double>(static_cast<float>(in.y)));
}

// Exact answers of the exact functions in double, written from their definitions; their
// results are floats or integers, so a double holds them exactly.
[[maybe_unused]] double oracle_round(const input& in) {
  return ::round(static_cast<double>(in.x));
}
[[maybe_unused]] double oracle_trunc(const input& in) {
  return ::trunc(static_cast<double>(in.x));
}
[[maybe_unused]] double oracle_copysign(const input& in) {
  const float y = static_cast<float>(in.y);
  return std::signbit(in.x) == std::signbit(y) ? in.x : -in.x;
}
[[maybe_unused]] double oracle_fmax(const input& in) {
  const float x = in.x, y = static_cast<float>(in.y);
  if (x != x) return y;
  if (y != y) return x;
  if (x == 0 && y == 0) return std::signbit(x) && std::signbit(y) ? -0.0 : 0.0;
  return x > y ? x : y;
}
[[maybe_unused]] double oracle_fmin(const input& in) {
  const float x = in.x, y = static_cast<float>(in.y);
  if (x != x) return y;
  if (y != y) return x;
  if (x == 0 && y == 0) return std::signbit(x) || std::signbit(y) ? -0.0 : 0.0;
  return x < y ? x : y;
}
// nextafterf's y is a float; nexttowardf's a long double.
[[maybe_unused]] double oracle_nextafter(const input& in) {
  const float y = static_cast<float>(in.y);
  if (in.x != in.x || y != y) return NAN;
  if (in.x == y) return y;
  return y > in.x ? next_up(in.x) : next_down(in.x);
}
[[maybe_unused]] double oracle_nexttoward(const input& in) {
  if (in.x != in.x || in.y != in.y) return NAN;
  if (in.x == in.y) return static_cast<double>(in.y);
  return in.y > in.x ? next_up(in.x) : next_down(in.x);
}

[[maybe_unused]] bool untrusted_nowhere(float, double) { return false; }

// Where the double oracle is not trusted. Zero arguments always go to MPFR, for the sign
// of a zero result.
[[maybe_unused]] bool untrusted_at_zero(float x, double) { return x == 0; }

// Near the poles at the negative integers Γ is steep and the platform's reflection the
// least certain. The poles themselves are NaN, from -50 down Γ lies far below the float
// range (only the sign of its zero counts), and next to the pole at 0 it is 1/x - γ to
// double precision, so none of these needs MPFR.
[[maybe_unused]] bool untrusted_tgamma(float x, double) {
  if (x == 0) return true;
  const float nearest = std::nearbyint(x);
  return x < -0.5f && x > -50 && x != nearest && std::fabs(x - nearest) < 0x1p-10f;
}

// Near the zeros of ln|Γ| (1, 2, and from -2 down two in each unit interval next to the
// poles) the relative error of a double ln|Γ| grows without bound. Above -2 a negative
// argument's ln|Γ| stays above 0.8.
[[maybe_unused]] bool untrusted_lgamma(float x, double oracle) {
  return x == 0 || std::fabs(x - 1) < 0x1p-6 || std::fabs(x - 2) < 0x1p-6 ||
         (x < 0 && std::fabs(oracle) < 0x1p-5);
}

std::vector<function_spec> measured_functions() {
  std::vector<function_spec> table = {
      // log1p and expm1
      {"log1pf", false, unary<quorin_log1pf>, unary<::log1pf>,
       exact_log1p, oracle_log1p, untrusted_at_zero,
       {-1.0f, -0.5f, 0x1p-24f, -0x1p-24f, 1.0f}},
      {"expm1f", false, unary<quorin_expm1f>, unary<::expm1f>,
       exact_expm1, oracle_expm1, untrusted_at_zero,
       {0.5f, -0.5f, 0x1p-52f, -0x1p-52f, 0x1.62e42ep+6f, -0x1.62e42ep+6f, 709.0f, -709.0f}},

      // error function
      {"erff", false, unary<quorin_erff>, unary<::erff>, exact_erf,
       oracle_erf, untrusted_at_zero,
       {1e-10f, -1e-10f, 0.5f, -0.5f, 1.5f, -1.5f, 2.5f, -2.5f, 4.5f, -4.5f, 5.8f, -5.8f}},
      {"erfcf", false, unary<quorin_erfcf>, unary<::erfcf>, exact_erfc,
       oracle_erfc, untrusted_at_zero,
       {1e-10f, -1e-10f, 0.5f, -0.5f, 1.5f, -1.5f, 2.5f, -2.5f, 4.5f, -4.5f, 9.1945f,
        10.0542f, 28.0f, -28.0f}},

      // gamma
      {"tgammaf", false, unary<quorin_tgammaf>, unary<::tgammaf>,
       exact_tgamma, oracle_tgamma, untrusted_tgamma,
       {0x1p-26f, -0x1p-26f, 0.5f, 1.0f, 2.0f, 35.0f, 0x1.18521ep+5f, 36.0f, 170.0f, -0.5f,
        -19.5f, -20.0f, -20.5f, -38.5f, -41.5f}},
      {"lgammaf", false, unary<quorin_lgammaf>, unary<platform_lgammaf>,
       exact_lgamma, oracle_lgamma, untrusted_lgamma,
       {0x1p-26f, -0x1p-26f, 1.0f, 1.5f, 2.0f, 3.0f, 15.0f, 100.0f, -2.4570247f, -2.7476826f,
        -3.1435473f, 4.0850032e36f},
       true},

      // inverse hyperbolic and cube root
      {"acoshf", false, unary<quorin_acoshf>, unary<::acoshf>,
       exact_acosh, oracle_acosh, untrusted_at_zero, {1.0f, 1.5f, 0x1p26f}},
      {"asinhf", false, unary<quorin_asinhf>, unary<::asinhf>,
       exact_asinh, oracle_asinh, untrusted_at_zero,
       {0x1p-26f, -0x1p-26f, 0x1p-13f, -0x1p-13f, 0.5f, -0.5f, 0x1p26f, -0x1p26f}},
      {"atanhf", false, unary<quorin_atanhf>, unary<::atanhf>,
       exact_atanh, oracle_atanh, untrusted_at_zero,
       {0x1p-26f, -0x1p-26f, 0x1p-13f, -0x1p-13f, 0.5f, -0.5f, 1.0f, -1.0f}},
      {"cbrtf", false, unary<quorin_cbrtf>, unary<::cbrtf>, exact_cbrt,
       oracle_cbrt, untrusted_at_zero, {1.0f, 8.0f, -27.0f, 0.25f}},

      // rounding, sign and magnitude
      {"roundf", true, unary<quorin_roundf>, unary<::roundf>,
       exact_round, oracle_round, untrusted_nowhere,
       {0.5f, -0.5f, 1.5f, -1.5f, 2.5f, -2.5f, 0x1p23f, -0x1p23f}},
      {"truncf", true, unary<quorin_truncf>, unary<::truncf>,
       exact_trunc, oracle_trunc, untrusted_nowhere, {1.0f, -1.0f, 0x1p23f, -0x1p23f}},
      {"lroundf", true, integer<long, quorin_lroundf>,
       integer<long, ::lroundf>, exact_round, oracle_round, untrusted_nowhere,
       {0.5f, -0.5f, 2.5f, -2.5f, 0x1p23f, 0x1p63f, -0x1p63f}},
      {"llroundf", true, integer<long long, quorin_llroundf>,
       integer<long long, ::llroundf>, exact_round, oracle_round, untrusted_nowhere,
       {0.5f, -0.5f, 2.5f, -2.5f, 0x1p23f, 0x1p63f, -0x1p63f}},
      {"copysignf", true, binary<quorin_copysignf>, binary<::copysignf>,
       exact_copysign, oracle_copysign, untrusted_nowhere, {}},
      {"fmaxf", true, binary<quorin_fmaxf>, binary<::fmaxf>, exact_fmax,
       oracle_fmax, untrusted_nowhere, {}},
      {"fminf", true, binary<quorin_fminf>, binary<::fminf>, exact_fmin,
       oracle_fmin, untrusted_nowhere, {}},
      {"hypotf", false, binary<quorin_hypotf>, binary<::hypotf>,
       exact_hypot, oracle_hypot, untrusted_at_zero, {}},

      // stepping
      {"nextafterf", true, binary<quorin_nextafterf>,
       binary<::nextafterf>, exact_next, oracle_nextafter, untrusted_nowhere, {}, false, true},
      {"nexttowardf", true, toward<quorin_nexttowardf>,
       toward<::nexttowardf>, exact_next, oracle_nexttoward, untrusted_nowhere, {}, false, true},
  };
  for (function_spec& f : table) {
    f.sig = quorin_interface::exported(f.name).sig;
    f.integer_result =
        f.sig == quorin_interface::signature::l_f || f.sig == quorin_interface::signature::ll_f;
    if (f.name == "tgammaf") f.near_exact = near_tgamma;
    if (f.name == "lgammaf") f.near_exact = near_lgamma;
  }
  return table;
}

}  // namespace

const std::vector<function_spec>& all_functions() {
  static const std::vector<function_spec> table = measured_functions();
  return table;
}

const function_spec* find_function(std::string_view name) {
  if (name.substr(0, 7) == "quorin_") name.remove_prefix(7);
  for (const function_spec& f : all_functions())
    if (f.name == name) return &f;
  return nullptr;
}

}  // namespace quorin_accuracy
