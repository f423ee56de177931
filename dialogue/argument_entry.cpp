#include "argument_entry.hpp"

#include <cstring>
#include <iostream>
#include <string>

#include "texts.hpp"

namespace {

// Reads a number into `n`. The blanks before it are skipped first, as the
// extraction would, so that input ending there is told from a word that is
// no number.
template <typename Number>
entry read_number(Number& n) {
  if ((std::cin >> std::ws).eof()) {
    std::cin.setstate(std::ios::failbit);
    return entry::input_ended;
  }
  if (!(std::cin >> n)) {
    return entry::unreadable;
  }
  return entry::stored;
}

}  // namespace

entry enter_argument(zarnik::slot& slot) {
  std::string type;
  std::cout << texts::type_prompt;
  std::cin >> type;
  // Written before the type word is examined, so the end message shares
  // its line.
  std::cout << texts::value_prompt;

  entry result = entry::stored;
  if (type == "int") {
    int n = 0;
    result = read_number(n);
    slot = n;
  } else if (type == "float") {
    float n = 0.0f;
    result = read_number(n);
    slot = n;
  } else if (type == "string") {
    std::string str;
    if (!(std::cin >> str)) {
      result = entry::input_ended;
    }
    // Owned by nobody: it must outlive the call, and lives until exit.
    // NOLINTNEXTLINE(cppcoreguidelines-owning-memory): as said above
    char* const p = new char[str.size() + 1];
    std::memcpy(p, str.c_str(), str.size() + 1);
    slot = p;
  } else {
    std::cout << texts::end_message << std::endl;
    return entry::end_of_list;
  }

  if (slot.is<int>()) {
    std::cout << texts::int_echo << std::endl;
  } else if (slot.is<float>()) {
    std::cout << texts::float_echo << std::endl;
  } else if (slot.is<char*>()) {
    std::cout << texts::string_echo << std::endl;
  }
  return result;
}
