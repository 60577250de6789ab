// The error model shared by every routine: the compile-time error policy, the report
// operations that store errno and pick the returned value, the checked narrowing of a
// double result, and the guard that hides floating-point exception flags. The frame's
// other helpers, the widening of the argument and the bit casts, come with it.
#pragma once

#if !defined(__x86_64__)
#error "the exception guard reads and writes the x86-64 x87 status word and MXCSR directly"
#endif

#include <cerrno>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "quorin/math/call_frame.hpp"

namespace quorin::math {

namespace policies {

// Only one action exists: store errno and return a defined value. Nothing is thrown.
enum error_policy_type { report_errno = 1 };

// Each parameter derives from a category tag so that policy<> can find it in any position.
struct domain_error_category {};
struct pole_error_category {};
struct overflow_error_category {};
struct evaluation_error_category {};
struct rounding_error_category {};
struct promote_float_category {};

template <error_policy_type N>
struct domain_error : domain_error_category, std::integral_constant<error_policy_type, N> {};
template <error_policy_type N>
struct pole_error : pole_error_category, std::integral_constant<error_policy_type, N> {};
template <error_policy_type N>
struct overflow_error : overflow_error_category, std::integral_constant<error_policy_type, N> {};
template <error_policy_type N>
struct evaluation_error : evaluation_error_category,
                          std::integral_constant<error_policy_type, N> {};
template <error_policy_type N>
struct rounding_error : rounding_error_category, std::integral_constant<error_policy_type, N> {};
template <bool B>
struct promote_float : promote_float_category, std::bool_constant<B> {};

// Placeholder for an unset parameter.
struct default_policy {};

namespace detail {
template <class Category, class Default, class... Params>
struct select_parameter {
  using type = Default;
};
template <class Category, class Default, class First, class... Rest>
struct select_parameter<Category, Default, First, Rest...> {
  using type = std::conditional_t<std::is_base_of_v<Category, First>, First,
                                  typename select_parameter<Category, Default, Rest...>::type>;
};
}  // namespace detail

// A policy carries no data: it is a list of parameters read at compile time.
template <class... Params>
struct policy {
  using domain_error_type =
      typename detail::select_parameter<domain_error_category, domain_error<report_errno>,
                                        Params...>::type;
  using pole_error_type =
      typename detail::select_parameter<pole_error_category, pole_error<report_errno>,
                                        Params...>::type;
  using overflow_error_type =
      typename detail::select_parameter<overflow_error_category, overflow_error<report_errno>,
                                        Params...>::type;
  using evaluation_error_type =
      typename detail::select_parameter<evaluation_error_category, evaluation_error<report_errno>,
                                        Params...>::type;
  using rounding_error_type =
      typename detail::select_parameter<rounding_error_category, rounding_error<report_errno>,
                                        Params...>::type;
  using promote_float_type =
      typename detail::select_parameter<promote_float_category, promote_float<true>,
                                        Params...>::type;
};

}  // namespace policies

// The entry points' policy: every error category stores errno; float arguments are promoted.
using errno_policy = policies::policy<policies::domain_error<policies::report_errno>,
                                      policies::pole_error<policies::report_errno>,
                                      policies::overflow_error<policies::report_errno>,
                                      policies::evaluation_error<policies::report_errno>,
                                      policies::rounding_error<policies::report_errno>>;

// The same error handling, handed to routines that already work in double, so that nothing
// is promoted a second time.
using forwarding_errno_policy =
    policies::policy<policies::domain_error<policies::report_errno>,
                     policies::pole_error<policies::report_errno>,
                     policies::overflow_error<policies::report_errno>,
                     policies::evaluation_error<policies::report_errno>,
                     policies::rounding_error<policies::report_errno>,
                     policies::promote_float<false>>;

// The type a float argument is evaluated in under a policy.
template <class T, class Policy>
using evaluation_type =
    std::conditional_t<std::is_same_v<T, float> && Policy::promote_float_type::value, double, T>;

// Selects the set of approximations made for a significand of Bits bits.
template <int Bits>
struct precision_tag : std::integral_constant<int, Bits> {};
using precision_53 = precision_tag<53>;
using precision_64 = precision_tag<64>;

namespace detail {
template <class Category, class Policy>
constexpr bool reports_errno() {
  return Category::value == policies::report_errno;
}
}  // namespace detail

// The report operations. Every category reports through errno, so the function name and
// the message the callers pass are ignored: nothing is formatted.

template <class T, class Policy>
inline T report_domain_error(const Policy&, const char* /*function*/ = nullptr,
                             const char* /*message*/ = nullptr) noexcept {
  static_assert(detail::reports_errno<typename Policy::domain_error_type, Policy>());
  errno = EDOM;
  return std::numeric_limits<T>::quiet_NaN();
}

// A pole is reported like a domain error: EDOM and the positive quiet NaN.
template <class T, class Policy>
inline T report_pole_error(const Policy&, const char* /*function*/ = nullptr,
                           const char* /*message*/ = nullptr) noexcept {
  static_assert(detail::reports_errno<typename Policy::pole_error_type, Policy>());
  errno = EDOM;
  return std::numeric_limits<T>::quiet_NaN();
}

// Returns +infinity; a routine whose true result is negative negates it.
template <class T, class Policy>
inline T report_overflow_error(const Policy&, const char* /*function*/ = nullptr,
                               const char* /*message*/ = nullptr) noexcept {
  static_assert(detail::reports_errno<typename Policy::overflow_error_type, Policy>());
  errno = ERANGE;
  return std::numeric_limits<T>::infinity();
}

// A value that cannot be rounded to R: the extreme of R on the side of value. A NaN is not
// greater than zero and so gives the lowest value.
template <class T, class R, class Policy>
inline R report_rounding_error(T value, const Policy&, const char* /*function*/ = nullptr,
                               const char* /*message*/ = nullptr) noexcept {
  static_assert(detail::reports_errno<typename Policy::rounding_error_type, Policy>());
  errno = ERANGE;
  return value > 0 ? std::numeric_limits<R>::max() : std::numeric_limits<R>::lowest();
}

// Converts a computed double to the result type. The tests run in a fixed order and the
// first that applies decides; only they store errno.
template <class R>
R narrow_result(double value) noexcept;

template <>
inline float narrow_result<float>(double value) noexcept {
  constexpr double float_max = std::numeric_limits<float>::max();
  constexpr double float_min = std::numeric_limits<float>::min();
  // The usual case first: a value in the normal float range fails all three tests below.
  // The comparisons are quiet, so that a quiet NaN, which fails every test, raises nothing.
  if (__builtin_expect(std::isgreaterequal(std::fabs(value), float_min) &&
                           std::islessequal(std::fabs(value), float_max),
                       1)) {
    return static_cast<float>(value);
  }
  if (std::isnan(value)) return static_cast<float>(value);
  if (std::fabs(value) > float_max) {
    // Rounds in the current direction: +-FLT_MAX when value lies within half an ulp above.
    errno = ERANGE;
    return static_cast<float>(value);
  }
  const float narrowed = static_cast<float>(value);
  if (value != 0 && narrowed == 0) {
    errno = ERANGE;
    return 0.0f;  // positive whatever the sign of value
  }
  if (std::fabs(value) < float_min && narrowed != 0) {
    errno = ERANGE;
    return narrowed;  // the subnormal, not flushed
  }
  return narrowed;
}

template <>
inline double narrow_result<double>(double value) noexcept {
  constexpr double double_max = std::numeric_limits<double>::max();
  constexpr double double_min = std::numeric_limits<double>::min();
  // The usual case first: a normal finite value fails both tests below. Quiet comparisons,
  // so that a quiet NaN, which fails every test, raises nothing.
  if (__builtin_expect(std::isgreaterequal(std::fabs(value), double_min) &&
                           std::islessequal(std::fabs(value), double_max),
                       1)) {
    return value;
  }
  if (std::isnan(value)) return value;
  if (std::fabs(value) > double_max) {
    errno = ERANGE;
    return value;
  }
  // A non-zero double never narrows to zero, so only the denormal test remains.
  if (value != 0 && std::fabs(value) < double_min) {
    errno = ERANGE;
    return value;
  }
  return value;
}

namespace detail {

// The x87 status word and MXCSR, read and written directly. fnstsw does not wait for
// pending x87 exceptions, like the fnstenv that the C library's functions use.
inline std::uint16_t x87_status_word() noexcept {
  std::uint16_t status;
  asm volatile("fnstsw %0" : "=am"(status) : : "memory");
  return status;
}
inline std::uint32_t sse_control_status() noexcept {
  std::uint32_t mxcsr;
  asm volatile("stmxcsr %0" : "=m"(mxcsr) : : "memory");
  return mxcsr;
}
inline void set_sse_control_status(std::uint32_t mxcsr) noexcept {
  asm volatile("ldmxcsr %0" : : "m"(mxcsr) : "memory");
}

}  // namespace detail

// The load-time warm-up's hold on the loading thread's floating-point environment: the
// flags are cleared and every exception masked for the warm-up's own arithmetic (its inexact
// results would otherwise reach a caller's main, or trap where the caller unmasked them), and
// the whole environment of both units, flags, masks and control state, is put back after.
class held_fp_environment {
 public:
  held_fp_environment() noexcept { std::feholdexcept(&saved_); }
  ~held_fp_environment() { std::fesetenv(&saved_); }
  held_fp_environment(const held_fp_environment&) = delete;
  held_fp_environment& operator=(const held_fp_environment&) = delete;

