#include "quorin_math_c99f.h"

#include <sys/platform/x86.h>

#include "quorin/math/rounding.hpp"

namespace {

float truncf_generic(float x) noexcept {
  return quorin::math::detail::trunc_imp(x, quorin::math::errno_policy());
}

__attribute__((target("sse4.1"))) float truncf_sse41(float x) noexcept {
  return quorin::math::detail::trunc_imp_sse41(x, quorin::math::errno_policy());
}

// Chosen once, when the library is relocated, from the C library's view of the processor.
// That is before any sanitizer's runtime is ready, so its loads must not be instrumented.
extern "C" __attribute__((no_sanitize("address", "thread", "undefined")))
decltype(&truncf_generic) resolve_truncf() noexcept {
  return CPU_FEATURE_ACTIVE(SSE4_1) ? truncf_sse41 : truncf_generic;
}

}  // namespace

// Toward zero; ERANGE and +-FLT_MAX when not finite. roundss where the processor has it.
extern "C" float quorin_truncf(float x) noexcept __attribute__((ifunc("resolve_truncf")));
