// Functions that return an argument and do nothing else: timing them through a function
// pointer gives the cost of the call itself.
extern "C" float quorin_bench_floorf(float x) noexcept { return x; }
extern "C" float quorin_bench_floor2f(float x, float) noexcept { return x; }
