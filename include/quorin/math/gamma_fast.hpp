// Fast paths of tgammaf and lgammaf: double arithmetic over the library's own approximations
// (no call into the C library, no long double), answering only where the rounding test proves
// that the float is the one the reference algorithms of gamma.hpp return.
//
// Answered, in every rounding mode and under flush-to-zero:
//   tgammaf  2^-26 <= x < 35.04, and -40 < x <= -2^-26 except the negative integers, results
//            below 2^-127 (x < -34) among them, on the subnormal grid with ERANGE; and its
//            overflow, 35.04 <= x <= 170 and x >= 172 with +inf, ERANGE, flags as found
//            (FLT_MAX in downward and toward zero up to 170, as the reference's narrowing);
//   lgammaf  2^-40 <= x < 2^122, and -2^23 < x <= -2^-26 except the negative integers.
// Left to the reference algorithm: the poles (zero, the negative integers, -inf), NaNs,
// |x| < 2^-26 for tgamma, x < 2^-40 and -2^-26 < x < 0 for lgamma, tgamma on (170, 172)
// (where the double itself overflows, on the last bits of pow and exp) and below FLT_MIN
// from 2^-127 up, lgamma from 4.08e36 up (ERANGE), the floats whose value lies too near a
// rounding boundary for the test (the midpoints in round-to-nearest, the floats themselves in
// the directed modes: every exact result falls through there), the windows next to lgamma's
// negative zeros where ln |Gamma| cancels (|result| below 2^-10 of the size of its two
// terms), and the positive integers from 24 on (x <= 35 for tgamma, x <= 99 for lgamma, where
// the reference rounds (x - 1)! to double on the x87 unit) when the caller's x87 rounding mode
// is not its SSE one.
//
// The round-to-integer shifts (the sine's reduction, the exponential's) are exact in every
// mode: in a directed mode the argument moves by half a unit first (split_nearest_integer and
// exp_kernel with an offset), so that the rounded shift lands on a nearest integer again and
// the polynomials stay on their domains.
//
// lgammaf runs the same text on both code paths: its kernels are templated on the arithmetic
// (arithmetic_policy.hpp), plain double steps on the generic path and fused ones on the FMA
// path, with that path's own E_f and the same rounding test; tgammaf's FMA variant
// (gamma_fast_fma.hpp) runs these kernels with fused steps in an evaluation of its own.
//
// Both functions leave the caller's exception flags as they found them. The arithmetic here is
// SSE double and float only, and on the inputs it answers it raises no flag but inexact (no
// operand or result is subnormal, infinite or NaN, and no divisor is zero), so
// MXCSR saved on entry is the whole guard: its rounding bits say how to answer, and it is
// written back only when inexact was clear on entry, the one way the arithmetic can change it
// (always, after a subnormal result, which raises underflow too). The x87 status is not
// touched; the overflow answer does no arithmetic at all.
#pragma once

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <limits>

#include "quorin/math/arithmetic_policy.hpp"
#include "quorin/math/code_path.hpp"
#include "quorin/math/constants.hpp"
#include "quorin/math/error_handling.hpp"
#include "quorin/math/exact_operations.hpp"
#include "quorin/math/exp_log_kernels.hpp"
#include "quorin/math/fast_path.hpp"
#include "quorin/math/fast_path_bounds.hpp"

