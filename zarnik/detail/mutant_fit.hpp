#ifndef ZARNIK_DETAIL_MUTANT_FIT_HPP
#define ZARNIK_DETAIL_MUTANT_FIT_HPP

// Which values a mutant can hold, and why not the others: the test behind
// its constructors and assignments. Users name mutant (<zarnik/mutant.hpp>),
// never these.

#include <zarnik/detail/config.hpp>

#ifdef ZARNIK_DETAIL_CXX17

#include <cstddef>
#include <type_traits>

namespace zarnik::detail {

template <class V>
using held_t = std::remove_cv_t<std::remove_reference_t<V>>;

// Why a value of type V can or cannot be held.
enum class fit {
  holds,
  is_this_mutant,
  is_array,
  is_not_an_object,
  too_large,
  too_strictly_aligned,
  cannot_be_built_or_destroyed
};

// The fit of a V in Mutant, whose buffer holds N bytes aligned to A.
template <class Mutant, std::size_t N, std::size_t A, class V>
constexpr fit fit_of() noexcept {
  using T = held_t<V>;
  if constexpr (std::is_same_v<T, Mutant>) {
    return fit::is_this_mutant;
  } else if constexpr (std::is_array_v<T>) {
    return fit::is_array;
  } else if constexpr (!std::is_object_v<T>) {
    return fit::is_not_an_object;
  } else if constexpr (sizeof(T) > N) {
    return fit::too_large;
  } else if constexpr (alignof(T) > A) {
    return fit::too_strictly_aligned;
  } else if constexpr (!std::is_constructible_v<T, V&&> ||
                       !std::is_destructible_v<T>) {
    return fit::cannot_be_built_or_destroyed;
  } else {
    return fit::holds;
  }
}

}  // namespace zarnik::detail

#endif  // ZARNIK_DETAIL_CXX17

#endif  // ZARNIK_DETAIL_MUTANT_FIT_HPP
