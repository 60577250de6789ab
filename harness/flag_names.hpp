// The names of the five exception flags, for the messages of every program around the
// library.
#pragma once

#include <cfenv>
#include <string>

namespace quorin_harness {

// "invalid divbyzero overflow underflow inexact" as far as set, in that order; "none" for 0.
inline std::string flag_names(int flags, const char* separator = " ") {
  static const struct {
    int flag;
    const char* name;
  } names[] = {{FE_INVALID, "invalid"},
               {FE_DIVBYZERO, "divbyzero"},
               {FE_OVERFLOW, "overflow"},
               {FE_UNDERFLOW, "underflow"},
               {FE_INEXACT, "inexact"}};
  std::string text;
  for (const auto& n : names) {
    if (!(flags & n.flag)) continue;
    if (!text.empty()) text += separator;
    text += n.name;
  }
  return text.empty() ? "none" : text;
}

}  // namespace quorin_harness