namespace quorin::math::detail {

// One interval of u in [7/8, 43.875): ln Gamma(c + t) = ln_gamma_c + D(t) and
// Gamma(c + t) = gamma_c e^D(t), D(t) = sum d[k] t^(k+1).
struct gamma_interval {
  double c;
  double ln_gamma_c;  // ln Gamma(c) rounded; 0 at c = 1 and c = 2
  double gamma_c;     // Gamma(c) rounded
  double d[11];
};

// tools/approximations/gamma.sollya: u + 1/8 in each binade [2^e, 2^(e+1)), e = 0 .. 5, split
// into 8 intervals of width 2^(e-3); c the centre, or 1 or 2 where the interval holds or
// touches a zero of ln Gamma. Degree 11 in t = u - c. Absolute error of D below 2^-53.2 on
// every interval, and next to 1 and 2 (c = 1, 2) relative error below 2^-55.7.
alignas(64) inline constexpr gamma_interval gamma_intervals[43] = {
    // c = 0x1p0: relative error 2^-55.75
    {0x1p0, 0, 0x1p0,
     {-0x1.2788cfc6fb619p-1, 0x1.a51a66253074ep-1, -0x1.9a4d55bec1759p-2, 0x1.151322a157032p-2,
      -0x1.a8b9c71d36e6dp-3, 0x1.5b3ff85eab381p-3, -0x1.2716aa981d5fdp-3, 0x1.ffe6180773586p-4,
      -0x1.dc72fa32948e4p-4, 0x1.2685d0f5cf892p-4, -0x1.67fb0de4eb59bp-3}},
    // c = 0x1p0: relative error 2^-56.5
    {0x1p0, 0, 0x1p0,
     {-0x1.2788cfc6fb619p-1, 0x1.a51a6625307cdp-1, -0x1.9a4d55bea7609p-2, 0x1.151322aa0bdacp-2,
      -0x1.a8b9c016d6c3ap-3, 0x1.5b4092e7f315p-3, -0x1.26fe37b7a8cd5p-3, 0x1.00b5ee2332168p-3,
      -0x1.c1415850e557bp-4, 0x1.6e75d2f0a5222p-4, -0x1.9a39d4be0e3dcp-5}},
    // c = 0x1.3p0: absolute error 2^-64.5
    {0x1.3p0, -0x1.4e7c62f3e8947p-4, 0x1.d7d9d427cf767p-1,
     {-0x1.385190ecfb6ap-2, 0x1.493e798974dcp-1, -0x1.03500a219d3e9p-2, 0x1.2014cdb66f4c9p-3,
      -0x1.6ecdc64618d7cp-4, 0x1.f506ee07046cap-5, -0x1.64befac63fa2p-5, 0x1.050475e16a3aap-5,
      -0x1.854a84333e226p-6, 0x1.287bc1254192fp-6, -0x1.cac5ac55e0a2ap-7}},
    // c = 0x1.5p0: absolute error 2^-65.5
    {0x1.5p0, -0x1.c3629dca09d9fp-4, 0x1.ca931e2a3738ep-1,
     {-0x1.3da7fe09fcec9p-3, 0x1.1e94ccc16391cp-1, -0x1.8f033f6b509ebp-3, 0x1.8b5693196451fp-4,
      -0x1.c35f0cd13e71bp-5, 0x1.155ade516106ap-5, -0x1.641b69c6f4de3p-6, 0x1.d6732a9243bf8p-7,
      -0x1.3d09ea82c5733p-7, 0x1.b3e273212a36fp-8, -0x1.2837ff7887ee7p-8}},
    // c = 0x1.7p0: absolute error 2^-65.5
    {0x1.7p0, -0x1.f071f4d03ffe2p-4, 0x1.c58ebc9f050b8p-1,
     {-0x1.82e261cfb4d1cp-6, 0x1.faa0205f510bbp-2, -0x1.3b6fe2f923d2bp-3, 0x1.1992b6aaefb4ap-4,
      -0x1.22fe569d4e60ap-5, 0x1.44ae8301c919cp-6, -0x1.7b3af7607d18p-7, 0x1.c859aa7a81e3bp-8,
      -0x1.18685d21ec40fp-8, 0x1.5f65d199719dfp-9, -0x1.a3a720accb0e3p-10}},
    // c = 0x1.9p0: absolute error 2^-63.5
    {0x1.9p0, -0x1.de09eca482f71p-4, 0x1.c799aecd47951p-1,
     {0x1.7e5e39fac1c1ap-4, 0x1.c56ff90b35b22p-2, -0x1.fe0317bd61d5bp-4, 0x1.9db2d7b282818p-5,
      -0x1.8613cc6f810fbp-6, 0x1.8e2dfe2c7f197p-7, -0x1.aa42af874631fp-8, 0x1.d6b8d0260f1ecp-9,
      -0x1.0a3d3ea6a5255p-9, 0x1.31d009aa8775ap-10, -0x1.009c25f16351ap-12}},
    // c = 0x1.bp0: absolute error 2^-63.5
    {0x1.bp0, -0x1.92d9f12972532p-4, 0x1.d00a6ad56f3adp-1,
     {0x1.96b3b8a15e1b1p-3, 0x1.9a098b5f5bbf4p-2, -0x1.a415e4028b223p-4, 0x1.37ef070978764p-5,
      -0x1.0e2ee93076245p-6, 0x1.fbecb9de70f48p-8, -0x1.f58c76f52d745p-9, 0x1.ff7d90e05b6c7p-10,
      -0x1.0c0fbf730344dp-10, 0x1.1bc79d7e18c15p-11, 0x1.3c09ae3c8b7a9p-13}},
    // c = 0x1.dp0: absolute error 2^-64
    {0x1.dp0, -0x1.14553562921f1p-4, 0x1.de99088fe9c26p-1,
     {0x1.2d390b2bcb34dp-2, 0x1.7601b5781c867p-2, -0x1.5f899d619caep-4, 0x1.e0f78d68f982cp-6,
      -0x1.80f301e705efap-7, 0x1.4f13c2f79a408p-8, -0x1.32e17c9c31de4p-9, 0x1.2297469b65241p-10,
      -0x1.17a850a0350ep-11, 0x1.15d16afe4513ap-12, -0x1.e1c4fa71737bbp-12}},
    // c = 0x1p1: relative error 2^-55.75
    {0x1p1, 0, 0x1p0,
     {0x1.b0ee6072093cep-2, 0x1.4a34cc4a60faap-2, -0x1.13e001a557479p-4, 0x1.51322ac7c5a73p-6,
      -0x1.e404fc236fc13p-8, 0x1.7add6f7e53385p-9, -0x1.38ac58abb487ap-10, 0x1.0b34d2fc5478p-11,
      -0x1.d401d6a92c2e2p-13, 0x1.a4df331f9128cp-14, -0x1.798c85b4e90dfp-15}},
    // c = 0x1.2p1: absolute error 2^-60
    {0x1.2p1, 0x1.ff797bba88502p-4, 0x1.220c7dacf5552p0,
     {0x1.2524cf7b2db82p-1, 0x1.1d5a3f376e456p-2, -0x1.9eb4cd8bc7f38p-5, 0x1.bb1c5a5dabfb1p-7,
      -0x1.171c931bc8fbcp-8, 0x1.80a7ca9ac2d0fp-10, -0x1.181e5ecf8219ap-11, 0x1.a73c40a769651p-13,
      -0x1.4883331995133p-14, 0x1.0528c2cac6795p-15, -0x1.57393e235b7c5p-17}},
    // c = 0x1.4p1: absolute error 2^-63.5
    {0x1.4p1, 0x1.2383e809a67e8p-2, 0x1.544fa6d47b39p0,
     {0x1.680425af12b5ep-1, 0x1.f62057f7296cap-3, -0x1.427f4cc53f837p-5, 0x1.31b4c4359a8eep-7,
      -0x1.56b489450e19bp-9, 0x1.a54d1cf10c3e2p-11, -0x1.12365e9f0bf77p-12, 0x1.72dee37bae7dcp-14,
      -0x1.0194c708413e9p-15, 0x1.6f50b7109a079p-17, -0x1.15664c7df887ap-18}},
    // c = 0x1.6p1: absolute error 2^-62.75
    {0x1.6p1, 0x1.e69eac73eab05p-2, 0x1.9bbd716da431ap0,
     {0x1.a346fec1dc587p-1, 0x1.c012ae051645p-3, -0x1.01a88b861d0f1p-5, 0x1.b696cf9d9d16ep-8,
      -0x1.ba7d3b15d2ff3p-10, 0x1.ea8360ee21f79p-12, -0x1.20597db5b0cf4p-13, 0x1.60b1e00d232ecp-15,
      -0x1.bb1476e193d46p-17, 0x1.1e518fdafd632p-18, -0x1.db2dce441189p-20}},
    // c = 0x1.8p1: absolute error 2^-63.5
    {0x1.8p1, 0x1.62e42fefa39efp-1, 0x1p1,
     {0x1.d8773039049e7p-1, 0x1.94699894c1f4dp-3, -0x1.a4d55beab2864p-6, 0x1.44c8ab1f5ee82p-8,
      -0x1.29ad8a25a3c02p-10, 0x1.2c40cae21d0f9p-12, -0x1.41a101ec4861p-14, 0x1.66d528c58d5c1p-16,
      -0x1.9cc4aec46e0dbp-18, 0x1.e5e2ddcc2ea5ep-20, -0x1.5c6e119259ba7p-22}},
    // c = 0x1.ap1: absolute error 2^-59.5
    {0x1.ap1, 0x1.df216e434a8ecp-1, 0x1.464e0d6293ffdp1,
     {0x1.0459842f5df88p0, 0x1.706ef688253b7p-3, -0x1.5df43307a2ebbp-6, 0x1.ede2fea1d167ep-9,
      -0x1.9e8072ef91938p-11, 0x1.7f549c9c7bafep-13, -0x1.78e17878e6e0ap-15, 0x1.8254888e17b59p-17,
      -0x1.ac895ea54c8b7p-19, 0x1.bc6fb1b499169p-21, 0x1.a02ca94689a9cp-19}},
    // c = 0x1.cp1: absolute error 2^-59.5
    {0x1.cp1, 0x1.3373018970a36p0, 0x1.a96390899a074p1,
     {0x1.1a68793defc15p0, 0x1.52494db9b8c8dp-3, -0x1.27781d4bab30cp-6, 0x1.7ff6b372e5768p-9,
      -0x1.29143db7a787cp-11, 0x1.fb1925c2cd07cp-14, -0x1.cc8504319a4d9p-16, 0x1.b46db1974384bp-18,
      -0x1.d7c74b69cfd65p-20, 0x1.b0e710b8d45d6p-22, 0x1.df4ddd5dc9881p-19}},
    // c = 0x1.ep1: absolute error 2^-61.5
    {0x1.ep1, 0x1.7c9ff21d3df69p0, 0x1.1b123dfb60e22p2,
     {0x1.2ebac53262895p0, 0x1.38ab02a5e1607p-3, -0x1.f96d28c633fffp-7, 0x1.3039996d2c0ap-9,
      -0x1.b489d0aeb8609p-12, 0x1.59c9be4b5dfb5p-14, -0x1.23b8178d737bap-16, 0x1.00f04e00c8c6bp-18,
      -0x1.beacaea05253bp-21, 0x1.ae284ee702482p-23, -0x1.d07a72d10f267p-21}},
    // c = 0x1.08p2: absolute error 2^-60.5
    {0x1.08p2, 0x1.f37280ef6ef35p0, 0x1.c2454e7444846p2,
     {0x1.4a7df527278ddp0, 0x1.18bc88c31bd2p-3, -0x1.98065917f0309p-7, 0x1.ba3366d7753acp-10,
      -0x1.1df3114e719bp-12, 0x1.98bb88e140552p-15, -0x1.3767b1d59d9c4p-17, 0x1.efd4cc80f4d32p-20,
      -0x1.975ce8ef27a28p-22, 0x1.59fb30e097e3dp-24, -0x1.35e66c2c6c6ddp-26}},
    // c = 0x1.28p2: absolute error 2^-59
    {0x1.28p2, 0x1.508be1d8bc706p1, 0x1.bba2db71ad69bp3,
     {0x1.6b63b7629b6ep0, 0x1.ee19e81b2a25ap-4, -0x1.3c6578677011fp-7, 0x1.2e85c041e19dap-10,
      -0x1.59947e650b489p-13, 0x1.b4c456c7d117cp-16, -0x1.26838c0791e44p-18, 0x1.9f696bd239231p-21,
      -0x1.2faf2484fa26p-23, 0x1.c74f40d5cff5fp-26, -0x1.5b34ad219a60fp-29}},
    // c = 0x1.48p2: absolute error 2^-60.25
    {0x1.48p2, 0x1.af1babd1584f8p1, 0x1.d05778e7e6a88p4,
     {0x1.888d79081fcbep0, 0x1.b91ceaf8b34a5p-4, -0x1.f8d0d4f5a7013p-8, 0x1.afb2a32bd6b57p-11,
      -0x1.b96bd196e4a9bp-14, 0x1.f3c69c039c652p-17, -0x1.2e1da020050a5p-19, 0x1.7e45bd97b886p-22,
      -0x1.f269f4f07eeefp-25, 0x1.512c57377e666p-27, -0x1.75219a50f817ep-29}},
    // c = 0x1.68p2: absolute error 2^-59.25
    {0x1.68p2, 0x1.0a49a664571a8p2, 0x1.007a26ddb8412p6,
     {0x1.a2bda98c1ee3ap0, 0x1.8e5bbada46c1ep-4, -0x1.9bfaf7247838ap-8, 0x1.3e95e998e44dap-11,
      -0x1.26c327bf02d0fp-14, 0x1.2e26529e51922p-17, -0x1.4ae88a71609d2p-20, 0x1.7b7fd2b41986dp-23,
      -0x1.c885b8b8336b5p-26, 0x1.13cb1bb83f5c4p-28, 0x1.7ddd0abe2ad6dp-30}},
    // c = 0x1.88p2: absolute error 2^-60.25
    {0x1.88p2, 0x1.40236e1b442e9p2, 0x1.297809748fc3fp7,
     {0x1.ba80fc2757fddp0, 0x1.6b23ec5793c43p-4, -0x1.5687ff5b5e1e9p-8, 0x1.e36990a38418ap-12,
      -0x1.9853a17fbb774p-15, 0x1.7e4ba5957a06ap-18, -0x1.7e92b225d645cp-21, 0x1.911257b2950d7p-24,
      -0x1.b99e5a92ab808p-27, 0x1.e81f1c2ad5eadp-30, 0x1.af4a794a7d676p-31}},
    // c = 0x1.a8p2: absolute error 2^-61.25
    {0x1.a8p2, 0x1.78d4701f980c1p2, 0x1.68abc6a7cb1b9p8,
     {0x1.d04081b9a1bbdp0, 0x1.4da1a3d820941p-4, -0x1.213d2a539a52ep-8, 0x1.7752a6c98b3cdp-12,
      -0x1.239974422bcd9p-15, 0x1.f667da8c492d1p-19, -0x1.cec53427bdedbp-22, 0x1.beb1470cb260dp-25,
      -0x1.c527c24304a4cp-28, 0x1.cd71ef81cf857p-31, 0x1.dcbf56dfe3ddcp-32}},
    // c = 0x1.c8p2: absolute error 2^-58.75
    {0x1.c8p2, 0x1.b4217192f9a5bp2, 0x1.c77fce7a7c24p9,
     {0x1.e44cbd75b6084p0, 0x1.348cbb9da0c63p-4, -0x1.eeec80899ceffp-9, 0x1.292773141546dp-12,
      -0x1.ab695fd53e793p-16, 0x1.54ed2e309aap-19, -0x1.22d0e19dcabf5p-22, 0x1.0415f6a552179p-25,
      -0x1.13da4fda42c01p-28, 0x1.cfc0a9f5f9995p-32, 0x1.75a00d487f548p-29}},
    // c = 0x1.e8p2: absolute error 2^-59.25
    {0x1.e8p2, 0x1.f1d82166cc95cp2, 0x1.2aae4082f432dp11,
     {0x1.f6e4bbaff8ad5p0, 0x1.1ef84f5c8c1e5p-4, -0x1.ac38dd906405p-9, 0x1.de7c01f10aa55p-13,
      -0x1.4047e0caea234p-16, 0x1.dbab0333ac6d1p-20, -0x1.79d138851bdp-23, 0x1.3ab3bbaf26c4p-26,
      -0x1.413dda3888d86p-29, 0x1.eab10d561e3e9p-33, 0x1.0b02647f9a08cp-29}},
    // c = 0x1.0cp3: absolute error 2^-56.25
    {0x1.0cp3, 0x1.29499da80f536p3, 0x1.527df28f76894p13,
     {0x1.083d0d78f1f45p1, 0x1.03b74a78c4448p-4, -0x1.5ed9317633b8dp-9, 0x1.63005590754cp-13,
      -0x1.ae7b8f95a3061p-17, 0x1.21a2457bc93c7p-20, -0x1.a10d72a3ff15bp-24, 0x1.3addb9cbcf92p-27,
      -0x1.e95572d50336p-31, 0x1.8e6cb2e693dabp-34, -0x1.2adc8719d226fp-36}},
    // c = 0x1.2cp3: absolute error 2^-57.5
    {0x1.2cp3, 0x1.6d4bac34612efp3, 0x1.625bd9ee3017bp16,
     {0x1.1785a64eea5p1, 0x1.cd08f517db39fp-5, -0x1.1478e023d0a18p-9, 0x1.f0dd5ebe6e29p-14,
      -0x1.0b9b6de529a38p-17, 0x1.3ff6a39001d63p-21, -0x1.997aebed2ff0ap-25, 0x1.12d5e38cfeaddp-28,
      -0x1.7b57a70ac719p-32, 0x1.1294572f37561p-35, -0x1.c2bbafba577b4p-38}},
    // c = 0x1.4cp3: absolute error 2^-57
    {0x1.4cp3, 0x1.b4e9c00c82bc1p3, 0x1.9f43a363205bcp19,
     {0x1.252ce7295e5dap1, 0x1.9e6e7e208c89dp-5, -0x1.bee550daca987p-10, 0x1.691f5f7ad27ep-14,
      -0x1.5de18862dd9b4p-18, 0x1.78577a241b326p-22, -0x1.b158081174b9cp-26, 0x1.05c3fe45d236dp-29,
      -0x1.4f78a6a1b4c05p-33, 0x1.a8c81149f1622p-37, 0x1.0c4604b56c45ap-38}},
    // c = 0x1.6cp3: absolute error 2^-56.25
    {0x1.6cp3, 0x1.ffc61b7aab325p3, 0x1.0d45dbf246fb8p23,
     {0x1.318343b114578p1, 0x1.78610a5f20a8dp-5, -0x1.70a6b3073d3d8p-10, 0x1.0e9f6e54ca448p-14,
      -0x1.dc74daf918a25p-19, 0x1.d1b4584d7a602p-23, -0x1.e76e792febd32p-27, 0x1.0b9b37db1f7c4p-30,
      -0x1.165a2b1ee9cebp-34, 0x1.616e7caaecaep-38, -0x1.298152634a5p-37}},
    // c = 0x1.8cp3: absolute error 2^-57
    {0x1.8cp3, 0x1.26ca244373b53p4, 0x1.7edf54bc7ced9p26,
     {0x1.3cc3f7bc550b8p1, 0x1.58b915802cbf9p-5, -0x1.354811fb0f368p-10, 0x1.9ffb6cbcdfc9cp-15,
      -0x1.4f8030a2372cp-19, 0x1.2c7b4bb18e27ap-23, -0x1.2023ecda7f9bfp-27, 0x1.220282f6aed3dp-31,
      -0x1.4e327342d4365p-35, 0x1.4a6701c0d29c8p-39, 0x1.4cae386a0c57ap-38}},
    // c = 0x1.acp3: absolute error 2^-58.5
    {0x1.acp3, 0x1.4f0a5c2954d3p4, 0x1.2820bb89c89fcp30,
     {0x1.471be30c7e6b3p1, 0x1.3df9f07d2bc81p-5, -0x1.072c3d0ee597bp-10, 0x1.468f25216afafp-15,
      -0x1.e6036a816b60bp-20, 0x1.91a641470fc6p-24, -0x1.6370a75945f52p-28, 0x1.4a25f816dce92p-32,
      -0x1.542c7c8b208dcp-36, 0x1.3ea15477d1bc8p-40, 0x1.d09a64b8cfce7p-40}},
    // c = 0x1.ccp3: absolute error 2^-58.75
    {0x1.ccp3, 0x1.7888dfd5da998p4, 0x1.ef16b98a5b6b1p33,
     {0x1.50add4b193f39p1, 0x1.2714642e043ap-5, -0x1.c54df4be66c94p-11, 0x1.0506e6e3c23dap-15,
      -0x1.68955f5d6f831p-20, 0x1.149c3e2ff0f95p-24, -0x1.c677ba3dd3504p-29, 0x1.87e589e9dee97p-33,
      -0x1.82023656baa2dp-37, 0x1.47aa0dd8260f6p-41, 0x1.7a1a86126323bp-40}},
    // c = 0x1.ecp3: absolute error 2^-60.5
    {0x1.ecp3, 0x1.a32eb94af437bp4, 0x1.bcce6ab24e223p37,
     {0x1.5995580865342p1, 0x1.1341ff403b513p-5, -0x1.8a7890c7f73cep-11, 0x1.a7d3d4852559dp-16,
      -0x1.111e85167d68fp-20, 0x1.86f7d50be1b23p-25, -0x1.2bb8c03736192p-29, 0x1.e25313e9232adp-34,
      -0x1.7e46e61374a06p-38, 0x1.524a6b048d67dp-42, -0x1.c595ce6fd17adp-42}},
    // c = 0x1.0ep4: absolute error 2^-55.25
    {0x1.0ep4, 0x1.e5267bdfc25d8p4, 0x1.ad1f8ceac5723p43,
     {0x1.65e069fb1abf9p1, 0x1.f41e99d88551bp-6, -0x1.4593595e7b497p-11, 0x1.3dd2f5c82937fp-16,
      -0x1.7431937554aa9p-21, 0x1.e42500c8ee082p-26, -0x1.51478447c401dp-30, 0x1.ed403d44077b3p-35,
      -0x1.72cbcfbbf2cf7p-39, 0x1.2567080a798f1p-43, -0x1.fa361dff2a824p-47}},
    // c = 0x1.2ep4: absolute error 2^-55.5
    {0x1.2ep4, 0x1.203fc20814e6ap5, 0x1.f9a100e6508dcp51,
     {0x1.749f656eb2f15p1, 0x1.bdb694df4a302p-6, -0x1.029bc87247098p-11, 0x1.c20886bf94d1cp-17,
      -0x1.d5c6be31f8f6dp-22, 0x1.105ea4d518c46p-26, -0x1.5251f3073c8cap-31, 0x1.b91d637705b3ap-36,
      -0x1.24fbf04369854p-40, 0x1.9ff5bc21179b1p-45, -0x1.2aa755ce4fabep-47}},
    // c = 0x1.4ep4: absolute error 2^-58
    {0x1.4ep4, 0x1.4faadecb864e9p5, 0x1.7278f97ac0318p60,
     {0x1.81d827528739cp1, 0x1.91fb0fcb3b65p-6, -0x1.a4b813ef591p-12, 0x1.4a2e9d485b633p-17,
      -0x1.36e44f43c5d6ep-22, 0x1.453069b6a9ebbp-27, -0x1.6c5ce6ff4a7dp-32, 0x1.ac967dd4fc42ap-37,
      -0x1.076e92ede1ad8p-41, 0x1.49e48b3b4c347p-46, 0x1.2bb80ff7afaf1p-51}},
    // c = 0x1.6ep4: absolute error 2^-60
    {0x1.6ep4, 0x1.80a89c598160cp5, 0x1.4a6a68f13c7dap69,
     {0x1.8dd3d807bf504p1, 0x1.6e0fdf92086bdp-6, -0x1.5ce76a2f7908cp-12, 0x1.f2be0f659df55p-18,
      -0x1.abafd94fd7ff3p-23, 0x1.97700c4568fa6p-28, -0x1.9fce1f0bb7b59p-33, 0x1.bd7b2d2030665p-38,
      -0x1.ed170be40fe56p-43, 0x1.1beacfc636ad6p-47, -0x1.40ef8f32312ddp-51}},
    // c = 0x1.8ep4: absolute error 2^-56.25
    {0x1.8ep4, 0x1.b314e6dcde44fp5, 0x1.6072b564a2784p78,
     {0x1.98c8ce7167b3dp1, 0x1.5008f1de3f63ap-6, -0x1.26051c1a29fb9p-12, 0x1.81d550fd9f27cp-18,
      -0x1.2fbf6b564c7c4p-23, 0x1.09a88295263a1p-28, -0x1.f1dec8250ed11p-34, 0x1.e9b1617ae9f4p-39,
      -0x1.bdfaa7cf52754p-44, 0x1.02ef71ae319f4p-48, -0x1.2af49b5a9efb2p-48}},
    // c = 0x1.aep4: absolute error 2^-62.5
    {0x1.aep4, 0x1.e6d19b0a15401p5, 0x1.bb10f38bfc461p87,
     {0x1.a2e082537352ep1, 0x1.368f5a082dbfbp-6, -0x1.f645454121067p-13, 0x1.3095e9a25e1p-18,
      -0x1.bb3dcdb729977p-24, 0x1.664cd6287c6a6p-29, -0x1.3649e3a0fd414p-34, 0x1.1a1d4e04b948dp-39,
      -0x1.0972fd83df5d8p-44, 0x1.01232c1d70cb6p-49, -0x1.b234ab5110cd1p-54}},
    // c = 0x1.cep4: absolute error 2^-60
    {0x1.cep4, 0x1.0de29571dde82p6, 0x1.4423b9bcb4322p97,
     {0x1.ac3b512fdfacp1, 0x1.20accb51549c1p-6, -0x1.b1fb805740a78p-13, 0x1.e945f849a5ab6p-19,
      -0x1.4aee503c56407p-24, 0x1.f15aafb35107cp-30, -0x1.9061a8fcd51efp-35, 0x1.52663bb87d295p-40,
      -0x1.3028b569553f4p-45, 0x1.1043b0aacbeedp-50, 0x1.29d2b63362915p-52}},
    // c = 0x1.eep4: absolute error 2^-55.25
    {0x1.eep4, 0x1.28ecd2684ed04p6, 0x1.110ffc9318e91p107,
     {0x1.b4f2f9f9c8b35p1, 0x1.0dabcebf499b6p-6, -0x1.7aba9a585e089p-13, 0x1.8ee1d3625e73ep-19,
      -0x1.f8158003cfa37p-25, 0x1.61dfe9f256d63p-30, -0x1.09e926003df88p-35, 0x1.a430f221fc7b9p-41,
      -0x1.87ddb2098b7c2p-45, 0x1.519830d2c4b63p-51, 0x1.29bc107a19a37p-47}},
    // c = 0x1.0fp5: absolute error 2^-54.25
    {0x1.0fp5, 0x1.527687ded63c2p6, 0x1.0d9bff011fb99p122,
     {0x1.c1010c94915bp1, 0x1.eadea18b4ce7cp-7, -0x1.39b7aadc0febcp-13, 0x1.2cb9adc67c12bp-19,
      -0x1.59e64e4324cf4p-25, 0x1.ba089ae27dc99p-31, -0x1.2e9674adac84ap-36, 0x1.b2f43be67377fp-42,
      -0x1.476e02f97234fp-47, 0x1.f5356b16f0cbdp-53, 0x1.5bba3385dbb12p-59}},
    // c = 0x1.2fp5: absolute error 2^-55.25
    {0x1.2fp5, 0x1.8b82d75e2465fp6, 0x1.91d6e28f6909ap142,
     {0x1.cf7df8cbec05cp1, 0x1.b6577ccdf7e4ep-7, -0x1.f458057bba404p-14, 0x1.ac4fb8cd63459p-20,
      -0x1.b7f3ed31d32e1p-26, 0x1.f617d36e517c4p-32, -0x1.32f1e27659912p-37, 0x1.8a0a582de0affp-43,
      -0x1.095c26de6896ap-48, 0x1.69b72d5c09e41p-54, 0x1.1a72c4ab7a62fp-59}},
    // c = 0x1.4fp5: absolute error 2^-54.25
    {0x1.4fp5, 0x1.c646557eb5b7ep6, 0x1.cbd65318492d9p163,
     {0x1.dc8178d29f0f9p1, 0x1.8bf7f8fce3012p-7, -0x1.984a5bb5171ap-14, 0x1.3bbb3ec72dab4p-20,
      -0x1.24f8e7b0fbbdap-26, 0x1.2e0b83f06eca8p-32, -0x1.4d98ed694f9b1p-38, 0x1.82e6491380e5bp-44,
      -0x1.eb4649611dddcp-50, 0x1.235f872e5299dp-55, 0x1.0302a0cbdb209p-57}},
};

// The interval holding u, 7/8 <= u < 43.875, u + 1/8 exact (u has at most 50 significant bits
// in every caller).
inline const gamma_interval& gamma_interval_of(double u) noexcept {
  const std::uint64_t b = bits_of(u + 0.125);
  const unsigned index = static_cast<unsigned>((b >> 49) - (std::uint64_t{1023} << 3));
  return gamma_intervals[index];
}

// D(t) / t of the interval, t = u - c (exact). Estrin's scheme: the calls are short, and one
// Horner chain of eleven steps would be most of their latency. The kernels from here to
// lgamma_fast are written once for both code paths (arithmetic_policy.hpp).
template <class A>
inline double gamma_interval_quotient(const gamma_interval& r, double t) noexcept {
  const double* d = r.d;
  const double t2 = t * t;
  const double t4 = t2 * t2;
  const double t8 = t4 * t4;
  const double q0 = A::mul_add(d[1], t, d[0]);
  const double q1 = A::mul_add(d[3], t, d[2]);
  const double q2 = A::mul_add(d[5], t, d[4]);
  const double q3 = A::mul_add(d[7], t, d[6]);
  const double q4 = A::mul_add(d[9], t, d[8]);
  const double low = A::mul_add(A::mul_add(q3, t2, q2), t4, A::mul_add(q1, t2, q0));
  const double high = A::mul_add(d[10], t2, q4);
  return A::mul_add(high, t8, low);
}

// D(t) of the interval holding u.
template <class A = plain_arithmetic>
inline double gamma_interval_delta(const gamma_interval& r, double u) noexcept {
  const double t = u - r.c;
  return gamma_interval_quotient<A>(r, t) * t;
}

// sin(pi d) / pi for |d| <= 1/2: d + d^3 q(d^2), odd of degree 17 with the coefficient of d
// exactly 1 (tools/approximations/sin_pi.sollya), relative error below 2^-61.2.
template <class A = plain_arithmetic>
inline double sin_pi_over_pi(double d) noexcept {
  constexpr double c3 = -0x1.a51a6625307d3p0;
  constexpr double c5 = 0x1.9f9cb402bc428p-1;
  constexpr double c7 = -0x1.86a8e4720a11fp-3;
  constexpr double c9 = 0x1.ac6805cc82f08p-6;
  constexpr double c11 = -0x1.33816995d46bcp-9;
  constexpr double c13 = 0x1.3746a0f040ac1p-13;
  constexpr double c15 = -0x1.d3e67551502c7p-18;
  constexpr double c17 = 0x1.07408898ab0fbp-22;
  const double d2 = d * d;
  const double d4 = d2 * d2;
  // Two chains in d^4, for a shorter dependency than one Horner chain.
  const double even = A::mul_add(d4, A::mul_add(d4, A::mul_add(d4, c15, c11), c7), c3);
  const double odd = A::mul_add(d4, A::mul_add(d4, A::mul_add(d4, c17, c13), c9), c5);
  return d + d * (d2 * A::mul_add(d2, odd, even));
}

// ln(sin(pi d) / (pi d)) for |d| <= 1/2: even of degree 26, a polynomial of degree 13 in
// v = d^2 without constant term (tools/approximations/log_sin_pi.sollya), absolute error
// below 2^-55.92 on |d| <= 1/2 as Sollya's supnorm proves it against the function's series
// in v. It lets ln |sin(pi d)/pi| = ln |d| + this run as two independent chains: the
// polynomial q(v) alone, so that its product with v folds into that sum.
template <class A>
inline double log_sin_pi_ratio_quotient(double v) noexcept {
  constexpr double a[13] = {
      -0x1.a51a662530813p0,  -0x1.151322ac73d9ep-1, -0x1.5b40cb183b1e6p-2, -0x1.010b34f15da0ap-2,
      -0x1.9a025365dcd4dp-3, -0x1.5561d9b9a4debp-3, -0x1.25132470c113p-3,  -0x1.f6bd9ea528945p-4,
      -0x1.0258e33661d57p-3, -0x1.fd05a6d18719ap-6, -0x1.3544fe7d572e6p-2, 0x1.44e7ed3ac416p-2,
      -0x1.dd5af3af258ebp-2,
  };
  const double v2 = v * v;
  const double v4 = v2 * v2;
  const double v8 = v4 * v4;
  const double low =
      A::mul_add(A::mul_add(A::mul_add(a[7], v, a[6]), v2, A::mul_add(a[5], v, a[4])), v4,
                 A::mul_add(A::mul_add(a[3], v, a[2]), v2, A::mul_add(a[1], v, a[0])));
  const double high = A::mul_add(
      a[12], v4, A::mul_add(A::mul_add(a[11], v, a[10]), v2, A::mul_add(a[9], v, a[8])));
  return A::mul_add(high, v8, low);
}

// ln Gamma(x) for x >= 16, l = ln x: Stirling's series
// (x - 1/2)(ln x - 1) + (ln(2 pi) - 1)/2 + S(1/x) with the terms B_2k / (2k (2k - 1) x^(2k-1))
// for k = 1 .. 5 (tools/approximations/lgamma_stirling.sollya): the first omitted term is below
// 2^-57.8 of ln Gamma(16), and the series' error is smaller still for larger x.
template <class A = plain_arithmetic>
inline double lgamma_stirling(double x, double l) noexcept {
  constexpr double half_log_two_pi_less_half = 0x1.acfe390c97d69p-2;  // (ln(2 pi) - 1)/2
  constexpr double s1 = 0x1.5555555555555p-4;                          // 1/12
  constexpr double s3 = -0x1.6c16c16c16c17p-9;                         // -1/360
  constexpr double s5 = 0x1.a01a01a01a01ap-11;                         // 1/1260
  constexpr double s7 = -0x1.3813813813814p-11;                        // -1/1680
  constexpr double s9 = 0x1.b951e2b18ff23p-11;                         // 1/1188
  const double r = 1 / x;
  const double r2 = r * r;
  const double r4 = r2 * r2;
  const double series_quotient =
      A::mul_add(r4, A::mul_add(r4, s9, A::mul_add(r2, s7, s5)), A::mul_add(r2, s3, s1));
  // ln x - 1 is exact (ln x >= 2.7 here); x - 1/2 rounds only from 2^53 up.
  return A::mul_add(x - 0.5, l - 1, A::mul_add(r, series_quotient, half_log_two_pi_less_half));
}

template <class A = plain_arithmetic>
inline double lgamma_stirling(double x) noexcept {
  return lgamma_stirling<A>(x, log_kernel_short_in<A>(x));
}

// ln Gamma(u) for 7/8 <= u < 16: the product D(t) = (D(t)/t) t folds into the sum.
template <class A = plain_arithmetic>
inline double lgamma_table(double u) noexcept {
  const gamma_interval& r = gamma_interval_of(u);
  const double t = u - r.c;
  return A::mul_add(gamma_interval_quotient<A>(r, t), t, r.ln_gamma_c);
}

// The nearest integer n to z (|z| < 2^51) as its parity, and d = z - n exactly.
struct nearest_integer {
  double d;
  bool odd;
};
inline nearest_integer split_nearest_integer(double z) noexcept {
  constexpr double shift = 0x1.8p52;  // adding it rounds to an integer in round-to-nearest
  const double shifted = z + shift;
  return {z - (shifted - shift), (bits_of(shifted) & 1) != 0};
}

// The same in any rounding direction: z + 0x1.8p52 is positive, so it rounds down in downward
// and toward zero and up in upward, and moving z by offset first (+1/2, or -1/2 upward) makes
// that a nearest integer (ties either way; d is then +-1/2). z +- 1/2 is exact: z is a float
// with 2^-26 <= |z| < 2^23, so it spans at most 49 bits, and so are the other steps.
inline nearest_integer split_nearest_integer(double z, double offset) noexcept {
  constexpr double shift = 0x1.8p52;
  const double shifted = (z + offset) + shift;
  return {z - (shifted - shift), (bits_of(shifted) & 1) != 0};
}

// The offset that the reductions above and exp_kernel(x, offset) take in a directed mode.
inline double shift_offset(rounding mode) noexcept {
  return mode == rounding::upward ? -0.5 : 0.5;
}

// Rounds like the reductions of round-to-nearest (Directed false) or of a directed mode.
template <bool Directed>
inline nearest_integer split_nearest_integer_in(double z, double offset) noexcept {
  if constexpr (Directed) {
    return split_nearest_integer(z, offset);
  } else {
    return split_nearest_integer(z);
  }
}
template <bool Directed>
inline double exp_kernel_in(double x, double offset) noexcept {
  if constexpr (Directed) {
    return exp_kernel(x, offset);
  } else {
    return exp_kernel(x);
  }
}

// Whether the x87 unit rounds in the SSE unit's direction (the mode field of the x87 control
// word, bits 10-11, has MXCSR's encoding). The reference converts the factorial table's long
// double entries to double on the x87 unit, in its mode: where that conversion is inexact the
// fast paths answer only for callers whose two units agree.
inline bool x87_rounds_like(rounding mode) noexcept {
  std::uint16_t control;
  asm volatile("fnstcw %0" : "=m"(control));
  return static_cast<rounding>((control >> 10) & 3) == mode;
}

// The one guard of both fast paths: MXCSR read on entry, after x is in hand so that no
// arithmetic on x can be moved before it.
class sse_flags_guard {
 public:
  explicit sse_flags_guard(float& x) noexcept {
    asm volatile("stmxcsr %0" : "=m"(saved_), "+x"(x));
  }
  bool rounds_to_nearest() const noexcept { return (saved_ & 0x6000) == 0; }
  rounding mode() const noexcept { return rounding_of_mxcsr(saved_); }
  // Writes the saved word back if the arithmetic since entry may have changed it: only
  // inexact can have been raised. v is what the arithmetic produced, so none of it can be
  // moved past the write.
  template <class T>
  void restore(T& v) const noexcept {
    if (!(saved_ & FE_INEXACT)) asm volatile("ldmxcsr %1" : "+x"(v) : "m"(saved_));
  }
  // The same where the arithmetic may have raised more than inexact (a subnormal result:
  // underflow, and denormal on a comparison of it): always written back.
  template <class T>
  void restore_always(T& v) const noexcept {
    asm volatile("ldmxcsr %1" : "+x"(v) : "m"(saved_));
  }

