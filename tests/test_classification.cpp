// The six tr1 classification predicates on every kind of float. They are quiet operations:
// no errno and no exception flag, NaNs of either kind included.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>

#include "bit_patterns.hpp"
#include "quorin_math_c99f.h"

namespace {

TEST(Classification, EveryKindOfFloat) {
  const struct {
    std::uint32_t x;
    int category;
    bool nan, normal, inf, finite, sign;
    const char* what;
  } cases[] = {
      {0x7fc00000, FP_NAN, true, false, false, false, false, "quiet NaN"},
      {0xffc00000, FP_NAN, true, false, false, false, true, "NaN with the sign bit"},
      {0x7f800001, FP_NAN, true, false, false, false, false, "signalling NaN"},
      {0xffbfffff, FP_NAN, true, false, false, false, true, "negative signalling NaN"},
      {0x7f800000, FP_INFINITE, false, false, true, false, false, "+inf"},
      {0xff800000, FP_INFINITE, false, false, true, false, true, "-inf"},
      {0x00000000, FP_ZERO, false, false, false, true, false, "+0"},
      {0x80000000, FP_ZERO, false, false, false, true, true, "-0"},
      {0x00000001, FP_SUBNORMAL, false, false, false, true, false, "2^-149"},
      {0x80400000, FP_SUBNORMAL, false, false, false, true, true, "-2^-127"},
      {0x007fffff, FP_SUBNORMAL, false, false, false, true, false, "largest subnormal"},
      {0x00800000, FP_NORMAL, false, true, false, true, false, "FLT_MIN"},
      {0x7f7fffff, FP_NORMAL, false, true, false, true, false, "FLT_MAX"},
      {0xff7fffff, FP_NORMAL, false, true, false, true, true, "-FLT_MAX"},
      {0xbf800000, FP_NORMAL, false, true, false, true, true, "-1"},
  };
  using namespace quorin::math::tr1;
  for (const auto& c : cases) {
    const float x = float_from_bits(c.x);
    std::feclearexcept(FE_ALL_EXCEPT);
    const int e = errno_after([&] {
      EXPECT_EQ(fpclassify(x), c.category) << c.what;
      EXPECT_EQ(isnan(x), c.nan) << c.what;
      EXPECT_EQ(isnormal(x), c.normal) << c.what;
      EXPECT_EQ(isinf(x), c.inf) << c.what;
      EXPECT_EQ(isfinite(x), c.finite) << c.what;
      EXPECT_EQ(signbit(x), c.sign) << c.what;
    });
    EXPECT_EQ(e, 0) << c.what;
    // An ordered comparison with a NaN would raise invalid; a subnormal's class must not
    // come from arithmetic either.
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0) << c.what;
  }
}

// The numbers returned are the C library's macros: 0 to 4.
TEST(Classification, CategoriesAreThePlatformMacros) {
  static_assert(FP_NAN == 0 && FP_INFINITE == 1 && FP_ZERO == 2 && FP_SUBNORMAL == 3 &&
                FP_NORMAL == 4);
  SUCCEED();
}

}  // namespace
