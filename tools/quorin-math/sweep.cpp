#include "sweep.hpp"

#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <new>
#include <thread>

namespace quorin_tool {
namespace {

constexpr std::uint64_t idle = ~std::uint64_t{0};
constexpr std::uint64_t chunk = 1u << 16;
constexpr unsigned max_workers = 256;

// Lives in memory shared with the child, so that the watchdog sees each worker's input.
struct alignas(64) worker_slot {
  std::atomic<std::uint64_t> current{idle};  // index of the input being called
};

struct shared_state {
  std::atomic<std::uint64_t> next{0};
  std::atomic<std::uint64_t> done{0};
  std::atomic<std::uint64_t> edom{0}, erange{0}, digest{0};
  worker_slot workers[max_workers];
};

std::uint64_t mix(std::uint64_t z) {
  z += 0x9e3779b97f4a7c15ull;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

float float_of(std::uint32_t b) {
  float f;
  __builtin_memcpy(&f, &b, sizeof f);
  return f;
}

void work(const sweep_job& job, const sweep_options& options, shared_state& s, unsigned w) {
  const std::uint64_t total = sweep_input_count(options);
  std::uint64_t done = 0, edom = 0, erange = 0, digest = 0;
  for (std::uint64_t begin; (begin = s.next.fetch_add(chunk)) < total;) {
    const std::uint64_t end = begin + chunk < total ? begin + chunk : total;
    for (std::uint64_t i = begin; i < end; ++i) {
      s.workers[w].current.store(i, std::memory_order_relaxed);
      const std::uint32_t bits = sweep_input(options, i);
      errno = 0;
      const std::uint64_t r = job.call(job.context, float_of(bits));
      const int e = errno;
      edom += e == EDOM;
      erange += e == ERANGE;
      digest += mix((std::uint64_t{bits} << 32) ^ mix(r) ^ static_cast<std::uint64_t>(e));
    }
    done += end - begin;
  }
  s.workers[w].current.store(idle, std::memory_order_relaxed);
  s.done.fetch_add(done);
  s.edom.fetch_add(edom);
  s.erange.fetch_add(erange);
  s.digest.fetch_add(digest);
}

[[noreturn]] void child_main(const sweep_job& job, const sweep_options& options, shared_state& s,
                             unsigned threads) {
  std::vector<std::thread> pool;
  for (unsigned w = 1; w < threads; ++w)
    pool.emplace_back(work, std::cref(job), std::cref(options), std::ref(s), w);
  work(job, options, s, 0);
  for (auto& t : pool) t.join();
  _exit(0);
}

double since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Calls the function on one input in a child of its own; true if that child dies, exits
// with a failure, or does not finish within the stall limit.
bool fails_alone(const sweep_job& job, std::uint32_t bits, double stall_seconds) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    (void)job.call(job.context, float_of(bits));
    _exit(0);
  }
  if (child < 0) return false;
  const auto start = std::chrono::steady_clock::now();
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (since(start) > stall_seconds) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      return true;
    }
    usleep(1000);
  }
  return !WIFEXITED(status) || WEXITSTATUS(status) != 0;
}

}  // namespace

std::uint64_t sweep_input_count(const sweep_options& options) {
  if (options.all_inputs) return std::uint64_t{1} << 32;
  return 512ull * (options.per_binade < 4 ? 4 : options.per_binade);
}

// The sample takes both ends of every binade's significand range and evenly spaced odd
// patterns between them, for each of the 512 sign-and-exponent values.
std::uint32_t sweep_input(const sweep_options& options, std::uint64_t index) {
  if (options.all_inputs) return static_cast<std::uint32_t>(index);
  constexpr std::uint32_t significand = (1u << 23) - 1;
  const std::uint64_t k = options.per_binade < 4 ? 4 : options.per_binade;
  const std::uint32_t base = static_cast<std::uint32_t>(index / k) << 23;
  const std::uint64_t j = index % k;
  if (j < 2) return base | static_cast<std::uint32_t>(j);
  if (j < 4) return base | (significand - static_cast<std::uint32_t>(j - 2));
  const std::uint64_t inner = k - 4;
  return base | static_cast<std::uint32_t>((significand * (j - 3) / (inner + 1)) | 1);
}

sweep_report run_sweep(const sweep_job& job, const sweep_options& options) {
  sweep_report report;
  report.name = job.name;
  const unsigned threads = options.threads == 0            ? 1
                           : options.threads > max_workers ? max_workers
                                                           : options.threads;
  void* memory = mmap(nullptr, sizeof(shared_state), PROT_READ | PROT_WRITE,
                      MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) return report;
  shared_state& s = *new (memory) shared_state();

  // Output still buffered would otherwise be written again by a child that flushes it.
  std::fflush(nullptr);
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) child_main(job, options, s, threads);
  if (child < 0) {
    munmap(memory, sizeof(shared_state));
    return report;
  }

  // The watchdog: a worker whose input has not changed for the stall time is hung.
  std::vector<std::uint64_t> last(threads, idle);
  std::vector<std::chrono::steady_clock::time_point> changed(threads, start);
  int status = 0;
  struct rusage usage {};
  for (;;) {
    const pid_t r = wait4(child, &status, WNOHANG, &usage);
    if (r == child) break;
    if (r < 0) {
      report.status = sweep_status::failed;
      break;
    }
    const auto now = std::chrono::steady_clock::now();
    for (unsigned w = 0; w < threads && report.culprits.empty(); ++w) {
      const std::uint64_t cur = s.workers[w].current.load(std::memory_order_relaxed);
      if (cur != last[w]) {
        last[w] = cur;
        changed[w] = now;
      } else if (cur != idle &&
                 std::chrono::duration<double>(now - changed[w]).count() > options.stall_seconds) {
        report.status = sweep_status::hung;
        report.culprits.push_back(sweep_input(options, cur));
      }
    }
    if (report.culprits.empty() && options.limit_seconds > 0 &&
        since(start) > options.limit_seconds)
      report.status = sweep_status::over_time_limit;
    if (report.status == sweep_status::hung || report.status == sweep_status::over_time_limit) {
      kill(child, SIGKILL);
      wait4(child, &status, 0, &usage);
      break;
    }
    usleep(20000);
  }
  report.seconds = since(start);
  report.cpu_seconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       1e-6 * static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
  report.inputs = s.done.load();
  report.edom = s.edom.load();
  report.erange = s.erange.load();
  report.digest = s.digest.load();

  if (report.status == sweep_status::hung || report.status == sweep_status::over_time_limit) {
    // Reported as found.
  } else if (WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
             report.inputs == sweep_input_count(options)) {
    report.status = sweep_status::ok;
  } else if (WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) != 0)) {
    // Killed by a signal, or ended by a handler of its own (a sanitizer's, for one).
    report.status = sweep_status::crashed;
    report.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    report.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 0;
    // One of the in-flight inputs crashed its worker; find which by calling each alone.
    std::vector<std::uint32_t> in_flight;
    for (unsigned w = 0; w < threads; ++w) {
      const std::uint64_t cur = s.workers[w].current.load(std::memory_order_relaxed);
      if (cur != idle) in_flight.push_back(sweep_input(options, cur));
    }
    for (std::uint32_t bits : in_flight)
      if (fails_alone(job, bits, options.stall_seconds)) report.culprits.push_back(bits);
    if (report.culprits.empty()) report.culprits = in_flight;
  } else {
    report.status = sweep_status::failed;
  }
  munmap(memory, sizeof(shared_state));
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
