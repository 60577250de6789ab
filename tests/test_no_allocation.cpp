// Every exported function is declared not to throw, and no call of one allocates.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "interface_calls.hpp"
#include "stratified_inputs.hpp"
#include "quorin_math_c99f.h"

// --- declared not to throw ---------------------------------------------------------
static_assert(noexcept(quorin_acoshf(0.f)));
// The noexcept operator leaves its operand unevaluated, so none of these calls runs: a declaration
// that may throw stops the build, and the zero arguments only have to match the parameter types.
static_assert(noexcept(quorin_asinhf(0.f)));
static_assert(noexcept(quorin_atanhf(0.f)));
static_assert(noexcept(quorin_cbrtf(0.f)));
static_assert(noexcept(quorin_erff(0.f)));
static_assert(noexcept(quorin_erfcf(0.f)));
static_assert(noexcept(quorin_expm1f(0.f)));
static_assert(noexcept(quorin_log1pf(0.f)));
static_assert(noexcept(quorin_tgammaf(0.f)));
static_assert(noexcept(quorin_lgammaf(0.f)));
static_assert(noexcept(quorin_lroundf(0.f)));
static_assert(noexcept(quorin_llroundf(0.f)));
static_assert(noexcept(quorin_roundf(0.f)));
static_assert(noexcept(quorin_truncf(0.f)));
static_assert(noexcept(quorin_copysignf(0.f, 0.f)));
static_assert(noexcept(quorin_fmaxf(0.f, 0.f)));
static_assert(noexcept(quorin_fminf(0.f, 0.f)));
static_assert(noexcept(quorin_hypotf(0.f, 0.f)));
static_assert(noexcept(quorin_nextafterf(0.f, 0.f)));
static_assert(noexcept(quorin_nexttowardf(0.f, 0.L)));
static_assert(noexcept(quorin::math::tr1::fpclassify(0.f)));
static_assert(noexcept(quorin::math::tr1::isnan(0.f)));
static_assert(noexcept(quorin::math::tr1::isnormal(0.f)));
static_assert(noexcept(quorin::math::tr1::isinf(0.f)));
static_assert(noexcept(quorin::math::tr1::isfinite(0.f)));
static_assert(noexcept(quorin::math::tr1::signbit(0.f)));

// --- allocation counting -------------------------------------------------------------
// The program's own malloc, calloc, realloc, free and operator new take the place of the
// C library's for every shared object in the process, the library under test included,
// and count every call made while armed. The sanitizers bring allocators of their own, so
// there the counters are not installed.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define QUORIN_COUNTS_ALLOCATIONS 1

// These are glibc's own entry points. The replacements below forward to them because a call to
// malloc or free by name would come straight back into the replacement and recurse.
extern "C" void* __libc_malloc(std::size_t);
extern "C" void* __libc_calloc(std::size_t, std::size_t);
extern "C" void* __libc_realloc(void*, std::size_t);
extern "C" void __libc_free(void*);

namespace {
// Both atomics have constant initial values, so they are ready before any dynamic initialization,
// when malloc may already be called.
std::atomic<bool> armed{false};
// A running total that is not reset; allocations_during takes the difference of two readings.
std::atomic<unsigned long> allocation_calls{0};
// Runs inside malloc and free themselves, so it must not allocate: anything here that did would
// re-enter it.
void note_call() {
  if (armed.load(std::memory_order_relaxed)) allocation_calls.fetch_add(1);
}
}  // namespace

extern "C" void* malloc(std::size_t n) {
  note_call();
  return __libc_malloc(n);
}
extern "C" void* calloc(std::size_t n, std::size_t size) {
  note_call();
  return __libc_calloc(n, size);
}
extern "C" void* realloc(void* p, std::size_t n) {
  note_call();
  return __libc_realloc(p, n);
}
// Releases count too, even of a null pointer, since the count is taken before p is looked at. A
// total of 0 therefore also means that nothing was freed.
extern "C" void free(void* p) {
  note_call();
  __libc_free(p);
}

