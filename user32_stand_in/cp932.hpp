// Code page 932 as a Japanese Windows converts it: the ANSI functions of
// user32.dll convert their text to Unicode and back, and map case and
// classify characters on the way.
#ifndef ZARNIK_USER32_STAND_IN_CP932_HPP
#define ZARNIK_USER32_STAND_IN_CP932_HPP

#include <cstddef>
#include <string>

namespace cp932 {

// Code page 932's lead bytes: each starts a two-byte character.
bool is_lead_byte(unsigned char c);

// The first `size` bytes of `text` in Unicode. A lead byte and the byte
// after it are one character; a pair that names none is U+30FB, the code
// page's default character. A lead byte that ends the text is dropped.
std::u16string decode(const char* text, std::size_t size);

// `text` in code page 932; a character it cannot hold is '?'.
std::string encode(const std::u16string& text);

char16_t to_upper(char16_t c);
char16_t to_lower(char16_t c);

// Whether the single-byte character `c` is a letter in Unicode.
bool is_letter(unsigned char c);

// `text` (its `size` bytes) through Unicode and back, each character
// mapped by `map` on the way. A lead byte that ends the text stays as it
// is. The result has as many bytes as `text`.
std::string round_trip(const char* text, std::size_t size,
                       char16_t (*map)(char16_t));

}  // namespace cp932

#endif  // ZARNIK_USER32_STAND_IN_CP932_HPP
