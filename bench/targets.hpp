#ifndef ZARNIK_BENCH_TARGETS_HPP
#define ZARNIK_BENCH_TARGETS_HPP

// The called functions. They live in their own translation unit so that no
// caller can inline them.
int target0();
int target2(float a, char* b);
int target4(int a, float b, char* c, int d);
float target_ff(float a, float b);

#endif
