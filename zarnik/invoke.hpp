#ifndef ZARNIK_INVOKE_HPP
#define ZARNIK_INVOKE_HPP

#include <zarnik/detail/config.hpp>

#ifdef ZARNIK_DETAIL_CXX17

#include <cstddef>
#include <functional>
#include <utility>

#include <zarnik/detail/binder.hpp>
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

/// The record of one dynamic call returning R, with the candidate argument
/// types ArgumentTypes (a type_list; for any other type caller is left
/// undefined, and the compiler names an incomplete type).
template <class R, class ArgumentTypes = default_argument_types,
          std::size_t MaxArity = default_max_arity>
class caller;

/// Calls `function` with the leading slots of `args` as arguments: at most
/// the first `count` slots, stopping at the first that holds none of
/// default_argument_types, and at most default_max_arity of them. The
/// caller guarantees that the function's real signature is the one the
/// slots select. The call goes through a plain function pointer, so it
/// uses the platform's default calling convention.
template <class R>
R invoke(slot* args, function_address function, std::size_t count) {
  caller<R> c(function, count);
  return c.call(args);
}

/// `call` walks the leading slots through a compile-time tree of binder
/// nodes, one for each list of gathered types: the node for A0, ..., Ak-1
/// tests slot k against each candidate type in order and descends into the
/// node with the matching type appended, or stops and calls the function as
/// R(A0, ..., Ak-1). The walk stops at slot index `count`, at the first
/// slot holding no candidate type, or after MaxArity bound slots. A record
/// serves one call; to walk once and call many times, see prepare<R>
/// (<zarnik/prepared_call.hpp>).
///
/// With ZARNIK_ASSERTIONS defined, a walk that a slot holding a value of no
/// candidate type stops before `count` is reported on standard error and
/// the program aborts. An empty slot, `count` itself and the arity limit
/// end the walk unchecked: typed slots after the MaxArity-th are no
/// mistake.
template <class R, class... Candidates, std::size_t MaxArity>
// NOLINTNEXTLINE(*-special-member-functions): not copyable; nothing to destroy
class caller<R, type_list<Candidates...>, MaxArity> {
  static_assert(sizeof...(Candidates) > 0,
                "zarnik::caller: the type list is empty; name at least one "
                "candidate argument type, such as type_list<int>");
  static_assert((detail::fits_slot<slot, Candidates>::value && ...),
                "zarnik::caller: a candidate type does not fit a slot (at "
                "most 8 bytes, aligned to at most 8); pass such a value by "
                "pointer");

 public:
  /// The call thunks of the tree, all instantiated where `call` is:
  /// 1 + t + t^2 + ... + t^MaxArity for t candidate types (121 for the
  /// defaults).
  static constexpr std::size_t thunk_count =
      detail::thunk_count<sizeof...(Candidates), MaxArity>;

  caller(function_address target, std::size_t slot_count) noexcept
      : function(target), count(slot_count), cursor(0) {}

  caller(const caller&) = delete;
  caller& operator=(const caller&) = delete;

  /// Binds the leading slots of `args` and makes the call.
  ZARNIK_INLINE_NODE R call(slot* args) { return bind<>(args)(args); }

 private:
  // The walk's parts, reached by the binder nodes (detail::binder) and by
  // the library's tests (detail::caller_access) only.
  friend struct detail::binder;
  friend struct detail::caller_access;

  using thunk = std::function<R(slot*)>;
  using candidate_list = type_list<Candidates...>;
  static constexpr const char* entry_name = "invoke<R>";

  // The closure that the call thunk for R(Bound...) wraps: it reads slot i
  // with get<Bound_i>() and calls the record's `function` as
  // R(*)(Bound...). It holds only the record's address, so it fits
  // std::function's inline storage. The record must outlive it.
  template <class... Bound>
  struct closure {
    const caller* record;

    R operator()(slot* args) const {
      return detail::call_as<R, Bound...>(record->function, args,
                                          std::index_sequence_for<Bound...>{});
    }
  };

  // The binder node for the gathered types Bound...: the call thunk that
  // the walk from slot sizeof...(Bound) on chooses.
  template <class... Bound>
  ZARNIK_INLINE_NODE thunk bind(slot* args) {
    return detail::binder::node<MaxArity, Bound...>(*this, args,
                                                    candidate_list{});
  }

  // The call thunk for R(Bound...), where the walk ends.
  template <class... Bound>
  ZARNIK_INLINE_NODE static thunk leaf(const caller& record) {
    return closure<Bound...>{&record};
  }

  // The record's fields: the address, the slot limit, the next slot the
  // walk examines.
  function_address function;
  std::size_t count;
  std::size_t cursor;
};

#ifdef ZARNIK_COMPILED
// Compiled mode: the three entry points, and with them the whole tree of
// binder nodes and call thunks, are instantiated once, in the zarnik_compiled
// library (src/invoke.cpp), so that no user file instantiates them again.
extern template int invoke<int>(slot*, function_address, std::size_t);
extern template float invoke<float>(slot*, function_address, std::size_t);
extern template char* invoke<char*>(slot*, function_address, std::size_t);
#endif

}  // namespace zarnik

#endif  // ZARNIK_DETAIL_CXX17

#endif  // ZARNIK_INVOKE_HPP
