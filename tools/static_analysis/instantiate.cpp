// Instantiates every part of the library, so that the static analysers see
// the templates' bodies and not only their declarations.

#include <array>
#include <cstddef>
#include <string>

#include <zarnik/zarnik.hpp>

namespace {

int target(int a, float b, char* c, int d) {
  *c = 'W';
  return a + static_cast<int>(b) + d;
}

// A class type whose constructors and destructor run.
struct text {
  std::string value;
};

}  // namespace

int main() {
  std::array<zarnik::slot, 5> args;
  std::array<char, 5> word{"word"};
  args[0] = 1;
  args[1] = 2.5F;
  args[2] = word.data();
  args[3] = 4;
  const auto function = reinterpret_cast<zarnik::function_address>(&target);
  int result = zarnik::invoke<int>(args.data(), function, 5);
  result += static_cast<int>(zarnik::invoke<float>(args.data(), function, 0));
  result += zarnik::invoke<char*>(args.data(), function, 0) != nullptr ? 1 : 0;

  const auto prepared = zarnik::prepare<int>(args.data(), function, 4);
  result += prepared(args.data()) + static_cast<int>(prepared.arity());

  zarnik::mutant<32, 16> wide;
  text t{"value"};
  wide = t;
  wide = text{"moved"};
  result +=
      wide.is<text>() ? static_cast<int>(wide.get<text>().value.size()) : 0;
  if (text* held = wide.get_if<text>()) held->value += "!";
  const auto& view = wide;
  result += view.get_if<int>() == nullptr ? 1 : 0;
  wide = 1.0;
  return result;
}
