#include "argument_entry.hpp"

#include <iostream>
#include <string>

#include "texts.hpp"
#include "type_words.hpp"

entry_report enter_argument(zarnik::slot& slot) {
  entry_report report;
  std::cout << texts::type_prompt;
  std::cin >> report.type;
  // Written before the type word is examined, so the end message shares
  // its line.
  std::cout << texts::value_prompt;

  const type_word* const row = find_type_word(report.type);
  if (row == nullptr) {
    std::cout << texts::end_message << std::endl;
    report.outcome = entry::end_of_list;
    return report;
  }
  row->read(slot, report);
  if (const type_word* const held = type_word_held(slot)) {
    std::cout << held->echo << std::endl;
  }
  return report;
}
