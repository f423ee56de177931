/*
 * Forwards writes and flushes to the target buffer and turns its failure returns into a lasting
 * record. The overrides share note_failure, which keeps the first error and ignores later ones.
 */
#include "output_watch.hpp"

#include <cerrno>

void output_watch::note_failure(int error) noexcept {
  if (!failed_) {
    failed_ = true;
    error_ = error;
  }
}

// Each forward starts with errno cleared, so a failure reports only what
// that call set.

output_watch::int_type output_watch::overflow(int_type c) {
  // With eof there is no character to write, and returning a non-eof value reports success.
  if (traits_type::eq_int_type(c, traits_type::eof())) {
    return traits_type::not_eof(c);
  }
  errno = 0;
  const int_type put = target_->sputc(traits_type::to_char_type(c));
  if (traits_type::eq_int_type(put, traits_type::eof())) {
    note_failure(errno);
  }
  return put;
}

std::streamsize output_watch::xsputn(const char* text, std::streamsize size) {
  errno = 0;
  const std::streamsize put = target_->sputn(text, size);
  // A partial write counts as a failure too.
  if (put < size) {
    note_failure(errno);
  }
  return put;
}

int output_watch::sync() {
  errno = 0;
  const int synced = target_->pubsync();
  if (synced != 0) {
    note_failure(errno);
  }
  return synced;
}
