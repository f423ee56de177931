#include "passed_buffers.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <zarnik/invoke.hpp>

#include "guarded_buffer.hpp"
#include "type_words.hpp"

namespace {

// Code page 932: the first byte of a two-byte character, and the bytes
// that may follow it.
bool is_lead_byte(unsigned char c) {
  return (c >= 0x81 && c <= 0x9f) || (c >= 0xe0 && c <= 0xfc);
}

bool is_trail_byte(unsigned char c) {
  return (c >= 0x40 && c <= 0x7e) || (c >= 0x80 && c <= 0xfc);
}

void append_escape(std::string& text, unsigned char c) {
  constexpr std::string_view digits = "0123456789abcdef";
  text += "\\x";
  // High digit first, always two digits: 0x1b gives 1, then b.
  text += digits[c / 16];
  text += digits[c % 16];
}

}  // namespace

passed_buffers::passed_buffers(const zarnik::slot* args, std::uint64_t count) {
  const std::uint64_t passed = passed_count(args, count);
  for (std::uint64_t k = 0; k < passed; ++k) {
    platform::guarded_buffer array;
    if (args[k].is<char*>() &&
        platform::guarded_buffer_of(args[k].get<char*>(), array)) {
      buffers_.push_back(
          {k + 1, array.data, std::string(array.data, array.size)});
    }
  }
}

std::vector<std::string> passed_buffers::changed() const {
  std::vector<std::string> lines;
  for (const buffer& b : buffers_) {
    // The view has the snapshot's length, so a write past that length is not seen here.
    const std::string_view after(b.data, b.before.size());
    if (after == b.before) {
      continue;
    }
    const std::size_t nul = after.find('\0');
    // Without a NUL, `nul` is npos and substr takes the whole buffer.
    std::string line = "argument " + std::to_string(b.number) +
                       " after the call: char* " +
                       quote_bytes(after.substr(0, nul));
    if (nul == std::string_view::npos) {
      line += " (no NUL in its " + std::to_string(after.size()) + " bytes)";
    }
    lines.push_back(line);
  }
  return lines;
}

std::string passed_buffers::named(const void* pointer) const {
  // As integers: pointers into different arrays have no order in C++.
  const auto address = reinterpret_cast<std::uintptr_t>(pointer);
  for (const buffer& b : buffers_) {
    const auto start = reinterpret_cast<std::uintptr_t>(b.data);
    // Testing the start first keeps the unsigned subtraction from wrapping. For 6 bytes at 1000,
    // address 1003 gives offset 3 and 1006 is outside.
    if (address >= start && address - start < b.before.size()) {
      const std::uintptr_t offset = address - start;
      std::string text = " (argument " + std::to_string(b.number) + "'s buffer";
      if (offset != 0) {
        text += " + " + std::to_string(offset);
      }
      return text + ")";
    }
  }
  return "";
}

std::string quote_bytes(std::string_view bytes) {
  std::string text = "\"";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (is_lead_byte(c)) {
      // The pair 0x83 0x5c is copied whole, so its second byte is not doubled as a backslash. In
      // 0x83 0x22 the first byte is escaped alone, and the quote gets its own turn in the loop.
      if (i + 1 < bytes.size() &&
          is_trail_byte(static_cast<unsigned char>(bytes[i + 1]))) {
        text += bytes.substr(i, 2);
        ++i;
      } else {
        append_escape(text, c);
      }
    } else if (c == '"' || c == '\\') {
      text += '\\';
      text += static_cast<char>(c);
    } else if (c == '\t') {
      text += "\\t";
    } else if (c == '\n') {
      text += "\\n";
    } else if (c == '\r') {
      text += "\\r";
    } else if (c < 0x20 || c == 0x7f) {
      append_escape(text, c);
    } else {
      text += static_cast<char>(c);
    }
  }
  return text + "\"";
}
