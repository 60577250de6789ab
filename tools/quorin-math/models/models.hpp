// A registry of models, each a plain transcription of one function's algorithm,
// written apart from the library's templates and with the decimal constants of its tables.
// quorin-math verify compares the library with them.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "harness/exported_interface.hpp"
#include "quorin/math/bits.hpp"

namespace quorin_models {

// Results are compared as bit patterns widened to 64 bits, as the interface's callers see
// them.
inline std::uint64_t result_bits(float f) {
  return quorin::math::detail::bits_of(f);
}
inline std::uint64_t result_bits(long long i) {
  return static_cast<std::uint64_t>(i);
}
inline std::uint64_t result_bits(long i) {
  return static_cast<std::uint64_t>(i);
}
inline std::uint64_t result_bits(int i) {
  return static_cast<std::uint32_t>(i);
}
inline std::uint64_t result_bits(bool b) {
  return b;
}

// A function checked on all 2^32 first arguments; the stepping functions with a fixed
// second one.
struct model {
  std::string_view label;     // as printed and as named on the command line
  std::string_view function;  // the exported function it models
  std::uint64_t (*evaluate)(float x);
  float y = 0;  // the fixed second argument, as a float and as a long double
  long double wide_y = 0;
};

// Each model file registers its models with a static object of this type.
struct registration {
  explicit registration(const model& m);
};

// A two-argument function, checked on a sample instead of all 2^64 pairs: every kind of
// float crossed with every other, then random pairs. The second argument comes both as a
// float, for the float functions (a signalling NaN keeps its bit), and as a long double,
// for nexttowardf.
struct pair_model {
  std::string_view function;
  std::uint64_t (*evaluate)(float x, float y, long double wide_y);
  // Also sample directions that lie between floats (long double arguments).
  bool long_double_direction = false;
};

struct pair_registration {
  explicit pair_registration(const pair_model& m);
};

// The pairs a pair model is checked on: the crossed kinds first, then random pairs.
class pair_sample {
 public:
  static constexpr std::uint64_t all_random_pairs = 1ull << 28;
  explicit pair_sample(bool long_double_direction, std::uint64_t random_pairs = all_random_pairs);
  std::uint64_t crossed() const;
  std::uint64_t size() const { return crossed() + random_pairs_; }
  quorin_interface::arguments operator[](std::uint64_t index) const;

 private:
  std::vector<float> floats_;
  std::vector<quorin_interface::arguments> directions_;  // x unused
  bool long_double_direction_;
  std::uint64_t random_pairs_;
};

const std::vector<model>& all_models();
const std::vector<pair_model>& all_pair_models();

}  // namespace quorin_models
