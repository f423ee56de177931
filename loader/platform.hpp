#ifndef ZARNIK_LOADER_PLATFORM_HPP
#define ZARNIK_LOADER_PLATFORM_HPP

#include <string>

#include "loader.hpp"

// What each platform's source file provides to the common one.
namespace loader::platform {

/// The address of the export `name` of `lib`, which is not null; `name` is
/// neither empty nor holds a NUL.
zarnik::function_address find_export(library lib, const char* name);

}  // namespace loader::platform

namespace loader {

/// `text` on one line: line breaks become blanks, and trailing blanks
/// (Windows messages end with "\r\n") go.
std::string one_line(std::string text);

}  // namespace loader

#endif  // ZARNIK_LOADER_PLATFORM_HPP
