// The library's own double-precision exponential and logarithm, for the fast paths: table-
// driven reductions and short polynomials, plain double multiplications and additions (no
// fused multiply-add, no call into the C library, no long double). The bounds below are for
// round-to-nearest; in a directed mode each rounding may err by a whole unit instead of half,
// so the callers' directed rows are measured in that mode. The shift in exp_kernel(x) finds
// the nearest integer in round-to-nearest alone; exp_kernel(x, offset) is the reduction made
// exact in every mode. They never meet a subnormal on their domains, so flush-to-zero and
// denormals-are-zero do not change them.
//
//   exp_kernel(x)           e^x, -708 <= x <= 709.7; relative error below 2^-52.8 (half an
//                           ulp plus 2^-60).
//   exp_kernel(x, offset)   the same reduction made exact in every rounding direction, for
//                           fast paths that answer in the directed modes too.
//   log_kernel_short(x)     ln x in plain double, x a positive normal double, by a table of
//                           1/c and ln(1/c): error below 2^-51.8 |ln x| + 2^-53
//                           (the 2^-53 only when x has more than 40 significant bits, from the
//                           rounding of m c - 1), for the fast paths that need no more.
//   quick_log1p(t)          ln(1 + t) rounded to double, t > -1 with 1 + t normal: a
//                           shorter reduction and polynomial for the float fast paths, whose
//                           margins need far less; relative error below 2^-48.0.
//   quick_log(v)            ln v, v a positive normal double, on quick_log1p's reduction
//                           with a shorter polynomial: error below 2^-50.9 |ln v| + 2^-46.1,
//                           for callers whose |ln v| is not small.
//   quick_log_pair(u)       ln u in both lanes of an SSE2 register, u exact and positive
//                           normal: each lane quick_log1p(u - 1, u) to the bit.
//
// The bounds are checked against MPFR by tests/test_exp_log_kernels.cpp. The tables and
// polynomials come from tools/approximations/ (exp, exp_table, log1p, log_table, quick_log1p,
// quick_log_table, quick_log).
#pragma once

#include <emmintrin.h>

#include <cmath>
#include <cstdint>

#include "quorin/math/arithmetic_policy.hpp"
#include "quorin/math/exact_operations.hpp"

