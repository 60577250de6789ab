// Constants shared by the routine families, each written exactly once in double.
#pragma once

namespace quorin::math::detail {

// Series thresholds: the square root of the double epsilon, and its square root.
constexpr double root_epsilon = 0x1p-26;         // 1.4901161193847656e-08
constexpr double fourth_root_epsilon = 0x1p-13;  // 0.0001220703125
// Beyond 1/root_epsilon, x*x -+ 1 rounds to x*x.
constexpr double inverse_root_epsilon = 0x1p+26;  // 67108864

constexpr double ln_two = 0x1.62e42fefa39efp-1;       // 0.69314718055994529
constexpr double pi = 0x1.921fb54442d18p+1;           // 3.141592653589793
constexpr double ln_pi = 0x1.250d048e7a1bdp+0;        // 1.1447298858494002
constexpr double euler_gamma = 0x1.2788cfc6fb619p-1;  // 0.5772156649015329

}  // namespace quorin::math::detail
