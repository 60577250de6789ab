// The error model: narrowing of double results, the report operations and the policy.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <type_traits>

#include "float_bits.hpp"
#include "quorin/math/error_handling.hpp"
#include "quorin_math_c99f.h"

using namespace quorin::math;

namespace {

struct narrow_float_case {
  double value;
  std::uint32_t expected;
  int expected_errno;
  const char* what;
};

const narrow_float_case narrow_float_cases[] = {
    {1e-40, 0x000116c2u, ERANGE, "subnormal result is kept, not flushed"},
    {-1e-50, 0x00000000u, ERANGE, "underflow gives +0 whatever the sign"},
    {1e-50, 0x00000000u, ERANGE, "underflow of a positive value"},
    {0.0, 0x00000000u, 0, "+0 passes untouched"},
    {-0.0, 0x80000000u, 0, "-0 keeps its sign"},
    {3.4028235e38, 0x7f7fffffu, ERANGE, "just above FLT_MAX rounds back to FLT_MAX"},
    {3.5e38, 0x7f800000u, ERANGE, "beyond FLT_MAX + half an ulp overflows to +inf"},
    {-3.5e38, 0xff800000u, ERANGE, "negative overflow"},
    {-INFINITY, 0xff800000u, ERANGE, "-inf is an overflow"},
    {0x1p-126 * (1 - 0x1p-30), 0x00800000u, ERANGE, "rounds up to FLT_MIN, still ERANGE"},
    {0x1p-126, 0x00800000u, 0, "FLT_MIN itself is in range"},
    {0x1p-149, 0x00000001u, ERANGE, "smallest subnormal"},
    {0x1p-150, 0x00000000u, ERANGE, "half the smallest subnormal ties to zero"},
    {std::numeric_limits<float>::max(), 0x7f7fffffu, 0, "FLT_MAX is in range"},
    {1.5, 0x3fc00000u, 0, "ordinary value"},
};

TEST(NarrowResultFloat, FollowsTheTestsInOrder) {
  for (const auto& c : narrow_float_cases) {
    float result = 0;
    const int e = errno_after([&] { result = narrow_result<float>(c.value); });
    EXPECT_EQ(bits(result), c.expected) << c.what;
    EXPECT_EQ(e, c.expected_errno) << c.what;
  }
}

TEST(NarrowResultFloat, NanPassesWithErrnoUntouched) {
  for (std::uint64_t nan : {0x7ff8000000000000ull, 0xfff8000000000001ull, 0x7ff0000000000001ull}) {
    float result = 0;
    const int e = errno_after([&] { result = narrow_result<float>(from_bits64(nan)); });
    EXPECT_TRUE(std::isnan(result));
    EXPECT_EQ(e, 0);
  }
}

TEST(NarrowResultDouble, OnlyInfinitiesAndSubnormalsReport) {
  const struct {
    double value;
    int expected_errno;
  } cases[] = {
      {INFINITY, ERANGE},  {-INFINITY, ERANGE},
      {0x1p-1074, ERANGE}, {-0x1p-1030, ERANGE},
      {0x1p-1022, 0},      {0.0, 0},
      {-0.0, 0},           {1e308, 0},
      {std::nan(""), 0},
  };
  for (const auto& c : cases) {
    double result = 0;
    const int e = errno_after([&] { result = narrow_result<double>(c.value); });
    EXPECT_EQ(bits(result), bits(c.value)) << c.value;
    EXPECT_EQ(e, c.expected_errno) << c.value;
  }
}

TEST(ReportOperations, StoreTheCategoryErrnoAndValue) {
  const errno_policy pol;
  float value = 0;
  EXPECT_EQ(errno_after([&] { value = report_domain_error<float>(pol); }), EDOM);
  EXPECT_EQ(bits(value), default_nan_bits);
  EXPECT_EQ(errno_after([&] { value = report_pole_error<float>(pol); }), EDOM);
  EXPECT_EQ(bits(value), default_nan_bits);
  EXPECT_EQ(errno_after([&] { value = report_overflow_error<float>(pol); }), ERANGE);
  EXPECT_EQ(bits(value), 0x7f800000u);
  double d = 0;
  EXPECT_EQ(errno_after([&] { d = report_domain_error<double>(pol); }), EDOM);
  EXPECT_EQ(bits(d), default_nan_bits64);
}

TEST(ReportOperations, RoundingErrorGivesTheExtremeOnTheSideOfTheValue) {
  const errno_policy pol;
  long long i = 0;
  float f = 0;
  EXPECT_EQ(errno_after([&] { i = report_rounding_error<float, long long>(1e30f, pol); }), ERANGE);
  EXPECT_EQ(i, std::numeric_limits<long long>::max());
  errno_after([&] { i = report_rounding_error<float, long long>(-INFINITY, pol); });
  EXPECT_EQ(i, std::numeric_limits<long long>::min());
  errno_after([&] { i = report_rounding_error<float, long long>(NAN, pol); });
  EXPECT_EQ(i, std::numeric_limits<long long>::min()) << "a NaN gives the smallest";
  errno_after([&] { f = report_rounding_error<float, float>(INFINITY, pol); });
  EXPECT_EQ(bits(f), 0x7f7fffffu);
  errno_after([&] { f = report_rounding_error<float, float>(NAN, pol); });
  EXPECT_EQ(bits(f), 0xff7fffffu) << "a NaN gives -FLT_MAX";
}

TEST(Policy, CarriesNoDataAndDecidesPromotionAtCompileTime) {
  static_assert(std::is_empty_v<errno_policy> && std::is_empty_v<forwarding_errno_policy>);
  static_assert(std::is_same_v<evaluation_type<float, errno_policy>, double>);
  static_assert(std::is_same_v<evaluation_type<float, forwarding_errno_policy>, float>);
  static_assert(std::is_same_v<evaluation_type<double, forwarding_errno_policy>, double>);
  static_assert(forwarding_errno_policy::overflow_error_type::value == policies::report_errno);
  SUCCEED();
}

TEST(ExceptionGuard, RestoresTheFlagsItFound) {
  for (int subset = 0; subset < 32; ++subset) {
    int flags = 0;
    const int all[] = {FE_INVALID, FE_DIVBYZERO, FE_OVERFLOW, FE_UNDERFLOW, FE_INEXACT};
    for (int b = 0; b < 5; ++b)
      if (subset & (1 << b)) flags |= all[b];
    std::feclearexcept(FE_ALL_EXCEPT);
    std::feraiseexcept(flags);
    {
      fp_exception_guard guard;
      EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0) << "the guard clears on entry";
      volatile double huge = 1e308;
      huge = huge * huge;  // raises overflow and inexact inside the guard
    }
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), flags);
  }
  std::feclearexcept(FE_ALL_EXCEPT);
}

TEST(Errno, ASuccessfulCallLeavesAStoredValueInPlace) {
  errno = EDOM;
  quorin_expm1f(0.5f);
  EXPECT_EQ(errno, EDOM);
  errno = ERANGE;
  quorin_log1pf(0.5f);
  EXPECT_EQ(errno, ERANGE);
}

}  // namespace
