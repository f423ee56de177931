#include "error_line.hpp"

#include <iostream>
#include <string>
#include <string_view>

void write_error_line(std::string_view text) {
  std::string line = "call-user32: ";
  line += text;
  line += '\n';
  std::cerr << line;
}
