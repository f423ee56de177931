// How the crash test double exports its functions.
#ifndef ZARNIK_TESTS_CRASH_EXPORT_HPP
#define ZARNIK_TESTS_CRASH_EXPORT_HPP

#include <cstdint>

#if defined(_WIN32)
#define CRASH_EXPORT extern "C" __declspec(dllexport)
#else
#define CRASH_EXPORT extern "C" __attribute__((visibility("default")))
#endif

#endif  // ZARNIK_TESTS_CRASH_EXPORT_HPP
