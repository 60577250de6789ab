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
};

// Each reference file registers its models with a static object of this type.
struct registration {
  explicit registration(const model& m);
};

}  // namespace quorin_exhaustive
