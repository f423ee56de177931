// Runs the call dialogue program with scripted standard input and checks
// its standard output byte for byte, its exit status and the trace line
// that the loaded user32.dll writes to standard error.
//
// Environment (all optional):
//   ZARNIK_DIALOGUE_PROGRAM    the program to run (default: the one built)
//   ZARNIK_DIALOGUE_EMULATOR   a launcher put before it, e.g. a Wine
//                              loader; when set, rows that need the Linux
//                              stand-in or the float test double are
//                              skipped and no trace lines are checked
//   ZARNIK_DIALOGUE_EOL        "lf" (default) or "crlf", the program's
//                              end of line on standard output
//   ZARNIK_DIALOGUE_FLOAT_DIR  the folder of the float test double
//   ZARNIK_DIALOGUE_TIMEOUT    seconds before a hung run is killed (60)
//   ZARNIK_DIALOGUE_NO_MEMORY_LIMIT  set to skip the run under a memory
//                              limit (for builds that reserve much
//                              address space, such as AddressSanitizer)
// Unless LSAN_OPTIONS is set, the program runs with the project's
// LeakSanitizer suppressions (tests/sanitizers/lsan.supp), as a
// LeakSanitizer build would report the string copies it keeps by design.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cp932.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// ---- how to run the program ----

std::string env_or(const char* name, const std::string& fallback) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : fallback;
}

std::string program() {
  return env_or("ZARNIK_DIALOGUE_PROGRAM", ZARNIK_DIALOGUE_DEFAULT_PROGRAM);
}
std::string emulator() { return env_or("ZARNIK_DIALOGUE_EMULATOR", ""); }
bool emulated() { return !emulator().empty(); }
bool crlf() { return env_or("ZARNIK_DIALOGUE_EOL", "lf") == "crlf"; }
std::string float_dir() {
  return env_or("ZARNIK_DIALOGUE_FLOAT_DIR", ZARNIK_DIALOGUE_DEFAULT_FLOAT_DIR);
}

struct run_result {
  std::string out;
  std::string err;
  int status = -1;  // the exit status when `exited`
  int signal = 0;   // the terminating signal otherwise
  bool exited = false;
  bool timed_out = false;
};

struct run_options {
  std::vector<std::string> argv;  // empty: the program, emulated if set
  std::string library_path;       // LD_LIBRARY_PATH for the child
  std::string cwd;                // the child's working directory
  bool end_input = false;         // close stdin after the input
};

std::vector<std::string> default_argv() {
  std::vector<std::string> argv;
  if (emulated()) {
    argv.push_back(emulator());
  }
  argv.push_back(program());
  return argv;
}

void set_nonblocking(int fd) {
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// Reads what `fd` has now into `into`; false once it reached its end.
bool drain(int fd, std::string& into) {
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
      into.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0) {
      return false;
    } else {
      return errno == EAGAIN || errno == EINTR;
    }
  }
}

