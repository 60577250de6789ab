/*
 * Turns a command line into writes to variables and calls to callbacks that the caller registered
 * beforehand. The registration methods fill options_ or set an optional hook and return the parser
 * so that calls chain; they have to run before parse(), which walks the arguments once, left to
 * right, applying each as it is met. A refusal therefore leaves the effects of earlier arguments
 * in place. The two functions at the end are independent of the parser and check standard output.
 */
#include "harness/command_line.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace quorin_harness {

int usage_error(const std::string& program, const std::string& problem, const std::string& usage) {
  std::fprintf(stderr, "%s: %s (%s)\n", program.c_str(), problem.c_str(), usage.c_str());
  return 2;
}

namespace {

// Decimal digits only, as a number; nothing for an empty text, any other character, or a
// number past 2^64 - 1.
std::optional<std::uint64_t> read_digits(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::uint64_t n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const unsigned d = static_cast<unsigned>(c - '0');
    // Tests before multiplying, as n * 10 + d would wrap silently. With n = 1844674407370955161, d
    // = 5 passes and gives 2^64 - 1, while d = 6 lowers the limit to 1844674407370955160 and is
    // refused.
    if (n > (UINT64_MAX - d) / 10) return std::nullopt;
    n = n * 10 + d;
  }
  return n;
}

}  // namespace

std::optional<std::uint64_t> read_whole_number(std::string_view text, std::uint64_t lo,
                                               std::uint64_t hi) {
  const std::size_t e = text.find_first_of("eE");
  std::optional<std::uint64_t> n = read_digits(text.substr(0, e));
  if (n && e != std::string_view::npos) {
    const std::optional<std::uint64_t> exponent = read_digits(text.substr(e + 1));
    if (!exponent) return std::nullopt;
    // Stopping at zero keeps 0e9999999999 from looping for the whole exponent; any other value
    // overflows to nullopt within 20 rounds.
    for (std::uint64_t k = 0; n && *n != 0 && k < *exponent; ++k)
      n = *n > UINT64_MAX / 10 ? std::nullopt : std::optional<std::uint64_t>(*n * 10);
  }
  if (!n || *n < lo || *n > hi) return std::nullopt;
  return n;
}

std::string counted(std::uint64_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

option_parser::option_parser(std::string program, std::string usage)
    : program_(std::move(program)), usage_(std::move(usage)) {}

option_parser& option_parser::flag(std::string name, bool& on) {
  option o;
  o.name = std::move(name);
  o.type = kind::flag;
  // Only the address is kept, so the caller's variable must outlive parse().
  o.on = &on;
  options_.push_back(std::move(o));
  return *this;
}

option_parser& option_parser::number_with(std::string name, std::uint64_t lo, std::uint64_t hi,
                                          std::function<void(std::uint64_t)> take) {
  option o;
  o.name = std::move(name);
  o.type = kind::number;
  o.lo = lo;
  o.hi = hi;
  // The callback from number() casts to the target's type, so hi must fit that type.
  o.take_number = std::move(take);
  options_.push_back(std::move(o));
  return *this;
}

option_parser& option_parser::word(std::string name, const char* what,
                                   std::function<std::string(std::string_view)> take) {
  option o;
  o.name = std::move(name);
  o.type = kind::word;
  o.what = what;
  o.take_word = std::move(take);
  options_.push_back(std::move(o));
  return *this;
}

option_parser& option_parser::operands(std::function<std::string(std::string_view)> take) {
  operands_ = std::move(take);
  return *this;
}

option_parser& option_parser::operand_if(std::function<bool(std::string_view)> is_operand) {
  operand_if_ = std::move(is_operand);
  return *this;
}

option_parser& option_parser::help(std::function<void()> print) {
  help_ = std::move(print);
  return *this;
}

option_parser& option_parser::keep_unknown(std::vector<char*>& kept) {
  kept_ = &kept;
  return *this;
}

const option_parser::option* option_parser::find(std::string_view name) const {
  for (const option& o : options_)
    if (o.name == name) return &o;
  return nullptr;
}

int option_parser::refuse(const std::string& problem) const {
  return usage_error(program_, problem, usage_);
}

std::optional<int> option_parser::parse(int argc, char** argv) {
  bool options_ended = false;
  for (int a = 0; a < argc; ++a) {
    const std::string_view arg = argv[a];
    // An empty argument and a lone "-" count as operands. operand_if_ is asked before "--" and the
    // option names are looked at, so whatever it accepts can't act as either.
    const bool operand = options_ended || arg.size() < 2 || arg.front() != '-' ||
                         (operand_if_ && operand_if_(arg));
    if (operand) {
      if (!operands_) return refuse("unexpected argument '" + std::string(arg) + "'");
      const std::string problem = operands_(arg);
      if (!problem.empty()) return refuse(problem);
      continue;
    }
    if (arg == "--") {
      options_ended = true;
      continue;
    }
    if (help_ && (arg == "--help" || arg == "-h")) {
      help_();
      return 0;
    }
    // --name value, or --name=value.
    const std::size_t equals = arg.find('=');
    const std::string_view name = arg.substr(0, equals);
    const option* o = find(name);
    if (!o) {
      if (kept_) {
        // Keeps the whole argument, "=value" included; a value given separately is read next as an
        // argument of its own.
        kept_->push_back(argv[a]);
        continue;
      }
      return refuse("unknown option '" + std::string(arg) + "'");
    }
    if (o->type == kind::flag) {
      if (equals != std::string_view::npos)
        return refuse(std::string(name) + " takes no value");
      *o->on = true;
      continue;
    }
    std::optional<std::string_view> value;
    // "--name=" yields an empty value, which is not a missing one. Without "=", the next argument
    // is consumed whatever it looks like, even "--".
    if (equals != std::string_view::npos) value = arg.substr(equals + 1);
    else if (a + 1 < argc) value = argv[++a];
    if (o->type == kind::number) {
      const auto n = value ? read_whole_number(*value, o->lo, o->hi) : std::nullopt;
      if (!n)
        return refuse(o->name + " needs a whole number from " + std::to_string(o->lo) + " to " +
                      std::to_string(o->hi));
      o->take_number(*n);
      continue;
    }
    if (!value) return refuse(o->name + " needs " + o->what);
    const std::string problem = o->take_word(*value);
    if (!problem.empty()) return refuse(problem);
  }
  return std::nullopt;
}

int finish_output(const char* program, int status) {
  // The stream's error flag may date from an earlier write while the flush succeeds; clearing
  // errno keeps an unrelated reason out of the message.
  errno = 0;
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return status;
  const int error = errno;
  std::fprintf(stderr, "%s: cannot write standard output%s%s\n", program, error ? ": " : "",
               error ? std::strerror(error) : "");
  return 1;
}

bool output_closed(const char* program) {
  // F_GETFD only queries the descriptor, so the test writes nothing.
  if (fcntl(STDOUT_FILENO, F_GETFD) != -1) return false;
  std::fprintf(stderr, "%s: cannot write standard output: %s\n", program, std::strerror(errno));
  return true;
}

}  // namespace quorin_harness
