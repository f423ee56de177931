#include "wsprintf_format.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "cp932.hpp"

namespace {

// The output: the buffer holds 1,024 bytes, the NUL among them.
class bounded_output {
 public:
  static constexpr std::size_t limit = 1023;

  explicit bounded_output(char* buffer) : buffer_(buffer) {}

  void put(const std::string& text) {
    for (const char c : text) {
      if (size_ < limit) buffer_[size_++] = c;
    }
  }
  int finish() {
    buffer_[size_] = '\0';
    return static_cast<int>(size_);
  }

 private:
  char* buffer_;
  std::size_t size_ = 0;
};

// A format directive, %[-][#][0][width][.precision][size]type: the
// flags only in that order.
struct directive {
  bool left = false;    // '-'
  bool prefix = false;  // '#': 0x or 0X before hexadecimal digits
  bool zeros = false;   // '0'
  std::size_t width = 0;
  bool has_precision = false;
  std::size_t precision = 0;
};

// What a size prefix makes of the argument.
enum class size { none, narrow, wide, bits16, bits32, bits64, pointer };

// The size prefixes, longest first: h makes a character or string narrow
// and a number short; l makes them wide and a number long (32 bits); w a
// string wide (ws is ls), a number long, and a character as it was; I is
// the size of a pointer, I32 and I64 their bits.
struct size_prefix {
  const char* text;
  size characters;
  size strings;
  size numbers;
};
constexpr std::array<size_prefix, 6> size_prefixes = {{
    {"I64", size::none, size::none, size::bits64},
    {"I32", size::none, size::none, size::bits32},
    {"I", size::none, size::none, size::pointer},
    {"h", size::narrow, size::narrow, size::bits16},
    {"l", size::wide, size::wide, size::bits32},
    {"w", size::none, size::wide, size::bits32},
}};

enum class kind {
  character,
  string,
  signed_decimal,
  unsigned_decimal,
  hex,
  pointer
};

// The conversions: the type character, what it prints, and the width of
// a character or string without a size prefix.
struct conversion {
  char type;
  kind what;
  size plain;
  bool upper;  // hexadecimal digits in upper case
};
constexpr std::array<conversion, 10> conversions = {{
    {'c', kind::character, size::narrow, false},
    {'C', kind::character, size::wide, false},
    {'s', kind::string, size::narrow, false},
    {'S', kind::string, size::wide, false},
    {'d', kind::signed_decimal, size::bits32, false},
    {'i', kind::signed_decimal, size::bits32, false},
    {'u', kind::unsigned_decimal, size::bits32, false},
    {'x', kind::hex, size::bits32, false},
    {'X', kind::hex, size::bits32, true},
    {'p', kind::pointer, size::pointer, true},
}};

std::size_t read_count(const char*& f) {
  std::size_t n = 0;
  while (*f >= '0' && *f <= '9') {
    n = n * 10 + static_cast<std::size_t>(*f - '0');
    ++f;
  }
  return n;
}

// `text` padded to the width; zeros go after the sign or prefix.
void put_padded(bounded_output& out, const directive& s,
                const std::string& text, const std::string& sign = "",
                bool zeros_allowed = false) {
  const std::size_t whole = sign.size() + text.size();
  // No more fill than the buffer takes, for any width typed.
  const std::size_t fill =
      s.width > whole ? std::min(s.width - whole, bounded_output::limit) : 0;
  if (s.left) {
    out.put(sign + text + std::string(fill, ' '));
  } else if (s.zeros && zeros_allowed) {
    out.put(sign + std::string(fill, '0') + text);
  } else {
    out.put(std::string(fill, ' ') + sign + text);
  }
}

std::string digits_of(std::uint64_t value, unsigned base, bool upper,
                      std::size_t least) {
  const char* const digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string text;
  do {
    text.insert(text.begin(), digits[value % base]);
    value /= base;
  } while (value != 0);
  // At least one digit: a precision of 0 is taken as 1. No more zeros
  // than the buffer takes.
  least = std::min(least, bounded_output::limit);
  if (text.size() < least) text.insert(0, least - text.size(), '0');
  return text;
}

// The argument of a number conversion, its bits as `bits` says.
std::uint64_t read_number(std::va_list& arguments, size bits, bool is_signed) {
  switch (bits) {
    case size::bits16: {
      const unsigned v = va_arg(arguments, unsigned);
      return is_signed ? static_cast<std::uint64_t>(static_cast<short>(v))
                       : static_cast<unsigned short>(v);
    }
    case size::bits64:
    case size::pointer:
      if (bits == size::bits64 || sizeof(void*) == 8) {
        return va_arg(arguments, std::uint64_t);
      }
      [[fallthrough]];
    default: {
      const unsigned v = va_arg(arguments, unsigned);
      return is_signed ? static_cast<std::uint64_t>(static_cast<int>(v)) : v;
    }
  }
}

// A WCHAR in code page 932.
std::string narrow_of(char16_t c) {
  return cp932::encode(std::u16string(1, c));
}

void put_string(bounded_output& out, const directive& s, const void* p,
                bool wide) {
  // Precision counts the bytes written, for a wide string too.
  const std::size_t most = s.has_precision ? s.precision : SIZE_MAX;
  std::string text;
  if (p == nullptr) {
    text = std::string("(null)").substr(0, most);
  } else if (!wide) {
    const char* narrow = static_cast<const char*>(p);
    while (text.size() < most && narrow[text.size()] != '\0') {
      text += narrow[text.size()];
    }
  } else {
    // Two bytes at a time, low byte first as Windows stores a WCHAR, on
    // any host: the string's address need not be aligned.
    for (const auto* unit = static_cast<const unsigned char*>(p);
         text.size() < most; unit += 2) {
      const auto c = static_cast<char16_t>(unit[0] | unit[1] << 8);
      if (c == 0) break;
      text += narrow_of(c);
    }
    if (text.size() > most) text.resize(most);
  }
  put_padded(out, s, text);
}

// A number's conversion: its digits, sign or 0x, and padding.
void put_number(bounded_output& out, const directive& s, const conversion& c,
                const size_prefix& prefix, std::va_list& arguments) {
  const size bits = prefix.numbers == size::none ? c.plain : prefix.numbers;
  const bool is_signed = c.what == kind::signed_decimal;
  std::uint64_t value = read_number(arguments, bits, is_signed);
  std::string sign;
  if (is_signed && (value >> 63) != 0) {  // read sign-extended
    sign = "-";
    value = 0 - value;
  }
  if (bits == size::bits16) value &= 0xFFFF;
  if (bits == size::bits32) value &= 0xFFFFFFFF;
  if (c.what == kind::hex && s.prefix) sign = c.upper ? "0X" : "0x";
  const std::size_t least =
      s.has_precision && s.precision > 1 ? s.precision : 1;
  put_padded(out, s,
             digits_of(value, c.what == kind::hex ? 16 : 10, c.upper, least),
             sign, true);
}

void put_conversion(bounded_output& out, const directive& s,
                    const conversion& c, const size_prefix& prefix,
                    std::va_list& arguments) {
  switch (c.what) {
    case kind::character: {
      const size width =
          prefix.characters == size::none ? c.plain : prefix.characters;
      const unsigned value = va_arg(arguments, unsigned);
      // Documented for hc and lc: a character of value zero is ignored.
      if (prefix.characters != size::none && value == 0) return;
      put_padded(out, s,
                 width == size::wide
                     ? narrow_of(static_cast<char16_t>(value))
                     : std::string(1, static_cast<char>(value)));
      return;
    }
    case kind::string: {
      const size width =
          prefix.strings == size::none ? c.plain : prefix.strings;
      put_string(out, s, va_arg(arguments, const void*), width == size::wide);
      return;
    }
    case kind::pointer: {
      // All of the pointer's digits, in upper case; # puts 0X before them.
      const std::uint64_t value = read_number(arguments, size::pointer, false);
      put_padded(out, s, digits_of(value, 16, true, 2 * sizeof(void*)),
                 s.prefix ? "0X" : "");
      return;
    }
    default:
      put_number(out, s, c, prefix, arguments);
  }
}

// Reads a conversion's flags, width, precision and size prefix, from just
// after its '%', into `s`; `f` is left at its type character.
const size_prefix& read_directive(const char*& f, directive& s) {
  static constexpr size_prefix no_prefix = {"", size::none, size::none,
                                            size::none};
  if (*f == '-') s.left = true, ++f;
  if (*f == '#') s.prefix = true, ++f;
  if (*f == '0') s.zeros = true, ++f;
  s.width = read_count(f);
  if (*f == '.') {
    ++f;
    s.has_precision = true;
    s.precision = read_count(f);
  }
  for (const size_prefix& p : size_prefixes) {
    const std::size_t n = std::strlen(p.text);
    if (std::strncmp(f, p.text, n) == 0) {
      f += n;
      return p;
    }
  }
  return no_prefix;
}

}  // namespace

int wsprintf_format(char* buffer, const char* format, std::va_list arguments) {
  bounded_output out(buffer);
  std::va_list rest;
  va_copy(rest, arguments);
  for (const char* f = format; *f != '\0'; ++f) {
    if (*f != '%') {
      out.put(std::string(1, *f));
      continue;
    }
    ++f;
    directive s;
    const size_prefix& prefix = read_directive(f, s);
    if (*f == '\0') break;  // the format ends within the conversion
    const auto found =
        std::find_if(conversions.begin(), conversions.end(),
                     [f](const conversion& c) { return c.type == *f; });
    if (found == conversions.end()) {
      // A character with no meaning here, such as the second % of %%, is
      // written as it is.
      out.put(std::string(1, *f));
      continue;
    }
    put_conversion(out, s, *found, prefix, rest);
  }
  va_end(rest);
  return out.finish();
}
