#include "functions.hpp"

#include "quorin_math_c99f.h"

namespace quorin_tool {
namespace {

[[maybe_unused]] function_entry unary(std::string_view name, float (*f)(float),
                                      std::string_view demo) {
  function_entry e;
  e.name = name;
  e.sig = signature::float_to_float;
  e.unary = f;
  e.demo_args = demo;
  return e;
}

[[maybe_unused]] function_entry binary(std::string_view name, float (*f)(float, float),
                                       std::string_view demo) {
  function_entry e;
  e.name = name;
  e.sig = signature::float_float_to_float;
  e.binary = f;
  e.demo_args = demo;
  return e;
}

[[maybe_unused]] function_entry toward(std::string_view name, float (*f)(float, long double),
                                       std::string_view demo) {
  function_entry e;
  e.name = name;
  e.sig = signature::float_long_double_to_float;
  e.toward = f;
  e.demo_args = demo;
  return e;
}

[[maybe_unused]] function_entry to_long(std::string_view name, long (*f)(float),
                                        std::string_view demo) {
  function_entry e;
  e.name = name;
  e.sig = signature::float_to_long;
  e.to_long = f;
  e.demo_args = demo;
  return e;
}

[[maybe_unused]] function_entry to_long_long(std::string_view name, long long (*f)(float),
                                             std::string_view demo) {
  function_entry e;
  e.name = name;
  e.sig = signature::float_to_long_long;
  e.to_long_long = f;
  e.demo_args = demo;
  return e;
}

[[maybe_unused]] function_entry classification(std::string_view name, int (*f)(float),
                                               std::string_view demo) {
  function_entry e;
  e.name = name;
  e.sig = signature::float_to_int;
  e.to_int = f;
  e.demo_args = demo;
  e.cplusplus = true;
  return e;
}

[[maybe_unused]] function_entry predicate(std::string_view name, bool (*f)(float),
                                          std::string_view demo) {
  function_entry e;
  e.name = name;
  e.sig = signature::float_to_bool;
  e.to_bool = f;
  e.demo_args = demo;
  e.cplusplus = true;
  return e;
}

}  // namespace

const std::vector<function_entry>& all_functions() {
  static const std::vector<function_entry> table = {
      // log1p and expm1
      unary("log1pf", quorin_log1pf, "0.5 -1 -1.5 nan"),
      unary("expm1f", quorin_expm1f, "0.5 1e-20 88.72283935546875 -1000"),

      // error function
      unary("erff", quorin_erff, "1 0.5 1e-45 nan"),
      unary("erfcf", quorin_erfcf, "1 0.5 9.5 nan"),

      // gamma
      unary("tgammaf", quorin_tgammaf, "0.5 5 -2.5 -38.5 36 -1"),
      unary("lgammaf", quorin_lgammaf, "0.5 2 -20.5 1e30 5e36 -2"),

      // inverse hyperbolic and cube root
      unary("acoshf", quorin_acoshf, "1 1.5 0.99999994 inf"),
      unary("asinhf", quorin_asinhf, "0.5 -0.5 1e-40 -inf"),
      unary("atanhf", quorin_atanhf, "0.5 0.99999994 1 1.0000001"),
      unary("cbrtf", quorin_cbrtf, "-27 0.25 -0 inf"),

      // rounding, sign and magnitude
      unary("roundf", quorin_roundf, "2.5 -2.5 -0.3 inf nan"),
      unary("truncf", quorin_truncf, "2.9 -0.7 inf"),
      to_long("lroundf", quorin_lroundf, "2.5 -0.49999997 9223372036854775808 nan"),
      to_long_long("llroundf", quorin_llroundf, "-2.5 -9223372036854775808 -1e19"),
      binary("copysignf", quorin_copysignf, "3,-0 -3,nan nan,-1"),
      binary("fmaxf", quorin_fmaxf, "nan,2 -0,0 1,2"),
      binary("fminf", quorin_fminf, "nan,2 0,-0 1,2"),
      binary("hypotf", quorin_hypotf, "3,4 0,0 inf,nan nan,1 3e38,3e38"),

      // stepping
      binary("nextafterf", quorin_nextafterf,
             "1,2 1,0 0,1 -0x1p-126,0 3.4028235e38,inf inf,0 -0,0 nan,1 1,nan"),
      toward("nexttowardf", quorin_nexttowardf, "1,0x1.0000000001p+0 1,1 0,-1"),

      // classification
      classification("fpclassify", quorin::math::tr1::fpclassify<float>,
                     "nan -inf -0 0x1p-149 -1"),
      predicate("isnan", quorin::math::tr1::isnan<float>, "nan inf"),
      predicate("isnormal", quorin::math::tr1::isnormal<float>, "0x1p-126 0x1p-127 0"),
      predicate("isinf", quorin::math::tr1::isinf<float>, "-inf 3.4028235e38 nan"),
      predicate("isfinite", quorin::math::tr1::isfinite<float>, "-3.4028235e38 inf nan"),
      predicate("signbit", quorin::math::tr1::signbit<float>, "-0 0 -nan"),
  };
  return table;
}

const function_entry* find_function(std::string_view name) {
  for (std::string_view prefix : {"quorin_", "quorin::math::tr1::"}) {
    if (name.substr(0, prefix.size()) == prefix) {
      name.remove_prefix(prefix.size());
      break;
    }
  }
  for (const function_entry& e : all_functions())
    if (e.name == name) return &e;
  return nullptr;
}

}  // namespace quorin_tool