namespace quorin::math::detail {

// An unevaluated sum hi + lo with |lo| at most about half an ulp of hi.
struct double_double {
  double hi;
  double lo;
};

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

struct quick_log_entry {
  double c;       // the centre of the entry's interval of m, a multiple of 2^-10; 1 next to 1
  double inv_c;   // 1/c rounded
  double log_c;   // ln c rounded
};

// For m in [0x1.6ap-1, 0x1.6ap0) cut at the bit patterns into 256 intervals: of width 2^-9
// below 1 (entries 0 .. 149) and 2^-8 above (150 .. 255). Entries 149 and 150, next to 1,
// have c = 1, so that ln(1 + t) for small t keeps every bit of t
// (tools/approximations/quick_log_table.sollya).
alignas(64) inline constexpr quick_log_entry quick_log_reduction[256] = {
  {0x1.6a8p-1, 0x1.6993f349cc726p0, -0x1.61965cdb02c1fp-2},
  {0x1.6b8p-1, 0x1.68954dd2390bap0, -0x1.5ec433d5c35aep-2},
  {0x1.6c8p-1, 0x1.67980e0bf08c7p0, -0x1.5bf406b543db2p-2},
  {0x1.6d8p-1, 0x1.669c31075ab4p0, -0x1.5925d2b112a59p-2},
  {0x1.6e8p-1, 0x1.65a1b3dd13357p0, -0x1.565995069514cp-2},
  {0x1.6f8p-1, 0x1.64a893adcd25fp0, -0x1.538f4af8f72fep-2},
  {0x1.708p-1, 0x1.63b0cda236e1cp0, -0x1.50c6f1d11b97cp-2},
  {0x1.718p-1, 0x1.62ba5eeade65ep0, -0x1.4e0086dd8bacap-2},
  {0x1.728p-1, 0x1.61c544c0161c5p0, -0x1.4b3c077267e9ap-2},
  {0x1.738p-1, 0x1.60d17c61da198p0, -0x1.487970e95877p-2},
  {0x1.748p-1, 0x1.5fdf0317b5c6fp0, -0x1.45b8c0a17df13p-2},
  {0x1.758p-1, 0x1.5eedd630a9fb3p0, -0x1.42f9f3ff62642p-2},
  {0x1.768p-1, 0x1.5dfdf303137b6p0, -0x1.403d086cea79cp-2},
  {0x1.778p-1, 0x1.5d0f56ec91e57p0, -0x1.3d81fb5946dbap-2},
  {0x1.788p-1, 0x1.5c21ff51ef005p0, -0x1.3ac8ca38e5c5fp-2},
  {0x1.798p-1, 0x1.5b35e99f06714p0, -0x1.3811728564cb2p-2},
  {0x1.7a8p-1, 0x1.5a4b1346add2bp0, -0x1.355bf1bd82c8bp-2},
  {0x1.7b8p-1, 0x1.596179c29d2cep0, -0x1.32a84565120a8p-2},
  {0x1.7c8p-1, 0x1.58791a9357ccep0, -0x1.2ff66b04ea9d4p-2},
  {0x1.7d8p-1, 0x1.5791f34015792p0, -0x1.2d46602adcceep-2},
  {0x1.7e8p-1, 0x1.56ac0156ac015p0, -0x1.2a982269a3dbfp-2},
  {0x1.7f8p-1, 0x1.55c7426b79286p0, -0x1.27ebaf58d8c9dp-2},
  {0x1.808p-1, 0x1.54e3b4194ce66p0, -0x1.25410494e56c7p-2},
  {0x1.818p-1, 0x1.5401540154015p0, -0x1.22981fbef797bp-2},
  {0x1.828p-1, 0x1.53201fcb02fb1p0, -0x1.1ff0fe7cf47a7p-2},
  {0x1.838p-1, 0x1.5240152401524p0, -0x1.1d4b9e796c245p-2},
  {0x1.848p-1, 0x1.516131c015161p0, -0x1.1aa7fd638d33fp-2},
  {0x1.858p-1, 0x1.508373590ec9cp0, -0x1.180618ef18adfp-2},
  {0x1.868p-1, 0x1.4fa6d7aeb597cp0, -0x1.1565eed455fc3p-2},
  {0x1.878p-1, 0x1.4ecb5c86b3d24p0, -0x1.12c77cd00713bp-2},
  {0x1.888p-1, 0x1.4df0ffac83c01p0, -0x1.102ac0a35cc1cp-2},
  {0x1.898p-1, 0x1.4d17bef15cb4ep0, -0x1.0d8fb813eb1efp-2},
  {0x1.8a8p-1, 0x1.4c3f982c20723p0, -0x1.0af660eb9e279p-2},
  {0x1.8b8p-1, 0x1.4b68893948d1cp0, -0x1.085eb8f8ae797p-2},
  {0x1.8c8p-1, 0x1.4a928ffad5b5cp0, -0x1.05c8be0d9635ap-2},
  {0x1.8d8p-1, 0x1.49bdaa583b401p0, -0x1.03346e0106062p-2},
  {0x1.8e8p-1, 0x1.48e9d63e504d1p0, -0x1.00a1c6adda473p-2},
  {0x1.8f8p-1, 0x1.4817119f3d325p0, -0x1.fc218be620a5ep-3},
  {0x1.908p-1, 0x1.47455a726abf2p0, -0x1.f702d36777dfp-3},
  {0x1.918p-1, 0x1.4674aeb4717e9p0, -0x1.f1e75fadf9bdep-3},
  {0x1.928p-1, 0x1.45a50c670938fp0, -0x1.eccf2c8fe920ap-3},
  {0x1.938p-1, 0x1.44d67190f8b43p0, -0x1.e7ba35eb77e2ap-3},
  {0x1.948p-1, 0x1.4408dc3e05b22p0, -0x1.e2a877a6b2c12p-3},
  {0x1.958p-1, 0x1.433c4a7ee52b4p0, -0x1.dd99edaf6d7e9p-3},
  {0x1.968p-1, 0x1.4270ba692bc4dp0, -0x1.d88e93fb2f45p-3},
  {0x1.978p-1, 0x1.41a62a173e821p0, -0x1.d38666871f465p-3},
  {0x1.988p-1, 0x1.40dc97a843ae8p0, -0x1.ce816157f1988p-3},
  {0x1.998p-1, 0x1.4014014014014p0, -0x1.c97f8079d44ecp-3},
  {0x1.9a8p-1, 0x1.3f4c65072bf74p0, -0x1.c480c0005ccd1p-3},
  {0x1.9b8p-1, 0x1.3e85c12a9d651p0, -0x1.bf851c067555fp-3},
  {0x1.9c8p-1, 0x1.3dc013dc013dcp0, -0x1.ba8c90ae4ad19p-3},
  {0x1.9d8p-1, 0x1.3cfb5b51698ebp0, -0x1.b5971a213acdbp-3},
  {0x1.9e8p-1, 0x1.3c3795c553afbp0, -0x1.b0a4b48fc1b46p-3},
  {0x1.9f8p-1, 0x1.3b74c1769aa5cp0, -0x1.abb55c31693adp-3},
  {0x1.a08p-1, 0x1.3ab2dca869b81p0, -0x1.a6c90d44b704ep-3},
  {0x1.a18p-1, 0x1.39f1e5a22f36ep0, -0x1.a1dfc40f1b7f1p-3},
  {0x1.a28p-1, 0x1.3931daaf8f721p0, -0x1.9cf97cdce0ec3p-3},
  {0x1.a38p-1, 0x1.3872ba2057e04p0, -0x1.981634011aa75p-3},
  {0x1.a48p-1, 0x1.37b4824872744p0, -0x1.9335e5d594989p-3},
  {0x1.a58p-1, 0x1.36f7317fd9212p0, -0x1.8e588ebac2dbfp-3},
  {0x1.a68p-1, 0x1.363ac622898b1p0, -0x1.897e2b17b19a5p-3},
  {0x1.a78p-1, 0x1.357f3e9078e5bp0, -0x1.84a6b759f512fp-3},
  {0x1.a88p-1, 0x1.34c4992d87fd9p0, -0x1.7fd22ff599d4fp-3},
  {0x1.a98p-1, 0x1.340ad461776d3p0, -0x1.7b0091651528cp-3},
  {0x1.aa8p-1, 0x1.3351ee97dbfc6p0, -0x1.7631d82935a86p-3},
  {0x1.ab8p-1, 0x1.3299e6401329ap0, -0x1.716600c914054p-3},
  {0x1.ac8p-1, 0x1.31e2b9cd37dc2p0, -0x1.6c9d07d203fc7p-3},
  {0x1.ad8p-1, 0x1.312c67b6173eep0, -0x1.67d6e9d785771p-3},
  {0x1.ae8p-1, 0x1.3076ee7525c2cp0, -0x1.6313a37335d76p-3},
  {0x1.af8p-1, 0x1.2fc24c8874486p0, -0x1.5e533144c1719p-3},
  {0x1.b08p-1, 0x1.2f0e8071a5703p0, -0x1.59958ff1d52f1p-3},
  {0x1.b18p-1, 0x1.2e5b88b5e3104p0, -0x1.54dabc26105d2p-3},
  {0x1.b28p-1, 0x1.2da963ddd3cfbp0, -0x1.5022b292f6a45p-3},
  {0x1.b38p-1, 0x1.2cf8107590e67p0, -0x1.4b6d6fefe22a4p-3},
  {0x1.b48p-1, 0x1.2c478d0c9c013p0, -0x1.46baf0f9f5db7p-3},
  {0x1.b58p-1, 0x1.2b97d835d548ep0, -0x1.420b32740fdd4p-3},
  {0x1.b68p-1, 0x1.2ae8f087718dp0, -0x1.3d5e3126bc27fp-3},
  {0x1.b78p-1, 0x1.2a3ad49af0907p0, -0x1.38b3e9e027479p-3},
  {0x1.b88p-1, 0x1.298d830d1378p0, -0x1.340c59741142ep-3},
  {0x1.b98p-1, 0x1.28e0fa7dd35a3p0, -0x1.2f677cbbc0a96p-3},
  {0x1.ba8p-1, 0x1.2835399057efdp0, -0x1.2ac55095f5c59p-3},
  {0x1.bb8p-1, 0x1.278a3eeaee65p0, -0x1.2625d1e6ddf57p-3},
  {0x1.bc8p-1, 0x1.26e009370049cp0, -0x1.2188fd9807263p-3},
  {0x1.bd8p-1, 0x1.263697210aa18p0, -0x1.1ceed09853752p-3},
  {0x1.be8p-1, 0x1.258de75895121p0, -0x1.185747dbecf34p-3},
  {0x1.bf8p-1, 0x1.24e5f89029305p0, -0x1.13c2605c398c3p-3},
  {0x1.c08p-1, 0x1.243ec97d49eaep0, -0x1.0f301717cf0fbp-3},
  {0x1.c18p-1, 0x1.239858d86b11fp0, -0x1.0aa06912675d5p-3},
  {0x1.c28p-1, 0x1.22f2a55ce8fc5p0, -0x1.06135354d4b18p-3},
  {0x1.c38p-1, 0x1.224dadc900489p0, -0x1.0188d2ecf614p-3},
  {0x1.c48p-1, 0x1.21a970ddc5ba7p0, -0x1.fa01c9db57ce2p-4},
  {0x1.c58p-1, 0x1.2105ed5f1e336p0, -0x1.f0f70cdd992e3p-4},
  {0x1.c68p-1, 0x1.20632213b6c6dp0, -0x1.e7f1691a32d3ep-4},
  {0x1.c78p-1, 0x1.1fc10dc4fce8bp0, -0x1.def0d8d466db9p-4},
  {0x1.c88p-1, 0x1.1f1faf3f16b64p0, -0x1.d5f55659210e2p-4},
  {0x1.c98p-1, 0x1.1e7f0550db594p0, -0x1.ccfedbfee13a8p-4},
  {0x1.ca8p-1, 0x1.1ddf0ecbcb841p0, -0x1.c40d6425a5cb1p-4},
  {0x1.cb8p-1, 0x1.1d3fca840a074p0, -0x1.bb20e936d6974p-4},
  {0x1.cc8p-1, 0x1.1ca13750547fep0, -0x1.b23965a52ffp-4},
  {0x1.cd8p-1, 0x1.1c035409fc1dfp0, -0x1.a956d3ecade63p-4},
  {0x1.ce8p-1, 0x1.1b661f8cde833p0, -0x1.a0792e9277cacp-4},
  {0x1.cf8p-1, 0x1.1ac998b75eb9p0, -0x1.97a07024cbe74p-4},
  {0x1.d08p-1, 0x1.1a2dbe6a5e3e4p0, -0x1.8ecc933aeb6e8p-4},
  {0x1.d18p-1, 0x1.19928f89362b7p0, -0x1.85fd927506a48p-4},
  {0x1.d28p-1, 0x1.18f80af9b06dcp0, -0x1.7d33687c293c9p-4},
  {0x1.d38p-1, 0x1.185e2fa401186p0, -0x1.746e100226ed9p-4},
  {0x1.d48p-1, 0x1.17c4fc72bfcb9p0, -0x1.6bad83c1883b6p-4},
  {0x1.d58p-1, 0x1.172c7052e1316p0, -0x1.62f1be7d77743p-4},
  {0x1.d68p-1, 0x1.16948a33b08fap0, -0x1.5a3abb01ade25p-4},
  {0x1.d78p-1, 0x1.15fd4906c96f1p0, -0x1.518874226130ap-4},
  {0x1.d88p-1, 0x1.1566abc011567p0, -0x1.48dae4bc31018p-4},
  {0x1.d98p-1, 0x1.14d0b155b19aep0, -0x1.403207b414b7fp-4},
  {0x1.da8p-1, 0x1.143b58c01143bp0, -0x1.378dd7f749714p-4},
  {0x1.db8p-1, 0x1.13a6a0f9cf01ep0, -0x1.2eee507b40301p-4},
  {0x1.dc8p-1, 0x1.131288ffbb3b6p0, -0x1.26536c3d8c369p-4},
  {0x1.dd8p-1, 0x1.127f0fd0d2295p0, -0x1.1dbd2643d190bp-4},
  {0x1.de8p-1, 0x1.11ec346e36092p0, -0x1.152b799bb3cc9p-4},
  {0x1.df8p-1, 0x1.1159f5db29606p0, -0x1.0c9e615ac4e17p-4},
  {0x1.e08p-1, 0x1.10c8531d0952ep0, -0x1.0415d89e74444p-4},
  {0x1.e18p-1, 0x1.10374b3b480aap0, -0x1.f723b517fc523p-5},
  {0x1.e28p-1, 0x1.0fa6dd3f67322p0, -0x1.e624c4a0b5e1bp-5},
  {0x1.e38p-1, 0x1.0f170834f27fap0, -0x1.d52ed6405d86fp-5},
  {0x1.e48p-1, 0x1.0e87cb297a51ep0, -0x1.c441e06f72a9ep-5},
  {0x1.e58p-1, 0x1.0df9252c8e5e6p0, -0x1.b35dd9b58baadp-5},
  {0x1.e68p-1, 0x1.0d6b154fb86f9p0, -0x1.a282b8a936171p-5},
  {0x1.e78p-1, 0x1.0cdd9aa677344p0, -0x1.91b073efd7314p-5},
  {0x1.e88p-1, 0x1.0c50b446391f3p0, -0x1.80e7023d8ccc4p-5},
  {0x1.e98p-1, 0x1.0bc4614657569p0, -0x1.70265a550e777p-5},
  {0x1.ea8p-1, 0x1.0b38a0c010b39p0, -0x1.5f6e73078efb8p-5},
  {0x1.eb8p-1, 0x1.0aad71ce84d16p0, -0x1.4ebf43349e26fp-5},
  {0x1.ec8p-1, 0x1.0a22d38eaf2bfp0, -0x1.3e18c1ca0ae92p-5},
  {0x1.ed8p-1, 0x1.0998c51f624d5p0, -0x1.2d7ae5c3c5baep-5},
  {0x1.ee8p-1, 0x1.090f45a1430aap0, -0x1.1ce5a62bc353ap-5},
  {0x1.ef8p-1, 0x1.08865436c3cf7p0, -0x1.0c58fa19dfaaap-5},
  {0x1.f08p-1, 0x1.07fdf0041ff7cp0, -0x1.f7a9b16782856p-6},
  {0x1.f18p-1, 0x1.0776182f57386p0, -0x1.d6b2725979802p-6},
  {0x1.f28p-1, 0x1.06eecbe029155p0, -0x1.b5cc258b718e6p-6},
  {0x1.f38p-1, 0x1.06680a4010668p0, -0x1.94f6b99a24475p-6},
  {0x1.f48p-1, 0x1.05e1d27a3ee9cp0, -0x1.74321d3d006d3p-6},
  {0x1.f58p-1, 0x1.055c23bb98e2ap0, -0x1.537e3f45f3565p-6},
  {0x1.f68p-1, 0x1.04d6fd32b0c7bp0, -0x1.32db0ea132e22p-6},
  {0x1.f78p-1, 0x1.04525e0fc2fcbp0, -0x1.12487a5507f7p-6},
  {0x1.f88p-1, 0x1.03ce4584b19ap0, -0x1.e38ce3033310cp-7},
  {0x1.f98p-1, 0x1.034ab2c50040dp0, -0x1.a2a9c6c170462p-7},
  {0x1.fa8p-1, 0x1.02c7a505cffbfp0, -0x1.61e77e8b53fc6p-7},
  {0x1.fb8p-1, 0x1.02451b7ddb2d2p0, -0x1.2145e939ef1e9p-7},
  {0x1.fc8p-1, 0x1.01c315657186bp0, -0x1.c189cbb0e27fbp-8},
  {0x1.fd8p-1, 0x1.014191f674111p0, -0x1.40c8a747878e2p-8},
  {0x1.fe8p-1, 0x1.00c0906c513cfp0, -0x1.80904828985cp-9},
  {0x1p0, 0x1p0, 0},
  {0x1p0, 0x1p0, 0},
  {0x1.018p0, 0x1.fd04794a10e6ap-1, 0x1.7ee11ebd82e94p-8},
  {0x1.028p0, 0x1.fb0c610d5e939p-1, 0x1.3e7295d25a7d9p-7},
  {0x1.038p0, 0x1.f9182b6813bafp-1, 0x1.bcf712c74384cp-7},
  {0x1.048p0, 0x1.f727cce5f530ap-1, 0x1.1d7f7eb9eebe7p-6},
  {0x1.058p0, 0x1.f53b3a3fa204ep-1, 0x1.5c45a51b8d389p-6},
  {0x1.068p0, 0x1.f3526859b8cecp-1, 0x1.9ace7551cc514p-6},
  {0x1.078p0, 0x1.f16d4c4401f17p-1, 0x1.d91a66c543cc4p-6},
  {0x1.088p0, 0x1.ef8bdb389ebadp-1, 0x1.0b94f7c196176p-5},
  {0x1.098p0, 0x1.edae0a9b3d3a5p-1, 0x1.2a7ec2214e873p-5},
  {0x1.0a8p0, 0x1.ebd3cff850b0cp-1, 0x1.494acc34d911cp-5},
  {0x1.0b8p0, 0x1.e9fd21044e799p-1, 0x1.67f94f094bd98p-5},
  {0x1.0c8p0, 0x1.e829f39aef509p-1, 0x1.868a83083f6cfp-5},
  {0x1.0d8p0, 0x1.e65a3dbe74d6bp-1, 0x1.a4fe9ffa3d235p-5},
  {0x1.0e8p0, 0x1.e48df596f3394p-1, 0x1.c355dd0921f2dp-5},
  {0x1.0f8p0, 0x1.e2c511719ee16p-1, 0x1.e19070c276016p-5},
  {0x1.108p0, 0x1.e0ff87c01e1p-1, 0x1.ffae9119b9303p-5},
  {0x1.118p0, 0x1.df3d4f17de4dbp-1, 0x1.0ed839b5526fep-4},
  {0x1.128p0, 0x1.dd7e5e316d94cp-1, 0x1.1dcb263db1944p-4},
  {0x1.138p0, 0x1.dbc2abe7d71d4p-1, 0x1.2cb0283f5de1fp-4},
  {0x1.148p0, 0x1.da0a2f3803b41p-1, 0x1.3b87598b1b6eep-4},
  {0x1.158p0, 0x1.d854df401d855p-1, 0x1.4a50d3aa1b04p-4},
  {0x1.168p0, 0x1.d6a2b33ef7448p-1, 0x1.590cafdf01c28p-4},
  {0x1.178p0, 0x1.d4f3a293769cap-1, 0x1.67bb0726ec0fcp-4},
  {0x1.188p0, 0x1.d347a4bc01d34p-1, 0x1.765bf23a6be13p-4},
  {0x1.198p0, 0x1.d19eb155f08a4p-1, 0x1.84ef898e8282ap-4},
  {0x1.1a8p0, 0x1.cff8c01cff8cp-1, 0x1.9375e55595edep-4},
  {0x1.1b8p0, 0x1.ce55c8eac79p-1, 0x1.a1ef1d8061cd4p-4},
  {0x1.1c8p0, 0x1.ccb5c3b636e3ap-1, 0x1.b05b49bee43fep-4},
  {0x1.1d8p0, 0x1.cb18a8930de6p-1, 0x1.beba818146765p-4},
  {0x1.1e8p0, 0x1.c97e6fb15e44dp-1, 0x1.cd0cdbf8c13e1p-4},
  {0x1.1f8p0, 0x1.c7e7115d0ce95p-1, 0x1.db5270187d927p-4},
  {0x1.208p0, 0x1.c65285fd56843p-1, 0x1.e98b549671467p-4},
  {0x1.218p0, 0x1.c4c0c61456a8ep-1, 0x1.f7b79fec37ddfp-4},
  {0x1.228p0, 0x1.c331ca3e91679p-1, 0x1.02ebb42bf3d4bp-3},
  {0x1.238p0, 0x1.c1a58b327f576p-1, 0x1.09f561ee719c3p-3},
  {0x1.248p0, 0x1.c01c01c01c01cp-1, 0x1.10f8e422539b1p-3},
  {0x1.258p0, 0x1.be9526d0769fap-1, 0x1.17f6458fca611p-3},
  {0x1.268p0, 0x1.bd10f365451b6p-1, 0x1.1eed90e2dc2c3p-3},
  {0x1.278p0, 0x1.bb8f609879493p-1, 0x1.25ded0abc6ad2p-3},
  {0x1.288p0, 0x1.ba10679bd8488p-1, 0x1.2cca0f5f5f251p-3},
  {0x1.298p0, 0x1.b89401b89401cp-1, 0x1.33af575770e4fp-3},
  {0x1.2a8p0, 0x1.b71a284ee6b34p-1, 0x1.3a8eb2d31a376p-3},
  {0x1.2b8p0, 0x1.b5a2d4d5b081fp-1, 0x1.41682bf727bcp-3},
  {0x1.2c8p0, 0x1.b42e00da17007p-1, 0x1.483bccce6e3ddp-3},
  {0x1.2d8p0, 0x1.b2bba5ff26a23p-1, 0x1.4f099f4a230b2p-3},
  {0x1.2e8p0, 0x1.b14bbdfd760e6p-1, 0x1.55d1ad4232d6fp-3},
  {0x1.2f8p0, 0x1.afde42a2cb482p-1, 0x1.5c940075972b9p-3},
  {0x1.308p0, 0x1.ae732dd1c2a09p-1, 0x1.6350a28aaa758p-3},
  {0x1.318p0, 0x1.ad0a798177693p-1, 0x1.6a079d0f7aad2p-3},
  {0x1.328p0, 0x1.aba41fbd2e5b1p-1, 0x1.70b8f97a1aa75p-3},
  {0x1.338p0, 0x1.aa401aa401aa4p-1, 0x1.7764c128f2127p-3},
  {0x1.348p0, 0x1.a8de64688ebabp-1, 0x1.7e0afd630c274p-3},
  {0x1.358p0, 0x1.a77ef750a56dap-1, 0x1.84abb75865139p-3},
  {0x1.368p0, 0x1.a621cdb4f8fdfp-1, 0x1.8b46f8223625bp-3},
  {0x1.378p0, 0x1.a4c6e200d2637p-1, 0x1.91dcc8c340bdep-3},
  {0x1.388p0, 0x1.a36e2eb1c432dp-1, 0x1.986d3228180cap-3},
  {0x1.398p0, 0x1.a217ae575ff2fp-1, 0x1.9ef83d2769a34p-3},
  {0x1.3a8p0, 0x1.a0c35b92ecdf1p-1, 0x1.a57df28244dcdp-3},
  {0x1.3b8p0, 0x1.9f713117200dp-1, 0x1.abfe5ae46124cp-3},
  {0x1.3c8p0, 0x1.9e2129a7d5f0ap-1, 0x1.b2797ee46320cp-3},
  {0x1.3d8p0, 0x1.9cd34019cd34p-1, 0x1.b8ef670420c3bp-3},
  {0x1.3e8p0, 0x1.9b876f5262dd1p-1, 0x1.bf601bb0e44e2p-3},
  {0x1.3f8p0, 0x1.9a3db2474fb98p-1, 0x1.c5cba543ae425p-3},
  {0x1.408p0, 0x1.98f603fe670ap-1, 0x1.cc320c0176502p-3},
  {0x1.418p0, 0x1.97b05f8d56652p-1, 0x1.d293581b6b3e7p-3},
  {0x1.428p0, 0x1.966cc01966ccp-1, 0x1.d8ef91af31d5ep-3},
  {0x1.438p0, 0x1.952b20d73ee97p-1, 0x1.df46c0c722d2fp-3},
  {0x1.448p0, 0x1.93eb7d0aa6759p-1, 0x1.e598ed5a87e2fp-3},
  {0x1.458p0, 0x1.92add0064ab74p-1, 0x1.ebe61f4dd7b0bp-3},
  {0x1.468p0, 0x1.9172152b841ddp-1, 0x1.f22e5e72f105dp-3},
  {0x1.478p0, 0x1.903847ea1cec1p-1, 0x1.f871b28955045p-3},
  {0x1.488p0, 0x1.8f0063c018fp-1, 0x1.feb0233e607ccp-3},
  {0x1.498p0, 0x1.8dca64397e408p-1, 0x1.0274dc16c232fp-2},
  {0x1.4a8p0, 0x1.8c9644f01efbcp-1, 0x1.058f3c703ebc6p-2},
  {0x1.4b8p0, 0x1.8b64018b64019p-1, 0x1.08a73667c57afp-2},
  {0x1.4c8p0, 0x1.8a3395c018a34p-1, 0x1.0bbccdb0d24bdp-2},
  {0x1.4d8p0, 0x1.8904fd503744bp-1, 0x1.0ed005f657da4p-2},
  {0x1.4e8p0, 0x1.87d8340ab6e97p-1, 0x1.11e0e2dad9cb7p-2},
  {0x1.4f8p0, 0x1.86ad35cb59a84p-1, 0x1.14ef67f88685ap-2},
  {0x1.508p0, 0x1.8583fe7a7c018p-1, 0x1.17fb98e15095dp-2},
  {0x1.518p0, 0x1.845c8a0ce5129p-1, 0x1.1b05791f07b49p-2},
  {0x1.528p0, 0x1.8336d48397a24p-1, 0x1.1e0d0c33716bep-2},
  {0x1.538p0, 0x1.8212d9eba4018p-1, 0x1.211255986160cp-2},
  {0x1.548p0, 0x1.80f0965dfabcbp-1, 0x1.241558bfd1404p-2},
  {0x1.558p0, 0x1.7fd005ff4018p-1, 0x1.27161913f853dp-2},
  {0x1.568p0, 0x1.7eb124ffa053bp-1, 0x1.2a1499f762bc9p-2},
  {0x1.578p0, 0x1.7d93ef9aa4b46p-1, 0x1.2d10dec508583p-2},
  {0x1.588p0, 0x1.7c7862170949fp-1, 0x1.300aead06350cp-2},
  {0x1.598p0, 0x1.7b5e78c693733p-1, 0x1.3302c16586588p-2},
  {0x1.5a8p0, 0x1.7a463005e918cp-1, 0x1.35f865c93293ep-2},
  {0x1.5b8p0, 0x1.792f843c689c3p-1, 0x1.38ebdb38ed321p-2},
  {0x1.5c8p0, 0x1.781a71dc01782p-1, 0x1.3bdd24eb14b6ap-2},
  {0x1.5d8p0, 0x1.7706f5610d8dp-1, 0x1.3ecc460ef5f5p-2},
  {0x1.5e8p0, 0x1.75f50b522b17cp-1, 0x1.41b941cce0beep-2},
  {0x1.5f8p0, 0x1.74e4b040174e5p-1, 0x1.44a41b463c47cp-2},
  {0x1.608p0, 0x1.73d5e0c5899f7p-1, 0x1.478cd5959b3d9p-2},
  {0x1.618p0, 0x1.72c899870f91fp-1, 0x1.4a7373cecf997p-2},
  {0x1.628p0, 0x1.71bcd732e940ap-1, 0x1.4d57f8fefe27fp-2},
  {0x1.638p0, 0x1.70b29680e66fap-1, 0x1.503a682cb1cb3p-2},
  {0x1.648p0, 0x1.6fa9d4324438p-1, 0x1.531ac457ee77ep-2},
  {0x1.658p0, 0x1.6ea28d118b474p-1, 0x1.55f9107a43ee2p-2},
  {0x1.668p0, 0x1.6d9cbdf26eaefp-1, 0x1.58d54f86e02f2p-2},
  {0x1.678p0, 0x1.6c9863b1ab429p-1, 0x1.5baf846aa1b19p-2},
  {0x1.688p0, 0x1.6b957b34e7803p-1, 0x1.5e87b20c2954ap-2},
  {0x1.698p0, 0x1.6a94016a94017p-1, 0x1.615ddb4bec13cp-2},
};

}  // namespace kernel_tables

