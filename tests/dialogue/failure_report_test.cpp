// How the program reports what goes wrong outside the dialogue itself:
// standard output that cannot be written, and a user32.dll that cannot be
// loaded. Each report is one line on standard error; the dialogue, the call
// and standard output stay as they are.

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "child_process.hpp"
#include "dialogue_texts.hpp"

namespace {

namespace fs = std::filesystem;
using namespace dialogue_test;

const std::string output_failure = "call-user32: cannot write standard output";
const std::string load_failure = "call-user32: cannot load user32.dll: ";

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A scratch folder, removed at the end of the test.
struct scratch_folder {
  fs::path path;
  explicit scratch_folder(const std::string& name)
      : path(fs::temp_directory_path() /
             ("zarnik-" + name + "-" + std::to_string(getpid()))) {
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~scratch_folder() { fs::remove_all(path); }
  scratch_folder(const scratch_folder&) = delete;
  scratch_folder& operator=(const scratch_folder&) = delete;
};

// ---- standard output that cannot be written ----

enum class sink {
  pipe,              // read by the test
  full_device,       // /dev/full: every write fails with ENOSPC
  closed,            // no descriptor 1: every write fails with EBADF
  small_file,        // a file limited to `out` less its last bytes: the last
                     // end-of-line's flush fails with EFBIG
  long_write_fails,  // a pipe on which one write longer than the stream's
                     // buffer fails with EIO, and nothing else fails
};

struct output_case {
  std::string name;
  std::string input;
  sink to;
  std::string out;  // what the dialogue writes, "\n" for each end of line
  int status;
  int error;                // errno named on standard error; 0: no line
  std::string trace;        // the stand-in's line for the call, "" for none
  std::string report = {};  // the dialogue's own line before the loss's
};

std::ostream& operator<<(std::ostream& os, const output_case& c) {
  return os << c.name;
}

// Bytes of the last line that do not fit the small file.
constexpr std::size_t cut_from_last_line = 5;

std::vector<output_case> output_cases() {
  // A call that shows no message box, so that it also runs quickly under
  // Wine.
  const std::string call = "CharUpperA\nstring\nstring\nHello\nend\n";
  const std::string call_out = found("CharUpperA") + entries("s");
  const std::string call_trace =
      "user32: CharUpperA(char* \"Hello\") -> char* \"HELLO\"";
  const std::string long_name(1000, 'n');
  const std::string very_long_name(1 << 16, 'n');
  const std::string unreadable = "GetSystemMetrics int int x\n";
  const std::string unreadable_out = found("GetSystemMetrics") + entries("i");
  const std::string unreadable_report =
      no_call(1, "not an int, or out of its range");
  return {
      {"ToAPipe", call, sink::pipe, call_out, 0, 0, call_trace},
      {"ToAFullDevice", call, sink::full_device, call_out, 3, ENOSPC,
       call_trace},
      {"Closed", call, sink::closed, call_out, 3, EBADF, call_trace},
      {"FileFullAtTheLastLine", call, sink::small_file, call_out, 3, EFBIG,
       call_trace},
      // A name not found keeps its status 1 and still reports the loss.
      {"NotFoundToAPipe", "NoSuchFunction\n", sink::pipe,
       not_found("NoSuchFunction"), 1, 0, ""},
      {"NotFoundToAFullDevice", "NoSuchFunction\n", sink::full_device,
       not_found("NoSuchFunction"), 1, ENOSPC, ""},
      {"NotFoundFileFullAtTheLastLine", long_name + "\n", sink::small_file,
       not_found(long_name), 1, EFBIG, ""},
      // Longer than the stream's buffer: written in one piece, which fails
      // as a whole.
      {"VeryLongNameNotFoundToAFullDevice", very_long_name + "\n",
       sink::full_device, not_found(very_long_name), 1, ENOSPC, ""},
      // The stream stops at its first failed write.
      {"VeryLongNameNotFoundLongWriteFails", very_long_name + "\n",
       sink::long_write_fails, name_prompt(), 1, EIO, ""},
      // A value that cannot be read keeps its status 2.
      {"UnreadableValueToAPipe", unreadable, sink::pipe, unreadable_out, 2, 0,
       "", unreadable_report},
      {"UnreadableValueToAFullDevice", unreadable, sink::full_device,
       unreadable_out, 2, ENOSPC, "", unreadable_report},
  };
}

class LostOutput : public testing::TestWithParam<output_case> {};

TEST_P(LostOutput, IsReportedAfterTheWholeDialogue) {
  const output_case& c = GetParam();
  const std::string expected_out = with_eol(c.out);
  scratch_folder folder("output");
  const fs::path file = folder.path / "stdout";
  run_options options;
  switch (c.to) {
    case sink::pipe:
      break;
    case sink::full_device:
      options.stdout_file = "/dev/full";
      break;
    case sink::closed:
      options.close_stdout = true;
      break;
    case sink::long_write_fails:
      if (emulated() || !target_emulator().empty()) {
        GTEST_SKIP() << "preloads a library into the Linux program";
      }
      options.environment = {std::string("LD_PRELOAD=") + ZARNIK_FAILING_WRITE};
      break;
    case sink::small_file:
      if (emulated()) GTEST_SKIP() << "uses a Linux file size limit";
      // Past the limit a write fails with EFBIG instead of raising SIGXFSZ,
      // whose ignored disposition the program inherits.
      std::signal(SIGXFSZ, SIG_IGN);
      options.stdout_file = file.string();
      options.argv = {
          "prlimit",
          "--fsize=" + std::to_string(expected_out.size() - cut_from_last_line),
          "--"};
      for (std::string& word : launch(program())) {
        options.argv.push_back(std::move(word));
      }
      break;
  }
  const run_result r = run(c.input, options);
  ASSERT_FALSE(r.timed_out) << "the program waited for more input";
  ASSERT_TRUE(r.exited) << "ended by signal " << r.signal << "\n" << r.err;
  EXPECT_EQ(r.status, c.status);
  if (c.to == sink::pipe || c.to == sink::long_write_fails) {
    // What was written before the failure.
    EXPECT_EQ(r.out, expected_out);
  } else {
    EXPECT_EQ(r.out, "");
  }
  if (c.to == sink::small_file) {
    // Everything up to the limit was written, as without the limit.
    EXPECT_EQ(read_file(file),
              expected_out.substr(0, expected_out.size() - cut_from_last_line));
  }

  std::vector<std::string> expected_lines;
  if (!c.report.empty()) expected_lines.push_back(c.report);
  if (c.error != 0) {
    expected_lines.push_back(output_failure + ": " + std::strerror(c.error));
  }
  EXPECT_EQ(own_lines(r.err), expected_lines) << r.err;
  if (!emulated()) {
    // The call is made whether or not the dialogue could be written.
    std::vector<std::string> expected_trace;
    if (!c.trace.empty()) expected_trace.push_back(c.trace);
    EXPECT_EQ(trace_lines(r.err, "user32: "), expected_trace);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, LostOutput, testing::ValuesIn(output_cases()),
                         [](const testing::TestParamInfo<output_case>& info) {
                           return info.param.name;
                         });

// The answer to --help is output like the dialogue's.
TEST(LostOutputOfAnOption, FailsTheRun) {
  run_options options;
  options.argv = default_argv();
  options.argv.emplace_back("--help");
  options.stdout_file = "/dev/full";
  const run_result r = run("", options);
  ASSERT_TRUE(r.exited) << "ended by signal " << r.signal << "\n" << r.err;
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(own_lines(r.err), std::vector<std::string>{output_failure + ": " +
                                                       std::strerror(ENOSPC)});
}

// ---- a user32.dll that cannot be loaded ----

// The program alone in a folder, with `library` (if any) as its user32.dll
// in the program's library folder (ZARNIK_PROGRAM_TO_LIBDIR from it):
// not-found output and status 1 as for any unresolved name, and one line
// with the loader's reason on standard error.
struct load_case {
  std::string name;
  std::string library;  // the file's bytes; "" for no file at all
  // The child's LD_LIBRARY_PATH setting ("" for none), and the folders of
  // it that the reason names before the program's own.
  std::string library_path_setting = {};
  std::string listed = {};
};

std::ostream& operator<<(std::ostream& os, const load_case& c) {
  return os << c.name;
}

class UnloadableLibrary : public testing::TestWithParam<load_case> {};

TEST_P(UnloadableLibrary, ReasonGoesToStandardError) {
  if (emulated()) GTEST_SKIP() << "about the Linux library search";
  const load_case& c = GetParam();
  scratch_folder folder("load");
  const fs::path bin = folder.path / "bin";
  const fs::path library_dir = bin / ZARNIK_PROGRAM_TO_LIBDIR;
  fs::create_directories(bin);
  fs::create_directories(library_dir);
  const fs::path copy = bin / "call-user32";
  fs::copy_file(program(), copy);
  const fs::path library = library_dir / "user32.dll";
  if (!c.library.empty()) {
    std::ofstream(library, std::ios::binary) << c.library;
  }
  run_options options;
  options.argv = launch(copy.string());
  options.cwd = folder.path.string();
  if (!c.library_path_setting.empty()) {
    options.environment.push_back(c.library_path_setting);
  }
  const run_result r = run("MessageBoxA\nint\nint 0\nend\n", options);
  ASSERT_TRUE(r.exited) << "ended by signal " << r.signal << "\n" << r.err;
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, not_found("MessageBoxA"));

  // Nothing else is written on standard error: no call was made.
  ASSERT_EQ(own_lines(r.err).size(), 1U) << r.err;
  EXPECT_EQ(r.err.compare(0, load_failure.size(), load_failure), 0) << r.err;
  const std::string reason = own_lines(r.err)[0].substr(load_failure.size());
  EXPECT_EQ(r.err, load_failure + reason + "\n");
  if (c.library.empty()) {
    EXPECT_NE(reason.find("user32.dll"), std::string::npos) << reason;
    EXPECT_NE(reason.find(std::strerror(ENOENT)), std::string::npos) << reason;
    // Where it was looked for: the program's library folder, named from
    // where the program now is.
    const std::string looked_in = " (looked in " + c.listed +
                                  (bin / ZARNIK_PROGRAM_TO_LIBDIR).string() +
                                  ", then the system's library folders)";
    const std::size_t at = reason.find(" (looked in ");
    ASSERT_NE(at, std::string::npos) << reason;
    EXPECT_EQ(reason.substr(at), looked_in);
  } else {
    // Word for word what the loader says of that file.
    ASSERT_EQ(dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL), nullptr);
    EXPECT_EQ(reason, dlerror());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, UnloadableLibrary,
    testing::Values(
        load_case{"NoneBesideTheProgram", ""},
        load_case{"NoneAndLibraryPath", "", "LD_LIBRARY_PATH=/opt/nowhere",
                  "/opt/nowhere, "},
        load_case{"NoneAndEmptyEntries", "",
                  "LD_LIBRARY_PATH=::/opt/nowhere:", "/opt/nowhere, "},
        load_case{"AFileThatIsNoLibrary", "not a library\n"},
        load_case{"ALongerFileThatIsNoLibrary", std::string(4096, 'x')}),
    [](const testing::TestParamInfo<load_case>& info) {
      return info.param.name;
    });

}  // namespace
