// Very long words at each prompt of the dialogue program: each run must end
// normally, and the program's peak memory must stay within a small multiple
// of its input.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#ifndef ZARNIK_DIALOGUE_PROGRAM
#error "ZARNIK_DIALOGUE_PROGRAM must name the dialogue program"
#endif
#ifndef ZARNIK_TARGET_EMULATOR
#define ZARNIK_TARGET_EMULATOR ""
#endif

extern char** environ;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool under_asan = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool under_asan = true;
#else
constexpr bool under_asan = false;
#endif
#else
constexpr bool under_asan = false;
#endif

constexpr std::size_t mib = std::size_t{1} << 20U;

// The emulator that runs a cross build's programs, words separated by
// blanks (e.g. "/usr/bin/qemu-s390x -L /usr/s390x-linux-gnu"), and the
// program: the build's own, or those that ZARNIK_DIALOGUE_TARGET_EMULATOR
// and ZARNIK_DIALOGUE_PROGRAM name, as when a native harness runs a cross
// build's program.
std::string setting(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : fallback;
}
std::string target_emulator() {
  return setting("ZARNIK_DIALOGUE_TARGET_EMULATOR", ZARNIK_TARGET_EMULATOR);
}
std::string program() {
  return setting("ZARNIK_DIALOGUE_PROGRAM", ZARNIK_DIALOGUE_PROGRAM);
}

// Under an emulator each byte read costs a hundred times more; an eighth
// of the length still tells reading within bounds from copying the word,
// the emulator's own memory being the same in both runs.
std::size_t long_word() {
  const bool emulated =
      target_emulator().find_first_not_of(" \t") != std::string::npos;
  return (emulated ? 8 : 64) * mib;
}

// Peak memory allowed beyond a run with a one-letter word, as a multiple of
// the long word: a word in a std::string, its growth and its copy fit in
// four; AddressSanitizer keeps freed blocks in quarantine and adds shadow.
constexpr std::size_t allowed_factor = under_asan ? 8 : 4;

struct run_result {
  int status = -1;              // exit status, or -1 when killed
  std::size_t peak_bytes = 0;   // the child's peak resident set
  bool has_echo = false;        // the output holds `echo`
  std::size_t longest_run = 0;  // longest run of `letter` in the output
  long error_bytes = 0;         // what the program wrote on standard error
};

// The program, after the emulator if there is one. Its peak memory is then
// the emulator's, which holds the program's.
std::vector<std::string> command() {
  std::istringstream emulator(target_emulator());
  std::vector<std::string> words{std::istream_iterator<std::string>(emulator),
                                 std::istream_iterator<std::string>()};
  words.push_back(program());
  return words;
}

// Runs the program with `before`, `length` copies of `letter` and `after`
// as its standard input, and scans its output for `echo`.
//
// The child's peak resident set counts what it inherited from this process
// before exec, so this process keeps the input and the output out of its
// own memory: it writes the input in small pieces and reads the output
// back from a file in small pieces.
run_result run(const std::string& before, char letter, std::size_t length,
               const std::string& after, const std::string& echo) {
  int input[2];
  if (pipe(input) != 0) ADD_FAILURE() << "pipe";
  std::FILE* output = std::tmpfile();
  std::FILE* errors = std::tmpfile();
  if (output == nullptr || errors == nullptr) ADD_FAILURE() << "tmpfile";

  std::vector<std::string> words = command();
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  // posix_spawn, not fork and exec: qemu-i386 hangs in a guest's fork.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, fileno(output), STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, fileno(errors), STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, input[0]);
  posix_spawn_file_actions_addclose(&actions, input[1]);
  pid_t child = -1;
  const int spawned =
      posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    ADD_FAILURE() << "cannot start " << argv[0] << ": "
                  << std::strerror(spawned);
    close(input[0]);
    close(input[1]);
    std::fclose(output);
    std::fclose(errors);
    return {};
  }
  close(input[0]);

  // The program may stop reading early (an unresolved name); it then
  // closes the pipe and the rest of the input is dropped.
  const auto write_all = [&](const char* data, std::size_t size) {
    while (size > 0) {
      const ssize_t done = write(input[1], data, size);
      if (done <= 0) return false;
      data += done;
      size -= static_cast<std::size_t>(done);
    }
    return true;
  };
  const std::string piece(64 * 1024, letter);
  bool open = write_all(before.data(), before.size());
  for (std::size_t left = length; open && left > 0;) {
    const std::size_t part = left < piece.size() ? left : piece.size();
    open = write_all(piece.data(), part);
    left -= part;
  }
  if (open) write_all(after.data(), after.size());
  close(input[1]);

  run_result result;
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child) ADD_FAILURE() << "wait4";
  if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
  result.peak_bytes = static_cast<std::size_t>(usage.ru_maxrss) * 1024;
  std::fseek(errors, 0, SEEK_END);
  result.error_bytes = std::ftell(errors);
  std::fclose(errors);

  std::rewind(output);
  std::string window;  // the end of the last piece, to find `echo` across
  std::size_t run_length = 0;
  std::vector<char> buffer(64 * 1024);
  for (std::size_t got = 0;
       (got = std::fread(buffer.data(), 1, buffer.size(), output)) > 0;) {
    for (std::size_t i = 0; i < got; ++i) {
      run_length = buffer[i] == letter ? run_length + 1 : 0;
      if (run_length > result.longest_run) result.longest_run = run_length;
    }
    if (!echo.empty() && !result.has_echo) {
      window.append(buffer.data(), got);
      result.has_echo = window.find(echo) != std::string::npos;
      window.erase(0, window.size() - std::min(window.size(), echo.size()));
    }
  }
  std::fclose(output);
  return result;
}

