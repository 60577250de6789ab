// Reference models of the rounding, sign and magnitude, stepping and classification
// functions. Where the result is a property of the value rather than of an evaluation
// order, the model reaches it another way than the library does: classification from the
// exponent and fraction fields, rounding through the C library's roundf and truncf, order
// and stepping through the position of a float in the ordered set of floats.
#include <cerrno>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

#include <xmmintrin.h>

#include "quorin/math/bits.hpp"
#include "models.hpp"

namespace {

using quorin_models::result_bits;

using quorin::math::detail::bits_of;
using quorin::math::detail::float_from_bits;

std::uint32_t exponent_field(float x) {
  return (bits_of(x) >> 23) & 0xff;
}
std::uint32_t fraction_field(float x) {
  return bits_of(x) & 0x7fffff;
}
bool is_nan(float x) {
  return exponent_field(x) == 0xff && fraction_field(x) != 0;
}
bool is_finite(float x) {
  return exponent_field(x) != 0xff;
}
bool is_negative(float x) {
  return (bits_of(x) >> 31) != 0;
}
bool is_subnormal(float x) {
  return exponent_field(x) == 0 && fraction_field(x) != 0;
}

constexpr float flt_max = 3.4028234663852886e38f;
constexpr float flt_min = 1.1754943508222875e-38f;

// ----- classification, from the fields -----

int model_fpclassify(float x) {
  if (exponent_field(x) == 0xff) return fraction_field(x) ? FP_NAN : FP_INFINITE;
  if (exponent_field(x) == 0) return fraction_field(x) ? FP_SUBNORMAL : FP_ZERO;
  return FP_NORMAL;
}

// ----- rounding -----

// ----- the flags of the comparisons the algorithms make -----

// An ordered comparison (<, >, <=, >=) of a NaN raises invalid; a quiet one (==, != and the
// NaN test) only of a signalling NaN. Raised from the bits, so that no compiler choice of
// comparison instructions changes them.
void ordered_comparison(float x) {
  if (is_nan(x)) std::feraiseexcept(FE_INVALID);
}
void quiet_comparison(float x) {
  if (is_nan(x) && !(bits_of(x) & 0x00400000u)) std::feraiseexcept(FE_INVALID);
}

// Not finite: ERANGE, and the extreme on the side of x, by the comparison x > 0.
template <class R>
R rounding_error(float x, R lowest, R highest) {
  errno = ERANGE;
  ordered_comparison(x);
  return !is_nan(x) && !is_negative(x) ? highest : lowest;
}

float model_roundf(float x) {
  if (!is_finite(x)) return rounding_error(x, -flt_max, flt_max);
  if (std::fabs(x) < 0.5f) return 0.0f;  // +0 for every small x, negative ones included
  return ::roundf(x);
}

float model_truncf(float x) {
  if (!is_finite(x)) return rounding_error(x, -flt_max, flt_max);
  return ::truncf(x);
}

long long model_llroundf(float x) {
  constexpr long long lowest = std::numeric_limits<long long>::min();
  constexpr long long highest = std::numeric_limits<long long>::max();
  if (!is_finite(x)) return rounding_error(x, lowest, highest);
  if (std::fabs(x) < 0.5f) return 0;
  const double r = ::roundf(x);
  if (r >= 9223372036854775808.0 || r < -9223372036854775808.0)
    return rounding_error(x, lowest, highest);
  return static_cast<long long>(r);
}

// ----- order and stepping, by position in the ordered set of floats -----

// Position of a non-NaN float; +0 and -0 share position 0.
std::int64_t position(float x) {
  const std::int64_t magnitude = bits_of(x) & 0x7fffffff;
  return is_negative(x) ? -magnitude : magnitude;
}

// The float at a position; position 0 is +0.
float at_position(std::int64_t p) {
  return p >= 0 ? float_from_bits(static_cast<std::uint32_t>(p))
                : float_from_bits(static_cast<std::uint32_t>(-p) | 0x80000000u);
}

float model_copysignf(float x, float y) {
  return float_from_bits((bits_of(x) & 0x7fffffff) | (bits_of(y) & 0x80000000u));
}

// The NaN tests are quiet.
bool is_nan_quietly(float x) {
  quiet_comparison(x);
  return is_nan(x);
}

float model_fmaxf(float x, float y) {
  if (is_nan_quietly(x)) return y;
  if (is_nan_quietly(y)) return x;
  return position(y) > position(x) ? y : x;
}

float model_fminf(float x, float y) {
  if (is_nan_quietly(x)) return y;
  if (is_nan_quietly(y)) return x;
  return position(y) < position(x) ? y : x;
}

float model_hypotf(float x, float y) {
  float a = std::fabs(x), b = std::fabs(y);
  // Mend: with no infinity, a NaN is decided before the exchange, whose comparison raised
  // invalid for a quiet NaN: |x| if x is a NaN, else |y|, quieted; invalid only when a
  // signalling NaN is among them.
  if (!std::isinf(a) && !std::isinf(b) && (is_nan(a) || is_nan(b))) {
    quiet_comparison(a);
    quiet_comparison(b);
    return float_from_bits(bits_of(is_nan(a) ? a : b) | 0x00400000u);
  }
  // Quiet comparisons with infinity, b first: hypotf(inf, sNaN) raises invalid,
  // hypotf(sNaN, inf) not.
  quiet_comparison(b);
  if (bits_of(b) != 0x7f800000) quiet_comparison(a);
  if (bits_of(a) == 0x7f800000 || bits_of(b) == 0x7f800000) {
    errno = ERANGE;
    return INFINITY;
  }
  if (b > a) std::swap(a, b);
  if (a * 1.1920928955078125e-07f >= b) return a;
  float q = b / a;
  q = q * q;
  q = q + 1;
  return a * std::sqrt(q);
}

// Flush-to-zero or denormals-are-zero set in MXCSR: the arithmetic has no subnormals.
bool subnormals_off() {
  return (_mm_getcsr() & 0x8040u) != 0;
}

// One step from x, up or down, once NaNs and x == y are settled.
float step(float x, bool up) {
  if (!is_finite(x)) return is_negative(x) ? -flt_max : flt_max;
  if (up && x == flt_max) {
    errno = ERANGE;
    return INFINITY;
  }
  if (!up && x == -flt_max) {
    errno = ERANGE;
    return -INFINITY;
  }
  // Mend: without subnormals a step from zero gives +-FLT_MIN, one from a subnormal away
  // from zero FLT_MIN with x's sign (no errno), one toward zero the zero of x's sign, and one
  // from +-FLT_MIN toward zero +0, both with ERANGE: a step never crosses zero nor skips
  // FLT_MIN (it used to add FLT_MIN to a subnormal, flushed or not).
  if (subnormals_off()) {
    const std::uint32_t sign = bits_of(x) & 0x80000000u;
    if (position(x) == 0) return up ? flt_min : -flt_min;
    const bool away = up != is_negative(x);
    if (is_subnormal(x) && away) return float_from_bits(sign | 0x00800000u);
    if (is_subnormal(x) || (!away && (bits_of(x) & 0x7fffffffu) == 0x00800000u)) {
      errno = ERANGE;
      std::feraiseexcept(FE_UNDERFLOW | FE_INEXACT);
      return is_subnormal(x) ? float_from_bits(sign) : 0.0f;
    }
  }
  // The platform's ldexpf reports the spacing 2^(e-24) underflowing to zero, with the
  // underflow and inexact flags: at every subnormal, and at the normal edge stepping toward
  // zero. Mend: in every rounding mode, as in round-to-nearest (rounded upward, the spacing
  // used to come back as 2^-149 with no ERANGE; rounded downward, a step onto zero gave -0).
  if (is_subnormal(x) || (up && x == -flt_min) || (!up && x == flt_min)) {
    errno = ERANGE;
    std::feraiseexcept(FE_UNDERFLOW | FE_INEXACT);
  }
  return at_position(position(x) + (up ? 1 : -1));
}

float model_nextafterf(float x, float y) {
  if (is_nan(x)) {  // the stepping routine's test val < 0 fails first
    ordered_comparison(x);
    errno = EDOM;
    return float_from_bits(0x7fc00000);
  }
  if (is_nan(y)) {  // y itself, quieted: a signalling one raises invalid as it is
    quiet_comparison(y);
    return float_from_bits(bits_of(y) | 0x00400000);
  }
  if (position(x) == position(y)) return x;
  return step(x, position(y) > position(x));
}

// The float NaN a long double NaN converts to: its sign, quiet, and the 22 payload bits
// below the quiet bit.
float narrowed_nan(long double y) {
  std::uint64_t significand;
  std::uint16_t sign_exponent;
  std::memcpy(&significand, &y, sizeof significand);
  std::memcpy(&sign_exponent, reinterpret_cast<const char*>(&y) + 8, sizeof sign_exponent);
  const std::uint32_t payload = static_cast<std::uint32_t>(significand >> 40) & 0x3fffff;
  return float_from_bits((sign_exponent & 0x8000u ? 0x80000000u : 0) | 0x7fc00000u | payload);
}

float model_nexttowardf(float x, long double y) {
  if (is_nan(x)) {  // the stepping routine's test val < 0 fails first
    ordered_comparison(x);
    errno = EDOM;
    return float_from_bits(0x7fc00000);
  }
  if (y != y) return narrowed_nan(y);
  const long double wide = x;
  if (wide == y) return x;
  return step(x, y > wide);
}

// ----- registrations -----

using quorin_models::model;
using quorin_models::pair_model;
using quorin_models::pair_registration;
using quorin_models::registration;

const registration roundf_model{
    {"roundf", "roundf", [](float x) { return result_bits(model_roundf(x)); }}};
const registration truncf_model{
    {"truncf", "truncf", [](float x) { return result_bits(model_truncf(x)); }}};
const registration lroundf_model{{"lroundf", "lroundf", [](float x) {
                                    return result_bits(static_cast<long>(model_llroundf(x)));
                                  }}};
const registration llroundf_model{
    {"llroundf", "llroundf", [](float x) { return result_bits(model_llroundf(x)); }}};

const registration fpclassify_model{
    {"fpclassify", "fpclassify", [](float x) { return result_bits(model_fpclassify(x)); }}};
const registration isnan_model{{"isnan", "isnan", [](float x) { return result_bits(is_nan(x)); }}};
const registration isnormal_model{{"isnormal", "isnormal", [](float x) {
                                     return result_bits(exponent_field(x) != 0 && is_finite(x));
                                   }}};
const registration isinf_model{
    {"isinf", "isinf", [](float x) { return result_bits(!is_finite(x) && !is_nan(x)); }}};
const registration isfinite_model{
    {"isfinite", "isfinite", [](float x) { return result_bits(is_finite(x)); }}};
const registration signbit_model{
    {"signbit", "signbit", [](float x) { return result_bits(is_negative(x)); }}};

// Every float stepped both ways, over all 2^32 inputs.
const registration nextafterf_up_model{
    {"nextafterf(x,inf)", "nextafterf",
     [](float x) { return result_bits(model_nextafterf(x, INFINITY)); }, INFINITY}};
const registration nextafterf_down_model{
    {"nextafterf(x,-inf)", "nextafterf",
     [](float x) { return result_bits(model_nextafterf(x, -INFINITY)); }, -INFINITY}};
const registration nexttowardf_up_model{
    {"nexttowardf(x,1e4000)", "nexttowardf",
     [](float x) { return result_bits(model_nexttowardf(x, 1e4000L)); }, 0, 1e4000L}};
const registration nexttowardf_down_model{
    {"nexttowardf(x,-0x1p-16000)", "nexttowardf",
     [](float x) { return result_bits(model_nexttowardf(x, -0x1p-16000L)); }, 0, -0x1p-16000L}};

// The float functions take y as a float, so that a signalling NaN reaches them unchanged.
#define FLOAT_PAIR(name, model)                                                     \
  const pair_registration name##_model {                                                \
    {                                                                                   \
#name, [](float x, float y, long double) { return result_bits(model(x, y)); } \
    }                                                                                   \
  }

FLOAT_PAIR(copysignf, model_copysignf);
FLOAT_PAIR(fmaxf, model_fmaxf);
FLOAT_PAIR(fminf, model_fminf);
FLOAT_PAIR(hypotf, model_hypotf);
FLOAT_PAIR(nextafterf, model_nextafterf);

const pair_registration nexttowardf_model{
    {"nexttowardf",
     [](float x, float, long double y) { return result_bits(model_nexttowardf(x, y)); }, true}};

}  // namespace