// Starts the program with `input` on its standard input. Unless
// `end_input`, standard input stays open, so a program that waits for
// more input than it should hangs until the time limit kills it.
run_result run(const std::string& input, const run_options& options) {
  std::signal(SIGPIPE, SIG_IGN);
  const std::vector<std::string> argv =
      options.argv.empty() ? default_argv() : options.argv;

  int in[2], out[2], err[2];
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 ||
      pipe2(err, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "pipe2: " << std::strerror(errno);
    return {};
  }

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  if (!options.cwd.empty()) {
    posix_spawn_file_actions_addchdir_np(&actions, options.cwd.c_str());
  }
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

  // The child's environment: ours, with LD_LIBRARY_PATH as the run asks.
  std::vector<std::string> environment;
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::strncmp(*e, "LD_LIBRARY_PATH=", 16) != 0) {
      environment.emplace_back(*e);
    }
  }
  if (!options.library_path.empty()) {
    environment.push_back("LD_LIBRARY_PATH=" + options.library_path);
  }
  if (std::getenv("LSAN_OPTIONS") == nullptr) {
    environment.push_back(
        "LSAN_OPTIONS=print_suppressions=0:"
        "suppressions=" ZARNIK_DIALOGUE_LSAN_SUPPRESSIONS);
  }
  std::vector<char*> envp;
  for (std::string& e : environment) {
    envp.push_back(e.data());
  }
  envp.push_back(nullptr);
  std::vector<std::string> args = argv;
  std::vector<char*> argvp;
  for (std::string& a : args) {
    argvp.push_back(a.data());
  }
  argvp.push_back(nullptr);

  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argvp[0], &actions, &attributes,
                                   argvp.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  close(in[0]);
  close(out[1]);
  close(err[1]);
  run_result result;
  if (spawned != 0) {
    ADD_FAILURE() << "cannot start " << argv[0] << ": "
                  << std::strerror(spawned);
    close(in[1]);
    close(out[0]);
    close(err[0]);
    return result;
  }
  set_nonblocking(in[1]);
  set_nonblocking(out[0]);
  set_nonblocking(err[0]);

  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::seconds(std::atoi(
                            env_or("ZARNIK_DIALOGUE_TIMEOUT", "60").c_str()));
  std::size_t written = 0;
  int in_fd = in[1];
  bool out_open = true, err_open = true, reaped = false;
  int wait_status = 0;
  for (;;) {
    if (in_fd >= 0 && written == input.size() && options.end_input) {
      close(in_fd);
      in_fd = -1;
    }
    pollfd fds[3];
    nfds_t n = 0;
    if (out_open) fds[n++] = {out[0], POLLIN, 0};
    if (err_open) fds[n++] = {err[0], POLLIN, 0};
    if (in_fd >= 0 && written < input.size()) fds[n++] = {in_fd, POLLOUT, 0};
    poll(fds, n, 50);
    if (out_open) out_open = drain(out[0], result.out);
    if (err_open) err_open = drain(err[0], result.err);
    if (in_fd >= 0 && written < input.size()) {
      const ssize_t w =
          write(in_fd, input.data() + written,
                std::min<std::size_t>(input.size() - written, 65536));
      if (w > 0) {
        written += static_cast<std::size_t>(w);
      } else if (w < 0 && errno != EAGAIN && errno != EINTR) {
        written = input.size();  // the program stopped reading
      }
    }
    if (!reaped && waitpid(pid, &wait_status, WNOHANG) == pid) {
      reaped = true;
    }
    if (!out_open && !err_open) {
      break;
    }
    // A launcher may leave helpers holding the pipes: once the program
    // has ended, what it wrote is all there is.
    if (reaped) {
      if (out_open) drain(out[0], result.out);
      if (err_open) drain(err[0], result.err);
      break;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      result.timed_out = true;
      break;
    }
  }
  if (in_fd >= 0) close(in_fd);
  close(out[0]);
  close(err[0]);
  if (!reaped) {
    waitpid(pid, &wait_status, 0);
  }
  if (WIFEXITED(wait_status)) {
    result.exited = true;
    result.status = WEXITSTATUS(wait_status);
  } else if (WIFSIGNALED(wait_status)) {
    result.signal = WTERMSIG(wait_status);
  }
  return result;
}

// ---- the expected console text, from the UTF-8 texts ----

std::string name_prompt() { return cp932("呼び出したい関数名(in user32) : "); }

std::string not_found(const std::string& name) {
  return name_prompt() + name + cp932(" が、見つかりませんでした。") + "\n";
}

// Everything up to and including the return-type prompt.
std::string found(const std::string& name) {
  return name_prompt() + name +
         cp932(" を呼び出します。次の質問に答えてください") + "\n" +
         cp932(
             "なお、使用可能な型はint, float, string(char*へキャスト)の"
             "いずれかです") +
         "\n" + cp932("戻り値の型 : ");
}

std::string header(int k) {
  return cp932("第 ") + std::to_string(k) +
         cp932(" 引数(入力終了ならint, float, string以外を入力)") + "\n";
}

// The argument entries for the stored types ('i', 'f', 's'), each after
// its header, then the header and the end of the list unless 16 slots
// were filled.
std::string entries(const std::string& types) {
  std::string text;
  int k = 0;
  for (const char t : types) {
    text += header(++k) + cp932("型 : 値 : ");
    text += t == 'i'   ? "I am int type.\n"
            : t == 'f' ? "I am float type.\n"
                       : "I am char* type.\n";
  }
  if (k < 16) {
    text += header(k + 1) + cp932("型 : 値 : 呼び出し処理へ入ります") + "\n";
  }
  return text;
}

std::string with_eol(std::string text) {
  if (!crlf()) {
    return text;
  }
  std::string converted;
  for (const char c : text) {
    if (c == '\n') converted += '\r';
    converted += c;
  }
  return converted;
}

// The lines of `err` that a loaded user32.dll wrote for its calls.
std::vector<std::string> trace_lines(const std::string& err,
                                     const std::string& prefix) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < err.size()) {
    std::size_t end = err.find('\n', start);
    if (end == std::string::npos) end = err.size();
    const std::string line = err.substr(start, end - start);
    if (line.compare(0, prefix.size(), prefix) == 0) {
      lines.push_back(line);
    }
    start = end + 1;
  }
  return lines;
}

