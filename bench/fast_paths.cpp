#include "fast_paths.hpp"

#include <cstdlib>

#include "quorin/math/code_path.hpp"
#include "quorin/math/fast_path_registry.hpp"

namespace quorin_bench {

fast_path fast_path_of(std::string_view name) {
  namespace detail = quorin::math::detail;
  const auto* row = detail::find_fast_path(name);
  if (!row) return nullptr;
  // The code path the library chooses while loading, chosen the same way here, so that each
  // path's count is of its own fast path (its own margins).
  const detail::code_path path =
      detail::choose_code_path(detail::processor_has_fma_avx2(), std::getenv("QUORIN_MATH_CPU"));
  return row->fast_on(path);
}

}  // namespace quorin_bench
