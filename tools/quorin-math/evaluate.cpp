/*
 * Calls an exported function once through its address, records the errno and exception flags that
 * call left, and turns the returned 64 bits into the field of outcome that suits the signature.
 * describe_result later picks the same field by signature, so evaluate, returns_float and
 * describe_result must agree on which signatures give a float.
 */
#include "evaluate.hpp"

#include <cerrno>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "arguments.hpp"
#include "quorin/math/bits.hpp"

namespace quorin_tool {

outcome evaluate(const exported_function& f, const quorin_interface::arguments& a) {
  outcome o;
  // Looked up before the flags and errno are cleared, so that nothing the lookup does to them is
  // reported as the function's.
  void* address = address_of(f);
  std::feclearexcept(FE_ALL_EXCEPT);
  errno = 0;
  const std::uint64_t bits = quorin_interface::call_exported(f.sig, address, a);
  o.error = errno;
  o.flags = std::fetestexcept(FE_ALL_EXCEPT);
  // An int result goes through 32 bits to keep its sign: low bits 0xffffffff become -1, not
  // 4294967295.
  if (returns_float(f))
    o.value = quorin::math::detail::float_from_bits(static_cast<std::uint32_t>(bits));
  else if (f.sig == signature::i_f)
    o.integer = static_cast<std::int32_t>(bits);
  else
    o.integer = static_cast<long long>(bits);
  return o;
}

bool returns_float(const exported_function& f) {
  return f.sig == signature::f_f || f.sig == signature::f_ff || f.sig == signature::f_fld;
}

std::string errno_name(int error) {
  switch (error) {
    case 0: return "none";
    case EDOM: return "EDOM";
    case ERANGE: return "ERANGE";
    default: return "errno " + std::to_string(error);
  }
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

std::string describe_result(const exported_function& f, const outcome& o) {
  switch (f.sig) {
    case signature::i_f:
      return std::to_string(o.integer) + " (" + classification_name(o.integer) + ")";
    case signature::b_f: return o.integer ? "true" : "false";
    case signature::l_f:
    case signature::ll_f: return std::to_string(o.integer);
    default:
      return shortest_decimal(o.value) + "  " + hex_float(o.value) + "  bits " +
             bit_pattern(o.value);
  }
}

}  // namespace quorin_tool
