/*
 * Runs the program under test as a child process, feeds its standard input and collects its output
 * and the way it ended. Environment variables, with defaults set at build time, choose the
 * program, an emulator and the time limit. spawn connects the child by pipes or a pseudo-terminal
 * and hands over non-blocking descriptors; run then writes, drains and polls until the output
 * closes, the child ends or time runs out. Whoever calls spawn directly must close those
 * descriptors and wait for the child.
 */
#include "child_process.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <sstream>

// POSIX leaves the declaration of this variable to the program.
extern char** environ;

namespace dialogue_test {

// A variable that is set but empty counts as set and gives "", not the fallback, so a default
// emulator can be switched off.
std::string env_or(const char* name, const std::string& fallback) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : fallback;
}

std::string program() {
  return env_or("ZARNIK_DIALOGUE_PROGRAM", ZARNIK_DIALOGUE_DEFAULT_PROGRAM);
}
std::string emulator() { return env_or("ZARNIK_DIALOGUE_EMULATOR", ""); }
bool emulated() { return !emulator().empty(); }
bool crlf() { return env_or("ZARNIK_DIALOGUE_EOL", "lf") == "crlf"; }
std::string float_dir() {
  return env_or("ZARNIK_DIALOGUE_FLOAT_DIR", ZARNIK_DIALOGUE_DEFAULT_FLOAT_DIR);
}

std::chrono::seconds time_limit() {
  return std::chrono::seconds(
      std::atoi(env_or("ZARNIK_DIALOGUE_TIMEOUT", "60").c_str()));
}

// Split at white space, so an emulator can bring options: "emu -L dir" gives three words. Quotes
// are not understood, and an empty setting gives no words.
std::vector<std::string> target_emulator() {
  std::istringstream words(env_or("ZARNIK_DIALOGUE_TARGET_EMULATOR",
                                  ZARNIK_DIALOGUE_DEFAULT_TARGET_EMULATOR));
  return {std::istream_iterator<std::string>(words),
          std::istream_iterator<std::string>()};
}

bool sees_own_system_calls() {
  // The size of a literal counts its NUL, so more than 1 means that the default is not empty.
  const bool harness_emulated =
      sizeof(ZARNIK_DIALOGUE_DEFAULT_TARGET_EMULATOR) > 1;
  return !emulated() && (target_emulator().empty() || !harness_emulated);
}

std::vector<std::string> launch(const std::string& path) {
  std::vector<std::string> argv;
  // The emulator is a single word and takes precedence; otherwise the target emulator's words, if
  // there are some, go before the path.
  if (emulated()) {
    argv.push_back(emulator());
  } else {
    argv = target_emulator();
  }
  argv.push_back(path);
  return argv;
}

std::vector<std::string> default_argv() { return launch(program()); }

namespace {

void set_nonblocking(int fd) {
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// Compares names up to and including the '=': for "A=1" it looks for "A=", so a setting "AB=1"
// does not match. An entry without '=' matches nothing.
bool sets(const std::vector<std::string>& settings, const char* entry) {
  const char* const equals = std::strchr(entry, '=');
  const std::size_t length =
      equals != nullptr ? static_cast<std::size_t>(equals - entry) + 1 : 0;
  return std::any_of(
      settings.begin(), settings.end(), [&](const std::string& s) {
        return length != 0 && s.compare(0, length, entry, length) == 0;
      });
}

// The child's environment: ours, with LD_LIBRARY_PATH and the settings
// as the run asks.
std::vector<std::string> child_environment(const run_options& options) {
  std::vector<std::string> environment;
  // Variables that the run sets are left out here, so the child does not find the old value ahead
  // of the new one. Our LD_LIBRARY_PATH is dropped even if the run gives none.
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::strncmp(*e, "LD_LIBRARY_PATH=", 16) != 0 &&
        !sets(options.environment, *e)) {
      environment.emplace_back(*e);
    }
  }
  if (!options.library_path.empty()) {
    environment.push_back("LD_LIBRARY_PATH=" + options.library_path);
  }
  environment.insert(environment.end(), options.environment.begin(),
                     options.environment.end());
  if (std::getenv("LSAN_OPTIONS") == nullptr) {
    environment.push_back(
        "LSAN_OPTIONS=print_suppressions=0:"
        "suppressions=" ZARNIK_DIALOGUE_LSAN_SUPPRESSIONS);
  }
  return environment;
}

