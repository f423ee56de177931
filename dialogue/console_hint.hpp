#ifndef ZARNIK_DIALOGUE_CONSOLE_HINT_HPP
#define ZARNIK_DIALOGUE_CONSOLE_HINT_HPP

/// On Windows, when standard output is a console whose output code page is
/// not 932, writes one line to standard error saying how to make the
/// dialogue's Shift-JIS texts readable. It sets no code page. When standard
/// output is a file or a pipe, and on other systems, it does nothing.
void write_console_hint();

#endif
