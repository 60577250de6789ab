// Gamma and log-gamma in double: the Lanczos approximation with g = 6.0246800407767296,
// the factorial table for the positive integers, and the rational approximations of
// ln Gamma near its zeros at 1 and 2. The relative errors beside the approximations are
// measured against MPFR by tools/approximation-error.
#pragma once

#include <emmintrin.h>

#include <cmath>
#include <limits>
#include <type_traits>

#include "quorin/math/constants.hpp"
#include "quorin/math/error_handling.hpp"
#include "quorin/math/factorial_table.hpp"
#include "quorin/math/lazy_constant.hpp"
#include "quorin/math/polynomial.hpp"

namespace quorin::math {

namespace lanczos {

// Lanczos approximation for a 53-bit significand: Gamma(z) ~ L(z) zgh^(z-0.5) e^-zgh with
// zgh = (z + g) - 0.5, L a ratio of two degree-12 polynomials. An empty tag type.
struct lanczos13m53 {
  static constexpr double g() noexcept { return 0x1.81945b98p+2; }  // 6.024680040776729583740234375

  template <class T>
  static T lanczos_sum(const T& z) noexcept {
    static_assert(std::is_same_v<T, double>, "only the double approximation exists");
    // Rows (numerator, denominator) from z^12 down to z^0; the denominator is
    // z(z+1)...(z+11). L(z) zgh^(z-0.5) e^-zgh ~ Gamma(z) on [2^-26, 171.6], where Gamma is
    // a finite double: relative error at most 2^-54.1 (at 2^-26).
    alignas(16) static constexpr double coeff[26] = {
        0x1.40d931ff62705p+1, 0x1p+0,               // z^12: 2.5066282746310002, 1
        0x1.a5a607bbc3b52p+7, 0x1.08p+6,            // z^11: 210.82427775157936, 66
        0x1.f87ac0858d804p+12, 0x1.e14p+10,         // z^10: 8071.6720023658163, 1925
        0x1.6b6421f8787ebp+17, 0x1.fe78p+14,        // z^9: 186056.26539522348, 32670
        0x1.5f1e95080f44cp+21, 0x1.5d0bcp+18,       // z^8: 2876370.6289353725, 357423
        0x1.df876f95dcc98p+24, 0x1.41f7bp+21,       // z^7: 31426415.585400194, 2637558
        0x1.dab0c7bb95f2ap+27, 0x1.97171ep+23,      // z^6: 248874557.86205417, 13339535
        0x1.57418f5d3f33fp+30, 0x1.5eeb69p+25,      // z^5: 1439720407.3117216, 45995730
        0x1.67fc1b3a5a1e8p+32, 0x1.918717p+26,      // z^4: 6039542586.3520279, 105258076
        0x1.0b0b522e8261ap+34, 0x1.1fda6bp+27,      // z^3: 17921034426.037209, 150917976
        0x1.0a132818ab61ap+35, 0x1.cbd698p+26,      // z^2: 35711959237.355667, 120543840
        0x1.3fc7075f54c57p+35, 0x1.308a8p+25,       // z^1: 42919803642.649101, 39916800
        0x1.5ea5143c1a49ep+34, 0x0p+0,              // z^0: 23531376880.410759, 0
    };
    return evaluate_pair(coeff, z);
  }