// The pointers lead into `strings`, which must outlive them and stay unchanged. The null at the
// end is the terminator that argv and envp need.
std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> result;
  for (std::string& s : strings) {
    result.push_back(s.data());
  }
  result.push_back(nullptr);
  return result;
}

// Starts `args` with the file actions given (and destroys them), SIGPIPE
// at its default action and the environment the run asks for, plus
// `flags`; gives posix_spawnp's result.
int start(posix_spawn_file_actions_t& actions, short flags,
          const run_options& options, std::vector<std::string>& args,
          pid_t& pid) {
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  // spawn ignores SIGPIPE in this process, and an ignored signal stays ignored across exec unless
  // it is reset here.
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes,
                           static_cast<short>(POSIX_SPAWN_SETSIGDEF | flags));

  std::vector<std::string> environment = child_environment(options);
  std::vector<char*> envp = pointers(environment);
  std::vector<char*> argvp = pointers(args);
  // The result is an error number, or 0; callers pass it to strerror rather than look at errno.
  const int spawned = posix_spawnp(&pid, argvp[0], &actions, &attributes,
                                   argvp.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  return spawned;
}

// On a new pseudo-terminal: the child leads a session of its own and
// opens the terminal's other side as its three standard streams, which
// makes it the terminal's controlling process, as a login shell is.
bool spawn_on_terminal(const run_options& options,
                       std::vector<std::string>& args, child& started) {
  // O_NOCTTY keeps the terminal from becoming the test's own, and O_CLOEXEC keeps this side out of
  // the child.
  const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
    ADD_FAILURE() << "posix_openpt: " << std::strerror(errno);
    if (master >= 0) close(master);
    return false;
  }
  // Copied at once, as ptsname returns a buffer that a later call may overwrite.
  const std::string terminal_name = ptsname(master);
  winsize size{};
  size.ws_row = 24;
  size.ws_col = 80;
  ioctl(master, TIOCSWINSZ, &size);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Opened in the child after it has become a session leader, and without O_NOCTTY, so that it
  // becomes the controlling terminal.
  posix_spawn_file_actions_addopen(&actions, 0, terminal_name.c_str(), O_RDWR,
                                   0);
  posix_spawn_file_actions_adddup2(&actions, 0, 1);
  posix_spawn_file_actions_adddup2(&actions, 0, 2);
  if (!options.cwd.empty()) {
    posix_spawn_file_actions_addchdir_np(&actions, options.cwd.c_str());
  }
  pid_t pid = 0;
  const int spawned = start(actions, POSIX_SPAWN_SETSID, options, args, pid);
  if (spawned != 0) {
    ADD_FAILURE() << "cannot start " << args[0] << ": "
                  << std::strerror(spawned);
    close(master);
    return false;
  }
  set_nonblocking(master);
  // Input and output get a descriptor each, so run can close them separately; the duplicate shares
  // the non-blocking mode set above. There is no separate error stream, hence -1: poll skips it,
  // and drain reports it closed.
  started = {pid, master, fcntl(master, F_DUPFD_CLOEXEC, 0), -1};
  return true;
}

}  // namespace

