// The error model: narrowing of double results, the report operations and the policy.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <type_traits>
#include <vector>

#include "bit_patterns.hpp"
#include "quorin/math/error_handling.hpp"
#include "quorin_math_c99f.h"

using namespace quorin::math;

namespace {

// One row of the float table. The expected result is held as bits because +0 and -0 compare equal
// as floats, and several rows turn on that sign.
struct narrow_float_case {
  double value;
  std::uint32_t expected;
  int expected_errno;
  const char* what;
};

// Two rows show that the range is judged on the double, before rounding: 2^-126 (1 - 2^-30)
// becomes FLT_MIN and 3.4028235e38 becomes FLT_MAX, yet both expect ERANGE. For the first row,
// 1e-40 is about 71362.4 steps of 2^-149, so it rounds to 71362, which is 0x116c2.
const narrow_float_case narrow_float_cases[] = {
    {1e-40, 0x000116c2u, ERANGE, "subnormal result is kept, not flushed"},
    {-1e-50, 0x00000000u, ERANGE, "underflow gives +0 whatever the sign"},
    {1e-50, 0x00000000u, ERANGE, "underflow of a positive value"},
    {0.0, 0x00000000u, 0, "+0 passes untouched"},
    {-0.0, 0x80000000u, 0, "-0 keeps its sign"},
    {3.4028235e38, 0x7f7fffffu, ERANGE, "just above FLT_MAX rounds back to FLT_MAX"},
    {3.5e38, 0x7f800000u, ERANGE, "beyond FLT_MAX + half an ulp overflows to +inf"},
    {-3.5e38, 0xff800000u, ERANGE, "negative overflow"},
    {-INFINITY, 0xff800000u, ERANGE, "-inf is an overflow"},
    {0x1p-126 * (1 - 0x1p-30), 0x00800000u, ERANGE, "rounds up to FLT_MIN, still ERANGE"},
    {0x1p-126, 0x00800000u, 0, "FLT_MIN itself is in range"},
    {0x1p-149, 0x00000001u, ERANGE, "smallest subnormal"},
    {0x1p-150, 0x00000000u, ERANGE, "half the smallest subnormal ties to zero"},
    {std::numeric_limits<float>::max(), 0x7f7fffffu, 0, "FLT_MAX is in range"},
    {1.5, 0x3fc00000u, 0, "ordinary value"},
};

TEST(NarrowResultFloat, FollowsTheTestsInOrder) {
  for (const auto& c : narrow_float_cases) {
    float result = 0;
    const int e = errno_after([&] { result = narrow_result<float>(c.value); });
    EXPECT_EQ(bits_of(result), c.expected) << c.what;
    EXPECT_EQ(e, c.expected_errno) << c.what;
  }
}

TEST(NarrowResultFloat, NanPassesWithErrnoUntouched) {
  // A positive quiet NaN, a negative one with a payload, and a signaling one (quiet bit clear).
  // Sign and payload of the result are left open; it only has to be a NaN.
  for (std::uint64_t nan : {0x7ff8000000000000ull, 0xfff8000000000001ull, 0x7ff0000000000001ull}) {
    float result = 0;
    const int e = errno_after([&] { result = narrow_result<float>(double_from_bits(nan)); });
    EXPECT_TRUE(std::isnan(result));
    EXPECT_EQ(e, 0);
  }
}

// With double as the target nothing is rounded, so every value must come back bit for bit, and
// errno alone tells the cases apart. The limit is 2^-1022, the smallest normal double: -2^-1030
// lies below it in magnitude and reports, while both zeros do not.
TEST(NarrowResultDouble, OnlyInfinitiesAndSubnormalsReport) {
  const struct {
    double value;
    int expected_errno;
  } cases[] = {
      {INFINITY, ERANGE},  {-INFINITY, ERANGE},
      {0x1p-1074, ERANGE}, {-0x1p-1030, ERANGE},
      {0x1p-1022, 0},      {0.0, 0},
      {-0.0, 0},           {1e308, 0},
      {std::nan(""), 0},
  };
  for (const auto& c : cases) {
    double result = 0;
    const int e = errno_after([&] { result = narrow_result<double>(c.value); });
    // Comparing bits lets the NaN row match itself and keeps -0 distinct from +0.
    EXPECT_EQ(bits_of(result), bits_of(c.value)) << c.value;
    EXPECT_EQ(e, c.expected_errno) << c.value;
  }
}

TEST(ReportOperations, StoreTheCategoryErrnoAndValue) {
  const errno_policy pol;
  float value = 0;
  EXPECT_EQ(errno_after([&] { value = report_domain_error<float>(pol); }), EDOM);
  EXPECT_EQ(bits_of(value), default_nan_bits);
  // A pole is expected to look just like a domain error here, EDOM with the default NaN, rather
  // than ERANGE with an infinity.
  EXPECT_EQ(errno_after([&] { value = report_pole_error<float>(pol); }), EDOM);
  EXPECT_EQ(bits_of(value), default_nan_bits);
  EXPECT_EQ(errno_after([&] { value = report_overflow_error<float>(pol); }), ERANGE);
  EXPECT_EQ(bits_of(value), 0x7f800000u);
  double d = 0;
  EXPECT_EQ(errno_after([&] { d = report_domain_error<double>(pol); }), EDOM);
  EXPECT_EQ(bits_of(d), default_nan_bits64);
}

TEST(ReportOperations, RoundingErrorGivesTheExtremeOnTheSideOfTheValue) {
  const errno_policy pol;
  long long i = 0;
  float f = 0;
  // 1e30 is far beyond the largest long long, about 9.2e18, so the positive extreme is due.
  EXPECT_EQ(errno_after([&] { i = report_rounding_error<float, long long>(1e30f, pol); }), ERANGE);
  EXPECT_EQ(i, std::numeric_limits<long long>::max());
  errno_after([&] { i = report_rounding_error<float, long long>(-INFINITY, pol); });
  EXPECT_EQ(i, std::numeric_limits<long long>::min());
  errno_after([&] { i = report_rounding_error<float, long long>(NAN, pol); });
  EXPECT_EQ(i, std::numeric_limits<long long>::min()) << "a NaN gives the smallest";
  // With a float target the extreme is the largest finite value, so even an infinite argument must
  // give FLT_MAX and not infinity.
  errno_after([&] { f = report_rounding_error<float, float>(INFINITY, pol); });
  EXPECT_EQ(bits_of(f), 0x7f7fffffu);
  errno_after([&] { f = report_rounding_error<float, float>(NAN, pol); });
  EXPECT_EQ(bits_of(f), 0xff7fffffu) << "a NaN gives -FLT_MAX";
}

// The checks are static assertions, so a violation stops the build; the body has nothing left to
// test at run time.
TEST(Policy, CarriesNoDataAndDecidesPromotionAtCompileTime) {
  static_assert(std::is_empty_v<errno_policy> && std::is_empty_v<forwarding_errno_policy>);
  static_assert(std::is_same_v<evaluation_type<float, errno_policy>, double>);
  static_assert(std::is_same_v<evaluation_type<float, forwarding_errno_policy>, float>);
  static_assert(std::is_same_v<evaluation_type<double, forwarding_errno_policy>, double>);
  static_assert(forwarding_errno_policy::overflow_error_type::value == policies::report_errno);
  SUCCEED();
}

TEST(ExceptionGuard, RestoresTheFlagsItFound) {
  // Each bit of subset picks one entry of all: subset 5, binary 101, raises FE_INVALID and
  // FE_OVERFLOW.
  for (int subset = 0; subset < 32; ++subset) {
    int flags = 0;
    const int all[] = {FE_INVALID, FE_DIVBYZERO, FE_OVERFLOW, FE_UNDERFLOW, FE_INEXACT};
    for (int b = 0; b < 5; ++b)
      if (subset & (1 << b)) flags |= all[b];
    std::feclearexcept(FE_ALL_EXCEPT);
    std::feraiseexcept(flags);
    {
      // The guard must be destroyed before the flags are read, hence the inner block.
      fp_exception_guard guard;
      // Volatile keeps the multiplication at run time; folded by the compiler, it would raise no
      // flag and the test would prove nothing.
      volatile double huge = 1e308;
      huge = huge * huge;  // raises overflow and inexact inside the guard
    }
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), flags);
  }
  std::feclearexcept(FE_ALL_EXCEPT);
}

