#include "argument_entry.hpp"

#include <iostream>
#include <locale>
#include <streambuf>
#include <string>
#include <type_traits>
#include <utility>

#include "guarded_buffer.hpp"
#include "texts.hpp"

namespace {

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

// True when the number written in `text` (digits with an optional sign,
// fraction and exponent) is zero: no digit of its significand is other
// than 0, whatever its exponent.
bool names_zero(const std::string& text) {
  for (const char c : text) {
    if (c == 'e' || c == 'E') {
      break;
    }
    if (c >= '1' && c <= '9') {
      return false;
    }
  }
  return true;
}

// Reads a number into `n`, and into `text` the characters it was read
// from. The blanks before it are skipped first, as the extraction would,
// so that input ending there is told from a word that is no number.
template <typename Number>
entry read_number(Number& n, std::string& text) {
  if ((std::cin >> std::ws).eof()) {
    std::cin.setstate(std::ios::failbit);
    return entry::input_ended;
  }
  std::streambuf* const source = std::cin.rdbuf();
  copy_taken copy(*source);
  std::cin.rdbuf(&copy);
  std::cin >> n;
  text = copy.release();
  // rdbuf() clears the state, which tells how the extraction went.
  const std::ios::iostate state = std::cin.rdstate();
  std::cin.rdbuf(source);
  std::cin.clear(state);
  if (std::cin.fail()) {
    return entry::unreadable;
  }
  // A number too small for its type reads as zero without failing: it is
  // out of the type's range as much as one too large, which fails.
  if constexpr (std::is_floating_point_v<Number>) {
    if (n == 0 && !names_zero(text)) {
      std::cin.setstate(std::ios::failbit);
      return entry::unreadable;
    }
  }
  // The extraction stopped at a character it looked at and left: unless
  // it is white space, the number was only the start of its word. At the
  // end of the input nothing is left to look at.
  if (!std::cin.eof()) {
    const std::char_traits<char>::int_type next = source->sgetc();
    if (!std::char_traits<char>::eq_int_type(next,
                                             std::char_traits<char>::eof()) &&
        !std::isspace(std::char_traits<char>::to_char_type(next),
                      std::cin.getloc())) {
      return entry::cut_short;
    }
  }
  return entry::stored;
}

}  // namespace

entry_report enter_argument(zarnik::slot& slot) {
  entry_report report;
  std::string& type = report.type;
  std::cout << texts::type_prompt;
  std::cin >> type;
  // Written before the type word is examined, so the end message shares
  // its line.
  std::cout << texts::value_prompt;

  if (type == "int") {
    int n = 0;
    report.outcome = read_number(n, report.number);
    slot = n;
  } else if (type == "float") {
    float n = 0.0f;
    report.outcome = read_number(n, report.number);
    slot = n;
  } else if (type == "string") {
    std::string str;
    if (!(std::cin >> str)) {
      report.outcome = entry::input_ended;
    }
    // Owned by nobody: it must outlive the call, and lives until exit. It
    // ends at an inaccessible page, so a callee writing past it faults in
    // the call instead of damaging the program's memory.
    slot = platform::guarded_copy(str);
    report.string_size = str.size() + 1;
  } else {
    std::cout << texts::end_message << std::endl;
    report.outcome = entry::end_of_list;
    return report;
  }

  if (slot.is<int>()) {
    std::cout << texts::int_echo << std::endl;
  } else if (slot.is<float>()) {
    std::cout << texts::float_echo << std::endl;
  } else if (slot.is<char*>()) {
    std::cout << texts::string_echo << std::endl;
  }
  return report;
}
