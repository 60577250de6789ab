// The floating-point states the library is proven in: round-to-nearest, the three directed
// modes, and flush-to-zero with denormals-are-zero (rounding to nearest), each as the control
// bits of MXCSR and the x87 control word that a caller would have set.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorin_harness {

constexpr std::uint32_t mxcsr_default = 0x1f80;  // all exceptions masked, round to nearest
constexpr std::uint16_t x87_control_default = 0x037f;

struct fp_state {
  const char* name;
  std::uint32_t mxcsr;  // rounding, flush-to-zero, denormals-are-zero, masks; no flags
  std::uint16_t x87_control;
};

// MXCSR keeps the rounding mode in bits 13-14, the x87 control word in bits 10-11, with the
// same encoding; flush-to-zero is MXCSR bit 15, denormals-are-zero bit 6.
constexpr fp_state rounding_state(const char* name, std::uint32_t rc) {
  return {name, mxcsr_default | rc << 13,
          static_cast<std::uint16_t>(x87_control_default | rc << 10)};
}
inline constexpr fp_state all_fp_states[] = {
    rounding_state("nearest", 0),
    rounding_state("downward", 1),
    rounding_state("upward", 2),
    rounding_state("towardzero", 3),
    {"ftz-daz", mxcsr_default | 0x8040, x87_control_default},
};

// Flush-to-zero and denormals-are-zero with each directed mode: programs built with -Ofast
// that also change the rounding mode. Named one by one (or "ftz-daz-directed"); "all" means the
// five states above.
constexpr fp_state flushing_state(const char* name, std::uint32_t rc) {
  return {name, rounding_state(name, rc).mxcsr | 0x8040,
          rounding_state(name, rc).x87_control};
}
inline constexpr fp_state flushing_directed_states[] = {
    flushing_state("ftz-daz-downward", 1),
    flushing_state("ftz-daz-upward", 2),
    flushing_state("ftz-daz-towardzero", 3),
};

// "nearest,upward", "all" or "ftz-daz-directed": the states named, in the order given; problem says what is
// wrong with the list, if anything.
std::vector<const fp_state*> read_fp_states(std::string_view text, std::string& problem);

// The names of all states, joined by commas.
std::string fp_state_names();

// Makes s the calling thread's state, keeping its exception flags.
void enter_fp_state(const fp_state& s);

}  // namespace quorin_harness
