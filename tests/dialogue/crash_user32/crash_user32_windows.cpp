// The Windows exports of the crash test library: the ways a callee ends a
// call there, each as the dialogue's crash rows under Wine call it. Each
// function says its name on standard error first, so a row sees the call
// was made. The DLL exports every function it defines (no dllexport), as
// the portable part relies on.

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#define CRASH_WINDOWS_EXPORT extern "C"

namespace {

void say(const char* name) {
  std::fprintf(stderr, "crash-user32: %s()\n", name);
  std::fflush(stderr);
}

// As the portable part's: a recursion that is neither a loop nor a tail
// call, its end never known to the compiler.
__attribute__((noinline)) int deeper(volatile char* previous) {
  volatile char frame[512];
  frame[0] = previous == nullptr ? 1 : previous[0];
  if (frame[0] == 0) {
    return 0;
  }
  return deeper(frame) + frame[0];
}

DWORD WINAPI overflow_thread(void* /*unused*/) {
  return static_cast<DWORD>(deeper(nullptr));
}

// Runs `body` on a thread of its own and waits for it.
int on_a_thread(LPTHREAD_START_ROUTINE body, void* argument) {
  const HANDLE thread = CreateThread(nullptr, 0, body, argument, 0, nullptr);
  if (thread == nullptr) {
    return -1;
  }
  WaitForSingleObject(thread, INFINITE);
  DWORD code = 0;
  GetExitCodeThread(thread, &code);
  CloseHandle(thread);
  return static_cast<int>(code);
}

__attribute__((noinline)) void write_at(ULONG_PTR address) {
  const volatile ULONG_PTR hidden = address;
  *reinterpret_cast<volatile char*>(hidden) = 1;
}

// Both threads wait for the event, then write each to an address of its
// own, so that the two faults come as close together as they can.
struct two_faults {
  HANDLE start;
  ULONG_PTR address;
};

DWORD WINAPI fault_when_started(void* argument) {
  const auto* const fault = static_cast<const two_faults*>(argument);
  WaitForSingleObject(fault->start, INFINITE);
  write_at(fault->address);
  return 0;
}

DWORD WINAPI fault_a_moment_later(void* /*unused*/) {
  Sleep(300);
  write_at(0x20);
  return 0;
}

// The page the library's own handler makes writable again.
volatile char* own_page = nullptr;

LONG WINAPI allow_own_page(EXCEPTION_POINTERS* pointers) {
  const EXCEPTION_RECORD* const record = pointers->ExceptionRecord;
  if (record->ExceptionCode != EXCEPTION_ACCESS_VIOLATION ||
      record->NumberParameters < 2 ||
      record->ExceptionInformation[1] !=
          reinterpret_cast<ULONG_PTR>(own_page)) {
    return EXCEPTION_CONTINUE_SEARCH;
  }
  DWORD before = 0;
  VirtualProtect(const_cast<char*>(own_page), 1, PAGE_READWRITE, &before);
  return EXCEPTION_CONTINUE_EXECUTION;
}

// Kept from being seen through: the overrun is the point.
__attribute__((noinline)) void fill(char* to, int count) {
  volatile int n = count;
  for (int k = 0; k < n; ++k) {
    to[k] = 'x';
  }
}

}  // namespace

// A thread of the call overflows its stack; the call waits for it.
CRASH_WINDOWS_EXPORT int OverflowThreadStack() {
  say("OverflowThreadStack");
  return on_a_thread(overflow_thread, nullptr);
}

CRASH_WINDOWS_EXPORT int AbortCall() {
  say("AbortCall");
  std::abort();
}

// int3: the breakpoint exception.
CRASH_WINDOWS_EXPORT int BreakpointTrap() {
  say("BreakpointTrap");
  __debugbreak();
  return 0;
}

// Writes `count` bytes into a 16-byte array of its frame; compiled with
// the stack protector, it fails its check on return.
CRASH_WINDOWS_EXPORT int SmashStack(int count) {
  say("SmashStack");
  char local[16];
  fill(local, count);
  return local[0];
}

// __fastfail: the process ends at once, no handler of its own runs.
CRASH_WINDOWS_EXPORT int FastFail() {
  say("FastFail");
  __asm__ __volatile__("int $0x29" : : "c"(7));  // FAST_FAIL_FATAL_APP_EXIT
  return 0;
}

// Two threads write to 0x10 and 0x18 at the same moment.
CRASH_WINDOWS_EXPORT int FaultInTwoThreads() {
  say("FaultInTwoThreads");
  const HANDLE start = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  two_faults first{start, 0x10};
  two_faults second{start, 0x18};
  HANDLE threads[2] = {
      CreateThread(nullptr, 0, fault_when_started, &first, 0, nullptr),
      CreateThread(nullptr, 0, fault_when_started, &second, 0, nullptr)};
  Sleep(50);
  SetEvent(start);
  WaitForMultipleObjects(2, threads, TRUE, INFINITE);
  return 0;
}

// Writes 'b' over the word in `buffer`, for the program to show after the
// call, and returns at once; a thread it started writes to 0x20 300 ms
// later, when the call is long over.
CRASH_WINDOWS_EXPORT int FaultAfterReturn(char* buffer) {
  say("FaultAfterReturn");
  std::memset(buffer, 'b', std::strlen(buffer));
  const HANDLE thread =
      CreateThread(nullptr, 0, fault_a_moment_later, nullptr, 0, nullptr);
  if (thread != nullptr) {
    CloseHandle(thread);
  }
  return 0;
}

// Writes to a page it made inaccessible, and its own vectored handler,
// added last, makes the page writable: the call returns 42.
CRASH_WINDOWS_EXPORT int HandleOwnFault() {
  say("HandleOwnFault");
  own_page = static_cast<char*>(
      VirtualAlloc(nullptr, 4096, MEM_RESERVE | MEM_COMMIT, PAGE_NOACCESS));
  void* const handler = AddVectoredExceptionHandler(0, allow_own_page);
  own_page[0] = 42;
  const int result = own_page[0];
  RemoveVectoredExceptionHandler(handler);
  return result;
}

// The stack protector's setup (libssp) asks rsaenh.dll for a random
// canary, and rsaenh.dll reads its texts from the user32.dll loaded, this
// one: it has none. Exported as LoadStringW, which windows.h declares as
// the system's.
CRASH_WINDOWS_EXPORT int WINAPI no_texts(HINSTANCE instance, UINT id,
                                         LPWSTR buffer,
                                         int size) __asm__("LoadStringW");
int WINAPI no_texts(HINSTANCE /*instance*/, UINT /*id*/, LPWSTR buffer,
                    int size) {
  if (buffer != nullptr && size > 0) {
    buffer[0] = L'\0';
  }
  return 0;
}

// Writes `count` bytes of 'x' into `buffer`, whatever its size.
CRASH_WINDOWS_EXPORT int WriteBytes(char* buffer, int count) {
  say("WriteBytes");
  fill(buffer, count);
  return count;
}
