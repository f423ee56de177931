// The console on Windows: its handles, its code page, and WriteFile.
#include <windows.h>

#include <cerrno>
#include <cstddef>
#include <optional>

#include "console_output.hpp"
#include "native.hpp"

// Why not the C runtime's stream: in text mode a Windows C runtime may
// convert what goes to a console through its own locale (Wine's does: in
// the "C" locale each byte becomes the character of that number, so the
// lead bytes of code page 932 vanish and the trail bytes show as Latin-1
// letters). Binary mode would stop that, but also the "\r" of each line
// end. WriteFile hands the console the bytes as they are, and the console
// reads them through its own output code page, which the user chose.

namespace platform {

namespace {

// The errno for a failed WriteFile, as the C runtime would give it for the
// same failure, so the message names the reason.
int errno_for(DWORD error) noexcept {
  switch (error) {
    case ERROR_INVALID_HANDLE:
      return EBADF;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
      return EPIPE;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    default:
      return EIO;
  }
}

}  // namespace

std::optional<unsigned> console_output_code_page() noexcept {
  // Only a console shows the bytes through its code page; GetConsoleMode
  // fails for a file or a pipe.
  DWORD mode = 0;
  if (GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) == 0) {
    return std::nullopt;
  }
  return static_cast<unsigned>(GetConsoleOutputCP());
}

void* native::console_handle(console_output::standard_stream stream) noexcept {
  HANDLE handle = GetStdHandle(stream == console_output::standard_stream::output
                                   ? STD_OUTPUT_HANDLE
                                   : STD_ERROR_HANDLE);
  // GetConsoleMode fails for a file, a pipe, or no handle at all.
  DWORD mode = 0;
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE ||
      GetConsoleMode(handle, &mode) == 0) {
    return nullptr;
  }
  return handle;
}

bool native::write_console(void* handle, const char* data,
                           std::size_t size) noexcept {
  std::size_t done = 0;
  while (done < size) {
    DWORD written = 0;
    if (WriteFile(handle, data + done, static_cast<DWORD>(size - done),
                  &written, nullptr) == 0) {
      errno = errno_for(GetLastError());
      return false;
    }
    if (written == 0) {
      errno = EIO;
      return false;
    }
    done += written;
  }
  return true;
}

}  // namespace platform
