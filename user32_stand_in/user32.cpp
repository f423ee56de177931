// A terminal stand-in for a few functions of the Windows library
// user32.dll. Each export writes one trace line to standard error,
//     user32: Name(type value, ...) -> type result
// showing the call as it arrived. Standard input is never touched: it
// belongs to the program that called.

#include <algorithm>
#include <cinttypes>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include <sys/ioctl.h>
#include <unistd.h>

#include "cp932.hpp"
#include "wsprintf_format.hpp"

#define USER32_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// A trace line is made whole before it is written: an argument that is no
// string ends the program while its line is made, and leaves no half line
// before the caller's report of the crash.
std::string traced_string(const char* s) {
  return s == nullptr ? "NULL" : "\"" + std::string(s) + "\"";
}

// The pointer's value, then its characters: for functions that return
// their argument, so the result can be compared with what arrived.
std::string traced_pointer(const void* p) {
  char text[32];  // NOLINT(*-avoid-c-arrays): the buffer snprintf fills
  std::snprintf(text, sizeof text, "0x%" PRIxPTR,
                reinterpret_cast<std::uintptr_t>(p));
  return text;
}

std::string traced_pointer_and_string(const char* s) {
  return (s != nullptr ? traced_pointer(s) + " " : "") + traced_string(s);
}

void write_trace(const std::string& line) { std::fputs(line.c_str(), stderr); }

void rule(std::size_t width) {
  std::fputc('+', stderr);
  for (std::size_t i = 0; i < width + 2; ++i) {
    std::fputc('-', stderr);
  }
  std::fputs("+\n", stderr);
}

void boxed_line(const char* s, std::size_t width) {
  std::fprintf(stderr, "| %s", s);
  for (std::size_t i = std::strlen(s); i < width; ++i) {
    std::fputc(' ', stderr);
  }
  std::fputs(" |\n", stderr);
}

// The terminal's size in character cells: columns when `columns`, else
// rows; 80 by 24 when standard error is not a terminal.
int terminal_size(bool columns) {
  winsize size{};
  if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col != 0 &&
      size.ws_row != 0) {
    return columns ? size.ws_col : size.ws_row;
  }
  return columns ? 80 : 24;
}

}  // namespace

// Draws a box with the caption and the text on standard error, bytes as
// given (in code page 932 a byte is one cell wide), and returns IDOK
// without waiting. A null caption shows as "Error", as in Windows.
USER32_EXPORT int MessageBoxA(int hWnd, char* lpText, char* lpCaption,
                              int uType) {
  const char* const text = lpText != nullptr ? lpText : "";
  const char* const caption = lpCaption != nullptr ? lpCaption : "Error";
  std::size_t width = std::strlen(text);
  if (std::strlen(caption) > width) {
    width = std::strlen(caption);
  }
  if (width < 4) {
    width = 4;
  }
  rule(width);
  boxed_line(caption, width);
  rule(width);
  boxed_line(text, width);
  rule(width);
  const int result = 1;  // IDOK
  write_trace("user32: MessageBoxA(int " + std::to_string(hWnd) + ", char* " +
              traced_string(lpText) + ", char* " + traced_string(lpCaption) +
              ", int " + std::to_string(uType) + ") -> int " +
              std::to_string(result) + "\n");
  return result;
}

// Rings the terminal's bell when standard error is a terminal.
USER32_EXPORT int MessageBeep(int uType) {
  const int result = 1;
  std::fprintf(stderr, "user32: MessageBeep(int %d) -> int %d\n", uType,
               result);
  if (isatty(STDERR_FILENO) != 0) {
    std::fputc('\a', stderr);
    std::fflush(stderr);
  }
  return result;
}

// SM_CXSCREEN (0) and SM_CYSCREEN (1) give the terminal's size in cells;
// every other index gives 0, as Windows does for unknown indexes.
USER32_EXPORT int GetSystemMetrics(int nIndex) {
  int result = 0;
  if (nIndex == 0) {
    result = terminal_size(true);
  } else if (nIndex == 1) {
    result = terminal_size(false);
  }
  std::fprintf(stderr, "user32: GetSystemMetrics(int %d) -> int %d\n", nIndex,
               result);
  return result;
}

