#ifndef ZARNIK_PLATFORM_GUARDED_PAGES_HPP
#define ZARNIK_PLATFORM_GUARDED_PAGES_HPP

#include <cstddef>

// The pages under the guarded buffers, one source file per platform.
namespace platform::guarded_pages {

/// The system's page size. Safe in a signal handler once called outside
/// one.
std::size_t page_size() noexcept;

/// `accessible` bytes (a multiple of page_size()) of fresh readable and
/// writable pages, followed by one page that cannot be read or written;
/// the start of the accessible ones, or nullptr when the system has no
/// room.
char* map(std::size_t accessible) noexcept;

/// Gives back what map(accessible) gave as `start`.
void unmap(char* start, std::size_t accessible) noexcept;

}  // namespace platform::guarded_pages

#endif  // ZARNIK_PLATFORM_GUARDED_PAGES_HPP
