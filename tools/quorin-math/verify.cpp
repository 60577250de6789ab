// quorin-math verify: the library this tool is linked against, compared with the reference
// transcriptions of its algorithms on every float input of each one-argument function (and
// of the stepping functions with fixed directions) and on a sample of pairs for the
// two-argument ones: result bits, errno and exception flags. The gamma functions must leave
// the flags exactly as they found them; every other function may raise no flag that its
// reference does not raise on the same input.
#include "verify.hpp"

#include <dlfcn.h>

#include <cerrno>
#include <cfenv>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "harness/exported_interface.hpp"
#include "harness/sweep_engine.hpp"
#include "reference/models.hpp"

namespace quorin_tool {
namespace {

using quorin_interface::arguments;
using quorin_interface::exported_function;

constexpr const char* verify_usage = "usage: quorin-math verify [FUNC[,FUNC...]|all] [--threads N]";

void print_verify_help() {
  std::printf(
      "%s\n"
      "\n"
      "Compares the library with independent transcriptions of its algorithms, in\n"
      "round-to-nearest: every one of the 2^32 float inputs of each one-argument function\n"
      "(the stepping functions toward both infinities), and a sample of pairs for the\n"
      "two-argument ones (every kind of float crossed with every other, then 2^28 random\n"
      "pairs). It compares the result bits, errno, and the exception flags: tgammaf and\n"
      "lgammaf must leave them exactly as they found them, and no other function may raise\n"
      "a flag that the transcription does not raise. Several algorithms call the C\n"
      "library's exp, log and friends, whose last bits differ between versions: this proves\n"
      "the library on the system it runs on.\n"
      "\n"
      "FUNC names a function with or without quorin_ (default: all); --threads N sets the\n"
      "workers (default: the usable cores). Prints one line per check with its count of\n"
      "mismatches and the first few, and a progress line on a terminal. Exit status 0 only\n"
      "when nothing differs.\n",
      verify_usage);
}

int usage_error(const std::string& problem) {
  std::fprintf(stderr, "quorin-math verify: %s\n%s\n", problem.c_str(), verify_usage);
  return 2;
}

struct outcome {
  std::uint64_t value;
  int error;
  int flags;  // fetestexcept(FE_ALL_EXCEPT) after the call
};

struct mismatch {
  arguments in;
  int flags_before;
  outcome library, reference;
};

// The flags set before a call of a function that must restore them, varied with the input.
constexpr int flags_before_call[] = {0, FE_INEXACT, FE_ALL_EXCEPT, FE_INVALID | FE_UNDERFLOW,
                                     FE_DIVBYZERO | FE_OVERFLOW};

// feclearexcept rewrites the whole x87 environment, which costs more than most calls here;
// fnclex and one MXCSR write clear the same flags.
void clear_flags() {
  std::uint32_t mxcsr;
  asm volatile("fnclex\n\tstmxcsr %0" : "=m"(mxcsr));
  mxcsr &= ~0x3fu;
  asm volatile("ldmxcsr %0" : : "m"(mxcsr));
}

template <class Call>
outcome observe(int flags_before, Call call) {
  clear_flags();
  if (flags_before) std::feraiseexcept(flags_before);
  errno = 0;
  outcome o;
  o.value = call();
  o.error = errno;
  o.flags = std::fetestexcept(FE_ALL_EXCEPT);
  return o;
}

bool agree(const exported_function& f, int before, const outcome& lib, const outcome& ref) {
  if (lib.value != ref.value || lib.error != ref.error) return false;
  if (f.restores_flags) return lib.flags == before;
  return (lib.flags & ~ref.flags) == 0;
}

std::string flag_list(int flags) {
  std::string s;
  for (auto [bit, name] : {std::pair{FE_INVALID, "invalid"},
                           {FE_DIVBYZERO, "divbyzero"},
                           {FE_OVERFLOW, "overflow"},
                           {FE_UNDERFLOW, "underflow"},
                           {FE_INEXACT, "inexact"}})
    if (flags & bit) s += s.empty() ? name : std::string(",") + name;
  return s.empty() ? "none" : s;
}

void print_outcome(const char* who, const outcome& o) {
  std::printf("    %s 0x%08" PRIx64 " errno %d flags %s\n", who, o.value, o.error,
              flag_list(o.flags).c_str());
}

// One check: `total` inputs, input(i) the arguments of the i-th.
template <class Input, class Reference>
std::uint64_t run_check(const std::string& label, const exported_function& f, void* address,
                        std::uint64_t total, unsigned threads, Input input, Reference reference) {
  quorin_harness::first_findings<mismatch> found(5);
  quorin_harness::progress_line progress("verify " + label);
  quorin_harness::sweep_plan plan;
  plan.total = total;
  plan.threads = threads;
  plan.progress = progress.callback();
  const double seconds = quorin_harness::run_pool(
      plan, [&](unsigned, std::uint64_t begin, std::uint64_t end, const auto&) {
        for (std::uint64_t i = begin; i < end; ++i) {
          const arguments in = input(i);
          const int before = f.restores_flags ? flags_before_call[i % 5] : 0;
          const outcome lib =
              observe(before, [&] { return quorin_interface::call_exported(f.sig, address, in); });
          const outcome ref = observe(0, [&] { return reference(in); });
          if (!agree(f, before, lib, ref)) found.add(i, {in, before, lib, ref});
        }
        std::feclearexcept(FE_ALL_EXCEPT);
      });
  std::printf("%-28s %11" PRIu64 " inputs %10" PRIu64 " mismatches %8.1f s\n", label.c_str(), total,
              found.count(), seconds);
  for (const mismatch& m : found.first()) {
    std::uint32_t xb;
    std::memcpy(&xb, &m.in.x, sizeof xb);
    if (f.arity() == 2)
      std::printf("  x 0x%08" PRIx32 " y %La", xb,
                  f.sig == quorin_interface::signature::f_fld ? m.in.wide_y
                                                              : static_cast<long double>(m.in.y));
    else
      std::printf("  x 0x%08" PRIx32, xb);
    if (f.restores_flags) std::printf(", flags before %s", flag_list(m.flags_before).c_str());
    std::printf(":\n");
    print_outcome("library  ", m.library);
    print_outcome("reference", m.reference);
  }
  std::fflush(stdout);
  return found.count();
}

}  // namespace

int verify_command(int argc, char** argv) {
  unsigned threads = quorin_harness::usable_cores();
  std::vector<std::string_view> wanted;
  for (int a = 0; a < argc; ++a) {
    const std::string_view arg = argv[a];
    if (arg == "--help" || arg == "-h") {
      print_verify_help();
      return 0;
    }
    if (arg == "--threads") {
      char* end = nullptr;
      const long n = a + 1 < argc ? std::strtol(argv[a + 1], &end, 10) : 0;
      if (a + 1 >= argc || *end != '\0' || n < 1) return usage_error("--threads needs a count");
      threads = static_cast<unsigned>(n);
      ++a;
      continue;
    }
    if (!arg.empty() && arg.front() == '-')
      return usage_error("unknown option '" + std::string(arg) + "'");
    for (std::size_t at = 0; at <= arg.size();) {
      const std::size_t comma = std::min(arg.find(',', at), arg.size());
      const std::string_view name = arg.substr(at, comma - at);
      if (name != "all" && !quorin_interface::find_exported(name))
        return usage_error("unknown function '" + std::string(name) + "'");
      wanted.push_back(name);
      at = comma + 1;
    }
  }
  auto chosen = [&](const exported_function& f) {
    if (wanted.empty()) return true;
    for (std::string_view w : wanted)
      if (w == "all" || quorin_interface::find_exported(w) == &f) return true;
    return false;
  };

  std::printf("verify: the library against its reference transcriptions, %u threads\n", threads);
  std::uint64_t mismatches = 0;
  int checks = 0;
  for (const exported_function& f : quorin_interface::exported_interface) {
    if (!chosen(f)) continue;
    void* address = dlsym(RTLD_DEFAULT, std::string(f.symbol).c_str());
    if (!address) {
      std::printf("%-28s not exported by the library\n", std::string(f.name).c_str());
      ++mismatches;
      continue;
    }
    for (const quorin_reference::model& m : quorin_reference::all_models()) {
      if (m.function != f.name) continue;
      ++checks;
      mismatches += run_check(
          std::string(m.label), f, address, std::uint64_t{1} << 32, threads,
          [&](std::uint64_t i) {
            arguments a{0, m.y, m.wide_y};
            const auto bits = static_cast<std::uint32_t>(i);
            std::memcpy(&a.x, &bits, sizeof a.x);
            return a;
          },
          [&](const arguments& a) { return m.reference(a.x); });
    }
    for (const quorin_reference::pair_model& m : quorin_reference::all_pair_models()) {
      if (m.function != f.name) continue;
      ++checks;
      const quorin_reference::pair_sample sample(m.long_double_direction);
      mismatches += run_check(
          std::string(m.function) + "(sampled pairs)", f, address, sample.size(), threads,
          [&](std::uint64_t i) { return sample[i]; },
          [&](const arguments& a) { return m.reference(a.x, a.y, a.wide_y); });
    }
  }
  std::printf("verify: %d checks, %" PRIu64 " mismatches\n", checks, mismatches);
  return mismatches == 0 ? 0 : 1;
}

}  // namespace quorin_tool
