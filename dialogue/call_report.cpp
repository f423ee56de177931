#include "call_report.hpp"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>

#include "last_error.hpp"
#include "type_words.hpp"

namespace call_report {

namespace {

// `digits` lowercase hexadecimal digits of `value`, or as many as it needs
// when `digits` is 0.
std::string hexadecimal(std::uint64_t value, int digits) {
  constexpr std::string_view symbols = "0123456789abcdef";
  std::string text;
  // Digits come lowest first, so each goes in front. The body runs at least once, which gives 0x0
  // for zero; 42 with 8 digits gives 0x0000002a.
  do {
    text.insert(text.begin(), symbols[value % 16]);
    value /= 16;
  } while (value != 0 || static_cast<int>(text.size()) < digits);
  return "0x" + text;
}

std::uint32_t bits_of(float value) {
  std::uint32_t bits = 0;
  static_assert(sizeof bits == sizeof value, "float is not 32 bits");
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

}  // namespace

std::string declaration(const planned_call& call) {
  std::string text = std::string(call.result.c_name) + " " + call.name + "(";
  const std::size_t passed = passed_count(call.args, call.count);
  for (std::size_t k = 0; k < passed; ++k) {
    text += k == 0 ? "" : ", ";
    text += type_word_held(call.args[k])->c_name;
  }
  return text + ")";
}

std::string signature(const planned_call& call, std::uint64_t entered) {
  std::string text = "call: " + declaration(call);
  const std::uint64_t passed = passed_count(call.args, call.count);
  if (entered == passed + 1) {
    text += "; argument " + std::to_string(entered) + " read, not passed";
  } else if (entered > passed) {
    text += "; arguments " + std::to_string(passed + 1) + " to " +
            std::to_string(entered) + " read, not passed";
  }
  return text;
}

std::string result(int value) {
  // The cast to 32 bits comes before the widening to 64, so -1 shows as 0xffffffff and not as
  // sixteen digits.
  return "result: int " + std::to_string(value) + " (" +
         hexadecimal(static_cast<std::uint32_t>(value), 8) + ")";
}

std::string result(float value) {
  return "result: float " + shortest_decimal(value) + " (" +
         hexadecimal(bits_of(value), 8) + ")";
}

std::string result(const char* value) {
  // Only the address is shown; the characters are not read here.
  return std::string("result: char* ") +
         (value == nullptr ? "NULL" : pointer_text(value));
}

std::string shortest_decimal(float value) {
  const std::string sign = std::signbit(value) ? "-" : "";
  if (std::isnan(value)) {
    return sign + "nan";
  }
  if (std::isinf(value)) {
    return sign + "inf";
  }
  // Nine significant digits tell every two floats apart.
  char text[32];  // NOLINT(*-avoid-c-arrays): the buffer snprintf fills
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits,
                  static_cast<double>(value));
    // Comparing bits rather than values keeps -0 apart from 0. For 0.1f the first try, "0.1",
    // already reads back to the same bits, so the loop ends at one digit.
    if (bits_of(std::strtof(text, nullptr)) == bits_of(value)) {
      break;
    }
  }
  // A whole number is written out when that is no longer (1000, not
  // 1e+03).
  if (std::strchr(text, 'e') != nullptr && std::trunc(value) == value) {
    char whole[64];  // NOLINT(*-avoid-c-arrays): the buffer snprintf fills
    std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(value));
    // On a tie the plain form wins: 10000 is as long as 1e+04 and is written out, while 100000 is
    // longer than 1e+05 and keeps the exponent.
    if (std::strlen(whole) <= std::strlen(text)) {
      return whole;
    }
  }
  return text;
}

std::string pointer_text(const void* value) {
  return hexadecimal(reinterpret_cast<std::uintptr_t>(value), 0);
}

std::string last_error(unsigned long code) {
  const std::string message = platform::system_message(code);
  std::string line = "last error: " + std::to_string(code);
  if (!message.empty()) {
    line += " " + message;
  }
  return line;
}

void write_call(std::ostream& out, const std::string& signature_line,
                const call_outcome& outcome, const passed_buffers& buffers) {
  out << signature_line << std::endl;
  out << outcome.result_type->result_line(outcome.result);
  if (const char* const* pointer = std::get_if<char*>(&outcome.result)) {
    out << buffers.named(*pointer);
  }
  out << std::endl;
  for (const std::string& line : buffers.changed()) {
    out << line << std::endl;
  }
  if (outcome.last_error) {
    out << last_error(*outcome.last_error) << std::endl;
  }
}

}  // namespace call_report
