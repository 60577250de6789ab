// The load-time warm-up, observed from outside the library's interface: the guard variables
// of the function-local statics are local symbols of the built shared object, so their
// addresses in the running process are the load base plus their symbol values, and a
// guard's first byte says whether its static is set. The same tests run in a program linked
// against the static library (test_warmup_static), where the warm-up must run before main
// as well, although the program refers to none of the objects that carry it.
//
// Each check runs in a freshly executed copy of this program (a death test in the
// "threadsafe" style re-executes the binary), so the calls it makes are really the first
// calls in its process.
#include <cxxabi.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "elf_symbols.hpp"
#include "bit_patterns.hpp"
#include "quorin_math_c99f.h"

namespace {

struct guard {
  std::string name;  // demangled: "guard variable for <function>::<static>"
  const volatile unsigned char* first_byte;
  bool set() const { return *first_byte != 0; }
};

std::string demangle(const std::string& symbol) {
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> text(
      abi::__cxa_demangle(symbol.c_str(), nullptr, nullptr, &status), &std::free);
  return status == 0 && text ? std::string(text.get()) : symbol;
}

// Every guard of a function-local static in the loaded library.
std::vector<guard> library_guards(std::string& error) {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&quorin_nextafterf), &info) || !info.dli_fname) {
    error = "dladdr cannot place the library";
    return {};
  }
  // Linked statically, the guards are the program's own, and the program is argv[0].
  elf_image image;
  if (!read_elf(info.dli_fname, image, error) && !read_elf("/proc/self/exe", image, error))
    return {};
  const auto* base = static_cast<const volatile unsigned char*>(info.dli_fbase);
  std::vector<guard> guards;
  for (const elf_symbol& s : image.all) {
    if (!s.defined || s.name.rfind("_ZGVZ", 0) != 0) continue;
    const std::string name = demangle(s.name);
#if defined(QUORIN_MATH_LINKED_STATICALLY)
    // The program's own guards (GoogleTest's) are not the library's.
    if (name.find("quorin::") == std::string::npos) continue;
#endif
    guards.push_back({name, base + s.value});
  }
  if (guards.empty()) error = "no guard variables in " + std::string(info.dli_fname);
  return guards;
}

bool contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

// The guarded statics of the inventory, recognised by their owning routine.
struct inventory {
  std::vector<guard> erf, lgamma_small, min_shift, smallest, other;
};

inventory sort_guards(const std::vector<guard>& guards) {
  inventory i;
  for (const guard& g : guards) {
    if (contains(g.name, "detail::erf_imp<"))
      i.erf.push_back(g);
    else if (contains(g.name, "detail::lgamma_small_imp<"))
      i.lgamma_small.push_back(g);
    else if (contains(g.name, "get_min_shift_value<float>()::val"))
      i.min_shift.push_back(g);
    else if (contains(g.name, "get_smallest_value<float>()::m"))
      i.smallest.push_back(g);
    else
      i.other.push_back(g);
  }
  return i;
}

