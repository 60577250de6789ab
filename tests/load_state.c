/* The floating-point environment a program has while the library loads comes back as it
   was: no flag added, the flags already raised kept, the exception masks, rounding and x87
   control as set, and no trap from the warm-up's own arithmetic.

   Built three ways. Linked to the shared object, the library's warm-up runs before this
   program's constructor, which must find no flag. Linked to the static library, the
   constructor (priority 101, ahead of the library's initialisers) runs first and hands the
   warm-up a state with overflow raised and every other exception unmasked. With
   QUORIN_MATH_DLOPEN, main hands dlopen that same state. In each case main must find it
   unchanged. */
#define _GNU_SOURCE
#include <fenv.h>
#include <stdint.h>
#include <stdio.h>

#if defined(QUORIN_MATH_DLOPEN)
#include <dlfcn.h>
#else
#include "quorin_math_c99f.h"
#endif

/* Overflow is raised, so its trap stays masked: an unmasked x87 exception already pending
   would fire at the next x87 instruction. */
#define TRAPS (FE_INVALID | FE_DIVBYZERO | FE_UNDERFLOW | FE_INEXACT)

static int flags_before = -1;
static uint32_t mxcsr_set;
static uint16_t x87_control_set;

static uint32_t mxcsr_control(void) {
  uint32_t mxcsr;
  __asm__ volatile("stmxcsr %0" : "=m"(mxcsr));
  return mxcsr & ~0x3fu;
}
static uint16_t x87_control(void) {
  uint16_t control;
  __asm__ volatile("fnstcw %0" : "=m"(control));
  return control;
}

/* Raise overflow, unmask the other traps and round upward, and remember the control state. */
static void set_state(void) {
  flags_before = fetestexcept(FE_ALL_EXCEPT);
  feraiseexcept(FE_OVERFLOW);
  feenableexcept(TRAPS);
  fesetround(FE_UPWARD);
  mxcsr_set = mxcsr_control();
  x87_control_set = x87_control();
}

#if !defined(QUORIN_MATH_DLOPEN)
__attribute__((constructor(101))) static void before_the_library(void) { set_state(); }
#endif

int main(int argc, char** argv) {
#if defined(QUORIN_MATH_DLOPEN)
  set_state();
  void* handle = dlopen(argc > 1 ? argv[1] : QUORIN_MATH_LIBRARY, RTLD_NOW | RTLD_LOCAL);
#else
  (void)argc;
  (void)argv;
#endif
  /* Read the state before anything else can change it. */
  const int flags = fetestexcept(FE_ALL_EXCEPT);
  const int traps = fegetexcept();
  const int round = fegetround();
  const uint32_t mxcsr = mxcsr_control();
  const uint16_t control = x87_control();
  fedisableexcept(FE_ALL_EXCEPT);
  fesetround(FE_TONEAREST);

  int failures = 0;
#define EXPECT(ok, ...)             \
  if (!(ok)) {                      \
    fprintf(stderr, "FAILED: ");    \
    fprintf(stderr, __VA_ARGS__);   \
    fprintf(stderr, "\n");          \
    ++failures;                     \
  }
  EXPECT(flags_before == 0, "flags 0x%x before the state was set (the library's warm-up?)",
         flags_before);
  EXPECT(flags == FE_OVERFLOW, "flags 0x%x at main, overflow (0x%x) alone expected", flags,
         FE_OVERFLOW);
  EXPECT(traps == TRAPS, "traps 0x%x at main, 0x%x expected", traps, TRAPS);
  EXPECT(round == FE_UPWARD, "rounding mode 0x%x at main, upward expected", round);
  EXPECT(mxcsr == mxcsr_set, "MXCSR control 0x%x at main, 0x%x set", mxcsr, mxcsr_set);
  EXPECT(control == x87_control_set, "x87 control word 0x%x at main, 0x%x set", control,
         x87_control_set);

  /* The library works after that load. */
  float (*erff)(float);
#if defined(QUORIN_MATH_DLOPEN)
  EXPECT(handle != NULL, "dlopen: %s", dlerror());
  if (!handle) return 1;
  *(void**)&erff = dlsym(handle, "quorin_erff");
#else
  erff = quorin_erff;
#endif
  EXPECT(erff && erff(0.0f) == 0.0f && erff(3.0f) > 0.99997f, "erff after the load");
  return failures == 0 ? 0 : 1;
}
