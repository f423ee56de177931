#include "console_hint.hpp"

#include <optional>
#include <string>

#include "console_output.hpp"
#include "error_line.hpp"

void write_console_hint() {
  const std::optional<unsigned> code_page =
      platform::console_output_code_page();
  if (!code_page || *code_page == 932) {
    return;
  }
  write_error_line("this console uses code page " + std::to_string(*code_page) +
                   "; the dialogue is written in code page 932 (Japanese): "
                   "run \"chcp 932\" first, with a font that has Japanese "
                   "characters");
}
