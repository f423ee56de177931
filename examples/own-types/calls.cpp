// The one file that instantiates the tree of the own set: 40 call thunks
// (1 + 3 + 9 + 27) for each result type named below.
#include "calls.hpp"

namespace own {

template <class R>
R call(zarnik::slot* args, zarnik::function_address function,
       std::size_t count) {
  // One record per call: it walks the slots once.
  zarnik::caller<R, types, max_arity> record(function, count);
  return record.call(args);
}

template double call<double>(zarnik::slot*, zarnik::function_address,
                             std::size_t);
template long long call<long long>(zarnik::slot*, zarnik::function_address,
                                   std::size_t);

static_assert(zarnik::caller<double, types, max_arity>::thunk_count == 40);

}  // namespace own
