// Times every function of the library next to the platform libm's function of the same name,
// on the same inputs and in the same process. Both are resolved with dlsym and called through
// function pointers, and a function that does nothing, called the same way, gives the cost of
// the call itself.
//
// Throughput: independent calls over the input array. Latency: each argument carries a false
// dependency on the previous result (its bits, masked with a zero the compiler cannot see), so
// a call starts only when the one before has finished.
//
// With --fall-through it prints, for each function with a fast path, how many of its inputs
// the fast path leaves to the reference algorithm. With --ftz-daz every loop runs with
// flush-to-zero and denormals-are-zero set, as in a program built with -Ofast.
//
// With --count the program instead runs each loop a fixed number of times between callgrind
// client requests, so that callgrind reports the instructions of each function on its own.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "fast_paths.hpp"
#include "functions.hpp"
#include "harness/command_line.hpp"
#include "harness/exported_interface.hpp"
#include "quorin/math/bits.hpp"

namespace quorin_bench {
namespace {

using quorin_interface::signature;

using quorin::math::detail::bits_of;
using quorin::math::detail::float_from_bits;

// A zero that the optimiser cannot fold: the latency chain must survive compilation.
std::uint32_t opaque_zero() {
  std::uint32_t z = 0;
  asm volatile("" : "+r"(z));
  return z;
}

struct inputs {
  std::vector<std::uint32_t> x;  // bit patterns, so the dependency is one OR
  std::vector<float> y;
  std::vector<long double> y_long;
};

// One call of a function of each signature; the result comes back as its low 32 bits.
template <signature S>
struct kernel;
template <>
struct kernel<signature::f_f> {
  static std::uint32_t call(void* f, const inputs& in, int i, std::uint32_t dep) {
    return bits_of(reinterpret_cast<float (*)(float)>(f)(float_from_bits(in.x[i] | dep)));
  }
};
template <>
struct kernel<signature::l_f> {
  static std::uint32_t call(void* f, const inputs& in, int i, std::uint32_t dep) {
    return static_cast<std::uint32_t>(
        reinterpret_cast<long (*)(float)>(f)(float_from_bits(in.x[i] | dep)));
  }
};
template <>
struct kernel<signature::ll_f> {
  static std::uint32_t call(void* f, const inputs& in, int i, std::uint32_t dep) {
    return static_cast<std::uint32_t>(
        reinterpret_cast<long long (*)(float)>(f)(float_from_bits(in.x[i] | dep)));
  }
};
template <>
struct kernel<signature::f_ff> {
  static std::uint32_t call(void* f, const inputs& in, int i, std::uint32_t dep) {
    return bits_of(reinterpret_cast<float (*)(float, float)>(f)(float_from_bits(in.x[i] | dep), in.y[i]));
  }
};
template <>
struct kernel<signature::f_fld> {
  static std::uint32_t call(void* f, const inputs& in, int i, std::uint32_t dep) {
    return bits_of(reinterpret_cast<float (*)(float, long double)>(f)(float_from_bits(in.x[i] | dep),
                                                                      in.y_long[i]));
  }
};

template <signature S, bool Chained>
void timed_loop(benchmark::State& state, void* f, const inputs* in) {
  const std::uint32_t zero = opaque_zero();
  std::uint32_t dep = 0;
  for (auto _ : state) {
    for (int i = 0; i < input_count; ++i) {
      const std::uint32_t r = kernel<S>::call(f, *in, i, Chained ? dep : 0);
      if (Chained)
        dep = r & zero;
      else
        benchmark::DoNotOptimize(r);
    }
  }
  benchmark::DoNotOptimize(dep);
  state.SetItemsProcessed(state.iterations() * input_count);
}

template <signature S>
void counted_loop(void* f, const inputs& in, int passes) {
  for (int p = 0; p < passes; ++p)
    for (int i = 0; i < input_count; ++i) benchmark::DoNotOptimize(kernel<S>::call(f, in, i, 0));
}

using timed_fn = void (*)(benchmark::State&, void*, const inputs*);
using counted_fn = void (*)(void*, const inputs&, int);

template <signature S>
struct loops {
  static constexpr timed_fn throughput = timed_loop<S, false>;
  static constexpr timed_fn latency = timed_loop<S, true>;
  static constexpr counted_fn counted = counted_loop<S>;
};

struct loop_set {
  timed_fn throughput, latency;
  counted_fn counted;
};

loop_set loops_for(signature s) {
  switch (s) {
    case signature::f_f: return {loops<signature::f_f>::throughput, loops<signature::f_f>::latency, loops<signature::f_f>::counted};
    case signature::l_f: return {loops<signature::l_f>::throughput, loops<signature::l_f>::latency, loops<signature::l_f>::counted};
    case signature::ll_f: return {loops<signature::ll_f>::throughput, loops<signature::ll_f>::latency, loops<signature::ll_f>::counted};
    case signature::f_ff: return {loops<signature::f_ff>::throughput, loops<signature::f_ff>::latency, loops<signature::f_ff>::counted};
    case signature::f_fld: return {loops<signature::f_fld>::throughput, loops<signature::f_fld>::latency, loops<signature::f_fld>::counted};
    case signature::i_f:  // the classification is not timed
    case signature::b_f: break;
  }
  std::abort();
}

// One function of one library, ready to call.
struct subject {
  std::string function;  // C99 name, or "floor1" / "floor2"
  std::string side;      // "quorin", "libm" or "floor"
  void* address;
  signature sig;
  const inputs* in;
};

void* open_or_die(const char* path) {
  return quorin_interface::open_shared_object("quorin-bench", path);
}

void* symbol_or_die(void* handle, const char* name) {
  void* address = dlsym(handle, name);
  if (!address) {
    std::fprintf(stderr, "quorin-bench: no symbol %s\n", name);
    std::exit(2);
  }
  return address;
}

// The program's own options.
struct options {
  std::string library = QUORIN_BENCH_LIBRARY;
  std::string libm = "libm.so.6";
  bool libm_first = false;
  bool count = false;
  bool fall_through = false;
  bool ftz_daz = false;
  int passes = 4;
};

constexpr const char* usage =
    "usage: quorin-bench [--library=PATH] [--libm=PATH] [--libm-first] [--count [--passes=N]] "
    "[--fall-through] [--ftz-daz] [Google Benchmark's options]";

// The program's own options; nullopt to go on, or the exit status. Google Benchmark's are
// left in argv.
std::optional<int> take_options(int& argc, char** argv, options& o) {
  std::vector<char*> kept;
  auto path = [](std::string& target) {
    return [&target](std::string_view v) {
      target = v;
      return std::string();
    };
  };
  quorin_harness::option_parser parser("quorin-bench", usage);
  parser.word("--library", "a path", path(o.library))
      .word("--libm", "a path", path(o.libm))
      .flag("--libm-first", o.libm_first)
      .flag("--count", o.count)
      .flag("--fall-through", o.fall_through)
      .flag("--ftz-daz", o.ftz_daz)
      .number("--passes", o.passes, 1, 1000)
      .keep_unknown(kept);
  if (const auto status = parser.parse(argc - 1, argv + 1)) return status;
  argc = 1;
  for (char* k : kept) argv[argc++] = k;
  return std::nullopt;
}

}  // namespace
}  // namespace quorin_bench

