// One call of an exported function, with the errno and exception flags it left.
#pragma once

#include <string>

#include "functions.hpp"
#include "harness/flag_names.hpp"

namespace quorin_tool {

struct outcome {
  float value = 0;        // float results
  long long integer = 0;  // lround, llround, fpclassify and the predicates
  int error = 0;          // errno after the call, 0 if it stored nothing
  int flags = 0;          // exception flags the call raised
};

// Calls f with errno cleared and every exception flag clear, on the arguments as they are:
// a.y by the two-argument float functions, a.wide_y by nexttowardf.
outcome evaluate(const exported_function& f, const quorin_interface::arguments& a);

bool returns_float(const exported_function& f);

std::string errno_name(int error);
using quorin_harness::flag_names;

// The result as the tool prints it: decimal, hex float and bits, or the integer.
std::string describe_result(const exported_function& f, const outcome& o);

}  // namespace quorin_tool
