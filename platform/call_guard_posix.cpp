// The crash guard on POSIX hosts: handlers for the signals a crashing
// function raises, on an alternate stack. Everything the handler reads
// lives in static storage or in mappings of its own, where a callee
// overrunning a heap block cannot reach it.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "call_guard.hpp"
#include "fault_text.hpp"
#include "guarded_buffer.hpp"

namespace platform {

namespace {

// abort(), a failed stack protector (which aborts) and a trap end a call
// as surely as a fault does.
constexpr std::array<int, 6> guarded_signals = {SIGSEGV, SIGBUS,  SIGILL,
                                                SIGFPE,  SIGABRT, SIGTRAP};
constexpr std::size_t signal_count = guarded_signals.size();

// The state the handler reads. The line lives in a mapping made at
// arming, the handler's stack in one made once.
struct armed_state {
  int crash_status = 0;  // the exit status of a crash
  std::array<struct sigaction, signal_count> before{};
  stack_t stack_before{};
  char* line = nullptr;
  std::size_t line_size = 0;
  std::size_t line_mapping = 0;
  pid_t pid = 0;  // the process that armed the guard
};

// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables): what a
// signal handler reads; it can reach nothing else
armed_state armed;
// The handlers that were there when the program started: its runtime's
// own (a sanitizer's), which would take the callee's crash for the
// program's. Only a handler installed since, by the loaded library, is
// given the faults it may handle.
std::array<struct sigaction, signal_count> at_start{};
// 0: nobody reports; 1: a fault is being reported; 2: the guard is
// being disarmed.
std::atomic<int> claimed{0};
// The last fault passed on to an earlier handler, to tell its recurrence.
std::atomic<int> passed_signal{0};
std::atomic<std::uintptr_t> passed_address{0};
char* handler_stack = nullptr;
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

static_assert(std::atomic<int>::is_always_lock_free &&
                  std::atomic<std::uintptr_t>::is_always_lock_free,
              "the handler takes no lock");

// Room for the handler's frame beside the ones a sanitizer may add.
std::size_t handler_stack_size() {
  return std::max<std::size_t>(SIGSTKSZ, std::size_t{128} * 1024);
}

std::size_t page_size() {
  const long reported = sysconf(_SC_PAGESIZE);
  return reported > 0 ? static_cast<std::size_t>(reported) : 4096;
}

// The tables are indexed by index_of() or a loop within signal_count:
// at() could throw, which the handler must not.
// NOLINTBEGIN(cppcoreguidelines-pro-bounds-constant-array-index)
struct record_start_actions {
  record_start_actions() noexcept {
    for (std::size_t k = 0; k < signal_count; ++k) {
      sigaction(guarded_signals[k], nullptr, &at_start[k]);
    }
  }
};
const record_start_actions start_actions;

std::size_t index_of(int signal) noexcept {
  std::size_t k = 0;
  while (k < signal_count && guarded_signals[k] != signal) {
    ++k;
  }
  return k;
}

bool is_function(const struct sigaction& action) noexcept {
  if ((action.sa_flags & SA_SIGINFO) != 0) {
    return action.sa_sigaction != nullptr;
  }
  return action.sa_handler != SIG_DFL && action.sa_handler != SIG_IGN &&
         action.sa_handler != nullptr;
}

bool same_handler(const struct sigaction& a,
                  const struct sigaction& b) noexcept {
  const bool a_info = (a.sa_flags & SA_SIGINFO) != 0;
  const bool b_info = (b.sa_flags & SA_SIGINFO) != 0;
  if (a_info != b_info) {
    return false;
  }
  return a_info ? a.sa_sigaction == b.sa_sigaction
                : a.sa_handler == b.sa_handler;
}

// write() all of `text`, as far as standard error takes it.
void write_all(const char* text, std::size_t size) noexcept {
  while (size > 0) {
    const ssize_t written = write(STDERR_FILENO, text, size);
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written <= 0) {
      return;
    }
    text += written;
    size -= static_cast<std::size_t>(written);
  }
}

[[noreturn]] void wait_for_the_end() noexcept {
  for (;;) {
    pause();
  }
}

// How the fault touched memory, where the processor's record says.
fault_access access_of(int signal, const void* context) noexcept {
#if defined(__linux__) && defined(REG_ERR)
  // x86's page-fault error code: bit 1 set for a write.
  if (signal == SIGSEGV && context != nullptr) {
    const auto* const machine = static_cast<const ucontext_t*>(context);
    return (machine->uc_mcontext.gregs[REG_ERR] & 2) != 0 ? fault_access::write
                                                          : fault_access::read;
  }
#else
  static_cast<void>(signal);
  static_cast<void>(context);
#endif
  return fault_access::unknown;
}

// Only what is safe in a signal handler: sigaction, raise, getpid, write,
// pause and _exit, with a description made in a local buffer. Every
// guarded signal is blocked while it runs, so a fault in the handler
// itself takes the system's default action.
// What the kernel says of a fault: whether it is the kernel's own (a
// positive code; a signal that a process sent has none) and its address.
// SI_KERNEL's address is 0, meaning none known (an int3 trap, a general
// protection fault).
struct fault_origin {
  bool from_kernel;
  bool has_address;
  std::uintptr_t address;
};

fault_origin origin_of(const siginfo_t* info) noexcept {
  const bool from_kernel = info != nullptr && info->si_code > 0;
#if defined(SI_KERNEL)
  const bool has_address = from_kernel && info->si_code != SI_KERNEL;
#else
  const bool has_address = from_kernel;
#endif
  return {from_kernel, has_address,
          has_address ? reinterpret_cast<std::uintptr_t>(info->si_addr) : 0};
}

// A handler that the loaded library installed keeps the faults it
// handles: it is called, and only a fault that recurs at the same address
// once it returned is reported. abort() never returns, so its signal is
// not passed on. True when the fault went to that handler.
bool passed_on(int signal, std::size_t index, const fault_origin& origin,
               siginfo_t* info, void* context) {
  const struct sigaction& earlier = armed.before[index];
  if (signal == SIGABRT || !is_function(earlier) ||
      same_handler(earlier, at_start[index])) {
    return false;
  }
  const bool recurs =
      origin.from_kernel &&
      passed_signal.load(std::memory_order_acquire) == signal &&
      passed_address.load(std::memory_order_acquire) == origin.address;
  if (recurs) {
    return false;
  }
  passed_signal.store(signal, std::memory_order_release);
  passed_address.store(origin.address, std::memory_order_release);
  if ((earlier.sa_flags & SA_SIGINFO) != 0) {
    earlier.sa_sigaction(signal, info, context);
  } else {
    earlier.sa_handler(signal);
  }
  return true;
}

// Writes the armed line and what the fault was, and ends the process.
[[noreturn]] void report(int signal, const fault_origin& origin,
                         void* context) noexcept {
  fault_text description;
  guarded_buffer buffer;
  if (origin.has_address && (signal == SIGSEGV || signal == SIGBUS) &&
      guarded_buffer_at(origin.address, buffer)) {
    describe_overrun(description, access_of(signal, context),
                     buffer.argument_number, buffer.size, origin.address);
  } else {
    describe_signal(description, signal, origin.has_address, origin.address);
  }
  write_all(armed.line, armed.line_size);
  write_all(description.data(), description.size());
  write_all("\n", 1);
  _exit(armed.crash_status);
}

void on_fault(int signal, siginfo_t* info, void* context) {
  const std::size_t index = index_of(signal);
  if (index == signal_count) {
    return;
  }
  const fault_origin origin = origin_of(info);

  // A forked child's crash is its own: what was there before the guard
  // takes it, as if the guard had never been armed.
  if (getpid() != armed.pid) {
    sigaction(signal, &armed.before[index], nullptr);
    if (!origin.from_kernel) {
      raise(signal);  // delivered once the handler returns
    }
    return;  // a fault recurs at once
  }
  if (passed_on(signal, index, origin, info, context)) {
    return;
  }
  // The first fault is reported; a thread faulting meanwhile, or one
  // faulting while the guard is disarmed, waits for the end of the
  // process without a word.
  int none = 0;
  if (!claimed.compare_exchange_strong(none, 1, std::memory_order_acq_rel)) {
    wait_for_the_end();
  }
  report(signal, origin, context);
}

// The handler's stack, with an inaccessible page below it so that an
// overflow of the handler itself faults. Mapped once, and fresh pages
// need no clearing.
char* map_handler_stack() {
  if (handler_stack == nullptr) {
    const std::size_t page = page_size();
    void* const start =
        mmap(nullptr, handler_stack_size() + page, PROT_READ | PROT_WRITE,
             MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (start != MAP_FAILED) {
      mprotect(start, page, PROT_NONE);
      handler_stack = static_cast<char*>(start) + page;
    }
  }
  return handler_stack;
}

}  // namespace

namespace {

// Copies `line` into a mapping of its own, out of reach of an overrun of
// the heap; without one, the report has no line before its fault.
void keep_line(const std::string& line) noexcept {
  armed.line = nullptr;
  armed.line_size = 0;
  armed.line_mapping = 0;
  if (line.empty()) {
    return;
  }
  const std::size_t page = page_size();
  const std::size_t mapping = (line.size() + page - 1) / page * page;
  void* const start = mmap(nullptr, mapping, PROT_READ | PROT_WRITE,
                           MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (start != MAP_FAILED) {
    armed.line = static_cast<char*>(start);
    std::memcpy(armed.line, line.data(), line.size());
    armed.line_size = line.size();
    armed.line_mapping = mapping;
  }
}

}  // namespace

call_guard::call_guard(const std::string& line, int crash_status) {
  armed.crash_status = crash_status;
  armed.pid = getpid();
  keep_line(line);
  passed_signal.store(0, std::memory_order_relaxed);
  passed_address.store(0, std::memory_order_relaxed);
  claimed.store(0, std::memory_order_release);

  char* const stack_base = map_handler_stack();
  if (stack_base != nullptr) {
    stack_t stack{};
    stack.ss_sp = stack_base;
    stack.ss_size = handler_stack_size();
    sigaltstack(&stack, &armed.stack_before);
  } else {
    sigaltstack(nullptr, &armed.stack_before);
  }
  struct sigaction action {};
  action.sa_sigaction = on_fault;
  // No SA_RESETHAND: it would reset the disposition for the whole process
  // at the first fault, and a second thread's fault would then kill it
  // before the first one's line is out.
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (const int signal : guarded_signals) {
    sigaddset(&action.sa_mask, signal);
  }
  for (std::size_t k = 0; k < signal_count; ++k) {
    sigaction(guarded_signals[k], &action, &armed.before[k]);
  }
}

call_guard::~call_guard() {
  // A fault being reported ends the process; nothing may be taken from
  // under it.
  int none = 0;
  if (!claimed.compare_exchange_strong(none, 2, std::memory_order_acq_rel)) {
    wait_for_the_end();
  }
  for (std::size_t k = 0; k < signal_count; ++k) {
    sigaction(guarded_signals[k], &armed.before[k], nullptr);
  }
  sigaltstack(&armed.stack_before, nullptr);
  if (armed.line != nullptr) {
    munmap(armed.line, armed.line_mapping);
  }
  armed.line = nullptr;
  armed.line_size = 0;
  armed.line_mapping = 0;
  claimed.store(0, std::memory_order_release);
}
// NOLINTEND(cppcoreguidelines-pro-bounds-constant-array-index)

}  // namespace platform
