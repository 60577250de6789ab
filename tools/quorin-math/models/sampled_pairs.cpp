// The sample of the two-argument functions: every kind of float crossed with every other
// (zeros, subnormals, the normal edge, powers of two with their neighbours, ordinary values,
// the largest finite values, infinities, NaNs of both signs with payloads), then random
// pairs.
#include <vector>

#include "harness/hash.hpp"
#include "harness/long_double_bits.hpp"
#include "quorin/math/bits.hpp"
#include "models.hpp"

namespace quorin_models {
namespace {

using quorin::math::detail::float_from_bits;

std::vector<float> special_floats() {
  std::vector<std::uint32_t> magnitudes = {
      0x00000000, 0x00000001,     0x00000002, 0x00000003, 0x00400000, 0x007ffffe,
      0x007fffff, 0x0d000000 - 1, 0x0d000000, 0x0d000001,  // around 2^-101, the scaling threshold
      0x3dcccccd, 0x3f000000 - 1, 0x3f7fffff, 0x3fc00000,  // 0.1, below 0.5, below 1, 1.5
      0x40490fdb, 0x40a00000,     0x4b000001, 0x501502f9,  // pi, 5, 2^23 + 1, 1e10
      0x7f7ffffe, 0x7f7fffff,                              // the largest finite values
      0x7f800000,                                          // infinity
      0x7fc00000, 0x7fc00001,     0x7fffffff,              // quiet NaNs, with payloads
      0x7f800001, 0x7fa00000,                              // signalling NaNs
  };
  // Every power of two with both neighbours: the binade edges where the spacing changes.
  for (std::uint32_t e = 1; e < 255; ++e) {
    magnitudes.push_back((e << 23) - 1);
    magnitudes.push_back(e << 23);
    magnitudes.push_back((e << 23) + 1);
  }
  std::vector<float> all;
  for (std::uint32_t m : magnitudes) {
    all.push_back(float_from_bits(m));
    all.push_back(float_from_bits(m | 0x80000000u));
  }
  return all;
}

// Directions that are not floats: just beside each float, and beyond the float range.
std::vector<long double> between_floats(const std::vector<float>& floats) {
  std::vector<long double> all;
  for (float f : floats) {
    const long double w = f;
    all.push_back(w * (1 + 0x1p-40L));
    all.push_back(w * (1 - 0x1p-40L));
    all.push_back(w + 0x1p-160L);
    all.push_back(w - 0x1p-160L);
  }
  for (long double w : {1e39L, -1e39L, 1e-50L, -1e-50L, 0x1p-16445L, -0x1p-16445L})
    all.push_back(w);
  // Long double NaNs with payloads in the bits a float keeps and in those it drops.
  for (std::uint64_t significand :
       {0xc000000000000000ull, 0xc000000000000001ull, 0xe000010000000000ull}) {
    for (std::uint16_t sign_exponent : {0x7fff, 0xffff})
      all.push_back(quorin_harness::long_double_from_parts(sign_exponent, significand));
  }
  return all;
}


}  // namespace

pair_sample::pair_sample(bool long_double_direction, std::uint64_t random_pairs)
    : floats_(special_floats()),
      long_double_direction_(long_double_direction),
      random_pairs_(random_pairs) {
  for (float f : floats_) directions_.push_back({0, f, f});
  if (long_double_direction)
    for (long double w : between_floats(floats_)) directions_.push_back({0, 0.0f, w});
}

std::uint64_t pair_sample::crossed() const {
  return floats_.size() * directions_.size();
}

quorin_interface::arguments pair_sample::operator[](std::uint64_t i) const {
  if (i < crossed()) {
    quorin_interface::arguments a = directions_[i % directions_.size()];
    a.x = floats_[i / directions_.size()];
    return a;
  }
  const std::uint64_t r = quorin_harness::splitmix64(i);
  quorin_interface::arguments a;
  a.x = float_from_bits(static_cast<std::uint32_t>(r));
  a.y = float_from_bits(static_cast<std::uint32_t>(r >> 32));
  a.wide_y = a.y;
  // Half the random directions of nexttowardf lie just beside x.
  if (long_double_direction_ && (r & 0x100000000ull))
    a.wide_y = static_cast<long double>(a.x) * (1 + ((r >> 33) & 1 ? 0x1p-40L : -0x1p-40L));
  return a;
}

}  // namespace quorin_models
