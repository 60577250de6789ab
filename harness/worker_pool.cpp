/*
 * Spreads an index range over threads that claim chunks from one atomic counter, either in this
 * process or in a forked child that the parent polls. Both routes run work_on over a pool_state,
 * where next hands out chunks, done counts completed inputs and each slot shows its worker's
 * current index. In the forked route that state lies in shared memory, so the parent can read it
 * even after the child has died.
 */
#include "worker_pool.hpp"

#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace quorin_harness {
namespace {

// Marks a worker that is on no input; the watchdog skips it, so no input may have this index.
constexpr std::uint64_t idle = ~std::uint64_t{0};
// The slots are a fixed array so that pool_state fits in one shared mapping; worker_count keeps
// worker numbers within it.
constexpr unsigned max_workers = 256;

using clock = std::chrono::steady_clock;

double since(clock::time_point start) {
  return std::chrono::duration<double>(clock::now() - start).count();
}

unsigned worker_count(const pool_plan& plan) {
  return std::clamp(plan.threads, 1u, max_workers);
}

// What the workers share with whoever watches them; in a child's case, through shared memory.
struct alignas(64) worker_slot {
  std::atomic<std::uint64_t> current{idle};  // index of the input being called
};

struct pool_state {
  std::atomic<std::uint64_t> next{0};
  std::atomic<std::uint64_t> done{0};
  worker_slot workers[max_workers];
};

void work_on(const pool_plan& plan, const chunk_work& work, pool_state& s, unsigned w) {
  const pool_cursor cursor(s.workers[w].current);
  // Each fetch_add claims a chunk no other worker gets: with total 100000 and chunk 65536 they
  // receive [0, 65536) and [65536, 100000), and 131072 ends the loop. chunk must be above 0, or
  // next would never advance.
  for (std::uint64_t begin; (begin = s.next.fetch_add(plan.chunk)) < plan.total;) {
    const std::uint64_t end = std::min(begin + plan.chunk, plan.total);
    work(w, begin, end, cursor);
    s.done.fetch_add(end - begin);
  }
  // A finished worker must not leave its last index behind, or the watchdog would take it for hung
  // while others still work.
  cursor.at(idle);
}

// Every worker but the first on threads of their own; the first on the calling thread when
// nothing else needs it.
void run_workers(const pool_plan& plan, const chunk_work& work, pool_state& s, bool caller_works) {
  const unsigned threads = worker_count(plan);
  std::vector<std::thread> pool;
  for (unsigned w = caller_works ? 1 : 0; w < threads; ++w)
    pool.emplace_back(work_on, std::cref(plan), std::cref(work), std::ref(s), w);
  if (caller_works) work_on(plan, work, s, 0);
  for (auto& t : pool) t.join();
}

void report_progress(const pool_plan& plan, const pool_state& s, clock::time_point start) {
  if (plan.progress && plan.total > 0)
    plan.progress(static_cast<double>(s.done.load()) / static_cast<double>(plan.total),
                  since(start));
}

}  // namespace

unsigned usable_cores() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
    return static_cast<unsigned>(CPU_COUNT(&set));
  const unsigned n = std::thread::hardware_concurrency();
  return n ? n : 1;
}

double run_pool(const pool_plan& plan, const chunk_work& work) {
  pool_state s;
  const auto start = clock::now();
  // Without a callback the calling thread serves as worker 0; with one it stays free to poll, and
  // the call may return up to a quarter second after the work ends.
  if (!plan.progress) {
    run_workers(plan, work, s, true);
    return since(start);
  }
  std::thread workers(run_workers, std::cref(plan), std::cref(work), std::ref(s), false);
  while (s.done.load() < plan.total) {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    report_progress(plan, s, start);
  }
  workers.join();
  return since(start);
}

