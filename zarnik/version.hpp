#ifndef ZARNIK_VERSION_HPP
#define ZARNIK_VERSION_HPP

#include <zarnik/detail/config.hpp>

#ifdef ZARNIK_DETAIL_CXX17

// The library's version, written here only (CMakeLists.txt reads it), as
// literal numbers so that a copied zarnik/ folder still carries it.
// ZARNIK_VERSION is MAJOR * 10000 + MINOR * 100 + PATCH, for
// `#if ZARNIK_VERSION >= 200` (0.2.0) and the like.
// Macros, not constants: #if must see them.
// NOLINTBEGIN(cppcoreguidelines-macro-usage)
#define ZARNIK_VERSION_MAJOR 0
#define ZARNIK_VERSION_MINOR 3
#define ZARNIK_VERSION_PATCH 0
#define ZARNIK_VERSION                                         \
  (ZARNIK_VERSION_MAJOR * 10000 + ZARNIK_VERSION_MINOR * 100 + \
   ZARNIK_VERSION_PATCH)
// NOLINTEND(cppcoreguidelines-macro-usage)

#endif  // ZARNIK_DETAIL_CXX17

#endif  // ZARNIK_VERSION_HPP
