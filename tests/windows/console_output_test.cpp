// The buffer that writes the dialogue to a Windows console. With a writer
// of the test's own, here and natively: each write seen, so that no
// code-page-932 pair is ever cut between two (a console reads each write
// on its own). On a pipe's handle under Windows (WriteFile takes either):
// every byte as it stands, "\n" as "\r\n", and a lost write seen by the
// output watch, as lost output on a console must give status 3 like
// anywhere else.
#ifdef _WIN32
#include <windows.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "console_output.hpp"
#include "output_watch.hpp"

#ifndef _WIN32
#include "../dialogue/cp932.hpp"
#endif

namespace {

#ifdef _WIN32
// One UTF-8 text in code page 932, by the system's own tables.
std::string cp932(const std::string& utf8) {
  const int wide_size = MultiByteToWideChar(
      CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), int(utf8.size()), nullptr, 0);
  std::wstring wide(std::size_t(wide_size), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                      int(utf8.size()), wide.data(), wide_size);
  const int size = WideCharToMultiByte(932, 0, wide.data(), wide_size, nullptr,
                                       0, nullptr, nullptr);
  std::string bytes(std::size_t(size), '\0');
  WideCharToMultiByte(932, 0, wide.data(), wide_size, bytes.data(), size,
                      nullptr, nullptr);
  return bytes;
}
#endif

// Each write the buffer makes, as it makes it.
struct recorded_writes {
  std::vector<std::string> writes;
  static bool record(void* target, const char* data,
                     std::size_t size) noexcept {
    static_cast<recorded_writes*>(target)->writes.emplace_back(data, size);
    return true;
  }
};

// A text made of characters, each converted on its own, so the test knows
// where each character's bytes start.
struct characters {
  std::string bytes;
  std::vector<std::size_t> starts;
  characters& add(const std::string& utf8_character, std::size_t times = 1) {
    const std::string converted = cp932(utf8_character);
    for (std::size_t i = 0; i < times; ++i) {
      starts.push_back(bytes.size());
      bytes += converted;
    }
    return *this;
  }
};

struct pair_case {
  const char* name;
  characters text;
};

TEST(ConsoleOutput, NoWriteCutsACharacterInTwo) {
  constexpr std::size_t full = platform::console_output::capacity;
  // 能 is 0x94 0x5c, メ 0x83 0x81: a trail byte that could be a lead byte.
  const pair_case cases[] = {
      {"a lead byte as the buffer's last byte",
       characters().add("a", full - 1).add("能").add(" が、見つかりません")},
      {"a pair as the buffer's last two bytes",
       characters().add("a", full - 2).add("能").add("x")},
      {"a trail byte in the lead bytes' range as the buffer's last byte",
       characters().add("メ", full)},
      {"pairs over several buffers", characters().add("a").add("メ", 3 * full)},
      {"a line end before the buffer's last byte, then a pair",
       characters().add("a", full - 3).add("\n").add("能")},
  };
  for (const pair_case& c : cases) {
    SCOPED_TRACE(c.name);
    recorded_writes recorded;
    {
      platform::console_output console(recorded_writes::record, &recorded);
      std::ostream out(&console);
      out << c.text.bytes << std::flush;
      EXPECT_TRUE(out.good());
    }
    // Every byte, in order; each "\n" as "\r\n".
    std::string expected;
    std::vector<std::size_t> starts;
    std::size_t next_start = 0;
    for (std::size_t i = 0; i < c.text.bytes.size(); ++i) {
      if (next_start < c.text.starts.size() && c.text.starts[next_start] == i) {
        starts.push_back(expected.size());
        ++next_start;
      }
      if (c.text.bytes[i] == '\n') {
        expected += '\r';
      }
      expected += c.text.bytes[i];
    }
    std::string written;
    for (const std::string& write : recorded.writes) {
      EXPECT_LE(write.size(), full);
      written += write;
      // A write ends where a character starts.
      if (written.size() < expected.size()) {
        EXPECT_TRUE(
            std::binary_search(starts.begin(), starts.end(), written.size()))
            << "a write ends inside the character at byte " << written.size();
      }
    }
    EXPECT_EQ(written, expected);
  }
}

