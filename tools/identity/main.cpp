// Loads two builds of the library (a baseline, typically built before a change, and a
// candidate) and calls both on the same inputs in the same floating-point state, comparing
// what a C program can see afterwards: the result bits, errno, the five exception flags as
// fetestexcept(FE_ALL_EXCEPT) reports them, and the control state (rounding mode, flush-to-
// zero, denormals-are-zero, exception masks, x87 control word). Round-to-nearest is swept
// over every one of the 2^32 first arguments, the directed modes and flush-to-zero with
// denormals-are-zero over a stratified sample unless asked for in full. Before each call the
// flags are set to one of a few patterns picked by a hash of the input, so that every pattern
// meets every range of arguments; the gamma functions, which must restore the caller's flags,
// get the most varied ones, in both the x87 unit and MXCSR.
#include <dlfcn.h>

#include <cerrno>
#include <cfenv>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "harness/command_line.hpp"
#include "harness/exported_interface.hpp"
#include "harness/fp_state.hpp"
#include "harness/worker_pool.hpp"
#include "quorin/math/bits.hpp"

namespace {

using quorin_interface::arguments;
using quorin_interface::exported_function;

// --- the floating-point state -----------------------------------------------------------

using quorin_harness::mxcsr_default;
using quorin_harness::x87_control_default;
constexpr std::uint16_t x87_c1 = 0x0200, x87_c0 = 0x0100, x87_c2 = 0x0400, x87_c3 = 0x4000;

// The flags (and x87 condition codes) a caller had set before the call.
struct caller_flags {
  std::uint16_t x87_status;
  std::uint32_t mxcsr_flags;
};

// A mode: the control state every call of a sweep runs in.
using mode = quorin_harness::fp_state;

struct x87_environment {
  std::uint16_t control, pad0, status, pad1;
  std::uint32_t rest[5];
};

void set_state(const mode& m, const caller_flags& f) {
  std::uint16_t status, control;
  asm volatile("fnstsw %0" : "=m"(status));
  asm volatile("fnstcw %0" : "=m"(control));
  if (status != f.x87_status || control != m.x87_control) {
    // No instruction writes the status word alone: reload the whole environment.
    x87_environment env;
    asm volatile("fnstenv %0" : "=m"(env));
    env.status = f.x87_status;
    env.control = m.x87_control;
    asm volatile("fldenv %0" : : "m"(env));
  }
  const std::uint32_t mxcsr = m.mxcsr | f.mxcsr_flags;
  asm volatile("ldmxcsr %0" : : "m"(mxcsr));
}

struct control_state {
  std::uint32_t mxcsr;  // without the flags
  std::uint16_t x87_control;
  bool operator==(const control_state& o) const {
    return mxcsr == o.mxcsr && x87_control == o.x87_control;
  }
};

control_state read_control() {
  control_state c;
  std::uint32_t mxcsr;
  asm volatile("stmxcsr %0" : "=m"(mxcsr));
  asm volatile("fnstcw %0" : "=m"(c.x87_control));
  c.mxcsr = mxcsr & ~0x3fu;
  return c;
}

// Caller flags for most functions: assorted SSE flags, the x87 unit clean.
const std::vector<caller_flags> plain_flags = {
    {0, 0}, {0, 0x20}, {0, 0x3d}, {0, 0x01}, {0, 0x02}, {0, 0x18},
};

// The gamma functions save, clear and restore the flags of both units: every mix of x87
// flags, SSE flags, the denormal flags outside the C flags, and x87 condition codes.
const std::vector<caller_flags> gamma_flags = {
    {0, 0},
    {0, 0x20},
    {0x20, 0x20},
    {0x20, 0},
    {0, 0x3d},
    {0x3d, 0x3d},
    {0x3d, 0},
    {0x05, 0x18},
    {0, 0x02},
    {0x02, 0},
    {x87_c1 | 0x20, 0x20},
    {x87_c0 | x87_c2 | x87_c3, 0},
    {0x22, 0x22},
    {0x10, 0x20},
    {0x28, 0x01},
    {0x3f, 0x3f},
};

// --- the sweeps -------------------------------------------------------------------------

// One function, with one fixed second argument where it takes two.
struct sweep {
  std::string label;
  const exported_function* function;
  bool second_is_x = false;  // the second argument is the first one itself
  float y = 0;
  long double wide_y = 0;
};

std::vector<std::string_view> words(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  while (!text.empty()) {
    const auto at = text.find(separator);
    if (at != 0) parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) break;
    text.remove_prefix(at + 1);
  }
  return parts;
}

