// Fuzz target for what --show-result says of a changed string buffer: the
// input is a buffer's bytes before and after the call. Each line that
// passed_buffers::changed() gives is decoded back to bytes, code page
// 932's two-byte characters kept whole, and must give exactly what the
// buffer held after the call, up to its NUL or whole.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <zarnik/invoke.hpp>

#include "guarded_buffer.hpp"
#include "passed_buffers.hpp"

namespace {

void fail(const char* what, const std::string& line) {
  std::fprintf(stderr, "changed_lines_fuzz: %s: %s\n", what, line.c_str());
  std::abort();
}

bool is_lead_byte(unsigned char c) {
  return (c >= 0x81 && c <= 0x9f) || (c >= 0xe0 && c <= 0xfc);
}

bool is_trail_byte(unsigned char c) {
  return c >= 0x40 && c <= 0xfc && c != 0x7f;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The bytes of the quoted text that starts at `at` (its opening quote),
// and in `rest` what follows the closing quote.
std::string decode(const std::string& line, std::size_t at, std::string& rest) {
  if (at >= line.size() || line[at] != '"') fail("no opening quote", line);
  std::string bytes;
  for (std::size_t i = at + 1; i < line.size(); ++i) {
    const auto c = static_cast<unsigned char>(line[i]);
    if (c == '"') {
      rest = line.substr(i + 1);
      return bytes;
    }
    if (c == '\\') {
      if (++i >= line.size()) fail("a backslash ends the line", line);
      const char e = line[i];
      if (e == 't') {
        bytes += '\t';
      } else if (e == 'n') {
        bytes += '\n';
      } else if (e == 'r') {
        bytes += '\r';
      } else if (e == '"' || e == '\\') {
        bytes += e;
      } else if (e == 'x' && i + 2 < line.size() &&
                 hex_digit(line[i + 1]) >= 0 && hex_digit(line[i + 2]) >= 0) {
        bytes += static_cast<char>(hex_digit(line[i + 1]) * 16 +
                                   hex_digit(line[i + 2]));
        i += 2;
      } else {
        fail("an unknown escape", line);
      }
      continue;
    }
    if (c < 0x20 || c == 0x7f) fail("a control byte stands unescaped", line);
    if (is_lead_byte(c)) {
      // A lead byte stands only with its trail byte, which may be '\'.
      if (i + 1 >= line.size() ||
          !is_trail_byte(static_cast<unsigned char>(line[i + 1]))) {
        fail("a lead byte stands without its trail byte", line);
      }
      bytes += line[i];
      bytes += line[++i];
      continue;
    }
    bytes += line[i];
  }
  fail("no closing quote", line);
  return bytes;
}

}  // namespace

// The first byte: the buffer's size (at most 64 bytes), and whether an int
// argument comes first; then the bytes before the call and after it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size < 1) return 0;
  const std::size_t length = 1 + data[0] % 64;
  const bool int_first = (data[0] & 0x40) != 0;
  if (size < 1 + 2 * length) return 0;
  const std::string before(reinterpret_cast<const char*>(data + 1), length);
  const std::string after(reinterpret_cast<const char*>(data + 1 + length),
                          length);

  // A guarded array as the dialogue makes, its last byte (the NUL) then
  // set as the input says.
  platform::release_guarded_buffers();
  char* const buffer = platform::guarded_copy(before.substr(0, length - 1));
  buffer[length - 1] = before[length - 1];
  zarnik::slot args[3];  // NOLINT(*-avoid-c-arrays): as the dialogue's
  std::size_t k = 0;
  if (int_first) args[k++] = 7;
  args[k] = buffer;
  const std::uint64_t number = k + 1;
  const passed_buffers watched(args, k + 2);
  std::memcpy(buffer, after.data(), length);

  const std::vector<std::string> lines = watched.changed();
  if (before == after) {
    if (!lines.empty()) fail("an unchanged buffer has a line", lines[0]);
    return 0;
  }
  if (lines.size() != 1) fail("a changed buffer has no line", "");
  const std::string& line = lines[0];
  const std::string head =
      "argument " + std::to_string(number) + " after the call: char* ";
  if (line.compare(0, head.size(), head) != 0) fail("another start", line);
  std::string rest;
  const std::string shown = decode(line, head.size(), rest);
  const std::size_t nul = after.find('\0');
  if (nul == std::string::npos) {
    if (shown != after) fail("the bytes shown differ", line);
    if (rest != " (no NUL in its " + std::to_string(length) + " bytes)") {
      fail("another end for a buffer without a NUL", line);
    }
  } else {
    if (shown != after.substr(0, nul)) fail("the text shown differs", line);
    if (!rest.empty()) fail("more after the text", line);
  }
  return 0;
}
