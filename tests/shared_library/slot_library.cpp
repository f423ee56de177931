// One library of slot_library.hpp; SLOT_LIBRARY names its entry point, so
// that one program can link several builds of it, each with other flags.
#include "slot_library.hpp"

namespace {
void library_fill(zarnik::slot* args) { fill_slots(args); }
bool library_holds(const zarnik::slot* args) {
  return holds_filled_types(args);
}
#ifndef SLOT_LIBRARY_WITHOUT_INVOKE
int library_call(zarnik::slot* args, std::size_t count) {
  return call_weigh(args, count);
}
#endif
}  // namespace

// Exported also when the rest of the library is hidden.
__attribute__((visibility("default"))) const slot_library& SLOT_LIBRARY() {
#ifdef SLOT_LIBRARY_WITHOUT_INVOKE
  static const slot_library entries{&library_fill, &library_holds, nullptr};
#else
  static const slot_library entries{&library_fill, &library_holds,
                                    &library_call};
#endif
  return entries;
}
