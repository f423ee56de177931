#include "call_dialogue.hpp"

#include <cstddef>
#include <cstdint>
#include <iostream>
#include <limits>
#include <string>

#include <zarnik/invoke.hpp>

#include "argument_entry.hpp"
#include "call_report.hpp"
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

// Calls `function` with the slots, as `return_type` says ("int", "float"
// or "string"). With `show`, the signature and the result follow on
// std::cout; on Windows also the last error, cleared before the call so
// that it is the function's own, and read before anything else runs.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): named at the one call
void make_call(const std::string& return_type, const std::string& name,
               zarnik::slot* args, zarnik::function_address function,
               std::uint64_t count, std::uint64_t entered, bool show) {
  int int_result = 0;
  float float_result = 0.0f;
  const char* pointer_result = nullptr;
#if defined(_WIN32)
  call_report::clear_last_error();
#endif
  if (return_type == "int") {
    int_result = zarnik::invoke<int>(args, function, count);
  } else if (return_type == "float") {
    float_result = zarnik::invoke<float>(args, function, count);
  } else {
    pointer_result = zarnik::invoke<char*>(args, function, count);
  }
#if defined(_WIN32)
  const unsigned long error = call_report::last_error_code();
#endif
  if (!show) {
    return;
  }
  const bool is_int = return_type == "int";
  const bool is_float = return_type == "float";
  std::cout << call_report::signature(is_int     ? "int"
                                      : is_float ? "float"
                                                 : "char*",
                                      name, args, count, entered)
            << std::endl;
  std::cout << (is_int     ? call_report::result(int_result)
                : is_float ? call_report::result(float_result)
                           : call_report::result(pointer_result))
            << std::endl;
#if defined(_WIN32)
  std::cout << call_report::last_error(error) << std::endl;
#endif
}

}  // namespace

int call_dialogue(bool show_result) {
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
  std::uint64_t entered_count = 0;  // the slots that hold a value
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
    ++entered_count;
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
  const bool call =
      unread == 0 && (return_type == "int" || return_type == "float" ||
                      return_type == "string");
  if (unread != 0) {
    std::cerr << "call-user32: argument " << unread << ": " << unread_reason
              << "; no call made\n";
    status = 2;
  } else if (call) {
    make_call(return_type, module_name, args, function, count, entered_count,
              show_result);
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
