#ifndef ZARNIK_DIALOGUE_ARGUMENT_ENTRY_HPP
#define ZARNIK_DIALOGUE_ARGUMENT_ENTRY_HPP

#include <string>

#include <zarnik/invoke.hpp>

/// What one argument entry did with its slot.
enum class entry {
  stored,       ///< the value was read and is in the slot
  end_of_list,  ///< an end word: the slot was left alone
  unreadable,   ///< the value was not a number, or out of its type's range
  input_ended,  ///< the input ended before the value
  cut_short,    ///< a number that ends before its word: the rest is unread
};

/// One argument entry's outcome and the words it took.
struct entry_report {
  entry outcome = entry::stored;
  /// The type word as read; for end_of_list, the end word.
  std::string type;
  /// For cut_short, the characters the number was read from; the rest of
  /// its word is the next entry's type word.
  std::string number;
};

/// Reads one argument from std::cin into `slot`: a type word ("int",
/// "float" or "string"), then its value, echoing the type the slot then
/// holds. Any other type word ends the argument list: the end message is
/// written and the slot is left alone.
///
/// A value that cannot be read still leaves a value of the announced type
/// in the slot and its echo on the output, so the dialogue reads as it
/// would otherwise; the outcome tells why, and std::cin stays failed. That
/// value is 0 (or an empty string) when nothing was read, and the type's
/// nearest limit when the number is out of range; a float too small to be
/// told from zero (1e-50) is out of range too, and its value 0 (subnormal
/// values such as 1e-40 are stored as read). A number followed directly by
/// more of its word (`12abc`, `0x40`, `1.5` for an int) is stored as read
/// and the rest stays in std::cin, as any extraction leaves it; the outcome
/// is then cut_short. A string value is copied into a new character array
/// that is never freed; std::bad_alloc from that copy is passed on.
entry_report enter_argument(zarnik::slot& slot);

#endif  // ZARNIK_DIALOGUE_ARGUMENT_ENTRY_HPP
