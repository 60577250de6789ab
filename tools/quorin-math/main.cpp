// quorin-math: evaluate one function of the library, show a demonstration table, or run one
// of the subcommands (accuracy, sweep, verify).
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "accuracy/command.hpp"
#include "arguments.hpp"
#include "evaluate.hpp"
#include "functions.hpp"
#include "harness/command_line.hpp"
#include "sweep.hpp"
#include "verify.hpp"

namespace {

using namespace quorin_tool;

constexpr const char* usage_line =
    "usage: quorin-math [FUNC X [Y] | FUNC --help | accuracy ... | sweep ... | verify ... | "
    "--help | --version]";

// print_usage and print_function_help both put this through wrap, so it holds no line breaks of
// its own.
constexpr const char* argument_forms =
    "decimal (0.25, -1e-30), hex float (0x1.8p-3), inf, -inf, nan, -nan, or a raw float bit "
    "pattern written bits:0x7fc00001. A decimal or hex float beyond the range of its type is "
    "read as inf, or as 0 below it, and the tool says so on standard error.";

// A subcommand's synopsis, from its usage line: the words after "usage: ".
std::string synopsis(const char* usage) { return std::string(usage).substr(7); }

// text in lines of at most 80 columns, each after the first starting with indent.
std::string wrap(const std::string& text, const std::string& first, const std::string& indent) {
  // column counts the characters on the current line, first or indent included, and must be kept
  // in step with what is added to out.
  std::string out = first, line;
  std::size_t column = first.size();
  for (std::size_t at = 0; at < text.size();) {
    // For the last word find gives npos, which min cuts to the text's length; at then steps past
    // the end and the loop stops.
    const std::size_t end = std::min(text.find(' ', at), text.size());
    const std::string word = text.substr(at, end - at);
    at = end + 1;
    // The first test keeps a word too long for any line from breaking again right after an indent.
    // At column 74 a five-letter word still fits, 74 + 1 + 5 being 80, while a six-letter word
    // starts a new line.
    if (column > indent.size() && column + 1 + word.size() > 80) {
      out += "\n" + indent;
      column = indent.size();
    } else if (column > first.size() || (column > 0 && out.back() != ' ')) {
      // The first word gets no blank when first is empty or ends in one. With first " " and indent
      // "", a one-letter word after a break leaves column at 1, no more than first.size(); the
      // condition's second half still separates the next word.
      out += ' ';
      ++column;
    }
    out += word;
    column += word.size();
  }
  // The newline is added even for empty text, so callers' formats need none to end the last line.
  return out + "\n";
}

void print_usage() {
  std::printf("%s\n\n", usage_line);
  std::printf(
      "  quorin-math\n"
      "      print a demonstration table of every function\n"
      "  quorin-math FUNC X [Y]\n"
      "      call one function once; FUNC with or without quorin_ (quorin-math FUNC --help)\n");
  // The synopses come from the subcommands' own usage strings, so a change there shows here too.
  // The what texts are not wrapped and carry their own line breaks and indents.
  const struct {
    const char* usage;
    const char* what;
  } commands[] = {
      {quorin_accuracy::accuracy_usage,
       "measure each function's error against MPFR (quorin-math accuracy --help)"},
      {sweep_usage,
       "call one-argument functions on every float or a sample, watching for crashes and\n"
       "      hangs (quorin-math sweep --help)"},
      {verify_usage,
       "prove this system's library identical to the models (transcriptions) of its\n"
       "      algorithms on every float input (quorin-math verify --help)"},
  };
  for (const auto& c : commands)
    std::printf("%s      %s\n", wrap(synopsis(c.usage), "  ", "      ").c_str(), c.what);
  std::printf(
      "  quorin-math --version\n"
      "      print the version\n"
      "\n"
      "FUNC lists take one name or several joined by commas, or all. --threads takes a whole\n"
      "number from 1 to 1024 in every subcommand.\n"
      "\n"
      "%s"
      "\n"
      "One call prints the arguments as typed and as read, the result in shortest decimal,\n"
      "hex float and bits, the errno the call left (EDOM, ERANGE or none) and the\n"
      "floating-point exception flags it raised. Exit status 0, 1 when the output could not\n"
      "be written, or 2 for a usage error. -- ends the options (quorin-math erff -- -1).\n"
      "\n"
      "Functions:",
      wrap(std::string("X and Y: ") + argument_forms + " nexttowardf reads Y as long double.",
           "", "")
          .c_str());
  // Joined by single blanks, the only places where wrap can break a line.
  std::string names;
  for (const exported_function& f : exported_interface)
    names += std::string(names.empty() ? "" : " ") + (f.cplusplus() ? "" : "quorin_") +
             std::string(f.name);
  std::printf("%s", wrap(names, " ", "").c_str());
}

int bad_usage(const std::string& problem) {
  return quorin_harness::usage_error("quorin-math", problem, usage_line);
}

// The C declaration of f.
std::string declaration(const exported_function& f) {
  const std::string name = f.qualified_name();
  // There is no default, so a compiler can warn when signature gains a value that is not handled
  // here; the bare name after the switch is the fallback. The i_f and b_f functions are shown as
  // templates instantiated for float.
  switch (f.sig) {
    case signature::f_f: return "float " + name + "(float x)";
    case signature::f_ff: return "float " + name + "(float x, float y)";
    case signature::f_fld: return "float " + name + "(float x, long double y)";
    case signature::l_f: return "long " + name + "(float x)";
    case signature::ll_f: return "long long " + name + "(float x)";
    case signature::i_f: return "int " + name + "<float>(float x)";
    case signature::b_f: return "bool " + name + "<float>(float x)";
  }
  return name;
}

void print_function_help(const exported_function& f) {
  const bool two = f.arity() == 2;
  std::printf("usage: quorin-math %s X%s\n\n", std::string(f.name).c_str(), two ? " Y" : "");
  std::printf("%s", wrap("Calls " + declaration(f) + " once, with x = X" +
                             (two ? " and y = Y" : "") +
                             ", and prints the result, the errno it left and the floating-point "
                             "exception flags it raised.",
                         "", "")
                        .c_str());
  std::printf("\n%s", wrap(std::string(two ? "X and Y" : "X") + ", read as float" +
                               (f.sig == signature::f_fld ? " (Y as long double): " : ": ") +
                               argument_forms,
                           "", "")
                          .c_str());
  std::printf("\nWhat it computes, and its result and errno at every boundary: man %s\n",
              f.qualified_name().c_str());
}

// What a decimal or hex float argument says about itself: whether it is a number (not
// bits:, inf or nan) and whether its digits are all zero.
struct typed_number {
  // Both fields stay false for bits:, inf and nan, so callers can pass over those forms by testing
  // either one.
  bool number = false;
  bool nonzero = false;
};

// Checks no syntax: callers pass text that parse_float or parse_long_double has already accepted.
typed_number look_at(std::string_view text) {
  std::string digits(text);
  for (char& c : digits) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // The sign goes first, so that -inf and -nan match the prefixes tested next.
  if (!digits.empty() && (digits[0] == '-' || digits[0] == '+')) digits.erase(0, 1);
  if (digits.rfind("bits:", 0) == 0 || digits.rfind("inf", 0) == 0 || digits.rfind("nan", 0) == 0)
    return {};
  const bool hex = digits.rfind("0x", 0) == 0;
  const std::string mantissa = digits.substr(hex ? 2 : 0, digits.find(hex ? 'p' : 'e'));
  return {true, mantissa.find_first_of(hex ? "123456789abcdef" : "123456789") !=
                    std::string::npos};
}

// Says on standard error when a number was too large or too small for its type: the
// value the function receives is then inf or 0, not the number typed.
void note_range(std::string_view text, long double value, const char* type) {
  const typed_number t = look_at(text);
  // An infinity typed as such is what the user asked for, so only numbers are reported. Read as
  // float, 1e50 arrives here as inf and 1e-60 as 0, while a plain 0 has no nonzero digit and
  // passes silently.
  if (!t.number) return;
  const std::string typed(text);
  // Widening a float to long double keeps infinity, zero and sign, so one function serves both
  // types. The zero case needs signbit, because -0 < 0 is false.
  if (std::isinf(value))
    std::fprintf(stderr, "quorin-math: %s is beyond the %s range: read as %s\n", typed.c_str(),
                 type, value < 0 ? "-inf" : "inf");
  else if (value == 0 && t.nonzero)
    std::fprintf(stderr, "quorin-math: %s reads as %s\n", typed.c_str(),
                 std::signbit(value) ? "-0" : "0");
}

// An argument as typed and, where the number typed is not exactly the float the function
// receives, that float: "0.1 = 0x1.99999ap-4", "1e50 = inf". (The number is read as
// long double first, which holds every float and every shorter decimal exactly enough.)
std::string shown(std::string_view text, float value) {
  const std::string typed(text);
  // A NaN compares unequal even to itself, so without this test the comparison below would always
  // add a second form.
  if (typed.rfind("bits:", 0) == 0 || std::isnan(value)) return typed;
  // Comparing as long double keeps digits that a float drops. For 0.25 both sides are equal and
  // the text stands alone; 16777217 becomes the float 16777216, so its hex form 0x1p+24 is added.
  if (std::strtold(typed.c_str(), nullptr) == static_cast<long double>(value)) return typed;
  return typed + " = " + (std::isinf(value) ? std::string(value < 0 ? "-inf" : "inf")
                                            : hex_float(value));
}

// nexttowardf's y, read as long double: shown apart only where it overflowed or underflowed.
std::string shown(std::string_view text, long double value) {
  const std::string typed(text);
  const typed_number t = look_at(text);
  // value was itself read as long double, so reading the text again would show no difference; only
  // a loss of range can be told from the text. -1e-6000 is shown with = -0 after it.
  if (t.number && std::isinf(value)) return typed + " = " + (value < 0 ? "-inf" : "inf");
  if (t.nonzero && value == 0) return typed + " = " + (std::signbit(value) ? "-0" : "0");
  return typed;
}

// The arguments as the function receives them, bit for bit: y as a float (a signalling NaN
// stays signalling), or as the long double wide_y for nexttowardf.
std::optional<quorin_interface::arguments> read_arguments(const exported_function& f,
                                                          std::string_view x_text,
                                                          std::string_view y_text) {
  // No value means that x or y did not parse, without telling which. y_text is ignored for a
  // one-argument function.
  quorin_interface::arguments a;
  const auto x = parse_float(x_text);
  if (!x) return std::nullopt;
  a.x = *x;
  if (f.arity() == 1) return a;
  // The signature picks the field that the call will read. nexttowardf's y is parsed straight to
  // long double, since going through float would round a value such as 0.1 too early.
  if (f.sig == signature::f_fld) {
    const auto y = parse_long_double(y_text);
    if (!y) return std::nullopt;
    a.wide_y = *y;
  } else {
    const auto y = parse_float(y_text);
    if (!y) return std::nullopt;
    a.y = *y;
  }
  return a;
}

// The second argument as the call line shows it.
std::string shown_second(const exported_function& f, std::string_view text,
                         const quorin_interface::arguments& a) {
  // Callers pass args.back(), which for a one-argument function is the text of x; returning here
  // keeps it from being shown as y.
  if (f.arity() == 1) return "";
  // The field's type selects the overload of shown: wide_y gets the long double one, y the float
  // one.
  return f.sig == signature::f_fld ? shown(text, a.wide_y) : shown(text, a.y);
}

std::string call_text(const exported_function& f, std::string_view x, std::string_view y) {
  std::string text = f.qualified_name();
  text += '(';
  text += x;
  // y is dropped for a one-argument function, so callers may pass an empty or unrelated text.
  if (f.arity() == 2) {
    text += ", ";
    text += y;
  }
  return text + ')';
}

// The usage of one function's call: "usage: quorin-math hypotf X Y".
std::string function_usage(const exported_function& f) {
  return "usage: quorin-math " + std::string(f.name) + (f.arity() == 2 ? " X Y" : " X");
}

int evaluate_one(const exported_function& f, int argc, char** argv) {
  std::vector<std::string_view> args;
  quorin_harness::option_parser parser("quorin-math", function_usage(f));
  // operand_if lets negative numbers through as operands: parse_float reads -1 and -inf, so they
  // need not be taken for options.
  parser.help([&] { print_function_help(f); })
      .operand_if([](std::string_view arg) { return parse_float(arg).has_value(); })
      .operands([&](std::string_view arg) {
        args.push_back(arg);
        return std::string();
      });
  // A status here ends the run before any function is called.
  if (const auto status = parser.parse(argc, argv)) return *status;
  // The count is settled before args[0] and args[1] are indexed below.
  if (static_cast<int>(args.size()) != f.arity())
    return parser.refuse(std::string(f.name) + " takes " +
                         quorin_harness::counted(f.arity(), "argument", "arguments") + ", got " +
                         std::to_string(args.size()));
  // x is tried alone first so that a later failure of read_arguments can only be y's, and the
  // message can name the right argument.
  if (!parse_float(args[0]))
    return parser.refuse("cannot read argument '" + std::string(args[0]) + "'");
  const auto a = read_arguments(f, args[0], f.arity() == 2 ? args[1] : "");
  // Reached without a value only for two-argument functions, since x has already parsed; args[1]
  // therefore exists.
  if (!a) return parser.refuse("cannot read argument '" + std::string(args[1]) + "'");
  // Range notes wait until both arguments have parsed, so a refused command line prints none.
  note_range(args[0], a->x, "float");
  if (f.sig == signature::f_fld) note_range(args[1], a->wide_y, "long double");
  else if (f.arity() == 2) note_range(args[1], a->y, "float");
  // errno and the flags are saved in o, so the printing below cannot disturb them.
  const outcome o = evaluate(f, *a);
  std::printf("%s\n",
              call_text(f, shown(args[0], a->x), shown_second(f, args.back(), *a)).c_str());
  std::printf("  result  %s\n", describe_result(f, o).c_str());
  std::printf("  errno   %s\n", errno_name(o.error).c_str());
  std::printf("  flags   %s\n", flag_names(o.flags).c_str());
  return 0;
}

// The parts are views into text, which must outlive them. Empty parts are dropped: 1,,2 split at
// commas gives 1 and 2.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  while (!text.empty()) {
    const auto at = text.find(separator);
    const auto part = text.substr(0, at);
    if (!part.empty()) parts.push_back(part);
    // Must come before the next step: npos + 1 wraps to 0, so nothing would be removed and the
    // loop would never end.
    if (at == std::string_view::npos) break;
    text.remove_prefix(at + 1);
  }
  return parts;
}

