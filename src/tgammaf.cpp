#include "quorin_math_c99f.h"

#include "quorin/math/code_path.hpp"
#include "quorin/math/gamma_fast.hpp"
#include "quorin/math/gamma_fast_fma.hpp"
#include "quorin/math/entry_frames/tgammaf_frame.hpp"

namespace {

// Everything but the overflow: the fast path and the reference under their frame.
[[gnu::noinline]] float tgammaf_finite(float x) noexcept {
  float fast;
  if (quorin::math::detail::tgamma_fast(x, fast)) return fast;
  return quorin::math::detail::reference_tgammaf(x);
}

// The same on the FMA code path: its fast path inlined, the reference out of line.
[[gnu::noinline, gnu::flatten]] QUORIN_MATH_FMA_TARGET float tgammaf_fma(float x) noexcept {
  float fast;
  if (quorin::math::detail::tgamma_fast_fma(x, fast)) return fast;
  return quorin::math::detail::reference_tgammaf_out_of_line(x);
}

}  // namespace

// The overflow is told apart first and answered by a jump, before any frame is built: its
// answer needs none, and its callers are the ones that time a few instructions.
extern "C" float quorin_tgammaf(float x) noexcept {
  const std::uint32_t b = quorin::math::detail::bits_of(x);
  if (quorin::math::detail::tgamma_overflow_answered(b)) {
    return quorin::math::detail::fma_path_selected()
               ? quorin::math::detail::tgamma_overflow_value_fma(b)
               : quorin::math::detail::tgamma_overflow_value(b);
  }
  if (quorin::math::detail::fma_path_selected()) return tgammaf_fma(x);
  return tgammaf_finite(x);
}
