#ifndef ZARNIK_DIALOGUE_MAKE_CALL_HPP
#define ZARNIK_DIALOGUE_MAKE_CALL_HPP

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <zarnik/invoke.hpp>

/// The result types the dialogue calls with.
enum class result_type { int_type, float_type, char_pointer };

/// The result type that the return-type word names: "int", "float" or
/// "string", compared exactly; nullopt for any other word (no call).
std::optional<result_type> parse_return_type(std::string_view word);

/// The C name of `type`: "int", "float" or "char*".
const char* c_name(result_type type);

/// What one call gave back.
struct call_outcome {
  /// The function's result, of the type it was called with.
  std::variant<int, float, char*> result;
  /// The thread's last error right after the call, where the platform
  /// keeps one.
  std::optional<unsigned long> last_error;
};

/// How many slots the call passes: the leading slots of `args`, up to
/// `count` and at most four, that hold an int, a float or a char*, as the
/// invoker's walk takes them.
std::uint64_t passed_count(const zarnik::slot* args, std::uint64_t count);

/// Calls `function` with the leading slots of `args` (at most `count`)
/// through invoke<R> for the R that `type` names. The last error is cleared
/// before the call, so that what follows it is the function's own. A crash
/// of the call ends the process: `crash_line` and what the fault was go to
/// standard error as one line, and the exit status is
/// platform::call_guard::crash_status.
call_outcome make_call(result_type type, zarnik::slot* args,
                       zarnik::function_address function, std::uint64_t count,
                       const std::string& crash_line);

#endif  // ZARNIK_DIALOGUE_MAKE_CALL_HPP
