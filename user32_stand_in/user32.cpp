// A terminal stand-in for a few functions of the Windows library
// user32.dll. Each export writes one trace line to standard error,
//     user32: Name(type value, ...) -> type result
// showing the call as it arrived. Standard input is never touched: it
// belongs to the program that called.

#include <cctype>
#include <cinttypes>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include <sys/ioctl.h>
#include <unistd.h>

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

// Converts ASCII letters of `lpsz` in place, skipping two-byte characters,
// traces the call as `name`, and returns its argument.
template <class Convert>
char* convert_traced(const char* name, char* lpsz, Convert convert) {
  std::string line = std::string("user32: ") + name + "(char* " +
                     traced_pointer_and_string(lpsz);
  if (lpsz != nullptr) convert_in_place(lpsz, convert);
  write_trace(line + ") -> char* " + traced_pointer_and_string(lpsz) + "\n");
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

// The character after the one `lpsz` points at: two bytes on for the first
// byte of a code page 932 character that has its second, none at the
// terminating NUL.
USER32_EXPORT char* CharNextA(char* lpsz) {
  char* next = lpsz;
  if (lpsz != nullptr && *lpsz != '\0') {
    const bool pair =
        is_lead_byte(static_cast<unsigned char>(lpsz[0])) && lpsz[1] != '\0';
    next = lpsz + (pair ? 2 : 1);
  }
  write_trace("user32: CharNextA(char* " + traced_pointer_and_string(lpsz) +
              ") -> char* " + traced_pointer_and_string(next) + "\n");
  return next;
}

// Copies `cchDstLength` bytes of `lpszSrc` to `lpszDst`, NULs and all, and
// adds no NUL of its own: on a Japanese system both code pages are 932,
// so the bytes stay as they are. FALSE when either pointer is null.
USER32_EXPORT int CharToOemBuffA(char* lpszSrc, char* lpszDst,
                                 int cchDstLength) {
  const int result = lpszSrc != nullptr && lpszDst != nullptr ? 1 : 0;
  write_trace("user32: CharToOemBuffA(char* " + traced_string(lpszSrc) +
              ", char* " + traced_pointer_and_string(lpszDst) + ", int " +
              std::to_string(cchDstLength) + ") -> int " +
              std::to_string(result) + "\n");
  if (result != 0 && cchDstLength > 0) {
    std::memcpy(lpszDst, lpszSrc, static_cast<std::size_t>(cchDstLength));
  }
  return result;
}

namespace {

// wsprintfA's output: at most 1024 characters and the NUL, as in Windows.
class bounded_output {
 public:
  explicit bounded_output(char* buffer) : buffer_(buffer) {}

  void put(char c) {
    if (size_ < limit) {
      buffer_[size_++] = c;
    }
  }
  void put(const char* s, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
      put(s[i]);
    }
  }
  // Fills from column `from` to column `to`.
  // NOLINTNEXTLINE(bugprone-easily-swappable-parameters): named at each use
  void pad(std::size_t from, std::size_t to, char fill) {
    for (; from < to; ++from) {
      put(fill);
    }
  }
  // Ends the text with its NUL; the characters written before it.
  int finish() {
    buffer_[size_] = '\0';
    return static_cast<int>(size_);
  }

 private:
  static constexpr std::size_t limit = 1024;
  char* buffer_;
  std::size_t size_ = 0;
};

struct conversion {
  bool left = false;      // '-'
  bool zeros = false;     // '0'
  bool prefix = false;    // '#': 0x before hexadecimal digits
  std::size_t width = 0;  // the least characters written
  std::size_t precision = 0;
  bool has_precision = false;
};

// Reads the decimal digits at `*f`, moving past them.
std::size_t read_count(const char*& f) {
  std::size_t n = 0;
  while (*f >= '0' && *f <= '9') {
    n = n * 10 + static_cast<std::size_t>(*f - '0');
    ++f;
  }
  return n;
}

void write_padded(bounded_output& out, const conversion& c, const char* text,
                  std::size_t size, const char* sign = "") {
  const std::size_t sign_size = std::strlen(sign);
  const std::size_t whole = size + sign_size;
  if (!c.left && !c.zeros) out.pad(whole, c.width, ' ');
  out.put(sign, sign_size);
  if (!c.left && c.zeros) out.pad(whole, c.width, '0');
  out.put(text, size);
  if (c.left) out.pad(whole, c.width, ' ');
}

void write_number(bounded_output& out, const conversion& c, unsigned long value,
                  unsigned base, bool upper, const char* sign) {
  const char* const digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string text;  // the digits, last first
  do {
    text += digits[value % base];
    value /= base;
  } while (value != 0);
  // A precision gives the least number of digits.
  while (c.has_precision && text.size() < c.precision && text.size() < 1024) {
    text += '0';
  }
  const std::string in_order(text.rbegin(), text.rend());
  write_padded(out, c, in_order.data(), in_order.size(), sign);
}

}  // namespace

