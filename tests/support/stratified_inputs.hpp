// A stratified sample of float inputs: every sign and exponent (so zeros, subnormals,
// every binade, infinities and NaNs), each with the ends of its significand range and
// evenly spaced patterns between them.
#pragma once

#include <cstdint>
#include <vector>

#include "quorin/math/bits.hpp"
#include "harness/worker_pool.hpp"

struct input_pair {
  float x;
  float y;  // second argument of the two-argument functions
};

// per_binade patterns for each of the 512 sign-and-exponent values, at least 4: the sweep
// engine's stratified sample.
inline std::vector<std::uint32_t> stratified_bits(unsigned per_binade) {
  const quorin_harness::stratified_sample sample{per_binade};
  std::vector<std::uint32_t> out;
  out.reserve(sample.size());
  for (std::uint64_t i = 0; i < sample.size(); ++i) out.push_back(sample[i]);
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
    out.push_back({quorin::math::detail::float_from_bits(bits[i]), quorin::math::detail::float_from_bits(y)});
  }
  return out;
}
