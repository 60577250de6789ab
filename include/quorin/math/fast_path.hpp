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

#include "quorin/math/code_path.hpp"
#include "quorin/math/exact_operations.hpp"

namespace quorin::math::detail {

// The SSE rounding direction, in MXCSR's encoding of bits 13-14.
enum class rounding : unsigned { nearest = 0, downward = 1, upward = 2, toward_zero = 3 };

inline constexpr rounding rounding_of_mxcsr(std::uint32_t mxcsr) noexcept {
  return static_cast<rounding>((mxcsr >> 13) & 3);
}

// The probe's two operands, in lanes 0 and 1 (lanes 2 and 3 are 0 + 0 in every mode).
using probe_lanes = float __attribute__((vector_size(16)));
inline constexpr probe_lanes probe_one = {1.0f, -1.0f, 0.0f, 0.0f};
inline constexpr probe_lanes probe_tiny = {0x1.8p-24f, -0x1.8p-24f, 0.0f, 0.0f};

// The low two lanes of 1 + 1.5*2^-24 and -1 - 1.5*2^-24 added in one instruction, as one
// 64-bit word: 1 + 2^-23 in nearest and upward (1 otherwise), and -1 - 2^-23 in nearest and
// downward (-1 otherwise). The operands pass through empty asm statements so that the
// compiler, which assumes the default environment, can neither fold the additions nor move
// them.
inline std::uint64_t rounding_probe() noexcept {
  probe_lanes one = probe_one;
  probe_lanes tiny = probe_tiny;
  asm volatile("" : "+x"(one), "+x"(tiny));
  probe_lanes sum = one + tiny;
  asm volatile("" : "+x"(sum));
  std::uint64_t low;
  static_assert(sizeof low == 8);
  __builtin_memcpy(&low, &sum, sizeof low);
  return low;
}

// The same addition with its sum kept in its vector register, for a fast path that derives
// a value from the direction in the vector unit rather than through an integer register;
// probe_word gives the word rounding_probe() returns. One opaque operand is enough to keep
// the addition from being folded, and the other is then read from memory by the addition
// itself: one load fewer.
inline probe_lanes rounding_probe_lanes() noexcept {
  probe_lanes one = probe_one;
  asm volatile("" : "+x"(one));
  probe_lanes sum = one + probe_tiny;
  asm volatile("" : "+x"(sum));
  return sum;
}
inline std::uint64_t probe_word(probe_lanes sum) noexcept {
  std::uint64_t low;
  __builtin_memcpy(&low, &sum, sizeof low);
  return low;
}

// The same two steps on one probe word, for a fast path that tests for round-to-nearest
// first and decodes the direction only when it is not: one addition, no copy of its
// operands kept for a second.
inline constexpr std::uint64_t nearest_probe = 0xbf8000013f800001ull;
inline constexpr rounding rounding_of_probe(std::uint64_t away) noexcept {
  return static_cast<rounding>((~away & 1) | ((~away >> 31) & 2));
}

// The current rounding direction: each lane's last bit says whether it rounded away from 1
// in magnitude, and the two bits are MXCSR's encoding inverted.
inline rounding rounding_direction() noexcept { return rounding_of_probe(rounding_probe()); }

// True only when the current rounding direction is to nearest. Compared as integers: two
// exact bit patterns, no unordered cases to branch on.
inline bool round_to_nearest() noexcept { return rounding_probe() == nearest_probe; }

// round_to_nearest() for code compiled for QUORIN_MATH_FMA_TARGET, in five instructions: the same two-lane addition (rounding_probe), its
// second operand and the expected sum read from memory and compared in the SSE unit, where
// the generic form loads both operands into registers and compares in a general register
// against a 64-bit immediate (seven).
QUORIN_MATH_FMA_TARGET inline bool round_to_nearest_fma() noexcept {
  using words = long long __attribute__((vector_size(16)));
  static constexpr probe_lanes tiny = probe_tiny;
  static constexpr words nearest_sum = {static_cast<long long>(nearest_probe), 0};
  probe_lanes one = probe_one;
  asm volatile("" : "+x"(one));
  probe_lanes sum;
  asm volatile("vaddps %2, %1, %0" : "=x"(sum) : "x"(one), "m"(tiny));
  const words difference = reinterpret_cast<words>(sum) ^ nearest_sum;
  return __builtin_ia32_ptestz128(difference, difference);
}

class rounding_margin {
 public:
  // nearest_bound bounds |y - f| / |f| for the fast path's y and |y_r - f| / |f| for the
  // reference's y_r, summed, in round-to-nearest; directed_bound the same sum in each of the
  // three directed modes, or 0 where the fast path does not answer in them. Each must be at
  // most 2^-30.
  constexpr explicit rounding_margin(double nearest_bound, double directed_bound = 0)
      : nearest_(test_of(units(nearest_bound), half_unit)),
        directed_(directed_bound == 0 ? never : test_of(units(directed_bound), 0)),
        lower_(std::numeric_limits<float>::min() *
               (1 + widest(nearest_bound, directed_bound) * 0x1p-52)),
        upper_(static_cast<double>(std::numeric_limits<float>::max()) -
               widest(nearest_bound, directed_bound) * 0x1p+75) {}