int main(int argc, char** argv) {
  using namespace quorin_bench;
  options opt;
  if (const auto status = take_options(argc, argv, opt)) return *status;
  void* library = open_or_die(opt.library.c_str());
  void* libm = open_or_die(opt.libm.c_str());
  void* floor = open_or_die(QUORIN_BENCH_FLOOR);

  const auto& table = function_table();
  std::vector<inputs> data(table.size() + 1);
  std::vector<subject> subjects;

  // The floors run on the sign functions' inputs (any finite floats would do).
  {
    inputs& in = data.back();
    std::vector<float> x, y;
    row_of("copysignf").inputs(x, y);
    for (float f : x) in.x.push_back(bits_of(f));
    in.y = y;
    subjects.push_back({"floor1", "floor", symbol_or_die(floor, "quorin_bench_floorf"),
                        signature::f_f, &in});
    subjects.push_back({"floor2", "floor", symbol_or_die(floor, "quorin_bench_floor2f"),
                        signature::f_ff, &in});
  }
  for (std::size_t k = 0; k < table.size(); ++k) {
    const function_row& row = table[k];
    const quorin_interface::exported_function& f = quorin_interface::exported(row.name);
    const std::string ours(f.symbol);
    void* mine = dlsym(library, ours.c_str());
    if (!mine) {
      std::fprintf(stderr, "quorin-bench: %s not in the library, skipped\n", ours.c_str());
      continue;
    }
    inputs& in = data[k];
    std::vector<float> x, y;
    row.inputs(x, y);
    for (float f : x) in.x.push_back(bits_of(f));
    in.y = y;
    for (float f : y) in.y_long.push_back(f);
    const subject a{row.name, "quorin", mine, f.sig, &in};
    const subject b{row.name, "libm", symbol_or_die(libm, row.name), f.sig, &in};
    subjects.push_back(opt.libm_first ? b : a);
    subjects.push_back(opt.libm_first ? a : b);
  }

  if (opt.fall_through) {
    for (std::size_t k = 0; k < table.size(); ++k) {
      const fast_path fast = fast_path_of(table[k].name);
      if (!fast) continue;
      int falls = 0;
      for (const std::uint32_t b : data[k].x) {
        float result;
        if (!fast(float_from_bits(b), result)) ++falls;
      }
      std::printf("fall-through %s %d %d\n", table[k].name, falls, input_count);
    }
    return 0;
  }

  if (opt.ftz_daz) {
    std::uint32_t mxcsr;
    asm volatile("stmxcsr %0" : "=m"(mxcsr));
    mxcsr |= 0x8040u;  // flush-to-zero and denormals-are-zero
    asm volatile("ldmxcsr %0" : : "m"(mxcsr));
  }

  if (opt.count) {
    // One untimed pass first, so that lazy binding and first-use statics are not counted.
    for (const subject& s : subjects) {
      const loop_set l = loops_for(s.sig);
      l.counted(s.address, *s.in, 1);
      const std::string label = s.function + "/" + s.side;
      CALLGRIND_ZERO_STATS;
      l.counted(s.address, *s.in, opt.passes);
      CALLGRIND_DUMP_STATS_AT(label.c_str());
    }
    std::printf("calls per dump: %d\n", opt.passes * input_count);
    return 0;
  }

  for (const char* measure : {"throughput", "latency"}) {
    for (const subject& s : subjects) {
      const loop_set l = loops_for(s.sig);
      const timed_fn fn = std::strcmp(measure, "throughput") == 0 ? l.throughput : l.latency;
      const std::string name = std::string(measure) + "/" + s.function + "/" + s.side;
      benchmark::RegisterBenchmark(name.c_str(), fn, s.address, s.in);
    }
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
