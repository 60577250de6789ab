// Reference models of log1pf and expm1f, transcribed step by step in plain double
// arithmetic with the decimal coefficients.
#include <cerrno>
#include <cmath>
#include <limits>

#include "models.hpp"
#include "common.hpp"

namespace {

namespace models = quorin_models;

using quorin_models::result_bits;

float model_log1pf(float x) {
  if (std::isnan(x)) return ::log1pf(x);  // mend: a quiet NaN raises nothing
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

const quorin_models::registration log1pf_model{
    {"log1pf", "log1pf", [](float x) { return result_bits(model_log1pf(x)); }}};

const quorin_models::registration expm1f_model{
    {"expm1f", "expm1f", [](float x) {
       return result_bits(models::narrow_to_float(models::expm1_unnarrowed(x)));
     }}};

}  // namespace
