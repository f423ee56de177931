/*
 * Converts text between code page 932 bytes and UTF-16 code units, and changes case by way of
 * UTF-16. Decoding splits the bytes into single bytes and lead-trail pairs, then finds each code
 * unit by arithmetic or in a table; encoding runs the same rules backwards, one unit at a time.
 * The generated tables are read by binary search, so each must stay sorted by the key it is
 * searched with. Nothing here keeps state between calls. Input that has no mapping is replaced,
 * not reported.
 */
#include "cp932.hpp"

#include <algorithm>
#include <array>
#include <iterator>

namespace cp932 {

namespace {

// The members cppcheck misses are read through std::lower_bound's result.
struct cp932_pair {
  unsigned short bytes;  // lead byte, trail byte
  // cppcheck-suppress unusedStructMember
  char16_t code_point;
};
struct cp932_encoding {
  char16_t code_point;
  // cppcheck-suppress unusedStructMember
  unsigned short bytes;  // one byte below 0x100
};
struct cp932_case {
  char16_t code_point;
  char16_t upper;
  char16_t lower;
};

// Made by make_cp932_map.cpp from the build host's iconv and Unicode data.
#include "cp932_map.inc"

constexpr char16_t default_character = u'\u30FB';  // KATAKANA MIDDLE DOT

// Bytes that Windows gives code points of their own, so that they come
// back unchanged; iconv's CP932 has none for them.
struct windows_byte {
  unsigned char byte;
  char16_t code_point;
};
constexpr std::array<windows_byte, 5> windows_bytes = {{{0x80, u'\u0080'},
                                                        {0xA0, u'\uF8F0'},
                                                        {0xFD, u'\uF8F1'},
                                                        {0xFE, u'\uF8F2'},
                                                        {0xFF, u'\uF8F3'}}};

// Half-width katakana: the bytes 0xA1 to 0xDF, U+FF61 to U+FF9F.
constexpr unsigned char first_katakana = 0xA1;
constexpr char16_t first_katakana_code_point = u'\uFF61';
constexpr unsigned char last_katakana = 0xDF;

// With the half-width range and the five listed bytes, every byte from 0x80 up that is not a lead
// byte has a value, so decode never gets the fallback from here. Example: 0xB1 is 0x10 past 0xA1
// and gives U+FF71.
char16_t single_byte(unsigned char c) {
  if (c < 0x80) return c;
  if (c >= first_katakana && c <= last_katakana) {
    return static_cast<char16_t>(first_katakana_code_point +
                                 (c - first_katakana));
  }
  const auto w =
      std::find_if(windows_bytes.begin(), windows_bytes.end(),
                   [c](const windows_byte& b) { return b.byte == c; });
  return w != windows_bytes.end() ? w->code_point : default_character;
}

char16_t pair(unsigned char lead, unsigned char trail) {
  const auto bytes = static_cast<unsigned short>(lead << 8 | trail);
  const auto row = std::lower_bound(
      std::begin(cp932_pairs), std::end(cp932_pairs), bytes,
      [](const cp932_pair& p, unsigned short b) { return p.bytes < b; });
  // lower_bound stops at the first entry not below the key, so an unlisted pair lands on a
  // neighbour or the end; both tests are needed.
  return row != std::end(cp932_pairs) && row->bytes == bytes
             ? row->code_point
             : default_character;
}

void append_encoded(std::string& out, char16_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
    return;
  }
  if (c >= first_katakana_code_point &&
      c <= first_katakana_code_point + (last_katakana - first_katakana)) {
    out += static_cast<char>(first_katakana + (c - first_katakana_code_point));
    return;
  }
  const auto w =
      std::find_if(windows_bytes.begin(), windows_bytes.end(),
                   [c](const windows_byte& b) { return b.code_point == c; });
  if (w != windows_bytes.end()) {
    out += static_cast<char>(w->byte);
    return;
  }
  const auto row = std::lower_bound(
      std::begin(cp932_encodings), std::end(cp932_encodings), c,
      [](const cp932_encoding& e, char16_t x) { return e.code_point < x; });
  if (row == std::end(cp932_encodings) || row->code_point != c) {
    out += '?';
  } else {
    // The lead byte goes out first: 0x945C becomes 0x94, then 0x5C. Values up to 0xFF are written
    // as one byte.
    if (row->bytes > 0xFF) out += static_cast<char>(row->bytes >> 8);
    out += static_cast<char>(row->bytes & 0xFF);
  }
}

const cp932_case* case_of(char16_t c) {
  const auto row = std::lower_bound(
      std::begin(cp932_cases), std::end(cp932_cases), c,
      [](const cp932_case& r, char16_t x) { return r.code_point < x; });
  return row != std::end(cp932_cases) && row->code_point == c ? row : nullptr;
}

}  // namespace

bool is_lead_byte(unsigned char c) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

std::u16string decode(const char* text, std::size_t size) {
  std::u16string out;
  for (std::size_t i = 0; i < size; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (!is_lead_byte(c)) {
      out += single_byte(c);
    } else if (i + 1 < size) {
      // The trail byte is consumed here whatever its value, so a 0x5C after a lead byte is not
      // read as a backslash. A lead byte in last place has no partner and adds nothing to the
      // result.
      out += pair(c, static_cast<unsigned char>(text[++i]));
    }
  }
  return out;
}

std::string encode(const std::u16string& text) {
  std::string out;
  for (const char16_t c : text) append_encoded(out, c);
  return out;
}

char16_t to_upper(char16_t c) {
  const cp932_case* row = case_of(c);
  // A character with no row in the case table comes back unchanged.
  return row != nullptr ? row->upper : c;
}

char16_t to_lower(char16_t c) {
  const cp932_case* row = case_of(c);
  return row != nullptr ? row->lower : c;
}

bool is_letter(unsigned char c) {
  return std::binary_search(std::begin(cp932_letters), std::end(cp932_letters),
                            c);
}

// The result can be shorter than the input, since a pair whose mapped character has no encoding
// becomes a single '?'.
std::string round_trip(const char* text, std::size_t size,
                       char16_t (*map)(char16_t)) {
  std::u16string unicode = decode(text, size);
  for (char16_t& c : unicode) c = map(c);
  std::string out = encode(unicode);
  // Steps through the bytes as decode does, to learn whether it dropped a final lead byte. For
  // 0x61 0x94, i goes 0, 1, 3 and passes the size of 2, so 0x94 is put back unmapped. Empty input
  // leaves i at 0 and reads nothing.
  std::size_t i = 0;
  while (i < size) {
    i += is_lead_byte(static_cast<unsigned char>(text[i])) ? 2U : 1U;
  }
  if (i > size) out += text[size - 1];  // a lead byte alone at the end
  return out;
}

}  // namespace cp932