// ---- the table ----

enum class library { stand_in, float_double };

struct dialogue_case {
  std::string name;
  std::string input;
  bool end_input;   // end of input after `input`; else it stays open
  std::string out;  // standard output, "\n" for each end of line
  int status;
  std::string trace;  // the one call expected, "" for none
  library lib = library::stand_in;
};

std::ostream& operator<<(std::ostream& os, const dialogue_case& c) {
  return os << c.name;
}

const std::string stand_in = "user32: ";
const std::string float_double = "float-user32: ";

constexpr bool open_input = false;
constexpr bool ends = true;

// Every call made matches the called function's real signature, so the
// table also runs where indirect calls are type-checked (clang's
// -fsanitize=function).
std::vector<dialogue_case> cases() {
  const std::string typical_trace =
      "MessageBoxA(int 0, char* \"Hello\", char* \"Title\", int 0) -> int 1";
  const std::string typical_out = found("MessageBoxA") + entries("issi");

  std::string sixteen = "MessageBoxA int int 0 string Hello string Title int 0";
  for (int k = 5; k <= 16; ++k) {
    sixteen += " int " + std::to_string(k);
  }
  // Every byte that is not white space, but 0x1A, which a Windows
  // program's text-mode input takes as its end.
  std::string other_bytes;
  for (int b = 1; b < 256; ++b) {
    if (b != ' ' && (b < '\t' || b > '\r') && b != 0x1A) {
      other_bytes += static_cast<char>(b);
    }
  }
  const std::string long_word(1 << 20, 'w');
  const std::string with_nul = std::string("MessageBoxA\0x", 13);
  const std::string katakana_a = cp932("アabc能");  // 0x83 0x41 ...
  const std::string greeting = cp932("こんにちは");
  const std::string caption = cp932("題名");

  return {
      // The typical run, one word per line and all on one line.
      {"TypicalRun",
       "MessageBoxA\nint\nint\n0\nstring\nHello\nstring\nTitle\nint\n0\nend\n",
       open_input, typical_out, 0, typical_trace},
      {"SeveralWordsOnOneLine",
       "MessageBoxA int int 0 string Hello string Title int 0 end\n",
       open_input, typical_out, 0, typical_trace},
      // Names that do not resolve: one line, status 1, no further read.
      {"NameNotExported", "NoSuchFunction\nint\nint 0\n", open_input,
       not_found("NoSuchFunction"), 1, ""},
      {"NameDiffersInCase", "messageboxa\nint\n", open_input,
       not_found("messageboxa"), 1, ""},
      {"NameOfAnotherLibrary", "printf\nint\n", open_input, not_found("printf"),
       1, ""},
      {"NameWithANul", with_nul + " int end\n", open_input, not_found(with_nul),
       1, ""},
      {"NameOfAnyBytes", other_bytes + "\n", open_input, not_found(other_bytes),
       1, ""},
      {"VeryLongName", long_word + "\n", open_input, not_found(long_word), 1,
       ""},
      // The end of input at each prompt.
      {"EndOfInputAtName", "", ends, not_found(""), 1, ""},
      {"EndOfInputAtReturnType", "GetDoubleClickTime\n", ends,
       found("GetDoubleClickTime") + entries(""), 0, ""},
      {"EndOfInputAtTypeWord", "GetDoubleClickTime\nint\n", ends,
       found("GetDoubleClickTime") + entries(""), 0,
       "GetDoubleClickTime() -> int 500"},
      {"EndOfInputAtIntValue", "GetSystemMetrics\nint\nint\n", ends,
       found("GetSystemMetrics") + entries("i"), 0,
       "GetSystemMetrics(int 0) -> int 80"},
      {"EndOfInputAtStringValue", "CharUpperA\nstring\nstring\n", ends,
       found("CharUpperA") + entries("s"), 0,
       "CharUpperA(char* \"\") -> char* \"\""},
      {"EndOfInputAtFloatValue", "EchoFloat\nfloat\nfloat\n", ends,
       found("EchoFloat") + entries("f"), 0, "EchoFloat(float 0) -> float 0",
       library::float_double},
      {"EndOfInputAtFinalRead", "GetDoubleClickTime int end", ends,
       found("GetDoubleClickTime") + entries(""), 0,
       "GetDoubleClickTime() -> int 500"},
      // Return-type words that match none: arguments read, no call.
      {"ReturnTypeInt", "MessageBeep\nInt\nint\n0\nend\n", open_input,
       found("MessageBeep") + entries("i"), 0, ""},
      {"ReturnTypeVoid", "MessageBeep void int 0 end\n", open_input,
       found("MessageBeep") + entries("i"), 0, ""},
      {"ReturnTypeCharStar", "CharUpperA char* string abc end\n", open_input,
       found("CharUpperA") + entries("s"), 0, ""},
      // The end word at the first argument: a call without arguments.
      {"EndWordAtFirstArgument", "GetDoubleClickTime\nint\nend\n", open_input,
       found("GetDoubleClickTime") + entries(""), 0,
       "GetDoubleClickTime() -> int 500"},
      {"EndWordDiffersInCase", "GetDoubleClickTime int Int 5\n", open_input,
       found("GetDoubleClickTime") + entries(""), 0,
       "GetDoubleClickTime() -> int 500"},
      // All 16 slots: no end message, only the first four passed.
      {"AllSixteenSlots", sixteen + "\n", open_input,
       found("MessageBoxA") + entries("issiiiiiiiiiiiii"), 0, typical_trace},
      {"AllSixteenSlotsThenMoreWords", sixteen + " int 17\n", open_input,
       found("MessageBoxA") + entries("issiiiiiiiiiiiii"), 0, typical_trace},
      // int values.
      {"IntNegative", "MessageBeep int int -1 end\n", open_input,
       found("MessageBeep") + entries("i"), 0, "MessageBeep(int -1) -> int 1"},
      {"IntWithTrailingLetters", "GetSystemMetrics int int 1abc\n", open_input,
       found("GetSystemMetrics") + entries("i"), 0,
       "GetSystemMetrics(int 1) -> int 24"},
      {"IntWithFraction", "IsCharAlphaA int int 65.5\n", open_input,
       found("IsCharAlphaA") + entries("i"), 0,
       "IsCharAlphaA(int 65) -> int 1"},
      {"IntNotANumber", "GetSystemMetrics int int x\n", open_input,
       found("GetSystemMetrics") + entries("i"), 0,
       "GetSystemMetrics(int 0) -> int 80"},
      {"IntOutOfRange", "GetSystemMetrics int int 99999999999\n", open_input,
       found("GetSystemMetrics") + entries("i"), 0,
       "GetSystemMetrics(int 2147483647) -> int 0"},
      // float values, through the float test double.
      {"FloatValue", "EchoFloat float float 2.5 end\n", open_input,
       found("EchoFloat") + entries("f"), 0,
       "EchoFloat(float 2.5) -> float 2.5", library::float_double},
      {"FloatValuesInTwoSlots", "AddFloats float float 1.5 float -0.25 end\n",
       open_input, found("AddFloats") + entries("ff"), 0,
       "AddFloats(float 1.5, float -0.25) -> float 1.25",
       library::float_double},
      {"FloatAmongOtherTypes",
       "Mixed4 float int 3 float 0.5 string x float 2 end\n", open_input,
       found("Mixed4") + entries("ifsf"), 0,
       "Mixed4(int 3, float 0.5, char* \"x\", float 2) -> float 3.5",
       library::float_double},
      {"FiveFloatsPassFour",
       "SumFloats4 float float 1 float 2 float 4 float 8 float 16 end\n",
       open_input, found("SumFloats4") + entries("fffff"), 0,
       "SumFloats4(float 1, float 2, float 4, float 8) -> float 15",
       library::float_double},
      {"FloatNotANumber", "EchoFloat float float abc\n", open_input,
       found("EchoFloat") + entries("f"), 0, "EchoFloat(float 0) -> float 0",
       library::float_double},
      {"FloatDoubleFoundFirst", "MessageBoxA\n", open_input,
       not_found("MessageBoxA"), 1, "", library::float_double},
      // Strings.
      {"StringOfShiftJisBytes",
       "CharUpperA string string " + katakana_a + " end\n", open_input,
       found("CharUpperA") + entries("s"), 0,
       "CharUpperA(char* \"" + katakana_a + "\") -> char* \"" +
           cp932("アABC能") + "\""},
      {"StringTrailByteIsALetter",
       "CharLowerA string string " + cp932("アA") + " end\n", open_input,
       found("CharLowerA") + entries("s"), 0,
       "CharLowerA(char* \"" + cp932("アA") + "\") -> char* \"" + cp932("アa") +
           "\""},
      {"StringsOfShiftJisInAMessageBox",
       "MessageBoxA int int 0 string " + greeting + " string " + caption +
           " int 64 end\n",
       open_input, typical_out, 0,
       "MessageBoxA(int 0, char* \"" + greeting + "\", char* \"" + caption +
           "\", int 64) -> int 1"},
      {"StringTwoWords", "CharUpperA string string Hello World\n", open_input,
       found("CharUpperA") + entries("s"), 0,
       "CharUpperA(char* \"Hello\") -> char* \"HELLO\""},
      {"VeryLongString", "CharUpperA string string " + long_word + " end\n",
       open_input, found("CharUpperA") + entries("s"), 0,
       "CharUpperA(char* \"" + long_word + "\") -> char* \"" +
           std::string(long_word.size(), 'W') + "\""},
  };
}

