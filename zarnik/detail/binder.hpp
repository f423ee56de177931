#ifndef ZARNIK_DETAIL_BINDER_HPP
#define ZARNIK_DETAIL_BINDER_HPP

// The dynamic invoker's machinery: the typed call that a call thunk makes,
// the compile-time tree of binder nodes that `caller<R>::call` and
// `prepare<R>` walk, and the access that the library's tests have to a
// caller's parts. Users call `invoke`, `caller` and `prepare`
// (<zarnik/invoke.hpp>, <zarnik/prepared_call.hpp>), never these.

#include <zarnik/detail/config.hpp>

#ifdef ZARNIK_DETAIL_CXX17

#include <cstddef>
#include <type_traits>
#include <utility>

#include <zarnik/mutant.hpp>

namespace zarnik::detail {

// Whether a T fits the buffer of Slot, a mutant: what every candidate type
// of a caller must do, since the call thunk reads it from a slot.
template <class Slot, class T>
struct fits_slot;

template <std::size_t N, std::size_t A, class T>
struct fits_slot<mutant<N, A>, T>
    : std::bool_constant<sizeof(T) <= N && alignof(T) <= A> {};

// caller<R>::thunk_count: the call thunks of the tree for Types candidate
// types and MaxArity levels.
template <std::size_t Types, std::size_t MaxArity>
inline constexpr std::size_t thunk_count = [] {
  std::size_t total = 0;
  std::size_t level = 1;  // t^k
  for (std::size_t k = 0; k <= MaxArity; ++k) {
    total += level;
    level *= Types;
  }
  return total;
}();

// The work of the closure that the call thunk for R(Bound...) wraps: calls
// `function` as R(*)(Bound...), argument i read from slot i with
// get<Bound_i>(). R() reads no slot.
template <class R, class... Bound, class Function, class Slot, std::size_t... I>
R call_as(Function function, [[maybe_unused]] Slot* args,
          std::index_sequence<I...>) {
  const auto target = reinterpret_cast<R (*)(Bound...)>(function);
  return target(args[I].template get<Bound>()...);
}

#ifdef ZARNIK_ASSERTIONS
// Checked mode's guess at the value that stopped a walk: the two types a
// C++ user most often stores by mistake, each next to the candidate meant.
// A hint for the message, or "" when the value is neither.
template <class Slot, template <class...> class List, class... Candidates>
const char* likely_slip(const Slot& stopper, List<Candidates...>) {
  constexpr bool binds_float = (std::is_same_v<Candidates, float> || ...);
  constexpr bool binds_text = (std::is_same_v<Candidates, char*> || ...);
  if (binds_float && stopper.template is<double>()) {
    return ": a double, where a float is written 1.5f";
  }
  if (binds_text && stopper.template is<const char*>()) {
    return ": a const char*, where a char* is meant (a std::string's data())";
  }
  return "";
}
#endif

// The binder nodes of a walk's Record (a caller, or the record that
// prepare<R> walks with), whose `bind<Bound...>` is node<MaxArity,
// Bound...> and whose `leaf<Bound...>` makes the node's call thunk. Members of
// a class, so that they are inline functions whatever ZARNIK_INLINE_NODE
// expands to.
struct binder {
  // No candidate left: every path of a node that does not descend ends here,
  // in the node's one call thunk.
  template <class... Bound, class Record, class Slot,
            template <class...> class List>
  ZARNIK_INLINE_NODE static typename Record::thunk descend(Record& record,
                                                           Slot* args, List<>) {
#ifdef ZARNIK_ASSERTIONS
    // A value of no candidate type before `count` is a mistake; an empty
    // slot is not: it ends the argument list.
    constexpr std::size_t k = sizeof...(Bound);
    if (k < record.count && args[k].has_value()) {
      assertion_failed(
          "zarnik: %s: slot %u holds a value of no candidate type (the walk "
          "would stop there, before count)%s\n",
          Record::entry_name, static_cast<unsigned>(k),
          likely_slip(args[k], typename Record::candidate_list{}));
    }
#else
    static_cast<void>(args);
#endif
    return Record::template leaf<Bound...>(record);
  }

  // Tests the slot at `cursor` against the candidates left, first to last,
  // and descends into the node with the first matching type appended. At a
  // node with k gathered types `cursor` is k, so the node uses k itself: the
  // slot's offset and the new `cursor` are constants, and a node the
  // compiler keeps out of line need not load `cursor` and scale it.
  template <class... Bound, class Record, class Slot,
            template <class...> class List, class T, class... Rest>
  ZARNIK_INLINE_NODE static typename Record::thunk descend(Record& record,
                                                           Slot* args,
                                                           List<T, Rest...>) {
    constexpr std::size_t k = sizeof...(Bound);
    if (k < record.count && args[k].template is<T>()) {
      record.cursor = k + 1;
      return record.template bind<Bound..., T>(args);
    }
    return descend<Bound...>(record, args, List<Rest...>{});
  }

  // The binder node for the gathered types Bound...: a node with MaxArity
  // of them examines no slot.
  template <std::size_t MaxArity, class... Bound, class Record, class Slot,
            class Candidates>
  ZARNIK_INLINE_NODE static typename Record::thunk node(Record& record,
                                                        Slot* args,
                                                        Candidates candidates) {
    if constexpr (sizeof...(Bound) < MaxArity) {
      return descend<Bound...>(record, args, candidates);
    } else {
      static_cast<void>(args);
      static_cast<void>(candidates);
      return Record::template leaf<Bound...>(record);
    }
  }
};

// The call a prepared call makes for R(Bound...): the slots' current
// values, read as the bound types, passed to `function` as R(*)(Bound...).
// A plain function, one per signature, so that a prepared call holds its
// address and nothing that could dangle. Checked mode first tests that each
// bound slot still holds its bound type.
template <class R, class Slot, class Indices, class... Bound>
struct prepared_trampoline;

template <class R, class Slot, std::size_t... I, class... Bound>
struct prepared_trampoline<R, Slot, std::index_sequence<I...>, Bound...> {
  template <class Function>
  static R call(Function function, const Slot* args) {
#ifdef ZARNIK_ASSERTIONS
    (check_still_bound<Bound>(args[I], I), ...);
#endif
    return call_as<R, Bound...>(function, args, std::index_sequence<I...>{});
  }

#ifdef ZARNIK_ASSERTIONS
  template <class T>
  static void check_still_bound(const Slot& bound, std::size_t index) {
    if (!bound.template is<T>()) {
      assertion_failed(
          "zarnik: prepared_call: slot %u no longer holds the type it was "
          "prepared with (it %s)\n",
          static_cast<unsigned>(index),
          bound.has_value() ? "holds another type" : "is empty");
    }
  }
#endif
};

// What the library's tests reach of a caller: its binder nodes, closures
// and fields, which are no part of the interface.
struct caller_access {
  // The closure of the call thunk for R(Bound...), bound to `record`.
  template <class... Bound, class Record>
  static auto closure(const Record& record) {
    return typename Record::template closure<Bound...>{&record};
  }
  template <class... Bound, class Record, class Slot>
  static auto bind(Record& record, Slot* args) {
    return record.template bind<Bound...>(args);
  }
  template <class Record>
  static auto& function(Record& record) {
    return record.function;
  }
  template <class Record>
  static auto& count(Record& record) {
    return record.count;
  }
  template <class Record>
  static auto& cursor(Record& record) {
    return record.cursor;
  }
};

}  // namespace zarnik::detail

#endif  // ZARNIK_DETAIL_CXX17

#endif  // ZARNIK_DETAIL_BINDER_HPP
