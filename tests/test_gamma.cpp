// Gamma and log-gamma: the factorial table, the Lanczos sums, every branch of tgammaf and
// lgammaf with its errno, and the exception flags both leave untouched.
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <cfenv>
#include <cmath>
#include <algorithm>
#include <limits>
#include <numeric>
#include <string_view>
#include <vector>

#include "bit_patterns.hpp"
#include "harness/fp_state.hpp"
#include "quorin/math/fast_path_registry.hpp"
#include "quorin/math/gamma.hpp"
#include "quorin/math/entry_frames/lgammaf_frame.hpp"
#include "quorin/math/entry_frames/tgammaf_frame.hpp"
#include "quorin/math/gamma_fast.hpp"
#include "quorin/math/gamma_fast_fma.hpp"
#include "quorin_math_c99f.h"
#include "unary_cases.hpp"

using namespace quorin::math;

namespace {

using lanczos::lanczos13m53;

TEST(FactorialTable, SmallEntriesAreExact) {
  // While k! fits the 64-bit significand every product below is exact.
  long double exact = 1;
  for (unsigned k = 0; k <= 25; ++k) {
    if (k > 1) exact *= k;
    EXPECT_EQ(unchecked_factorial<long double>(k), exact) << k << "!";
  }
}

TEST(FactorialTable, LargeEntriesRoundToTheNearestDouble) {
  EXPECT_EQ(static_cast<double>(unchecked_factorial<long double>(22)), 1124000727777607680000.0);
  EXPECT_EQ(static_cast<double>(unchecked_factorial<long double>(23)), 25852016738884978212864.0)
      << "the double nearest to 23!";
  EXPECT_EQ(static_cast<double>(unchecked_factorial<long double>(170)), 7.257415615307999e306);
  // Each entry is k times the one before to within the rounding of both: a slipped entry in
  // the generated table shows up here.
  for (unsigned k = 26; k <= 170; ++k) {
    const long double ratio =
        unchecked_factorial<long double>(k) / (unchecked_factorial<long double>(k - 1) * k);
    EXPECT_NEAR(static_cast<double>(ratio - 1), 0.0, 0x1p-61) << k << "!";
  }
}

TEST(LanczosSums, PinnedValues) {
  const struct {
    double (*sum)(const double&);
    double z;
    std::uint64_t expected;
    const char* what;
  } cases[] = {
      {lanczos13m53::lanczos_sum<double>, 1, 0x4070ae715c6d4eccull, "L(1) = 266.9026760358654"},
      {lanczos13m53::lanczos_sum_expG_scaled<double>, 1, 0x3fe4a7966c7aad97ull,
       "Ls(1) = 0.6454574698195071"},
      {lanczos13m53::lanczos_sum<double>, INFINITY, bits_of(2.5066282746310002),
       "L(+inf) is the row 0 ratio"},
      {lanczos13m53::lanczos_sum_expG_scaled<double>, INFINITY, bits_of(0.0060618423462489067),
       "Ls(+inf) is the row 0 ratio"},
      {lanczos13m53::lanczos_sum<double>, 1e30, bits_of(2.5066282746310002),
       "L(1e30) stays finite in 1/z"},
      {lanczos13m53::lanczos_sum_expG_scaled<double>, 1e30, bits_of(0.0060618423462489067),
       "Ls(1e30) stays finite in 1/z"},
      {lanczos13m53::lanczos_sum<double>, std::nextafter(1.0, 2.0), 0x4070ae715c6d4ecbull,
       "just above 1, in 1/z: one ulp from L(1)"},
      {lanczos13m53::lanczos_sum_expG_scaled<double>, std::nextafter(1.0, 2.0),
       0x3fe4a7966c7aad98ull, "just above 1, in 1/z: one ulp from Ls(1)"},
  };
  for (const auto& c : cases) EXPECT_EQ(bits_of(c.sum(c.z)), c.expected) << c.what;
  EXPECT_TRUE(std::isnan(lanczos13m53::lanczos_sum(std::nan(""))));
}

TEST(LanczosSums, GiveGammaThroughThePowerFormula) {
  const auto gamma = [](double z) {
    const double zgh = (z + lanczos13m53::g()) - 0.5;
    return lanczos13m53::lanczos_sum(z) * std::pow(zgh, z - 0.5) * std::exp(-zgh);
  };
  EXPECT_EQ(bits_of(gamma(0.5)), bits_of(1.7724538509055159)) << "sqrt(pi), in z";
  EXPECT_EQ(bits_of(gamma(10.5)), 0x41314ade639225c9ull) << "Gamma(10.5) = 1133278.38894879, in 1/z";
}

TEST(GammaImp, DoublePrecisionEnds) {
  const forwarding_errno_policy pol;
  const lanczos13m53 l;
  double r = 0;
  EXPECT_EQ(errno_after([&] { r = detail::gamma_imp(170.0, pol, l); }), 0);
  EXPECT_EQ(bits_of(r), 0x7f2f2054eb4d96ecull) << "Lanczos at 170 = 4.269068009004705e304";
  EXPECT_EQ(errno_after([&] { r = detail::gamma_imp(171.5, pol, l); }), 0);
  EXPECT_EQ(bits_of(r), 0x7fe0e1863dcad78aull) << "the split power keeps 9.48e307 finite";
  EXPECT_EQ(errno_after([&] { r = detail::gamma_imp(172.0, pol, l); }), ERANGE);
  EXPECT_EQ(bits_of(r), bits_of(double(INFINITY)));
  EXPECT_EQ(errno_after([&] { r = detail::gamma_imp(-171.5, pol, l); }), ERANGE);
  EXPECT_EQ(bits_of(r), 0u) << "the reflection's product overflows: +0";
  EXPECT_EQ(errno_after([&] { r = detail::gamma_imp(-170.5, pol, l); }), 0);
  EXPECT_EQ(bits_of(r), 0x8017d2374dfcda7aull) << "-3.3e-308, still normal";
  EXPECT_EQ(errno_after([&] { r = detail::gamma_imp(-170.59375, pol, l); }), ERANGE);
  EXPECT_EQ(bits_of(r), 0x800f5f2b285985eeull) << "a subnormal reflection is kept";
}

// Every expected value here is also the correctly rounded Gamma(x).
const unary_case tgamma_cases[] = {
    {0x3f800000u, 0x3f800000u, 0, "1 from the factorial table"},
    {0x40000000u, 0x3f800000u, 0, "2 from the factorial table"},
    {0x40a00000u, 0x41c00000u, 0, "5 = 24 from the factorial table"},
    {0x420c0000u, 0x7f5e1bc5u, 0, "35 = 34!, the last finite integer"},
    {0x42100000u, 0x7f800000u, ERANGE, "36: beyond FLT_MAX", 0, FE_ALL_EXCEPT},
    {0x420c2910u, 0x7f800000u, ERANGE, "35.0401001: the first float overflow", 0, FE_ALL_EXCEPT},
    {0x3f000000u, 0x3fe2dfc5u, 0, "0.5 = sqrt(pi), Lanczos below 1"},
    {0x40f66666u, 0x452d1d45u, 0, "7.7, Lanczos in 1/z"},
    {0x3f7fffffu, 0x3f800000u, 0, "just below 1"},
    {0x3f800001u, 0x3f7fffffu, 0, "just above 1"},
    {0xbf000000u, 0xc062dfc5u, 0, "-0.5 through the recurrence"},
    {0xbfc00000u, 0x40173fd8u, 0, "-1.5"},
    {0xc0200000u, 0xbf71ffc1u, 0, "-2.5"},
    {0xbf7fffffu, 0xcb800000u, 0, "just above -1: one step lands next to 0"},
    {0xc19c0000u, 0x22d663c7u, 0, "-19.5 through the recurrence"},
    {0xc1a40000u, 0xa0a7541eu, 0, "-20.5 through the reflection"},
    {0xc1f20000u, 0x8a13e086u, 0, "-30.25 through the reflection"},
    {0xc21a0000u, 0x80000001u, ERANGE, "-38.5: subnormal -2^-149", 0, FE_ALL_EXCEPT},
    {0xc2260000u, 0x00000000u, ERANGE, "-41.5: underflow to +0", 0, FE_ALL_EXCEPT},
    {0xc3398000u, 0x00000000u, ERANGE, "-185.5: Gamma(185.5) overflows, +0", 0, FE_ALL_EXCEPT},
    {0xcaffffffu, 0x00000000u, ERANGE, "-8388607.5, the last negative non-integer"},
    {0x0da24260u, 0x7149f2cau, 0, "1e-30: 1/x - gamma"},
    {0x8da24260u, 0xf149f2cau, 0, "-1e-30: the recurrence, then the factorial path"},
    {0x32800000u, 0x4c800000u, 0, "2^-26, the first argument of the Lanczos branch"},
    {0x00200001u, 0x7f7ffff8u, 0, "one ulp above 2^-128: still finite"},
    {0x00200000u, 0x7f800000u, ERANGE, "2^-128: 1/x - gamma beyond FLT_MAX", 0, FE_ALL_EXCEPT},
    {0x00000001u, 0x7f800000u, ERANGE, "2^-149", 0, FE_ALL_EXCEPT},
    {0x7149f2cau, 0x7f800000u, ERANGE, "1e30"},
    {0x7f7fffffu, 0x7f800000u, ERANGE, "FLT_MAX"},
    {0x7f800000u, 0x7f800000u, ERANGE, "+inf overflows", 0, FE_ALL_EXCEPT},
    {0x00000000u, default_nan_bits, EDOM, "+0 is a pole", 0, FE_ALL_EXCEPT},
    {0x80000000u, default_nan_bits, EDOM, "-0 is a pole", 0, FE_ALL_EXCEPT},
    {0xbf800000u, default_nan_bits, EDOM, "-1 is a pole", 0, FE_ALL_EXCEPT},
    {0xc1a00000u, default_nan_bits, EDOM, "-20 is a pole, not reflected", 0, FE_ALL_EXCEPT},
    {0xcb000000u, default_nan_bits, EDOM, "-2^23: every float this large is an integer"},
    {0xff800000u, default_nan_bits, EDOM, "-inf is a pole", 0, FE_ALL_EXCEPT},
};

TEST(Tgammaf, EveryBranch) {
  expect_unary_cases("tgammaf", quorin_tgammaf, tgamma_cases);
}

const unary_case lgamma_cases[] = {
    {0x3f800000u, 0x00000000u, 0, "1 is a zero, exactly +0"},
    {0x40000000u, 0x00000000u, 0, "2 is a zero, exactly +0"},
    {0x40400000u, 0x3f317218u, 0, "3 = ln 2, one reduction step"},
    {0x3f000000u, 0x3f128682u, 0, "0.5: below 1, shifted into (1, 1.5]"},
    {0x40200000u, 0x3e91c1f4u, 0, "2.5: range [2, 3)"},
    {0x3fa00000u, 0xbdc942bfu, 0, "1.25: range (1, 1.5]"},
    {0x3fe00000u, 0xbdacda7fu, 0, "1.75: range (1.5, 2]"},
    {0x3f800001u, 0xb393c466u, 0, "just above the zero at 1"},
    {0x3fffffffu, 0xb358772fu, 0, "just below the zero at 2"},
    {0x41200000u, 0x414cd449u, 0, "10: seven reduction steps"},
    {0x416fffffu, 0x41c9879eu, 0, "just below 15, twelve reduction steps"},
    {0x41700000u, 0x41c9879fu, 0, "15 = ln 14! from the factorial table"},
    {0x42c7ffffu, 0x43b3912cu, 0, "just below 100, ln Gamma"},
    {0x42c80000u, 0x43b3912eu, 0, "100 through the scaled Lanczos sum"},
    {0x7149f2cau, 0x7456d09cu, 0, "1e30 is finite"},
    {0x7c44af8du, 0x7f7ffffeu, 0, "4.0850032e36 still below FLT_MAX"},
    {0x7c70bdc2u, 0x7f800000u, ERANGE, "5e36 beyond FLT_MAX", 0, FE_ALL_EXCEPT},
    {0x7f7fffffu, 0x7f800000u, ERANGE, "FLT_MAX"},
    {0x7f800000u, 0x7f800000u, ERANGE, "+inf", 0, FE_ALL_EXCEPT},
    {0xbf000000u, 0x3fa1fc4du, 0, "-0.5 through the reflection"},
    {0xbfc00000u, 0x3f5c2c0bu, 0, "-1.5"},
    {0xc1a40000u, 0xc22ad42bu, 0, "-20.5"},
    {0xcaffffffu, 0xccef1402u, 0, "-8388607.5, the last negative non-integer"},
    {0x0da24260u, 0x428a27b5u, 0, "1e-30: ln(1/x - gamma)"},
    {0x8da24260u, 0x428a27b5u, 0, "-1e-30: ln|1/x - gamma|"},
    {0x00000001u, 0x42ce8ed0u, 0, "2^-149"},
    {0x32800000u, 0x41902cb3u, 0, "2^-26 through the rational approximations"},
    {0xb2800000u, 0x41902cb3u, 0, "-2^-26 through the reflection"},
    {0x00000000u, default_nan_bits, EDOM, "+0 is a pole", 0, FE_ALL_EXCEPT},
    {0x80000000u, default_nan_bits, EDOM, "-0 is a pole", 0, FE_ALL_EXCEPT},
    {0xbf800000u, default_nan_bits, EDOM, "-1 is a pole", 0, FE_ALL_EXCEPT},
    {0xc0000000u, default_nan_bits, EDOM, "-2 is a pole", 0, FE_ALL_EXCEPT},
    {0xff800000u, default_nan_bits, EDOM, "-inf is a pole", 0, FE_ALL_EXCEPT},
};

TEST(Lgammaf, EveryBranch) {
  expect_unary_cases("lgammaf", quorin_lgammaf, lgamma_cases);
}

TEST(GammaFunctions, NanPassesWithErrnoUntouched) {
  for (std::uint32_t nan : {0x7fc00000u, 0xffc00001u, 0x7f800001u, 0xffbfffffu}) {
    for (float (*f)(float) : {quorin_tgammaf, quorin_lgammaf}) {
      float result = 0;
      errno = EDOM;
      result = f(float_from_bits(nan));
      EXPECT_TRUE(std::isnan(result)) << std::hex << nan;
      EXPECT_EQ(errno, EDOM) << "a stored errno stays";
    }
  }
}

TEST(Lgamma, DoublePrecisionWarmUpPoints) {
  const forwarding_errno_policy pol;
  const struct {
    double z;
    std::uint64_t expected;
  } cases[] = {
      {2.5, 0x3fd2383e809a67e8ull},   // 0.284682870472919
      {1.25, 0xbfb92857d38caf41ull},  // -0.0982718364218132
      {1.75, 0xbfb59b4fd6875a6eull},  // -0.0844011210204855
  };
  for (const auto& c : cases) {
    double r = 0;
    EXPECT_EQ(errno_after([&] { r = quorin::math::lgamma(c.z, pol); }), 0) << c.z;
    EXPECT_EQ(bits_of(r), c.expected) << c.z;
  }
}

TEST(LgammaImp, ReportsTheSignOfGamma) {
  const forwarding_errno_policy pol;
  const lanczos13m53 l;
  const struct {
    double z;
    int sign;
  } cases[] = {{-0.5, -1}, {-1.5, 1}, {-2.5, -1}, {-1e-30, -1}, {1e-30, 1}, {0.5, 1}, {50.5, 1}};
  for (const auto& c : cases) {
    int sign = 0;
    detail::lgamma_imp(c.z, pol, l, &sign);
    EXPECT_EQ(sign, c.sign) << c.z;
  }
  int sign = 7;
  detail::lgamma_imp(-3.0, pol, l, &sign);
  EXPECT_EQ(sign, 7) << "no sign at a pole";
}

// Unlike C's lgammaf, quorin_lgammaf reports no sign: C's signgam stays as it was, on both
// signs of Gamma and at a pole.
TEST(Lgammaf, LeavesSigngamAlone) {
  for (float x : {-0.5f, -1.5f, 0.5f, -2.0f}) {
    signgam = 7;
    quorin_lgammaf(x);
    EXPECT_EQ(signgam, 7) << x;
  }
}

// Raises flags in both units. feraiseexcept raises overflow, underflow and inexact in the
// x87 status word alone, while the gamma functions' guard reads and restores MXCSR: a caller
// whose SSE arithmetic has raised inexact takes the guard's shorter way out, which only flags
// raised in MXCSR itself reach.
void raise_in_both_units(int flags) {
  std::feraiseexcept(flags);
  _mm_setcsr(_mm_getcsr() | static_cast<unsigned>(flags & FE_ALL_EXCEPT));
}

// Arguments through every branch of both functions, errors and NaNs included; the
// signalling NaN raises invalid as soon as it is widened to double.
const std::uint32_t flag_arguments[] = {
    0x3f000000u, 0x40a00000u, 0x40f66666u, 0x42100000u, 0x42c80000u, 0x7c70bdc2u, 0x7f800000u,
    0xbf000000u, 0xc1a40000u, 0xc21a0000u, 0xc3398000u, 0x0da24260u, 0x00000001u, 0xb2800000u,
    0x41200000u, 0x00000000u, 0xbf800000u, 0xff800000u, 0x7fc00000u, 0x7f800001u, 0xffa00000u,
};

TEST(GammaFunctions, LeaveEveryExceptionFlagAsFound) {
  const int each[] = {FE_INVALID, FE_DIVBYZERO, FE_OVERFLOW, FE_UNDERFLOW, FE_INEXACT};
  for (int subset = 0; subset < 32; ++subset) {
    int flags = 0;
    for (int b = 0; b < 5; ++b)
      if (subset & (1 << b)) flags |= each[b];
    for (std::uint32_t x : flag_arguments) {
      for (float (*f)(float) : {quorin_tgammaf, quorin_lgammaf}) {
        std::feclearexcept(FE_ALL_EXCEPT);
        raise_in_both_units(flags);
        volatile float result = f(float_from_bits(x));
        (void)result;
        EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), flags)
            << (f == quorin_tgammaf ? "tgammaf" : "lgammaf") << " of 0x" << std::hex << x;
      }
    }
  }
  std::feclearexcept(FE_ALL_EXCEPT);
}

