#include "quorin_math_c99f.h"

#include "quorin/math/cbrt_fast.hpp"
#include "quorin/math/code_path.hpp"
#include "quorin/math/entry_frames/cbrtf_frame.hpp"

namespace {

// The entry point on the FMA code path: its fast path inlined, the reference out of line.
[[gnu::noinline]] QUORIN_MATH_FMA_TARGET float cbrtf_fma(float x) noexcept {
  float fast;
  if (quorin::math::detail::cbrt_fast_fma(x, fast)) return fast;
  return quorin::math::detail::reference_cbrtf(x);
}

}  // namespace

extern "C" float quorin_cbrtf(float x) noexcept {
  if (__builtin_expect(quorin::math::detail::fma_path_selected(), 1)) return cbrtf_fma(x);
  float fast;
  if (quorin::math::detail::cbrt_fast(x, fast)) return fast;
  return quorin::math::detail::reference_cbrtf(x);
}
