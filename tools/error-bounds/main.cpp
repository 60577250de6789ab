// quorin-error-bounds: for each row, every float of its range, the reference algorithm's
// double value and the fast path's double value against MPFR. It prints the largest relative
// error of each (E_r, E_f) with the input where it occurs, and E_r with the safety factor the
// fast paths apply (4), the figures written beside each fast path's margin.
//
//   quorin-error-bounds [--threads N] [--stride K] [--range R] [FUNCTION...]
//
// --stride K takes every K-th float of each range only, for a quick look. --range R keeps
// the rows whose range is written starting with R (as printed, "[16," say), so that a full
// run can take one range of a function at a time.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "accuracy/functions.hpp"
#include "accuracy/mpfr_binary32.hpp"
#include "harness/command_line.hpp"
#include "harness/worker_pool.hpp"
#include "quorin/math/bits.hpp"
#include "rows.hpp"

namespace {

using namespace quorin_error_bounds;

// The safety factor on the measured E_r: another C library's exp or log may differ in its
// last bits from the one measured here.
constexpr double safety_factor = 4;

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

struct worst {
  double error = 0;
  float at = 0;
  void take(double e, float x) {
    if (e > error || std::isnan(e)) error = std::isnan(e) ? HUGE_VAL : e, at = x;
  }
};

// The error of value at x: relative to |f(x)|, or to row.scale(x) where the row sets one
// (from the same evaluation of f).
double error_of(const bound_row& row, quorin_accuracy::mpfr_binary32& mpfr,
                quorin_accuracy::mpfr_function exact, float x, double value) {
  const double relative = mpfr.relative_error(exact, x, value);
  if (!row.scale) return relative;
  return relative * std::fabs(mpfr.last_exact()) / row.scale(x);
}

void measure(const bound_row& row, unsigned threads, std::uint64_t stride) {
  const auto* measured = quorin_accuracy::find_function(row.function);
  if (!measured) {
    std::fprintf(stderr, "quorin-error-bounds: no MPFR evaluation for %s\n", row.function);
    std::exit(2);
  }
  const auto exact = measured->near_exact ? measured->near_exact : measured->exact;
  const std::uint32_t first = ordered(row.lo);
  const std::uint64_t count = (std::uint64_t{ordered(row.hi)} - first) / stride + 1;
  worst reference, fast;
  std::mutex lock;
  quorin_harness::pool_plan plan;
  plan.total = count;
  plan.threads = threads;
  plan.chunk = chunk_inputs;
  const double seconds = quorin_harness::run_pool(
      plan, [&](unsigned, std::uint64_t begin, std::uint64_t end, const auto&) {
        auto& mpfr = quorin_accuracy::thread_mpfr();
        mpfr.set_exact_precision(exact_precision);
        worst r, f;
        for (std::uint64_t i = begin; i < end; ++i) {
          const float x = from_ordered(static_cast<std::uint32_t>(first + i * stride));
          // Poles inside a range are no input of either path.
          if (x <= 0 && std::floor(x) == x) continue;
          r.take(error_of(row, mpfr, exact, x, row.reference(x)), x);
          if (row.fast) f.take(error_of(row, mpfr, exact, x, row.fast(x)), x);
        }
        std::lock_guard<std::mutex> hold(lock);
        reference.take(r.error, r.at);
        fast.take(f.error, f.at);
      });
  std::printf("%-8s %-22s %11llu inputs%s  E_r 2^%.2f at %a (x%g: 2^%.2f)", row.function,
              row.range, static_cast<unsigned long long>(count), stride > 1 ? " (sampled)" : "",
              std::log2(reference.error), reference.at, safety_factor,
              std::log2(reference.error * safety_factor));
  if (row.fast) std::printf("  E_f 2^%.2f at %a", std::log2(fast.error), fast.at);
  std::printf("  %.1f s\n", seconds);
  std::fflush(stdout);
}

}  // namespace

constexpr const char* usage =
    "usage: quorin-error-bounds [--threads N] [--stride K] [--range R] [FUNCTION...]";

int main(int argc, char** argv) {
  if (quorin_harness::output_closed("quorin-error-bounds")) return 1;
  unsigned threads = 6;
  std::uint64_t stride = 1;
  std::vector<std::string> wanted;
  std::string range;
  quorin_harness::option_parser parser("quorin-error-bounds", usage);
  parser.help([] { std::printf("%s\n\n--threads 1 to 1024 (default 6), --stride 1 to 2^32\n", usage); })
      .number("--threads", threads, 1, quorin_harness::max_threads)
      .number("--stride", stride, 1, std::uint64_t{1} << 32)
      .word("--range", "the start of a range",
            [&](std::string_view v) {
              range = v;
              return std::string();
            })
      .operands([&](std::string_view f) {
        wanted.emplace_back(f);
        return std::string();
      });
  if (const auto status = parser.parse(argc - 1, argv + 1)) return *status;
  for (const bound_row& row : bound_rows()) {
    bool take = wanted.empty();
    for (const std::string& w : wanted) take = take || w == row.function;
    take = take && std::string(row.range).compare(0, range.size(), range) == 0;
    if (take) measure(row, threads, stride);
  }
  return quorin_harness::finish_output("quorin-error-bounds", 0);
}
