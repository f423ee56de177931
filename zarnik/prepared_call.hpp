#ifndef ZARNIK_PREPARED_CALL_HPP
#define ZARNIK_PREPARED_CALL_HPP

#include <zarnik/detail/config.hpp>

#ifdef ZARNIK_DETAIL_CXX17

#include <cstddef>
#include <utility>

#include <zarnik/detail/binder.hpp>
#include <zarnik/invoke.hpp>

namespace zarnik {

namespace detail {
template <class R, class ArgumentTypes, std::size_t MaxArity>
class prepare_record;
}  // namespace detail

/// A call whose signature was chosen once, by prepare<R>: each call reads
/// the current values of the bound slots, as the types bound, and calls the
/// function as R(bound types...).
///
///     auto call = zarnik::prepare<int>(args, function, count);  // walks
///     for (...) { args[0] = next(); result = call(args); }     // no walk
///
/// It holds the function address, the address of a plain function made for
/// its signature, and the number of slots bound: no address of a record or
/// of a slot. Copies, moves and assignments are as good as the original,
/// and it may outlive the slots it was prepared from.
template <class R, class ArgumentTypes = default_argument_types,
          std::size_t MaxArity = default_max_arity>
class prepared_call {
 public:
  /// Calls the function with slots 0 to arity() - 1 of `args`. Each must
  /// hold the type it held when the call was prepared (any value of it);
  /// with ZARNIK_ASSERTIONS defined, one that does not is reported on
  /// standard error and the program aborts.
  R operator()(const slot* args) const { return call_(function_, args); }

  /// How many leading slots the walk bound: the called function's number of
  /// arguments.
  std::size_t arity() const noexcept { return arity_; }

 private:
  friend class detail::prepare_record<R, ArgumentTypes, MaxArity>;

  using trampoline = R (*)(function_address, const slot*);

  prepared_call(trampoline call, function_address function,
                std::size_t arity) noexcept
      : call_(call), function_(function), arity_(arity) {}

  trampoline call_;
  function_address function_;
  std::size_t arity_;
};

namespace detail {

// The record of the walk that prepare<R> makes: the same binder nodes as
// caller<R>'s, with a prepared call where caller<R> builds a call thunk.
template <class R, class... Candidates, std::size_t MaxArity>
class prepare_record<R, type_list<Candidates...>, MaxArity> {
  static_assert(sizeof...(Candidates) > 0,
                "zarnik::prepare: the type list is empty; name at least one "
                "candidate argument type, such as type_list<int>");
  static_assert((detail::fits_slot<slot, Candidates>::value && ...),
                "zarnik::prepare: a candidate type does not fit a slot (at "
                "most 8 bytes, aligned to at most 8); pass such a value by "
                "pointer");

 public:
  using thunk = prepared_call<R, type_list<Candidates...>, MaxArity>;

  prepare_record(function_address target, std::size_t slot_count) noexcept
      : function(target), count(slot_count), cursor(0) {}

  template <class... Bound>
  ZARNIK_INLINE_NODE thunk bind(const slot* args) {
    return binder::node<MaxArity, Bound...>(*this, args, candidate_list{});
  }

 private:
  friend struct binder;

  using candidate_list = type_list<Candidates...>;
  static constexpr const char* entry_name = "prepare<R>";

  template <class... Bound>
  ZARNIK_INLINE_NODE static thunk leaf(const prepare_record& record) {
    using call = prepared_trampoline<R, slot, std::index_sequence_for<Bound...>,
                                     Bound...>;
    return thunk(&call::template call<function_address>, record.function,
                 sizeof...(Bound));
  }

  function_address function;
  std::size_t count;
  std::size_t cursor;
};

}  // namespace detail

/// Walks the leading slots of `args` once, by the rule of invoke<R> (at
/// most `count` slots, stopping at the first that holds none of
/// ArgumentTypes, at most MaxArity of them), and returns the call of
/// `function` with the types found, to be made any number of times. The
/// function's real signature must be R(the types bound...).
template <class R, class ArgumentTypes = default_argument_types,
          std::size_t MaxArity = default_max_arity>
prepared_call<R, ArgumentTypes, MaxArity> prepare(const slot* args,
                                                  function_address function,
                                                  std::size_t count) {
  detail::prepare_record<R, ArgumentTypes, MaxArity> record(function, count);
  return record.template bind<>(args);
}

#ifdef ZARNIK_COMPILED
// Compiled mode: the walks of the default set, and with them all 363
// prepared calls' functions, are instantiated once, in the zarnik_compiled
// library (src/prepared_call.cpp).
extern template prepared_call<int> prepare<int>(const slot*, function_address,
                                                std::size_t);
extern template prepared_call<float> prepare<float>(const slot*,
                                                    function_address,
                                                    std::size_t);
extern template prepared_call<char*> prepare<char*>(const slot*,
                                                    function_address,
                                                    std::size_t);
#endif

}  // namespace zarnik

#endif  // ZARNIK_DETAIL_CXX17

#endif  // ZARNIK_PREPARED_CALL_HPP
