// A call record with its own argument types and arity: double, long long
// and const char*, at most three arguments, results double and long long.
#include <zarnik/zarnik.hpp>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Every type of the set must fit a slot: 8 bytes, aligned to at most 8.
using types = zarnik::type_list<double, long long, const char*>;
constexpr std::size_t max_arity = 3;

template <class R>
R call(zarnik::slot* args, zarnik::function_address function,
       std::size_t count) {
  // One record per call: it walks the slots once.
  zarnik::caller<R, types, max_arity> record(function, count);
  return record.call(args);
}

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
  const double h = call<double>(args, address(&hypotenuse), 3);

  args[0] = static_cast<const char*>("zarnik");  // a pointer, not the array
  args[1] = 2LL;
  const long long w = call<long long>(args, address(&weighted_length), 2);

  std::printf("%g %lld\n", h, w);
  return h == 5.0 && w == 12 ? 0 : 1;
}
