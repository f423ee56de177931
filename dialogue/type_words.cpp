#include "type_words.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include <zarnik/invoke.hpp>
#include <zarnik/prepared_call.hpp>

#include "call_report.hpp"
#include "read_value.hpp"

namespace {

// What differs between the types: one specialization for each type of
// argument_types, with its words, how a value is read into a slot, and
// its result line.
template <class T>
struct row_of;

// What the number types share: a value read as a number, and the result
// line of call_report.
template <class Number>
struct number_row {
  static void read(zarnik::slot& slot, entry_report& report) {
    Number n{};
    report.outcome = read_number(n, report.number);
    slot = n;
  }
  static std::string result(Number value) { return call_report::result(value); }
};

template <>
struct row_of<int> : number_row<int> {
  static constexpr std::string_view word = "int";
  static constexpr std::string_view c_name = "int";
  static constexpr const char* echo = "I am int type.";
  static constexpr std::string_view with_article = "an int";
  // 0 to INT_MAX, as the int the word was meant to be.
  static constexpr std::uint64_t hexadecimal_limit =
      static_cast<std::uint64_t>(std::numeric_limits<int>::max());
};

template <>
struct row_of<float> : number_row<float> {
  static constexpr std::string_view word = "float";
  static constexpr std::string_view c_name = "float";
  static constexpr const char* echo = "I am float type.";
  static constexpr std::string_view with_article = "a float";
  // Any whole number of 64 bits.
  static constexpr std::uint64_t hexadecimal_limit =
      std::numeric_limits<std::uint64_t>::max();
};

template <>
struct row_of<char*> {
  static constexpr std::string_view word = "string";
  static constexpr std::string_view c_name = "char*";
  static constexpr const char* echo = "I am char* type.";
  static constexpr std::string_view with_article = "a string";
  static constexpr std::uint64_t hexadecimal_limit = 0;
  static void read(zarnik::slot& slot, entry_report& report) {
    char* array = nullptr;
    report.outcome = read_string(array);
    slot = array;
  }
  static std::string result(const char* value) {
    return call_report::result(value);
  }
};

// The call with result R. Through invoke<R> while the types are the
// invoker's own, so that compiled mode's one instance of the tree is used.
template <class R>
typed_value call_returning(zarnik::slot* args,
                           zarnik::function_address function,
                           std::size_t count) {
  if constexpr (std::is_same_v<argument_types,
                               zarnik::default_argument_types> &&
                max_passed == zarnik::default_max_arity) {
    return zarnik::invoke<R>(args, function, count);
  } else {
    zarnik::caller<R, argument_types, max_passed> record(function, count);
    return record.call(args);
  }
}

template <class T>
constexpr type_word row_for() {
  using traits = row_of<T>;
  return {traits::word,
          traits::c_name,
          traits::echo,
          traits::with_article,
          traits::hexadecimal_limit,
          &traits::read,
          [](const zarnik::slot& slot) { return slot.is<T>(); },
          &call_returning<T>,
          [](const typed_value& value) {
            return traits::result(std::get<T>(value));
          }};
}

template <class... Types>
constexpr std::array<type_word, sizeof...(Types)> rows(
    zarnik::type_list<Types...> /*types*/) {
  return {row_for<Types>()...};
}

constexpr auto table = rows(argument_types{});

// The row for which `matches` is true, or null.
template <class Test>
const type_word* find_row(Test matches) {
  const auto* const row = std::find_if(table.begin(), table.end(), matches);
  return row == table.end() ? nullptr : row;
}

}  // namespace

const type_word* find_type_word(std::string_view word) {
  return find_row([word](const type_word& row) { return row.word == word; });
}

std::string type_word_list() {
  std::string words;
  for (const type_word& row : table) {
    words += (words.empty() ? "" : ", ") + std::string(row.word);
  }
  return words;
}

const type_word* type_word_held(const zarnik::slot& slot) {
  return find_row([&slot](const type_word& row) { return row.held_by(slot); });
}

std::size_t passed_count(const zarnik::slot* args, std::size_t count) {
  // The invoker's own walk, which binds the slots and calls nothing.
  return zarnik::prepare<int, argument_types, max_passed>(args, nullptr, count)
      .arity();
}