  // L(z) e^-g: the same denominator, the numerator scaled, for ln Gamma at large z where
  // Gamma itself would overflow. L(z) e^-g ~ Gamma(z) e^(z-0.5) / zgh^(z-0.5) on
  // [100, 2^128]: relative error at most 2^-53.9.
  template <class T>
  static T lanczos_sum_expG_scaled(const T& z) noexcept {
    static_assert(std::is_same_v<T, double>, "only the double approximation exists");
    alignas(16) static constexpr double coeff[26] = {
        0x1.8d44d6a172145p-8, 0x1p+0,               // z^12: 0.0060618423462489067, 1
        0x1.0509f77f7c44bp-1, 0x1.08p+6,            // z^11: 0.50984166556566757, 66
        0x1.38519fe638382p+4, 0x1.e14p+10,          // z^10: 19.519927882476175, 1925
        0x1.c1f1ce7b3dd77p+8, 0x1.fe78p+14,         // z^9: 449.94455690631679, 32670
        0x1.b2bffe5f3508ap+12, 0x1.5d0bcp+18,       // z^8: 6955.999602515376, 357423
        0x1.28df4b04add10p+16, 0x1.41f7bp+21,       // z^7: 75999.293040145421, 2637558
        0x1.25e073bfd7560p+19, 0x1.97171ep+23,      // z^6: 601859.61716810986, 13339535
        0x1.a903813d667e3p+21, 0x1.5eeb69p+25,      // z^5: 3481712.154980646, 45995730
        0x1.bdba142ce50eap+23, 0x1.918717p+26,      // z^4: 14605578.087685067, 105258076
        0x1.4aa644a98efcep+25, 0x1.1fda6bp+27,      // z^3: 43338889.324676141, 150917976
        0x1.4972fed270dcep+26, 0x1.cbd698p+26,      // z^2: 86363131.288138598, 120543840
        0x1.8bf15ec772306p+26, 0x1.308a8p+25,       // z^1: 103794043.11634454, 39916800
        0x1.b2298cf4eca2ep+25, 0x0p+0,              // z^0: 56906521.913471565, 0
    };
    return evaluate_pair(coeff, z);
  }

