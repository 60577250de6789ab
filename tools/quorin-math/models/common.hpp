// Pieces the models share: the widening and the two narrowings of the call frame,
// and the double-precision log1p and expm1 that other models build on.
#pragma once

namespace quorin_models {

// The exact widening of the argument; kept opaque so that the compiler cannot fold
// float -> double -> float away, since the widening is what quiets a signalling NaN.
double widen(float x);

// The checked narrowings, written out apart from the library's template.
float narrow_to_float(double r);
double narrow_to_double(double r);

// log1p at double precision: the two argument tests, then the platform's log1p.
double log1p(double x);

// e^x - 1 at double precision before narrowing.
double expm1_unnarrowed(double x);

}  // namespace quorin_models