bool spawn(const run_options& options, child& started) {
  // A child that stops reading must not end the test with SIGPIPE.
  std::signal(SIGPIPE, SIG_IGN);
  std::vector<std::string> args =
      options.argv.empty() ? default_argv() : options.argv;

  if (options.terminal) {
    return spawn_on_terminal(options, args, started);
  }

  // All ends close on exec; only the copies made by dup2 stay open in the child. If it kept in[1],
  // it would never see the end of its own input.
  int in[2], out[2], err[2];
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 ||
      pipe2(err, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "pipe2: " << std::strerror(errno);
    return false;
  }

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  // With a file or a closed stdout the child holds no end of the `out` pipe, so reading that pipe
  // ends at once.
  if (!options.stdout_file.empty()) {
    posix_spawn_file_actions_addopen(&actions, 1, options.stdout_file.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
  } else if (options.close_stdout) {
    posix_spawn_file_actions_addclose(&actions, 1);
  } else {
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  }
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  if (!options.cwd.empty()) {
    posix_spawn_file_actions_addchdir_np(&actions, options.cwd.c_str());
  }
  pid_t pid = 0;
  const int spawned = start(actions, 0, options, args, pid);
  // The child's ends must be closed here, or this process would keep the pipes open for writing
  // and drain would never see their end.
  close(in[0]);
  close(out[1]);
  close(err[1]);
  if (spawned != 0) {
    ADD_FAILURE() << "cannot start " << args[0] << ": "
                  << std::strerror(spawned);
    close(in[1]);
    close(out[0]);
    close(err[0]);
    return false;
  }
  set_nonblocking(in[1]);
  set_nonblocking(out[0]);
  set_nonblocking(err[0]);
  started = {pid, in[1], out[0], err[0]};
  return true;
}

// Takes what is there now and returns whether more may come. It needs a non-blocking descriptor.
// Errors other than EAGAIN and EINTR count as the end, such as the EIO that Linux gives once a
// terminal's other side is closed.
bool drain(int fd, std::string& into) {
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
      into.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0) {
      return false;
    } else {
      return errno == EAGAIN || errno == EINTR;
    }
  }
}

void record_status(int wait_status, run_result& result) {
  if (WIFEXITED(wait_status)) {
    result.exited = true;
    result.status = WEXITSTATUS(wait_status);
  } else if (WIFSIGNALED(wait_status)) {
    result.signal = WTERMSIG(wait_status);
  }
}

run_result run(const std::string& input, const run_options& options) {
  run_result result;
  child c;
  if (!spawn(options, c)) {
    return result;
  }

  const auto deadline = std::chrono::steady_clock::now() + time_limit();
  std::size_t written = 0;
  bool out_open = true, err_open = true, reaped = false;
  int wait_status = 0;
  for (;;) {
    // Closing is what tells the child that its input has ended; for empty input this happens
    // before the first poll. Without end_input the descriptor stays open until the loop is left.
    if (c.in >= 0 && written == input.size() && options.end_input) {
      close(c.in);
      c.in = -1;
    }
    pollfd fds[3];
    nfds_t n = 0;
    if (out_open) fds[n++] = {c.out, POLLIN, 0};
    if (err_open) fds[n++] = {c.err, POLLIN, 0};
    if (c.in >= 0 && written < input.size()) fds[n++] = {c.in, POLLOUT, 0};
    // Waits 50 ms at most, so that the child's end and the deadline are noticed even when no
    // descriptor is ready. The events are not looked at: each open descriptor is simply tried.
    poll(fds, n, 50);
    if (out_open) out_open = drain(c.out, result.out);
    if (err_open) err_open = drain(c.err, result.err);
    if (c.in >= 0 && written < input.size()) {
      // Writing and draining take turns without blocking, so a child that fills its output pipe
      // before reading all its input cannot lock both sides.
      const ssize_t w =
          write(c.in, input.data() + written,
                std::min<std::size_t>(input.size() - written, 65536));
      if (w > 0) {
        written += static_cast<std::size_t>(w);
      } else if (w < 0 && errno != EAGAIN && errno != EINTR) {
        written = input.size();  // the program stopped reading
      }
    }
    // Once reaped, the process ID may be reused, so it is not waited for again.
    if (!reaped && waitpid(c.pid, &wait_status, WNOHANG) == c.pid) {
      reaped = true;
    }
    if (!out_open && !err_open) {
      break;
    }
    // A launcher may leave helpers holding the pipes: once the program
    // has ended, what it wrote is all there is.
    if (reaped) {
      if (out_open) drain(c.out, result.out);
      if (err_open) drain(c.err, result.err);
      break;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      // The killed child is reaped below, so the result carries SIGKILL as well as timed_out,
      // together with the output read so far.
      kill(c.pid, SIGKILL);
      result.timed_out = true;
      break;
    }
  }
  // Closed before the wait below, so that a child still reading from the pipe meets the end of its
  // input.
  if (c.in >= 0) close(c.in);
  close(c.out);
  close(c.err);
  if (!reaped) {
    waitpid(c.pid, &wait_status, 0);
  }
  record_status(wait_status, result);
  return result;
}

}  // namespace dialogue_test
