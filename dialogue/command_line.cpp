#include "command_line.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "quote_word.hpp"

namespace {

// One option: its word, what it sets, whether it must be the command
// line's only word, and its paragraph of the --help text.
struct option {
  std::string_view word;
  void (*apply)(command_line& request);
  bool stands_alone;
  const char* help;
};

constexpr std::array<option, 3> options = {{
    {"--show-result", [](command_line& request) { request.show_result = true; },
     true,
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
     "                 Without it the result is discarded.\n"},
    {"--help",
     [](command_line& request) { request.what = command_line::action::help; },
     true, "  --help         write this text\n"},
    {"--version",
     [](command_line& request) {
       request.what = command_line::action::version;
     },
     true, "  --version      write the version\n"},
}};

constexpr const char* usage_head =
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
    "usage error (status 2):\n";

constexpr const char* usage_tail =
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

const option* find_option(std::string_view word) {
  const auto* const found =
      std::find_if(options.begin(), options.end(),
                   [word](const option& o) { return o.word == word; });
  return found == options.end() ? nullptr : found;
}

command_line usage_error(std::string_view word, bool unknown_option) {
  command_line request;
  request.what = command_line::action::usage_error;
  request.usage_line =
      std::string(unknown_option ? "unknown option " : "unexpected argument ") +
      quote_word(word, '\'') + "; try 'call-user32 --help'";
  return request;
}

}  // namespace

command_line parse_command_line(int argc, const char* const* argv) {
  command_line request;
  bool alone_taken = false;  // a word that must stand alone was read
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (alone_taken) {
      return usage_error(word, false);
    }
    const option* const o = find_option(word);
    if (o == nullptr) {
      return usage_error(word, word.size() > 1 && word[0] == '-');
    }
    if (o->stands_alone && i > 1) {
      return usage_error(word, false);
    }
    alone_taken = o->stands_alone;
    o->apply(request);
  }
  return request;
}

std::string usage_text() {
  std::string text = usage_head;
  for (const option& o : options) {
    text += o.help;
  }
  return text + usage_tail;
}
