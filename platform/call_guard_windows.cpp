// The crash guard on Windows. Three ways in, all ending in the same line:
// the unhandled-exception filter, for a fault on any thread that nothing
// handles; a vectored handler for a stack overflow alone, since the filter
// runs too deep for the little stack that is left then; and the C
// runtime's SIGABRT handler, for abort(). Everything they read lives in
// static storage or in pages of its own, where a callee overrunning a heap
// block cannot reach it.
#include <windows.h>

#include <atomic>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "call_guard.hpp"
#include "fault_text.hpp"
#include "guarded_buffer.hpp"

namespace platform {

namespace {

// The handlers' state. The line lives in pages allocated at arming.
struct armed_state {
  int crash_status = 0;  // the exit status of a crash
  LPTOP_LEVEL_EXCEPTION_FILTER filter_before = nullptr;
  UINT error_mode_before = 0;
  void* vectored = nullptr;
  void (*abort_before)(int) = SIG_ERR;  // SIG_ERR: not replaced
  HANDLE error_output = nullptr;
  char* line = nullptr;
  std::size_t line_size = 0;
};

// Who may write the line: a fault while the guard is armed claims it
// once; the guard's destruction claims it too, so that no fault is
// reported once the call has returned.
enum claim : int { unclaimed, reporting, disarming, disarmed };

// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables): what the
// handlers read; they can reach nothing else
armed_state armed;
std::atomic<int> claimed{disarmed};
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

static_assert(std::atomic<int>::is_always_lock_free,
              "the handlers take no lock");

// Room for the vectored handler on the arming thread's stack once it has
// overflowed: the dispatcher's records, the handler's line and WriteFile.
constexpr ULONG overflow_stack_guarantee = 64 * 1024;

void write_all(HANDLE out, const char* text, std::size_t size) noexcept {
  while (size > 0) {
    DWORD written = 0;
    const auto part = static_cast<DWORD>(size > 65536 ? 65536 : size);
    if (WriteFile(out, text, part, &written, nullptr) == 0 || written == 0) {
      return;
    }
    text += written;
    size -= written;
  }
}

// Whether this thread is the one to report a fault. A thread that faults
// while another one reports waits for the process to end, without a word;
// false when the guard is not armed (the call has returned, or is
// returning), and the fault is the program's own.
bool claim_report() noexcept {
  int expected = unclaimed;
  if (claimed.compare_exchange_strong(expected, reporting,
                                      std::memory_order_acq_rel)) {
    return true;
  }
  if (expected == reporting) {
    for (;;) {
      Sleep(INFINITE);
    }
  }
  return false;
}

// Writes the line and ends the process there, so that neither Windows'
// error report nor Wine's debugger starts. Only WriteFile and
// TerminateProcess: the heap or the loader's lock may be what the crash
// left held.
[[noreturn]] void report(const fault_text& description) noexcept {
  const HANDLE out = armed.error_output;
  if (out != nullptr && out != INVALID_HANDLE_VALUE) {
    write_all(out, armed.line, armed.line_size);
    write_all(out, description.data(), description.size());
    // The C runtime's text mode would write "\r\n" for a "\n".
    write_all(out, "\r\n", 2);
  }
  TerminateProcess(GetCurrentProcess(), static_cast<UINT>(armed.crash_status));
  for (;;) {
    Sleep(INFINITE);
  }
}

fault_access access_of(std::uint64_t kind) noexcept {
  return kind == 0   ? fault_access::read
         : kind == 1 ? fault_access::write
                     : fault_access::unknown;
}

// The exception's line: a guarded buffer's overrun by its argument, any
// other exception by its code.
void describe(fault_text& description, const EXCEPTION_RECORD* record) {
  if (record == nullptr) {
    description.append("an exception");
    return;
  }
  std::uint64_t parameters[EXCEPTION_MAXIMUM_PARAMETERS] = {};
  const std::size_t count =
      record->NumberParameters < EXCEPTION_MAXIMUM_PARAMETERS
          ? record->NumberParameters
          : EXCEPTION_MAXIMUM_PARAMETERS;
  for (std::size_t i = 0; i < count; ++i) {
    parameters[i] = record->ExceptionInformation[i];
  }
  guarded_buffer buffer;
  if (record->ExceptionCode == EXCEPTION_ACCESS_VIOLATION && count >= 2 &&
      guarded_buffer_at(static_cast<std::uintptr_t>(parameters[1]), buffer)) {
    describe_overrun(description, access_of(parameters[0]),
                     buffer.argument_number, buffer.size,
                     static_cast<std::uintptr_t>(parameters[1]));
    return;
  }
  describe_exception(description,
                     static_cast<std::uint32_t>(record->ExceptionCode), count,
                     parameters);
}

// An exception that no handler took, on any thread.
LONG WINAPI on_unhandled(EXCEPTION_POINTERS* pointers) {
  if (!claim_report()) {
    return armed.filter_before != nullptr ? armed.filter_before(pointers)
                                          : EXCEPTION_CONTINUE_SEARCH;
  }
  fault_text description;
  describe(description,
           pointers != nullptr ? pointers->ExceptionRecord : nullptr);
  report(description);
}

// First in line for every exception, it takes only a stack overflow; any
// other exception goes on to the callee's own handlers, then the filter.
LONG WINAPI on_vectored(EXCEPTION_POINTERS* pointers) {
  const EXCEPTION_RECORD* const record =
      pointers != nullptr ? pointers->ExceptionRecord : nullptr;
  if (record == nullptr || record->ExceptionCode != EXCEPTION_STACK_OVERFLOW ||
      !claim_report()) {
    return EXCEPTION_CONTINUE_SEARCH;
  }
  fault_text description;
  describe(description, record);
  report(description);
}

// abort() of the program's C runtime raises SIGABRT first.
void on_abort(int /*signal*/) {
  if (!claim_report()) {
    return;  // abort() goes on as it would have
  }
  fault_text description;
  describe_signal(description, SIGABRT, false, 0);
  report(description);
}

}  // namespace

call_guard::call_guard(const std::string& line, int crash_status) {
  armed.crash_status = crash_status;
  armed.line = nullptr;
  armed.line_size = 0;
  // Taken now, not from the process parameters the callee may overwrite.
  armed.error_output = GetStdHandle(STD_ERROR_HANDLE);
  if (!line.empty()) {
    void* const pages = VirtualAlloc(nullptr, line.size(),
                                     MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (pages != nullptr) {
      armed.line = static_cast<char*>(pages);
      std::memcpy(armed.line, line.data(), line.size());
      armed.line_size = line.size();
    }
  }
  // SetErrorMode gives the old mode only by setting a new one.
  armed.error_mode_before = SetErrorMode(0);
  SetErrorMode(armed.error_mode_before | SEM_FAILCRITICALERRORS |
               SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
  ULONG guarantee = overflow_stack_guarantee;
  SetThreadStackGuarantee(&guarantee);
  armed.abort_before = std::signal(SIGABRT, on_abort);
  // Last in the list: a vectored handler that was there first still runs
  // first.
  armed.vectored = AddVectoredExceptionHandler(0, on_vectored);
  armed.filter_before = SetUnhandledExceptionFilter(on_unhandled);
  claimed.store(unclaimed, std::memory_order_release);
}

call_guard::~call_guard() {
  // A fault being reported ends the process; nothing may be taken from
  // under it.
  int expected = unclaimed;
  if (!claimed.compare_exchange_strong(expected, disarming,
                                       std::memory_order_acq_rel)) {
    for (;;) {
      Sleep(INFINITE);
    }
  }
  SetUnhandledExceptionFilter(armed.filter_before);
  if (armed.vectored != nullptr) {
    RemoveVectoredExceptionHandler(armed.vectored);
  }
  if (armed.abort_before != SIG_ERR) {
    std::signal(SIGABRT, armed.abort_before);
  }
  SetErrorMode(armed.error_mode_before);
  if (armed.line != nullptr) {
    VirtualFree(armed.line, 0, MEM_RELEASE);
  }
  armed.line = nullptr;
  armed.line_size = 0;
  claimed.store(disarmed, std::memory_order_release);
}

}  // namespace platform
