/*
 * Cheap functions that read each argument they take; the int ones truncate floats.
 */
#include "targets.hpp"

int target0() { return 42; }

int target2(float a, char* b) { return static_cast<int>(a) + b[0]; }

int target4(int a, float b, char* c, int d) {
  return a + static_cast<int>(b) + c[0] + d;
}

float target_ff(float a, float b) { return a * b; }
