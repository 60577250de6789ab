// quorin-math verify: the library this tool is linked against, compared with the models
// (plain transcriptions of its algorithms) on every float input of each one-argument
// function (and of the stepping functions with fixed directions) and on a sample of pairs for the
// two-argument ones: result bits, errno and exception flags. The gamma functions must leave
// the flags exactly as they found them; every other function may raise no flag that its
// model does not raise on the same input.
#include "verify.hpp"

#include <dlfcn.h>

#include <cerrno>
#include <chrono>
#include <cfenv>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "harness/command_line.hpp"
#include "harness/exported_interface.hpp"
#include "harness/flag_names.hpp"
#include "harness/fp_state.hpp"
#include "quorin/math/bits.hpp"
#include "harness/worker_pool.hpp"
#include "models/models.hpp"

namespace quorin_tool {
namespace {

using quorin_interface::arguments;
using quorin_interface::exported_function;


// The arguments must follow the order of the conversions in the text: the usage line, the state
// names, the thread bound and the per-binade bound, which also limits --sample.
void print_verify_help() {
  std::printf(
      "%s\n"
      "\n"
      "Compares the library with independent transcriptions of its algorithms (the models)\n"
      "in each floating-point state --modes names: every one of the 2^32 float inputs of\n"
      "each one-argument function (the stepping functions toward both infinities), and a\n"
      "sample of pairs for the two-argument ones (every kind of float crossed with every\n"
      "other, then 2^28 random pairs). The models run in the same state as the library. It\n"
      "compares the result bits, errno, and the exception flags: tgammaf and lgammaf must\n"
      "leave them exactly as they found them, and no other function may raise a flag that\n"
      "the model does not raise. Several algorithms call the C library's exp, log and\n"
      "friends, whose last bits differ between versions: this proves the library on the\n"
      "system it runs on.\n"
      "\n"
      "FUNC names a function with or without quorin_ (default: all). --modes takes a list of\n"
      "%s,\n"
      "all (the first five) or ftz-daz-directed (the last three) (default: nearest);\n"
      "ftz-daz is flush-to-zero with denormals-are-zero, rounding to nearest, and\n"
      "ftz-daz-MODE the same in a directed mode. --threads N (1 to %u) sets the workers\n"
      "(default: the usable cores). --sample N (4 to %u) checks, for a quick look, a\n"
      "stratified sample instead: N inputs of each sign and exponent (both ends of every\n"
      "binade among them), and N * 512 random pairs. Prints one line per check and state\n"
      "with its count of mismatches and the first few, and a progress line on a terminal.\n"
      "Exit status 0 only when nothing differs, 1 when something does (or the output could\n"
      "not be written), 2 for a usage error.\n",
      verify_usage, quorin_harness::fp_state_names().c_str(),
      static_cast<unsigned>(quorin_harness::max_threads), quorin_harness::max_per_binade);
}

// What one call left behind. Library and model are both recorded in this form, so agree can
// compare them field by field.
struct outcome {
  std::uint64_t value;
  int error;
  int flags;  // fetestexcept(FE_ALL_EXCEPT) after the call
};

// Keeps the arguments and both outcomes, so a finding can be printed after the pool has ended
// without calling either side again.
struct mismatch {
  arguments in;
  int flags_before;
  outcome library, model;
};

// The flags set before a call of a function that must restore them, varied with the input.
constexpr int flags_before_call[] = {0, FE_INEXACT, FE_ALL_EXCEPT, FE_INVALID | FE_UNDERFLOW,
                                     FE_DIVBYZERO | FE_OVERFLOW};

// feclearexcept rewrites the whole x87 environment, which costs more than most calls here;
// fnclex and one MXCSR write clear the same flags.
void clear_flags() {
  // stmxcsr and ldmxcsr take a memory operand, hence the local variable. The x87 flags are cleared
  // too, because fetestexcept reports the flags of both units.
  std::uint32_t mxcsr;
  asm volatile("fnclex\n\tstmxcsr %0" : "=m"(mxcsr));
  // The low six bits are the sticky exception flags. The rounding mode, the exception masks,
  // flush-to-zero and denormals-are-zero lie above them and must survive, or the call would run in
  // another state than the one being checked: 0x1fa1 becomes 0x1f80.
  mxcsr &= ~0x3fu;
  asm volatile("ldmxcsr %0" : : "m"(mxcsr));
}

// Runs one call from a known start and records what it left. The order matters: flags are cleared,
// then the requested ones raised, then errno zeroed last, so that the preparation cannot show up
// as an effect of the call. errno is read right after the call, before fetestexcept.
template <class Call>
outcome observe(int flags_before, Call call) {
  clear_flags();
  // Skipped for 0, the usual case, to save a library call on each input.
  if (flags_before) std::feraiseexcept(flags_before);
  errno = 0;
  outcome o;
  o.value = call();
  o.error = errno;
  o.flags = std::fetestexcept(FE_ALL_EXCEPT);
  return o;
}

// Value and errno must be equal. For a function that restores flags, the library's flags must
// equal those set before the call, and the model's are not looked at. For the others the library's
// flags must be a subset of the model's: inexact and overflow against a model with inexact alone
// is a mismatch, while the reverse agrees.
bool agree(const exported_function& f, int before, const outcome& lib, const outcome& ref) {
  if (lib.value != ref.value || lib.error != ref.error) return false;
  if (f.restores_flags) return lib.flags == before;
  return (lib.flags & ~ref.flags) == 0;
}

// %08 is a minimum width, so a value wider than 32 bits is still printed in full.
void print_outcome(const char* who, const outcome& o) {
  std::printf("    %s 0x%08" PRIx64 " errno %d flags %s\n", who, o.value, o.error,
              quorin_harness::flag_names(o.flags, ",").c_str());
}

// One check: `total` inputs, input(i) the arguments of the i-th.
template <class Input, class Model>
std::uint64_t run_check(const std::string& label, const quorin_harness::fp_state& state,
                        const exported_function& f, void* address, std::uint64_t total,
                        unsigned threads, Input input, Model model) {
  // Keeps up to five mismatches for printing, while count() covers all that were added.
  quorin_harness::first_findings<mismatch> found(5);
  quorin_harness::progress_line progress("verify " + label + " " + state.name);
  quorin_harness::pool_plan plan;
  plan.total = total;
  plan.threads = threads;
  plan.progress = progress.callback();
  const double seconds = quorin_harness::run_pool(
      plan, [&](unsigned, std::uint64_t begin, std::uint64_t end, const auto&) {
        // The state is the thread's own: each chunk enters it and leaves round-to-nearest.
        quorin_harness::enter_fp_state(state);
        for (std::uint64_t i = begin; i < end; ++i) {
          const arguments in = input(i);
          // Cycles through the five entries of flags_before_call: input 7 starts with entry 2,
          // FE_ALL_EXCEPT. Functions without the restoring rule start with clear flags, so
          // whatever is set afterwards came from the call.
          const int before = f.restores_flags ? flags_before_call[i % 5] : 0;
          const outcome lib =
              observe(before, [&] { return quorin_interface::call_exported(f.sig, address, in); });
          // Runs on the same thread, in the same floating-point state as the library call. It
          // starts with clear flags, so its flags are its own.
          const outcome mod = observe(0, [&] { return model(in); });
          if (!agree(f, before, lib, mod)) found.add(i, {in, before, lib, mod});
        }
        // Puts the thread back to the first state and drops the flags of the last call, so that
        // code run between chunks does not inherit a directed or flushing mode.
        quorin_harness::enter_fp_state(quorin_harness::all_fp_states[0]);
        std::feclearexcept(FE_ALL_EXCEPT);
      });
  std::printf("%-28s %-10s %11" PRIu64 " %-6s %10" PRIu64 " %-10s %8.1f s\n", label.c_str(),
              state.name, total, total == 1 ? "input" : "inputs", found.count(),
              found.count() == 1 ? "mismatch" : "mismatches", seconds);
  // At most five are listed, although the count above may be far larger.
  for (const mismatch& m : found.first()) {
    const std::uint32_t xb = quorin::math::detail::bits_of(m.in.x);
    // This signature takes a long double as second argument, which is printed in hexadecimal
    // floating point; for other two-argument functions the bits of the float y are shown.
    if (f.sig == quorin_interface::signature::f_fld)
      std::printf("  x 0x%08" PRIx32 " y %La", xb, m.in.wide_y);
    else if (f.arity() == 2)
      std::printf("  x 0x%08" PRIx32 " y 0x%08" PRIx32, xb, quorin::math::detail::bits_of(m.in.y));
    else
      std::printf("  x 0x%08" PRIx32, xb);
    if (f.restores_flags)
      std::printf(", flags before %s", quorin_harness::flag_names(m.flags_before, ",").c_str());
    std::printf(":\n");
    print_outcome("library", m.library);
    print_outcome("model  ", m.model);
  }
  std::fflush(stdout);
  return found.count();
}

}  // namespace

int verify_command(int argc, char** argv) {
  unsigned threads = quorin_harness::usable_cores();
  // Zero stands for the full range; --sample accepts nothing below 4, so the two cannot be
  // confused.
  unsigned per_binade = 0;  // every input
  std::vector<const exported_function*> wanted;
  bool given = false;
  std::vector<const quorin_harness::fp_state*> states;
  quorin_harness::option_parser parser("quorin-math verify", verify_usage);
  parser.help(print_verify_help)
      .number("--threads", threads, 1, quorin_harness::max_threads)
      .number("--sample", per_binade, 4, quorin_harness::max_per_binade)
      .word("--modes", "a list of modes",
            [&](std::string_view v) {
              std::string problem;
              states = quorin_harness::read_fp_states(v, problem);
              return problem;
            })
      .operands([&](std::string_view arg) -> std::string {
        if (given) return "one list of functions, FUNC[,FUNC...] or all";
        given = true;
        std::string problem;
        wanted = quorin_harness::read_function_list(arg, quorin_harness::any_function, "", problem);
        return problem;
      });
  if (const auto status = parser.parse(argc, argv)) return *status;
  // Without an operand every function is chosen. Otherwise the comparison is by address, so the
  // pointers in wanted have to refer to the entries of exported_interface itself, not to copies.
  auto chosen = [&](const exported_function& f) {
    if (!given) return true;
    for (const exported_function* w : wanted)
      if (w == &f) return true;
    return false;
  };

  // Filled in after parsing, so the default applies when --modes has left the list empty.
  if (states.empty()) states.push_back(&quorin_harness::all_fp_states[0]);

  std::printf("verify: the library against the models of its algorithms, %s, %s, %s\n",
              quorin_harness::counted(threads, "thread", "threads").c_str(),
              per_binade ? "a stratified sample" : "every input",
              quorin_harness::counted(states.size(), "state", "states").c_str());
  std::uint64_t mismatches = 0;
  int checks = 0;
  for (const quorin_harness::fp_state* state : states) {
    const auto start = std::chrono::steady_clock::now();
    // The totals run on across states; these two snapshots let the line at the end of the loop
    // show the share of this state.
    const std::uint64_t mismatches_before = mismatches;
    const int checks_before = checks;
    for (const exported_function& f : quorin_interface::exported_interface) {
      if (!chosen(f)) continue;
      // RTLD_DEFAULT searches the libraries already loaded into the process, so this tests the
      // library that the tool runs with. The std::string supplies the terminating null that dlsym
      // needs.
      void* address = dlsym(RTLD_DEFAULT, std::string(f.symbol).c_str());
      if (!address) {
        std::printf("%-28s %-10s not exported by the library\n", std::string(f.name).c_str(),
                    state->name);
        // A missing symbol counts as one mismatch in each state, so the exit status becomes 1 even
        // if every comparison made agrees.
        ++mismatches;
        continue;
      }
      // A function may have several models here, such as a stepping function with a fixed
      // direction each; each is a check with its own label and output line.
      for (const quorin_models::model& m : quorin_models::all_models()) {
        if (m.function != f.name) continue;
        ++checks;
        // Consulted only when per_binade is nonzero; otherwise the index itself is the bit
        // pattern.
        const quorin_harness::stratified_sample sample{per_binade};
        // The lambdas capture sample and m by reference. That holds because run_check returns
        // after its pool is done, within this iteration. The model is given x alone, while the
        // library also gets the fixed second argument from m.y and m.wide_y.
        mismatches += run_check(
            std::string(m.label), *state, f, address,
            per_binade ? sample.size() : std::uint64_t{1} << 32, threads,
            [&](std::uint64_t i) {
              const auto x = per_binade ? sample[i] : static_cast<std::uint32_t>(i);
              return arguments{quorin::math::detail::float_from_bits(x), m.y, m.wide_y};
            },
            [&](const arguments& a) { return m.evaluate(a.x); });
      }
      for (const quorin_models::pair_model& m : quorin_models::all_pair_models()) {
        if (m.function != f.name) continue;
        ++checks;
        // With --sample 4 this asks for 512 * 4 = 2048 random pairs. The total passed on is
        // sample.size(), not this number, because the sample decides how many pairs it holds.
        const quorin_models::pair_sample sample(
            m.long_double_direction,
            per_binade ? 512ull * per_binade : quorin_models::pair_sample::all_random_pairs);
        mismatches += run_check(
            std::string(m.function) + "(sampled pairs)", *state, f, address, sample.size(),
            threads, [&](std::uint64_t i) { return sample[i]; },
            [&](const arguments& a) { return m.evaluate(a.x, a.y, a.wide_y); });
      }
    }
    // With a single state this line would repeat the totals printed last.
    if (states.size() > 1)
      std::printf("verify: %s: %s, %s, %.1f s\n", state->name,
                  quorin_harness::counted(checks - checks_before, "check", "checks").c_str(),
                  quorin_harness::counted(mismatches - mismatches_before, "mismatch",
                                          "mismatches").c_str(),
                  std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  std::printf("verify: %s, %s\n", quorin_harness::counted(checks, "check", "checks").c_str(),
              quorin_harness::counted(mismatches, "mismatch", "mismatches").c_str());
  return mismatches == 0 ? 0 : 1;
}

}  // namespace quorin_tool
