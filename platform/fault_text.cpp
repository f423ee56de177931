/*
 * Turns a fault into one readable line of text, appended piece by piece to a fault_text. The
 * describe functions each look up or choose the words for one kind of fault and put numbers in
 * through append_hex and append_decimal, which format on the stack and hand the result to append.
 * Everything thus passes through append, the one place that checks the space left, and the order
 * of calls is the order of the text.
 */
#include "fault_text.hpp"

#include <algorithm>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <iterator>

namespace platform {

// Text that does not fit is cut off without a sign, so callers need no check of their own. The
// text must not be null and must end in a NUL.
void fault_text::append(const char* text) noexcept {
  char* const line = text_.data();
  for (; *text != '\0' && size_ < capacity(); ++text) {
    line[size_++] = *text;
  }
  // Written even when nothing was added. At a full line this is index capacity(), so the storage
  // needs one byte beyond the capacity.
  line[size_] = '\0';
}

void fault_text::append_hex(std::uint64_t value, int digits) noexcept {
  constexpr const char* symbols = "0123456789abcdef";
  std::array<char, 19> buffer{};  // "0x", 16 digits, the NUL
  char* const text = buffer.data();
  std::size_t at = buffer.size() - 1;
  int written = 0;
  // Digits are filled in from the right, before the NUL that the zeroed array already holds. The
  // count asked for is a minimum: 5 with 8 digits gives 0x00000005, while a longer value is never
  // cut. Stopping at index 2 keeps two places for the prefix, so a request above 16 digits still
  // gives 16.
  do {
    text[--at] = symbols[value % 16];
    value /= 16;
    ++written;
  } while ((value != 0 || written < digits) && at > 2);
  text[--at] = 'x';
  text[--at] = '0';
  append(text + at);
}

void fault_text::append_decimal(std::uint64_t value) noexcept {
  std::array<char, 21> buffer{};  // 20 digits, the NUL
  char* const digits = buffer.data();
  std::size_t at = buffer.size() - 1;
  // The body runs once before the test, so that zero gives "0" and not an empty text.
  do {
    digits[--at] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0 && at > 0);
  append(digits + at);
}

namespace {

struct signal_name {
  int signal;
  const char* name;
  const char* meaning;
};

// The signals the guard catches, as the crash line names them.
// NOLINTNEXTLINE(*-avoid-c-arrays): its length depends on the platform
constexpr signal_name signal_names[] = {
    {SIGSEGV, "SIGSEGV", "segmentation fault"},
    {SIGILL, "SIGILL", "illegal instruction"},
    {SIGFPE, "SIGFPE", "arithmetic error"},
    {SIGABRT, "SIGABRT", "aborted"},
#if defined(SIGTRAP)
    {SIGTRAP, "SIGTRAP", "trace or breakpoint trap"},
#endif
#if defined(SIGBUS)
    {SIGBUS, "SIGBUS", "bus error"},
#endif
};

}  // namespace

void describe_signal(fault_text& out, int signal, bool has_address,
                     std::uintptr_t address) noexcept {
  const signal_name* const known = std::find_if(
      std::begin(signal_names), std::end(signal_names),
      [signal](const signal_name& row) { return row.signal == signal; });
  out.append("signal ");
  if (known == std::end(signal_names)) {
    if (signal < 0) out.append("-");
    // Negated as unsigned: the most negative int has no positive one.
    const auto magnitude = static_cast<unsigned>(signal);
    // For -5 the unsigned value is 4294967291 with a 32-bit int, and 0 minus that wraps round to
    // 5, which follows the sign already written.
    out.append_decimal(signal < 0 ? 0U - magnitude : magnitude);
  } else {
    out.append(known->name);
    out.append(" (");
    out.append(known->meaning);
    out.append(")");
  }
  if (has_address) {
    out.append(" at address ");
    out.append_hex(address);
  }
}

// The numbers are named at each use.
// NOLINTBEGIN(bugprone-easily-swappable-parameters)
void describe_overrun(fault_text& out, fault_access access,
                      std::uint64_t argument_number, std::size_t size,
                      std::uintptr_t address) noexcept {
  // NOLINTEND(bugprone-easily-swappable-parameters)
  out.append(access == fault_access::write  ? "it wrote past the end of "
             : access == fault_access::read ? "it read past the end of "
                                            : "it went past the end of ");
  // Argument number 0 stands for a string buffer that belongs to no numbered argument: size 16
  // then reads "a 16-byte string buffer", where argument 2 gives "argument 2's 16-byte buffer".
  // The test further down must make the same choice.
  if (argument_number != 0) {
    out.append("argument ");
    out.append_decimal(argument_number);
    out.append("'s ");
  } else {
    out.append("a ");
  }
  out.append_decimal(size);
  out.append(argument_number != 0 ? "-byte buffer (at "
                                  : "-byte string buffer (at ");
  out.append_hex(address);
  out.append(")");
}

namespace {

// The table's length is written out by hand. Raised without a new row, it would leave a row with
// code 0 and a null name, which append would read through.
struct exception_name {
  std::uint32_t code;
  // Read through the iterator that find_if gives, which cppcheck misses.
  // cppcheck-suppress unusedStructMember
  const char* name;
};

// The codes a called function's own fault raises, by their winnt.h names.
constexpr std::array<exception_name, 12> exception_names = {{
    {0xC0000005U, "access violation"},
    {0xC0000006U, "in-page error"},
    {0xC000001DU, "illegal instruction"},
    {0xC0000096U, "privileged instruction"},
    {0xC00000FDU, "stack overflow"},
    {0xC0000094U, "integer division by zero"},
    {0xC0000095U, "integer overflow"},
    {0xC000008CU, "array bounds exceeded"},
    {0x80000002U, "datatype misalignment"},
    {0x80000003U, "breakpoint"},
    {0xC000008EU, "floating-point division by zero"},
    {0xC0000409U, "stack buffer overrun"},
}};

}  // namespace

void describe_exception(fault_text& out, std::uint32_t code,
                        std::size_t parameter_count,
                        const std::uint64_t* parameters) noexcept {
  const auto* const known = std::find_if(
      exception_names.begin(), exception_names.end(),
      [code](const exception_name& entry) { return entry.code == code; });
  // An unlisted code is given by number alone, and its parameters are left out, since their
  // meaning depends on the code.
  if (known == exception_names.end()) {
    out.append("exception ");
    out.append_hex(code, 8);
    return;
  }
  out.append(known->name);
  // An access violation and an in-page error say how and where: 0 read,
  // 1 write, 8 execute (data execution prevention).
  const bool has_access = (code == 0xC0000005U || code == 0xC0000006U) &&
                          parameter_count >= 2 && parameters != nullptr;
  if (has_access) {
    const std::uint64_t access = parameters[0];
    out.append(access == 0   ? " reading "
               : access == 1 ? " writing "
               : access == 8 ? " executing "
                             : " at ");
    // Padded to the full width of a pointer: address 0x10 shows 16 digits in a 64-bit build and 8
    // in a 32-bit one.
    out.append_hex(parameters[1], static_cast<int>(sizeof(void*) * 2));
  }
  out.append(" (exception ");
  out.append_hex(code, 8);
  out.append(")");
}

}  // namespace platform
