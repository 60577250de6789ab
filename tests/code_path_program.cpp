// The code path the library chose while loading, checked against the choice expected here:
//   code_path_program generic   the generic path (QUORIN_MATH_CPU=generic)
//   code_path_program auto      the FMA path where this processor has FMA and AVX2
// Built linked to the static library (as a PIE, fully static and static-pie), where it reads
// the library's choice directly, and linked to the shared object with -z now, where it finds
// the choice at the offset given as its second argument (from nm) past the object's base.
// Then a few cube roots, so that the chosen path is seen to run.
#include <link.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "quorin/math/code_path.hpp"
#include "quorin_math_c99f.h"

namespace qd = quorin::math::detail;

namespace {

#if defined(QUORIN_MATH_SHARED_PROBE)
struct search {
  std::uintptr_t base = 0;
  bool found = false;
};

int find_library(dl_phdr_info* info, std::size_t, void* data) {
  auto* s = static_cast<search*>(data);
  if (info->dlpi_name && std::strstr(info->dlpi_name, "libquorin_math_c99f.so")) {
    s->base = info->dlpi_addr;
    s->found = true;
    return 1;
  }
  return 0;
}

bool chosen(const char* offset, qd::code_path& path) {
  search s;
  dl_iterate_phdr(find_library, &s);
  if (!s.found || offset == nullptr) return false;
  const std::uintptr_t at = s.base + std::strtoull(offset, nullptr, 16);
  path = *reinterpret_cast<const qd::code_path*>(at);
  return true;
}
#else
bool chosen(const char*, qd::code_path& path) {
  path = qd::selected_code_path();
  return true;
}
#endif

const char* name_of(qd::code_path p) { return p == qd::code_path::fma ? "fma" : "generic"; }

std::uint32_t bits(float f) {
  std::uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || (std::strcmp(argv[1], "generic") != 0 && std::strcmp(argv[1], "auto") != 0)) {
    std::fprintf(stderr, "usage: code_path_program generic|auto [OFFSET]\n");
    return 2;
  }
  const qd::code_path expected = std::strcmp(argv[1], "generic") == 0 || !qd::processor_has_fma_avx2()
                                     ? qd::code_path::generic
                                     : qd::code_path::fma;
  qd::code_path path;
  if (!chosen(argc > 2 ? argv[2] : nullptr, path)) {
    std::fprintf(stderr, "the library's choice was not found\n");
    return 1;
  }
  int failures = 0;
  if (path != expected) {
    std::fprintf(stderr, "chose the %s path, expected %s\n", name_of(path), name_of(expected));
    ++failures;
  }
  const struct {
    float x;
    std::uint32_t expected;
  } cases[] = {{0.25f, 0x3f214518u}, {1000.0f, 0x41200000u}, {-0x1.fffffep+127f, 0xd4cb2ff5u},
               {3.0f, 0x3fb89ba2u}};
  for (const auto& c : cases) {
    if (bits(quorin_cbrtf(c.x)) != c.expected) {
      std::fprintf(stderr, "cbrtf(%a) = %a\n", c.x, quorin_cbrtf(c.x));
      ++failures;
    }
  }
  std::printf("%s path%s\n", name_of(path), failures ? ": FAILED" : "");
  return failures ? 1 : 0;
}
