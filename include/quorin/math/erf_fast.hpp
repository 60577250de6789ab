// Fast paths of erff and erfcf: double evaluations from the library's own approximations,
// answered only where the rounding test proves the float equal to the reference algorithm's.
// They answer in all four rounding modes without reading the mode: the boundaries are the
// midpoints in round-to-nearest and the floats themselves in the directed modes, each with
// its own bounds, and one test keeps clear of both at once with the wider margin (about
// twice the share falls through, 2^-17 of the inputs or fewer).
//
// erf_fast answers 2^-20 <= |x| < 4 (x p(x^2) below 1/8, a polynomial per interval of width
// 1/8 up to 4) with the rounding test, and 4 <= |x| without it:
// - from 5.80000019 up (the reference's limit) its 1 - 0 is exact: +-1 in every mode;
// - on [4, 5.8) the reference's r = erfc(|x|) lies in [2^-51.92, 2^-25.95] (the erfc rows'
//   E_r, below 2^-46 in every mode, moves it by nothing that matters), so its 1 - r, rounded
//   in any mode, lies strictly between 1 - 2^-24 and 1 (r > 2^-53 keeps it below 1 even when
//   rounding upward): the same open interval between two floats as 1 - 2^-30, so narrowing
//   1 - 2^-30 in the current mode gives the reference's float (1 in round-to-nearest).
// It leaves to the reference: |x| < 2^-20 (zeros, and subnormal arguments, whose results are
// subnormal and report ERANGE, among them), infinities, NaNs and inputs whose double value
// lies within the margin of a boundary.
//
// erfc_fast answers -26.5 <= x < 9.1 with |x| >= 2^-20, and 10.125 <= x <= 26.5. With the
// rounding test: 1 -+ erf below 1/2, and e^(-x^2) times a polynomial per interval of width
// 1/4 for erfc(x) e^(x^2) from 1/2 up. Without it:
// - from -26.5 to -4 the reference's 2 - r with 0 < r = erfc(-x) < 2^-25.9 (every factor of
//   r positive and normal) lies in (2 - 2^-24, 2] in every mode, where 2 - 2^-30 narrows to
//   the same float (2, or 2 - 2^-23 rounding downward or toward zero);
// - from 10.125 to 26.5 the reference's r is positive (each factor positive and normal,
//   e^(-x^2) too) and below 2^-150 (erfc(10.125) = 2^-152.07: its error would have to reach
//   300 % to matter), so its narrowing gives 0 with ERANGE, or 2^-149 with ERANGE rounding
//   upward: the same as narrowing 2^-200 and storing ERANGE, which erfc_fast does (under
//   flush-to-zero both give +0).
// It leaves to the reference: [9.1, 10.125) (results near and below FLT_MIN, on the
// subnormal grid), above 26.5 (from about 26.6 the platform's exp of -x^2 underflows and may
// store ERANGE; 0 with errno untouched from 28 up), below -26.5 (the same underflow inside
// 2 - erfc(-x)), |x| < 2^-20, infinities, NaNs and the inputs within the margin.
//
// In a directed mode every operation may err by a whole unit, and the exp kernel's shift
// rounds x 128/ln2 to an integer in the current direction rather than to the nearest: the
// reduction stays exact (k ln2_hi exact, the subtraction exact by Sterbenz), only its
// remainder reaches ln2/128 instead of ln2/256, where the kernel's polynomial still holds
// e^r to 2^-55.2 (tools/approximations/exp_remainder_wide.sollya). The directed rows'
// E_f, measured on every float in each mode, cover all of it.
//
// No subnormal value arises in either path's arithmetic on the inputs answered (erfc's tiny
// results are narrowed alike by both, flushed alike under flush-to-zero), so both hold under
// flush-to-zero and denormals-are-zero as well.
#pragma once

#include <cerrno>
#include <cmath>
#include <cstdint>

#include "quorin/math/exact_operations.hpp"
#include "quorin/math/exp_log_kernels.hpp"
#include "quorin/math/fast_path.hpp"
#include "quorin/math/fast_path_bounds.hpp"

