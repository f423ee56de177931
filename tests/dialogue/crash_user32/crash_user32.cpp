// A user32.dll whose functions end their call badly, for the dialogue's
// crash rows: each does one thing that a called function must not be
// able to harm the program with. Portable C++, built for Windows too;
// what only POSIX hosts have is in crash_user32_posix.cpp.

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <thread>
#include <vector>

#include "crash_export.hpp"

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

// A write that the compiler keeps, at an address it cannot know.
__attribute__((noinline)) void write_at(std::uintptr_t address) {
  const volatile std::uintptr_t hidden = address;
  *reinterpret_cast<volatile char*>(hidden) = 1;
}

// Starts `count` threads that wait until all of them run, then each do
// `fault(k)`, all at once; the calling thread waits for them.
template <class Fault>
int in_threads(int count, Fault fault) {
  std::atomic<int> ready{0};
  std::vector<std::thread> threads;
  for (int k = 0; k < count; ++k) {
    threads.emplace_back([&ready, count, fault, k] {
      ready.fetch_add(1);
      while (ready.load() < count) {
      }
      fault(k);
    });
  }
  for (std::thread& thread : threads) {
    thread.join();
  }
  return count;
}

}  // namespace

CRASH_EXPORT int OverflowStack() {
  std::fputs("crash-user32: OverflowStack()\n", stderr);
  return deeper(nullptr);
}

// The same in a thread of the library's own.
CRASH_EXPORT int OverflowStackInThread() {
  return in_threads(1, [](int) { deeper(nullptr); });
}

// Writes `count` bytes of 'x' from the start of `buffer`, without a NUL.
CRASH_EXPORT int WriteBytes(char* buffer, int count) {
  volatile char* const bytes = buffer;
  for (int k = 0; k < count; ++k) {
    bytes[k] = 'x';
  }
  return count;
}

// Reads `count` bytes from the start of `buffer`; their sum. `first` is
// not used: it puts the buffer second.
CRASH_EXPORT int ReadBytes(int first, const char* buffer, int count) {
  static_cast<void>(first);
  const volatile char* const bytes = buffer;
  int sum = 0;
  for (int k = 0; k < count; ++k) {
    sum += bytes[k];
  }
  return sum;
}

CRASH_EXPORT int Divide(int dividend, int divisor) {
  const volatile int hidden = divisor;
  return dividend / hidden;
}

CRASH_EXPORT int Abort() { std::abort(); }

CRASH_EXPORT int Throw() { throw std::runtime_error("thrown by crash-user32"); }

CRASH_EXPORT int ThrowInt() { throw 42; }

// Overwrites the `count` bytes of the heap below a block it allocates,
// where the blocks allocated last before the call lie, then writes at a
// bad address.
CRASH_EXPORT int TrashHeapThenFault(int count) {
  const volatile std::uintptr_t block =
      reinterpret_cast<std::uintptr_t>(std::malloc(16));
  for (int k = 1; k <= count; ++k) {
    *reinterpret_cast<volatile char*>(block - static_cast<unsigned>(k)) = 0x5a;
  }
  write_at(16);
  return 0;
}

// `count` threads write at a bad address at once.
CRASH_EXPORT int FaultInThreads(int count) {
  return in_threads(count, [](int k) { write_at(16 + k); });
}

// Two threads at once: one writes at a bad address, one traps.
CRASH_EXPORT int FaultAndTrapInThreads() {
  return in_threads(2, [](int k) {
    if (k == 0) {
      write_at(16);
    } else {
      __builtin_trap();
    }
  });
}

// Writes `count` bytes into an 8-byte array of its frame: past 8, the
// stack protector's check fails on return (the library is built with
// -fstack-protector-strong on every platform).
CRASH_EXPORT __attribute__((noinline)) int SmashStack(int count) {
  char local[8] = {};
  volatile char* const bytes = local;
  for (int k = 0; k < count; ++k) {
    bytes[k] = 'x';
  }
  return local[0];
}
