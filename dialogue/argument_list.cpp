#include "argument_list.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

#include "quote_word.hpp"
#include "type_words.hpp"

namespace {

// Why the value in `slot` could not be read.
std::string unread_reason(entry problem, const zarnik::slot& slot) {
  if (problem == entry::input_ended) {
    return "input ended before the value";
  }
  const type_word* const row = type_word_held(slot);
  return "not " + std::string(row->with_article) + ", or out of its range";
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
std::string cut_reason(const std::string& word, const type_word& row,
                       bool whole) {
  // A word not read to its end ends in "...", as a long word's cut does.
  std::string text = whole || word.size() > quoted_bytes
                         ? quote_word(word)
                         : "\"" + word + "...\"";
  text += " is not a whole " + std::string(row.c_name);
  std::uint64_t value = 0;
  if (whole && row.hexadecimal_limit != 0 &&
      hexadecimal(word, row.hexadecimal_limit, value)) {
    text += " (hexadecimal is not read: write " + std::to_string(value) + ")";
  }
  return text;
}

}  // namespace

bool argument_list::take(std::uint64_t number, const entry_report& report,
                         const zarnik::slot& slot) {
  // This entry's type word is the rest of the word cut short before it.
  if (word_unfinished_) {
    problem_reason_ = cut_reason(cut_number_ + report.type, *cut_row_, true);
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
      cut_row_ = type_word_held(slot);
      problem_reason_ = cut_reason(cut_number_, *cut_row_, false);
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
