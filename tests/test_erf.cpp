// The error function and its complement: the intervals and their bounds, the tiny-argument
// branch, the negative-argument reductions, the limits, the subnormal band of erfc, NaNs and
// infinities, and concurrent callers.
#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

#include "bit_patterns.hpp"
#include "quorin/math/erf.hpp"
#include "quorin_math_c99f.h"
#include "unary_cases.hpp"

namespace {

// A row gives argument bits, result bits, errno, a label and then two flag sets: those the call
// must raise and those it must not. Near zero erf(x) is 2x/sqrt(pi), about 1.1283792x. 0x00400000
// is 4194304 units of 2^-149, which becomes 4732765.25 units, hence 0x0048375d and ERANGE. For
// 0x007fffff the product passes 2^23 units, so the result is normal and underflow must stay clear.
const unary_case erf_cases[] = {
    {0x00000000u, 0x00000000u, 0, "+0 gives +0"},
    {0x80000000u, 0x00000000u, 0, "-0 gives +0 too"},
    {0x00000001u, 0x00000001u, ERANGE, "smallest subnormal: 2x/sqrt(pi) rounds back to it",
     underflow_flags},
    {0x80000001u, 0x80000001u, ERANGE, "its negation", underflow_flags},
    {0x00400000u, 0x0048375du, ERANGE, "a subnormal argument with a subnormal result",
     underflow_flags},
    {0x007fffffu, 0x00906eb9u, 0, "largest subnormal: the result is already normal", 0,
     FE_UNDERFLOW},
    {0x00800000u, 0x00906ebbu, 0, "FLT_MIN", 0, FE_UNDERFLOW},
    {0x2edbe6ffu, 0x2ef8221au, 0, "the float nearest 1e-10 lies below it: tiny branch"},
    {0x2edbe700u, 0x2ef8221bu, 0, "the next float up: the rational interval from 1e-10"},
    {0x3e800000u, 0x3e8d7aa7u, 0, "0.25, inside the interval [1e-10, 0.5)"},
    {0x3effffffu, 0x3f053f7au, 0, "just below 0.5: still computed directly"},
    {0x3f000000u, 0x3f053f7bu, 0, "0.5: 1 - erfc, from the interval starting at 0.5"},
    {0x3f800000u, 0x3f57bb3du, 0, "1"},
    {0x3fbfffffu, 0x3f7752aau, 0, "just below 1.5"},
    {0x3fc00000u, 0x3f7752abu, 0, "1.5"},
    {0x40200000u, 0x3f7fe554u, 0, "2.5"},
    {0x408fffffu, 0x3f800000u, 0, "just below 4.5 the float result is already 1"},
    {0x40b99999u, 0x3f800000u, 0, "just below the erf limit: 1 - 2.4e-16 rounds to 1"},
    {0x40b9999au, 0x3f800000u, 0, "the erf limit 5.80000019073486328125"},
    {0xbf000000u, 0xbf053f7bu, 0, "-0.5"},
    {0xc1200000u, 0xbf800000u, 0, "-10"},
    {0x7f800000u, 0x3f800000u, 0, "+inf gives 1", 0, FE_INVALID},
    {0xff800000u, 0xbf800000u, 0, "-inf gives -1", 0, FE_INVALID},
};

// Neighbouring floats around a bound would show a jump where the formula changes: 0x3effffff and
// 0x3f000000 take different routes yet give 0x3f053f7a and 0x3f053f7b, one step apart.
TEST(Erff, SpecialValuesAndIntervals) {
  expect_unary_cases("erff", quorin_erff, erf_cases);
}

// Negative arguments reduce to positive ones: 1 + erf(-x) down to -0.5 and 2 - erfc(-x) below it,
// so -0.25 gives 1 + 0.2763264. At 5.8 erf has already reached 1 while erfc is still about
// 2.4e-16, so stopping erfc at the erf limit would lose a representable result.
const unary_case erfc_cases[] = {
    {0x00000000u, 0x3f800000u, 0, "+0 gives 1"},
    {0x80000000u, 0x3f800000u, 0, "-0 gives 1"},
    {0x00000001u, 0x3f800000u, 0, "smallest subnormal: 1 - tiny rounds to 1", FE_INEXACT,
     FE_UNDERFLOW},
    {0x3e800000u, 0x3f3942acu, 0, "0.25: 1 - erf"},
    {0x3effffffu, 0x3ef5810bu, 0, "just below 0.5: 1 - erf"},
    {0x3f000000u, 0x3ef5810au, 0, "0.5: computed directly"},
    {0x3fbfffffu, 0x3d0ad558u, 0, "just below 1.5"},
    {0x3fc00000u, 0x3d0ad554u, 0, "1.5"},
    {0x401fffffu, 0x39d55c3fu, 0, "just below 2.5"},
    {0x40200000u, 0x39d55c2du, 0, "2.5"},
    {0x408fffffu, 0x2f582ebdu, 0, "just below 4.5"},
    {0x40900000u, 0x2f582e7fu, 0, "4.5: the interval in 1/z"},
    {0x40b9999au, 0x2587ca49u, 0, "5.8 rounded to float: the erf limit does not apply"},
    {0xbe800000u, 0x3fa35eaau, 0, "-0.25: 1 + erf(0.25)"},
    {0xbf000000u, 0x3fc29fbdu, 0, "-0.5: 1 + erf(0.5)"},
    {0xbf000001u, 0x3fc29fbeu, 0, "just below -0.5: 2 - erfc"},
    {0xbfc00000u, 0x3ffba955u, 0, "-1.5: 2 - erfc(1.5)"},
    {0xc1e00000u, 0x40000000u, 0, "-28 gives exactly 2"},
    {0x7f800000u, 0x00000000u, 0, "+inf gives 0", 0, FE_INVALID},
    {0xff800000u, 0x40000000u, 0, "-inf gives 2", 0, FE_INVALID},
};

TEST(Erfcf, SpecialValuesAndIntervals) {
  expect_unary_cases("erfcf", quorin_erfcf, erfc_cases);
}

// Below FLT_MIN the narrowing reports ERANGE; where the double result is already 0 it
// reports nothing, and above 27.2971287 the ERANGE comes from the platform's exp instead.
const unary_case erfc_tail_cases[] = {
    {0x41131cdfu, 0x00800083u, 0, "last float whose erfc is normal", 0, FE_UNDERFLOW},
    {0x41131ce0u, 0x007fffefu, ERANGE, "9.19454956: first subnormal result", underflow_flags},
    {0x41200000u, 0x00000001u, ERANGE, "10: the smallest subnormal", underflow_flags},
    {0x4120ddfbu, 0x00000001u, ERANGE, "last float whose erfc rounds to a subnormal"},
    {0x4120ddfcu, 0x00000000u, ERANGE, "10.0541954: rounds to zero, still ERANGE", underflow_flags},
    {0x41d9e4beu, 0x00000000u, ERANGE, "just below 27.2366924"},
    {0x41d9e4bfu, 0x00000000u, 0, "27.2366924: exp is subnormal, its quotient exactly 0"},
    {0x41da0000u, 0x00000000u, 0, "27.25: inside that band"},
    {0x41da6084u, 0x00000000u, 0, "last float of the band"},
    {0x41da6085u, 0x00000000u, ERANGE, "27.2971287: exp itself underflows and stores ERANGE",
     underflow_flags},
    {0x41dfffffu, 0x00000000u, ERANGE, "just below 28: exp is still called"},
    {0x41e00000u, 0x00000000u, 0, "28: the erfc limit, exp is not called", 0, FE_ALL_EXCEPT},
    {0x7149f2cau, 0x00000000u, 0, "1e30", 0, FE_ALL_EXCEPT},
};

// ERANGE comes and goes along the tail. It starts at 9.19454956, stops at 27.2366924 where the
// double result is exactly 0, returns at 27.2971287, whose square 745.133 makes exp(-z*z)
// underflow, and ends at 28. Each change is pinned by the two floats next to it.
TEST(Erfcf, SubnormalBandAndLimit) {
  expect_unary_cases("erfcf", quorin_erfcf, erfc_tail_cases);
}

// Zero is left out because erff(-0) is +0, as the table above requires, while -erff(+0) is -0. The
// odd stride varies the low fraction bits from one argument to the next and still visits over
// 500,000 of them.
TEST(Erff, IsExactlyOdd) {
  // A strided sweep of every positive float below the NaNs, zero excluded.
  for (std::uint32_t b = 1; b < 0x7f800000u; b += 4093) {
    const float x = float_from_bits(b);
    float plus = 0, minus = 0;
    const int e_plus = errno_after([&] { plus = quorin_erff(x); });
    const int e_minus = errno_after([&] { minus = quorin_erff(-x); });
    ASSERT_EQ(bits_of(minus), bits_of(-plus)) << std::hex << b;
    ASSERT_EQ(e_minus, e_plus) << std::hex << b;
  }
}

TEST(ErfNan, ComesBackAsTheArgumentsNanWithErrnoUntouched) {
  // Quieting sets bit 0x00400000 and leaves sign and payload alone: 0x7f800001 becomes 0x7fc00001
  // and 0xffa00000 becomes 0xffe00000. For a quiet NaN input and result are the same bits.
  const struct {
    std::uint32_t input, expected;
    const char* what;
  } cases[] = {
      {0x7fc00000u, 0x7fc00000u, "default quiet NaN"},
      {0xffc00000u, 0xffc00000u, "negative quiet NaN keeps its sign"},
      {0x7fc12345u, 0x7fc12345u, "payload survives"},
      {0xffe00001u, 0xffe00001u, "negative NaN with a payload"},
      {0x7f800001u, 0x7fc00001u, "signalling NaN comes back quieted, payload kept"},
      {0xffa00000u, 0xffe00000u, "negative signalling NaN"},
  };
  for (const auto& c : cases) {
    // A signalling NaN (quiet bit clear) must be quieted by the widening, raising invalid.
    const bool signalling = (c.input & 0x00400000u) == 0;
    for (float (*f)(float) : {quorin_erff, quorin_erfcf}) {
      // A nonzero value set beforehand shows whether the call clears errno or replaces it with
      // another code such as ERANGE.
      errno = EDOM;
      float result = 0;
      const int raised = flags_raised_by([&] { result = f(float_from_bits(c.input)); });
      EXPECT_EQ(errno, EDOM) << c.what;
      EXPECT_EQ(bits_of(result), c.expected) << c.what;
      EXPECT_TRUE(flags_as_required(raised, signalling ? FE_INVALID : 0, 0)) << c.what;
    }
  }
}

// The double-precision routine, where a choice of side shows in the last bit.
TEST(ErfImp, BoundsLimitsAndReductionsInDouble) {
  using namespace quorin::math;
  // Fixes the policy and the precision so that the rows vary just z and invert; invert true asks
  // for erfc, false for erf.
  const auto erf_imp = [](double z, bool invert) {
    return detail::erf_imp(z, invert, forwarding_errno_policy(), precision_53());
  };
  // 0x1.733334p+2 is the same number as the float limit 0x40b9999a, and 0x1.733333fffffffp+2 is
  // the next double below it. There erf is 1 minus about 2.4e-16, which rounds to two steps of
  // 2^-53, hence 0x3feffffffffffffe.
  const struct {
    double z;
    bool invert;
    std::uint64_t expected;
    const char* what;
  } cases[] = {
      {0.5, true, 0x3fdeb02147ce245bull, "erfc(0.5) computed directly; 1 - erf would end ...5c"},
      {0.5, false, 0x3fe0a7ef5c18edd2ull, "erf(0.5) as 1 - erfc"},
      {0x1.733334p+2, false, 0x3ff0000000000000ull, "erf is exactly 1 at its limit"},
      {0x1.733333fffffffp+2, false, 0x3feffffffffffffeull, "just below it, 1 - r, r ~ 2.4e-16"},
      {-0x1.733334p+2, false, 0xbff0000000000000ull, "and exactly -1 at the negated limit"},
      {0x1.733334p+2, true, 0x3cb0f949226e6d3bull, "erfc goes on past the erf limit"},
      {-0x1.bb9876f8130c4p-4, true, 0x3ff1f2980bceb7a7ull,
       "erfc above -0.5 as 1 + erf; 2 - erfc would end ...a6"},
      {-0x1.eb010add47223p-1, true, 0x3ffd331496746b3dull,
       "erfc below -0.5 as 2 - erfc; 1 + erf would end ...3c"},
      {-0.5, true, 0x3ff853f7ae0c76e9ull, "erfc(-0.5) = 1 + erf(0.5)"},
  };
  for (const auto& c : cases) {
    double result = 0;
    const int e = errno_after([&] { result = erf_imp(c.z, c.invert); });
    EXPECT_EQ(bits_of(result), c.expected) << c.what;
    EXPECT_EQ(e, 0) << c.what;
  }
  // At 28 erfc is taken as 0 without calling exp; just below, exp's underflow stores ERANGE.
  EXPECT_EQ(errno_after([&] { EXPECT_EQ(bits_of(erf_imp(28, true)), 0u); }), 0);
  // The argument is the last double below 28. Both calls return 0, so errno alone tells whether
  // exp was called.
  EXPECT_EQ(errno_after([&] { EXPECT_EQ(bits_of(erf_imp(0x1.bffffffffffffp+4, true)), 0u); }), ERANGE);
}

TEST(ErfPublic, NarrowsToDoubleAndPassesNan) {
  using namespace quorin::math;
  double result = 0;
  EXPECT_EQ(errno_after([&] { result = erf(0.25, forwarding_errno_policy()); }), 0);
  EXPECT_EQ(bits_of(result), 0x3fd1af54e232d608ull);
  // 2^-1070 is 16 units of 2^-1074, the smallest double. Times 1.1283792 that is 18.05, rounded to
  // 18 units, which is the 0x1.2p-1070 expected below.
  EXPECT_EQ(errno_after([&] { result = erf(0x1p-1070, forwarding_errno_policy()); }), ERANGE)
      << "a subnormal double result";
  EXPECT_EQ(bits_of(result), bits_of(0x1.2p-1070));
  const double nan = double_from_bits(0xfff8000000000123ull);
  EXPECT_EQ(errno_after([&] { result = erf(nan, forwarding_errno_policy()); }), 0);
  EXPECT_EQ(bits_of(result), 0xfff8000000000123ull);
}

TEST(ErfThreads, ConcurrentCallersGetTheSingleThreadResults) {
  struct outcome {
    std::uint32_t erf_bits, erfc_bits;
    int erf_errno, erfc_errno;
  };
  std::vector<std::uint32_t> inputs;
  // The counter has 64 bits because a 32-bit one could never reach 2^32. The step yields 65552 bit
  // patterns across both signs, NaNs included.
  for (std::uint64_t b = 0; b < (1ull << 32); b += 65521) inputs.push_back(std::uint32_t(b));
  // Shared by the main thread and the workers. It reads inputs and writes to its own locals, and
  // errno is per thread, so concurrent runs share no written state here.
  const auto run = [&](std::size_t i) {
    outcome o;
    const float x = float_from_bits(inputs[i]);
    float r = 0;
    o.erf_errno = errno_after([&] { r = quorin_erff(x); });
    o.erf_bits = bits_of(r);
    o.erfc_errno = errno_after([&] { r = quorin_erfcf(x); });
    o.erfc_bits = bits_of(r);
    return o;
  };
  // Filled on one thread before the workers start and just read afterwards, so it needs no lock.
  std::vector<outcome> expected;
  for (std::size_t i = 0; i < inputs.size(); ++i) expected.push_back(run(i));

  constexpr int thread_count = 8;
  // One slot per thread: no two threads write the same element, so plain ints are enough.
  std::vector<int> mismatches(thread_count, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < thread_count; ++t) {
    // t is captured by value because the loop changes it while earlier threads run. The rest is
    // captured by reference and has to outlive the threads, which the joins below ensure.
    threads.emplace_back([&, t] {
      // Each thread starts at its own offset so that different branches run at once.
      for (int round = 0; round < 4; ++round) {
        for (std::size_t k = 0; k < inputs.size(); ++k) {
          // With 65552 inputs thread 3 starts at 3 * 65552 / 8 = 24582, and the remainder wraps
          // the index round, so each round still covers every input once.
          const std::size_t i = (k + t * inputs.size() / thread_count) % inputs.size();
          const outcome o = run(i);
          const outcome& x = expected[i];
          if (o.erf_bits != x.erf_bits || o.erfc_bits != x.erfc_bits ||
              o.erf_errno != x.erf_errno || o.erfc_errno != x.erfc_errno)
            ++mismatches[t];
        }
      }
    });
  }
  // Joining first makes the counts final and visible to this thread before they are read.
  for (auto& th : threads) th.join();
  for (int t = 0; t < thread_count; ++t) EXPECT_EQ(mismatches[t], 0) << "thread " << t;
}

}  // namespace
