// Tables of calls of a one-argument float function, compared as bit patterns with errno.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "float_bits.hpp"

// One row: argument and expected result as bit patterns, the errno the call must leave, and
// what the row pins down.
struct unary_case {
  std::uint32_t input;
  std::uint32_t expected;
  int expected_errno;
  const char* what;
};

// Calls f on every row with errno cleared; a failure names the function, the input and why
// the row is there.
template <std::size_t N>
void expect_unary_cases(const char* name, float (*f)(float), const unary_case (&cases)[N]) {
  for (const unary_case& c : cases) {
    float result = 0;
    const int e = errno_after([&] { result = f(from_bits(c.input)); });
    EXPECT_EQ(bits(result), c.expected) << name << "(0x" << std::hex << c.input << "): " << c.what;
    EXPECT_EQ(e, c.expected_errno) << name << "(0x" << std::hex << c.input << "): " << c.what;
  }
}
