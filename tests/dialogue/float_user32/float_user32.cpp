// A test double of user32.dll whose functions take and return float, so
// the dialogue's float path can be seen end to end. Each writes one line,
//     float-user32: Name(float a, ...) -> float r
// with every value printed to nine significant digits, which tells any
// two floats apart.

#include <cstdint>
#include <cstdio>
#include <cstring>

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

namespace {

float from_bits(std::uint32_t bits) {
  float value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

}  // namespace

// Results that only their bits tell apart: a quiet NaN with the payload
// 0x123, the same with the sign bit set, and a negative zero.
FLOAT_USER32_EXPORT float NanWithPayload() {
  std::fputs("float-user32: NanWithPayload() -> float 0x7fc00123\n", stderr);
  return from_bits(0x7fc00123U);
}

FLOAT_USER32_EXPORT float NegativeNan() {
  std::fputs("float-user32: NegativeNan() -> float 0xffc00001\n", stderr);
  return from_bits(0xffc00001U);
}

FLOAT_USER32_EXPORT float NegativeZero() {
  std::fputs("float-user32: NegativeZero() -> float 0x80000000\n", stderr);
  return from_bits(0x80000000U);
}
