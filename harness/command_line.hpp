// What every subcommand of quorin-math reads the same way: the functions it works on (a
// comma-separated list of names, with or without quorin_, or all) and --threads.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "harness/exported_interface.hpp"

namespace quorin_harness {

// A usage error, on one line of standard error: "quorin-math sweep: PROBLEM (USAGE)".
// Returns the exit status of a usage error, 2.
inline int usage_error(const char* command, const std::string& problem, const char* usage) {
  std::fprintf(stderr, "quorin-math%s%s: %s (%s)\n", *command ? " " : "", command,
               problem.c_str(), usage);
  return 2;
}

constexpr const char* threads_problem = "--threads needs a whole number from 1 to 1024";

// A --threads value; false for anything but a whole number from 1 to 1024.
inline bool read_thread_count(const char* text, unsigned& threads) {
  if (!text || !*text) return false;
  char* end = nullptr;
  const long n = std::strtol(text, &end, 10);
  if (*end != '\0' || n < 1 || n > 1024) return false;
  threads = static_cast<unsigned>(n);
  return true;
}

// "all" or "erff,quorin_erfcf": the functions named, in the interface's order. Only
// those that accept() admits are taken from "all"; a name it refuses ("FUNC cannot be
// <refused>"), or a name of no function, leaves problem saying so.
template <class Accept>
std::vector<const quorin_interface::exported_function*> read_function_list(
    std::string_view text, Accept accept, const char* refused, std::string& problem) {
  std::vector<std::string_view> names;
  for (std::size_t at = 0; at <= text.size();) {
    const std::size_t comma = std::min(text.find(',', at), text.size());
    names.push_back(text.substr(at, comma - at));
    at = comma + 1;
  }
  std::vector<const quorin_interface::exported_function*> chosen;
  for (const quorin_interface::exported_function& f : quorin_interface::exported_interface) {
    bool wanted = false;
    for (std::string_view name : names)
      if ((name == "all" && accept(f)) || quorin_interface::find_exported(name) == &f)
        wanted = true;
    if (wanted) chosen.push_back(&f);
  }
  for (std::string_view name : names) {
    const quorin_interface::exported_function* f = quorin_interface::find_exported(name);
    if (name != "all" && !f) problem = "unknown function '" + std::string(name) + "'";
    else if (f && !accept(*f)) problem = f->qualified_name() + " cannot be " + refused;
    if (!problem.empty()) return {};
  }
  return chosen;
}

inline bool any_function(const quorin_interface::exported_function&) { return true; }

}  // namespace quorin_harness
