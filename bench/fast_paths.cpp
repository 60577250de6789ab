#include "fast_paths.hpp"

#include "quorin/math/cbrt_fast.hpp"
#include "quorin/math/erf_fast.hpp"
#include "quorin/math/gamma_fast.hpp"
#include "quorin/math/inverse_hyperbolic_fast.hpp"
#include "quorin/math/log1p_expm1_fast.hpp"

namespace quorin_bench {

fast_path fast_path_of(std::string_view name) {
  namespace detail = quorin::math::detail;
  struct entry {
    std::string_view name;
    fast_path fast;
  };
  static constexpr entry table[] = {
      {"erff", detail::erf_fast},
      {"erfcf", detail::erfc_fast},
      {"expm1f", detail::expm1_fast},
      {"cbrtf", detail::cbrt_fast},
      {"tgammaf", detail::tgamma_fast},
      {"lgammaf", detail::lgamma_fast},
      {"acoshf", detail::acosh_fast},
      {"asinhf", detail::asinh_fast},
      {"atanhf", detail::atanh_fast},
  };
  for (const entry& e : table)
    if (e.name == name) return e.fast;
  return nullptr;
}

}  // namespace quorin_bench
