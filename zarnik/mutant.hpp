#ifndef ZARNIK_MUTANT_HPP
#define ZARNIK_MUTANT_HPP

#include <zarnik/detail/config.hpp>

#ifdef ZARNIK_DETAIL_CXX17

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

#include <zarnik/detail/mutant_fit.hpp>

namespace zarnik {

/// A fixed-capacity variant: holds at most one value of any type T with
/// sizeof(T) <= N and alignof(T) <= A, built inside the object itself.
///
///     zarnik::mutant<8, 8> slot;      // empty
///     slot = 42;                      // holds an int
///     if (slot.is<int>()) use(slot.get<int>());
///
/// Construction and assignment take part in overload resolution only for
/// values it can hold; arrays (string literals among them) and types too
/// large or too strictly aligned meet a deleted overload whose name says
/// why. The held type is told by the address of `destroy<T>`: one pointer
/// comparison, no RTTI. Neither copyable nor movable, since `storage`
/// points into the object's own buffer. Across shared libraries and DLLs:
/// docs/limits.md.
template <std::size_t N, std::size_t A>
class mutant {
  static_assert(A >= 1, "zarnik::mutant: the alignment A must be at least 1");
  // Alignments are powers of two: with another A, the first multiple of A
  // in the buffer need not suit a type whose alignment is at most A.
  static_assert((A & (A - 1)) == 0,
                "zarnik::mutant: the alignment A must be a power of two");

  template <class V, detail::fit F>
  using if_fit = std::enable_if_t<detail::fit_of<mutant, N, A, V>() == F, int>;
  using fit = detail::fit;

 public:
  /// An empty mutant.
  // cppcheck-suppress uninitMemberVar ; buffer bytes stay unset on purpose
  mutant() noexcept : storage(aligned_start()), hook(nullptr) {}

  /// Holds a copy (lvalue) or a move (rvalue) of `value`. Implicit, so that
  /// a mutant is initialised like the value it holds.
  template <class V, if_fit<V, fit::holds> = 0>
  // cppcheck-suppress [uninitMemberVar, noExplicitConstructor] ; as above
  mutant(V&& value) : storage(aligned_start()), hook(nullptr) {
    build(std::forward<V>(value));
  }

  // The common mistakes, each named in the diagnostic of its deleted
  // overload. A string literal is a const char array: a slot holds a char*.
  template <
      class V,
      if_fit<V, fit::is_array>
          an_array_is_not_held_a_string_literal_is_a_const_char_array_a_slot_holds_a_char_pointer =
              0>
  mutant(V&&) = delete;
  template <class V,
            if_fit<V, fit::too_large> the_type_is_too_large_for_this_mutant = 0>
  mutant(V&&) = delete;
  template <class V, if_fit<V, fit::too_strictly_aligned>
                         the_type_is_too_strictly_aligned_for_this_mutant = 0>
  mutant(V&&) = delete;

  mutant(const mutant&) = delete;
  mutant& operator=(const mutant&) = delete;

  ~mutant() { reset(); }

  /// Same type, when T is assignable from the value: T's own assignment.
  /// Otherwise (another type, or a T without that assignment, such as a
  /// lambda or a type with a const member) the old value is destroyed and
  /// the new one built in place. If building throws, the mutant is left
  /// empty.
  template <class V, if_fit<V, fit::holds> = 0>
  mutant& operator=(V&& value) {
    using T = detail::held_t<V>;
    if constexpr (std::is_assignable_v<T&, V&&>) {
      if (is<T>()) {
        *held<T>() = std::forward<V>(value);
        return *this;
      }
    }
    reset();
    build(std::forward<V>(value));
    return *this;
  }

  template <
      class V,
      if_fit<V, fit::is_array>
          an_array_is_not_held_a_string_literal_is_a_const_char_array_a_slot_holds_a_char_pointer =
              0>
  mutant& operator=(V&&) = delete;
  template <class V,
            if_fit<V, fit::too_large> the_type_is_too_large_for_this_mutant = 0>
  mutant& operator=(V&&) = delete;
  template <class V, if_fit<V, fit::too_strictly_aligned>
                         the_type_is_too_strictly_aligned_for_this_mutant = 0>
  mutant& operator=(V&&) = delete;

  /// True exactly when a T is held; false for every T when empty.
  template <class T>
  bool is() const noexcept {
    return hook == &destroy<std::remove_cv_t<T>>;
  }

