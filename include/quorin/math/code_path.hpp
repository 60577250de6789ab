// The code path of the fast paths, chosen once while the library loads: the generic x86-64
// one, or variants compiled for processors with FMA and AVX2 (fused operations written out,
// never contracted). Both return the same float on every input they answer, so the choice
// changes speed only.
//
// The choice is a byte set by a load-time constructor (code_path.cpp) and read on entry: a
// compare with memory and a branch that is never mispredicted, measured as free beside the
// call (README). Until the constructor has run (another library's constructor calling in
// first) the byte says generic, which is always right. The constructor reads the processor
// with cpuid and xgetbv, and QUORIN_MATH_CPU=generic in the environment keeps the generic
// path, so that both paths can be timed and verified on one machine. It touches neither the
// floating-point state nor errno. A static link takes the constructor's object with the byte
// whenever it takes an entry point that reads it.
//
// The pattern for an entry point with an FMA variant:
//
//   // The FMA variant's entry: its fast path inlined, the reference out of line.
//   [[gnu::noinline]] QUORIN_MATH_FMA_TARGET float cbrtf_fma(float x) noexcept {
//     float fast;
//     if (detail::cbrt_fast_fma(x, fast)) return fast;
//     return detail::reference_cbrtf(x);
//   }
//   extern "C" float quorin_cbrtf(float x) noexcept {
//     if (detail::fma_path_selected()) return cbrtf_fma(x);  // a tail jump
//     ... the generic entry as before ...
//   }
//
// The variant's fast path is its own function, marked QUORIN_MATH_FMA_TARGET, in the
// family's header beside the generic one (or a header of its own), with its own E_f rows
// (fast_path_bounds.hpp: answered_range::fma) and the same reference E_r. Keep the
// reference algorithm out of line (noinline), so that it is not compiled for the target.
#pragma once

#include <cpuid.h>

#include <cstring>

namespace quorin::math::detail {

enum class code_path : unsigned char { generic = 0, fma = 1 };

// Set once by the constructor; generic before it runs. Hidden: read with one instruction.
extern code_path selected_code_path_byte __attribute__((visibility("hidden")));

inline code_path selected_code_path() noexcept {
  // Relaxed: written once at load, before any caller can have the library's addresses.
  return __atomic_load_n(&selected_code_path_byte, __ATOMIC_RELAXED);
}
inline bool fma_path_selected() noexcept { return selected_code_path() == code_path::fma; }

// The choice the constructor makes, given the processor's answer and the variable's value
// (null when unset): the FMA path where the processor and the system have FMA and AVX2,
// unless the variable says "generic". Inline, so that the tests make the same choice.
inline code_path choose_code_path(bool processor_has_fma_avx2, const char* variable) noexcept {
  if (variable != nullptr && std::strcmp(variable, "generic") == 0) {
    return code_path::generic;
  }
  return processor_has_fma_avx2 ? code_path::fma : code_path::generic;
}

// Whether this processor has FMA and AVX2, and the system saves the AVX registers (XCR0
// bits 1 and 2: without them VEX-encoded code faults).
inline bool processor_has_fma_avx2() noexcept {
  unsigned a, b, c, d;
  if (!__get_cpuid(1, &a, &b, &c, &d)) return false;
  constexpr unsigned fma = 1u << 12, osxsave = 1u << 27, avx = 1u << 28;
  if ((c & (fma | osxsave | avx)) != (fma | osxsave | avx)) return false;
  unsigned xcr0_low, xcr0_high;
  asm("xgetbv" : "=a"(xcr0_low), "=d"(xcr0_high) : "c"(0));
  if ((xcr0_low & 6u) != 6u) return false;
  if (__get_cpuid_max(0, nullptr) < 7) return false;
  __cpuid_count(7, 0, a, b, c, d);
  constexpr unsigned avx2 = 1u << 5;
  return (b & avx2) != 0;
}

}  // namespace quorin::math::detail

// The target of the FMA variants: FMA and AVX2 (the same processors have both).
#define QUORIN_MATH_FMA_TARGET __attribute__((target("fma,avx2")))
