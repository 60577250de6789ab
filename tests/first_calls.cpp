// The first calls after loading: many threads step from zero and from the smallest
// subnormal at the same moment, straight after dlopen, in a fresh process each round. Every
// call must return its neighbour with errno as it is due (untouched from zero, ERANGE from
// the subnormal): nothing may wait on a guard and come back with errno changed by the wait.
//
//   first_calls [LIBRARY [ROUNDS]]   (default: the built library, 20 rounds)
//
// Prints the rounds in which some call went wrong and exits 1 if there was any. The suite
// runs a short loop; a long one (1000 rounds) is run by hand.
#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

using nextafter_function = float (*)(float, float);

std::uint32_t bits(float f) {
  std::uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

// One round in this process: the number of calls that went wrong, or -1 if the library
// does not load.
int one_round(const char* library) {
  void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    std::fprintf(stderr, "first_calls: %s\n", dlerror());
    return -1;
  }
  const auto next = reinterpret_cast<nextafter_function>(dlsym(handle, "quorin_nextafterf"));
  if (!next) return -1;
  const unsigned threads = std::max(4u, std::min(16u, std::thread::hardware_concurrency()));
  std::atomic<unsigned> waiting{threads};
  std::atomic<int> wrong{0};
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t)
    pool.emplace_back([&] {
      waiting.fetch_sub(1);
      while (waiting.load() > 0) {
      }
      errno = 0;
      const float from_zero = next(0.0f, 1.0f);
      const int zero_errno = errno;
      errno = 0;
      const float from_subnormal = next(0x1p-149f, 1.0f);
      const int subnormal_errno = errno;
      if (bits(from_zero) != 1 || zero_errno != 0 || bits(from_subnormal) != 2 ||
          subnormal_errno != ERANGE)
        wrong.fetch_add(1);
    });
  for (std::thread& t : pool) t.join();
  return wrong.load();
}

}  // namespace

int main(int argc, char** argv) {
  const char* library = argc > 1 ? argv[1] : QUORIN_MATH_LIBRARY;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 20;
  int failed = 0;
  for (int round = 0; round < rounds; ++round) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
      const int wrong = one_round(library);
      std::_Exit(wrong < 0 ? 2 : wrong > 0 ? 1 : 0);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) {
      std::perror("first_calls");
      return 2;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 2) {
      std::fprintf(stderr, "first_calls: round %d did not complete (status %d)\n", round, status);
      return 2;
    }
    if (WEXITSTATUS(status) == 1) {
      ++failed;
      std::printf("round %d: a first call returned a wrong value or errno\n", round);
    }
  }
  std::printf("first_calls: %d of %d rounds failed\n", failed, rounds);
  return failed == 0 ? 0 : 1;
}
