// Stepping to the adjacent float: nextafterf and nexttowardf.
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <cerrno>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "bit_patterns.hpp"
#include "fp_flags.hpp"
#include "quorin_math_c99f.h"

namespace {

// Both the argument and the direction are bit patterns, so a row can name a particular zero or NaN
// payload.
struct step_case {
  std::uint32_t x, y;
  std::uint32_t expected;
  int expected_errno;
  const char* what;
  int must_raise = 0;  // flags the call must raise from a clear state
  int must_not_raise = 0;
};

// ERANGE goes with a spacing that underflows, not simply with a subnormal result: the largest
// subnormal steps up onto the normal FLT_MIN and still reports it, while a step from zero to
// 2^-149 leaves errno at 0. Overflow to infinity reports it as well. A step from -2^-149 onto zero
// gives +0, not -0. When both arguments are NaN, x decides and the result is a domain error.
const step_case nextafter_cases[] = {
    {0x3f800000, 0x40000000, 0x3f800001, 0, "1 up: 1 + 2^-23"},
    {0x3f800000, 0x00000000, 0x3f7fffff, 0, "1 down: the binade below, 1 - 2^-24"},
    {0xbf800000, 0x00000000, 0xbf7fffff, 0, "-1 up: -1 + 2^-24"},
    {0xbf800000, 0xc0000000, 0xbf800001, 0, "-1 down: -1 - 2^-23"},
    {0x40000000, 0x00000000, 0x3fffffff, 0, "a power of two down"},
    {0xc0000000, 0x00000000, 0xbfffffff, 0, "a negative power of two up"},
    {0x00000000, 0x3f800000, 0x00000001, 0, "+0 up: the smallest subnormal"},
    {0x80000000, 0x3f800000, 0x00000001, 0, "-0 up: the same"},
    {0x00000000, 0xbf800000, 0x80000001, 0, "+0 down"},
    {0x80000000, 0xbf800000, 0x80000001, 0, "-0 down"},
    {0x80000001, 0x3f800000, 0x00000000, ERANGE, "-2^-149 up onto +0; ldexpf underflows",
     underflow_flags},
    {0x00000001, 0xbf800000, 0x00000000, ERANGE, "2^-149 down onto +0", underflow_flags},
    {0x00400000, 0x3f800000, 0x00400001, ERANGE, "inside the subnormals", underflow_flags},
    {0x007fffff, 0x3f800000, 0x00800000, ERANGE, "largest subnormal up onto FLT_MIN"},
    {0x80800000, 0x00000000, 0x807fffff, ERANGE, "-FLT_MIN up: its neighbour is subnormal",
     underflow_flags},
    {0x00800000, 0x00000000, 0x007fffff, ERANGE, "FLT_MIN down: likewise", underflow_flags},
    {0x00800000, 0x3f800000, 0x00800001, 0, "FLT_MIN up: the scaled path", 0, FE_UNDERFLOW},
    {0x80800000, 0xbf800000, 0x80800001, 0, "-FLT_MIN down: the scaled path", 0, FE_UNDERFLOW},
    {0x0cffffff, 0x3f800000, 0x0d000000, 0, "just below 2^-101, scaled, onto it", 0, FE_UNDERFLOW},
    {0x0d000000, 0x00000000, 0x0cffffff, 0, "2^-101 down, unscaled", 0, FE_UNDERFLOW},
    {0x7f7fffff, 0x00000000, 0x7f7ffffe, 0, "FLT_MAX down"},
    {0x7f7fffff, 0x7f800000, 0x7f800000, ERANGE, "FLT_MAX up overflows"},
    {0xff7fffff, 0xff800000, 0xff800000, ERANGE, "-FLT_MAX down overflows"},
    {0x7f800000, 0x00000000, 0x7f7fffff, 0, "+inf down: FLT_MAX"},
    {0xff800000, 0x00000000, 0xff7fffff, 0, "-inf up: -FLT_MAX"},
    {0x7f800000, 0x7f800000, 0x7f800000, 0, "+inf toward itself"},
    {0xff800000, 0xff800000, 0xff800000, 0, "-inf toward itself"},
    {0x40400000, 0x40400000, 0x40400000, 0, "x toward x"},
    {0x80000000, 0x00000000, 0x80000000, 0, "-0 toward +0 is x, -0"},
    {0x00000000, 0x80000000, 0x00000000, 0, "+0 toward -0 is x, +0"},
    {0x7fc00000, 0x3f800000, default_nan_bits, EDOM, "NaN x: domain error"},
    {0xffc00123, 0x3f800000, default_nan_bits, EDOM, "negative NaN x: the default NaN"},
    {0x7fc00001, 0x7fc00002, default_nan_bits, EDOM, "NaN x and NaN y: still x's error"},
    // A NaN direction is not taken as "down": y's NaN comes back, quiet, errno untouched.
    {0x3f800000, 0x7fc00001, 0x7fc00001, 0, "NaN y: y itself", 0, FE_INVALID},
    {0x3f800000, 0xffc00000, 0xffc00000, 0, "negative NaN y keeps its sign", 0, FE_INVALID},
    {0x3f800000, 0x7f800001, 0x7fc00001, 0, "signalling NaN y is quieted", FE_INVALID},
    {0xff800000, 0x7fc00000, 0x7fc00000, 0, "-inf with NaN y: no domain error", 0, FE_INVALID},
    {0x00000000, 0x7fc00000, 0x7fc00000, 0, "zero with NaN y"},
};

TEST(Nextafterf, StepsEveryKindOfFloat) {
  // Each row makes one call, observed for bits, errno and flags together.
  for (const step_case& c : nextafter_cases) {
    float result = 0;
    int e = 0;
    const int raised = flags_raised_by([&] {
      e = errno_after([&] { result = quorin_nextafterf(float_from_bits(c.x), float_from_bits(c.y)); });
    });
    EXPECT_EQ(bits_of(result), c.expected) << c.what;
    EXPECT_EQ(e, c.expected_errno) << c.what;
    EXPECT_TRUE(flags_as_required(raised, c.must_raise, c.must_not_raise)) << c.what;
  }
}

// The position of a float in the ordered set of floats; both zeros are position 0.
std::int64_t position(std::uint32_t b) {
  // For floats of one sign the bit patterns rise with the magnitude, so neighbours differ by 1:
  // 0x00000001 is position 1, 0x80000001 is -1, and 0x80000000 is 0 like +0. The 64-bit type
  // leaves room for the negation and for one step past either end.
  const std::int64_t magnitude = b & 0x7fffffff;
  return b >> 31 ? -magnitude : magnitude;
}

// Around every place where the spacing or the path changes, each step lands on the ordered
// neighbour; a step onto zero gives +0.
TEST(Nextafterf, LandsOnTheOrderedNeighbour) {
  // The last centre is lowered by 64 so that its window ends exactly at FLT_MAX. The step up from
  // there expects 0x7f800000, which is +inf, and no x is itself an infinity or a NaN.
  const std::uint32_t centres[] = {0x00000000, 0x00800000, 0x0d000000, 0x3f800000, 0x7f7fffff - 64};
  for (std::uint32_t centre : centres) {
    for (std::uint32_t sign : {0u, 0x80000000u}) {
      // The lower bound stops at 0, since centre - 64 would wrap around in unsigned arithmetic for
      // the centre at zero. That window holds 65 magnitudes, the others 129.
      for (std::uint32_t m = (centre > 64 ? centre - 64 : 0); m <= centre + 64; ++m) {
        const std::uint32_t x = m | sign;
        const std::int64_t p = position(x);
        for (int direction : {1, -1}) {
          // Every x here is finite, so an infinite direction differs from x and a step is always
          // taken.
          const float toward = direction > 0 ? INFINITY : -INFINITY;
          const std::int64_t q = p + direction;
          // The inverse of position(), with 0 mapped to +0. From x = 0x80000001, p is -1: upward q
          // is 0 and the bits are 0x00000000, downward q is -2 and the bits are 0x80000002.
          const std::uint32_t expected =
              q >= 0 ? static_cast<std::uint32_t>(q) : static_cast<std::uint32_t>(-q) | 0x80000000u;
          // A fatal check, so a broken step stops at the first mismatch instead of reporting
          // hundreds.
          ASSERT_EQ(bits_of(quorin_nextafterf(float_from_bits(x), toward)), expected)
              << std::hex << "x 0x" << x << " direction " << direction;
        }
      }
    }
  }
}

// The direction is a long double value and not a bit pattern of a float, because the cases need
// directions that no float can hold.
struct toward_case {
  std::uint32_t x;
  long double y;
  std::uint32_t expected;
  int expected_errno;
  const char* what;
  int must_raise = 0;  // flags the call must raise from a clear state
  int must_not_raise = 0;
};

TEST(Nexttowardf, ComparesTheDirectionInLongDouble) {
  // Rounding y to float first would break several rows: 1 + 2^-40 would become 1, equal to x, and
  // 2^-16000 would become 0, so no step would be taken. +inf still lies above 1e4000, so that step
  // goes down to FLT_MAX.
  const toward_case cases[] = {
      {0x3f800000, 1 + 0x1p-40L, 0x3f800001, 0, "y above x but below its neighbour"},
      {0x3f800000, 1 - 0x1p-40L, 0x3f7fffff, 0, "y just below x"},
      {0x3f800000, 1.0L, 0x3f800000, 0, "y equal to x"},
      {0x00000000, 0x1p-16000L, 0x00000001, 0, "a direction far below any float"},
      {0x80000000, -0x1p-16000L, 0x80000001, 0, "the same, downward from -0"},
      {0x7f7fffff, 1e39L, 0x7f800000, ERANGE, "a direction beyond the float range"},
      {0x7f800000, 1e4000L, 0x7f7fffff, 0, "+inf toward a larger long double: still down"},
      {0x7fc00000, 1.0L, default_nan_bits, EDOM, "NaN x: domain error"},
      {0x00400000, 1.0L, 0x00400001, ERANGE, "inside the subnormals: the spacing underflows",
       underflow_flags},
  };
  for (const toward_case& c : cases) {
    float result = 0;
    int e = 0;
    const int raised = flags_raised_by(
        [&] { e = errno_after([&] { result = quorin_nexttowardf(float_from_bits(c.x), c.y); }); });
    EXPECT_EQ(bits_of(result), c.expected) << c.what;
    EXPECT_EQ(e, c.expected_errno) << c.what;
    EXPECT_TRUE(flags_as_required(raised, c.must_raise, c.must_not_raise)) << c.what;
  }
}

// Builds an x87 extended value from its fields: 8 bytes of significand with an explicit integer
// bit on top, then 2 bytes of sign and exponent. An exponent of 0x7fff, or 0xffff when negative,
// with a nonzero fraction makes a NaN.
long double long_double_nan(std::uint16_t sign_exponent, std::uint64_t significand) {
  long double v = 0;
  std::memcpy(&v, &significand, sizeof significand);
  // On little-endian x86 the sign and exponent follow directly after the 8 significand bytes.
  std::memcpy(reinterpret_cast<char*>(&v) + 8, &sign_exponent, sizeof sign_exponent);
  return v;
}

// A NaN direction gives y's NaN converted to float: sign, quiet bit and the top payload.
TEST(Nexttowardf, NanDirectionGivesItsNanAsFloat) {
  // The float keeps the 23 bits below the integer bit. For 0xe000010000000000 those are 0x600001,
  // and with sign and exponent 0xff800000 the result is 0xffe00001. In the last row the set bit is
  // far below those 23, so it is lost.
  const struct {
    long double y;
    std::uint32_t expected;
  } cases[] = {
      {long_double_nan(0x7fff, 0xc000000000000000ull), 0x7fc00000},
      {long_double_nan(0xffff, 0xe000010000000000ull), 0xffe00001},
      {long_double_nan(0x7fff, 0xc000000000000001ull), 0x7fc00000},  // low payload dropped
  };
  for (const auto& c : cases) {
    float result = 0;
    const int e = errno_after([&] { result = quorin_nexttowardf(1.0f, c.y); });
    EXPECT_EQ(bits_of(result), c.expected);
    EXPECT_EQ(e, 0);
  }
}

// With flush-to-zero or denormals-are-zero set, the smallest producible value is FLT_MIN.
TEST(Nextafterf, FlushToZeroModesStepFromZeroToFltMin) {
  const unsigned saved = _mm_getcsr();
  // Each bit is tried alone and then both together, because either one by itself is enough to
  // change the result.
  for (unsigned mode : {0x8000u, 0x0040u, 0x8040u}) {
    // Starts from the saved value each time, so a mode from the previous pass does not linger.
    _mm_setcsr(saved | mode);
    const float up = quorin_nextafterf(0.0f, 1.0f);
    const float down = quorin_nextafterf(-0.0f, -1.0f);
    const float toward = quorin_nexttowardf(0.0f, -1.0L);
    // The three results are already in variables, so the checks run with subnormals available
    // again.
    _mm_setcsr(saved);
    EXPECT_EQ(bits_of(up), 0x00800000u) << "mode " << mode;
    EXPECT_EQ(bits_of(down), 0x80800000u) << "mode " << mode;
    EXPECT_EQ(bits_of(toward), 0x80800000u) << "mode " << mode;
  }
  // The mode is read on every call, not remembered.
  EXPECT_EQ(bits_of(quorin_nextafterf(0.0f, 1.0f)), 0x00000001u);
}

// The steps that meet the subnormal range, in every rounding mode and with flush-to-zero,
// denormals-are-zero or both set. In every mode each gives what it gives in round-to-nearest
// (rounded upward, the spacing used to come back as 2^-149 with no ERANGE; rounded downward,
// a step onto zero gave -0). Without subnormals, where a step from zero gives +-FLT_MIN, a
// subnormal x is compared by its true value, and a step from it goes away from zero to
// FLT_MIN with x's sign (no errno) or toward zero to the zero of x's sign (ERANGE): it never
// crosses zero and never skips FLT_MIN.
TEST(Stepping, SubnormalStepsInEveryModeAndWithoutSubnormals) {
  // Each row holds two answers, chosen by whether subnormals are available; the rounding mode must
  // not affect either. FLT_MIN down gives 0x007fffff with them and 0 without. In the second set a
  // subnormal x keeps its sign when it reaches zero, so -2^-149 gives 0x80000000, whereas
  // -FLT_MIN, a normal number, gives +0.
  const struct {
    std::uint32_t x, y;
    std::uint32_t with_subnormals;
    int with_errno;
    std::uint32_t without_subnormals;
    int without_errno;
    const char* what;
  } cases[] = {
      {0x00000001, 0x3f800000, 0x00000002, ERANGE, 0x00800000, 0, "2^-149 up"},
      {0x00000001, 0xbf800000, 0x00000000, ERANGE, 0x00000000, ERANGE, "2^-149 down"},
      {0x00000001, 0x00000000, 0x00000000, ERANGE, 0x00000000, ERANGE, "2^-149 toward 0"},
      {0x80000001, 0x00000000, 0x00000000, ERANGE, 0x80000000, ERANGE, "-2^-149 toward 0"},
      {0x80000001, 0x3f800000, 0x00000000, ERANGE, 0x80000000, ERANGE, "-2^-149 up"},
      {0x80000001, 0xbf800000, 0x80000002, ERANGE, 0x80800000, 0, "-2^-149 down"},
      {0x00400000, 0x80000000, 0x003fffff, ERANGE, 0x00000000, ERANGE, "mid subnormal down"},
      {0x007fffff, 0x3f800000, 0x00800000, ERANGE, 0x00800000, 0, "largest subnormal up"},
      {0x00800000, 0x00000000, 0x007fffff, ERANGE, 0x00000000, ERANGE, "FLT_MIN down"},
      {0x80800000, 0x00000000, 0x807fffff, ERANGE, 0x00000000, ERANGE, "-FLT_MIN up"},
      {0x00800000, 0x3f800000, 0x00800001, 0, 0x00800001, 0, "FLT_MIN up"},
      {0x00000000, 0x3f800000, 0x00000001, 0, 0x00800000, 0, "+0 up"},
      {0x80000000, 0xbf800000, 0x80000001, 0, 0x80800000, 0, "-0 down"},
      {0x00000000, 0x00000001, 0x00000001, 0, 0x00800000, 0, "+0 toward 2^-149"},
      {0x00000001, 0x00000001, 0x00000001, 0, 0x00000001, 0, "2^-149 toward itself"},
      {0x00000001, 0x00000002, 0x00000002, ERANGE, 0x00800000, 0, "2^-149 toward 2^-148"},
      {0x00000002, 0x00000001, 0x00000001, ERANGE, 0x00000000, ERANGE, "2^-148 toward 2^-149"},
      {0x3f800000, 0x40000000, 0x3f800001, 0, 0x3f800001, 0, "1 up"},
  };
  // A compile-time count, needed because it sizes the result arrays below.
  constexpr int n = sizeof cases / sizeof cases[0];
  const int roundings[] = {FE_TONEAREST, FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO};
  const unsigned settings[] = {0, 0x8000u, 0x0040u, 0x8040u};  // -, FTZ, DAZ, FTZ+DAZ
  const unsigned saved = _mm_getcsr();
  for (int rounding : roundings)
    for (unsigned setting : settings) {
      // Results and errno values wait in plain arrays, so no check or string is built while the
      // altered mode is active.
      std::uint32_t after[n], toward[n];
      int after_errno[n], toward_errno[n];
      std::fesetround(rounding);
      // Reads the register again instead of using saved, because fesetround has just written the
      // rounding field and saved would undo it. The two bits are cleared first so that only this
      // setting's bits are on.
      _mm_setcsr((_mm_getcsr() & ~0x8040u) | setting);
      for (int k = 0; k < n; ++k) {
        const float x = float_from_bits(cases[k].x), y = float_from_bits(cases[k].y);
        // A successful step leaves errno as it was, so without this an ERANGE from the previous
        // call would show up here.
        errno = 0;
        after[k] = bits_of(quorin_nextafterf(x, y));
        after_errno[k] = errno;
        errno = 0;
        // Widening a float to long double is exact, and the x87 load ignores denormals-are-zero,
        // so a subnormal y keeps its true value and both functions are asked for the same step.
        toward[k] = bits_of(quorin_nexttowardf(x, static_cast<long double>(y)));
        toward_errno[k] = errno;
      }
      _mm_setcsr(saved);
      // Still needed after MXCSR is restored: fesetround also sets the rounding field of the x87
      // control word, which _mm_setcsr does not touch.
      std::fesetround(FE_TONEAREST);
      for (int k = 0; k < n; ++k) {
        // Flush-to-zero alone, denormals-are-zero alone and both together share one set of
        // expected results.
        const bool off = setting != 0;
        const std::uint32_t want = off ? cases[k].without_subnormals : cases[k].with_subnormals;
        const int want_errno = off ? cases[k].without_errno : cases[k].with_errno;
        // The numbers appear in decimal, so 0x8040 reads as 32832 and 0x0040 as 64.
        const std::string where = std::string(cases[k].what) + ", rounding " +
                                  std::to_string(rounding) + ", MXCSR bits " +
                                  std::to_string(setting);
        EXPECT_EQ(after[k], want) << "nextafterf " << where;
        EXPECT_EQ(after_errno[k], want_errno) << "nextafterf " << where;
        // nexttowardf is held to the same values as nextafterf, since y is the same number in a
        // wider type.
        EXPECT_EQ(toward[k], want) << "nexttowardf " << where;
        EXPECT_EQ(toward_errno[k], want_errno) << "nexttowardf " << where;
      }
    }
}

}  // namespace