namespace quorin::math::detail {
namespace erf_fast_tables {

// erf(x) = x (c1 + c3 x^2 + ... + c9 x^8) on [0, 1/8), relative error below 2^-49.3
// (tools/approximations/erf.sollya).
inline constexpr double near_zero[5] = {0x1.20dd750429b66p0, -0x1.812746b021c14p-2, 0x1.ce2f20f1b79d4p-4, -0x1.b82afaa424d5p-6, 0x1.542d53e42b21cp-8};

// erf(c + t), c = i/8 + 1/16, |t| <= 1/16, for i = 1 .. 31 (row i - 1), coefficients of
// t^0 .. t^7; degree 7, relative error below 2^-43.67 (tools/approximations/erf.sollya).
inline constexpr double pieces[31][8] = {
    {0x1.ac45e37fe232bp-3, 0x1.16e2d7093d617p0, -0x1.a2544289db29p-3, -0x1.59b3da9e7b252p-2, 0x1.988620c1c379cp-4, 0x1.80349ec0f9375p-4, -0x1.09667299da647p-5, -0x1.522ef4bfd764p-6},
    {0x1.5da9f415ff0dfp-2, 0x1.05fd3ecbec991p0, -0x1.477c8e7c25794p-2, -0x1.1917b61878324p-2, 0x1.322a56ef2e2d5p-3, 0x1.04c573bec1cf1p-4, -0x1.7c36623c36dd3p-5, -0x1.6a50d1c91691ap-7},
    {0x1.db081ce6e28e2p-2, 0x1.dd167c4cfa7a6p-1, -0x1.a173acc08dd5ep-2, -0x1.889a810a0e8a1p-3, 0x1.6c2ece05f1532p-3, 0x1.b065b79bb5134p-6, -0x1.a34a16ccc9421p-5, 0x1.2a147b05d5d6p-14},
    {0x1.25b8a88b6dcf3p-1, 0x1.a5074e2157d33p-1, -0x1.d9a837e3513fcp-2, -0x1.9c41d1f497a4ep-4, 0x1.75bea62f4b532p-3, -0x1.640e796aca351p-7, -0x1.7d6c2f2dd60efp-5, 0x1.4892877177e3ap-7},
    {0x1.569243d2b3a51p-1, 0x1.681ff24b4af2ep-1, -0x1.ef2bed265da07p-2, -0x1.a42545f54e3dcp-7, 0x1.53240a25d02f5p-3, -0x1.558ae5633b225p-5, -0x1.1b307baa76c0dp-5, 0x1.11391f21214f4p-6},
    {0x1.7fb9bfaed8077p-1, 0x1.2a8dcede368d2p-1, -0x1.e526702911de2p-2, 0x1.fe0796a8bd494p-5, 0x1.0fa22fd6e5b2ap-3, -0x1.fa21ae88e86a5p-5, -0x1.315069228da0cp-6, 0x1.37504e764cb29p-6},
    {0x1.a1551a16aaee8p-1, 0x1.dfca26f5bc068p-2, -0x1.c1cd8487450edp-2, 0x1.e4c99759dd053p-4, 0x1.747e43a5945fdp-4, -0x1.1d1ef07c8ce4p-4, -0x1.4afa92f7ac1bap-9, 0x1.1a26a9468468cp-6},
    {0x1.bbef0fbde627dp-1, 0x1.75a91a7f4d1f3p-2, -0x1.8d03ac28b21e3p-2, 0x1.3954778df70dep-3, 0x1.88e1312e510f5p-5, -0x1.0f7c14c1bf068p-4, 0x1.5cb2dedeb6581p-7, 0x1.9a9e35c408415p-7},
    {0x1.d0580b2cfd2acp-1, 0x1.1a0dc51a99155p-2, -0x1.4ef05a11211a9p-2, 0x1.5648b5de5dc8cp-3, 0x1.40fca2b2ee86dp-7, -0x1.c0db9c7239585p-5, 0x1.37c6881a7a17bp-6, 0x1.af3b1c9171fcap-8},
    {0x1.df85ea8db18e1p-1, 0x1.9cb5bd549ac73p-3, -0x1.0ed74440d2a4fp-2, 0x1.5066cdab1a724p-3, -0x1.419f3914e8543p-6, -0x1.3f41948f36904p-5, 0x1.6c771fdf1286fp-6, 0x1.eb3dd6660ab73p-11},
    {0x1.ea7730ed0bbfp-1, 0x1.24a7b84d3850fp-3, -0x1.a4b118f0b606bp-3, 0x1.319c7a78d22d3p-3, -0x1.3db59cba933a3p-5, -0x1.701a00332dc58p-6, 0x1.59668e304d7ecp-6, -0x1.b0d4deaf11677p-9},
    {0x1.f21c9f12f068ep-1, 0x1.92470a61b6253p-4, -0x1.3a47801d11255p-3, 0x1.0453f90f9dc2p-3, -0x1.8a7c5b88f59a4p-5, -0x1.075c7c122b24dp-7, 0x1.16cb049cedf2cp-6, -0x1.73b80a0445c5ep-8},
    {0x1.f74a6d9a38381p-1, 0x1.0bf97e95f25dep-4, -0x1.c435059ce38dp-4, 0x1.a3687c21dbf9p-4, -0x1.9647a488997c1p-5, 0x1.697fc790390f3p-9, 0x1.7e90f8dfb7a87p-7, -0x1.9b29d14fb264cp-8},
    {0x1.fab0dd89d12f6p-1, 0x1.5a08e85af2327p-5, -0x1.399812913efcbp-4, 0x1.4140efb8c2164p-4, -0x1.7535b1e21c6cep-5, 0x1.374c5f060c968p-7, 0x1.a49e174da82a2p-8, -0x1.6d5c82775ed03p-8},
    {0x1.fcdacca0bfb59p-1, 0x1.b1160991ff592p-6, -0x1.a38d594239f9p-5, 0x1.d5bd91b74f003p-5, -0x1.3b35ecc7a1d9p-5, 0x1.9d76a84d99193p-7, 0x1.16635b2b21566p-9, -0x1.116a41d8373c6p-8},
    {0x1.fe307f2b503b7p-1, 0x1.06ae13b0d35dp-6, -0x1.0ee3844b3d1eap-5, 0x1.48b127f7c38d5p-5, -0x1.f155d4066ab6ep-6, 0x1.aa2c155716ffp-7, -0x1.b5be3f135c836p-11, -0x1.54b924aa97b09p-9},
    {0x1.fefcce681396p-1, 0x1.34d7dbc76e39p-7, -0x1.51cc185d2f625p-6, 0x1.b925a9948ba2ap-6, -0x1.71e7ecaecb5ap-6, 0x1.7ea598f0f11bcp-7, -0x1.45b05796e5bd3p-9, -0x1.4117c263055d2p-10},
    {0x1.ff733814af87fp-1, 0x1.5ff2750fe902cp-8, -0x1.96f05753e14cfp-7, 0x1.1c5a643ae4df5p-6, -0x1.04f5daedf0535p-6, 0x1.382a2dd70b88bp-7, -0x1.94faf1cdd0997p-9, -0x1.da739632cfa88p-13},
    {0x1.ffb5bdf67fe68p-1, 0x1.84ba3004a77ebp-9, -0x1.d9c2ea7ecdec1p-8, 0x1.6089853029ac5p-7, -0x1.5eb1d9aaf5768p-7, 0x1.d85520bb78164p-8, -0x1.890a1a8c8a237p-9, 0x1.85c15057004cfp-12},
    {0x1.ffd9f78c75248p-1, 0x1.a024365f7a655p-10, -0x1.0a9732d2f13dfp-8, 0x1.a4bf479b25c4bp-8, -0x1.c2380de13d3e6p-8, 0x1.4f4022f8a5981p-8, -0x1.4c76f3591d2dap-9, 0x1.4e734cabee1f7p-11},
    {0x1.ffed167b12ac2p-1, 0x1.afc85e0f86706p-11, -0x1.221a9f339691cp-9, 0x1.e3c9aaaf3c2e2p-9, -0x1.14b1b6765801fp-8, 0x1.c1c1b9f8c7286p-9, -0x1.fec01f30235d6p-10, 0x1.6359a5525be57p-11},
    {0x1.fff6dee89353p-1, 0x1.b23a5a23e6c87p-12, -0x1.31510768afdf3p-10, 0x1.0c24332603fd1p-9, -0x1.462ffe295cd3ap-9, 0x1.1e84dc4665d35p-9, -0x1.6b7fe453a3a8p-10, 0x1.36b8e9b90d87cp-11},
    {0x1.fffbb8f1049c9p-1, 0x1.a74068402621p-13, -0x1.36d34ca2566f4p-11, 0x1.1eb6e149bc8a5p-10, -0x1.714e8a31da94ap-10, 0x1.5bec07e0d6bb7p-10, -0x1.e4f544ab308bfp-11, 0x1.e1bbdefa1ef66p-12},
    {0x1.fffe0e0140859p-1, 0x1.8fdc1b2dc9dd9p-14, -0x1.322484efe9ffdp-12, 0x1.27dc1bce89843p-11, -0x1.9202a294392dep-11, 0x1.93b4b191a65a1p-11, -0x1.316ca1633916dp-11, 0x1.5593dcb8c077ep-12},
    {0x1.ffff2436a21ddp-1, 0x1.6e2367dc19fcbp-15, -0x1.23c436f3cdc6bp-13, 0x1.26bf0099b2685p-12, -0x1.a51f38c8f439ep-12, 0x1.c082181aca00fp-12, -0x1.6d06dafd4c20cp-12, 0x1.c268b856d91d4p-13},
    {0x1.ffffa1de8c583p-1, 0x1.44f21e48ec0cep-16, -0x1.0d18815397bcbp-14, 0x1.1b964d663a187p-13, -0x1.a8d6dba98111p-13, 0x1.ddd674a32b7dbp-13, -0x1.9f69d25f34172p-13, 0x1.16d8c7bc6f25ep-13},
    {0x1.ffffd8e1a2f22p-1, 0x1.1783ceac01f44p-17, -0x1.e06a8bdd96c77p-16, 0x1.07978cb085787p-14, -0x1.9d02bc109c985p-14, 0x1.e8d070cc06a1ep-14, -0x1.c360f68334223p-14, 0x1.464bc57f751d3p-14},
    {0x1.fffff039f9e8fp-1, 0x1.d21397ea702f9p-19, -0x1.9f1974274c7d7p-17, 0x1.d982bdd2c1b6ap-16, -0x1.831fe8c00d5a7p-15, 0x1.e0a0eb3d219bfp-15, -0x1.d53ed8cd7e111p-15, 0x1.6a74f6ca603e8p-15},
    {0x1.fffff9d446cccp-1, 0x1.789fb71524f1ap-20, -0x1.5b333da166abdp-18, 0x1.9b12fe7751a93p-17, -0x1.5e0567cac8482p-16, 0x1.c69f5642e0c5p-16, -0x1.d36855d4990d8p-16, 0x1.7f765919f43c6p-16},
    {0x1.fffffda86faa9p-1, 0x1.26f9df847f6c5p-21, -0x1.19262a4c26d67p-19, 0x1.5900c10266322p-18, -0x1.3165711832133p-17, 0x1.9dfb7963470fdp-17, -0x1.beda8cb8e5f87p-17, 0x1.835255c9735b8p-17},
    {0x1.ffffff233ee1ep-1, 0x1.bfd755590810bp-23, -0x1.b8d7fdf2ab5efp-21, 0x1.17f93f2bc1493p-19, -0x1.0138b6f78ba0dp-18, 0x1.6b2301e3c804ep-18, -0x1.9abfdaf15224ep-18, 0x1.7635ecca0ae4dp-18},
};

// erfc(x) e^(x^2) at x = c + t, c = 5/8 + i/4, |t| <= 1/8, for i = 0 .. 34, coefficients of
// t^0 .. t^8; degree 8, relative error below 2^-43.53 (tools/approximations/erfc.sollya).
inline constexpr double complement_pieces[35][9] = {
    {0x1.1d16b5809eae3p-1, -0x1.babd0e4f0c4cfp-2, 0x1.2577420fdb38ap-2, -0x1.59c35c635820ap-3, 0x1.72d46a7fec9d6p-4, -0x1.6fcd1149d0d89p-5, 0x1.552f868b12471p-6, -0x1.2c3aa0d80648bp-7, 0x1.f1d53adc617f8p-9},
    {0x1.db747ee409ab8p-2, -0x1.4369f601906e7p-2, 0x1.80ef8f4555a02p-3, -0x1.9d58692763d54p-4, 0x1.9831c2be0c79fp-5, -0x1.779cca8f0f981p-6, 0x1.4525efc11cc7ap-7, -0x1.0c136e82b9728p-8, 0x1.a284c1c0d590bp-10},
    {0x1.9531e09b149b1p-2, -0x1.e78b35676c664p-3, 0x1.05e72521cca7cp-3, -0x1.01343a4b247e8p-4, 0x1.d4e711a2ff4f8p-6, -0x1.9109815bfe62p-7, 0x1.446bfe332b1e4p-8, -0x1.f5d71b85b26cdp-10, 0x1.712663ca9cbdcp-11},
    {0x1.5f88f52f3c769p-2, -0x1.797a639d7f29ep-3, 0x1.701342cbd0a0cp-4, -0x1.4bcdb9f3b4a56p-5, 0x1.17eba60e677abp-6, -0x1.bdf18bc0c4a0bp-8, 0x1.51ab56c98e5f4p-9, -0x1.eaae434882f37p-11, 0x1.54775ecbbff8bp-12},
    {0x1.3583f6644327ap-2, -0x1.2b11e695984bap-3, 0x1.0a15ac2adb52cp-4, -0x1.ba018e7c71239p-6, 0x1.5a14294bd7d3ep-7, -0x1.014e56bc8ddb5p-8, 0x1.6d60598d42f28p-10, -0x1.f3863cf798b9bp-12, 0x1.4757443d53ca8p-13},
    {0x1.13e5743b6048p-2, -0x1.e36580c7f657ep-4, 0x1.8a6efeed23ffap-5, -0x1.2ef92f7a90cbbp-6, 0x1.b99589d5c7fbcp-8, -0x1.332329711ddaap-9, 0x1.99b5d1bd5dee4p-11, -0x1.07eac198e5255p-12, 0x1.470fbf7aad7b5p-14},
    {0x1.f0fd28fdc20abp-3, -0x1.8d6f73d5a9a59p-4, 0x1.2adaf7aaf59d7p-5, -0x1.aa2443b6151e9p-7, 0x1.21decee2ae8e7p-8, -0x1.7a17c7c341b18p-10, 0x1.dab51f44777cfp-12, -0x1.20a1800762f57p-13, 0x1.52b55ef5ce08fp-15},
    {0x1.c3987d04d0b97p-3, -0x1.4baeac94dc53fp-4, 0x1.cdc880a057734p-6, -0x1.32a8abce9af0cp-7, 0x1.8680d284f21p-9, -0x1.deb40bd40f06ep-11, 0x1.1b64880b8dd21p-12, -0x1.45d596fb10b9ep-14, 0x1.6a7efb1f613c2p-16},
    {0x1.9d7738e1f4db7p-3, -0x1.18737afe104ffp-4, 0x1.6afd3ba3fa8ecp-6, -0x1.c28dd3cadfefap-8, 0x1.0d40a2abd59f5p-9, -0x1.36e9689469c0bp-11, 0x1.5bd1c00e38efdp-13, -0x1.7ac28d404e15dp-15, 0x1.9036ba0efd33ep-17},
    {0x1.7d0a5e9dd571p-3, -0x1.dfc0205709936p-5, 0x1.21c23afa34368p-6, -0x1.512f92ffeb48dp-8, 0x1.7b404aa06065cp-10, -0x1.9d6ef31b2bc17p-12, 0x1.b5d7881b37ccdp-14, -0x1.c4573b7563f0cp-16, 0x1.c658a09fdf7d8p-18},
    {0x1.612a8125451bdp-3, -0x1.9e8803e17710dp-5, 0x1.d503e1d201b6p-7, -0x1.009a9273f5306p-8, 0x1.104973f77007bp-10, -0x1.18d44b1a94914p-12, 0x1.1a12dc9614a27p-14, -0x1.14eee501dfe05p-16, 0x1.08be7151e0a96p-18},
    {0x1.48f8f10299b71p-3, -0x1.696d353f00816p-5, 0x1.804cc157145e7p-7, -0x1.8c84c13d0e11dp-9, 0x1.8de5f267b6839p-11, -0x1.851166924b1e8p-13, 0x1.7350e29e55e62p-15, -0x1.5b00786d8f97dp-17, 0x1.3c997d45cb49ap-19},
    {0x1.33cb19179d7f6p-3, -0x1.3dacc8d85f667p-5, 0x1.3e683138704d4p-7, -0x1.36992d38f2d8ep-9, 0x1.276b01f079df5p-11, -0x1.12679e4b290bp-13, 0x1.f28aff4bb9e99p-16, -0x1.bc2df9c716d39p-18, 0x1.8343f5d583d3dp-20},
    {0x1.211c625924e34p-3, -0x1.193eb7b9bf52dp-5, 0x1.0a7a05d336f79p-7, -0x1.ecb581c429db5p-10, 0x1.bd21afbabefddp-12, -0x1.898582c4fe19ep-14, 0x1.54d5cd3005208p-16, -0x1.21f6542166276p-18, 0x1.e6c262cd4cb9p-21},
    {0x1.10845e1dcb19ap-3, -0x1.f53cfd5c11142p-6, 0x1.c21d6f4a4a20ep-8, -0x1.8b46c65075519p-10, 0x1.53e39633ee0bbp-12, -0x1.1e806f1eef0ebp-14, 0x1.d9f6cd801a999p-17, -0x1.8195cb829f1efp-19, 0x1.32d3ecda9a499p-21},
    {0x1.01afcc22e71b8p-3, -0x1.c14b6f7f3c2c6p-6, 0x1.7f51652a46a2dp-8, -0x1.406f090b30b96p-10, 0x1.06bf9a2f708b8p-12, -0x1.a712c1c5cbaebp-15, 0x1.4eb8db16ef241p-17, -0x1.04c644413d927p-19, 0x1.8e7985e70974bp-22},
    {0x1.e8b725e90fb8dp-4, -0x1.94e4c65b27fbbp-6, 0x1.48ea08fa98ea8p-8, -0x1.0641d50f5ffd6p-10, 0x1.9adea9f20c06ap-13, -0x1.3c747f4731175p-15, 0x1.dfab29bf9d4dep-18, -0x1.665ca342e4604p-20, 0x1.04f3206ef1128p-22},
    {0x1.d0a2236d493eap-4, -0x1.6ea9db6445295p-6, 0x1.1c3200b14e7fdp-8, -0x1.b1138baed722p-11, 0x1.44a1794494eabp-13, -0x1.df2325f3e2babp-16, 0x1.5c54bcd6bf82cp-18, -0x1.f3c9894c2cda4p-21, 0x1.64200e66a0584p-23},
    {0x1.bac6ca42e1bfbp-4, -0x1.4d86dc5446p-6, 0x1.ee3ffedd02e4bp-9, -0x1.687d168f06b4p-11, 0x1.02fdcfa229e5ep-13, -0x1.6ecb63bd5c735p-16, 0x1.0025df1f184c3p-18, -0x1.615795a51e15cp-21, 0x1.dc33a05c54e94p-24},
    {0x1.a6dab49575b6dp-4, -0x1.30a0ebefa7fedp-6, 0x1.b04ef16d7f28ep-9, -0x1.2e52cf8215507p-11, 0x1.a0faa96a26b61p-14, -0x1.1bb842f20852bp-16, 0x1.7d20870f1974fp-19, -0x1.fa14e771ed168p-22, 0x1.4ad94393e7ecp-24},
    {0x1.949fbeb63d761p-4, -0x1.1748bb019ff28p-6, 0x1.7c2ef77e92acp-9, -0x1.fe9e2a1b3ecbp-12, 0x1.527c1e0bbbb63p-14, -0x1.bb2e59cd7fb25p-17, 0x1.1ea74d2621e19p-19, -0x1.6ecee3bf0e9c4p-22, 0x1.c21a77651a019p-25},
    {0x1.83e1a154593d6p-4, -0x1.00f0a28e0b709p-6, 0x1.500652770b546p-9, -0x1.b1ffaa6fb9538p-12, 0x1.14e9151e254cbp-14, -0x1.5d442bf44873cp-17, 0x1.b38f0daec2816p-20, -0x1.0ce163d66d23dp-22, 0x1.5e96973da6004p-25},
    {0x1.747414effdaep-4, -0x1.da4a7e35becd8p-7, 0x1.2a6189daf1b63p-9, -0x1.7318428a57718p-12, 0x1.c85edd716ff26p-15, -0x1.1594d8f4863adp-17, 0x1.4e1be8720477fp-20, -0x1.8e5f6ded1e179p-23, 0x1.eccc32039d71fp-26},
    {0x1.66315c5706f0bp-4, -0x1.b70fb7681780bp-7, 0x1.0a1ac6028857p-9, -0x1.3f1651ac26ceap-12, 0x1.7a9f9d519c055p-15, -0x1.bcb661e670f51p-18, 0x1.029bf6231dd3ep-20, -0x1.2a10d44d6e9cp-23, 0x1.38ec4ed9d488cp-26},
    {0x1.58f91d4c57ccap-4, -0x1.9794607880b03p-7, 0x1.dc8f5a234a9bap-10, -0x1.13ce26f05a91ep-12, 0x1.3c1e9ac981c8bp-15, -0x1.66e17fee505e3p-18, 0x1.939dbf681dd21p-21, -0x1.c23628b1bd8b8p-24, 0x1.1b2d4e429bb4fp-26},
    {0x1.4caf750fa3231p-4, -0x1.7b56355cc257ep-7, 0x1.ac57ccfb07527p-10, -0x1.df203381581dfp-13, 0x1.09820b8edbc4ap-15, -0x1.23a260b068ac5p-18, 0x1.3d8934e33767dp-21, -0x1.57053c633c30ep-24, 0x1.788a9f290f217p-27},
    {0x1.413c3b2dcd435p-4, -0x1.61e827af737p-7, 0x1.825df5629aab6p-10, -0x1.a214309ab1e51p-13, 0x1.c07f439b71ac4p-16, -0x1.dd15aaee519dap-19, 0x1.f749b94ecd3d7p-22, -0x1.0789c1603d0a3p-24, 0x1.371d6f1ba45e5p-27},
    {0x1.368a68664ffeep-4, -0x1.4aee62ebfbeebp-7, 0x1.5da94d30ed07ap-10, -0x1.6e62a07a8d845p-13, 0x1.7ccc2899660b5p-16, -0x1.88a459385fa49p-19, 0x1.91ab7ce8633dp-22, -0x1.9820e58a68852p-25, 0x1.f5fcb853307fcp-28},
    {0x1.2c8799eb812b4p-4, -0x1.361b27d94cc84p-7, 0x1.3d6dfc19059e2p-10, -0x1.426342e9a73a3p-13, 0x1.44ec08d2c1506p-16, -0x1.45074d28be421p-19, 0x1.42e0e1ed113e4p-22, -0x1.3e60b07a278efp-25, 0x1.6336222938182p-30},
    {0x1.2323ab16589c9p-4, -0x1.232c4d153e57cp-7, 0x1.2103cd5bd2cb1p-10, -0x1.1cc27d2506448p-13, 0x1.168b44b1470f2p-16, -0x1.0e8a135fad8bcp-19, 0x1.0501ab3eb0789p-22, -0x1.f4336b5275fb6p-26, 0x1.fcc375aa7a613p-30},
    {0x1.1a50610170102p-4, -0x1.11e93f59f33b9p-7, 0x1.07df2a853c82ap-10, -0x1.f8dd63897931cp-14, 0x1.dfaf80ca46984p-17, -0x1.c4b71c6af8577p-20, 0x1.a841e5751138dp-23, -0x1.8b96f6d11447dp-26, 0x1.6eeb16685018dp-28},
    {0x1.12012483654f3p-4, -0x1.0221654dd3f7bp-7, 0x1.e3173af5aca71p-11, -0x1.c11425bd4bed3p-14, 0x1.9ec47015096b7p-17, -0x1.7ca69ac5714fdp-20, 0x1.5b07f832244e1p-23, -0x1.3ad6958cdf295p-26, 0x1.09eef2cd4cc61p-28},
    {0x1.0a2ac7c5cca9ap-4, -0x1.e755a2e90fed5p-8, 0x1.bb4efa150ef07p-11, -0x1.90bf8c659059ep-14, 0x1.680ed5ccdd1d8p-17, -0x1.418e0fdb9a5b9p-20, 0x1.1d91771582d47p-23, -0x1.f821c62e99807p-27, 0x1.7d24abb5c611dp-32},
    {0x1.02c3554c1d773p-4, -0x1.ccc263b906921p-8, 0x1.97c0fdbdf1d01p-11, -0x1.66b709b955f46p-14, 0x1.39bddc93e601dp-17, -0x1.10d714f51426p-20, 0x1.d83417ad29b8dp-24, -0x1.95f158adb2b5cp-27, -0x1.efa151a17c997p-31},
    {0x1.f783cd62d82c6p-5, -0x1.b449e1ca6d84p-8, 0x1.77e1f5fcce0adp-11, -0x1.420633ad4ce02p-14, 0x1.125c61ef8e462p-17, -0x1.d0f750027f4c7p-21, 0x1.87cc65b35f642p-24, -0x1.48aca5eab076dp-27, 0x1.b675027edf09p-30},
};

// The centres of the intervals of pieces, i/8 + 1/16 (entry 0 unused) and of
// complement_pieces, 5/8 + i/4: loaded rather than rebuilt from the index, off the chain.
struct centre_table {
  double at[35];
};
inline constexpr centre_table piece_centres = [] {
  centre_table t{};
  for (int i = 0; i < 32; ++i) t.at[i] = i * 0.125 + 0.0625;
  return t;
}();
inline constexpr centre_table complement_centres = [] {
  centre_table t{};
  for (int i = 0; i < 35; ++i) t.at[i] = 0.625 + i * 0.25;
  return t;
}();

}  // namespace erf_fast_tables

// floor(8 |x|) for 2^-20 <= |x| < 4, from x's bits b (the sign is ignored): M >> (147 - e)
// for the significand M (24 bits) and biased exponent e, M placed at the top of 32 bits,
// shifted left by e - 107 (0 to 21, so within 64 bits), then right by 48. A few integer
// steps after the bits the range tests read anyway, where the truncation of 8 |x| waited
// for the conversion to double, the product and the conversion back.
inline std::int64_t erf_row_of(std::uint32_t b) noexcept {
  const std::uint32_t s = ((b << 1) - 0x6b000000u) >> 24;
  const std::uint64_t m = (b << 8) | 0x80000000u;
  return static_cast<std::int64_t>((m << s) >> 48);
}

// floor(4 x) - 2 for 1/2 <= x < 9.1 from x's bits b, in the same way (shifted left by
// e - 126, 0 to 4, then right by 30).
inline std::int64_t erfc_row_of(std::uint32_t b) noexcept {
  const std::uint32_t s = (b - 0x3f000000u) >> 23;
  const std::uint64_t m = (b << 8) | 0x80000000u;
  return static_cast<std::int64_t>((m << s) >> 30) - 2;
}

// erf(z) for 2^-20 <= z < 4, z = |x| for a float x, i = erf_row_of(x's bits). Relative
// error: the approximation's 2^-43.67 and about 2^-51 from the evaluation.
inline double erf_fast_value(double z, std::int64_t i) noexcept {
  if (i == 0) {
    const double* c = erf_fast_tables::near_zero;
    const double s = z * z;
    const double s2 = s * s;
    return z * ((c[0] + s * c[1]) + s2 * ((c[2] + s * c[3]) + s2 * c[4]));
  }
  const double* c = erf_fast_tables::pieces[i - 1];
  const double t = z - erf_fast_tables::piece_centres.at[i];  // exact
  const double t2 = t * t;
  const double t4 = t2 * t2;
  return ((c[0] + t * c[1]) + t2 * (c[2] + t * c[3])) +
         t4 * ((c[4] + t * c[5]) + t2 * (c[6] + t * c[7]));
}

// erfc(z) for 1/2 <= z < 37/4, z = x: the exp kernel's e^(-z^2) (z^2 is exact) times the
// interval's polynomial. Relative error: 2^-43.53 + 2^-52.8 + about 2^-51 from the evaluation.
[[gnu::always_inline]] inline double erfc_fast_value(float x) noexcept {
  const double z = x;
  const std::int64_t i = erfc_row_of(bits_of(x));
  const double* c = erf_fast_tables::complement_pieces[i];
  const double t = z - erf_fast_tables::complement_centres.at[i];  // exact
  const double t2 = t * t;
  const double t4 = t2 * t2;
  const double h = (((c[0] + t * c[1]) + t2 * (c[2] + t * c[3])) +
                    t4 * ((c[4] + t * c[5]) + t2 * (c[6] + t * c[7]))) +
                   (t4 * t4) * c[8];
  return exp_kernel(-(z * z)) * h;
}

// Sign bits moved between doubles in the SSE unit, one instruction each: written out, since
// GCC otherwise takes them through the integer unit or clears the upper lane first.
inline double sign_bit_of(double x) noexcept {
  double s = -0.0;
  asm("andpd %1, %0" : "+x"(s) : "x"(x));
  return s;
}
inline double with_sign(double magnitude, double sign_bit) noexcept {
  asm("orpd %1, %0" : "+x"(magnitude) : "x"(sign_bit));
  return magnitude;
}

// y with the sign of the float whose bits are b.
inline double with_sign_of(double y, std::uint32_t b) noexcept {
  return double_from_bits(bits_of(y) | (std::uint64_t{b >> 31} << 63));
}

// (float) y in the current rounding mode: the barrier keeps the compiler, which assumes
// round-to-nearest, from folding the conversion of a constant.
inline float narrowed_in_current_mode(double y) noexcept {
  asm volatile("" : "+x"(y));
  return static_cast<float>(y);
}

[[gnu::always_inline]] inline bool erf_fast(float x, float& result) noexcept {
  static constexpr rounding_margin margin(margin_bound(fast_path_ranges::erf),
                                          directed_margin_bound(fast_path_ranges::erf));
  const std::uint32_t b = bits_of(x);
  const std::uint32_t a = b & 0x7fffffffu;
  // Below 2^-20 (zeros, subnormals and the tiny branch included), infinities and NaNs.
  if (a - 0x35800000u >= 0x7f800000u - 0x35800000u) return false;
  // |x| >= 5.80000019 (the reference's limit): its 1 - 0 is exact in every mode.
  if (a >= 0x40b9999au) {
    result = float_from_bits((b & 0x80000000u) | 0x3f800000u);
    return true;
  }
  // 4 <= |x| < 5.8: the reference's 1 - erfc lies strictly between 1 - 2^-24 and 1.
  if (a >= 0x40800000u) {
    result = narrowed_in_current_mode(with_sign_of(1 - 0x1p-30, b));
    return true;
  }
  const double z = x;
  const double y = with_sign(erf_fast_value(std::fabs(z), erf_row_of(b)), sign_bit_of(z));
  // erf(2^-20) > 2^-20: far inside the float range.
  return margin.narrow_inside_range_in_any_mode(y, result);
}

// erfc_fast's answers outside (-4, -2^-20] and [2^-20, 9.1), shared with the FMA code path:
// none below 2^-20 in magnitude or for infinities and NaNs; beyond 9.1 the ERANGE range; from
// -26.5 to -4 the float of 2 - 2^-30 in the current mode. Off the common inputs' path, so
// that their frame stays empty (the errno store calls into the C library).
inline bool erfc_fast_outside(std::uint32_t b, float& result) noexcept {
  const std::uint32_t a = b & 0x7fffffffu;
  if (a < 0x35800000u || a >= 0x7f800000u) return false;
  if (b < 0x80000000u) {  // x >= 9.1
    // 10.125 <= x <= 26.5: the reference's erfc is below 2^-152 and narrows with ERANGE.
    if (b - 0x41220000u > 0x41d40000u - 0x41220000u) return false;
    errno = ERANGE;
    result = narrowed_in_current_mode(0x1p-200);
    return true;
  }
  if (b > 0xc1d40000u) return false;  // x < -26.5
  // -26.5 <= x <= -4: the reference's 2 - erfc(-x) lies in (2 - 2^-24, 2] in every mode.
  result = narrowed_in_current_mode(2 - 0x1p-30);
  return true;
}

[[gnu::always_inline]] inline bool erfc_fast(float x, float& result) noexcept {
  static constexpr rounding_margin margin(margin_bound(fast_path_ranges::erfc),
                                          directed_margin_bound(fast_path_ranges::erfc));
  const std::uint32_t b = bits_of(x);
  const double z = x;
  double c;
  if (b - 0x3f000000u < 0x4111999au - 0x3f000000u) {  // 1/2 <= x < 9.1
    c = erfc_fast_value(x);
  } else {
    // 2^-20 <= x < 1/2 and -4 < x <= -2^-20 (one test on the bits doubled): 1 + erf(-z).
    if ((b << 1) - 0x6b000000u >= 0x81000000u - 0x6b000000u) {
      return erfc_fast_outside(b, result);
    }
    c = 1 + with_sign(erf_fast_value(std::fabs(z), erf_row_of(b)), sign_bit_of(-z));
  }
  // erfc(9.1) > 5 FLT_MIN and erfc <= 2: far inside the float range.
  return margin.narrow_inside_range_in_any_mode(c, result);
}

}  // namespace quorin::math::detail
