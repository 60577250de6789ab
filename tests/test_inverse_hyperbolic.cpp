// acoshf, asinhf and atanhf: the range boundaries and their neighbouring floats, the domain
// and pole errors, subnormal results, NaNs, and the exact oddness of asinh. The routines are
// also checked at double precision, before narrowing, where the forms on either side of a
// boundary differ in their last bits, so that a boundary off by one float shows.
#include <gtest/gtest.h>

#include <xmmintrin.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <vector>

#include "float_bits.hpp"
#include "quorin/math/inverse_hyperbolic.hpp"
#include "quorin/math/inverse_hyperbolic_fast.hpp"
#include "quorin_math_c99f.h"
#include "unary_cases.hpp"

using namespace quorin::math;

namespace {

constexpr std::uint32_t quiet_nan = default_nan_bits;
// A signalling NaN is quieted by the widening to double, and keeps its payload.
constexpr std::uint32_t signalling_nan = 0x7f800001u, quieted_nan = 0x7fc00001u;

const unary_case acosh_cases[] = {
    {0x3f800000u, 0x00000000u, 0, "1: the series at y = 0 gives +0"},
    {0x3f7fffffu, quiet_nan, EDOM, "the float below 1 is outside the domain"},
    {0x80000000u, quiet_nan, EDOM, "-0 is outside the domain"},
    {0xff800000u, quiet_nan, EDOM, "-inf is outside the domain"},
    {0x3f800001u, 0x3a000000u, 0, "the float above 1 already takes the log1p form"},
    {0x3fbfffffu, 0x3f766164u, 0, "just below 1.5: log1p form"},
    {0x3fc00000u, 0x3f766165u, 0, "1.5: log(sqrt(x^2 - 1) + x)"},
    {0x4c800000u, 0x4195b844u, 0, "2^26: still the closed form"},
    {0x4c800001u, 0x4195b844u, 0, "above 2^26: log(x) + ln 2"},
    {0x7f7fffffu, 0x42b2d4fcu, 0, "largest float"},
    {0x7f800000u, 0x7f800000u, ERANGE, "+inf: only the narrowing reports"},
    {quiet_nan, quiet_nan, 0, "a NaN passes with errno untouched"},
    {signalling_nan, quieted_nan, 0, "a signalling NaN comes back quiet", FE_INVALID},
};

TEST(Acoshf, RangesDomainAndSpecialValues) {
  expect_unary_cases("acoshf", quorin_acoshf, acosh_cases);
}

const unary_case asinh_cases[] = {
    {0x00000000u, 0x00000000u, 0, "+0"},
    {0x80000000u, 0x80000000u, 0, "-0 keeps its sign"},
    {0x00000001u, 0x00000001u, ERANGE, "smallest subnormal: returned, denormal reported"},
    {0x807fffffu, 0x807fffffu, ERANGE, "largest negative subnormal"},
    {0x3089705fu, 0x3089705fu, 0, "1e-9 is below 2^-26: x itself"},
    {0x327fffffu, 0x327fffffu, 0, "just below 2^-26: x itself"},
    {0x32800000u, 0x32800000u, 0, "2^-26: x - x^3/6"},
    {0x38ffffffu, 0x38ffffffu, 0, "just below 2^-13: x - x^3/6"},
    {0x39000000u, 0x39000000u, 0, "2^-13: the log1p form"},
    {0xb9000000u, 0xb9000000u, 0, "-2^-13: by reflection"},
    {0xb8ffffffu, 0xb8ffffffu, 0, "just above -2^-13: the series"},
    {0x3effffffu, 0x3ef66165u, 0, "just below 0.5: the log1p form"},
    {0x3f000000u, 0x3ef66165u, 0, "0.5: log(sqrt(x^2 + 1) + x)"},
    {0x4c800000u, 0x4195b844u, 0, "2^26: still the closed form"},
    {0x4c800001u, 0x4195b844u, 0, "above 2^26: the asymptotic form"},
    {0x7f7fffffu, 0x42b2d4fcu, 0, "largest float"},
    {0xff7fffffu, 0xc2b2d4fcu, 0, "most negative float"},
    {0x7f800000u, 0x7f800000u, ERANGE, "+inf"},
    {0xff800000u, 0xff800000u, ERANGE, "-inf"},
    {quiet_nan, quiet_nan, 0, "a NaN passes with errno untouched"},
    {signalling_nan, quieted_nan, 0, "a signalling NaN comes back quiet", FE_INVALID},
};

TEST(Asinhf, RangesAndSpecialValues) {
  expect_unary_cases("asinhf", quorin_asinhf, asinh_cases);
}

// Negative arguments go through the reflection and the series is odd in rounding, so the
// function is odd to the bit: on a stride through the positive floats and on every
// non-NaN case above, boundaries, zeros and infinities included.
TEST(Asinhf, IsExactlyOdd) {
  auto odd = [](std::uint32_t b) {
    const float x = from_bits(b);
    return bits(quorin_asinhf(-x)) == bits(-quorin_asinhf(x));
  };
  for (std::uint32_t b = 0; b < 0x7f800000u; b += 509) {
    ASSERT_TRUE(odd(b)) << std::hex << b;
  }
  for (const unary_case& c : asinh_cases) {
    if (std::isnan(from_bits(c.input))) continue;
    EXPECT_TRUE(odd(c.input)) << c.what;
  }
}

const unary_case atanh_cases[] = {
    {0x00000000u, 0x00000000u, 0, "+0"},
    {0x80000000u, 0x80000000u, 0, "-0 keeps its sign"},
    {0x00000001u, 0x00000001u, ERANGE, "smallest subnormal: returned, denormal reported"},
    {0x807fffffu, 0x807fffffu, ERANGE, "largest negative subnormal"},
    {0x327fffffu, 0x327fffffu, 0, "just below 2^-26: x itself"},
    {0x32800000u, 0x32800000u, 0, "2^-26: x + x^3/3"},
    {0x38ffffffu, 0x38ffffffu, 0, "just below 2^-13: x + x^3/3"},
    {0x39000000u, 0x39000000u, 0, "2^-13: difference of log1p values"},
    {0xb9000000u, 0xb9000000u, 0, "-2^-13: difference of log1p values"},
    {0x3effffffu, 0x3f0c9f53u, 0, "just below 0.5: difference of log1p values"},
    {0x3f000000u, 0x3f0c9f54u, 0, "0.5: log((1 + x)/(1 - x))/2"},
    {0xbeffffffu, 0xbf0c9f53u, 0, "just above -0.5"},
    {0xbf000000u, 0xbf0c9f54u, 0, "-0.5"},
    {0x3f7fffffu, 0x410aa123u, 0, "the float below 1 is finite"},
    {0xbf7fffffu, 0xc10aa123u, 0, "the float above -1 is finite"},
    {0x3f800000u, 0x7f800000u, ERANGE, "+1 is an overflow, not a domain error", 0, FE_ALL_EXCEPT},
    {0xbf800000u, 0xff800000u, ERANGE, "-1 overflows to -inf", 0, FE_ALL_EXCEPT},
    {0x3f800001u, quiet_nan, EDOM, "the float above 1 is outside the domain"},
    {0xbf800001u, quiet_nan, EDOM, "the float below -1 is outside the domain"},
    {0x7f800000u, quiet_nan, EDOM, "+inf is outside the domain"},
    {0xff800000u, quiet_nan, EDOM, "-inf is outside the domain"},
    {quiet_nan, quiet_nan, 0, "a NaN passes with errno untouched"},
    {signalling_nan, quieted_nan, 0, "a signalling NaN comes back quiet", FE_INVALID},
};

TEST(Atanhf, RangesDomainPolesAndSpecialValues) {
  expect_unary_cases("atanhf", quorin_atanhf, atanh_cases);
}

// At double precision, before narrowing. Each case is one where the neighbouring range's
// form gives different bits, so only the right choice of range passes.
struct double_case {
  double (*routine)(double);
  std::uint64_t input;
  std::uint64_t expected;
  int expected_errno;
  const char* what;
};

double acosh_d(double x) {
  return detail::acosh_imp(x, forwarding_errno_policy());
}
double asinh_d(double x) {
  return detail::asinh_imp(x, forwarding_errno_policy());
}
double atanh_d(double x) {
  return detail::atanh_imp(x, forwarding_errno_policy());
}
double sqrt1pm1_d(double t) {
  return detail::sqrt1p_minus1(t, forwarding_errno_policy());
}

const double_case double_cases[] = {
    {acosh_d, bits(double(0x1p26)), 0x4032b708872320e2ull, 0, "acosh 2^26: closed form"},
    {acosh_d, bits(double(0x1.000002p26)), 0x4032b708892320dfull, 0,
     "acosh above 2^26: log(x) + ln 2"},
    {asinh_d, bits(double(0x1.fffffep-2)), 0x3fdecc2c9225f041ull, 0,
     "asinh just below 0.5: log1p form"},
    {asinh_d, bits(double(0x1p26)), 0x4032b708872320e2ull, 0, "asinh 2^26: closed form"},
    {asinh_d, bits(double(0x1.000002p26)), 0x4032b708892320dfull, 0,
     "asinh above 2^26: asymptotic form"},
    {asinh_d, bits(double(INFINITY)), 0x7ff0000000000000ull, 0,
     "asinh +inf: nothing reports before the final narrowing"},
    {asinh_d, bits(double(-INFINITY)), 0xfff0000000000000ull, ERANGE,
     "asinh -inf: the reflection narrows +inf to double, which reports"},
    {atanh_d, bits(double(0x1.fffffep-27)), 0x3e4fffffe0000000ull, 0,
     "atanh just below 2^-26: x itself"},
    {atanh_d, bits(double(0x1.fffffep-14)), 0x3f1fffffe2aaaaa3ull, 0,
     "atanh just below 2^-13: x + x^3/3"},
    {atanh_d, bits(double(0x1p-13)), 0x3f20000001555556ull, 0,
     "atanh 2^-13: difference of log1p values"},
    {atanh_d, bits(double(0x1p-1)), 0x3fe193ea7aad030bull, 0, "atanh 0.5: log of the quotient"},
    {atanh_d, bits(double(-0x1.fffffep-2)), 0xbfe193ea6557adbcull, 0,
     "atanh just above -0.5: difference of log1p values"},
    {atanh_d, 0x3feffffffffffffeull, 0x40325e4f7b2737faull, 0, "atanh 1 - 2^-52 is finite"},
    {atanh_d, 0x3fefffffffffffffull, 0x7ff0000000000000ull, ERANGE,
     "atanh 1 - 2^-53 is within the pole threshold"},
    {atanh_d, 0xbfefffffffffffffull, 0xfff0000000000000ull, ERANGE,
     "atanh -1 + 2^-53 is within the pole threshold"},
    {sqrt1pm1_d, bits(0.75), 0x3fd4a9fea74be3a7ull, 0, "sqrt1p_minus1 0.75: the expm1 form"},
    {sqrt1pm1_d, bits(1.0), 0x3fda827999fcef34ull, 0, "sqrt1p_minus1 1: sqrt(t + 1) - 1"},
    {sqrt1pm1_d, bits(-1.0), 0xbff0000000000000ull, 0,
     "sqrt1p_minus1 -1: the square-root form, so log1p's pole test is not reached"},
};

// Below 0.5 in magnitude atanh_imp is odd to the bit, before narrowing: x + x^3/3, and a
// difference of two log1p values that swap places. The fast path's error bound measures the
// positive floats only there and rests on this.
TEST(InverseHyperbolicRoutines, AtanhIsExactlyOddBelowOneHalf) {
  for (std::uint32_t b = 0x32800000u; b < 0x3f000000u; b += 4099) {
    const double x = from_bits(b);
    ASSERT_EQ(bits(atanh_d(-x)), bits(-atanh_d(x))) << std::hexfloat << x;
  }
}

TEST(InverseHyperbolicRoutines, PickTheirRangesAtDoublePrecision) {
  for (const double_case& c : double_cases) {
    double result = 0;
    const int e = errno_after([&] { result = c.routine(from_bits64(c.input)); });
    EXPECT_EQ(bits(result), c.expected) << c.what;
    EXPECT_EQ(e, c.expected_errno) << c.what;
  }
}

// The fast paths against the reference algorithms compiled here from the same headers: result
// bits and errno next to every edge the fast paths decide on, next to the rounding test's
// threshold, in the directed rounding modes and under flush-to-zero with denormals-are-zero.
// quorin-math verify compares every input; this keeps a sample in the quick suite.
float acosh_reference(float x) { return narrow_result<float>(acosh_d(x)); }
float asinh_reference(float x) { return narrow_result<float>(asinh_d(x)); }
float atanh_reference(float x) { return narrow_result<float>(atanh_d(x)); }
double asinh_value(float x) { return std::copysign(detail::asinh_fast_value(x), x); }
double atanh_value(float x) { return std::copysign(detail::atanh_fast_value(x), x); }

struct fast_subject {
  const char* name;
  float (*library)(float);
  float (*reference)(float);
  double (*value)(float);
  double bound;
  std::vector<float> edges;    // both signs of each, and 64 floats on either side
  std::vector<float> windows;  // starts of runs of 2^22 floats searched for the threshold
};

const std::vector<fast_subject>& fast_subjects() {
  static const std::vector<fast_subject> s = {
      {"acoshf", quorin_acoshf, acosh_reference, detail::acosh_fast_value,
       detail::acosh_fast_bound + detail::acosh_reference_bound,
       {1.0f, 1.5f, 2.0f, 0x1p24f, 0x1p26f},
       {1.0f, 1.01f, 1.6f, 3.0f, 1e3f, 3e7f}},
      {"asinhf", quorin_asinhf, asinh_reference, asinh_value,
       detail::asinh_fast_bound + detail::asinh_reference_bound,
       {0x1p-26f, 0x1p-13f, 0.5f, 0.75f, 1.0f, 0x1p26f},
       {0x1p-26f, 0x1p-9f, 0.1f, 0.6f, 2.5f, 5e6f}},
      {"atanhf", quorin_atanhf, atanh_reference, atanh_value,
       detail::atanh_fast_bound + detail::atanh_reference_bound,
       {0x1p-26f, 0x1p-13f, 0.5f, 0x1.ffffep-1f, 1.0f},
       {0x1p-26f, 0x1p-9f, 0.05f, 0.4f, 0.7f, 0.98f}},
  };
  return s;
}

void expect_same(const fast_subject& s, float x, const char* why) {
  float mine = 0, theirs = 0;
  const int mine_errno = errno_after([&] { mine = s.library(x); });
  const int their_errno = errno_after([&] { theirs = s.reference(x); });
  EXPECT_EQ(bits(mine), bits(theirs)) << s.name << "(" << std::hexfloat << x << "): " << why;
  EXPECT_EQ(mine_errno, their_errno) << s.name << "(" << std::hexfloat << x << "): " << why;
}

TEST(InverseHyperbolicFastPaths, MatchTheReferenceAtEveryEdge) {
  for (const fast_subject& s : fast_subjects()) {
    for (const float edge : s.edges) {
      for (const float sign : {1.0f, -1.0f}) {
        const std::uint32_t b = bits(sign * edge);
        for (std::uint32_t d = 0; d <= 64; ++d) {
          expect_same(s, from_bits(b + d), "above an edge");
          expect_same(s, from_bits(b - d), "below an edge");
        }
      }
    }
  }
}

// Inputs whose fast value lies within 16 margins of a float midpoint: those the rounding test
// must leave to the reference (about one in 16), and the neighbours it answers.
TEST(InverseHyperbolicFastPaths, MatchTheReferenceNextToTheRoundingThreshold) {
  for (const fast_subject& s : fast_subjects()) {
    const detail::rounding_margin margin(s.bound);
    const auto t = static_cast<std::int64_t>(margin.threshold_ulps());
    int near = 0;
    for (const float start : s.windows) {
      for (const float sign : {1.0f, -1.0f}) {
        const std::uint32_t b = bits(sign * start);
        for (std::uint32_t d = 0; d < (1u << 22); ++d) {
          const float x = from_bits(b + d);
          const auto dropped = static_cast<std::int64_t>(bits(s.value(x)) & 0x1fffffffu);
          if (std::llabs(dropped - (std::int64_t{1} << 28)) > 16 * t) continue;
          ++near;
          expect_same(s, x, "next to the threshold");
        }
      }
    }
    EXPECT_GT(near, 50) << s.name << ": too few inputs found next to the threshold";
  }
}

// In the directed modes the fast paths leave every input to the reference; with FTZ and DAZ
// set they still give what the reference gives there.
TEST(InverseHyperbolicFastPaths, MatchTheReferenceInDirectedModesAndUnderFlushToZero) {
  std::vector<float> sample;
  for (std::uint32_t b = 0; b < 0xff800000u; b += (1u << 17) + 11) sample.push_back(from_bits(b));
  for (const int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
    ASSERT_EQ(std::fesetround(mode), 0);
    for (const fast_subject& s : fast_subjects()) {
      for (const float x : sample) expect_same(s, x, "in a directed rounding mode");
    }
  }
  std::fesetround(FE_TONEAREST);
  const unsigned saved = _mm_getcsr();
  _mm_setcsr(saved | 0x8040u);  // flush-to-zero and denormals-are-zero
  for (const fast_subject& s : fast_subjects()) {
    for (const float x : sample) expect_same(s, x, "under FTZ and DAZ");
  }
  _mm_setcsr(saved);
}

}  // namespace
