#include "make_call.hpp"

#include <cstddef>
#include <cstdlib>
#include <string>
#include <string_view>
#include <type_traits>

#include <zarnik/invoke.hpp>

#include "call_guard.hpp"
#include "call_report.hpp"
#include "error_line.hpp"
#include "exit_status.hpp"
#include "guarded_buffer.hpp"
#include "last_error.hpp"
#include "loader.hpp"

// The loader hands out the addresses that the invoker calls.
static_assert(
    std::is_same_v<platform::function_address, zarnik::function_address>);

namespace {

constexpr std::string_view crash_prefix = "call-user32: ";

std::string crash_line(const planned_call& call) {
  return std::string(crash_prefix) + "the call of " +
         call_report::declaration(call) + " failed: ";
}

}  // namespace

call_outcome make_call(const planned_call& call) {
  call_outcome outcome;
  outcome.result_type = &call.result;
  // A fault past a string's buffer names its argument.
  const std::size_t passed = passed_count(call.args, call.count);
  for (std::size_t k = 0; k < passed; ++k) {
    if (call.args[k].is<char*>()) {
      platform::name_guarded_buffer(call.args[k].get<char*>(), k + 1);
    }
  }
  const std::string line = crash_line(call);
  try {
    // Armed around the call alone: any other crash is the program's own.
    const platform::call_guard guard(line, exit_status::call_crashed);
    platform::clear_last_error();
    outcome.result = call.result.call(call.args, call.function, call.count);
    // Read before anything else can set it.
    outcome.last_error = platform::last_error();
  } catch (...) {
    // An exception out of the callee ends its call as a crash does: the
    // call failed, not the program.
    write_error_line(line.substr(crash_prefix.size()) +
                     "it threw a C++ exception");
    std::_Exit(exit_status::call_crashed);
  }
  return outcome;
}