// The fast paths against the entry points' frames around the reference algorithms, on the
// floats next to every edge the fast paths decide on: the same bits and errno, and the
// caller's flags left as they were (none set, inexact alone, all five). The search next to
// the rounding test's threshold is the registry's identity test's.
struct reference_result {
  std::uint32_t bits;
  int error;
};

template <float (*frame)(float)>
reference_result reference_of(float x) {
  reference_result r;
  r.error = errno_after([&] { r.bits = bits_of(frame(x)); });
  return r;
}
constexpr auto tgamma_reference = reference_of<detail::reference_tgammaf>;
constexpr auto lgamma_reference = reference_of<detail::reference_lgammaf>;

reference_result reference_of_row(const detail::fast_path_row& row, float x) {
  reference_result r;
  r.error = errno_after([&] { r.bits = bits_of(row.frame(x)); });
  return r;
}
float (*exported_of(std::string_view name))(float) {
  return name == "tgammaf" ? quorin_tgammaf : quorin_lgammaf;
}

// tgammaf's fast paths: the generic one, and the FMA variant where the processor has it.
std::vector<bool (*)(float, float&)> tgamma_fast_paths() {
  std::vector<bool (*)(float, float&)> paths = {detail::tgamma_fast};
  if (detail::processor_has_fma_avx2()) paths.push_back(detail::tgamma_fast_fma);
  return paths;
}

