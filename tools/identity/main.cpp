// Loads two builds of the library (a reference, typically built before a change, and a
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

#include "harness/exported_interface.hpp"
#include "harness/float_bits.hpp"
#include "harness/sweep_engine.hpp"

namespace {

using quorin_interface::arguments;
using quorin_interface::exported_function;

// --- the floating-point state -----------------------------------------------------------

constexpr std::uint32_t mxcsr_default = 0x1f80;  // all exceptions masked, round to nearest
constexpr std::uint16_t x87_control_default = 0x037f;
constexpr std::uint16_t x87_c1 = 0x0200, x87_c0 = 0x0100, x87_c2 = 0x0400, x87_c3 = 0x4000;

// The flags (and x87 condition codes) a caller had set before the call.
struct caller_flags {
  std::uint16_t x87_status;
  std::uint32_t mxcsr_flags;
};

// A mode: the control state every call of a sweep runs in.
struct mode {
  const char* name;
  std::uint32_t mxcsr;  // rounding, flush-to-zero, denormals-are-zero, masks
  std::uint16_t x87_control;
};

// MXCSR keeps the rounding mode in bits 13-14, the x87 control word in bits 10-11, with the
// same encoding; flush-to-zero is MXCSR bit 15, denormals-are-zero bit 6.
constexpr mode rounding(const char* name, std::uint32_t rc) {
  return {name, mxcsr_default | rc << 13,
          static_cast<std::uint16_t>(x87_control_default | rc << 10)};
}
const mode all_modes[] = {
    rounding("nearest", 0),
    rounding("downward", 1),
    rounding("upward", 2),
    rounding("towardzero", 3),
    {"ftz-daz", mxcsr_default | 0x8040, x87_control_default},
};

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
  outcome reference, candidate;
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
std::uint64_t run(const sweep& s, void* reference, void* candidate, const mode& m,
                  const options& o) {
  const bool every_input = o.full || m.mxcsr == mxcsr_default;
  const quorin_harness::stratified_sample sample{o.per_binade};
  quorin_harness::sweep_plan plan;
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
          arguments a{quorin_harness::float_of(input), s.y, s.wide_y};
          if (s.second_is_x) a.y = a.x, a.wide_y = a.x;
          const caller_flags& f = patterns[((input * 0x9e3779b1u) >> 24) % patterns.size()];
          const outcome r = run_one(s, reference, a, m, f);
          const outcome c = run_one(s, candidate, a, m, f);
          if (!agree(r, c, o.rule)) found.add(i, {input, f, r, c});
        }
        set_state(all_modes[0], {0, 0});
      });
  std::printf("%-22s %-10s %10" PRIu64 " inputs %8" PRIu64 " mismatches %7.1f s\n", s.label.c_str(),
              m.name, plan.total, found.count(), seconds);
  for (const mismatch& x : found.first()) {
    auto show = [](const char* who, const outcome& r) {
      std::printf("    %s: 0x%08" PRIx64
                  " errno %d flags 0x%02x mxcsr control 0x%04x x87 cw 0x%04x\n",
                  who, r.result, r.error, r.flags, r.control.mxcsr, r.control.x87_control);
    };
    std::printf("  input 0x%08" PRIx32 ", flags before: x87 0x%04x mxcsr 0x%02x\n", x.input,
                x.before.x87_status, x.before.mxcsr_flags);
    show("reference", x.reference);
    show("candidate", x.candidate);
  }
  std::fflush(stdout);
  return found.count();
}

void* open_library(const char* path) {
  // Distinct files load as distinct objects even though both carry the same soname.
  void* handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    std::fprintf(stderr, "quorin-identity: %s\n", dlerror());
    std::exit(2);
  }
  return handle;
}

constexpr const char* usage =
    "usage: quorin-identity REFERENCE.so CANDIDATE.so [FUNC[,FUNC...]|all]...\n"
    "           [--modes MODE[,MODE...]] [--flags equal|subset] [--sample N] [--full]\n"
    "           [--threads N]\n";

