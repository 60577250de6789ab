#include "quorin_math_c99f.h"

#include "quorin/math/rounding.hpp"

namespace {

float truncf_generic(float x) noexcept {
  return quorin::math::detail::trunc_imp(x, quorin::math::errno_policy());
}

__attribute__((target("sse4.1"))) float truncf_sse41(float x) noexcept {
  return quorin::math::detail::trunc_imp_sse41(x, quorin::math::errno_policy());
}

// Chosen once, when the library (or a program that takes the function's address) is
// relocated. That is before any sanitizer's runtime is ready, so nothing here may be
// instrumented: the compiler's own builtins read the processor through libgcc's
// uninstrumented code, where an inline helper of the C library's header would be outlined
// and instrumented under a sanitizer build.
extern "C" __attribute__((no_sanitize_address, no_sanitize_thread, no_sanitize_undefined))
decltype(&truncf_generic) resolve_truncf() noexcept {
  __builtin_cpu_init();
  return __builtin_cpu_supports("sse4.1") ? truncf_sse41 : truncf_generic;
}

}  // namespace

// Toward zero; ERANGE and +-FLT_MAX when not finite. roundss where the processor has it.
extern "C" float quorin_truncf(float x) noexcept __attribute__((ifunc("resolve_truncf")));
