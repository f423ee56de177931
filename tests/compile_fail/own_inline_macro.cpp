// Must compile without a warning: a user's own ZARNIK_INLINE_NODE, here
// one that asks for no forced inlining, is neither redefined by the
// library (a "redefined" warning, an error under -Werror) nor removed.
#define ZARNIK_INLINE_NODE

#include <zarnik/zarnik.hpp>

#ifndef ZARNIK_INLINE_NODE
#error "the library removed the user's ZARNIK_INLINE_NODE"
#endif

int main() {
  zarnik::slot args[1];
  return zarnik::invoke<int>(args, nullptr, 0) == 0 ? 0 : 1;
}
