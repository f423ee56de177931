// A type set of one's own in compiled mode: its tree of binder nodes and
// call thunks is instantiated once, in calls.cpp; this header only declares
// the entry point, so the files that call it instantiate nothing of it.
#ifndef OWN_TYPES_CALLS_HPP
#define OWN_TYPES_CALLS_HPP

#include <cstddef>

#include <zarnik/zarnik.hpp>

namespace own {

// Every type of the set must fit a slot: 8 bytes, aligned to at most 8.
using types = zarnik::type_list<double, long long, const char*>;
inline constexpr std::size_t max_arity = 3;

// Calls `function` with the leading slots of `args`, as zarnik::invoke<R>
// does for the default set. Defined for the results calls.cpp names.
template <class R>
R call(zarnik::slot* args, zarnik::function_address function,
       std::size_t count);

}  // namespace own

#endif  // OWN_TYPES_CALLS_HPP
