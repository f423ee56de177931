// A test double of user32.dll whose functions take and return float, so
// the dialogue's float path can be seen end to end. Each writes one line,
//     float-user32: Name(float a, ...) -> float r
// with every value printed to nine significant digits, which tells any
// two floats apart.

#include <cstdio>

#define FLOAT_USER32_EXPORT extern "C" __attribute__((visibility("default")))

FLOAT_USER32_EXPORT float EchoFloat(float a) {
  std::fprintf(stderr, "float-user32: EchoFloat(float %.9g) -> float %.9g\n",
               static_cast<double>(a), static_cast<double>(a));
  return a;
}

FLOAT_USER32_EXPORT float AddFloats(float a, float b) {
  const float r = a + b;
  std::fprintf(stderr,
               "float-user32: AddFloats(float %.9g, float %.9g) -> float "
               "%.9g\n",
               static_cast<double>(a), static_cast<double>(b),
               static_cast<double>(r));
  return r;
}

FLOAT_USER32_EXPORT float SumFloats4(float a, float b, float c, float d) {
  const float r = a + b + c + d;
  std::fprintf(stderr,
               "float-user32: SumFloats4(float %.9g, float %.9g, float %.9g, "
               "float %.9g) -> float %.9g\n",
               static_cast<double>(a), static_cast<double>(b),
               static_cast<double>(c), static_cast<double>(d),
               static_cast<double>(r));
  return r;
}

FLOAT_USER32_EXPORT float Mixed4(int n, float x, char* label, float y) {
  const float r = static_cast<float>(n) * x + y;
  std::fprintf(stderr,
               "float-user32: Mixed4(int %d, float %.9g, char* \"%s\", float "
               "%.9g) -> float %.9g\n",
               n, static_cast<double>(x), label != nullptr ? label : "(null)",
               static_cast<double>(y), static_cast<double>(r));
  return r;
}
