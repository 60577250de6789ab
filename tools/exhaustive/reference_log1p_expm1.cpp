// Reference models of log1pf and expm1f, transcribed step by step in plain double
// arithmetic with the decimal coefficients.
#include <cerrno>
#include <cmath>
#include <limits>

#include "exhaustive.hpp"
#include "reference_common.hpp"
#include "quorin_math_c99f.h"

namespace {

namespace reference = quorin_exhaustive::reference;

using quorin_exhaustive::result_bits;

float reference_log1pf(float x) {
  if (x < -1) {
    errno = EDOM;
    return std::numeric_limits<float>::quiet_NaN();
  }
  if (x == -1) {
    errno = ERANGE;
    return -std::numeric_limits<float>::infinity();
  }
  return ::log1pf(x);
}

const quorin_exhaustive::registration log1pf_model{
    {"log1pf", [](float x) { return result_bits(quorin_log1pf(x)); },
     [](float x) { return result_bits(reference_log1pf(x)); }}};

const quorin_exhaustive::registration expm1f_model{
    {"expm1f", [](float x) { return result_bits(quorin_expm1f(x)); },
     [](float x) {
       return result_bits(reference::narrow_to_float(reference::expm1_unnarrowed(x)));
     }}};

}  // namespace