void expect_same_as_reference(float (*f)(float), reference_result (*reference)(float),
                              float x, const char* what) {
  const reference_result expected = reference(x);
  for (const int flags : {0, FE_INEXACT, FE_ALL_EXCEPT}) {
    std::feclearexcept(FE_ALL_EXCEPT);
    raise_in_both_units(flags);
    float result;
    const int error = errno_after([&] { result = f(x); });
    const int after = std::fetestexcept(FE_ALL_EXCEPT);
    std::feclearexcept(FE_ALL_EXCEPT);
    ASSERT_EQ(bits_of(result), expected.bits) << what << " at " << std::hexfloat << x;
    ASSERT_EQ(error, expected.error) << what << " at " << std::hexfloat << x;
    ASSERT_EQ(after, flags) << what << " at " << std::hexfloat << x;
  }
}

// 64 floats on each side of x (x included).
std::vector<float> around(float x) {
  std::vector<float> v;
  for (int k = -64; k <= 64; ++k) v.push_back(float_from_bits(bits_of(x) + k));
  return v;
}

// Every edge of the fast paths' ranges, of the gamma table's intervals, of lgamma's choice
// between the table and Stirling's series, of the binades of its short logarithm's reduction,
// and where the results leave the float range, with the poles and zeros between them, on both
// sides of zero where both signs exist.
std::vector<float> fast_path_edges() {
  std::vector<float> edges = {
      0x1p-26f, 0.875f, 1, 2, 16, 35.0401f, 36, 4.0850032e36f, 0x1p122f,   // positive
      -0x1p-26f, -1, -2, -3, -15, -16, -37.5f, -38.5f, -40, -0x1p22f, -0x1p23f,  // negative
      -2.4570247f, -2.7476826f, -3.1435808f, -3.9552942f, -4.0396536f,  // lgamma's zeros
  };
  // u + 1/8 crosses a binade or an eighth of one: u = x, 1 + x and 1 - x.
  for (int e = 0; e <= 5; ++e) {
    for (int j = 0; j < 8; ++j) {
      const float u = std::ldexp(1.0f + j / 8.0f, e) - 0.125f;
      edges.push_back(u);
      if (u < 1.875f) edges.push_back(u - 1);
      if (u > 1 && u <= 41) edges.push_back(1 - u);
    }
  }
  // The short logarithm's binades start at 0x1.6ap-1 2^e: for x below 7/8, and below zero
  // for |d| (x = -3 - |d|) and for 1 - x from 16 up.
  for (int e = -25; e <= 0; ++e) {
    const float m = std::ldexp(0x1.6ap-1f, e);
    edges.push_back(m);
    if (e <= -1) edges.push_back(-3 - m);
  }
  for (int e = 5; e <= 23; ++e) edges.push_back(1 - std::ldexp(0x1.6ap-1f, e));
  std::vector<float> inputs;
  for (const float x : edges) {
    for (const float y : around(x)) inputs.push_back(y);
  }
  return inputs;
}

