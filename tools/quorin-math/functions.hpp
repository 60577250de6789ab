// The exported functions as the command-line tool sees them: a name, a signature and the
// arguments its demonstration shows.
#pragma once

#include <string_view>
#include <vector>

namespace quorin_tool {

enum class signature {
  float_to_float,              // float f(float)
  float_float_to_float,        // float f(float, float)
  float_long_double_to_float,  // float f(float, long double)
  float_to_long,               // long f(float)
  float_to_long_long,          // long long f(float)
  float_to_int,                // int f(float), the classification
  float_to_bool,               // bool f(float), the predicates
};

struct function_entry {
  std::string_view name;  // without the quorin_ prefix
  signature sig;
  float (*unary)(float) = nullptr;
  float (*binary)(float, float) = nullptr;
  float (*toward)(float, long double) = nullptr;
  long (*to_long)(float) = nullptr;
  long long (*to_long_long)(float) = nullptr;
  int (*to_int)(float) = nullptr;
  bool (*to_bool)(float) = nullptr;
  // Space-separated demonstration calls; two-argument calls are written "x,y".
  std::string_view demo_args;
  bool cplusplus = false;  // a tr1 predicate rather than a C function

  int arity() const {
    return sig == signature::float_float_to_float || sig == signature::float_long_double_to_float
               ? 2
               : 1;
  }
};

const std::vector<function_entry>& all_functions();

// Finds a function by its name with or without the quorin_ (or quorin::math::tr1::) prefix.
const function_entry* find_function(std::string_view name);

}  // namespace quorin_tool
