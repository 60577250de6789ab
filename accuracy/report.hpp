// The accuracy report as the tool prints it, and the data files the documentation is built
// from.
#pragma once

#include <cstdio>
#include <string>

#include "measurement.hpp"

namespace quorin_accuracy {

void print_report(std::FILE* out, const measurement& r, bool against_libm);

// The one-line form, for the soundness mode and for logs.
void print_soundness(std::FILE* out, const measurement& r);

// dir/NAME.summary (key, tab, value per line) and, when the measurement kept them, dir/NAME.plot
// (signed binade position, largest library error, largest platform error per 1/64 binade).
// Returns false if a file cannot be written.
bool write_data(const std::string& dir, const measurement& r, bool against_libm);

std::string describe_input(const function_spec& f, const input& in);
std::string describe_case(const special_key& k);
std::string format_error(double ulps);

}  // namespace quorin_accuracy