TEST(GammaFastPaths, MatchTheReferenceAtEveryEdge) {
  for (const float x : fast_path_edges()) {
    expect_same_as_reference(quorin_tgammaf, tgamma_reference, x, "tgammaf");
    expect_same_as_reference(quorin_lgammaf, lgamma_reference, x, "lgammaf");
  }
  std::feclearexcept(FE_ALL_EXCEPT);
}

// Holds a floating-point state (rounding of both units, flush-to-zero) for its lifetime.
class held_state {
 public:
  explicit held_state(const quorin_harness::fp_state& s) { quorin_harness::enter_fp_state(s); }
  ~held_state() { quorin_harness::enter_fp_state(quorin_harness::all_fp_states[0]); }
  held_state(const held_state&) = delete;
  held_state& operator=(const held_state&) = delete;
};

// Overflow is answered without the Lanczos sum: the value narrow_result gives in each
// direction for a finite double above FLT_MAX, and +inf in every direction where gamma_imp
// overflows itself.
TEST(GammaFastPaths, OverflowTakesTheValueOfEachMode) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  constexpr float max = std::numeric_limits<float>::max();
  const struct {
    float x;
    float nearest, downward, upward, toward_zero;
  } cases[] = {
      {0x1.18522p+5f, inf, max, inf, max},  // the first float whose Gamma exceeds FLT_MAX
      {36, inf, max, inf, max},
      {50, inf, max, inf, max},
      {170, inf, max, inf, max},  // Gamma(170) = 4.3e304, still a double
      {172, inf, inf, inf, inf},  // beyond DBL_MAX: gamma_imp's own overflow
      {1e30f, inf, inf, inf, inf},
      {inf, inf, inf, inf, inf},
  };
  for (const auto& c : cases) {
    const float expected[] = {c.nearest, c.downward, c.upward, c.toward_zero};
    for (int mode = 0; mode < 4; ++mode) {
      const held_state hold(quorin_harness::all_fp_states[mode]);
      for (bool (*fast)(float, float&) : tgamma_fast_paths()) {
        float answer;
        ASSERT_TRUE(fast(c.x, answer)) << std::hexfloat << c.x;
        EXPECT_EQ(bits_of(answer), bits_of(expected[mode])) << std::hexfloat << c.x;
      }
      float result;
      const int error = errno_after([&] { result = quorin_tgammaf(c.x); });
      EXPECT_EQ(bits_of(result), bits_of(expected[mode]))
          << std::hexfloat << c.x << " in " << quorin_harness::all_fp_states[mode].name;
      EXPECT_EQ(error, ERANGE) << std::hexfloat << c.x;
      // Each code path's answer, whichever the entry point took: the same bits, and no flag
      // raised or cleared (none set, then all set, before the call).
      const bool has_fma = detail::processor_has_fma_avx2();
      for (const int before : {0, FE_ALL_EXCEPT}) {
        std::feclearexcept(FE_ALL_EXCEPT);
        raise_in_both_units(before);
        const float generic = detail::tgamma_overflow_value(bits_of(c.x));
        const float fma = has_fma ? detail::tgamma_overflow_value_fma(bits_of(c.x)) : generic;
        EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), before) << std::hexfloat << c.x;
        EXPECT_EQ(bits_of(generic), bits_of(expected[mode])) << std::hexfloat << c.x;
        EXPECT_EQ(bits_of(fma), bits_of(expected[mode])) << std::hexfloat << c.x;
      }
      std::feclearexcept(FE_ALL_EXCEPT);
    }
  }
  // The float below the first overflow is finite, and (170, 172) is the reference's.
  float answer;
  EXPECT_EQ(quorin_tgammaf(0x1.18521ep+5f), 0x1.ffff02p+127f);
  EXPECT_FALSE(detail::tgamma_fast(171.0f, answer));
  EXPECT_FALSE(detail::tgamma_fast(std::nextafter(172.0f, 0.0f), answer));
}

