// The two ways a kernel written once evaluates its steps a * b + c: rounded twice, as the
// generic code path always has (the build compiles with -ffp-contract=off, so the sum stays
// two operations), or rounded once, for the FMA code path. A kernel templated on one of these
// gives the generic path's bits with plain_arithmetic, operation for operation (a * b + c and
// c + a * b are the same operation), and its FMA variant with fused_arithmetic.
//
// fused_arithmetic is only for code inlined into functions compiled with
// QUORIN_MATH_FMA_TARGET: there __builtin_fma is one instruction. It carries no target
// attribute of its own, since a function with one cannot be inlined into the templates that
// both paths share; out of line, in generic code, it would become a call into the C library,
// which is why the FMA-target functions that use it are flattened (every call inlined).
#pragma once

namespace quorin::math::detail {

struct plain_arithmetic {
  [[gnu::always_inline]] static inline double mul_add(double a, double b, double c) noexcept {
    return a * b + c;
  }
};

struct fused_arithmetic {
  [[gnu::always_inline]] static inline double mul_add(double a, double b, double c) noexcept {
    return __builtin_fma(a, b, c);
  }
};

}  // namespace quorin::math::detail
