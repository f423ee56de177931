// The formatting of wsprintfA: its conversions, flags, width, precision
// and size prefixes, into a buffer of at most 1,024 bytes.
#ifndef ZARNIK_USER32_STAND_IN_WSPRINTF_FORMAT_HPP
#define ZARNIK_USER32_STAND_IN_WSPRINTF_FORMAT_HPP

#include <cstdarg>

// Formats `format` with `arguments` into `out`: at most 1,023 characters
// and a NUL. Returns the characters stored, the NUL not counted.
int wsprintf_format(char* out, const char* format, std::va_list arguments);

#endif  // ZARNIK_USER32_STAND_IN_WSPRINTF_FORMAT_HPP
