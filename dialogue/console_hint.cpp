#include "console_hint.hpp"

#ifdef _WIN32
#include <windows.h>

#include <cstdio>
#endif

void write_console_hint() {
#ifdef _WIN32
  // Only a console shows the bytes through its code page; GetConsoleMode
  // fails for a file or a pipe.
  DWORD mode = 0;
  if (GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) == 0) {
    return;
  }
  const UINT code_page = GetConsoleOutputCP();
  if (code_page == 932) {
    return;
  }
  std::fprintf(stderr,
               "call-user32: this console uses code page %u; the dialogue is "
               "written in code page 932 (Japanese): run \"chcp 932\" first, "
               "with a font that has Japanese characters\n",
               static_cast<unsigned>(code_page));
#endif
}
