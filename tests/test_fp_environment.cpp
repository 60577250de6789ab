// The floating-point environment around the calls: the gamma functions leave every
// combination of exception flags as they found it; no function changes the rounding
// direction, the exception masks or the flush-to-zero and denormals-are-zero bits; and
// with those bits set, the stepping functions' smallest step is FLT_MIN; and a quiet NaN
// raises nothing, nor traps, where it is no error. The functions are reached through the
// interface table, so every one of them is covered.
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <unistd.h>

#include <csignal>
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>

#include "interface_calls.hpp"
#include "bit_patterns.hpp"
#include "stratified_inputs.hpp"

namespace {

constexpr unsigned mxcsr_daz = 0x0040;
constexpr unsigned mxcsr_ftz = 0x8000;
// Bits 0 to 5, the sticky exception flags, are left out of the mask, so a call that raises a flag
// does not count as a change of control state.
constexpr unsigned mxcsr_control = 0xffc0;  // DAZ, the six masks, rounding, FTZ

// Opens the library and resolves its table once, on the first call, then searches it linearly. The
// result points into a static vector, so it stays valid for the rest of the run. An unknown name
// gives a null pointer, which callers assert against before using it.
const resolved_function* find_function(const char* name) {
  static void* handle = dlopen(QUORIN_MATH_LIBRARY, RTLD_NOW);
  static const std::vector<resolved_function> lib = resolve_interface(handle, nullptr);
  for (const resolved_function& f : lib)
    if (f.info->name == name) return &f;
  return nullptr;
}

// Turns a number from 0 to 31 into a set of exceptions, bit i choosing each[i]: subset 5 (bits 0
// and 2) gives FE_INVALID | FE_OVERFLOW. The counter cannot serve as the set itself, because the
// FE_ constants are not consecutive bits on x86.
int exceptions_of(unsigned subset) {
  const int each[] = {FE_INVALID, FE_DIVBYZERO, FE_OVERFLOW, FE_UNDERFLOW, FE_INEXACT};
  int flags = 0;
  for (int i = 0; i < 5; ++i)
    if (subset & (1u << i)) flags |= each[i];
  return flags;
}

// The x87 control word: precision and rounding of long double arithmetic.
unsigned short x87_control() {
  unsigned short cw;
  // The no-wait form stores the word without first delivering a pending x87 exception, so reading
  // the state cannot trap.
  __asm__ volatile("fnstcw %0" : "=m"(cw));
  return cw;
}

// Sets exactly the given flags, calls f, and returns the flags left afterwards.
int flags_around(const resolved_function& f, float x, int before) {
  std::feclearexcept(FE_ALL_EXCEPT);
  std::feraiseexcept(before);
  // If raising the flags did not produce exactly the wanted set, -1 is returned. No flag set
  // equals -1, so the caller's comparison fails instead of passing on a wrong starting state.
  if (std::fetestexcept(FE_ALL_EXCEPT) != before) return -1;
  (void)reinterpret_cast<float (*)(float)>(f.address)(x);
  // The flags are read before they are cleared; the clearing keeps this call's flags out of
  // whatever the test does next.
  const int after = std::fetestexcept(FE_ALL_EXCEPT);
  std::feclearexcept(FE_ALL_EXCEPT);
  return after;
}

// The branch text is only printed on failure. Nothing checks that x really takes the branch named,
// so the tables have to follow any change in the limits of the gamma routines.
struct branch_input {
  float x;
  const char* branch;
};

// Arguments that together take every branch of the gamma routine, its reflection and its
// narrowing.
const branch_input tgamma_branches[] = {
    {0.0f, "pole at +0"},
    {-0.0f, "pole at -0"},
    {-1.0f, "pole at a negative integer"},
    {-20.0f, "pole at the reflection limit"},
    {-INFINITY, "pole at -inf"},
    {NAN, "NaN"},
    {-0.5f, "recurrence from (-20, 0)"},
    {-19.5f, "recurrence, longest"},
    {-20.5f, "reflection"},
    {-38.5f, "reflection, subnormal float result"},
    {-41.5f, "reflection, result below the float range"},
    {-171.5f, "reflection, product overflows"},
    {-1048575.5f, "reflection far out"},
    {1.0f, "factorial table"},
    {35.0f, "factorial table, largest finite float"},
    {36.0f, "factorial table, beyond FLT_MAX"},
    {169.0f, "factorial table, last entry"},
    {1e-30f, "tiny, 1/z - gamma"},
    {0x1p-149f, "tiny, subnormal argument"},
    {0.5f, "Lanczos"},
    {34.5f, "Lanczos, near the float limit"},
    {150.5f, "Lanczos, split power"},
    {171.5f, "Lanczos, split power overflows"},
    {1e30f, "Lanczos, overflow"},
    {FLT_MAX, "largest float"},
    {INFINITY, "+inf"},
};

// By their labels, neighbouring entries sit on either side of a limit where the method changes:
// 14.5 and 15, 99.5 and 100. Moving a limit means moving its pair of inputs.
const branch_input lgamma_branches[] = {
    {0.0f, "pole at +0"},
    {-0.0f, "pole at -0"},
    {-2.0f, "pole at a negative integer"},
    {-INFINITY, "pole at -inf"},
    {NAN, "NaN"},
    {-0.5f, "reflection"},
    {-20.5f, "reflection"},
    {-0x1p-26f, "reflection at the tiny limit"},
    {-1e-30f, "tiny negative"},
    {1e-30f, "tiny positive"},
    {0x1p-149f, "tiny, subnormal"},
    {0x1p-26f, "small, reduced from below 1"},
    {0.5f, "small, below 1"},
    {1.0f, "zero at 1"},
    {2.0f, "zero at 2"},
    {1.25f, "small, 1 < z <= 1.5"},
    {1.75f, "small, 1.5 < z <= 2"},
    {2.5f, "small, 2 <= z < 3"},
    {14.5f, "small, reduced from above 3"},
    {15.0f, "log of gamma"},
    {99.5f, "log of gamma, last"},
    {100.0f, "scaled Lanczos sum"},
    {5e36f, "beyond FLT_MAX"},
    {FLT_MAX, "largest float"},
    {INFINITY, "+inf"},
};

// Runs each listed input under all 32 flag subsets, then a broad sample with one subset per input.
// It returns void because ASSERT_NE needs that, and a missing function ends only this helper, not
// its caller.
void expect_flags_preserved(const char* name, const branch_input* begin, const branch_input* end) {
  const resolved_function* f = find_function(name);
  ASSERT_NE(f, nullptr) << name << " is not exported";
  for (const branch_input* in = begin; in != end; ++in)
    for (unsigned subset = 0; subset < 32; ++subset) {
      const int before = exceptions_of(subset);
      // Equality catches both kinds of damage: with subset 0 only a flag left raised can show,
      // with subset 31 only a flag that was cleared.
      EXPECT_EQ(flags_around(*f, in->x, before), before)
          << name << "(" << in->x << "), " << in->branch << ", flags before 0x" << std::hex
          << before;
    }
  // Every binade and sign, each input with another subset.
  const std::vector<std::uint32_t> sample = stratified_bits(64);
  for (std::size_t i = 0; i < sample.size(); ++i) {
    // The index cycles through the subsets, so 32 consecutive inputs cover them all; input 33, for
    // example, gets subset 1.
    const int before = exceptions_of(static_cast<unsigned>(i % 32));
    const float x = float_from_bits(sample[i]);
    EXPECT_EQ(flags_around(*f, x, before), before)
        << name << "(bits 0x" << std::hex << sample[i] << "), flags before 0x" << before;
  }
}

TEST(ExceptionFlags, TgammaLeavesEverySubsetAsFound) {
  expect_flags_preserved("tgammaf", std::begin(tgamma_branches), std::end(tgamma_branches));
}

TEST(ExceptionFlags, LgammaLeavesEverySubsetAsFound) {
  expect_flags_preserved("lgammaf", std::begin(lgamma_branches), std::end(lgamma_branches));
}

// Restores the default environment and clears FTZ and DAZ when a test ends.
class control_state : public ::testing::Test {
 protected:
  // Runs after a fatal assertion too, so a test that returns early does not hand its rounding mode
  // to the next. FTZ and DAZ are cleared explicitly because they are not part of standard C's
  // floating-point environment.
  void TearDown() override {
    std::fesetenv(FE_DFL_ENV);
    _mm_setcsr(_mm_getcsr() & ~(mxcsr_ftz | mxcsr_daz));
  }
};

using ControlState = control_state;

TEST_F(ControlState, NoFunctionChangesRoundingMasksOrFlushBits) {
  void* handle = dlopen(QUORIN_MATH_LIBRARY, RTLD_NOW);
  ASSERT_NE(handle, nullptr);
  const auto lib = resolve_interface(handle, nullptr);
  const std::vector<input_pair> inputs = stratified_pairs(16);
  // Each rounding direction is paired with a different choice of flush bits: none, both, DAZ alone
  // and FTZ alone.
  const struct {
    int rounding;
    unsigned extra_bits;
    const char* what;
  } states[] = {
      {FE_TONEAREST, 0, "default"},
      {FE_TOWARDZERO, mxcsr_ftz | mxcsr_daz, "toward zero, FTZ and DAZ"},
      {FE_UPWARD, mxcsr_daz, "upward, DAZ"},
      {FE_DOWNWARD, mxcsr_ftz, "downward, FTZ"},
  };
  for (const auto& s : states) {
    std::fesetround(s.rounding);
    // Adding bits is enough here, since the end of each round clears FTZ and DAZ again.
    _mm_setcsr(_mm_getcsr() | s.extra_bits);
    // Both control words are recorded after the state is set up, so the comparison below is with
    // the state under test and not with the default.
    const unsigned mxcsr = _mm_getcsr() & mxcsr_control;
    const unsigned short x87 = x87_control();
    for (const resolved_function& f : lib) {
      unsigned changed = 0;
      for (const input_pair& in : inputs) {
        (void)call_function(f, in.x, in.y);
        if ((_mm_getcsr() & mxcsr_control) != mxcsr || x87_control() != x87 ||
            std::fegetround() != s.rounding) {
          ++changed;
          // Puts the MXCSR control bits back and keeps the current flag bits, so that one such
          // change is counted for the input that caused it and not for those after it.
          _mm_setcsr((_mm_getcsr() & ~mxcsr_control) | mxcsr);
          std::fesetround(s.rounding);
        }
      }
      EXPECT_EQ(changed, 0u) << f.info->name << " changed the control state under " << s.what;
    }
    std::fesetenv(FE_DFL_ENV);
    _mm_setcsr(_mm_getcsr() & ~(mxcsr_ftz | mxcsr_daz));
  }
}

TEST_F(ControlState, SmallestStepIsFltMinUnderFlushToZeroOrDenormalsAreZero) {
  const resolved_function* next = find_function("nextafterf");
  const resolved_function* toward = find_function("nexttowardf");
  ASSERT_NE(next, nullptr);
  ASSERT_NE(toward, nullptr);
  const auto nextafter = reinterpret_cast<float (*)(float, float)>(next->address);
  const auto nexttoward = reinterpret_cast<float (*)(float, long double)>(toward->address);
  const struct {
    unsigned bits;
    std::uint32_t up_from_zero;     // nextafterf(+-0, 1)
    std::uint32_t below_flt_min;    // nextafterf(FLT_MIN, 0)
    // With either flush bit set the expected pattern is 0x00000000, which is +0 and not -0; only a
    // comparison of bits can tell the two apart.
    std::uint32_t above_minus_min;  // nextafterf(-FLT_MIN, 0)
    const char* what;
  } modes[] = {
      {0, 0x00000001u, 0x007fffffu, 0x807fffffu, "subnormals enabled"},
      {mxcsr_ftz, 0x00800000u, 0x00000000u, 0x00000000u, "FTZ"},
      {mxcsr_daz, 0x00800000u, 0x00000000u, 0x00000000u, "DAZ"},
      {mxcsr_ftz | mxcsr_daz, 0x00800000u, 0x00000000u, 0x00000000u, "FTZ and DAZ"},
  };
  for (const auto& m : modes) {
    _mm_setcsr((_mm_getcsr() & ~(mxcsr_ftz | mxcsr_daz)) | m.bits);
    // The results are collected first and compared after the flush bits are cleared, so the test
    // framework does not run in the altered mode.
    float r[8];
    errno = 0;
    r[0] = nextafter(0.0f, 1.0f);
    r[1] = nextafter(-0.0f, 1.0f);
    r[2] = nextafter(0.0f, -1.0f);
    r[3] = nexttoward(-0.0f, 1.0L);
    r[4] = nexttoward(0.0f, -1.0L);
    // Read before the steps from FLT_MIN, so that the check covers the five steps from zero alone.
    const int zero_errno = errno;
    r[5] = nextafter(FLT_MIN, 0.0f);
    r[6] = nextafter(-FLT_MIN, 0.0f);
    r[7] = nexttoward(FLT_MIN, 0.0L);
    _mm_setcsr(_mm_getcsr() & ~(mxcsr_ftz | mxcsr_daz));
    EXPECT_EQ(bits_of(r[0]), m.up_from_zero) << m.what;
    EXPECT_EQ(bits_of(r[1]), m.up_from_zero) << m.what;
    // A step down from zero has the same magnitude with the sign bit set: 0x80000001 with
    // subnormals, 0x80800000 with a flush bit.
    EXPECT_EQ(bits_of(r[2]), m.up_from_zero | 0x80000000u) << m.what;
    EXPECT_EQ(bits_of(r[3]), m.up_from_zero) << m.what << ", nexttowardf";
    EXPECT_EQ(bits_of(r[4]), m.up_from_zero | 0x80000000u) << m.what << ", nexttowardf";
    EXPECT_EQ(zero_errno, 0) << m.what << ": a step from zero stores nothing";
    EXPECT_EQ(bits_of(r[5]), m.below_flt_min) << m.what << ": step down from FLT_MIN";
    EXPECT_EQ(bits_of(r[6]), m.above_minus_min) << m.what << ": step up from -FLT_MIN";
    EXPECT_EQ(bits_of(r[7]), m.below_flt_min) << m.what << ": nexttowardf down from FLT_MIN";
  }
}

// A quiet NaN operand raises nothing, and with every exception unmasked nothing traps:
// every function, both signs and a payload, in each argument of the two-argument ones.
// Where a NaN argument is the function's own error (the rounding functions' ERANGE, the
// stepping functions' EDOM for a NaN x) invalid is that error's flag and stays. A signalling
// NaN still raises invalid in the special functions.
bool nan_is_its_own_error(const std::string& name, bool nan_in_x) {
  // The position matters only for the stepping functions: nextafterf(NaN, 1) is an error of its
  // own, while nextafterf(1, NaN) must stay silent.
  return (nan_in_x && (name == "nextafterf" || name == "nexttowardf")) || name == "roundf" ||
         name == "truncf" || name == "lroundf" || name == "llroundf";
}

struct nan_call {
  const resolved_function* f;
  float x, y;
  bool own_error;
};

// The calls hold pointers into the static table below, so the returned vector may outlive this
// function.
std::vector<nan_call> quiet_nan_calls() {
  static void* handle = dlopen(QUORIN_MATH_LIBRARY, RTLD_NOW);
  static const std::vector<resolved_function> lib = resolve_interface(handle, nullptr);
  std::vector<nan_call> calls;
  // Bit 22, the quiet bit, is set in all four patterns; they differ in sign and payload.
  for (std::uint32_t nan : {0x7fc00000u, 0xffc00000u, 0x7fd23456u, 0xffe00001u})
    for (const resolved_function& f : lib) {
      const std::string name(f.info->name);
      const float q = float_from_bits(nan);
      calls.push_back({&f, q, 1.0f, nan_is_its_own_error(name, true)});
      if (f.info->arity() == 2) {
        calls.push_back({&f, 1.0f, q, nan_is_its_own_error(name, false)});
        calls.push_back({&f, -0.0f, q, nan_is_its_own_error(name, false)});
        // With NaN in both arguments the one in x decides, so the stepping functions count this as
        // their own error.
        calls.push_back({&f, q, q, nan_is_its_own_error(name, true)});
      }
    }
  return calls;
}

TEST(QuietNan, RaisesNothingWhereItIsNoError) {
  for (const nan_call& c : quiet_nan_calls()) {
    const call_outcome o = call_function(*c.f, c.x, c.y);
    // The match is exact: a call that is an error must raise invalid and nothing else, so a stray
    // inexact fails too.
    EXPECT_EQ(o.flags, c.own_error ? FE_INVALID : 0)
        << c.f->info->name << "(0x" << std::hex << bits_of(c.x) << ", 0x" << bits_of(c.y) << ")";
  }
}

// Set before each call so that the signal handler can name the function that trapped.
const char* trapped_call = "";
// Uses only calls that are allowed in a signal handler, and leaves through _exit: returning would
// run the trapping instruction again. Status 3 fails the expected status 0.
void report_trap(int) {
  const char* text = trapped_call;
  (void)!write(2, "trapped in ", 11);
  (void)!write(2, text, std::strlen(text));
  (void)!write(2, "\n", 1);
  _exit(3);
}

TEST(QuietNan, NothingTrapsWithEveryExceptionUnmasked) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        std::vector<std::string> names;
        const std::vector<nan_call> calls = quiet_nan_calls();
        for (const nan_call& c : calls) names.push_back(std::string(c.f->info->name));
        std::signal(SIGFPE, report_trap);
        for (std::size_t k = 0; k < calls.size(); ++k) {
          // These calls raise invalid by design and would trap.
          if (calls[k].own_error) continue;
          trapped_call = names[k].c_str();
          // The order matters: an x87 flag still set when its exception is unmasked would trap at
          // a later x87 instruction, and the wrong call would be blamed.
          std::feclearexcept(FE_ALL_EXCEPT);  // nothing pending in the x87 unit
          feenableexcept(FE_ALL_EXCEPT);
          (*calls[k].f)({calls[k].x, calls[k].y, calls[k].y});
          // Masked again at once, so only the call itself runs with traps enabled.
          fedisableexcept(FE_ALL_EXCEPT);
        }
        std::_Exit(0);
      },
      testing::ExitedWithCode(0), "");
}

TEST(QuietNan, SignallingNanStillRaisesInvalid) {
  for (const char* name : {"log1pf", "expm1f", "erff", "erfcf", "acoshf", "asinhf", "atanhf",
                           "cbrtf", "hypotf"}) {
    const resolved_function* f = find_function(name);
    ASSERT_NE(f, nullptr) << name;
    // Bit 22 is clear and the rest of the fraction is not zero, which makes both patterns
    // signalling NaNs, one of each sign.
    for (std::uint32_t nan : {0x7fa00000u, 0xff812345u}) {
      const call_outcome o = call_function(*f, float_from_bits(nan), 1.0f);
      EXPECT_EQ(o.flags, FE_INVALID) << name << "(0x" << std::hex << nan << ")";
      // Only the quiet bit is checked; the sign and payload of the result are left open.
      EXPECT_EQ(o.value & 0x00400000u, 0x00400000u) << name << ": the NaN comes back quiet";
    }
  }
}

}  // namespace
