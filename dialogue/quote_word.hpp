#ifndef ZARNIK_DIALOGUE_QUOTE_WORD_HPP
#define ZARNIK_DIALOGUE_QUOTE_WORD_HPP

#include <cstddef>
#include <string>
#include <string_view>

/// The most bytes of a word that a line on std::cerr quotes.
inline constexpr std::size_t quoted_bytes = 40;

/// `word` between two `mark`s, as the program's lines on std::cerr quote
/// what the user typed: whole when it has at most 40 bytes; else its first
/// 40 bytes and "...", then its length, "\"12xxxx...\" (1000000 bytes)",
/// so that a line stays a line whatever was typed.
std::string quote_word(std::string_view word, char mark = '"');

#endif  // ZARNIK_DIALOGUE_QUOTE_WORD_HPP
