#ifndef ZARNIK_DIALOGUE_READ_VALUE_HPP
#define ZARNIK_DIALOGUE_READ_VALUE_HPP

#include <cstddef>
#include <iostream>
#include <streambuf>
#include <string>
#include <type_traits>
#include <utility>

#include "argument_entry.hpp"

namespace read_detail {

// Hands on the characters of another stream buffer one at a time and keeps
// a copy of each one taken. The character shown but not yet taken is still
// the other buffer's, so putting that one back in place loses nothing and
// reads nothing more than the reader itself looked at.
class copy_taken final : public std::streambuf {
 public:
  explicit copy_taken(std::streambuf& source) noexcept : source_(&source) {}

  /// The characters taken so far, handed over.
  std::string release() {
    settle();
    return std::move(taken_);
  }

 protected:
  int_type underflow() override {
    settle();
    const int_type c = source_->sgetc();
    if (traits_type::eq_int_type(c, traits_type::eof())) {
      return c;
    }
    shown_ = traits_type::to_char_type(c);
    setg(&shown_, &shown_, &shown_ + 1);
    return c;
  }

 private:
  // Takes the shown character from the source once the reader moved past
  // it.
  void settle() {
    if (gptr() != nullptr && gptr() == egptr()) {
      taken_ += shown_;
      source_->sbumpc();
      setg(nullptr, nullptr, nullptr);
    }
  }

  std::streambuf* source_;
  char shown_ = '\0';
  std::string taken_;
};

/// Skips the blanks before a word, as an extraction would, so that input
/// ending there is told from a word that is no number: false (and
/// std::cin failed) at the end of the input.
bool skip_to_word();

/// While it lives, std::cin reads through a copy_taken of its buffer.
class word_copy {
 public:
  word_copy() : source_(std::cin.rdbuf()), copy_(*source_) {
    std::cin.rdbuf(&copy_);
  }
  word_copy(const word_copy&) = delete;
  word_copy& operator=(const word_copy&) = delete;
  ~word_copy() { finish(); }

  /// Gives std::cin its own buffer back, with the state the extraction
  /// left, and returns the characters it took.
  std::string finish();

 private:
  std::streambuf* source_;
  copy_taken copy_;
  bool finished_ = false;
};

/// True when the number written in `text` is zero.
bool names_zero(const std::string& text);

/// A float whose exponent is written with more than four digits, read
/// again so that every C runtime gives it the same value.
void reread_long_exponent(float& n, const std::string& text);

/// stored, or cut_short when std::cin stopped inside a word.
entry word_end();

}  // namespace read_detail

/// Reads a number (an arithmetic type) from std::cin into `n`, and into
/// `text` the characters it was read from. The blanks before it are
/// skipped first. A float too small to be told from zero is unreadable,
/// as one too large is; a number followed directly by more of its word is
/// cut_short, the rest left in std::cin.
template <typename Number>
entry read_number(Number& n, std::string& text) {
  if (!read_detail::skip_to_word()) {
    return entry::input_ended;
  }
  {
    read_detail::word_copy copy;
    std::cin >> n;
    text = copy.finish();
  }
  if constexpr (std::is_same_v<Number, float>) {
    read_detail::reread_long_exponent(n, text);
  }
  if (std::cin.fail()) {
    return entry::unreadable;
  }
  // A number too small for its type reads as zero without failing: it is
  // out of the type's range as much as one too large, which fails.
  if constexpr (std::is_floating_point_v<Number>) {
    if (n == 0 && !read_detail::names_zero(text)) {
      std::cin.setstate(std::ios::failbit);
      return entry::unreadable;
    }
  }
  return read_detail::word_end();
}

/// Reads a word from std::cin into `array`, a new guarded array of the
/// word and its NUL, owned by nobody. At the end of the input the array
/// holds the empty string and the outcome is input_ended. std::bad_alloc
/// is passed on.
entry read_string(char*& array);

#endif  // ZARNIK_DIALOGUE_READ_VALUE_HPP
