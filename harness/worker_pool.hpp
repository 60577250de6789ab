// The one worker pool of every sweep: an index range cut into chunks that the workers take
// in turn, a progress line on a terminal, and, for callers that must survive a crash or a
// hang of the function under test, the same pool in a child process under a watchdog.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <new>
#include <string>
#include <vector>

namespace quorin_harness {

// The cores this process may run on.
unsigned usable_cores();

// Where a worker is: the index of the input it is calling, which the watchdog reads.
class pool_cursor {
 public:
  explicit pool_cursor(std::atomic<std::uint64_t>& slot) : slot_(slot) {}
  void at(std::uint64_t index) const { slot_.store(index, std::memory_order_relaxed); }

 private:
  std::atomic<std::uint64_t>& slot_;
};

// The inputs [begin, end) on worker number `worker` (0 to threads - 1), which may keep state
// of its own under that number without a lock.
using chunk_work = std::function<void(unsigned worker, std::uint64_t begin, std::uint64_t end,
                                      const pool_cursor& cursor)>;

struct pool_plan {
  std::uint64_t total = 0;
  std::uint64_t chunk = 1u << 16;
  unsigned threads = 1;
  // Called on the calling thread about four times a second with the share done so far.
  std::function<void(double done, double seconds)> progress;
};

// Runs the plan on threads of this process; returns the wall-clock seconds.
double run_pool(const pool_plan& plan, const chunk_work& work);

struct watch_limits {
  double stall_seconds = 20;  // a worker on one input this long is hung
  double limit_seconds = 0;   // the whole run; 0 for no limit
};

enum class watch_status { finished, crashed, hung, over_time_limit, failed };

struct watch_report {
  watch_status status = watch_status::failed;
  std::uint64_t done = 0;  // inputs whose chunk was completed
  double seconds = 0;      // wall clock
  double cpu_seconds = 0;  // the child's user and system time
  int signal = 0;          // crashed: the signal, or 0 if the child exited
  int exit_code = 0;       // crashed without a signal: the child's exit status
  // crashed: the indices in flight when it died; hung: the index the stalled worker was on.
  std::vector<std::uint64_t> in_flight;
};

// Runs the plan in a child process watched from this one. Whatever the work computes must
// go to memory shared with the child (shared_block), since the child's own memory is gone
// when it ends.
watch_report run_watched(const pool_plan& plan, const chunk_work& work,
                         const watch_limits& limits);

// Zero-initialised memory that a child process writes and its parent reads.
class shared_memory {
 public:
  explicit shared_memory(std::size_t bytes);
  ~shared_memory();
  shared_memory(const shared_memory&) = delete;
  shared_memory& operator=(const shared_memory&) = delete;
  void* data() const { return data_; }

 private:
  void* data_;
  std::size_t bytes_;
};

template <class T>
class shared_block {
 public:
  shared_block() : memory_(sizeof(T)), value_(new (memory_.data()) T()) {}
  ~shared_block() { value_->~T(); }
  T& operator*() const { return *value_; }
  T* operator->() const { return value_; }

 private:
  shared_memory memory_;
  T* value_;
};

// A progress line on standard error while it is a terminal ("erff  42%  12 s"), erased at
// the end; nothing at all otherwise, so logs stay clean.
class progress_line {
 public:
  explicit progress_line(std::string label);
  ~progress_line();
  progress_line(const progress_line&) = delete;
  progress_line& operator=(const progress_line&) = delete;
  // For pool_plan::progress.
  std::function<void(double, double)> callback();

 private:
  std::string label_;
  bool shown_ = false;
  bool terminal_;
};

// The first few findings of a sweep (those of lowest index, so that any thread count gives
// the same ones) and the count of all of them.
template <class Finding>
class first_findings {
 public:
  explicit first_findings(std::size_t keep = 8) : keep_(keep) {}
  void add(std::uint64_t index, const Finding& f) {
    count_.fetch_add(1, std::memory_order_relaxed);
    std::lock_guard<std::mutex> hold(lock_);
    if (kept_.size() == keep_ && index >= kept_.back().first) return;
    kept_.insert(std::upper_bound(kept_.begin(), kept_.end(), index,
                                  [](std::uint64_t i, const auto& k) { return i < k.first; }),
                 {index, f});
    if (kept_.size() > keep_) kept_.pop_back();
  }
  std::uint64_t count() const { return count_.load(); }
  std::vector<Finding> first() const {
    std::vector<Finding> out;
    for (const auto& k : kept_) out.push_back(k.second);
    return out;
  }

 private:
  std::size_t keep_;
  std::atomic<std::uint64_t> count_{0};
  std::mutex lock_;
  std::vector<std::pair<std::uint64_t, Finding>> kept_;
};

constexpr unsigned max_per_binade = 1u << 23;

// A stratified sample of the float bit patterns: for each of the 512 signs and exponents,
// both ends of the significand range and evenly spaced odd patterns between them,
// per_binade (at least 4) in all.
struct stratified_sample {
  unsigned per_binade = 4096;  // from 4 to max_per_binade, which is every pattern of a binade
  std::uint64_t size() const;
  std::uint32_t operator[](std::uint64_t index) const;
};

}  // namespace quorin_harness
