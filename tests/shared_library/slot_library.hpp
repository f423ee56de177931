#ifndef ZARNIK_TESTS_SLOT_LIBRARY_HPP
#define ZARNIK_TESTS_SLOT_LIBRARY_HPP

#include <cstddef>
#include <cstring>

#include <zarnik/invoke.hpp>

// What a shared library built with one set of flags offers its program:
// slots filled, tested and called through invoke on the library's side.
struct slot_library {
  // Fills `args` with int 7, float 2.5 and char* "text".
  void (*fill)(zarnik::slot* args);
  // Whether `args` holds exactly int, float and char*, as the library sees it.
  bool (*holds)(const zarnik::slot* args);
  // invoke<int>(args, weigh, count) made inside the library; null in the
  // builds where tags cannot hold, which have no call to show.
  int (*call)(zarnik::slot* args, std::size_t count);
};

// The call both sides make: each argument lands in its own decimal places,
// so a call that received anything else returns another number.
inline int weigh(int whole, float tenths, char* text) {
  return whole * 1000 + static_cast<int>(tenths * 10.0f) * 10 +
         static_cast<int>(std::strlen(text));
}
inline constexpr int weigh_of_filled_slots = 7254;  // weigh(7, 2.5f, "text")

inline char filled_text[] = "text";

inline void fill_slots(zarnik::slot* args) {
  args[0] = 7;
  args[1] = 2.5f;
  args[2] = static_cast<char*>(filled_text);
}

inline bool holds_filled_types(const zarnik::slot* args) {
  return args[0].is<int>() && args[1].is<float>() && args[2].is<char*>();
}

#ifndef SLOT_LIBRARY_WITHOUT_INVOKE
inline int call_weigh(zarnik::slot* args, std::size_t count) {
  return zarnik::invoke<int>(
      args, reinterpret_cast<zarnik::function_address>(&weigh), count);
}
#endif

#endif
