// Fuzz target for the whole call dialogue: the input's first byte chooses
// --show-result (its lowest bit), the rest is the dialogue's standard
// input. It runs in process, with std::cin and std::cout switched
// to string buffers, and loads the fuzzing "user32.dll" through the
// program's own loader, so every path up to and including the call runs.

#include <dlfcn.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

#include "call_dialogue.hpp"
#include "guarded_buffer.hpp"

namespace {

void fail(const char* what) {
  std::fprintf(stderr, "dialogue_fuzz: %s\n", what);
  std::abort();
}

// Calls received so far by the fuzzing user32.dll, once the dialogue has
// loaded it; fails when another library of that name was loaded.
std::uintptr_t calls_made() {
  void* library = dlopen("user32.dll", RTLD_NOW | RTLD_NOLOAD);
  if (library == nullptr) fail("the dialogue did not load user32.dll");
  using counter = std::uintptr_t (*)();
  const auto count =
      reinterpret_cast<counter>(dlsym(library, "user32_double_calls"));
  if (count == nullptr) fail("the loaded user32.dll is not the fuzzing one");
  const std::uintptr_t calls = count();
  dlclose(library);  // drops only the reference taken here
  return calls;
}

std::uintptr_t calls_before = 0;

// The bytes from `address` to the end of the guarded buffer it lies in,
// found by its guard page, which is one of the next few pages; 0 when it
// lies in none. Reads no memory but the buffers' table.
std::uintptr_t writable_from(std::uintptr_t address) {
  static const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  std::uintptr_t guard = (address / page + 1) * page;
  for (int k = 0; k < 64 && guard > address; ++k, guard += page) {
    platform::guarded_buffer found;
    if (platform::guarded_buffer_at(guard, found)) {
      const auto start = reinterpret_cast<std::uintptr_t>(found.data);
      return address >= start && address - start < found.size
                 ? start + found.size - address
                 : 0;
    }
  }
  return 0;
}

// Loads the fuzzing user32.dll before the dialogue does (the dialogue's
// load then finds it loaded) and tells it how to find the buffers.
void hand_the_double_its_buffers() {
  static bool handed = false;
  if (handed) return;
  void* const library = dlopen("user32.dll", RTLD_NOW);
  if (library == nullptr) fail("user32.dll cannot be loaded");
  using setter = void (*)(std::uintptr_t(*)(std::uintptr_t));
  const auto set =
      reinterpret_cast<setter>(dlsym(library, "user32_double_set_writable"));
  if (set == nullptr) fail("the loaded user32.dll is not the fuzzing one");
  set(writable_from);
  handed = true;  // the library stays loaded
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const bool show_result = size > 0 && (data[0] & 1) != 0;
  if (size > 0) {
    ++data;
    --size;
  }
  hand_the_double_its_buffers();
  std::stringbuf input(std::string(reinterpret_cast<const char*>(data), size),
                       std::ios::in);
  std::stringbuf output(std::ios::out);
  std::streambuf* const standard_input = std::cin.rdbuf(&input);
  std::streambuf* const standard_output = std::cout.rdbuf(&output);
  std::cin.clear();
  std::cout.clear();

  const int status = call_dialogue(show_result);
  platform::release_guarded_buffers();

  std::cin.rdbuf(standard_input);
  std::cout.rdbuf(standard_output);
  std::cin.clear();
  std::cout.clear();

  if (status < 0 || status > 2) fail("exit status is none of 0, 1, 2");
  const std::uintptr_t calls = calls_made();
  if (calls - calls_before > 1) fail("more than one call in one run");
  if (status == 1 && calls != calls_before) fail("called an unresolved name");
  if (status == 2 && calls != calls_before) {
    fail("called with a value that could not be read");
  }
  calls_before = calls;
  return 0;
}
