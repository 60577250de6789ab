// The sampled run of the two-argument functions: every kind of float crossed with every
// other (zeros, subnormals, the normal edge, powers of two with their neighbours, ordinary
// values, the largest finite values, infinities, NaNs of both signs with payloads), then
// random pairs, comparing value bits and errno with the reference model.
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "exhaustive.hpp"
#include "parallel_sweep.hpp"

namespace quorin_exhaustive {
namespace {

float float_from(std::uint32_t b) {
  float f;
  std::memcpy(&f, &b, sizeof f);
  return f;
}

std::vector<float> special_floats() {
  std::vector<std::uint32_t> magnitudes = {
      0x00000000, 0x00000001,     0x00000002, 0x00000003, 0x00400000, 0x007ffffe,
      0x007fffff, 0x0d000000 - 1, 0x0d000000, 0x0d000001,  // around 2^-101, the scaling threshold
      0x3dcccccd, 0x3f000000 - 1, 0x3f7fffff, 0x3fc00000,  // 0.1, below 0.5, below 1, 1.5
      0x40490fdb, 0x40a00000,     0x4b000001, 0x501502f9,  // pi, 5, 2^23 + 1, 1e10
      0x7f7ffffe, 0x7f7fffff,                              // the largest finite values
      0x7f800000,                                          // infinity
      0x7fc00000, 0x7fc00001,     0x7fffffff,              // quiet NaNs, with payloads
      0x7f800001, 0x7fa00000,                              // signalling NaNs
  };
  // Every power of two with both neighbours: the binade edges where the spacing changes.
  for (std::uint32_t e = 1; e < 255; ++e) {
    magnitudes.push_back((e << 23) - 1);
    magnitudes.push_back(e << 23);
    magnitudes.push_back((e << 23) + 1);
  }
  std::vector<float> all;
  for (std::uint32_t m : magnitudes) {
    all.push_back(float_from(m));
    all.push_back(float_from(m | 0x80000000u));
  }
  return all;
}

// Directions that are not floats: just beside each float, and beyond the float range.
std::vector<long double> between_floats(const std::vector<float>& floats) {
  std::vector<long double> all;
  for (float f : floats) {
    const long double w = f;
    all.push_back(w * (1 + 0x1p-40L));
    all.push_back(w * (1 - 0x1p-40L));
    all.push_back(w + 0x1p-160L);
    all.push_back(w - 0x1p-160L);
  }
  for (long double w : {1e39L, -1e39L, 1e-50L, -1e-50L, 0x1p-16445L, -0x1p-16445L})
    all.push_back(w);
  // Long double NaNs with payloads in the bits a float keeps and in those it drops.
  for (std::uint64_t significand :
       {0xc000000000000000ull, 0xc000000000000001ull, 0xe000010000000000ull}) {
    for (std::uint16_t sign_exponent : {0x7fff, 0xffff}) {
      long double nan = 0;
      std::memcpy(&nan, &significand, sizeof significand);
      std::memcpy(reinterpret_cast<char*>(&nan) + 8, &sign_exponent, sizeof sign_exponent);
      all.push_back(nan);
    }
  }
  return all;
}

// A direction as the float functions and as nexttowardf receive it.
struct direction {
  float y;
  long double wide_y;
};

struct pair_mismatch {
  float x;
  long double y;
  std::uint64_t library, reference;
  int library_errno, reference_errno;
};

bool check_pair(const pair_model& m, float x, direction d, pair_mismatch& out) {
  errno = 0;
  const std::uint64_t lib = m.library(x, d.y, d.wide_y);
  const int lib_errno = errno;
  errno = 0;
  const std::uint64_t ref = m.reference(x, d.y, d.wide_y);
  const int ref_errno = errno;
  if (lib == ref && lib_errno == ref_errno) return true;
  out = {x, m.long_double_direction ? d.wide_y : d.y, lib, ref, lib_errno, ref_errno};
  return false;
}

std::uint64_t next_random(std::uint64_t& state) {
  state ^= state << 13;
  state ^= state >> 7;
  state ^= state << 17;
  return state;
}

}  // namespace

int run_sampled(const pair_model& m, unsigned threads) {
  const std::vector<float> floats = special_floats();
  std::vector<direction> directions;
  for (float f : floats) directions.push_back({f, f});
  if (m.long_double_direction)
    for (long double w : between_floats(floats)) directions.push_back({0.0f, w});
  constexpr std::uint64_t random_pairs = 1ull << 28;
  constexpr std::uint64_t chunk = 1u << 16;
  const std::uint64_t crossed = floats.size() * directions.size();
  const std::uint64_t total = crossed + random_pairs;

  const auto outcome = parallel_sweep<pair_mismatch>(
      total, chunk, threads, [&](std::uint64_t begin, std::uint64_t end, auto& report) {
        pair_mismatch found;
        std::uint64_t state = 0x9e3779b97f4a7c15ull ^ (begin * 0xbf58476d1ce4e5b9ull);
        for (std::uint64_t i = begin; i < end; ++i) {
          float x;
          direction d;
          if (i < crossed) {
            x = floats[i / directions.size()];
            d = directions[i % directions.size()];
          } else {
            const std::uint64_t r = next_random(state);
            x = float_from(static_cast<std::uint32_t>(r));
            d.y = float_from(static_cast<std::uint32_t>(r >> 32));
            d.wide_y = d.y;
            // Half the random directions of nexttowardf lie just beside x.
            if (m.long_double_direction && (r & 0x100000000ull))
              d.wide_y = static_cast<long double>(x) * (1 + ((r >> 33) & 1 ? 0x1p-40L : -0x1p-40L));
          }
          if (!check_pair(m, x, d, found)) report(found);
        }
      });
  std::printf("%-12s %" PRIu64 " pairs (%" PRIu64 " crossed, %" PRIu64 " random), %" PRIu64
              " mismatches, %.1f s\n",
              std::string(m.name).c_str(), total, crossed, random_pairs, outcome.failures,
              outcome.seconds);
  for (const pair_mismatch& f : outcome.first) {
    std::uint32_t xb;
    std::memcpy(&xb, &f.x, sizeof xb);
    std::printf("  x 0x%08" PRIx32 ", y %La: library 0x%08" PRIx64
                " errno %d, reference 0x%08" PRIx64 " errno %d\n",
                xb, f.y, f.library, f.library_errno, f.reference, f.reference_errno);
  }
  return outcome.failures == 0 ? 0 : 1;
}

}  // namespace quorin_exhaustive
