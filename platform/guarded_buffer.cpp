#include "guarded_buffer.hpp"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <string_view>

#include "guarded_pages.hpp"

namespace platform {

namespace {

// The arrays made so far, for the lookup that a fault handler makes. Each
// entry is filled before its data pointer is published, and never changes
// but for its argument number; an array made once the table is full is
// still guarded, only not named.
struct registered_buffer {
  std::atomic<const char*> data{nullptr};
  std::atomic<std::size_t> size{0};
  // A word wide: 64-bit atomics take a lock on some 32-bit processors.
  std::atomic<std::size_t> argument_number{0};
  char* mapping = nullptr;  // the pages, for release_guarded_buffers
  std::size_t accessible = 0;
};

// The dialogue makes at most 16; the rest is room for tests.
constexpr std::size_t registry_capacity = 64;

// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables): what a
// fault handler reads, and nothing else can reach
std::array<registered_buffer, registry_capacity> registry;
std::atomic<std::size_t> reserved{0};
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

static_assert(std::atomic<const char*>::is_always_lock_free &&
                  std::atomic<std::size_t>::is_always_lock_free,
              "the fault handler reads the table without a lock");

std::size_t registered_count() noexcept {
  const std::size_t count = reserved.load(std::memory_order_acquire);
  return count < registry_capacity ? count : registry_capacity;
}

}  // namespace

char* guarded_copy(std::string_view bytes) {
  const std::size_t page = guarded_pages::page_size();
  const std::size_t size = bytes.size() + 1;
  // The NUL, the rounding up to a page and the guard page all fit.
  if (size == 0 || size > SIZE_MAX - 2 * page) {
    throw std::bad_alloc();
  }
  const std::size_t accessible = (size + page - 1) / page * page;
  char* const start = guarded_pages::map(accessible);
  if (start == nullptr) {
    throw std::bad_alloc();
  }
  // The NUL is the last byte before the guard page.
  char* const data = start + (accessible - size);
  if (!bytes.empty()) {
    std::memcpy(data, bytes.data(), bytes.size());
  }
  data[bytes.size()] = '\0';

  const std::size_t index = reserved.fetch_add(1, std::memory_order_acq_rel);
  if (index < registry_capacity) {
    registered_buffer& entry = registry.at(index);
    entry.mapping = start;
    entry.accessible = accessible;
    entry.size.store(size, std::memory_order_relaxed);
    entry.data.store(data, std::memory_order_release);
  }
  return data;
}

// Indexed within registered_count(): at() could throw, which a fault
// handler's lookup must not.
// NOLINTBEGIN(cppcoreguidelines-pro-bounds-constant-array-index)
void name_guarded_buffer(const char* data,
                         std::uint64_t argument_number) noexcept {
  const std::size_t count = registered_count();
  for (std::size_t k = 0; k < count; ++k) {
    registered_buffer& entry = registry[k];
    if (entry.data.load(std::memory_order_acquire) == data) {
      entry.argument_number.store(static_cast<std::size_t>(argument_number),
                                  std::memory_order_release);
      return;
    }
  }
}

bool guarded_buffer_at(std::uintptr_t address, guarded_buffer& found) noexcept {
  const std::size_t page = guarded_pages::page_size();
  const std::size_t count = registered_count();
  for (std::size_t k = 0; k < count; ++k) {
    const registered_buffer& entry = registry[k];
    const char* const data = entry.data.load(std::memory_order_acquire);
    if (data == nullptr) {
      continue;  // reserved, not yet filled
    }
    const std::size_t size = entry.size.load(std::memory_order_relaxed);
    const auto guard = reinterpret_cast<std::uintptr_t>(data) + size;
    if (address >= guard && address - guard < page) {
      found.data = data;
      found.size = size;
      found.argument_number =
          entry.argument_number.load(std::memory_order_acquire);
      return true;
    }
  }
  return false;
}

bool guarded_buffer_of(const char* data, guarded_buffer& found) noexcept {
  const std::size_t count = registered_count();
  for (std::size_t k = 0; k < count; ++k) {
    const registered_buffer& entry = registry[k];
    if (data != nullptr && entry.data.load(std::memory_order_acquire) == data) {
      found.data = data;
      found.size = entry.size.load(std::memory_order_relaxed);
      found.argument_number =
          entry.argument_number.load(std::memory_order_acquire);
      return true;
    }
  }
  return false;
}

void release_guarded_buffers() noexcept {
  const std::size_t count = registered_count();
  for (std::size_t k = 0; k < count; ++k) {
    registered_buffer& entry = registry[k];
    if (entry.data.exchange(nullptr, std::memory_order_acq_rel) != nullptr) {
      guarded_pages::unmap(entry.mapping, entry.accessible);
    }
    entry.argument_number.store(0, std::memory_order_relaxed);
  }
  reserved.store(0, std::memory_order_release);
}
// NOLINTEND(cppcoreguidelines-pro-bounds-constant-array-index)

}  // namespace platform
