#ifndef ZARNIK_DETAIL_CONFIG_HPP
#define ZARNIK_DETAIL_CONFIG_HPP

// What every header of the library includes first: the language guard, the
// one compiler-specific macro and checked mode's way out.

// Older standards lack what the library is built on (inline variables,
// if constexpr, noexcept in function types). This header is read once, so
// its #error is said once, whichever header comes first; each header skips
// its body unless ZARNIK_DETAIL_CXX17 is defined, so that the error stands
// alone. MSVC gives its standard in _MSVC_LANG (its __cplusplus is 199711L
// unless /Zc:__cplusplus is given).
#if __cplusplus >= 201703L || (defined(_MSVC_LANG) && _MSVC_LANG >= 201703L)
#define ZARNIK_DETAIL_CXX17
#else
#error "zarnik requires C++17 or later (-std=c++17; MSVC: /std:c++17)"
#endif

#ifdef ZARNIK_DETAIL_CXX17

// Asks for every binder node to be inlined: clang would otherwise cut the
// tree into calls (docs/design.md). A definition of the user's own comes
// first and is kept.
#ifndef ZARNIK_INLINE_NODE
#if defined(__has_cpp_attribute)
#if __has_cpp_attribute(gnu::always_inline)
#define ZARNIK_INLINE_NODE [[gnu::always_inline]]
#endif
#endif
#endif
#if !defined(ZARNIK_INLINE_NODE) && defined(_MSC_VER)
#define ZARNIK_INLINE_NODE __forceinline
#endif
#ifndef ZARNIK_INLINE_NODE
#define ZARNIK_INLINE_NODE
#endif

#ifdef ZARNIK_ASSERTIONS
#include <cstdio>
#include <cstdlib>

namespace zarnik::detail {

// Checked mode's one way out: a line on standard error, then abort. No
// exception, which the library's contract rules out.
template <class... Values>
[[noreturn]] void assertion_failed(const char* format, Values... values) {
  std::fprintf(stderr, format, values...);
  std::abort();
}

}  // namespace zarnik::detail
#endif  // ZARNIK_ASSERTIONS

#endif  // ZARNIK_DETAIL_CXX17

#endif  // ZARNIK_DETAIL_CONFIG_HPP
