// What the tests compare results with: bit patterns (through the library's own bit casts),
// the default NaN, and the errno a call leaves.
#pragma once

#include <cerrno>
#include <cstdint>

#include "quorin/math/bits.hpp"

using quorin::math::detail::bits_of;
using quorin::math::detail::double_from_bits;
using quorin::math::detail::float_from_bits;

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
