// Instantiates the three typed entry points, and with them all 363 binder
// nodes and call thunks. Used to measure the library's compile cost.
#include <zarnik/zarnik.hpp>

template int zarnik::invoke<int>(zarnik::slot*, zarnik::function_address,
                                 std::size_t);
template float zarnik::invoke<float>(zarnik::slot*, zarnik::function_address,
                                     std::size_t);
template char* zarnik::invoke<char*>(zarnik::slot*, zarnik::function_address,
                                     std::size_t);
