// Stores values in another translation unit, so that the tag tests compare
// real hook addresses at run time rather than constants the compiler knows.
#include "tag_folding_store.hpp"

void store(zarnik::mutant<8, 8>& slot, char type) {
  static char text[] = "x";
  switch (type) {
    case 'i':
      slot = 1;
      break;
    case 'f':
      slot = 1.0f;
      break;
    default:
      slot = static_cast<char*>(text);
      break;
  }
}
