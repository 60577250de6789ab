// What every fast path stands on: the rounding test that decides whether its double value
// narrows to the float the reference algorithm returns, and the check that the caller runs in
// round-to-nearest.
//
// A fast path evaluates y, its own double approximation of f(x). Let E be a relative bound on
// the sum of its own error and the reference algorithm's error (both measured against the exact
// value, before narrowing). If no float rounding boundary lies within E|y| of y, y and the
// reference's double lie on the same side of every boundary and narrow to the same float:
//
//   static constexpr detail::rounding_margin margin(E);   // E far below 2^-26: checked here
//   float result;
//   if (detail::round_to_nearest() && margin.narrow(y, result)) return result;
//   ... the reference algorithm, unchanged ...
//
// Boundaries are the midpoints between neighbouring floats and the edges where narrow_result
// decides errno: 0, +-FLT_MIN (subnormal results) and +-FLT_MAX (overflow). narrow() answers
// only for |y| strictly inside (FLT_MIN, FLT_MAX) by more than the margin, so it never answers
// with a zero, a subnormal or an infinity, and a NaN y always falls through.
//
// The margin is converted to units of y's last place at the top of y's binade, E * 2^(e+1) for
// 2^e <= |y| < 2^(e+1): just above 2^e the nearest boundary below is 2^e - 2^(e-25), nearer
// than the binade's own grid suggests, and the top-of-binade conversion keeps the test safe
// there. With E <= 2^-30 the margin is at most 2^23 units, far inside the 2^27 units that
// separate the bottom of a binade from the midpoint below it, so looking at the 29 bits that
// narrowing drops is enough.
//
// round_to_nearest() costs one vector addition of two lanes: 1 + 1.5*2^-24 and
// -1 - 1.5*2^-24 both round away from 1 in magnitude only under round-to-nearest. It raises inexact, so call it after the
// filters that send exact and special inputs to the reference algorithm. It reads no control
// register, and flush-to-zero and denormals-are-zero do not change its answer.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "quorin/math/exact_operations.hpp"

namespace quorin::math::detail {

// True only when the current rounding direction is to nearest. The operands pass through
// empty asm statements so that the compiler, which assumes the default environment, can
// neither fold the additions nor move them.
inline bool round_to_nearest() noexcept {
  using floats = float __attribute__((vector_size(16)));
  floats one = {1.0f, -1.0f, 0.0f, 0.0f};
  floats tiny = {0x1.8p-24f, -0x1.8p-24f, 0.0f, 0.0f};
  asm volatile("" : "+x"(one), "+x"(tiny));
  // Both sums in one instruction: 1 + 2^-23 in nearest and upward (1 otherwise), and
  // -1 - 2^-23 in nearest and downward (-1 otherwise).
  floats sum = one + tiny;
  asm volatile("" : "+x"(sum));
  std::uint64_t low;
  static_assert(sizeof low == 8);
  __builtin_memcpy(&low, &sum, sizeof low);
  // Compared as integers: two exact bit patterns, no unordered cases to branch on.
  return low == 0xbf8000013f800001ull;
}

class rounding_margin {
 public:
  // relative_bound bounds |y - f| / |f| for the fast path's y and |y_r - f| / |f| for the
  // reference's y_r, summed. It must be positive and at most 2^-30.
  constexpr explicit rounding_margin(double relative_bound)
      : threshold_(units(relative_bound)),
        lower_(std::numeric_limits<float>::min() * (1 + threshold_ * 0x1p-52)),
        upper_(static_cast<double>(std::numeric_limits<float>::max()) -
               threshold_ * 0x1p+75) {}

  // The float that both paths narrow to, stored in result, when y is clear of every boundary
  // by more than the margin; false otherwise (result untouched). Assumes round-to-nearest.
  // The distance from y to the midpoint inside its float interval, in units of y's last
  // place, is the dropped 29 bits minus 2^28: |distance| <= threshold is one unsigned
  // comparison.
  bool narrow(double y, float& result) const noexcept {
    const double a = std::fabs(y);
    if (!(a > lower_ && a < upper_)) return false;
    return narrow_inside_range(y, result);
  }

  // narrow() for a y that the caller knows to lie in [2^-125, 2^127] or its negative, where
  // none of the range's edges can come within the margin: the midpoint test alone.
  bool narrow_inside_range(double y, float& result) const noexcept {
    const std::uint64_t dropped = bits_of(y) & ((std::uint64_t{1} << 29) - 1);
    if (dropped - (std::uint64_t{1} << 28) + threshold_ <= 2 * threshold_) return false;
    result = static_cast<float>(y);
    return true;
  }

  // The margin in units of the last place of y at the top of y's binade.
  constexpr std::uint64_t threshold_ulps() const noexcept { return threshold_; }

 private:
  // ceil(bound * 2^53), plus one unit since the bound is relative to f, not to y.
  static constexpr std::uint64_t units(double relative_bound) {
    if (!(relative_bound > 0 && relative_bound <= 0x1p-30)) {
      throw "rounding_margin: the bound must lie in (0, 2^-30]";
    }
    const double scaled = relative_bound * 0x1p+53;  // exact: a power-of-two scaling
    const auto whole = static_cast<std::uint64_t>(scaled);
    return (whole < scaled ? whole + 1 : whole) + 1;
  }

  std::uint64_t threshold_;
  double lower_;  // FLT_MIN plus the margin in its binade
  double upper_;  // FLT_MAX minus the margin in its binade
};

}  // namespace quorin::math::detail
