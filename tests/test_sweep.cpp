// The sweep's watchdog: a function that crashes or hangs on one input is reported with
// that input, and a sound one is called on every selected input exactly once.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "quorin/math/bits.hpp"
#include "sweep.hpp"

using namespace quorin_tool;

namespace {

using quorin::math::detail::bits_of;

// The context holds the one input the faulty functions fail on.
std::uint64_t aborts_on(const void* context, float x) {
  if (bits_of(x) == *static_cast<const std::uint32_t*>(context)) std::abort();
  return bits_of(x);
}

std::uint64_t hangs_on(const void* context, float x) {
  if (bits_of(x) == *static_cast<const std::uint32_t*>(context))
    for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
  return bits_of(x);
}

// EDOM for negative arguments, ERANGE for subnormal ones.
std::uint64_t sound(const void*, float x) {
  const std::uint32_t b = bits_of(x);
  if (b >> 31)
    errno = EDOM;
  else if (b != 0 && b < 0x00800000u)
    errno = ERANGE;
  return b ^ 0x5555u;
}

// The stall limit is far above any sound call, even on a loaded machine; only the hang
// test waits for it.
sweep_options small_sample(unsigned threads) {
  sweep_options o;
  o.per_binade = 64;
  o.threads = threads;
  o.stall_seconds = 2;
  return o;
}

TEST(Sweep, SoundFunctionIsCalledOnEverySampledInput) {
  const sweep_options o = small_sample(3);
  const sweep_report r = run_sweep({"sound", sound, nullptr}, o);
  EXPECT_EQ(r.status, sweep_status::ok);
  EXPECT_EQ(r.inputs, 512u * 64u);
  EXPECT_EQ(r.edom, 256u * 64u);
  EXPECT_EQ(r.erange, 64u - 1u);  // the positive zero-exponent binade, less +0
  EXPECT_EQ(run_sweep({"sound", sound, nullptr}, small_sample(1)).digest, r.digest)
      << "the digest must not depend on the thread count";
}

TEST(Sweep, SampleCoversEveryBinadeAndItsEnds) {
  const sweep_options o = small_sample(1);
  bool seen_top[512] = {};
  for (std::uint64_t i = 0; i < sweep_input_count(o); ++i) seen_top[sweep_input(o, i) >> 23] = true;
  for (bool seen : seen_top) EXPECT_TRUE(seen);
  EXPECT_EQ(sweep_input(o, 0), 0x00000000u);             // +0
  EXPECT_EQ(sweep_input(o, 1), 0x00000001u);             // smallest subnormal
  EXPECT_EQ(sweep_input(o, 2), 0x007fffffu);             // largest subnormal
  EXPECT_EQ(sweep_input(o, 255 * 64), 0x7f800000u);      // +inf
  EXPECT_EQ(sweep_input(o, 255 * 64 + 1), 0x7f800001u);  // signalling NaN
}

TEST(Sweep, CrashIsReportedWithItsInput) {
  const sweep_options o = small_sample(4);
  const std::uint32_t bad = sweep_input(o, 20000);
  const sweep_report r = run_sweep({"aborts", aborts_on, &bad}, o);
  EXPECT_EQ(r.status, sweep_status::crashed);
  EXPECT_EQ(r.signal, SIGABRT);
  ASSERT_EQ(r.culprits.size(), 1u);
  EXPECT_EQ(r.culprits[0], bad);
}

TEST(Sweep, HangIsReportedWithItsInput) {
  const sweep_options o = small_sample(4);
  const std::uint32_t bad = sweep_input(o, 7777);
  const sweep_report r = run_sweep({"hangs", hangs_on, &bad}, o);
  EXPECT_EQ(r.status, sweep_status::hung);
  ASSERT_EQ(r.culprits.size(), 1u);
  EXPECT_EQ(r.culprits[0], bad);
}

}  // namespace