// Where the reference reads (x - 1)! from the long double table and the conversion to double
// is inexact, it rounds in the x87 unit's mode: the fast paths answer only for callers whose
// x87 mode is the SSE one, and give the reference's result in all sixteen pairings.
TEST(GammaFastPaths, DeclineTheFactorialsWhenTheX87ModeDiffers) {
  for (std::uint32_t sse = 0; sse < 4; ++sse) {
    for (std::uint32_t x87 = 0; x87 < 4; ++x87) {
      const quorin_harness::fp_state state = {
          "mixed", quorin_harness::mxcsr_default | sse << 13,
          static_cast<std::uint16_t>(quorin_harness::x87_control_default | x87 << 10)};
      const held_state hold(state);
      for (int k = 2; k < 100; ++k) {
        const float x = static_cast<float>(k);
        float answer;
        if (sse != x87 && k >= 24) {
          if (k < 36) {
            for (bool (*fast)(float, float&) : tgamma_fast_paths()) {
              EXPECT_FALSE(fast(x, answer)) << k << " " << sse << x87;
            }
          }
          EXPECT_FALSE(detail::lgamma_fast(x, answer)) << k << " " << sse << x87;
        }
        if (k < 36) {
          EXPECT_EQ(bits_of(quorin_tgammaf(x)), tgamma_reference(x).bits) << k << " " << sse << x87;
        }
        EXPECT_EQ(bits_of(quorin_lgammaf(x)), lgamma_reference(x).bits) << k << " " << sse << x87;
      }
    }
  }
  std::feclearexcept(FE_ALL_EXCEPT);
}

