#include "console_hint.hpp"

#include <iostream>
#include <optional>

#include "console_output.hpp"

void write_console_hint() {
  const std::optional<unsigned> code_page =
      platform::console_output_code_page();
  if (!code_page || *code_page == 932) {
    return;
  }
  std::cerr << "call-user32: this console uses code page " << *code_page
            << "; the dialogue is written in code page 932 (Japanese): run "
               "\"chcp 932\" first, with a font that has Japanese "
               "characters\n";
}
