// The twin of the failing cases: the largest and most aligned types that
// fit compile, so the failures come from the size and alignment checks.
#include <zarnik/mutant.hpp>

struct eight_bytes {
  char bytes[8];
};

struct alignas(16) wide {
  char byte;
};

int main() {
  zarnik::mutant<8, 8> slot;
  slot = eight_bytes{};
  zarnik::mutant<16, 16> aligned;
  aligned = wide{};
}
