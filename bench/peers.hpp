#ifndef ZARNIK_BENCH_PEERS_HPP
#define ZARNIK_BENCH_PEERS_HPP

#include <cstddef>

#include <ffi.h>

#include <zarnik/zarnik.hpp>

// The benchmarks are built in each mode: with zarnik::compiled the entry
// points are instantiated once, in the library, and called out of line; with
// zarnik::zarnik alone (header-only) the harness instantiates them itself.

namespace bench {

// The invoker's call without its walk: a record, the thunk for the known
// signature A..., one call through it, its destruction. The floor that the
// std::function-based design puts under invoke<R>.
template <class R, class... A>
R thunk_only(zarnik::slot* args, zarnik::function_address function);

extern template int thunk_only<int>(zarnik::slot*, zarnik::function_address);
extern template int thunk_only<int, float, char*>(zarnik::slot*,
                                                  zarnik::function_address);
extern template int thunk_only<int, int, float, char*, int>(
    zarnik::slot*, zarnik::function_address);
extern template float thunk_only<float, float, float>(zarnik::slot*,
                                                      zarnik::function_address);

// libffi with the types found at run time: the same classification of the
// slots as the invoker's walk, then ffi_prep_cif and ffi_call.
template <class R>
R ffi_invoke(zarnik::slot* args, zarnik::function_address function,
             std::size_t count);

extern template int ffi_invoke<int>(zarnik::slot*, zarnik::function_address,
                                    std::size_t);
extern template float ffi_invoke<float>(zarnik::slot*, zarnik::function_address,
                                        std::size_t);

// libffi with a cif prepared once for a known signature: only ffi_call per
// call, with the values read from the slots once, when it is prepared.
class ffi_prepared {
 public:
  ffi_prepared(zarnik::slot* args, zarnik::function_address function,
               std::size_t count, ffi_type* result);

  template <class R>
  R call();

 private:
  zarnik::function_address function_;
  std::size_t arity_ = 0;
  ffi_cif cif_{};
  ffi_type* types_[4] = {};
  void* values_[4] = {};
  union {
    int i;
    float f;
    char* p;
  } store_[4] = {};
};

extern template int ffi_prepared::call<int>();
extern template float ffi_prepared::call<float>();

}  // namespace bench

#endif