int usage_error(const std::string& problem) {
  std::fprintf(stderr, "quorin-identity: %s\n%s", problem.c_str(), usage);
  return 2;
}

void print_help(const std::vector<sweep>& sweeps) {
  std::printf("%s\nmodes:", usage);
  for (const mode& m : all_modes) std::printf(" %s", m.name);
  std::printf(" (default: all)\nsweeps:");
  for (const sweep& s : sweeps) std::printf(" %s", s.label.c_str());
  std::printf("\n");
}

bool read_count(const char* text, unsigned& out) {
  char* end = nullptr;
  const long n = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || n < 1) return false;
  out = static_cast<unsigned>(n);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<sweep> sweeps = all_sweeps();
  options o;
  std::vector<const mode*> modes;
  std::vector<std::string_view> wanted;
  std::vector<const char*> paths;
  for (int a = 1; a < argc; ++a) {
    const std::string_view arg = argv[a];
    const char* value = a + 1 < argc ? argv[a + 1] : nullptr;
    if (arg == "--help" || arg == "-h") {
      print_help(sweeps);
      return 0;
    } else if (arg == "--full") {
      o.full = true;
    } else if (arg == "--threads" || arg == "--sample") {
      if (!value || !read_count(value, arg == "--threads" ? o.threads : o.per_binade))
        return usage_error(std::string(arg) + " needs a positive count");
      ++a;
    } else if (arg == "--flags") {
      if (!value || (std::string_view(value) != "equal" && std::string_view(value) != "subset"))
        return usage_error("--flags is equal or subset");
      o.rule = std::string_view(value) == "equal" ? flag_rule::equal : flag_rule::subset;
      ++a;
    } else if (arg == "--modes") {
      if (!value) return usage_error("--modes needs a list");
      for (std::string_view w : words(value, ',')) {
        const mode* found = nullptr;
        for (const mode& m : all_modes)
          if (w == m.name) found = &m;
        if (!found) return usage_error("unknown mode '" + std::string(w) + "'");
        modes.push_back(found);
      }
      ++a;
    } else if (!arg.empty() && arg.front() == '-') {
      return usage_error("unknown option '" + std::string(arg) + "'");
    } else if (paths.size() < 2) {
      paths.push_back(argv[a]);
    } else {
      for (std::string_view w : words(arg, ',')) wanted.push_back(w);
    }
  }
  if (paths.size() < 2) return usage_error("name the reference and the candidate");
  if (modes.empty())
    for (const mode& m : all_modes) modes.push_back(&m);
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
  void* reference = open_library(paths[0]);
  void* candidate = open_library(paths[1]);
  if (reference == candidate) {
    std::fprintf(stderr, "quorin-identity: both paths name the same object\n");
    return 2;
  }
  std::printf("identity: flags %s, %u threads, sampled modes %u inputs per binade%s\n",
              o.rule == flag_rule::equal ? "equal" : "a subset of the reference's", o.threads,
              o.per_binade, o.full ? " (--full: every input in every mode)" : "");
  std::uint64_t failures = 0;
  int compared = 0;
  for (const mode* m : modes) {
    for (const sweep& s : sweeps) {
      if (!chosen(s)) continue;
      const std::string symbol(s.function->symbol);
      void* a = dlsym(reference, symbol.c_str());
      void* b = dlsym(candidate, symbol.c_str());
      if (!a || !b) {
        std::printf("%-22s not in %s, skipped\n", s.label.c_str(),
                    !a ? "the reference" : "the candidate");
        continue;
      }
      failures += run(s, a, b, *m, o);
      ++compared;
    }
  }
  std::printf("identity: %d sweeps, %" PRIu64 " mismatches\n", compared, failures);
  return failures == 0 ? 0 : 1;
}
