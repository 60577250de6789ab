// Coefficients set at run time, once, on first use. A function-local static of one of
// these types is initialised under the C++ runtime's thread-safe guard; the load-time
// warm-up objects make that first use happen while the library loads.
#pragma once

#include <cstddef>

namespace quorin::math::detail {

// The constructors are kept out of line so that the compiler cannot turn the dynamic
// initialisation into constant data: each such static keeps its own guard.
template <class T, std::size_t N>
struct lazy_table {
  T values[N];
  __attribute__((noinline)) explicit lazy_table(const T (&source)[N]) noexcept {
    for (std::size_t i = 0; i < N; ++i) values[i] = source[i];
  }
};

template <class T>
struct lazy_constant {
  T value;
  __attribute__((noinline)) explicit lazy_constant(T v) noexcept : value(v) {}
  operator const T&() const noexcept { return value; }
};

}  // namespace quorin::math::detail
