#ifndef ZARNIK_DIALOGUE_CALL_DIALOGUE_HPP
#define ZARNIK_DIALOGUE_CALL_DIALOGUE_HPP

/// The console dialogue on std::cin and std::cout: loads "user32.dll",
/// asks for a function name, a return type and up to 16 arguments, makes
/// the call as entered and discards its result. Returns 1 when the name
/// does not resolve, 0 otherwise. When user32.dll cannot be loaded, the
/// loader's reason is written as one line on std::cerr and no name
/// resolves. std::bad_alloc is passed on.
int call_dialogue();

#endif  // ZARNIK_DIALOGUE_CALL_DIALOGUE_HPP