namespace {

// CharUpperA and CharLowerA: a pointer whose high word is zero is a single
// character in its low byte, converted and returned in the same form;
// anything else is a string, converted in place and returned.
char* convert_traced(const char* name, char* lpsz, char16_t (*map)(char16_t)) {
  const auto value = reinterpret_cast<std::uintptr_t>(lpsz);
  if (value >> 16 == 0) {
    const char character = static_cast<char>(value & 0xFF);
    const std::string converted = cp932::round_trip(&character, 1, map);
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the character's form
    char* const result = reinterpret_cast<char*>(
        static_cast<std::uintptr_t>(static_cast<unsigned char>(converted[0])));
    write_trace(std::string("user32: ") + name + "(char* " +
                traced_pointer(lpsz) + ") -> char* " + traced_pointer(result) +
                "\n");
    return result;
  }
  std::string line = std::string("user32: ") + name + "(char* " +
                     traced_pointer_and_string(lpsz);
  const std::size_t size = std::strlen(lpsz);
  const std::string converted = cp932::round_trip(lpsz, size, map);
  std::copy_n(converted.begin(), std::min(size, converted.size()), lpsz);
  write_trace(line + ") -> char* " + traced_pointer_and_string(lpsz) + "\n");
  return lpsz;
}

}  // namespace

// Case through Unicode, as the A functions convert with the system's code
// page: two-byte letters get their case, and a code that names no
// character, or a character Windows writes with another code, comes back
// as Windows writes that character.
USER32_EXPORT char* CharUpperA(char* lpsz) {
  return convert_traced("CharUpperA", lpsz, cp932::to_upper);
}

USER32_EXPORT char* CharLowerA(char* lpsz) {
  return convert_traced("CharLowerA", lpsz, cp932::to_lower);
}

// Whether the character (the low byte) is a letter in Unicode: ASCII
// letters and the half-width katakana, their sound marks too.
USER32_EXPORT int IsCharAlphaA(int ch) {
  const int result = cp932::is_letter(static_cast<unsigned char>(ch)) ? 1 : 0;
  std::fprintf(stderr, "user32: IsCharAlphaA(int %d) -> int %d\n", ch, result);
  return result;
}

// Windows' default double-click time, in milliseconds.
USER32_EXPORT int GetDoubleClickTime() {
  const int result = 500;
  std::fprintf(stderr, "user32: GetDoubleClickTime() -> int %d\n", result);
  return result;
}

// The character after the one `lpsz` points at: two bytes on for the first
// byte of a code page 932 character that has its second, none at the
// terminating NUL. `lpsz` must point at a character: NULL faults, as in
// Windows.
USER32_EXPORT char* CharNextA(char* lpsz) {
  const volatile char* const at = lpsz;
  char* next = lpsz;
  if (at[0] != '\0') {
    const bool pair =
        cp932::is_lead_byte(static_cast<unsigned char>(at[0])) && at[1] != '\0';
    next = lpsz + (pair ? 2 : 1);
  }
  write_trace("user32: CharNextA(char* " + traced_pointer_and_string(lpsz) +
              ") -> char* " + traced_pointer_and_string(next) + "\n");
  return next;
}

// Converts `cchDstLength` bytes of `lpszSrc` into `lpszDst` through
// Unicode, from the ANSI to the OEM code page (both 932 on a Japanese
// system), NULs and all, adding no NUL of its own. A lead byte cut off by
// the length is no character and is not written. FALSE when either
// pointer is null.
USER32_EXPORT int CharToOemBuffA(char* lpszSrc, char* lpszDst,
                                 int cchDstLength) {
  const int result = lpszSrc != nullptr && lpszDst != nullptr ? 1 : 0;
  write_trace("user32: CharToOemBuffA(char* " + traced_string(lpszSrc) +
              ", char* " + traced_pointer_and_string(lpszDst) + ", int " +
              std::to_string(cchDstLength) + ") -> int " +
              std::to_string(result) + "\n");
  if (result != 0 && cchDstLength > 0) {
    const std::string converted = cp932::encode(
        cp932::decode(lpszSrc, static_cast<std::size_t>(cchDstLength)));
    std::copy(converted.begin(), converted.end(), lpszDst);
  }
  return result;
}

// Formats into `lpOut` as Windows' wsprintfA does (wsprintf_format.cpp).
// Variadic, as the export is: its int and pointer arguments come in the
// same registers as a fixed parameter list's.
USER32_EXPORT int wsprintfA(char* lpOut, const char* lpFmt, ...) {
  const std::string line = "user32: wsprintfA(char* " + traced_pointer(lpOut) +
                           ", char* " + traced_string(lpFmt) + ", ...) -> int ";
  std::va_list arguments;
  va_start(arguments, lpFmt);
  const int result = wsprintf_format(lpOut, lpFmt, arguments);
  va_end(arguments);
  write_trace(line + std::to_string(result) + "\n");
  return result;
}
