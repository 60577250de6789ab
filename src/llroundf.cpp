#include "quorin_math_c99f.h"

#include "quorin/math/rounding.hpp"

// Nearest long long, halves away from zero; ERANGE and the extreme outside its range.
extern "C" long long quorin_llroundf(float x) noexcept {
  return quorin::math::detail::lround_imp<long long>(x, quorin::math::errno_policy());
}
