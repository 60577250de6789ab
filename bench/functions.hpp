// The functions timed, their signatures, and the inputs each is timed on.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace quorin_bench {

// The signature and the library's symbol come from the interface's list, by name.
struct function_row {
  const char* name;  // the C99 name, as the platform libm calls it
  // Fills x (and y for two arguments) with the inputs; the same for every run.
  void (*inputs)(std::vector<float>& x, std::vector<float>& y);
};

// Every input array has this many entries.
constexpr int input_count = 4096;

const std::vector<function_row>& function_table();

// The row of a function by name; aborts on a name the table does not have.
const function_row& row_of(std::string_view name);

}  // namespace quorin_bench
