// acoshf, asinhf and atanhf: the range boundaries and their neighbouring floats, the domain
// and pole errors, subnormal results, NaNs, and the exact oddness of asinh. The routines are
// also checked at double precision, before narrowing, where the forms on either side of a
// boundary differ in their last bits, so that a boundary off by one float shows. Last, the
// fast paths' rounding test in the directed modes, next to its threshold.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <numeric>
#include <string_view>
#include <vector>

#include "bit_patterns.hpp"
#include "harness/fp_state.hpp"
#include "quorin/math/acosh_log_table.hpp"
#include "quorin/math/asinh_log_table.hpp"
#include "quorin/math/code_path.hpp"
#include "quorin/math/fast_path_registry.hpp"
#include "quorin/math/inverse_hyperbolic.hpp"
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
    const float x = float_from_bits(b);
    return bits_of(quorin_asinhf(-x)) == bits_of(-quorin_asinhf(x));
  };
  for (std::uint32_t b = 0; b < 0x7f800000u; b += 509) {
    ASSERT_TRUE(odd(b)) << std::hex << b;
  }
  for (const unary_case& c : asinh_cases) {
    if (std::isnan(float_from_bits(c.input))) continue;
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
    {acosh_d, bits_of(double(0x1p26)), 0x4032b708872320e2ull, 0, "acosh 2^26: closed form"},
    {acosh_d, bits_of(double(0x1.000002p26)), 0x4032b708892320dfull, 0,
     "acosh above 2^26: log(x) + ln 2"},
    {asinh_d, bits_of(double(0x1.fffffep-2)), 0x3fdecc2c9225f041ull, 0,
     "asinh just below 0.5: log1p form"},
    {asinh_d, bits_of(double(0x1p26)), 0x4032b708872320e2ull, 0, "asinh 2^26: closed form"},
    {asinh_d, bits_of(double(0x1.000002p26)), 0x4032b708892320dfull, 0,
     "asinh above 2^26: asymptotic form"},
    {asinh_d, bits_of(double(INFINITY)), 0x7ff0000000000000ull, 0,
     "asinh +inf: nothing reports before the final narrowing"},
    {asinh_d, bits_of(double(-INFINITY)), 0xfff0000000000000ull, ERANGE,
     "asinh -inf: the reflection narrows +inf to double, which reports"},
    {atanh_d, bits_of(double(0x1.fffffep-27)), 0x3e4fffffe0000000ull, 0,
     "atanh just below 2^-26: x itself"},
    {atanh_d, bits_of(double(0x1.fffffep-14)), 0x3f1fffffe2aaaaa3ull, 0,
     "atanh just below 2^-13: x + x^3/3"},
    {atanh_d, bits_of(double(0x1p-13)), 0x3f20000001555556ull, 0,
     "atanh 2^-13: difference of log1p values"},
    {atanh_d, bits_of(double(0x1p-1)), 0x3fe193ea7aad030bull, 0, "atanh 0.5: log of the quotient"},
    {atanh_d, bits_of(double(-0x1.fffffep-2)), 0xbfe193ea6557adbcull, 0,
     "atanh just above -0.5: difference of log1p values"},
    {atanh_d, 0x3feffffffffffffeull, 0x40325e4f7b2737faull, 0, "atanh 1 - 2^-52 is finite"},
    {atanh_d, 0x3fefffffffffffffull, 0x7ff0000000000000ull, ERANGE,
     "atanh 1 - 2^-53 is within the pole threshold"},
    {atanh_d, 0xbfefffffffffffffull, 0xfff0000000000000ull, ERANGE,
     "atanh -1 + 2^-53 is within the pole threshold"},
    {sqrt1pm1_d, bits_of(0.75), 0x3fd4a9fea74be3a7ull, 0, "sqrt1p_minus1 0.75: the expm1 form"},
    {sqrt1pm1_d, bits_of(1.0), 0x3fda827999fcef34ull, 0, "sqrt1p_minus1 1: sqrt(t + 1) - 1"},
    {sqrt1pm1_d, bits_of(-1.0), 0xbff0000000000000ull, 0,
     "sqrt1p_minus1 -1: the square-root form, so log1p's pole test is not reached"},
};

// Below 0.5 in magnitude atanh_imp is odd to the bit, before narrowing: x + x^3/3, and a
// difference of two log1p values that swap places. The fast path's error bound measures the
// positive floats only there and rests on this.
TEST(InverseHyperbolicRoutines, AtanhIsExactlyOddBelowOneHalf) {
  for (std::uint32_t b = 0x32800000u; b < 0x3f000000u; b += 4099) {
    const double x = float_from_bits(b);
    ASSERT_EQ(bits_of(atanh_d(-x)), bits_of(-atanh_d(x))) << std::hexfloat << x;
  }
}

