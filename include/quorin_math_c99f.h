/* Single-precision C99 special, rounding, magnitude, stepping and classification
 * functions. Errors are reported through errno only (EDOM or ERANGE) with a defined
 * return value; nothing is thrown and nothing is allocated. Usable from C99 and C++. */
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
/* erf(x). ERANGE for subnormal x whose result is subnormal; a NaN is returned as it came. */
QUORIN_MATH_API float quorin_erff(float x) QUORIN_MATH_NOTHROW;
/* 1 - erf(x). ERANGE where the result is below FLT_MIN (x from about 9.1945 to below 28). */
QUORIN_MATH_API float quorin_erfcf(float x) QUORIN_MATH_NOTHROW;

/* --- gamma --- */
/* Gamma(x). EDOM and NaN at 0, -0, the negative integers and -inf; ERANGE and +inf for
 * 0 < x <= 2.938737e-39 and x >= 35.0401001; ERANGE and +0 or a subnormal where |Gamma(x)|
 * falls below the float range. Leaves the floating-point exception flags as found. */
QUORIN_MATH_API float quorin_tgammaf(float x) QUORIN_MATH_NOTHROW;
/* ln |Gamma(x)|. EDOM and NaN at 0, -0, the negative integers and -inf; ERANGE and +inf
 * from x = 4.0850034e36 up. Leaves the floating-point exception flags as found. */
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

#if defined(__cplusplus)
} /* extern "C" */

/* --- classification (C++ only) --- */

#endif

#endif /* QUORIN_MATH_C99F_H */
