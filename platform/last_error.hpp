#ifndef ZARNIK_PLATFORM_LAST_ERROR_HPP
#define ZARNIK_PLATFORM_LAST_ERROR_HPP

#include <optional>
#include <string>

// The thread's last error and the system's text for an error code, where
// the platform keeps them (Windows); elsewhere they say there is none.
namespace platform {

/// Sets the calling thread's last error to 0 (SetLastError), so that what
/// last_error() reads after a call is the called function's own. Does
/// nothing where the platform keeps no such error.
void clear_last_error() noexcept;

/// The calling thread's last error (GetLastError), read before anything
/// else can change it; nullopt where the platform keeps no such error.
std::optional<unsigned long> last_error() noexcept;

/// The system's text for the error `code` (FormatMessageA) on one line:
/// line breaks made blanks, trailing blanks removed. Empty when the system
/// has none, and where the platform has no such texts.
std::string system_message(unsigned long code);

}  // namespace platform

#endif  // ZARNIK_PLATFORM_LAST_ERROR_HPP
