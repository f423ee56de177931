// Must not compile: a string literal is a const char array, and a mutant
// holds no arrays; a slot holds a char*.
#include <zarnik/invoke.hpp>

int main() {
  zarnik::slot slot;
  slot = "Hello";
}
