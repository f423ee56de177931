#ifndef ZARNIK_PLATFORM_GUARDED_BUFFER_HPP
#define ZARNIK_PLATFORM_GUARDED_BUFFER_HPP

#include <cstddef>
#include <cstdint>
#include <string_view>

// The arrays that a called function is given for its string arguments.
// Each one ends right before a page that cannot be read or written, so
// that a function writing or reading past its end faults at once, inside
// the call, instead of silently damaging the program's own memory.
namespace platform {

/// A new array of `bytes.size() + 1` characters holding `bytes` and a NUL,
/// whose last byte (the NUL) is the last one before an inaccessible page.
/// Owned by nobody: it lives until the process ends. Throws std::bad_alloc
/// when the system gives no memory for it.
char* guarded_copy(std::string_view bytes);

/// Marks the array that guarded_copy gave as `data` as the buffer of the
/// call's argument `argument_number` (one-based), so that a fault in its
/// guard page names it; 0 names none. Does nothing for any other address.
void name_guarded_buffer(const char* data,
                         std::uint64_t argument_number) noexcept;

/// One guarded array, as guarded_buffer_at finds it.
struct guarded_buffer {
  const char* data = nullptr;
  std::size_t size = 0;               // its word and the NUL
  std::uint64_t argument_number = 0;  // as named; 0 when none
};

/// Whether `address` lies in the inaccessible page after one of the
/// arrays that guarded_copy gave; `found` then describes that array.
/// Takes no lock and allocates nothing, so a signal handler or an
/// exception filter can call it, on any thread.
bool guarded_buffer_at(std::uintptr_t address, guarded_buffer& found) noexcept;

/// Whether `data` is the start of an array that guarded_copy gave; `found`
/// then describes that array. An array made once the table of arrays was
/// full is not found.
bool guarded_buffer_of(const char* data, guarded_buffer& found) noexcept;

/// Unmaps every array that guarded_copy gave and forgets them, for a
/// program that runs the dialogue many times in one process (a fuzz
/// target); no array given before may be used after it. Not safe while a
/// call runs.
void release_guarded_buffers() noexcept;

}  // namespace platform

#endif  // ZARNIK_PLATFORM_GUARDED_BUFFER_HPP
