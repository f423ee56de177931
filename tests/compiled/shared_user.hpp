#ifndef ZARNIK_TESTS_COMPILED_SHARED_USER_HPP
#define ZARNIK_TESTS_COMPILED_SHARED_USER_HPP

// On Windows the DLL exports this function by name, and so nothing else of
// what it links in; its users import it. CMake defines
// compiled_mode_shared_EXPORTS while it builds the DLL.
#if defined(_WIN32) && defined(compiled_mode_shared_EXPORTS)
#define SHARED_USER_API __declspec(dllexport)
#elif defined(_WIN32)
#define SHARED_USER_API __declspec(dllimport)
#else
#define SHARED_USER_API
#endif

// a + b, called through zarnik::invoke<int> inside a shared library.
SHARED_USER_API int shared_user_sum(int a, int b);

#endif  // ZARNIK_TESTS_COMPILED_SHARED_USER_HPP
