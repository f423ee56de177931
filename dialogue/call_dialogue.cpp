#include "call_dialogue.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <optional>
#include <string>

#include <zarnik/invoke.hpp>

#include "argument_entry.hpp"
#include "argument_list.hpp"
#include "call_report.hpp"
#include "loader.hpp"
#include "make_call.hpp"
#include "passed_buffers.hpp"
#include "quote_word.hpp"
#include "texts.hpp"

int call_dialogue(bool show_result) {
  // Every prompt is flushed before the program waits for input.
  std::cin.tie(&std::cout);

  // Load. A library that cannot be loaded resolves no name, so the dialogue
  // goes on as with any name not found; the reason goes where it cannot
  // change the dialogue's own output.
  std::string load_failure;
  const platform::library library = platform::load("user32.dll", load_failure);
  if (library == nullptr) {
    std::cerr << "call-user32: cannot load user32.dll: " << load_failure
              << '\n';
  }

  // Name. It is the name of the function to call, in user32.dll.
  std::string module_name;
  std::cout << texts::name_prompt;
  std::cin >> module_name;
  const zarnik::function_address function =
      platform::resolve(library, module_name);
  if (function == nullptr) {
    std::cout << module_name << texts::not_found << std::endl;
    return 1;
  }
  std::cout << module_name << texts::found << std::endl;
  std::cout << texts::type_note << std::endl;

  // Return type.
  std::string return_type;
  std::cout << texts::return_type_prompt;
  std::cin >> return_type;
  const std::optional<result_type> result = parse_return_type(return_type);

  // Arguments.
  // NOLINTNEXTLINE(*-avoid-c-arrays): passed to invoke as its first slot
  zarnik::slot args[16];
  std::uint64_t count = 0;
  argument_list list;
  std::array<std::size_t, 16> string_sizes{};  // each string's array
  for (zarnik::slot& slot : args) {
    ++count;
    std::cout << texts::header_before << count << texts::header_after
              << std::endl;
    const entry_report entered = enter_argument(slot);
    string_sizes.at(count - 1) = entered.string_size;
    if (!list.take(count, entered, slot)) {
      break;
    }
  }

  // Decide. A value the user did not type is never passed: the call would
  // take fewer arguments, or other values, than were entered. A dry run is
  // said, so that a typo such as "Int" is seen.
  int status = 0;
  if (list.has_problem()) {
    std::cerr << "call-user32: " << list.problem() << "; no call made\n";
    status = 2;
  } else if (!result && return_type.empty()) {
    std::cerr << "call-user32: input ended before the return type; no call "
                 "made\n";
  } else if (!result) {
    std::cerr << "call-user32: return type " << quote_word(return_type)
              << " is none of int, float, string; no call made\n";
  } else {
    // Call. What a crash reports is made before it; with --show-result,
    // the strings passed are copied, to be compared after it.
    const std::string crash_line =
        "call-user32: the call of " +
        call_report::declaration(c_name(*result), module_name, args, count) +
        " failed: ";
    const passed_buffers buffers =
        show_result ? passed_buffers(args, string_sizes.data(), count)
                    : passed_buffers();
    const call_outcome outcome =
        make_call(*result, args, function, count, crash_line);
    if (show_result) {
      call_report::write_call(
          std::cout,
          call_report::signature(c_name(*result), module_name, args, count,
                                 list.entered()),
          outcome, buffers);
    }
  }

  // Final read.
  std::cin.get();
  return status;
}
