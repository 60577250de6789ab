// log1p and expm1 at float precision through the shared object, and at double precision
// as the inverse hyperbolic functions call them.
#include <gtest/gtest.h>

#include <cmath>

#include "bit_patterns.hpp"
#include "quorin/math/log1p_expm1.hpp"
#include "quorin_math_c99f.h"
#include "unary_cases.hpp"

namespace {

const unary_case log1pf_cases[] = {
    {0xbf800000u, 0xff800000u, ERANGE, "-1 is an overflow: -inf", 0, FE_ALL_EXCEPT},
    {0xbfc00000u, default_nan_bits, EDOM, "-1.5 lies outside the domain"},
    {0xff800000u, default_nan_bits, EDOM, "-inf lies outside the domain"},
    {0xbf7fffffu, 0xc1851592u, 0, "the float just above -1 goes to the platform"},
    {0x7f800000u, 0x7f800000u, 0, "+inf goes to the platform"},
    {0x7fc00001u, 0x7fc00001u, 0, "a NaN fails both tests and keeps its payload"},
    {0xffc00001u, 0xffc00001u, 0, "a negative NaN likewise"},
    {0x00000000u, 0x00000000u, 0, "+0"},
    {0x80000000u, 0x80000000u, 0, "-0 keeps its sign"},
    {0x3f000000u, 0x3ecf991fu, 0, "0.5"},
    {0xbf400000u, 0xbfb17218u, 0, "-0.75"},
};

TEST(Log1pf, DomainPoleAndPlatformPath) {
  expect_unary_cases("log1pf", quorin_log1pf, log1pf_cases);
}

TEST(Log1pf, ResultIsThePlatformsForEveryArgumentAboveMinusOne) {
  for (float x : {-0.9999f, -0.3f, 1e-30f, 0x1p-149f, 7.0f, 1e38f}) {
    errno = 0;
    const float expected = ::log1pf(x);
    const int expected_errno = errno;
    errno = 0;
    EXPECT_EQ(bits_of(quorin_log1pf(x)), bits_of(expected)) << x;
    EXPECT_EQ(errno, expected_errno) << x;
  }
}

const unary_case expm1f_cases[] = {
    {0x00000000u, 0x00000000u, 0, "+0"},
    {0x80000000u, 0x80000000u, 0, "-0 keeps its sign"},
    {0x00000001u, 0x00000001u, ERANGE, "subnormal argument: same value, denormal result"},
    {0x80000005u, 0x80000005u, ERANGE, "negative subnormal"},
    {0x3f000000u, 0x3f261299u, 0, "0.5 is the last argument of the rational range"},
    {0x3f000001u, 0x3f26129bu, 0, "the next float takes exp(x) - 1"},
    {0xbf000000u, 0xbec974d0u, 0, "-0.5, rational"},
    {0xbf000001u, 0xbec974d1u, 0, "just below -0.5, exp(x) - 1"},
    {0x3a83126fu, 0x3a832337u, 0, "1e-3, rational"},
    {0xc4313000u, 0xbf800000u, 0, "-708.75: exp(x) is a subnormal double, the result -1"},
    {0xc47a0000u, 0xbf800000u, 0, "-1000 is exactly -1"},
    {0xff800000u, 0xbf800000u, 0, "-inf is exactly -1, no errno"},
    {0xc2b00000u, 0xbf800000u, 0, "-88 rounds to -1 through exp"},
    {0x44314000u, 0x7f800000u, ERANGE, "709 overflows inside the routine"},
    {0x447a0000u, 0x7f800000u, ERANGE, "1000 overflows inside the routine"},
    {0x7f800000u, 0x7f800000u, ERANGE, "+inf overflows"},
    {0x42b17217u, 0x7f7fff84u, 0, "88.72283172607422, the largest finite result"},
    {0x42b17218u, 0x7f800000u, ERANGE, "the next float: only the narrowing overflows",
     overflow_flags},
    {0x42c80000u, 0x7f800000u, ERANGE, "100: finite double, beyond float", overflow_flags},
    {0x7fc00000u, 0x7fc00000u, 0, "NaN passes with errno untouched"},
    {0xffc00123u, 0xffc00123u, 0, "a negative NaN keeps sign and payload"},
};

TEST(Expm1f, RangesErrorsAndNarrowing) {
  expect_unary_cases("expm1f", quorin_expm1f, expm1f_cases);
}

TEST(Expm1f, AgreesWithTheCorrectlyRoundedValueOnOrdinaryArguments) {
  // Correctly rounded e^x - 1 (from MPFR) on each range of the algorithm.
  const struct {
    float x;
    float expected;
  } cases[] = {{1.0f, 0x1.b7e152p+0f},
               {-1.0f, -0x1.43a54ep-1f},
               {0x1p-20f, 0x1.000008p-20f},
               {10.0f, 0x1.5825dcp+14f},
               {-0.25f, -0x1.c50418p-3f}};
  for (const auto& c : cases) EXPECT_EQ(bits_of(quorin_expm1f(c.x)), bits_of(c.expected)) << c.x;
}

struct double_case {
  double input;
  std::uint64_t expected;
  int expected_errno;
  const char* what;
};

TEST(Log1pDouble, SameTestsAtDoublePrecision) {
  const quorin::math::forwarding_errno_policy pol;
  const double just_above = -1 + 0x1p-53;
  const double_case cases[] = {
      {-1.0, bits_of(-HUGE_VAL), ERANGE, "-1 is an overflow"},
      {-1.5, default_nan_bits64, EDOM, "below -1"},
      {-INFINITY, default_nan_bits64, EDOM, "-inf"},
      {just_above, bits_of(::log1p(just_above)), 0, "-1 + 2^-53 goes to the platform"},
      {0x1p-1074, bits_of(::log1p(0x1p-1074)), 0, "no narrowing of a subnormal result"},
  };
  for (const auto& c : cases) {
    double result = 0;
    const int e = errno_after([&] { result = quorin::math::log1p(c.input, pol); });
    EXPECT_EQ(bits_of(result), c.expected) << c.what;
    EXPECT_EQ(e, c.expected_errno) << c.what;
  }
}

TEST(Expm1Double, NarrowsToDouble) {
  const quorin::math::forwarding_errno_policy pol;
  const double_case cases[] = {
      {1000.0, bits_of(HUGE_VAL), ERANGE, "overflow inside the routine"},
      {-1000.0, bits_of(-1.0), 0, "exactly -1"},
      {1e-310, bits_of(1e-310), ERANGE, "subnormal double result is a denormal report"},
      {-0.0, bits_of(-0.0), 0, "-0"},
      {0x1p-53, bits_of(0x1p-53), 0, "below the double epsilon: x itself"},
  };
  for (const auto& c : cases) {
    double result = 0;
    const int e = errno_after([&] { result = quorin::math::expm1(c.input, pol); });
    EXPECT_EQ(bits_of(result), c.expected) << c.what;
    EXPECT_EQ(e, c.expected_errno) << c.what;
  }
}

}  // namespace
