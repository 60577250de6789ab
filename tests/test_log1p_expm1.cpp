// log1p and expm1 at float precision through the shared object, and at double precision
// as the inverse hyperbolic functions call them.
#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <vector>

#include "bit_patterns.hpp"
#include "fp_flags.hpp"
#include "quorin/math/fast_path_registry.hpp"
#include "quorin/math/log1p_expm1.hpp"
#include "quorin_math_c99f.h"
#include "unary_cases.hpp"

namespace {

// Results are held as bit patterns, so -0 and +0, or two NaNs with different payloads, count as
// different answers. The pole, the domain and the platform call meet at -1: -1 itself gives -inf,
// -1.5 a NaN, and 0xbf7fffff, which is -1 + 2^-24, gives -24 ln 2, about -16.6355.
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
  // The arguments run from close to the pole, through the smallest subnormal, to near the top of
  // the float range, so errno is compared where the platform may set it as well as where it does
  // not.
  for (float x : {-0.9999f, -0.3f, 1e-30f, 0x1p-149f, 7.0f, 1e38f}) {
    // Library calls do not clear errno on success, so it is zeroed before each of the two calls;
    // otherwise a value left by the first could pass for the second's.
    errno = 0;
    const float expected = ::log1pf(x);
    const int expected_errno = errno;
    errno = 0;
    EXPECT_EQ(bits_of(quorin_log1pf(x)), bits_of(expected)) << x;
    EXPECT_EQ(errno, expected_errno) << x;
  }
}

// Neighbouring floats straddle each change of form. At 0.5 the slope is e^0.5, about 1.65, so one
// step in x moves the result two floats, from ...1299 to ...129b. At the top, 0x42b17217 gives
// 0x7f7fff84, 123 floats below the largest; the next argument is 2^-17 greater, which adds about
// 128 floats and so overflows.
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

// Both arrays and the four expected values of each rounding case share this order. Nearest must
// stay at index 0, because the threshold walk starts at 1 to visit the directed modes alone.
const int directions[4] = {FE_TONEAREST, FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO};
const char* const direction_names[4] = {"nearest", "downward", "upward", "towardzero"};

// Holds a rounding direction for its lifetime.
class in_direction {
 public:
  explicit in_direction(int d) { std::fesetround(d); }
  // This sets round-to-nearest rather than the direction found on entry, so holders must not be
  // nested: the inner one's end would cancel the outer one's direction.
  ~in_direction() { std::fesetround(FE_TONEAREST); }
  in_direction(const in_direction&) = delete;
  in_direction& operator=(const in_direction&) = delete;
};

// The results that come from a side of -1 or from a branch of their own rather than from a
// rounding test, and a tiny and an ordinary argument, in each direction: the float above -1
// where e^x - 1 lies strictly between them, -1 itself where the reference returns it exactly.
TEST(Expm1f, EachRoundingDirection) {
  constexpr float above = -0x1.fffffep-1f;  // the float above -1
  // For -25, e^x is about 1.4e-11, far less than the 2^-24 gap between -1 and the float above it.
  // Nearest and downward therefore give -1, while upward and toward zero give the float above.
  const struct {
    float x;
    float in[4];  // nearest, downward, upward, toward zero
    // An inexact result has to raise FE_INEXACT, and an exact one may raise nothing, which tells a
    // returned -1 from one reached by rounding.
    int must_raise, must_not_raise;
    const char* what;
  } cases[] = {
      {-25.0f, {-1, -1, above, above}, FE_INEXACT, 0, "-25: e^x - 1 just above -1"},
      {-87.5f, {-1, -1, above, above}, FE_INEXACT, 0, "-87.5, from the table path's range"},
      {-704.0f, {-1, -1, above, above}, FE_INEXACT, 0, "-704: exp(x) still a normal double"},
      {-708.75f, {-1, -1, above, above}, FE_INEXACT, 0, "-708.75: exp(x) subnormal"},
      {-709.0f, {-1, -1, -1, -1}, 0, FE_ALL_EXCEPT, "-709: the reference's own -1"},
      {-1e4f, {-1, -1, -1, -1}, 0, FE_ALL_EXCEPT, "-10^4"},
      {-FLT_MAX, {-1, -1, -1, -1}, 0, FE_ALL_EXCEPT, "-FLT_MAX"},
      {-INFINITY, {-1, -1, -1, -1}, 0, FE_ALL_EXCEPT, "-inf"},
      {0x1p-30f, {0x1p-30f, 0x1p-30f, 0x1.000002p-30f, 0x1p-30f}, FE_INEXACT, 0,
       "2^-30: x + x^2/2 just above x"},
      {-0x1p-30f, {-0x1p-30f, -0x1p-30f, -0x1.fffffep-31f, -0x1.fffffep-31f}, FE_INEXACT, 0,
       "-2^-30: just above x, toward zero"},
      {0x1p-60f, {0x1p-60f, 0x1p-60f, 0x1p-60f, 0x1p-60f}, 0, FE_ALL_EXCEPT,
       "below 2^-52: x itself, exactly"},
      {1.0f, {0x1.b7e152p+0f, 0x1.b7e150p+0f, 0x1.b7e152p+0f, 0x1.b7e150p+0f}, FE_INEXACT, 0,
       "1: e - 1 rounded each way"},
      {80.0f, {0x1.55779cp+115f, 0x1.55779ap+115f, 0x1.55779cp+115f, 0x1.55779ap+115f},
       FE_INEXACT, 0, "80, from the former out-of-line range"},
  };
  for (int m = 0; m < 4; ++m) {
    const in_direction hold(directions[m]);
    for (const auto& c : cases) {
      float result = 0;
      int e = 0;
      // One call supplies the result, errno and the flags; the assertions stay outside the lambda
      // so that their own work is not counted in the flags.
      const int raised = flags_raised_by([&] { e = errno_after([&] { result = quorin_expm1f(c.x); }); });
      EXPECT_EQ(bits_of(result), bits_of(c.in[m])) << direction_names[m] << ": " << c.what;
      EXPECT_EQ(e, 0) << direction_names[m] << ": " << c.what;
      EXPECT_TRUE(flags_as_required(raised, c.must_raise, c.must_not_raise))
          << direction_names[m] << ": " << c.what;
    }
  }
}

