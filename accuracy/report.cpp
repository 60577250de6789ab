/*
 * Turns a finished measurement into text: a readable report, a short soundness summary, or
 * tab-separated data files. Small formatters for floats, bit patterns, shares and special cases
 * come first, and the printers are built from them, so a value reads the same wherever it appears.
 * print_report and write_data take the library's tally, and read the platform's only when
 * against_libm is set. In both, a negative maximum error means that there is no worst case, and
 * "-" stands where its input would be.
 */
#include "report.hpp"

#include <cinttypes>
#include <cmath>
#include <string>
#include <vector>

namespace quorin_accuracy {
namespace {

// %a writes the value exactly, without decimal rounding: 0.1f gives 0x1.99999ap-4. The cast loses
// nothing, since a double holds every float.
std::string hex_of(float v) {
  char b[48];
  std::snprintf(b, sizeof b, "%a", static_cast<double>(v));
  return b;
}

// Zero-padded to eight digits, so that patterns line up: 1.0f gives 0x3f800000.
std::string bits_text(std::uint32_t bits) {
  char b[16];
  std::snprintf(b, sizeof b, "0x%08" PRIx32, bits);
  return b;
}

// Just one of bits and integer is read, as f.integer_result decides; callers pass both.
std::string value_text(const function_spec& f, std::uint32_t bits, long long integer) {
  if (f.integer_result) return std::to_string(integer);
  return hex_of(float_from_bits(bits)) + " (" + bits_text(bits) + ")";
}

// A share of an empty whole is "-", which also avoids the division by zero.
std::string percent(std::uint64_t part, std::uint64_t whole) {
  if (whole == 0) return "-";
  char b[32];
  const double p = 100.0 * static_cast<double>(part) / static_cast<double>(whole);
  // Two decimals would show a small nonzero share as 0.00%, as if there were none. Such a share
  // gets two significant digits instead: 3 of 1000000 gives p = 0.0003 and prints 0.0003%.
  if (part == 0 || part == whole || p >= 0.01) std::snprintf(b, sizeof b, "%.2f%%", p);
  else std::snprintf(b, sizeof b, "%.2g%%", p);
  return b;
}

struct columns {
  std::FILE* out;
  bool two;
  void row(const std::string& label, const std::string& library,
           const std::string& platform = "") const {
    // The widths only pad: a longer text is printed whole and pushes the next column to the right.
    // With one column the platform text is dropped.
    if (two) std::fprintf(out, "  %-24s %-36s %s\n", label.c_str(), library.c_str(),
                          platform.c_str());
    else std::fprintf(out, "  %-24s %s\n", label.c_str(), library.c_str());
  }
};

void print_specials(std::FILE* out, const function_spec& f, const side_tally& t) {
  for (const special_case& c : t.specials) {
    const verdict& v = c.first.v;
    std::fprintf(out, "    %s %-56s %11" PRIu64 " inputs, e.g. %s -> %s\n",
                 c.key.as_c99() ? " " : "*", describe_case(c.key).c_str(), c.count,
                 describe_input(f, c.first.in).c_str(),
                 value_text(f, v.result_bits, v.result_integer).c_str());
  }
}

}  // namespace

// Negative means no error was recorded. From 1e6 up the text switches to four significant digits,
// so 25000000 prints as 2.5e+07. For the "+" case, 0.50003 rounds to 0.5000 and becomes 0.5000+,
// while 0.50006 already reads 0.5001.
std::string format_error(double ulps) {
  char b[32];
  if (ulps < 0) return "-";
  if (ulps < 1e6) std::snprintf(b, sizeof b, "%.4f", ulps);
  else std::snprintf(b, sizeof b, "%.4g", ulps);
  // Just above half an ulp (a result not correctly rounded) must not read as 0.5000.
  if (ulps > 0.5 && std::string(b) == "0.5000") return "0.5000+";
  return b;
}

std::string describe_input(const function_spec& f, const input& in) {
  std::string text = "x=" + bits_text(bits_of(in.x)) + " " + hex_of(in.x);
  if (f.sig == quorin_interface::signature::f_ff) {
    const float y = static_cast<float>(in.y);
    text += " y=" + bits_text(bits_of(y)) + " " + hex_of(y);
  } else if (f.sig == quorin_interface::signature::f_fld) {
    // y is printed as the long double it is: narrowed to float, a y just beside x could read as
    // equal to x, and the direction of the step would be lost.
    char b[64];
    std::snprintf(b, sizeof b, " y=%La", in.y);
    text += b;
  }
  return text;
}

std::string describe_case(const special_key& k) {
  std::string text = "x " + describe(k.x);
  if (k.y != value_class::none) text += ", y " + describe(k.y);
  text += " -> " + describe(k.library) + " " + describe(k.library_errno) + "; C99 " +
          describe(k.expected) + " " + describe(k.expected_errno);
  // The positive and negative classes span many values, so agreement in class does not show that
  // the result is right. Only for them, and only when the classes agree, does the text add whether
  // the value matches too.
  const bool finite = k.expected == value_class::positive || k.expected == value_class::negative;
  if (finite && k.library == k.expected) text += k.same_value ? ", same value" : ", other value";
  return text;
}

void print_report(std::FILE* out, const measurement& r, bool against_libm) {
  const function_spec& f = *r.function;
  const side_tally& a = r.library;
  // Bound in every case, but read only under against_libm.
  const side_tally& b = r.platform;
  std::fprintf(out, "%s: %" PRIu64 " inputs (%s), %" PRIu64 " in the figures, %" PRIu64
               " special; MPFR for %" PRIu64 "; %.1f s\n",
               std::string(f.name).c_str(), r.inputs,
               r.all ? (f.arity() == 1 ? "every float" : "every float x, one y each")
                     : "stratified sample",
               a.figures, a.special_count(), r.mpfr_inputs, r.seconds);
  const columns c{out, against_libm};
  if (against_libm) c.row("", "library", "platform libm");
  // Runs the same formatter on both tallies, so the two columns cannot drift apart in form.
  // Without a comparison the second call is skipped.
  auto both = [&](const std::string& label, auto text) {
    c.row(label, text(a), against_libm ? text(b) : std::string());
  };
  both("largest error", [](const side_tally& t) {
    return format_error(t.max_error) + (t.max_error >= 0 ? " ulp" : "");
  });
  both("  at", [&](const side_tally& t) {
    return t.max_error >= 0 ? describe_input(f, t.worst.in) : std::string("-");
  });
  if (f.report_away_from_zeros) {
    both("away from zeros", [](const side_tally& t) {
      return format_error(t.max_error_away) + (t.max_error_away >= 0 ? " ulp" : "");
    });
    both("  at", [&](const side_tally& t) {
      return t.max_error_away >= 0 ? describe_input(f, t.worst_away.in) : std::string("-");
    });
  }
  both(f.must_be_exact ? "inexact" : "not correctly rounded", [](const side_tally& t) {
    return std::to_string(t.not_rounded) + " (" + percent(t.not_rounded, t.figures) + ")";
  });
  both("more than 1 ulp", [](const side_tally& t) { return std::to_string(t.over_one); });
  // In the order of side_tally's histogram. The count of five is repeated in the loop below and in
  // write_side, which must change together.
  static const char* const bins[] = {"<= 0.5 ulp", "<= 1 ulp", "<= 2 ulps", "<= 4 ulps",
                                     "> 4 ulps"};
  for (int i = 0; i < 5; ++i)
    both(std::string("  ") + bins[i], [&](const side_tally& t) {
      return std::to_string(t.histogram[i]) + " (" + percent(t.histogram[i], t.figures) + ")";
    });
  if (f.must_be_exact) {
    // s is 0 for the library and 1 for the platform, which is visited only in a comparison.
    for (int s = 0; s < (against_libm ? 2 : 1); ++s) {
      const side_tally& t = s ? b : a;
      for (const example& e : t.inexact)
        std::fprintf(out, "    inexact (%s): %s -> %s, exact %s\n", s ? "platform" : "library",
                     describe_input(f, e.in).c_str(),
                     value_text(f, e.v.result_bits, e.v.result_integer).c_str(),
                     value_text(f, e.v.expected_bits, e.v.expected_integer).c_str());
    }
  }
  std::fprintf(out, "  special values, one example each (* where not as C99 Annex F says):\n");
  if (against_libm) std::fprintf(out, "   library\n");
  print_specials(out, f, a);
  if (against_libm) {
    std::fprintf(out, "   platform libm\n");
    print_specials(out, f, b);
  }
}

void print_soundness(std::FILE* out, const measurement& r) {
  std::fprintf(out, "%s: soundness over %" PRIu64 " inputs: %" PRIu64
               " verdicts differ between the filter and pure MPFR (filter used MPFR for %"
               PRIu64 "); %.1f s\n",
               std::string(r.function->name).c_str(), r.inputs, r.disagreements,
               r.mpfr_inputs, r.seconds);
  // A verdict shows either its special case or the word "figures", so a disagreement about the
  // kind of an input is visible as well as one about rounding or error.
  for (const disagreement& d : r.first_disagreements)
    std::fprintf(out, "  %s %s: filter %s %s error %s, MPFR %s %s error %s\n",
                 d.side ? "platform" : "library", describe_input(*r.function, d.in).c_str(),
                 d.filter.special ? describe_case(d.filter.key).c_str() : "figures",
                 d.filter.rounded ? "rounded" : "not rounded",
                 format_error(d.filter.error).c_str(),
                 d.mpfr.special ? describe_case(d.mpfr.key).c_str() : "figures",
                 d.mpfr.rounded ? "rounded" : "not rounded", format_error(d.mpfr.error).c_str());
}

namespace {

void write_side(std::FILE* out, const char* side, const function_spec& f, const side_tally& t) {
  std::fprintf(out, "%s.figures\t%" PRIu64 "\n", side, t.figures);
  std::fprintf(out, "%s.not_rounded\t%" PRIu64 "\n", side, t.not_rounded);
  std::fprintf(out, "%s.over_one\t%" PRIu64 "\n", side, t.over_one);
  std::fprintf(out, "%s.max_error\t%s\n", side, format_error(t.max_error).c_str());
  std::fprintf(out, "%s.worst\t%s\n", side,
               t.max_error >= 0 ? describe_input(f, t.worst.in).c_str() : "-");
  // The raw fields from here on are written even without a worst case; a reader must check that
  // max_error is not "-" before using them.
  std::fprintf(out, "%s.worst_x_bits\t%s\n", side, bits_text(bits_of(t.worst.in.x)).c_str());
  std::fprintf(out, "%s.worst_y\t%La\n", side, t.worst.in.y);
  std::fprintf(out, "%s.worst_result\t%s\n", side,
               value_text(f, t.worst.v.result_bits, t.worst.v.result_integer).c_str());
  std::fprintf(out, "%s.worst_result_bits\t%s\n", side, bits_text(t.worst.v.result_bits).c_str());
  std::fprintf(out, "%s.worst_result_integer\t%lld\n", side, t.worst.v.result_integer);
  std::fprintf(out, "%s.max_error_away\t%s\n", side, format_error(t.max_error_away).c_str());
  std::fprintf(out, "%s.worst_away\t%s\n", side,
               t.max_error_away >= 0 ? describe_input(f, t.worst_away.in).c_str() : "-");
  for (int i = 0; i < 5; ++i)
    std::fprintf(out, "%s.histogram%d\t%" PRIu64 "\n", side, i, t.histogram[i]);
  // This key repeats, one line per case, so a reader must collect the lines rather than keep one
  // per key.
  for (const special_case& c : t.specials)
    std::fprintf(out, "%s.special\t%s\t%s\t%" PRIu64 "\t%s\t%s\n", side,
                 c.key.as_c99() ? "as-c99" : "differs", describe_case(c.key).c_str(), c.count,
                 describe_input(f, c.first.in).c_str(),
                 value_text(f, c.first.v.result_bits, c.first.v.result_integer).c_str());
}

}  // namespace

// The directory must exist already, and files of the same name are overwritten. If the plot cannot
// be opened, the summary stays behind although the result is false.
bool write_data(const std::string& dir, const measurement& r, bool against_libm) {
  const function_spec& f = *r.function;
  const std::string base = dir + "/" + std::string(f.name);
  std::FILE* out = std::fopen((base + ".summary").c_str(), "w");
  if (!out) return false;
  std::fprintf(out, "name\t%s\n", std::string(f.name).c_str());
  std::fprintf(out, "inputs\t%" PRIu64 "\n", r.inputs);
  std::fprintf(out, "all\t%d\n", r.all ? 1 : 0);
  std::fprintf(out, "arguments\t%d\n", f.arity() == 1 ? 1 : 2);
  std::fprintf(out, "exact\t%d\n", f.must_be_exact ? 1 : 0);
  std::fprintf(out, "seconds\t%.1f\n", r.seconds);
  std::fprintf(out, "mpfr_inputs\t%" PRIu64 "\n", r.mpfr_inputs);
  write_side(out, "library", f, r.library);
  if (against_libm) write_side(out, "platform", f, r.platform);
  // Buffered text may reach the disk only here, so a full disk can first show as a failed close.
  bool ok = std::fclose(out) == 0;
  // Without buckets there is no plot to write, and the summary alone decides the result.
  if (r.library.bucket_max.empty()) return ok;
  out = std::fopen((base + ".plot").c_str(), "w");
  if (!out) return false;
  for (int i = 0; i < plot_buckets; ++i) {
    const float lib = r.library.bucket_max[i];
    const float plat = against_libm ? r.platform.bucket_max[i] : -1;
    // Negative marks a bucket without an error. A bucket is left out only when both sides lack
    // one; otherwise the missing side is written as -1, as is the whole platform column without a
    // comparison.
    if (lib < 0 && plat < 0) continue;
    // Position in binades from zero: exponent field plus the fraction's top six bits.
    const double position = ((i >> 6) & 0xff) + (i & 63) / 64.0;
    // Bit 14 of the index is the sign. Bucket 8160 has exponent field 127 and fraction 32, hence
    // position 127.5, where 1.5f lies; bucket 24544, the same with bit 14 set, goes to -127.5.
    // Negative positions follow the positive ones and run away from zero, so the rows are not in
    // ascending order.
    std::fprintf(out, "%.6f\t%.6g\t%.6g\n", (i >> 14) ? -position : position, lib, plat);
  }
  // The close stands first so that it runs even when the summary has already failed.
  return (std::fclose(out) == 0) && ok;
}

}  // namespace quorin_accuracy