class Dialogue : public testing::TestWithParam<dialogue_case> {};

TEST_P(Dialogue, Run) {
  const dialogue_case& c = GetParam();
  const bool uses_double = c.lib == library::float_double;
  if (emulated() && uses_double) {
    GTEST_SKIP() << "needs the Linux float test double";
  }
  run_options options;
  options.end_input = c.end_input;
  if (uses_double) {
    options.library_path = float_dir();
  }
  const run_result r = run(c.input, options);
  ASSERT_FALSE(r.timed_out) << "the program waited for more input";
  ASSERT_TRUE(r.exited) << "ended by signal " << r.signal << "\n" << r.err;
  EXPECT_EQ(r.status, c.status);
  EXPECT_EQ(r.out, with_eol(c.out));
  if (!emulated()) {
    const std::string& prefix = uses_double ? float_double : stand_in;
    std::vector<std::string> expected;
    if (!c.trace.empty()) {
      expected.push_back(prefix + c.trace);
    }
    EXPECT_EQ(trace_lines(r.err, prefix), expected);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, Dialogue, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<dialogue_case>& info) {
                           return info.param.name;
                         });

// ---- runs outside the table ----

TEST(DialogueProgram, MessageBoxIsDrawnOnStandardError) {
  if (emulated()) GTEST_SKIP() << "draws with the Linux stand-in";
  run_options options;
  const run_result r = run(
      "MessageBoxA int int 0 string Hello string Caption int 0 end\n", options);
  ASSERT_TRUE(r.exited);
  EXPECT_EQ(r.err,
            "+---------+\n"
            "| Caption |\n"
            "+---------+\n"
            "| Hello   |\n"
            "+---------+\n"
            "user32: MessageBoxA(int 0, char* \"Hello\", char* \"Caption\", "
            "int 0) -> int 1\n");
}

