/*
 * Runs a function over a range of input indexes in a watched child and turns what the watcher saw
 * into a report. run_sweep maps indexes to bit patterns through sweep_input; its workers add their
 * counts to a block of shared memory, read back after run_watched returns. After a hang the
 * in-flight indexes are mapped to culprits directly; after a crash fails_alone first calls them
 * one at a time.
 */
#include "sweep.hpp"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <vector>

#include "harness/hash.hpp"
#include "quorin/math/bits.hpp"
#include "harness/worker_pool.hpp"

namespace quorin_tool {
namespace {

// What the workers add up, in memory the watched child shares with this process.
struct totals {
  std::atomic<std::uint64_t> edom{0}, erange{0}, digest{0};
};


using quorin::math::detail::float_from_bits;

double since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Calls the function on one input in a child of its own; true if that child dies, exits
// with a failure, or does not finish within the stall limit.
bool fails_alone(const sweep_job& job, std::uint32_t bits, double stall_seconds) {
  // Output still buffered at the fork would exist in both processes, so it is written out first.
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    (void)job.call(job.context, float_from_bits(bits));
    // _exit skips the atexit handlers and stdio buffers inherited from the parent.
    _exit(0);
  }
  // A failed fork proves nothing about the input, so it is not blamed.
  if (child < 0) return false;
  const auto start = std::chrono::steady_clock::now();
  int status = 0;
  // With WNOHANG, waitpid returns 0 while the child is still running, so this polls about once a
  // millisecond.
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (since(start) > stall_seconds) {
      kill(child, SIGKILL);
      // Collects the killed child so that it does not stay behind as a zombie.
      waitpid(child, &status, 0);
      return true;
    }
    usleep(1000);
  }
  return !WIFEXITED(status) || WEXITSTATUS(status) != 0;
}

quorin_harness::stratified_sample sample_of(const sweep_options& options) {
  return {options.per_binade};
}

}  // namespace

std::uint64_t sweep_input_count(const sweep_options& options) {
  // Widened before the shift, because 2^32 does not fit in 32 bits.
  if (options.all_inputs) return std::uint64_t{1} << 32;
  return sample_of(options).size();
}

std::uint32_t sweep_input(const sweep_options& options, std::uint64_t index) {
  // Here the index is the bit pattern itself: index 0x3f800000 is 1.0f.
  if (options.all_inputs) return static_cast<std::uint32_t>(index);
  return sample_of(options)[index];
}

sweep_report run_sweep(const sweep_job& job, const sweep_options& options) {
  sweep_report report;
  report.name = job.name;
  quorin_harness::shared_block<totals> sums;
  quorin_harness::pool_plan plan;
  plan.total = sweep_input_count(options);
  plan.threads = options.threads;
  const quorin_harness::chunk_work work = [&](unsigned, std::uint64_t begin, std::uint64_t end,
                                              const quorin_harness::pool_cursor& cursor) {
    std::uint64_t edom = 0, erange = 0, digest = 0;
    for (std::uint64_t i = begin; i < end; ++i) {
      cursor.at(i);
      const std::uint32_t bits = sweep_input(options, i);
      // A successful call may leave errno alone, so a value left by the previous input would be
      // counted again.
      errno = 0;
      const std::uint64_t r = job.call(job.context, float_from_bits(bits));
      const int e = errno;
      edom += e == EDOM;
      erange += e == ERANGE;
      // The input fills the upper half and the hashed result and errno are mixed in. Unsigned
      // addition wraps and does not depend on order, so the split into chunks does not change the
      // sum.
      digest += quorin_harness::splitmix64((std::uint64_t{bits} << 32) ^ quorin_harness::splitmix64(r) ^ static_cast<std::uint64_t>(e));
    }
    // Added once per chunk to spare the shared atomics; a chunk cut short contributes nothing
    // here.
    sums->edom.fetch_add(edom);
    sums->erange.fetch_add(erange);
    sums->digest.fetch_add(digest);
  };
  const quorin_harness::watch_report w =
      quorin_harness::run_watched(plan, work, {options.stall_seconds, options.limit_seconds});
  report.seconds = w.seconds;
  report.cpu_seconds = w.cpu_seconds;
  report.inputs = w.done;
  report.edom = sums->edom.load();
  report.erange = sums->erange.load();
  report.digest = sums->digest.load();
  report.signal = w.signal;
  report.exit_code = w.exit_code;
  switch (w.status) {
    case quorin_harness::watch_status::finished: report.status = sweep_status::ok; break;
    case quorin_harness::watch_status::hung:
      report.status = sweep_status::hung;
      for (std::uint64_t i : w.in_flight) report.culprits.push_back(sweep_input(options, i));
      break;
    case quorin_harness::watch_status::over_time_limit:
      report.status = sweep_status::over_time_limit;
      break;
    case quorin_harness::watch_status::crashed: {
      report.status = sweep_status::crashed;
      // One of the in-flight inputs crashed its worker; find which by calling each alone.
      std::vector<std::uint32_t> in_flight;
      for (std::uint64_t i : w.in_flight) in_flight.push_back(sweep_input(options, i));
      for (std::uint32_t bits : in_flight)
        if (fails_alone(job, bits, options.stall_seconds)) report.culprits.push_back(bits);
      // When no input fails alone, the whole in-flight list is reported.
      if (report.culprits.empty()) report.culprits = in_flight;
      break;
    }
    case quorin_harness::watch_status::failed: report.status = sweep_status::failed; break;
  }
  return report;
}

const char* status_name(sweep_status s) {
  switch (s) {
    case sweep_status::ok: return "ok";
    case sweep_status::crashed: return "CRASHED";
    case sweep_status::hung: return "HUNG";
    case sweep_status::over_time_limit: return "OVER TIME LIMIT";
    case sweep_status::failed: return "FAILED";
  }
  return "?";
}

}  // namespace quorin_tool