// e^x = 2^e (t_hi + t_lo) (1 + p): 2^(k/128) = 2^e 2^(j/128) with the table's
// t_hi + t_lo = 2^(j/128), and e^r - 1 = p for the remainder |r| <= ln2/256. The power of two
// is applied last, so that the small terms never become subnormal.
struct exp_reduced {
  double t_hi;
  double t_lo;
  double p;
  double two_e;
};

namespace exp_constants {
inline constexpr double inverse_step = 0x1.71547652b82fep7;  // 128/ln2
// ln2/128 = step_hi + step_lo; step_hi has 34 bits, so k step_hi is exact for |k| < 2^18
// and x - k step_hi is exact (Sterbenz).
inline constexpr double step_hi = 0x1.62e42fef8p-8;
inline constexpr double step_lo = 0x1.1cf79abc9e3b4p-43;
}  // namespace exp_constants

// e^r - 1 for |r| <= ln2/256 (widened by 2^-30): degree 5, relative error of 1 + r + ...
// below 2^-65.3 (tools/approximations/exp.sollya).
inline double exp_remainder(double r) noexcept {
  constexpr double c2 = 0x1.ffffffffffdbdp-2;
  constexpr double c3 = 0x1.5555555555766p-3;
  constexpr double c4 = 0x1.55555cf16eb43p-5;
  constexpr double c5 = 0x1.11110f0d040c8p-7;
  const double r2 = r * r;
  return r + r2 * ((c2 + r * c3) + r2 * (c4 + r * c5));
}

