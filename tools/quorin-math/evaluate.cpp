#include "evaluate.hpp"

#include <cerrno>
#include <cfenv>
#include <cmath>

#include "arguments.hpp"

namespace quorin_tool {

outcome evaluate(const function_entry& f, float x, long double y) {
  outcome o;
  std::feclearexcept(FE_ALL_EXCEPT);
  errno = 0;
  switch (f.sig) {
    case signature::float_to_float: o.value = f.unary(x); break;
    case signature::float_float_to_float: o.value = f.binary(x, static_cast<float>(y)); break;
    case signature::float_long_double_to_float: o.value = f.toward(x, y); break;
    case signature::float_to_long: o.integer = f.to_long(x); break;
    case signature::float_to_long_long: o.integer = f.to_long_long(x); break;
    case signature::float_to_int: o.integer = f.to_int(x); break;
    case signature::float_to_bool: o.integer = f.to_bool(x); break;
  }
  o.error = errno;
  o.flags = std::fetestexcept(FE_ALL_EXCEPT);
  return o;
}

bool returns_float(const function_entry& f) {
  return f.sig == signature::float_to_float || f.sig == signature::float_float_to_float ||
         f.sig == signature::float_long_double_to_float;
}

std::string errno_name(int error) {
  switch (error) {
    case 0: return "none";
    case EDOM: return "EDOM";
    case ERANGE: return "ERANGE";
    default: return "errno " + std::to_string(error);
  }
}

std::string flag_names(int flags) {
  static const struct {
    int flag;
    const char* name;
  } names[] = {{FE_INVALID, "invalid"},
               {FE_DIVBYZERO, "divbyzero"},
               {FE_OVERFLOW, "overflow"},
               {FE_UNDERFLOW, "underflow"},
               {FE_INEXACT, "inexact"}};
  std::string text;
  for (const auto& n : names) {
    if (!(flags & n.flag)) continue;
    if (!text.empty()) text += ' ';
    text += n.name;
  }
  return text.empty() ? "none" : text;
}

namespace {
const char* classification_name(long long c) {
  switch (c) {
    case FP_NAN: return "FP_NAN";
    case FP_INFINITE: return "FP_INFINITE";
    case FP_ZERO: return "FP_ZERO";
    case FP_SUBNORMAL: return "FP_SUBNORMAL";
    case FP_NORMAL: return "FP_NORMAL";
    default: return "?";
  }
}
}  // namespace

std::string describe_result(const function_entry& f, const outcome& o) {
  switch (f.sig) {
    case signature::float_to_int:
      return std::to_string(o.integer) + " (" + classification_name(o.integer) + ")";
    case signature::float_to_bool: return o.integer ? "true" : "false";
    case signature::float_to_long:
    case signature::float_to_long_long: return std::to_string(o.integer);
    default:
      return shortest_decimal(o.value) + "  " + hex_float(o.value) + "  bits " +
             bit_pattern(o.value);
  }
}

}  // namespace quorin_tool
