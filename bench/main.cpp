// Times every function of the library next to the platform libm's function of the same name,
// on the same inputs and in the same process. Both are resolved with dlsym and called through
// function pointers, and a function that does nothing, called the same way, gives the cost of
// the call itself.
//
// Throughput: independent calls over the input array. Latency: each argument carries a false
// dependency on the previous result (its bits, masked with a zero the compiler cannot see), so
// a call starts only when the one before has finished.
//
// --modes times the loops in other floating-point states as well, in the same process and on
// the same inputs: the directed rounding modes (the special functions only) and flush-to-zero
// with denormals-are-zero (every function), so that a state's cost is its ratio to the same
// loop in round-to-nearest. --sets adds named argument ranges (functions.cpp). The loops of
// one function on one set (both sides, every state) take turns pass by pass in a single
// benchmark, MEASURE/FUNCTION/SET, whose counters give each loop's time and the ratios.
//
// With --fall-through it prints, for each function with a fast path, how many of its inputs
// the fast path of the library's code path leaves to the reference algorithm, per set and
// state. With --ftz-daz every loop runs with flush-to-zero and denormals-are-zero set on top
// of its state, as in a program built with -Ofast.
//
// With --count the program instead runs each loop a fixed number of times between callgrind
// client requests, so that callgrind reports the instructions of each function on its own.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <valgrind/callgrind.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "fast_paths.hpp"
#include "functions.hpp"
#include "harness/command_line.hpp"
#include "harness/exported_interface.hpp"
#include "harness/fp_state.hpp"
#include "quorin/math/bits.hpp"

namespace quorin_bench {
namespace {

using quorin_harness::fp_state;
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

// The states beyond the five that the library is proven in: flush-to-zero alone and
// denormals-are-zero alone, to tell which of the two bits a cost under FTZ/DAZ comes from.
constexpr fp_state ftz_only = {"ftz", quorin_harness::mxcsr_default | 0x8000,
                               quorin_harness::x87_control_default};
constexpr fp_state daz_only = {"daz", quorin_harness::mxcsr_default | 0x0040,
                               quorin_harness::x87_control_default};

bool is_directed(const fp_state& s) {
  return (s.mxcsr >> 13 & 3) != 0;
}

// A state for the life of one loop, in both units (fesetround sets both too); the caller's
// MXCSR and x87 control word come back at the end, before the framework does its arithmetic.
class scoped_fp_state {
 public:
  explicit scoped_fp_state(const fp_state& s) {
    asm volatile("stmxcsr %0" : "=m"(mxcsr_));
    asm volatile("fnstcw %0" : "=m"(x87_control_));
    quorin_harness::enter_fp_state(s);
  }
  ~scoped_fp_state() {
    asm volatile("ldmxcsr %0" : : "m"(mxcsr_));
    asm volatile("fldcw %0" : : "m"(x87_control_));
  }
  scoped_fp_state(const scoped_fp_state&) = delete;
  scoped_fp_state& operator=(const scoped_fp_state&) = delete;

 private:
  std::uint32_t mxcsr_;
  std::uint16_t x87_control_;
};

// One function of one library in one state on one input set, ready to call.
struct subject {
  std::string function;  // C99 name, or "floor1" / "floor2"
  std::string set;       // "main" or the name of a range
  std::string label;     // the range's interval; empty for the main inputs
  std::string side;      // "quorin", "libm" or "floor"
  void* address;
  signature sig;
  const inputs* in;
  const fp_state* state;

