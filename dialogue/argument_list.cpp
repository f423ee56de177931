#include "argument_list.hpp"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include "quote_word.hpp"

namespace {

// Why the value in `slot` could not be read.
std::string unread_reason(entry problem, const zarnik::slot& slot) {
  if (problem == entry::input_ended) {
    return "input ended before the value";
  }
  return slot.is<int>() ? "not an int, or out of its range"
                        : "not a float, or out of its range";
}

// The value of `word` when it is 0x or 0X and hexadecimal digits only, and
// the value fits `limit`.
bool hexadecimal(const std::string& word, std::uint64_t limit,
                 std::uint64_t& value) {
  if (word.size() < 3 || word[0] != '0' || (word[1] != 'x' && word[1] != 'X')) {
    return false;
  }
  value = 0;
  for (std::size_t i = 2; i < word.size(); ++i) {
    const char c = word[i];
    std::uint64_t digit = 0;
    if (c >= '0' && c <= '9') {
      digit = static_cast<std::uint64_t>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      digit = static_cast<std::uint64_t>(c - 'a') + 10;
    } else if (c >= 'A' && c <= 'F') {
      digit = static_cast<std::uint64_t>(c - 'A') + 10;
    } else {
      return false;
    }
    if (value > (limit - digit) / 16) {
      return false;
    }
    value = value * 16 + digit;
  }
  return true;
}

// Why a word that is a number only in its leading part was not taken.
// `whole` is false when the rest of the word was never read: the word is
// then shown as far as it was read.
std::string cut_reason(const std::string& word, bool is_int, bool whole) {
  // A word not read to its end ends in "...", as a long word's cut does.
  std::string text = whole || word.size() > quoted_bytes
                         ? quote_word(word)
                         : "\"" + word + "...\"";
  text += is_int ? " is not a whole int" : " is not a whole float";
  // An int takes 0 to INT_MAX so; a float any whole number of 64 bits.
  const std::uint64_t limit =
      is_int ? static_cast<std::uint64_t>(std::numeric_limits<int>::max())
             : std::numeric_limits<std::uint64_t>::max();
  std::uint64_t value = 0;
  if (whole && hexadecimal(word, limit, value)) {
    text += " (hexadecimal is not read: write " + std::to_string(value) + ")";
  }
  return text;
}

}  // namespace

bool argument_list::take(std::uint64_t number, const entry_report& report,
                         const zarnik::slot& slot) {
  // This entry's type word is the rest of the word cut short before it.
  if (word_unfinished_) {
    problem_reason_ = cut_reason(cut_number_ + report.type, cut_int_, true);
    word_unfinished_ = false;
  }
  if (report.outcome == entry::end_of_list) {
    return false;
  }
  ++entered_;
  if (report.outcome != entry::stored && problem_number_ == 0) {
    problem_number_ = number;
    if (report.outcome == entry::cut_short) {
      word_unfinished_ = true;
      cut_number_ = report.number;
      cut_int_ = slot.is<int>();
      problem_reason_ = cut_reason(cut_number_, cut_int_, false);
    } else {
      problem_reason_ = unread_reason(report.outcome, slot);
    }
  }
  return true;
}

std::string argument_list::problem() const {
  if (!has_problem()) {
    return "";
  }
  return "argument " + std::to_string(problem_number_) + ": " + problem_reason_;
}
