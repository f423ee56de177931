#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "call_guard.hpp"
#include "fault_text.hpp"

namespace platform {

namespace {

constexpr std::array<int, 4> guarded_signals = {SIGSEGV, SIGBUS, SIGILL,
                                                SIGFPE};

// The armed guard's line, for the handler, which can reach nothing else.
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
const char* armed_line = nullptr;
std::size_t armed_size = 0;
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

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

// Only what is safe in a signal handler: a description made in a local
// buffer, write() and _exit().
void on_fault(int signal, siginfo_t* info, void* /*context*/) {
  fault_text description;
  // A positive code is the kernel's own, which gives the fault's address;
  // a signal that another process sent has none.
  const bool has_address = info != nullptr && info->si_code > 0;
  describe_signal(
      description, signal, has_address,
      has_address ? reinterpret_cast<std::uintptr_t>(info->si_addr) : 0);
  write_all(armed_line, armed_size);
  write_all(description.data(), description.size());
  write_all("\n", 1);
  _exit(call_guard::crash_status);
}

// Room for the handler's frame beside the ones a sanitizer may add.
std::size_t handler_stack_size() {
  return std::max<std::size_t>(SIGSTKSZ, std::size_t{128} * 1024);
}

}  // namespace

struct call_guard::saved {
  struct action {
    int signal;
    struct sigaction before;
  };
  std::array<action, guarded_signals.size()> actions{};
  stack_t stack{};
  std::vector<char> handler_stack;
};

call_guard::call_guard(std::string line)
    : line_(std::move(line)), saved_(std::make_unique<saved>()) {
  armed_line = line_.data();
  armed_size = line_.size();
  saved_->handler_stack.resize(handler_stack_size());
  stack_t stack{};
  stack.ss_sp = saved_->handler_stack.data();
  stack.ss_size = saved_->handler_stack.size();
  sigaltstack(&stack, &saved_->stack);
  struct sigaction action {};
  action.sa_sigaction = on_fault;
  // SA_RESETHAND: a fault in the handler itself ends the process as the
  // system would.
  action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  auto signal = guarded_signals.begin();
  for (saved::action& saved_action : saved_->actions) {
    saved_action.signal = *signal++;
    sigaction(saved_action.signal, &action, &saved_action.before);
  }
}

call_guard::~call_guard() {
  for (const saved::action& saved_action : saved_->actions) {
    sigaction(saved_action.signal, &saved_action.before, nullptr);
  }
  sigaltstack(&saved_->stack, nullptr);
  armed_line = nullptr;
  armed_size = 0;
}

}  // namespace platform
