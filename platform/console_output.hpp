#ifndef ZARNIK_PLATFORM_CONSOLE_OUTPUT_HPP
#define ZARNIK_PLATFORM_CONSOLE_OUTPUT_HPP

#include <cstddef>
#include <optional>
#include <streambuf>
#include <string>

namespace platform {

/// The output code page of the console that standard output is; nullopt
/// when it is a file or a pipe, and where consoles have no code page.
std::optional<unsigned> console_output_code_page() noexcept;

/// A stream buffer that hands its bytes to a Windows console as they
/// stand, through WriteFile on the console's handle: the console shows
/// them through its own code page, whatever the C runtime would make of
/// them. Each "\n" goes out as "\r\n", the line end of text-mode output.
/// It keeps what it is given until a flush (or until it is full), so a
/// line or a prompt reaches the console in one write. A console reads each
/// write on its own, so when the buffer is full a code-page-932 lead byte
/// at its end waits for its trail byte: a pair always goes out in one
/// write. A failed write makes the flush fail, with errno set from the
/// system's reason.
///
/// Only a console gets it: when the standard stream is a file or a pipe,
/// and on other systems, attached() is false and the C++ runtime's own
/// buffer stays in use, byte for byte as ever.
class console_output final : public std::streambuf {
 public:
  enum class standard_stream { output, error };

  /// The bytes kept before a write: enough for any line or prompt of the
  /// dialogue.
  static constexpr std::size_t capacity = 1024;

  /// Attached when the stream is a console (GetConsoleMode succeeds on
  /// its handle).
  explicit console_output(standard_stream stream);
  /// Writes to any handle that WriteFile takes, console or not.
  explicit console_output(void* handle);
  /// Writes all `size` bytes of `data` to `target`; false, with errno set,
  /// when not all were taken.
  using writer = bool (*)(void* target, const char* data,
                          std::size_t size) noexcept;
  /// Writes through `write` to `target`, which is not null: the buffer's
  /// writes seen one by one, with no console or handle.
  console_output(writer write, void* target);
  console_output(const console_output&) = delete;
  console_output& operator=(const console_output&) = delete;
  ~console_output() override;

  bool attached() const noexcept { return handle_ != nullptr; }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* text, std::streamsize size) override;
  int sync() override;

 private:
  // Writes the bytes kept so far; false when the system took not all.
  bool write_pending() noexcept;
  // Writes what is kept but a lead byte that waits for its trail.
  bool make_room() noexcept;
  bool put(char c);

  writer write_;
  void* handle_ = nullptr;
  std::string pending_;
  // The last byte put is a lead byte whose trail byte has not come yet.
  bool pair_open_ = false;
};

/// The buffer standard output is to use: `console` when it is attached,
/// otherwise `runtime` (std::cout's own).
inline std::streambuf& standard_output_buffer(console_output& console,
                                              std::streambuf& runtime) {
  if (console.attached()) {
    return console;
  }
  return runtime;
}

}  // namespace platform

#endif  // ZARNIK_PLATFORM_CONSOLE_OUTPUT_HPP
