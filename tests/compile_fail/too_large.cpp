// Must not compile: nine bytes do not fit a mutant of capacity 8.
#include <zarnik/mutant.hpp>

struct nine_bytes {
  char bytes[9];
};

int main() {
  zarnik::mutant<8, 8> slot;
  slot = nine_bytes{};
}
