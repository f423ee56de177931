#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "call_guard.hpp"
#include "fault_text.hpp"

namespace platform {

namespace {

// The armed guard's line, for the filter, which can reach nothing else.
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
const char* armed_line = nullptr;
std::size_t armed_size = 0;
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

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

// Called for an exception that no handler took: writes the line and ends
// the process there, so neither Windows' error report nor Wine's debugger
// starts. Only WriteFile and TerminateProcess: the heap or the loader's
// lock may be what the crash left held.
LONG WINAPI on_unhandled(EXCEPTION_POINTERS* pointers) {
  fault_text description;
  const EXCEPTION_RECORD* const record =
      pointers != nullptr ? pointers->ExceptionRecord : nullptr;
  if (record != nullptr) {
    std::uint64_t parameters[EXCEPTION_MAXIMUM_PARAMETERS] = {};
    const std::size_t count =
        record->NumberParameters < EXCEPTION_MAXIMUM_PARAMETERS
            ? record->NumberParameters
            : EXCEPTION_MAXIMUM_PARAMETERS;
    for (std::size_t i = 0; i < count; ++i) {
      parameters[i] = record->ExceptionInformation[i];
    }
    describe_exception(description,
                       static_cast<std::uint32_t>(record->ExceptionCode), count,
                       parameters);
  } else {
    description.append("an exception");
  }
  const HANDLE out = GetStdHandle(STD_ERROR_HANDLE);
  if (out != nullptr && out != INVALID_HANDLE_VALUE) {
    write_all(out, armed_line, armed_size);
    write_all(out, description.data(), description.size());
    // The C runtime's text mode would write "\r\n" for a "\n".
    write_all(out, "\r\n", 2);
  }
  TerminateProcess(GetCurrentProcess(), call_guard::crash_status);
  return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace

struct call_guard::saved {
  LPTOP_LEVEL_EXCEPTION_FILTER filter = nullptr;
  UINT error_mode = 0;
};

call_guard::call_guard(std::string line)
    : line_(std::move(line)), saved_(std::make_unique<saved>()) {
  armed_line = line_.data();
  armed_size = line_.size();
  // SetErrorMode gives the old mode only by setting a new one.
  saved_->error_mode = SetErrorMode(0);
  SetErrorMode(saved_->error_mode | SEM_FAILCRITICALERRORS |
               SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
  saved_->filter = SetUnhandledExceptionFilter(on_unhandled);
}

call_guard::~call_guard() {
  SetUnhandledExceptionFilter(saved_->filter);
  SetErrorMode(saved_->error_mode);
  armed_line = nullptr;
  armed_size = 0;
}

}  // namespace platform
