// What --show-result says of the strings a call was passed, and the guard
// that reports a crash of the called function, in process.

#include <gtest/gtest.h>

#if defined(_WIN32)
#include <windows.h>
#else
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <climits>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <zarnik/invoke.hpp>

#include "../platform_rules.hpp"
#include "call_guard.hpp"
#include "cp932.hpp"
#include "exit_status.hpp"
#include "fault_text.hpp"
#include "guarded_buffer.hpp"
#include "passed_buffers.hpp"

namespace {

std::size_t system_page_size() {
#if defined(_WIN32)
  SYSTEM_INFO system{};
  GetSystemInfo(&system);
  return system.dwPageSize;
#else
  return static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
#endif
}

// The line's end as a death test sees it: GoogleTest reads the child's
// standard error as text, so Windows' CR LF comes as LF (the Windows
// crash rows check the bytes).
constexpr const char* line_end = "\n";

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

// Slots as the dialogue fills them: each string in a guarded array of its
// word and a NUL. Each case starts with no array made, so that the table
// the arrays are found in has room.
class PassedBuffers : public testing::Test {
 protected:
  void SetUp() override { platform::release_guarded_buffers(); }
  void add(const std::string& word) {
    args_[used_++] = platform::guarded_copy(word);
  }
  void add(int value) { args_[used_++] = value; }
  char* buffer(std::size_t k) { return args_[k].get<char*>(); }
  passed_buffers watch() { return {args_, used_ + 1}; }

  zarnik::slot args_[16];  // NOLINT(*-avoid-c-arrays): as the dialogue's
  std::uint64_t used_ = 0;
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

