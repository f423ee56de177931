#include <cstdio>
#include <exception>
#include <new>

#include "call_dialogue.hpp"

int main() {
  // Status 3: neither the dialogue's end (0) nor a name not found (1).
  try {
    return call_dialogue();
  } catch (const std::bad_alloc&) {
    std::fputs("call-user32: out of memory while reading the input\n", stderr);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "call-user32: %s\n", e.what());
  }
  return 3;
}
