// The rounding test and the rounding-mode check that every fast path stands on: the margin
// around midpoints in units of the last place, the binade edges where the midpoint below lies
// nearer, both signs, and the edges of the float range where narrow_result decides errno.
#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

#include "bit_patterns.hpp"
#include "quorin/math/error_handling.hpp"
#include "quorin/math/fast_path.hpp"

namespace {

using quorin::math::detail::rounding;
using quorin::math::detail::rounding_margin;

// 2^-40: ceil(2^-40 * 2^53) + 1 units of the last place.
constexpr rounding_margin margin(0x1p-40);
constexpr std::int64_t threshold = 8193;
static_assert(margin.threshold_ulps() == threshold);
// The margin's bound is not a power of two: ceil(3 * 2^-42 * 2^53) + 1 = 6145.
static_assert(rounding_margin(3 * 0x1p-42).threshold_ulps() == 6145);

// The double `offset` units of the last place away from the midpoint just above the float f
// (f positive); negative offsets go below the midpoint.
double from_midpoint_above(float f, std::int64_t offset) {
  return double_from_bits(bits_of(static_cast<double>(f)) + (std::uint64_t{1} << 28) + offset);
}

struct margin_case {
  float below;          // the float below the midpoint
  std::int64_t offset;  // from the midpoint, in units of the last place of the double
  bool answered;
  const char* what;
};

const margin_case margin_cases[] = {
    {1.5f, threshold + 1, true, "just outside the margin above a midpoint"},
    {1.5f, threshold, false, "on the margin above"},
    {1.5f, -threshold, false, "on the margin below"},
    {1.5f, -threshold - 1, true, "just outside below"},
    {1.5f, 0, false, "on the midpoint"},
    {1.5f, (std::int64_t{1} << 28) - 1, true, "one unit below the float above"},
    {0x1.fffffep-1f, -threshold - 1, true, "below 1: the midpoint 1 - 2^-25, outside"},
    {0x1.fffffep-1f, -threshold, false, "below 1: on the margin"},
    {0x1.fffffep-1f, threshold, false, "just above the midpoint below 1, on the margin"},
    {0x1.fffffep-1f, threshold + 1, true, "just above the midpoint below 1, outside"},
    {0x1.fffffep-1f, (std::int64_t{1} << 28), true, "exactly 1"},
    {0x1.fffffep+9f, threshold + 1, true, "above 1024, outside"},
    {0x1.fffffep+9f, threshold, false, "above 1024, on the margin"},
    {1e-30f, threshold, false, "a small value on the margin"},
    {1e-30f, -threshold - 1, true, "a small value outside"},
    {3e38f, threshold, false, "a large value on the margin"},
    {3e38f, threshold + 1, true, "a large value outside"},
};

TEST(RoundingMargin, AnswersOnlyOutsideTheMarginAroundMidpoints) {
  for (const margin_case& c : margin_cases) {
    for (const double sign : {1.0, -1.0}) {
      const double y = sign * from_midpoint_above(c.below, c.offset);
      float result = 42.0f;
      EXPECT_EQ(margin.narrow(y, result), c.answered) << c.what << " sign " << sign;
      EXPECT_EQ(bits_of(result), bits_of(c.answered ? static_cast<float>(y) : 42.0f))
          << c.what << " sign " << sign;
    }
  }
}

// Just above 2^k the midpoint below lies at 2^k - 2^(k-25), half the binade's distance.
TEST(RoundingMargin, TheMidpointBelowAPowerOfTwoIsHalfAsFar) {
  // From 1's binade the midpoint below is 2^27 units of 1's last place away (2^28 of the
  // binade below): the margin is far inside that, so values just above 1 are answered.
  for (const std::int64_t above_one : {std::int64_t{0}, std::int64_t{1}, threshold}) {
    const double y = double_from_bits(bits_of(1.0) + above_one);
    float result = 0;
    EXPECT_TRUE(margin.narrow(y, result)) << above_one;
    EXPECT_EQ(result, 1.0f);
  }
}

// In a directed mode the boundaries are the floats themselves: the same margin around each
// float, none around the midpoints, and the value narrowed in the current mode.
constexpr rounding_margin two_sided(0x1p-40, 0x1p-39);
constexpr std::int64_t directed_threshold = 16385;
static_assert(two_sided.threshold_ulps() == threshold);
static_assert(two_sided.directed_threshold_ulps() == directed_threshold);
static_assert(margin.directed_threshold_ulps() == 0);

TEST(RoundingMargin, InDirectedModesTheFloatsAreTheBoundaries) {
  struct directed_case {
    float f;              // the float the offset counts from
    std::int64_t offset;  // units of the last place of the double, from f
    bool answered;
  };
  const directed_case cases[] = {
      {1.5f, directed_threshold + 1, true},    {1.5f, directed_threshold, false},
      {1.5f, 0, false},                        {1.5f, -directed_threshold, false},
      {1.5f, -directed_threshold - 1, true},   {1.5f, std::int64_t{1} << 28, true},
      {0x1.fffffep+9f, directed_threshold + 1, true},
      {1e-30f, -directed_threshold - 1, true}, {3e38f, directed_threshold, false},
  };
  const int saved = std::fegetround();
  for (const auto& [mode, fe] : {std::pair{rounding::downward, FE_DOWNWARD},
                                 std::pair{rounding::upward, FE_UPWARD},
                                 std::pair{rounding::toward_zero, FE_TOWARDZERO}}) {
    for (const directed_case& c : cases) {
      for (const double sign : {1.0, -1.0}) {
        const double y = sign * double_from_bits(bits_of(static_cast<double>(c.f)) + c.offset);
        ASSERT_EQ(std::fesetround(fe), 0);
        float result = 42.0f;
        const bool answered = two_sided.narrow(y, result, mode);
        const float expected = static_cast<float>(y);
        std::fesetround(saved);
        EXPECT_EQ(answered, c.answered) << c.f << " " << c.offset << " sign " << sign;
        EXPECT_EQ(bits_of(result), bits_of(answered ? expected : 42.0f));
      }
    }
    // A margin without directed bounds never answers in a directed mode.
    float result = 0;
    EXPECT_FALSE(margin.narrow(1.25, result, mode));
  }
  // The midpoint margin still holds in round-to-nearest.
  float result = 0;
  EXPECT_FALSE(two_sided.narrow(from_midpoint_above(1.5f, threshold), result, rounding::nearest));
  EXPECT_TRUE(two_sided.narrow(from_midpoint_above(1.5f, threshold + 1), result,
                               rounding::nearest));
}

// Without the mode, both kinds of boundary at once, each kept clear by the wider margin;
// the value narrowed in whatever mode is current.
TEST(RoundingMargin, InAnyModeTheFloatsAndTheMidpointsAreTheBoundaries) {
  struct any_mode_case {
    float f;              // the float the offset counts from
    std::int64_t offset;  // units of the last place of the double, from f
    bool answered;
  };
  constexpr std::int64_t midpoint = std::int64_t{1} << 28;
  const any_mode_case cases[] = {
      {1.5f, directed_threshold + 1, true},
      {1.5f, directed_threshold, false},
      {1.5f, -directed_threshold, false},
      {1.5f, 0, false},
      {1.5f, midpoint - directed_threshold - 1, true},
      {1.5f, midpoint - directed_threshold, false},  // inside the wider margin of the midpoint
      {1.5f, midpoint, false},
      {1.5f, midpoint + directed_threshold + 1, true},
      {0x1.fffffep+9f, -directed_threshold - 1, true},
      {3e38f, midpoint + directed_threshold, false},
  };
  const int saved = std::fegetround();
  for (const int fe : {FE_TONEAREST, FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO}) {
    for (const any_mode_case& c : cases) {
      for (const double sign : {1.0, -1.0}) {
        const double y = sign * double_from_bits(bits_of(static_cast<double>(c.f)) + c.offset);
        ASSERT_EQ(std::fesetround(fe), 0);
        float result = 42.0f;
        const bool answered = two_sided.narrow_inside_range_in_any_mode(y, result);
        const float expected = static_cast<float>(y);
        std::fesetround(saved);
        EXPECT_EQ(answered, c.answered) << c.f << " " << c.offset << " sign " << sign << " mode " << fe;
        EXPECT_EQ(bits_of(result), bits_of(answered ? expected : 42.0f));
      }
    }
  }
  // A margin without directed bounds never answers.
  float result = 0;
  EXPECT_FALSE(margin.narrow_inside_range_in_any_mode(1.25, result));
}

struct range_case {
  double y;
  bool answered;
  const char* what;
};

const range_case range_cases[] = {
    {FLT_MIN, false, "FLT_MIN itself: below it narrow_result reports ERANGE"},
    {FLT_MIN * (1 + threshold * 0x1p-52), false, "FLT_MIN plus the margin"},
    {FLT_MIN * (1 + (threshold + 1) * 0x1p-52), true, "FLT_MIN plus the margin and one unit"},
    {FLT_MIN * (1 - 0x1p-53), false, "just below FLT_MIN"},
    {0x1p-140, false, "a subnormal result"},
    {FLT_MAX, false, "FLT_MAX itself: above it narrow_result reports ERANGE"},
    {FLT_MAX - threshold * 0x1p+75, false, "FLT_MAX less the margin"},
    {FLT_MAX - (threshold + 1) * 0x1p+75, true, "FLT_MAX less the margin and one unit"},
    {0x1.ffffffp+127, false, "rounds up to infinity"},
    {0.0, false, "zero"},
    {std::numeric_limits<double>::infinity(), false, "infinity"},
    {std::numeric_limits<double>::quiet_NaN(), false, "NaN"},
};

TEST(RoundingMargin, TheEdgesOfTheFloatRangeAreBoundaries) {
  for (const range_case& c : range_cases) {
    for (const double sign : {1.0, -1.0}) {
      float result = 0;
      EXPECT_EQ(margin.narrow(sign * c.y, result), c.answered) << c.what << " sign " << sign;
    }
  }
}

// Whatever the float range edges are named, an answered value narrows without ERANGE.
TEST(RoundingMargin, AnsweredValuesNarrowWithoutErrno) {
  for (const double y : {FLT_MIN * (1 + (threshold + 1) * 0x1p-52),
                         FLT_MAX - (threshold + 1) * 0x1p+75}) {
    float result = 0;
    ASSERT_TRUE(margin.narrow(y, result));
    errno = 0;
    EXPECT_EQ(bits_of(quorin::math::narrow_result<float>(y)), bits_of(result));
    EXPECT_EQ(errno, 0);
  }
}

// Both forms, the FMA code path's where the processor runs it.
TEST(RoundToNearest, TrueOnlyInRoundToNearest) {
  using namespace quorin::math::detail;
  const bool fma = processor_has_fma_avx2();
  const int saved = std::fegetround();
  for (const int mode : {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
    ASSERT_EQ(std::fesetround(mode), 0);
    const bool nearest = round_to_nearest();
    const bool nearest_fma = fma ? round_to_nearest_fma() : mode == FE_TONEAREST;
    std::fesetround(saved);
    EXPECT_EQ(nearest, mode == FE_TONEAREST) << "mode " << mode;
    EXPECT_EQ(nearest_fma, mode == FE_TONEAREST) << "mode " << mode;
  }
}

TEST(RoundToNearest, UnchangedByFlushToZeroAndDenormalsAreZero) {
  using namespace quorin::math::detail;
  const std::uint32_t saved = sse_control_status();
  set_sse_control_status(saved | 0x8040u);  // FTZ and DAZ
  const bool nearest = round_to_nearest();
  const rounding direction = rounding_direction();
  set_sse_control_status(saved);
  EXPECT_TRUE(nearest);
  EXPECT_EQ(direction, rounding::nearest);
}

// The two-lane addition tells the four modes apart, in MXCSR's own encoding.
TEST(RoundingDirection, ReadsEachModeAsMxcsrHoldsIt) {
  using namespace quorin::math::detail;
  const int saved = std::fegetround();
  for (const int mode : {FE_TONEAREST, FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO}) {
    ASSERT_EQ(std::fesetround(mode), 0);
    const rounding read = rounding_direction();
    const rounding held = rounding_of_mxcsr(sse_control_status());
    std::fesetround(saved);
    EXPECT_EQ(read, held) << "mode " << mode;
  }
  EXPECT_EQ(rounding_of_mxcsr(0x1f80 | 1u << 13), rounding::downward);
  EXPECT_EQ(rounding_of_mxcsr(0x1f80 | 2u << 13), rounding::upward);
}

}  // namespace
