// The guarded buffers' pages on Windows: VirtualAlloc, then VirtualProtect.
#include <windows.h>

#include <atomic>
#include <cstddef>

#include "guarded_pages.hpp"

namespace platform::guarded_pages {

std::size_t page_size() noexcept {
  // NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
  static std::atomic<std::size_t> known{0};
  std::size_t size = known.load(std::memory_order_relaxed);
  if (size == 0) {
    SYSTEM_INFO system{};
    GetSystemInfo(&system);
    size = system.dwPageSize > 0 ? system.dwPageSize : 4096;
    // Threads that get here together store the same number, so no ordering is needed.
    known.store(size, std::memory_order_relaxed);
  }
  return size;
}

char* map(std::size_t accessible) noexcept {
  const std::size_t page = page_size();
  void* const start = VirtualAlloc(nullptr, accessible + page,
                                   MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  if (start == nullptr) {
    return nullptr;
  }
  char* const bytes = static_cast<char*>(start);
  DWORD before = 0;
  // VirtualProtect fails without a place for the old protection, so `before` is passed though
  // nothing reads it.
  if (VirtualProtect(bytes + accessible, page, PAGE_NOACCESS, &before) == 0) {
    VirtualFree(start, 0, MEM_RELEASE);
    return nullptr;
  }
  return bytes;
}

void unmap(char* start, std::size_t /*accessible*/) noexcept {
  // MEM_RELEASE takes a size of 0 and the address VirtualAlloc returned, and frees the whole
  // reservation, guard page included; so `accessible` is not needed, but `start` must be exactly
  // what map returned.
  VirtualFree(start, 0, MEM_RELEASE);
}

}  // namespace platform::guarded_pages