  std::string name() const { return function + "/" + set + "/" + state->name + "/" + side; }
};

// How many times a pass goes over the inputs. The branch predictor learns a function's
// branches on the repeated inputs anew after the other loops of its round, and a function
// whose branches depend on the state (a fast path that answers in one mode and falls through
// in another) relearns them after each state: over the inputs once, lgammaf's latency came
// out 1.2 times its time in loops of its own; over them 16 times, within the noise of it.
constexpr int sweeps_per_pass = 16;

// The thread's CPU time in ns. With more runnable threads than cores here, a pass of a
// millisecond or two is often preempted, and the wall clock would count the other
// processes' turns as its own.
double cpu_ns() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

// One pass of a subject over its inputs in its state; returns the pass's CPU time per call.
// The state is set before the clock starts and the caller's comes back after it stops.
template <signature S, bool Chained>
double timed_pass(const subject& s, std::uint32_t zero, std::uint32_t& dep) {
  const inputs& in = *s.in;
  void* const f = s.address;
  const scoped_fp_state in_state(*s.state);
  const double start = cpu_ns();
  for (int sweep = 0; sweep < sweeps_per_pass; ++sweep) {
    for (int i = 0; i < input_count; ++i) {
      const std::uint32_t r = kernel<S>::call(f, in, i, Chained ? dep : 0);
      if (Chained)
        dep = r & zero;
      else
        benchmark::DoNotOptimize(r);
    }
  }
  return (cpu_ns() - start) / (input_count * sweeps_per_pass);
}

using timed_fn = double (*)(const subject&, std::uint32_t, std::uint32_t&);

// The loops compared with one another, one function on one input set (library and libm in
// each state) or a floor alone, timed as one benchmark.
struct timed_group {
  std::string label;
  double seconds;  // the least time its rounds take together
  std::vector<const subject*> members;
  std::vector<timed_fn> passes;
};

double median_of(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Rounds of one pass of every member, back to back, for at least the group's time (and at
// least min_rounds), after one round untimed for the first calls' lazy binding and cold
// caches. On a shared machine the speed of a core drifts with what runs beside it, so loops
// timed one after the other, each for its own 50 ms, compare different machines; passes
// moments apart see the same one. A ratio is the median over the rounds of the ratio within
// each round, and a time the median of its passes. The rounds are counted here, not by
// Google Benchmark, whose search for an iteration count would run them several times over:
// the benchmark has one iteration.
constexpr std::size_t min_rounds = 5;

void interleaved(benchmark::State& state, const timed_group* g) {
  if (!g->label.empty()) state.SetLabel(g->label);
  const std::size_t n = g->members.size();
  std::vector<std::vector<double>> times(n);
  const std::uint32_t zero = opaque_zero();
  std::uint32_t dep = 0;
  for (auto _ : state) {
    for (std::size_t k = 0; k < n; ++k) g->passes[k](*g->members[k], zero, dep);
    const double until = cpu_ns() + g->seconds * 1e9;
    while (times[0].size() < min_rounds || cpu_ns() < until)
      for (std::size_t k = 0; k < n; ++k)
        times[k].push_back(g->passes[k](*g->members[k], zero, dep));
  }
  benchmark::DoNotOptimize(dep);
  state.counters["rounds"] = static_cast<double>(times[0].size());
  state.SetItemsProcessed(static_cast<std::int64_t>(times[0].size()) * input_count *
                          sweeps_per_pass * static_cast<std::int64_t>(n));
  for (std::size_t k = 0; k < n; ++k) {
    const subject& s = *g->members[k];
    const std::string key = std::string(s.state->name) + "/" + s.side;
    state.counters[key] = median_of(times[k]);
    if (s.side != "quorin") continue;
    // Against libm in the same state, and against the library's own round-to-nearest loop.
    for (std::size_t j = 0; j < n; ++j) {
      const subject& o = *g->members[j];
      const bool libm = o.side == "libm" && o.state == s.state;
      const bool nearest = o.side == "quorin" && o.state != s.state &&
                           std::strcmp(o.state->name, "nearest") == 0;
      if (!libm && !nearest) continue;
      std::vector<double> r(times[k].size());
      for (std::size_t i = 0; i < r.size(); ++i) r[i] = times[k][i] / times[j][i];
      state.counters[key + (libm ? ":libm" : ":nearest")] = median_of(r);
    }
  }
}

template <signature S>
void counted_loop(void* f, const inputs& in, int passes) {
  for (int p = 0; p < passes; ++p)
    for (int i = 0; i < input_count; ++i) benchmark::DoNotOptimize(kernel<S>::call(f, in, i, 0));
}

using counted_fn = void (*)(void*, const inputs&, int);

template <signature S>
struct loops {
  static constexpr timed_fn throughput = timed_pass<S, false>;
  static constexpr timed_fn latency = timed_pass<S, true>;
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
  bool modes_reversed = false;
  bool list_sets = false;
  int passes = 4;
  double min_time = 0.5;  // seconds each loop runs for at least, as a benchmark does by default
  std::vector<const fp_state*> states;  // default: nearest
  bool main_set = true;
  std::vector<const input_set*> ranges;
};

constexpr const char* usage =
    "usage: quorin-bench [--library=PATH] [--libm=PATH] [--libm-first] [--modes=LIST] "
    "[--modes-reversed] [--sets=LIST] [--list-sets] [--count [--passes=N]] [--fall-through] "
    "[--ftz-daz] [--benchmark_min_time=SECONDS] [Google Benchmark's options]";

// "nearest,downward" or "all" (the five states the library is proven in), the harness's
// other states (FTZ/DAZ with a directed mode), and ftz, daz.
std::string read_states(std::string_view text, std::vector<const fp_state*>& states) {
  states.clear();
  std::vector<std::string_view> names;
  for (std::size_t at = 0; at <= text.size();) {
    const std::size_t comma = std::min(text.find(',', at), text.size());
    names.push_back(text.substr(at, comma - at));
    at = comma + 1;
  }
  for (std::string_view name : names) {
    if (name == ftz_only.name || name == daz_only.name) {
      states.push_back(name == ftz_only.name ? &ftz_only : &daz_only);
      continue;
    }
    std::string problem;
    const auto known = quorin_harness::read_fp_states(name, problem);
    if (!problem.empty())
      return "unknown mode '" + std::string(name) + "' (" + quorin_harness::fp_state_names() +
             ", all, ftz-daz-directed, ftz or daz)";
    states.insert(states.end(), known.begin(), known.end());
  }
  return std::string();
}

// "main", "ranges" (every range), "all" (both), or ranges by name, "expm1f/tiny".
std::string read_sets(std::string_view text, options& o) {
  o.main_set = false;
  o.ranges.clear();
  for (std::size_t at = 0; at <= text.size();) {
    const std::size_t comma = std::min(text.find(',', at), text.size());
    const std::string_view name = text.substr(at, comma - at);
    at = comma + 1;
    bool known = name == "main" || name == "all";
    if (known) o.main_set = true;
    for (const input_set& r : range_table()) {
      if (name == "ranges" || name == "all" || name == std::string(r.function) + "/" + r.name) {
        if (std::find(o.ranges.begin(), o.ranges.end(), &r) == o.ranges.end())
          o.ranges.push_back(&r);
        known = true;
      }
    }
    if (!known)
      return "unknown input set '" + std::string(name) +
             "' (main, ranges, all, or FUNCTION/RANGE as --list-sets lists)";
  }
  return std::string();
}

// --benchmark_min_time is read here rather than by Google Benchmark: it is the time of each
// loop, and a benchmark times all the loops of its group ("0.05" or "0.05s").
std::string read_seconds(std::string_view text, options& o) {
  std::string t(text);
  if (!t.empty() && t.back() == 's') t.pop_back();
  char* end = nullptr;
  const double v = std::strtod(t.c_str(), &end);
  if (t.empty() || *end != '\0' || !(v > 0) || v > 1e3)
    return "--benchmark_min_time takes seconds, such as 0.05";
  o.min_time = v;
  return std::string();
}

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
      .flag("--modes-reversed", o.modes_reversed)
      .word("--modes", "a list of states",
            [&o](std::string_view v) { return read_states(v, o.states); })
      .word("--sets", "a list of input sets", [&o](std::string_view v) { return read_sets(v, o); })
      .flag("--list-sets", o.list_sets)
      .number("--passes", o.passes, 1, 1000)
      .word("--benchmark_min_time", "seconds", [&o](std::string_view v) { return read_seconds(v, o); })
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
  if (opt.list_sets) {
    for (const input_set& r : range_table()) std::printf("%s/%s %s\n", r.function, r.name, r.label);
    return 0;
  }
  if (opt.states.empty()) opt.states.push_back(&quorin_harness::all_fp_states[0]);
  // --ftz-daz adds both bits to every state; the copies keep the states' names.
  std::deque<fp_state> with_ftz_daz;
  if (opt.ftz_daz) {
    for (const fp_state*& s : opt.states) {
      with_ftz_daz.push_back(*s);
      with_ftz_daz.back().mxcsr |= 0x8040u;
      s = &with_ftz_daz.back();
    }
  }
  std::vector<const fp_state*> state_order = opt.states;
  if (opt.modes_reversed) std::reverse(state_order.begin(), state_order.end());
  const fp_state& first_state = *opt.states[0];

  void* library = open_or_die(opt.library.c_str());
  void* libm = open_or_die(opt.libm.c_str());
  void* floor = open_or_die(QUORIN_BENCH_FLOOR);

  // The input sets: the main inputs of every function, then the ranges chosen.
  struct input_group {
    const char* function;
    std::string set, label;
    input_maker make;
    bool every_mode;
  };
  std::vector<input_group> groups;
  if (opt.main_set)
    for (const function_row& row : function_table())
      groups.push_back({row.name, "main", "", row.inputs, row.every_mode});
  for (const input_set* r : opt.ranges)
    groups.push_back({r->function, r->name, r->label, r->inputs, true});

  std::deque<inputs> data;  // stable addresses for the subjects
  std::vector<subject> subjects;
  auto fill = [&data](input_maker make) -> const inputs& {
    inputs& in = data.emplace_back();
    std::vector<float> x, y;
    make(x, y);
    for (float f : x) in.x.push_back(quorin::math::detail::bits_of(f));
    in.y = y;
    for (float f : y) in.y_long.push_back(f);
    return in;
  };

  // The floors run on the sign functions' inputs (any finite floats would do), in the first
  // state chosen.
  if (opt.main_set) {
    const inputs& in = fill(row_of("copysignf").inputs);
    subjects.push_back({"floor1", "main", "", "floor", symbol_or_die(floor, "quorin_bench_floorf"),
                        signature::f_f, &in, &first_state});
    subjects.push_back({"floor2", "main", "", "floor", symbol_or_die(floor, "quorin_bench_floor2f"),
                        signature::f_ff, &in, &first_state});
  }
  struct checked_group {
    const input_group* group;
    const inputs* in;
  };
  std::vector<checked_group> timed_groups;
  std::vector<std::pair<std::size_t, std::size_t>> spans;  // each group's subjects
  for (std::size_t k = 0; k < subjects.size(); ++k) spans.push_back({k, k + 1});  // the floors
  for (const input_group& g : groups) {
    const quorin_interface::exported_function& f = quorin_interface::exported(g.function);
    const std::string ours(f.symbol);
    void* mine = dlsym(library, ours.c_str());
    if (!mine) {
      std::fprintf(stderr, "quorin-bench: %s not in the library, skipped\n", ours.c_str());
      continue;
    }
    void* theirs = symbol_or_die(libm, g.function);
    const inputs& in = fill(g.make);
    timed_groups.push_back({&g, &in});
    const std::size_t first = subjects.size();
    for (const fp_state* state : state_order) {
      // The directed modes change nothing in the functions that are exact or call the
      // platform's own: only the special functions are timed in them.
      if (is_directed(*state) && !g.every_mode) continue;
      const subject a{g.function, g.set, g.label, "quorin", mine, f.sig, &in, state};
      const subject b{g.function, g.set, g.label, "libm", theirs, f.sig, &in, state};
      subjects.push_back(opt.libm_first ? b : a);
      subjects.push_back(opt.libm_first ? a : b);
    }
    spans.push_back({first, subjects.size()});
  }

  if (opt.fall_through) {
    for (const checked_group& c : timed_groups) {
      const fast_path fast = fast_path_of(c.group->function);
      if (!fast) continue;
      for (const fp_state* state : opt.states) {
        if (is_directed(*state) && !c.group->every_mode) continue;
        int falls = 0;
        {
          const scoped_fp_state in_state(*state);
          for (const std::uint32_t b : c.in->x) {
            float result;
            if (!fast(quorin::math::detail::float_from_bits(b), result)) ++falls;
          }
        }
        std::printf("fall-through %s %s %s %d %d\n", c.group->function, c.group->set.c_str(),
                    state->name, falls, input_count);
      }
    }
    return 0;
  }

  if (opt.count) {
    // One untimed pass first, so that lazy binding and first-use statics are not counted.
    for (const subject& s : subjects) {
      const loop_set l = loops_for(s.sig);
      const scoped_fp_state in_state(*s.state);
      l.counted(s.address, *s.in, 1);
      const std::string label = s.name();
      CALLGRIND_ZERO_STATS;
      l.counted(s.address, *s.in, opt.passes);
      CALLGRIND_DUMP_STATS_AT(label.c_str());
    }
    std::printf("calls per dump: %d\n", opt.passes * input_count);
    return 0;
  }

  // One benchmark per group and measure, MEASURE/FUNCTION/SET; its counters are the
  // members' times (STATE/SIDE, ns per call) and the library's ratios (STATE/quorin:libm,
  // STATE/quorin:nearest).
  std::deque<timed_group> timed;
  for (const char* measure : {"throughput", "latency"}) {
    const bool chained = std::strcmp(measure, "latency") == 0;
    for (const auto& [begin, end] : spans) {
      timed_group& g = timed.emplace_back();
      g.label = subjects[begin].label;
      for (std::size_t k = begin; k < end; ++k) {
        const loop_set l = loops_for(subjects[k].sig);
        g.members.push_back(&subjects[k]);
        g.passes.push_back(chained ? l.latency : l.throughput);
      }
      const std::string name =
          std::string(measure) + "/" + subjects[begin].function + "/" + subjects[begin].set;
      g.seconds = opt.min_time * static_cast<double>(end - begin);
      benchmark::RegisterBenchmark(name.c_str(), interleaved, &g)->Iterations(1);
    }
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
