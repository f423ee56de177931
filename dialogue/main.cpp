#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <new>
#include <streambuf>
#include <string>

#include <zarnik/version.hpp>

#include "call_dialogue.hpp"
#include "command_line.hpp"
#include "console_hint.hpp"
#include "console_output.hpp"
#include "error_line.hpp"
#include "exit_status.hpp"
#include "output_watch.hpp"

namespace {

int run_dialogue(bool show_result) {
  try {
    write_console_hint();
    return call_dialogue(show_result);
  } catch (const std::bad_alloc&) {
    write_error_line("out of memory while reading the input");
  } catch (const std::exception& e) {
    write_error_line(e.what());
  }
  return exit_status::program_failure;
}

int run(const command_line& request) {
  switch (request.what) {
    case command_line::action::usage_error:
      write_error_line(request.usage_line);
      return exit_status::usage_error;
    case command_line::action::help:
      std::cout << usage_text() << std::flush;
      return exit_status::dialogue_ended;
    case command_line::action::version:
      std::cout << "call-user32 (zarnik) " << ZARNIK_VERSION_MAJOR << '.'
                << ZARNIK_VERSION_MINOR << '.' << ZARNIK_VERSION_PATCH
                << std::endl;
      return exit_status::dialogue_ended;
    case command_line::action::dialogue:
      break;
  }
  return run_dialogue(request.show_result);
}

// Output that could not be written turns a finished dialogue into a
// failure: a script keeping the dialogue must not take lost output for
// success. A name not found and an unreadable value keep their own status.
int with_output_checked(int status, output_watch& watch) {
  // Whatever the C stream may still hold; every end-of-line has already
  // flushed through the watch.
  errno = 0;
  if (std::fflush(stdout) != 0) {
    watch.note_failure(errno);
  }
  if (!watch.failed()) {
    return status;
  }
  std::string line = "cannot write standard output";
  if (watch.error() != 0) {
    line += std::string(": ") + std::strerror(watch.error());
  }
  write_error_line(line);
  return status == exit_status::dialogue_ended ? exit_status::program_failure
                                               : status;
}

}  // namespace

int main(int argc, char** argv) {
  // A Windows console gets the dialogue's bytes as they stand; a file or a
  // pipe the runtime's stream as ever. Standard error, whose lines quote
  // the words typed, likewise: every line the program writes there goes
  // through std::cerr (write_error_line).
  using platform::console_output;
  console_output console(console_output::standard_stream::output);
  console_output console_error(console_output::standard_stream::error);
  std::streambuf* const standard_output = std::cout.rdbuf();
  std::streambuf* const standard_error = std::cerr.rdbuf();
  if (console_error.attached()) {
    std::cerr.rdbuf(&console_error);
  }
  output_watch watch(
      platform::standard_output_buffer(console, *standard_output));
  std::cout.rdbuf(&watch);

  int status = run(parse_command_line(argc, argv));
  // The console's buffer may still hold a prompt written last.
  std::cout.flush();
  std::cout.rdbuf(standard_output);
  status = with_output_checked(status, watch);
  std::cerr.rdbuf(standard_error);
  return status;
}
