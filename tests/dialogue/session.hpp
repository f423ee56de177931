#ifndef ZARNIK_TESTS_DIALOGUE_SESSION_HPP
#define ZARNIK_TESTS_DIALOGUE_SESSION_HPP

// Talks to a running program step by step, as a person at its console
// would: waits for the text it expects on the program's output before it
// types the next answer.
//
// Environment (all optional), beside child_process.hpp's:
//   ZARNIK_DIALOGUE_PROMPT_TIMEOUT  seconds to wait for expected output or
//                                   the program's end (30)
//   ZARNIK_DIALOGUE_SETTLE_MS       where the harness cannot see the
//                                   program's system call (under Wine, or
//                                   a harness that runs emulated), how long
//                                   the output must stay quiet to count as
//                                   waiting (300)

#include <gtest/gtest.h>

#include <string>

#include "child_process.hpp"

namespace dialogue_test {

class session {
 public:
  explicit session(const run_options& options);
  ~session();
  session(const session&) = delete;
  session& operator=(const session&) = delete;

  bool started() const { return child_.pid > 0; }

  // The bytes of `text` arrive on standard output right after what was
  // expected before.
  testing::AssertionResult expect(const std::string& text);

  // Types `text` on standard input.
  testing::AssertionResult type(const std::string& text);

  // The program waits for input: it has not ended and writes nothing
  // beyond what was expected. Natively the program is seen blocked in a
  // read of its standard input; under an emulator, which may read from
  // another thread, its output stays quiet for a while.
  testing::AssertionResult waits();

  // The program ends with exit status `status` by itself, writing nothing
  // beyond what was expected.
  testing::AssertionResult ends(int status);

  const std::string& output() const { return out_; }
  const std::string& errors() const { return err_; }

 private:
  // Reads what has arrived, waiting up to `timeout_ms`; notes the end.
  void pump(int timeout_ms);
  bool reap();
  testing::AssertionResult failure(const std::string& what) const;

  std::string shown(const std::string& bytes) const;

  bool cp932_output_;  // the program's own output, not a terminal's
  child child_;
  std::string out_;
  std::string err_;
  std::size_t expected_ = 0;  // how much of out_ was expected so far
  bool ended_ = false;
  int wait_status_ = 0;
};

// `bytes` with every byte outside printable ASCII as a \x escape.
std::string printable(const std::string& bytes);

}  // namespace dialogue_test

#endif  // ZARNIK_TESTS_DIALOGUE_SESSION_HPP