// In each directed mode, inputs of the fast path's rounded ranges whose value there lies
// between a quarter of the directed margin and 16 times it from a float, found on a walk
// through each range: the library gives the reference's float and errno, and declines
// those inside the margin. (The registry's identity test looks at the midpoints of
// round-to-nearest.)
TEST(Expm1f, NextToTheDirectedThreshold) {
  namespace qd = quorin::math::detail;
  const qd::fast_path_row& row = *qd::find_fast_path("expm1f");
  std::size_t found = 0;
  for (const qd::answered_range& r : row) {
    if (r.directed_margin_bound() == 0) continue;
    const auto threshold = static_cast<std::int64_t>(
        qd::rounding_margin(r.margin_bound(), r.directed_margin_bound()).directed_threshold_ulps());
    for (const float sign : {1.0f, -1.0f}) {
      // A mirrored range stands for both signs; any other is walked once, with the sign its own
      // ends carry.
      if (sign < 0 && !r.mirrored) continue;
      // The range's floats are one run of bit patterns, upward for positive ones.
      const std::uint32_t from = bits_of(sign * r.lo), to = bits_of(sign * r.hi);
      // Bit patterns of negative floats grow with magnitude, so the ends may come in reverse. For
      // [-2, -1] they are 0xc0000000 and 0xbf800000: lo is the second, and count is 0x800001 with
      // both ends included.
      const std::uint32_t lo = std::min(from, to);
      const std::uint32_t count = std::max(from, to) - lo + 1;
      // A golden-ratio stride spreads early samples over the whole range, and being coprime with
      // count it reaches each offset once before repeating. With count 10 the step is 7, giving
      // offsets 0, 7, 4, 1, 8 and so on.
      std::uint32_t step = static_cast<std::uint32_t>(count * 0.6180339887498949) | 1;
      while (std::gcd(step, count) != 1) step += 2;
      for (int m = 1; m < 4; ++m) {
        // The walk is repeated in each mode because the fast value itself depends on the rounding
        // direction, and so does its distance from a float.
        const in_direction hold(directions[m]);
        std::uint32_t k = 0, near = 0;
        for (std::uint32_t i = 0; i < count && i < (1u << 21) && near < 16; ++i) {
          const float x = float_from_bits(lo + k);
          // The sum is taken in 64 bits because two offsets below a large count can together
          // exceed 32 bits.
          k = static_cast<std::uint32_t>((std::uint64_t{k} + step) % count);
          // A double has 52 fraction bits and a float 23, so for a normal float result the low 29
          // are those lost in narrowing. They measure the distance from one neighbouring float,
          // and 2^29 minus them the distance from the other: a remainder of 2^29 - 3 gives d = 3.
          const std::uint64_t dropped = bits_of(row.fast_value(x)) & ((1u << 29) - 1);
          const auto d = static_cast<std::int64_t>(std::min<std::uint64_t>(dropped, (1u << 29) - dropped));
          // With a threshold of 100, distances from 25 to 1600 are kept, so inputs on both sides
          // of the decision are tried.
          if (d < threshold / 4 || d > 16 * threshold) continue;
          ++near;
          float answer;
          // Only declining inside the margin is required; outside it the fast path may answer or
          // not, and the comparison with the reference covers both.
          if (d <= threshold) {
            EXPECT_FALSE(row.fast(x, answer))
                << std::hexfloat << x << " is answered " << direction_names[m]
                << " though its value lies inside the margin";
          }
          int library_errno = 0, reference_errno = 0;
          float library = 0, reference = 0;
          library_errno = errno_after([&] { library = quorin_expm1f(x); });
          reference_errno = errno_after([&] { reference = qd::reference_expm1f(x); });
          EXPECT_EQ(bits_of(library), bits_of(reference)) << std::hexfloat << x << " " << direction_names[m];
          EXPECT_EQ(library_errno, reference_errno) << std::hexfloat << x << " " << direction_names[m];
        }
        found += near;
      }
    }
  }
  // This floor keeps the test from passing on an empty search. One range of one sign yields at
  // most 3 modes times 16 inputs, 48 in all, so 64 needs hits from more than one.
  EXPECT_GE(found, 64u) << "too few inputs found near the directed threshold";
}

struct double_case {
  double input;
  // Kept as bits because a NaN never compares equal to itself, and -0 compares equal to +0.
  std::uint64_t expected;
  int expected_errno;
  const char* what;
};

TEST(Log1pDouble, SameTestsAtDoublePrecision) {
  const quorin::math::forwarding_errno_policy pol;
  // Doubles just below 1 in magnitude are 2^-53 apart, so this sum is exact and is the first
  // double above the pole.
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
  // The limits here are those of double: 1e-310 is below the smallest normal double, about
  // 2.2e-308, hence ERANGE. For 2^-53 the next term, x^2/2, is 2^-107, under half a unit in the
  // last place of x, so x is already the rounded result.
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
