#include "make_call.hpp"

#include <string>
#include <type_traits>

#include <zarnik/invoke.hpp>

#include "call_guard.hpp"
#include "call_report.hpp"
#include "last_error.hpp"
#include "loader.hpp"

// The loader hands out the addresses that the invoker calls.
static_assert(
    std::is_same_v<platform::function_address, zarnik::function_address>);

namespace {

std::string crash_line(const planned_call& call) {
  return "call-user32: the call of " +
         call_report::declaration(call.result.c_name, call.name, call.args,
                                  call.count) +
         " failed: ";
}

}  // namespace

call_outcome make_call(const planned_call& call) {
  call_outcome outcome;
  outcome.result_type = &call.result;
  // Armed around the call alone: any other crash is the program's own.
  const platform::call_guard guard(crash_line(call));
  platform::clear_last_error();
  outcome.result = call.result.call(call.args, call.function, call.count);
  // Read before anything else can set it.
  outcome.last_error = platform::last_error();
  return outcome;
}
