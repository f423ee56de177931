#ifndef ZARNIK_VERSION_HPP
#define ZARNIK_VERSION_HPP

// The library's version as literal numbers, so that a copied zarnik/ folder
// still carries it. ZARNIK_VERSION is MAJOR * 10000 + MINOR * 100 + PATCH,
// for `#if ZARNIK_VERSION >= 100` (0.1.0) and the like.
// NOLINTBEGIN(cppcoreguidelines-macro-usage): macros, for #if
#define ZARNIK_VERSION_MAJOR 0
#define ZARNIK_VERSION_MINOR 1
#define ZARNIK_VERSION_PATCH 0
#define ZARNIK_VERSION                                         \
  (ZARNIK_VERSION_MAJOR * 10000 + ZARNIK_VERSION_MINOR * 100 + \
   ZARNIK_VERSION_PATCH)
// NOLINTEND(cppcoreguidelines-macro-usage)

#endif  // ZARNIK_VERSION_HPP
