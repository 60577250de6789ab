// Evaluation of the rational approximations' polynomials.
#pragma once

#include <cstddef>

#include "quorin/math/lazy_constant.hpp"

namespace quorin::math::detail {

// sum c[i] v^i, c[0] the constant term: Horner's rule in v^2 over the even and over the odd
// coefficients separately, each from its highest, the odd half multiplied by v and added
// last. The order fixes the last bit of every result.
template <std::size_t N, class T>
T evaluate_even_odd(const T* c, T v) noexcept {
  static_assert(N >= 2);
  const T v2 = v * v;
  constexpr std::size_t top_even = (N - 1) / 2 * 2;
  constexpr std::size_t top_odd = (N - 2) / 2 * 2 + 1;
  T even = c[top_even];
  for (std::size_t i = top_even; i >= 2; i -= 2) even = even * v2 + c[i - 2];
  T odd = c[top_odd];
  for (std::size_t i = top_odd; i >= 3; i -= 2) odd = odd * v2 + c[i - 2];
  return even + odd * v;
}

template <class T, std::size_t N>
T evaluate_even_odd(const lazy_table<T, N>& c, T v) noexcept {
  return evaluate_even_odd<N>(c.values, v);
}

template <class T, std::size_t N>
T evaluate_even_odd(const T (&c)[N], T v) noexcept {
  return evaluate_even_odd<N>(c, v);
}

}  // namespace quorin::math::detail