// The x87 status word, the x87 control word and MXCSR, which together hold every flag.
struct unit_state {
  std::uint16_t x87_status, x87_control;
  std::uint32_t mxcsr;
  // The control word and the whole of MXCSR take part, so a changed mask or rounding mode counts
  // as a difference, not just a changed flag.
  bool operator==(const unit_state& o) const {
    return x87_status == o.x87_status && x87_control == o.x87_control && mxcsr == o.mxcsr;
  }
};

unit_state read_units() {
  unit_state s;
  asm volatile("fnstsw %0" : "=m"(s.x87_status));
  asm volatile("fnstcw %0" : "=m"(s.x87_control));
  asm volatile("stmxcsr %0" : "=m"(s.mxcsr));
  return s;
}

// Puts an arbitrary x87 status word in place (only an environment reload can) and MXCSR.
void load_units(std::uint16_t x87_status, std::uint32_t mxcsr) {
  // The 28-byte x87 environment of 32-bit protected-mode layout: control and status words, each
  // padded to four bytes, then 20 bytes that are carried through unchanged.
  struct {
    std::uint16_t control, pad0, status, pad1;
    std::uint32_t rest[5];
  } env;
  // The current environment is stored first so that only the status word differs on reload.
  // fnstenv also masks all x87 exceptions, which the fldenv below undoes by reloading the stored
  // control word.
  asm volatile("fnstenv %0" : "=m"(env));
  env.status = x87_status;
  asm volatile("fldenv %0" : : "m"(env));
  asm volatile("ldmxcsr %0" : : "m"(mxcsr));
}

