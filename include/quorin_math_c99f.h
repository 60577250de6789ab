/* Single-precision C99 special, rounding, magnitude, stepping and classification
 * functions. Errors are reported through errno only (EDOM or ERANGE) with a defined
 * return value; nothing is thrown and nothing is allocated. Usable from C99 and from C++11
 * and later. The comment above each C declaration is made from docs/functions.toml
 * (scripts/reference-pages.py header), as the manual pages are. */
#ifndef QUORIN_MATH_C99F_H
#define QUORIN_MATH_C99F_H

#if defined(QUORIN_MATH_BUILDING_LIBRARY)
#define QUORIN_MATH_API __attribute__((visibility("default")))
#else
#define QUORIN_MATH_API
#endif

#if defined(__cplusplus)
#define QUORIN_MATH_NOTHROW noexcept
extern "C" {
#else
#define QUORIN_MATH_NOTHROW __attribute__((nothrow))
#endif

/* --- log1p and expm1 --- */
/* ln(1 + x) (man quorin_log1pf):
 *   x < -1, -inf included: a quiet NaN (bits 0x7fc00000), EDOM
 *   x = -1: -inf, ERANGE */
QUORIN_MATH_API float quorin_log1pf(float x) QUORIN_MATH_NOTHROW;
/* e^x - 1 (man quorin_expm1f):
 *   x >= 0x1.62e43p+6 (88.72284), +inf included: +inf, ERANGE
 *   a subnormal x: x itself, ERANGE */
QUORIN_MATH_API float quorin_expm1f(float x) QUORIN_MATH_NOTHROW;

/* --- error function --- */
/* the error function erf(x) (man quorin_erff):
 *   0 < |x| <= 0x1.c5bf88p-127 (1.0417547e-38): 2x/sqrt(pi), a subnormal float, or +-FLT_MIN at
 *     the end of the range, ERANGE */
QUORIN_MATH_API float quorin_erff(float x) QUORIN_MATH_NOTHROW;
/* the complementary error function 1 - erf(x) (man quorin_erfcf):
 *   0x1.2639cp+3 (9.19455) <= x <= 0x1.b3c97cp+4 (27.23669): a subnormal float up to
 *     0x1.41bbf6p+3 (10.054194), +0 from 0x1.41bbf8p+3 (10.054195), ERANGE
 *   0x1.b4c10ap+4 (27.297129) <= x < 28: +0, ERANGE, stored by the C library's exp, which
 *     underflows
 *   -28 < x <= -0x1.b4c10ap+4 (-27.297129): 2, ERANGE, stored by the C library's exp, which
 *     underflows */
QUORIN_MATH_API float quorin_erfcf(float x) QUORIN_MATH_NOTHROW;

/* --- gamma --- */
/* Gamma(x), leaving the floating-point exception flags as found (man quorin_tgammaf):
 *   x = +-0, a negative integer or -inf (every x <= -0x1p+23 (-8388608) is an integer): a quiet
 *     NaN (bits 0x7fc00000), EDOM
 *   0 < x <= 0x1p-128 (2.938736e-39): +inf, ERANGE
 *   -0x1p-128 (-2.938736e-39) <= x < 0: -inf, ERANGE
 *   x >= 0x1.18522p+5 (35.0401), +inf included: +inf, ERANGE
 *   a negative non-integer x where |Gamma(x)| is below FLT_MIN: the first is -0x1.115608p+5
 *     (-34.167007), and every non-integer below -0x1.480018p+5 (-41.000046) is one: the
 *     subnormal value, or +0 (also where Gamma(x) is negative), ERANGE */
QUORIN_MATH_API float quorin_tgammaf(float x) QUORIN_MATH_NOTHROW;
/* ln |Gamma(x)|, without setting signgam and leaving the floating-point exception flags as found
 * (man quorin_lgammaf):
 *   x = +-0, a negative integer or -inf (every x <= -0x1p+23 (-8388608) is an integer): a quiet
 *     NaN (bits 0x7fc00000), EDOM
 *   x >= 0x1.895f1cp+121 (4.0850034e36), +inf included: +inf, ERANGE */
QUORIN_MATH_API float quorin_lgammaf(float x) QUORIN_MATH_NOTHROW;

/* --- inverse hyperbolic and cube root --- */
/* the inverse hyperbolic cosine (man quorin_acoshf):
 *   x < 1, -inf included: a quiet NaN (bits 0x7fc00000), EDOM
 *   x = +inf: +inf, ERANGE */
QUORIN_MATH_API float quorin_acoshf(float x) QUORIN_MATH_NOTHROW;
/* the inverse hyperbolic sine (man quorin_asinhf):
 *   x = +-inf: +-inf, ERANGE
 *   a subnormal x: x itself, ERANGE */
QUORIN_MATH_API float quorin_asinhf(float x) QUORIN_MATH_NOTHROW;
/* the inverse hyperbolic tangent (man quorin_atanhf):
 *   |x| > 1, +-inf included: a quiet NaN (bits 0x7fc00000), EDOM
 *   x = +-1: +-inf, ERANGE
 *   a subnormal x: x itself, ERANGE */
QUORIN_MATH_API float quorin_atanhf(float x) QUORIN_MATH_NOTHROW;
/* the real cube root (man quorin_cbrtf):
 *   x = +-inf or a NaN: a quiet NaN (bits 0x7fc00000, whatever NaN came in), EDOM */
QUORIN_MATH_API float quorin_cbrtf(float x) QUORIN_MATH_NOTHROW;

/* --- rounding, sign and magnitude, stepping --- */
/* the nearest integral value, halves away from zero (man quorin_roundf):
 *   x = +inf: FLT_MAX, ERANGE
 *   x = -inf or a NaN: -FLT_MAX, ERANGE */
QUORIN_MATH_API float quorin_roundf(float x) QUORIN_MATH_NOTHROW;
/* the integral value toward zero (man quorin_truncf):
 *   x = +inf: FLT_MAX, ERANGE
 *   x = -inf or a NaN: -FLT_MAX, ERANGE */
QUORIN_MATH_API float quorin_truncf(float x) QUORIN_MATH_NOTHROW;
/* the nearest long, halves away from zero (man quorin_lroundf):
 *   x >= 0x1p+63 (9.223372e18), +inf included: LONG_MAX, ERANGE
 *   x < -0x1p+63 (-9.223372e18), -inf or a NaN: LONG_MIN, ERANGE */
QUORIN_MATH_API long quorin_lroundf(float x) QUORIN_MATH_NOTHROW;
/* the nearest long long, halves away from zero (man quorin_llroundf):
 *   x >= 0x1p+63 (9.223372e18), +inf included: LLONG_MAX, ERANGE
 *   x < -0x1p+63 (-9.223372e18), -inf or a NaN: LLONG_MIN, ERANGE */
QUORIN_MATH_API long long quorin_llroundf(float x) QUORIN_MATH_NOTHROW;
/* x with the sign bit of y, bit for bit. Never stores errno (man quorin_copysignf). */
QUORIN_MATH_API float quorin_copysignf(float x, float y) QUORIN_MATH_NOTHROW;
/* the larger argument. Never stores errno (man quorin_fmaxf). */
QUORIN_MATH_API float quorin_fmaxf(float x, float y) QUORIN_MATH_NOTHROW;
/* the smaller argument. Never stores errno (man quorin_fminf). */
QUORIN_MATH_API float quorin_fminf(float x, float y) QUORIN_MATH_NOTHROW;
/* sqrt(x^2 + y^2), in float (man quorin_hypotf):
 *   either argument +-inf, even beside a NaN: +inf, ERANGE */
QUORIN_MATH_API float quorin_hypotf(float x, float y) QUORIN_MATH_NOTHROW;
/* the float next to x in the direction of y (man quorin_nextafterf):
 *   x a NaN, whatever y: a quiet NaN (bits 0x7fc00000), EDOM
 *   x = +-FLT_MAX, y beyond it: +-inf, ERANGE
 *   x subnormal, and FLT_MIN stepping down or -FLT_MIN stepping up: the neighbour, subnormal or
 *     +0, ERANGE, since the spacing lies below the normal range */
QUORIN_MATH_API float quorin_nextafterf(float x, float y) QUORIN_MATH_NOTHROW;
/* as quorin_nextafterf, the direction y a long double (man quorin_nexttowardf):
 *   every other case: as quorin_nextafterf */
QUORIN_MATH_API float quorin_nexttowardf(float x, long double y) QUORIN_MATH_NOTHROW;

#if defined(__cplusplus)
} /* extern "C" */

