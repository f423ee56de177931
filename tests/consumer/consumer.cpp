// Calls through the installed headers and reports whether the call arrived.
// Built each way; the compiled-mode build defines ZARNIK_CONSUMER_COMPILED
// itself, so a package that fails to pass ZARNIK_COMPILED on stops the build.
#include <zarnik/zarnik.hpp>

#if defined(ZARNIK_CONSUMER_COMPILED) != defined(ZARNIK_COMPILED)
#error "ZARNIK_COMPILED is set exactly for users of zarnik::compiled"
#endif

namespace {
int add(int a, int b) { return a + b; }
}  // namespace

int main() {
  zarnik::slot args[2];
  args[0] = 40;
  args[1] = 2;
  const int sum = zarnik::invoke<int>(
      args, reinterpret_cast<zarnik::function_address>(&add), 2);
  return sum == 42 ? 0 : 1;
}