// Runs check in a new process; its text, empty when all is well, is the failure message.
template <class Check>
void in_fresh_process(Check check) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const std::string problems = check();
        std::fputs(problems.c_str(), stderr);
        std::fflush(stderr);
        std::_Exit(problems.empty() ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

std::string expect_count(const std::vector<guard>& found, std::size_t expected, const char* what) {
  if (found.size() == expected) return "";
  return std::string(what) + ": " + std::to_string(found.size()) + " guards found, " +
         std::to_string(expected) + " expected\n";
}

std::string expect_all(const std::vector<guard>& found, bool set) {
  std::string problems;
  for (const guard& g : found)
    if (g.set() != set) problems += g.name + (set ? " is not set\n" : " is already set\n");
  return problems;
}

TEST(Warmup, SteppingConstantsAfterLoad) {
  in_fresh_process([] {
    std::string error;
    const inventory i = sort_guards(library_guards(error));
    if (!error.empty()) return error + "\n";
    std::string problems = expect_count(i.min_shift, 1, "get_min_shift_value's val") +
                           expect_count(i.smallest, 1, "get_smallest_value's m");
    if (!problems.empty()) return problems;
    // Both warmed at load: no first call waits on a guard.
    problems += expect_all(i.min_shift, true);
    problems += expect_all(i.smallest, true);
    return problems;
  });
}

TEST(Warmup, ErfAndLgammaTablesAfterLoad) {
  in_fresh_process([] {
    std::string error;
    const inventory i = sort_guards(library_guards(error));
    if (!error.empty()) return error + "\n";
    std::string problems = expect_count(i.erf, 11, "erf_imp's c and five P, Q pairs") +
                           expect_count(i.lgamma_small, 6, "lgamma_small_imp's three P, Q pairs");
    problems += expect_all(i.erf, true);
    problems += expect_all(i.lgamma_small, true);
    return problems;
  });
}

TEST(Warmup, NoOtherGuardedStatics) {
  std::string error;
  const inventory i = sort_guards(library_guards(error));
  ASSERT_TRUE(error.empty()) << error;
  for (const guard& g : i.other) ADD_FAILURE() << "not in the inventory: " << g.name;
}

// Releases all threads at once, so that their first calls race.
class start_line {
 public:
  explicit start_line(int threads) : waiting_(threads) {}
  void wait() {
    waiting_.fetch_sub(1);
    while (waiting_.load() > 0) {
    }
  }

 private:
  std::atomic<int> waiting_;
};

constexpr int thread_count = 16;

TEST(Warmup, FirstNextafterCallsAtTheSameMoment) {
  in_fresh_process([] {
    const struct {
      float x, y;
    } calls[] = {{0.0f, 1.0f},
                 {-0.0f, -1.0f},
                 {float_from_bits(0x00000005), 1.0f},
                 {float_from_bits(0x80800000), 0.0f},
                 {1.0f, 2.0f}};
    constexpr int n = sizeof calls / sizeof calls[0];
    std::vector<std::uint32_t> results(thread_count * n);
    start_line line(thread_count);
    std::vector<std::thread> pool;
    for (int t = 0; t < thread_count; ++t)
      pool.emplace_back([&, t] {
        line.wait();
        for (int k = 0; k < n; ++k)
          results[t * n + k] = bits_of(quorin_nextafterf(calls[k].x, calls[k].y));
      });
    for (auto& t : pool) t.join();
    std::string problems;
    const std::uint32_t expected[n] = {0x00000001, 0x80000001, 0x00000006, 0x807fffff, 0x3f800001};
    for (int t = 0; t < thread_count; ++t)
      for (int k = 0; k < n; ++k) {
        if (results[t * n + k] != expected[k] ||
            results[t * n + k] != bits_of(quorin_nextafterf(calls[k].x, calls[k].y)))
          problems += "thread " + std::to_string(t) + " call " + std::to_string(k) +
                      " differs from the single-thread result\n";
      }
    return problems;
  });
}

// The special functions are looked up by name: the test needs them exported.
using unary_function = float (*)(float);

TEST(Warmup, SpecialFunctionsFromManyThreadsAtOnce) {
  in_fresh_process([] {
    const char* names[] = {"quorin_erff", "quorin_erfcf", "quorin_lgammaf"};
    std::vector<unary_function> functions;
    std::string problems;
    for (const char* name : names) {
      void* f = dlsym(RTLD_DEFAULT, name);
      if (!f) problems += std::string(name) + " is not exported\n";
      functions.push_back(reinterpret_cast<unary_function>(f));
    }
    if (!problems.empty()) return problems;

    // Arguments across every interval of erf and lgamma, both signs, and the specials.
    std::vector<float> inputs;
    for (std::uint32_t b = 0; b < 0x7f800000u; b += 0x7f800000u / 1024) {
      inputs.push_back(float_from_bits(b));
      inputs.push_back(float_from_bits(b | 0x80000000u));
    }
    for (float x : {0.5f, 1.5f, 2.5f, 4.5f, 5.75f, 28.0f, -2.0f, INFINITY, -INFINITY, NAN})
      inputs.push_back(x);
    const std::size_t per_thread = functions.size() * inputs.size();

    struct outcome {
      std::uint32_t value;
      int error;
    };
    auto evaluate = [&](std::size_t k) {
      const unary_function f = functions[k / inputs.size()];
      errno = 0;
      const float value = f(inputs[k % inputs.size()]);
      return outcome{bits_of(value), errno};
    };
    std::vector<outcome> results(thread_count * per_thread);
    start_line line(thread_count);
    std::vector<std::thread> pool;
    for (int t = 0; t < thread_count; ++t)
      pool.emplace_back([&, t] {
        line.wait();
        // Each thread starts at a different point, so different intervals race.
        for (std::size_t j = 0; j < per_thread; ++j) {
          const std::size_t k = (j + t * per_thread / thread_count) % per_thread;
          results[t * per_thread + k] = evaluate(k);
        }
      });
    for (auto& t : pool) t.join();
    for (std::size_t k = 0; k < per_thread; ++k) {
      const outcome single = evaluate(k);
      for (int t = 0; t < thread_count; ++t) {
        const outcome& o = results[t * per_thread + k];
        if (o.value != single.value || o.error != single.error) {
          problems += std::string(names[k / inputs.size()]) + " differs in thread " +
                      std::to_string(t) + "\n";
          break;
        }
      }
    }
    return problems;
  });
}

}  // namespace