 private:
  std::uint32_t saved_;
};

// The rounding tests' bounds (fast_path_bounds.hpp). tgamma's E_f: the table's 2^-53.2 of D,
// the rounding of D (|D| < 7.5), the exponential's 2^-52.8 and four roundings, about
// 2^-47.9. lgamma's, x > 0: largest next to 16, where quick_log's absolute 2^-46.13 meets
// ln 16 - 1. Below zero the errors are relative to |A| + |B|, and answering only where
// |result| keeps lgamma_cancellation_limit of it makes them relative to |f|: a window of
// 1.3e-3 of the floats in [-16, -2] and 9e-5 of those below -16 is left to the reference.
// In the directed modes each rounding may err by a whole unit: the directed bounds.
inline constexpr rounding_margin tgamma_margin(
    margin_bound(fast_path_ranges::tgamma), directed_margin_bound(fast_path_ranges::tgamma));
inline constexpr rounding_margin lgamma_margin(
    margin_bound(fast_path_ranges::lgamma_positive),
    directed_margin_bound(fast_path_ranges::lgamma_positive));
inline constexpr double lgamma_cancellation_limit = fast_path_ranges::lgamma_share;
inline constexpr rounding_margin lgamma_negative_margin(
    margin_bound(fast_path_ranges::lgamma_negative),
    directed_margin_bound(fast_path_ranges::lgamma_negative));

// Gamma(x) in double for the x the fast path answers, with |x| >= 2^-26 and x not a
// negative integer, its reductions rounding as in round-to-nearest or a directed mode.
// Inlined in both forms: out of line the directed one costs a call and spills x.
template <bool Directed>
[[gnu::always_inline]] inline double tgamma_fast_value(float x, double offset) noexcept {
  const double z = x;
  if (z >= 0.875) {
    const gamma_interval& r = gamma_interval_of(z);
    return r.gamma_c * exp_kernel_in<Directed>(gamma_interval_delta(r, z), offset);
  }
  if (z > 0) {
    const double u = 1 + z;  // exact: z has at most 24 significant bits from 2^-26 up
    const gamma_interval& r = gamma_interval_of(u);
    return r.gamma_c * exp_kernel_in<Directed>(gamma_interval_delta(r, u), offset) / z;
  }
  // Reflection: Gamma(z) = (-1)^n / ((sin(pi d)/pi) Gamma(1 - z)) with z = n + d.
  const nearest_integer n = split_nearest_integer_in<Directed>(z, offset);
  const double u = 1 - z;
  const gamma_interval& r = gamma_interval_of(u);
  const double denominator =
      sin_pi_over_pi(n.d) *
      (r.gamma_c * exp_kernel_in<Directed>(gamma_interval_delta(r, u), offset));
  return (n.odd ? -1.0 : 1.0) / denominator;
}

// The same in the current rounding direction, for the tools that measure it.
inline double tgamma_fast_value(float x) noexcept {
  const rounding mode = rounding_direction();
  return mode == rounding::nearest ? tgamma_fast_value<false>(x, 0)
                                   : tgamma_fast_value<true>(x, shift_offset(mode));
}

// Whether x, a float with 1 <= |x| < 2^23, is an integer: its fraction bits are zero.
inline bool float_is_integer(std::uint32_t magnitude_bits) noexcept {
  const unsigned exponent = (magnitude_bits >> 23) - 127;
  return (magnitude_bits << (9 + exponent)) == 0;
}

// Where tgamma overflows: from the first float x with Gamma(x) above FLT_MAX plus half an
// ulp (Gamma(x) / FLT_MAX - 1 = 6.0e-6 there, and -7.5e-6 at the float below), far beyond
// any rounding test's margin, so the reference's double exceeds FLT_MAX by more than half an
// ulp in every mode. Up to 170 it returns that finite double (the Lanczos branch, its power
// split in two from about 143) and narrow_result stores ERANGE and rounds it: +inf in
// round-to-nearest and upward, FLT_MAX in downward and toward zero. From 172 up (Gamma(172)
// = 171! is beyond DBL_MAX tenfold), and at +inf, gamma_imp reports the overflow itself and
// the result is +inf with ERANGE in every mode. (170, 172) is left to it: there the double's
// own overflow depends on the last bits of pow and exp.
inline constexpr std::uint32_t tgamma_overflow_from = 0x420c2910;  // 0x1.18522p+5, 35.04
inline constexpr std::uint32_t tgamma_finite_overflow_to = 0x432a0000;  // 170
inline constexpr std::uint32_t tgamma_infinite_overflow_from = 0x432c0000;  // 172

// Results of magnitude below 2^-127 (x < -34.0, where Gamma(x) is subnormal as a float or
// rounds to zero): the same rule on the subnormal grid, spacing 2^-149, with 0 among its
// points, in the units of that grid. y and the reference's double are normal doubles that lie
// strictly between the same two boundaries of the grid, so both narrow to the same float in
// the current mode, and under flush-to-zero both are tiny before and after rounding and flush
// alike; narrow_result's own tests then take the same branch for both (ERANGE, +0 for a zero).
inline constexpr double tgamma_tiny_limit = 0x1p-127;
inline constexpr double tgamma_nearest_bound = margin_bound(fast_path_ranges::tgamma);
inline constexpr double tgamma_directed_bound = directed_margin_bound(fast_path_ranges::tgamma);
inline bool tgamma_narrow_tiny(double y, double bound, rounding mode, float& result) noexcept {
  const double a = std::fabs(y);
  if (!(a < tgamma_tiny_limit)) return false;
  const double t = a * 0x1p149;  // exact: y is a normal double, the scaling a power of two
  const double whole = static_cast<double>(static_cast<std::int64_t>(t));  // truncates
  const double fraction = t - whole;  // exact
  // The margin in grid units, rounded up generously: bound is far below 2^-30.
  const double margin = t * (bound * 2);
  if (mode == rounding::nearest) {
    if (std::fabs(fraction - 0.5) <= margin) return false;
  } else if (fraction <= margin || 1 - fraction <= margin) {
    return false;
  }
  result = narrow_result<float>(y);
  return true;
}

// Whether the fast path answers x (its bits) as an overflow: 35.04 <= x <= 170, x >= 172.
inline bool tgamma_overflow_answered(std::uint32_t b) noexcept {
  return b >= tgamma_overflow_from && b <= 0x7f800000 &&
         (b <= tgamma_finite_overflow_to || b >= tgamma_infinite_overflow_from);
}

// The overflow answer for those x: ERANGE, and the value by the mode, read without arithmetic
// (nothing here raises a flag). Out of line, so that the entry point reaches it with a jump
// before it builds the frame that the rest of the fast path needs.
[[gnu::noinline]] inline float tgamma_overflow_value(std::uint32_t b) noexcept {
  errno = ERANGE;
  const rounding mode = rounding_of_mxcsr(sse_control_status());
  return b <= tgamma_finite_overflow_to &&
                 (mode == rounding::downward || mode == rounding::toward_zero)
             ? std::numeric_limits<float>::max()
             : std::numeric_limits<float>::infinity();
}

// The same on the FMA code path, whose processors all have SSE4.1: the mode from rounding 1.5
// to an integer in it with the precision exception suppressed (2 in round-to-nearest and
// upward, 1 in downward and toward zero), which raises no flag and, unlike reading MXCSR, does
// not wait for the arithmetic in flight: reading MXCSR was most of this answer's time.
[[gnu::noinline]] QUORIN_MATH_FMA_TARGET inline float tgamma_overflow_value_fma(
    std::uint32_t b) noexcept {
  errno = ERANGE;
  double rounded = 1.5;
  asm volatile("vroundsd $12, %0, %0, %0" : "+x"(rounded));  // 12: MXCSR's mode, no inexact
  return b <= tgamma_finite_overflow_to && rounded < 2 ? std::numeric_limits<float>::max()
                                                       : std::numeric_limits<float>::infinity();
}

// The fast path of quorin_tgammaf: true with the result stored (and errno, where the reference
// stores it) when it answers. Inlined into the entry point, so that the result stays in a
// register.
[[gnu::always_inline]] inline bool tgamma_fast(float x, float& result) noexcept {
  const std::uint32_t b = bits_of(x);
  const std::uint32_t a = b & 0x7fffffff;
  if (b < 0x80000000) {
    if (a < 0x32800000) return false;  // from 2^-26
    if (a >= tgamma_overflow_from) {
      if (!tgamma_overflow_answered(b)) return false;  // NaN, (170, 172)
      result = tgamma_overflow_value(b);
      return true;
    }
  } else {
    if (a < 0x32800000 || a >= 0x42200000) return false;  // (-40, -2^-26]
    if (a >= 0x3f800000 && float_is_integer(a)) return false;  // poles
  }
  sse_flags_guard guard(x);
  // From 24 on (x - 1)! is inexact as a double: the x87 unit rounds it. (An integer below
  // 128 has its low 17 bits clear: the one test most arguments pay.)
  if ((b & 0x1ffff) == 0 && b >= 0x41c00000 && b < 0x80000000 && float_is_integer(a) &&
      !x87_rounds_like(guard.mode())) {
    return false;
  }
  float narrowed = 0;
  double y;
  bool answered;
  const bool nearest = guard.rounds_to_nearest();
  if (nearest) {
    y = tgamma_fast_value<false>(x, 0);
    answered = tgamma_margin.narrow(y, narrowed);
  } else {
    y = tgamma_fast_value<true>(x, shift_offset(guard.mode()));
    answered = tgamma_margin.narrow_directed(y, narrowed);
  }
  if (!answered && b >= 0x80000000) {
    const double bound = nearest ? tgamma_nearest_bound : tgamma_directed_bound;
    if (tgamma_narrow_tiny(y, bound, guard.mode(), narrowed)) {
      guard.restore_always(narrowed);
      result = narrowed;
      return true;
    }
  }
  guard.restore(narrowed);
  if (answered) result = narrowed;
  return answered;
}

// ln Gamma(x) = -ln x - gamma x for 2^-40 <= x < 2^-26, where the reference takes
// ln(1/x - gamma): the next term, (pi^2/12) x^2, is below 2^-56 of the result. quick_log's
// absolute 2^-46.13 is below 2^-50.3 of |ln x| >= 18.
inline double lgamma_tiny_fast_value(double z) noexcept {
  return -quick_log(z) - euler_gamma * z;
}

// ln v for a positive normal v on quick_log's reduction (m - c exact, one rounding of r),
// with quick_log1p's polynomial of degree 5, relative error below 2^-48.18 of ln(1 + r) with
// |r| <= 2^-8: absolute below 2^-56 before the sums, where quick_log's degree 4 errs by
// 2^-46.13. e ln2 rounds by half an ulp of it, against |ln v| about as large. Below 7/8 it is
// enough next to 7/8, where ln Gamma(z) = 0.083 (e is 0 from 0x1.6ap-1 up, and only ln c and
// the sums round); below zero, for both logarithms, against |A| >= ln pi and ln u - 1 >= 1.77.
// About half of log_kernel_short's instructions, whose 2^-60 these callers have no use for.
inline double lgamma_log(double v) noexcept {
  const quick_log_interval in = quick_log_interval_of(v);
  const kernel_tables::quick_log_entry& entry = in.entry;
  // Subtracting e from the exponent field scales by 2^-e exactly.
  const double m = double_from_bits(bits_of(v) - (static_cast<std::uint64_t>(in.e) << 52));
  const double r = (m - entry.c) * entry.inv_c;
  return (static_cast<double>(in.e) * quick_log_ln2 + entry.log_c) +
         quick_log1p_polynomial(r, quick_log1p_coefficients);
}

// ln Gamma(z) = ln Gamma(1 + z) - ln z for 2^-26 <= z < 7/8 (1 + z exact): the table's
// polynomial and the logarithm are two independent chains. The result lies in [0.083, 18.1].
template <class A = plain_arithmetic>
inline double lgamma_below_fast_value(double z) noexcept {
  return lgamma_table<A>(1 + z) - lgamma_log(z);
}

// ln Gamma(z) for 7/8 <= z < 2^122.
template <class A = plain_arithmetic>
inline double lgamma_above_fast_value(double z) noexcept {
  if (z >= 16) {
    // Below 2^24 ln z from quick_log, the shorter logarithm: its absolute error, below
    // 2^-46.13, meets ln z - 1 >= ln 16 - 1 > 1.77 (no cancellation), so below 2^-46.95 of the
    // product, and the positive terms added after it do not grow that; it falls as ln z grows.
    // quick_log is the plain one on both paths: its bound is what the margin rests on.
    if (z < 0x1p24) return lgamma_stirling<A>(z, quick_log(z));
    return lgamma_stirling<A>(z);
  }
  return lgamma_table<A>(z);
}

// ln Gamma(x) in double for a positive x the fast path answers, from 2^-26 up.
template <class A = plain_arithmetic>
inline double lgamma_positive_fast_value(double z) noexcept {
  return z >= 0.875 ? lgamma_above_fast_value<A>(z) : lgamma_below_fast_value<A>(z);
}

// ln |Gamma(x)| = -A - B for a negative x the fast path answers, with A = ln |sin(pi d)/pi|
// (x = n + d) and B = ln Gamma(1 - x), and in terms the sum |A| + |B|, the size against which
// its error is bounded. The reduction rounds as in round-to-nearest or a directed mode.
template <bool Directed, class A = plain_arithmetic>
inline double lgamma_negative_fast_value(double z, double offset, double& terms) noexcept {
  const nearest_integer n = split_nearest_integer_in<Directed>(z, offset);
  const double v = n.d * n.d;
  const double a_term =
      A::mul_add(log_sin_pi_ratio_quotient<A>(v), v, lgamma_log(std::fabs(n.d)));
  // 1 - z is exact (|z| < 2^23).
  const double u = 1 - z;
  const double b_term = u < 16 ? lgamma_table<A>(u) : lgamma_stirling<A>(u, lgamma_log(u));
  terms = std::fabs(a_term) + std::fabs(b_term);
  return -(a_term + b_term);
}

// Both of the above in the current rounding direction, for the tools that measure them:
// ln |Gamma(x)|, and in terms |result| for x > 0 and |A| + |B| for x < 0.
template <class A>
[[gnu::always_inline]] inline double lgamma_fast_value_in(float x, double& terms) noexcept {
  const double z = x;
  if (z > 0) {
    const double y = z < 0x1p-26 ? lgamma_tiny_fast_value(z) : lgamma_positive_fast_value<A>(z);
    terms = std::fabs(y);
    return y;
  }
  const rounding mode = rounding_direction();
  return mode == rounding::nearest
             ? lgamma_negative_fast_value<false, A>(z, 0, terms)
             : lgamma_negative_fast_value<true, A>(z, shift_offset(mode), terms);
}
inline double lgamma_fast_value(float x, double& terms) noexcept {
  return lgamma_fast_value_in<plain_arithmetic>(x, terms);
}
[[gnu::flatten]] QUORIN_MATH_FMA_TARGET inline double lgamma_fast_value_fma(float x,
                                                                    double& terms) noexcept {
  return lgamma_fast_value_in<fused_arithmetic>(x, terms);
}

// The rounding margins of the FMA code path: its own E_f, the same E_r.
inline constexpr rounding_margin lgamma_margin_fma(
    fma_margin_bound(fast_path_ranges::lgamma_positive),
    fma_directed_margin_bound(fast_path_ranges::lgamma_positive));
inline constexpr rounding_margin lgamma_negative_margin_fma(
    fma_margin_bound(fast_path_ranges::lgamma_negative),
    fma_directed_margin_bound(fast_path_ranges::lgamma_negative));

// The margins a fast path of lgamma uses on its code path.
template <class A>
struct lgamma_margins {
  static constexpr const rounding_margin& positive = lgamma_margin;
  static constexpr const rounding_margin& negative = lgamma_negative_margin;
};
template <>
struct lgamma_margins<fused_arithmetic> {
  static constexpr const rounding_margin& positive = lgamma_margin_fma;
  static constexpr const rounding_margin& negative = lgamma_negative_margin_fma;
};

// The fast path of quorin_lgammaf on either code path: true with the result stored when it
// answers. Inlined into the entry point, so that the result stays in a register.
template <class A>
[[gnu::always_inline]] inline bool lgamma_fast_in(float x, float& result) noexcept {
  const rounding_margin& positive_margin = lgamma_margins<A>::positive;
  const rounding_margin& negative_margin = lgamma_margins<A>::negative;
  const std::uint32_t b = bits_of(x);
  const std::uint32_t a = b & 0x7fffffff;
  if (b < 0x80000000) {
    // [2^-40, 2^122): below it zero and the tiniest arguments, from it up +inf and NaN.
    if (a < 0x2b800000 || a >= 0x7c800000) return false;
  } else {
    if (a < 0x32800000) return false;   // -0 and (-2^-26, 0)
    if (a >= 0x4b000000) return false;  // -inf, NaN and the integers from -2^23 down
    if (a >= 0x3f800000 && float_is_integer(a)) return false;  // poles
  }
  sse_flags_guard guard(x);
  // From 24 to 99 the reference takes ln of (x - 1)!, inexact as a double from 24 on and
  // rounded to it by the x87 unit. (An integer below 128 has its low 17 bits clear.)
  if ((b & 0x1ffff) == 0 && b >= 0x41c00000 && b < 0x42c80000 && float_is_integer(a) &&
      !x87_rounds_like(guard.mode())) {
    return false;
  }
  const bool nearest = guard.rounds_to_nearest();
  const rounding mode = guard.mode();
  float narrowed = 0;
  bool answered;
  if (b < 0x80000000) {
    if (a < 0x3f600000) {
      // Below 7/8 the result lies in [0.083, 27.8], far inside the floats' range: the boundary
      // test alone. The tiny arguments apart, so that the others pay nothing for them.
      const double y = __builtin_expect(a < 0x32800000, 0) ? lgamma_tiny_fast_value(x)
                                                           : lgamma_below_fast_value<A>(x);
      answered = nearest ? positive_margin.narrow_inside_range(y, narrowed)
                         : positive_margin.narrow_inside_range(y, narrowed, mode);
    } else {
      const double y = lgamma_above_fast_value<A>(x);
      answered = nearest ? positive_margin.narrow(y, narrowed)
                         : positive_margin.narrow_directed(y, narrowed);
    }
  } else {
    double terms;
    const double y = nearest ? lgamma_negative_fast_value<false, A>(x, 0, terms)
                         : lgamma_negative_fast_value<true, A>(x, shift_offset(mode), terms);
    // Next to the negative zeros the two terms cancel: answer only where the result keeps a
    // share of them, which turns their error bound into a relative one.
    answered = std::fabs(y) >= lgamma_cancellation_limit * terms &&
               (nearest ? negative_margin.narrow(y, narrowed)
                        : negative_margin.narrow_directed(y, narrowed));
  }
  guard.restore(narrowed);
  if (answered) result = narrowed;
  return answered;
}

[[gnu::always_inline]] inline bool lgamma_fast(float x, float& result) noexcept {
  return lgamma_fast_in<plain_arithmetic>(x, result);
}

// The FMA code path's: the same text with fused steps, inlined into the entry point's FMA
// variant (the tests call it through a pointer).
[[gnu::always_inline, gnu::flatten]] QUORIN_MATH_FMA_TARGET inline bool lgamma_fast_fma(float x,
                                                                        float& result) noexcept {
  return lgamma_fast_in<fused_arithmetic>(x, result);
}

}  // namespace quorin::math::detail
