// quorin-math: evaluate one function of the library, or show a demonstration table.
#include <cstdio>
#include <optional>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "accuracy/command.hpp"
#include "arguments.hpp"
#include "evaluate.hpp"
#include "functions.hpp"
#include "sweep.hpp"
#include "verify.hpp"

namespace {

using namespace quorin_tool;

constexpr const char* usage_line = "usage: quorin-math [FUNC ARG [ARG2]] | --help";

void print_usage() {
  std::printf(
      "%s\n"
      "\n"
      "  quorin-math                 print a demonstration table of every function\n"
      "  quorin-math FUNC ARG [ARG2] evaluate one function; FUNC with or without quorin_\n"
      "  quorin-math verify [FUNC[,FUNC...]|all] [--threads N]\n"
      "                              prove this system's library identical to the reference\n"
      "                              transcriptions on every float input (verify --help)\n"
      "\n"
      "Arguments: decimal (0.25, -1e-30), hex float (0x1.8p-3), inf, -inf, nan, -nan, or a\n"
      "raw float bit pattern written bits:0x7fc00001. nexttowardf reads its second argument\n"
      "as long double.\n"
      "\n"
      "Prints the result in shortest decimal, hex float and bits, the errno the call left\n"
      "(EDOM, ERANGE or none) and the floating-point exception flags it raised.\n"
      "\n"
      "Functions:",
      usage_line);
  for (const function_entry& f : all_functions())
    std::printf(" %s%s", f.cplusplus ? "" : "quorin_", std::string(f.name).c_str());
  std::printf("\n");
}

int bad_usage(const std::string& problem) {
  std::fprintf(stderr, "quorin-math: %s (%s)\n", problem.c_str(), usage_line);
  return 2;
}

// The second argument: long double for nexttowardf, float otherwise.
std::optional<long double> parse_second(const function_entry& f, std::string_view text) {
  if (f.sig == signature::float_long_double_to_float) return parse_long_double(text);
  if (auto y = parse_float(text)) return static_cast<long double>(*y);
  return std::nullopt;
}

std::string call_text(const function_entry& f, std::string_view x, std::string_view y) {
  std::string text = (f.cplusplus ? "quorin::math::tr1::" : "quorin_") + std::string(f.name);
  text += '(';
  text += x;
  if (f.arity() == 2) {
    text += ", ";
    text += y;
  }
  return text + ')';
}

int evaluate_one(const function_entry& f, const std::vector<std::string_view>& args) {
  if (static_cast<int>(args.size()) != f.arity())
    return bad_usage(std::string(f.name) + " takes " + std::to_string(f.arity()) +
                     (f.arity() == 1 ? " argument" : " arguments") + ", got " +
                     std::to_string(args.size()));
  const auto x = parse_float(args[0]);
  if (!x) return bad_usage("cannot read argument '" + std::string(args[0]) + "'");
  long double y = 0;
  if (f.arity() == 2) {
    const auto parsed = parse_second(f, args[1]);
    if (!parsed) return bad_usage("cannot read argument '" + std::string(args[1]) + "'");
    y = *parsed;
  }
  const outcome o = evaluate(f, *x, y);
  std::printf("%s\n", call_text(f, args[0], f.arity() == 2 ? args[1] : "").c_str());
  std::printf("  result  %s\n", describe_result(f, o).c_str());
  std::printf("  errno   %s\n", errno_name(o.error).c_str());
  std::printf("  flags   %s\n", flag_names(o.flags).c_str());
  return 0;
}

std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  while (!text.empty()) {
    const auto at = text.find(separator);
    const auto part = text.substr(0, at);
    if (!part.empty()) parts.push_back(part);
    if (at == std::string_view::npos) break;
    text.remove_prefix(at + 1);
  }
  return parts;
}

int demonstration() {
  std::printf("%-44s %-50s %s\n", "call", "result", "errno");
  for (const function_entry& f : all_functions()) {
    for (std::string_view call : split(f.demo_args, ' ')) {
      const auto args = split(call, ',');
      const auto x = parse_float(args.at(0));
      long double y = 0;
      if (f.arity() == 2) y = *parse_second(f, args.at(1));
      const outcome o = evaluate(f, *x, y);
      std::printf("%-44s %-50s %s\n", call_text(f, args[0], f.arity() == 2 ? args[1] : "").c_str(),
                  describe_result(f, o).c_str(), errno_name(o.error).c_str());
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 1) return demonstration();
  const std::string_view command = argv[1];
  if (command == "accuracy") return quorin_accuracy::accuracy_command(argc - 2, argv + 2);
  if (command == "sweep") return sweep_command(argc - 2, argv + 2);
  if (command == "verify") return verify_command(argc - 2, argv + 2);
  if (command == "--help" || command == "-h") {
    print_usage();
    return 0;
  }
  if (!command.empty() && command.front() == '-' && parse_float(command) == std::nullopt)
    return bad_usage("unknown option '" + std::string(command) + "'");
  const function_entry* f = find_function(command);
  if (!f) return bad_usage("unknown function '" + std::string(command) + "'");
  return evaluate_one(*f, std::vector<std::string_view>(argv + 2, argv + argc));
}
