#ifndef ZARNIK_DIALOGUE_ERROR_LINE_HPP
#define ZARNIK_DIALOGUE_ERROR_LINE_HPP

#include <string_view>

/// Writes "call-user32: ", `text` and an end of line to std::cerr in one
/// write, as every line the program writes on standard error goes (the
/// crash line alone is the guard's own): in a Windows console std::cerr
/// is the console's buffer, which gets the bytes as they stand, and a line
/// written at once is shown at once, whole.
void write_error_line(std::string_view text);

#endif  // ZARNIK_DIALOGUE_ERROR_LINE_HPP
