// The platform layer on Windows: LoadLibraryA, GetProcAddress, the
// thread's last error, and FormatMessageA.
#include <windows.h>

#include <cctype>
#include <optional>
#include <string>

#include "last_error.hpp"
#include "loader.hpp"
#include "native.hpp"

namespace platform {

library load(const char* file_name, std::string& reason) {
  const HMODULE handle = LoadLibraryA(file_name);
  if (handle == nullptr) {
    const DWORD code = GetLastError();
    std::string message = system_message(code);
    // Messages name the file as their first insert, left as "%1" here.
    const std::size_t insert = message.find("%1");
    if (insert != std::string::npos &&
        (insert + 2 == message.size() ||
         std::isdigit(static_cast<unsigned char>(message[insert + 2])) == 0)) {
      message.replace(insert, 2, file_name);
    }
    reason = "error " + std::to_string(code);
    if (!message.empty()) {
      reason += ": " + message;
    }
    reason = one_line(reason);
  }
  return handle;
}

library load(const char* file_name) noexcept { return LoadLibraryA(file_name); }

function_address native::find_export(library lib, const char* name) {
  const FARPROC address = GetProcAddress(static_cast<HMODULE>(lib), name);
  return reinterpret_cast<function_address>(address);
}

void clear_last_error() noexcept { SetLastError(0); }

std::optional<unsigned long> last_error() noexcept { return GetLastError(); }

std::string system_message(unsigned long code) {
  char text[512];  // NOLINT(*-avoid-c-arrays): the buffer FormatMessageA fills
  const DWORD flags =
      FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
  // The system's own language first, then any the system has.
  DWORD length = FormatMessageA(flags, nullptr, code, LANG_SYSTEM_DEFAULT, text,
                                sizeof text, nullptr);
  if (length == 0) {
    length =
        FormatMessageA(flags, nullptr, code, 0, text, sizeof text, nullptr);
  }
  return one_line(std::string(text, length));
}

}  // namespace platform
