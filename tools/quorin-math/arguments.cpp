#include "arguments.hpp"

#include <cctype>
#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "harness/long_double_bits.hpp"
#include "quorin/math/bits.hpp"

namespace quorin_tool {
namespace {

constexpr std::string_view bits_prefix = "bits:";

std::optional<float> parse_bits(std::string_view text) {
  text.remove_prefix(bits_prefix.size());
  if (text.substr(0, 2) == "0x" || text.substr(0, 2) == "0X") text.remove_prefix(2);
  if (text.empty() || text.size() > 8) return std::nullopt;
  std::uint32_t bits = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), bits, 16);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return quorin::math::detail::float_from_bits(bits);
}

// The float as a long double, a NaN's quiet bit and payload included: the x87 conversion
// would quiet a signalling NaN, so a NaN is built on the bits (sign and all-ones exponent,
// the integer bit, then the float's 23 fraction bits at the top of the significand).
long double widen_exactly(float f) {
  const std::uint32_t b = quorin::math::detail::bits_of(f);
  if ((b & 0x7f800000u) != 0x7f800000u || (b & 0x007fffffu) == 0) return f;
  return quorin_harness::long_double_from_parts(
      static_cast<std::uint16_t>((b >> 31) << 15 | 0x7fff),
      0x8000000000000000ull | std::uint64_t{b & 0x007fffffu} << 40);
}

// strtof and strtold skip leading blanks and stop early; both are refused here.
template <class T, class Parse>
std::optional<T> parse_number(std::string_view text, Parse parse) {
  if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return std::nullopt;
  const std::string copy(text);
  char* end = nullptr;
  const T value = parse(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<float> parse_float(std::string_view text) {
  if (text.substr(0, bits_prefix.size()) == bits_prefix) return parse_bits(text);
  return parse_number<float>(text, [](const char* s, char** e) { return std::strtof(s, e); });
}

std::optional<long double> parse_long_double(std::string_view text) {
  if (text.substr(0, bits_prefix.size()) == bits_prefix) {
    if (auto f = parse_bits(text)) return widen_exactly(*f);
    return std::nullopt;
  }
  return parse_number<long double>(text,
                                   [](const char* s, char** e) { return std::strtold(s, e); });
}

std::string shortest_decimal(float value) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}

std::string hex_float(float value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%a", static_cast<double>(value));
  return buffer;
}

std::string hex_float(long double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%La", value);
  return buffer;
}

std::string bit_pattern(float value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%08" PRIx32, quorin::math::detail::bits_of(value));
  return buffer;
}

}  // namespace quorin_tool
