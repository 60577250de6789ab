// The hash every program around the library draws its reproducible inputs and digests from.
#pragma once

#include <cstdint>

namespace quorin_harness {

// splitmix64's finaliser of z + the golden ratio: every index gives its own well-mixed value,
// so that the i-th input of a sample is the same whatever order or thread makes it.
inline std::uint64_t splitmix64(std::uint64_t z) {
  z += 0x9e3779b97f4a7c15ull;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

}  // namespace quorin_harness