int demonstration() {
  // The widths are minimums: a longer call is not cut but pushes the later columns to the right.
  std::printf("%-62s %-50s %s\n", "call", "result", "errno");
  for (const exported_function& f : exported_interface) {
    // demo separates calls by blanks and arguments by commas, so 1,2 3,4 means two calls of a
    // two-argument function.
    for (std::string_view call : split(f.demo, ' ')) {
      const auto args = split(call, ',');
      // Each demo entry must parse and hold as many arguments as the function takes: at throws
      // when one is missing, and the optional is dereferenced without a test.
      const auto a = *read_arguments(f, args.at(0), f.arity() == 2 ? args.at(1) : "");
      const outcome o = evaluate(f, a);
      std::printf("%-62s %-50s %s\n",
                  call_text(f, shown(args[0], a.x), shown_second(f, args.back(), a)).c_str(),
                  describe_result(f, o).c_str(), errno_name(o.error).c_str());
    }
  }
  return 0;
}

// The command the first argument names, with the rest of the arguments.
int run(int argc, char** argv) {
  // With no arguments argv[1] is a null pointer, so this test must come before command is built
  // from it.
  if (argc == 1) return demonstration();
  const std::string_view command = argv[1];
  // Subcommands receive only what follows their name, without the program name in front.
  if (command == "accuracy") return quorin_accuracy::accuracy_command(argc - 2, argv + 2);
  if (command == "sweep") return sweep_command(argc - 2, argv + 2);
  if (command == "verify") return verify_command(argc - 2, argv + 2);
  if (command == "--help" || command == "-h") {
    print_usage();
    return 0;
  }
  if (command == "--version") {
    std::printf("quorin-math %s\n", QUORIN_MATH_VERSION);
    return 0;
  }
  // A leading dash alone does not make an option: -1 reads as a float, so it goes on to the lookup
  // and is reported as an unknown function.
  if (!command.empty() && command.front() == '-' && parse_float(command) == std::nullopt)
    return bad_usage("unknown option '" + std::string(command) + "'");
  const exported_function* f = find_exported(command);
  if (!f) return bad_usage("unknown function '" + std::string(command) + "'");
  return evaluate_one(*f, argc - 2, argv + 2);
}

}  // namespace

int main(int argc, char** argv) {
  // Tested before run, so that no function is called when the output is already closed.
  if (quorin_harness::output_closed("quorin-math")) return 1;
  // run finishes before finish_output is entered, so its status and all it printed are there to be
  // dealt with; finish_output's return value is the exit status.
  return quorin_harness::finish_output("quorin-math", run(argc, argv));
}