// (-40, -34): the results below 2^-127 are answered on the subnormal grid, zero among its
// points, in every state; the same bits, errno (ERANGE) and untouched flags as the reference.
TEST(GammaFastPaths, AnswerTinyResultsOnTheSubnormalGrid) {
  for (const quorin_harness::fp_state& s : quorin_harness::all_fp_states) {
    const held_state hold(s);
    int answered = 0;
    for (std::uint32_t b = bits_of(-34.0f); b < bits_of(-40.0f); b += 4099) {
      const float x = float_from_bits(b);
      if (std::floor(x) == x) continue;
      for (bool (*fast)(float, float&) : tgamma_fast_paths()) {
        float answer;
        // Each path on its own, entered with inexact set: the underflow it raises must go.
        std::feclearexcept(FE_ALL_EXCEPT);
        raise_in_both_units(FE_INEXACT);
        const bool answered_here = fast(x, answer);
        EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), FE_INEXACT) << std::hexfloat << x;
        std::feclearexcept(FE_ALL_EXCEPT);
        if (answered_here) {
          const reference_result expected = tgamma_reference(x);
          EXPECT_EQ(bits_of(answer), expected.bits) << std::hexfloat << x << " in " << s.name;
          if (std::fabs(answer) < 0x1p-126f) ++answered;
        }
      }
      expect_same_as_reference(quorin_tgammaf, tgamma_reference, x, s.name);
    }
    EXPECT_GT(answered, 200 * static_cast<int>(tgamma_fast_paths().size())) << s.name;
  }
}

