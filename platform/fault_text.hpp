#ifndef ZARNIK_PLATFORM_FAULT_TEXT_HPP
#define ZARNIK_PLATFORM_FAULT_TEXT_HPP

#include <array>
#include <cstddef>
#include <cstdint>

// How a fault is described on the crash line, written into a fixed buffer
// without allocating, so that a signal handler or an exception filter can
// use it. Platform-neutral: each platform's guard passes in what its fault
// record holds.
namespace platform {

/// A line of at most capacity() characters, filled by appending; what does
/// not fit is dropped.
class fault_text {
  static constexpr std::size_t characters = 191;

 public:
  static constexpr std::size_t capacity() noexcept { return characters; }

  void append(const char* text) noexcept;
  /// "0x" and the lowercase hexadecimal digits of `value`, at least
  /// `digits` of them (leading zeros), at least one.
  void append_hex(std::uint64_t value, int digits = 0) noexcept;
  /// The decimal digits of `value`.
  void append_decimal(std::uint64_t value) noexcept;

  const char* data() const noexcept { return text_.data(); }
  std::size_t size() const noexcept { return size_; }

 private:
  std::array<char, characters + 1> text_{};
  std::size_t size_ = 0;
};

/// "signal SIGSEGV (segmentation fault) at address 0xc", for the POSIX
/// signals SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT and SIGTRAP; "signal
/// 7" for any other number. Without " at address ..." when `has_address` is
/// false (a signal that another process sent has none).
void describe_signal(fault_text& out, int signal, bool has_address,
                     std::uintptr_t address) noexcept;

/// How a fault touched memory, where the platform tells.
enum class fault_access { unknown, read, write };

/// A fault in the guard page after a string argument's buffer: "it wrote
/// past the end of argument 1's 2-byte buffer (at 0x7f0000001000)", with
/// "read" for a read and "went" where the access is not known; "a 2-byte
/// string buffer" for a buffer that names no argument (number 0).
void describe_overrun(fault_text& out, fault_access access,
                      std::uint64_t argument_number, std::size_t size,
                      std::uintptr_t address) noexcept;

/// A Windows exception: "access violation reading 0x00000000075bcd15
/// (exception 0xc0000005)", "... writing ..." or "... executing ..." from
/// the first two of `parameters` (as an EXCEPTION_RECORD holds them, the
/// address written with a pointer's width of digits); for other codes
/// their name, such as "stack overflow (exception 0xc00000fd)", or only
/// "exception 0xe06d7363" for a code without one.
void describe_exception(fault_text& out, std::uint32_t code,
                        std::size_t parameter_count,
                        const std::uint64_t* parameters) noexcept;

}  // namespace platform

#endif  // ZARNIK_PLATFORM_FAULT_TEXT_HPP
