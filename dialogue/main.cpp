#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <new>

#include "call_dialogue.hpp"
#include "output_watch.hpp"

namespace {

// The program's own failure: neither the dialogue's end (0) nor a name not
// found (1).
constexpr int program_failure = 3;

int run_dialogue() {
  try {
    return call_dialogue();
  } catch (const std::bad_alloc&) {
    std::fputs("call-user32: out of memory while reading the input\n", stderr);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "call-user32: %s\n", e.what());
  }
  return program_failure;
}

}  // namespace

int main() {
  // Output that could not be written turns a finished dialogue into a
  // failure: a script keeping the dialogue must not take lost output for
  // success.
  std::streambuf* const standard_output = std::cout.rdbuf();
  output_watch watch(*standard_output);
  std::cout.rdbuf(&watch);
  int status = run_dialogue();
  std::cout.rdbuf(standard_output);

  // Whatever the C stream may still hold; every end-of-line has already
  // flushed through the watch.
  errno = 0;
  if (std::fflush(stdout) != 0) {
    watch.note_failure(errno);
  }
  if (watch.failed()) {
    if (watch.error() != 0) {
      std::fprintf(stderr, "call-user32: cannot write standard output: %s\n",
                   std::strerror(watch.error()));
    } else {
      std::fputs("call-user32: cannot write standard output\n", stderr);
    }
    // A name not found keeps its own status.
    if (status == 0) {
      status = program_failure;
    }
  }
  return status;
}
