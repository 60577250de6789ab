// Reference models of log1pf and expm1f, transcribed step by step in plain double
// arithmetic with the decimal coefficients.
#include <cerrno>
#include <cmath>
#include <limits>

#include "models.hpp"
#include "reference_common.hpp"

namespace {

namespace reference = quorin_reference;

using quorin_reference::result_bits;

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

const quorin_reference::registration log1pf_model{
    {"log1pf", "log1pf", [](float x) { return result_bits(reference_log1pf(x)); }}};

const quorin_reference::registration expm1f_model{
    {"expm1f", "expm1f", [](float x) {
       return result_bits(reference::narrow_to_float(reference::expm1_unnarrowed(x)));
     }}};

}  // namespace
