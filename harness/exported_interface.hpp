// The library's exported interface as data: one row per exported function, from which the
// tool, the tests, the benchmark and the checkers all take their lists. Every program
// reaches the functions through their symbols (dlsym), so that one that loads a build of
// its own choosing calls it the same way as one linked against the library.
#pragma once

#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "quorin/math/bits.hpp"

namespace quorin_interface {

enum class signature {
  f_f,    // float f(float)
  f_ff,   // float f(float, float)
  f_fld,  // float f(float, long double)
  l_f,    // long f(float)
  ll_f,   // long long f(float)
  i_f,    // int f(float), C++ linkage: the classification
  b_f,    // bool f(float), C++ linkage: the predicates
};

inline int arity(signature s) {
  return s == signature::f_ff || s == signature::f_fld ? 2 : 1;
}

struct exported_function {
  std::string_view name;    // the C name without the quorin_ prefix
  std::string_view symbol;  // in the shared object; the C++ ones are mangled
  signature sig;
  // Leaves the exception flags exactly as it found them (the gamma functions).
  bool restores_flags = false;
  // The tool's demonstration calls, space-separated; two arguments are written "x,y".
  std::string_view demo;
  // Two arguments: the second arguments the identity sweep pairs with every first one,
  // space-separated; "x" is the first argument itself.
  std::string_view fixed_second;