// k = round(x 128/ln2) and the remainder r = x - k ln2/128, |r| <= ln2/256.
struct exp_argument {
  std::int64_t k;
  double r;
};

// Adding 1.5 * 2^52 rounds to an integer in round-to-nearest, and the low bits of the sum
// hold it: shorter latency than a conversion to an integer and back.
inline constexpr double exp_shift = 0x1.8p52;

inline exp_argument exp_reduce(double x) noexcept {
  using namespace exp_constants;
  const double shifted = x * inverse_step + exp_shift;
  const double k_value = shifted - exp_shift;
  const auto k = static_cast<std::int64_t>(bits_of(shifted) - bits_of(exp_shift));
  return {k, (x - k_value * step_hi) - k_value * step_lo};
}

// exp_reduce in any rounding direction. The shifted sum is positive, so it rounds down in
// downward and toward-zero and up in upward; moving x 128/ln2 by offset first (+1/2 for the
// first two, -1/2 for upward, 0 in round-to-nearest) makes that rounding land on a nearest
// integer again. The two extra roundings, of the product and of the offset sum, each move it
// by at most an ulp of x 128/ln2 (below 2^-35 on the kernel's domain): |x 128/ln2 - k| stays
// within 1/2 + 2^-34, so |r| within ln2/256 + 2^-40, inside the 2^-30 by which the
// polynomial's domain is widened. k step_hi and x - k step_hi stay exact in every direction.
inline exp_argument exp_reduce(double x, double offset) noexcept {
  using namespace exp_constants;
  const double shifted = (x * inverse_step + offset) + exp_shift;
  const double k_value = shifted - exp_shift;
  const auto k = static_cast<std::int64_t>(bits_of(shifted) - bits_of(exp_shift));
  return {k, (x - k_value * step_hi) - k_value * step_lo};
}

