// The load-time choice of the fast paths' code path (quorin/math/code_path.hpp).
#include "quorin/math/code_path.hpp"

#include <cstdlib>

namespace quorin::math::detail {

code_path selected_code_path_byte = code_path::generic;

namespace {

// Runs with the library's other initialisers, after the C library's own; a call that comes
// before it takes the generic path, which is right too.
[[gnu::constructor]] void select_code_path() noexcept {
  const code_path chosen =
      choose_code_path(processor_has_fma_avx2(), std::getenv("QUORIN_MATH_CPU"));
  __atomic_store_n(&selected_code_path_byte, chosen, __ATOMIC_RELAXED);
}

}  // namespace
}  // namespace quorin::math::detail
