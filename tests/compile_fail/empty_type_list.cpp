// Must not compile: a caller with no candidate type binds nothing; its
// static assertion asks for one, and nothing else is reported.
#include <zarnik/invoke.hpp>

int main() {
  zarnik::slot args[1];
  zarnik::caller<int, zarnik::type_list<>, 3> record(nullptr, 0);
  return record.call(args);
}
