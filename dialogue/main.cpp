#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <new>

#include <zarnik/version.hpp>

#include "call_dialogue.hpp"
#include "console_hint.hpp"
#include "output_watch.hpp"

namespace {

// The program's own failure: neither the dialogue's end (0), a name not
// found (1), nor a value that could not be read (2).
constexpr int program_failure = 3;

constexpr const char* usage_text =
    "Usage: call-user32\n"
    "       call-user32 --help | --version\n"
    "\n"
    "Calls one function exported by user32.dll, asking on standard input for\n"
    "its name, its return type (int, float or string) and up to 16\n"
    "arguments, each a type word (int, float, string) and a value; any other\n"
    "type word ends the list. At most the first four arguments are passed;\n"
    "the result is discarded. The dialogue is written in Shift-JIS (code\n"
    "page 932): on a UTF-8 terminal, run `luit -encoding SJIS call-user32`.\n"
    "On Windows, a console using another code page gets a line on standard\n"
    "error before the first prompt, saying to run \"chcp 932\" first.\n"
    "Other command-line arguments are ignored.\n"
    "\n"
    "Exit status:\n"
    "  0  the dialogue ran to its end, whether or not a call was made\n"
    "  1  the function name was not found\n"
    "  2  an argument's value could not be read; no call was made\n"
    "  3  the program failed (standard output lost, out of memory)\n"
    "\n"
    "Full documentation: man call-user32 (Linux), or docs/dialogue.md in\n"
    "zarnik's source tree.\n";

// Answers a sole --help or --version argument on std::cout; false for any
// other command line, which the dialogue ignores.
bool answered_option(int argc, char** argv) {
  if (argc != 2) {
    return false;
  }
  if (std::strcmp(argv[1], "--help") == 0) {
    std::cout << usage_text << std::flush;
    return true;
  }
  if (std::strcmp(argv[1], "--version") == 0) {
    std::cout << "call-user32 (zarnik) " << ZARNIK_VERSION_MAJOR << '.'
              << ZARNIK_VERSION_MINOR << '.' << ZARNIK_VERSION_PATCH
              << std::endl;
    return true;
  }
  return false;
}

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

int main(int argc, char** argv) {
  // Output that could not be written turns a finished dialogue into a
  // failure: a script keeping the dialogue must not take lost output for
  // success.
  std::streambuf* const standard_output = std::cout.rdbuf();
  output_watch watch(*standard_output);
  std::cout.rdbuf(&watch);
  int status = 0;
  if (!answered_option(argc, argv)) {
    write_console_hint();
    status = run_dialogue();
  }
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
    // A name not found and an unreadable value keep their own status.
    if (status == 0) {
      status = program_failure;
    }
  }
  return status;
}
