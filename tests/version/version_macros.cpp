// The version macros, reached through the umbrella header, against the
// numbers CMake passes in from project(), which reads them from the header;
// usable in #if as users write it.
#include <zarnik/zarnik.hpp>

#if ZARNIK_VERSION != ZARNIK_EXPECTED_VERSION
#error "ZARNIK_VERSION is not the project's version"
#endif
static_assert(ZARNIK_VERSION_MAJOR == ZARNIK_EXPECTED_MAJOR, "major");
static_assert(ZARNIK_VERSION_MINOR == ZARNIK_EXPECTED_MINOR, "minor");
static_assert(ZARNIK_VERSION_PATCH == ZARNIK_EXPECTED_PATCH, "patch");

int main() {}