/* --- classification (C++ only; C++11 and later) --- */
namespace quorin {
namespace math {
namespace tr1 {
/* Classification on the bit pattern: none sets errno or raises a floating-point exception,
 * signalling NaNs included. Only the float forms exist: any other argument type (a double,
 * an int) is refused where it is compiled, rather than left for the link to fail on. */
template <class T> int fpclassify(T x) noexcept = delete;
template <class T> bool isnan(T x) noexcept = delete;
template <class T> bool isnormal(T x) noexcept = delete;
template <class T> bool isinf(T x) noexcept = delete;
template <class T> bool isfinite(T x) noexcept = delete;
template <class T> bool signbit(T x) noexcept = delete;

/* FP_NAN, FP_INFINITE, FP_ZERO, FP_SUBNORMAL or FP_NORMAL (0 to 4). */
template <> QUORIN_MATH_API int fpclassify<float>(float x) noexcept;
/* x is a NaN, quiet or signalling. */
template <> QUORIN_MATH_API bool isnan<float>(float x) noexcept;
/* FLT_MIN <= |x| <= FLT_MAX; false for a NaN. */
template <> QUORIN_MATH_API bool isnormal<float>(float x) noexcept;
/* x is +inf or -inf. */
template <> QUORIN_MATH_API bool isinf<float>(float x) noexcept;
/* |x| <= FLT_MAX; false for a NaN. */
template <> QUORIN_MATH_API bool isfinite<float>(float x) noexcept;
/* The sign bit, for every value: zeros, infinities and NaNs included. */
template <> QUORIN_MATH_API bool signbit<float>(float x) noexcept;
} /* namespace tr1 */
} /* namespace math */
} /* namespace quorin */

#endif

#endif /* QUORIN_MATH_C99F_H */
