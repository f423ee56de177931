// Type tags under the identical-code folding of MSVC-ABI Windows builds.
// Built by clang for x86_64-pc-windows-msvc, where every function's section
// is named .text as MSVC names it, and linked by lld-link /opt:icf (as
// link.exe /OPT:ICF), which folds functions whose bytes are equal. The
// mingw-w64 ABI names each function's section after its symbol instead,
// and lld folds no two sections of different names, so only this build
// shows folding on PE/COFF. No C or C++ runtime: the entry point is
// `start`, failures are written through kernel32 and the exit status is
// their number.
#include "tag_folding_store.hpp"

extern "C" {
__declspec(dllimport) void* __stdcall GetStdHandle(unsigned long handle);
__declspec(dllimport) int __stdcall WriteFile(void* file, const void* data,
                                              unsigned long size,
                                              unsigned long* written,
                                              void* overlapped);
// What the compiler asks the C runtime for once floating point is used.
extern const int _fltused = 0;
}

namespace {

// Two identical empty functions: folded, they show that folding was on.
template <class T>
void empty_body() {}

using hook = void (*)();

hook volatile_read(hook h) {
  volatile hook copy = h;
  return copy;
}

int failures = 0;

void check(bool passed, const char* failure) {
  if (passed) {
    return;
  }
  ++failures;
  unsigned long size = 0;
  while (failure[size] != '\0') {
    ++size;
  }
  unsigned long written = 0;
  const unsigned long standard_error = static_cast<unsigned long>(-12);
  WriteFile(GetStdHandle(standard_error), failure, size, &written, nullptr);
}

}  // namespace

extern "C" int start() {
  check(volatile_read(&empty_body<int>) == volatile_read(&empty_body<float>),
        "FAIL: identical code was not folded: the test is vacuous\n");
  zarnik::mutant<8, 8> slot;
  const char types[] = {'i', 'f', 's'};
  for (const char type : types) {
    store(slot, type);
    check(slot.is<int>() == (type == 'i'),
          type == 'i' ? "FAIL: an int does not test as int\n"
                      : "FAIL: a float or a char* tests as int\n");
    check(slot.is<float>() == (type == 'f'),
          type == 'f' ? "FAIL: a float does not test as float\n"
                      : "FAIL: an int or a char* tests as float\n");
    check(slot.is<char*>() == (type == 's'),
          type == 's' ? "FAIL: a char* does not test as char*\n"
                      : "FAIL: an int or a float tests as char*\n");
  }
  return failures;
}
