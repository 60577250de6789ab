// Rounding to integral values: roundf, truncf, lroundf and llroundf.
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "bit_patterns.hpp"
#include "fp_flags.hpp"
#include "quorin/math/rounding.hpp"
#include "quorin_math_c99f.h"

namespace {

// Arguments and results are bit patterns, because comparing floats would take -0 for +0 and could
// not match a NaN. The flag masks default to 0, so a row that leaves them out requires nothing of
// the flags.
struct float_case {
  std::uint32_t x;
  std::uint32_t expected;
  int expected_errno;
  const char* what;
  int must_raise = 0;  // flags the call must raise from a clear state
  int must_not_raise = 0;
};

// Runs f once for each row in [begin, end) and checks the bits, errno and exception flags of that
// same call.
void expect_float_cases(const char* name, float (*f)(float), const float_case* begin,
                        const float_case* end) {
  for (const float_case* c = begin; c != end; ++c) {
    float result = 0;
    int e = 0;
    // The wrappers are nested so that a single call yields all three observations; result and e
    // leave the lambdas by reference.
    const int raised =
        flags_raised_by([&] { e = errno_after([&] { result = f(float_from_bits(c->x)); }); });
    EXPECT_EQ(bits_of(result), c->expected) << name << ": " << c->what;
    EXPECT_EQ(e, c->expected_errno) << name << ": " << c->what;
    EXPECT_TRUE(flags_as_required(raised, c->must_raise, c->must_not_raise))
        << name << ": " << c->what;
  }
}

TEST(Roundf, HalvesAwayFromZeroAndSmallValuesToPositiveZero) {
  // Two rules differ from the C library's roundf: a negative argument that rounds to zero gives
  // +0, and an infinity or NaN gives a finite extreme with ERANGE. The float below 0.5 catches
  // rounding done by adding 0.5 and taking the floor: 0.5 - 2^-25 + 0.5 is a tie that rounds to 1,
  // so the floor would be 1 instead of 0.
  const float_case cases[] = {
      {0x3f000000, 0x3f800000, 0, "0.5 -> 1", 0, FE_INEXACT},
      {0xbf000000, 0xbf800000, 0, "-0.5 -> -1"},
      {0x3fc00000, 0x40000000, 0, "1.5 -> 2"},
      {0x40200000, 0x40400000, 0, "2.5 -> 3, not to even"},
      {0xc0200000, 0xc0400000, 0, "-2.5 -> -3"},
      {0x3f400000, 0x3f800000, 0, "0.75 -> 1: ceilf kept"},
      {0x3fa00000, 0x3f800000, 0, "1.25 -> 1: ceilf corrected down", 0, FE_INEXACT},
      {0xbfa00000, 0xbf800000, 0, "-1.25 -> -1: floorf corrected up"},
      {0x3effffff, 0x00000000, 0, "the float below 0.5 -> +0"},
      {0xbe99999a, 0x00000000, 0, "-0.3 -> +0, not -0"},
      {0x80000000, 0x00000000, 0, "-0 -> +0"},
      {0x80000001, 0x00000000, 0, "negative subnormal -> +0", 0, FE_ALL_EXCEPT},
      {0x4b000001, 0x4b000001, 0, "8388609: already integral"},
      {0x4b7fffff, 0x4b7fffff, 0, "16777215: every float from 2^23 up is integral"},
      {0x4affffff, 0x4b000000, 0, "8388607.5, the largest float with a half -> 8388608"},
      {0x7f7fffff, 0x7f7fffff, 0, "FLT_MAX is integral"},
      {0x7f800000, 0x7f7fffff, ERANGE, "+inf: FLT_MAX"},
      {0xff800000, 0xff7fffff, ERANGE, "-inf: -FLT_MAX"},
      {0x7fc00000, 0xff7fffff, ERANGE, "NaN: -FLT_MAX, and ERANGE, not EDOM"},
      {0xffc00001, 0xff7fffff, ERANGE, "negative NaN: the same"},
  };
  expect_float_cases("roundf", quorin_roundf, std::begin(cases), std::end(cases));
}

// Shared by the two tests below. The second one runs every row in five control-register modes, so
// a row added here must have a result that depends neither on the rounding mode nor on subnormals
// being available.
const float_case trunc_cases[] = {
    {0x4039999a, 0x40000000, 0, "2.9 -> 2", 0, FE_INEXACT},
    {0xc039999a, 0xc0000000, 0, "-2.9 -> -2"},
    {0xbf333333, 0x80000000, 0, "-0.7 -> -0", 0, FE_INEXACT},
    {0x00000000, 0x00000000, 0, "+0 -> +0"},
    {0x80000000, 0x80000000, 0, "-0 -> -0"},
    {0x3f7fffff, 0x00000000, 0, "just below 1 -> +0"},
    {0x807fffff, 0x80000000, 0, "negative subnormal -> -0"},
    {0x4affffff, 0x4afffffe, 0, "8388607.5 -> 8388607"},
    {0x4b000001, 0x4b000001, 0, "already integral"},
    {0xff7fffff, 0xff7fffff, 0, "-FLT_MAX is integral"},
    {0x7f800000, 0x7f7fffff, ERANGE, "+inf: FLT_MAX"},
    {0xff800000, 0xff7fffff, ERANGE, "-inf: -FLT_MAX"},
    {0x7fc00000, 0xff7fffff, ERANGE, "NaN: -FLT_MAX"},
    {0x7f800001, 0xff7fffff, ERANGE, "signalling NaN: -FLT_MAX"},
};

TEST(Truncf, TowardZeroKeepingTheSignOfZero) {
  expect_float_cases("truncf", quorin_truncf, std::begin(trunc_cases), std::end(trunc_cases));
}

// The library picks one of two truncations when it loads: roundss where the processor has
// SSE4.1, the bit operations otherwise. Each must give the table's bits and errno in every
// rounding mode and with flush-to-zero and denormals-are-zero, and raise no flag for a finite
// argument (roundss is asked not to raise inexact) and only invalid for a NaN.
TEST(Truncf, BothCodePathsAgreeInEveryMode) {
  using quorin::math::errno_policy;
  // Both implementations are called directly from the header, since the exported function reaches
  // only the one chosen for this processor.
  const auto generic = [](float x) { return quorin::math::detail::trunc_imp(x, errno_policy()); };
  const auto sse41 = [](float x) {
    return quorin::math::detail::trunc_imp_sse41(x, errno_policy());
  };
  // roundss is an illegal instruction on a processor without SSE4.1, so the loop asks first and
  // skips that path.
  const bool has_sse41 = __builtin_cpu_supports("sse4.1");
  const unsigned saved = _mm_getcsr();
  // Values for MXCSR: round to nearest, down, up and toward zero, then flush-to-zero together with
  // denormals-are-zero. Failure messages print them in decimal, so 0x2000 shows as 8192.
  for (unsigned mode : {0x0000u, 0x2000u, 0x4000u, 0x6000u, 0x8040u}) {
    for (const float_case& c : trunc_cases) {
      const float x = float_from_bits(c.x);
      // Worked out before the mode changes. A quiet NaN is expected to raise invalid just as a
      // signalling one does.
      const int expected_flags = std::isnan(x) ? FE_INVALID : 0;
      for (bool use_sse41 : {false, true}) {
        if (use_sse41 && !has_sse41) continue;
        float result = 0;
        int e = 0;
        // The mask 0xe07f clears flush-to-zero, the rounding field, denormals-are-zero and the six
        // sticky flags. The exception mask bits, 0x1f80, keep their saved values, so an exception
        // that was masked stays masked and does not trap.
        _mm_setcsr((saved & ~0xe07fu) | mode);
        const int flags = flags_raised_by(
            [&] { e = errno_after([&] { result = use_sse41 ? sse41(x) : generic(x); }); });
        // Restored before the checks, so the test framework does not run in the altered mode.
        _mm_setcsr(saved);
        const char* path = use_sse41 ? "roundss" : "bits";
        EXPECT_EQ(bits_of(result), c.expected) << path << ", mode " << mode << ": " << c.what;
        EXPECT_EQ(e, c.expected_errno) << path << ", mode " << mode << ": " << c.what;
        // An exact comparison, stricter than flags_as_required: a stray inexact fails it. The
        // table's own flag columns are not used here.
        EXPECT_EQ(flags, expected_flags) << path << ", mode " << mode << ": " << c.what;
      }
    }
  }
  // Comes after the loop, so the bit operations have been checked in full even where the test is
  // reported as skipped.
  if (!has_sse41) GTEST_SKIP() << "no SSE4.1 here: only the bit operations were tested";
}

// lroundf and llroundf share the 64-bit range of long and long long on x86-64.
TEST(Lroundf, NearestIntegerWithRangeErrors) {
  constexpr long long lowest = std::numeric_limits<long long>::min();
  constexpr long long highest = std::numeric_limits<long long>::max();
  // The range is lopsided: -2^63 is a valid result and 2^63 is not. Floats just below 2^63 are
  // 2^39 apart, so the largest that fits is 2^63 - 2^39 = 9223371487098961920. A NaN and every
  // value below the range share the result lowest, and only errno tells them from an exact -2^63.
  const struct {
    std::uint32_t x;
    long long expected;
    int expected_errno;
    const char* what;
    int must_raise = 0;  // for both functions, from a clear state
    int must_not_raise = 0;
  } cases[] = {
      {0x40200000, 3, 0, "2.5 -> 3", 0, FE_INEXACT},
      {0xc0200000, -3, 0, "-2.5 -> -3"},
      {0xbeffffff, 0, 0, "the float above -0.5 -> 0"},
      {0xbf000000, -1, 0, "-0.5 -> -1"},
      {0x80000000, 0, 0, "-0 -> 0"},
      {0x5effffff, 9223371487098961920ll, 0, "the largest float below 2^63 fits"},
      {0x5f000000, highest, ERANGE, "2^63 does not fit"},
      {0xdf000000, lowest, 0, "-2^63 fits exactly"},
      {0xdf000001, lowest, ERANGE, "below -2^63"},
      {0xdf0ac723, lowest, ERANGE, "-1e19"},
      {0x7f7fffff, highest, ERANGE, "FLT_MAX"},
      {0x7f800000, highest, ERANGE, "+inf"},
      {0xff800000, lowest, ERANGE, "-inf"},
      {0x7fc00000, lowest, ERANGE, "NaN gives the smallest"},
  };
  for (const auto& c : cases) {
    long l = 0;
    long long ll = 0;
    int e = 0, ee = 0;
    // Each function gets its own errno and flag capture, so a failure in one cannot hide behind
    // the other.
    const int raised =
        flags_raised_by([&] { e = errno_after([&] { l = quorin_lroundf(float_from_bits(c.x)); }); });
    const int raised_ll =
        flags_raised_by([&] { ee = errno_after([&] { ll = quorin_llroundf(float_from_bits(c.x)); }); });
    EXPECT_EQ(l, c.expected) << "lroundf: " << c.what;
    EXPECT_EQ(e, c.expected_errno) << "lroundf: " << c.what;
    EXPECT_TRUE(flags_as_required(raised, c.must_raise, c.must_not_raise)) << "lroundf: " << c.what;
    EXPECT_EQ(ll, c.expected) << "llroundf: " << c.what;
    EXPECT_EQ(ee, c.expected_errno) << "llroundf: " << c.what;
    EXPECT_TRUE(flags_as_required(raised_ll, c.must_raise, c.must_not_raise))
        << "llroundf: " << c.what;
  }
}

}  // namespace