std::vector<sweep> all_sweeps() {
  std::vector<sweep> s;
  for (const exported_function& f : quorin_interface::exported_interface) {
    const std::string name(f.name);
    if (f.arity() == 1) {
      s.push_back({name, &f});
      continue;
    }
    for (std::string_view w : words(f.fixed_second, ' ')) {
      sweep one{name + "(x," + std::string(w) + ")", &f};
      const std::string text(w);
      if (w == "x")
        one.second_is_x = true;
      else
        one.y = std::strtof(text.c_str(), nullptr),
        one.wide_y = std::strtold(text.c_str(), nullptr);
      s.push_back(one);
    }
  }
  return s;
}

struct outcome {
  std::uint64_t result;
  int error;
  int flags;
  control_state control;
};

outcome run_one(const sweep& s, void* fn, const arguments& a, const mode& m,
                const caller_flags& f) {
  set_state(m, f);
  errno = 0;
  outcome o;
  o.result = quorin_interface::call_exported(s.function->sig, fn, a);
  o.error = errno;
  o.flags = std::fetestexcept(FE_ALL_EXCEPT);
  o.control = read_control();
  return o;
}

struct mismatch {
  std::uint32_t input;
  caller_flags before;
  outcome baseline, candidate;
};

enum class flag_rule { equal, subset };

bool agree(const outcome& a, const outcome& b, flag_rule rule) {
  const bool flags_ok = rule == flag_rule::equal ? a.flags == b.flags : (b.flags & ~a.flags) == 0;
  return a.result == b.result && a.error == b.error && flags_ok && a.control == b.control;
}

struct options {
  flag_rule rule = flag_rule::equal;
  unsigned per_binade = 1u << 16;
  bool full = false;
  unsigned threads = quorin_harness::usable_cores();
};

// Returns the number of mismatches.
std::uint64_t run(const sweep& s, void* baseline, void* candidate, const mode& m,
                  const options& o) {
  const bool every_input = o.full || m.mxcsr == mxcsr_default;
  const quorin_harness::stratified_sample sample{o.per_binade};
  quorin_harness::pool_plan plan;
  plan.total = every_input ? std::uint64_t{1} << 32 : sample.size();
  plan.chunk = 1u << 16;
  plan.threads = o.threads;
  quorin_harness::progress_line progress(s.label + " " + m.name);
  plan.progress = progress.callback();
  const std::vector<caller_flags>& patterns =
      s.function->restores_flags ? gamma_flags : plain_flags;
  quorin_harness::first_findings<mismatch> found(8);
  const double seconds = quorin_harness::run_pool(
      plan, [&](unsigned, std::uint64_t begin, std::uint64_t end, const auto&) {
        for (std::uint64_t i = begin; i < end; ++i) {
          const std::uint32_t input = every_input ? static_cast<std::uint32_t>(i) : sample[i];
          arguments a{quorin::math::detail::float_from_bits(input), s.y, s.wide_y};
          if (s.second_is_x) a.y = a.x, a.wide_y = a.x;
          const caller_flags& f = patterns[((input * 0x9e3779b1u) >> 24) % patterns.size()];
          const outcome r = run_one(s, baseline, a, m, f);
          const outcome c = run_one(s, candidate, a, m, f);
          if (!agree(r, c, o.rule)) found.add(i, {input, f, r, c});
        }
        set_state(quorin_harness::all_fp_states[0], {0, 0});
      });
  std::printf("%-22s %-10s %10" PRIu64 " %-6s %8" PRIu64 " %-10s %7.1f s\n", s.label.c_str(),
              m.name, plan.total, plan.total == 1 ? "input" : "inputs", found.count(),
              found.count() == 1 ? "mismatch" : "mismatches", seconds);
  for (const mismatch& x : found.first()) {
    auto show = [](const char* who, const outcome& r) {
      std::printf("    %s: 0x%08" PRIx64
                  " errno %d flags 0x%02x mxcsr control 0x%04x x87 cw 0x%04x\n",
                  who, r.result, r.error, r.flags, r.control.mxcsr, r.control.x87_control);
    };
    std::printf("  input 0x%08" PRIx32 ", flags before: x87 0x%04x mxcsr 0x%02x\n", x.input,
                x.before.x87_status, x.before.mxcsr_flags);
    show("baseline", x.baseline);
    show("candidate", x.candidate);
  }
  std::fflush(stdout);
  return found.count();
}

void* open_library(std::string_view path) {
  return quorin_interface::open_shared_object("quorin-identity", std::string(path).c_str());
}

