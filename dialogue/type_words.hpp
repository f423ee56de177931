#ifndef ZARNIK_DIALOGUE_TYPE_WORDS_HPP
#define ZARNIK_DIALOGUE_TYPE_WORDS_HPP

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include <zarnik/invoke.hpp>

#include "argument_entry.hpp"

// The program's type words, one row for each type a value or a result can
// have: the argument entry, the call, its report and the argument list all
// read this table. Adding a type word is adding a type to argument_types
// and its row in type_words.cpp.

/// The types of the values the dialogue reads and passes, in the order the
/// invoker's walk tests them; they are also the result types.
using argument_types = zarnik::type_list<int, float, char*>;

/// The most arguments a call passes.
inline constexpr std::size_t max_passed = zarnik::default_max_arity;

namespace detail {
template <class List>
struct variant_of;
template <class... Types>
struct variant_of<zarnik::type_list<Types...>> {
  using type = std::variant<Types...>;
};
}  // namespace detail

/// A value of one of argument_types: what a call returned.
using typed_value = detail::variant_of<argument_types>::type;

/// One type word and what the program does with its type.
struct type_word {
  /// The word the user types: "int".
  std::string_view word;
  /// The type's C spelling, as the report and the crash line give it:
  /// "int".
  std::string_view c_name;
  /// The echo after a value of the type is stored: "I am int type.".
  const char* echo;
  /// The type with an article, as "not an int, or out of its range" has it.
  std::string_view with_article;
  /// The largest value a hexadecimal word may have that the refusal of a
  /// number cut short suggests writing in decimal; 0 for none.
  std::uint64_t hexadecimal_limit;
  /// Reads a value of the type from std::cin into `slot` (see
  /// enter_argument for the outcomes).
  void (*read)(zarnik::slot& slot, entry_report& report);
  /// True when `slot` holds a value of the type.
  bool (*held_by)(const zarnik::slot& slot);
  /// Calls `function` with the leading slots of `args` (at most `count`)
  /// through invoke<R>, R the row's type.
  typed_value (*call)(zarnik::slot* args, zarnik::function_address function,
                      std::size_t count);
  /// "result: int 1 (0x00000001)": the result line for a value of the
  /// type, which `value` holds.
  std::string (*result_line)(const typed_value& value);
};

/// The row whose word is `word`, compared exactly; null for any other word.
const type_word* find_type_word(std::string_view word);

/// The words of the rows in order, "int, float, string".
std::string type_word_list();

/// The row of the type `slot` holds; null when it holds none of them.
const type_word* type_word_held(const zarnik::slot& slot);

/// How many slots a call passes: the leading slots of `args`, up to
/// `count` and at most max_passed, that hold a value of argument_types, as
/// the invoker's walk binds them (zarnik::prepare's arity).
std::size_t passed_count(const zarnik::slot* args, std::size_t count);

#endif  // ZARNIK_DIALOGUE_TYPE_WORDS_HPP
