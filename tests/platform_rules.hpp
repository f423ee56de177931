// What a platform does to a float where its calling convention cannot keep
// every float bit for bit. The tests check exactly this rule on such a
// platform and exact bits everywhere else.
#ifndef ZARNIK_TESTS_PLATFORM_RULES_HPP
#define ZARNIK_TESTS_PLATFORM_RULES_HPP

#include <cstdint>

namespace platform_rules {

inline constexpr std::uint32_t float_quiet_bit = 0x00400000u;

constexpr bool is_signalling_nan(std::uint32_t bits) {
  return (bits & 0x7f800000u) == 0x7f800000u && (bits & 0x007fffffu) != 0 &&
         (bits & float_quiet_bit) == 0;
}

// 32-bit x86 (System V i386, and Windows x86 alike) returns a float in the
// x87 register st(0), and may copy a float through the x87 registers
// wherever the compiler chooses, passing arguments on the stack included.
// Loading a signalling NaN into an x87 register quiets it: the quiet bit
// is set, sign and payload are kept. Every other float, quiet NaNs and
// denormals included, passes exactly: the register's extended format holds
// every float.
#if defined(__i386__) || defined(_M_IX86)
inline constexpr bool floats_pass_through_x87 = true;
#else
inline constexpr bool floats_pass_through_x87 = false;
#endif

// The bits of a float that a called function returned with bits `sent`.
constexpr std::uint32_t x87_returned_float(std::uint32_t sent) {
  return floats_pass_through_x87 && is_signalling_nan(sent)
             ? sent | float_quiet_bit
             : sent;
}

// Whether a float copied with bits `sent` (stored, read, passed as an
// argument) may have arrived as `got`: exactly, or, where the copy may go
// through x87, as the quieted signalling NaN.
constexpr bool x87_copied_float(std::uint32_t sent, std::uint32_t got) {
  return got == sent || (floats_pass_through_x87 && is_signalling_nan(sent) &&
                         got == (sent | float_quiet_bit));
}

}  // namespace platform_rules

#endif  // ZARNIK_TESTS_PLATFORM_RULES_HPP
