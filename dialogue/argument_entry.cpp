#include "argument_entry.hpp"

#include <cstring>
#include <iostream>
#include <string>

#include "texts.hpp"

bool enter_argument(zarnik::slot& slot) {
  std::string type;
  std::cout << texts::type_prompt;
  std::cin >> type;
  // Written before the type word is examined, so the end message shares
  // its line.
  std::cout << texts::value_prompt;

  if (type == "int") {
    int n = 0;
    std::cin >> n;
    slot = n;
  } else if (type == "float") {
    float n = 0.0f;
    std::cin >> n;
    slot = n;
  } else if (type == "string") {
    std::string str;
    std::cin >> str;
    // Owned by nobody: it must outlive the call, and lives until exit.
    // NOLINTNEXTLINE(cppcoreguidelines-owning-memory): as said above
    char* const p = new char[str.size() + 1];
    std::memcpy(p, str.c_str(), str.size() + 1);
    slot = p;
  } else {
    std::cout << texts::end_message << std::endl;
    return false;
  }

  if (slot.is<int>()) {
    std::cout << texts::int_echo << std::endl;
  } else if (slot.is<float>()) {
    std::cout << texts::float_echo << std::endl;
  } else if (slot.is<char*>()) {
    std::cout << texts::string_echo << std::endl;
  }
  return true;
}
