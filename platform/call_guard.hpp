#ifndef ZARNIK_PLATFORM_CALL_GUARD_HPP
#define ZARNIK_PLATFORM_CALL_GUARD_HPP

#include <memory>
#include <string>

namespace platform {

/// While it lives, a crash anywhere in the process ends it at once: one
/// line on standard error, `line` followed by what the fault was and an end
/// of line, then exit status call_guard::crash_status. Standard output is
/// left as it stands (the C streams are not flushed). On POSIX hosts a
/// crash is the signal SIGSEGV, SIGBUS, SIGILL or SIGFPE, handled on a
/// stack of its own so that a stack overflow is caught too; on Windows an
/// exception that nothing handles (the unhandled-exception filter), so a
/// fault that the called library handles itself stays its own, and no
/// error-report window or debugger starts.
///
/// Made right before a call and destroyed right after it, so that nothing
/// but the called function's crash is caught; the handlers and the
/// settings that were there before come back on destruction. The handler
/// only writes the prepared text and exits, as is safe there; `line` is
/// copied when the guard is made. One guard at a time.
class call_guard {
 public:
  /// The exit status of a crash: none of the program's other outcomes.
  static constexpr int crash_status = 4;

  explicit call_guard(std::string line);
  ~call_guard();
  call_guard(const call_guard&) = delete;
  call_guard& operator=(const call_guard&) = delete;

 private:
  struct saved;  // the platform's handlers and settings from before
  std::string line_;
  std::unique_ptr<saved> saved_;
};

}  // namespace platform

#endif  // ZARNIK_PLATFORM_CALL_GUARD_HPP
