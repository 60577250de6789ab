// Reading and printing the tool's float arguments.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorin_tool {

// Decimal, hex float (0x1.8p-3), inf, -inf, nan, or a raw bit pattern written bits:0x7fc00001.
// The whole text must parse; anything else gives no value.
std::optional<float> parse_float(std::string_view text);

// The same forms read as long double; bits: gives the float with that pattern, widened.
std::optional<long double> parse_long_double(std::string_view text);

// Shortest decimal that reads back as the same float.
std::string shortest_decimal(float value);

// Hex float of the value, e.g. 0x1.8p-3.
std::string hex_float(float value);
std::string hex_float(long double value);

// 0x-prefixed eight-digit bit pattern.
std::string bit_pattern(float value);

}  // namespace quorin_tool