 private:
  // N/D with numerator and denominator as the two lanes of one vector, so each Horner step
  // is one aligned row load, one multiply and one add. Up to 1 the polynomials run in z;
  // above it in 1/z with the rows reversed, which keeps both finite for any z (at +inf
  // only row 0 remains).
  static double evaluate_pair(const double (&coeff)[26], double z) noexcept {
    const auto row = [&coeff](int i) { return _mm_load_pd(coeff + 2 * i); };
    __m128d even, odd, x, x2;
    if (z <= 1) {
      x = _mm_set1_pd(z);
      x2 = _mm_set1_pd(z * z);
      even = row(0);
      for (int i = 2; i <= 12; i += 2) even = _mm_add_pd(_mm_mul_pd(even, x2), row(i));
      odd = row(1);
      for (int i = 3; i <= 11; i += 2) odd = _mm_add_pd(_mm_mul_pd(odd, x2), row(i));
    } else {
      x = _mm_set1_pd(1 / z);
      x2 = _mm_set1_pd(1 / (z * z));
      even = row(12);
      for (int i = 10; i >= 0; i -= 2) even = _mm_add_pd(_mm_mul_pd(even, x2), row(i));
      odd = row(11);
      for (int i = 9; i >= 1; i -= 2) odd = _mm_add_pd(_mm_mul_pd(odd, x2), row(i));
    }
    const __m128d sum = _mm_add_pd(even, _mm_mul_pd(odd, x));
    return _mm_cvtsd_f64(sum) / _mm_cvtsd_f64(_mm_unpackhi_pd(sum, sum));
  }
};

}  // namespace lanczos

namespace detail {

// 1/DBL_MAX evaluated in double (a subnormal): below it 1/z overflows.
constexpr double reciprocal_limit = 0x1p-1024;

// z sin(pi z) for z < 0. The sine is taken of the distance to the nearest integer, which
// stays accurate next to the integers where sin(pi z) itself would cancel.
inline double z_sin_pi_z(double z) noexcept {
  const double w = -z;
  const double f = std::floor(w);
  double d, s;
  // Callers pass non-integers only, so w < 2^52 and f fits a long long.
  if (static_cast<long long>(f) & 1) {
    d = (f + 1) - w;
    s = -1;
  } else {
    d = w - f;
    s = 1;
  }
  if (d > 0.5) d = 1 - d;
  return std::sin(d * pi) * (s * w);
}

// Gamma(z). Measured on every float (docs/ACCURACY.md): tgammaf within 0.5000+ ulp, just
// above half an ulp.
template <class T, class Policy, class Lanczos>
T gamma_imp(T z, const Policy& pol, const Lanczos& l) noexcept {
  static const char* const function = "quorin::math::tgamma<%1%>(%1%)";
  // A NaN comes back unchanged, decided before the ordered comparisons: the flag guard
  // hides what they raise, but a caller who unmasked invalid would still get the trap.
  if (std::isnan(z)) return z;
  T p = 1;
  if (z <= 0) {
    // Poles at zero, the negative integers and -inf.
    if (std::floor(z) == z)
      return report_pole_error<T>(pol, function, "Evaluation of tgamma at a negative integer");
    if (z <= -20) {
      // Reflection: Gamma(z) = -pi / (z sin(pi z) Gamma(-z)).
      const T big = gamma_imp(T(-z), pol, l);
      const T product = z_sin_pi_z(z) * big;
      const T result = -pi / product;
      if (result == 0) {
        errno = ERANGE;  // underflow: the product overflowed
        return 0;
      }
      if (std::fabs(result) < std::numeric_limits<T>::min()) errno = ERANGE;  // subnormal
      return result;
    }
    // Upward recurrence into (0, 1]: p collects 1 / (z (z+1) ... ).
    while (z < 0) {
      p /= z;
      z += 1;
    }
  }
  // The positive integers below 170 are read from the table; in double they are exact up to 22!.
  if (std::floor(z) == z && z < 170)
    return static_cast<T>(unchecked_factorial<long double>(static_cast<unsigned>(z - 1))) * p;
  if (z < root_epsilon) {
    // Gamma(z) = 1/z - gamma + O(z) beyond the double precision.
    if (z < reciprocal_limit) p = report_overflow_error<T>(pol, function, "Overflow Error");
    return (1 / z - euler_gamma) * p;
  }
  // Lanczos; +inf and NaN come here too.
  T r = Lanczos::lanczos_sum(z) * p;
  const T zgh = (z + T(Lanczos::g())) - T(0.5);
  const T lz = std::log(zgh);
  // 709 = ln DBL_MAX rounded down: below it zgh^(z-0.5) is finite.
  if (!(z * lz > 709)) return (std::pow(zgh, z - T(0.5)) / std::exp(zgh)) * r;
  if ((z * lz) * T(0.5) > 709)
    return std::copysign(report_overflow_error<T>(pol, function, "Overflow Error"), r);
  // Split zgh^(z-0.5) into h*h so that no intermediate overflows while Gamma is finite.
  const T h = std::pow(zgh, T(0.5) * z - T(0.25));
  r = (h / std::exp(zgh)) * r;
  if (r > std::numeric_limits<T>::max() / h)
    return std::copysign(report_overflow_error<T>(pol, function, "Overflow Error"), r);
  return r * h;
}

// ln Gamma(z) for 2^-26 <= z < 15, with zm1 = z - 1 and zm2 = z - 2 from the caller. In each
// range ln Gamma = r Y + r P(v)/Q(v) where r vanishes at the zeros 1 and 2, so the result
// stays accurate in absolute terms next to them.
template <class T, class Policy, class Lanczos>
T lgamma_small_imp(T z, T zm1, T zm2, const precision_64&, const Policy&,
                   const Lanczos&) noexcept {
  T a = 0;
  if (zm1 == 0 || zm2 == 0) return 0;
  if (z > 2) {
    if (z >= 3) {
      // Gamma(z) = (z - 1) Gamma(z - 1) down into [2, 3).
      do {
        z -= 1;
        a = std::log(z) + a;
      } while (z >= 3);
      zm2 = z - 2;
    }
    // 2 <= z < 3, in v = z - 2. r (Y + P(v)/Q(v)) ~ ln Gamma(z), r = (z + 1)(z - 2), on
    // (2, 3): relative error at most 2^-56.3.
    static const lazy_table<double, 7> P({
        -0x1.277ea84a79660p-6,   // -0.01803556856784494
        0x1.9bacce980eda2p-6,    // 0.025126649619989679
        0x1.94c4f0f5dda93p-5,    // 0.049410315156753225
        0x1.1a9c3974c00e0p-6,    // 0.0172491608709614
        -0x1.100e8919cbf56p-12,  // -0.00025945356320543811
        -0x1.1ba51d8f8cad8p-11,  // -0.00054100986921520444
        -0x1.1048e1bc83de0p-15,  // -3.2458864982594848e-05
    });
    static const lazy_table<double, 8> Q({
        0x1p+0,                  // 1
        0x1.f64796f5eb9d7p+0,    // 1.9620298719779521
        0x1.7aee2ba96b052p+0,    // 1.4801966942423133
        0x1.153141fe2a50bp-1,    // 0.54139143207172091
        0x1.94e42ef0e201cp-4,    // 0.09885042511280101
        0x1.0d2072f6682b3p-7,    // 0.0082130967464889345
        0x1.d7b9c08f45155p-13,   // 0.00022493629192211576
        -0x1.dfa57ae9449aep-23,  // -2.2335276320861708e-07
    });
    constexpr float Y = 0x1.458ecp-3f;  // 0.158963680267333984375
    const T r = (z + 1) * zm2;
    const T R = evaluate_even_odd(P, zm2) / evaluate_even_odd(Q, zm2);
    return (T(Y) * r + R * r) + a;
  }
  if (z < 1) {
    // Gamma(z) = Gamma(z + 1) / z; the shifted differences are the old z and zm1 exactly.
    a = -std::log(z);
    zm2 = zm1;
    zm1 = z;
    z += 1;
  }
  if (z <= 1.5) {
    // 1 < z <= 1.5, in v = z - 1. r (Y + P(v)/Q(v)) ~ ln Gamma(z), r = (z - 1)(z - 2), on
    // (1, 1.5]: relative error at most 2^-58.0.
    static const lazy_table<double, 7> P({
        0x1.91eafc6fb618fp-5,    // 0.049062245406903952
        -0x1.8cf3569cd31f8p-4,   // -0.096911753015952118
        -0x1.a8f165c227332p-2,   // -0.4149833583594954
        -0x1.a05321d879e70p-2,   // -0.40656712421193841
        -0x1.446e57a6521cap-3,   // -0.1584135863906922
        -0x1.897622a5491f5p-6,   // -0.024014982064857155
        -0x1.070d85ad3c120p-10,  // -0.0010034668769627955
    });
    static const lazy_table<double, 7> Q({
        0x1p+0,                  // 1
        0x1.8301fe03b567fp+1,    // 3.0234982984646304
        0x1.be62fcc1b97bep+1,    // 3.4873958536072385
        0x1.ea061eb3d527bp+0,    // 1.9141558827442668
        0x1.03a78ec3d5097p-1,    // 0.50713773861436351
        0x1.d8b60037d5babp-5,    // 0.057703972269045188
        0x1.0098dff726b82p-9,    // 0.0019576810260110719
    });
    constexpr float Y = 0x1.0e6a2p-1f;  // 0.52815341949462890625
    const T r = zm1 * zm2;
    const T R = evaluate_even_odd(P, zm1) / evaluate_even_odd(Q, zm1);
    return (T(Y) * r + R * r) + a;
  }
  // 1.5 < z <= 2, in v = 2 - z. r (Y + P(v)/Q(v)) ~ ln Gamma(z), r = (z - 1)(z - 2), on
  // (1.5, 2): relative error at most 2^-55.2.
  static const lazy_table<double, 6> P({
      -0x1.def3f8df6c31fp-6,   // -0.029232972183027003
      0x1.275adbcc8beb8p-3,    // 0.14421626775719232
      -0x1.23b7c99ed0a7dp-3,   // -0.14244039073863127
      0x1.bcab718c89ce7p-5,    // 0.054280969405505357
      -0x1.16b421060af34p-7,   // -0.008505359768683364
      0x1.c41dad0d6f51ep-12,   // 0.00043117134267929731
  });
  static const lazy_table<double, 7> Q({
      0x1p+0,                  // 1
      -0x1.806efd3b2767ep+0,   // -1.5016935605448505
      0x1.b1a67a4905d83p-1,    // 0.84697324887649506
      -0x1.c2c13f386db1dp-3,   // -0.22009515181499575
      0x1.a326074801efap-6,    // 0.025582797155975869
      -0x1.07e457c90cab8p-10,  // -0.0010066679553914337
      -0x1.bc189ca9e7e31p-21,  // -8.2719352189129052e-07
  });
  constexpr float Y = 0x1.cedda0p-2f;  // 0.452017307281494140625
  const T r = zm1 * zm2;
  const T R = evaluate_even_odd(P, T(-zm2)) / evaluate_even_odd(Q, T(-zm2));
  return (T(Y) * r + R * r) + a;
}

// ln |Gamma(z)|; the sign of Gamma(z) is stored through sign when it is not null, except
// at a pole. Measured on every float (docs/ACCURACY.md): lgammaf within 0.5000+ ulp, just
// above half an ulp, next to the zeros at 1 and 2 as well as away from them.
template <class T, class Policy, class Lanczos>
T lgamma_imp(T z, const Policy& pol, const Lanczos& l, int* sign = nullptr) noexcept {
  static const char* const function = "quorin::math::lgamma<%1%>(%1%)";
  // A NaN comes back unchanged, before the ordered comparisons, as in gamma_imp.
  if (std::isnan(z)) return z;
  T result;
  int s = 1;
  if (z <= -root_epsilon) {
    if (std::floor(z) == z)
      return report_pole_error<T>(pol, function, "Evaluation of lgamma at a negative integer");
    // Reflection: ln |Gamma(z)| = ln pi - ln Gamma(-z) - ln |z sin(pi z)|.
    const T t = z_sin_pi_z(z);
    if (!(t < 0)) s = -1;
    result = (ln_pi - lgamma_imp(T(-z), pol, l)) - std::log(std::fabs(t));
  } else if (z < root_epsilon) {
    if (z == 0) return report_pole_error<T>(pol, function, "Evaluation of lgamma at zero");
    // Gamma(z) = 1/z - gamma here; below the reciprocal limit 1/z itself would overflow.
    if (std::fabs(z) < reciprocal_limit)
      result = -std::log(std::fabs(z));
    else
      result = std::log(std::fabs(1 / z - euler_gamma));
    if (z < 0) s = -1;
  } else if (z < 15) {
    result = lgamma_small_imp(z, T(z - 1), T(z - 2), precision_64(), pol, l);
  } else if (z < 100) {
    // Gamma is finite here, so its logarithm is the most accurate route.
    result = std::log(gamma_imp(z, pol, l));
  } else {
    // Large z, +inf and NaN: the scaled sum keeps Gamma itself from being formed.
    const T zgh = (z + T(Lanczos::g())) - T(0.5);
    result = std::log(Lanczos::lanczos_sum_expG_scaled(z)) + (z - T(0.5)) * (std::log(zgh) - 1);
  }
  if (sign) *sign = s;
  return result;
}

}  // namespace detail

// ln |Gamma(z)| at double precision, leaving the exception flags as found; the load-time
// warm-up calls it.
template <class T, class Policy>
T lgamma(T z, const Policy& pol) noexcept {
  fp_exception_guard guard;
  return narrow_result<T>(detail::lgamma_imp(z, pol, lanczos::lanczos13m53()));
}

namespace detail {

// Sets the six tables of lgamma_small_imp while the library loads: one call per range.
template <class T, class Policy>
struct lgamma_initializer {
  struct init {
    // Run with the loading thread's floating-point environment held: loading leaves it as found.
    init() {
      const held_fp_environment hold;
      do_init();
    }
    static void do_init() {
      quorin::math::lgamma(T(2.5), Policy());
      quorin::math::lgamma(T(1.25), Policy());
      quorin::math::lgamma(T(1.75), Policy());
    }
    void force_instantiate() const {}
  };
  static const init initializer;
  static void force_instantiate() { initializer.force_instantiate(); }
};

template <class T, class Policy>
const typename lgamma_initializer<T, Policy>::init lgamma_initializer<T, Policy>::initializer;

}  // namespace detail

}  // namespace quorin::math
