// What a platform does to a float that a call passes or returns: the rule
// that the invoker's fuzz target and the tests apply where it holds, and
// exact bits everywhere else.
#ifndef ZARNIK_FUZZ_FLOAT_RULES_HPP
#define ZARNIK_FUZZ_FLOAT_RULES_HPP

#include <cstdint>

namespace platform_rules {

// The quiet bit of a float NaN as IEEE 754-2008 places it (the highest
// fraction bit set: quiet), which both FPUs below follow.
inline constexpr std::uint32_t float_quiet_bit = 0x00400000u;

constexpr bool is_signalling_nan(std::uint32_t bits) {
  return (bits & 0x7f800000u) == 0x7f800000u && (bits & 0x007fffffu) != 0 &&
         (bits & float_quiet_bit) == 0;
}

// The FPU quiets a signalling NaN it loads, and a float result comes back
// in an FPU register. 32-bit x86 (System V i386, and Windows x86 alike)
// returns a float in the x87 register st(0); m68k with a 68881-family FPU
// returns it in fp0. Either FPU holds it in its extended format, and
// loading a signalling NaN there sets its quiet bit, sign and payload
// kept; every other float, quiet NaNs and denormals included, passes
// exactly. The compiler may also copy a float through those registers
// wherever it chooses, passing arguments on the stack included.
#if defined(__i386__) || defined(_M_IX86) || \
    (defined(__m68k__) && defined(__HAVE_68881__))
inline constexpr bool fpu_quiets_loaded_signalling_nan = true;
#else
inline constexpr bool fpu_quiets_loaded_signalling_nan = false;
#endif

// The bits of a float that a called function returned with bits `sent`.
constexpr std::uint32_t returned_float(std::uint32_t sent) {
  return fpu_quiets_loaded_signalling_nan && is_signalling_nan(sent)
             ? sent | float_quiet_bit
             : sent;
}

// Whether a float copied with bits `sent` (stored, read, passed as an
// argument) may have arrived as `got`: exactly, or, where the copy may go
// through such an FPU register, as the quieted signalling NaN.
constexpr bool copied_float(std::uint32_t sent, std::uint32_t got) {
  return got == sent ||
         (fpu_quiets_loaded_signalling_nan && is_signalling_nan(sent) &&
          got == (sent | float_quiet_bit));
}

}  // namespace platform_rules

#endif  // ZARNIK_FUZZ_FLOAT_RULES_HPP
