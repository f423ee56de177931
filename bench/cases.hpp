#ifndef ZARNIK_BENCH_CASES_HPP
#define ZARNIK_BENCH_CASES_HPP

// The measured calls, shared by the timing and the instruction-count
// programs. Each case fills its slots as the call dialogue leaves them: the
// arguments, then one empty slot that ends the list, counted in `count`.

#include <cstddef>

#include "peers.hpp"
#include "targets.hpp"

namespace bench {

inline char text[] = "x";

// Hides a value from the optimizer, so a typed pointer is not resolved to
// its target at compile time.
template <class T>
inline void opaque(T& value) {
  asm volatile("" : "+r"(value));
}

template <class R, class... A>
struct call_case {
  using result = R;
  using direct_type = R (*)(A...);

  call_case(const char* name, direct_type target, A... values)
      : name(name),
        target(target),
        count(sizeof...(A) + 1),
        prepared(fill(values...), address(), count, result_ffi_type()),
        zarnik_prepared(zarnik::prepare<R>(args, address(), count)) {}

  zarnik::function_address address() const {
    return reinterpret_cast<zarnik::function_address>(target);
  }

  static ffi_type* result_ffi_type() {
    if constexpr (std::is_same_v<R, float>) {
      return &ffi_type_float;
    } else {
      return &ffi_type_sint;
    }
  }

  zarnik::slot* fill(A... values) {
    std::size_t i = 0;
    ((args[i++] = values), ...);
    return args;
  }

  const char* name;
  direct_type target;
  zarnik::slot args[sizeof...(A) + 1];
  std::size_t count;
  ffi_prepared prepared;
  zarnik::prepared_call<R> zarnik_prepared;  // walked once, here
};

enum class way {
  direct,
  thunk_only,
  invoke,
  prepared,
  ffi_prep_call,
  ffi_prepared
};

inline const char* way_name(way w) {
  switch (w) {
    case way::direct:
      return "direct";
    case way::thunk_only:
      return "thunk_only";
    case way::invoke:
      return "invoke";
    case way::prepared:
      return "prepared";
    case way::ffi_prep_call:
      return "ffi_prep_call";
    case way::ffi_prepared:
      return "ffi_prepared";
  }
  return "?";
}

// One call by the chosen way. The direct call takes the same values as the
// slots hold, through a typed pointer the compiler cannot see through.
template <way W, class R, class... A, class... V>
R call_once(call_case<R, A...>& c, V... values) {
  if constexpr (W == way::direct) {
    auto target = c.target;
    opaque(target);
    return target(values...);
  } else if constexpr (W == way::thunk_only) {
    return thunk_only<R, A...>(c.args, c.address());
  } else if constexpr (W == way::invoke) {
    return zarnik::invoke<R>(c.args, c.address(), c.count);
  } else if constexpr (W == way::prepared) {
    return c.zarnik_prepared(c.args);
  } else if constexpr (W == way::ffi_prep_call) {
    return ffi_invoke<R>(c.args, c.address(), c.count);
  } else {
    return c.prepared.template call<R>();
  }
}

struct cases {
  call_case<int> c0{"int()", &target0};
  call_case<int, float, char*> c2{"int(float,char*)", &target2, 2.5f, text};
  call_case<int, int, float, char*, int> c4{
      "int(int,float,char*,int)", &target4, 7, 1.5f, text, -3};
  call_case<float, float, float> cf{"float(float,float)", &target_ff, 1.5f,
                                    -2.0f};

  // Calls f(case, way-tag, call) for every case and way; `call` makes one
  // call and returns its result.
  template <class F>
  void each(F&& f) {
    each_way(c0, f);
    each_way(c2, f, 2.5f, text);
    each_way(c4, f, 7, 1.5f, text, -3);
    each_way(cf, f, 1.5f, -2.0f);
  }

 private:
  template <class C, class F, class... V>
  static void each_way(C& c, F& f, V... v) {
    f(c.name, way::direct,
      [&c, v...] { return call_once<way::direct>(c, v...); });
    f(c.name, way::thunk_only, [&c] { return call_once<way::thunk_only>(c); });
    f(c.name, way::invoke, [&c] { return call_once<way::invoke>(c); });
    f(c.name, way::prepared, [&c] { return call_once<way::prepared>(c); });
    f(c.name, way::ffi_prep_call,
      [&c] { return call_once<way::ffi_prep_call>(c); });
    f(c.name, way::ffi_prepared,
      [&c] { return call_once<way::ffi_prepared>(c); });
  }
};

}  // namespace bench

#endif
