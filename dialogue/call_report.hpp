#ifndef ZARNIK_DIALOGUE_CALL_REPORT_HPP
#define ZARNIK_DIALOGUE_CALL_REPORT_HPP

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include <zarnik/invoke.hpp>

#include "make_call.hpp"
#include "passed_buffers.hpp"

// The lines that describe a call made, in plain ASCII, without their end of
// line.
namespace call_report {

/// "int MessageBoxA(int, char*, char*, int)": `call` in C spelling: the C
/// name of its result type, its name, and the types of the slots it passes
/// (passed_count()).
std::string declaration(const planned_call& call);

/// "call: int MessageBoxA(int, char*, char*, int)": the signature that the
/// invoker's walk selects from `call`'s slots (the leading ones, up to its
/// count, that hold an int, a float or a char*, at most four), with
/// "; arguments 5 to 7 read, not passed" when `entered` slots held values
/// and fewer were passed.
std::string signature(const planned_call& call, std::uint64_t entered);

/// "result: int 1 (0x00000001)".
std::string result(int value);
/// "result: float 1.5 (0x3fc00000)": the shortest decimal that reads back
/// to the same float, and its bits; a NaN shows as nan or -nan, its
/// payload in the bits.
std::string result(float value);
/// "result: char* 0x55d0c2a1b2c0", or "result: char* NULL". The characters
/// are never read.
std::string result(const char* value);

/// The shortest decimal text that reads back to `value` (%g style).
std::string shortest_decimal(float value);

/// "0x" and the lowercase hexadecimal digits of `value`, no leading zeros.
std::string pointer_text(const void* value);

/// "last error: 5 Access is denied.": the code and the system's text for
/// it, on one line; the code alone when the system has no text.
std::string last_error(unsigned long code);

/// Writes the lines of a call made to `out`, each ended and flushed: the
/// `signature_line` (from signature()), the result (a char* into one of
/// the `buffers` named as such), the buffers the call changed, and the
/// last error where the platform keeps one.
void write_call(std::ostream& out, const std::string& signature_line,
                const call_outcome& outcome, const passed_buffers& buffers);

}  // namespace call_report

#endif  // ZARNIK_DIALOGUE_CALL_REPORT_HPP
