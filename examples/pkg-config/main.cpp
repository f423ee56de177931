#include <zarnik/zarnik.hpp>

#include <cstdio>

int add(int a, int b) { return a + b; }

int main() {
  zarnik::slot args[2];  // two empty slots, each a zarnik::mutant<8, 8>
  args[0] = 40;          // now holds an int
  args[1] = 2;
  const int sum = zarnik::invoke<int>(
      args, reinterpret_cast<zarnik::function_address>(&add), 2);
  std::printf("40 + 2 = %d\n", sum);
  return sum == 42 ? 0 : 1;
}
