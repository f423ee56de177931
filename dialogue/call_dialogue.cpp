#include "call_dialogue.hpp"

#include <cstdint>
#include <iostream>
#include <string>

#include <zarnik/invoke.hpp>

#include "argument_entry.hpp"
#include "loader.hpp"
#include "texts.hpp"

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
  for (zarnik::slot& slot : args) {
    ++count;
    std::cout << texts::header_before << count << texts::header_after
              << std::endl;
    if (!enter_argument(slot)) {
      break;
    }
  }

  // The result is discarded; another word makes no call.
  if (return_type == "int") {
    zarnik::invoke<int>(args, function, count);
  } else if (return_type == "float") {
    zarnik::invoke<float>(args, function, count);
  } else if (return_type == "string") {
    zarnik::invoke<char*>(args, function, count);
  }

  std::cin.get();
  return 0;
}
