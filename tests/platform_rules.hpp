// What a platform does that changes a value or an outcome the tests would
// otherwise check as the same everywhere. Each rule is named by what the
// platform does; the tests check exactly that rule where it holds, and the
// plain outcome everywhere else.
#ifndef ZARNIK_TESTS_PLATFORM_RULES_HPP
#define ZARNIK_TESTS_PLATFORM_RULES_HPP

#include <cstdint>
#include <cstring>

// The float rules, which the invoker's fuzz target applies too.
#include "../fuzz/float_rules.hpp"

namespace platform_rules {

// Executables export their weak template instances in .dynsym. MIPS code
// (-mabicalls, position-independent executables included) takes every
// global symbol's address through the GOT, and each symbol in the GOT's
// global part is a dynamic symbol: an executable lists, among others, each
// zarnik::mutant<N, A>::destroy<T> whose address it uses, and a plugin
// loaded later binds its own uses of that instance to the executable's.
// Elsewhere an executable exports only what a shared library it links
// against refers to.
#if defined(__mips__)
inline constexpr bool executables_export_template_instances = true;
#else
inline constexpr bool executables_export_template_instances = false;
#endif

// A function's address is that of its descriptor, not of its code. On
// 64-bit POWER with the ELFv1 ABI a function pointer points to a
// descriptor in .opd (the code's entry address, the TOC pointer, an
// environment word); the linker folds identical code, but each function
// keeps a descriptor of its own, so folded functions still differ in
// address. Elsewhere the address is the code's entry.
#if defined(__powerpc64__) && (!defined(_CALL_ELF) || _CALL_ELF == 1)
inline constexpr bool function_address_is_a_descriptor = true;
#else
inline constexpr bool function_address_is_a_descriptor = false;
#endif

// Where the code of the function at `function` begins.
template <class F>
std::uintptr_t code_address(F* function) {
  static_assert(sizeof function == sizeof(std::uintptr_t));
  std::uintptr_t address;
  std::memcpy(&address, &function, sizeof address);
  if constexpr (function_address_is_a_descriptor) {
    std::memcpy(&address, reinterpret_cast<const void*>(address),
                sizeof address);
  }
  return address;
}

// A fault's address is only its page's. On s390x the hardware gives the
// failing address of a translation exception to its page (the low 12 bits
// are not kept), and the kernel passes that on as the signal's si_addr.
#if defined(__s390x__) || defined(__s390__)
inline constexpr bool fault_address_is_its_page = true;
#else
inline constexpr bool fault_address_is_its_page = false;
#endif

// An integer division by zero traps (SIGFPE on POSIX hosts). x86 and
// s390x raise a divide exception and m68k a zero-divide trap in the
// instruction itself; AArch64, ARM, RISC-V and POWER give a result
// without a fault, and MIPS depends on the trap instructions the compiler
// adds, so the tests take no fault as given there.
#if defined(__x86_64__) || defined(__i386__) || defined(_M_X64) || \
    defined(_M_IX86) || defined(__s390x__) || defined(__s390__) || \
    defined(__m68k__)
inline constexpr bool integer_division_by_zero_traps = true;
#else
inline constexpr bool integer_division_by_zero_traps = false;
#endif

// The processor's fault record tells a read from a write: x86's page
// fault error code, which Linux passes on in the signal's context, and
// Windows' exception record.
#if (defined(__linux__) && (defined(__x86_64__) || defined(__i386__))) || \
    defined(_WIN32)
inline constexpr bool fault_access_is_known = true;
#else
inline constexpr bool fault_access_is_known = false;
#endif

}  // namespace platform_rules

#endif  // ZARNIK_TESTS_PLATFORM_RULES_HPP
