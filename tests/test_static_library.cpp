// The static library gives what the shared object gives: every exported function, called
// in one program through the static library (linked whole into it, its symbols exported)
// and through the shared object loaded beside it, returns the same bits and leaves the same
// errno, on a stratified sample of inputs (every sign and exponent, zeros, subnormals,
// infinities and NaNs).
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "interface_calls.hpp"
#include "bit_patterns.hpp"
#include "stratified_inputs.hpp"

namespace {

TEST(StaticLibrary, SameBitsAndErrnoAsTheSharedObject) {
  void* handle = dlopen(QUORIN_MATH_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(handle, nullptr) << dlerror();
  std::vector<std::string> missing;
  const std::vector<resolved_function> linked = resolve_interface(RTLD_DEFAULT, &missing);
  const std::vector<resolved_function> shared = resolve_interface(handle, &missing);
  ASSERT_TRUE(missing.empty()) << missing.front() << " is missing";
  ASSERT_EQ(linked.size(), shared.size());
  const std::vector<input_pair> inputs = stratified_pairs(256);
  for (std::size_t k = 0; k < linked.size(); ++k) {
    ASSERT_NE(linked[k].address, shared[k].address) << linked[k].info->name << ": one copy only";
    int differences = 0;
    for (const input_pair& in : inputs) {
      const call_outcome a = call_function(linked[k], in.x, in.y);
      const call_outcome b = call_function(shared[k], in.x, in.y);
      if ((a.value != b.value || a.error != b.error) && ++differences <= 3)
        ADD_FAILURE() << linked[k].info->name << " at bits 0x" << std::hex << bits_of(in.x)
                      << ", 0x" << bits_of(in.y) << ": static 0x" << a.value << " errno "
                      << std::dec << a.error << ", shared 0x" << std::hex << b.value
                      << " errno " << std::dec << b.error;
    }
  }
  EXPECT_EQ(linked.size(), 26u);
  dlclose(handle);
}

}  // namespace