TEST(InverseHyperbolicRoutines, PickTheirRangesAtDoublePrecision) {
  for (const double_case& c : double_cases) {
    double result = 0;
    const int e = errno_after([&] { result = c.routine(double_from_bits(c.input)); });
    EXPECT_EQ(bits_of(result), c.expected) << c.what;
    EXPECT_EQ(e, c.expected_errno) << c.what;
  }
}

// In the directed modes the floats are the rounding boundaries. On a walk through each range
// answered there, the inputs whose fast value (in round-to-nearest) lies between a quarter of
// the directed margin and 16 times it from a float; in each directed mode the library must
// give the frame's bits and errno, and decline wherever its value in that mode lies inside
// the range's own margin.
struct directed_near_input {
  float x;
  std::uint64_t distance;  // from the nearest float, in units of the value's last place
};

std::uint64_t distance_from_float(double y) {
  const std::uint64_t dropped = bits_of(y) & ((std::uint64_t{1} << 29) - 1);
  return std::min(dropped, (std::uint64_t{1} << 29) - dropped);
}

class InState {
 public:
  explicit InState(const quorin_harness::fp_state& s) { quorin_harness::enter_fp_state(s); }
  ~InState() { quorin_harness::enter_fp_state(quorin_harness::all_fp_states[0]); }
  InState(const InState&) = delete;
  InState& operator=(const InState&) = delete;
};

void expect_identity_next_to_the_directed_threshold(std::string_view name, float (*f)(float)) {
  namespace qd = quorin::math::detail;
  const qd::fast_path_row& row = *qd::find_fast_path(name);
  std::size_t found = 0;
  for (const qd::answered_range& r : row) {
    if (r.directed_margin_bound() == 0) continue;
    const std::uint64_t threshold =
        qd::rounding_margin(r.margin_bound(), r.directed_margin_bound()).directed_threshold_ulps();
    // The floats of [lo, hi] by magnitude, with their sign; a mirrored range both signs.
    const std::uint32_t first = std::min(bits_of(std::fabs(r.lo)), bits_of(std::fabs(r.hi)));
    const std::uint32_t count =
        std::max(bits_of(std::fabs(r.lo)), bits_of(std::fabs(r.hi))) - first + 1;
    for (const float sign : {1.0f, -1.0f}) {
      if (r.mirrored ? false : (sign < 0) != (r.lo < 0)) continue;
      std::uint32_t step = static_cast<std::uint32_t>(count * 0.6180339887498949) | 1;
      while (std::gcd(step, count) != 1) step += 2;
      std::vector<directed_near_input> inputs;
      std::uint64_t k = 0;
      for (std::uint32_t i = 0; i < count && i < (1u << 22) && inputs.size() < 24; ++i) {
        const float x = sign * float_from_bits(first + static_cast<std::uint32_t>(k));
        k = (k + step) % count;
        const std::uint64_t d = distance_from_float(row.fast_value(x));
        if (d >= threshold / 4 && d <= 16 * threshold) inputs.push_back({x, d});
      }
      found += inputs.size();
      for (const quorin_harness::fp_state& s : quorin_harness::all_fp_states) {
        if (std::string_view(s.name) == "nearest" || std::string_view(s.name) == "ftz-daz") {
          continue;
        }
        const InState hold(s);
        for (const directed_near_input& in : inputs) {
          float answer;
          const bool answered = row.fast(in.x, answer);
          if (distance_from_float(row.fast_value(in.x)) <= threshold) {
            EXPECT_FALSE(answered) << name << "(" << std::hexfloat << in.x << ") in " << s.name
                                   << " is answered though its value lies inside the margin";
          }
          float mine = 0, frame = 0;
          const int mine_errno = errno_after([&] { mine = f(in.x); });
          const int frame_errno = errno_after([&] { frame = row.frame(in.x); });
          EXPECT_EQ(bits_of(mine), bits_of(frame))
              << name << "(" << std::hexfloat << in.x << ") in " << s.name;
          EXPECT_EQ(mine_errno, frame_errno)
              << name << "(" << std::hexfloat << in.x << ") in " << s.name;
        }
      }
    }
  }
  EXPECT_GE(found, 16u) << name << ": too few inputs found near the directed threshold";
}

