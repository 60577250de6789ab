// The fast paths' own exp and log kernels against MPFR: each stated relative error bound on
// arguments drawn over the whole domain, on the table's edges, and next to 1 for the logarithm,
// where an inexact reduction would lose every digit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "accuracy/mpfr_binary32.hpp"
#include "bit_patterns.hpp"
#include "quorin/math/code_path.hpp"
#include "quorin/math/exp_kernels_fma.hpp"
#include "quorin/math/exp_log_kernels.hpp"
#include "quorin/math/log_kernels_fma.hpp"
#include "quorin/math/log1p_expm1_fast.hpp"

namespace {

using namespace quorin::math::detail;

int mpfr_exp_of(mpfr_ptr out, mpfr_srcptr x, mpfr_srcptr, mpfr_rnd_t rnd) {
  return mpfr_exp(out, x, rnd);
}
int mpfr_expm1_of(mpfr_ptr out, mpfr_srcptr x, mpfr_srcptr, mpfr_rnd_t rnd) {
  return mpfr_expm1(out, x, rnd);
}
int mpfr_log_of(mpfr_ptr out, mpfr_srcptr x, mpfr_srcptr, mpfr_rnd_t rnd) {
  return mpfr_log(out, x, rnd);
}
double worst(std::vector<double> errors) {
  double w = 0;
  for (double e : errors) w = std::fmax(w, e);
  return w;
}

// A fixed mix: uniform over [lo, hi], the table edges k ln2/256 of exp, and values next to
// zero, each nudged by a few units of the last place.
std::vector<double> exp_arguments() {
  std::mt19937_64 engine(1);
  std::vector<double> x;
  for (int i = 0; i < 200000; ++i) x.push_back(-708 + 1417.7 * ((engine() >> 11) * 0x1p-53));
  for (int k = -40000; k <= 40000; k += 7) {
    const double edge = k * (0x1.62e42fefa39efp-1 / 256);
    for (int u = -2; u <= 2; ++u) x.push_back(double_from_bits(bits_of(edge) + u));
  }
  for (int e = -1074; e < -1; e += 3) x.push_back(std::ldexp(1.0, e) * 1.37), x.push_back(-x.back());
  return x;
}

TEST(ExpKernel, RelativeErrorBelowTwoToMinus52Point8) {
  auto& mpfr = quorin_accuracy::thread_mpfr();
  std::vector<double> errors;
  for (const double x : exp_arguments()) errors.push_back(mpfr.relative_error(mpfr_exp_of, x, exp_kernel(x)));
  EXPECT_LT(worst(errors), 0x1.2p-53);
  std::printf("exp_kernel: worst relative error 2^%.2f\n", std::log2(worst(errors)));
}

// The fused kernel of the FMA code path, in each rounding mode: there the shift rounds to an
// integer in that direction, so the remainder reaches ln2/128 and every rounding may err by
// a whole unit. Its stated bounds are 2^-48 in round-to-nearest and 2^-47.3 in the directed
// modes (2^-48.15 and 2^-47.40 measured here); a wrong table entry, coefficient or exponent
// shows as an error far above them.
TEST(ExpKernelFma, RelativeErrorWithinItsBoundInEveryMode) {
  if (!processor_has_fma_avx2()) GTEST_SKIP() << "no FMA and AVX2 here";
  auto& mpfr = quorin_accuracy::thread_mpfr();
  const std::vector<double> x = exp_arguments();
  const struct {
    int mode;
    double bound;
  } modes[] = {{FE_TONEAREST, 0x1p-48}, {FE_DOWNWARD, 0x1.ap-48}, {FE_UPWARD, 0x1.ap-48},
               {FE_TOWARDZERO, 0x1.ap-48}};
  for (const auto& m : modes) {
    std::vector<double> y(x.size());
    std::fesetround(m.mode);
    for (std::size_t i = 0; i < x.size(); ++i) y[i] = exp_kernel_fma(x[i]);
    std::fesetround(FE_TONEAREST);
    std::vector<double> errors;
    for (std::size_t i = 0; i < x.size(); ++i) {
      errors.push_back(mpfr.relative_error(mpfr_exp_of, x[i], y[i]));
    }
    EXPECT_LT(worst(errors), m.bound) << "mode " << m.mode;
    std::printf("exp_kernel_fma: worst relative error 2^%.2f in mode %d\n",
                std::log2(worst(errors)), m.mode);
  }
}

// expm1f's fast value over its own reduction and the exp table's heads: the floats next to
// every table edge k ln2/256 on both sides of k = 0 (where the missing low part and the
// polynomial weigh most), uniform ones over [-25, 88), and the smallest |x| it takes. The
// whole range is measured by quorin-error-bounds; this catches a wrong table entry or
// coefficient in the quick suite.
TEST(Expm1FastValue, WithinItsBound) {
  auto& mpfr = quorin_accuracy::thread_mpfr();
  std::mt19937_64 engine(5);
  std::vector<float> x;
  for (int i = 0; i < 100000; ++i) x.push_back(static_cast<float>(-25 + 113 * ((engine() >> 11) * 0x1p-53)));
  for (int k = -1200; k <= 4000; ++k) {
    const float edge = static_cast<float>(k * (0x1.62e42fefa39efp-1 / 256));
    for (int u = -16; u <= 16; ++u) x.push_back(float_from_bits(bits_of(edge) + u));
  }
  for (const float sign : {1.0f, -1.0f}) {
    for (std::uint32_t u = 0; u < 4096; ++u) x.push_back(sign * float_from_bits(0x32800000u + u));
  }
  double worst_error = 0;
  for (const float v : x) {
    if (!(v >= -25 && v < 88) || std::fabs(v) < 0x1p-26f) continue;
    worst_error = std::max(worst_error, mpfr.relative_error(mpfr_expm1_of, v, expm1_fast_value(v)));
  }
  EXPECT_LT(worst_error, fast_path_ranges::expm1_bound.fast);
  std::printf("expm1_fast_value: worst relative error 2^%.2f\n", std::log2(worst_error));
}

// Positive normal doubles over every binade, and the neighbourhood of 1 on both sides,
// where the reduction must be exact.
std::vector<double> log_arguments() {
  std::mt19937_64 engine(3);
  std::vector<double> x;
  for (int i = 0; i < 200000; ++i) {
    const std::uint64_t b = (engine() % 0x7fe0000000000000ull) + 0x0010000000000000ull;
    x.push_back(double_from_bits(b));
  }
  for (int e = -60; e <= -1; ++e) {
    for (const double f : {1.0, 1.3, 1.77}) {
      x.push_back(1 + std::ldexp(f, e));
      x.push_back(1 - std::ldexp(f, e));
    }
  }
  for (int u = -3000; u <= 3000; ++u) x.push_back(double_from_bits(bits_of(1.0) + u));
  return x;
}

// The short form: relative error below 2^-51.8 where the reduction is exact (arguments of at
// most 40 significant bits, such as floats), and the reduction's rounding adds at most 2^-53
// absolute for any other argument.
TEST(LogKernelShort, WithinItsBounds) {
  auto& mpfr = quorin_accuracy::thread_mpfr();
  std::vector<double> x = log_arguments();
  x.erase(std::remove(x.begin(), x.end(), 1.0), x.end());
  double worst_short = 0, worst_any = 0;
  for (const double v : x) {
    const double f = static_cast<float>(v);
    if (f > 0 && std::isfinite(f) && f != 1) {
      worst_short = std::max(worst_short, mpfr.relative_error(mpfr_log_of, f, log_kernel_short(f)));
    }
    const double absolute =
        mpfr.relative_error(mpfr_log_of, v, log_kernel_short(v)) * std::fabs(std::log(v));
    worst_any = std::max(worst_any, (absolute - 0x1p-53) / std::fabs(std::log(v)));
  }
  EXPECT_LT(worst_short, 0x1.2p-52);
  EXPECT_LT(worst_any, 0x1.2p-52);
  std::printf("log_kernel_short: worst relative error 2^%.2f on floats, 2^%.2f beyond 2^-53\n",
              std::log2(worst_short), std::log2(worst_any));
  EXPECT_EQ(bits_of(log_kernel_short(1.0)), bits_of(0.0));
}

std::vector<double> quick_log_arguments() {
  std::vector<double> x = log_arguments();
  std::mt19937_64 engine(5);
  for (int i = 0; i < 200000; ++i) x.push_back(std::exp2(-1 + 28 * ((engine() >> 11) * 0x1p-53)));
  for (std::uint64_t j = 0; j < 256; ++j) {
    for (const int e : {-3, 0, 1, 6, 27}) {
      const std::uint64_t edge = 0x3fe6a00000000000ull + (j << 44) + (std::uint64_t(e) << 52);
      for (int u = -3; u <= 3; ++u) x.push_back(double_from_bits(edge + u));
    }
  }
  return x;
}

// quick_log: within 2^-50.9 |ln v| + 2^-46 (its polynomial's 2^-46.13 absolute, and about
// two ulps of rounding, most of it from e ln2 at large |e|), over the whole range, densely
// where asinh and acosh use it, and on both sides of every interval edge of its table, where
// m moves to the next entry.
TEST(QuickLog, WithinItsBound) {
  auto& mpfr = quorin_accuracy::thread_mpfr();
  double worst_excess = 0;
  for (const double v : quick_log_arguments()) {
    if (v == 1) continue;
    const double magnitude = std::fabs(std::log(v));
    const double absolute = mpfr.relative_error(mpfr_log_of, v, quick_log(v)) * magnitude;
    worst_excess = std::max(worst_excess, (absolute - 0x1p-46) / magnitude);
  }
  EXPECT_LT(worst_excess, 0x1.1p-51);
  std::printf("quick_log: worst error 2^%.2f |ln v| beyond 2^-46\n", std::log2(worst_excess));
  EXPECT_EQ(bits_of(quick_log(1.0)), bits_of(0.0));
}

// The pair form on atanh's arguments 1 + x and 1 - x, x a float in [2^-26, 1 - 2^-20]: every
// lane the bits of quick_log1p(+-x, 1 +- x), within its 2^-48 of ln u. Strided floats, and the
// floats next to each edge of quick_log_reduction's intervals in every binade u takes, where
// the entry and the exponent change.
std::vector<float> quick_log_pair_arguments() {
  std::vector<float> x;
  for (std::uint32_t b = bits_of(0x1p-26f); b <= bits_of(0x1.ffffep-1f); b += 4093) x.push_back(float_from_bits(b));
  for (std::uint64_t j = 0; j < 256; ++j) {
    const double m = double_from_bits(quick_log_low_end + (j << 44));
    for (int e = -20; e <= 1; ++e) {
      const float edge = static_cast<float>(std::fabs(std::ldexp(m, e) - 1));
      for (int d = -3; d <= 3; ++d) {
        const float v = float_from_bits(bits_of(edge) + d);
        if (v >= 0x1p-26f && v <= 0x1.ffffep-1f) x.push_back(v);
      }
    }
  }
  return x;
}

TEST(QuickLogPair, EachLaneIsQuickLog1pToTheBit) {
  auto& mpfr = quorin_accuracy::thread_mpfr();
  double worst_error = 0;
  for (const float v : quick_log_pair_arguments()) {
    const double z = v;
    const double_pair logs = quick_log_pair(double_pair{1 + z, 1 - z});
    ASSERT_EQ(bits_of(logs[0]), bits_of(quick_log1p(z, 1 + z))) << std::hexfloat << v;
    ASSERT_EQ(bits_of(logs[1]), bits_of(quick_log1p(-z, 1 - z))) << std::hexfloat << v;
    worst_error = std::max({worst_error, mpfr.relative_error(mpfr_log_of, 1 + z, logs[0]),
                            mpfr.relative_error(mpfr_log_of, 1 - z, logs[1])});
  }
  EXPECT_LT(worst_error, 0x1p-48);
  std::printf("quick_log_pair: worst relative error 2^%.2f\n", std::log2(worst_error));
}

// The fused kernels, on processors that have FMA: quick_log_fma within quick_log's bound plus
// 2^-53 absolute (1/c's rounding, no longer cancelled by ln c), on quick_log's arguments; the
// pair lane by lane quick_log1p_fma to the bit and within 2^-48 of ln u, on the pair's.
TEST(QuickLogFma, WithinItsBound) {
  if (!processor_has_fma_avx2()) GTEST_SKIP() << "no FMA on this processor";
  auto& mpfr = quorin_accuracy::thread_mpfr();
  double worst_excess = 0;
  for (const double v : quick_log_arguments()) {
    if (v == 1) continue;
    const double magnitude = std::fabs(std::log(v));
    const double absolute = mpfr.relative_error(mpfr_log_of, v, quick_log_fma(v)) * magnitude;
    worst_excess = std::max(worst_excess, (absolute - 0x1p-46 - 0x1p-53) / magnitude);
  }
  EXPECT_LT(worst_excess, 0x1.1p-51);
  std::printf("quick_log_fma: worst error 2^%.2f |ln v| beyond 2^-46 + 2^-53\n",
              std::log2(worst_excess));
  EXPECT_EQ(bits_of(quick_log_fma(1.0)), bits_of(0.0));
}

TEST(QuickLogPairFma, EachLaneIsQuickLog1pFmaToTheBit) {
  if (!processor_has_fma_avx2()) GTEST_SKIP() << "no FMA on this processor";
  auto& mpfr = quorin_accuracy::thread_mpfr();
  double worst_error = 0;
  for (const float v : quick_log_pair_arguments()) {
    const double z = v;
    const double_pair logs = quick_log_pair_fma(double_pair{1 + z, 1 - z});
    ASSERT_EQ(bits_of(logs[0]), bits_of(quick_log1p_fma(z, 1 + z))) << std::hexfloat << v;
    ASSERT_EQ(bits_of(logs[1]), bits_of(quick_log1p_fma(-z, 1 - z))) << std::hexfloat << v;
    worst_error = std::max({worst_error, mpfr.relative_error(mpfr_log_of, 1 + z, logs[0]),
                            mpfr.relative_error(mpfr_log_of, 1 - z, logs[1])});
  }
  EXPECT_LT(worst_error, 0x1p-48);
  std::printf("quick_log_pair_fma: worst relative error 2^%.2f\n", std::log2(worst_error));
}

}  // namespace
