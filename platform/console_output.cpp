#include "console_output.hpp"

#include <cstddef>

#include "native.hpp"

namespace platform {

namespace {

// Code page 932: the first byte of a two-byte character.
bool is_lead_byte(unsigned char byte) noexcept {
  return (byte >= 0x81 && byte <= 0x9f) || (byte >= 0xe0 && byte <= 0xfc);
}

}  // namespace

console_output::console_output(standard_stream stream)
    : write_(native::write_console), handle_(native::console_handle(stream)) {
  if (attached()) {
    pending_.reserve(capacity);
  }
}

console_output::console_output(void* handle)
    : console_output(native::write_console, handle) {}

console_output::console_output(writer write, void* target)
    : write_(write), handle_(target) {
  pending_.reserve(capacity);
}

console_output::~console_output() { write_pending(); }

bool console_output::write_pending() noexcept {
  if (pending_.empty()) {
    return true;
  }
  const bool complete = write_(handle_, pending_.data(), pending_.size());
  // What was not taken is lost; the failure says so.
  pending_.clear();
  return complete;
}

bool console_output::make_room() noexcept {
  // The console would show a lead byte written alone, and its trail byte
  // in the next write, as two wrong characters: the lead byte waits.
  if (!pair_open_ || pending_.size() < 2) {
    return write_pending();
  }
  const char lead = pending_.back();
  pending_.pop_back();
  const bool complete = write_pending();
  pending_ += lead;
  return complete;
}

bool console_output::put(char c) {
  // A line end is written whole: "\r" and "\n" in one write.
  const std::size_t needed = c == '\n' ? 2 : 1;
  if (capacity - pending_.size() < needed && !make_room()) {
    return false;
  }
  if (c == '\n') {
    pending_ += '\r';
  }
  pending_ += c;
  // The byte after a lead byte is its trail byte, or, when it cannot be
  // one (below 0x40, 0x7f, above 0xfc), no lead byte either.
  pair_open_ = !pair_open_ && is_lead_byte(static_cast<unsigned char>(c));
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