struct prompt_case {
  const char* name;
  std::string before;  // input up to the long word
  char letter;         // the long word's letter
  std::string after;   // input after it
  int status;
  std::string echo;            // an ASCII line the output must hold, or empty
  bool echoes_word = false;    // the output repeats the long word
  int one_letter_status = -1;  // for the one-letter run, if not `status`
};

void PrintTo(const prompt_case& c, std::ostream* os) { *os << c.name; }

class LongWord : public testing::TestWithParam<prompt_case> {
 protected:
  static void SetUpTestSuite() { std::signal(SIGPIPE, SIG_IGN); }
};

TEST_P(LongWord, EndsNormallyWithinMemoryBound) {
  const prompt_case& c = GetParam();
  const run_result small = run(c.before, c.letter, 1, c.after, c.echo);
  ASSERT_EQ(small.status,
            c.one_letter_status >= 0 ? c.one_letter_status : c.status);

  const run_result big = run(c.before, c.letter, long_word(), c.after, c.echo);
  ASSERT_EQ(big.status, c.status);
  // A line on standard error quotes a long word by its start only.
  EXPECT_LE(big.error_bytes, 1024) << "bytes on standard error";
  if (!c.echo.empty()) {
    EXPECT_TRUE(big.has_echo) << c.echo;
  }
  if (c.echoes_word) {
    EXPECT_GE(big.longest_run, long_word());
  }
  const std::size_t growth =
      big.peak_bytes > small.peak_bytes ? big.peak_bytes - small.peak_bytes : 0;
  EXPECT_LE(growth, allowed_factor * long_word())
      << "peak " << big.peak_bytes / mib << " MiB, one-letter run "
      << small.peak_bytes / mib << " MiB";
  RecordProperty("peak_mib", static_cast<int>(big.peak_bytes / mib));
  std::printf("%s: peak %zu MiB (one-letter run %zu MiB)\n", c.name,
              big.peak_bytes / mib, small.peak_bytes / mib);
}

// The name that the stand-in user32.dll exports, and a return-type word
// that makes no call, so that no function is called with a wrong shape.
const std::string name = "MessageBoxA\n";
const std::string no_call = "none\n";

INSTANTIATE_TEST_SUITE_P(
    EachPrompt, LongWord,
    testing::Values(
        // An unknown name is echoed back whole; exit status 1.
        prompt_case{"FunctionName", "", 'f', "\n", 1, "", true},
        prompt_case{"ReturnType", name, 'r', "\nint 7\nend\n", 0,
                    "I am int type."},
        prompt_case{"TypeWord", name + no_call, 't', "\n", 0, ""},
        // Digits far beyond the range of the type: a failed read, status
        // 2; one digit is a number.
        prompt_case{"IntValue", name + no_call + "int\n", '9', "\n", 2,
                    "I am int type.", false, 0},
        prompt_case{"FloatValue", name + no_call + "float\n", '9', "\n", 2,
                    "I am float type.", false, 0},
        // A number cut short: its long rest is the next type word, and
        // the line on standard error quotes the whole word.
        prompt_case{"IntValueCutShort", name + no_call + "int\n1", 'x', "\n", 2,
                    "I am int type."},
        prompt_case{"StringValue", name + no_call + "string\n", 's',
                    "\nint 7\nend\n", 0, "I am char* type."}),
    [](const testing::TestParamInfo<prompt_case>& info) {
      return std::string(info.param.name);
    });

}  // namespace
