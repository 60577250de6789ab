// A registry of reference models, each a plain transcription of one function's algorithm,
// written apart from the library's templates and with the decimal constants of its tables.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace quorin_exhaustive {

// Results are compared as bit patterns widened to 64 bits.
inline std::uint64_t result_bits(float f) {
  std::uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}
inline std::uint64_t result_bits(long long i) {
  return static_cast<std::uint64_t>(i);
}
inline std::uint64_t result_bits(long i) {
  return static_cast<std::uint64_t>(i);
}
inline std::uint64_t result_bits(int i) {
  return static_cast<std::uint64_t>(i);
}
inline std::uint64_t result_bits(bool b) {
  return b;
}

struct model {
  std::string_view name;
  std::uint64_t (*library)(float);
  std::uint64_t (*reference)(float);
  // The library must leave every exception flag exactly as it found it.
  bool preserves_flags = false;
  bool float_result = true;
  // The library must raise no exception flag at all.
  bool raises_no_flag = false;
};

// Each reference file registers its models with a static object of this type.
struct registration {
  explicit registration(const model& m);
};

// A two-argument function, checked on a sample instead of all 2^64 pairs: every kind of
// float crossed with every other, then random pairs. The second argument comes both as a
// float, for the float functions (a signalling NaN keeps its bit), and as a long double,
// for nexttowardf.
struct pair_model {
  std::string_view name;
  std::uint64_t (*library)(float x, float y, long double wide_y);
  std::uint64_t (*reference)(float x, float y, long double wide_y);
  // Also sample directions that lie between floats (long double arguments).
  bool long_double_direction = false;
};

struct pair_registration {
  explicit pair_registration(const pair_model& m);
};

// The sampled run of one pair model; returns 0 when nothing differs.
int run_sampled(const pair_model& m, unsigned threads);

}  // namespace quorin_exhaustive
