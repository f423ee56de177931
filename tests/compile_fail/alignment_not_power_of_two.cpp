// Must not compile: an alignment of 12 is no power of two, so the first
// multiple of 12 in the buffer may leave an 8-aligned type misaligned.
#include <zarnik/mutant.hpp>

int main() { zarnik::mutant<8, 12> slot; }
