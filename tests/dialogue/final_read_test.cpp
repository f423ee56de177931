// The dialogue's last read, run in process on string buffers: it takes the
// one character after the last word read, whatever it is, and nothing
// more. A person at a console sees no wait either way, as the word read
// before it already waited for that character.

#include <gtest/gtest.h>

#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "call_dialogue.hpp"

namespace {

struct final_read_case {
  const char* name;
  std::string input;
  int status;
  std::string left;  // the input the dialogue leaves unread
};

std::ostream& operator<<(std::ostream& os, const final_read_case& c) {
  return os << c.name;
}

class FinalRead : public testing::TestWithParam<final_read_case> {};

TEST_P(FinalRead, TakesOneCharacter) {
  const final_read_case& c = GetParam();
  std::stringbuf input(c.input, std::ios::in);
  std::stringbuf output(std::ios::out);
  std::streambuf* const standard_input = std::cin.rdbuf(&input);
  std::streambuf* const standard_output = std::cout.rdbuf(&output);
  const int status = call_dialogue();
  std::cin.rdbuf(standard_input);
  std::cout.rdbuf(standard_output);
  std::cin.clear();

  EXPECT_EQ(status, c.status);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(&input),
                        std::istreambuf_iterator<char>()),
            c.left);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FinalRead,
    testing::Values(
        final_read_case{"EndOfLine", "GetDoubleClickTime int end\nnext\n", 0,
                        "next\n"},
        final_read_case{"Blank", "GetDoubleClickTime int end  next", 0,
                        " next"},
        final_read_case{"AfterADryRun", "GetDoubleClickTime Int end\nnext", 0,
                        "next"},
        final_read_case{"AfterAValue", "MessageBeep int int 0 end\tnext", 0,
                        "next"},
        // A failed read leaves the stream failed: nothing more is taken.
        final_read_case{"AfterAnUnreadableValue",
                        "GetSystemMetrics int int x\nnext", 2, "x\nnext"},
        // No final read on this path.
        final_read_case{"NameNotFound", "NoSuchFunction\nnext", 1, "\nnext"}),
    [](const testing::TestParamInfo<final_read_case>& info) {
      return std::string(info.param.name);
    });

}  // namespace
