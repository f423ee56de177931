// What --show-result says of the strings a call was passed, and the guard
// that reports a crash of the called function, in process.

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <zarnik/invoke.hpp>

#include "../platform_rules.hpp"
#include "call_guard.hpp"
#include "cp932.hpp"
#include "fault_text.hpp"
#include "passed_buffers.hpp"

namespace {

// ---- the quoted text ----

TEST(QuoteBytes, EscapesControlBytesQuotesAndBackslashes) {
  struct row {
    std::string bytes;
    std::string shown;
  };
  const std::string nou = cp932("能");  // 0x94 0x5c: its second byte is '\'
  const std::vector<row> rows = {
      {"HELLO", "\"HELLO\""},
      {"", "\"\""},
      {"a\nb\tc\rd", "\"a\\nb\\tc\\rd\""},
      {"\x1b[1m", "\"\\x1b[1m\""},
      {std::string("\x01\x1f\x7f", 3), "\"\\x01\\x1f\\x7f\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"a\\b", "\"a\\\\b\""},
      {" ~", "\" ~\""},
      // Code page 932: a pair stays whole, the single-byte katakana and
      // the bytes that start no pair stand as they are.
      {nou, "\"" + nou + "\""},
      {cp932("アA"), "\"" + cp932("アA") + "\""},
      {"\xb1\xdd\x80\xa0\xfd\xff", "\"\xb1\xdd\x80\xa0\xfd\xff\""},
      // The ends of the ranges. Pairs: 歃 0x9f 0x5c (its second byte '\\'),
      // ― 0x81 0x5c, 濬 0xe0 0x5c, 漾 0xe0 0x40, ミ 0x83 0x7e, ÷ 0x81 0x80,
      // 蔭 0x88 0xfc; first bytes alone: 0x81, 0x9f, 0xe0, 0xfc.
      {cp932("a歃b―濬"), "\"" + cp932("a歃b―濬") + "\""},
      {cp932("漾ミ÷蔭"), "\"" + cp932("漾ミ÷蔭") + "\""},
      {"\x81 \x9f \xe0 \xfc", "\"\\x81 \\x9f \\xe0 \\xfc\""},
      // A first byte without its second is escaped, so that it cannot
      // take the escape's backslash, or the closing quote, as its second.
      {"\x94\n", "\"\\x94\\n\""},
      {"a\x94", "\"a\\x94\""},
      {"\x94\x7f", "\"\\x94\\x7f\""},
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(quote_bytes(rows[i].bytes), rows[i].shown) << "row " << i;
  }
}

// ---- the buffers passed ----

// Slots as the dialogue fills them: each string in an array of its word
// and a NUL, the sizes beside the slots.
class PassedBuffers : public testing::Test {
 protected:
  void add(const std::string& word) {
    words_.emplace_back(word.c_str(), word.size() + 1);
    sizes_[used_] = word.size() + 1;
    args_[used_] = &words_.back()[0];
    ++used_;
  }
  void add(int value) { args_[used_++] = value; }
  char* buffer(std::size_t k) { return args_[k].get<char*>(); }
  passed_buffers watch() { return {args_, sizes_, used_ + 1}; }

  std::vector<std::string> words_ = std::vector<std::string>();
  zarnik::slot args_[16];       // NOLINT(*-avoid-c-arrays): as the dialogue's
  std::size_t sizes_[16] = {};  // NOLINT(*-avoid-c-arrays)
  std::uint64_t used_ = 0;

