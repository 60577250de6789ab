// A stratified sample of float inputs: every sign and exponent (so zeros, subnormals,
// every binade, infinities and NaNs), each with the ends of its significand range and
// evenly spaced patterns between them.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

struct input_pair {
  float x;
  float y;  // second argument of the two-argument functions
};

inline float float_from_bits(std::uint32_t b) {
  float f;
  std::memcpy(&f, &b, sizeof f);
  return f;
}

// per_binade patterns for each of the 512 sign-and-exponent values, at least 4.
inline std::vector<std::uint32_t> stratified_bits(unsigned per_binade) {
  constexpr std::uint32_t significand = (1u << 23) - 1;
  std::vector<std::uint32_t> out;
  out.reserve(512u * per_binade);
  for (std::uint32_t top = 0; top < 512; ++top) {
    const std::uint32_t base = top << 23;
    // Both ends of the binade, then an odd stride so every significand bit varies.
    const std::uint32_t ends[] = {0, 1, significand - 1, significand};
    for (std::uint32_t m : ends) out.push_back(base | m);
    const std::uint32_t inner = per_binade > 4 ? per_binade - 4 : 0;
    for (std::uint32_t k = 1; k <= inner; ++k)
      out.push_back(base | static_cast<std::uint32_t>(
                               (static_cast<std::uint64_t>(significand) * k / (inner + 1)) | 1));
  }
  return out;
}

// Pairs each sampled x with a second argument drawn from the same sample in another
// order, so that both arguments meet zeros, subnormals, infinities and NaNs; one pair in
// sixteen repeats x, for the functions that treat equal arguments apart.
inline std::vector<input_pair> stratified_pairs(unsigned per_binade) {
  const std::vector<std::uint32_t> bits = stratified_bits(per_binade);
  std::vector<input_pair> out;
  out.reserve(bits.size());
  for (std::size_t i = 0; i < bits.size(); ++i) {
    const std::uint32_t y = i % 16 == 0 ? bits[i] : bits[(i * 7919 + 4099) % bits.size()];
    out.push_back({float_from_bits(bits[i]), float_from_bits(y)});
  }
  return out;
}
