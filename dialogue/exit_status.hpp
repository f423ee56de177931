#ifndef ZARNIK_DIALOGUE_EXIT_STATUS_HPP
#define ZARNIK_DIALOGUE_EXIT_STATUS_HPP

// The program's exit statuses, each named once; the manual page's EXIT
// STATUS and `call-user32 --help` describe them.
namespace exit_status {

/// The dialogue ran to its end, whether or not a call was made.
inline constexpr int dialogue_ended = 0;
/// The function name was not found.
inline constexpr int name_not_found = 1;
/// An argument's value could not be read as typed: no call was made.
inline constexpr int value_not_read = 2;
/// A command line that is none of the program's: as a value not read, the
/// user's input was refused, and nothing runs.
inline constexpr int usage_error = 2;
/// The program's own failure: standard output lost, out of memory.
inline constexpr int program_failure = 3;
/// The called function crashed.
inline constexpr int call_crashed = 4;

}  // namespace exit_status

#endif  // ZARNIK_DIALOGUE_EXIT_STATUS_HPP
