// The exported functions as the command-line tool sees them: the interface's own list, and
// each function's address in the library the tool is linked against.
#pragma once

#include "harness/exported_interface.hpp"

namespace quorin_tool {

using quorin_interface::exported_function;
using quorin_interface::exported_interface;
using quorin_interface::find_exported;
using quorin_interface::signature;

// The function's address in the library this tool runs with.
void* address_of(const exported_function& f);

}  // namespace quorin_tool
