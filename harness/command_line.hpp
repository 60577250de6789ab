// The one reading of a command line that every program around the library shares: its
// options (flags, whole numbers in a stated range, words), its operands, --help, and `--`,
// which ends the options. Every refusal is one line on standard error naming the program (and
// subcommand), the problem and the usage of that command only, with exit status 2.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "harness/exported_interface.hpp"

namespace quorin_harness {

// A usage error, on one line of standard error: "PROGRAM: PROBLEM (USAGE)". Returns the exit
// status of a usage error, 2.
int usage_error(const std::string& program, const std::string& problem, const std::string& usage);

// A whole number from lo to hi: decimal digits only, optionally with a decimal exponent
// (1e6); no sign, blank, fraction or anything after.
std::optional<std::uint64_t> read_whole_number(std::string_view text, std::uint64_t lo,
                                               std::uint64_t hi);

// "1 input", "2 inputs": the count and the noun, singular for one.
std::string counted(std::uint64_t n, const char* one, const char* many);

class option_parser {
 public:
  // program: how errors name the command ("quorin-math verify"); usage: its usage line.
  option_parser(std::string program, std::string usage);

  option_parser& flag(std::string name, bool& on);
  // A whole number from lo to hi, for a target of any unsigned or signed integer type.
  template <class T>
  option_parser& number(std::string name, T& target, std::uint64_t lo, std::uint64_t hi) {
    return number_with(std::move(name), lo, hi,
                       [&target](std::uint64_t n) { target = static_cast<T>(n); });
  }
  option_parser& number_with(std::string name, std::uint64_t lo, std::uint64_t hi,
                             std::function<void(std::uint64_t)> take);
  // A word; take returns the problem with it, or an empty string.
  option_parser& word(std::string name, const char* what,
                      std::function<std::string(std::string_view)> take);
  // The operands, in order; take returns the problem with one, or an empty string.
  option_parser& operands(std::function<std::string(std::string_view)> take);
  // Arguments that start with '-' and yet are operands (negative numbers).
  option_parser& operand_if(std::function<bool(std::string_view)> is_operand);
  option_parser& help(std::function<void()> print);
  // Options the parser does not know are kept here instead of refused (for a program that
  // hands them on to a library of its own).
  option_parser& keep_unknown(std::vector<char*>& kept);

  // Reads argv[0..argc); nullopt to go on, or the exit status: 0 after --help, 2 after a
  // usage error (already reported).
  std::optional<int> parse(int argc, char** argv);
  // Reports a usage error found after parsing; returns 2.
  int refuse(const std::string& problem) const;
  const std::string& usage() const { return usage_; }

 private:
  enum class kind { flag, number, word };
  struct option {
    std::string name;
    kind type = kind::flag;
    bool* on = nullptr;
    std::uint64_t lo = 0, hi = 0;
    std::function<void(std::uint64_t)> take_number;
    const char* what = "";
    std::function<std::string(std::string_view)> take_word;
  };
  const option* find(std::string_view name) const;

  std::string program_, usage_;
  std::vector<option> options_;
  std::function<std::string(std::string_view)> operands_;
  std::function<bool(std::string_view)> operand_if_;
  std::function<void()> help_;
  std::vector<char*>* kept_ = nullptr;
};

// The --threads option as every program reads it: a whole number from 1 to 1024.
constexpr std::uint64_t max_threads = 1024;

// A failed write to standard output (a full disk, a closed descriptor) reported on standard
// error; returns 1 then, status otherwise. Every program ends through it.
int finish_output(const char* program, int status);

// True, and reported as a failed write, when standard output is closed as the program
// starts: found then, before a descriptor the program opens could take its number.
bool output_closed(const char* program);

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
