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
#include "report.hpp"
#include "sweep.hpp"

namespace quorin_accuracy {
namespace {

int bad_usage(const std::string& problem) {
  return quorin_harness::usage_error("accuracy", problem, accuracy_usage);
}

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
      "  --samples N      a stratified sample of about N inputs (default 1000000)\n"
      "  --threads N      worker threads (default: every core)\n"
      "  --against-libm   the platform libm's same-named function, side by side\n"
      "  --soundness      the double-reference filter and pure MPFR on the same inputs\n"
      "                   (default 10000000), reporting any verdict that differs\n"
      "  --data DIR       write DIR/FUNC.summary and DIR/FUNC.plot for the documentation\n"
      "\n"
      "Functions:",
      accuracy_usage);
  for (const function_spec& f : all_functions()) std::printf(" %s", std::string(f.name).c_str());
  std::printf("\n");
}

bool parse_count(std::string_view text, unsigned long long& value) {
  if (text.empty()) return false;
  // 1e7 is accepted as well as 10000000.
  const std::string copy(text);
  char* end = nullptr;
  const double d = std::strtod(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size() || !(d >= 1) || d > 1e15 || d != std::floor(d))
    return false;
  value = static_cast<unsigned long long>(d);
  return true;
}

std::string duration(double seconds) {
  char b[32];
  if (seconds < 100) std::snprintf(b, sizeof b, "%.0f s", seconds);
  else std::snprintf(b, sizeof b, "%.0f min", seconds / 60);
  return b;
}

}  // namespace

int accuracy_command(int argc, char** argv) {
  std::vector<const function_spec*> functions;
  sweep_options options;
  options.threads = std::max(1u, std::thread::hardware_concurrency());
  bool samples_given = false;
  std::string data_dir;
  for (int i = 0; i < argc; ++i) {
    const std::string_view a = argv[i];
    auto value = [&](std::string_view& v) {
      if (i + 1 >= argc) return false;
      v = argv[++i];
      return true;
    };
    std::string_view v;
    unsigned long long n = 0;
    if (a == "--help" || a == "-h") {
      print_help();
      return 0;
    } else if (a == "--all") {
      options.all = true;
    } else if (a == "--samples") {
      if (!value(v) || !parse_count(v, n))
        return bad_usage("--samples needs a positive whole number");
      options.samples = n;
      samples_given = true;
    } else if (a == "--threads") {
      if (++i >= argc || !quorin_harness::read_thread_count(argv[i], options.threads))
        return bad_usage(quorin_harness::threads_problem);
    } else if (a == "--against-libm") {
      options.against_libm = true;
    } else if (a == "--soundness") {
      options.soundness = true;
    } else if (a == "--data") {
      if (!value(v) || v.empty()) return bad_usage("--data needs a directory");
      data_dir = v;
    } else if (!a.empty() && a.front() == '-') {
      return bad_usage("unknown option '" + std::string(a) + "'");
    } else if (functions.empty()) {
      std::string problem;
      const auto named = quorin_harness::read_function_list(
          a, [](const quorin_interface::exported_function& f) {
            return find_function(f.name) != nullptr;
          },
          "measured: a classification has no rounding error", problem);
      if (!problem.empty()) return bad_usage(problem);
      for (const quorin_interface::exported_function* f : named)
        functions.push_back(find_function(f->name));
    } else {
      return bad_usage("one list of functions, FUNC[,FUNC...] or all");
    }
  }
  if (functions.empty()) return bad_usage("no function named");
  if (options.all && samples_given) return bad_usage("--all and --samples exclude each other");
  if (options.soundness && !samples_given && !options.all) options.samples = 10000000;
  options.plot = !data_dir.empty();

  const bool terminal = isatty(fileno(stderr));
  int status = 0;
  for (const function_spec* f : functions) {
    const std::string name(f->name);
    if (terminal)
      options.progress = [&](double done, double seconds) {
        const std::string left =
            done > 0.001 ? duration(seconds * (1 - done) / done) + " left" : "";
        std::fprintf(stderr, "\r%-12s %5.1f%%  %-16s", name.c_str(), 100 * done, left.c_str());
        std::fflush(stderr);
      };
    const sweep_result r = run_sweep(*f, options);
    if (terminal) std::fprintf(stderr, "\r%60s\r", "");
    else
      std::fprintf(stderr, "%s: %llu inputs in %.1f s\n", name.c_str(),
                   static_cast<unsigned long long>(r.inputs), r.seconds);
    if (options.soundness) {
      print_soundness(stdout, r);
      if (r.disagreements) status = 1;
    } else {
      print_report(stdout, r, options.against_libm);
    }
    std::fflush(stdout);
    if (!data_dir.empty() && !write_data(data_dir, r, options.against_libm)) {
      std::fprintf(stderr, "quorin-math: cannot write the data files in '%s'\n",
                   data_dir.c_str());
      return 1;
    }
  }
  return status;
}

}  // namespace quorin_accuracy
