// Reference models of erff and erfcf: the erf routine transcribed step by step in plain
// double arithmetic with the decimal coefficients, then the float narrowing.
#include <cerrno>
#include <cmath>

#include "models.hpp"
#include "common.hpp"

namespace {

namespace models = quorin_models;

using quorin_models::result_bits;

// Even-index and odd-index halves by Horner's rule in v*v, then even + odd * v. The
// coefficients run from the constant term up.
template <int N>
double split_horner(const double (&a)[N], double v) {
  const double w = v * v;
  // The highest even and odd indices depend on the parity of N: seven coefficients give 6 and 5,
  // six give 4 and 5. N must be at least 2, or there is no odd index to start from.
  const int top_even = (N - 1) % 2 == 0 ? N - 1 : N - 2;
  const int top_odd = (N - 1) % 2 == 1 ? N - 1 : N - 2;
  double even = a[top_even];
  for (int i = top_even - 2; i >= 0; i -= 2) even = even * w + a[i];
  double odd = a[top_odd];
  for (int i = top_odd - 2; i >= 1; i -= 2) odd = odd * w + a[i];
  return even + odd * v;
}

const double p1[] = {0.083430589214653184, -0.33816513445936092, -0.050999073514677744,
                     -0.0077275834580213332, -0.00032278012096460568};
const double q1[] = {1, 0.45500403305079401, 0.08752226001422525, 0.0085857192507440613,
                     0.00037090007178774802};
const double p2[] = {-0.098090592216281247, 0.17811466584112035, 0.19100369579677542,
                     0.088890036896788441,  0.01950490012512188, 0.0018042453829701423};
const double q2[] = {1,
                     1.8475907098300222,
                     1.4262800484551132,
                     0.57805280488990241,
                     0.12385097467900864,
                     0.011338523357700142,
                     3.3751147248309467e-06};
const double p3[] = {-0.024350047620769845, 0.038654037503570722,  0.04394818964209516,
                     0.017567943631180208,  0.0032396240629084215, 0.00023583911559688073};
const double q3[] = {1,
                     1.5399149494855244,
                     0.98240370915792019,
                     0.32573292478244442,
                     0.056392183742047818,
                     0.0041036972397890462};
const double p4[] = {0.0029527671653097167, 0.013738442589635533,   0.0084080761555558534,
                     0.0021282562091461863, 0.00025026996154479465, 1.1321240664884757e-05};
const double q4[] = {1,
                     1.0421781416693843,
                     0.4425976594815631,
                     0.095849272630106147,
                     0.010598290648487654,
                     0.00047941126952171447};
const double p5[] = {0.0062805717062696491, 0.017538983405249332, -0.21265225287280423,
                     -0.68771768115364995,  -2.5518551727311523,  -3.2272945176414374,
                     -2.8175401114513381};
const double q5[] = {1,
                     2.7925775098057528,
                     11.056723792780016,
                     15.930646027911795,
                     22.936737652288059,
                     13.506417019180288,
                     5.484091822386417};

// erf(z) for 0 <= z < 0.5.
double small_erf(double z) {
  // -0 is not below zero, so model_erf passes it on to here and it comes back as +0.
  if (z == 0) return 0;
  // The next term of the series is under 1e-20 of the result here, so only the slope 2/sqrt(pi) =
  // 1.1283791670955126 matters, split into 1.125, exact in binary, and a small remainder.
  if (z < 1e-10) return z * 1.125 + z * 0.0033791670955125737;
  const double v = z * z;
  // At v = 0 the quotient is p1[0], and 0.0834305892 + 1.0449485779 = 1.1283791671 is the slope of
  // the tiny branch, so the two meet.
  return (split_horner(p1, v) / split_horner(q1, v) + 1.044948577880859375) * z;
}

// erfc(z) for z >= 0.5, taken as 0 from the limit up.
double large_erfc(double z, double limit) {
  if (!(z < limit)) return 0;
  double g;
  // Each branch fits g = erfc(z) * z * exp(z * z) in its own v, which stays within -1 to 1. At z =
  // 0.5, v is 0 and g = -0.0980905922 + 0.4059357643 = 0.3078451721, so the result is 0.7788 / 0.5
  // * g = 0.4795.
  if (z < 1.5) {
    const double v = z - 0.5;
    g = split_horner(p2, v) / split_horner(q2, v) + 0.405935764312744140625;
  } else if (z < 2.5) {
    const double v = z - 1.5;
    g = split_horner(p3, v) / split_horner(q3, v) + 0.50672817230224609375;
  } else if (z < 4.5) {
    const double v = z - 3.5;
    g = split_horner(p4, v) / split_horner(q4, v) + 0.5405750274658203125;
  } else {
    // As z grows, v tends to 0 and g to 0.0062805717 + 0.5579090118 = 0.5641895835, which is
    // 1/sqrt(pi).
    const double v = 1 / z;
    g = split_horner(p5, v) / split_horner(q5, v) + 0.5579090118408203125;
  }
  const double e = std::exp(-z * z);
  return e / z * g;
}

// erfc(5.8) is about 2.4e-16, far below half a float step under 1, so erf counts as 1 from there.
// exp(-28 * 28) is already 0 in double, so the erfc limit cuts nothing off.
constexpr double erf_limit = 5.80000019073486328125;
constexpr double erfc_limit = 28;

double model_erf(double z) {
  if (z != z) return z;
  // erf is odd, and the helpers take only z >= 0; the recursion ends after one level.
  if (z < 0) return -model_erf(-z);
  if (z < 0.5) return small_erf(z);
  return 1 - large_erfc(z, erf_limit);
}

double model_erfc(double z) {
  if (z != z) return z;
  if (z < -0.5) return 2 - model_erfc(-z);
  // z = -0.5 belongs here and gives -z = 0.5, which small_erf does not cover, so model_erf has to
  // choose the helper.
  if (z < 0) return 1 + model_erf(-z);
  if (z < 0.5) return 1 - small_erf(z);
  return large_erfc(z, erfc_limit);
}

const quorin_models::registration erff_model{
    {"erff", "erff", [](float x) {
       return result_bits(models::narrow_to_float(model_erf(models::widen(x))));
     }}};

const quorin_models::registration erfcf_model{
    {"erfcf", "erfcf", [](float x) {
       return result_bits(models::narrow_to_float(model_erfc(models::widen(x))));
     }}};

}  // namespace
