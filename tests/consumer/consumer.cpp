// Calls through the installed headers and reports whether the call arrived.
#include <zarnik/zarnik.hpp>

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
