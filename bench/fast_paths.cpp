#include "fast_paths.hpp"

#include "quorin/math/fast_path_registry.hpp"

namespace quorin_bench {

fast_path fast_path_of(std::string_view name) {
  const auto* row = quorin::math::detail::find_fast_path(name);
  return row ? row->fast : nullptr;
}

}  // namespace quorin_bench
