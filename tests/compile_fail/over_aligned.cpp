// Must not compile: a 16-byte alignment exceeds the mutant's 8.
#include <zarnik/mutant.hpp>

struct alignas(16) wide {
  char byte;
};

int main() {
  zarnik::mutant<16, 8> slot;
  slot = wide{};
}
