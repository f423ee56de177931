#ifndef ZARNIK_INVOKE_HPP
#define ZARNIK_INVOKE_HPP

// Older standards lack what the library is built on (inline variables,
// if constexpr, noexcept in function types): say so once, whichever header
// comes first, and skip the rest, so that the error stands alone. MSVC
// gives its standard in _MSVC_LANG (its __cplusplus is 199711L unless
// /Zc:__cplusplus is given).
#if __cplusplus < 201703L &&                           \
    !(defined(_MSVC_LANG) && _MSVC_LANG >= 201703L) && \
    !defined(ZARNIK_CXX17_REQUIRED)
#define ZARNIK_CXX17_REQUIRED
#error "zarnik requires C++17 or later (-std=c++17; MSVC: /std:c++17)"
#endif
#if __cplusplus >= 201703L || (defined(_MSVC_LANG) && _MSVC_LANG >= 201703L)

#include <cstddef>
#include <functional>
#include <utility>

#ifdef ZARNIK_ASSERTIONS
#include <cstdio>
#include <cstdlib>
#endif

#include <zarnik/mutant.hpp>

namespace zarnik {

/// An argument slot of the dynamic invoker.
using slot = mutant<8, 8>;

/// An untyped function address. A call thunk converts it back to the
/// signature chosen from the slots before calling it.
using function_address = void (*)();

/// A compile-time list of types.
template <class... Ts>
struct type_list {};

/// The argument types the invoker binds by default, tested in this order.
using default_argument_types = type_list<int, float, char*>;

/// The most arguments the invoker passes by default.
inline constexpr std::size_t default_max_arity = 4;

template <class R, class ArgumentTypes = default_argument_types,
          std::size_t MaxArity = default_max_arity>
class caller;

// Inlines every binder node: clang would otherwise cut the tree into calls.
#if defined(__has_cpp_attribute)
#if __has_cpp_attribute(gnu::always_inline)
#define ZARNIK_INLINE_NODE [[gnu::always_inline]]
#endif
#endif
#if !defined(ZARNIK_INLINE_NODE) && defined(_MSC_VER)
#define ZARNIK_INLINE_NODE __forceinline
#endif
#ifndef ZARNIK_INLINE_NODE
#define ZARNIK_INLINE_NODE
#endif

/// The record of one dynamic call returning R.
///
/// `bind<>` starts a walk over a compile-time tree of binder nodes: the node
/// `bind<A0, ..., Ak-1>` tests slot k against each candidate type in order
/// and descends into the node with the matching type appended, or stops and
/// returns the call thunk for R(A0, ..., Ak-1). The walk stops at slot index
/// `count`, at the first slot holding no candidate type, or after MaxArity
/// bound slots. The record must outlive the thunk, which refers to it.
///
/// With ZARNIK_ASSERTIONS defined, a walk that a slot holding a value of no
/// candidate type stops before `count` is reported on standard error and
/// the program aborts. An empty slot, `count` itself and the arity limit
/// end the walk unchecked: typed slots after the MaxArity-th are no
/// mistake.
template <class R, class... Candidates, std::size_t MaxArity>
// NOLINTNEXTLINE(*-special-member-functions): not copyable; nothing to destroy
class caller<R, type_list<Candidates...>, MaxArity> {
 public:
  using thunk = std::function<R(slot*)>;

  /// The call thunks of the tree, all instantiated where `call` is:
  /// 1 + t + t^2 + ... + t^MaxArity for t candidate types (121 for the
  /// defaults).
  static constexpr std::size_t thunk_count = [] {
    std::size_t total = 0;
    std::size_t level = 1;  // t^k
    for (std::size_t k = 0; k <= MaxArity; ++k) {
      total += level;
      level *= sizeof...(Candidates);
    }
    return total;
  }();