inline exp_reduced exp_from_remainder(const exp_argument& a) noexcept {
  const double_double t = kernel_tables::exp2_fractions[a.k & 127];
  // k >> 7 is floor(k / 128): GCC shifts signed integers arithmetically.
  return {t.hi, t.lo, exp_remainder(a.r), power_of_two(static_cast<int>(a.k >> 7))};
}

inline exp_reduced exp_reduction(double x) noexcept {
  return exp_from_remainder(exp_reduce(x));
}

// e^x. 2^e is a normal double on the kernel's domain, so the scaling is exact.
inline double exp_kernel(double x) noexcept {
  const exp_reduced e = exp_reduction(x);
  return (e.t_hi + (e.t_hi * e.p + e.t_lo)) * e.two_e;
}

// e^x in any rounding direction, offset as for exp_reduce(x, offset): each of its roundings
// may now err by a whole unit.
inline double exp_kernel(double x, double offset) noexcept {
  const exp_reduced e = exp_from_remainder(exp_reduce(x, offset));
  return (e.t_hi + (e.t_hi * e.p + e.t_lo)) * e.two_e;
}

// ln(1 + r) - r for -0x1.2p-8 <= r <= 0x1.02p-7: the polynomial of degree 7 whose relative
// error as an approximation of ln(1 + r) is below 2^-60 (tools/approximations/log1p.sollya).
inline constexpr double log1p_tail_coefficients[5] = {
    0x1.55555555541f7p-2, -0x1.000000006ee68p-2, 0x1.99999f13d03ap-3, -0x1.5555ba8d3af4p-3,
    0x1.21ad7b9623d32p-3,  // r^3 .. r^7
};