// Formats into `lpOut` as Windows' wsprintfA does: %c, %d, %i, %u, %x,
// %X, %s and %%, with the flags -, 0 and #, a width, a precision and the
// size prefixes l and h; at most 1024 characters and a NUL. Returns the
// characters written, the NUL not counted. Variadic, as the export is: its
// int and pointer arguments come in the same registers as a fixed
// parameter list's.
USER32_EXPORT int wsprintfA(char* lpOut, const char* lpFmt, ...) {
  const std::string line = "user32: wsprintfA(char* " + traced_pointer(lpOut) +
                           ", char* " + traced_string(lpFmt) + ", ...) -> int ";
  bounded_output out(lpOut);
  std::va_list arguments;
  va_start(arguments, lpFmt);
  for (const char* f = lpFmt; f != nullptr && *f != '\0'; ++f) {
    if (*f != '%') {
      out.put(*f);
      continue;
    }
    ++f;
    conversion c;
    for (;; ++f) {
      if (*f == '-') {
        c.left = true;
      } else if (*f == '0') {
        c.zeros = true;
      } else if (*f == '#') {
        c.prefix = true;
      } else {
        break;
      }
    }
    c.width = read_count(f);
    if (*f == '.') {
      ++f;
      c.has_precision = true;
      c.precision = read_count(f);
    }
    while (*f == 'l' || *f == 'h') {
      ++f;
    }
    switch (*f) {
      case '\0':
        --f;  // the format ends within the conversion
        break;
      case 'c': {
        const char ch = static_cast<char>(va_arg(arguments, int));
        write_padded(out, c, &ch, 1);
        break;
      }
      case 'd':
      case 'i': {
        const int n = va_arg(arguments, int);
        const unsigned long magnitude =
            n < 0 ? 0UL - static_cast<unsigned long>(n)
                  : static_cast<unsigned long>(n);
        write_number(out, c, magnitude, 10, false, n < 0 ? "-" : "");
        break;
      }
      case 'u':
        write_number(out, c, va_arg(arguments, unsigned), 10, false, "");
        break;
      case 'x':
      case 'X':
        write_number(out, c, va_arg(arguments, unsigned), 16, *f == 'X',
                     c.prefix ? (*f == 'X' ? "0X" : "0x") : "");
        break;
      case 's': {
        const char* s = va_arg(arguments, const char*);
        if (s == nullptr) s = "(null)";
        std::size_t n = 0;
        while (s[n] != '\0' && (!c.has_precision || n < c.precision)) ++n;
        write_padded(out, c, s, n);
        break;
      }
      default:  // %% and a type it does not know: the character itself
        out.put(*f);
        break;
    }
  }
  va_end(arguments);
  const int result = out.finish();
  write_trace(line + std::to_string(result) + "\n");
  return result;
}