constexpr const char* usage =
    "usage: quorin-identity BASELINE.so CANDIDATE.so [FUNC[,FUNC...]|all]... "
    "[--modes MODE[,MODE...]|all] [--flags equal|subset] [--sample N] [--full] [--threads N]";

void print_help(const std::vector<sweep>& sweeps) {
  std::printf("%s\n\nmodes:", usage);
  for (const mode& m : quorin_harness::all_fp_states) std::printf(" %s", m.name);
  for (const mode& m : quorin_harness::flushing_directed_states) std::printf(" %s", m.name);
  std::printf(" (default: all)\nsweeps:");
  for (const sweep& s : sweeps) std::printf(" %s", s.label.c_str());
  std::printf("\n--sample takes 4 to %u patterns per binade (default %u), --threads 1 to %u.\n",
              quorin_harness::max_per_binade, options{}.per_binade,
              static_cast<unsigned>(quorin_harness::max_threads));
}

}  // namespace

int main(int argc, char** argv) {
  if (quorin_harness::output_closed("quorin-identity")) return 1;
  const std::vector<sweep> sweeps = all_sweeps();
  options o;
  std::vector<const mode*> modes;
  std::vector<std::string_view> wanted;
  std::vector<std::string_view> paths;
  quorin_harness::option_parser parser("quorin-identity", usage);
  parser.help([&] { print_help(sweeps); })
      .flag("--full", o.full)
      .number("--threads", o.threads, 1, quorin_harness::max_threads)
      .number("--sample", o.per_binade, 4, quorin_harness::max_per_binade)
      .word("--flags", "equal or subset",
            [&](std::string_view v) -> std::string {
              if (v != "equal" && v != "subset") return "--flags is equal or subset";
              o.rule = v == "equal" ? flag_rule::equal : flag_rule::subset;
              return "";
            })
      .word("--modes", "a list of modes",
            [&](std::string_view v) {
              std::string problem;
              for (const mode* m : quorin_harness::read_fp_states(v, problem)) modes.push_back(m);
              return problem;
            })
      .operands([&](std::string_view arg) {
        if (paths.size() < 2) paths.push_back(arg);
        else
          for (std::string_view w : words(arg, ',')) wanted.push_back(w);
        return std::string();
      });
  if (const auto status = parser.parse(argc - 1, argv + 1)) return *status;
  auto usage_error = [&](const std::string& problem) { return parser.refuse(problem); };
  if (paths.size() < 2) return usage_error("name the baseline and the candidate");
  if (modes.empty())
    for (const mode& m : quorin_harness::all_fp_states) modes.push_back(&m);
  auto chosen = [&](const sweep& s) {
    if (wanted.empty()) return true;
    for (std::string_view w : wanted)
      if (w == "all" || s.function->name == w || s.label == w) return true;
    return false;
  };
  for (std::string_view w : wanted) {
    bool known = w == "all";
    for (const sweep& s : sweeps) known = known || s.function->name == w || s.label == w;
    if (!known) return usage_error("unknown function '" + std::string(w) + "'");
  }
  void* baseline = open_library(paths[0]);
  void* candidate = open_library(paths[1]);
  if (baseline == candidate) {
    std::fprintf(stderr, "quorin-identity: both paths name the same object\n");
    return 2;
  }
  std::printf("identity: flags %s, %s, sampled modes %s per binade%s\n",
              o.rule == flag_rule::equal ? "equal" : "a subset of the baseline's",
              quorin_harness::counted(o.threads, "thread", "threads").c_str(),
              quorin_harness::counted(o.per_binade, "input", "inputs").c_str(),
              o.full ? " (--full: every input in every mode)" : "");
  std::uint64_t failures = 0;
  int compared = 0;
  for (const mode* m : modes) {
    for (const sweep& s : sweeps) {
      if (!chosen(s)) continue;
      const std::string symbol(s.function->symbol);
      void* a = dlsym(baseline, symbol.c_str());
      void* b = dlsym(candidate, symbol.c_str());
      if (!a || !b) {
        std::printf("%-22s not in %s, skipped\n", s.label.c_str(),
                    !a ? "the baseline" : "the candidate");
        continue;
      }
      failures += run(s, a, b, *m, o);
      ++compared;
    }
  }
  std::printf("identity: %s, %s\n", quorin_harness::counted(compared, "sweep", "sweeps").c_str(),
              quorin_harness::counted(failures, "mismatch", "mismatches").c_str());
  return quorin_harness::finish_output("quorin-identity", failures == 0 ? 0 : 1);
}
