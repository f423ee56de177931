#ifndef ZARNIK_DIALOGUE_OUTPUT_WATCH_HPP
#define ZARNIK_DIALOGUE_OUTPUT_WATCH_HPP

#include <streambuf>

/// A stream buffer that passes all output on to another one unchanged and
/// remembers the first time that one failed to take it, with the system's
/// reason (errno) read right after the failing call. It holds no output of
/// its own, so every write and flush reaches the other buffer at once.
class output_watch final : public std::streambuf {
 public:
  explicit output_watch(std::streambuf& target) noexcept : target_(&target) {}

  bool failed() const noexcept { return failed_; }
  /// errno at the first failure; 0 when the system gave no reason.
  int error() const noexcept { return error_; }
  /// Records a failure seen outside this buffer, such as the final flush.
  void note_failure(int error) noexcept;

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* text, std::streamsize size) override;
  int sync() override;

 private:
  std::streambuf* target_;
  bool failed_ = false;
  int error_ = 0;
};

#endif  // ZARNIK_DIALOGUE_OUTPUT_WATCH_HPP
