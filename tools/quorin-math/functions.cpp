#include "functions.hpp"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace quorin_tool {

void* address_of(const exported_function& f) {
  // The library is linked into the tool, so its symbols are in the global scope.
  void* address = dlsym(RTLD_DEFAULT, std::string(f.symbol).c_str());
  if (!address) {
    std::fprintf(stderr, "quorin-math: the library exports no %s\n", std::string(f.symbol).c_str());
    std::exit(2);
  }
  return address;
}

}  // namespace quorin_tool
