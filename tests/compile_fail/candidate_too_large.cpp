// Must not compile: a 16-byte candidate type cannot be held by a slot of 8
// bytes, so the call thunk would read past it; the caller's static
// assertion says so, and nothing else is reported.
#include <zarnik/invoke.hpp>

struct big16 {
  char bytes[16];
};

int main() {
  zarnik::slot args[1];
  zarnik::caller<int, zarnik::type_list<int, big16>, 1> record(nullptr, 1);
  return record.call(args);
}
