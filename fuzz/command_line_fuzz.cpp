// Fuzz target for the command line: the input is its words, separated by
// NUL bytes (at most 8). What parse_command_line gives is checked against
// the rules: no words runs the dialogue, --show-result, --help and
// --version each stand alone, and anything else is a usage error whose
// line names the first word that is wrong.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "command_line.hpp"

namespace {

void fail(const char* what) {
  std::fprintf(stderr, "command_line_fuzz: %s\n", what);
  std::abort();
}

bool ends_with(const std::string& text, const std::string& end) {
  return text.size() >= end.size() &&
         text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  std::vector<std::string> words{"call-user32"};
  if (size > 0) {
    words.emplace_back();
    for (std::size_t i = 0; i < size && words.size() <= 9; ++i) {
      if (data[i] == 0) {
        words.emplace_back();
      } else {
        words.back() += static_cast<char>(data[i]);
      }
    }
    if (words.size() > 9) words.pop_back();
  }
  std::vector<const char*> argv;
  for (const std::string& word : words) argv.push_back(word.c_str());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(words.size());
  const command_line request = parse_command_line(argc, argv.data());

  using action = command_line::action;
  const std::string only = argc == 2 ? words[1] : "";
  const bool alone = argc == 2 && (only == "--show-result" ||
                                   only == "--help" || only == "--version");
  if (argc == 1 || alone) {
    const action expected = only == "--help"      ? action::help
                            : only == "--version" ? action::version
                                                  : action::dialogue;
    if (request.what != expected) fail("another action for a good line");
    if (request.show_result != (only == "--show-result")) {
      fail("--show-result set otherwise");
    }
    if (!request.usage_line.empty()) fail("a usage line for a good line");
    return 0;
  }
  if (request.what != action::usage_error) fail("a wrong line is accepted");
  if (!ends_with(request.usage_line, "; try 'call-user32 --help'")) {
    fail("the usage line ends otherwise");
  }
  const bool option = request.usage_line.rfind("unknown option '", 0) == 0;
  const bool argument =
      request.usage_line.rfind("unexpected argument '", 0) == 0;
  if (!option && !argument) fail("the usage line starts otherwise");
  // The wrong word: the first that is no option, or a second word.
  const std::string& first = words[1];
  const bool first_known =
      first == "--show-result" || first == "--help" || first == "--version";
  const std::string& wrong = first_known ? words[2] : first;
  const bool unknown_option =
      !first_known && wrong.size() > 1 && wrong[0] == '-';
  if (option != unknown_option)
    fail("an option told from an argument otherwise");
  return 0;
}
