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
    "Usage: call-user32 [--show-result]\n"
    "       call-user32 --help | --version\n"
    "\n"
    "Calls one function exported by user32.dll, asking on standard input for\n"
    "its name, its return type (int, float or string) and up to 16\n"
    "arguments, each a type word (int, float, string) and a value; any other\n"
    "type word ends the list. At most the first four arguments are passed.\n"
    "The dialogue is written in Shift-JIS (code page 932): on a UTF-8\n"
    "terminal, run `luit -encoding SJIS call-user32`. luit does not pass the\n"
    "program's exit status on (it always ends with 0): for the status, give\n"
    "the program its input from a pipe or a file instead.\n"
    "On Windows, a console using another code page gets a line on standard\n"
    "error before the first prompt, saying to run \"chcp 932\" first.\n"
    "\n"
    "Options, each recognised only as the sole argument (any other command\n"
    "line is ignored):\n"
    "  --show-result  after the call, write the signature called and the\n"
    "                 result; on Windows also the last error. For the input\n"
    "                 GetDoubleClickTime int end, the dialogue ends with\n"
    "                   call: int GetDoubleClickTime()\n"
    "                   result: int 500 (0x000001f4)\n"
    "                 and on Windows (here Wine) with\n"
    "                   last error: 0 Success.\n"
    "                 A string argument that the call changed follows the\n"
    "                 result, as for CharUpperA string string hello end\n"
    "                   result: char* 0x55d0c2a1b2c0 (argument 1's buffer)\n"
    "                   argument 1 after the call: char* \"HELLO\"\n"
    "                 Without it the result is discarded.\n"
    "  --help         write this text\n"
    "  --version      write the version\n"
    "\n"
    "Exit status:\n"
    "  0  the dialogue ran to its end, whether or not a call was made\n"
    "  1  the function name was not found\n"
    "  2  an argument's value could not be read, or was a number only in its\n"
    "     leading part (such as 0x40 or 1.5 for an int); no call was made\n"
    "  3  the program failed (standard output lost, out of memory)\n"
    "  4  the called function crashed (such as a string argument typed as\n"
    "     an int): one line on standard error names the call and the fault\n"
    "\n"
    "Full documentation: man call-user32 and\n"
    "/usr/share/doc/call-user32/README.md on Linux; on Windows the doc folder\n"
    "beside bin in the ZIP (doc\\README.md).\n";

// What the command line asks for: a sole --help, --version or
// --show-result. Any other command line is ignored.
enum class request { dialogue, show_result, help, version };

request requested(int argc, char** argv) {
  if (argc != 2) {
    return request::dialogue;
  }
  if (std::strcmp(argv[1], "--help") == 0) {
    return request::help;
  }
  if (std::strcmp(argv[1], "--version") == 0) {
    return request::version;
  }
  if (std::strcmp(argv[1], "--show-result") == 0) {
    return request::show_result;
  }
  return request::dialogue;
}

int run_dialogue(bool show_result) {
  try {
    return call_dialogue(show_result);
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
  switch (requested(argc, argv)) {
    case request::help:
      std::cout << usage_text << std::flush;
      break;
    case request::version:
      std::cout << "call-user32 (zarnik) " << ZARNIK_VERSION_MAJOR << '.'
                << ZARNIK_VERSION_MINOR << '.' << ZARNIK_VERSION_PATCH
                << std::endl;
      break;
    case request::show_result:
      write_console_hint();
      status = run_dialogue(true);
      break;
    case request::dialogue:
      write_console_hint();
      status = run_dialogue(false);
      break;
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
