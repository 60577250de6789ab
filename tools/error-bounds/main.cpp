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
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "measure.hpp"

namespace {

using namespace quorin_error_bounds;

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

[[noreturn]] void usage(const char* why) {
  std::fprintf(stderr,
               "quorin-error-bounds: %s\n"
               "usage: quorin-error-bounds [--threads N] [--stride K] [--range R] [FUNCTION...]\n",
               why);
  std::exit(2);
}

std::uint64_t whole_number(const char* text, std::uint64_t lo, std::uint64_t hi) {
  char* end = nullptr;
  errno = 0;
  const unsigned long long v = std::strtoull(text, &end, 10);
  if (!*text || *end || errno || text[0] == '-' || v < lo || v > hi) {
    usage("a whole number is expected");
  }
  return v;
}

}  // namespace

int main(int argc, char** argv) {
  measure_options options;
  std::vector<std::string> wanted;
  std::string prefix;
  for (int a = 1; a < argc; ++a) {
    if (std::strcmp(argv[a], "--threads") == 0 && a + 1 < argc) {
      options.threads = static_cast<unsigned>(whole_number(argv[++a], 1, 1024));
    } else if (std::strcmp(argv[a], "--stride") == 0 && a + 1 < argc) {
      options.stride = whole_number(argv[++a], 1, 0xffffffffu);
    } else if (std::strcmp(argv[a], "--range") == 0 && a + 1 < argc) {
      prefix = argv[++a];
    } else if (argv[a][0] == '-') {
      usage("unknown option");
    } else if (!quorin::math::detail::find_fast_path(argv[a])) {
      usage("not a function with a fast path");
    } else {
      wanted.emplace_back(argv[a]);
    }
  }
  int measured = 0, exceeded = 0;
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
  std::printf("%d range%s measured in %.1f s on %u thread%s: %d exceed%s a bound\n", measured,
              measured == 1 ? "" : "s", seconds, options.threads,
              options.threads == 1 ? "" : "s", exceeded, exceeded == 1 ? "s" : "");
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) return 1;
  return exceeded ? 1 : 0;
}
