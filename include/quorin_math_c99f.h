/* Single-precision C99 special, rounding, magnitude, stepping and classification
 * functions. Errors are reported through errno only (EDOM or ERANGE) with a defined
 * return value; nothing is thrown and nothing is allocated. Usable from C99 and from C++11
 * and later. */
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
/* ln(1 + x). EDOM and NaN for x < -1; ERANGE and -inf at x = -1. */
QUORIN_MATH_API float quorin_log1pf(float x) QUORIN_MATH_NOTHROW;
/* e^x - 1. ERANGE and +inf from x = 88.72283935546875 up; ERANGE for subnormal x. */
QUORIN_MATH_API float quorin_expm1f(float x) QUORIN_MATH_NOTHROW;

/* --- error function --- */
/* erf(x). ERANGE for 0 < |x| <= 0x1.c5bf88p-127; erf(-0) is +0; a NaN comes back quiet. */
QUORIN_MATH_API float quorin_erff(float x) QUORIN_MATH_NOTHROW;
/* 1 - erf(x). ERANGE where the result is below FLT_MIN (x from 0x1.2639cp+3 up to
 * 0x1.b3c97cp+4) and where the C library's exp underflows (27.297129 <= |x| < 28). */
QUORIN_MATH_API float quorin_erfcf(float x) QUORIN_MATH_NOTHROW;

/* --- gamma --- */
/* Gamma(x). EDOM and NaN at 0, -0, the negative integers and -inf; ERANGE and +-inf for
 * 0 < |x| <= 0x1p-128 and x >= 0x1.18522p+5; ERANGE and +0 or a subnormal where |Gamma(x)|
 * falls below the float range. Leaves the floating-point exception flags as found. */
QUORIN_MATH_API float quorin_tgammaf(float x) QUORIN_MATH_NOTHROW;
/* ln |Gamma(x)|. EDOM and NaN at 0, -0, the negative integers and -inf; ERANGE and +inf
 * from x = 0x1.895f1cp+121 up. Does not set signgam. Leaves the floating-point exception
 * flags as found. */
QUORIN_MATH_API float quorin_lgammaf(float x) QUORIN_MATH_NOTHROW;

/* --- inverse hyperbolic and cube root --- */
/* Inverse hyperbolic cosine. EDOM and NaN for x < 1; ERANGE and +inf at x = +inf. */
QUORIN_MATH_API float quorin_acoshf(float x) QUORIN_MATH_NOTHROW;
/* Inverse hyperbolic sine. ERANGE for x = +-inf and for subnormal x. */
QUORIN_MATH_API float quorin_asinhf(float x) QUORIN_MATH_NOTHROW;
/* Inverse hyperbolic tangent. EDOM and NaN for |x| > 1; ERANGE and +-inf at x = +-1;
 * ERANGE for subnormal x. */
QUORIN_MATH_API float quorin_atanhf(float x) QUORIN_MATH_NOTHROW;
/* Real cube root; both zeros give +0. EDOM and NaN for an infinite or NaN x. */
QUORIN_MATH_API float quorin_cbrtf(float x) QUORIN_MATH_NOTHROW;

/* --- rounding, sign and magnitude, stepping --- */
/* Nearest integral value, halves away from zero; -0.5 < x < 0.5 gives +0.
   ERANGE and FLT_MAX for +inf, -FLT_MAX for -inf and NaN. */
QUORIN_MATH_API float quorin_roundf(float x) QUORIN_MATH_NOTHROW;
/* Toward zero, keeping the sign of a zero result. ERANGE and +-FLT_MAX as roundf. */
QUORIN_MATH_API float quorin_truncf(float x) QUORIN_MATH_NOTHROW;
/* Nearest long, halves away from zero. ERANGE and LONG_MAX (x > 0) or LONG_MIN
   (otherwise, NaN included) when x is not finite or the result does not fit. */
QUORIN_MATH_API long quorin_lroundf(float x) QUORIN_MATH_NOTHROW;
/* Nearest long long, halves away from zero. ERANGE and the extreme as lroundf. */
QUORIN_MATH_API long long quorin_llroundf(float x) QUORIN_MATH_NOTHROW;
/* x with the sign bit of y, bit for bit. Never sets errno. */
QUORIN_MATH_API float quorin_copysignf(float x, float y) QUORIN_MATH_NOTHROW;
/* The larger argument, bit for bit; a single NaN is ignored. Never sets errno. */
QUORIN_MATH_API float quorin_fmaxf(float x, float y) QUORIN_MATH_NOTHROW;
/* The smaller argument, bit for bit; a single NaN is ignored. Never sets errno. */
QUORIN_MATH_API float quorin_fminf(float x, float y) QUORIN_MATH_NOTHROW;
/* sqrt(x^2 + y^2) in float, up to 2.03 ulp off. ERANGE and +inf when either argument is
 * infinite (even beside a NaN); a result beyond FLT_MAX is +inf or FLT_MAX without errno. */
QUORIN_MATH_API float quorin_hypotf(float x, float y) QUORIN_MATH_NOTHROW;
/* The float next to x toward y. EDOM and NaN for NaN x; ERANGE and +-inf stepping out from
   +-FLT_MAX; ERANGE from the platform's ldexpf when the spacing underflows; NaN y gives y. */
QUORIN_MATH_API float quorin_nextafterf(float x, float y) QUORIN_MATH_NOTHROW;
/* As nextafterf, with the direction y compared in long double. */
QUORIN_MATH_API float quorin_nexttowardf(float x, long double y) QUORIN_MATH_NOTHROW;

#if defined(__cplusplus)
} /* extern "C" */

/* --- classification (C++ only; C++11 and later) --- */
namespace quorin {
namespace math {
namespace tr1 {
/* Classification by float comparisons; none sets errno. Only the float forms exist. */
template <class T> QUORIN_MATH_API int fpclassify(T x) noexcept;
template <class T> QUORIN_MATH_API bool isnan(T x) noexcept;
template <class T> QUORIN_MATH_API bool isnormal(T x) noexcept;
template <class T> QUORIN_MATH_API bool isinf(T x) noexcept;
template <class T> QUORIN_MATH_API bool isfinite(T x) noexcept;
template <class T> QUORIN_MATH_API bool signbit(T x) noexcept;

/* FP_NAN, FP_INFINITE, FP_ZERO, FP_SUBNORMAL or FP_NORMAL (0 to 4). */
template <> QUORIN_MATH_API int fpclassify<float>(float x) noexcept;
/* x != x. */
template <> QUORIN_MATH_API bool isnan<float>(float x) noexcept;
/* FLT_MIN <= |x| <= FLT_MAX. */
template <> QUORIN_MATH_API bool isnormal<float>(float x) noexcept;
/* |x| > FLT_MAX. */
template <> QUORIN_MATH_API bool isinf<float>(float x) noexcept;
/* |x| <= FLT_MAX. */
template <> QUORIN_MATH_API bool isfinite<float>(float x) noexcept;
/* The sign bit, for every value: zeros, infinities and NaNs included. */
template <> QUORIN_MATH_API bool signbit<float>(float x) noexcept;
} /* namespace tr1 */
} /* namespace math */
} /* namespace quorin */

#endif

#endif /* QUORIN_MATH_C99F_H */
