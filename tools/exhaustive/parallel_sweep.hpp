// The worker pool both sweeps share: chunks of an index range handed out to every core, and
// the first few mismatches kept for the report.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace quorin_exhaustive {

template <class Mismatch>
struct sweep_outcome {
  std::uint64_t failures = 0;
  std::vector<Mismatch> first;  // at most ten, in no particular order
  double seconds = 0;
};

// Calls check_chunk(begin, end, report) over [0, total) in chunks on `threads` threads;
// check_chunk calls report(mismatch) for each input where library and reference differ.
template <class Mismatch, class CheckChunk>
sweep_outcome<Mismatch> parallel_sweep(std::uint64_t total, std::uint64_t chunk, unsigned threads,
                                       CheckChunk check_chunk) {
  std::atomic<std::uint64_t> next{0};
  std::atomic<std::uint64_t> failures{0};
  std::mutex lock;
  sweep_outcome<Mismatch> outcome;
  const auto start = std::chrono::steady_clock::now();
  auto report = [&](const Mismatch& m) {
    failures.fetch_add(1);
    std::lock_guard<std::mutex> hold(lock);
    if (outcome.first.size() < 10) outcome.first.push_back(m);
  };
  auto worker = [&] {
    for (std::uint64_t begin; (begin = next.fetch_add(chunk)) < total;)
      check_chunk(begin, std::min(begin + chunk, total), report);
  };
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t) pool.emplace_back(worker);
  for (auto& t : pool) t.join();
  outcome.failures = failures.load();
  outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return outcome;
}

}  // namespace quorin_exhaustive
