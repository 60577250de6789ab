// quorin-math sweep: every one-argument function and predicate of the table, on every
// float input or on a stratified sample, each in a watched child process.
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "functions.hpp"
#include "harness/command_line.hpp"
#include "harness/float_bits.hpp"
#include "harness/sweep_engine.hpp"
#include "sweep.hpp"

namespace quorin_tool {
namespace {


void print_sweep_help() {
  std::printf(
      "%s\n"
      "\n"
      "Calls each one-argument function (and each predicate) on every float input with\n"
      "--all, or else on a stratified sample: for every sign and exponent, both ends of\n"
      "the significand range and --per-binade (default 4096) patterns in all. The calls\n"
      "run on --threads workers (default: the usable cores) in a child process. A watchdog\n"
      "reports a worker that stays on one input for --stall seconds (default 20) as hung,\n"
      "and a child killed by a signal as crashed, naming the input; --limit bounds each\n"
      "function's whole run (default: none).\n"
      "\n"
      "Prints, per function, the inputs called, the running time and the processor time\n"
      "of its workers, the number of calls that stored EDOM and ERANGE, and a digest of\n"
      "all (input, result, errno) triples that is the same for any thread count. Exit\n"
      "status 0 when nothing crashed or hung.\n",
      sweep_usage);
}

std::uint64_t call_entry(const void* context, float x) {
  return (*static_cast<const quorin_interface::resolved_function*>(context))({x});
}

int usage_error(const std::string& problem) {
  return quorin_harness::usage_error("sweep", problem, sweep_usage);
}

bool read_number(const char* text, double& out) {
  char* end = nullptr;
  out = std::strtod(text, &end);
  return end != text && *end == '\0' && out >= 0;
}

}  // namespace

int sweep_command(int argc, char** argv) {
  sweep_options options;
  options.threads = quorin_harness::usable_cores();
  std::vector<quorin_interface::resolved_function> chosen;
  for (int a = 0; a < argc; ++a) {
    const std::string_view arg = argv[a];
    double value = 0;
    if (arg == "--help" || arg == "-h") {
      print_sweep_help();
      return 0;
    } else if (arg == "--all") {
      options.all_inputs = true;
    } else if (arg == "--threads") {
      if (++a >= argc || !quorin_harness::read_thread_count(argv[a], options.threads))
        return usage_error(quorin_harness::threads_problem);
    } else if (arg == "--per-binade" || arg == "--stall" || arg == "--limit") {
      if (a + 1 >= argc || !read_number(argv[a + 1], value))
        return usage_error(std::string(arg) + " needs a non-negative number");
      ++a;
      if (arg == "--per-binade") options.per_binade = static_cast<unsigned>(value);
      if (arg == "--stall") options.stall_seconds = value;
      if (arg == "--limit") options.limit_seconds = value;
    } else if (!arg.empty() && arg.front() == '-') {
      return usage_error("unknown option '" + std::string(arg) + "'");
    } else if (!chosen.empty()) {
      return usage_error("one list of functions, FUNC[,FUNC...] or all");
    } else {
      std::string problem;
      const auto functions = quorin_harness::read_function_list(
          arg, [](const exported_function& f) { return f.arity() == 1; },
          "swept: it takes two arguments", problem);
      if (!problem.empty()) return usage_error(problem);
      for (const exported_function* f : functions) chosen.push_back({f, address_of(*f)});
    }
  }
  if (chosen.empty()) return usage_error("name a function, or all");

  std::printf("sweep: %s, %u threads, %" PRIu64 " inputs per function\n",
              options.all_inputs ? "every float input" : "stratified sample", options.threads,
              sweep_input_count(options));
  std::printf("%-12s %12s %9s %9s  %-8s %10s %10s  %s\n", "function", "inputs", "seconds", "cpu s",
              "status", "EDOM", "ERANGE", "digest");
  unsigned failures = 0;
  std::uint64_t inputs = 0;
  double seconds = 0, cpu_seconds = 0;
  for (const quorin_interface::resolved_function& f : chosen) {
    sweep_job job;
    job.name = std::string(f.info->name);
    job.call = call_entry;
    job.context = &f;
    const sweep_report r = run_sweep(job, options);
    inputs += r.inputs;
    seconds += r.seconds;
    cpu_seconds += r.cpu_seconds;
    std::printf("%-12s %12" PRIu64 " %9.1f %9.1f  %-8s %10" PRIu64 " %10" PRIu64 "  %016" PRIx64
                "\n",
                r.name.c_str(), r.inputs, r.seconds, r.cpu_seconds, status_name(r.status), r.edom,
                r.erange, r.digest);
    std::fflush(stdout);
    if (r.status == sweep_status::ok) continue;
    ++failures;
    if (r.status == sweep_status::crashed && r.signal)
      std::printf("  killed by signal %d (%s)\n", r.signal, strsignal(r.signal));
    else if (r.status == sweep_status::crashed)
      std::printf("  worker process exited with status %d\n", r.exit_code);
    for (std::uint32_t bits : r.culprits) {
      const float x = quorin_harness::float_of(bits);
      std::printf("  %s input bits:0x%08" PRIx32 " (%a)\n",
                  r.status == sweep_status::hung ? "stalled on" : "crashes on", bits,
                  static_cast<double>(x));
    }
    std::fflush(stdout);
  }
  std::printf("sweep: %zu functions, %" PRIu64
              " inputs, %u crashed or hung, %.1f s (%.1f s of cpu)\n",
              chosen.size(), inputs, failures, seconds, cpu_seconds);
  return failures == 0 ? 0 : 1;
}

}  // namespace quorin_tool
