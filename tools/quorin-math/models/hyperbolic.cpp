// Reference models of acoshf, asinhf, atanhf and cbrtf, transcribed step by step in plain
// double arithmetic with the decimal constants, on the shared double-precision log1p and
// expm1 of the models.
//
// The cube root model also counts the steps of its iterations; when it has run, the
// histogram is printed at exit, as the evidence that the loops stay short.
#include <atomic>
#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "models.hpp"
#include "common.hpp"

namespace {

namespace models = quorin_models;

using quorin_models::result_bits;

const double root_eps = 1.4901161193847656e-08;  // 2^-26
const double fourth_root_eps = 0.0001220703125;  // 2^-13
const double large = 67108864;                   // 2^26
const double ln2 = 0.69314718055994529;

double model_acosh(double x) {
  if (std::isnan(x)) return x;  // mend: a NaN before the ordered tests; a quiet one raises nothing
  if (x < 1) {
    errno = EDOM;
    return NAN;
  }
  const double y = x - 1;
  if (y < root_eps || std::isnan(y)) return ((1 - y / 12) + ((3 * y) * y) / 160) * std::sqrt(y + y);
  if (x > large) return std::log(x) + ln2;
  if (x >= 1.5) return std::log(std::sqrt(x * x - 1) + x);
  return models::log1p(y + std::sqrt(y * y + (y + y)));
}

double model_sqrt1pm1(double t) {
  if (std::fabs(t) > 0.75) return std::sqrt(t + 1) - 1;
  return models::narrow_to_double(models::expm1_unnarrowed(models::log1p(t) * 0.5));
}

double model_asinh(double x) {
  if (std::isnan(x)) return x;  // mend: a NaN before the ordered tests; a quiet one raises nothing
  if (x >= fourth_root_eps) {
    if (x > large) return (std::log(x) + ln2) + 1 / ((4 * x) * x);
    if (x >= 0.5) return std::log(std::sqrt(x * x + 1) + x);
    return models::log1p(model_sqrt1pm1(x * x) + x);
  }
  if (x <= -fourth_root_eps) return -models::narrow_to_double(model_asinh(-x));
  if (std::fabs(x) >= root_eps) return ((x * x) * x) / (-6) + x;
  return x;
}

double model_atanh(double x) {
  if (std::isnan(x)) return x;  // mend: a NaN before the ordered tests; a quiet one raises nothing
  if (x < -1 || x > 1) {
    errno = EDOM;
    return NAN;
  }
  if (x < -1 + 2.220446049250313e-16) {
    errno = ERANGE;
    return -INFINITY;
  }
  if (x > 0.99999999999999978) {
    errno = ERANGE;
    return INFINITY;
  }
  if (std::fabs(x) < fourth_root_eps || std::isnan(x)) {
    if (std::fabs(x) >= root_eps) return x + ((x * x) * x) / 3;
    return x;
  }
  if (std::fabs(x) < 0.5) return (models::log1p(x) - models::log1p(-x)) * 0.5;
  return std::log((x + 1) / (1 - x)) * 0.5;
}

// Step histogram of the cube root: index n counts inputs whose Halley loop ran n times
// (the last slot gathers n >= 7), and slot 0 those that never reached a loop.
std::atomic<std::uint64_t> halley_total[8];
std::atomic<std::uint64_t> newton_total{0};
std::atomic<unsigned> newton_most_steps{0};

struct step_counts {
  std::uint64_t halley[8] = {};
  std::uint64_t newton = 0;
  unsigned newton_most = 0;
  ~step_counts() {
    for (int i = 0; i < 8; ++i) halley_total[i] += halley[i];
    newton_total += newton;
    for (unsigned m = newton_most_steps; m < newton_most;) {
      if (newton_most_steps.compare_exchange_weak(m, newton_most)) break;
    }
  }
};
thread_local step_counts steps;

struct step_report {
  ~step_report() {
    std::uint64_t ran = newton_total;
    for (auto& h : halley_total) ran += h;
    if (ran == 0) return;
    std::printf("cbrtf steps: no loop %" PRIu64, halley_total[0].load());
    for (int i = 1; i < 8; ++i) {
      if (halley_total[i] != 0) {
        std::printf(", Halley %d%s: %" PRIu64, i, i == 7 ? "+" : "", halley_total[i].load());
      }
    }
    std::printf(", Newton: %" PRIu64 " inputs (most steps %u)\n", newton_total.load(),
                newton_most_steps.load());
  }
} report_at_exit;

double model_cbrt(double z) {
  if (std::isnan(z) || std::isinf(z)) {
    errno = EDOM;
    ++steps.halley[0];
    return NAN;
  }
  double sign = 1;
  if (z < 0) {
    z = -z;
    sign = -1;
  }
  if (z == 0) {
    ++steps.halley[0];
    return 0;
  }
  const double P0 = 0.37568269008611815, P1 = 1.3304968705558025, P2 = -1.4897101632445036,
               P3 = 1.2875573098219835, P4 = -0.63987037598264684, P5 = 0.13584489959258636;
  const double correction[] = {0.62996052494743660, 0.79370052598409979, 1, 1.2599210498948732,
                               1.5874010519681996};
  const double tolerance = 1.9073486328125e-06;
  int e;
  const double m = std::frexp(z, &e);
  const double s = m * m;
  double g = ((P4 * s + P2) * s + P0) + ((P5 * s + P3) * s + P1) * m;
  const int e3 = e / 3;
  const int r = e - 3 * e3;
  if (e3 < -63 || e3 > 63)
    g = std::ldexp(g, e3);
  else if (e3 <= 0)
    g = g / static_cast<double>(1ull << -e3);
  else
    g = static_cast<double>(1ull << e3) * g;
  g = g * correction[r + 2];
  if (e < 1021) {
    int n = 0;
    double q;
    do {
      const double g3 = (g * g) * g;
      q = ((g3 + z) + z) / ((g3 + g3) + z);
      g = g * q;
      ++n;
    } while (std::fabs(1 - q) > tolerance);
    ++steps.halley[n < 7 ? n : 7];
  } else {
    unsigned n = 0;
    double delta;
    do {
      delta = (g * g - z / g) / ((g + g) + z / (g * g));
      g = g - delta;
      ++n;
    } while (std::fabs(delta) > g * tolerance);
    ++steps.newton;
    if (n > steps.newton_most) steps.newton_most = n;
  }
  return g * sign;
}

const quorin_models::registration acoshf_model{
    {"acoshf", "acoshf", [](float x) {
       return result_bits(models::narrow_to_float(model_acosh(models::widen(x))));
     }}};

const quorin_models::registration asinhf_model{
    {"asinhf", "asinhf", [](float x) {
       return result_bits(models::narrow_to_float(model_asinh(models::widen(x))));
     }}};

const quorin_models::registration atanhf_model{
    {"atanhf", "atanhf", [](float x) {
       return result_bits(models::narrow_to_float(model_atanh(models::widen(x))));
     }}};

const quorin_models::registration cbrtf_model{
    {"cbrtf", "cbrtf",
     [](float x) { return result_bits(static_cast<float>(model_cbrt(models::widen(x)))); }}};

}  // namespace
