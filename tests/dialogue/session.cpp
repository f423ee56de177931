/*
 * Drives a child program through its input and output streams and turns each step into a gtest
 * result. The waiting steps share one pattern: pump collects bytes into out_ and err_, reap notes
 * the end, and a deadline bounds the loop. expected_ marks how far out_ has been matched: expect
 * moves it on, while waits and ends demand that nothing lies beyond it, so output must be matched
 * in order before either is called.
 */
#include "session.hpp"

#include <iconv.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace dialogue_test {

namespace {

using clock = std::chrono::steady_clock;

std::chrono::seconds prompt_timeout() {
  return std::chrono::seconds(
      std::atoi(env_or("ZARNIK_DIALOGUE_PROMPT_TIMEOUT", "30").c_str()));
}

std::chrono::milliseconds settle_time() {
  return std::chrono::milliseconds(
      std::atoi(env_or("ZARNIK_DIALOGUE_SETTLE_MS", "300").c_str()));
}

// unknown means that /proc gave no answer; waits then goes by timing instead.
enum class reading { yes, no, unknown };

// Whether `pid`'s main thread is blocked in read(0, ...), from the system
// call it sleeps in ("running" while it runs).
reading blocked_reading_standard_input(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/syscall");
  std::string number;
  std::string first_argument;
  if (!(file >> number)) {
    return reading::unknown;
  }
  // While the program runs, the file holds a single word, so the argument stays empty and the
  // answer is no.
  file >> first_argument;
  return number == std::to_string(SYS_read) && first_argument == "0x0"
             ? reading::yes
             : reading::no;
}

// `bytes` from code page 932 to UTF-8; empty when they do not convert.
std::string utf8_of_cp932(const std::string& bytes) {
  const iconv_t cd = iconv_open("UTF-8", "CP932");
  if (cd == reinterpret_cast<iconv_t>(-1)) return "";
  std::string in = bytes;
  // Three bytes for each input byte is the worst case: a one-byte half-width katakana takes three
  // in UTF-8, a two-byte character no more than that. The extra byte keeps the buffer from being
  // empty.
  std::string out(in.size() * 3 + 1, '\0');
  char* in_p = in.data();
  std::size_t in_left = in.size();
  char* out_p = out.data();
  std::size_t out_left = out.size();
  const std::size_t done = iconv(cd, &in_p, &in_left, &out_p, &out_left);
  iconv_close(cd);
  if (done == static_cast<std::size_t>(-1) || in_left != 0) return "";
  out.resize(out.size() - out_left);
  return out;
}

}  // namespace

std::string printable(const std::string& bytes) {
  std::string text;
  for (const char c : bytes) {
    // Unsigned, so that 0x83 prints as \x83; a negative char would widen to FFFFFF83 and be cut to
    // \xFF by the five-byte buffer.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\n') {
      text += "\\n\n";
    } else if (byte >= 0x20 && byte < 0x7F && c != '\\') {
      text += c;
    } else {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02X", byte);
      text += escape;
    }
  }
  return text;
}

session::session(const run_options& options)
    : cp932_output_(!options.terminal) {
  if (!spawn(options, child_)) {
    // A failed start does not throw: started() turns false, and each step checks it before
    // touching the child.
    child_ = {};
  }
}

session::~session() {
  if (!started()) {
    return;
  }
  // Once reaped, the pid may belong to another process, so it must not be signalled. Otherwise the
  // blocking waitpid after the kill leaves no zombie.
  if (!ended_) {
    kill(child_.pid, SIGKILL);
    waitpid(child_.pid, &wait_status_, 0);
  }
  for (const int fd : {child_.in, child_.out, child_.err}) {
    if (fd >= 0) close(fd);
  }
}

bool session::reap() {
  // The status can be collected just once, so ended_ guards the call and wait_status_ keeps the
  // result for ends.
  if (!ended_ && waitpid(child_.pid, &wait_status_, WNOHANG) == child_.pid) {
    ended_ = true;
  }
  return ended_;
}

void session::pump(int timeout_ms) {
  pollfd fds[2];
  nfds_t n = 0;
  // Closed streams are left out. With both closed, n is 0 and poll merely sleeps for the timeout,
  // which keeps the callers' loops from spinning.
  if (child_.out >= 0) fds[n++] = {child_.out, POLLIN, 0};
  if (child_.err >= 0) fds[n++] = {child_.err, POLLIN, 0};
  poll(fds, n, timeout_ms);
  // A terminal's master side reports the end as an error (EIO).
  if (child_.out >= 0 && !drain(child_.out, out_)) {
    close(child_.out);
    // The -1 tells expect that no more output can come, and keeps the destructor from closing the
    // descriptor twice.
    child_.out = -1;
  }
  if (child_.err >= 0 && !drain(child_.err, err_)) {
    close(child_.err);
    child_.err = -1;
  }
}

