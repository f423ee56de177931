#ifndef ZARNIK_PLATFORM_CALL_GUARD_HPP
#define ZARNIK_PLATFORM_CALL_GUARD_HPP

#include <string>

namespace platform {

/// While it lives, a crash anywhere in the process ends it at once: one
/// line on standard error, `line` followed by what the fault was and an end
/// of line, then exit status `crash_status`. Standard output is
/// left as it stands (the C streams are not flushed). A fault in the guard
/// page after a string argument's buffer (guarded_buffer.hpp) names that
/// argument and its buffer's size. However many threads crash, the first
/// one's line alone is written, whole.
///
/// On POSIX hosts a crash is the signal SIGSEGV, SIGBUS, SIGILL, SIGFPE,
/// SIGABRT (abort(), a failed stack protector) or SIGTRAP, handled on a
/// stack of its own so that a stack overflow of the arming thread is
/// caught too. A handler that the loaded library installed for one of
/// them keeps the faults it handles; a forked child's crash stays the
/// child's. On Windows an exception that nothing handles (the
/// unhandled-exception filter), so a fault that the called library
/// handles itself stays its own, and no error-report window or debugger
/// starts.
///
/// Made right before a call and destroyed right after it, so that nothing
/// but the called function's crash is caught; the handlers and the
/// settings that were there before come back on destruction. The handler
/// only writes the prepared text and exits, as is safe there; `line` is
/// copied when the guard is made, out of the reach of an overrun of the
/// heap. One guard at a time.
class call_guard {
 public:
  /// `crash_status` is the program's status for a crashed call, none of
  /// its other outcomes.
  call_guard(const std::string& line, int crash_status);
  ~call_guard();
  call_guard(const call_guard&) = delete;
  call_guard& operator=(const call_guard&) = delete;
  // The line and the handlers' state live in the platform's own storage,
  // out of any buffer's reach, not in the object.
};

}  // namespace platform

#endif  // ZARNIK_PLATFORM_CALL_GUARD_HPP
