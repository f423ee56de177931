// A stand-in "user32.dll" for fuzzing the dialogue. Its exports are called
// with whatever shape the input enters: up to four int, float or char*
// arguments and an int, float or char* result. Each export declares four
// integer and four float parameters, which under the x86-64 System V
// convention are exactly the registers any such shape can pass, so every
// shape reaches it safely. It counts calls and keeps the raw values, and
// writes into the string arguments that the fuzz target tells it are its
// buffers, so that --show-result has changed buffers to show; it
// dereferences no other value. Built without libraries or sanitizers, so
// resolving a name searches this file alone.

#include <cstdint>

namespace {

struct call_record {
  std::uintptr_t calls;
  std::uintptr_t integers[4];
  float floats[4];
};

call_record last;

// How many bytes from `address` on lie in a string argument's buffer; 0
// for any other value. Set by the fuzz target.
using writable_bytes = std::uintptr_t (*)(std::uintptr_t address);
writable_bytes writable = nullptr;

// Into each buffer passed, bytes of the next integer argument: its low
// three bytes over and over, as many as its high byte says modulo 8, at
// most the buffer's size (its NUL too, so that a buffer without a NUL is
// shown as well).
void write_into_buffers() {
  if (writable == nullptr) return;
  for (int k = 0; k < 4; ++k) {
    const std::uintptr_t room = writable(last.integers[k]);
    if (room == 0) continue;
    const auto source = static_cast<std::uint32_t>(last.integers[(k + 1) % 4]);
    std::uintptr_t count = (source >> 24) % 8;
    if (count > room) count = room;
    auto* const bytes = reinterpret_cast<unsigned char*>(last.integers[k]);
    for (std::uintptr_t i = 0; i < count; ++i) {
      bytes[i] = static_cast<unsigned char>(source >> (8 * (i % 3)));
    }
  }
}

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
  write_into_buffers();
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

// For the fuzz target: how it tells a string argument's buffer.
extern "C" void user32_double_set_writable(writable_bytes bytes) {
  writable = bytes;
}

// For the fuzz target: how many calls the exports received so far.
extern "C" std::uintptr_t user32_double_calls() { return last.calls; }
