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
#include "quorin/math/bits.hpp"
#include "harness/worker_pool.hpp"
#include "sweep.hpp"

namespace quorin_tool {
namespace {

using quorin_harness::max_per_binade;
// The upper bound of both --stall and --limit, about 11.6 days.
constexpr unsigned max_seconds = 1000000;


// The arguments must follow the order of the conversions in the text: the usage line, the
// per-binade bound, the thread bound, then max_seconds twice, for --stall and for --limit.
void print_sweep_help() {
  std::printf(
      "%s\n"
      "\n"
      "Calls each one-argument function (and each predicate) on every float input with\n"
      "--all, or else on a stratified sample: for every sign and exponent, both ends of\n"
      "the significand range and --per-binade (4 to %u, default 4096) patterns in all.\n"
      "The calls run on --threads workers (1 to %u, default: the usable cores) in a child\n"
      "process. A watchdog reports a worker that stays on one input for --stall seconds\n"
      "(1 to %u, default 20) as hung, and a child killed by a signal as crashed, naming the\n"
      "input; --limit bounds each function's whole run in seconds (0 to %u, default 0:\n"
      "none). Every number is a whole number (1e6 included); -- ends the options.\n"
      "\n"
      "Prints, per function, the inputs called, the running time and the processor time\n"
      "of its workers, the number of calls that stored EDOM and ERANGE, and a digest of\n"
      "all (input, result, errno) triples that is the same for any thread count. Exit\n"
      "status 0 when nothing crashed or hung, 1 when something did (or the output could\n"
      "not be written), 2 for a usage error.\n",
      sweep_usage, max_per_binade, static_cast<unsigned>(quorin_harness::max_threads),
      max_seconds, max_seconds);
}

// Adapts a resolved function to the plain function pointer that sweep_job holds. The context must
// point to a resolved_function, since the cast is unchecked; the braces build the argument object
// from x alone.
std::uint64_t call_entry(const void* context, float x) {
  return (*static_cast<const quorin_interface::resolved_function*>(context))({x});
}

}  // namespace

int sweep_command(int argc, char** argv) {
  sweep_options options;
  // Set before parsing, so it stays in force unless --threads replaces it.
  options.threads = quorin_harness::usable_cores();
  std::vector<quorin_interface::resolved_function> chosen;
  quorin_harness::option_parser parser("quorin-math sweep", sweep_usage);
  parser.help(print_sweep_help)
      .flag("--all", options.all_inputs)
      .number("--per-binade", options.per_binade, 4, max_per_binade)
      .number("--threads", options.threads, 1, quorin_harness::max_threads)
      .number("--stall", options.stall_seconds, 1, max_seconds)
      .number("--limit", options.limit_seconds, 0, max_seconds)
      .operands([&](std::string_view arg) -> std::string {
        // A second operand is refused once the first has chosen something; several functions go
        // into one operand, separated by commas.
        if (!chosen.empty()) return "one list of functions, FUNC[,FUNC...] or all";
        std::string problem;
        // The filter accepts functions of one argument, since sweep_call passes a single float.
        // The text after it is the reason given for a function the filter turns down.
        const auto functions = quorin_harness::read_function_list(
            arg, [](const exported_function& f) { return f.arity() == 1; },
            "swept: it takes two arguments", problem);
        // Each address is looked up once, here, so the sweep itself calls through a stored
        // pointer.
        for (const exported_function* f : functions) chosen.push_back({f, address_of(*f)});
        return problem;
      });
  // A value from parse is an exit status and ends the command; an empty one means that the options
  // are set and the run can go on.
  if (const auto status = parser.parse(argc, argv)) return *status;
  // Without an operand the handler above does not run and chosen stays empty, so there is no
  // implied default of all.
  if (chosen.empty()) return parser.refuse("name a function, or all");

  std::printf("sweep: %s, %s, %s per function\n",
              options.all_inputs ? "every float input" : "stratified sample",
              quorin_harness::counted(options.threads, "thread", "threads").c_str(),
              quorin_harness::counted(sweep_input_count(options), "input", "inputs").c_str());
  // The column widths match those of the row printed for each function below; change both
  // together.
  std::printf("%-12s %12s %9s %9s  %-8s %10s %10s  %s\n", "function", "inputs", "seconds", "cpu s",
              "status", "EDOM", "ERANGE", "digest");
  unsigned failures = 0;
  std::uint64_t inputs = 0;
  double seconds = 0, cpu_seconds = 0;
  for (const quorin_interface::resolved_function& f : chosen) {
    sweep_job job;
    job.name = std::string(f.info->name);
    job.call = call_entry;
    // Points into chosen, which no longer grows after parsing, so the pointer stays valid for the
    // whole of run_sweep.
    job.context = &f;
    const sweep_report r = run_sweep(job, options);
    inputs += r.inputs;
    seconds += r.seconds;
    cpu_seconds += r.cpu_seconds;
    std::printf("%-12s %12" PRIu64 " %9.1f %9.1f  %-8s %10" PRIu64 " %10" PRIu64 "  %016" PRIx64
                "\n",
                r.name.c_str(), r.inputs, r.seconds, r.cpu_seconds, status_name(r.status), r.edom,
                r.erange, r.digest);
    // Shows the row as soon as its function is done, even when stdout is a pipe or a file, and
    // leaves nothing buffered when the next run starts.
    std::fflush(stdout);
    if (r.status == sweep_status::ok) continue;
    // Any status but ok counts, the time limit included, and one such function is enough to make
    // the exit status 1.
    ++failures;
    // A crashed report with signal 0 means that the child exited by itself, so the exit code is
    // printed in the next branch instead.
    if (r.status == sweep_status::crashed && r.signal)
      std::printf("  killed by signal %d (%s)\n", r.signal, strsignal(r.signal));
    else if (r.status == sweep_status::crashed)
      std::printf("  worker process exited with status %d\n", r.exit_code);
    // The list is empty for over_time_limit and failed, which then print no input. The bits tell
    // apart NaNs that print alike, and %a is exact: 0x3f800000 shows as 0x1p+0.
    for (std::uint32_t bits : r.culprits) {
      const float x = quorin::math::detail::float_from_bits(bits);
      std::printf("  %s input bits:0x%08" PRIx32 " (%a)\n",
                  r.status == sweep_status::hung ? "stalled on" : "crashes on", bits,
                  static_cast<double>(x));
    }
    std::fflush(stdout);
  }
  std::printf("sweep: %s, %s, %u crashed or hung, %.1f s (%.1f s of cpu)\n",
              quorin_harness::counted(chosen.size(), "function", "functions").c_str(),
              quorin_harness::counted(inputs, "input", "inputs").c_str(), failures, seconds,
              cpu_seconds);
  return failures == 0 ? 0 : 1;
}

}  // namespace quorin_tool
