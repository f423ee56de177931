#ifndef ZARNIK_DIALOGUE_READ_VALUE_HPP
#define ZARNIK_DIALOGUE_READ_VALUE_HPP

#include <cstddef>
#include <string>

#include "argument_entry.hpp"

/// Reads a number (int or float) from std::cin into `n`, and into `text`
/// the characters it was read from. The blanks before it are skipped
/// first, as the extraction would, so that input ending there is told from
/// a word that is no number. A float too small to be told from zero is
/// unreadable, as one too large is; a number followed directly by more of
/// its word is cut_short, the rest left in std::cin.
template <typename Number>
entry read_number(Number& n, std::string& text);

/// Reads a word from std::cin into a new character array, the word and its
/// NUL, owned by nobody: `array` and its `size`. At the end of the input
/// the array holds the empty string and the outcome is input_ended.
/// std::bad_alloc is passed on.
entry read_string(char*& array, std::size_t& size);

#endif  // ZARNIK_DIALOGUE_READ_VALUE_HPP
