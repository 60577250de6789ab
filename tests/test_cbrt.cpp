// cbrtf: zeros, non-finite arguments, exact cubes, negative exponent remainders and the
// extremes of the float range; cbrt_imp at double precision on its power-of-two shift at
// its limit, on the ldexp path beyond it, and on the Newton branch for the largest doubles.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "bit_patterns.hpp"
#include "quorin/math/cbrt.hpp"
#include "quorin_math_c99f.h"
#include "unary_cases.hpp"

using namespace quorin::math;

namespace {

const unary_case float_cases[] = {
    {0x00000000u, 0x00000000u, 0, "+0"},
    {0x80000000u, 0x00000000u, 0, "-0 also gives +0"},
    {0x7f800000u, default_nan_bits, EDOM, "+inf is a domain error"},
    {0xff800000u, default_nan_bits, EDOM, "-inf is a domain error"},
    {0x7fc00000u, default_nan_bits, EDOM, "a NaN is a domain error"},
    {0xffc12345u, default_nan_bits, EDOM, "a NaN gives the default NaN, not the argument"},
    {0x7f800001u, default_nan_bits, EDOM, "a signalling NaN likewise", FE_INVALID},
    {0x41000000u, 0x40000000u, 0, "8 -> 2 exactly"},
    {0xc1d80000u, 0xc0400000u, 0, "-27 -> -3 exactly"},
    {0x3e000000u, 0x3f000000u, 0, "0.125 -> 0.5 exactly: e = -2, remainder -2"},
    {0x447a0000u, 0x41200000u, 0, "1000 -> 10 exactly"},
    {0x3e800000u, 0x3f214518u, 0, "0.25: e = -1, remainder -1, factor 2^(-1/3)"},
    {0x00000004u, 0x27000000u, 0, "2^-147 -> 2^-49 exactly: e = -146, remainder -2", 0,
     FE_UNDERFLOW},
    {0x00000001u, 0x26a14518u, 0, "smallest subnormal: a normal result, no errno", 0, FE_UNDERFLOW},
    {0x80000001u, 0xa6a14518u, 0, "its negative"},
    {0x7f7fffffu, 0x54cb2ff5u, 0, "largest float"},
    {0xff7fffffu, 0xd4cb2ff5u, 0, "most negative float"},
};

TEST(Cbrtf, SpecialValuesCubesAndExtremes) {
  expect_unary_cases("cbrtf", quorin_cbrtf, float_cases);
}

// Float exponents never reach these paths; the template is instantiated here at double.
const struct {
  double input;
  std::uint64_t expected;
  const char* what;
} double_cases[] = {
    {0x1p189, 0x43e0000000000000ull, "2^189 -> 2^63: e/3 = 63, the largest integer shift"},
    {0x1p192, 0x43f0000000000000ull, "2^192 -> 2^64: e/3 = 64, ldexp"},
    {0x1p-192, 0x3bf0000000000000ull, "2^-192 -> 2^-64: e/3 = -63, division by 2^63"},
    {0x1p-195, 0x3be0000000000000ull, "2^-195 -> 2^-65: e/3 = -64, ldexp"},
    {0x1p300, 0x4630000000000000ull, "2^300 -> 2^100 on the ldexp path"},
    {0x1p-300, 0x39b0000000000000ull, "2^-300 -> 2^-100 on the ldexp path"},
    {0x1p1017, 0x5520000000000000ull, "2^1017 -> 2^339: e = 1018, still Halley"},
    {0x1p1020, 0x5530000000000000ull, "2^1020 -> 2^340: e = 1021, Newton"},
    {1.7976931348623157e308, 0x554428a2f98d728bull, "largest double, about 5.6438031e102"},
    {-1.7976931348623157e308, 0xd54428a2f98d728bull, "most negative double"},
};

TEST(CbrtImp, DoublePrecisionShiftLdexpAndNewtonPaths) {
  for (const auto& c : double_cases) {
    double result = 0;
    const int e = errno_after([&] { result = detail::cbrt_imp(c.input, errno_policy()); });
    EXPECT_EQ(bits_of(result), c.expected) << c.what;
    EXPECT_EQ(e, 0) << c.what;
  }
}

}  // namespace
