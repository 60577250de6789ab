// Inputs drawn from a fixed seed over the ranges callers use, so that every run and both
// libraries see the same 4096 arguments.
#include "functions.hpp"

#include <cmath>
#include <cstdlib>
#include <random>

namespace quorin_bench {
namespace {

// std::mt19937's sequence is fixed by the standard; the distributions of <random> are not,
// so the conversion to [0, 1) is done here.
class source {
 public:
  explicit source(std::uint32_t seed) : engine_(seed) {}
  double unit() { return (engine_() >> 5) * 0x1p-27; }
  double uniform(double lo, double hi) { return lo + (hi - lo) * unit(); }
  // 10^u for u uniform in [lo, hi): magnitudes spread evenly over the decades.
  double decades(double lo, double hi) { return std::pow(10.0, uniform(lo, hi)); }
  bool chance(double p) { return unit() < p; }

 private:
  std::mt19937 engine_;
};

template <class Draw>
void fill(std::vector<float>& v, std::uint32_t seed, Draw draw) {
  source s(seed);
  v.resize(input_count);
  for (float& f : v) f = static_cast<float>(draw(s));
}

// Non-positive arguments within 1e-3 of an integer are redrawn: the gamma functions have
// poles there, and a pole is an error path rather than what callers time.
bool near_pole(float x) { return x <= 0 && std::fabs(x - std::nearbyint(x)) < 1e-3f; }

void erf_inputs(std::vector<float>& x, std::vector<float>&) {
  fill(x, 1, [](source& s) { return s.uniform(-6, 6); });
}
void tgamma_inputs(std::vector<float>& x, std::vector<float>&) {
  fill(x, 2, [](source& s) {
    float v;
    do v = static_cast<float>(s.uniform(-30, 35));
    while (near_pole(v));
    return v;
  });
}
// Log-spread magnitudes up to 1e6, a quarter of them negative.
void lgamma_inputs(std::vector<float>& x, std::vector<float>&) {
  fill(x, 3, [](source& s) {
    float v;
    do v = static_cast<float>((s.chance(0.25) ? -1 : 1) * s.decades(-3, 6));
    while (near_pole(v));
    return v;
  });
}
// Mostly small arguments, where log1p is chosen over log; negatives stay above -1.
void log1p_inputs(std::vector<float>& x, std::vector<float>&) {
  fill(x, 4, [](source& s) {
    return s.chance(0.3) ? -s.decades(-6, -0.01) : s.decades(-6, 2);
  });
}
void expm1_inputs(std::vector<float>& x, std::vector<float>&) {
  fill(x, 5, [](source& s) { return (s.chance(0.5) ? -1 : 1) * s.decades(-6, 1.3); });
}
void acosh_inputs(std::vector<float>& x, std::vector<float>&) {
  fill(x, 6, [](source& s) { return 1 + s.decades(-6, 4); });
}
void asinh_inputs(std::vector<float>& x, std::vector<float>&) {
  fill(x, 7, [](source& s) { return (s.chance(0.5) ? -1 : 1) * s.decades(-6, 4); });
}
void atanh_inputs(std::vector<float>& x, std::vector<float>&) {
  fill(x, 8, [](source& s) { return s.uniform(-0.999, 0.999); });
}
void cbrt_inputs(std::vector<float>& x, std::vector<float>&) {
  fill(x, 9, [](source& s) { return (s.chance(0.5) ? -1 : 1) * s.decades(-10, 10); });
}
void rounding_inputs(std::vector<float>& x, std::vector<float>&) {
  fill(x, 10, [](source& s) { return s.uniform(-1e4, 1e4); });
}
void sign_inputs(std::vector<float>& x, std::vector<float>& y) {
  fill(x, 11, [](source& s) { return s.uniform(-100, 100); });
  fill(y, 12, [](source& s) { return s.uniform(-100, 100); });
}
void hypot_inputs(std::vector<float>& x, std::vector<float>& y) {
  fill(x, 13, [](source& s) { return (s.chance(0.5) ? -1 : 1) * s.decades(-3, 3); });
  fill(y, 14, [](source& s) { return (s.chance(0.5) ? -1 : 1) * s.decades(-3, 3); });
}
// A step in a random direction from values across the normal range.
void stepping_inputs(std::vector<float>& x, std::vector<float>& y) {
  fill(x, 15, [](source& s) { return (s.chance(0.5) ? -1 : 1) * s.decades(-30, 30); });
  fill(y, 16, [](source& s) { return (s.chance(0.5) ? -1 : 1) * s.decades(-30, 30); });
}

// The ranges. Each draws a float and redraws one that falls outside the interval, so that a
// rounding at the ends never lets an input through; magnitudes over many binades are spread
// evenly over the binades.
template <class Draw, class Inside>
void fill_inside(std::vector<float>& v, std::uint32_t seed, Draw draw, Inside inside) {
  fill(v, seed, [&](source& s) {
    float f;
    do f = static_cast<float>(draw(s));
    while (!inside(f));
    return f;
  });
}
double signed_binades(source& s, double lo, double hi) {
  const double m = std::exp2(s.uniform(lo, hi));
  return s.chance(0.5) ? -m : m;
}

// tgamma: results beyond the float range (from 35.04 up; ERANGE), within the fast path's
// table up to 36 and beyond it; and below -36, where they are subnormal or zero.
void tgamma_overflow(std::vector<float>& x, std::vector<float>&) {
  fill_inside(x, 101, [](source& s) { return s.uniform(36, 50); },
              [](float f) { return f >= 36 && f <= 50; });
}
void tgamma_below_overflow(std::vector<float>& x, std::vector<float>&) {
  fill_inside(x, 102, [](source& s) { return s.uniform(35.05, 36); },
              [](float f) { return f >= 35.05f && f <= 36; });
}
void tgamma_subnormal(std::vector<float>& x, std::vector<float>&) {
  fill_inside(x, 103, [](source& s) { return s.uniform(-40, -36); },
              [](float f) { return f > -40 && f < -36 && !near_pole(f); });
}
// expm1: arguments so small that the result is x itself, and very negative ones, where the
// result is -1 or within a few units of it.
void expm1_tiny(std::vector<float>& x, std::vector<float>&) {
  fill_inside(x, 104, [](source& s) { return signed_binades(s, -52, -26); }, [](float f) {
    return std::fabs(f) >= 0x1p-52f && std::fabs(f) < 0x1p-26f;
  });
}
void expm1_minus_one(std::vector<float>& x, std::vector<float>&) {
  fill_inside(x, 105, [](source& s) { return s.uniform(-1e4, -704); },
              [](float f) { return f >= -1e4f && f <= -704; });
}
void expm1_negative(std::vector<float>& x, std::vector<float>&) {
  fill_inside(x, 106, [](source& s) { return s.uniform(-700, -25); },
              [](float f) { return f >= -700 && f <= -25; });
}
// lgamma: tiny arguments, where ln Gamma(x) is -ln x, and the rest of (0, 7/8).
void lgamma_tiny(std::vector<float>& x, std::vector<float>&) {
  fill_inside(x, 107, [](source& s) { return std::exp2(s.uniform(-40, -26)); },
              [](float f) { return f >= 0x1p-40f && f < 0x1p-26f; });
}
void lgamma_below_seven_eighths(std::vector<float>& x, std::vector<float>&) {
  fill_inside(x, 108, [](source& s) { return s.uniform(0, 0.875); },
              [](float f) { return f > 0 && f < 0.875f; });
}
// acosh and asinh beyond 2^26, where both are ln 2|x| to double precision.
void acosh_large(std::vector<float>& x, std::vector<float>&) {
  fill_inside(x, 109, [](source& s) { return std::exp2(s.uniform(26, 100)); },
              [](float f) { return f >= 0x1p26f && f <= 0x1p100f; });
}
void asinh_large(std::vector<float>& x, std::vector<float>&) {
  fill_inside(x, 110, [](source& s) { return signed_binades(s, 26, 100); }, [](float f) {
    return std::fabs(f) >= 0x1p26f && std::fabs(f) <= 0x1p100f;
  });
}

}  // namespace

const std::vector<input_set>& range_table() {
  static const std::vector<input_set> table = {
      {"tgammaf", "overflow", "[36, 50]", tgamma_overflow},
      {"tgammaf", "below-overflow", "[35.05, 36]", tgamma_below_overflow},
      {"tgammaf", "subnormal", "(−40, −36)", tgamma_subnormal},
      {"lgammaf", "tiny", "[2^-40, 2^-26)", lgamma_tiny},
      {"lgammaf", "below-0.875", "(0, 7/8)", lgamma_below_seven_eighths},
      {"expm1f", "tiny", "±[2^-52, 2^-26)", expm1_tiny},
      {"expm1f", "minus-one", "[−10^4, −704]", expm1_minus_one},
      {"expm1f", "negative", "[−700, −25]", expm1_negative},
      {"acoshf", "large", "[2^26, 2^100]", acosh_large},
      {"asinhf", "large", "±[2^26, 2^100]", asinh_large},
  };
  return table;
}

const std::vector<function_row>& function_table() {
  static const std::vector<function_row> table = {
      {"erff", erf_inputs, true},
      {"erfcf", erf_inputs, true},
      {"tgammaf", tgamma_inputs, true},
      {"lgammaf", lgamma_inputs, true},
      {"log1pf", log1p_inputs},
      {"expm1f", expm1_inputs, true},
      {"acoshf", acosh_inputs, true},
      {"asinhf", asinh_inputs, true},
      {"atanhf", atanh_inputs, true},
      {"cbrtf", cbrt_inputs, true},
      {"roundf", rounding_inputs},
      {"truncf", rounding_inputs},
      {"lroundf", rounding_inputs},
      {"llroundf", rounding_inputs},
      {"copysignf", sign_inputs},
      {"fmaxf", sign_inputs},
      {"fminf", sign_inputs},
      {"hypotf", hypot_inputs},
      {"nextafterf", stepping_inputs},
      {"nexttowardf", stepping_inputs},
  };
  return table;
}

const function_row& row_of(std::string_view name) {
  for (const function_row& row : function_table())
    if (row.name == name) return row;
  std::abort();
}

}  // namespace quorin_bench
