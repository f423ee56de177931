// A user's shared library in compiled mode: zarnik::compiled, a static
// library, is linked into it, which takes position-independent code.
#include "shared_user.hpp"

#include <zarnik/zarnik.hpp>

namespace {
int add(int a, int b) { return a + b; }
}  // namespace

int shared_user_sum(int a, int b) {
  zarnik::slot args[2];
  args[0] = a;
  args[1] = b;
  return zarnik::invoke<int>(
      args, reinterpret_cast<zarnik::function_address>(&add), 2);
}
