// quorin-error-bounds: for every range of the fast-path registry that has a rounding test,
// every float of it (or every K-th), the reference algorithm's double value and the fast
// path's double value against MPFR. It prints the largest relative error of each (E_r, E_f)
// with the input where it occurs, beside the range's bounds, and what the run took; it exits
// 1 when a measured E_f exceeds its bound or 4 E_r exceeds the E_r bound on any range.
//
//   quorin-error-bounds [--threads N] [--stride K] [--range R] [FUNCTION...]
//
// --stride K takes every K-th float of each range only, for a quick look. --range R keeps
// the ranges whose text starts with R (as printed, "[16," say), so that a full run can take
// one range of a function at a time.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "harness/command_line.hpp"
#include "measure.hpp"

namespace {

using namespace quorin_error_bounds;

constexpr const char* usage =
    "usage: quorin-error-bounds [--threads N] [--stride K] [--range R] [FUNCTION...]";

void print(const fast_path_row& row, const answered_range& r, const range_errors& e,
           std::uint64_t stride, bool ok) {
  std::printf("%-8s %-28s %11llu inputs%s  E_f 2^%.2f at %a (bound 2^%.2f)"
              "  E_r 2^%.2f at %a (x%g: 2^%.2f, bound 2^%.2f)  %.1f s  %s\n",
              std::string(row.name).c_str(), r.text, static_cast<unsigned long long>(e.inputs),
              stride > 1 ? " (sampled)" : "", std::log2(e.fast.error), e.fast.at,
              std::log2(r.nearest.fast), std::log2(e.reference.error), e.reference.at,
              safety_factor, std::log2(e.reference.error * safety_factor),
              std::log2(r.nearest.reference), e.seconds, ok ? "ok" : "EXCEEDS ITS BOUND");
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (quorin_harness::output_closed("quorin-error-bounds")) return 1;
  measure_options options;
  std::vector<std::string> wanted;
  std::string prefix;
  quorin_harness::option_parser parser("quorin-error-bounds", usage);
  parser.help([] { std::printf("%s\n\n--threads 1 to 1024 (default 6), --stride 1 to 2^32\n", usage); })
      .number("--threads", options.threads, 1, quorin_harness::max_threads)
      .number("--stride", options.stride, 1, std::uint64_t{1} << 32)
      .word("--range", "the start of a range",
            [&](std::string_view v) {
              prefix = v;
              return std::string();
            })
      .operands([&](std::string_view f) {
        if (!quorin::math::detail::find_fast_path(f)) {
          return std::string(f) + " has no fast path";
        }
        wanted.emplace_back(f);
        return std::string();
      });
  if (const auto status = parser.parse(argc - 1, argv + 1)) return *status;
  unsigned measured = 0, exceeded = 0;
  double seconds = 0;
  for (const fast_path_row& row : quorin::math::detail::fast_paths) {
    bool take = wanted.empty();
    for (const std::string& w : wanted) take = take || w == row.name;
    if (!take) continue;
    for (const answered_range& r : row) {
      if (!r.rounded() || std::string(r.text).compare(0, prefix.size(), prefix) != 0) continue;
      const range_errors e = measure(row, r, options);
      const bool ok = within_bounds(r, e);
      print(row, r, e, options.stride, ok);
      ++measured;
      exceeded += ok ? 0 : 1;
      seconds += e.seconds;
    }
  }
  std::printf("%s measured in %.1f s on %s: %u exceed%s a bound\n",
              quorin_harness::counted(measured, "range", "ranges").c_str(), seconds,
              quorin_harness::counted(options.threads, "thread", "threads").c_str(), exceeded,
              exceeded == 1 ? "s" : "");
  return quorin_harness::finish_output("quorin-error-bounds", exceeded ? 1 : 0);
}
