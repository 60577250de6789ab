// quorin-stepping-oracle: nextafterf and nexttowardf on every one of the 2^32 floats, toward
// the fixed directions quorin-math verify uses, in each rounding mode and each MXCSR setting
// of flush-to-zero and denormals-are-zero, against an oracle of a few lines that finds the
// neighbour on the bits. Result bits and errno must match.
//
// The oracle: the neighbour is one unit of the bit pattern away (+1 away from zero, -1
// toward it); a step onto zero gives +0; a step from a subnormal, or from +-FLT_MIN onto the
// subnormals, stores ERANGE; from +-FLT_MAX outward it overflows, from the infinities inward
// it gives +-FLT_MAX, and outward (or from a NaN) it is a domain error. With flush-to-zero or
// denormals-are-zero set there are no subnormals: a step from zero gives +-FLT_MIN, one from
// a subnormal away from zero FLT_MIN with its sign (no errno) and toward zero the zero of its
// sign (ERANGE), and one from +-FLT_MIN toward zero +0 (ERANGE). Nothing depends on the
// rounding mode.
//
//   quorin-stepping-oracle [LIBRARY] [--threads N]
#include <dlfcn.h>

#include <cerrno>
#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "quorin/math/bits.hpp"
#include "harness/worker_pool.hpp"

namespace {

struct outcome {
  std::uint32_t bits;
  int error;
};

constexpr std::uint32_t default_nan = 0x7fc00000u, flt_max = 0x7f7fffffu,
                        flt_min = 0x00800000u, infinity = 0x7f800000u;

// One step of x, once the caller has settled that x is not equal to the direction.
outcome oracle_step(std::uint32_t x, bool up, bool subnormals_off) {
  const std::uint32_t sign = x & 0x80000000u, magnitude = x & 0x7fffffffu;
  if (magnitude > infinity) return {default_nan, EDOM};
  const bool away = up != (sign != 0);  // away from zero; from zero, every step is
  if (magnitude == infinity) return away ? outcome{default_nan, EDOM} : outcome{sign | flt_max, 0};
  if (magnitude == 0) return {(up ? 0 : 0x80000000u) | (subnormals_off ? flt_min : 1), 0};
  if (magnitude == flt_max && away) return {sign | infinity, ERANGE};
  if (magnitude < flt_min) {
    if (subnormals_off) return away ? outcome{sign | flt_min, 0} : outcome{sign, ERANGE};
    const std::uint32_t r = away ? x + 1 : x - 1;
    return {(r & 0x7fffffffu) == 0 ? 0 : r, ERANGE};
  }
  if (magnitude == flt_min && !away) return {subnormals_off ? 0 : x - 1, ERANGE};
  return {away ? x + 1 : x - 1, 0};
}

struct direction {
  const char* label;
  bool toward_long_double;
  float y;
  long double wide_y;
  // The oracle's answer for x, NaNs and equality included.
  outcome (*expected)(std::uint32_t x, bool subnormals_off);
};

bool is_nan(std::uint32_t x) {
  return (x & 0x7fffffffu) > infinity;
}

const direction directions[] = {
    {"nextafterf(x,inf)", false, INFINITY, 0,
     [](std::uint32_t x, bool off) {
       return x == infinity ? outcome{x, 0} : oracle_step(x, true, off);
     }},
    {"nextafterf(x,-inf)", false, -INFINITY, 0,
     [](std::uint32_t x, bool off) {
       return x == (infinity | 0x80000000u) ? outcome{x, 0} : oracle_step(x, false, off);
     }},
    // Above every float but +inf.
    {"nexttowardf(x,1e4000)", true, 0, 1e4000L,
     [](std::uint32_t x, bool off) { return oracle_step(x, x != infinity, off); }},
    // Above every negative float, below both zeros and every positive one.
    {"nexttowardf(x,-0x1p-16000)", true, 0, -0x1p-16000L,
     [](std::uint32_t x, bool off) {
       const bool negative = (x >> 31) && (x & 0x7fffffffu) != 0 && !is_nan(x);
       return oracle_step(x, negative, off);
     }},
};

struct state {
  const char* name;
  unsigned rounding;  // MXCSR bits 13-14, x87 control bits 10-11
  unsigned subnormal_bits;
};

const char* const rounding_names[] = {"nearest", "downward", "upward", "towardzero"};
const struct {
  const char* name;
  unsigned bits;
} subnormal_settings[] = {{"", 0}, {"+ftz", 0x8000}, {"+daz", 0x0040}, {"+ftz+daz", 0x8040}};

void set_state(unsigned rounding, unsigned subnormal_bits) {
  const std::uint32_t mxcsr = 0x1f80u | rounding << 13 | subnormal_bits;
  asm volatile("ldmxcsr %0" : : "m"(mxcsr));
  std::uint16_t control;
  asm volatile("fnstcw %0" : "=m"(control));
  control = static_cast<std::uint16_t>((control & ~0x0c00u) | rounding << 10);
  asm volatile("fldcw %0" : : "m"(control));
}

struct finding {
  std::uint32_t x;
  outcome library, oracle;
};

}  // namespace

