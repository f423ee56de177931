#ifndef ZARNIK_TESTS_COMPILED_SHARED_USER_HPP
#define ZARNIK_TESTS_COMPILED_SHARED_USER_HPP

// a + b, called through zarnik::invoke<int> inside a shared library.
int shared_user_sum(int a, int b);

#endif  // ZARNIK_TESTS_COMPILED_SHARED_USER_HPP
