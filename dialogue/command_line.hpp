#ifndef ZARNIK_DIALOGUE_COMMAND_LINE_HPP
#define ZARNIK_DIALOGUE_COMMAND_LINE_HPP

#include <string>

/// What the command line asks for.
struct command_line {
  enum class action { dialogue, help, version, usage_error };
  action what = action::dialogue;
  /// --show-result: the dialogue reports the call it made.
  bool show_result = false;
  /// For a usage error, what its line on standard error says after the
  /// program's name: the first word that is wrong, an unknown option (a
  /// word starting with '-') or an unexpected argument.
  std::string usage_line;
};

/// The request of the arguments argv[1] to argv[argc - 1]. Each option
/// stands alone: any other word with it is a usage error.
command_line parse_command_line(int argc, const char* const* argv);

/// The text of --help.
std::string usage_text();

#endif  // ZARNIK_DIALOGUE_COMMAND_LINE_HPP
