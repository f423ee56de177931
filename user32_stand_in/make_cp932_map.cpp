// Writes the stand-in's tables of code page 932 as C++ initialisers, made
// from the build host's C library: its iconv CP932 converter and its
// Unicode data (C.UTF-8). Run at configure time, so a cross-built stand-in
// gets the same tables as a native one.
//
//   make_cp932_map <output.inc>
//
// The tables, each sorted by its first column:
//   cp932_pairs      every two-byte code iconv decodes, and its code point
//   cp932_encodings  every code point of the basic plane iconv encodes,
//                    and its bytes (one byte below 0x100)
//   cp932_cases      every code point of cp932_pairs or a single byte
//                    whose upper or lower case differs and is one of
//                    them, and both cases
//   cp932_letters    every single byte whose code point is a letter

#include <iconv.h>

#include <clocale>
#include <cstdio>
#include <cwctype>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// `in` converted from `from` to `to`, or "" when iconv refuses it.
std::string convert(iconv_t cd, std::string in) {
  char out[16];
  char* in_p = in.data();
  std::size_t in_left = in.size();
  char* out_p = out;
  std::size_t out_left = sizeof out;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &in_p, &in_left, &out_p, &out_left) ==
          static_cast<std::size_t>(-1) ||
      in_left != 0) {
    return "";
  }
  return std::string(out, out_p);
}

std::string utf16be_of(unsigned code_point) {
  return {static_cast<char>(code_point >> 8),
          static_cast<char>(code_point & 0xFF)};
}

unsigned number_of(const std::string& bytes) {
  unsigned n = 0;
  for (const char c : bytes) n = n << 8 | static_cast<unsigned char>(c);
  return n;
}

// The code point of a single byte as the stand-in decodes it.
unsigned single_byte_code_point(unsigned byte) {
  return byte < 0x80 ? byte : 0xFF61 + (byte - 0xA1);
}

// Every two-byte code that decodes to one UTF-16 unit: bytes -> code point.
std::map<unsigned, unsigned> decoded_pairs(iconv_t decoder) {
  std::map<unsigned, unsigned> pairs;
  for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
    for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
      const std::string bytes = {static_cast<char>(lead),
                                 static_cast<char>(trail)};
      const std::string unit = convert(decoder, bytes);
      if (unit.size() == 2) pairs[number_of(bytes)] = number_of(unit);
    }
  }
  return pairs;
}

// Every code point above ASCII that encodes in one or two bytes:
// code point -> bytes.
std::map<unsigned, unsigned> encodings_above_ascii(iconv_t encoder) {
  std::map<unsigned, unsigned> encodings;
  for (unsigned code_point = 0x80; code_point <= 0xFFFF; ++code_point) {
    if (code_point >= 0xD800 && code_point <= 0xDFFF) continue;
    const std::string bytes = convert(encoder, utf16be_of(code_point));
    if (!bytes.empty() && bytes.size() <= 2) {
      encodings[code_point] = number_of(bytes);
    }
  }
  return encodings;
}

// The bytes below 0xE0 that are characters of their own.
bool is_single_byte_character(unsigned byte) {
  return byte < 0xE0 && (byte < 0x80 || byte >= 0xA1);
}

// The code points code page 932 writes: its single bytes and its pairs.
std::set<unsigned> repertoire_of(const std::map<unsigned, unsigned>& pairs) {
  std::set<unsigned> repertoire;
  for (unsigned byte = 0; byte < 0xE0; ++byte) {
    if (is_single_byte_character(byte)) {
      repertoire.insert(single_byte_code_point(byte));
    }
  }
  for (const auto& pair : pairs) repertoire.insert(pair.second);
  return repertoire;
}

std::string row(const char* format, unsigned a, unsigned b, unsigned c = 0) {
  char text[64];
  std::snprintf(text, sizeof text, format, a, b, c);
  return std::string(text);
}

// A table as a std::array of its rows.
void write_table(std::FILE* out, const char* type, const char* name,
                 const std::vector<std::string>& rows) {
  std::fprintf(out, "constexpr std::array<%s, %zu> %s = {{\n", type,
               rows.size(), name);
  for (const std::string& r : rows) std::fprintf(out, "%s,\n", r.c_str());
  std::fputs("}};\n", out);
}

std::vector<std::string> map_rows(const std::map<unsigned, unsigned>& map) {
  std::vector<std::string> rows;
  for (const auto& entry : map) {
    rows.push_back(row("{0x%04x, 0x%04x}", entry.first, entry.second));
  }
  return rows;
}

// Each code point with its upper and lower case, where either differs. A
// case that code page 932 cannot write is none here: U+212B ANGSTROM SIGN
// stays, where towlower gives U+00E5, which has no code.
std::vector<std::string> case_rows(const std::set<unsigned>& repertoire) {
  const auto in_repertoire = [&repertoire](unsigned c, unsigned self) {
    return repertoire.count(c) != 0 ? c : self;
  };
  std::vector<std::string> rows;
  for (const unsigned code_point : repertoire) {
    const unsigned upper = in_repertoire(
        static_cast<unsigned>(std::towupper(code_point)), code_point);
    const unsigned lower = in_repertoire(
        static_cast<unsigned>(std::towlower(code_point)), code_point);
    if (upper != code_point || lower != code_point) {
      rows.push_back(row("{0x%04x, 0x%04x, 0x%04x}", code_point, upper, lower));
    }
  }
  return rows;
}

// The single bytes that are letters.
std::vector<std::string> letter_rows() {
  std::vector<std::string> rows;
  for (unsigned byte = 0; byte < 0xE0; ++byte) {
    if (is_single_byte_character(byte) &&
        std::iswalpha(single_byte_code_point(byte)) != 0) {
      rows.push_back(row("0x%02x", byte, 0));
    }
  }
  return rows;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: make_cp932_map <output.inc>\n", stderr);
    return 2;
  }
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) {
    std::fputs("make_cp932_map: no C.UTF-8 locale\n", stderr);
    return 1;
  }
  const iconv_t decoder = iconv_open("UTF-16BE", "CP932");
  const iconv_t encoder = iconv_open("CP932", "UTF-16BE");
  if (decoder == reinterpret_cast<iconv_t>(-1) ||
      encoder == reinterpret_cast<iconv_t>(-1)) {
    std::perror("make_cp932_map: iconv_open CP932");
    return 1;
  }
  const std::map<unsigned, unsigned> pairs = decoded_pairs(decoder);
  const std::map<unsigned, unsigned> encodings = encodings_above_ascii(encoder);
  iconv_close(decoder);
  iconv_close(encoder);

  std::FILE* out = std::fopen(argv[1], "w");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  std::fputs("// Generated by make_cp932_map.cpp; do not edit.\n", out);
  write_table(out, "cp932_pair", "cp932_pairs", map_rows(pairs));
  write_table(out, "cp932_encoding", "cp932_encodings", map_rows(encodings));
  write_table(out, "cp932_case", "cp932_cases",
              case_rows(repertoire_of(pairs)));
  write_table(out, "unsigned char", "cp932_letters", letter_rows());
  return std::fclose(out) == 0 && !pairs.empty() ? 0 : 1;
}
