// The library's whole exported interface as data: every function's symbol and the shape
// of its signature, so that tests can reach each one through dlsym (also from a program
// that loads the library itself) and call it on any input.
#pragma once

#include <dlfcn.h>

#include <cerrno>
#include <cfenv>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

enum class shape {
  unary,         // float f(float)
  binary,        // float f(float, float)
  toward,        // float f(float, long double)
  to_long,       // long f(float)
  to_long_long,  // long long f(float)
  classify,      // int f(float), C++ linkage
  predicate,     // bool f(float), C++ linkage
};

struct exported_function {
  const char* name;
  const char* symbol;
  shape kind;
};

// The six predicates are float specialisations of templates in quorin::math::tr1; the
// symbols are their mangled names.
inline const exported_function exported_interface[] = {
    {"acoshf", "quorin_acoshf", shape::unary},
    {"asinhf", "quorin_asinhf", shape::unary},
    {"atanhf", "quorin_atanhf", shape::unary},
    {"cbrtf", "quorin_cbrtf", shape::unary},
    {"copysignf", "quorin_copysignf", shape::binary},
    {"erff", "quorin_erff", shape::unary},
    {"erfcf", "quorin_erfcf", shape::unary},
    {"expm1f", "quorin_expm1f", shape::unary},
    {"fmaxf", "quorin_fmaxf", shape::binary},
    {"fminf", "quorin_fminf", shape::binary},
    {"hypotf", "quorin_hypotf", shape::binary},
    {"lgammaf", "quorin_lgammaf", shape::unary},
    {"llroundf", "quorin_llroundf", shape::to_long_long},
    {"log1pf", "quorin_log1pf", shape::unary},
    {"lroundf", "quorin_lroundf", shape::to_long},
    {"nextafterf", "quorin_nextafterf", shape::binary},
    {"nexttowardf", "quorin_nexttowardf", shape::toward},
    {"roundf", "quorin_roundf", shape::unary},
    {"tgammaf", "quorin_tgammaf", shape::unary},
    {"truncf", "quorin_truncf", shape::unary},
    {"fpclassify", "_ZN6quorin4math3tr110fpclassifyIfEEiT_", shape::classify},
    {"isnan", "_ZN6quorin4math3tr15isnanIfEEbT_", shape::predicate},
    {"isnormal", "_ZN6quorin4math3tr18isnormalIfEEbT_", shape::predicate},
    {"isinf", "_ZN6quorin4math3tr15isinfIfEEbT_", shape::predicate},
    {"isfinite", "_ZN6quorin4math3tr18isfiniteIfEEbT_", shape::predicate},
    {"signbit", "_ZN6quorin4math3tr17signbitIfEEbT_", shape::predicate},
};

struct resolved_function {
  const exported_function* info;
  void* address;
};

// Looks every function up in the library behind handle; the ones it does not export are
// left out and named in missing.
inline std::vector<resolved_function> resolve_interface(void* handle,
                                                        std::vector<std::string>* missing) {
  std::vector<resolved_function> found;
  for (const exported_function& f : exported_interface) {
    if (void* address = dlsym(handle, f.symbol))
      found.push_back({&f, address});
    else if (missing)
      missing->push_back(f.name);
  }
  return found;
}

// What one call left: the result's bits (widened), errno, and the exception flags raised.
struct call_outcome {
  std::uint64_t value;
  std::int32_t error;
  std::int32_t flags;
  bool operator==(const call_outcome& o) const {
    return value == o.value && error == o.error && flags == o.flags;
  }
  bool operator!=(const call_outcome& o) const { return !(*this == o); }
};

// Calls f with errno and the exception flags cleared. y is read by the two-argument
// functions only.
inline call_outcome call_function(const resolved_function& f, float x, float y) {
  std::uint64_t value = 0;
  std::feclearexcept(FE_ALL_EXCEPT);
  errno = 0;
  switch (f.info->kind) {
    case shape::unary: {
      const float r = reinterpret_cast<float (*)(float)>(f.address)(x);
      std::uint32_t b;
      std::memcpy(&b, &r, sizeof b);
      value = b;
      break;
    }
    case shape::binary: {
      const float r = reinterpret_cast<float (*)(float, float)>(f.address)(x, y);
      std::uint32_t b;
      std::memcpy(&b, &r, sizeof b);
      value = b;
      break;
    }
    case shape::toward: {
      const float r = reinterpret_cast<float (*)(float, long double)>(f.address)(x, y);
      std::uint32_t b;
      std::memcpy(&b, &r, sizeof b);
      value = b;
      break;
    }
    case shape::to_long:
      value = static_cast<std::uint64_t>(reinterpret_cast<long (*)(float)>(f.address)(x));
      break;
    case shape::to_long_long:
      value = static_cast<std::uint64_t>(reinterpret_cast<long long (*)(float)>(f.address)(x));
      break;
    case shape::classify:
      value = static_cast<std::uint64_t>(reinterpret_cast<int (*)(float)>(f.address)(x));
      break;
    case shape::predicate: value = reinterpret_cast<bool (*)(float)>(f.address)(x); break;
  }
  const int error = errno;
  return {value, error, std::fetestexcept(FE_ALL_EXCEPT)};
}