  int arity() const { return quorin_interface::arity(sig); }
  bool cplusplus() const { return sig == signature::i_f || sig == signature::b_f; }
  // The name a caller writes: quorin_erff, quorin::math::tr1::isnan.
  std::string qualified_name() const {
    return (cplusplus() ? "quorin::math::tr1::" : "quorin_") + std::string(name);
  }
};

// Ordered by family, as the tool's demonstration shows them. Adding an exported function
// means adding its row here (and its symbol to src/exports.map).
inline const exported_function exported_interface[] = {
    // log1p and expm1
    {"log1pf", "quorin_log1pf", signature::f_f, false, "0.5 -1 -1.5 nan", ""},
    {"expm1f", "quorin_expm1f", signature::f_f, false, "0.5 1e-20 88.72283935546875 -1000", ""},
    // error function
    {"erff", "quorin_erff", signature::f_f, false, "1 0.5 1e-45 nan", ""},
    {"erfcf", "quorin_erfcf", signature::f_f, false, "1 0.5 9.5 nan", ""},
    // gamma
    {"tgammaf", "quorin_tgammaf", signature::f_f, true, "0.5 5 -2.5 -38.5 36 -1", ""},
    {"lgammaf", "quorin_lgammaf", signature::f_f, true, "0.5 2 -20.5 1e30 5e36 -2", ""},
    // inverse hyperbolic and cube root
    {"acoshf", "quorin_acoshf", signature::f_f, false, "1 1.5 0.99999994 inf", ""},
    {"asinhf", "quorin_asinhf", signature::f_f, false, "0.5 -0.5 1e-40 -inf", ""},
    {"atanhf", "quorin_atanhf", signature::f_f, false, "0.5 0.99999994 1 1.0000001", ""},
    {"cbrtf", "quorin_cbrtf", signature::f_f, false, "-27 0.25 -0 inf", ""},
    // rounding, sign and magnitude
    {"roundf", "quorin_roundf", signature::f_f, false, "2.5 -2.5 -0.3 inf nan", ""},
    {"truncf", "quorin_truncf", signature::f_f, false, "2.9 -0.7 inf", ""},
    {"lroundf", "quorin_lroundf", signature::l_f, false, "2.5 -0.49999997 9223372036854775808 nan",
     ""},
    {"llroundf", "quorin_llroundf", signature::ll_f, false, "-2.5 -9223372036854775808 -1e19", ""},
    {"copysignf", "quorin_copysignf", signature::f_ff, false, "3,-0 -3,nan nan,-1", "1 -0 -nan"},
    {"fmaxf", "quorin_fmaxf", signature::f_ff, false, "nan,2 -0,0 1,2", "0 -0 1 nan"},
    {"fminf", "quorin_fminf", signature::f_ff, false, "nan,2 0,-0 1,2", "0 -0 1 nan"},
    {"hypotf", "quorin_hypotf", signature::f_ff, false, "3,4 0,0 inf,nan nan,1 3e38,3e38",
     "0 1 0x1p-140 3e38 inf nan"},
    // stepping
    {"nextafterf", "quorin_nextafterf", signature::f_ff, false,
     "1,2 1,0 0,1 -0x1p-126,0 3.4028235e38,inf inf,0 -0,0 nan,1 1,nan", "inf -inf nan x"},
    {"nexttowardf", "quorin_nexttowardf", signature::f_fld, false, "1,0x1.0000000001p+0 1,1 0,-1",
     "inf -inf nan x"},
    // classification: float specialisations of templates in quorin::math::tr1
    {"fpclassify", "_ZN6quorin4math3tr110fpclassifyIfEEiT_", signature::i_f, false,
     "nan -inf -0 0x1p-149 -1", ""},
    {"isnan", "_ZN6quorin4math3tr15isnanIfEEbT_", signature::b_f, false, "nan inf", ""},
    {"isnormal", "_ZN6quorin4math3tr18isnormalIfEEbT_", signature::b_f, false,
     "0x1p-126 0x1p-127 0", ""},
    {"isinf", "_ZN6quorin4math3tr15isinfIfEEbT_", signature::b_f, false, "-inf 3.4028235e38 nan",
     ""},
    {"isfinite", "_ZN6quorin4math3tr18isfiniteIfEEbT_", signature::b_f, false,
     "-3.4028235e38 inf nan", ""},
    {"signbit", "_ZN6quorin4math3tr17signbitIfEEbT_", signature::b_f, false, "-0 0 -nan", ""},
};

// By name, with or without the quorin_ (or quorin::math::tr1::) prefix; null if unknown.
inline const exported_function* find_exported(std::string_view name) {
  for (std::string_view prefix : {"quorin_", "quorin::math::tr1::"})
    if (name.substr(0, prefix.size()) == prefix) {
      name.remove_prefix(prefix.size());
      break;
    }
  for (const exported_function& f : exported_interface)
    if (f.name == name) return &f;
  return nullptr;
}

// The same, for a name that must be there.
inline const exported_function& exported(std::string_view name) {
  const exported_function* f = find_exported(name);
  if (!f) std::abort();
  return *f;
}

// The arguments of one call. y reaches the float functions as a float, so that a signalling
// NaN arrives unchanged, and nexttowardf as the long double wide_y.
struct arguments {
  float x = 0;
  float y = 0;
  long double wide_y = 0;
};

// Calls the function at address; the result's bits, widened to 64 (integers as two's
// complement, booleans as 0 or 1).
inline std::uint64_t call_exported(signature sig, void* address, const arguments& a) {
  auto bits = [](float r) { return std::uint64_t{quorin::math::detail::bits_of(r)}; };
  switch (sig) {
    case signature::f_f: return bits(reinterpret_cast<float (*)(float)>(address)(a.x));
    case signature::f_ff: return bits(reinterpret_cast<float (*)(float, float)>(address)(a.x, a.y));
    case signature::f_fld:
      return bits(reinterpret_cast<float (*)(float, long double)>(address)(a.x, a.wide_y));
    case signature::l_f:
      return static_cast<std::uint64_t>(reinterpret_cast<long (*)(float)>(address)(a.x));
    case signature::ll_f:
      return static_cast<std::uint64_t>(reinterpret_cast<long long (*)(float)>(address)(a.x));
    case signature::i_f:
      return static_cast<std::uint32_t>(reinterpret_cast<int (*)(float)>(address)(a.x));
    case signature::b_f: return reinterpret_cast<bool (*)(float)>(address)(a.x);
  }
  return 0;
}

struct resolved_function {
  const exported_function* info;
  void* address;
  std::uint64_t operator()(const arguments& a) const {
    return call_exported(info->sig, address, a);
  }
};

// A build of the library (or any shared object) loaded on its own, for a program that
// calls it through its symbols: distinct files load as distinct objects even where they
// carry the same soname. A file that does not load ends the program with status 2, naming
// the program.
inline void* open_shared_object(const char* program, const char* path) {
  void* handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    std::fprintf(stderr, "%s: %s\n", program, dlerror());
    std::exit(2);
  }
  return handle;
}

// Looks every function up in the library behind handle (RTLD_DEFAULT in a program linked
// against it); the ones it does not export are left out and named in missing.
inline std::vector<resolved_function> resolve_interface(void* handle,
                                                        std::vector<std::string>* missing) {
  std::vector<resolved_function> found;
  for (const exported_function& f : exported_interface) {
    if (void* address = dlsym(handle, std::string(f.symbol).c_str()))
      found.push_back({&f, address});
    else if (missing)
      missing->push_back(std::string(f.name));
  }
  return found;
}

}  // namespace quorin_interface