namespace {
// Calls __libc_malloc rather than malloc, so that one new expression counts once and not twice.
void* counted_new(std::size_t n) {
  note_call();
  // operator new must return a non-null pointer even for size 0, while malloc(0) may return null,
  // so 0 is raised to 1 and null is left to mean failure.
  if (void* p = __libc_malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* counted_aligned_new(std::size_t n, std::align_val_t a) {
  // posix_memalign is not among the replaced functions, so the call is counted here.
  note_call();
  const std::size_t align = static_cast<std::size_t>(a);
  void* p = nullptr;
  // posix_memalign needs an alignment that is a multiple of sizeof(void*): a request for 4 becomes
  // 8. It reports failure through its return value, not through errno.
  if (posix_memalign(&p, align < sizeof(void*) ? sizeof(void*) : align, n ? n : 1) == 0) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t n) {
  return counted_new(n);
}
void* operator new[](std::size_t n) {
  return counted_new(n);
}
// The nothrow forms report failure by returning null, so they cannot go through counted_new, whose
// exception would end the program at the noexcept boundary.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  note_call();
  return __libc_malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  note_call();
  return __libc_malloc(n ? n : 1);
}
void* operator new(std::size_t n, std::align_val_t a) {
  return counted_aligned_new(n, a);
}
void* operator new[](std::size_t n, std::align_val_t a) {
  return counted_aligned_new(n, a);
}
// Each delete goes through the counted free above. Blocks from __libc_malloc and from
// posix_memalign are both released that way, so the size and alignment overloads can ignore their
// extra arguments.
void operator delete(void* p) noexcept {
  free(p);
}
void operator delete[](void* p) noexcept {
  free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  free(p);
}

namespace {
// Counts the allocation calls made while f runs.
template <class F>
unsigned long allocations_during(F&& f) {
  // With a total of 7 before and two calls made by f, the total ends at 9 and the result is 2.
  // Calls cannot be nested, because the inner one would disarm the counter for the rest of the
  // outer one.
  const unsigned long before = allocation_calls.load();
  armed.store(true);
  f();
  armed.store(false);
  return allocation_calls.load() - before;
}
}  // namespace
#endif

namespace {

#ifdef QUORIN_COUNTS_ALLOCATIONS
void* library_handle() {
  // Opened once, on first use. RTLD_NOW binds the library's symbols at load, so that work does not
  // fall inside an armed sweep.
  static void* handle = dlopen(QUORIN_MATH_LIBRARY, RTLD_NOW);
  return handle;
}

TEST(NoAllocation, TheCountersSeeAllocationsFromEveryObject) {
  // From this program, and from inside the C library (another shared object).
  EXPECT_GE(allocations_during([] { delete new int(1); }), 2u);
  // strdup calls malloc from within the C library and std::free adds the second call, which gives
  // the 2.
  EXPECT_GE(allocations_during([] { std::free(strdup("x")); }), 2u);
}

TEST(NoAllocation, NoExportedFunctionAllocatesOverASweep) {
  ASSERT_NE(library_handle(), nullptr) << dlerror();
  std::vector<std::string> missing;
  const auto lib = resolve_interface(library_handle(), &missing);
  EXPECT_TRUE(missing.empty()) << "not exported: " << missing.front();
  // The inputs and the resolved functions are built before arming, because their vectors allocate.
  const std::vector<input_pair> inputs = stratified_pairs(64);
  for (const resolved_function& f : lib) {
    const unsigned long n = allocations_during([&] {
      for (const input_pair& in : inputs) (void)call_function(f, in.x, in.y);
    });
    // Checked after the lambda has returned, so that whatever the test framework allocates for a
    // message is not counted.
    EXPECT_EQ(n, 0u) << f.info->name << " allocated";
  }
}
#else
TEST(NoAllocation, NoExportedFunctionAllocatesOverASweep) {
  GTEST_SKIP() << "the sanitizer's allocator replaces the counting one";
}
#endif

}  // namespace
