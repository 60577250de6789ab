// The library's own double-precision exponential and logarithm, for the fast paths: table-
// driven reductions and short polynomials, plain double multiplications and additions (no
// fused multiply-add, no call into the C library, no long double). They assume round-to-
// nearest, which every fast path has checked before it calls them, and they never meet a
// subnormal on their domains, so flush-to-zero and denormals-are-zero do not change them.
//
//   exp_kernel(x)           e^x, -708 <= x <= 709.7;
//   exp_kernel(hi, lo)      e^(hi + lo), the same range for hi, |lo| <= 2^-30;
//                           relative error below 2^-52.8 (half an ulp plus 2^-60), measured
//                           2^-53.0 on sampled arguments.
//   log_kernel_dd(x)        ln x as an unevaluated sum hi + lo, x a positive normal double;
//                           relative error of hi + lo below 2^-58, measured 2^-59.8.
//   log_kernel(x)           ln x rounded to double; relative error below 2^-52.9.
//   log_kernel_short(x)     ln x in plain double, the same reduction without the split of m
//                           and the double-double sums: error below 2^-51.8 |ln x| + 2^-53
//                           (the 2^-53 only when x has more than 40 significant bits, from the
//                           rounding of m c - 1), for the fast paths that need no more.
//   log1p_kernel_dd(t)      ln(1 + t) as hi + lo, t > -1 with 1 + t normal; accurate for small t
//                           too: relative error below 2^-58, measured 2^-59.6.
//   log1p_kernel(t)         the same rounded to double; relative error below 2^-52.9.
//
// The bounds are checked against MPFR by tests/test_exp_log_kernels.cpp. The tables and
// polynomials come from tools/approximations/ (exp, exp_table, log1p, log_table).
#pragma once

#include <cmath>
#include <cstdint>

#include "quorin/math/exact_operations.hpp"

