// The fast paths of erff, erfcf, expm1f, cbrtf, acoshf, asinhf and atanhf against their
// reference algorithms, compiled here from the same headers: result bits and errno on the
// floats next to every boundary of a fast path, on the inputs whose double value falls near
// the rounding test's threshold, and in the directed rounding modes and under flush-to-zero
// with denormals-are-zero. The exhaustive
// comparison is quorin-exhaustive; this keeps a sample of it in the quick suite.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <vector>

#include "bit_patterns.hpp"
#include "quorin/math/cbrt.hpp"
#include "quorin/math/cbrt_fast.hpp"
#include "quorin/math/erf.hpp"
#include "quorin/math/erf_fast.hpp"
#include "quorin/math/inverse_hyperbolic.hpp"
#include "quorin/math/inverse_hyperbolic_fast.hpp"
#include "quorin/math/log1p_expm1.hpp"
#include "quorin/math/log1p_expm1_fast.hpp"
#include "quorin_math_c99f.h"

namespace {

namespace qm = quorin::math;

// The entry points' frames around the reference algorithms; the argument is widened as they
// widen it, so that under denormals-are-zero a subnormal really becomes zero here too.
float erf_reference(float x) {
  return qm::narrow_result<float>(qm::detail::erf_imp(
      qm::detail::widen_argument(x), false, qm::forwarding_errno_policy(), qm::precision_53()));
}
float erfc_reference(float x) {
  return qm::narrow_result<float>(qm::detail::erf_imp(
      qm::detail::widen_argument(x), true, qm::forwarding_errno_policy(), qm::precision_53()));
}
// expm1f converts plainly, and hands a tiny x back itself: under denormals-are-zero a
// subnormal x comes back whole.
float expm1_reference(float x) {
  const double z = x;  // zero for a subnormal x under denormals-are-zero
  if (std::fabs(z) < 0x1p-52) {
    qm::narrow_result<float>(z);  // for its ERANGE on a subnormal x
    return x;
  }
  return qm::narrow_result<float>(
      qm::detail::expm1_imp(z, qm::precision_53(), qm::forwarding_errno_policy()));
}
float cbrt_reference(float x) {
  return static_cast<float>(qm::detail::cbrt_imp(qm::detail::widen_argument(x), qm::errno_policy()));
}

// The fast path's double value, where it evaluates one, for finding inputs near the threshold.
double erf_value(float x) {
  const double y = qm::detail::erf_fast_value(std::fabs(double{x}));
  return x < 0 ? -y : y;
}
double erfc_value(float x) {
  if (x >= 0.5f) return qm::detail::erfc_fast_value(x);
  const double e = qm::detail::erf_fast_value(std::fabs(double{x}));
  return x < 0 ? 1 + e : 1 - e;
}
double expm1_value(float x) { return qm::detail::expm1_fast_value(x); }
double cbrt_value(float x) { return qm::detail::cbrt_fast_value(x); }

float acosh_reference(float x) {
  return qm::narrow_result<float>(qm::detail::acosh_imp(qm::detail::widen_argument(x),
                                                          qm::forwarding_errno_policy()));
}
float asinh_reference(float x) {
  return qm::narrow_result<float>(qm::detail::asinh_imp(qm::detail::widen_argument(x),
                                                          qm::forwarding_errno_policy()));
}
float atanh_reference(float x) {
  return qm::narrow_result<float>(qm::detail::atanh_imp(qm::detail::widen_argument(x),
                                                          qm::forwarding_errno_policy()));
}
double acosh_value(float x) { return qm::detail::acosh_fast_value(x); }
double asinh_value(float x) { return qm::detail::asinh_fast_value(x); }
double atanh_value(float x) { return qm::detail::atanh_fast_value(x); }

struct subject {
  const char* name;
  float (*library)(float);
  float (*reference)(float);
  double (*value)(float);
  double bound;  // the margin's relative bound
  std::vector<float> boundaries;
  std::vector<float> windows;  // starts of runs of consecutive floats searched for the threshold
};

const std::vector<subject>& subjects() {
  static const std::vector<subject> s = {
      {"erff", quorin_erff, erf_reference, erf_value,
       qm::detail::erf_fast_bound + qm::detail::erf_reference_bound,
       {0x1p-20f, 0.125f, 0.5f, 1.0f, 3.875f, 4.0f, 0x1.733334p+2f, 0x1p-126f, 1e-10f},
       {0x1p-20f, 0.1f, 0.7f, 1.3f, 2.2f, 3.1f}},
      {"erfcf", quorin_erfcf, erfc_reference, erfc_value,
       qm::detail::erfc_fast_bound + qm::detail::erfc_reference_bound,
       {0x1p-20f, 0.5f, 0.75f, 1.5f, 4.5f, 9.0f, 9.1f, 9.2f, 9.1945f, -0.5f, -3.9f, -4.0f, -26.5f,
        -27.3f, -28.0f},
       {0.3f, 0.6f, 1.2f, 2.9f, 5.5f, 8.9f, -0.2f, -1.7f}},
      {"expm1f", quorin_expm1f, expm1_reference, expm1_value,
       qm::detail::expm1_fast_bound + qm::detail::expm1_reference_bound,
       {0x1p-52f, 0x1p-26f, 0.5f, 0.0027f, 0x1.62e43p-9f, 1.0f, 88.0f, 88.72283f, -0.5f, -17.3f, -25.0f, -704.0f,
        -708.5f, -709.0f},
       {0x1p-26f, 0.001f, 0x1.62ep-9f, 0.3f, 1.7f, 12.0f, 80.0f, -0.004f, -0.9f, -6.0f, -20.0f}},
      {"cbrtf", quorin_cbrtf, cbrt_reference, cbrt_value,
       qm::detail::cbrt_fast_bound + qm::detail::cbrt_reference_bound,
       {1.0f, 2.0f, 4.0f, 8.0f, 27.0f, 0x1p-126f, 0x1p-125f, 0x1p-124f, 0x1p+127f, 3.4e38f},
       {1.0f, 1.9f, 3.3f, 7.0f, 1e-30f, 1e30f}},
      {"acoshf", quorin_acoshf, acosh_reference, acosh_value,
       qm::detail::acosh_fast_bound + qm::detail::acosh_reference_bound,
       {1.0f, 0x1.08p0f, 1.5f, 2.0f, 0x1p24f, 0x1p26f},
       {1.0f, 1.01f, 0x1.07cp0f, 1.6f, 3.0f, 1e3f, 3e7f}},
      {"asinhf", quorin_asinhf, asinh_reference, asinh_value,
       qm::detail::asinh_fast_bound + qm::detail::asinh_reference_bound,
       {0x1p-26f, 0x1p-13f, 0x1p-5f, 0.5f, 0.75f, 1.0f, 0x1p26f},
       {0x1p-26f, 0x1p-9f, 0x1.fcp-6f, 0x1p-5f, 0.1f, 0.6f, 2.5f, 5e6f}},
      {"atanhf", quorin_atanhf, atanh_reference, atanh_value,
       qm::detail::atanh_fast_bound + qm::detail::atanh_reference_bound,
       {0x1p-26f, 0x1p-13f, 0.5f, 0x1.ffffep-1f, 1.0f},
       // 0.9999 and up: 1 - x many binades below 1.
       {0x1p-26f, 0x1p-9f, 0.05f, 0.4f, 0.7f, 0.98f, 0.9999f, 0x1.fffe8p-1f}},
  };
  return s;
}

void expect_same(const subject& s, float x, const char* why) {
  float mine = 0, theirs = 0;
  const int mine_errno = errno_after([&] { mine = s.library(x); });
  const int their_errno = errno_after([&] { theirs = s.reference(x); });
  EXPECT_EQ(bits_of(mine), bits_of(theirs)) << s.name << "(" << std::hexfloat << x << "): " << why;
  EXPECT_EQ(mine_errno, their_errno) << s.name << "(" << std::hexfloat << x << "): " << why;
}

// Both signs of every boundary and the 64 floats on either side of it.
TEST(FastPathIdentity, AroundEveryBoundary) {
  for (const subject& s : subjects()) {
    for (const float boundary : s.boundaries) {
      for (const float sign : {1.0f, -1.0f}) {
        const std::uint32_t b = bits_of(sign * boundary);
        for (std::uint32_t d = 0; d <= 64; ++d) {
          expect_same(s, float_from_bits(b + d), "above a boundary");
          expect_same(s, float_from_bits(b - d), "below a boundary");
        }
      }
    }
  }
}

// Inputs whose fast value lies within a few times the margin of a midpoint (at least 2^14
// units of the last place, so that a small margin still finds some): the ones the rounding
// test must send to the reference, and their neighbours that it answers.
TEST(FastPathIdentity, NearTheRoundingThreshold) {
  for (const subject& s : subjects()) {
    const qm::detail::rounding_margin margin(s.bound);
    const std::int64_t near_distance =
        std::max<std::int64_t>(4 * static_cast<std::int64_t>(margin.threshold_ulps()), 1 << 14);
    int near = 0;
    for (const float start : s.windows) {
      for (const float sign : {1.0f, -1.0f}) {
        const std::uint32_t b = bits_of(sign * start);
        for (std::uint32_t d = 0; d < (1u << 18); ++d) {
          const float x = float_from_bits(b + d);
          const double y = s.value(x);
          const auto dropped = static_cast<std::int64_t>(bits_of(y) & 0x1fffffffu);
          if (std::llabs(dropped - (std::int64_t{1} << 28)) > near_distance) continue;
          ++near;
          expect_same(s, x, "near the threshold");
        }
      }
    }
    EXPECT_GT(near, 0) << s.name << ": no input near the threshold was found";
  }
}

// In the directed modes the fast paths must fall through, and with FTZ and DAZ set they must
// still give what the reference gives there.
TEST(FastPathIdentity, DirectedModesAndFlushToZero) {
  std::vector<float> sample;
  for (std::uint32_t b = 0; b < 0xffffffffu - (1u << 19); b += (1u << 19) + 7) sample.push_back(float_from_bits(b));
  const int saved_mode = std::fegetround();
  for (const int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
    std::fesetround(mode);
    for (const subject& s : subjects()) {
      for (const float x : sample) expect_same(s, x, "in a directed rounding mode");
      for (const float x : s.boundaries) expect_same(s, x, "a boundary in a directed mode");
    }
  }
  std::fesetround(saved_mode);
  const std::uint32_t saved = qm::detail::sse_control_status();
  qm::detail::set_sse_control_status(saved | 0x8040u);
  for (const subject& s : subjects()) {
    for (const float x : sample) expect_same(s, x, "under FTZ and DAZ");
  }
  qm::detail::set_sse_control_status(saved);
}

}  // namespace
