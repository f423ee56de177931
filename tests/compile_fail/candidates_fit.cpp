// The twin of empty_type_list, candidate_too_large and
// prepare_candidate_too_large: one candidate type is enough, and the
// largest types a slot holds are candidates, so the failures come from the
// checks of caller and prepare.
#include <zarnik/prepared_call.hpp>

struct eight_bytes {
  char bytes[8];
};

struct alignas(8) aligned_eight {
  char byte;
};

int main() {
  zarnik::slot args[1];
  zarnik::caller<int, zarnik::type_list<int>, 3> one(nullptr, 0);
  zarnik::caller<int, zarnik::type_list<eight_bytes, aligned_eight>, 1> largest(
      nullptr, 0);
  const auto prepared =
      zarnik::prepare<int, zarnik::type_list<eight_bytes, aligned_eight>, 1>(
          args, nullptr, 0);
  return one.call(args) + largest.call(args) + prepared(args);
}
