#ifndef ZARNIK_DETAIL_BINDER_HPP
#define ZARNIK_DETAIL_BINDER_HPP

// The dynamic invoker's machinery: the typed call that a call thunk makes
// and the compile-time tree of binder nodes that `caller<R>::call` walks.
// Users call `caller` and `invoke` (<zarnik/invoke.hpp>), never these.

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

// The binder nodes of the caller Record, whose `bind<Bound...>` is
// node<MaxArity, Bound...>. Members of a class, so that they are inline
// functions whatever ZARNIK_INLINE_NODE expands to.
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
          "zarnik: invoke<R>: slot %u holds a value of no candidate type (the "
          "walk would stop there, before count)\n",
          static_cast<unsigned>(k));
    }
#else
    static_cast<void>(args);
#endif
    return typename Record::template closure<Bound...>{&record};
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
      return typename Record::template closure<Bound...>{&record};
    }
  }
};

}  // namespace zarnik::detail

#endif  // ZARNIK_DETAIL_CXX17

#endif  // ZARNIK_DETAIL_BINDER_HPP
