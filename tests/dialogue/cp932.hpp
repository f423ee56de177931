#ifndef ZARNIK_TESTS_DIALOGUE_CP932_HPP
#define ZARNIK_TESTS_DIALOGUE_CP932_HPP

#include <iconv.h>

#include <stdexcept>
#include <string>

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

#endif  // ZARNIK_TESTS_DIALOGUE_CP932_HPP
