// Bit-level helpers shared by the tests: results are compared as bit patterns.
#pragma once

#include <cerrno>
#include <cstdint>
#include <cstring>

inline std::uint32_t bits(float f) {
  std::uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

inline float from_bits(std::uint32_t b) {
  float f;
  std::memcpy(&f, &b, sizeof f);
  return f;
}

inline std::uint64_t bits(double d) {
  std::uint64_t b;
  std::memcpy(&b, &d, sizeof b);
  return b;
}

inline double from_bits64(std::uint64_t b) {
  double d;
  std::memcpy(&d, &b, sizeof d);
  return d;
}

// The positive quiet NaN with an empty payload that domain and pole errors return.
constexpr std::uint32_t default_nan_bits = 0x7fc00000u;
constexpr std::uint64_t default_nan_bits64 = 0x7ff8000000000000ull;

// Calls f with errno cleared and returns the errno it left.
template <class F>
int errno_after(F&& f) {
  errno = 0;
  f();
  return errno;
}
