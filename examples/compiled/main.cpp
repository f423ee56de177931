// The three entry points, invoke<int>, invoke<float> and invoke<char*>,
// with every argument type. Linked with zarnik::compiled, which defines
// ZARNIK_COMPILED for this file.
#include <zarnik/zarnik.hpp>

#include <cctype>
#include <cstdio>
#include <cstring>

#ifndef ZARNIK_COMPILED
#error "zarnik::compiled passes ZARNIK_COMPILED on to the files that use it"
#endif

namespace {

float scale(float value, int times) {
  return value * static_cast<float>(times);
}

int count_letter(char* text, int letter) {
  int count = 0;
  for (; *text != '\0'; ++text) {
    count += *text == letter ? 1 : 0;
  }
  return count;
}

char* shout(char* text) {
  for (char* p = text; *p != '\0'; ++p) {
    *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
  }
  return text;
}

template <class F>
zarnik::function_address address(F* function) {
  return reinterpret_cast<zarnik::function_address>(function);
}

}  // namespace

int main() {
  char text[] = "hello";
  zarnik::slot args[2];

  args[0] = 1.5f;  // a float, not a double: a double would end the walk
  args[1] = 3;
  const float scaled = zarnik::invoke<float>(args, address(&scale), 2);

  args[0] = static_cast<char*>(text);  // a char*: a slot holds no arrays
  args[1] = static_cast<int>('l');     // an int: a char would end the walk
  const int ls = zarnik::invoke<int>(args, address(&count_letter), 2);

  char* const loud = zarnik::invoke<char*>(args, address(&shout), 1);

  std::printf("%g %d %s\n", static_cast<double>(scaled), ls, loud);
  return scaled == 4.5f && ls == 2 && std::strcmp(loud, "HELLO") == 0 ? 0 : 1;
}
