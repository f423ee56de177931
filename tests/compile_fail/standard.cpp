// One header of the library, named by ZARNIK_HEADER, on its own: under
// -std=c++14 the first error must be the header's own, naming C++17; under
// -std=c++17, its twin, the header compiles.
#include ZARNIK_HEADER

int main() {}
