// The lines that --show-result writes, from values the test builds.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include <zarnik/invoke.hpp>

#include "call_report.hpp"

namespace {

// Copies the bit pattern, so the table can name exact neighbours, signed zeros and NaN payloads
// that a decimal literal could not.
float from_bits(std::uint32_t bits) {
  float value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

TEST(CallReport, FloatIsTheShortestDecimalThatReadsBack) {
  struct row {
    std::uint32_t bits;
    const char* line;
  };
  // 0x3dcccccd and 0x3dccccce are adjacent floats: "0.1" reads back as the first, so the second
  // needs "0.10000001". The least subnormal needs one digit, 1e-45. 0x4b800001 is 2^24 + 2, and
  // 16777218 is shorter than 1.6777218e+07.
  const row rows[] = {
      {0x3fc00000U, "result: float 1.5 (0x3fc00000)"},
      {0x3dcccccdU, "result: float 0.1 (0x3dcccccd)"},
      {0x3dccccceU, "result: float 0.10000001 (0x3dccccce)"},
      // Nine significant digits, no fewer, tell this one from its
      // neighbours.
      {0x42e40cccU, "result: float 114.024994 (0x42e40ccc)"},
      {0x447a0000U, "result: float 1000 (0x447a0000)"},
      // Whole, and as long as 1e+04: the whole number is written.
      {0x461c4000U, "result: float 10000 (0x461c4000)"},
      {0x4b800001U, "result: float 16777218 (0x4b800001)"},
      {0x60ad78ecU, "result: float 1e+20 (0x60ad78ec)"},
      {0x7f7fffffU, "result: float 3.4028235e+38 (0x7f7fffff)"},
      {0x00000001U, "result: float 1e-45 (0x00000001)"},
      {0x00000000U, "result: float 0 (0x00000000)"},
      {0x80000000U, "result: float -0 (0x80000000)"},
      {0x7f800000U, "result: float inf (0x7f800000)"},
      {0xff800000U, "result: float -inf (0xff800000)"},
      {0x7fc00123U, "result: float nan (0x7fc00123)"},
      {0xffc00001U, "result: float -nan (0xffc00001)"},
  };
  for (const row& r : rows) {
    EXPECT_EQ(call_report::result(from_bits(r.bits)), r.line);
  }
}

// The hexadecimal part of an int is its two's complement pattern, padded to eight digits; a
// pointer has no such part.
TEST(CallReport, IntAndPointer) {
  EXPECT_EQ(call_report::result(1), "result: int 1 (0x00000001)");
  EXPECT_EQ(call_report::result(-1), "result: int -1 (0xffffffff)");
  EXPECT_EQ(call_report::result(std::numeric_limits<int>::min()),
            "result: int -2147483648 (0x80000000)");
  EXPECT_EQ(call_report::result(static_cast<const char*>(nullptr)),
            "result: char* NULL");
  // A made-up address: the report has to print it without reading through it.
  const char* const p = reinterpret_cast<const char*>(std::uintptr_t{0x1a2b0});
  EXPECT_EQ(call_report::result(p), "result: char* 0x1a2b0");
}

// The walk's choice: leading slots up to `count` holding a value, at most
// four.
TEST(CallReport, SignatureIsTheWalksChoice) {
  zarnik::slot args[16];  // NOLINT(*-avoid-c-arrays): as the dialogue's
  char text[] = "x";      // NOLINT(*-avoid-c-arrays)
  const std::string name = "F";
  const auto call = [&](const char* result, std::size_t count) {
    return planned_call{*find_type_word(result), name, nullptr, args, count};
  };
  EXPECT_EQ(call_report::signature(call("int", 1), 0), "call: int F()");
  args[0] = 1;
  args[1] = 2.0f;
  args[2] = static_cast<char*>(text);
  EXPECT_EQ(call_report::signature(call("float", 4), 3),
            "call: float F(int, float, char*)");
  EXPECT_EQ(call_report::signature(call("string", 2), 2),
            "call: char* F(int, float)");
  for (int k = 3; k < 7; ++k) args[k] = k;
  EXPECT_EQ(call_report::signature(call("int", 8), 7),
            "call: int F(int, float, char*, int); arguments 5 to 7 read, not "
            "passed");
  EXPECT_EQ(call_report::signature(call("int", 6), 5),
            "call: int F(int, float, char*, int); argument 5 read, not "
            "passed");
}

}  // namespace
