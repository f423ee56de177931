#ifndef ZARNIK_TESTS_TAG_FOLDING_STORE_HPP
#define ZARNIK_TESTS_TAG_FOLDING_STORE_HPP

#include <zarnik/mutant.hpp>

// Stores an int ('i'), a float ('f') or a char* (any other letter).
void store(zarnik::mutant<8, 8>& slot, char type);

#endif
