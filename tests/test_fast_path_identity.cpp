// Every fast path of the registry against the entry point's own frame around its reference
// algorithm, compiled here from the header src/ compiles: the same result bits, errno and
// flags, in round-to-nearest, the three directed modes and under flush-to-zero with
// denormals-are-zero. The inputs: the floats next to both ends of every answered range, a
// stride over all 2^32 patterns, and inputs whose fast value lies between a quarter of the
// margin and 16 times it from a rounding boundary (a midpoint, or in the directed modes a
// float, where the range is answered there), found on a walk through each whole range;
// where such an input lies inside the margin, the fast path must decline it. The exhaustive
// comparisons are quorin-math verify and quorin-identity; this is their sample in the quick
// suite. The library answers with the fast path of the code path it chose at load; where the
// processor has FMA and AVX2, both paths are walked next to their thresholds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

#include "bit_patterns.hpp"
#include "harness/fp_state.hpp"
#include "quorin/math/code_path.hpp"
#include "quorin/math/fast_path_registry.hpp"
#include "quorin_math_c99f.h"

namespace {

namespace qd = quorin::math::detail;

using unary = float (*)(float);

unary exported(std::string_view name) {
  static const struct {
    std::string_view name;
    unary f;
  } table[] = {
      {"erff", quorin_erff},     {"erfcf", quorin_erfcf},   {"expm1f", quorin_expm1f},
      {"cbrtf", quorin_cbrtf},   {"acoshf", quorin_acoshf}, {"asinhf", quorin_asinhf},
      {"atanhf", quorin_atanhf}, {"tgammaf", quorin_tgammaf}, {"lgammaf", quorin_lgammaf},
  };
  for (const auto& e : table) {
    if (e.name == name) return e.f;
  }
  return nullptr;
}

using quorin_harness::fp_state;
const fp_state& nearest = quorin_harness::all_fp_states[0];

// The code path the library chose at load, made here the same way: the library answers
// with that path's fast path.
const qd::code_path library_path =
    qd::choose_code_path(qd::processor_has_fma_avx2(), std::getenv("QUORIN_MATH_CPU"));

// Holds a state for its lifetime, then goes back to round-to-nearest.
class in_state {
 public:
  explicit in_state(const fp_state& s) { quorin_harness::enter_fp_state(s); }
  ~in_state() { quorin_harness::enter_fp_state(nearest); }
  in_state(const in_state&) = delete;
  in_state& operator=(const in_state&) = delete;
};

struct outcome {
  std::uint32_t bits;
  int error;
  int flags;
};

// The call from a clear state: result, errno and the flags raised.
outcome call(unary f, float x) {
  outcome o;
  std::feclearexcept(FE_ALL_EXCEPT);
  o.error = errno_after([&] { o.bits = bits_of(f(x)); });
  o.flags = std::fetestexcept(FE_ALL_EXCEPT);
  std::feclearexcept(FE_ALL_EXCEPT);
  return o;
}

// The library and the frame alike at x in the state held now; false (with a failure
// recorded) otherwise, so that a caller can stop after a few.
// The flags are compared where the fast path answers: where it declines, the library runs
// its own compilation of the frame, and the test's copy may order its comparisons of a NaN
// otherwise and raise invalid where the library's does not.
bool same(const qd::fast_path_row& row, const fp_state& s, float x, const char* why) {
  float answer;
  const bool answered = row.fast_on(library_path)(x, answer);
  const outcome mine = call(exported(row.name), x);
  const outcome frame = call(row.frame, x);
  if (mine.bits == frame.bits && mine.error == frame.error &&
      (!answered || mine.flags == frame.flags)) {
    return true;
  }
  ADD_FAILURE() << row.name << "(" << std::hexfloat << x << ") in " << s.name << ", " << why
                << ": bits " << std::hex << mine.bits << " vs " << frame.bits << ", errno "
                << std::dec << mine.error << " vs " << frame.error << ", flags " << mine.flags
                << " vs " << frame.flags;
  return false;
}

class FastPathIdentity : public ::testing::TestWithParam<const qd::fast_path_row*> {};

// Both ends of every answered range (and of its mirror) and the 64 floats on either side.
TEST_P(FastPathIdentity, AroundEveryRangeEnd) {
  const qd::fast_path_row& row = *GetParam();
  std::vector<float> inputs;
  for (const qd::answered_range& r : row) {
    for (const float end : {r.lo, r.hi}) {
      for (const float sign : {1.0f, -1.0f}) {
        if (sign < 0 && !r.mirrored) continue;
        const std::uint32_t b = bits_of(sign * end);
        for (int d = -64; d <= 64; ++d) inputs.push_back(float_from_bits(b + d));
      }
    }
  }
  int failures = 0;
  for (const fp_state& s : quorin_harness::all_fp_states) {
    const in_state hold(s);
    for (const float x : inputs) {
      if (!same(row, s, x, "next to a range end") && ++failures == 10) return;
    }
  }
}

// Every (2^19 + 7)-th pattern, NaNs and infinities among them.
TEST_P(FastPathIdentity, OnAStrideThroughEveryPattern) {
  const qd::fast_path_row& row = *GetParam();
  int failures = 0;
  for (const fp_state& s : quorin_harness::all_fp_states) {
    const in_state hold(s);
    for (std::uint64_t b = 0; b <= 0xffffffffu; b += (1u << 19) + 7) {
      if (!same(row, s, float_from_bits(static_cast<std::uint32_t>(b)), "on the stride") &&
          ++failures == 10) {
        return;
      }
    }
  }
}

// Floats in increasing order of value as consecutive integers.
std::uint32_t ordered(float f) {
  const std::uint32_t b = bits_of(f);
  return (b & 0x80000000u) ? ~b : b | 0x80000000u;
}
float from_ordered(std::uint32_t k) {
  return float_from_bits((k & 0x80000000u) ? k & 0x7fffffffu : ~k);
}

// Whether x lies in one of the row's ranges or their mirrors.
bool in_a_range(const qd::fast_path_row& row, float x) {
  for (const qd::answered_range& r : row) {
    if ((x >= r.lo && x <= r.hi) || (r.mirrored && -x >= r.lo && -x <= r.hi)) return true;
  }
  return false;
}

// Beyond the ends of its ranges a fast path declines, whatever it would give there: its
// bounds were measured on its ranges only.
TEST_P(FastPathIdentity, DeclinesOutsideItsRanges) {
  const qd::fast_path_row& row = *GetParam();
  const in_state hold(nearest);
  for (const qd::answered_range& r : row) {
    for (const float sign : {1.0f, -1.0f}) {
      if (sign < 0 && !r.mirrored) continue;
      const float lo = sign > 0 ? r.lo : -r.hi;
      const float hi = sign > 0 ? r.hi : -r.lo;
      for (std::uint32_t d = 1; d <= 64; ++d) {
        for (const float x : {from_ordered(ordered(lo) - d), from_ordered(ordered(hi) + d)}) {
          if (std::isnan(x) || in_a_range(row, x)) continue;
          float result;
          EXPECT_FALSE(row.fast(x, result))
              << row.name << "(" << std::hexfloat << x << ") is answered outside its ranges";
          if (row.fma_fast && qd::processor_has_fma_avx2()) {
            EXPECT_FALSE(row.fma_fast(x, result))
                << row.name << "(" << std::hexfloat << x << ") is answered outside its ranges"
                << " on the FMA path";
          }
        }
      }
    }
  }
}

// The signed distance of y from the boundary inside its float interval, in units of y's
// last place: from the midpoint (round-to-nearest) or from the float below (the directed
// modes, where the distance is at most half the interval either way): what the rounding
// test compares with its threshold.
std::int64_t distance_from_boundary(double y, bool at_floats) {
  const std::int64_t dropped =
      static_cast<std::int64_t>(bits_of(y) & ((std::uint64_t{1} << 29) - 1));
  const std::int64_t half = std::int64_t{1} << 28;
  if (!at_floats) return dropped - half;
  return dropped < half ? dropped : dropped - 2 * half;
}

struct near_input {
  float x;
  bool inside;  // within the range's own margin: the fast path must decline
};

// One code path's fast path in one kind of mode: its value, its answer, and the threshold
// of the range's margin there.
struct path_in_mode {
  const char* what;
  double (*value)(float);
  bool (*fast)(float, float&);
  std::int64_t threshold;
  bool at_floats;  // a directed mode: the boundaries are the floats
};

// The ways row's range r is answered: each code path this processor runs, in round-to-
// nearest and, where the range has directed bounds, in the directed modes.
std::vector<path_in_mode> ways_of(const qd::fast_path_row& row, const qd::answered_range& r) {
  std::vector<path_in_mode> ways;
  const auto add = [&](const char* path, const qd::answered_range& bounds, double (*value)(float),
                       bool (*fast)(float, float&)) {
    const qd::rounding_margin margin(bounds.margin_bound(),
                                     bounds.directed_margin_bound());
    ways.push_back({path, value, fast, static_cast<std::int64_t>(margin.threshold_ulps()),
                    false});
    if (margin.directed_threshold_ulps() != 0) {
      ways.push_back({path, value, fast,
                      static_cast<std::int64_t>(margin.directed_threshold_ulps()), true});
    }
  };
  add("generic", r, row.fast_value, row.fast);
  if (row.fma_fast && qd::processor_has_fma_avx2()) {
    add("FMA", r.on_fma_path(), row.fma_value, row.fma_fast);
  }
  return ways;
}

// The directed mode a walk over floats of this sign runs in: upward for the positive ones,
// downward for the negative ones (a fast path that carries the sign through its evaluation
// rounds away from zero in both), each state's run of the found inputs covering the rest.
const fp_state& directed_state_for(float sign) {
  return quorin_harness::all_fp_states[sign > 0 ? 2 : 1];
}

// On a walk through all of [lo, hi] whose every prefix spreads over the whole range (a step
// near the golden section of its length, prime to it), the inputs whose fast value lies
// between a quarter of the margin and 16 times it from a boundary: up to 32 of them, from
// at most 2^23 floats, and beyond those up to 2^25 floats until two lie inside the margin
// (where a narrow margin is rare, a margin too small shows only there). The values are taken
// in the state held now.
std::vector<near_input> near_the_threshold(const path_in_mode& way, float lo, float hi) {
  const std::uint64_t first = ordered(lo);
  const std::uint64_t count = ordered(hi) - first + 1;
  std::uint64_t step = static_cast<std::uint64_t>(count * 0.6180339887498949) | 1;
  while (std::gcd(step, count) != 1) step += 2;
  std::vector<near_input> found;
  std::size_t inside = 0;
  std::uint64_t k = 0;
  for (std::uint64_t i = 0; i < count && i < (1u << 25); ++i) {
    const bool more = i < (1u << 23) && found.size() < 32;
    if (!more && inside >= 2) break;
    const float x = from_ordered(static_cast<std::uint32_t>(first + k));
    k = (k + step) % count;
    if (x < 0 && std::floor(x) == x) continue;  // the gamma functions' poles
    const std::int64_t d = std::llabs(distance_from_boundary(way.value(x), way.at_floats));
    if (d >= way.threshold / 4 && d <= 16 * way.threshold && (more || d <= way.threshold)) {
      found.push_back({x, d <= way.threshold});
      inside += d <= way.threshold;
    }
  }
  return found;
}

TEST_P(FastPathIdentity, NextToTheRoundingThreshold) {
  const qd::fast_path_row& row = *GetParam();
  int failures = 0;
  std::size_t found = 0;
  for (const qd::answered_range& r : row) {
    if (!r.rounded()) continue;
    for (const path_in_mode& way : ways_of(row, r)) {
      for (const float sign : {1.0f, -1.0f}) {
        if (sign < 0 && !r.mirrored) continue;
        const float lo = sign > 0 ? r.lo : -r.hi;
        const float hi = sign > 0 ? r.hi : -r.lo;
        const fp_state& walk_state = way.at_floats ? directed_state_for(sign) : nearest;
        std::vector<near_input> inputs;
        {
          const in_state hold(walk_state);
          inputs = near_the_threshold(way, lo, hi);
        }
        found += inputs.size();
        for (const near_input& in : inputs) {
          if (in.inside) {
            const in_state hold(walk_state);
            float result;
            EXPECT_FALSE(way.fast(in.x, result))
                << row.name << "(" << std::hexfloat << in.x << ") is answered in "
                << walk_state.name << " on the " << way.what
                << " path though its value lies inside the margin";
          }
          for (const fp_state& s : quorin_harness::all_fp_states) {
            const in_state hold(s);
            if (!same(row, s, in.x, "next to the threshold") && ++failures == 10) return;
          }
        }
      }
    }
  }
  EXPECT_GE(found, 16u) << row.name << ": too few inputs found near the threshold";
}

// The same in each directed mode, for the ranges answered there: the fast value in that
// mode near a float, against the directed threshold.
TEST_P(FastPathIdentity, NextToTheDirectedThreshold) {
  const qd::fast_path_row& row = *GetParam();
  int failures = 0;
  // Counted over the row's ranges in each mode: a short range may hold few such inputs.
  std::size_t found_in[4] = {};
  bool answered_in_directed_modes = false;
  for (const qd::answered_range& r : row) {
    if (!r.rounded() || !r.directed.measured()) continue;
    answered_in_directed_modes = true;
    const auto threshold = static_cast<std::int64_t>(
        qd::rounding_margin(r.margin_bound(), r.directed_margin_bound())
            .directed_threshold_ulps());
    for (const fp_state& s : quorin_harness::all_fp_states) {
      if ((s.mxcsr & 0x6000) == 0) continue;  // the directed modes only
      const in_state hold(s);
      std::size_t& found = found_in[(s.mxcsr >> 13) & 3];
      for (const float sign : {1.0f, -1.0f}) {
        if (sign < 0 && !r.mirrored) continue;
        const float lo = sign > 0 ? r.lo : -r.hi;
        const float hi = sign > 0 ? r.hi : -r.lo;
        const path_in_mode way = {"generic", row.fast_value, row.fast, threshold, true};
        const std::vector<near_input> inputs = near_the_threshold(way, lo, hi);
        found += inputs.size();
        for (const near_input& in : inputs) {
          float result;
          if (in.inside) {
            EXPECT_FALSE(row.fast(in.x, result))
                << row.name << "(" << std::hexfloat << in.x << ") in " << s.name
                << " is answered though its value lies inside the margin";
          }
          if (!same(row, s, in.x, "next to the directed threshold") && ++failures == 10) return;
        }
      }
    }
  }
  if (!answered_in_directed_modes) return;
  for (unsigned mode = 1; mode < 4; ++mode) {
    EXPECT_GE(found_in[mode], 16u) << row.name << " in mode " << mode
                                   << ": too few inputs found near the threshold";
  }
}

std::string row_name(const ::testing::TestParamInfo<const qd::fast_path_row*>& info) {
  return std::string(info.param->name);
}

std::vector<const qd::fast_path_row*> rows() {
  std::vector<const qd::fast_path_row*> v;
  for (const qd::fast_path_row& r : qd::fast_paths) v.push_back(&r);
  return v;
}

INSTANTIATE_TEST_SUITE_P(Registry, FastPathIdentity, ::testing::ValuesIn(rows()), row_name);

// Every row names an exported function and has a range with a rounding test.
TEST(FastPathRegistry, EveryRowIsComplete) {
  EXPECT_EQ(std::size(qd::fast_paths), 9u);
  for (const qd::fast_path_row& row : qd::fast_paths) {
    EXPECT_NE(exported(row.name), nullptr) << row.name;
    bool rounded = false;
    for (const qd::answered_range& r : row) {
      EXPECT_LE(r.lo, r.hi) << row.name << " " << r.text;
      rounded = rounded || r.rounded();
    }
    EXPECT_TRUE(rounded) << row.name;
  }
}

}  // namespace