  /// The call thunk for R(Bound...): reads slot i with get<Bound_i>() and
  /// calls the record's `function` as R(*)(Bound...). It holds only the
  /// record's address, so it fits std::function's inline storage.
  template <class... Bound>
  struct closure {
    const caller* record;

    R operator()(slot* args) const {
      return call(args, std::index_sequence_for<Bound...>{});
    }

   private:
    template <std::size_t... I>
    R call(slot* args, std::index_sequence<I...>) const {
      const auto target = reinterpret_cast<R (*)(Bound...)>(record->function);
      return target(args[I].template get<Bound>()...);
    }
  };

  caller(function_address target, std::size_t slot_count) noexcept
      : function(target), count(slot_count), cursor(0) {}

  caller(const caller&) = delete;
  caller& operator=(const caller&) = delete;

  /// Binds the leading slots of `args` and makes the call.
  ZARNIK_INLINE_NODE R call(slot* args) { return bind<>(args)(args); }

  /// The binder node for the gathered types Bound...
  template <class... Bound>
  ZARNIK_INLINE_NODE thunk bind(slot* args) {
    if constexpr (sizeof...(Bound) < MaxArity) {
      return descend<Bound...>(args, type_list<Candidates...>{});
    } else {
      static_cast<void>(args);  // a full node examines no slot
      return closure<Bound...>{this};
    }
  }

  function_address function;
  std::size_t count;
  std::size_t cursor;

 private:
  // Tests the slot at `cursor` against the remaining candidates, first to
  // last. Every path that does not descend ends in the one thunk of the
  // node, built in one place. At a node with k gathered types `cursor` is
  // k, so the node uses k itself: the slot's offset and the new `cursor`
  // are constants, and a node the compiler keeps out of line need not load
  // `cursor` and scale it.
  template <class... Bound, class T, class... Rest>
  ZARNIK_INLINE_NODE thunk descend(slot* args, type_list<T, Rest...>) {
    constexpr std::size_t k = sizeof...(Bound);
    if (k < count && args[k].template is<T>()) {
      cursor = k + 1;
      return bind<Bound..., T>(args);
    }
    if constexpr (sizeof...(Rest) > 0) {
      return descend<Bound...>(args, type_list<Rest...>{});
    } else {
#ifdef ZARNIK_ASSERTIONS
      // A value of no candidate type before `count` is a mistake; an empty
      // slot is not: it ends the list, as the call dialogue leaves it.
      if (k < count && args[k].has_value()) {
        std::fprintf(stderr,
                     "zarnik: invoke<R>: slot %u holds a value of no "
                     "candidate type (the walk would stop there, before "
                     "count)\n",
                     static_cast<unsigned>(k));
        std::abort();
      }
#endif
      return closure<Bound...>{this};
    }
  }
};

#undef ZARNIK_INLINE_NODE

/// Calls `function` with the leading slots of `args` as arguments: at most
/// the first `count` slots, stopping at the first that holds no int, float
/// or char*, and at most four. The caller guarantees that the function's
/// real signature is the one the slots select.
///
/// The call goes through a plain function pointer, so it uses the
/// platform's default calling convention. That is the convention of
/// user32.dll's functions on 64-bit Windows, but not on 32-bit x86 Windows,
/// where they are __stdcall and the default is cdecl: calling them there
/// leaves the stack unbalanced.
template <class R>
R invoke(slot* args, function_address function, std::size_t count) {
  caller<R> c(function, count);
  return c.call(args);
}

#ifdef ZARNIK_COMPILED
// Compiled mode: the three entry points, and with them the whole tree of
// binder nodes and call thunks, are instantiated once, in the zarnik_compiled
// library (src/invoke.cpp), so that no user file instantiates them again.
extern template int invoke<int>(slot*, function_address, std::size_t);
extern template float invoke<float>(slot*, function_address, std::size_t);
extern template char* invoke<char*>(slot*, function_address, std::size_t);
#endif

}  // namespace zarnik

#endif  // C++17 or later

#endif  // ZARNIK_INVOKE_HPP
