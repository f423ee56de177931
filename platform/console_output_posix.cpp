// The console elsewhere: no console has a code page of its own, so
// standard output and error keep the C++ runtime's buffers.
#include <cerrno>
#include <cstddef>
#include <optional>

#include "console_output.hpp"
#include "native.hpp"

namespace platform {

std::optional<unsigned> console_output_code_page() noexcept {
  return std::nullopt;
}

void* native::console_handle(
    console_output::standard_stream /*stream*/) noexcept {
  return nullptr;
}

bool native::write_console(void* /*handle*/, const char* /*data*/,
                           std::size_t size) noexcept {
  // Never attached, so nothing is ever kept to write.
  if (size == 0) {
    return true;
  }
  errno = EBADF;
  return false;
}

}  // namespace platform