// ln x = e ln2 + ln(1/c) + ln(1 + r) with x = 2^e m, 1 <= m < 2, and r = m c - 1 rounded once
// (exact when m has at most 40 significant bits); ln(1 + r) - r by the polynomial above in
// Estrin's scheme, for a short dependency chain, and the sum taken in double from its small
// end. ln 2 = ln2_hi + ln2_lo; ln2_hi has 42 bits, so e ln2_hi is exact. From entry 53 (m near
// sqrt 2) up the exponent counts one higher and the table holds ln(1/c) - ln 2, so that next
// to 1 from below nothing large cancels.
//
// Written once for both code paths (arithmetic_policy.hpp): with fused steps r = m c - 1
// rounds once, and the polynomial and the products with e fuse into the additions after them;
// e ln2_hi is exact either way.
template <class Arithmetic>
inline double log_kernel_short_in(double x) noexcept {
  using A = Arithmetic;
  constexpr double ln2_hi = 0x1.62e42fefa38p-1;
  constexpr double ln2_lo = 0x1.ef35793c7673p-45;
  const double* c = log1p_tail_coefficients;
  const std::uint64_t b = bits_of(x);
  const unsigned j = static_cast<unsigned>(b >> 45) & 127;
  const int e = static_cast<int>(b >> 52) - 1023 + (j >= 53 ? 1 : 0);
  const double m = double_from_bits((b & 0x000fffffffffffffull) | 0x3ff0000000000000ull);
  const kernel_tables::log_entry& entry = kernel_tables::log_reduction[j];
  const double r = A::mul_add(m, entry.c, -1.0);
  const double r2 = r * r;
  const double r4 = r2 * r2;
  const double inner =
      A::mul_add(r4, A::mul_add(r, c[4], c[3]),
                 A::mul_add(r2, A::mul_add(r, c[2], c[1]), A::mul_add(r, c[0], -0.5)));
  const double ed = e;
  const double low = A::mul_add(ed, ln2_lo, entry.minus_log_c.lo);
  return A::mul_add(ed, ln2_hi, entry.minus_log_c.hi) + (r + A::mul_add(r2, inner, low));
}

