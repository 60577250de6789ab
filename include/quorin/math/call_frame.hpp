// The entry points' frame: the widening of a float argument, next to the bit casts the
// entry points read their arguments with.
#pragma once

#include "quorin/math/bits.hpp"

namespace quorin::math::detail {

// The entry points' widening of the float argument. It must really take place: it is what
// turns a signalling NaN into a quiet one, and on the paths that return the argument itself
// the compiler would otherwise fold the widening and the final narrowing away, handing the
// signalling NaN back. The empty asm makes the double opaque and costs no instruction.
inline double widen_argument(float x) noexcept {
  double z = x;
  __asm__("" : "+x"(z));
  return z;
}

}  // namespace quorin::math::detail
