#include "read_value.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <locale>
#include <optional>
#include <streambuf>
#include <string>

#include "guarded_buffer.hpp"

namespace {

// The exponent written after `text`'s e at `e`, when it has more than four
// digits (leading zeros aside): beyond that some C runtimes stop reading
// one (mingw-w64's at 19999). Beyond a billion the value is zero or out of
// range all the same, so the exponent stops there.
std::optional<long long> long_exponent(const std::string& text, std::size_t e) {
  std::size_t i = e + 1;
  const bool negative = i < text.size() && text[i] == '-';
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    ++i;
  }
  i = text.find_first_not_of('0', i);
  if (i == std::string::npos || text.size() - i <= 4) {
    return std::nullopt;
  }
  constexpr long long limit = 1000000000;
  long long exponent = 0;
  for (; i < text.size(); ++i) {
    exponent = std::min(exponent * 10 + (text[i] - '0'), limit);
  }
  return negative ? -exponent : exponent;
}

// `text`, a number whose exponent is written with more than four digits,
// with that exponent folded into its significand's point: "1" and 20,038
// zeros with "e-20038" becomes "0.1e1". Its value is the same, and its
// exponent short enough for any C runtime. nullopt for a number whose
// exponent is short, or that has none.
std::optional<std::string> with_short_exponent(const std::string& text) {
  const std::size_t e = text.find_first_of("eE");
  const std::optional<long long> exponent =
      e == std::string::npos ? std::nullopt : long_exponent(text, e);
  if (!exponent) {
    return std::nullopt;
  }
  // The significand's digits without leading and trailing zeros, as
  // 0.digits times ten to the power of `point` + exponent.
  std::string sign;
  std::string digits;
  long long point = 0;
  bool after_point = false;
  for (std::size_t k = 0; k < e; ++k) {
    const char c = text[k];
    if (c == '-' || c == '+') {
      sign = c == '-' ? "-" : "";
    } else if (c == '.') {
      after_point = true;
    } else if (digits.empty() && c == '0') {
      point -= after_point ? 1 : 0;
    } else {
      digits += c;
      point += after_point ? 0 : 1;
    }
  }
  while (!digits.empty() && digits.back() == '0') {
    digits.pop_back();
  }
  if (digits.empty()) {
    return sign + "0";
  }
  // 0.digits lies in [0.1, 1): past four digits of exponent a float is
  // zero or out of range however many digits there are.
  const long long shifted = std::clamp(point + *exponent, -9999LL, 9999LL);
  return sign + "0." + digits + "e" + std::to_string(shifted);
}

}  // namespace

bool read_detail::skip_to_word() {
  if ((std::cin >> std::ws).eof()) {
    std::cin.setstate(std::ios::failbit);
    return false;
  }
  return true;
}

std::string read_detail::word_copy::finish() {
  if (finished_) {
    return "";
  }
  finished_ = true;
  std::string taken = copy_.release();
  // rdbuf() clears the state, which tells how the extraction went.
  const std::ios::iostate state = std::cin.rdstate();
  std::cin.rdbuf(source_);
  std::cin.clear(state);
  return taken;
}

// True when the number written in `text` (digits with an optional sign,
// fraction and exponent) is zero: no digit of its significand is other
// than 0, whatever its exponent.
bool read_detail::names_zero(const std::string& text) {
  for (const char c : text) {
    if (c == 'e' || c == 'E') {
      break;
    }
    if (c >= '1' && c <= '9') {
      return false;
    }
  }
  return true;
}

// Reads a float whose exponent is written long again, from the same value
// with a short exponent, so that every C runtime gives it the same value;
// sets or clears the failure of std::cin as its range says.
void read_detail::reread_long_exponent(float& n, const std::string& text) {
  const std::optional<std::string> shorter = with_short_exponent(text);
  if (!shorter) {
    return;
  }
  errno = 0;
  const float value = std::strtof(shorter->c_str(), nullptr);
  if (errno == ERANGE && std::isinf(value)) {
    n = std::copysign(std::numeric_limits<float>::max(), value);
    std::cin.setstate(std::ios::failbit);
    return;
  }
  n = value;
  std::cin.clear(std::cin.rdstate() & ~std::ios::failbit);
}

entry read_detail::word_end() {
  // The extraction stopped at a character it looked at and left: unless
  // it is white space, the number was only the start of its word. At the
  // end of the input nothing is left to look at.
  if (!std::cin.eof()) {
    const std::char_traits<char>::int_type next = std::cin.rdbuf()->sgetc();
    if (!std::char_traits<char>::eq_int_type(next,
                                             std::char_traits<char>::eof()) &&
        !std::isspace(std::char_traits<char>::to_char_type(next),
                      std::cin.getloc())) {
      return entry::cut_short;
    }
  }
  return entry::stored;
}

entry read_string(char*& array) {
  std::string word;
  const entry outcome =
      (std::cin >> word).fail() ? entry::input_ended : entry::stored;
  // Owned by nobody: it must outlive the call, and lives until exit. It
  // ends at an inaccessible page, so a callee writing past it faults in
  // the call instead of damaging the program's memory.
  array = platform::guarded_copy(word);
  return outcome;
}
