// The error function and its complement from one routine: erf directly below 0.5, erfc
// directly from 0.5 up, the other as one minus it. Piecewise rational approximations made for
// a 53-bit significand. The relative errors beside them are measured against MPFR by
// tools/approximation-error.
#pragma once

#include <cmath>

#include "quorin/math/error_handling.hpp"
#include "quorin/math/lazy_constant.hpp"
#include "quorin/math/polynomial.hpp"

namespace quorin::math {
namespace detail {

// erf(z) when invert is false, erfc(z) when it is true. Reports no error itself; the result
// has not been narrowed. Measured on every float (docs/ACCURACY.md): erff within 0.5000 ulp,
// correctly rounded throughout; erfcf within 0.5000+ ulp, just above half an ulp.
template <class T, class Policy>
T erf_imp(T z, bool invert, const Policy& pol, const precision_53& tag) noexcept {
  // A NaN would otherwise fail every comparison below and come out as erf = 1, erfc = 0,
  // hiding the failure that produced it. Hand it back unchanged.
  if (std::isnan(z)) return z;

  // Negative arguments: erf is odd, erfc(-z) = 2 - erfc(z). Between -0.5 and 0, erfc(-z) is
  // 1 + erf(z), since erf is the quantity computed directly there. -0 is not negative here.
  if (z < 0) {
    if (!invert) return -erf_imp(T(-z), invert, pol, tag);
    if (z < T(-0.5)) return T(2) - erf_imp(T(-z), invert, pol, tag);
    return T(1) + erf_imp(T(-z), false, pol, tag);
  }

  T result;
  if (z < T(0.5)) {
    // erf is computed directly.
    if (z < T(1e-10)) {
      if (z == 0) {
        result = T(0);  // +0 for -0 too
      } else {
        // 2/sqrt(pi) = 1.125 + c; the two products keep the leading part exact.
        // z (1.125 + c) ~ erf(z) on (0, 1e-10): relative error at most 2^-62.6, c's own.
        static const lazy_constant<T> c(0x1.baea08536da23p-9);  // 0.0033791670955125737
        result = z * T(1.125) + z * T(c);
      }
    } else {
      // Y + P(z^2)/Q(z^2) ~ erf(z)/z on [1e-10, 0.5): relative error at most 2^-55.7.
      constexpr float Y = 0x1.0b81cp+0f;  // 1.044948577880859375
      static const lazy_table<T, 5> P({
          0x1.55bb50429b6d0p-4,    // 0.083430589214653184
          -0x1.5a47f6049a01ep-2,   // -0.33816513445936092
          -0x1.a1c8cf1be61e7p-5,   // -0.050999073514677744
          -0x1.fa6f563ab4349p-8,   // -0.0077275834580213332
          -0x1.5275a10372cd4p-12,  // -0.00032278012096460568
      });
      static const lazy_table<T, 5> Q({
          0x1p+0,                 // 1
          0x1.d1ec93c6014b3p-2,   // 0.45500403305079401
          0x1.667dbdc6ee008p-4,   // 0.08752226001422525
          0x1.19563bb281b53p-7,   // 0.0085857192507440613
          0x1.84eabadac6fe0p-12,  // 0.00037090007178774802
      });
      const T v = z * z;
      result = (evaluate_even_odd(P, v) / evaluate_even_odd(Q, v) + T(Y)) * z;
    }
    return invert ? T(1) - result : result;
  }

  // From 0.5 up erfc is computed directly: from here on invert says whether 1 - erfc is
  // wanted.
  invert = !invert;
  // Beyond the limit the answer is taken as exact: erfc is 0 from 28 up, and erf rounds to 1
  // in float from 5.8 rounded to float up.
  const T limit = invert ? T(0x1.733334p+2) : T(28);  // 5.80000019073486328125 : 28
  if (z < limit) {
    // erfc(z) * z * e^(z^2) - Y on each interval, rational in the interval's variable.
    T g;
    if (z < T(1.5)) {
      // Y + P(v)/Q(v), v = z - 0.5, on [0.5, 1.5): relative error at most 2^-52.6 (at 0.5).
      constexpr float Y = 0x1.9fadap-2f;  // 0.405935764312744140625
      static const lazy_table<T, 6> P({
          -0x1.91c770d9d3c38p-4,  // -0.098090592216281247
          0x1.6cc761c5cdfd0p-3,   // 0.17811466584112035
          0x1.872cf216e5f4bp-3,   // 0.19100369579677542
          0x1.6c17f596974e1p-4,   // 0.088890036896788441
          0x1.3f917b098b969p-6,   // 0.01950490012512188
          0x1.d8f8dba7bf515p-10,  // 0.0018042453829701423
      });
      static const lazy_table<T, 7> Q({
          0x1p+0,                 // 1
          0x1.d8fbb46b1d05ep+0,   // 1.8475907098300222
          0x1.6d20b0730d505p+0,   // 1.4262800484551132
          0x1.27f68988b9f55p-1,   // 0.57805280488990241
          0x1.fb4b28dd2f601p-4,   // 0.12385097467900864
          0x1.738a6d80ccf03p-7,   // 0.011338523357700142
          0x1.c5000f148a68ep-19,  // 3.3751147248309467e-06
      });
      const T v = z - T(0.5);
      g = evaluate_even_odd(P, v) / evaluate_even_odd(Q, v) + T(Y);
    } else if (z < T(2.5)) {
      // Y + P(v)/Q(v), v = z - 1.5, on [1.5, 2.5): relative error at most 2^-56.5.
      constexpr float Y = 0x1.0371ep-1f;  // 0.50672817230224609375
      static const lazy_table<T, 6> P({
          -0x1.8ef3808bfbe3ap-6,  // -0.024350047620769845
          0x1.3ca7645df54c9p-5,   // 0.038654037503570722
          0x1.680608a766075p-5,   // 0.04394818964209516
          0x1.1fd54bd6a6244p-6,   // 0.017567943631180208
          0x1.a89fbecd94db8p-9,   // 0.0032396240629084215
          0x1.ee97293c42ffbp-13,  // 0.00023583911559688073
      });
      static const lazy_table<T, 6> Q({
          0x1p+0,                // 1
          0x1.8a37ddbaa96d0p+0,  // 1.5399149494855244
          0x1.f6fd9e749acf5p-1,  // 0.98240370915792019
          0x1.4d8cee8caf21ap-2,  // 0.32573292478244442
          0x1.cdf6fb1d81fe3p-5,  // 0.056392183742047818
          0x1.0cf09d7005348p-8,  // 0.0041036972397890462
      });
      const T v = z - T(1.5);
      g = evaluate_even_odd(P, v) / evaluate_even_odd(Q, v) + T(Y);
    } else if (z < T(4.5)) {
      // Centred on 3.5, the middle of the interval, not on its lower bound.
      // Y + P(v)/Q(v), v = z - 3.5, on [2.5, 4.5): relative error at most 2^-54.5.
      constexpr float Y = 0x1.14c64p-1f;  // 0.5405750274658203125
      static const lazy_table<T, 6> P({
          0x1.83066cd0bf15ap-9,   // 0.0029527671653097167
          0x1.c22e68cf6b2c5p-7,   // 0.013738442589635533
          0x1.13840e0e2140cp-7,   // 0.0084080761555558534
          0x1.16f46da1af76bp-9,   // 0.0021282562091461863
          0x1.066d54ccd32a6p-12,  // 0.00025026996154479465
          0x1.7be0b780f7e4fp-17,  // 1.1321240664884757e-05
      });
      static const lazy_table<T, 6> Q({
          0x1p+0,                 // 1
          0x1.0acc2fcb1378bp+0,   // 1.0421781416693843
          0x1.c538522309af5p-2,   // 0.4425976594815631
          0x1.88993f34aac72p-4,   // 0.095849272630106147
          0x1.5b48e7dd47e9bp-7,   // 0.010598290648487654
          0x1.f6b2fb953735bp-12,  // 0.00047941126952171447
      });
      const T v = z - T(3.5);
      g = evaluate_even_odd(P, v) / evaluate_even_odd(Q, v) + T(Y);
    } else {
      // Rational in 1/z, the asymptotic variable.
      // Y + P(v)/Q(v), v = 1/z, on [4.5, 28): relative error at most 2^-54.1.
      constexpr float Y = 0x1.1da64p-1f;  // 0.5579090118408203125
      static const lazy_table<T, 7> P({
          0x1.9b9a82141fdacp-8,   // 0.0062805717062696491
          0x1.1f5bd4085c48dp-6,   // 0.017538983405249332
          -0x1.b383063c1348dp-3,  // -0.21265225287280423
          -0x1.601c882adf2bfp-1,  // -0.68771768115364995
          -0x1.46a330b7811e1p+1,  // -2.5518551727311523
          -0x1.9d17fc9bea3fbp+1,  // -3.2272945176414374
          -0x1.68a52784ed044p+1,  // -2.8175401114513381
      });
      static const lazy_table<T, 7> Q({
          0x1p+0,                // 1
          0x1.65732e0a14960p+1,  // 2.7925775098057528
          0x1.61d0ae6a5ca5ep+3,  // 11.056723792780016
          0x1.fdc7da2dc1122p+3,  // 15.930646027911795
          0x1.6efce09ed8250p+4,  // 22.936737652288059
          0x1.b0349176f08c7p+3,  // 13.506417019180288
          0x1.5efb5c445a48fp+2,  // 5.484091822386417
      });
      const T v = T(1) / z;
      g = evaluate_even_odd(P, v) / evaluate_even_odd(Q, v) + T(Y);
    }
    // The platform's exp of -z^2, then the division by z, then the factor g: in this order.
    result = (std::exp(-z * z) / z) * g;
  } else {
    result = T(0);
  }
  return invert ? T(1) - result : result;
}

}  // namespace detail

// Public-level erf at double precision, narrowed to double. The warm-up calls it.
template <class Policy>
double erf(double z, const Policy& pol) noexcept {
  return narrow_result<double>(detail::erf_imp(z, false, pol, precision_53()));
}

namespace detail {

// Sets every guarded table of erf_imp while the library loads: each argument falls in a
// different branch (tiny, then the intervals from 1e-10, 0.5, 1.5, 2.5 and 4.5 up).
template <class T, class Policy, class Tag>
struct erf_initializer {
  struct init {
    // Run with the loading thread's floating-point environment held: loading leaves it as found.
    init() {
      const held_fp_environment hold;
      do_init();
    }
    static void do_init() {
      quorin::math::erf(T(1e-12), Policy());
      quorin::math::erf(T(0.25), Policy());
      quorin::math::erf(T(1.25), Policy());
      quorin::math::erf(T(2.25), Policy());
      quorin::math::erf(T(4.25), Policy());
      quorin::math::erf(T(5.25), Policy());
    }
    void force_instantiate() const {}
  };
  static const init initializer;
  static void force_instantiate() { initializer.force_instantiate(); }
};

template <class T, class Policy, class Tag>
const typename erf_initializer<T, Policy, Tag>::init erf_initializer<T, Policy, Tag>::initializer;

}  // namespace detail
}  // namespace quorin::math
