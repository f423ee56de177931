// zarnik::compiled's instances of prepare<R> for the default set: the three
// walks, and with them the 363 functions that prepared calls make their
// calls through. Users compiled with ZARNIK_COMPILED see these as extern
// templates and call the instances defined here.
#include <zarnik/prepared_call.hpp>

#ifndef ZARNIK_COMPILED
#error "src/prepared_call.cpp is built with ZARNIK_COMPILED, as its users are"
#endif

namespace zarnik {

template prepared_call<int> prepare<int>(const slot*, function_address,
                                         std::size_t);
template prepared_call<float> prepare<float>(const slot*, function_address,
                                             std::size_t);
template prepared_call<char*> prepare<char*>(const slot*, function_address,
                                             std::size_t);

}  // namespace zarnik