  zarnik::slot later[3];  // NOLINT(*-avoid-c-arrays): an empty slot first
  later[1] = platform::guarded_copy("w");
  const passed_buffers none(later, 3);
  later[1].get<char*>()[0] = 'W';
  EXPECT_EQ(none.changed(), std::vector<std::string>{});
}

// Only the strings' own arrays are read: a char* that points elsewhere, of
// a size nobody recorded, is not watched.
TEST_F(PassedBuffers, APointerToAnotherArrayIsNotWatched) {
  add("kept");
  char other[] = "other";  // NOLINT(*-avoid-c-arrays)
  args_[used_++] = &other[0];
  const passed_buffers watched = watch();
  other[0] = 'O';
  buffer(0)[0] = 'K';
  EXPECT_EQ(
      watched.changed(),
      std::vector<std::string>{"argument 1 after the call: char* \"Kept\""});
  EXPECT_EQ(watched.named(&other[1]), "");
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
#if defined(SIGBUS)
  EXPECT_EQ(signal_text(SIGBUS, true, 0x12345678),
            "signal SIGBUS (bus error) at address 0x12345678");
#endif
  EXPECT_EQ(signal_text(SIGILL, true, 0),
            "signal SIGILL (illegal instruction) at address 0x0");
  EXPECT_EQ(signal_text(SIGFPE, false, 0), "signal SIGFPE (arithmetic error)");
  EXPECT_EQ(signal_text(SIGABRT, false, 0), "signal SIGABRT (aborted)");
#if defined(SIGTRAP)
  EXPECT_EQ(signal_text(SIGTRAP, false, 0),
            "signal SIGTRAP (trace or breakpoint trap)");
#endif
  EXPECT_EQ(signal_text(SIGTERM, false, 0),
            "signal " + std::to_string(SIGTERM));
  EXPECT_EQ(signal_text(INT_MIN, false, 0), "signal -2147483648");
  EXPECT_EQ(signal_text(SIGSEGV, true, UINTPTR_MAX),
            "signal SIGSEGV (segmentation fault) at address 0x" +
                std::string(sizeof(void*) * 2, 'f'));
}

std::string overrun_text(platform::fault_access access, std::uint64_t number,
                         std::size_t size, std::uintptr_t at) {
  platform::fault_text text;
  platform::describe_overrun(text, access, number, size, at);
  return {text.data(), text.size()};
}

TEST(FaultText, Overruns) {
  using platform::fault_access;
  EXPECT_EQ(overrun_text(fault_access::write, 1, 2, 0x7f001000),
            "it wrote past the end of argument 1's 2-byte buffer (at "
            "0x7f001000)");
  EXPECT_EQ(overrun_text(fault_access::read, 12, 65537, 0x1000),
            "it read past the end of argument 12's 65537-byte buffer (at "
            "0x1000)");
  EXPECT_EQ(overrun_text(fault_access::unknown, 4, 1, 0x2fff),
            "it went past the end of argument 4's 1-byte buffer (at 0x2fff)");
  EXPECT_EQ(overrun_text(fault_access::write, 0, 10, 0x2000),
            "it wrote past the end of a 10-byte string buffer (at 0x2000)");
}

std::string exception_text(std::uint32_t code,
                           std::vector<std::uint64_t> parameters) {
  platform::fault_text text;
  platform::describe_exception(text, code, parameters.size(),
                               parameters.data());
  return {text.data(), text.size()};
}

TEST(FaultText, WindowsExceptions) {
  struct row {
    std::uint32_t code;
    std::vector<std::uint64_t> parameters;
    std::string text;
  };
  // An address has a pointer's width of digits.
  const std::string zeros(sizeof(void*) * 2 - 7, '0');
  const std::vector<row> rows = {
      {0xc0000005,
       {0, 0x75bcd15},
       "access violation reading 0x" + zeros +
           "75bcd15 (exception 0xc0000005)"},
      {0xc0000005,
       {1, 0xc},
       "access violation writing 0x" + zeros +
           "000000c (exception 0xc0000005)"},
      {0xc0000005,
       {8, 0x1000},
       "access violation executing 0x" + zeros +
           "0001000 (exception 0xc0000005)"},
      {0xc0000005, {}, "access violation (exception 0xc0000005)"},
      // One parameter says how, not where: no address.
      {0xc0000005, {1}, "access violation (exception 0xc0000005)"},
      // An in-page error says where too; its third is the I/O's status.
      {0xc0000006,
       {0, 0x1000, 0xc000009c},
       "in-page error reading 0x" + zeros + "0001000 (exception 0xc0000006)"},
      {0xc00000fd, {0, 0x1000}, "stack overflow (exception 0xc00000fd)"},
      {0xc0000094, {}, "integer division by zero (exception 0xc0000094)"},
      {0x20474343, {}, "exception 0x20474343"},
      // A small code keeps its eight digits.
      {0x00001234, {}, "exception 0x00001234"},
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(exception_text(rows[i].code, rows[i].parameters), rows[i].text)
        << "row " << i;
  }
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

// ---- the guarded buffers ----

TEST(GuardedBuffer, HoldsTheWordAndANulEndingAtItsGuardPage) {
  const auto page = static_cast<long>(system_page_size());
  for (const std::string& word :
       {std::string(), std::string("a"), std::string("ab\0cd", 5),
        std::string(static_cast<std::size_t>(page) - 1, 'p'),
        std::string(static_cast<std::size_t>(page) * 3 + 5, 'q')}) {
    SCOPED_TRACE(word.size());
    const char* const data = platform::guarded_copy(word);
    ASSERT_EQ(std::string(data, word.size() + 1), word + '\0');
    const auto end = reinterpret_cast<std::uintptr_t>(data) + word.size() + 1;
    EXPECT_EQ(end % static_cast<std::uintptr_t>(page), 0U);

    // Its guard page is found, its bytes and what lies beyond are not.
    platform::guarded_buffer found;
    EXPECT_FALSE(platform::guarded_buffer_at(end - 1, found));
    EXPECT_FALSE(platform::guarded_buffer_at(
        end + static_cast<std::uintptr_t>(page), found));
    ASSERT_TRUE(platform::guarded_buffer_at(end, found));
    EXPECT_EQ(found.data, data);
    EXPECT_EQ(found.size, word.size() + 1);
    EXPECT_EQ(found.argument_number, 0U);
    platform::name_guarded_buffer(data, 3);
    ASSERT_TRUE(platform::guarded_buffer_at(
        end + static_cast<std::uintptr_t>(page) - 1, found));
    EXPECT_EQ(found.argument_number, 3U);
  }
}

TEST(GuardedBuffer, AMappingTheSystemRefusesIsBadAlloc) {
  // Never read: the mapping fails first, or the size is too large for one.
  // Nearly the whole address space, and sizes whose rounding up to pages
  // would wrap around.
  const char byte = 'x';
  const auto page = static_cast<std::size_t>(system_page_size());
  for (const std::size_t size : {SIZE_MAX - 4 * page, SIZE_MAX - 2 * page,
                                 SIZE_MAX - page, SIZE_MAX - 1, SIZE_MAX}) {
    SCOPED_TRACE(size);
    EXPECT_THROW(platform::guarded_copy(std::string_view(&byte, size)),
                 std::bad_alloc);
  }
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

// The fault of read_at(12), as the guard describes it.
#if defined(_WIN32)
const std::string read_at_12 = "access violation reading 0x" +
                               std::string(sizeof(void*) * 2 - 1, '0') +
                               "c \\(exception 0xc0000005\\)";
#else
const std::string read_at_12 =
    std::string("signal SIGSEGV \\(segmentation fault\\) at address ") +
    (platform_rules::fault_address_is_its_page ? "0x0" : "0xc");
#endif

TEST_F(CallGuardDeathTest, ACrashWhileArmedIsOneLineAndStatus4) {
  EXPECT_EXIT(
      {
        const platform::call_guard guard("call-user32: the call of x failed: ",
                                         exit_status::call_crashed);
        read_at(12);
      },
      testing::ExitedWithCode(exit_status::call_crashed),
      "^call-user32: the call of x failed: " + read_at_12 + line_end + "$");
}

TEST_F(CallGuardDeathTest, AStackOverflowWhileArmedIsReported) {
#if defined(_WIN32)
  const std::string fault = "stack overflow \\(exception 0xc00000fd\\)";
#else
  const std::string fault =
      "signal SIGSEGV \\(segmentation fault\\) at address 0x[0-9a-f]+";
#endif
  EXPECT_EXIT(
      {
        const platform::call_guard guard("overflow: ",
                                         exit_status::call_crashed);
        deeper(nullptr);
      },
      testing::ExitedWithCode(exit_status::call_crashed),
      "^overflow: " + fault + line_end + "$");
}

// The write kept, past the end of `data`'s `size` bytes.
__attribute__((noinline)) void write_past(char* data, std::size_t size) {
  volatile char* const bytes = data;
  bytes[size] = 'x';
}

#if !defined(_WIN32)
// The system's default action for SIGSEGV, in place of a sanitizer's
// handler, which would report the fault and exit.
void default_segv_action() {
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  sigaction(SIGSEGV, &default_action, nullptr);
}

TEST_F(CallGuardDeathTest, AWritePastAGuardedBufferFaultsAtItsEnd) {
  char* const data = platform::guarded_copy("abc");
  EXPECT_EXIT(
      {
        default_segv_action();
        write_past(data, 4);
      },
      testing::KilledBySignal(SIGSEGV), "");
}
#endif

TEST_F(CallGuardDeathTest, AWritePastAGuardedBufferNamesItsArgument) {
  char* const data = platform::guarded_copy("abc");
  platform::name_guarded_buffer(data, 2);
  std::ostringstream address;
  address << std::hex << reinterpret_cast<std::uintptr_t>(data) + 4;
  const char* const verb =
      platform_rules::fault_access_is_known ? "wrote" : "went";
  EXPECT_EXIT(
      {
        const platform::call_guard guard("x failed: ",
                                         exit_status::call_crashed);
        write_past(data, 4);
      },
      testing::ExitedWithCode(exit_status::call_crashed),
      std::string("^x failed: it ") + verb +
          " past the end of argument 2's 4-byte buffer \\(at 0x" +
          address.str() + "\\)" + line_end + "$");
}

#if defined(_WIN32)
// A vectored handler that the library adds in the call keeps its faults:
// here it makes its page accessible on the first touch.
char* lazy_page = nullptr;

LONG WINAPI make_lazy_page_accessible(EXCEPTION_POINTERS* pointers) {
  const EXCEPTION_RECORD* const record = pointers->ExceptionRecord;
  if (record->ExceptionCode != EXCEPTION_ACCESS_VIOLATION ||
      record->NumberParameters < 2 ||
      record->ExceptionInformation[1] !=
          reinterpret_cast<ULONG_PTR>(lazy_page)) {
    return EXCEPTION_CONTINUE_SEARCH;
  }
  DWORD before = 0;
  VirtualProtect(lazy_page, 1, PAGE_READWRITE, &before);
  return EXCEPTION_CONTINUE_EXECUTION;
}

TEST_F(CallGuardDeathTest, AVectoredHandlerOfTheLibraryKeepsItsFaults) {
  EXPECT_EXIT(
      {
        lazy_page = static_cast<char*>(
            VirtualAlloc(nullptr, 1, MEM_RESERVE | MEM_COMMIT, PAGE_NOACCESS));
        const platform::call_guard guard("not this: ",
                                         exit_status::call_crashed);
        AddVectoredExceptionHandler(0, make_lazy_page_accessible);
        *reinterpret_cast<volatile char*>(lazy_page) = 1;
        // Its other faults are reported.
        read_at(12);
      },
      testing::ExitedWithCode(exit_status::call_crashed),
      "^not this: " + read_at_12 + line_end + "$");
}

// After the call a crash goes to the filter that was there before (here
// one that exits with 7).
LONG WINAPI exit_with_7(EXCEPTION_POINTERS* /*pointers*/) {
  TerminateProcess(GetCurrentProcess(), 7);
  return EXCEPTION_EXECUTE_HANDLER;
}

TEST_F(CallGuardDeathTest, AfterTheCallACrashIsNotCaught) {
  EXPECT_EXIT(
      {
        SetUnhandledExceptionFilter(exit_with_7);
        {
          const platform::call_guard guard("not this: ",
                                           exit_status::call_crashed);
        }
        read_at(12);
      },
      testing::ExitedWithCode(7), "^$");
}

void ignore_abort(int /*signal*/) {}

// The filter, abort()'s handler and the error mode from before the call
// are back after it.
TEST(CallGuard, RestoresTheHandlersOfBefore) {
  const LPTOP_LEVEL_EXCEPTION_FILTER filter_before =
      SetUnhandledExceptionFilter(exit_with_7);
  const auto abort_before = std::signal(SIGABRT, ignore_abort);
  const UINT mode_before = SetErrorMode(SEM_NOOPENFILEERRORBOX);
  { const platform::call_guard guard("x", exit_status::call_crashed); }
  EXPECT_EQ(SetUnhandledExceptionFilter(filter_before), &exit_with_7);
  EXPECT_EQ(std::signal(SIGABRT, abort_before), &ignore_abort);
  EXPECT_EQ(SetErrorMode(mode_before), UINT{SEM_NOOPENFILEERRORBOX});
}
#else

// A handler that the library installed after the program started keeps
// its faults: here it makes its page accessible on the first touch.
char* lazy_page = nullptr;

void make_lazy_page_accessible(int /*signal*/, siginfo_t* info,
                               void* /*context*/) {
  const long page = sysconf(_SC_PAGESIZE);
  if (info->si_addr == lazy_page) {
    mprotect(lazy_page, static_cast<std::size_t>(page), PROT_READ | PROT_WRITE);
  }
}

TEST_F(CallGuardDeathTest, AHandlerInstalledBeforeTheCallKeepsItsFaults) {
  EXPECT_EXIT(
      {
        const long page = sysconf(_SC_PAGESIZE);
        lazy_page = static_cast<char*>(
            mmap(nullptr, static_cast<std::size_t>(page), PROT_NONE,
                 MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        struct sigaction own {};
        own.sa_sigaction = make_lazy_page_accessible;
        own.sa_flags = SA_SIGINFO;
        sigemptyset(&own.sa_mask);
        sigaction(SIGSEGV, &own, nullptr);
        {
          const platform::call_guard guard("not this: ",
                                           exit_status::call_crashed);
          *reinterpret_cast<volatile char*>(lazy_page) = 1;
          // Its other faults recur and are reported.
          read_at(12);
        }
      },
      testing::ExitedWithCode(exit_status::call_crashed),
      std::string("^not this: signal SIGSEGV \\(segmentation fault\\) at "
                  "address ") +
          (platform_rules::fault_address_is_its_page ? "0x0" : "0xc") + "\n$");
}

// A handler that was there when the program started, as a sanitizer's
// is, belongs to the program: it is not given the call's fault.
void exit_with_9(int /*signal*/) { _exit(9); }

__attribute__((constructor(101))) void install_a_trap_handler_at_start() {
  struct sigaction own {};
  own.sa_handler = exit_with_9;
  sigemptyset(&own.sa_mask);
  sigaction(SIGTRAP, &own, nullptr);
}

TEST_F(CallGuardDeathTest, AHandlerOfTheProgramsStartDoesNotTakeTheCallsFault) {
  EXPECT_EXIT(
      {
        const platform::call_guard guard("trapped: ",
                                         exit_status::call_crashed);
        raise(SIGTRAP);
      },
      testing::ExitedWithCode(exit_status::call_crashed),
      "^trapped: signal SIGTRAP \\(trace or breakpoint trap\\)\n$");
}

// A forked child's crash is the child's: it dies of its signal, and the
// parent says nothing.
TEST_F(CallGuardDeathTest, AForkedChildsCrashIsItsOwn) {
  EXPECT_EXIT(
      {
        default_segv_action();
        const platform::call_guard guard("not the child's: ",
                                         exit_status::call_crashed);
        const pid_t child = fork();
        if (child == 0) {
          read_at(12);
          _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        _exit(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV ? 0 : 1);
      },
      // An emulator may say that the child died.
      testing::ExitedWithCode(0), "");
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
        {
          const platform::call_guard guard("not this: ",
                                           exit_status::call_crashed);
        }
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
  { const platform::call_guard guard("x", exit_status::call_crashed); }
  struct sigaction after {};
  sigaction(SIGFPE, &before, &after);
  EXPECT_EQ(after.sa_handler, SIG_IGN);
  stack_t stack_after{};
  sigaltstack(nullptr, &stack_after);
  EXPECT_EQ(stack_after.ss_sp, stack_before.ss_sp);
  EXPECT_EQ(stack_after.ss_flags, stack_before.ss_flags);
}
#endif

}  // namespace
