// Runs every one of the 2^32 float inputs through the library and through the reference
// model, on all cores, and reports each input where value bits or errno differ (and, for
// functions that must preserve them or raise none, the exception flags).
#include <atomic>
#include <cerrno>
#include <cfenv>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "exhaustive.hpp"
#include "parallel_sweep.hpp"

namespace quorin_exhaustive {

namespace {
std::vector<model>& models() {
  static std::vector<model> all;
  return all;
}
}  // namespace

registration::registration(const model& m) {
  models().push_back(m);
}

namespace {
std::vector<pair_model>& pair_models() {
  static std::vector<pair_model> all;
  return all;
}
}  // namespace

pair_registration::pair_registration(const pair_model& m) {
  pair_models().push_back(m);
}

namespace {

struct mismatch {
  std::uint32_t input;
  std::uint64_t library, reference;
  int library_errno, reference_errno;
  int flags_before, flags_after;
};

constexpr int exception_subsets[] = {0, FE_INEXACT, FE_ALL_EXCEPT, FE_INVALID | FE_UNDERFLOW,
                                     FE_DIVBYZERO | FE_OVERFLOW};

// Compares one input; returns true when library and reference agree.
bool check(const model& m, std::uint32_t input, mismatch& out) {
  float x;
  std::memcpy(&x, &input, sizeof x);
  // Flags preserved: a mix raised before the call must be all there is after it. No flag
  // raised: a clear state must stay clear.
  const bool flags_checked = m.preserves_flags || m.raises_no_flag;
  const int before = m.preserves_flags ? exception_subsets[input % 5] : 0;
  if (flags_checked) {
    std::feclearexcept(FE_ALL_EXCEPT);
    std::feraiseexcept(before);
  }
  errno = 0;
  const std::uint64_t lib = m.library(x);
  const int lib_errno = errno;
  const int after = flags_checked ? std::fetestexcept(FE_ALL_EXCEPT) : 0;
  errno = 0;
  const std::uint64_t ref = m.reference(x);
  const int ref_errno = errno;
  const bool flags_ok = !flags_checked || after == before;
  if (lib == ref && lib_errno == ref_errno && flags_ok) return true;
  out = {input, lib, ref, lib_errno, ref_errno, before, after};
  return false;
}

int run(const model& m, unsigned threads) {
  constexpr std::uint64_t total = 1ull << 32;
  constexpr std::uint64_t chunk = 1u << 20;
  const auto outcome = parallel_sweep<mismatch>(
      total, chunk, threads, [&](std::uint64_t begin, std::uint64_t end, auto& report) {
        mismatch found;
        for (std::uint64_t i = begin; i < end; ++i)
          if (!check(m, static_cast<std::uint32_t>(i), found)) report(found);
      });
  std::printf("%-12s %" PRIu64 " inputs, %" PRIu64 " mismatches, %.1f s\n",
              std::string(m.name).c_str(), total, outcome.failures, outcome.seconds);
  for (const mismatch& f : outcome.first)
    std::printf("  input 0x%08" PRIx32 ": library 0x%08" PRIx64 " errno %d, reference 0x%08" PRIx64
                " errno %d, flags 0x%02x -> 0x%02x\n",
                f.input, f.library, f.library_errno, f.reference, f.reference_errno, f.flags_before,
                f.flags_after);
  return outcome.failures == 0 ? 0 : 1;
}

}  // namespace
}  // namespace quorin_exhaustive

int main(int argc, char** argv) {
  using namespace quorin_exhaustive;
  if (argc < 2 || std::string(argv[1]) == "--help") {
    std::printf("usage: quorin-exhaustive FUNC... | all\nfunctions:");
    for (const model& m : models()) std::printf(" %s", std::string(m.name).c_str());
    std::printf("\nsampled pairs:");
    for (const pair_model& m : pair_models()) std::printf(" %s", std::string(m.name).c_str());
    std::printf("\n");
    return argc < 2 ? 2 : 0;
  }
  const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  int status = 0;
  for (int a = 1; a < argc; ++a) {
    const std::string wanted = argv[a];
    bool found = false;
    for (const model& m : models()) {
      if (wanted != "all" && m.name != wanted) continue;
      found = true;
      status |= run(m, threads);
    }
    for (const pair_model& m : pair_models()) {
      if (wanted != "all" && m.name != wanted) continue;
      found = true;
      status |= run_sampled(m, threads);
    }
    if (!found) {
      std::fprintf(stderr, "quorin-exhaustive: unknown function '%s'\n", wanted.c_str());
      return 2;
    }
  }
  return status;
}
