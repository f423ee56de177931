#ifndef ZARNIK_DIALOGUE_MAKE_CALL_HPP
#define ZARNIK_DIALOGUE_MAKE_CALL_HPP

#include <cstddef>
#include <optional>
#include <string>

#include <zarnik/invoke.hpp>

#include "type_words.hpp"

/// A call as the dialogue entered it: the result type, the function's name
/// and address, and the slots with the count the invoker's walk may
/// examine.
struct planned_call {
  const type_word& result;
  const std::string& name;
  zarnik::function_address function;
  zarnik::slot* args;
  std::size_t count;
};

/// What one call gave back.
struct call_outcome {
  /// The type the call returned.
  const type_word* result_type = nullptr;
  /// The function's result, of that type.
  typed_value result;
  /// The thread's last error right after the call, where the platform
  /// keeps one.
  std::optional<unsigned long> last_error;
};

/// Makes `call` through invoke<R> for the R of its result type. The last
/// error is cleared before the call, so that what follows it is the
/// function's own. A crash of the call, or a C++ exception out of it,
/// ends the process with one line on standard error, "call-user32: the
/// call of int MessageBoxA(int, char*, char*, int) failed: " and what the
/// fault was, and the exit status exit_status::call_crashed.
call_outcome make_call(const planned_call& call);

#endif  // ZARNIK_DIALOGUE_MAKE_CALL_HPP
