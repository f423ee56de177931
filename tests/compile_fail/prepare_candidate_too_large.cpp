// Must not compile: a prepared call of a 16-byte candidate type would read
// past the slot's 8 bytes; prepare's static assertion says so, and nothing
// else is reported.
#include <zarnik/prepared_call.hpp>

struct big16 {
  char bytes[16];
};

int main() {
  zarnik::slot args[1];
  const auto call =
      zarnik::prepare<int, zarnik::type_list<int, big16>, 1>(args, nullptr, 1);
  return call(args);
}
