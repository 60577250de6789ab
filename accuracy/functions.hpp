// The functions whose accuracy is measured, one row each: the library's entry point, the
// platform libm's same-named function, the exact answer through MPFR, and the double
// oracle that the filter may use in MPFR's place.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "harness/exported_interface.hpp"
#include "mpfr_binary32.hpp"

namespace quorin_accuracy {

struct input {
  float x = 0;
  long double y = 0;  // read only by the two-argument functions
};

// What one call left: the float result's bits or the integer result, and errno.
struct outcome {
  std::uint32_t bits = 0;
  long long integer = 0;
  int error = 0;
};

// Passed by reference: a long double copied by value into every call costs more than the
// call of a fast function.
using caller = outcome (*)(const input& in);

struct function_spec {
  std::string_view name;  // the C name without the quorin_ prefix, as the platform names it
  bool must_be_exact;     // rounding, sign, ordering and stepping: no rounding error allowed
  caller library;
  caller platform;
  mpfr_function exact;
  // f(x, y) in double, trusted to far better than a float ulp wherever untrusted() is false;
  // for the exact functions their exact answer, written from the definition.
  double (*oracle)(const input& in);
  bool (*untrusted)(float x, double oracle);
  // Points where the algorithm changes branch; the stratified sample visits their neighbours.
  std::vector<float> boundaries;
  // lgammaf: its largest error is also reported away from the zeros of ln|Γ|.
  bool report_away_from_zeros = false;
  // nextafterf, nexttowardf: a step onto a subnormal or zero may report a range error.
  bool steps = false;
  // From the interface's list, by name.
  quorin_interface::signature sig = quorin_interface::signature::f_f;
  bool integer_result = false;  // lroundf and llroundf
  // f(x) to within a few units of 2^-p (p the precision of the result; each states its
  // bound), cheaper than exact but not correctly rounded: the oracle of the fast paths'
  // error bounds. Null where exact serves.
  mpfr_function near_exact = nullptr;

  int arity() const { return quorin_interface::arity(sig); }
};

const std::vector<function_spec>& all_functions();

// By name, with or without the quorin_ prefix; null if unknown.
const function_spec* find_function(std::string_view name);

}  // namespace quorin_accuracy
