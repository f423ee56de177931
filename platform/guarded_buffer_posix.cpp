// The guarded buffers' pages on POSIX hosts: mmap, then mprotect.
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>

#include "guarded_pages.hpp"

namespace platform::guarded_pages {

std::size_t page_size() noexcept {
  // NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
  static std::atomic<std::size_t> known{0};
  std::size_t size = known.load(std::memory_order_relaxed);
  if (size == 0) {
    const long reported = sysconf(_SC_PAGESIZE);
    size = reported > 0 ? static_cast<std::size_t>(reported) : 4096;
    // Threads racing here store the same value, so relaxed order is enough; later calls only read
    // it.
    known.store(size, std::memory_order_relaxed);
  }
  return size;
}

char* map(std::size_t accessible) noexcept {
  const std::size_t page = page_size();
  void* const start = mmap(nullptr, accessible + page, PROT_READ | PROT_WRITE,
                           MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (start == MAP_FAILED) {
    return nullptr;
  }
  char* const bytes = static_cast<char*>(start);
  // `accessible` is a multiple of the page size, so the guard starts on a page boundary, as
  // mprotect requires: with 4096-byte pages and `accessible` 4096, 8192 bytes are mapped and the
  // upper 4096 closed.
  if (mprotect(bytes + accessible, page, PROT_NONE) != 0) {
    munmap(start, accessible + page);
    return nullptr;
  }
  return bytes;
}

void unmap(char* start, std::size_t accessible) noexcept {
  // The length counts the guard page too, or that page would stay mapped.
  munmap(start, accessible + page_size());
}

}  // namespace platform::guarded_pages
