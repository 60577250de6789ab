// Accuracy held at what the full runs measured: about a million stratified inputs per
// function against MPFR through the measurement's filter, with each function's worst input from
// its full run among them; and the filter checked against pure MPFR on a smaller sample.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <mpfr.h>

#include <cmath>
#include <cstdio>
#include <algorithm>
#include <string>

#include "accuracy/report.hpp"
#include "accuracy/measurement.hpp"
#include "bit_patterns.hpp"

namespace {

using namespace quorin_accuracy;

struct measured {
  const char* name;
  const char* largest_error;  // ulps, as the measurement prints them
  std::uint32_t worst_x;      // where the full run found it
  long double worst_y;
  std::uint32_t result_bits;  // the library's result there (the integer for lround, llround)
  long long result_integer;
};

// From the full runs of docs/ACCURACY.md (scripts/accuracy-report.py --update-test).
const measured full_runs[] = {
    // BEGIN MEASURED
    {"log1pf", "1.2933", 0x3ed413dau, 0x0p+0L, 0x3eb17220u, 0},
    {"expm1f", "0.5000", 0x3dc252ddu, 0x0p+0L, 0x3dcbd76bu, 0},
    {"erff", "0.5000", 0x3940ead6u, 0x0p+0L, 0x3959af14u, 0},
    {"erfcf", "0.5000+", 0xb76c9f62u, 0x0p+0L, 0x3f800086u, 0},
    {"acoshf", "0.5000+", 0x5e68984eu, 0x0p+0L, 0x422e4a22u, 0},
    {"asinhf", "0.5000+", 0x5e68984eu, 0x0p+0L, 0x422e4a22u, 0},
    {"atanhf", "0.5000", 0x3a71e7a1u, 0x0p+0L, 0x3a71e7a6u, 0},
    {"cbrtf", "0.5000", 0x010353b5u, 0x0p+0L, 0x2aa2a7bcu, 0},
    {"tgammaf", "0.5000+", 0x27e05475u, 0x0p+0L, 0x57121212u, 0},
    {"lgammaf", "0.5000+", 0x77ac5674u, 0x0p+0L, 0x7acf27b2u, 0},
    {"roundf", "0.0000", 0x00000000u, 0x0p+0L, 0x00000000u, 0},
    {"truncf", "0.0000", 0x00000000u, 0x0p+0L, 0x00000000u, 0},
    {"lroundf", "0.0000", 0x00000000u, 0x0p+0L, 0x00000000u, 0},
    {"llroundf", "0.0000", 0x00000000u, 0x0p+0L, 0x00000000u, 0},
    {"copysignf", "0.0000", 0x00000000u, 0xf.1fd9dp-111L, 0x00000000u, 0},
    {"fmaxf", "0.0000", 0x00000000u, 0xf.1fd9dp-111L, 0x09f1fd9du, 0},
    {"fminf", "0.0000", 0x00000000u, 0xf.1fd9dp-111L, 0x00000000u, 0},
    {"hypotf", "2.0275", 0x71e830eeu, -0xe.1f826p+98L, 0x727e0c43u, 0},
    {"nextafterf", "0.0000", 0x00000000u, 0xf.1fd9dp-111L, 0x00000001u, 0},
    {"nexttowardf", "0.0000", 0x00000000u, 0xf.1fd9dp-111L, 0x00000001u, 0},
    // END MEASURED
};

void PrintTo(const measured& m, std::ostream* out) { *out << m.name; }

class HeldAccuracy : public testing::TestWithParam<measured> {};

TEST_P(HeldAccuracy, LargestErrorAndExactnessAsMeasured) {
  const measured& m = GetParam();
  const function_spec* f = find_function(m.name);
  ASSERT_NE(f, nullptr) << m.name;
  const input worst{float_from_bits(m.worst_x), m.worst_y};
  const outcome at_worst = f->library(worst);
  if (f->integer_result) {
    EXPECT_EQ(at_worst.integer, m.result_integer);
  } else {
    EXPECT_EQ(at_worst.bits, m.result_bits);
  }

  measurement_options options;
  options.samples = 1000000;
  options.threads = 2;
  options.extra = {worst};
  const measurement r = measure(*f, options);
  EXPECT_EQ(format_error(r.library.max_error), m.largest_error)
      << "largest error now at " << describe_input(*f, r.library.worst.in);
  if (f->must_be_exact) {
    EXPECT_EQ(r.library.not_rounded, 0u) << "first inexact at "
                                         << describe_input(*f, r.library.inexact.at(0).in);
  }
}

// Pure MPFR costs up to a few hundred microseconds an input (lgamma of small arguments), so
// this sample is a tenth of the other.
TEST_P(HeldAccuracy, FilterJudgesAsPureMpfr) {
  const function_spec* f = find_function(GetParam().name);
  ASSERT_NE(f, nullptr);
  measurement_options options;
  options.samples = 100000;
  options.threads = 2;
  options.against_libm = true;
  options.soundness = true;
  const measurement r = measure(*f, options);
  EXPECT_EQ(r.disagreements, 0u)
      << "first at " << describe_input(*f, r.first_disagreements.at(0).in);
}

INSTANTIATE_TEST_SUITE_P(FullRuns, HeldAccuracy, testing::ValuesIn(full_runs),
                         [](const testing::TestParamInfo<measured>& p) {
                           return std::string(p.param.name);
                         });

TEST(HeldAccuracy, EveryMeasuredFunctionHasItsFigures) {
  for (const function_spec& f : all_functions()) {
    bool found = false;
    for (const measured& m : full_runs) found = found || f.name == m.name;
    EXPECT_TRUE(found) << f.name << " has no row in full_runs";
  }
}

// The error bounds' cheaper evaluations of Gamma and ln |Gamma| against MPFR's own at 128
// bits, at 80 bits as the tool runs them, where each identity is weakest: the ends of the
// shifts to [1, 2) (one shift after 2^-26, 63 at -63.75, next to the poles), lgamma's
// negative zeros, and the reflection through Stirling's series at -64.5 down to -2^23 and
// the series alone from 64 up.
struct near_case {
  const char* function;
  float x;
};
const near_case near_cases[] = {
    {"tgammaf", 0x1p-26f},         {"tgammaf", 0x1.bffffep-1f},  {"tgammaf", 0.5f},
    {"tgammaf", -0x1p-26f},        {"tgammaf", -0x1.fffffep-1f}, {"tgammaf", -0x1.000002p0f},
    {"tgammaf", -0x1.fffffep0f},   {"tgammaf", -39.5f},          {"tgammaf", -0x1.3ffffep5f},
    {"tgammaf", -63.75f},          {"tgammaf", 1.5f},            {"tgammaf", 35.0f},
    {"lgammaf", 0x1p-26f},         {"lgammaf", 0x1.bffffep-1f},  {"lgammaf", 0.875f},
    {"lgammaf", -0x1p-26f},        {"lgammaf", -0x1.fffffep-1f}, {"lgammaf", -0x1.000002p0f},
    {"lgammaf", -2.4570247f},      {"lgammaf", -2.7476826f},     {"lgammaf", -3.1435473f},
    {"lgammaf", -39.5f},           {"lgammaf", -63.75f},         {"lgammaf", -64.5f},
    {"lgammaf", -0x1.000002p6f},   {"lgammaf", -100000.5f},      {"lgammaf", -0x1.fffffep22f},
    {"lgammaf", 63.99f},           {"lgammaf", 64.0f},           {"lgammaf", 65.5f},
    {"lgammaf", 1e30f},            {"lgammaf", 0x1.fffffep121f},
};

// The size each evaluation is bounded against: |f|, or for ln |Gamma(x)| with x < 0 the two
// terms of -ln |sin(pi x)/pi| - ln Gamma(1 - x).
double near_size(const near_case& c, double exact) {
  if (std::string(c.function) == "tgammaf" || c.x > 0) return std::fabs(exact);
  const double x = c.x, d = x - std::nearbyint(x);
  return std::fabs(std::log(std::fabs(std::sin(M_PI * d)) / M_PI)) + std::lgamma(1 - x);
}

TEST(NearExact, GammaFunctionsAgreeWithMpfrAt128Bits) {
  mpfr_t x, y, near, exact;
  mpfr_inits2(128, x, y, exact, nullptr);
  mpfr_init2(near, 80);
  mpfr_set_ui(y, 0, MPFR_RNDN);
  for (const near_case& c : near_cases) {
    const function_spec* f = find_function(c.function);
    ASSERT_NE(f, nullptr);
    ASSERT_NE(f->near_exact, nullptr) << c.function;
    mpfr_set_flt(x, c.x, MPFR_RNDN);
    f->near_exact(near, x, y, MPFR_RNDN);
    f->exact(exact, x, y, MPFR_RNDN);
    const double size = near_size(c, mpfr_get_d(exact, MPFR_RNDN));
    mpfr_sub(exact, exact, near, MPFR_RNDN);
    const double difference = std::fabs(mpfr_get_d(exact, MPFR_RNDN));
    EXPECT_LE(difference, 0x1p-79 * size) << c.function << " at " << std::hexfloat << c.x;
  }
  mpfr_clears(x, y, near, exact, nullptr);
}

struct run_result {
  int status;
  std::string out, err;
};

// The tool with stdout and stderr apart; off a terminal, as here, no progress line is drawn.
run_result run_accuracy(const std::string& arguments) {
  // One file per test: ctest runs the tests of this program side by side.
  const std::string err_file = testing::TempDir() + "accuracy_stderr_" +
                               testing::UnitTest::GetInstance()->current_test_info()->name() +
                               ".txt";
  const std::string command =
      std::string(QUORIN_MATH_TOOL) + " accuracy " + arguments + " 2>" + err_file;
  run_result r{-1, "", ""};
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return r;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) r.out.append(buffer, n);
  const int status = pclose(pipe);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (FILE* e = std::fopen(err_file.c_str(), "r")) {
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, e)) > 0;) r.err.append(buffer, n);
    std::fclose(e);
  }
  return r;
}

TEST(AccuracyCommand, BadUsageIsOneLineAndStatusTwo) {
  for (const char* arguments : {"", "nosuchf", "expm1f --all --samples 10", "expm1f --samples x",
                                "expm1f --threads 0", "expm1f --frobnicate", "expm1f log1pf"}) {
    const run_result r = run_accuracy(arguments);
    EXPECT_EQ(r.status, 2) << arguments;
    EXPECT_EQ(r.out, "") << arguments;
    EXPECT_EQ(r.err.find("quorin-math accuracy: "), 0u) << arguments;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << arguments;
  }
}

TEST(AccuracyCommand, OffATerminalOneLinePerFunction) {
  const run_result r = run_accuracy("log1pf,expm1f --samples 2000 --threads 1");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err.find("log1pf: "), 0u) << r.err;
  EXPECT_NE(r.err.find("\nexpm1f: "), std::string::npos) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 2) << r.err;
  EXPECT_NE(r.out.find("expm1f: "), std::string::npos);
  EXPECT_NE(r.out.find("largest error"), std::string::npos);
}

}  // namespace
