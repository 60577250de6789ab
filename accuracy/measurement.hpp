// The measurement: every input of a set through the library (and the platform libm), each
// result judged against the correctly rounded one, tallied on all threads.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "binary32.hpp"
#include "functions.hpp"
#include "inputs.hpp"

namespace quorin_accuracy {

// What a value or an argument is, for the list of special cases.
enum class value_class : std::uint8_t {
  none,  // no second argument
  nan,
  plus_infinity,
  minus_infinity,
  plus_zero,
  minus_zero,
  plus_extreme,   // FLT_MAX, or the largest value of the integer type
  minus_extreme,  // -FLT_MAX, or the smallest value of the integer type
  positive,
  negative,
  unspecified,  // C99 leaves the value open: lround of what does not fit
};

// errno as a call left it, or as C99 asks for it.
enum class errno_class : std::uint8_t {
  none,
  edom,
  erange,
  other,
  none_or_erange,  // underflow: C99 lets the implementation choose
  edom_or_erange,  // lround of what does not fit: a domain or a range error may occur
};

struct special_key {
  value_class x = value_class::none, y = value_class::none;
  value_class library = value_class::none, expected = value_class::none;
  errno_class library_errno = errno_class::none, expected_errno = errno_class::none;
  bool same_value = false;  // a finite library value equal to the expected one

  bool operator==(const special_key& o) const {
    return x == o.x && y == o.y && library == o.library && expected == o.expected &&
           library_errno == o.library_errno && expected_errno == o.expected_errno &&
           same_value == o.same_value;
  }
  bool operator!=(const special_key& o) const { return !(*this == o); }
  // Value and errno both as C99 and its Annex F ask.
  bool as_c99() const;
};

// The judgement of one result.
struct verdict {
  bool special = false;
  special_key key;
  bool rounded = false;  // correctly rounded, or for the exact functions exact
  double error = 0;      // ulps; for the integer functions the distance from the exact integer
  bool near_zero = false;  // |expected| < 2^-8: lgammaf's zeros are excluded from one figure
  std::uint32_t result_bits = 0, expected_bits = 0;
  long long result_integer = 0, expected_integer = 0;
  int result_errno = 0;
};

// The five histogram bins: <= 0.5, <= 1, <= 2, <= 4 and > 4 ulps.
int histogram_bin(double error);

struct example {
  std::uint64_t index = 0;
  input in;
  verdict v;
};

struct special_case {
  special_key key;
  std::uint64_t count = 0;
  example first;
};

// Plot resolution: 1/64 of a binade, by sign, exponent field and the top six fraction bits.
constexpr int plot_buckets = 1 << 15;
inline int plot_bucket(float x) { return static_cast<int>(bits_of(x) >> 17); }

struct side_tally {
  std::uint64_t figures = 0;      // results in the ulp figures
  std::uint64_t not_rounded = 0;  // not correctly rounded (inexact, for the exact functions)
  std::uint64_t over_one = 0;     // more than 1 ulp off
  std::uint64_t histogram[5] = {};
  double max_error = -1;
  example worst;
  double max_error_away = -1;  // lgammaf, where |ln|Γ|| >= 2^-8
  example worst_away;
  std::vector<special_case> specials;
  std::vector<example> inexact;  // the first few, for the exact functions
  std::vector<float> bucket_max;  // largest error per plot bucket, -1 where none

  void add(std::uint64_t index, const input& in, const verdict& v);
  void merge(const side_tally& o);
  std::uint64_t special_count() const;
};

struct measurement_options {
  bool all = false;
  std::uint64_t samples = 1000000;
  unsigned threads = 1;
  bool against_libm = false;
  bool pure_mpfr = false;  // every input to MPFR: the filter is not used
  bool soundness = false;  // filter and pure MPFR on every input, verdicts compared
  bool plot = false;       // keep the per-bucket maxima
  std::vector<input> extra;  // added to the stratified sample
  // Called from time to time with the share done, on the calling thread.
  std::function<void(double done, double seconds)> progress;
};

struct disagreement {
  std::uint64_t index;
  input in;
  int side;  // 0 library, 1 platform
  verdict filter, mpfr;
};

struct measurement {
  const function_spec* function = nullptr;
  std::uint64_t inputs = 0;
  bool all = false;
  side_tally library, platform;
  std::uint64_t mpfr_inputs = 0;  // inputs the filter sent to MPFR
  double seconds = 0;
  std::uint64_t disagreements = 0;  // soundness mode
  std::vector<disagreement> first_disagreements;
};

measurement measure(const function_spec& f, const measurement_options& options);

// One input judged, for the library and, if asked, the platform; the return value says
// whether MPFR was needed.
bool judge(const function_spec& f, const input& in, bool pure_mpfr, bool with_platform,
           verdict out[2]);

std::string describe(value_class c);
std::string describe(errno_class c);

}  // namespace quorin_accuracy