watch_report run_watched(const pool_plan& plan, const chunk_work& work,
                         const watch_limits& limits) {
  watch_report report;
  const unsigned threads = worker_count(plan);
  shared_block<pool_state> shared;
  pool_state& s = *shared;

  // Output still buffered would otherwise be written again by a child that flushes it.
  std::fflush(nullptr);
  const auto start = clock::now();
  const pid_t child = fork();
  if (child == 0) {
    run_workers(plan, work, s, true);
    // _exit skips the exit handlers and static destructors inherited from the parent, which are
    // the parent's to run.
    _exit(0);
  }
  if (child < 0) return report;

  // The watchdog: a worker whose input has not changed for the stall time is hung.
  std::vector<std::uint64_t> last(threads, idle);
  std::vector<clock::time_point> changed(threads, start);
  auto last_progress = start;
  int status = 0;
  struct rusage usage {};
  bool stopped = false;
  for (;;) {
    const pid_t r = wait4(child, &status, WNOHANG, &usage);
    if (r == child) break;
    if (r < 0) return report;
    const auto now = clock::now();
    for (unsigned w = 0; w < threads && !stopped; ++w) {
      const std::uint64_t cur = s.workers[w].current.load(std::memory_order_relaxed);
      // Only a changed index restarts a worker's timer, so the work has to move the cursor at each
      // input: a long chunk announced by its first index alone would count as hung.
      if (cur != last[w]) {
        last[w] = cur;
        changed[w] = now;
      } else if (cur != idle &&
                 std::chrono::duration<double>(now - changed[w]).count() > limits.stall_seconds) {
        report.status = watch_status::hung;
        report.in_flight.push_back(cur);
        stopped = true;
      }
    }
    if (!stopped && limits.limit_seconds > 0 && since(start) > limits.limit_seconds) {
      report.status = watch_status::over_time_limit;
      stopped = true;
    }
    if (stopped) {
      kill(child, SIGKILL);
      wait4(child, &status, 0, &usage);
      break;
    }
    if (std::chrono::duration<double>(now - last_progress).count() >= 0.25) {
      report_progress(plan, s, start);
      last_progress = now;
    }
    usleep(20000);
  }
  report.seconds = since(start);
  report.cpu_seconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       1e-6 * static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
  report.done = s.done.load();
  // The status of a stopped child shows the SIGKILL sent above, which would otherwise be reported
  // as a crash.
  if (stopped) return report;
  // An exit status of 0 with inputs left over matches neither branch and stays failed.
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && report.done == plan.total) {
    report.status = watch_status::finished;
  } else if (WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) != 0)) {
    // Killed by a signal, or ended by a handler of its own (a sanitizer's, for one).
    report.status = watch_status::crashed;
    report.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    report.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 0;
    for (unsigned w = 0; w < threads; ++w) {
      const std::uint64_t cur = s.workers[w].current.load(std::memory_order_relaxed);
      if (cur != idle) report.in_flight.push_back(cur);
    }
  }
  return report;
}

shared_memory::shared_memory(std::size_t bytes) : bytes_(bytes) {
  data_ = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (data_ == MAP_FAILED) throw std::bad_alloc();
}

shared_memory::~shared_memory() {
  munmap(data_, bytes_);
}

progress_line::progress_line(std::string label)
    : label_(std::move(label)), terminal_(isatty(STDERR_FILENO) != 0) {}

progress_line::~progress_line() {
  if (shown_) std::fprintf(stderr, "\r\033[K");
}

// An empty function lets run_pool take its route without polling. The lambda holds this, so the
// progress_line must outlive its use.
std::function<void(double, double)> progress_line::callback() {
  if (!terminal_) return nullptr;
  return [this](double done, double seconds) {
    shown_ = true;
    std::fprintf(stderr, "\r\033[K%s  %3.0f%%  %.0f s", label_.c_str(), 100 * done, seconds);
    std::fflush(stderr);
  };
}

std::uint64_t stratified_sample::size() const {
  return 512ull * std::max(4u, per_binade);
}

// index must be below size(); index / k is the sign and exponent field, j the place within it.
// With per_binade 8, j = 0 to 3 give significands 0, 1, 8388607 and 8388606, j = 4 gives 8388607 /
// 5 = 1677721, and j = 5 gives 3355442, made odd as 3355443.
std::uint32_t stratified_sample::operator[](std::uint64_t index) const {
  constexpr std::uint32_t significand = (1u << 23) - 1;
  const std::uint64_t k = std::max(4u, per_binade);
  const std::uint32_t base = static_cast<std::uint32_t>(index / k) << 23;
  const std::uint64_t j = index % k;
  if (j < 2) return base | static_cast<std::uint32_t>(j);
  if (j < 4) return base | (significand - static_cast<std::uint32_t>(j - 2));
  const std::uint64_t inner = k - 4;
  return base | static_cast<std::uint32_t>((significand * (j - 3) / (inner + 1)) | 1);
}

}  // namespace quorin_harness
