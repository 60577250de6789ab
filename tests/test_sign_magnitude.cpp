// Sign, order and magnitude: copysignf, fmaxf, fminf and hypotf.
#include <gtest/gtest.h>

#include <cfenv>
#include <cstdint>
#include <iterator>

#include <xmmintrin.h>

#include "bit_patterns.hpp"
#include "fp_flags.hpp"
#include "quorin_math_c99f.h"

namespace {

// There is no errno column because expect_pairs requires 0 for every row, NaNs and infinities
// included.
struct pair_case {
  std::uint32_t x, y;
  std::uint32_t expected;
  const char* what;
  int must_raise = 0;  // flags the call must raise from a clear state
  int must_not_raise = 0;
};

// Calls f once per row and compares bits, so the sign of a zero and the payload of a NaN both
// count.
void expect_pairs(float (*f)(float, float), const char* name, const pair_case* begin,
                  const pair_case* end) {
  for (const pair_case* c = begin; c != end; ++c) {
    float result = 0;
    int e = 0;
    const int raised = flags_raised_by(
        [&] { e = errno_after([&] { result = f(float_from_bits(c->x), float_from_bits(c->y)); }); });
    EXPECT_EQ(bits_of(result), c->expected) << name << ": " << c->what;
    // These functions have no error cases: any errno value other than 0 is a failure.
    EXPECT_EQ(e, 0) << name << ": " << c->what;
    EXPECT_TRUE(flags_as_required(raised, c->must_raise, c->must_not_raise))
        << name << ": " << c->what;
  }
}

TEST(Copysignf, MovesTheSignBitOnly) {
  // Only y's sign matters, even when y is a zero or a NaN. The NaN rows allow no flag at all, so
  // the work has to be done on the bits: arithmetic on a signalling NaN would quiet it and raise
  // invalid.
  const pair_case cases[] = {
      {0x40400000, 0x80000000, 0xc0400000, "(3, -0) -> -3"},
      {0xc0400000, 0x7fc00000, 0x40400000, "(-3, +NaN) -> 3"},
      {0x80000000, 0x3f800000, 0x00000000, "(-0, 1) -> +0"},
      {0x7fc00123, 0xbf800000, 0xffc00123, "(NaN, -1): the same NaN, sign set", 0, FE_ALL_EXCEPT},
      {0x7f800001, 0xbf800000, 0xff800001, "a signalling NaN stays signalling", 0, FE_ALL_EXCEPT},
      {0x7f800000, 0xc0000000, 0xff800000, "(+inf, -2) -> -inf"},
      {0x80000001, 0x3f800000, 0x00000001, "a subnormal, bit for bit"},
  };
  expect_pairs(quorin_copysignf, "copysignf", std::begin(cases), std::end(cases));
}

TEST(Fmaxf, LargerArgumentIgnoringOneNan) {
  // Zeros of either sign compare equal, and a tie goes to x, so swapping the two zeros changes the
  // result's sign. With two NaNs the result is y unaltered; computing x + y instead would quiet a
  // signalling y.
  const pair_case cases[] = {
      {0x7fc00000, 0x40000000, 0x40000000, "(NaN, 2) -> 2", 0, FE_INVALID},
      {0x40000000, 0x7fc00000, 0x40000000, "(2, NaN) -> 2", 0, FE_INVALID},
      {0x80000000, 0x00000000, 0x80000000, "(-0, +0) -> x, -0"},
      {0x00000000, 0x80000000, 0x00000000, "(+0, -0) -> x, +0"},
      {0x3f800000, 0x40000000, 0x40000000, "(1, 2) -> 2"},
      {0xff800000, 0xff7fffff, 0xff7fffff, "(-inf, -FLT_MAX) -> -FLT_MAX"},
      {0x7fc00001, 0xffc00002, 0xffc00002, "two NaNs -> the second, bit for bit"},
      {0x7fc00001, 0x7fa00002, 0x7fa00002, "two NaNs, y signalling: y stays signalling", 0,
       FE_INVALID},
  };
  expect_pairs(quorin_fmaxf, "fmaxf", std::begin(cases), std::end(cases));
}

TEST(Fminf, SmallerArgumentIgnoringOneNan) {
  // The same tie and NaN rules as for fmaxf. The last two rows fix which argument may raise
  // invalid when both are NaN: a signalling x must, while a signalling y next to a quiet x must
  // not and comes back unquieted.
  const pair_case cases[] = {
      {0x7fc00000, 0x40000000, 0x40000000, "(NaN, 2) -> 2"},
      {0x40000000, 0x7fc00000, 0x40000000, "(2, NaN) -> 2"},
      {0x00000000, 0x80000000, 0x00000000, "(+0, -0) -> x, +0"},
      {0x80000000, 0x00000000, 0x80000000, "(-0, +0) -> x, -0"},
      {0x3f800000, 0x40000000, 0x3f800000, "(1, 2) -> 1"},
      {0x00000001, 0x80000001, 0x80000001, "subnormals of either sign"},
      {0x7f800001, 0x7fc00002, 0x7fc00002, "two NaNs -> the second", FE_INVALID},
      {0xffc00000, 0xffa00001, 0xffa00001, "two NaNs, y signalling: y stays signalling", 0,
       FE_INVALID},
  };
  expect_pairs(quorin_fminf, "fminf", std::begin(cases), std::end(cases));
}

TEST(Hypotf, ScaledMagnitudeWithOverflowOnlyForInfinity) {
  // errno marks an infinite argument, not an infinite result. (3e38, 3e38) has magnitude about
  // 4.24e38, above FLT_MAX at about 3.40e38, so it overflows to +inf and raises flags but leaves
  // errno at 0. For two smallest subnormals the magnitude is 1.41 * 2^-149, which rounds back to
  // 2^-149. An infinity wins over a NaN in either position.
  const struct {
    std::uint32_t x, y;
    std::uint32_t expected;
    int expected_errno;
    const char* what;
    int must_raise = 0;  // flags the call must raise from a clear state
    int must_not_raise = 0;
  } cases[] = {
      {0x40400000, 0x40800000, 0x40a00000, 0, "(3, 4) -> 5"},
      {0xc0400000, 0xc0800000, 0x40a00000, 0, "(-3, -4) -> 5"},
      {0x40800000, 0x40400000, 0x40a00000, 0, "(4, 3): the larger first"},
      {0x00000000, 0x00000000, 0x00000000, 0, "(0, 0) -> +0, no 0/0"},
      {0x80000000, 0x80000000, 0x00000000, 0, "(-0, -0) -> +0"},
      {0x3f800000, 0x34000000, 0x3f800000, 0, "(1, 2^-23) -> 1: too small to count"},
      {0x7149f2ca, 0x3f800000, 0x7149f2ca, 0, "(1e30, 1) -> 1e30"},
      {0x00000001, 0x00000001, 0x00000001, 0, "two smallest subnormals", underflow_flags},
      {0x7f800000, 0x7fc00000, 0x7f800000, ERANGE, "(+inf, NaN) -> +inf", 0, FE_INVALID},
      {0x7fc00000, 0xff800000, 0x7f800000, ERANGE, "(NaN, -inf) -> +inf", 0, FE_INVALID},
      {0x3f800000, 0xff800000, 0x7f800000, ERANGE, "(1, -inf) -> +inf"},
      {0x7fc00000, 0x3f800000, 0x7fc00000, 0, "(NaN, 1) -> NaN, errno untouched"},
      {0x3f800000, 0xffc00000, 0x7fc00000, 0, "(1, -NaN) -> NaN, sign cleared"},
      {0x7f61b1e6, 0x7f61b1e6, 0x7f800000, 0, "(3e38, 3e38) -> +inf, errno untouched",
       overflow_flags},
  };
  for (const auto& c : cases) {
    float result = 0;
    int e = 0;
    // One call supplies the value, errno and flags that the three checks below compare.
    const int raised = flags_raised_by(
        [&] { e = errno_after([&] { result = quorin_hypotf(float_from_bits(c.x), float_from_bits(c.y)); }); });
    EXPECT_EQ(bits_of(result), c.expected) << c.what;
    EXPECT_EQ(e, c.expected_errno) << c.what;
    EXPECT_TRUE(flags_as_required(raised, c.must_raise, c.must_not_raise)) << c.what;
  }
}

// The flags of a NaN next to an infinity depend on which magnitude is tested first: y's, so
// that a signalling NaN y raises invalid when x is the infinity and nothing when y is. A NaN
// next to a finite value raises nothing when quiet and invalid when signalling; a plain call
// raises nothing.
TEST(Hypotf, InfinityTestsKeepTheirOrderForTheFlags) {
  // expected_flags is the complete set, not a minimum: the (3, 4) row fails if even inexact is
  // raised.
  const struct {
    std::uint32_t x, y;
    int expected_flags;
    const char* what;
  } cases[] = {
      {0x7f800000, 0x7fa00000, FE_INVALID, "(+inf, signalling NaN): y's test raises invalid"},
      {0x7fa00000, 0xff800000, 0, "(signalling NaN, -inf): decided before x is compared"},
      {0x7f800000, 0x7fc00000, 0, "(+inf, quiet NaN): the quiet test raises nothing"},
      {0x7fc00000, 0x3f800000, 0, "(quiet NaN, 1): decided on the bits, raises nothing"},
      {0x3f800000, 0xffa00000, FE_INVALID, "(1, signalling NaN): invalid"},
      {0x40400000, 0x40800000, 0, "(3, 4) -> 5 exactly"},
  };
  for (const auto& c : cases) {
    // The flags are sticky, so those of the previous row have to be cleared first.
    std::feclearexcept(FE_ALL_EXCEPT);
    // Only the flags matter here, so the result is dropped. float_from_bits runs after the clear,
    // which means a flag raised while forming the arguments would be charged to hypotf.
    quorin_hypotf(float_from_bits(c.x), float_from_bits(c.y));
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), c.expected_flags) << c.what;
  }
}