  // The float that both paths narrow to in rounding direction mode (the current one), stored
  // in result, when y is clear of every boundary by more than the margin; false otherwise
  // (result untouched).
  bool narrow(double y, float& result, rounding mode) const noexcept {
    const double a = std::fabs(y);
    if (!(a > lower_ && a < upper_)) return false;
    return narrow_inside_range(y, result, mode);
  }
  bool narrow(double y, float& result) const noexcept {
    return narrow(y, result, rounding::nearest);
  }
  // narrow(y, result, mode) for a caller that knows mode to be a directed one, without the
  // choice between the two tests that a mode argument costs at run time.
  bool narrow_directed(double y, float& result) const noexcept {
    const double a = std::fabs(y);
    if (!(a > lower_ && a < upper_)) return false;
    const std::uint64_t dropped = bits_of(y) & dropped_mask;
    if (((dropped + directed_.shift) & dropped_mask) <= directed_.width) return false;
    result = static_cast<float>(y);  // in the current mode, as the reference's narrowing
    return true;
  }

  // narrow() for a y that the caller knows to lie in [2^-125, 2^127] or its negative, where
  // none of the range's edges can come within the margin: the boundary test alone. In
  // round-to-nearest the boundaries are the midpoints between floats, 2^28 units of y's last
  // place into the 29 bits that narrowing drops; in a directed mode they are the floats, at 0.
  // The distance from y to the boundary, plus the margin, taken modulo 2^29, is at most twice
  // the margin exactly when y lies within the margin of it: one masked unsigned comparison.
  bool narrow_inside_range(double y, float& result, rounding mode) const noexcept {
    const boundary_test& t = mode == rounding::nearest ? nearest_ : directed_;
    const std::uint64_t dropped = bits_of(y) & dropped_mask;
    if (((dropped + t.shift) & dropped_mask) <= t.width) return false;
    result = static_cast<float>(y);  // in the current mode, as the reference's narrowing
    return true;
  }
  bool narrow_inside_range(double y, float& result) const noexcept {
    return narrow_inside_range(y, result, rounding::nearest);
  }

  // narrow_inside_range() for a fast path that does not read the rounding direction: the
  // boundaries of every mode at once, the floats and the midpoints between them, each kept
  // clear by the wider of the two margins. The boundaries are 2^28 units apart, so it is the
  // same masked comparison on the 28 bits below the midpoint's place; about twice as many
  // values fall through as in one mode.
  bool narrow_inside_range_in_any_mode(double y, float& result) const noexcept {
    const std::uint64_t m = nearest_.width > directed_.width ? nearest_.width / 2 : directed_.width / 2;
    if (((bits_of(y) + m) & (half_unit - 1)) <= 2 * m) return false;
    result = static_cast<float>(y);  // in the current mode, as the reference's narrowing
    return true;
  }

  // The margin in units of the last place of y at the top of y's binade.
  constexpr std::uint64_t threshold_ulps() const noexcept { return nearest_.width / 2; }
  constexpr std::uint64_t directed_threshold_ulps() const noexcept {
    return directed_.width == never.width ? 0 : directed_.width / 2;
  }

 private:
  static constexpr std::uint64_t dropped_mask = (std::uint64_t{1} << 29) - 1;
  static constexpr std::uint64_t half_unit = std::uint64_t{1} << 28;

  struct boundary_test {
    std::uint64_t shift;  // the margin minus the boundary's place, modulo 2^29
    std::uint64_t width;  // twice the margin
  };
  // Every y falls through.
  static constexpr boundary_test never = {0, dropped_mask};

  static constexpr boundary_test test_of(std::uint64_t threshold, std::uint64_t boundary) {
    return {(threshold - boundary) & dropped_mask, 2 * threshold};
  }

  // ceil(bound * 2^53), plus one unit since the bound is relative to f, not to y.
  static constexpr std::uint64_t units(double relative_bound) {
    if (!(relative_bound > 0 && relative_bound <= 0x1p-30)) {
      throw "rounding_margin: the bound must lie in (0, 2^-30]";
    }
    const double scaled = relative_bound * 0x1p+53;  // exact: a power-of-two scaling
    const auto whole = static_cast<std::uint64_t>(scaled);
    return (whole < scaled ? whole + 1 : whole) + 1;
  }
  static constexpr std::uint64_t widest(double nearest_bound, double directed_bound) {
    return directed_bound > nearest_bound ? units(directed_bound) : units(nearest_bound);
  }

  boundary_test nearest_;
  boundary_test directed_;
  double lower_;  // FLT_MIN plus the widest margin in its binade
  double upper_;  // FLT_MAX minus the widest margin in its binade
};

}  // namespace quorin::math::detail
