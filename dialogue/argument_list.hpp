#ifndef ZARNIK_DIALOGUE_ARGUMENT_LIST_HPP
#define ZARNIK_DIALOGUE_ARGUMENT_LIST_HPP

#include <cstdint>
#include <string>

#include <zarnik/invoke.hpp>

#include "argument_entry.hpp"
#include "type_words.hpp"

/// The bookkeeping of one argument list, kept entry by entry: how many
/// slots hold a value, and the first argument whose value the call would
/// not get as typed, with why. A failed read leaves std::cin failed, so the
/// next entry ends the list; a number cut short leaves the rest of its
/// word, which the next entry reads as its type word and which this record
/// adds back to the word it quotes.
class argument_list {
 public:
  /// Takes the report of the entry for argument `number` (one-based), made
  /// on `slot`. Returns false when that entry ended the list.
  bool take(std::uint64_t number, const entry_report& report,
            const zarnik::slot& slot);

  /// The slots that hold a value.
  std::uint64_t entered() const noexcept { return entered_; }

  /// True when an argument's value was not read as typed; the call would
  /// then take fewer arguments, or other values, than were entered.
  bool has_problem() const noexcept { return problem_number_ != 0; }

  /// The first problem, as the line on std::cerr names it:
  /// "argument 2: \"12x\" is not a whole int". Empty when there is none.
  std::string problem() const;

 private:
  std::uint64_t entered_ = 0;
  std::uint64_t problem_number_ = 0;  // 0 while there is no problem
  std::string problem_reason_;
  // The problem is a number cut short whose word the next entry finishes.
  bool word_unfinished_ = false;
  std::string cut_number_;  // the characters the number was read from
  const type_word* cut_row_ = nullptr;  // the type of the number cut
};

#endif  // ZARNIK_DIALOGUE_ARGUMENT_LIST_HPP