// A user32.dll in the working directory is never loaded: with none beside
// the program, nothing resolves.
TEST(DialogueProgram, IgnoresALibraryInTheWorkingDirectory) {
  if (emulated()) GTEST_SKIP() << "about the Linux library search";
  const fs::path root =
      fs::temp_directory_path() / ("zarnik-cwd-" + std::to_string(getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "prog");
  fs::create_directories(root / "cwd");
  fs::copy_file(program(), root / "prog" / "call-user32");
  fs::copy_file(fs::path(float_dir()) / "user32.dll",
                root / "cwd" / "user32.dll");
  run_options options;
  options.argv = {(root / "prog" / "call-user32").string()};
  options.cwd = (root / "cwd").string();
  const run_result r = run("EchoFloat float float 1 end\n", options);
  fs::remove_all(root);
  ASSERT_TRUE(r.exited);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, not_found("EchoFloat"));
}

// Running out of memory while taking in a word ends the program with a
// message and status 3, not with an uncaught exception.
TEST(DialogueProgram, OutOfMemoryEndsWithAMessage) {
  if (emulated()) GTEST_SKIP() << "uses a POSIX shell's memory limit";
  if (std::getenv("ZARNIK_DIALOGUE_NO_MEMORY_LIMIT") != nullptr) {
    GTEST_SKIP() << "ZARNIK_DIALOGUE_NO_MEMORY_LIMIT is set";
  }
  run_options options;
  options.argv = {"/bin/sh", "-c", "ulimit -v 65536 && exec \"$0\"", program()};
  std::string input = "GetDoubleClickTime int string ";
  input.append(std::size_t{100} << 20, 'x');
  input += "\n";
  const run_result r = run(input, options);
  ASSERT_TRUE(r.exited) << "ended by signal " << r.signal;
  EXPECT_EQ(r.status, 3);
  EXPECT_NE(r.err.find("call-user32: out of memory"), std::string::npos)
      << r.err;
}

}  // namespace
