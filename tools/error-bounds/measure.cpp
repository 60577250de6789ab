#include "measure.hpp"

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "accuracy/functions.hpp"
#include "accuracy/mpfr_binary32.hpp"
#include "harness/worker_pool.hpp"
#include "quorin/math/bits.hpp"

namespace quorin_error_bounds {
namespace {

// The exact values to 80 bits: the errors measured lie near 2^-50 relative, so f within a few
// units of 2^-80 moves their figures by less than 2^-25 of themselves, and MPFR's gamma
// functions take a third less time than at 128 bits.
constexpr mpfr_prec_t exact_precision = 80;

// Inputs a worker takes at a time: at 10-40 us an input, short enough that a sampled run
// spreads over every thread and a full one ends on no long straggler.
constexpr std::uint64_t chunk_inputs = 4096;

// Floats in increasing order of value as consecutive integers.
std::uint32_t ordered(float f) {
  const std::uint32_t b = quorin::math::detail::bits_of(f);
  return (b & 0x80000000u) ? ~b : b | 0x80000000u;
}
float from_ordered(std::uint32_t k) {
  return quorin::math::detail::float_from_bits((k & 0x80000000u) ? k & 0x7fffffffu : ~k);
}

// The error of value at x: relative to |f(x)|, or to row.scale(x) where the range's errors
// are relative to a share of another size (from the same evaluation of f).
double error_of(const fast_path_row& row, const answered_range& r,
                quorin_accuracy::mpfr_binary32& mpfr, quorin_accuracy::mpfr_function exact,
                float x, double value) {
  const double relative = mpfr.relative_error(exact, x, value);
  if (r.share == 1 || !row.scale) return relative;
  return relative * std::fabs(mpfr.last_exact()) / row.scale(x);
}

constexpr int fenv_rounding[4] = {FE_TONEAREST, FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO};

// Both values at x with the rounding mode set to mode (both units, as fesetround does),
// then back to nearest for the comparison with MPFR.
struct values {
  double reference, fast;
};
values in_mode(const fast_path_row& row, double (*fast_value)(float), unsigned mode, float x) {
  if (mode != 0) std::fesetround(fenv_rounding[mode]);
  const values v = {row.reference_value(x), fast_value(x)};
  if (mode != 0) std::fesetround(FE_TONEAREST);
  return v;
}

}  // namespace

void largest_error::take(double e, float x) {
  if (e > error || std::isnan(e)) {
    error = std::isnan(e) ? HUGE_VAL : e;
    at = x;
  }
}

measured_floats measured_floats_of(const answered_range& r) {
  if (r.measured_hi != 0) return {r.measured_lo, r.measured_hi};
  return {r.lo, r.hi};
}

range_errors measure(const fast_path_row& row, const answered_range& r,
                     const measure_options& options) {
  const auto* measured = quorin_accuracy::find_function(row.name);
  if (!measured) {
    std::fprintf(stderr, "quorin-error-bounds: no MPFR evaluation for %s\n",
                 std::string(row.name).c_str());
    std::exit(2);
  }
  const auto exact =
      measured->near_exact && !options.plain_mpfr ? measured->near_exact : measured->exact;
  const measured_floats floats = measured_floats_of(r);
  const std::uint32_t first = ordered(floats.lo);
  const std::uint64_t stride = options.stride ? options.stride : 1;
  range_errors result;
  // The reference's constants are built on their first use: build them in round-to-nearest,
  // as the library's own warm-ups do, before any directed mode.
  double (*const fast_value)(float) = options.fma_path ? row.fma_value : row.fast_value;
  if (!fast_value) {
    std::fprintf(stderr, "quorin-error-bounds: %s has no FMA variant\n",
                 std::string(row.name).c_str());
    std::exit(2);
  }
  (void)row.reference_value(floats.lo);
  (void)fast_value(floats.lo);
  result.inputs = (std::uint64_t{ordered(floats.hi)} - first) / stride + 1;
  std::mutex lock;
  quorin_harness::pool_plan plan;
  plan.total = result.inputs;
  plan.threads = options.threads;
  plan.chunk = chunk_inputs;
  result.seconds = quorin_harness::run_pool(
      plan, [&](unsigned, std::uint64_t begin, std::uint64_t end, const auto&) {
        auto& mpfr = quorin_accuracy::thread_mpfr();
        mpfr.set_exact_precision(exact_precision);
        mode_errors e[4];
        for (std::uint64_t i = begin; i < end; ++i) {
          const float x = from_ordered(static_cast<std::uint32_t>(first + i * stride));
          // Poles inside a range are no input of either path.
          if (x <= 0 && std::floor(x) == x) continue;
          for (unsigned m = 0; m < 4; ++m) {
            if (!(options.modes >> m & 1)) continue;
            const values v = in_mode(row, fast_value, m, x);
            e[m].reference.take(error_of(row, r, mpfr, exact, x, v.reference), x);
            e[m].fast.take(error_of(row, r, mpfr, exact, x, v.fast), x);
          }
        }
        std::lock_guard<std::mutex> hold(lock);
        for (unsigned m = 0; m < 4; ++m) {
          result.in[m].reference.take(e[m].reference.error, e[m].reference.at);
          result.in[m].fast.take(e[m].fast.error, e[m].fast.at);
        }
      });
  return result;
}

bool within_bounds(const answered_range& r, const range_errors& e, unsigned mode) {
  const quorin::math::detail::error_bound b = r.bound_in(mode);
  if (mode != 0 && b.fast == 0) return true;
  return e.in[mode].fast.error <= b.fast &&
         safety_factor * e.in[mode].reference.error <= b.reference;
}

}  // namespace quorin_error_bounds