 public:
  PassedBuffers() { words_.reserve(16); }
};

TEST_F(PassedBuffers, OnlyChangedBuffersHaveALine) {
  add("hello");
  add("same");
  add(7);
  add("xyz");
  const passed_buffers watched = watch();
  std::memcpy(buffer(0), "HELLO", 5);
  std::memcpy(buffer(1), "same", 4);  // written, but to the same bytes
  buffer(3)[1] = '\0';
  EXPECT_EQ(watched.changed(), (std::vector<std::string>{
                                   "argument 1 after the call: char* \"HELLO\"",
                                   "argument 4 after the call: char* \"x\""}));
}

TEST_F(PassedBuffers, ABufferWithoutANulIsShownWhole) {
  add("abc");
  const passed_buffers watched = watch();
  std::memcpy(buffer(0), "WXYZ", 4);  // over the NUL too
  EXPECT_EQ(watched.changed(),
            std::vector<std::string>{"argument 1 after the call: char* "
                                     "\"WXYZ\" (no NUL in its 4 bytes)"});
}

// A word can hold a NUL: its array is the whole word, not up to the NUL.
TEST_F(PassedBuffers, TheWholeArrayOfAWordWithANulIsCompared) {
  add(std::string("ab\0cd", 5));
  const passed_buffers watched = watch();
  buffer(0)[4] = 'D';
  EXPECT_EQ(watched.changed(), std::vector<std::string>{
                                   "argument 1 after the call: char* \"ab\""});
}

// Strings the call is not passed are not watched: after the fourth
// argument, or after a slot that holds no value.
TEST_F(PassedBuffers, OnlyThePassedStringsAreWatched) {
  add(1);
  add(2);
  add(3);
  add(4);
  add("fifth");
  const passed_buffers watched = watch();
  buffer(4)[0] = 'F';
  EXPECT_EQ(watched.changed(), std::vector<std::string>{});
  EXPECT_EQ(watched.named(buffer(4)), "");

  const zarnik::slot* const first = args_;
  zarnik::slot later[3];  // NOLINT(*-avoid-c-arrays): an empty slot first
  char word[] = "w";      // NOLINT(*-avoid-c-arrays)
  later[1] = &word[0];
  const std::size_t sizes[3] = {0, 2, 0};  // NOLINT(*-avoid-c-arrays)
  const passed_buffers none(later, sizes, 3);
  word[0] = 'W';
  EXPECT_EQ(none.changed(), std::vector<std::string>{});
  static_cast<void>(first);
}

TEST_F(PassedBuffers, APointerIntoABufferIsNamed) {
  add(0);
  add("abcdef");
  add("xy");
  const passed_buffers watched = watch();
  EXPECT_EQ(watched.named(buffer(1)), " (argument 2's buffer)");
  EXPECT_EQ(watched.named(buffer(1) + 3), " (argument 2's buffer + 3)");
  EXPECT_EQ(watched.named(buffer(1) + 6), " (argument 2's buffer + 6)");
  EXPECT_EQ(watched.named(buffer(2) + 1), " (argument 3's buffer + 1)");
  // Past the NUL, before the start, and elsewhere: a bare address.
  EXPECT_EQ(watched.named(buffer(2) + 3), "");
  EXPECT_EQ(watched.named(buffer(1) - 1), "");
  EXPECT_EQ(watched.named(nullptr), "");
  EXPECT_EQ(watched.named(&used_), "");
  EXPECT_EQ(passed_buffers().named(buffer(1)), "");
}

// ---- the fault's description ----

std::string signal_text(int signal, bool has_address, std::uintptr_t at) {
  platform::fault_text text;
  platform::describe_signal(text, signal, has_address, at);
  return {text.data(), text.size()};
}

TEST(FaultText, Signals) {
  EXPECT_EQ(signal_text(SIGSEGV, true, 0xc),
            "signal SIGSEGV (segmentation fault) at address 0xc");
  EXPECT_EQ(signal_text(SIGBUS, true, 0x12345678),
            "signal SIGBUS (bus error) at address 0x12345678");
  EXPECT_EQ(signal_text(SIGILL, true, 0),
            "signal SIGILL (illegal instruction) at address 0x0");
  EXPECT_EQ(signal_text(SIGFPE, false, 0), "signal SIGFPE (arithmetic error)");
  EXPECT_EQ(signal_text(SIGTERM, false, 0),
            "signal " + std::to_string(SIGTERM));
  EXPECT_EQ(signal_text(SIGSEGV, true, UINTPTR_MAX),
            "signal SIGSEGV (segmentation fault) at address 0x" +
                std::string(sizeof(void*) * 2, 'f'));
}

std::string exception_text(std::uint32_t code,
                           std::vector<std::uint64_t> parameters) {
  platform::fault_text text;
  platform::describe_exception(text, code, parameters.size(),
                               parameters.data());
  return {text.data(), text.size()};
}

TEST(FaultText, WindowsExceptions) {
  const std::string zeros(sizeof(void*) * 2 - 7, '0');
  EXPECT_EQ(
      exception_text(0xc0000005, {0, 0x75bcd15}),
      "access violation reading 0x" + zeros + "75bcd15 (exception 0xc0000005)");
  EXPECT_EQ(
      exception_text(0xc0000005, {1, 0xc}),
      "access violation writing 0x" + zeros + "000000c (exception 0xc0000005)");
  EXPECT_EQ(exception_text(0xc0000005, {8, 0x1000}),
            "access violation executing 0x" + zeros +
                "0001000 (exception 0xc0000005)");
  EXPECT_EQ(exception_text(0xc0000005, {}),
            "access violation (exception 0xc0000005)");
  EXPECT_EQ(exception_text(0xc00000fd, {0, 0x1000}),
            "stack overflow (exception 0xc00000fd)");
  EXPECT_EQ(exception_text(0xc0000094, {}),
            "integer division by zero (exception 0xc0000094)");
  EXPECT_EQ(exception_text(0x20474343, {}), "exception 0x20474343");
}

TEST(FaultText, ALongTextIsCutAtItsCapacity) {
  platform::fault_text text;
  const std::string long_text(500, 'x');
  text.append(long_text.c_str());
  text.append("more");
  EXPECT_EQ(std::string(text.data()),
            std::string(platform::fault_text::capacity(), 'x'));
  EXPECT_EQ(text.size(), platform::fault_text::capacity());
}

// ---- the guard ----

// A death test runs its statement in a forked child, which hangs under
// qemu-i386.
class CallGuardDeathTest : public testing::Test {
 protected:
  void SetUp() override {
#ifdef ZARNIK_TEST_FORK_HANGS
    GTEST_SKIP() << "qemu-i386 hangs in the child of fork(), which death "
                    "tests need";
#endif
  }
};

// The read is kept, and its address unknown to the compiler.
__attribute__((noinline)) int read_at(std::uintptr_t address) {
  const volatile std::uintptr_t hidden = address;
  return *reinterpret_cast<volatile const char*>(hidden);
}

__attribute__((noinline)) int deeper(volatile char* previous) {
  volatile char frame[512];  // NOLINT(*-avoid-c-arrays): fills the stack
  frame[0] = previous == nullptr ? 1 : previous[0];
  if (frame[0] == 0) {
    return 0;
  }
  return deeper(frame) + frame[0];
}

TEST_F(CallGuardDeathTest, ACrashWhileArmedIsOneLineAndStatus4) {
  EXPECT_EXIT(
      {
        const platform::call_guard guard("call-user32: the call of x failed: ");
        read_at(12);
      },
      testing::ExitedWithCode(platform::call_guard::crash_status),
      std::string("^call-user32: the call of x failed: signal SIGSEGV "
                  "\\(segmentation fault\\) at address ") +
          (platform_rules::fault_address_is_its_page ? "0x0" : "0xc") + "\n$");
}

TEST_F(CallGuardDeathTest, AStackOverflowWhileArmedIsReported) {
  EXPECT_EXIT(
      {
        const platform::call_guard guard("overflow: ");
        deeper(nullptr);
      },
      testing::ExitedWithCode(platform::call_guard::crash_status),
      "^overflow: signal SIGSEGV \\(segmentation fault\\) at address "
      "0x[0-9a-f]+\n$");
}

// After the call a crash goes to the handler that was there before (here
// one that exits with 7; under a sanitizer its own would be there).
void exit_with_7(int /*signal*/) { _exit(7); }

TEST_F(CallGuardDeathTest, AfterTheCallACrashIsNotCaught) {
  EXPECT_EXIT(
      {
        struct sigaction own {};
        own.sa_handler = exit_with_7;
        sigemptyset(&own.sa_mask);
        sigaction(SIGSEGV, &own, nullptr);
        { const platform::call_guard guard("not this: "); }
        read_at(12);
      },
      testing::ExitedWithCode(7), "^$");
}

// The handlers from before the call are back after it.
TEST(CallGuard, RestoresTheHandlersOfBefore) {
  struct sigaction own {};
  own.sa_handler = SIG_IGN;
  sigemptyset(&own.sa_mask);
  struct sigaction before {};
  ASSERT_EQ(sigaction(SIGFPE, &own, &before), 0);
  stack_t stack_before{};
  sigaltstack(nullptr, &stack_before);
  { const platform::call_guard guard("x"); }
  struct sigaction after {};
  sigaction(SIGFPE, &before, &after);
  EXPECT_EQ(after.sa_handler, SIG_IGN);
  stack_t stack_after{};
  sigaltstack(nullptr, &stack_after);
  EXPECT_EQ(stack_after.ss_sp, stack_before.ss_sp);
  EXPECT_EQ(stack_after.ss_flags, stack_before.ss_flags);
}

}  // namespace
