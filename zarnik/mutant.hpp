#ifndef ZARNIK_MUTANT_HPP
#define ZARNIK_MUTANT_HPP

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

namespace zarnik {

/// A fixed-capacity variant: holds at most one value of any type T with
/// sizeof(T) <= N and alignof(T) <= A, built inside the object itself.
///
///     zarnik::mutant<8, 8> slot;      // empty
///     slot = 42;                      // holds an int
///     if (slot.is<int>()) use(slot.get<int>());
///
/// The held type is told by `hook`, the address of `destroy<T>`, so the
/// type test is one pointer comparison and needs no RTTI. Because the tags
/// are function addresses, a value made in one shared library is recognised
/// in another only when both see the same `destroy<T>`, i.e. the library
/// code has default (exported) visibility.
///
/// A mutant is neither copyable nor movable: `storage` points into the
/// object's own buffer, so a byte-wise copy would point into its source.
template <std::size_t N, std::size_t A>
class mutant {
  static_assert(A >= 1, "zarnik::mutant: the alignment A must be at least 1");

  template <class V>
  using held_t = std::remove_cv_t<std::remove_reference_t<V>>;

  template <class V>
  using if_value = std::enable_if_t<!std::is_same_v<held_t<V>, mutant>>;

 public:
  /// An empty mutant.
  // cppcheck-suppress uninitMemberVar ; buffer bytes stay unset on purpose
  mutant() noexcept : storage(aligned_start()), hook(nullptr) {}

  /// Holds a copy (lvalue) or a move (rvalue) of `value`. Implicit, so that
  /// a mutant is initialised like the value it holds.
  template <class V, class = if_value<V>>
  // cppcheck-suppress [uninitMemberVar, noExplicitConstructor] ; as above
  mutant(V&& value) : storage(aligned_start()), hook(nullptr) {
    build(std::forward<V>(value));
  }

  mutant(const mutant&) = delete;
  mutant& operator=(const mutant&) = delete;

  ~mutant() { clear(); }

  /// Same type: T's own assignment. Another type: the old value is
  /// destroyed, then the new one is built in place. If building throws,
  /// the mutant is left empty.
  template <class V, class = if_value<V>>
  mutant& operator=(V&& value) {
    using T = held_t<V>;
    if (is<T>()) {
      *held<T>() = std::forward<V>(value);
    } else {
      clear();
      build(std::forward<V>(value));
    }
    return *this;
  }

  /// True exactly when a T is held; false for every T when empty.
  template <class T>
  bool is() const noexcept {
    return hook == &destroy<std::remove_cv_t<T>>;
  }

  /// A copy of the held T. Does not check the tag: test is<T>() first.
  template <class T>
  T get() const {
    return *held<std::remove_cv_t<T>>();
  }

 private:
  using hook_type = void (*)(mutant&) noexcept;

  // Each instantiation and type owns one writable byte that only its hook
  // reads. Linkers never fold writable data, so the hooks, which would
  // otherwise all compile to the same empty body, keep distinct addresses
  // even under identical-code folding (gold/lld --icf=all, MSVC /OPT:ICF).
  // They are the library's only static data: never written, and not const
  // because const data may be folded.
  template <class T>
  // NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
  static inline volatile unsigned char tag_anchor = 0;

  // The type tag: ends the T held by `self`.
  template <class T>
  static void destroy(mutant& self) noexcept {
    static_cast<void>(tag_anchor<T>);
    self.held<T>()->~T();
  }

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
    using T = held_t<V>;
    static_assert(!std::is_array_v<T>,
                  "zarnik::mutant: arrays cannot be held; store a pointer");
    static_assert(sizeof(T) <= N,
                  "zarnik::mutant: the type is too large for this mutant "
                  "(sizeof(T) > N)");
    static_assert(alignof(T) <= A,
                  "zarnik::mutant: the type is too strictly aligned for this "
                  "mutant (alignof(T) > A)");
    ::new (storage) T(std::forward<V>(value));
    hook = &destroy<T>;  // last: the tag names a type only once it is built
  }

  void clear() noexcept {
    if (hook != nullptr) {
      hook(*this);
      hook = nullptr;
    }
  }

  // The held T. When `buffer` itself is aligned enough, `storage` equals
  // `buffer`, and addressing `buffer` saves a load on every read.
  template <class T>
  T* held() noexcept {
    if constexpr (A <= alignof(hook_type)) {
      return std::launder(reinterpret_cast<T*>(buffer));
    } else {
      return std::launder(static_cast<T*>(storage));
    }
  }

  template <class T>
  const T* held() const noexcept {
    if constexpr (A <= alignof(hook_type)) {
      return std::launder(reinterpret_cast<const T*>(buffer));
    } else {
      return std::launder(static_cast<const T*>(storage));
    }
  }

  // NOLINTNEXTLINE(*-avoid-c-arrays): raw bytes the value is built in
  unsigned char buffer[N + A];  // first, so its address is the object's own
  void* storage;
  hook_type hook;
};

}  // namespace zarnik

#endif  // ZARNIK_MUTANT_HPP
