// quorin-error-bounds: for every range of the fast-path registry that has a rounding test,
// every float of it (or every K-th), the reference algorithm's double value and the fast
// path's double value against MPFR. It prints the largest relative error of each (E_r, E_f)
// with the input where it occurs, beside the range's bounds, and what the run took; it exits
// 1 when a measured E_f exceeds its bound or 4 E_r exceeds the E_r bound on any range.
//
//   quorin-error-bounds [--threads N] [--stride K] [--range R] [--modes M,...|all]
//                       [--path generic|fma] [FUNCTION...]
//
// --stride K takes every K-th float of each range only, for a quick look. --range R keeps
// the ranges whose text starts with R (as printed, "[16," say), so that a full run can take
// one range of a function at a time. --modes names the rounding modes measured (default
// nearest): each input's MPFR value serves them all, so one run measures several at the
// cost of one. --path fma measures the FMA code path's fast value against that path's E_f
// rows (the functions with that variant, on a processor with FMA and AVX2); the default is
// the generic path.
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
    "usage: quorin-error-bounds [--threads N] [--stride K] [--range R] "
    "[--modes M[,M...]|all] [--path generic|fma] [FUNCTION...]";

// "nearest,upward" or "all" as a set of modes, bit m for mode m; 0 for a wrong list.
unsigned read_modes(std::string_view text) {
  if (text == "all") return 15;
  unsigned modes = 0;
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    const std::string_view name = text.substr(0, comma);
    unsigned m = 0;
    while (m < 4 && name != mode_names[m]) ++m;
    if (m == 4) return 0;
    modes |= 1u << m;
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
    if (text.empty()) return 0;
  }
  return modes;
}

void print(const fast_path_row& row, const answered_range& r, const range_errors& e,
           unsigned mode, std::uint64_t stride, bool ok) {
  const quorin::math::detail::error_bound b = r.bound_in(mode);
  const mode_errors& m = e.in[mode];
  std::printf("%-8s %-28s %-10s %11llu inputs%s  E_f 2^%.2f at %a (bound 2^%.2f)"
              "  E_r 2^%.2f at %a (x%g: 2^%.2f, bound 2^%.2f)  %.1f s  %s\n",
              std::string(row.name).c_str(), r.text, mode_names[mode],
              static_cast<unsigned long long>(e.inputs), stride > 1 ? " (sampled)" : "",
              std::log2(m.fast.error), m.fast.at, std::log2(b.fast), std::log2(m.reference.error),
              m.reference.at, safety_factor, std::log2(m.reference.error * safety_factor),
              std::log2(b.reference), e.seconds,
              !ok ? "EXCEEDS ITS BOUND" : b.fast == 0 ? "no bound yet" : "ok");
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
      .word("--modes", "a list of nearest,downward,upward,towardzero, or all",
            [&](std::string_view v) {
              options.modes = read_modes(v);
              return options.modes ? std::string() : std::string("unknown mode list ") +
                                                         std::string(v);
            })
      .word("--path", "generic or fma",
            [&](std::string_view v) {
              if (v != "generic" && v != "fma") return std::string("unknown path ") + std::string(v);
              options.fma_path = v == "fma";
              if (options.fma_path && !quorin::math::detail::processor_has_fma_avx2()) {
                return std::string("this processor has no FMA and AVX2");
              }
              return std::string();
            })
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
    if (!take || (options.fma_path && !row.fma_value)) continue;
    for (const answered_range& range : row) {
      if (!range.rounded() || std::string(range.text).compare(0, prefix.size(), prefix) != 0) {
        continue;
      }
      const answered_range r = options.fma_path ? range.on_fma_path() : range;
      const range_errors e = measure(row, range, options);
      bool ok = true;
      for (unsigned m = 0; m < 4; ++m) {
        if (!(options.modes >> m & 1)) continue;
        const bool within = within_bounds(r, e, m);
        print(row, r, e, m, options.stride, within);
        ok = ok && within;
      }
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
