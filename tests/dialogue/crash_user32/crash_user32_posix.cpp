// The crash test double's functions that only POSIX hosts have: signals,
// fork, and a handler of the library's own installed when it is loaded.

#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "crash_export.hpp"

namespace {

// A page that the library's own handler makes accessible on first touch,
// as a garbage collector or a JIT does with a page of its own.
char* lazy_page = nullptr;
long lazy_page_size = 0;
struct sigaction before_own {};

void own_handler(int signal, siginfo_t* info, void* /*context*/) {
  const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
  const auto page = reinterpret_cast<std::uintptr_t>(lazy_page);
  if (signal == SIGSEGV && lazy_page != nullptr && address >= page &&
      address - page < static_cast<std::uintptr_t>(lazy_page_size)) {
    mprotect(lazy_page, static_cast<std::size_t>(lazy_page_size),
             PROT_READ | PROT_WRITE);
  }
  // Any other fault is not the library's: returning runs the faulting
  // instruction again, which faults again.
}

// Installed at load when the environment asks for it, so that the other
// rows run without it.
__attribute__((constructor)) void install_own_handler() {
  const char* const wanted = std::getenv("CRASH_USER32_OWN_HANDLER");
  if (wanted == nullptr || std::strcmp(wanted, "1") != 0) {
    return;
  }
  lazy_page_size = sysconf(_SC_PAGESIZE);
  void* const page = mmap(nullptr, static_cast<std::size_t>(lazy_page_size),
                          PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (page == MAP_FAILED) {
    return;
  }
  lazy_page = static_cast<char*>(page);
  struct sigaction own {};
  own.sa_sigaction = own_handler;
  own.sa_flags = SA_SIGINFO;
  sigemptyset(&own.sa_mask);
  sigaction(SIGSEGV, &own, &before_own);
}

}  // namespace

// Writes `value` into the lazy page and reads it back; -1 when the
// library installed no handler.
CRASH_EXPORT int TouchLazyPage(int value) {
  if (lazy_page == nullptr) {
    return -1;
  }
  volatile int* const cell = reinterpret_cast<volatile int*>(lazy_page);
  *cell = value;
  return *cell;
}

// A bus error: a read of a mapped page beyond the end of its file.
CRASH_EXPORT int BusError() {
  std::FILE* const file = std::tmpfile();
  if (file == nullptr) {
    return -1;
  }
  void* const mapped =
      mmap(nullptr, static_cast<std::size_t>(sysconf(_SC_PAGESIZE)), PROT_READ,
           MAP_SHARED, fileno(file), 0);
  if (mapped == MAP_FAILED) {
    return -2;
  }
  return *static_cast<volatile const char*>(mapped);
}

// SIGSEGV sent by kill(), as another process could: there is no fault,
// and no address.
CRASH_EXPORT int SendSegv() { return kill(getpid(), SIGSEGV); }

// A trap: int3 on x86, raise(SIGTRAP) elsewhere.
CRASH_EXPORT int Trap() {
#if defined(__x86_64__) || defined(__i386__)
  __asm__ volatile("int3");
#else
  raise(SIGTRAP);
#endif
  return 0;
}

// A child that crashes: its status as the parent sees it, the signal that
// ended it, or 100 + its exit status.
CRASH_EXPORT int CrashInChild() {
  const pid_t child = fork();
  if (child == 0) {
    const volatile std::uintptr_t address = 16;
    *reinterpret_cast<volatile char*>(address) = 1;
    _exit(0);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) {
    return -1;
  }
  return WIFSIGNALED(status) ? WTERMSIG(status) : 100 + WEXITSTATUS(status);
}
