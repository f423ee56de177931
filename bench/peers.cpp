#include "peers.hpp"

#include <cstring>
#include <functional>

namespace bench {
namespace {

union value {
  int i;
  float f;
  char* p;
};

// Fills types/values from the leading slots by the invoker's rule; returns
// the number of arguments.
std::size_t classify(zarnik::slot* args, std::size_t count, ffi_type** types,
                     value* store, void** values) {
  // Stops at the first slot that holds none of the three types, or after four. With 2.5f, a char*
  // and an empty slot, count is 3 and n ends as 2; entries from n on stay unset.
  std::size_t n = 0;
  for (; n < count && n < 4; ++n) {
    const zarnik::slot& s = args[n];
    if (s.is<int>()) {
      types[n] = &ffi_type_sint;
      store[n].i = s.get<int>();
    } else if (s.is<float>()) {
      types[n] = &ffi_type_float;
      store[n].f = s.get<float>();
    } else if (s.is<char*>()) {
      types[n] = &ffi_type_pointer;
      store[n].p = s.get<char*>();
    } else {
      break;
    }
    values[n] = &store[n];
  }
  return n;
}

template <class R>
ffi_type* result_type();
template <>
ffi_type* result_type<int>() {
  return &ffi_type_sint;
}
template <>
ffi_type* result_type<float>() {
  return &ffi_type_float;
}

template <class R>
R result_value(const ffi_arg& raw) {
  // libffi widens an int result to a full ffi_arg, so it is narrowed back by value; a float is
  // written as its own bytes and is copied out unconverted.
  if constexpr (std::is_same_v<R, int>) {
    return static_cast<int>(static_cast<ffi_sarg>(raw));
  } else {
    R r;
    std::memcpy(&r, &raw, sizeof r);
    return r;
  }
}

}  // namespace

template <class R, class... A>
R thunk_only(zarnik::slot* args, zarnik::function_address function) {
  using caller = zarnik::caller<R>;
  using parts = zarnik::detail::caller_access;  // the walk's parts
  caller c(function, sizeof...(A));
  parts::cursor(c) = sizeof...(A);
  std::function<R(zarnik::slot*)> t = parts::closure<A...>(c);
  return t(args);
}

template int thunk_only<int>(zarnik::slot*, zarnik::function_address);
template int thunk_only<int, float, char*>(zarnik::slot*,
                                           zarnik::function_address);
template int thunk_only<int, int, float, char*, int>(zarnik::slot*,
                                                     zarnik::function_address);
template float thunk_only<float, float, float>(zarnik::slot*,
                                               zarnik::function_address);

template <class R>
R ffi_invoke(zarnik::slot* args, zarnik::function_address function,
             std::size_t count) {
  ffi_type* types[4];
  value store[4];
  void* values[4];
  const std::size_t n = classify(args, count, types, store, values);
  ffi_cif cif;
  // The cif keeps a pointer to types, and values points into store, so these arrays must live
  // until ffi_call returns.
  ffi_prep_cif(&cif, FFI_DEFAULT_ABI, static_cast<unsigned>(n),
               result_type<R>(), types);
  ffi_arg raw = 0;
  ffi_call(&cif, function, &raw, values);
  return result_value<R>(raw);
}

template int ffi_invoke<int>(zarnik::slot*, zarnik::function_address,
                             std::size_t);
template float ffi_invoke<float>(zarnik::slot*, zarnik::function_address,
                                 std::size_t);

ffi_prepared::ffi_prepared(zarnik::slot* args,
                           zarnik::function_address function, std::size_t count,
                           ffi_type* result)
    : function_(function) {
  value scratch[4];
  arity_ = bench::classify(args, count, types_, scratch, values_);
  // classify left values_ pointing at scratch, which ends with this constructor, so each value is
  // copied into store_ and its pointer moved there. From then on the object points into itself and
  // has to stay where it was built.
  for (std::size_t i = 0; i < arity_; ++i) {
    std::memcpy(&store_[i], &scratch[i], sizeof scratch[i]);
    values_[i] = &store_[i];
  }
  ffi_prep_cif(&cif_, FFI_DEFAULT_ABI, static_cast<unsigned>(arity_), result,
               types_);
}

template <class R>
R ffi_prepared::call() {
  ffi_arg raw = 0;
  ffi_call(&cif_, function_, &raw, values_);
  return result_value<R>(raw);
}

template int ffi_prepared::call<int>();
template float ffi_prepared::call<float>();

}  // namespace bench
