// The registry's error bounds against a sample of what they bound: on about 1024 floats
// spread over each range with a rounding test, the fast path's double value and the
// reference algorithm's against MPFR (and the FMA variant's, where there is one), through
// quorin-error-bounds' own measurement. A bound too small for the values shows here; the
// full measurement is quorin-error-bounds.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "quorin/math/bits.hpp"
#include "quorin/math/code_path.hpp"
#include "accuracy/functions.hpp"
#include "accuracy/mpfr_binary32.hpp"
#include "measure.hpp"

namespace {

namespace qd = quorin::math::detail;
using namespace quorin_error_bounds;

class ErrorBounds : public ::testing::TestWithParam<const qd::fast_path_row*> {};

// On each code path this processor runs: the FMA variant, where the row has one, against
// its own E_f rows.
TEST_P(ErrorBounds, HoldOnASampleOfEveryRange) {
  const qd::fast_path_row& row = *GetParam();
  const bool has_fma = row.fma_value && qd::processor_has_fma_avx2();
  for (const bool fma_path : {false, true}) {
    if (fma_path && !has_fma) continue;
    const char* path = fma_path ? " (FMA path)" : "";
    for (const qd::answered_range& range : row) {
      if (!range.rounded()) continue;
      const qd::answered_range r = fma_path ? range.on_fma_path() : range;
      const measured_floats floats = measured_floats_of(r);
      measure_options options;
      options.threads = 1;
      options.plain_mpfr = true;
      options.modes = r.directed.measured() ? 15 : 1;  // the modes the range is answered in
      options.fma_path = fma_path;
      // The floats from lo to hi, counted in order of value.
      const auto ordinal = [](float f) {
        const std::uint32_t b = quorin::math::detail::bits_of(f);
        return (b & 0x80000000u) ? std::uint64_t{~b} : std::uint64_t{b | 0x80000000u};
      };
      options.stride = (ordinal(floats.hi) - ordinal(floats.lo)) / 1024 + 1;
      const range_errors e = measure(row, r, options);
      for (unsigned m = 0; m < 4; ++m) {
        const qd::error_bound b = r.bound_in(m);
        if (b.fast == 0) continue;  // not answered in this mode
        const mode_errors& in = e.in[m];
        EXPECT_LE(in.fast.error, b.fast)
            << row.name << " " << r.text << " " << mode_names[m] << path << ": E_f 2^"
            << std::log2(in.fast.error) << " at " << std::hexfloat << in.fast.at;
        EXPECT_LE(safety_factor * in.reference.error, b.reference)
            << row.name << " " << r.text << " " << mode_names[m] << ": E_r 2^"
            << std::log2(in.reference.error) << " at " << std::hexfloat << in.reference.at;
      }
    }
  }
}

// erf's FMA rows for x < 0 are its positive rows mirrored, picked by floor(8 |x|) from the
// bits: the multiples -k/8 are where that floor and the mirrored centres meet, at the row's
// edge t = +1/16, and the only negative floats whose row an index computed another way (the
// truncation of 8 x + 32 once) would change. A sample of the range seldom holds one, so all
// 31, in each mode, for erff and for erfcf, whose value there is 1 - erf.
TEST(ErrorBounds, ErfFmaRowEdgesBelowZero) {
  if (!qd::processor_has_fma_avx2()) GTEST_SKIP() << "no FMA";
  constexpr int fenv_rounding[4] = {FE_TONEAREST, FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO};
  struct checked {
    const char* function;
    std::size_t range;  // the registry's range that holds (-4, -2^-20]
    const char* text;
  };
  for (const checked f :
       {checked{"erff", 0, "[2^-20, 4)"}, checked{"erfcf", 1, "(-4, -2^-20]"}}) {
    const qd::fast_path_row* row = nullptr;
    for (const qd::fast_path_row& r : qd::fast_paths) {
      if (r.name == std::string_view(f.function)) row = &r;
    }
    ASSERT_NE(row, nullptr);
    const qd::answered_range range = row->begin()[f.range].on_fma_path();
    ASSERT_STREQ(range.text, f.text) << f.function;
    const auto* entry = quorin_accuracy::find_function(f.function);
    ASSERT_NE(entry, nullptr);
    auto& mpfr = quorin_accuracy::thread_mpfr();
    mpfr.set_exact_precision(80);
    for (unsigned m = 0; m < 4; ++m) {
      for (int k = 1; k <= 31; ++k) {
        const float x = -k / 8.0f;
        std::fesetround(fenv_rounding[m]);
        const double y = row->fma_value(x);
        std::fesetround(FE_TONEAREST);
        EXPECT_LE(mpfr.relative_error(entry->exact, x, y), range.bound_in(m).fast)
            << f.function << " " << mode_names[m] << " at " << x;
      }
    }
  }
}

std::vector<const qd::fast_path_row*> rows() {
  std::vector<const qd::fast_path_row*> v;
  for (const qd::fast_path_row& r : qd::fast_paths) v.push_back(&r);
  return v;
}

INSTANTIATE_TEST_SUITE_P(Registry, ErrorBounds, ::testing::ValuesIn(rows()),
                         [](const auto& info) { return std::string(info.param->name); });

}  // namespace
