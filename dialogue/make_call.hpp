#ifndef ZARNIK_DIALOGUE_MAKE_CALL_HPP
#define ZARNIK_DIALOGUE_MAKE_CALL_HPP

#include <cstdint>
#include <optional>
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

/// Calls `function` with the leading slots of `args` (at most `count`)
/// through invoke<R> for the R that `type` names. The last error is cleared
/// before the call, so that what follows it is the function's own.
call_outcome make_call(result_type type, zarnik::slot* args,
                       zarnik::function_address function, std::uint64_t count);

#endif  // ZARNIK_DIALOGUE_MAKE_CALL_HPP
