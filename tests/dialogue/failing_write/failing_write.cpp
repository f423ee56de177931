// Preloaded into the program: a write of more than one buffer's worth to
// standard output fails once, with EIO, while every other write, and every
// flush, goes through. The loss is then seen only where that one long
// write is made.

#include <dlfcn.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>

namespace {

bool failed_once = false;

}  // namespace

extern "C" std::size_t fwrite(const void* data, std::size_t size,
                              std::size_t count, std::FILE* stream) {
  using fwrite_function =
      std::size_t (*)(const void*, std::size_t, std::size_t, std::FILE*);
  static const auto next =
      reinterpret_cast<fwrite_function>(dlsym(RTLD_NEXT, "fwrite"));
  if (stream == stdout && size * count > BUFSIZ && !failed_once) {
    failed_once = true;
    errno = EIO;
    return 0;
  }
  return next(data, size, count, stream);
}
