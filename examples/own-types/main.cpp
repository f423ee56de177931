// A call record with its own argument types and arity: double, long long
// and const char*, at most three arguments, results double and long long.
// The calls go through own::call (calls.hpp), compiled once in calls.cpp.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "calls.hpp"

namespace {

double hypotenuse(double a, double b) { return std::sqrt(a * a + b * b); }

long long weighted_length(const char* text, long long weight) {
  return static_cast<long long>(std::strlen(text)) * weight;
}

template <class F>
zarnik::function_address address(F* function) {
  return reinterpret_cast<zarnik::function_address>(function);
}

}  // namespace

int main() {
  zarnik::slot args[3];
  args[0] = 3.0;
  args[1] = 4.0;
  // The third slot is empty: the walk stops there, so the call has two
  // arguments although count allows three.
  const double h = own::call<double>(args, address(&hypotenuse), 3);

  args[0] = static_cast<const char*>("zarnik");  // a pointer, not the array
  args[1] = 2LL;
  const long long w = own::call<long long>(args, address(&weighted_length), 2);

  std::printf("%g %lld\n", h, w);
  return h == 5.0 && w == 12 ? 0 : 1;
}
