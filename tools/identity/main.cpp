// Loads two builds of the library (a reference, typically built before a change, and a
// candidate) and runs every one of the 2^32 float inputs through both, comparing the result
// bits, errno, the x87 status and control words and the whole MXCSR left behind. Before each
// call the floating-point state is set to one of a few patterns picked by a hash of the
// input, so that every pattern meets every range of arguments; the gamma functions, which
// must restore the caller's flags, get the most varied ones. Functions of two arguments are
// swept over every first argument with a few fixed second arguments.
#include <dlfcn.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// --- the floating-point state -----------------------------------------------------------

struct fp_state {
  std::uint16_t x87_status;
  std::uint32_t mxcsr;
};

struct fp_snapshot {
  std::uint16_t x87_status, x87_control;
  std::uint32_t mxcsr;
  bool operator==(const fp_snapshot& o) const {
    return x87_status == o.x87_status && x87_control == o.x87_control && mxcsr == o.mxcsr;
  }
};

struct x87_environment {
  std::uint16_t control, pad0, status, pad1;
  std::uint32_t rest[5];
};

void set_state(const fp_state& s) {
  std::uint16_t status;
  asm volatile("fnstsw %0" : "=m"(status));
  if (status != s.x87_status) {
    // No instruction writes the status word alone: reload the whole environment.
    x87_environment env;
    asm volatile("fnstenv %0" : "=m"(env));
    env.status = s.x87_status;
    asm volatile("fldenv %0" : : "m"(env));
  }
  asm volatile("ldmxcsr %0" : : "m"(s.mxcsr));
}

fp_snapshot snapshot() {
  fp_snapshot s;
  asm volatile("fnstsw %0" : "=m"(s.x87_status));
  asm volatile("fnstcw %0" : "=m"(s.x87_control));
  asm volatile("stmxcsr %0" : "=m"(s.mxcsr));
  return s;
}

constexpr std::uint32_t mxcsr_default = 0x1f80;  // all exceptions masked, round to nearest
constexpr std::uint16_t x87_c1 = 0x0200, x87_c0 = 0x0100, x87_c2 = 0x0400, x87_c3 = 0x4000;

// Caller states for most functions: assorted SSE flags, the x87 unit clean.
const std::vector<fp_state> plain_states = {
    {0, mxcsr_default},        {0, mxcsr_default | 0x20}, {0, mxcsr_default | 0x3d},
    {0, mxcsr_default | 0x01}, {0, mxcsr_default | 0x02}, {0, mxcsr_default | 0x18},
};

// The gamma functions save, clear and restore the flags of both units: every mix of x87
// flags, SSE flags, the denormal flags outside the saved mask, and x87 condition codes.
const std::vector<fp_state> flag_states = {
    {0, mxcsr_default},
    {0, mxcsr_default | 0x20},
    {0x20, mxcsr_default | 0x20},
    {0x20, mxcsr_default},
    {0, mxcsr_default | 0x3d},
    {0x3d, mxcsr_default | 0x3d},
    {0x3d, mxcsr_default},
    {0x05, mxcsr_default | 0x18},
    {0, mxcsr_default | 0x02},
    {0x02, mxcsr_default},
    {x87_c1 | 0x20, mxcsr_default | 0x20},
    {x87_c0 | x87_c2 | x87_c3, mxcsr_default},
    {0x22, mxcsr_default | 0x22},
    {0x10, mxcsr_default | 0x20},
    {0x28, mxcsr_default | 0x01},
    {0x3f, mxcsr_default | 0x3f},
};

// Stepping reads the flush-to-zero and denormals-are-zero modes of MXCSR.
const std::vector<fp_state> mode_states = {
    {0, mxcsr_default},          {0, mxcsr_default | 0x8000}, {0, mxcsr_default | 0x0040},
    {0, mxcsr_default | 0x8040}, {0, mxcsr_default | 0x20},   {0, mxcsr_default | 0x8020},
};

// --- the functions ----------------------------------------------------------------------

enum class signature { f_f, l_f, ll_f, i_f, b_f, f_ff, f_fld };

struct sweep {
  std::string label;      // what is printed
  std::string symbol;     // name in the shared object
  signature sig;
  const std::vector<fp_state>* states;
  bool second_is_x = false;  // the second argument is the first one itself
  float y = 0;
  long double y_long = 0;
};

