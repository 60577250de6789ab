// The functions timed, their signatures, and the inputs each is timed on.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace quorin_bench {

// Fills x (and y for two arguments) with the inputs; the same for every run.
using input_maker = void (*)(std::vector<float>& x, std::vector<float>& y);

// The signature and the library's symbol come from the interface's list, by name.
struct function_row {
  const char* name;  // the C99 name, as the platform libm calls it
  input_maker inputs;
  // Timed in the directed rounding modes too: the special functions, whose algorithms and
  // fast paths depend on the mode. The rest are exact or call the platform's own function.
  bool every_mode = false;
};

// A named range of one function's arguments, timed on its own: the ranges where a call
// returns an error value, saturates or takes a branch of its own, which the main inputs
// meet rarely or never.
struct input_set {
  const char* function;  // the C99 name
  const char* name;      // in benchmark names: FUNCTION/NAME
  const char* label;     // the interval, as the report prints it
  input_maker inputs;
};

// Every input array has this many entries.
constexpr int input_count = 4096;

const std::vector<function_row>& function_table();

// The ranges, by function in the table's order.
const std::vector<input_set>& range_table();

// The row of a function by name; aborts on a name the table does not have.
const function_row& row_of(std::string_view name);

}  // namespace quorin_bench
