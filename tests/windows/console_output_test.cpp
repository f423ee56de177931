// The buffer that writes the dialogue to a Windows console, on a pipe's
// handle (WriteFile takes either): every byte as it stands, "\n" as
// "\r\n", and a lost write seen by the output watch, as lost output on a
// console must give status 3 like anywhere else.
#include <windows.h>

#include <cerrno>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "console_output.hpp"
#include "output_watch.hpp"

namespace {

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

TEST(ConsoleOutput, AttachesToNoStandardStreamThatIsNoConsole) {
  // CTest gives the test's standard output and error as pipes.
  EXPECT_FALSE(platform::console_output(
                   platform::console_output::standard_stream::output)
                   .attached());
  EXPECT_FALSE(
      platform::console_output(platform::console_output::standard_stream::error)
          .attached());
}

}  // namespace
