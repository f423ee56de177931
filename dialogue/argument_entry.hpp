#ifndef ZARNIK_DIALOGUE_ARGUMENT_ENTRY_HPP
#define ZARNIK_DIALOGUE_ARGUMENT_ENTRY_HPP

#include <zarnik/invoke.hpp>

/// Reads one argument from std::cin into `slot`: a type word ("int",
/// "float" or "string"), then its value, echoing the type the slot then
/// holds. Any other type word ends the argument list: the end message is
/// written, the slot is left alone and the result is false.
///
/// An int or float value that cannot be read stores 0 when no digits were
/// read (also at the end of input) and the type's nearest limit when it is
/// out of range; std::cin then stays failed. A string value is copied into
/// a new character array that is never freed; std::bad_alloc from that
/// copy is passed on.
bool enter_argument(zarnik::slot& slot);

#endif  // ZARNIK_DIALOGUE_ARGUMENT_ENTRY_HPP
