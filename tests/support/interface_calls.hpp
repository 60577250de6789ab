// The library's exported interface as the tests call it: every function through its symbol
// (also from a program that loads the library itself), on any input, with what the call
// left behind.
#pragma once

#include <cerrno>
#include <cfenv>
#include <cstdint>

#include "harness/exported_interface.hpp"

using quorin_interface::exported_interface;
using quorin_interface::resolve_interface;
using quorin_interface::resolved_function;

// What one call left: the result's bits (widened), errno, and the exception flags raised.
struct call_outcome {
  std::uint64_t value;
  std::int32_t error;
  std::int32_t flags;
  bool operator==(const call_outcome& o) const {
    return value == o.value && error == o.error && flags == o.flags;
  }
  bool operator!=(const call_outcome& o) const { return !(*this == o); }
};

// Calls f with errno and the exception flags cleared. y is read by the two-argument
// functions only.
inline call_outcome call_function(const resolved_function& f, float x, float y) {
  std::feclearexcept(FE_ALL_EXCEPT);
  errno = 0;
  const std::uint64_t value = f({x, y, y});
  const int error = errno;
  return {value, error, std::fetestexcept(FE_ALL_EXCEPT)};
}