std::vector<sweep> all_sweeps() {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::vector<sweep> s;
  for (const char* f : {"erff", "erfcf", "log1pf", "expm1f", "acoshf", "asinhf", "atanhf",
                        "cbrtf", "roundf", "truncf"})
    s.push_back({f, std::string("quorin_") + f, signature::f_f, &plain_states});
  for (const char* f : {"tgammaf", "lgammaf"})
    s.push_back({f, std::string("quorin_") + f, signature::f_f, &flag_states});
  s.push_back({"lroundf", "quorin_lroundf", signature::l_f, &plain_states});
  s.push_back({"llroundf", "quorin_llroundf", signature::ll_f, &plain_states});
  s.push_back({"fpclassify", "_ZN6quorin4math3tr110fpclassifyIfEEiT_", signature::i_f,
               &plain_states});
  for (const char* f : {"isnan", "isnormal", "isinf", "isfinite", "signbit"}) {
    const std::string name = f;
    s.push_back({name, "_ZN6quorin4math3tr1" + std::to_string(name.size()) + name + "IfEEbT_",
                 signature::b_f, &plain_states});
  }
  auto two = [&](const char* f, const std::vector<fp_state>* states, float y, const char* ylabel) {
    s.push_back({std::string(f) + "(x," + ylabel + ")", std::string("quorin_") + f,
                 signature::f_ff, states, false, y});
  };
  for (auto [y, label] : {std::pair{inf, "inf"}, {-inf, "-inf"}, {nan, "nan"}})
    two("nextafterf", &mode_states, y, label);
  s.push_back({"nextafterf(x,x)", "quorin_nextafterf", signature::f_ff, &mode_states, true});
  for (auto [y, label] : {std::pair{inf, "inf"}, {-inf, "-inf"}, {nan, "nan"}})
    s.push_back({std::string("nexttowardf(x,") + label + ")", "quorin_nexttowardf",
                 signature::f_fld, &mode_states, false, 0, y});
  s.push_back({"nexttowardf(x,x)", "quorin_nexttowardf", signature::f_fld, &mode_states, true});
  for (auto [y, label] : {std::pair{0.0f, "0"}, {1.0f, "1"}, {0x1p-140f, "0x1p-140"},
                          {3e38f, "3e38"}, {inf, "inf"}, {nan, "nan"}})
    two("hypotf", &plain_states, y, label);
  for (const char* f : {"fmaxf", "fminf"})
    for (auto [y, label] : {std::pair{0.0f, "0"}, {-0.0f, "-0"}, {1.0f, "1"}, {nan, "nan"}})
      two(f, &plain_states, y, label);
  for (auto [y, label] : {std::pair{1.0f, "1"}, {-0.0f, "-0"}, {-nan, "-nan"}})
    two("copysignf", &plain_states, y, label);
  return s;
}

