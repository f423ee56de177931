#include "make_call.hpp"

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include <zarnik/invoke.hpp>

#include "call_guard.hpp"
#include "guarded_buffer.hpp"
#include "last_error.hpp"
#include "loader.hpp"

// The loader hands out the addresses that the invoker calls.
static_assert(
    std::is_same_v<platform::function_address, zarnik::function_address>);

std::optional<result_type> parse_return_type(std::string_view word) {
  if (word == "int") {
    return result_type::int_type;
  }
  if (word == "float") {
    return result_type::float_type;
  }
  if (word == "string") {
    return result_type::char_pointer;
  }
  return std::nullopt;
}

const char* c_name(result_type type) {
  switch (type) {
    case result_type::int_type:
      return "int";
    case result_type::float_type:
      return "float";
    case result_type::char_pointer:
      return "char*";
  }
  return "";
}

std::uint64_t passed_count(const zarnik::slot* args, std::uint64_t count) {
  std::uint64_t passed = 0;
  while (passed < count && passed < 4 &&
         (args[passed].is<int>() || args[passed].is<float>() ||
          args[passed].is<char*>())) {
    ++passed;
  }
  return passed;
}

call_outcome make_call(result_type type, zarnik::slot* args,
                       zarnik::function_address function, std::uint64_t count,
                       const std::string& crash_line) {
  call_outcome outcome;
  // A fault past a string's buffer names its argument.
  const std::uint64_t passed = passed_count(args, count);
  for (std::uint64_t k = 0; k < passed; ++k) {
    if (args[k].is<char*>()) {
      platform::name_guarded_buffer(args[k].get<char*>(), k + 1);
    }
  }
  try {
    // Armed around the call alone: any other crash is the program's own.
    const platform::call_guard guard(crash_line);
    platform::clear_last_error();
    switch (type) {
      case result_type::int_type:
        outcome.result = zarnik::invoke<int>(args, function, count);
        break;
      case result_type::float_type:
        outcome.result = zarnik::invoke<float>(args, function, count);
        break;
      case result_type::char_pointer:
        outcome.result = zarnik::invoke<char*>(args, function, count);
        break;
    }
    // Read before anything else can set it.
    outcome.last_error = platform::last_error();
  } catch (...) {
    // An exception out of the callee ends its call as a crash does: the
    // call failed, not the program.
    std::cerr << crash_line << "it threw a C++ exception" << std::endl;
    std::_Exit(platform::call_guard::crash_status);
  }
  return outcome;
}
