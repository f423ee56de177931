// The twin of string_literal.cpp: a char* to a copy of the text compiles.
#include <zarnik/invoke.hpp>

int main() {
  static char text[] = "Hello";
  zarnik::slot slot;
  slot = static_cast<char*>(text);
}