namespace quorin::math::detail {

// An unevaluated sum hi + lo with |lo| at most about half an ulp of hi.
struct double_double {
  double hi;
  double lo;
};

// hi + lo = a + b exactly, hi the rounded sum, for any a and b (Knuth).
inline double_double two_sum(double a, double b) noexcept {
  const double s = a + b;
  const double b_part = s - a;
  const double a_part = s - b_part;
  return {s, (a - a_part) + (b - b_part)};
}

// The same when |a| >= |b| or a = 0 (Dekker).
inline double_double fast_two_sum(double a, double b) noexcept {
  const double s = a + b;
  return {s, b - (s - a)};
}

namespace kernel_tables {

// 2^(j/128), j = 0 .. 127, as hi + lo (tools/approximations/exp_table.sollya).
inline constexpr double_double exp2_fractions[128] = {
  {0x1p0, 0},
  {0x1.0163da9fb3335p0, 0x1.b61299ab8cdb7p-54},
  {0x1.02c9a3e778061p0, -0x1.19083535b085dp-56},
  {0x1.04315e86e7f85p0, -0x1.0a31c1977c96ep-54},
  {0x1.059b0d3158574p0, 0x1.d73e2a475b465p-55},
  {0x1.0706b29ddf6dep0, -0x1.c91dfe2b13c27p-55},
  {0x1.0874518759bc8p0, 0x1.186be4bb284ffp-57},
  {0x1.09e3ecac6f383p0, 0x1.1487818316136p-54},
  {0x1.0b5586cf9890fp0, 0x1.8a62e4adc610bp-54},
  {0x1.0cc922b7247f7p0, 0x1.01edc16e24f71p-54},
  {0x1.0e3ec32d3d1a2p0, 0x1.03a1727c57b53p-59},
  {0x1.0fb66affed31bp0, -0x1.b9bedc44ebd7bp-57},
  {0x1.11301d0125b51p0, -0x1.6c51039449b3ap-54},
  {0x1.12abdc06c31ccp0, -0x1.1b514b36ca5c7p-58},
  {0x1.1429aaea92dep0, -0x1.32fbf9af1369ep-54},
  {0x1.15a98c8a58e51p0, 0x1.2406ab9eeab0ap-55},
  {0x1.172b83c7d517bp0, -0x1.19041b9d78a76p-55},
  {0x1.18af9388c8deap0, -0x1.11023d1970f6cp-54},
  {0x1.1a35beb6fcb75p0, 0x1.e5b4c7b4968e4p-55},
  {0x1.1bbe084045cd4p0, -0x1.95386352ef607p-54},
  {0x1.1d4873168b9aap0, 0x1.e016e00a2643cp-54},
  {0x1.1ed5022fcd91dp0, -0x1.1df98027bb78cp-54},
  {0x1.2063b88628cd6p0, 0x1.dc775814a8495p-55},
  {0x1.21f49917ddc96p0, 0x1.2a97e9494a5eep-55},
  {0x1.2387a6e756238p0, 0x1.9b07eb6c70573p-54},
  {0x1.251ce4fb2a63fp0, 0x1.ac155bef4f4a4p-55},
  {0x1.26b4565e27cddp0, 0x1.2bd339940e9d9p-55},
  {0x1.284dfe1f56381p0, -0x1.a4c3a8c3f0d7ep-54},
  {0x1.29e9df51fdee1p0, 0x1.612e8afad1255p-55},
  {0x1.2b87fd0dad99p0, -0x1.10adcd6381aa4p-59},
  {0x1.2d285a6e4030bp0, 0x1.0024754db41d5p-54},
  {0x1.2ecafa93e2f56p0, 0x1.1ca0f45d52383p-56},
  {0x1.306fe0a31b715p0, 0x1.6f46ad23182e4p-55},
  {0x1.32170fc4cd831p0, 0x1.a9ce78e18047cp-55},
  {0x1.33c08b26416ffp0, 0x1.32721843659a6p-54},
  {0x1.356c55f929ff1p0, -0x1.b5cee5c4e4628p-55},
  {0x1.371a7373aa9cbp0, -0x1.63aeabf42eae2p-54},
  {0x1.38cae6d05d866p0, -0x1.e958d3c9904bdp-54},
  {0x1.3a7db34e59ff7p0, -0x1.5e436d661f5e3p-56},
  {0x1.3c32dc313a8e5p0, -0x1.efff8375d29c3p-54},
  {0x1.3dea64c123422p0, 0x1.ada0911f09ebcp-55},
  {0x1.3fa4504ac801cp0, -0x1.7d023f956f9f3p-54},
  {0x1.4160a21f72e2ap0, -0x1.ef3691c309278p-58},
  {0x1.431f5d950a897p0, -0x1.1c7dde35f7999p-55},
  {0x1.44e086061892dp0, 0x1.89b7a04ef80dp-59},
  {0x1.46a41ed1d0057p0, 0x1.c944bd1648a76p-54},
  {0x1.486a2b5c13cdp0, 0x1.3c1a3b69062fp-56},
  {0x1.4a32af0d7d3dep0, 0x1.9cb62f3d1be56p-54},
  {0x1.4bfdad5362a27p0, 0x1.d4397afec42e2p-56},
  {0x1.4dcb299fddd0dp0, 0x1.8ecdbbc6a7833p-54},
  {0x1.4f9b2769d2ca7p0, -0x1.4b309d25957e3p-54},
  {0x1.516daa2cf6642p0, -0x1.f768569bd93efp-55},
  {0x1.5342b569d4f82p0, -0x1.07abe1db13cadp-55},
  {0x1.551a4ca5d920fp0, -0x1.d689cefede59bp-55},
  {0x1.56f4736b527dap0, 0x1.9bb2c011d93adp-54},
  {0x1.58d12d497c7fdp0, 0x1.295e15b9a1de8p-55},
  {0x1.5ab07dd485429p0, 0x1.6324c054647adp-54},
  {0x1.5c9268a5946b7p0, 0x1.c4b1b816986a2p-60},
  {0x1.5e76f15ad2148p0, 0x1.ba6f93080e65ep-54},
  {0x1.605e1b976dc09p0, -0x1.3e2429b56de47p-54},
  {0x1.6247eb03a5585p0, -0x1.383c17e40b497p-54},
  {0x1.6434634ccc32p0, -0x1.c483c759d8933p-55},
  {0x1.6623882552225p0, -0x1.bb60987591c34p-54},
  {0x1.68155d44ca973p0, 0x1.038ae44f73e65p-57},
  {0x1.6a09e667f3bcdp0, -0x1.bdd3413b26456p-54},
  {0x1.6c012750bdabfp0, -0x1.2895667ff0b0dp-56},
  {0x1.6dfb23c651a2fp0, -0x1.bbe3a683c88abp-57},
  {0x1.6ff7df9519484p0, -0x1.83c0f25860ef6p-55},
  {0x1.71f75e8ec5f74p0, -0x1.16e4786887a99p-55},
  {0x1.73f9a48a58174p0, -0x1.0a8d96c65d53cp-54},
  {0x1.75feb564267c9p0, -0x1.0245957316dd3p-54},
  {0x1.780694fde5d3fp0, 0x1.866b80a02162dp-54},
  {0x1.7a11473eb0187p0, -0x1.41577ee04992fp-55},
  {0x1.7c1ed0130c132p0, 0x1.f124cd1164dd6p-54},
  {0x1.7e2f336cf4e62p0, 0x1.05d02ba15797ep-56},
  {0x1.80427543e1a12p0, -0x1.27c86626d972bp-54},
  {0x1.82589994cce13p0, -0x1.d4c1dd41532d8p-54},
  {0x1.8471a4623c7adp0, -0x1.8d684a341cdfbp-55},
  {0x1.868d99b4492edp0, -0x1.fc6f89bd4f6bap-54},
  {0x1.88ac7d98a6699p0, 0x1.994c2f37cb53ap-54},
  {0x1.8ace5422aa0dbp0, 0x1.6e9f156864b27p-54},
  {0x1.8cf3216b5448cp0, -0x1.0d55e32e9e3aap-56},
  {0x1.8f1ae99157736p0, 0x1.5cc13a2e3976cp-55},
  {0x1.9145b0b91ffc6p0, -0x1.dd6792e582524p-54},
  {0x1.93737b0cdc5e5p0, -0x1.75fc781b57ebcp-57},
  {0x1.95a44cbc8520fp0, -0x1.64b7c96a5f039p-56},
  {0x1.97d829fde4e5p0, -0x1.d185b7c1b85d1p-54},
  {0x1.9a0f170ca07bap0, -0x1.173bd91cee632p-54},
  {0x1.9c49182a3f09p0, 0x1.c7c46b071f2bep-56},
  {0x1.9e86319e32323p0, 0x1.824ca78e64c6ep-56},
  {0x1.a0c667b5de565p0, -0x1.359495d1cd533p-54},
  {0x1.a309bec4a2d33p0, 0x1.6305c7ddc36abp-54},
  {0x1.a5503b23e255dp0, -0x1.d2f6edb8d41e1p-54},
  {0x1.a799e1330b358p0, 0x1.bcb7ecac563c7p-54},
  {0x1.a9e6b5579fdbfp0, 0x1.0fac90ef7fd31p-54},
  {0x1.ac36bbfd3f37ap0, -0x1.f9234cae76cdp-55},
  {0x1.ae89f995ad3adp0, 0x1.7a1cd345dcc81p-54},
  {0x1.b0e07298db666p0, -0x1.bdef54c80e425p-54},
  {0x1.b33a2b84f15fbp0, -0x1.2805e3084d708p-57},
  {0x1.b59728de5593ap0, -0x1.c71dfbbba6de3p-54},
  {0x1.b7f76f2fb5e47p0, -0x1.5584f7e54ac3bp-56},
  {0x1.ba5b030a1064ap0, -0x1.efcd30e54292ep-54},
  {0x1.bcc1e904bc1d2p0, 0x1.23dd07a2d9e84p-55},
  {0x1.bf2c25bd71e09p0, -0x1.efdca3f6b9c73p-54},
  {0x1.c199bdd85529cp0, 0x1.11065895048ddp-55},
  {0x1.c40ab5fffd07ap0, 0x1.b4537e083c60ap-54},
  {0x1.c67f12e57d14bp0, 0x1.2884dff483cadp-54},
  {0x1.c8f6d9406e7b5p0, 0x1.1acbc48805c44p-56},
  {0x1.cb720dcef9069p0, 0x1.503cbd1e949dbp-56},
  {0x1.cdf0b555dc3fap0, -0x1.dd83b53829d72p-55},
  {0x1.d072d4a07897cp0, -0x1.cbc3743797a9cp-54},
  {0x1.d2f87080d89f2p0, -0x1.d487b719d8578p-54},
  {0x1.d5818dcfba487p0, 0x1.2ed02d75b3707p-55},
  {0x1.d80e316c98398p0, -0x1.11ec18beddfe8p-54},
  {0x1.da9e603db3285p0, 0x1.c2300696db532p-54},
  {0x1.dd321f301b46p0, 0x1.2da5778f018c3p-54},
  {0x1.dfc97337b9b5fp0, -0x1.1a5cd4f184b5cp-54},
  {0x1.e264614f5a129p0, -0x1.7b627817a1496p-54},
  {0x1.e502ee78b3ff6p0, 0x1.39e8980a9cc8fp-55},
  {0x1.e7a51fbc74c83p0, 0x1.2d522ca0c8de2p-54},
  {0x1.ea4afa2a490dap0, -0x1.e9c23179c2893p-54},
  {0x1.ecf482d8e67f1p0, -0x1.c93f3b411ad8cp-54},
  {0x1.efa1bee615a27p0, 0x1.dc7f486a4b6bp-54},
  {0x1.f252b376bba97p0, 0x1.3a1a5bf0d8e43p-54},
  {0x1.f50765b6e454p0, 0x1.9d3e12dd8a18bp-54},
  {0x1.f7bfdad9cbe14p0, -0x1.dbb12d006350ap-54},
  {0x1.fa7c1819e90d8p0, 0x1.74853f3a5931ep-55},
  {0x1.fd3c22b8f71f1p0, 0x1.2eb74966579e7p-57},
};

struct log_entry {
  double c;  // a multiple of 2^-12 near 1/m on the entry's interval of m
  double_double minus_log_c;  // ln(1/c), less ln 2 from entry 53 up
};

// For m in [1 + j/128, 1 + (j+1)/128), j = 0 .. 127 (tools/approximations/log_table.sollya).
// c is 1 for j = 0 and 1/2 for j = 127, so that next to x = 1 the reduction is exact and the
// table adds nothing.
inline constexpr log_entry log_reduction[128] = {
  {0x1p0, 0, 0},
  {0x1.fa2p-1, 0x1.7a2c82e212c65p-7, -0x1.d1c95731568a4p-61},
  {0x1.f64p-1, 0x1.3b024b78c5669p-6, 0x1.e23a02f82a1d4p-60},
  {0x1.f26p-1, 0x1.b9e8027e1918ep-6, -0x1.bb4f4fcfb9727p-60},
  {0x1.eeap-1, 0x1.1ad398c6cd588p-5, -0x1.b49716ef271a6p-59},
  {0x1.eaep-1, 0x1.592bbc15215c9p-5, -0x1.e5634e6c1fbfcp-62},
  {0x1.e74p-1, 0x1.95e430f8ce45ep-5, -0x1.67bb43a6e5d7fp-60},
  {0x1.e3ap-1, 0x1.d310ba20455a1p-5, 0x1.4dbdae98f9f4cp-59},
  {0x1.e02p-1, 0x1.074883629640bp-4, -0x1.51ee824c30c1fp-59},
  {0x1.dcap-1, 0x1.254062f0a9417p-4, -0x1.af40c3a9bab6dp-64},
  {0x1.d92p-1, 0x1.4370ce02b7de8p-4, -0x1.308315b2d0329p-59},
  {0x1.d5cp-1, 0x1.60c38ba79945dp-4, -0x1.3bc513ed6a1c8p-58},
  {0x1.d28p-1, 0x1.7d33687c293c9p-4, -0x1.cf063e63e7075p-58},
  {0x1.cf2p-1, 0x1.9af124d64c626p-4, -0x1.4f5f8c466d77ap-59},
  {0x1.cbep-1, 0x1.b7c9832f5801ap-4, 0x1.358893be169bfp-63},
  {0x1.c8cp-1, 0x1.d3b73f37e1f9bp-4, -0x1.fd984b5ff12efp-58},
  {0x1.c58p-1, 0x1.f0f70cdd992e3p-4, 0x1.f6c272c1dca71p-60},
  {0x1.c26p-1, 0x1.06a4d1d26c5e6p-3, -0x1.b22efa3b4dedfp-57},
  {0x1.bf6p-1, 0x1.1454d8953741cp-3, 0x1.6f103ed5fdceap-57},
  {0x1.bc4p-1, 0x1.22aff2ddbd971p-3, -0x1.535834b0ffc28p-60},
  {0x1.b96p-1, 0x1.2ffbf29a6645cp-3, -0x1.b4621a2bc5451p-57},
  {0x1.b66p-1, 0x1.3df3ab13505f7p-3, -0x1.8a4f7c9ebdc82p-57},
  {0x1.b38p-1, 0x1.4b6d6fefe22a4p-3, 0x1.767ab73ca8d5ep-57},
  {0x1.b0ap-1, 0x1.58fe0e4c62eaep-3, -0x1.0111e0128a1b8p-59},
  {0x1.adcp-1, 0x1.66a5d42a3ad34p-3, 0x1.267540052ff1dp-57},
  {0x1.abp-1, 0x1.73cb9074fd14dp-3, -0x1.521a000b4cf01p-57},
  {0x1.a82p-1, 0x1.81a18b4220535p-3, -0x1.75d551b2a6857p-58},
  {0x1.a58p-1, 0x1.8e588ebac2dbfp-3, -0x1.46a9a5dd7ff12p-57},
  {0x1.a2cp-1, 0x1.9bc062f26fc3ap-3, 0x1.b03013cda9bfcp-57},
  {0x1.a02p-1, 0x1.a8a14ffee66bdp-3, 0x1.f2ba95e8bb64bp-57},
  {0x1.9d8p-1, 0x1.b5971a213acdbp-3, -0x1.e2f8aadc42f8fp-57},
  {0x1.9aep-1, 0x1.c2a205610593fp-3, 0x1.839904bfa522dp-57},
  {0x1.986p-1, 0x1.cf21d5ecbaa65p-3, -0x1.163340c0236e7p-58},
  {0x1.95cp-1, 0x1.dc56cae452f5ap-3, -0x1.0abb63cfd2336p-57},
  {0x1.934p-1, 0x1.e8ff2622babc7p-3, 0x1.3d33981e51981p-60},
  {0x1.90ep-1, 0x1.f518262c38082p-3, 0x1.0b8a15d088ef6p-59},
  {0x1.8e6p-1, 0x1.00f40470c7324p-2, 0x1.a5f3a45f05206p-57},
  {0x1.8cp-1, 0x1.07138604d5862p-2, 0x1.cdb16ed4e9138p-56},
  {0x1.89ap-1, 0x1.0d3c7586cd5e4p-2, 0x1.642610bcbfdcep-57},
  {0x1.874p-1, 0x1.136ef02e8290cp-2, -0x1.60c396093faf8p-58},
  {0x1.85p-1, 0x1.1956d3b9bc2fap-2, 0x1.7b9d68d50a15dp-56},
  {0x1.82ap-1, 0x1.1f9c39f74c557p-2, 0x1.515541d5d6c35p-56},
  {0x1.806p-1, 0x1.2596410df963ap-2, -0x1.f442de36410f7p-59},
  {0x1.7e2p-1, 0x1.2b9943b06bd76p-2, -0x1.4c4833124d84ep-63},
  {0x1.7bep-1, 0x1.31a55d07a8591p-2, -0x1.5dfb4b1118495p-56},
  {0x1.79cp-1, 0x1.3763e64645463p-2, -0x1.c1adc46953834p-57},
  {0x1.77ap-1, 0x1.3d2abb3b3b4dfp-2, -0x1.0479718ca1525p-58},
  {0x1.756p-1, 0x1.4351b33743eb9p-2, -0x1.340f4b656e1cp-56},
  {0x1.734p-1, 0x1.4929e8db4e6e4p-2, 0x1.5955b1c3785bp-58},
  {0x1.714p-1, 0x1.4eb1f36b07184p-2, 0x1.1d1b95e5ecebep-60},
  {0x1.6f2p-1, 0x1.549aec5def881p-2, 0x1.7166af2b67691p-56},
  {0x1.6d2p-1, 0x1.5a32eb2e4eacbp-2, 0x1.5d5a4b18b2a7fp-56},
  {0x1.6b2p-1, 0x1.5fd2c78c78828p-2, 0x1.242ad6f292541p-57},
  {0x1.692p-1, -0x1.604dc828f9fa8p-2, 0x1.84487415704cbp-56},
  {0x1.672p-1, -0x1.5a9ded96bc65p-2, 0x1.c04ec2e48f4d5p-57},
  {0x1.652p-1, -0x1.54e5f19e5bde4p-2, 0x1.8a73613f800ddp-63},
  {0x1.634p-1, -0x1.4f81fe4763dp-2, -0x1.84de5807b96b5p-56},
  {0x1.614p-1, -0x1.49b9feb7c176bp-2, -0x1.c58ab60d731b6p-60},
  {0x1.5f6p-1, -0x1.4446dddb9775ep-2, -0x1.e34224b4e750fp-56},
  {0x1.5d8p-1, -0x1.3ecc460ef5f5p-2, 0x1.4313e09807affp-58},
  {0x1.5bap-1, -0x1.394a22c2c68afp-2, 0x1.a43a6074185bcp-58},
  {0x1.59ep-1, -0x1.341f20bffcc36p-2, 0x1.38679425834abp-58},
  {0x1.58p-1, -0x1.2e8e2bae11d31p-2, 0x1.8f4cdb95ebdf9p-56},
  {0x1.564p-1, -0x1.29552f81ff523p-2, -0x1.301771c407dbfp-56},
  {0x1.548p-1, -0x1.241558bfd1404p-2, 0x1.9bae06a5c872dp-65},
  {0x1.52ap-1, -0x1.1e6dd5557e7acp-2, -0x1.3c6d2bcbfa72ap-57},
  {0x1.51p-1, -0x1.1980d2dd4236fp-2, -0x1.9d3d1b0e4d147p-56},
  {0x1.4f4p-1, -0x1.142bfeb9a0474p-2, 0x1.9e7a4a75619eep-56},
  {0x1.4d8p-1, -0x1.0ed005f657da4p-2, -0x1.c56bd2abfe82ap-56},
  {0x1.4bep-1, -0x1.09cf9680fea1fp-2, -0x1.c91ccf17cde5cp-57},
  {0x1.4a2p-1, -0x1.0465a08154ffap-2, 0x1.05f0ad83878e2p-56},
  {0x1.488p-1, -0x1.feb0233e607ccp-3, -0x1.6e32d5e8c707fp-57},
  {0x1.46ep-1, -0x1.f488311d1b493p-3, 0x1.058a0d0c0c448p-57},
  {0x1.454p-1, -0x1.ea5349e23ac0ep-3, 0x1.b2ce30cd2d061p-58},
  {0x1.43ap-1, -0x1.e0114c533197fp-3, 0x1.4990bcaac412fp-59},
  {0x1.42p-1, -0x1.d5c216b4fbb91p-3, -0x1.6e443597e4d4p-57},
  {0x1.408p-1, -0x1.cc320c0176502p-3, -0x1.039a653793a85p-57},
  {0x1.3eep-1, -0x1.c1c909e2d7bd1p-3, 0x1.1010c910f9e12p-57},
  {0x1.3d6p-1, -0x1.b820f2fc7e508p-3, -0x1.77bcc3821db0fp-57},
  {0x1.3bep-1, -0x1.ae6d25f27432cp-3, 0x1.352f1cb7b8c26p-57},
  {0x1.3a6p-1, -0x1.a4ad8639d545dp-3, 0x1.3290e916323ebp-57},
  {0x1.38ep-1, -0x1.9ae1f6dee5b79p-3, 0x1.7c3601090eb17p-57},
  {0x1.376p-1, -0x1.910a5a830e0f4p-3, 0x1.40946d86bfa74p-57},
  {0x1.35ep-1, -0x1.8726935acac62p-3, -0x1.764c6465f6264p-57},
  {0x1.346p-1, -0x1.7d36832b8f0e3p-3, 0x1.74cf74e521faap-58},
  {0x1.33p-1, -0x1.740f8f54037a5p-3, 0x1.b264062a84cdbp-58},
  {0x1.318p-1, -0x1.6a079d0f7aad2p-3, 0x1.eedcbac2a7f18p-62},
  {0x1.302p-1, -0x1.60ca8fe8858afp-3, -0x1.2287fa61504fp-57},
  {0x1.2ecp-1, -0x1.5782cb309162ep-3, 0x1.8d45e51106d5ep-58},
  {0x1.2d6p-1, -0x1.4e3035ed4f533p-3, 0x1.b7f2721ca4572p-57},
  {0x1.2bep-1, -0x1.43f837179ea96p-3, -0x1.43518e61b14e8p-61},
  {0x1.2aap-1, -0x1.3b6a34236e055p-3, 0x1.c799bbcbe6905p-57},
  {0x1.294p-1, -0x1.31f693eb19966p-3, -0x1.b234b8d20972p-58},
  {0x1.27ep-1, -0x1.2877bbc0b6ba6p-3, 0x1.7205e9247dde8p-60},
  {0x1.268p-1, -0x1.1eed90e2dc2c3p-3, 0x1.4e47b44db854p-57},
  {0x1.254p-1, -0x1.16377fb124192p-3, 0x1.e540be89c1eaap-59},
  {0x1.23ep-1, -0x1.0c976b47bd8b8p-3, 0x1.2a6e69610e28cp-60},
  {0x1.22ap-1, -0x1.03cd40a51ac0dp-3, -0x1.2f3828ce0d1ffp-57},
  {0x1.216p-1, -0x1.f5f2c61e80efbp-4, -0x1.8ea33c44dd50ep-60},
  {0x1.202p-1, -0x1.e4377a0da49b7p-4, -0x1.4aae6add4cc22p-61},
  {0x1.1ecp-1, -0x1.d09f72b4c4824p-4, -0x1.80006a9c6606cp-58},
  {0x1.1d8p-1, -0x1.beba818146765p-4, 0x1.e2db7c7d5a13p-58},
  {0x1.1c6p-1, -0x1.ae8e7a104ebc8p-4, -0x1.5d8750887890ep-60},
  {0x1.1b2p-1, -0x1.9c83311a52e69p-4, 0x1.0b6fe7b8b5b41p-58},
  {0x1.19ep-1, -0x1.8a6377a915c29p-4, 0x1.1296e6f9d7a43p-58},
  {0x1.18ap-1, -0x1.782f1f39baf2ap-4, -0x1.9c160d1a8947dp-61},
  {0x1.178p-1, -0x1.67bb0726ec0fcp-4, 0x1.b692c214ddbecp-58},
  {0x1.164p-1, -0x1.555efe40b50b5p-4, 0x1.a1cde5c772a1ap-58},
  {0x1.152p-1, -0x1.44c6dfb9b7606p-4, -0x1.75f0688514f9bp-58},
  {0x1.14p-1, -0x1.341d7961bd1d1p-4, 0x1.b599f227becbbp-58},
  {0x1.12cp-1, -0x1.2185b3b75a1cep-4, -0x1.d81c3373f1357p-58},
  {0x1.11ap-1, -0x1.10b75afd660c6p-4, -0x1.7330e591f579p-60},
  {0x1.108p-1, -0x1.ffae9119b9303p-5, -0x1.ba13162a9c446p-60},
  {0x1.0f6p-1, -0x1.ddcaadb46ef1bp-5, -0x1.09ab6f79cf161p-62},
  {0x1.0e4p-1, -0x1.bbc2bfc44f417p-5, -0x1.e5bafa0943c21p-60},
  {0x1.0d2p-1, -0x1.99967a4f2b1c8p-5, -0x1.976b97544edd3p-59},
  {0x1.0cp-1, -0x1.77458f632dcfcp-5, -0x1.18d3ca87b9296p-59},
  {0x1.0bp-1, -0x1.58a5bafc8e4d5p-5, 0x1.ce55c2b4e2b72p-59},
  {0x1.09ep-1, -0x1.360ebf5d83765p-5, -0x1.9281d2d2c97b2p-59},
  {0x1.08cp-1, -0x1.13523785971f3p-5, 0x1.876e3f4b360c5p-59},
  {0x1.07cp-1, -0x1.e8a3ee30cdcacp-6, -0x1.7086b1c00b395p-63},
  {0x1.06ap-1, -0x1.a29b453fcb6eep-6, 0x1.1ee76475a0b6cp-61},
  {0x1.05ap-1, -0x1.641a176270d6fp-6, -0x1.8ca45dca6d9e5p-60},
  {0x1.04ap-1, -0x1.255ba259f78e4p-6, 0x1.f7c6f338ad3a6p-60},
  {0x1.038p-1, -0x1.bcf712c74384cp-7, 0x1.f6842688f499ap-62},
  {0x1.028p-1, -0x1.3e7295d25a7d9p-7, 0x1.ff29a11443a06p-65},
  {0x1.018p-1, -0x1.7ee11ebd82e94p-8, 0x1.61e96e2fc5d9p-62},
  {0x1p-1, 0, 0},
};

}  // namespace kernel_tables

// e^(hi + lo): hi = k ln2/128 + r with |r| <= ln2/256, e^(hi + lo) = 2^(k/128) e^(r + lo).
inline double exp_kernel(double hi, double lo) noexcept {
  constexpr double inverse_step = 0x1.71547652b82fep7;  // 128/ln2
  // ln2/128 = step_hi + step_lo; step_hi has 34 bits, so k step_hi is exact for |k| < 2^18
  // and hi - k step_hi is exact (Sterbenz).
  constexpr double step_hi = 0x1.62e42fef8p-8;
  constexpr double step_lo = 0x1.1cf79abc9e3b4p-43;
  // Adding 1.5 * 2^52 rounds to an integer in round-to-nearest; the low bits hold k.
  constexpr double shift = 0x1.8p52;
  const double shifted = hi * inverse_step + shift;
  const double k_value = shifted - shift;
  const auto k = static_cast<std::int64_t>(bits_of(shifted) - bits_of(shift));
  const double r = (hi - k_value * step_hi) + (lo - k_value * step_lo);

  // e^r - 1 - r on [-ln2/256, ln2/256] widened by 2^-30, degree 5, relative error of
  // 1 + r + ... below 2^-65.3 (tools/approximations/exp.sollya).
  constexpr double c2 = 0x1.ffffffffffdbdp-2;
  constexpr double c3 = 0x1.5555555555766p-3;
  constexpr double c4 = 0x1.55555cf16eb43p-5;
  constexpr double c5 = 0x1.11110f0d040c8p-7;
  const double r2 = r * r;
  const double p = r + r2 * ((c2 + r * c3) + r2 * (c4 + r * c5));

  const std::int64_t j = k & 127;
  const int e = static_cast<int>((k - j) / 128);
  const double_double t = kernel_tables::exp2_fractions[j];
  return (t.hi + (t.hi * p + t.lo)) * power_of_two(e);
}

inline double exp_kernel(double x) noexcept {
  return exp_kernel(x, 0.0);
}

// ln(1 + r) - r for -0x1.2p-8 <= r <= 0x1.02p-7: the polynomial of degree 7 whose relative
// error as an approximation of ln(1 + r) is below 2^-60 (tools/approximations/log1p.sollya).
inline constexpr double log1p_tail_coefficients[5] = {
    0x1.55555555541f7p-2, -0x1.000000006ee68p-2, 0x1.99999f13d03ap-3, -0x1.5555ba8d3af4p-3,
    0x1.21ad7b9623d32p-3,  // r^3 .. r^7
};
inline double log1p_tail(double r) noexcept {
  const double* c = log1p_tail_coefficients;
  return (r * r) * (-0.5 + r * (c[0] + r * (c[1] + r * (c[2] + r * (c[3] + r * c[4])))));
}

// ln x = e ln2 + ln(1/c) + ln(1 + r) with x = 2^e m, 1 <= m < 2, and r = m c - 1 formed
// exactly: m is split into a 40-bit head and a tail so that both products with the 13-bit c
// are exact.
inline double_double log_kernel_dd(double x) noexcept {
  // ln 2 = ln2_hi + ln2_lo; ln2_hi has 42 bits, so e ln2_hi is exact.
  constexpr double ln2_hi = 0x1.62e42fefa38p-1;
  constexpr double ln2_lo = 0x1.ef35793c7673p-45;
  const std::uint64_t b = bits_of(x);
  const unsigned j = static_cast<unsigned>(b >> 45) & 127;
  // From entry 53 (m near sqrt 2) up the exponent counts one higher and the table holds
  // ln(1/c) - ln 2, so that next to 1 from below nothing large cancels.
  const int e = static_cast<int>(b >> 52) - 1023 + (j >= 53 ? 1 : 0);
  const double m = double_from_bits((b & 0x000fffffffffffffull) | 0x3ff0000000000000ull);
  const double m_head = double_from_bits(bits_of(m) & ~std::uint64_t{0x1fff});
  const double m_tail = m - m_head;
  const kernel_tables::log_entry& entry = kernel_tables::log_reduction[j];
  // m_head c is within 2^-7 of 1, so subtracting 1 is exact as well.
  const double_double r = two_sum(m_head * entry.c - 1, m_tail * entry.c);

  const double s = r.hi;
  const double tail = log1p_tail(s);

  const double ed = e;
  const double_double head = two_sum(ed * ln2_hi, entry.minus_log_c.hi);
  const double_double sum = two_sum(head.hi, s);
  const double lo =
      (head.lo + sum.lo) + ((ed * ln2_lo + entry.minus_log_c.lo) + (r.lo + tail));
  // |lo| is far below |sum.hi| unless both are zero (x = 1).
  return fast_two_sum(sum.hi, lo);
}

inline double log_kernel(double x) noexcept {
  const double_double v = log_kernel_dd(x);
  return v.hi + v.lo;
}

// The reduction of log_kernel_dd with r = m c - 1 rounded once (exact when m has at most 40
// significant bits), the polynomial of log1p_tail by Estrin's scheme for a shorter dependency
// chain, and the sum taken in double from its small end.
inline double log_kernel_short(double x) noexcept {
  constexpr double ln2_hi = 0x1.62e42fefa38p-1;
  constexpr double ln2_lo = 0x1.ef35793c7673p-45;
  const double* c = log1p_tail_coefficients;
  const std::uint64_t b = bits_of(x);
  const unsigned j = static_cast<unsigned>(b >> 45) & 127;
  const int e = static_cast<int>(b >> 52) - 1023 + (j >= 53 ? 1 : 0);
  const double m = double_from_bits((b & 0x000fffffffffffffull) | 0x3ff0000000000000ull);
  const kernel_tables::log_entry& entry = kernel_tables::log_reduction[j];
  const double r = m * entry.c - 1;
  const double r2 = r * r;
  const double r4 = r2 * r2;
  const double tail =
      r2 * ((-0.5 + r * c[0]) + r2 * (c[1] + r * c[2]) + r4 * (c[3] + r * c[4]));
  const double ed = e;
  return (ed * ln2_hi + entry.minus_log_c.hi) + (r + (tail + (ed * ln2_lo + entry.minus_log_c.lo)));
}

// ln(1 + t). Small t go to the polynomial directly, so that nothing of t is lost to the
// rounding of 1 + t. Otherwise ln(1 + t) = ln u + ln(1 + d/u) with u = 1 + t rounded and
// d = 1 + t - u exactly; |d/u| <= 2^-53, so the second term is d/u to far below the bound,
// and |ln(1 + t)| >= 2^-8.1 leaves the rounding of d/u harmless.
inline double_double log1p_kernel_dd(double t) noexcept {
  if (std::fabs(t) < 0x1p-8) return fast_two_sum(t, log1p_tail(t));
  const double_double u = two_sum(1.0, t);
  const double_double v = log_kernel_dd(u.hi);
  return fast_two_sum(v.hi, v.lo + u.lo / u.hi);
}

inline double log1p_kernel(double t) noexcept {
  const double_double v = log1p_kernel_dd(t);
  return v.hi + v.lo;
}

}  // namespace quorin::math::detail