  /// A copy of the held T. Does not check the tag: test is<T>() first.
  /// With ZARNIK_ASSERTIONS defined, a mutant holding no T is reported on
  /// standard error and the program aborts.
  template <class T>
  T get() const {
#ifdef ZARNIK_ASSERTIONS
    if (!is<T>()) {
      detail::assertion_failed(
          "zarnik: get<T>() on the mutant at %p, which %s\n",
          static_cast<const void*>(this),
          hook == nullptr ? "is empty" : "holds another type");
    }
#endif
    return *held<std::remove_cv_t<T>>();
  }

  /// The held T, or null when no T is held, as std::get_if gives for a
  /// std::variant. Unlike get<T>(), no copy: the pointer is to the value in
  /// the mutant, valid until the mutant is assigned, reset or destroyed.
  template <class T>
  T* get_if() noexcept {
    return is<T>() ? held<std::remove_cv_t<T>>() : nullptr;
  }

  template <class T>
  const T* get_if() const noexcept {
    return is<T>() ? held<std::remove_cv_t<T>>() : nullptr;
  }

  /// True when a value is held, of whatever type.
  bool has_value() const noexcept { return hook != nullptr; }

  /// Ends the held value, if any, with its type's hook, leaving the mutant
  /// empty; on an empty mutant, does nothing. A slot filled by a shared
  /// library holds that library's hook: reset it before the library is
  /// unloaded.
  void reset() noexcept {
    if (hook != nullptr) {
      hook(*this);
      hook = nullptr;
    }
  }

 private:
  using hook_type = void (*)(mutant&) noexcept;

  // Each instantiation and type owns one writable byte that only its hook
  // reads. Linkers never fold writable data, so the hooks, which would
  // otherwise all compile to the same empty body, keep distinct addresses
  // even under identical-code folding (gold/lld --icf=all, MSVC /OPT:ICF).
  // They are the library's only static data: never written, and not const
  // because const data may be folded. GCC emits them, as every writable
  // template variable, as STB_GNU_UNIQUE symbols, which glibc never unloads:
  // a shared library that uses mutant stays loaded after dlclose unless it
  // is built with -fno-gnu-unique. Tags do not need the anchors merged.
  template <class T>
  // NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
  static inline volatile unsigned char tag_anchor = 0;

  // The type tag: ends the T held by `self`. A function template defined
  // below the class, not an inline function, so that it keeps default
  // visibility also under -fvisibility-inlines-hidden, and a value made in
  // one shared library tests as its type in another.
  template <class T>
  static void destroy(mutant& self) noexcept;

  // The first address in `buffer` that is a multiple of A.
  unsigned char* aligned_start() noexcept {
    if constexpr (A <= alignof(hook_type)) {
      // The object is at least this strictly aligned already.
      return buffer;
    } else {
      const auto remainder = reinterpret_cast<std::uintptr_t>(buffer) % A;
      return remainder == 0 ? buffer : buffer + (A - remainder);
    }
  }

  template <class V>
  void build(V&& value) {
    using T = detail::held_t<V>;
    ::new (storage) T(std::forward<V>(value));
    hook = &destroy<T>;  // last: the tag names a type only once it is built
  }

  // The held T. When `buffer` itself is aligned enough, `storage` equals
  // `buffer`, and addressing `buffer` saves a load on every read.
  template <class T>
  T* held() noexcept {
    if constexpr (A <= alignof(hook_type)) {
      return std::launder(static_cast<T*>(static_cast<void*>(buffer)));
    } else {
      return std::launder(static_cast<T*>(storage));
    }
  }

  template <class T>
  const T* held() const noexcept {
    if constexpr (A <= alignof(hook_type)) {
      return std::launder(
          static_cast<const T*>(static_cast<const void*>(buffer)));
    } else {
      return std::launder(static_cast<const T*>(storage));
    }
  }

  // NOLINTNEXTLINE(*-avoid-c-arrays): raw bytes the value is built in
  unsigned char buffer[N + A];  // first, so its address is the object's own
  void* storage;
  hook_type hook;
};

template <std::size_t N, std::size_t A>
template <class T>
void mutant<N, A>::destroy(mutant& self) noexcept {
  static_cast<void>(tag_anchor<T>);
  self.held<T>()->~T();
}

}  // namespace zarnik

#endif  // ZARNIK_DETAIL_CXX17

#endif  // ZARNIK_MUTANT_HPP
