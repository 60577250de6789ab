// The functions timed, their signatures, and the inputs each is timed on.
#pragma once

#include <cstdint>
#include <vector>

namespace quorin_bench {

enum class signature { f_f, l_f, ll_f, f_ff, f_fld };

struct function_row {
  const char* name;  // the C99 name; the library's is quorin_ followed by it
  signature sig;
  // Fills x (and y for two arguments) with the inputs; the same for every run.
  void (*inputs)(std::vector<float>& x, std::vector<float>& y);
};

// Every input array has this many entries.
constexpr int input_count = 4096;

const std::vector<function_row>& function_table();

}  // namespace quorin_bench
