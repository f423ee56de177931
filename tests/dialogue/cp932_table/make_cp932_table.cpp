// Writes the code page 932 encoding of every Unicode code point of the
// basic plane that the C library's iconv converts, one table row a line:
//     {0x3042, 0x82a0},
// Built and run on the build host, so that a cross-built test whose target
// C library has no CP932 converter converts its texts as a native build of
// it would.

#include <iconv.h>

#include <cstdio>
#include <string>

namespace {

std::string utf8_of(unsigned code_point) {
  std::string out;
  if (code_point < 0x80) {
    out += static_cast<char>(code_point);
  } else if (code_point < 0x800) {
    out += static_cast<char>(0xC0 | (code_point >> 6));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code_point >> 12));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  }
  return out;
}

}  // namespace

int main() {
  const iconv_t cd = iconv_open("CP932", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    std::perror("iconv_open CP932");
    return 1;
  }
  unsigned rows = 0;
  for (unsigned code_point = 0; code_point <= 0xFFFF; ++code_point) {
    if (code_point >= 0xD800 && code_point <= 0xDFFF) {
      continue;  // surrogates are no characters
    }
    std::string in = utf8_of(code_point);
    char out[8];
    char* in_p = in.data();
    std::size_t in_left = in.size();
    char* out_p = out;
    std::size_t out_left = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);  // a fresh state each time
    if (iconv(cd, &in_p, &in_left, &out_p, &out_left) ==
            static_cast<std::size_t>(-1) ||
        in_left != 0) {
      continue;
    }
    unsigned bytes = 0;
    for (const char* p = out; p != out_p; ++p) {
      bytes = bytes << 8 | static_cast<unsigned char>(*p);
    }
    std::printf("{0x%04x, 0x%04x},\n", code_point, bytes);
    ++rows;
  }
  iconv_close(cd);
  return rows > 0 ? 0 : 1;
}