// What a guarded body may do to the flags: nothing, SSE arithmetic, or x87 conversions.
void guarded_body(int which) {
  volatile double one = 1, three = 3, huge = 1e308, zero = 0, out;
  // 1/3 in long double has more significant bits than a double holds, and 1e400 fits only the
  // wider exponent range, so the conversions below are inexact and overflowing.
  volatile long double third = 1.0L / 3, beyond = 1e400L;
  // 0 matches no case and leaves the flags alone.
  switch (which) {
    case 1: out = one / three; break;    // SSE inexact
    case 2: out = huge * huge; break;    // SSE overflow and inexact
    case 3: out = zero / zero; break;    // SSE invalid
    case 4: out = double(third); break;  // x87 inexact, and condition code C1
    case 5: out = double(beyond); break; // x87 overflow and inexact
  }
  (void)out;
}

// Every mix of x87 and SSE flags (the five of FE_ALL_EXCEPT and the denormal flag beside
// them), some x87 condition codes, and bodies that raise flags in either unit: the guard
// must leave both units exactly as the C library's three calls leave them.
TEST(ExceptionGuard, LeavesBothUnitsAsTheCLibrarySequenceDoes) {
  std::vector<std::uint16_t> x87_statuses;
  // The low six status bits are the exception flags, so 0 to 63 covers every mix.
  for (std::uint16_t f = 0; f < 64; ++f) x87_statuses.push_back(f);
  // In turn C1, then C0, C2 and C3 together, then C0 alone; each is tried without flags and with
  // 0x21, invalid plus inexact.
  for (std::uint16_t codes : {0x0200, 0x4500, 0x0100}) {
    x87_statuses.push_back(codes);
    x87_statuses.push_back(codes | 0x21);
  }
  int differences = 0;
  for (std::uint16_t x87 : x87_statuses) {
    for (std::uint32_t sse = 0; sse < 64; ++sse) {
      for (int body = 0; body <= 5; ++body) {
        // 0x1f80 masks every SSE exception and rounds to nearest, so flags loaded or raised never
        // trap. The low six bits are the flags under test.
        const std::uint32_t mxcsr = 0x1f80 | sse;
        load_units(x87, mxcsr);
        {
          std::fexcept_t saved;
          std::fegetexceptflag(&saved, FE_ALL_EXCEPT);
          std::feclearexcept(FE_ALL_EXCEPT);
          guarded_body(body);
          std::fesetexceptflag(&saved, FE_ALL_EXCEPT);
        }
        const unit_state expected = read_units();
        // The reference sequence has changed both units, so the same start is loaded again for the
        // guard.
        load_units(x87, mxcsr);
        {
          fp_exception_guard guard;
          guarded_body(body);
        }
        const unit_state actual = read_units();
        // The count rises only on a mismatch, and only the first five are printed, since one fault
        // could repeat over thousands of combinations.
        if (!(actual == expected) && ++differences <= 5)
          ADD_FAILURE() << std::hex << "x87 status 0x" << x87 << ", MXCSR 0x" << mxcsr
                        << ", body " << body << ": x87 status 0x" << actual.x87_status
                        << " MXCSR 0x" << actual.mxcsr << ", expected 0x" << expected.x87_status
                        << " and 0x" << expected.mxcsr;
      }
    }
  }
  EXPECT_EQ(differences, 0);
  // Leaves no flags behind for later tests, with SSE exceptions masked and rounding to nearest.
  load_units(0, 0x1f80);
}

// C library functions never set errno to zero, so a caller may check it once after several calls.
// Starting from a nonzero value exposes a call that clears it on success.
TEST(Errno, ASuccessfulCallLeavesAStoredValueInPlace) {
  errno = EDOM;
  quorin_expm1f(0.5f);
  EXPECT_EQ(errno, EDOM);
  errno = ERANGE;
  quorin_log1pf(0.5f);
  EXPECT_EQ(errno, ERANGE);
}

}  // namespace
