#include "measurement.hpp"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <limits>

#include "harness/worker_pool.hpp"

namespace quorin_accuracy {
namespace {

// How close, in units of the binary32 spacing, the double oracle may come to a rounding
// boundary (a midpoint between floats) or to a float before MPFR decides instead. The
// platform's double functions are within about 2^-26 of a float spacing of the exact value;
// 2^-16 leaves a factor of a thousand.
constexpr double margin = 0x1p-16;

// Values from here up round to +infinity in binary32: FLT_MAX plus half its spacing.
constexpr double overflow_threshold = 0x1p128 - 0x1p103;

constexpr std::size_t kept_examples = 8;

bool is_nan(float v) {
  return v != v;
}

value_class classify(float v) {
  if (is_nan(v)) return value_class::nan;
  if (std::isinf(v)) return v > 0 ? value_class::plus_infinity : value_class::minus_infinity;
  if (v == 0) return std::signbit(v) ? value_class::minus_zero : value_class::plus_zero;
  if (v == std::numeric_limits<float>::max()) return value_class::plus_extreme;
  if (v == -std::numeric_limits<float>::max()) return value_class::minus_extreme;
  return v > 0 ? value_class::positive : value_class::negative;
}

value_class classify_integer(long long v) {
  if (v == LLONG_MAX) return value_class::plus_extreme;
  if (v == LLONG_MIN) return value_class::minus_extreme;
  if (v == 0) return value_class::plus_zero;
  return v > 0 ? value_class::positive : value_class::negative;
}

value_class classify_argument(long double v) {
  if (v != v) return value_class::nan;
  if (std::isinf(v)) return v > 0 ? value_class::plus_infinity : value_class::minus_infinity;
  if (v == 0) return std::signbit(v) ? value_class::minus_zero : value_class::plus_zero;
  return v > 0 ? value_class::positive : value_class::negative;
}

errno_class classify_errno(int e) {
  switch (e) {
    case 0: return errno_class::none;
    case EDOM: return errno_class::edom;
    case ERANGE: return errno_class::erange;
    default: return errno_class::other;
  }
}

bool special_value(value_class c) {
  return c == value_class::nan || c == value_class::plus_infinity ||
         c == value_class::minus_infinity || c == value_class::unspecified;
}

// What C99 and its Annex F prescribe for one input.
struct expected {
  value_class cls = value_class::none;
  errno_class error = errno_class::none;
  float value = 0;
  long long integer = 0;
  // From the double oracle only: the oracle, the spacing there, and whether it lies
  // within the margin of a float (the value above), where a result other than that float
  // needs MPFR to tell how many ulps off it is.
  bool from_oracle = false;
  double oracle = 0, inverse_spacing = 0;  // a power of two: multiplying by it is exact
  bool near_float = false;
};

// The expectation from the double oracle, or false where MPFR must decide.
bool expect_from_oracle(const function_spec& f, const input& in, expected& e) {
  const double r = f.oracle(in);
  if (f.untrusted(in.x, r)) return false;
  // An exact zero of a special function (acosh at 1, and the zeros of the others, which their
  // rows send to MPFR anyway) is told from an underflow by MPFR alone.
  if (r == 0 && !f.must_be_exact && std::fabs(in.x) <= 2) return false;
  e.from_oracle = true;
  e.oracle = r;
  if (f.integer_result) {
    if (std::isnan(r)) return false;
    if (!(r < 0x1p63 && r >= -0x1p63)) {  // C99 leaves it unspecified
      e.cls = value_class::unspecified;
      e.error = errno_class::edom_or_erange;
    } else {
      e.integer = static_cast<long long>(r);
      e.cls = classify_integer(e.integer);
      e.value = static_cast<float>(r);
    }
    return true;
  }
  if (std::isnan(r)) {  // outside the domain
    e.cls = value_class::nan;
    e.error = errno_class::edom;
    e.value = std::numeric_limits<float>::quiet_NaN();
    return true;
  }
  const double a = std::fabs(r);
  if (std::fabs(a - overflow_threshold) < margin * 0x1p104) return false;
  if (a > overflow_threshold) {  // a pole or an overflow, from finite arguments
    e.cls = r > 0 ? value_class::plus_infinity : value_class::minus_infinity;
    e.error = errno_class::erange;
    e.value = r > 0 ? HUGE_VALF : -HUGE_VALF;
    return true;
  }
  const grid_position p = position_on_grid(a);
  if (std::fabs(p.fraction - 0.5) < margin) return false;
  e.near_float = p.fraction < margin || p.fraction > 1 - margin;
  e.inverse_spacing = p.inverse_spacing;
  e.value = static_cast<float>(r);
  e.cls = classify(e.value);
  // The special functions are never exactly zero or subnormal here (their zeros go to MPFR),
  // so a result that small underflowed; the exact functions' results are exact.
  if (std::fabs(e.value) < 0x1p-126f && (!f.must_be_exact || (f.steps && in.x != in.y)))
    e.error = errno_class::none_or_erange;
  return true;
}

bool finite_arguments(const function_spec& f, const input& in) {
  return std::isfinite(in.x) && (f.arity() == 1 || std::isfinite(in.y));
}

bool nan_argument(const function_spec& f, const input& in) {
  return is_nan(in.x) || (f.arity() != 1 && in.y != in.y);
}

expected expect_from_mpfr(const function_spec& f, const input& in) {
  const rounded_result r = thread_mpfr().round(f.exact, in.x, in.y);
  expected e;
  e.value = r.value;
  e.cls = classify(r.value);
  if (f.integer_result) {
    // C99 leaves lround of a NaN, an infinity or anything out of range unspecified.
    if (!std::isfinite(r.value) || r.value >= 0x1p63f || r.value < -0x1p63f) {
      e.cls = value_class::unspecified;
      e.error = errno_class::edom_or_erange;
    } else {
      e.integer = static_cast<long long>(r.value);
      e.cls = classify_integer(e.integer);
    }
    return e;
  }
  if (is_nan(r.value)) {
    e.value = std::numeric_limits<float>::quiet_NaN();
    e.error = nan_argument(f, in) ? errno_class::none : errno_class::edom;
  } else if (std::isinf(r.value)) {
    e.error = finite_arguments(f, in) ? errno_class::erange : errno_class::none;
  } else if ((f.must_be_exact ? r.underflow : r.inexact) && std::fabs(r.value) < 0x1p-126f) {
    // An underflow; to MPFR the rounding functions are inexact, to C99 they are exact.
    e.error = errno_class::none_or_erange;
  }
  // MPFR keeps no sign of a NaN, which copysignf reads: with a NaN argument the exact
  // functions take their answer from the definition.
  if (f.must_be_exact && nan_argument(f, in)) {
    e.value = static_cast<float>(f.oracle(in));
    e.cls = classify(e.value);
  }
  return e;
}

void set_special(const function_spec& f, const input& in, const outcome& o, const expected& e,
                 verdict& v) {
  v.special = true;
  v.key.x = classify_argument(in.x);
  v.key.y = f.arity() == 1 ? value_class::none : classify_argument(in.y);
  v.key.library = f.integer_result ? classify_integer(o.integer) : classify(float_from_bits(o.bits));
  v.key.expected = e.cls;
  v.key.library_errno = classify_errno(o.error);
  v.key.expected_errno = e.error;
  if (f.integer_result)
    v.key.same_value = e.cls != value_class::unspecified && o.integer == e.integer;
  else
    v.key.same_value =
        !special_value(e.cls) && std::isfinite(float_from_bits(o.bits)) && float_from_bits(o.bits) == e.value;
}

void fill(const outcome& o, const expected& e, verdict& v) {
  v.result_bits = o.bits;
  v.result_integer = o.integer;
  v.result_errno = o.error;
  v.expected_bits = bits_of(e.value);
  v.expected_integer = e.integer;
  v.near_zero = std::fabs(e.value) < 0x1p-8f;
}

// Judges one result against the expectation; false if the oracle cannot tell the error.
bool judge_result(const function_spec& f, const input& in, const outcome& o, const expected& e,
                  verdict& v) {
  v = verdict();
  fill(o, e, v);
  if (f.integer_result) {
    if (e.cls == value_class::unspecified) {
      set_special(f, in, o, e, v);
      return true;
    }
    v.rounded = o.integer == e.integer;
    v.error = std::fabs(static_cast<long double>(o.integer) - e.integer);
    return true;
  }
  const float result = float_from_bits(o.bits);
  if (special_value(e.cls) || is_nan(result) || std::isinf(result) || !finite_arguments(f, in)) {
    set_special(f, in, o, e, v);
    return true;
  }
  if (result == e.value) {
    if (std::signbit(result) != std::signbit(e.value)) {  // zeros of opposite signs
      set_special(f, in, o, e, v);
      return true;
    }
    v.rounded = true;
  } else if (e.from_oracle && e.near_float) {
    return false;
  }
  if (e.from_oracle)
    v.error = std::fabs(static_cast<double>(result) - e.oracle) * e.inverse_spacing;
  else if (f.must_be_exact)
    v.error = std::fabs(static_cast<double>(result) - e.value) / spacing_at(e.value);
  else
    v.error = thread_mpfr().error_ulps(f.exact, in.x, in.y, result);
  return true;
}

}  // namespace

bool special_key::as_c99() const {
  if (expected == value_class::unspecified) return false;
  const bool value_ok =
      library == expected && (special_value(expected) || expected == value_class::plus_zero ||
                              expected == value_class::minus_zero || same_value);
  const bool errno_ok =
      library_errno == expected_errno ||
      (expected_errno == errno_class::none_or_erange &&
       (library_errno == errno_class::none || library_errno == errno_class::erange));
  return value_ok && errno_ok;
}

int histogram_bin(double error) {
  if (error <= 0.5) return 0;
  if (error <= 1) return 1;
  if (error <= 2) return 2;
  if (error <= 4) return 3;
  return 4;
}

bool judge(const function_spec& f, const input& in, bool pure_mpfr, bool with_platform,
           verdict out[2]) {
  const outcome library = f.library(in);
  const outcome platform = with_platform ? f.platform(in) : outcome();
  if (!pure_mpfr && f.oracle && finite_arguments(f, in)) {
    expected e;
    if (expect_from_oracle(f, in, e) && judge_result(f, in, library, e, out[0]) &&
        (!with_platform || judge_result(f, in, platform, e, out[1])))
      return false;
  }
  const expected e = expect_from_mpfr(f, in);
  judge_result(f, in, library, e, out[0]);
  if (with_platform) judge_result(f, in, platform, e, out[1]);
  return true;
}

namespace {

// Ties go to the lower index, so that a run gives the same examples on any thread count.
bool worse(double error, std::uint64_t index, double than, std::uint64_t than_index) {
  return error > than || (error == than && index < than_index);
}

void keep_first(std::vector<example>& kept, const example& e) {
  kept.push_back(e);
  std::sort(kept.begin(), kept.end(),
            [](const example& a, const example& b) { return a.index < b.index; });
  if (kept.size() > kept_examples) kept.resize(kept_examples);
}

}  // namespace

void side_tally::add(std::uint64_t index, const input& in, const verdict& v) {
  if (v.special) {
    for (special_case& c : specials)
      if (c.key == v.key) {
        ++c.count;
        if (index < c.first.index) c.first = {index, in, v};
        return;
      }
    specials.push_back({v.key, 1, {index, in, v}});
    return;
  }
  ++figures;
  if (!v.rounded) {
    ++not_rounded;
    if (inexact.size() < kept_examples) keep_first(inexact, {index, in, v});
  }
  if (v.error > 1) ++over_one;
  ++histogram[histogram_bin(v.error)];
  if (worse(v.error, index, max_error, worst.index)) {
    max_error = v.error;
    worst = {index, in, v};
  }
  if (!v.near_zero && worse(v.error, index, max_error_away, worst_away.index)) {
    max_error_away = v.error;
    worst_away = {index, in, v};
  }
  if (!bucket_max.empty()) {
    float& b = bucket_max[plot_bucket(in.x)];
    b = std::max(b, static_cast<float>(v.error));
  }
}

void side_tally::merge(const side_tally& o) {
  figures += o.figures;
  not_rounded += o.not_rounded;
  over_one += o.over_one;
  for (int i = 0; i < 5; ++i) histogram[i] += o.histogram[i];
  if (o.max_error >= 0 && worse(o.max_error, o.worst.index, max_error, worst.index)) {
    max_error = o.max_error;
    worst = o.worst;
  }
  if (o.max_error_away >= 0 &&
      worse(o.max_error_away, o.worst_away.index, max_error_away, worst_away.index)) {
    max_error_away = o.max_error_away;
    worst_away = o.worst_away;
  }
  for (const special_case& c : o.specials) {
    auto same = std::find_if(specials.begin(), specials.end(),
                             [&](const special_case& s) { return s.key == c.key; });
    if (same == specials.end()) {
      specials.push_back(c);
    } else {
      same->count += c.count;
      if (c.first.index < same->first.index) same->first = c.first;
    }
  }
  std::sort(specials.begin(), specials.end(), [](const special_case& a, const special_case& b) {
    return a.first.index < b.first.index;
  });
  for (const example& e : o.inexact) keep_first(inexact, e);
  if (bucket_max.size() < o.bucket_max.size()) bucket_max.resize(o.bucket_max.size(), -1);
  for (std::size_t i = 0; i < o.bucket_max.size(); ++i)
    bucket_max[i] = std::max(bucket_max[i], o.bucket_max[i]);
}

std::uint64_t side_tally::special_count() const {
  std::uint64_t n = 0;
  for (const special_case& c : specials) n += c.count;
  return n;
}

namespace {

bool same_verdict(const verdict& a, const verdict& b) {
  if (a.special != b.special) return false;
  if (a.special) return a.key == b.key;
  // The two exact values agree to far better than this; only the decisions must be equal.
  const double tolerance = 0x1p-12 * std::max(1.0, b.error);
  return a.rounded == b.rounded && a.near_zero == b.near_zero &&
         a.expected_bits == b.expected_bits && a.expected_integer == b.expected_integer &&
         histogram_bin(a.error) == histogram_bin(b.error) && (a.error > 1) == (b.error > 1) &&
         std::fabs(a.error - b.error) <= tolerance;
}

}  // namespace

measurement measure(const function_spec& f, const measurement_options& options) {
  const input_set inputs = options.all ? input_set::every_float(f)
                                       : input_set::stratified(f, options.samples, options.extra);
  measurement result;
  result.function = &f;
  result.inputs = inputs.size();
  result.all = options.all;
  if (options.plot) {
    result.library.bucket_max.assign(plot_buckets, -1);
    if (options.against_libm) result.platform.bucket_max.assign(plot_buckets, -1);
  }

  const int sides = options.against_libm ? 2 : 1;
  // Each worker tallies on its own; the tallies are merged once all are done.
  struct worker_tally {
    side_tally tally[2];
    std::uint64_t mpfr_inputs = 0, disagreements = 0;
    std::vector<disagreement> first;
  };
  quorin_harness::pool_plan plan;
  plan.total = inputs.size();
  plan.threads = std::max(1u, options.threads);
  plan.progress = options.progress;
  std::vector<worker_tally> workers(plan.threads);
  for (worker_tally& w : workers)
    for (int s = 0; s < sides; ++s)
      w.tally[s].bucket_max.assign(options.plot ? plot_buckets : 0, -1);

  result.seconds = quorin_harness::run_pool(
      plan, [&](unsigned worker, std::uint64_t begin, std::uint64_t end, const auto&) {
        worker_tally& w = workers[worker];
        verdict v[2], check[2];
        for (std::uint64_t i = begin; i < end; ++i) {
          const input in = inputs.at(i);
          w.mpfr_inputs += judge(f, in, options.pure_mpfr, options.against_libm, v);
          for (int s = 0; s < sides; ++s) w.tally[s].add(i, in, v[s]);
          if (!options.soundness) continue;
          judge(f, in, true, options.against_libm, check);
          for (int s = 0; s < sides; ++s) {
            if (same_verdict(v[s], check[s])) continue;
            ++w.disagreements;
            if (w.first.size() < kept_examples) w.first.push_back({i, in, s, v[s], check[s]});
          }
        }
      });
  for (const worker_tally& w : workers) {
    result.library.merge(w.tally[0]);
    if (sides == 2) result.platform.merge(w.tally[1]);
    result.mpfr_inputs += w.mpfr_inputs;
    result.disagreements += w.disagreements;
    result.first_disagreements.insert(result.first_disagreements.end(), w.first.begin(),
                                      w.first.end());
  }
  std::sort(result.first_disagreements.begin(), result.first_disagreements.end(),
            [](const disagreement& a, const disagreement& b) { return a.index < b.index; });
  if (result.first_disagreements.size() > kept_examples)
    result.first_disagreements.resize(kept_examples);
  return result;
}

std::string describe(value_class c) {
  switch (c) {
    case value_class::none: return "";
    case value_class::nan: return "NaN";
    case value_class::plus_infinity: return "+inf";
    case value_class::minus_infinity: return "-inf";
    case value_class::plus_zero: return "+0";
    case value_class::minus_zero: return "-0";
    case value_class::plus_extreme: return "+max";
    case value_class::minus_extreme: return "-max";
    case value_class::positive: return "finite>0";
    case value_class::negative: return "finite<0";
    case value_class::unspecified: return "unspecified";
  }
  return "?";
}

std::string describe(errno_class c) {
  switch (c) {
    case errno_class::none: return "none";
    case errno_class::edom: return "EDOM";
    case errno_class::erange: return "ERANGE";
    case errno_class::other: return "other";
    case errno_class::none_or_erange: return "none or ERANGE";
    case errno_class::edom_or_erange: return "EDOM or ERANGE";
  }
  return "?";
}

}  // namespace quorin_accuracy
