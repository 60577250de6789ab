// Tables of calls of a one-argument float function, compared as bit patterns with errno and,
// where they matter, the exception flags.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "bit_patterns.hpp"
#include "fp_flags.hpp"

// One row: argument and expected result as bit patterns, the errno the call must leave, what
// the row pins down, and the flags the call must raise and must not raise from a clear state
// (left empty where flags do not matter).
struct unary_case {
  std::uint32_t input;
  std::uint32_t expected;
  int expected_errno;
  const char* what;
  int must_raise = 0;
  int must_not_raise = 0;
};

// Calls f on every row with errno cleared; a failure names the function, the input and why
// the row is there.
template <std::size_t N>
void expect_unary_cases(const char* name, float (*f)(float), const unary_case (&cases)[N]) {
  for (const unary_case& c : cases) {
    float result = 0;
    int e = 0;
    const int raised =
        flags_raised_by([&] { e = errno_after([&] { result = f(float_from_bits(c.input)); }); });
    EXPECT_EQ(bits_of(result), c.expected) << name << "(0x" << std::hex << c.input << "): " << c.what;
    EXPECT_EQ(e, c.expected_errno) << name << "(0x" << std::hex << c.input << "): " << c.what;
    EXPECT_TRUE(flags_as_required(raised, c.must_raise, c.must_not_raise))
        << name << "(0x" << std::hex << c.input << "): " << c.what;
  }
}