inline double log_kernel_short(double x) noexcept {
  return log_kernel_short_in<plain_arithmetic>(x);
}

// The pattern of 0x1.6ap-1, a multiple of 2^44, so that 1 starts an interval of
// quick_log_reduction.
inline constexpr std::uint64_t quick_log_low_end = 0x3fe6a00000000000ull;
inline constexpr double quick_log_ln2 = 0x1.62e42fefa39efp-1;

// ln(1 + r) - r on [-0x1.02p-9, 0x1.02p-8]: degree 5, r - r^2/2 fixed, relative error of
// the whole polynomial below 2^-48.18 (tools/approximations/quick_log1p.sollya).
inline constexpr double quick_log1p_coefficients[4] = {
    -0.5, 0x1.555555872f7e8p-2, -0x1.000011a267f35p-2, 0x1.980a5f3758867p-3,  // r^2 .. r^5
};

// Evaluated in two halves so that the chain of dependent operations stays short. T is double,
// or a vector of doubles whose lanes then take the same operations.
template <class T>
inline T quick_log1p_polynomial(T r, const T (&c)[4]) noexcept {
  const T r2 = r * r;
  return r + r2 * ((c[0] + r * c[1]) + r2 * (c[2] + r * c[3]));
}

// The binade e and the table entry of v = 2^e m, m in [0x1.6ap-1, 0x1.6ap0), read off v's bits:
// the reduction that quick_log1p and quick_log share.
struct quick_log_interval {
  std::int64_t e;
  const kernel_tables::quick_log_entry& entry;
};

inline quick_log_interval quick_log_interval_of(double v) noexcept {
  const std::uint64_t offset = bits_of(v) - quick_log_low_end;
  return {static_cast<std::int64_t>(offset) >> 52,
          kernel_tables::quick_log_reduction[(offset >> 44) & 255]};
}

// ln(1 + t) = e ln2 + ln c + ln(1 + r) with 1 + t = 2^e m, m in [0x1.6ap-1, 0x1.6ap0), and
// r = (m - c)/c. m - c is formed without rounding 1 + t, as t 2^-e - (c - 2^-e): scaling by
// 2^-e is exact, c - 2^-e is exact for e <= 52 (c has 11 bits), and the difference of the two
// is exact by Sterbenz's lemma, since both lie within a factor of 2 of each other (or c = 1
// and e = 0). Only the product with 1/c rounds, so r has a relative error below 2^-52.
// Beyond e = 52, 1 + t is t to within 2^-52 and the result exceeds 36: the roundings there
// are far below the bound.
//
// e and the entry come from near_one_plus_t, any double within a few units in the last place
// of 1 + t: a caller that has one before t itself (asinh's x + sqrt(x^2 + 1)) starts the
// table lookup early. Near the edge of an interval it may pick the neighbouring entry; r then
// exceeds the interval by a few units of its last place, which the polynomial's widened
// domain covers, and next to 1 the difference above stays exact (t is near 2^-8 there).
inline double quick_log1p(double t, double near_one_plus_t) noexcept {
  const quick_log_interval in = quick_log_interval_of(near_one_plus_t);
  const std::int64_t e = in.e;
  const kernel_tables::quick_log_entry& entry = in.entry;
  const double scale = double_from_bits(static_cast<std::uint64_t>(0x3ff - e) << 52);  // 2^-e
  const double r = (t * scale - (entry.c - scale)) * entry.inv_c;
  return (static_cast<double>(e) * quick_log_ln2 + entry.log_c) +
         quick_log1p_polynomial(r, quick_log1p_coefficients);
}