// Under denormals-are-zero the comparisons see a subnormal as zero, and the argument chosen
// still comes back bit for bit: maxss and minss would hand back a zero in its place.
TEST(FmaxfFminf, ChosenArgumentBitForBitUnderDenormalsAreZero) {
  // Here s is 0x00000200, the subnormal 2^-140. With denormals-are-zero, fmaxf(-1, s) compares -1
  // with 0 and picks s, and the result must still be 0x00000200. When both arguments read as zero,
  // as in fminf(-s, s), they tie and x is returned.
  const struct {
    float (*f)(float, float);
    std::uint32_t x, y, expected;
    const char* what;
  } cases[] = {
      {quorin_fmaxf, 0x00000200, 0xbf800000, 0x00000200, "fmaxf(s, -1) -> s"},
      {quorin_fmaxf, 0xbf800000, 0x00000200, 0x00000200, "fmaxf(-1, s) -> s"},
      {quorin_fmaxf, 0x00000200, 0x00000000, 0x00000200, "fmaxf(s, 0): equal, x"},
      {quorin_fmaxf, 0x00000000, 0x80000200, 0x00000000, "fmaxf(0, -s): equal, x"},
      {quorin_fminf, 0x00000200, 0x3f800000, 0x00000200, "fminf(s, 1) -> s"},
      {quorin_fminf, 0x3f800000, 0x80000200, 0x80000200, "fminf(1, -s) -> -s"},
      {quorin_fminf, 0x80000200, 0x00000200, 0x80000200, "fminf(-s, s): equal, x"},
  };
  const unsigned int saved = _mm_getcsr();
  // Setting the two bits on top of the saved value leaves the rounding mode and the exception
  // masks alone.
  _mm_setcsr(saved | 0x8040);  // flush-to-zero and denormals-are-zero
  // Results are kept as integers until the mode is restored. Integer comparisons ignore
  // denormals-are-zero, which would make a subnormal equal to zero in a float comparison.
  std::uint32_t results[std::size(cases)];
  for (std::size_t i = 0; i < std::size(cases); ++i)
    results[i] = bits_of(cases[i].f(float_from_bits(cases[i].x), float_from_bits(cases[i].y)));
  // Restored before any check, so that the test framework and later tests run in the ordinary
  // mode.
  _mm_setcsr(saved);
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(results[i], cases[i].expected) << cases[i].what;
}

}  // namespace