// The directed modes' threshold: in each directed mode, inputs whose fast value lies between
// a quarter of the directed margin and 16 times it from a float (the boundaries there); the
// fast path declines those inside the margin, and every one matches the reference.
TEST(GammaFastPaths, NextToTheDirectedThreshold) {
  for (const char* name : {"tgammaf", "lgammaf"}) {
    const detail::fast_path_row& row = *detail::find_fast_path(name);
    for (int mode = 1; mode < 4; ++mode) {
      const quorin_harness::fp_state& s = quorin_harness::all_fp_states[mode];
      const held_state hold(s);
      std::size_t found = 0;
      for (const detail::answered_range& r : row) {
        if (!r.rounded()) continue;
        const std::uint64_t threshold =
            detail::rounding_margin(r.margin_bound(), r.directed_margin_bound())
                .directed_threshold_ulps();
        ASSERT_GT(threshold, 0u) << name << " " << r.text;
        const std::uint32_t lo = bits_of(r.lo), hi = bits_of(r.hi);
        const std::uint32_t first = std::min(lo, hi), count = std::max(lo, hi) - first + 1;
        std::uint32_t step = static_cast<std::uint32_t>(count * 0.6180339887498949) | 1;
        while (std::gcd(step, count) != 1) step += 2;
        std::uint64_t k = 0;
        std::size_t here = 0;
        for (std::uint32_t i = 0; i < count && i < (1u << 22) && here < 8; ++i) {
          const float x = float_from_bits(static_cast<std::uint32_t>(first + k));
          k = (k + step) % count;
          if (x < 0 && std::floor(x) == x) continue;
          const std::uint64_t dropped = bits_of(row.fast_value(x)) & ((1u << 29) - 1);
          const std::uint64_t d = std::min<std::uint64_t>(dropped, (1u << 29) - dropped);
          if (d < threshold / 4 || d > 16 * threshold) continue;
          ++here;
          float answer;
          if (d <= threshold) {
            EXPECT_FALSE(row.fast(x, answer)) << name << std::hexfloat << " " << x << " in "
                                              << s.name << " lies inside the margin";
          }
          const reference_result expected = reference_of_row(row, x);
          float result;
          const int error = errno_after([&] { result = exported_of(name)(x); });
          EXPECT_EQ(bits_of(result), expected.bits) << name << std::hexfloat << " " << x;
          EXPECT_EQ(error, expected.error) << name << std::hexfloat << " " << x;
        }
        found += here;
      }
      EXPECT_GE(found, 16u) << name << " in " << s.name;
    }
  }
}

}  // namespace
