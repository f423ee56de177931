#include "call_dialogue.hpp"

#include <cstddef>
#include <iostream>
#include <string>

#include <zarnik/invoke.hpp>

#include "argument_entry.hpp"
#include "argument_list.hpp"
#include "call_report.hpp"
#include "error_line.hpp"
#include "exit_status.hpp"
#include "loader.hpp"
#include "make_call.hpp"
#include "passed_buffers.hpp"
#include "quote_word.hpp"
#include "texts.hpp"
#include "type_words.hpp"

namespace {

// The slots of one dialogue.
constexpr std::size_t slot_count = 16;

// Loads user32.dll and resolves the name the user enters, into `name`;
// null when it does not resolve. A library that cannot be loaded resolves
// no name, so the dialogue goes on as with any name not found; the reason
// goes where it cannot change the dialogue's own output.
zarnik::function_address enter_function(std::string& name) {
  std::string load_failure;
  const platform::library library = platform::load("user32.dll", load_failure);
  if (library == nullptr) {
    write_error_line("cannot load user32.dll: " + load_failure);
  }
  std::cout << texts::name_prompt;
  std::cin >> name;
  const zarnik::function_address function = platform::resolve(library, name);
  std::cout << name << (function == nullptr ? texts::not_found : texts::found)
            << std::endl;
  return function;
}

// Fills the slots of `args` in order, header by header, until an entry
// ends the list or every slot is filled. Returns the one-based number of
// the last header written: the slot that ended the list is counted.
std::size_t enter_arguments(zarnik::slot* args, argument_list& list) {
  std::size_t count = 0;
  while (count < slot_count) {
    ++count;
    std::cout << texts::header_before << count << texts::header_after
              << std::endl;
    const entry_report entered = enter_argument(args[count - 1]);
    if (!list.take(count, entered, args[count - 1])) {
      break;
    }
  }
  return count;
}

// Why no call is to be made, as the line on standard error says it; empty when
// the call is to be made. A value the user did not type is never passed:
// the call would take fewer arguments, or other values, than were entered.
// A dry run is said, so that a typo such as "Int" is seen.
std::string refusal(const argument_list& list, const type_word* result,
                    const std::string& return_type) {
  if (list.has_problem()) {
    return list.problem();
  }
  if (result == nullptr && return_type.empty()) {
    return "input ended before the return type";
  }
  if (result == nullptr) {
    return "return type " + quote_word(return_type) + " is none of " +
           type_word_list();
  }
  return "";
}

// Makes the call; with `show_result` its lines follow, the strings passed
// copied before it to be compared after it.
void call_and_report(const planned_call& call, const argument_list& list,
                     bool show_result) {
  const passed_buffers buffers =
      show_result ? passed_buffers(call.args, call.count) : passed_buffers();
  const call_outcome outcome = make_call(call);
  if (show_result) {
    call_report::write_call(std::cout,
                            call_report::signature(call, list.entered()),
                            outcome, buffers);
  }
}

}  // namespace

int call_dialogue(bool show_result) {
  // Every prompt is flushed before the program waits for input.
  std::cin.tie(&std::cout);

  // Name. It is the name of the function to call, in user32.dll.
  std::string module_name;
  const zarnik::function_address function = enter_function(module_name);
  if (function == nullptr) {
    return exit_status::name_not_found;
  }
  std::cout << texts::type_note << std::endl;

  // Return type.
  std::string return_type;
  std::cout << texts::return_type_prompt;
  std::cin >> return_type;
  const type_word* const result = find_type_word(return_type);

  // Arguments.
  // NOLINTNEXTLINE(*-avoid-c-arrays): passed to invoke as its first slot
  zarnik::slot args[slot_count];
  argument_list list;
  const std::size_t count = enter_arguments(args, list);

  // Decide, then call.
  const std::string why_not = refusal(list, result, return_type);
  if (why_not.empty()) {
    call_and_report({*result, module_name, function, args, count}, list,
                    show_result);
  } else {
    write_error_line(why_not + "; no call made");
  }

  // Final read.
  std::cin.get();
  return list.has_problem() ? exit_status::value_not_read
                            : exit_status::dialogue_ended;
}