// atanh's fast value runs on x itself, sign and all: exactly odd where rounding is symmetric
// about zero (to nearest, toward zero), not downward or upward (a negative x rounds its lanes
// the other way), and the reference is not odd in the directed modes either. So no rounded range of atanh may be mirrored, and each has its negative
// twin: the error bounds are then measured on both signs.
TEST(InverseHyperbolicFastPaths, AtanhBoundsCoverEachSignOnItsOwn) {
  namespace qd = quorin::math::detail;
  const qd::fast_path_row& row = *qd::find_fast_path("atanhf");
  for (const qd::answered_range& r : row) {
    if (!r.rounded()) continue;
    EXPECT_FALSE(r.mirrored) << r.text;
    bool twin = false;
    for (const qd::answered_range& t : row) twin |= t.rounded() && t.lo == -r.hi && t.hi == -r.lo;
    EXPECT_TRUE(twin) << r.text << " has no range of the other sign";
  }
  std::vector<double (*)(float)> values = {row.fast_value};
  if (qd::processor_has_fma_avx2()) values.push_back(row.fma_value);
  for (const quorin_harness::fp_state& s : quorin_harness::all_fp_states) {
    const InState hold(s);
    const bool symmetric = std::string_view(s.name) != "downward" &&
                           std::string_view(s.name) != "upward";
    for (double (*value)(float) : values) {
      bool odd = true;
      for (std::uint32_t b = bits_of(0x1p-13f); b <= bits_of(0x1.ffffep-1f); b += 1021) {
        const float x = float_from_bits(b);
        odd &= bits_of(value(-x)) == bits_of(-value(x));
      }
      EXPECT_EQ(odd, symmetric) << s.name << (value == row.fast_value ? "" : ", FMA");
    }
  }
}

TEST(InverseHyperbolicFastPaths, DirectedModesNextToTheThreshold) {
  expect_identity_next_to_the_directed_threshold("acoshf", quorin_acoshf);
  expect_identity_next_to_the_directed_threshold("asinhf", quorin_asinhf);
  expect_identity_next_to_the_directed_threshold("atanhf", quorin_atanhf);
}

// The FMA path's logarithms for asinh and acosh pick their entries by the bits of |x| and of
// y = x - 1: over each entry's interval, v (1/c) - 1 must stay inside the polynomial's
// interval, and ln c must be the logarithm of the inverse of the 1/c stored, which the
// reduction's exactness rests on. In long double, 11 bits beyond double: a table of another
// layout or from another index fails by far more.
template <class Entry, std::size_t n>
void expect_log_table_holds_its_intervals(const Entry (&table)[n], const char* name,
                                          long double (*v)(long double),
                                          long double (*interval_end)(std::size_t, bool)) {
  for (std::size_t k = 0; k < n; ++k) {
    for (const bool last : {false, true}) {
      const long double r = v(interval_end(k, last)) * table[k].inv_c - 1;
      ASSERT_LT(std::fabs(r), 0x1.01p-7L) << name << " entry " << k << (last ? " last" : " first");
    }
    const long double log_c = -std::log(static_cast<long double>(table[k].inv_c));
    ASSERT_LE(std::fabs(table[k].log_c - log_c), 0x1p-53L * std::fabs(log_c))
        << name << " entry " << k;
  }
}

TEST(InverseHyperbolicFastPaths, LogTablesHoldTheIntervalsTheirIndexPicks) {
  namespace qd = quorin::math::detail;
  static_assert(std::size(qd::asinh_log_table) == 1921);  // |x| from 2^-4 to 2^26
  static_assert(std::size(qd::acosh_log_table) == 1984);  // y from 2^-5 to below 2^26
  // asinh: the floats of entry k, bits(2^-4) + (k << 17) and on (2^26 alone in the last).
  expect_log_table_holds_its_intervals(
      qd::asinh_log_table, "asinh", [](long double a) { return a + std::sqrt(a * a + 1); },
      [](std::size_t k, bool last) -> long double {
        const auto first = static_cast<std::uint32_t>(0x3d800000u + (k << 17));
        return float_from_bits(last && k < 1920 ? first + 0x1ffffu : first);
      });
  // acosh: the doubles y of entry k, bits(2^-5) + (k << 46) and on.
  expect_log_table_holds_its_intervals(
      qd::acosh_log_table, "acosh",
      [](long double y) { return 1 + y + std::sqrt(y * y + 2 * y); },
      [](std::size_t k, bool last) -> long double {
        const std::uint64_t first = 0x3fa0000000000000u + (std::uint64_t{k} << 46);
        return double_from_bits(last ? first + ((std::uint64_t{1} << 46) - 1) : first);
      });
}

}  // namespace
