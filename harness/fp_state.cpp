/*
 * Turns a comma-separated list of names into pointers to the states tabled in the header, and
 * loads one such state into the calling thread's control registers. The tables have static
 * storage, so the pointers stay valid for the whole program.
 */
#include "harness/fp_state.hpp"

namespace quorin_harness {

std::vector<const fp_state*> read_fp_states(std::string_view text, std::string& problem) {
  std::vector<const fp_state*> chosen;
  // The bound is <= so that an empty text or a trailing comma still yields a last, empty name,
  // which is rejected as unknown.
  for (std::size_t at = 0; at <= text.size();) {
    const std::size_t comma = std::min(text.find(',', at), text.size());
    const std::string_view name = text.substr(at, comma - at);
    at = comma + 1;
    bool known = false;
    for (const fp_state& s : all_fp_states)
      if (name == "all" || name == s.name) {
        chosen.push_back(&s);
        known = true;
      }
    for (const fp_state& s : flushing_directed_states)
      if (name == "ftz-daz-directed" || name == s.name) {
        chosen.push_back(&s);
        known = true;
      }
    if (!known) {
      problem = "unknown mode '" + std::string(name) + "' (" + fp_state_names() +
                ", all or ftz-daz-directed)";
      return {};
    }
  }
  return chosen;
}

std::string fp_state_names() {
  std::string names;
  for (const fp_state& s : all_fp_states) names += std::string(names.empty() ? "" : ",") + s.name;
  for (const fp_state& s : flushing_directed_states) names += std::string(",") + s.name;
  return names;
}

void enter_fp_state(const fp_state& s) {
  std::uint32_t mxcsr;
  asm volatile("stmxcsr %0" : "=m"(mxcsr));
  // The low six bits are the sticky exception flags; fldcw below leaves the x87 flags alone too.
  mxcsr = s.mxcsr | (mxcsr & 0x3fu);
  asm volatile("ldmxcsr %0" : : "m"(mxcsr));
  const std::uint16_t control = s.x87_control;
  asm volatile("fldcw %0" : : "m"(control));
}

}  // namespace quorin_harness
