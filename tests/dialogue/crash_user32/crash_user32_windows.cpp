// What only Windows has of the crash test double: a trap and a failed
// stack protector as Windows raises them, a fault that the library's own
// vectored handler takes, and a thread that faults once the call has
// returned. Compiled with the stack protector.

#include <windows.h>

#include <cstring>

#include "crash_export.hpp"

namespace {

__attribute__((noinline)) void write_at(ULONG_PTR address) {
  const volatile ULONG_PTR hidden = address;
  *reinterpret_cast<volatile char*>(hidden) = 1;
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

}  // namespace

// int3: the breakpoint exception.
CRASH_EXPORT int Trap() {
  __asm__ volatile("int3");
  return 0;
}

// Writes 'b' over the word in `buffer`, for the program to show after the
// call, and returns at once; a thread it started writes to 0x20 300 ms
// later, when the call is long over.
CRASH_EXPORT int FaultAfterReturn(char* buffer) {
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
CRASH_EXPORT int HandleOwnFault() {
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
CRASH_EXPORT int WINAPI no_texts(HINSTANCE instance, UINT id, LPWSTR buffer,
                                 int size) __asm__("LoadStringW");
int WINAPI no_texts(HINSTANCE /*instance*/, UINT /*id*/, LPWSTR buffer,
                    int size) {
  if (buffer != nullptr && size > 0) {
    buffer[0] = L'\0';
  }
  return 0;
}
