#ifndef ZARNIK_TESTS_DIALOGUE_CHILD_PROCESS_HPP
#define ZARNIK_TESTS_DIALOGUE_CHILD_PROCESS_HPP

// Starts the call dialogue program (or any command) as a child process with
// pipes on its three standard streams, for the dialogue's end-to-end tests.
//
// Environment (all optional):
//   ZARNIK_DIALOGUE_PROGRAM    the program to run (default: the one built)
//   ZARNIK_DIALOGUE_EMULATOR   a launcher put before it, e.g. a Wine
//                              loader; when set, rows that need the Linux
//                              stand-in or the float test double are
//                              skipped and no trace lines are checked
//   ZARNIK_DIALOGUE_TARGET_EMULATOR  runs a Linux program built for
//                              another processor, words separated by
//                              blanks, e.g. "qemu-s390x -L
//                              /usr/s390x-linux-gnu"; every row runs.
//                              A cross build's default is its
//                              CMAKE_CROSSCOMPILING_EMULATOR.
//   ZARNIK_DIALOGUE_EOL        "lf" (default) or "crlf", the program's
//                              end of line on standard output
//   ZARNIK_DIALOGUE_FLOAT_DIR  the folder of the float test double
//   ZARNIK_DIALOGUE_TIMEOUT    seconds before a hung run is killed (60)
//   ZARNIK_DIALOGUE_MANY_RUNS  how often the rows of threads faulting at
//                              once run the program: 100 by default, 20
//                              under a target emulator, where each start
//                              costs most
// Unless LSAN_OPTIONS is set, the program runs with the project's
// LeakSanitizer suppressions (tests/sanitizers/lsan.supp), as every test
// run has them.

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace dialogue_test {

// ---- how to run the program ----

std::string env_or(const char* name, const std::string& fallback);

std::string program();
std::string emulator();
bool emulated();
bool crlf();
std::string float_dir();

// The bound on one run (ZARNIK_DIALOGUE_TIMEOUT).
std::chrono::seconds time_limit();

// The target emulator's words; empty for a program of this machine.
std::vector<std::string> target_emulator();

// Whether the system call the program's process sleeps in, as /proc shows
// it, tells this harness that the program waits for input: not under Wine,
// which waits for the program's input in calls of its own, nor when the
// harness is itself emulated (a cross build's), numbering system calls as
// its target does while the emulator makes the host's.
bool sees_own_system_calls();

// The command that starts the program at `path`: after the Windows
// launcher, or the target emulator, if one is set.
std::vector<std::string> launch(const std::string& path);

// The program, after the emulator if one is set.
std::vector<std::string> default_argv();

struct run_result {
  std::string out;
  std::string err;
  int status = -1;  // the exit status when `exited`
  int signal = 0;   // the terminating signal otherwise
  bool exited = false;
  bool timed_out = false;
};

struct run_options {
  std::vector<std::string> argv;  // empty: the program, emulated if set
  std::string library_path;       // LD_LIBRARY_PATH for the child
  std::string cwd;                // the child's working directory
  bool end_input = false;         // close stdin after the input
  // NAME=value settings added to (or replacing those of) the environment.
  std::vector<std::string> environment;
  // The three standard streams on a new pseudo-terminal of which the
  // child is the controlling process, in place of pipes.
  bool terminal = false;
  // The child's standard output is a pipe read into run_result::out,
  // unless `stdout_file` names a file opened (truncated) in its place,
  // such as /dev/full, or `close_stdout` leaves the descriptor closed.
  std::string stdout_file;
  bool close_stdout = false;
};

// A started child process and our ends of the pipes to its standard
// input, output and error (non-blocking; -1 once closed). On a terminal,
// `in` and `out` are two descriptors of its master side and `err` is -1.
struct child {
  pid_t pid = -1;
  int in = -1;
  int out = -1;
  int err = -1;
};

// Starts the child that `options` describe; false, with a test failure
// added, when it cannot start.
bool spawn(const run_options& options, child& started);

// Reads what `fd` has now into `into`; false once it reached its end.
bool drain(int fd, std::string& into);

// Sets `result`'s exit status or signal from a wait status.
void record_status(int wait_status, run_result& result);

// Starts the program with `input` on its standard input. Unless
// `end_input`, standard input stays open, so a program that waits for
// more input than it should hangs until the time limit kills it.
run_result run(const std::string& input, const run_options& options);

}  // namespace dialogue_test

#endif  // ZARNIK_TESTS_DIALOGUE_CHILD_PROCESS_HPP
