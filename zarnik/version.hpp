#ifndef ZARNIK_VERSION_HPP
#define ZARNIK_VERSION_HPP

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

// The library's version, written here only (CMakeLists.txt reads it), as
// literal numbers so that a copied zarnik/ folder still carries it.
// ZARNIK_VERSION is MAJOR * 10000 + MINOR * 100 + PATCH, for
// `#if ZARNIK_VERSION >= 200` (0.2.0) and the like.
// Macros, not constants: #if must see them.
// NOLINTBEGIN(cppcoreguidelines-macro-usage)
#define ZARNIK_VERSION_MAJOR 0
#define ZARNIK_VERSION_MINOR 2
#define ZARNIK_VERSION_PATCH 0
#define ZARNIK_VERSION                                         \
  (ZARNIK_VERSION_MAJOR * 10000 + ZARNIK_VERSION_MINOR * 100 + \
   ZARNIK_VERSION_PATCH)
// NOLINTEND(cppcoreguidelines-macro-usage)

#endif  // C++17 or later

#endif  // ZARNIK_VERSION_HPP
