// Reference models of tgammaf and lgammaf: the gamma algorithms transcribed step by step in
// plain scalar double arithmetic with the decimal coefficients. Both library functions must
// also leave the exception flags as they found them.
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "models.hpp"
#include "common.hpp"

namespace {

namespace models = quorin_models;

using quorin_models::result_bits;

const double lanczos_g = 6.024680040776729583740234375;
const double euler = 0.5772156649015329;
const double pi_value = 3.141592653589793;
const double quiet_nan = std::nan("");

// Rows from z^12 down to z^0.
const double lanczos_num[13] = {2.5066282746310002, 210.82427775157936, 8071.6720023658163,
                                186056.26539522348, 2876370.6289353725, 31426415.585400194,
                                248874557.86205417, 1439720407.3117216, 6039542586.3520279,
                                17921034426.037209, 35711959237.355667, 42919803642.649101,
                                23531376880.410759};
// lanczos_num divided by exp(lanczos_g), about 413.5, so that model_lgamma need not subtract
// lanczos_g itself.
const double lanczos_scaled_num[13] = {
    0.0060618423462489067, 0.50984166556566757, 19.519927882476175, 449.94455690631679,
    6955.999602515376,     75999.293040145421,  601859.61716810986, 3481712.154980646,
    14605578.087685067,    43338889.324676141,  86363131.288138598, 103794043.11634454,
    56906521.913471565};
// The expanded product z(z+1)...(z+11): 66 is 0+1+...+11, 39916800 is 11!, and the last entry is 0
// because z itself is a factor.
const double lanczos_den[13] = {1,         66,       1925,     32670,     357423,
                                2637558,   13339535, 45995730, 105258076, 150917976,
                                120543840, 39916800, 0};

// Both polynomials have degree 12, so above 1 they can be divided by z^12 and evaluated in 1/z
// without changing the quotient; z^12 itself would overflow for a float such as 1e38.
double lanczos_ratio(const double* num, double z) {
  double x, x2;
  // c(k) is the coefficient of x^k in the variable in use.
  double cn[13], cd[13];
  if (z <= 1) {
    x = z;
    x2 = z * z;
    for (int k = 0; k <= 12; ++k) {
      cn[k] = num[12 - k];
      cd[k] = lanczos_den[12 - k];
    }
  } else {
    x = 1 / z;
    x2 = 1 / (z * z);
    for (int k = 0; k <= 12; ++k) {
      cn[k] = num[k];
      cd[k] = lanczos_den[k];
    }
  }
  double en = cn[12], ed = cd[12];
  for (int k = 10; k >= 0; k -= 2) {
    en = en * x2 + cn[k];
    ed = ed * x2 + cd[k];
  }
  double on = cn[11], od = cd[11];
  for (int k = 9; k >= 1; k -= 2) {
    on = on * x2 + cn[k];
    od = od * x2 + cd[k];
  }
  const double n = en + on * x;
  const double d = ed + od * x;
  return n / d;
}

// k! rounded once, to nearest with ties to even, to a double: the product is formed
// exactly in 32-bit limbs (170! has fewer than 1100 bits), then its top 53 bits are rounded
// with every lower bit taken into account.
double factorial_as_double(int k) {
  std::uint32_t limb[40] = {1};
  int used = 1;
  for (int i = 2; i <= k; ++i) {
    std::uint64_t carry = 0;
    for (int j = 0; j < used; ++j) {
      const std::uint64_t t = static_cast<std::uint64_t>(limb[j]) * i + carry;
      limb[j] = static_cast<std::uint32_t>(t);
      carry = t >> 32;
    }
    if (carry) limb[used++] = static_cast<std::uint32_t>(carry);
  }
  const auto bit = [&](int b) { return (limb[b / 32] >> (b % 32)) & 1u; };
  int top = used * 32 - 1;
  while (!bit(top)) --top;
  // Up to 53 bits fit a double exactly: 18! has top = 52 and returns here, 19! has top = 56 and
  // goes on to the rounding.
  if (top < 53) {
    std::uint64_t v = 0;
    for (int b = top; b >= 0; --b) v = v << 1 | bit(b);
    return static_cast<double>(v);
  }
  std::uint64_t m = 0;
  for (int b = top; b > top - 53; --b) m = m << 1 | bit(b);
  const int low = top - 53;  // the first discarded bit
  bool rest = false;
  for (int b = low - 1; b >= 0 && !rest; --b) rest = bit(b);
  // A tie, with nothing set below the first discarded bit, rounds up only when m is odd. If m
  // carries to 2^53 it is still exact in a double, and ldexp scales it as usual.
  if (bit(low) && (rest || (m & 1))) ++m;
  return std::ldexp(static_cast<double>(m), low + 1);
}

// Gives z * sin(pi * z) for negative z, the denominator of the reflection formula. The distance d
// to an integer is folded into 0 to 0.5 before the multiplication by pi: z = -2.75 has f = 2, d =
// 0.75 folded to 0.25 and s = 1, so the result is 0.7071 * 2.75 = 1.9445.
double sin_pi_times(double z) {
  const double w = -z;
  const double f = std::floor(w);
  double d, s;
  if (std::fmod(f, 2.0) == 1.0) {
    d = (f + 1) - w;
    s = -1;
  } else {
    d = w - f;
    s = 1;
  }
  if (d > 0.5) d = 1 - d;
  return std::sin(d * pi_value) * (s * w);
}

double model_gamma(double z) {
  if (std::isnan(z)) return z;  // mend: a NaN before the ordered tests, so nothing traps
  double p = 1;
  if (z <= 0) {
    // Zero and the negative integers are poles; -infinity also equals its floor and ends here with
    // EDOM.
    if (std::floor(z) == z) {
      errno = EDOM;
      return quiet_nan;
    }
    if (z <= -20) {
      // Reflection: gamma(z) = -pi / (z * sin(pi * z) * gamma(-z)). The argument is positive, so
      // this recurses once; an infinite big makes the quotient zero, returned as +0 with ERANGE.
      const double big = model_gamma(-z);
      const double product = sin_pi_times(z) * big;
      const double r = -pi_value / product;
      if (r == 0) {
        errno = ERANGE;
        return 0;
      }
      if (std::fabs(r) < 2.2250738585072014e-308) errno = ERANGE;
      return r;
    }
    // Uses gamma(z) = gamma(z + 1) / z and gathers the divisors in p. For z = -1.5, p becomes
    // -0.6667, then 1.3333, and z ends at 0.5, so the result is 1.3333 * 1.77245 = 2.3633.
    while (z < 0) {
      p = p / z;
      z = z + 1;
    }
  }
  // The factor p matters here too: z = -1e-20 becomes exactly 1 after the shift, and 0! * p gives
  // -1e20.
  if (std::floor(z) == z && z < 170) return factorial_as_double(static_cast<int>(z) - 1) * p;
  if (z < 1.4901161193847656e-08) {
    if (z < 5.562684646268003e-309) {
      errno = ERANGE;
      p = INFINITY;
    }
    return (1 / z - euler) * p;
  }
  double r = lanczos_ratio(lanczos_num, z) * p;
  const double zgh = (z + lanczos_g) - 0.5;
  const double lz = std::log(zgh);
  // zgh^(z - 0.5) can overflow although gamma(z) fits: at z = 150.5, z * lz is about 760, past the
  // 709.78 where exp overflows. The power is then applied as two factors h of half the exponent,
  // with the division by exp(zgh) between them.
  if (z * lz > 709) {
    if ((z * lz) * 0.5 > 709) {
      errno = ERANGE;
      return r < 0 ? -INFINITY : INFINITY;
    }
    const double h = std::pow(zgh, 0.5 * z - 0.25);
    r = (h / std::exp(zgh)) * r;
    if (r > 1.7976931348623157e308 / h) {
      errno = ERANGE;
      return r < 0 ? -INFINITY : INFINITY;
    }
    return r * h;
  }
  return (std::pow(zgh, z - 0.5) / std::exp(zgh)) * r;
}

// Even and odd powers by Horner's rule in v^2, the odd part times v added last.
double split_horner(const double* c, int n, double v) {
  const double v2 = v * v;
  int top_even = (n - 1) % 2 == 0 ? n - 1 : n - 2;
  int top_odd = top_even == n - 1 ? n - 2 : n - 1;
  double even = c[top_even];
  for (int k = top_even - 2; k >= 0; k -= 2) even = even * v2 + c[k];
  double odd = c[top_odd];
  for (int k = top_odd - 2; k >= 1; k -= 2) odd = odd * v2 + c[k];
  return even + odd * v;
}

double model_lgamma_small(double z, double zm1, double zm2) {
  static const double p1[7] = {
      -0.01803556856784494,    0.025126649619989679,    0.049410315156753225,   0.0172491608709614,
      -0.00025945356320543811, -0.00054100986921520444, -3.2458864982594848e-05};
  static const double q1[8] = {1,
                               1.9620298719779521,
                               1.4801966942423133,
                               0.54139143207172091,
                               0.09885042511280101,
                               0.0082130967464889345,
                               0.00022493629192211576,
                               -2.2335276320861708e-07};
  static const double p2[7] = {0.049062245406903952,  -0.096911753015952118, -0.4149833583594954,
                               -0.40656712421193841,  -0.1584135863906922,   -0.024014982064857155,
                               -0.0010034668769627955};
  static const double q2[7] = {1,
                               3.0234982984646304,
                               3.4873958536072385,
                               1.9141558827442668,
                               0.50713773861436351,
                               0.057703972269045188,
                               0.0019576810260110719};
  static const double p3[6] = {-0.029232972183027003, 0.14421626775719232,
                               -0.14244039073863127,  0.054280969405505357,
                               -0.008505359768683364, 0.00043117134267929731};
  static const double q3[7] = {1,
                               -1.5016935605448505,
                               0.84697324887649506,
                               -0.22009515181499575,
                               0.025582797155975869,
                               -0.0010066679553914337,
                               -8.2719352189129052e-07};
  double a = 0;
  if (zm1 == 0 || zm2 == 0) return 0;
  if (z > 2) {
    if (z >= 3) {
      // lgamma(z) = lgamma(z - 1) + log(z - 1), repeated until 2 <= z < 3. zm2 must be taken again
      // afterwards: z = 3 ends at 2 with a = log(2) and zm2 = 0, so the fit adds nothing.
      do {
        z = z - 1;
        a = std::log(z) + a;
      } while (z >= 3);
      zm2 = z - 2;
    }
    const double r = (z + 1) * zm2;
    const double R = split_horner(p1, 7, zm2) / split_horner(q1, 8, zm2);
    return (0.158963680267333984375 * r + R * r) + a;
  }
  if (z < 1) {
    a = -std::log(z);
    // The order counts: the new z - 2 is the old z - 1, and the new z - 1 is the old z. So z =
    // 0.25 gives zm2 = -0.75, zm1 = 0.25, then z = 1.25, and neither difference suffers from
    // rounding in z + 1.
    zm2 = zm1;
    zm1 = z;
    z = z + 1;
  }
  const double r = zm1 * zm2;
  if (z <= 1.5) {
    const double R = split_horner(p2, 7, zm1) / split_horner(q2, 7, zm1);
    return (0.52815341949462890625 * r + R * r) + a;
  }
  const double R = split_horner(p3, 6, -zm2) / split_horner(q3, 7, -zm2);
  return (0.452017307281494140625 * r + R * r) + a;
}

double model_lgamma(double z) {
  if (std::isnan(z)) return z;  // mend: a NaN before the ordered tests, so nothing traps
  if (z <= -1.4901161193847656e-08) {
    if (std::floor(z) == z) {
      errno = EDOM;
      return quiet_nan;
    }
    const double t = sin_pi_times(z);
    // The logarithm of the reflection formula, with 1.1447298858494002 = log(pi): z = -0.5 has t =
    // 0.5, so 1.14473 - 0.57236 + 0.69315 = 1.26552.
    return (1.1447298858494002 - model_lgamma(-z)) - std::log(std::fabs(t));
  }
  if (z < 1.4901161193847656e-08) {
    if (z == 0) {
      errno = EDOM;
      return quiet_nan;
    }
    // 1 / z would overflow for so small a z, and euler would be lost beside it anyway.
    if (std::fabs(z) < 5.562684646268003e-309) return -std::log(std::fabs(z));
    return std::log(std::fabs(1 / z - euler));
  }
  // For a z widened from a float both differences are exact, which keeps the result accurate near
  // the roots at 1 and 2.
  if (z < 15) return model_lgamma_small(z, z - 1, z - 2);
  if (z < 100) return std::log(model_gamma(z));
  const double zgh = (z + lanczos_g) - 0.5;
  // The division by exp(zgh) is split: the -1 in the bracket covers z - 0.5, and the scaled
  // numerator already holds the lanczos_g part.
  return std::log(lanczos_ratio(lanczos_scaled_num, z)) + (z - 0.5) * (std::log(zgh) - 1);
}

const quorin_models::registration tgammaf_model{
    {"tgammaf", "tgammaf",
     [](float x) { return result_bits(models::narrow_to_float(model_gamma(x))); }}};

const quorin_models::registration lgammaf_model{
    {"lgammaf", "lgammaf",
     [](float x) { return result_bits(models::narrow_to_float(model_lgamma(x))); }}};

}  // namespace
