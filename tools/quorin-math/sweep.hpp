// Calling a one-argument function on every float input (or a stratified sample of them)
// in a child process watched from outside, so that a crash or a hang is caught and
// reported with the input that caused it instead of taking the caller down.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quorin_tool {

// One call on x; returns the result's bits widened to 64. errno is read after it.
using sweep_call = std::uint64_t (*)(const void* context, float x);

struct sweep_job {
  std::string name;
  sweep_call call = nullptr;
  const void* context = nullptr;
};

struct sweep_options {
  bool all_inputs = false;     // all 2^32 patterns; otherwise the stratified sample
  unsigned per_binade = 4096;  // sample: patterns for each sign and exponent, at least 4
  unsigned threads = 1;
  double stall_seconds = 20;  // a worker on one input this long is hung
  double limit_seconds = 0;   // whole function; 0 for no limit
};

enum class sweep_status { ok, crashed, hung, over_time_limit, failed };

struct sweep_report {
  std::string name;
  sweep_status status = sweep_status::failed;
  std::uint64_t inputs = 0;  // calls completed
  double seconds = 0;        // wall clock
  double cpu_seconds = 0;    // the worker process's user and system time
  int signal = 0;            // crashed: the signal, or 0 if the child exited
  int exit_code = 0;         // crashed without a signal: the child's exit status
  // crashed: the inputs that crash when called alone (the in-flight ones if none does);
  // hung: the input a stalled worker was on.
  std::vector<std::uint32_t> culprits;
  std::uint64_t edom = 0, erange = 0;
  // Sum over inputs of a hash of (input, result, errno): the same for any thread count.
  std::uint64_t digest = 0;
};

// Inputs the options select, and the bit pattern of the index-th of them.
std::uint64_t sweep_input_count(const sweep_options& options);
std::uint32_t sweep_input(const sweep_options& options, std::uint64_t index);

sweep_report run_sweep(const sweep_job& job, const sweep_options& options);

const char* status_name(sweep_status s);

// The tool's "sweep" command: quorin-math sweep FUNC|all [--all] [options].
constexpr const char* sweep_usage =
    "usage: quorin-math sweep FUNC[,FUNC...]|all [--all] [--per-binade N] [--threads N] "
    "[--stall SECONDS] [--limit SECONDS]";

int sweep_command(int argc, char** argv);

}  // namespace quorin_tool
