// The twin of alignment_not_power_of_two: a power-of-two alignment larger
// than the object's own compiles, holding a type aligned to 8.
#include <zarnik/mutant.hpp>

int main() {
  zarnik::mutant<8, 16> slot;
  slot = 1.0;
}
