#ifndef ZARNIK_TESTS_DIALOGUE_CP932_HPP
#define ZARNIK_TESTS_DIALOGUE_CP932_HPP

#include <stdexcept>
#include <string>

#ifdef ZARNIK_CP932_HOST_TABLE
#include <algorithm>
#include <iterator>
#else
#include <iconv.h>
#endif

#ifdef ZARNIK_CP932_HOST_TABLE

// A cross build: the target's C library may have no CP932 converter (the
// cross libraries carry none), so the build host's iconv wrote this table
// of every code point it converts (cp932_table/make_cp932_table.cpp).
struct cp932_row {
  char32_t code_point;
  unsigned bytes;  // one byte below 0x100, else lead byte and trail byte
};

inline constexpr cp932_row cp932_rows[] = {
#include ZARNIK_CP932_HOST_TABLE
};

// The UTF-8 text `utf8` in code page 932, converted by the host C
// library's table, so expected bytes never come from the program's own
// literals.
inline std::string cp932(const std::string& utf8) {
  const auto fail = [&utf8]() -> std::runtime_error {
    return std::runtime_error("text not representable in CP932: " + utf8);
  };
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : 3;
    if (lead >= 0xF0 || (lead >= 0x80 && lead < 0xC2) ||
        i + length > utf8.size()) {
      throw fail();
    }
    char32_t code_point =
        length == 1 ? lead : lead & (length == 2 ? 0x1Fu : 0x0Fu);
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + k]);
      if ((next & 0xC0u) != 0x80u) throw fail();
      code_point = code_point << 6 | (next & 0x3Fu);
    }
    i += length;
    const auto row = std::lower_bound(
        std::begin(cp932_rows), std::end(cp932_rows), code_point,
        [](const cp932_row& r, char32_t c) { return r.code_point < c; });
    if (row == std::end(cp932_rows) || row->code_point != code_point) {
      throw fail();
    }
    if (row->bytes > 0xFF) out += static_cast<char>(row->bytes >> 8);
    out += static_cast<char>(row->bytes & 0xFF);
  }
  return out;
}

#else

// The UTF-8 text `utf8` in code page 932, converted by the C library, so
// expected bytes never come from the program's own literals.
inline std::string cp932(const std::string& utf8) {
  const iconv_t cd = iconv_open("CP932", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    throw std::runtime_error("iconv cannot convert UTF-8 to CP932");
  }
  std::string in = utf8;
  std::string out(in.size() * 2 + 1, '\0');
  char* in_p = in.data();
  std::size_t in_left = in.size();
  char* out_p = out.data();
  std::size_t out_left = out.size();
  const std::size_t done = iconv(cd, &in_p, &in_left, &out_p, &out_left);
  iconv_close(cd);
  if (done == static_cast<std::size_t>(-1) || in_left != 0) {
    throw std::runtime_error("text not representable in CP932: " + utf8);
  }
  out.resize(out.size() - out_left);
  return out;
}

#endif

#endif  // ZARNIK_TESTS_DIALOGUE_CP932_HPP