 private:
  std::fenv_t saved_;
};

// Saves and clears the exception flags on entry and restores the saved ones on exit, so the
// gamma functions leave the caller's flags exactly as they found them.
//
// The state it leaves is the one the C library's fegetexceptflag, feclearexcept and
// fesetexceptflag (mask FE_ALL_EXCEPT) leave on x86-64: the saved value is the union of the
// x87 and SSE flags; the clear zeroes the whole x87 status word and the five SSE flags; the
// restore writes the saved union into the flag bits of both units, keeping the other bits.
// Those functions reload the x87 environment (fnstenv/fldenv), which costs far more than a
// gamma evaluation. Here the environment is reloaded only when the status word must really
// change: flags raised in between are overwritten on exit, and nothing in between reads
// them, so clearing the flag bits can wait until the exit, where it usually turns out that
// they already hold what is to be restored.
class fp_exception_guard {
 public:
  fp_exception_guard() noexcept {
    const std::uint16_t status = detail::x87_status_word();
    saved_ = static_cast<std::fexcept_t>((status | detail::sse_control_status()) & FE_ALL_EXCEPT);
    // Condition codes, the stack top and the denormal and stack-fault flags are not
    // overwritten on exit, so they must be cleared now, as the C library would.
    if (status & ~FE_ALL_EXCEPT) std::feclearexcept(FE_ALL_EXCEPT);
  }
  ~fp_exception_guard() {
    const std::uint16_t status = detail::x87_status_word();
    if (static_cast<std::uint16_t>((status & ~FE_ALL_EXCEPT) | saved_) != status) {
      std::fesetexceptflag(&saved_, FE_ALL_EXCEPT);  // sets both units
      return;
    }
    const std::uint32_t mxcsr = detail::sse_control_status();
    const std::uint32_t restored = (mxcsr & ~std::uint32_t{FE_ALL_EXCEPT}) | saved_;
    if (restored != mxcsr) detail::set_sse_control_status(restored);
  }
  fp_exception_guard(const fp_exception_guard&) = delete;
  fp_exception_guard& operator=(const fp_exception_guard&) = delete;

 private:
  std::fexcept_t saved_;
};

}  // namespace quorin::math
