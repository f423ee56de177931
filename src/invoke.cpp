// zarnik::compiled's instances of invoke<R>: the three typed entry points,
// and with them all 363 binder nodes and call thunks.
// Users compiled with ZARNIK_COMPILED see these as extern templates and
// call the instances defined here.
#include <zarnik/invoke.hpp>

#ifndef ZARNIK_COMPILED
#error "src/invoke.cpp is built with ZARNIK_COMPILED, as its users are"
#endif

namespace zarnik {

template int invoke<int>(slot*, function_address, std::size_t);
template float invoke<float>(slot*, function_address, std::size_t);
template char* invoke<char*>(slot*, function_address, std::size_t);

}  // namespace zarnik
