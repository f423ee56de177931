/*
 * Screens a handle and a name before the platform's find_export looks the name up, and flattens
 * message text to one line.
 */
#include "loader.hpp"

#include <algorithm>
#include <string>
#include <string_view>

#include "native.hpp"

namespace platform {

std::string one_line(std::string text) {
  std::replace_if(
      text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; },
      ' ');
  while (!text.empty() && text.back() == ' ') {
    text.pop_back();
  }
  return text;
}

function_address resolve(library lib, std::string_view name) {
  // A null handle would make the platform search other modules.
  if (lib == nullptr || name.empty() ||
      name.find('\0') != std::string_view::npos) {
    return nullptr;
  }
  // A string_view need not end in a NUL, which find_export's C string must.
  const std::string terminated(name);
  return native::find_export(lib, terminated.c_str());
}

}  // namespace platform
