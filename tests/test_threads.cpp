// Many threads load the library at the same moment and at once call every exported
// function over a sweep of inputs; each must get exactly what a single thread gets.
//
// This program is not linked against the library: it loads it with dlopen, so the
// threads' first calls meet the library straight after its load-time initialisation.
// The single-thread results come from a child process that loads its own copy first.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "interface_calls.hpp"
#include "harness/worker_pool.hpp"
#include "stratified_inputs.hpp"

namespace {

constexpr unsigned per_binade = 16;  // 8192 inputs per function

// Shared with the child that computes the single-thread results.
struct reference_table {
  call_outcome* outcomes = nullptr;  // [function][input]
  std::size_t bytes = 0;
};

reference_table map_reference(std::size_t functions, std::size_t inputs) {
  reference_table t;
  t.bytes = functions * inputs * sizeof(call_outcome);
  void* p = mmap(nullptr, t.bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  t.outcomes = p == MAP_FAILED ? nullptr : static_cast<call_outcome*>(p);
  return t;
}

// Returns the child's exit status: 0 once every result is in the table.
int compute_reference_in_child(const std::vector<input_pair>& inputs, reference_table& table) {
  const pid_t child = fork();
  if (child == 0) {
    void* handle = dlopen(QUORIN_MATH_LIBRARY, RTLD_NOW);
    if (!handle) _exit(3);
    const auto lib = resolve_interface(handle, nullptr);
    for (std::size_t f = 0; f < lib.size(); ++f)
      for (std::size_t i = 0; i < inputs.size(); ++i)
        table.outcomes[f * inputs.size() + i] = call_function(lib[f], inputs[i].x, inputs[i].y);
    _exit(0);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

struct mismatch {
  unsigned thread;
  std::string_view function;
  float x, y;
  call_outcome got, want;
};

// Holds every thread until all have arrived, so that they call dlopen together.
class start_line {
 public:
  explicit start_line(unsigned n) : waiting_(n) {}
  void arrive_and_wait() {
    std::unique_lock<std::mutex> hold(lock_);
    if (--waiting_ == 0) {
      go_.notify_all();
      return;
    }
    go_.wait(hold, [&] { return waiting_ == 0; });
  }

 private:
  std::mutex lock_;
  std::condition_variable go_;
  unsigned waiting_;
};

TEST(Threads, EveryThreadGetsTheSingleThreadResultsRightAfterLoading) {
  ASSERT_EQ(dlopen(QUORIN_MATH_LIBRARY, RTLD_LAZY | RTLD_NOLOAD), nullptr)
      << "the library must not be loaded before the threads load it";

  const std::vector<input_pair> inputs = stratified_pairs(per_binade);
  const std::size_t n = inputs.size();
  const std::size_t all = std::size(exported_interface);
  reference_table reference = map_reference(all, n);
  ASSERT_NE(reference.outcomes, nullptr);
  ASSERT_EQ(compute_reference_in_child(inputs, reference), 0);
  ASSERT_EQ(dlopen(QUORIN_MATH_LIBRARY, RTLD_LAZY | RTLD_NOLOAD), nullptr);

  const unsigned threads = std::max(8u, 4 * quorin_harness::usable_cores());
  start_line line(threads);
  std::atomic<unsigned> loaded{0};
  std::atomic<std::uint64_t> calls{0}, failures{0};
  std::atomic<std::size_t> functions_seen{0};
  std::mutex report_lock;
  std::vector<mismatch> first;

  auto worker = [&](unsigned t) {
    line.arrive_and_wait();
    void* handle = dlopen(QUORIN_MATH_LIBRARY, RTLD_NOW);
    if (!handle) return;
    loaded.fetch_add(1);
    const auto lib = resolve_interface(handle, nullptr);
    functions_seen.store(lib.size());
    // Each thread starts on another function and at another input, so that first calls of
    // every function and every branch meet each other.
    std::uint64_t local_calls = 0;
    for (std::size_t k = 0; k < lib.size(); ++k) {
      const std::size_t f = (k + t) % lib.size();
      for (std::size_t j = 0; j < n; ++j) {
        const std::size_t i = (j + t * 97) % n;
        const call_outcome got = call_function(lib[f], inputs[i].x, inputs[i].y);
        const call_outcome& want = reference.outcomes[f * n + i];
        ++local_calls;
        if (got == want) continue;
        failures.fetch_add(1);
        std::lock_guard<std::mutex> hold(report_lock);
        if (first.size() < 10)
          first.push_back({t, lib[f].info->name, inputs[i].x, inputs[i].y, got, want});
      }
    }
    calls.fetch_add(local_calls);
    dlclose(handle);
  };

  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t) pool.emplace_back(worker, t);
  for (auto& th : pool) th.join();
  munmap(reference.outcomes, reference.bytes);

  EXPECT_EQ(loaded.load(), threads) << "dlopen failed: " << dlerror();
  EXPECT_EQ(functions_seen.load(), all) << "the library must export the whole interface";
  EXPECT_EQ(calls.load(), std::uint64_t{threads} * functions_seen.load() * n);
  EXPECT_EQ(failures.load(), 0u);
  for (const mismatch& m : first)
    ADD_FAILURE() << "thread " << m.thread << ": " << m.function << "(" << m.x << ", " << m.y
                  << ") gave bits 0x" << std::hex << m.got.value << " errno " << std::dec
                  << m.got.error << " flags " << m.got.flags << ", single thread 0x" << std::hex
                  << m.want.value << " errno " << std::dec << m.want.error << " flags "
                  << m.want.flags;
}

}  // namespace
