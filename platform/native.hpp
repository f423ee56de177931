#ifndef ZARNIK_PLATFORM_NATIVE_HPP
#define ZARNIK_PLATFORM_NATIVE_HPP

#include <cstddef>
#include <string>

#include "console_output.hpp"
#include "loader.hpp"

// What each platform's source file provides to the common one.
namespace platform::native {

/// The address of the export `name` of `lib`, which is not null; `name` is
/// neither empty nor holds a NUL.
function_address find_export(library lib, const char* name);

/// The handle of `stream` when it is a console, else null (always null
/// where consoles have no code page).
void* console_handle(console_output::standard_stream stream) noexcept;

/// Writes all `size` bytes of `data` to the console `handle`; false, with
/// errno set from the system's reason, when it took not all of them.
bool write_console(void* handle, const char* data, std::size_t size) noexcept;

}  // namespace platform::native

namespace platform {

/// `text` on one line: line breaks become blanks, and trailing blanks
/// (Windows messages end with "\r\n") go.
std::string one_line(std::string text);

}  // namespace platform

#endif  // ZARNIK_PLATFORM_NATIVE_HPP
