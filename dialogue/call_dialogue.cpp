#include "call_dialogue.hpp"

#include <cstdint>
#include <iostream>
#include <string>

#include <zarnik/invoke.hpp>

#include "argument_entry.hpp"
#include "loader.hpp"
#include "texts.hpp"

namespace {

// Why the value in `slot` could not be read, for the line on std::cerr.
const char* reason(entry problem, const zarnik::slot& slot) {
  if (problem == entry::input_ended) {
    return "input ended before the value";
  }
  return slot.is<int>() ? "not an int, or out of its range"
                        : "not a float, or out of its range";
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
  // The number of an argument whose value could not be read, and why. Its
  // failure leaves std::cin failed, so the next entry ends the list.
  std::uint64_t unread = 0;
  const char* unread_reason = "";
  for (zarnik::slot& slot : args) {
    ++count;
    std::cout << texts::header_before << count << texts::header_after
              << std::endl;
    const entry entered = enter_argument(slot);
    if (entered == entry::end_of_list) {
      break;
    }
    if (entered != entry::stored && unread == 0) {
      unread = count;
      unread_reason = reason(entered, slot);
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
