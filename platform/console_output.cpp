#include "console_output.hpp"

#include <cstddef>

#include "native.hpp"

namespace platform {

console_output::console_output(standard_stream stream)
    : handle_(native::console_handle(stream)) {
  if (attached()) {
    pending_.reserve(capacity);
  }
}

console_output::~console_output() { write_pending(); }

bool console_output::write_pending() noexcept {
  const bool complete =
      native::write_console(handle_, pending_.data(), pending_.size());
  // What was not taken is lost; the failure says so.
  pending_.clear();
  return complete;
}

bool console_output::put(char c) {
  // A line end is written whole: "\r" and "\n" in one write.
  const std::size_t needed = c == '\n' ? 2 : 1;
  if (capacity - pending_.size() < needed && !write_pending()) {
    return false;
  }
  if (c == '\n') {
    pending_ += '\r';
  }
  pending_ += c;
  return true;
}

console_output::int_type console_output::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) {
    return traits_type::not_eof(c);
  }
  if (!put(traits_type::to_char_type(c))) {
    return traits_type::eof();
  }
  return c;
}

std::streamsize console_output::xsputn(const char* text, std::streamsize size) {
  std::streamsize taken = 0;
  while (taken < size && put(text[taken])) {
    ++taken;
  }
  return taken;
}

int console_output::sync() { return write_pending() ? 0 : -1; }

}  // namespace platform
