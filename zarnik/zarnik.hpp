#ifndef ZARNIK_ZARNIK_HPP
#define ZARNIK_ZARNIK_HPP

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

#include <zarnik/invoke.hpp>
#include <zarnik/mutant.hpp>
#include <zarnik/version.hpp>

#endif  // C++17 or later

#endif  // ZARNIK_ZARNIK_HPP
