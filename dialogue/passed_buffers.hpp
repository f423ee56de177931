#ifndef ZARNIK_DIALOGUE_PASSED_BUFFERS_HPP
#define ZARNIK_DIALOGUE_PASSED_BUFFERS_HPP

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <zarnik/invoke.hpp>

/// The char* arguments that a call is passed, each with a copy of its
/// buffer made before the call, so that afterwards the program can say
/// what the function wrote there and where a pointer it returned points.
/// Only the program's own buffers are read, each within its size.
class passed_buffers {
 public:
  /// Watches nothing.
  passed_buffers() = default;

  /// Copies the buffers of the char* arguments that the call passes (the
  /// leading slots of `args` up to `count`, at most four, that hold a
  /// value), each whole: its word and the NUL after it, as the string
  /// argument's guarded array records it. A char* that points at no such
  /// array is not watched.
  passed_buffers(const zarnik::slot* args, std::uint64_t count);

  /// For each buffer whose bytes differ from its copy, in argument order:
  /// "argument 1 after the call: char* \"HELLO\"", the text up to the
  /// first NUL in the buffer, or the whole buffer followed by
  /// " (no NUL in its 6 bytes)".
  std::vector<std::string> changed() const;

  /// " (argument 1's buffer)", or " (argument 1's buffer + 3)", when
  /// `pointer` points at a byte of a watched buffer; "" otherwise. Only
  /// the address is compared: nothing is read where it points.
  std::string named(const void* pointer) const;

 private:
  struct buffer {
    std::uint64_t number;  // the argument's, one-based
    const char* data;
    std::string before;  // the bytes before the call, NULs and all
  };
  std::vector<buffer> buffers_;
};

/// `bytes` between double quotes, as the after-the-call line shows them:
/// bytes below 0x20 and 0x7f escaped (\t, \n, \r, else \x1b), and `"` and
/// `\` as \" and \\. Other bytes stand as they are, the text being code
/// page 932: a two-byte character is kept whole, its second byte even when
/// it is a `\`, while a first byte without its second is escaped, so that
/// it takes no part of the text after it.
std::string quote_bytes(std::string_view bytes);

#endif  // ZARNIK_DIALOGUE_PASSED_BUFFERS_HPP
