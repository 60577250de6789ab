// The static library gives what the shared object gives: every exported function, called
// in one program through the static library and through the shared object loaded beside
// it, returns the same bits and leaves the same errno, on a stratified sample of inputs
// (every sign and exponent, zeros, subnormals, infinities and NaNs).
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "exported_interface.hpp"
#include "float_bits.hpp"
#include "functions.hpp"
#include "input_sweep.hpp"

namespace {

// The command-line tool's table refers to every function, so that each one's object is
// taken from the archive; its entry's pointer is the statically linked function.
void* static_address(const quorin_tool::function_entry& e) {
  if (e.unary) return reinterpret_cast<void*>(e.unary);
  if (e.binary) return reinterpret_cast<void*>(e.binary);
  if (e.toward) return reinterpret_cast<void*>(e.toward);
  if (e.to_long) return reinterpret_cast<void*>(e.to_long);
  if (e.to_long_long) return reinterpret_cast<void*>(e.to_long_long);
  if (e.to_int) return reinterpret_cast<void*>(e.to_int);
  return reinterpret_cast<void*>(e.to_bool);
}

TEST(StaticLibrary, SameBitsAndErrnoAsTheSharedObject) {
  void* handle = dlopen(QUORIN_MATH_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(handle, nullptr) << dlerror();
  std::vector<std::string> missing;
  const std::vector<resolved_function> shared = resolve_interface(handle, &missing);
  ASSERT_TRUE(missing.empty()) << missing.front() << " is not exported";
  const std::vector<input_pair> inputs = stratified_pairs(256);
  int compared = 0;
  for (const resolved_function& s : shared) {
    const quorin_tool::function_entry* e = quorin_tool::find_function(s.info->name);
    ASSERT_NE(e, nullptr) << s.info->name;
    const resolved_function linked{s.info, static_address(*e)};
    ASSERT_NE(linked.address, s.address) << s.info->name << " resolved to the shared object";
    int differences = 0;
    for (const input_pair& in : inputs) {
      const call_outcome a = call_function(linked, in.x, in.y);
      const call_outcome b = call_function(s, in.x, in.y);
      if ((a.value != b.value || a.error != b.error) && ++differences <= 3)
        ADD_FAILURE() << s.info->name << " at bits 0x" << std::hex << bits(in.x)
                      << ", 0x" << bits(in.y) << ": static 0x" << a.value << " errno "
                      << std::dec << a.error << ", shared 0x" << std::hex << b.value
                      << " errno " << std::dec << b.error;
    }
    ++compared;
  }
  EXPECT_EQ(compared, 26);
  dlclose(handle);
}

}  // namespace
