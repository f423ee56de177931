/*
 * Quotes a word at bounded length: 41 bytes show as 40, dots and the full count.
 */
#include "quote_word.hpp"

#include <string>
#include <string_view>

std::string quote_word(std::string_view word, char mark) {
  if (word.size() <= quoted_bytes) {
    return mark + std::string(word) + mark;
  }
  return mark + std::string(word.substr(0, quoted_bytes)) + "..." + mark +
         " (" + std::to_string(word.size()) + " bytes)";
}