// A prompt or a line of up to 1,024 bytes reaches the console whole, in
// one write, at the flush: none is cut where a console could show half.
TEST(ConsoleOutput, ALineOfUpTo1024BytesGoesOutInOneWrite) {
  recorded_writes recorded;
  platform::console_output console(recorded_writes::record, &recorded);
  std::ostream out(&console);
  const std::string line = std::string(1022, 'a') + '\n';
  out << line << std::flush;
  EXPECT_EQ(recorded.writes,
            std::vector<std::string>{std::string(1022, 'a') + "\r\n"});
  out << "next" << std::flush;
  EXPECT_EQ(recorded.writes.size(), 2U);
}

#ifdef _WIN32

struct pipe_ends {
  HANDLE read = nullptr;
  HANDLE write = nullptr;
  pipe_ends() {
    // Large enough that no write here waits for the reader.
    EXPECT_NE(CreatePipe(&read, &write, nullptr, 1 << 16), 0);
  }
  pipe_ends(const pipe_ends&) = delete;
  pipe_ends& operator=(const pipe_ends&) = delete;
  ~pipe_ends() {
    close_read();
    CloseHandle(write);
  }
  void close_read() {
    if (read != nullptr) {
      CloseHandle(read);
      read = nullptr;
    }
  }
  std::string drained() const {
    std::string bytes;
    DWORD ready = 0;
    while (PeekNamedPipe(read, nullptr, 0, nullptr, &ready, nullptr) != 0 &&
           ready > 0) {
      std::string chunk(ready, '\0');
      DWORD got = 0;
      if (ReadFile(read, chunk.data(), ready, &got, nullptr) == 0) {
        break;
      }
      bytes.append(chunk, 0, got);
    }
    return bytes;
  }
};

TEST(ConsoleOutput, EveryByteGoesOutAsItStandsAndEachLineEndAsCrLf) {
  pipe_ends pipe;
  std::string text;
  std::string expected;
  for (int value = 1; value < 256; ++value) {
    const char c = static_cast<char>(value);
    text += c;
    expected += c == '\n' ? std::string("\r\n") : std::string(1, c);
  }
  {
    platform::console_output console(pipe.write);
    output_watch watch(console);
    std::ostream out(&watch);
    out << text << std::flush;
    EXPECT_FALSE(watch.failed());
  }
  EXPECT_EQ(pipe.drained(), expected);
}

TEST(ConsoleOutput, OutputLongerThanItsBufferArrivesWholeAndInOrder) {
  pipe_ends pipe;
  std::string text;
  std::string expected;
  for (int line = 0; line < 500; ++line) {
    text += "line " + std::to_string(line) + '\n';
    expected += "line " + std::to_string(line) + "\r\n";
  }
  platform::console_output console(pipe.write);
  std::ostream out(&console);
  out << text << std::flush;
  EXPECT_TRUE(out.good());
  EXPECT_EQ(pipe.drained(), expected);
}

TEST(ConsoleOutput, NothingReachesTheHandleBeforeAFlush) {
  pipe_ends pipe;
  platform::console_output console(pipe.write);
  std::ostream out(&console);
  out << "\x8c\xc4\x82\xd1 : ";
  EXPECT_EQ(pipe.drained(), "");
  out << std::flush;
  EXPECT_EQ(pipe.drained(), "\x8c\xc4\x82\xd1 : ");
}

TEST(ConsoleOutput, ALostWriteIsSeenByTheWatchWithItsReason) {
  pipe_ends pipe;
  pipe.close_read();
  platform::console_output console(pipe.write);
  output_watch watch(console);
  std::ostream out(&watch);
  out << "lost" << std::endl;
  EXPECT_TRUE(watch.failed());
  EXPECT_EQ(watch.error(), EPIPE);
}

#endif  // _WIN32

TEST(ConsoleOutput, AttachesToNoStandardStreamThatIsNoConsole) {
  // CTest gives the test's standard output and error as pipes; elsewhere
  // no stream is a console.
  EXPECT_FALSE(platform::console_output(
                   platform::console_output::standard_stream::output)
                   .attached());
  EXPECT_FALSE(
      platform::console_output(platform::console_output::standard_stream::error)
          .attached());
}

}  // namespace
