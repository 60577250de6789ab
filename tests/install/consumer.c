/* A C99 user of the installed library: compiled with pkg-config's flags only. Checks
 * result bits and errno of several calls, and that the library it runs against is the
 * shared object under the prefix given as its argument, or, given --static, that no
 * shared object of the library is loaded at all. */
#define _GNU_SOURCE
#include <errno.h>
#include <limits.h>
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <quorin_math_c99f.h>

static int failures = 0;

static uint32_t bits_of(float f) {
  uint32_t b;
  memcpy(&b, &f, sizeof b);
  return b;
}

static float float_of(uint32_t b) {
  float f;
  memcpy(&f, &b, sizeof f);
  return f;
}

static void check(const char *call, float got, int got_errno, uint32_t want, int want_errno) {
  if (bits_of(got) == want && got_errno == want_errno) return;
  fprintf(stderr, "%s: got 0x%08x errno %d, want 0x%08x errno %d\n", call, (unsigned)bits_of(got),
          got_errno, (unsigned)want, want_errno);
  ++failures;
}

#define CHECK(call, want, want_errno) \
  do {                                \
    float got_;                       \
    errno = 0;                        \
    got_ = (call);                    \
    check(#call, got_, errno, want, want_errno); \
  } while (0)

/* The library's shared object as the process maps it: its path, or "" when none is. */
static void mapped_library(char *path, size_t size) {
  char line[PATH_MAX + 128];
  FILE *maps = fopen("/proc/self/maps", "r");
  path[0] = '\0';
  if (!maps) return;
  while (fgets(line, sizeof line, maps)) {
    char *name = strchr(line, '/');
    if (name && strstr(name, "libquorin_math_c99f")) {
      name[strcspn(name, "\n")] = '\0';
      snprintf(path, size, "%s", name);
      break;
    }
  }
  fclose(maps);
}

static int loaded_from(const char *prefix) {
  char want[PATH_MAX], got[PATH_MAX];
  mapped_library(got, sizeof got);
  if (strcmp(prefix, "--static") == 0) {
    if (got[0] == '\0') return 1;
    fprintf(stderr, "linked statically, yet %s is loaded\n", got);
    return 0;
  }
  if (!realpath(prefix, want) || strncmp(got, want, strlen(want)) != 0) {
    fprintf(stderr, "library loaded from '%s', not from %s\n", got, prefix);
    return 0;
  }
  return 1;
}

int main(int argc, char **argv) {
  if (argc != 2 || !loaded_from(argv[1])) return 1;

  CHECK(quorin_log1pf(0.0f), 0x00000000u, 0);
  CHECK(quorin_log1pf(-1.0f), 0xff800000u, ERANGE);  /* pole reported as overflow */
  CHECK(quorin_log1pf(-2.0f), 0x7fc00000u, EDOM);
  CHECK(quorin_expm1f(-0.0f), 0x80000000u, 0);
  CHECK(quorin_expm1f(100.0f), 0x7f800000u, ERANGE);
  CHECK(quorin_expm1f(float_of(0x00000001u)), 0x00000001u, ERANGE); /* subnormal result */
  CHECK(quorin_erff(0.0f), 0x00000000u, 0);
  CHECK(quorin_erfcf(0.0f), 0x3f800000u, 0);
  CHECK(quorin_erfcf(10.0f), 0x00000001u, ERANGE);  /* below FLT_MIN */
  CHECK(quorin_atanhf(-1.0f), 0xff800000u, ERANGE);
  CHECK(quorin_acoshf(0.5f), 0x7fc00000u, EDOM);
  CHECK(quorin_cbrtf(-8.0f), 0xc0000000u, 0);
  CHECK(quorin_tgammaf(5.0f), 0x41c00000u, 0);      /* 4! from the factorial table */
  CHECK(quorin_tgammaf(-1.0f), 0x7fc00000u, EDOM);  /* pole */
  CHECK(quorin_tgammaf(36.0f), 0x7f800000u, ERANGE);
  CHECK(quorin_lgammaf(2.0f), 0x00000000u, 0);
  CHECK(quorin_roundf(2.5f), 0x40400000u, 0);        /* halves away from zero */
  CHECK(quorin_truncf(-0.5f), 0x80000000u, 0);
  CHECK(quorin_nextafterf(1.0f, 2.0f), 0x3f800001u, 0);
  CHECK(quorin_nextafterf(float_of(0x7f7fffffu), float_of(0x7f800000u)), 0x7f800000u, ERANGE);
  CHECK(quorin_nexttowardf(1.0f, 1.0L + 0x1p-40L), 0x3f800001u, 0);
  CHECK(quorin_copysignf(1.0f, -0.0f), 0xbf800000u, 0);
  CHECK(quorin_hypotf(3.0f, 4.0f), 0x40a00000u, 0);

  errno = 0;
  if (quorin_lroundf(-2.5f) != -3 || errno != 0 || quorin_lroundf(1e30f) != LONG_MAX ||
      errno != ERANGE) {
    fprintf(stderr, "quorin_lroundf: wrong result or errno\n");
    ++failures;
  }
  errno = 0;
  if (quorin_llroundf(float_of(0x7fc00000u)) != LLONG_MIN || errno != ERANGE) {
    fprintf(stderr, "quorin_llroundf(NaN): wrong result or errno\n");
    ++failures;
  }

  /* A call that succeeds leaves errno as it found it. */
  errno = EDOM;
  (void)quorin_expm1f(0.5f);
  if (errno != EDOM) {
    fprintf(stderr, "quorin_expm1f(0.5f) changed errno\n");
    ++failures;
  }

  if (failures) return 1;
  puts("C consumer: ok");
  return 0;
}
