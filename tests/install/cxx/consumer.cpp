// A C++17 user of the installed library, built through find_package(QuorinMathC99f).
// Checks result bits and errno of several calls, that the calls are declared not to
// throw, and that the library it runs against is the shared object under the prefix in
// argv[1], or, given --static, that no shared object of the library is loaded.
#include <cerrno>
#include <cmath>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include <quorin_math_c99f.h>

// The library's functions are declared not to throw.
static_assert(noexcept(quorin_log1pf(0.f)));
static_assert(noexcept(quorin_nexttowardf(0.f, 0.L)));
static_assert(noexcept(quorin::math::tr1::fpclassify(0.f)));

namespace {

int failures = 0;

std::uint32_t bits_of(float f) {
  std::uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

template <class T>
void check(const char* call, T got, int got_errno, T want, int want_errno) {
  if (std::memcmp(&got, &want, sizeof got) == 0 && got_errno == want_errno) return;
  std::fprintf(stderr, "%s: errno %d (want %d), result differs\n", call, got_errno, want_errno);
  ++failures;
}

#define CHECK(call, want, want_errno)            \
  do {                                           \
    errno = 0;                                   \
    const auto got_ = (call);                    \
    check(#call, got_, errno, want, want_errno); \
  } while (0)

bool loaded_from(const std::string& prefix) {
  std::ifstream maps("/proc/self/maps");
  std::string line, got;
  while (std::getline(maps, line))
    if (line.find("libquorin_math_c99f") != std::string::npos) got = line.substr(line.find('/'));
  if (prefix == "--static") {
    if (got.empty()) return true;
    std::fprintf(stderr, "linked statically, yet %s is loaded\n", got.c_str());
    return false;
  }
  char want[PATH_MAX];
  if (!realpath(prefix.c_str(), want) || got.rfind(want, 0) != 0) {
    std::fprintf(stderr, "library loaded from '%s', not from %s\n", got.c_str(), prefix.c_str());
    return false;
  }
  return true;
}

float float_of(std::uint32_t b) {
  float f;
  std::memcpy(&f, &b, sizeof f);
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || !loaded_from(argv[1])) return 1;

  CHECK(quorin_log1pf(-0.0f), float_of(0x80000000u), 0);
  CHECK(quorin_log1pf(-1.0f), float_of(0xff800000u), ERANGE);
  CHECK(bits_of(quorin_log1pf(-1.5f)), 0x7fc00000u, EDOM);
  CHECK(bits_of(quorin_expm1f(1000.0f)), 0x7f800000u, ERANGE);
  CHECK(bits_of(quorin_expm1f(0.0f)), 0x00000000u, 0);
  CHECK(bits_of(quorin_erff(10.0f)), 0x3f800000u, 0);
  CHECK(bits_of(quorin_cbrtf(27.0f)), 0x40400000u, 0);
  CHECK(bits_of(quorin_cbrtf(float_of(0x7f800000u))), 0x7fc00000u, EDOM);
  CHECK(bits_of(quorin_atanhf(2.0f)), 0x7fc00000u, EDOM);
  CHECK(bits_of(quorin_asinhf(-0.0f)), 0x80000000u, 0);
  CHECK(bits_of(quorin_tgammaf(-41.5f)), 0x00000000u, ERANGE);  // below the float range
  CHECK(bits_of(quorin_lgammaf(-2.0f)), 0x7fc00000u, EDOM);
  CHECK(bits_of(quorin_lgammaf(float_of(0x7f800000u))), 0x7f800000u, ERANGE);
  CHECK(bits_of(quorin_nextafterf(float_of(0x7fc00000u), 1.0f)), 0x7fc00000u, EDOM);
  CHECK(bits_of(quorin_fmaxf(float_of(0x7fc00000u), 1.0f)), 0x3f800000u, 0);
  CHECK(bits_of(quorin_hypotf(float_of(0x7f800000u), float_of(0x7fc00000u))), 0x7f800000u, ERANGE);
  CHECK(quorin_llroundf(-2.5f), -3LL, 0);

  // The classification predicates, C++ only.
  namespace tr1 = quorin::math::tr1;
  CHECK(tr1::fpclassify(float_of(0x00000001u)), FP_SUBNORMAL, 0);
  CHECK(tr1::fpclassify(float_of(0xff800000u)), FP_INFINITE, 0);
  CHECK(tr1::signbit(-0.0f), true, 0);
  CHECK(tr1::isnan(float_of(0xffc00000u)), true, 0);
  CHECK(tr1::isnormal(float_of(0x00800000u)), true, 0);
  CHECK(tr1::isinf(float_of(0x7f7fffffu)), false, 0);
  CHECK(tr1::isfinite(float_of(0x7f7fffffu)), true, 0);

  if (failures) return 1;
  std::puts("C++ consumer: ok");
  return 0;
}
