// A terminal stand-in for a few functions of the Windows library
// user32.dll. Each export writes one trace line to standard error,
//     user32: Name(type value, ...) -> type result
// showing the call as it arrived. Standard input is never touched: it
// belongs to the program that called.

#include <cctype>
#include <cinttypes>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <sys/ioctl.h>
#include <unistd.h>

#define USER32_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

void trace_string(const char* s) {
  if (s == nullptr) {
    std::fputs("NULL", stderr);
  } else {
    std::fprintf(stderr, "\"%s\"", s);
  }
}

// The pointer's value, then its characters: for functions that return
// their argument, so the result can be compared with what arrived.
void trace_pointer_and_string(const char* s) {
  if (s != nullptr) {
    std::fprintf(stderr, "0x%" PRIxPTR " ",
                 reinterpret_cast<std::uintptr_t>(s));
  }
  trace_string(s);
}

// Code page 932: a lead byte starts a two-byte character, whose second
// byte may be an ASCII letter code and must be left alone.
bool is_lead_byte(unsigned char c) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

template <class Convert>
void convert_in_place(char* s, Convert convert) {
  for (auto* p = reinterpret_cast<unsigned char*>(s); *p != 0; ++p) {
    if (is_lead_byte(*p)) {
      if (p[1] == 0) {
        break;
      }
      ++p;
    } else if (*p < 0x80) {
      *p = static_cast<unsigned char>(convert(*p));
    }
  }
}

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
  std::fprintf(stderr, "user32: MessageBoxA(int %d, char* ", hWnd);
  trace_string(lpText);
  std::fputs(", char* ", stderr);
  trace_string(lpCaption);
  std::fprintf(stderr, ", int %d) -> int %d\n", uType, result);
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

// Converts ASCII letters of `lpsz` in place, skipping two-byte characters,
// traces the call as `name`, and returns its argument.
template <class Convert>
char* convert_traced(const char* name, char* lpsz, Convert convert) {
  std::fprintf(stderr, "user32: %s(char* ", name);
  trace_pointer_and_string(lpsz);
  if (lpsz != nullptr) convert_in_place(lpsz, convert);
  std::fputs(") -> char* ", stderr);
  trace_pointer_and_string(lpsz);
  std::fputc('\n', stderr);
  return lpsz;
}

}  // namespace

USER32_EXPORT char* CharUpperA(char* lpsz) {
  return convert_traced("CharUpperA", lpsz,
                        [](unsigned char c) { return std::toupper(c); });
}

USER32_EXPORT char* CharLowerA(char* lpsz) {
  return convert_traced("CharLowerA", lpsz,
                        [](unsigned char c) { return std::tolower(c); });
}

// Letters of code page 932's single-byte set: ASCII letters and the
// half-width katakana 0xA6 to 0xDD. The character is the low byte.
USER32_EXPORT int IsCharAlphaA(int ch) {
  const auto c = static_cast<unsigned char>(ch & 0xFF);
  const bool ascii_letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  const int result = ascii_letter || (c >= 0xA6 && c <= 0xDD) ? 1 : 0;
  std::fprintf(stderr, "user32: IsCharAlphaA(int %d) -> int %d\n", ch, result);
  return result;
}

// Windows' default double-click time, in milliseconds.
USER32_EXPORT int GetDoubleClickTime() {
  const int result = 500;
  std::fprintf(stderr, "user32: GetDoubleClickTime() -> int %d\n", result);
  return result;
}
