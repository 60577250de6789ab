/*
 * Maps an index to a function's arguments, so that a set of billions of inputs needs no storage
 * beyond a short list of fixed points. A set is built either as every float, where the index is
 * the bit pattern of x, or as a sample, where the first indices read the fixed list and the rest
 * are hashed. Nothing is drawn from a running generator: the same index gives the same input
 * whatever the order or thread of the calls.
 */
#include "inputs.hpp"

#include <algorithm>
#include <cmath>

#include "harness/hash.hpp"
#include "binary32.hpp"

namespace quorin_accuracy {
namespace {


constexpr std::uint32_t binades = 2 * 255;  // both signs, exponent fields 0 (subnormal) to 254

// 14 magnitudes in both signs and 4 NaNs make 32 values, so a two-argument sample begins with all
// 1024 pairs of them.
const std::vector<float>& special_grid() {
  static const std::vector<float> grid = [] {
    std::vector<float> g;
    for (std::uint32_t b : {0x00000000u, 0x00000001u, 0x007fffffu, 0x00800000u, 0x3f000000u,
                            0x3f800000u, 0x3fc00000u, 0x40000000u, 0x40400000u, 0x40800000u,
                            0x3f800001u, 0x3f7fffffu, 0x7f7fffffu, 0x7f800000u}) {
      g.push_back(float_from_bits(b));
      g.push_back(float_from_bits(b | 0x80000000u));
    }
    for (std::uint32_t nan : {0x7fc00000u, 0xffc00000u, 0x7f800001u, 0x7fc00001u})
      g.push_back(float_from_bits(nan));
    return g;
  }();
  return grid;
}

}  // namespace

input_set input_set::every_float(const function_spec& f) {
  input_set s;
  s.sig_ = f.sig;
  s.every_ = true;
  s.size_ = 1ull << 32;
  return s;
}

input_set input_set::stratified(const function_spec& f, std::uint64_t count,
                                const std::vector<input>& extra) {
  input_set s;
  s.sig_ = f.sig;
  std::vector<input>& fixed = s.fixed_;
  if (f.arity() == 1) {
    for (std::uint32_t b : {0x00000000u, 0x80000000u, 0x7f800000u, 0xff800000u, 0x7fc00000u,
                            0xffc00000u, 0x7f800001u, 0x7fffffffu})
      fixed.push_back({float_from_bits(b), 0});
    // The first and last float of each binade; for exponent field 0 these are zero and the largest
    // subnormal, for 254 the last one is the largest finite float.
    for (std::uint32_t sign : {0u, 0x80000000u})
      for (std::uint32_t e = 0; e < 255; ++e) {
        fixed.push_back({float_from_bits(sign | e << 23), 0});
        fixed.push_back({float_from_bits(sign | e << 23 | 0x7fffffu), 0});
      }
    for (float b : f.boundaries) {
      float below = b, above = b;
      fixed.push_back({b, 0});
      for (int k = 0; k < 8; ++k) {
        // Both walks move outwards, so a boundary adds itself and 8 floats on each side, 17 points
        // in all.
        below = next_down(below);
        above = next_up(above);
        fixed.push_back({below, 0});
        fixed.push_back({above, 0});
      }
    }
  } else {
    for (float x : special_grid())
      for (float y : special_grid()) fixed.push_back({x, y});
    if (f.sig == quorin_interface::signature::f_fld)
      for (float x : {1.0f, -1.0f, 0x1p-149f, 0x1p-126f, 0x1.fffffep127f, 0.0f, -0.0f}) {
        // Directions closer to x than the next float, on both sides.
        fixed.push_back({x, static_cast<long double>(x) * (1 + 0x1p-40L)});
        fixed.push_back({x, static_cast<long double>(x) * (1 - 0x1p-40L)});
        // The relative offsets above leave a zero where it is. This absolute one, below the
        // smallest subnormal 2^-149, gives zeros and tiny x a direction, and is lost to rounding
        // at 1.
        fixed.push_back({x, static_cast<long double>(x) + 0x1p-160L});
        fixed.push_back({x, static_cast<long double>(x) - 0x1p-160L});
      }
  }
  fixed.insert(fixed.end(), extra.begin(), extra.end());
  // The fixed points count towards the requested number but are never cut: log1pf has 8 + 1020 + 5
  // * 17 = 1113 of them before extra, so a request for 1 still visits them all.
  s.size_ = std::max<std::uint64_t>(count, fixed.size());
  return s;
}

input input_set::at(std::uint64_t i) const {
  if (every_) {
    const float x = float_from_bits(static_cast<std::uint32_t>(i));
    if (quorin_interface::arity(sig_) == 1) return {x, 0};
    // No swapping here: x must stay the first argument, or some floats would be missed.
    return partner(x, quorin_harness::splitmix64(i ^ 0x5eed), false);
  }
  if (i < fixed_.size()) return fixed_[i];
  return random_at(i - fixed_.size());
}

input input_set::random_at(std::uint64_t j) const {
  const std::uint64_t h = quorin_harness::splitmix64(j);
  if (quorin_interface::arity(sig_) == 1) {
    // The index picks sign and exponent in turn and the hash only the fraction, so 510 consecutive
    // indices visit each binade once. For j = 1000 the stratum is 490: negative, exponent field
    // 235. Infinities and NaNs come from the fixed list.
    const std::uint32_t stratum = j % binades;
    const std::uint32_t sign = stratum >= 255 ? 0x80000000u : 0;
    const std::uint32_t exponent = stratum % 255;
    return {float_from_bits(sign | exponent << 23 | static_cast<std::uint32_t>(h & 0x7fffff)), 0};
  }
  const float x = float_from_bits(static_cast<std::uint32_t>(h));
  // Hashed again because x is the low half of h: with h itself, the case partner chooses would be
  // the low two bits of x.
  return partner(x, quorin_harness::splitmix64(h), true);
}

// A partner for x: a random float, one of close magnitude, one a few ulps away, or a special
// value (on either side when may_swap); for nexttowardf also a long double direction closer
// to x than its neighbours.
input input_set::partner(float x, std::uint64_t h, bool may_swap) const {
  const std::uint32_t xb = bits_of(x);
  const std::uint32_t r = static_cast<std::uint32_t>(h >> 32);
  switch (h % 4) {
    case 0: return {x, float_from_bits(r)};
    case 1: {
      // Shifts the exponent field by -12 to 12, then clamps it so that y is finite. For x = 1
      // (field 127) and a shift of 12, |y| lies in [2^12, 2^13).
      const int exponent = static_cast<int>((xb >> 23) & 0xff) + static_cast<int>(r % 25) - 12;
      const std::uint32_t e = static_cast<std::uint32_t>(std::clamp(exponent, 0, 254));
      return {x, float_from_bits((r & 0x80000000u) | e << 23 | (r >> 8 & 0x7fffff))};
    }
    case 2: {
      if (sig_ == quorin_interface::signature::f_fld && r % 3 == 0)
        return {x, static_cast<long double>(x) * (1 + ((r >> 2) % 2 ? 0x1p-30L : -0x1p-30L))};
      // From -4 to 4, added to the bit pattern, so a positive step moves a negative x away from
      // zero. Step 0 gives equal or opposite arguments. Crossing the end of a range is allowed: +0
      // less one wraps to a NaN pattern.
      const int step = static_cast<int>(r % 9) - 4;
      if (step == 0) return {x, (r >> 8) % 2 ? -x : x};
      return {x, float_from_bits(xb + static_cast<std::uint32_t>(step))};
    }
    default: {
      const auto& grid = special_grid();
      const float s = grid[r % grid.size()];
      return may_swap && (r >> 16) % 2 ? input{s, x} : input{x, s};
    }
  }
}

}  // namespace quorin_accuracy
