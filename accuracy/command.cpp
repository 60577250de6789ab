/*
 * Turns the words after "accuracy" into a list of table rows and a set of measurement options,
 * then measures the rows one after another in the order given. The parser's callbacks write
 * straight into locals of accuracy_command, so checks that involve several options wait until
 * parsing has ended. Reports go to stdout, while progress, timing and complaints about the data
 * files go to stderr, so redirected reports stay free of them.
 */
#include "command.hpp"

#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "harness/command_line.hpp"
#include "measurement.hpp"
#include "report.hpp"

namespace quorin_accuracy {
namespace {

constexpr std::uint64_t max_samples = 1000000000000000;  // 1e15

void print_help() {
  std::printf(
      "%s\n"
      "\n"
      "Compares each function's result with the correctly rounded binary32 value from MPFR\n"
      "and reports the largest error in ulps (with its input), how many results are not\n"
      "correctly rounded (for the exact functions: not exact), how many are more than 1 ulp\n"
      "off, a histogram, and the special values (NaN or infinite arguments or results, and the\n"
      "library's deliberate departures from C99 Annex F) as a separate list of cases.\n"
      "\n"
      "  --all            every float input (two-argument functions: every x, one y each)\n"
      "  --samples N      a stratified sample of about N inputs (1 to 1e15, default 1e6)\n"
      "  --threads N      worker threads (1 to 1024, default: every core)\n"
      "  --against-libm   the platform libm's same-named function, side by side\n"
      "  --soundness      the double-oracle filter and pure MPFR on the same inputs\n"
      "                   (default 10000000), reporting any verdict that differs\n"
      "  --data DIR       write DIR/FUNC.summary and DIR/FUNC.plot for the documentation\n"
      "\n"
      "Functions:",
      accuracy_usage);
  // The name is a string_view, which need not end in a null character as %s requires, hence the
  // copy.
  for (const function_spec& f : all_functions()) std::printf(" %s", std::string(f.name).c_str());
  std::printf("\n");
}

// Seconds below 100, minutes from there on, each rounded: 99 gives "99 s", 100 gives "2 min".
std::string duration(double seconds) {
  char b[32];
  if (seconds < 100) std::snprintf(b, sizeof b, "%.0f s", seconds);
  else std::snprintf(b, sizeof b, "%.0f min", seconds / 60);
  return b;
}

}  // namespace

int accuracy_command(int argc, char** argv) {
  std::vector<const function_spec*> functions;
  measurement_options options;
  // hardware_concurrency may return 0 when the count is unknown; at least one worker is needed.
  options.threads = std::max(1u, std::thread::hardware_concurrency());
  std::uint64_t samples = 0;  // 0: not given
  std::string data_dir;
  quorin_harness::option_parser parser("quorin-math accuracy", accuracy_usage);
  parser.help(print_help)
      .flag("--all", options.all)
      .number("--samples", samples, 1, max_samples)
      .number("--threads", options.threads, 1, quorin_harness::max_threads)
      .flag("--against-libm", options.against_libm)
      .flag("--soundness", options.soundness)
      .word("--data", "a directory",
            [&](std::string_view v) -> std::string {
              data_dir = v;
              return v.empty() ? "--data needs a directory" : "";
            })
      .operands([&](std::string_view a) -> std::string {
        if (!functions.empty()) return "one list of functions, FUNC[,FUNC...] or all";
        std::string problem;
        // The predicate accepts names that have a row in the table. The pointers stored below stay
        // valid because that table is a static vector, built once and never changed.
        const auto named = quorin_harness::read_function_list(
            a, [](const quorin_interface::exported_function& f) {
              return find_function(f.name) != nullptr;
            },
            "measured: a classification has no rounding error", problem);
        for (const quorin_interface::exported_function* f : named)
          functions.push_back(find_function(f->name));
        return problem;
      });
  if (const auto status = parser.parse(argc, argv)) return *status;
  const bool samples_given = samples != 0;
  if (samples_given) options.samples = samples;
  if (functions.empty()) return parser.refuse("no function named");
  if (options.all && samples_given) return parser.refuse("--all and --samples exclude each other");
  // Soundness has its own default size, which must not override an explicit --samples or --all.
  if (options.soundness && !samples_given && !options.all) options.samples = 10000000;
  options.plot = !data_dir.empty();

  const bool terminal = isatty(fileno(stderr));
  int status = 0;
  for (const function_spec* f : functions) {
    const std::string name(f->name);
    // The callback holds this iteration's name by reference, so it must be set anew for each
    // function before measure runs; one left from the previous round would refer to a destroyed
    // string.
    if (terminal)
      options.progress = [&](double done, double seconds) {
        // Assumes a steady rate: a quarter done after 30 s gives 30 * 0.75 / 0.25 = 90 s left. Up
        // to 0.1% done no estimate is shown, which also avoids dividing by zero.
        const std::string left =
            done > 0.001 ? duration(seconds * (1 - done) / done) + " left" : "";
        std::fprintf(stderr, "\r%-12s %5.1f%%  %-16s", name.c_str(), 100 * done, left.c_str());
        std::fflush(stderr);
      };
    const measurement r = measure(*f, options);
    // Sixty blanks cover the progress text, normally 37 columns wide, and the second return leaves
    // the cursor at the start for the report.
    if (terminal) std::fprintf(stderr, "\r%60s\r", "");
    else
      std::fprintf(stderr, "%s: %llu inputs in %.1f s\n", name.c_str(),
                   static_cast<unsigned long long>(r.inputs), r.seconds);
    if (options.soundness) {
      print_soundness(stdout, r);
      // Only recorded, so the remaining functions are still checked.
      if (r.disagreements) status = 1;
    } else {
      print_report(stdout, r, options.against_libm);
    }
    // Shows each finished report at once even when stdout is a file or pipe, since the next
    // function may take long.
    std::fflush(stdout);
    // A failed write ends the run with status 1 in either mode, leaving later functions
    // unmeasured; this function's report is already printed.
    if (!data_dir.empty() && !write_data(data_dir, r, options.against_libm)) {
      std::fprintf(stderr, "quorin-math: cannot write the data files in '%s'\n",
                   data_dir.c_str());
      return 1;
    }
  }
  return status;
}

}  // namespace quorin_accuracy