inline double quick_log1p(double t) noexcept {
  return quick_log1p(t, 1 + t);
}

// ln v for a positive normal v, on quick_log1p's table: m = v 2^-e is formed exactly on the
// bits, m - c is exact (Sterbenz), and only the product with 1/c rounds; with no t to carry,
// r comes a few operations sooner. ln(1 + r) is of degree 4 (tools/approximations/
// quick_log.sollya, absolute error below 2^-46.13), one term shorter than quick_log1p's: its
// callers need the error small against |ln v| >= 2^-4, not against ln(1 + r).
// e ln2 + ln c + r is summed first and the small rest added last, about an ulp of rounding
// in all.
inline constexpr double quick_log_c3 = 0x1.55556c4beeeabp-2;  // quick_log's r^3 and r^4
inline constexpr double quick_log_c4 = -0x1.feae714516e86p-3;
inline double quick_log(double v) noexcept {
  constexpr double c3 = quick_log_c3;
  constexpr double c4 = quick_log_c4;
  const quick_log_interval in = quick_log_interval_of(v);
  const std::int64_t e = in.e;
  const kernel_tables::quick_log_entry& entry = in.entry;
  // Subtracting e from the exponent field scales by 2^-e exactly.
  const double m = double_from_bits(bits_of(v) - (static_cast<std::uint64_t>(e) << 52));
  const double r = (m - entry.c) * entry.inv_c;
  const double r2 = r * r;
  const double head = (static_cast<double>(e) * quick_log_ln2 + entry.log_c) + r;
  return head + r2 * ((-0.5 + r * c3) + r2 * c4);
}

// Two doubles in one SSE2 register.
using double_pair = __m128d;

// The address p, hidden from the optimiser, so that the pairs behind it stay 16-byte memory
// operands: GCC rebuilds a constant of two equal lanes from 8 bytes and a shuffle instead.
template <class T>
inline const T* opaque_address(const T* p) noexcept {
  asm("" : "+r"(p));
  return p;
}

constexpr double_pair both_lanes(double v) noexcept { return double_pair{v, v}; }

namespace kernel_tables {
// quick_log1p's constants, each in both lanes.
struct quick_log_pair_constants {
  double_pair coefficients[4];
  double_pair ln2;
};
alignas(16) inline constexpr quick_log_pair_constants quick_log_pair_values = {
    {both_lanes(quick_log1p_coefficients[0]), both_lanes(quick_log1p_coefficients[1]),
     both_lanes(quick_log1p_coefficients[2]), both_lanes(quick_log1p_coefficients[3])},
    both_lanes(quick_log_ln2),
};
}  // namespace kernel_tables

// The reduction of quick_log_pair, one lane per u: u = 2^e m, m - c exact, and
// r = (m - c) (1/c) rounded once, with e and ln c, for the plain and the fused polynomial.
struct quick_log_pair_reduced {
  double_pair e;
  double_pair r;
  double_pair log_c;
};

// From m = 2^-e u formed in the exponent field; the table lookups are the only scalar steps.
// low_end is quick_log_low_end and exponent_field the 12 bits of sign and exponent, in both
// lanes: a caller that keeps them in memory passes them as its loads, so that they are not
// built from 64-bit immediates on every call.
inline quick_log_pair_reduced quick_log_pair_reduction(__m128i low_end, __m128i exponent_field,
                                                       double_pair u) noexcept {
  const __m128i b = _mm_castpd_si128(u);
  const __m128i offset = _mm_sub_epi64(b, low_end);
  // e << 52 is offset with its low 52 bits cleared; taking it from the exponent field
  // divides by 2^e.
  const double_pair m = _mm_castsi128_pd(_mm_sub_epi64(b, _mm_and_si128(offset, exponent_field)));
  // e itself is the upper half of each lane shifted by 20 more, arithmetically.
  const double_pair e = _mm_cvtepi32_pd(_mm_shuffle_epi32(_mm_srai_epi32(offset, 20), 0x0d));
  // Bits 44 .. 51 of offset, the entry, alone in the low word of each lane.
  const __m128i index = _mm_srli_epi64(_mm_slli_epi64(offset, 12), 56);
  const kernel_tables::quick_log_entry& low =
      kernel_tables::quick_log_reduction[static_cast<std::uint32_t>(_mm_cvtsi128_si32(index))];
  const kernel_tables::quick_log_entry& high =
      kernel_tables::quick_log_reduction[_mm_extract_epi16(index, 4)];
  const double_pair c = _mm_loadh_pd(_mm_load_sd(&low.c), &high.c);
  const double_pair inv_c = _mm_loadh_pd(_mm_load_sd(&low.inv_c), &high.inv_c);
  const double_pair log_c = _mm_loadh_pd(_mm_load_sd(&low.log_c), &high.log_c);
  return {e, (m - c) * inv_c, log_c};
}
inline quick_log_pair_reduced quick_log_pair_reduction(double_pair u) noexcept {
  return quick_log_pair_reduction(
      _mm_set1_epi64x(quick_log_low_end),
      _mm_set1_epi64x(static_cast<std::int64_t>(0xfff0000000000000ull)), u);
}

// ln u in each lane of u, for u positive normal doubles that callers know exactly (atanh's
// 1 + x and 1 - x): lane by lane, bit for bit, quick_log1p(u - 1, u) with u - 1 exact, whose
// reduction then computes m - c exactly. Two logarithms in one chain of SSE2 operations.
inline double_pair quick_log_pair(double_pair u) noexcept {
  const kernel_tables::quick_log_pair_constants& k =
      *opaque_address(&kernel_tables::quick_log_pair_values);
  const quick_log_pair_reduced a = quick_log_pair_reduction(u);
  return (a.e * k.ln2 + a.log_c) + quick_log1p_polynomial(a.r, k.coefficients);
}

}  // namespace quorin::math::detail
