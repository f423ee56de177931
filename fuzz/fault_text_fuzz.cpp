// Fuzz target for the crash line's fault texts: the input gives a signal
// number, an exception code and its parameters, an argument's number, a
// buffer's size and an address. Each text must fit its capacity, hold
// only printable ASCII, and show the numbers it was given, read back.

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fault_text.hpp"

namespace {

void fail(const char* what, const platform::fault_text& text) {
  std::fprintf(stderr, "fault_text_fuzz: %s: %s\n", what, text.data());
  std::abort();
}

void check_printable(const platform::fault_text& text) {
  if (text.size() > platform::fault_text::capacity() ||
      std::strlen(text.data()) != text.size()) {
    fail("the size is not the text's", text);
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.data()[i] < 0x20 || text.data()[i] > 0x7e) {
      fail("a byte that is not printable", text);
    }
  }
}

template <class T>
T take(const std::uint8_t*& data, std::size_t& size) {
  T value{};
  const std::size_t n = size < sizeof value ? size : sizeof value;
  std::memcpy(&value, data, n);
  data += n;
  size -= n;
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const auto signal = take<std::int32_t>(data, size);
  const auto code = take<std::uint32_t>(data, size);
  const auto number = take<std::uint64_t>(data, size);
  const auto buffer_size = take<std::uint64_t>(data, size);
  const auto address = take<std::uint64_t>(data, size);
  std::uint64_t parameters[15] = {};  // NOLINT(*-avoid-c-arrays)
  std::size_t count = 0;
  while (size > 0 && count < 15) {
    parameters[count++] = take<std::uint64_t>(data, size);
  }
  const auto where = static_cast<std::uintptr_t>(address);

  platform::fault_text described;
  platform::describe_signal(described, signal, (code & 1) != 0, where);
  check_printable(described);

  platform::fault_text exception;
  platform::describe_exception(exception, code, count, parameters);
  check_printable(exception);

  platform::fault_text overrun;
  const auto access = static_cast<platform::fault_access>(code % 3);
  platform::describe_overrun(overrun, access, number,
                             static_cast<std::size_t>(buffer_size), where);
  check_printable(overrun);
  // The numbers read back from the text.
  const std::string text(overrun.data(), overrun.size());
  char hex[32];  // NOLINT(*-avoid-c-arrays)
  std::snprintf(hex, sizeof hex, "(at 0x%llx)",
                static_cast<unsigned long long>(where));
  const std::string size_text =
      std::to_string(static_cast<std::size_t>(buffer_size)) + "-byte ";
  const std::string named =
      number != 0 ? "argument " + std::to_string(number) + "'s " : "a ";
  if (text.find(named + size_text) == std::string::npos ||
      text.size() < std::strlen(hex) ||
      text.compare(text.size() - std::strlen(hex), std::strlen(hex), hex) !=
          0) {
    fail("the numbers do not read back", overrun);
  }
  return 0;
}
