#ifndef ZARNIK_ZARNIK_HPP
#define ZARNIK_ZARNIK_HPP

// Older standards lack what the library is built on (inline variables,
// if constexpr, noexcept in function types): say so once, whichever header
// comes first, and skip the rest, so that the error stands alone.
#if (defined(_MSVC_LANG) ? _MSVC_LANG : __cplusplus) < 201703L && \
    !defined(ZARNIK_CXX17_REQUIRED)
#define ZARNIK_CXX17_REQUIRED
#error "zarnik requires C++17 or later (-std=c++17; MSVC: /std:c++17)"
#endif
#if (defined(_MSVC_LANG) ? _MSVC_LANG : __cplusplus) >= 201703L

#include <zarnik/invoke.hpp>
#include <zarnik/mutant.hpp>
#include <zarnik/version.hpp>

#endif  // C++17 or later

#endif  // ZARNIK_ZARNIK_HPP
