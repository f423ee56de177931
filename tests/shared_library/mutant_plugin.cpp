// A plugin that uses mutant, loaded and unloaded by unload_test.cpp.
#include <zarnik/mutant.hpp>

// Fills the caller's slot with an int; true when the plugin's own slots
// told int, float and char* apart.
extern "C" __attribute__((visibility("default"))) bool plugin_fill(
    zarnik::mutant<8, 8>* slot) {
  static char text[] = "x";
  zarnik::mutant<8, 8> own;
  own = 2.5f;
  bool told_apart = own.is<float>() && !own.is<int>();
  own = static_cast<char*>(text);
  told_apart = told_apart && own.is<char*>() && !own.is<float>();
  *slot = 42;
  return told_apart;
}
