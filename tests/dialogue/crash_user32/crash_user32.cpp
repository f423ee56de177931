// A user32.dll whose one function overflows its stack, for the dialogue's
// crash rows: the program must report the crash, which a handler on the
// exhausted stack itself could not.

#include <cstdio>

#define CRASH_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Each frame keeps a buffer and uses the deeper call's result, so the
// recursion is neither a loop nor a tail call; `previous` is volatile, so
// the end it tests for is never known to the compiler.
__attribute__((noinline)) int deeper(volatile char* previous) {
  volatile char frame[512];
  frame[0] = previous == nullptr ? 1 : previous[0];
  if (frame[0] == 0) {
    return 0;
  }
  return deeper(frame) + frame[0];
}

}  // namespace

CRASH_EXPORT int OverflowStack() {
  std::fputs("crash-user32: OverflowStack()\n", stderr);
  return deeper(nullptr);
}
