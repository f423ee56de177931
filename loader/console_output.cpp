#include "console_output.hpp"

#include <cerrno>
#include <cstddef>

#ifdef _WIN32
#include <windows.h>
#endif

// Why not the C runtime's stream: in text mode a Windows C runtime may
// convert what goes to a console through its own locale (Wine's does: in
// the "C" locale each byte becomes the character of that number, so the
// lead bytes of code page 932 vanish and the trail bytes show as Latin-1
// letters). Binary mode would stop that, but also the "\r" of each line
// end. WriteFile hands the console the bytes as they are, and the console
// reads them through its own output code page, which the user chose.

namespace {

#ifdef _WIN32
void* console_handle(console_output::standard_stream stream) noexcept {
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
#endif

}  // namespace

console_output::console_output(standard_stream stream) {
#ifdef _WIN32
  handle_ = console_handle(stream);
#else
  static_cast<void>(stream);
#endif
  if (attached()) {
    pending_.reserve(capacity);
  }
}

console_output::~console_output() { write_pending(); }

bool console_output::write_pending() noexcept {
  bool complete = true;
#ifdef _WIN32
  std::size_t done = 0;
  while (done < pending_.size()) {
    DWORD written = 0;
    if (WriteFile(handle_, pending_.data() + done,
                  static_cast<DWORD>(pending_.size() - done), &written,
                  nullptr) == 0) {
      errno = errno_for(GetLastError());
      complete = false;
      break;
    }
    if (written == 0) {
      errno = EIO;
      complete = false;
      break;
    }
    done += written;
  }
#else
  // No console to write to on this system.
  if (!pending_.empty()) {
    errno = EBADF;
    complete = false;
  }
#endif
  // What was not taken is lost; the failure says so.
  pending_.clear();
  return complete;
}

bool console_output::put(char c) {
  // A line end is written whole: "\r" and "\n" in one write.
  const std::size_t needed = c == '\n' ? 2 : 1;
  if (capacity - pending_.size() < needed && !write_pending()) {
    return false;
  }
  if (c == '\n') {
    pending_ += '\r';
  }
  pending_ += c;
  return true;
}

console_output::int_type console_output::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) {
    return traits_type::not_eof(c);
  }
  if (!put(traits_type::to_char_type(c))) {
    return traits_type::eof();
  }
  return c;
}

std::streamsize console_output::xsputn(const char* text, std::streamsize size) {
  std::streamsize taken = 0;
  while (taken < size && put(text[taken])) {
    ++taken;
  }
  return taken;
}

int console_output::sync() { return write_pending() ? 0 : -1; }
