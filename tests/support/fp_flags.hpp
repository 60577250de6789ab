// The exception flags a call raises, and the test of a case table's two flag columns.
#pragma once

#include <gtest/gtest.h>

#include <cfenv>

#include "harness/flag_names.hpp"

// What a tiny or a too large inexact result raises, for the flag columns of the tables.
constexpr int underflow_flags = FE_UNDERFLOW | FE_INEXACT;
constexpr int overflow_flags = FE_OVERFLOW | FE_INEXACT;

// The flags a call of f raises from a clear state.
template <class F>
int flags_raised_by(F&& f) {
  std::feclearexcept(FE_ALL_EXCEPT);
  f();
  return std::fetestexcept(FE_ALL_EXCEPT);
}

// A row's flag columns: every flag of must_raise raised, none of must_not_raise; a flag in
// neither column is not looked at.
inline ::testing::AssertionResult flags_as_required(int raised, int must_raise,
                                                    int must_not_raise) {
  const int missing = must_raise & ~raised;
  const int forbidden = raised & must_not_raise;
  if (!missing && !forbidden) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "raised " << quorin_harness::flag_names(raised)
                                       << "; missing " << quorin_harness::flag_names(missing)
                                       << "; forbidden " << quorin_harness::flag_names(forbidden);
}
