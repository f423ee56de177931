#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <string_view>

#include <zarnik/version.hpp>

#include "call_dialogue.hpp"
#include "console_hint.hpp"
#include "console_output.hpp"
#include "output_watch.hpp"
#include "quote_word.hpp"

namespace {

// The program's own failure: neither the dialogue's end (0), a name not
// found (1), nor a value that could not be read (2).
constexpr int program_failure = 3;
// A command line that is none of the program's: as a value not read, the
// user's input was refused.
constexpr int usage_error = 2;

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
    "Options, each only as the sole argument; any other command line is a\n"
    "usage error (status 2):\n"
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
    "     leading part (such as 0x40 or 1.5 for an int); no call was made.\n"
    "     Also a command line that is none of the above: nothing is run\n"
    "  3  the program failed (standard output lost, out of memory)\n"
    "  4  the called function crashed (such as a string argument typed as\n"
    "     an int): one line on standard error names the call and the fault\n"
    "\n"
    "Full documentation: man call-user32 and\n"
    "/usr/share/doc/call-user32/README.md on Linux; on Windows the doc folder\n"
    "beside bin in the ZIP (doc\\README.md).\n";

// What the command line asks for: nothing (the dialogue), or exactly one
// of --help, --version, --show-result. Anything else is a usage error.
enum class request { dialogue, show_result, help, version, usage_error };

// The request, and for a usage error its line on std::cerr in `usage_line`:
// the first word that is wrong, an unknown option (a word starting with
// '-') or an unexpected argument.
request requested(int argc, char** argv, std::string& usage_line) {
  if (argc < 2) {
    return request::dialogue;
  }
  const std::string_view first = argv[1];
  request answer = request::usage_error;
  if (first == "--help") {
    answer = request::help;
  } else if (first == "--version") {
    answer = request::version;
  } else if (first == "--show-result") {
    answer = request::show_result;
  }
  if (answer != request::usage_error && argc == 2) {
    return answer;
  }
  const std::string_view wrong =
      answer == request::usage_error ? first : argv[2];
  const bool option =
      answer == request::usage_error && wrong.size() > 1 && wrong[0] == '-';
  usage_line = std::string("call-user32: ") +
               (option ? "unknown option " : "unexpected argument ") +
               quote_word(wrong, '\'') + "; try 'call-user32 --help'\n";
  return request::usage_error;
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
  // A Windows console gets the dialogue's bytes as they stand; a file or a
  // pipe the runtime's stream as ever. Standard error, whose lines quote
  // the words typed, likewise.
  platform::console_output console(
      platform::console_output::standard_stream::output);
  platform::console_output console_error(
      platform::console_output::standard_stream::error);
  std::streambuf* const standard_error = std::cerr.rdbuf();
  if (console_error.attached()) {
    std::cerr.rdbuf(&console_error);
  }
  output_watch watch(
      platform::standard_output_buffer(console, *standard_output));
  std::cout.rdbuf(&watch);
  int status = 0;
  std::string usage_line;
  switch (requested(argc, argv, usage_line)) {
    case request::usage_error:
      std::fputs(usage_line.c_str(), stderr);
      status = usage_error;
      break;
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
  // The console's buffer may still hold a prompt written last.
  std::cout.flush();
  std::cout.rdbuf(standard_output);
  std::cerr.rdbuf(standard_error);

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
