#ifndef ZARNIK_DIALOGUE_CALL_DIALOGUE_HPP
#define ZARNIK_DIALOGUE_CALL_DIALOGUE_HPP

/// The console dialogue on std::cin and std::cout: loads "user32.dll",
/// asks for a function name, a return type and up to 16 arguments, makes
/// the call as entered. Returns 1 when the name does not resolve, 2 when
/// an argument's value could not be read or was a number followed directly
/// by more of its word (then no call is made), 0 otherwise. Why no call was
/// made, and why user32.dll could not be loaded (then no name resolves), is
/// written as one line on std::cerr. std::bad_alloc is passed on.
///
/// With `show_result`, a call made is followed by lines on std::cout that
/// name the signature called and the result (and on Windows the thread's
/// last error after the call), before the final read.
int call_dialogue(bool show_result = false);

#endif  // ZARNIK_DIALOGUE_CALL_DIALOGUE_HPP
