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

}  // namespace

const std::vector<function_row>& function_table() {
  static const std::vector<function_row> table = {
      {"erff", erf_inputs},
      {"erfcf", erf_inputs},
      {"tgammaf", tgamma_inputs},
      {"lgammaf", lgamma_inputs},
      {"log1pf", log1p_inputs},
      {"expm1f", expm1_inputs},
      {"acoshf", acosh_inputs},
      {"asinhf", asinh_inputs},
      {"atanhf", atanh_inputs},
      {"cbrtf", cbrt_inputs},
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
