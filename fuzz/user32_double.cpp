// A stand-in "user32.dll" for fuzzing the dialogue. Its exports are called
// with whatever shape the input enters: up to four int, float or char*
// arguments and an int, float or char* result. Each export declares four
// integer and four float parameters, which under the x86-64 System V
// convention are exactly the registers any such shape can pass, so every
// shape reaches it safely. It only counts calls and keeps the raw values;
// it never dereferences a pointer. Built without libraries or sanitizers,
// so resolving a name searches this file alone.

#include <cstdint>

namespace {

struct call_record {
  std::uintptr_t calls;
  std::uintptr_t integers[4];
  float floats[4];
};

call_record last;

std::uintptr_t record(std::uintptr_t a, std::uintptr_t b, std::uintptr_t c,
                      std::uintptr_t d, float e, float f, float g, float h) {
  ++last.calls;
  last.integers[0] = a;
  last.integers[1] = b;
  last.integers[2] = c;
  last.integers[3] = d;
  last.floats[0] = e;
  last.floats[1] = f;
  last.floats[2] = g;
  last.floats[3] = h;
  return last.calls;
}

}  // namespace

#define ZARNIK_DOUBLE_EXPORT(name)                                            \
  extern "C" std::uintptr_t name(std::uintptr_t a, std::uintptr_t b,          \
                                 std::uintptr_t c, std::uintptr_t d, float e, \
                                 float f, float g, float h) {                 \
    return record(a, b, c, d, e, f, g, h);                                    \
  }

ZARNIK_DOUBLE_EXPORT(MessageBoxA)
ZARNIK_DOUBLE_EXPORT(MessageBeep)
ZARNIK_DOUBLE_EXPORT(GetSystemMetrics)
ZARNIK_DOUBLE_EXPORT(CharUpperA)
ZARNIK_DOUBLE_EXPORT(GetDesktopWindow)

// For the fuzz target: how many calls the exports received so far.
extern "C" std::uintptr_t user32_double_calls() { return last.calls; }
