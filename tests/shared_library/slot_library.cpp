// One library of slot_library.hpp; SLOT_LIBRARY names its entry point, so
// that one program can link several builds of it, each with other flags.
#include "slot_library.hpp"

namespace {
void library_fill(zarnik::slot* args) { fill_slots(args); }
bool library_holds(const zarnik::slot* args) {
  return holds_filled_types(args);
}
int library_call(zarnik::slot* args, std::size_t count) {
  return call_weigh(args, count);
}
}  // namespace

// Exported also when the rest of the library is hidden.
__attribute__((visibility("default"))) const slot_library& SLOT_LIBRARY() {
  static const slot_library entries{&library_fill, &library_holds,
                                    &library_call};
  return entries;
}
