// Fast path of cbrtf: a piecewise linear estimate on the mantissa and one correction step in
// double that squares its error (a Newton step whose only division, 1/(3m), runs beside the
// estimate), answered only where the rounding test proves the float equal to the reference
// algorithm's.
//
// It answers every normal finite argument, in every rounding mode. It leaves to the reference:
// zeros (both give +0), subnormal arguments (under denormals-are-zero the reference sees them
// as zero), infinities and NaNs (EDOM), and inputs whose double value lies within the margin
// of a float boundary in any mode, a midpoint or a float itself (no mode is read), so that
// exact roots (cbrt(8) = 2) always fall through. Every value it meets is a
// normal double (the mantissa, the estimate and its powers lie in [1, 3), 1/(3m) in (1/6,
// 1/3], the scale and its products between 2^-46 and 2^44), so it holds under flush-to-zero
// and denormals-are-zero as well. The root of a float lies between 2^-50 and 2^43, far from the
// float range's edges, as the reference's plain conversion assumes.
#pragma once

#include <cstdint>

#include "quorin/math/code_path.hpp"
#include "quorin/math/exact_operations.hpp"
#include "quorin/math/fast_path.hpp"
#include "quorin/math/fast_path_bounds.hpp"

namespace quorin::math::detail {

// +-2^(k/3) for k = -126 .. 127 at a normal float's sign and exponent field, (b >> 23) =
// 256 s + k + 127: (-1)^s 2^q times the nearest double to 2^(r/3), k = 3q + r with r = 0, 1,
// 2, so that the table repeats itself exactly every three binades. The sign rides on the
// scale, since every step after it is odd.
struct cube_root_scales {
  double value[512];
  constexpr cube_root_scales() : value() {
    constexpr double third_powers[] = {1.0, 0x1.428a2f98d728bp0, 0x1.965fea53d6e3dp0};
    for (int k = -126; k <= 127; ++k) {
      const int q = (k + 381) / 3 - 127;  // floor(k / 3): the dividend stays positive
      double scale = third_powers[k - 3 * q];
      for (int i = 0; i < q; ++i) scale *= 2;
      for (int i = 0; i > q; --i) scale /= 2;
      value[k + 127] = scale;
      value[256 + k + 127] = -scale;
    }
  }
};
inline constexpr cube_root_scales cube_root_scale{};

// The estimate m^(1/3) ~ c0 + c1 m on each of 256 intervals of [1, 2], read by the mantissa's
// top 8 bits: relative error below 2^-22.17 on every interval (tools/approximations/
// cbrt.sollya). One load, one multiplication and one addition after the mantissa, where a
// single polynomial of that accuracy on [1, 2] would take a chain of five or six operations.
// Shared by the generic and the FMA evaluation.
struct cube_root_piece {
  double c0, c1;
};
alignas(16) inline constexpr cube_root_piece cube_root_pieces[256] = {
    {0x1.558e1e1764601p-1, 0x1.54e3d1fbeec13p-2}, {0x1.55ff99baa3745p-1, 0x1.5401bcae97622p-2},
    {0x1.5670ca3f91137p-1, 0x1.53211cc8abac8p-2}, {0x1.56e1b02201a5fp-1, 0x1.5241ee7337c75p-2},
    {0x1.57524bdc84395p-1, 0x1.51642de5200f1p-2}, {0x1.57c29de867174p-1, 0x1.5087d762e1c31p-2},
    {0x1.5832a6bdbc3cap-1, 0x1.4face73e5527p-2}, {0x1.58a266d35dc9dp-1, 0x1.4ed359d670deap-2},
    {0x1.5911de9ef254p-1, 0x1.4dfb2b970eabap-2}, {0x1.59810e94f129p-1, 0x1.4d2458f8b163cp-2},
    {0x1.59eff728a67eap-1, 0x1.4c4ede804c25ap-2}, {0x1.5a5e98cc378d2p-1, 0x1.4b7ab8bf0ac5fp-2},
    {0x1.5accf3f0a69aep-1, 0x1.4aa7e4521b624p-2}, {0x1.5b3b0905d6f4ap-1, 0x1.49d65de2791bdp-2},
    {0x1.5ba8d87a90ce7p-1, 0x1.49062224b7fb1p-2}, {0x1.5c1662bc85219p-1, 0x1.48372dd8d1cf2p-2},
    {0x1.5c83a838516bap-1, 0x1.47697dc9f437ap-2}, {0x1.5cf0a95983609p-1, 0x1.469d0ece4fb1ap-2},
    {0x1.5d5d668a9c944p-1, 0x1.45d1ddc6e798cp-2}, {0x1.5dc9e03516075p-1, 0x1.4507e79f633d6p-2},
    {0x1.5e3616c163b32p-1, 0x1.443f294ddfd5ep-2}, {0x1.5ea20a96f7f71p-1, 0x1.43779fd2c37d9p-2},
    {0x1.5f0dbc1c4705cp-1, 0x1.42b148389102dp-2}, {0x1.5f792bb6ca385p-1, 0x1.41ec1f93bcafbp-2},
    {0x1.5fe459cb0356fp-1, 0x1.4128230281ebap-2}, {0x1.604f46bc7fdb1p-1, 0x1.40654facb9a9dp-2},
    {0x1.60b9f2eddc164p-1, 0x1.3fa3a2c3b1c5cp-2}, {0x1.61245ec0c6558p-1, 0x1.3ee31982051e2p-2},
    {0x1.618e8a9601f21p-1, 0x1.3e23b12b7484dp-2}, {0x1.61f876cd6a5dp-1, 0x1.3d65670cc067cp-2},
    {0x1.626223c5f6115p-1, 0x1.3ca8387b8353p-2}, {0x1.62cb91ddb98c2p-1, 0x1.3bec22d60d0f2p-2},
    {0x1.6334c171ea1c3p-1, 0x1.3b3123833eabep-2}, {0x1.639db2dee0cd2p-1, 0x1.3a7737f266f8fp-2},
    {0x1.640666801d1cfp-1, 0x1.39be5d9b1ffa7p-2}, {0x1.646edcb047c8fp-1, 0x1.390691fd2ccc2p-2},
    {0x1.64d715c93576dp-1, 0x1.384fd2a05859p-2}, {0x1.653f1223e960cp-1, 0x1.379a1d14549fp-2},
    {0x1.65a6d21897f33p-1, 0x1.36e56ef09a9a4p-2}, {0x1.660e55fea95bcp-1, 0x1.3631c5d44ad53p-2},
    {0x1.66759e2cbc15bp-1, 0x1.357f1f660e85p-2}, {0x1.66dcaaf8a762cp-1, 0x1.34cd7953f94cep-2},
    {0x1.67437cb77dc3fp-1, 0x1.341cd1536b836p-2}, {0x1.67aa13bd8f61dp-1, 0x1.336d2520f5133p-2},
    {0x1.6810705e6c6b3p-1, 0x1.32be728038e8ap-2}, {0x1.687692ece76dp-1, 0x1.3210b73bd0e42p-2},
    {0x1.68dc7bbb17a27p-1, 0x1.3163f1253250ep-2}, {0x1.69422b1a5b355p-1, 0x1.30b81e1492ea5p-2},
    {0x1.69a7a15b597ffp-1, 0x1.300d3be8ce50cp-2}, {0x1.6a0cdece05363p-1, 0x1.2f6348874c17p-2},
    {0x1.6a71e3c19e9ddp-1, 0x1.2eba41dbe6231p-2}, {0x1.6ad6b084b59fbp-1, 0x1.2e1225d8cfbacp-2},
    {0x1.6b3b45652bf85p-1, 0x1.2d6af2767cc42p-2}, {0x1.6b9fa2b0372b3p-1, 0x1.2cc4a5b389d1ap-2},
    {0x1.6c03c8b262a67p-1, 0x1.2c1f3d94a4418p-2}, {0x1.6c67b7b791b78p-1, 0x1.2b7ab824730ccp-2},
    {0x1.6ccb700b018b6p-1, 0x1.2ad713737fe24p-2}, {0x1.6d2ef1f74b1d1p-1, 0x1.2a344d9820bcap-2},
    {0x1.6d923dc66520cp-1, 0x1.299264ae61d8dp-2}, {0x1.6df553c1a5ea2p-1, 0x1.28f156d7f00e1p-2},
    {0x1.6e583431c5477p-1, 0x1.2851223c038ffp-2}, {0x1.6ebadf5ede55dp-1, 0x1.27b1c5074b10fp-2},
    {0x1.6f1d55907155dp-1, 0x1.27133d6bd738cp-2}, {0x1.6f7f970d65687p-1, 0x1.267589a10692bp-2},
    {0x1.6fe1a41c0a607p-1, 0x1.25d8a7e371abfp-2}, {0x1.70437d021a6c6p-1, 0x1.253c9674d7bfbp-2},
    {0x1.70a52204bbd5p-1, 0x1.24a1539c0b8fcp-2}, {0x1.7106936882a8ap-1, 0x1.2406dda4e0a74p-2},
    {0x1.7167d17172654p-1, 0x1.236d32e018e95p-2}, {0x1.71c8dc62ff968p-1, 0x1.22d451a3527b9p-2},
    {0x1.7229b4801171p-1, 0x1.223c3848f5fbbp-2}, {0x1.728a5a0b036fdp-1, 0x1.21a4e53024f76p-2},
    {0x1.72eacd45a6daap-1, 0x1.210e56bca8cdp-2}, {0x1.734b0e714457ep-1, 0x1.20788b56e1bc5p-2},
    {0x1.73ab1dce9d6d2p-1, 0x1.1fe3816bb6546p-2}, {0x1.740afb9dee006p-1, 0x1.1f4f376c83202p-2},
    {0x1.746aa81eedd1ep-1, 0x1.1ebbabcf0a9d7p-2}, {0x1.74ca2390d1efp-1, 0x1.1e28dd0d657c8p-2},
    {0x1.75296e324e26cp-1, 0x1.1d96c9a5f3191p-2}, {0x1.75888841966d8p-1, 0x1.1d05701b4a48ap-2},
    {0x1.75e771fc6044ep-1, 0x1.1c74cef42a5c3p-2}, {0x1.76462b9fe421bp-1, 0x1.1be4e4bb6c5dfp-2},
    {0x1.76a4b568debddp-1, 0x1.1b55affff4a53p-2}, {0x1.77030f939276cp-1, 0x1.1ac72f54a48dap-2},
    {0x1.77613a5bc8981p-1, 0x1.1a3961504c82ap-2}, {0x1.77bf35fcd2b11p-1, 0x1.19ac448d9e2e1p-2},
    {0x1.781d02b18bdd5p-1, 0x1.191fd7ab1eeeap-2}, {0x1.787aa0b459f99p-1, 0x1.1894194b1a9dcp-2},
    {0x1.78d8103f2efbap-1, 0x1.180908139652ep-2}, {0x1.7935518b8a1e6p-1, 0x1.177ea2ae4398ep-2},
    {0x1.799264d2791a6p-1, 0x1.16f4e7c873c02p-2}, {0x1.79ef4a4c995e3p-1, 0x1.166bd6130b5fdp-2},
    {0x1.7a4c02321938fp-1, 0x1.15e36c4276197p-2}, {0x1.7aa88cbab9061p-1, 0x1.155ba90e9a877p-2},
    {0x1.7b04ea1dcc5c6p-1, 0x1.14d48b32ce532p-2}, {0x1.7b611a923b1ebp-1, 0x1.144e116dcaa27p-2},
    {0x1.7bbd1e4e82b09p-1, 0x1.13c83a81a07b4p-2}, {0x1.7c18f588b700fp-1, 0x1.13430533ad8dep-2},
    {0x1.7c74a07683af3p-1, 0x1.12be704c9101ep-2}, {0x1.7cd01f4d2d115p-1, 0x1.123a7a982097cp-2},
    {0x1.7d2b72419150dp-1, 0x1.11b722e55dd12p-2}, {0x1.7d869988297p-1, 0x1.113468066b619p-2},
    {0x1.7de195550a547p-1, 0x1.10b248d082bddp-2}, {0x1.7e3c65dbe5d1dp-1, 0x1.1030c41be9cfbp-2},
    {0x1.7e970b500ba2ap-1, 0x1.0fafd8c3e8e86p-2}, {0x1.7ef185e46a758p-1, 0x1.0f2f85a6c0b93p-2},
    {0x1.7f4bd5cb90d7fp-1, 0x1.0eafc9a5a0a0ap-2}, {0x1.7fa5fb37ae3d7p-1, 0x1.0e30a3a49cf1ap-2},
    {0x1.7ffff65a93f01p-1, 0x1.0db2128aa57ccp-2}, {0x1.8059c765b5fa9p-1, 0x1.0d3415417c439p-2},
    {0x1.80b36e8a2c26bp-1, 0x1.0cb6aab5ac305p-2}, {0x1.810cebf8b2de8p-1, 0x1.0c39d1d680167p-2},
    {0x1.81663fe1ac184p-1, 0x1.0bbd8995f9c3bp-2}, {0x1.81bf6a75203c8p-1, 0x1.0b41d0e8c9383p-2},
    {0x1.82186be2bf0e4p-1, 0x1.0ac6a6c643fa2p-2}, {0x1.82714459e0805p-1, 0x1.0a4c0a285ca14p-2},
    {0x1.82c9f409859cap-1, 0x1.09d1fa0b9a66cp-2}, {0x1.83227b20595b3p-1, 0x1.0958756f10e89p-2},
    {0x1.837ad9ccb17e9p-1, 0x1.08df7b5458015p-2}, {0x1.83d3103c8f619p-1, 0x1.08670abf83d04p-2},
    {0x1.842b1e9da0cf4p-1, 0x1.07ef22b71cce5p-2}, {0x1.8483051d40d25p-1, 0x1.0777c2441809cp-2},
    {0x1.84dac3e878838p-1, 0x1.0700e871cf7d6p-2}, {0x1.85325b2bffd04p-1, 0x1.068a944dfa8c3p-2},
    {0x1.8589cb143e4b7p-1, 0x1.0614c4e8a688bp-2}, {0x1.85e113cd4bebcp-1, 0x1.059f79542f6ep-2},
    {0x1.86383582f1d1fp-1, 0x1.052ab0a538a6dp-2}, {0x1.868f3060ab045p-1, 0x1.04b669f2a5fadp-2},
    {0x1.86e60491a54a4p-1, 0x1.0442a45594691p-2}, {0x1.873cb240c1b24p-1, 0x1.03cf5ee9538bcp-2},
    {0x1.8793399895862p-1, 0x1.035c98cb5e7fcp-2}, {0x1.87e99ac36adb3p-1, 0x1.02ea511b5568p-2},
    {0x1.883fd5eb415bcp-1, 0x1.027886faf6baap-2}, {0x1.8895eb39cef6ep-1, 0x1.0207398e18c6p-2},
    {0x1.88ebdad8808cdp-1, 0x1.019667faa34f7p-2}, {0x1.8941a4f07aa3bp-1, 0x1.01261168893bfp-2},
    {0x1.899749aa9a12fp-1, 0x1.00b63501c259cp-2}, {0x1.89ecc92f74ad6p-1, 0x1.0046d1f2453ffp-2},
    {0x1.8a4223a759ef1p-1, 0x1.ffafced00279dp-3}, {0x1.8a97593a53a0bp-1, 0x1.fed2e925b0cc7p-3},
    {0x1.8aec6a10267b8p-1, 0x1.fdf6f1493375bp-3}, {0x1.8b41565052cf8p-1, 0x1.fd1be5a1f6aaep-3},
    {0x1.8b961e2215255p-1, 0x1.fc41c49b296dbp-3}, {0x1.8beac1ac66dbfp-1, 0x1.fb688ca3b2506p-3},
    {0x1.8c3f4115fec6ep-1, 0x1.fa903c2e245cfp-3}, {0x1.8c939c8551caep-1, 0x1.f9b8d1b0b4234p-3},
    {0x1.8ce7d42093756p-1, 0x1.f8e24ba52cf79p-3}, {0x1.8d3be80db697dp-1, 0x1.f80ca888e6495p-3},
    {0x1.8d8fd8726ddd8p-1, 0x1.f737e6dcb9298p-3}, {0x1.8de3a5742c5dp-1, 0x1.f6640524f5fd9p-3},
    {0x1.8e374f3826313p-1, 0x1.f59101e95a3f5p-3}, {0x1.8e8ad5e35106fp-1, 0x1.f4bedbb50679cp-3},
    {0x1.8ede399a64aaep-1, 0x1.f3ed911674652p-3}, {0x1.8f317a81db97ep-1, 0x1.f31d209f6d201p-3},
    {0x1.8f8498bdf38dcp-1, 0x1.f24d88e4ff72cp-3}, {0x1.8fd79472ae0b3p-1, 0x1.f17ec87f76783p-3},
    {0x1.902a6dc3d0e41p-1, 0x1.f0b0de0a501dcp-3}, {0x1.907d24d4e6c18p-1, 0x1.efe3c82433f78p-3},
    {0x1.90cfb9c93fad9p-1, 0x1.ef17856eea141p-3}, {0x1.91222cc3f195ap-1, 0x1.ee4c148f5203cp-3},
    {0x1.91747de7d8c94p-1, 0x1.ed81742d5a03fp-3}, {0x1.91c6ad579886p-1, 0x1.ecb7a2f3f625cp-3},
    {0x1.9218bb359b6ep-1, 0x1.ebee9f9117c3fp-3}, {0x1.926aa7a4140bdp-1, 0x1.eb2668b5a4f24p-3},
    {0x1.92bc72c4fd4e9p-1, 0x1.ea5efd157019ep-3}, {0x1.930e1cba1b04fp-1, 0x1.e9985b672fb21p-3},
    {0x1.935fa5a4fa5b2p-1, 0x1.e8d28264760acp-3}, {0x1.93b10da6f24dcp-1, 0x1.e80d70c9a94abp-3},
    {0x1.940254e1242b6p-1, 0x1.e7492555fb628p-3}, {0x1.94537b747c019p-1, 0x1.e6859ecb62495p-3},
    {0x1.94a48181b1186p-1, 0x1.e5c2dbee902dfp-3}, {0x1.94f5672946627p-1, 0x1.e500db86ebdafp-3},
    {0x1.95462c8b8af5dp-1, 0x1.e43f9c5e891c5p-3}, {0x1.9596d1c89a77p-1, 0x1.e37f1d42215d1p-3},
    {0x1.95e757005d8afp-1, 0x1.e2bf5d010c4ap-3}, {0x1.9637bc528a488p-1, 0x1.e2005a6d388bap-3},
    {0x1.968801dea4a43p-1, 0x1.e142145b24a36p-3}, {0x1.96d827c3fede8p-1, 0x1.e08489a1d7d79p-3},
    {0x1.97282e21b9ec8p-1, 0x1.dfc7b91adb41fp-3}, {0x1.97781516c5e62p-1, 0x1.df0ba1a232e52p-3},
    {0x1.97c7dcc1e26dep-1, 0x1.de50421656e5fp-3}, {0x1.981785419f158p-1, 0x1.dd9599582cdf9p-3},
    {0x1.98670eb45bcfdp-1, 0x1.dcdba64b012c9p-3}, {0x1.98b67938493dep-1, 0x1.dc2267d48098ep-3},
    {0x1.9905c4eb693f8p-1, 0x1.db69dcdcb1898p-3}, {0x1.9954f1eb8f23cp-1, 0x1.dab2044dee17p-3},
    {0x1.99a40056602fbp-1, 0x1.d9fadd14dd713p-3}, {0x1.99f2f04953f4fp-1, 0x1.d94466206dc56p-3},
    {0x1.9a41c1e1b4ae8p-1, 0x1.d88e9e61ce27cp-3}, {0x1.9a90753c9fa87p-1, 0x1.d7d984cc68754p-3},
    {0x1.9adf0a7705942p-1, 0x1.d7251855db73ap-3}, {0x1.9b2d81adaaf2bp-1, 0x1.d67157f5f4cf8p-3},
    {0x1.9b7bdafd28651p-1, 0x1.d5be42a6ab67ep-3}, {0x1.9bca1681eb10ap-1, 0x1.d50bd764197bp-3},
    {0x1.9c18345834f6fp-1, 0x1.d45a152c77012p-3}, {0x1.9c66349c1d4e7p-1, 0x1.d3a8fb0014152p-3},
    {0x1.9cb4176990db1p-1, 0x1.d2f887e1536d2p-3}, {0x1.9d01dcdc524bcp-1, 0x1.d248bad4a4d7bp-3},
    {0x1.9d4f850ffa8aep-1, 0x1.d19992e07fe61p-3}, {0x1.9d9d101ff910fp-1, 0x1.d0eb0f0d5ea05p-3},
    {0x1.9dea7e27944ddp-1, 0x1.d03d2e65b815bp-3}, {0x1.9e37cf41e9e1dp-1, 0x1.cf8feff5fb683p-3},
    {0x1.9e850389ef046p-1, 0x1.cee352cc8a7ffp-3}, {0x1.9ed21b1a70d09p-1, 0x1.ce3755f9b507dp-3},
    {0x1.9f1f160e14981p-1, 0x1.cd8bf88fb3698p-3}, {0x1.9f6bf47f5831bp-1, 0x1.cce139a2a1e18p-3},
    {0x1.9fb8b688924b6p-1, 0x1.cc3718487b99p-3}, {0x1.a0055c43f2bccp-1, 0x1.cb8d939915cc1p-3},
    {0x1.a051e5cb82cf6p-1, 0x1.cae4aaae1b13fp-3}, {0x1.a09e533925907p-1, 0x1.ca3c5ca306a99p-3},
    {0x1.a0eaa4a6981ep-1, 0x1.c994a8951fbedp-3}, {0x1.a136da2d71f4fp-1, 0x1.c8ed8da374e31p-3},
    {0x1.a182f3e725344p-1, 0x1.c8470aeed78b8p-3}, {0x1.a1cef1ecfef3ep-1, 0x1.c7a11f99d77d2p-3},
    {0x1.a21ad4582782cp-1, 0x1.c6fbcac8be792p-3}, {0x1.a2669b41a2ba6p-1, 0x1.c6570ba18bc65p-3},
    {0x1.a2b246c250414p-1, 0x1.c5b2e14befebcp-3}, {0x1.a2fdd6f2ebd36p-1, 0x1.c50f4af14869ep-3},
    {0x1.a3494bec0d8a5p-1, 0x1.c46c47bc9b801p-3}, {0x1.a394a5c62a26fp-1, 0x1.c3c9d6da93fap-3},
    {0x1.a3dfe499934ffp-1, 0x1.c327f7797d208p-3}, {0x1.a42b087e77dc3p-1, 0x1.c286a8c93e9bcp-3},
    {0x1.a476118ce4153p-1, 0x1.c1e5e9fb58719p-3}, {0x1.a4c0ffdcc1fedp-1, 0x1.c145ba42df03p-3},
    {0x1.a50bd385d9916p-1, 0x1.c0a618d47731ep-3}, {0x1.a5568c9fd107ap-1, 0x1.c00704e652661p-3},
    {0x1.a5a12b422d144p-1, 0x1.bf687db02ad17p-3}, {0x1.a5ebaf84512dbp-1, 0x1.beca826b3f8e6p-3},
    {0x1.a636197d7fca7p-1, 0x1.be2d125250e96p-3}, {0x1.a6806944da9fep-1, 0x1.bd902ca19caf2p-3},
    {0x1.a6ca9ef162dfap-1, 0x1.bcf3d096da876p-3}, {0x1.a714ba99f97e2p-1, 0x1.bc57fd7138461p-3},
    {0x1.a75ebc555f685p-1, 0x1.bbbcb27156698p-3}, {0x1.a7a8a43a35c35p-1, 0x1.bb21eed9448cdp-3},
    {0x1.a7f2725efe2e7p-1, 0x1.ba87b1ec7ddedp-3}, {0x1.a83c26da1af96p-1, 0x1.b9edfaefe5bacp-3},
    {0x1.a885c1c1cf60ap-1, 0x1.b954c929c43cep-3}, {0x1.a8cf432c3fcb1p-1, 0x1.b8bc1be1c2dd9p-3},
    {0x1.a918ab2f72068p-1, 0x1.b823f260e9175p-3}, {0x1.a961f9e14d79bp-1, 0x1.b78c4bf1992b4p-3},
    {0x1.a9ab2f579b674p-1, 0x1.b6f527df8ccbp-3}, {0x1.a9f44ba8071fep-1, 0x1.b65e8577d1edbp-3},
    {0x1.aa3d4ee81e3f4p-1, 0x1.b5c86408c796fp-3}, {0x1.aa86392d50df8p-1, 0x1.b532c2e21ab9bp-3},
    {0x1.aacf0a8cf1d54p-1, 0x1.b49da154c3114p-3}, {0x1.ab17c31c36e41p-1, 0x1.b408feb300121p-3},
    {0x1.ab6062f038f55p-1, 0x1.b374da5055dd4p-3}, {0x1.aba8ea1df44b1p-1, 0x1.b2e133818a441p-3},
    {0x1.abf158ba48bafp-1, 0x1.b24e099ca1c2bp-3}, {0x1.ac39aed9f9dffp-1, 0x1.b1bb5bf8dc951p-3},
    {0x1.ac81ec91af503p-1, 0x1.b12929eeb3cb2p-3}, {0x1.acca11f5f4ce5p-1, 0x1.b09772d7d66d4p-3},
    {0x1.ad121f1b3a77fp-1, 0x1.b006360f26adbp-3}, {0x1.ad5a1415d5102p-1, 0x1.af7572f0b6e8ep-3},
    {0x1.ada1f0f9fe0bbp-1, 0x1.aee528d9c72ap-3}, {0x1.ade9b5dbd3f3fp-1, 0x1.ae555728c2089p-3},
};
// The piece of a float's bits b: the top 8 bits of its mantissa, shifted straight to a byte
// offset (16 bytes a piece), so that the address takes a shift and a mask.
inline const cube_root_piece& cube_root_piece_of(std::uint32_t b) noexcept {
  const auto* base = reinterpret_cast<const unsigned char*>(cube_root_pieces);
  return *reinterpret_cast<const cube_root_piece*>(base + ((b >> 11) & 0xff0u));
}

// The mantissa of a normal double z as a double in [1, 2): its sign and exponent fields
// replaced by 1.0's with two bitwise operations on the vector register, so that the value
// never crosses to the integer unit and back (about eight cycles of the dependency chain).
// Exact; z is the float argument widened, so this is the float's own mantissa. In assembly,
// since the intrinsics first clear the register's upper lane, one more step on the chain;
// the upper lane is never read. The FMA path's copy uses the VEX forms.
inline constexpr std::uint64_t double_fraction_bits = 0x000fffffffffffffu;
inline double unit_mantissa(double z) noexcept {
  double m = z;
  asm("andpd %1, %0\n\torpd %2, %0"
      : "+x"(m)
      : "x"(double_from_bits(double_fraction_bits)), "x"(1.0));
  return m;
}
QUORIN_MATH_FMA_TARGET inline double unit_mantissa_vex(double z) noexcept {
  double m;
  asm("vandpd %2, %1, %0\n\tvorpd %3, %0, %0"
      : "=&x"(m)
      : "x"(z), "x"(double_from_bits(double_fraction_bits)), "x"(1.0));
  return m;
}

// (1 - d)^(-1/3) = 1 + d/3 + 2 d^2/9 + ...: the correction keeps the linear term.
inline constexpr double cube_root_third = 1.0 / 3;
inline constexpr double cube_root_four_thirds = 4.0 / 3;

// cbrt(x) for a normal float x = +-m 2^k, 1 <= m < 2: the estimate p of m^(1/3), of relative
// error e below 2^-22.17, and the scale s = +-2^(k/3) from the table; then with d = 1 - p^3/m,
// cbrt(m) = p (1 - d)^(-1/3), and the result s p (1 + d/3) = p (4s/3) - p^4 (s/(3m)). The
// series' first term left out, 2 d^2/9 with |d| <= 3.0001 e, and the rest are below
// 2.0001 e^2 = 2^-43.34 relative (the step squares the estimate's error, as a Newton step
// does). Both factors 4s/3 and s/(3m) depend on x alone and run beside the estimate, the
// division among them; the chain after the estimate is p^2, p^4, the product and the
// difference, whose terms are 4/3 and 1/3 of the result. Roundings: those of 4/3, 4s/3 and
// p (4s/3) on the four thirds, p^4's three, s/(3m)'s three and the product's on the third,
// the difference's and s's own, 8 units of 2^-53 in round-to-nearest, twice that in the
// directed modes, far below the remainder. The floats of [1, 8) stand for every normal float: scaling x by 2^(3j)
// scales s and every product with it by 2^j exactly and leaves m and p unchanged (so do
// frexp, the exact scaling and the iterations of cbrt_imp). A negative x negates s, the
// products with it and the result exactly in round-to-nearest and toward zero; downward and
// upward trade places, so the fast path's directed bound is the largest of the three modes'
// (the reference takes |x| and negates at the end: its errors for -x are its own for x in
// the same mode).
inline double cbrt_fast_value(float x) noexcept {
  const std::uint32_t b = bits_of(x);
  const cube_root_piece& c = cube_root_piece_of(b);
  const double m = unit_mantissa(double{x});
  const double s = cube_root_scale.value[b >> 23];
  const double p = c.c0 + c.c1 * m;
  const double p2 = p * p;
  return p * (s * cube_root_four_thirds) - (p2 * p2) * (s * (cube_root_third / m));
}

// The same estimate and correction with fused operations, for the FMA code path: the
// estimate in one fused step and the difference in another, which leaves out the rounding
// of p^4 (s/(3m)); its E_f rows are its own.
QUORIN_MATH_FMA_TARGET inline double cbrt_fast_value_fma(float x) noexcept {
  const std::uint32_t b = bits_of(x);
  const cube_root_piece& c = cube_root_piece_of(b);
  const double m = unit_mantissa_vex(double{x});
  const double s = cube_root_scale.value[b >> 23];
  const double p = __builtin_fma(m, c.c1, c.c0);
  const double p2 = p * p;
  return __builtin_fma(-(p2 * p2), s * (cube_root_third / m), p * (s * cube_root_four_thirds));
}

// Whether x is normal and finite, the arguments the fast path answers: the bits doubled drop
// the sign and leave the exponent field as the top byte, which must lie in [1, 255). One
// address computation and a compare.
inline bool cube_root_answers(float x) noexcept {
  return (bits_of(x) << 1) - 0x01000000u < 0xff000000u - 0x01000000u;
}

inline bool cbrt_fast(float x, float& result) noexcept {
  static constexpr rounding_margin margin(margin_bound(fast_path_ranges::cbrt),
                                          directed_margin_bound(fast_path_ranges::cbrt));
  if (!cube_root_answers(x)) return false;
  // Between 2^-50 and 2^43 in magnitude: far inside the float range.
  const double y = cbrt_fast_value(x);
  // No mode is read: y answers only where it keeps clear of the floats and of the midpoints
  // at once, by the wider of the two margins, and so in every mode. A directed mode then
  // runs the same straight code as round-to-nearest, with no branch to code of its own.
  return margin.narrow_inside_range_in_any_mode(y, result);
}

// cbrt_fast on the FMA code path: the same filters and rounding test, with that path's own
// bounds.
QUORIN_MATH_FMA_TARGET inline bool cbrt_fast_fma(float x, float& result) noexcept {
  static constexpr rounding_margin margin(fma_margin_bound(fast_path_ranges::cbrt),
                                          fma_directed_margin_bound(fast_path_ranges::cbrt));
  if (!cube_root_answers(x)) return false;
  return margin.narrow_inside_range_in_any_mode(cbrt_fast_value_fma(x), result);
}

}  // namespace quorin::math::detail
