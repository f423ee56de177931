#include "call_dialogue.hpp"

#include <cstddef>
#include <cstdint>
#include <iostream>
#include <limits>
#include <string>

#include <zarnik/invoke.hpp>

#include "argument_entry.hpp"
#include "loader.hpp"
#include "texts.hpp"

namespace {

// Why the value in `slot` could not be read, for the line on std::cerr.
std::string reason(entry problem, const zarnik::slot& slot) {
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
      digit = static_cast<std::uint64_t>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
      digit = static_cast<std::uint64_t>(c - 'A' + 10);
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
  std::string text = "\"" + word + (whole ? "\"" : "...\"");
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

int call_dialogue() {
  // Every prompt is flushed before the program waits for input.
  std::cin.tie(&std::cout);

  std::string load_failure;
  const loader::library library = loader::load("user32.dll", load_failure);
  // The dialogue goes on as with any name not found; the reason goes
  // where it cannot change the dialogue's own output.
  if (library == nullptr) {
    std::cerr << "call-user32: cannot load user32.dll: " << load_failure
              << '\n';
  }

  std::string module_name;
  std::cout << texts::name_prompt;
  std::cin >> module_name;

  const zarnik::function_address function =
      loader::resolve(library, module_name);
  if (function == nullptr) {
    std::cout << module_name << texts::not_found << std::endl;
    return 1;
  }

  std::cout << module_name << texts::found << std::endl;
  std::cout << texts::type_note << std::endl;

  std::string return_type;
  std::cout << texts::return_type_prompt;
  std::cin >> return_type;

  // NOLINTNEXTLINE(*-avoid-c-arrays): passed to invoke as its first slot
  zarnik::slot args[16];
  std::uint64_t count = 0;
  // The number of the first argument whose value the call would not get
  // as typed, and why. A failed read leaves std::cin failed, so the next
  // entry ends the list; a number cut short leaves the rest of its word,
  // which the next entry reads as its type word.
  std::uint64_t unread = 0;
  std::string unread_reason;
  bool cut = false;  // argument `unread` was cut short, its word not whole
  std::string cut_number;
  bool cut_int = false;
  for (zarnik::slot& slot : args) {
    ++count;
    std::cout << texts::header_before << count << texts::header_after
              << std::endl;
    const entry_report entered = enter_argument(slot);
    if (cut) {
      unread_reason = cut_reason(cut_number + entered.type, cut_int, true);
      cut = false;
    }
    if (entered.outcome == entry::end_of_list) {
      break;
    }
    if (entered.outcome != entry::stored && unread == 0) {
      unread = count;
      if (entered.outcome == entry::cut_short) {
        cut = true;
        cut_number = entered.number;
        cut_int = slot.is<int>();
        unread_reason = cut_reason(cut_number, cut_int, false);
      } else {
        unread_reason = reason(entered.outcome, slot);
      }
    }
  }

  // A value the user did not type is never passed: the call would take
  // fewer arguments, or other values, than were entered.
  int status = 0;
  if (unread != 0) {
    std::cerr << "call-user32: argument " << unread << ": " << unread_reason
              << "; no call made\n";
    status = 2;
  } else if (return_type == "int") {
    // The result is discarded.
    zarnik::invoke<int>(args, function, count);
  } else if (return_type == "float") {
    zarnik::invoke<float>(args, function, count);
  } else if (return_type == "string") {
    zarnik::invoke<char*>(args, function, count);
  } else if (return_type.empty()) {
    std::cerr << "call-user32: input ended before the return type; no call "
                 "made\n";
  } else {
    // A dry run, but said, so that a typo such as "Int" is seen.
    std::cerr << "call-user32: return type \"" << return_type
              << "\" is none of int, float, string; no call made\n";
  }

  std::cin.get();
  return status;
}