// Bytes for a failure message, escaped, and as text too where they are
// the program's Shift-JIS.
std::string session::shown(const std::string& bytes) const {
  std::string text = printable(bytes);
  if (cp932_output_ && !bytes.empty()) {
    const std::string converted = utf8_of_cp932(bytes);
    if (!converted.empty()) text += "\n  (as text:)\n" + converted;
  }
  return text;
}

testing::AssertionResult session::failure(const std::string& what) const {
  std::ostringstream message;
  message << what << "\n-- output expected so far:\n"
          << shown(out_.substr(0, expected_)) << "\n-- output after it:\n"
          << shown(out_.substr(expected_)) << "\n-- standard error:\n"
          << err_;
  return testing::AssertionFailure() << message.str();
}

testing::AssertionResult session::expect(const std::string& text) {
  if (!started()) return testing::AssertionFailure() << "not started";
  const auto deadline = clock::now() + prompt_timeout();
  bool last_look = false;
  for (;;) {
    // Compares only what has arrived: if 4 of 6 expected bytes are there and match, the loop waits
    // for the other 2. A wrong byte fails at once, not at the deadline, and an empty text succeeds
    // without waiting.
    const std::size_t have = std::min(out_.size() - expected_, text.size());
    if (out_.compare(expected_, have, text, 0, have) != 0) {
      return failure("other output than the expected\n-- expected next:\n" +
                     shown(text));
    }
    if (have == text.size()) {
      expected_ += text.size();
      return testing::AssertionSuccess();
    }
    // last_look gives the output one more comparison after the final pump, before the end counts
    // as a failure.
    if (last_look || child_.out < 0) {
      return failure("the program ended before this arrived:\n" + shown(text));
    }
    if (clock::now() > deadline) {
      return failure("this did not arrive in time:\n" + shown(text));
    }
    // Once the program has ended, what it wrote is all there is: a
    // launcher may leave helpers holding the pipe open.
    last_look = reap();
    pump(last_look ? 0 : 20);
  }
}

testing::AssertionResult session::type(const std::string& text) {
  if (!started()) return testing::AssertionFailure() << "not started";
  const auto deadline = clock::now() + prompt_timeout();
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t w =
        write(child_.in, text.data() + written, text.size() - written);
    if (w > 0) {
      // A write may take only part of the text; the next one goes on from there.
      written += static_cast<std::size_t>(w);
    } else if (w < 0 && errno != EAGAIN && errno != EINTR) {
      return failure("cannot type " + printable(text) + ": " +
                     std::strerror(errno));
    } else if (clock::now() > deadline) {
      return failure("the program takes no more input: " + shown(text));
    } else {
      pump(20);  // the program may wait for its output to be read
    }
  }
  return testing::AssertionSuccess();
}

testing::AssertionResult session::waits() {
  if (!started()) return testing::AssertionFailure() << "not started";
  const reading seen = sees_own_system_calls()
                           ? blocked_reading_standard_input(child_.pid)
                           : reading::unknown;
  if (seen == reading::unknown) {
    // Output does not cut this wait short; it is collected and compared with expected_ afterwards.
    const auto until = clock::now() + settle_time();
    while (clock::now() < until && !reap()) {
      pump(20);
    }
  } else {
    // Blocked in the read, it has written all it will before that input.
    const auto deadline = clock::now() + prompt_timeout();
    while (!reap() &&
           blocked_reading_standard_input(child_.pid) != reading::yes) {
      if (clock::now() > deadline) {
        return failure("the program was never seen waiting for input");
      }
      pump(2);  // the program may wait for its output to be read
    }
  }
  // Picks up what was written between the last pump and the moment the program blocked or ended.
  pump(0);
  if (reap()) {
    return failure("the program ended where it should wait for input");
  }
  if (out_.size() > expected_) {
    return failure("the program wrote more where it should wait for input");
  }
  return testing::AssertionSuccess();
}

testing::AssertionResult session::ends(int status) {
  if (!started()) return testing::AssertionFailure() << "not started";
  const auto deadline = clock::now() + prompt_timeout();
  while (!reap()) {
    if (clock::now() > deadline) {
      return failure("the program did not end: it waits for more input");
    }
    // Reading on while waiting lets a program blocked on a full pipe reach its end.
    pump(20);
  }
  pump(0);
  if (out_.size() > expected_) {
    return failure("the program wrote more before its end");
  }
  // WEXITSTATUS means something only after a normal exit, so death by signal is ruled out first.
  if (!WIFEXITED(wait_status_)) {
    return failure("the program ended by signal " +
                   std::to_string(WTERMSIG(wait_status_)));
  }
  if (WEXITSTATUS(wait_status_) != status) {
    return failure("the program ended with status " +
                   std::to_string(WEXITSTATUS(wait_status_)) + ", expected " +
                   std::to_string(status));
  }
  return testing::AssertionSuccess();
}

}  // namespace dialogue_test