std::uint64_t bits_of(float f) {
  std::uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

std::uint64_t call(const sweep& s, void* fn, float x) {
  switch (s.sig) {
    case signature::f_f: return bits_of(reinterpret_cast<float (*)(float)>(fn)(x));
    case signature::l_f:
      return static_cast<std::uint64_t>(reinterpret_cast<long (*)(float)>(fn)(x));
    case signature::ll_f:
      return static_cast<std::uint64_t>(reinterpret_cast<long long (*)(float)>(fn)(x));
    case signature::i_f:
      return static_cast<std::uint32_t>(reinterpret_cast<int (*)(float)>(fn)(x));
    case signature::b_f: return reinterpret_cast<bool (*)(float)>(fn)(x);
    case signature::f_ff:
      return bits_of(reinterpret_cast<float (*)(float, float)>(fn)(x, s.second_is_x ? x : s.y));
    case signature::f_fld:
      return bits_of(reinterpret_cast<float (*)(float, long double)>(fn)(
          x, s.second_is_x ? static_cast<long double>(x) : s.y_long));
  }
  std::abort();
}

// --- the sweep ---------------------------------------------------------------------------

struct outcome {
  std::uint64_t result;
  int error;
  fp_snapshot fp;
};

outcome run_one(const sweep& s, void* fn, float x, const fp_state& state) {
  set_state(state);
  errno = 0;
  outcome o;
  o.result = call(s, fn, x);
  o.error = errno;
  o.fp = snapshot();
  return o;
}

struct mismatch {
  std::uint32_t input;
  outcome reference, candidate;
  fp_state state;
};

// Returns the number of mismatches.
std::uint64_t run(const sweep& s, void* reference, void* candidate, unsigned threads) {
  constexpr std::uint64_t total = 1ull << 32;
  constexpr std::uint64_t chunk = 1u << 20;
  std::atomic<std::uint64_t> next{0}, failures{0};
  std::mutex lock;
  std::vector<mismatch> first;
  const auto start = std::chrono::steady_clock::now();
  auto worker = [&] {
    for (std::uint64_t begin; (begin = next.fetch_add(chunk)) < total;) {
      for (std::uint64_t i = begin; i < begin + chunk; ++i) {
        const auto input = static_cast<std::uint32_t>(i);
        float x;
        std::memcpy(&x, &input, sizeof x);
        const std::vector<fp_state>& states = *s.states;
        const fp_state& state = states[((input * 0x9e3779b1u) >> 24) % states.size()];
        const outcome a = run_one(s, reference, x, state);
        const outcome b = run_one(s, candidate, x, state);
        if (a.result == b.result && a.error == b.error && a.fp == b.fp) continue;
        failures.fetch_add(1);
        std::lock_guard<std::mutex> hold(lock);
        if (first.size() < 8) first.push_back({input, a, b, state});
      }
    }
    set_state({0, mxcsr_default});
  };
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t) pool.emplace_back(worker);
  for (auto& t : pool) t.join();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%-22s %" PRIu64 " inputs, %" PRIu64 " mismatches, %.1f s\n", s.label.c_str(),
              total, failures.load(), seconds);
  for (const mismatch& m : first) {
    auto show = [](const char* who, const outcome& o) {
      std::printf("    %s: 0x%08" PRIx64 " errno %d x87 sw 0x%04x cw 0x%04x mxcsr 0x%04x\n", who,
                  o.result, o.error, o.fp.x87_status, o.fp.x87_control, o.fp.mxcsr);
    };
    std::printf("  input 0x%08" PRIx32 ", state x87 0x%04x mxcsr 0x%04x\n", m.input,
                m.state.x87_status, m.state.mxcsr);
    show("reference", m.reference);
    show("candidate", m.candidate);
  }
  std::fflush(stdout);
  return failures.load();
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

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> wanted;
  std::vector<const char*> paths;
  unsigned threads = std::min(8u, std::max(1u, std::thread::hardware_concurrency()));
  for (int a = 1; a < argc; ++a) {
    const std::string arg = argv[a];
    if (arg.rfind("--threads=", 0) == 0)
      threads = static_cast<unsigned>(std::atoi(argv[a] + 10));
    else if (paths.size() < 2)
      paths.push_back(argv[a]);
    else
      wanted.push_back(arg);
  }
  const std::vector<sweep> sweeps = all_sweeps();
  if (paths.size() < 2 || wanted.empty()) {
    std::printf("usage: quorin-identity REFERENCE.so CANDIDATE.so FUNCTION... | all "
                "[--threads=N]\nfunctions:");
    std::string last;
    for (const sweep& s : sweeps)
      if (s.symbol != last) std::printf(" %s", s.label.substr(0, s.label.find('(')).c_str()),
            last = s.symbol;
    std::printf("\n");
    return 2;
  }
  void* reference = open_library(paths[0]);
  void* candidate = open_library(paths[1]);
  if (reference == candidate) {
    std::fprintf(stderr, "quorin-identity: both paths name the same object\n");
    return 2;
  }
  std::uint64_t failures = 0;
  int compared = 0;
  for (const std::string& w : wanted) {
    bool found = false;
    for (const sweep& s : sweeps) {
      if (w != "all" && s.label.substr(0, s.label.find('(')) != w && s.label != w) continue;
      found = true;
      void* a = dlsym(reference, s.symbol.c_str());
      void* b = dlsym(candidate, s.symbol.c_str());
      if (!a || !b) {
        std::printf("%-22s not in %s, skipped\n", s.label.c_str(),
                    !a ? "the reference" : "the candidate");
        continue;
      }
      failures += run(s, a, b, threads);
      ++compared;
    }
    if (!found) {
      std::fprintf(stderr, "quorin-identity: unknown function '%s'\n", w.c_str());
      return 2;
    }
  }
  std::printf("%d sweeps, %" PRIu64 " mismatches\n", compared, failures);
  return failures == 0 ? 0 : 1;
}