int main(int argc, char** argv) {
  const char* library = QUORIN_MATH_LIBRARY;
  unsigned threads = quorin_harness::usable_cores();
  for (int a = 1; a < argc; ++a) {
    if (std::strcmp(argv[a], "--threads") == 0 && a + 1 < argc) {
      threads = static_cast<unsigned>(std::max(1, std::atoi(argv[++a])));
    } else if (argv[a][0] != '-') {
      library = argv[a];
    } else {
      std::fprintf(stderr, "usage: quorin-stepping-oracle [LIBRARY] [--threads N]\n");
      return 2;
    }
  }
  void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    std::fprintf(stderr, "quorin-stepping-oracle: %s\n", dlerror());
    return 2;
  }
  const auto nextafter = reinterpret_cast<float (*)(float, float)>(dlsym(handle, "quorin_nextafterf"));
  const auto nexttoward =
      reinterpret_cast<float (*)(float, long double)>(dlsym(handle, "quorin_nexttowardf"));
  if (!nextafter || !nexttoward) {
    std::fprintf(stderr, "quorin-stepping-oracle: the stepping functions are not exported\n");
    return 2;
  }
  std::printf("stepping oracle: %s, %u threads, every float\n", library, threads);
  std::uint64_t total_mismatches = 0;
  for (unsigned rounding = 0; rounding < 4; ++rounding)
    for (const auto& setting : subnormal_settings) {
      const std::string mode = std::string(rounding_names[rounding]) + setting.name;
      const bool off = setting.bits != 0;
      for (const direction& d : directions) {
        quorin_harness::first_findings<finding> found(4);
        quorin_harness::progress_line progress(std::string(d.label) + " " + mode);
        quorin_harness::pool_plan plan;
        plan.total = std::uint64_t{1} << 32;
        plan.threads = threads;
        plan.progress = progress.callback();
        const double seconds = quorin_harness::run_pool(
            plan, [&](unsigned, std::uint64_t begin, std::uint64_t end, const auto&) {
              set_state(rounding, setting.bits);
              for (std::uint64_t i = begin; i < end; ++i) {
                const auto x = static_cast<std::uint32_t>(i);
                errno = 0;
                const float r = d.toward_long_double
                                    ? nexttoward(quorin::math::detail::float_from_bits(x), d.wide_y)
                                    : nextafter(quorin::math::detail::float_from_bits(x), d.y);
                const outcome lib{quorin::math::detail::bits_of(r), errno};
                const outcome want = d.expected(x, off);
                if (lib.bits != want.bits || lib.error != want.error)
                  found.add(i, {x, lib, want});
              }
              set_state(0, 0);
            });
        std::printf("%-28s %-20s %10" PRIu64 " mismatches %6.1f s\n", d.label, mode.c_str(),
                    found.count(), seconds);
        for (const finding& f : found.first())
          std::printf("  x 0x%08" PRIx32 ": library 0x%08" PRIx32 " errno %d, oracle 0x%08" PRIx32
                      " errno %d\n",
                      f.x, f.library.bits, f.library.error, f.oracle.bits, f.oracle.error);
        std::fflush(stdout);
        total_mismatches += found.count();
      }
    }
  std::printf("stepping oracle: %" PRIu64 " mismatches\n", total_mismatches);
  return total_mismatches == 0 ? 0 : 1;
}
