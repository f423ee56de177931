// A user's file: fills slots and calls the three typed entry points, as the
// call dialogue does. bench/run.sh compiles it as it stands (header-only:
// the file instantiates the whole tree) and with -DZARNIK_COMPILED, as
// zarnik::compiled passes it on (compiled mode: it instantiates nothing).
#include <cstddef>

#include <zarnik/zarnik.hpp>

int user_call(zarnik::function_address function, int result, int first,
              float second, char* third) {
  zarnik::slot args[4];
  args[0] = first;
  args[1] = second;
  args[2] = third;
  const std::size_t count = 4;
  switch (result) {
    case 0:
      return zarnik::invoke<int>(args, function, count);
    case 1:
      return static_cast<int>(zarnik::invoke<float>(args, function, count));
    default:
      return zarnik::invoke<char*>(args, function, count) != nullptr;
  }
}
