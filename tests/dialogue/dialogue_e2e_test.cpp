// Runs the call dialogue program with scripted standard input and checks
// its standard output byte for byte, its exit status and the trace line
// that the loaded user32.dll writes to standard error.
//
// The environment settings are child_process.hpp's; also:
//   ZARNIK_DIALOGUE_NO_MEMORY_LIMIT  set to skip the run under a memory
//                              limit (for builds that reserve much
//                              address space, such as AddressSanitizer)
//   ZARNIK_DIALOGUE_CRASH_DIR  the folder of the test double whose
//                              functions crash
//   ZARNIK_DIALOGUE_FAULT_ADDRESS_IS_ITS_PAGE  "1" or "0": whether the
//                              program's platform reports a fault's
//                              address as its page's (default: as this
//                              harness's platform does)
//   ZARNIK_DIALOGUE_INTEGER_DIVISION_BY_ZERO_TRAPS  "1" or "0": whether
//                              the program's processor traps on it

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "../platform_rules.hpp"
#include "child_process.hpp"
#include "cp932.hpp"
#include "dialogue_texts.hpp"

namespace {

namespace fs = std::filesystem;
using namespace dialogue_test;

// ---- the table ----

enum class library { stand_in, float_double };

struct dialogue_case {
  std::string name;
  std::string input;
  bool end_input;   // end of input after `input`; else it stays open
  std::string out;  // standard output, "\n" for each end of line
  int status;
  std::string trace;        // the one call expected, "" for none
  std::string report = {};  // the program's own line on stderr, "" for none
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

  std::string fifteen = "MessageBoxA int int 0 string Hello string Title int 0";
  for (int k = 5; k <= 15; ++k) {
    fifteen += " int " + std::to_string(k);
  }
  const std::string sixteen = fifteen + " int 16";
  // Every byte that is not white space, but 0x1A, which a Windows
  // program's text-mode input takes as its end.
  std::string other_bytes;
  for (int b = 1; b < 256; ++b) {
    if (b != ' ' && (b < '\t' || b > '\r') && b != 0x1A) {
      other_bytes += static_cast<char>(b);
    }
  }
  const std::string long_word(1 << 20, 'w');
  const std::string long_number = "12" + std::string(999998, 'x');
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
       found("GetDoubleClickTime") + entries(""), 0, "",
       "call-user32: input ended before the return type; no call made"},
      {"EndOfInputAtTypeWord", "GetDoubleClickTime\nint\n", ends,
       found("GetDoubleClickTime") + entries(""), 0,
       "GetDoubleClickTime() -> int 500"},
      // Input that ends before a value: the value the user never typed is
      // not passed, and the run fails.
      {"EndOfInputAtIntValue", "GetSystemMetrics\nint\nint\n", ends,
       found("GetSystemMetrics") + entries("i"), 2, "",
       no_call(1, "input ended before the value")},
      {"EndOfInputAtStringValue", "CharUpperA\nstring\nstring\n", ends,
       found("CharUpperA") + entries("s"), 2, "",
       no_call(1, "input ended before the value")},
      {"EndOfInputAtFloatValue", "GetSystemMetrics\nint\nfloat\n", ends,
       found("GetSystemMetrics") + entries("f"), 2, "",
       no_call(1, "input ended before the value")},
      {"EndOfInputAtThirdValue", "MessageBoxA int int 0 string Hi string ",
       ends, found("MessageBoxA") + entries("iss"), 2, "",
       no_call(3, "input ended before the value")},
      {"EndOfInputAtFinalRead", "GetDoubleClickTime int end", ends,
       found("GetDoubleClickTime") + entries(""), 0,
       "GetDoubleClickTime() -> int 500"},
      // Return-type words that match none: arguments read, no call.
      {"ReturnTypeInt", "MessageBeep\nInt\nint\n0\nend\n", open_input,
       found("MessageBeep") + entries("i"), 0, "",
       "call-user32: return type \"Int\" is none of int, float, string; no "
       "call made"},
      {"ReturnTypeVoid", "MessageBeep void int 0 end\n", open_input,
       found("MessageBeep") + entries("i"), 0, "",
       "call-user32: return type \"void\" is none of int, float, string; "
       "no call made"},
      {"ReturnTypeCharStar", "CharUpperA char* string abc end\n", open_input,
       found("CharUpperA") + entries("s"), 0, "",
       "call-user32: return type \"char*\" is none of int, float, string; "
       "no call made"},
      {"ReturnTypeLongWordCut",
       "MessageBeep " + std::string(41, 'R') + " int 0 end\n", open_input,
       found("MessageBeep") + entries("i"), 0, "",
       "call-user32: return type \"" + std::string(40, 'R') +
           "...\" (41 bytes) is none of int, float, string; no call made"},
      // A value that cannot be read is reported, not a dry run's line.
      {"ReturnTypeIntAndIntNotANumber", "MessageBeep Int int x\n", open_input,
       found("MessageBeep") + entries("i"), 2, "",
       no_call(1, "not an int, or out of its range")},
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
      // A slot that is never passed still has to be read.
      {"SixteenthValueNotANumber", fifteen + " int x\n", open_input,
       found("MessageBoxA") + entries("issiiiiiiiiiiiii"), 2, "",
       no_call(16, "not an int, or out of its range")},
      // int values.
      {"IntNegative", "MessageBeep int int -1 end\n", open_input,
       found("MessageBeep") + entries("i"), 0, "MessageBeep(int -1) -> int 1"},
      // A number that is only the start of its word: the leading number
      // is stored and echoed, the rest of the word ends the list (or is
      // the next type word), and no call is made.
      {"IntWithTrailingLetters", "GetSystemMetrics int int 1abc\n", open_input,
       found("GetSystemMetrics") + entries("i"), 2, "",
       no_call(1, "\"1abc\" is not a whole int")},
      {"IntWithFraction", "IsCharAlphaA int int 65.5\n", open_input,
       found("IsCharAlphaA") + entries("i"), 2, "",
       no_call(1, "\"65.5\" is not a whole int")},
      {"IntHexadecimalFirst",
       "MessageBoxA int int 0x0 string Hi string T int 0 end\n", open_input,
       found("MessageBoxA") + entries("i"), 2, "",
       no_call(1,
               "\"0x0\" is not a whole int (hexadecimal is not read: "
               "write 0)")},
      {"IntHexadecimalFlags",
       "MessageBoxA int int 0 string Hi string T int 0x40\n", open_input,
       found("MessageBoxA") + entries("issi"), 2, "",
       no_call(4,
               "\"0x40\" is not a whole int (hexadecimal is not read: "
               "write 64)")},
      {"IntHexadecimalUpperCase", "GetSystemMetrics int int 0X7fffFFFF\n",
       open_input, found("GetSystemMetrics") + entries("i"), 2, "",
       no_call(1,
               "\"0X7fffFFFF\" is not a whole int (hexadecimal is not "
               "read: write 2147483647)")},
      {"IntHexadecimalOutOfRange", "GetSystemMetrics int int 0x80000000\n",
       open_input, found("GetSystemMetrics") + entries("i"), 2, "",
       no_call(1, "\"0x80000000\" is not a whole int")},
      {"IntHexadecimalWithMore", "GetSystemMetrics int int 0x40,\n", open_input,
       found("GetSystemMetrics") + entries("i"), 2, "",
       no_call(1, "\"0x40,\" is not a whole int")},
      // "0x" alone has no digits: no value to suggest.
      {"IntHexadecimalPrefixOnly", "GetSystemMetrics int int 0x\n", open_input,
       found("GetSystemMetrics") + entries("i"), 2, "",
       no_call(1, "\"0x\" is not a whole int")},
      {"IntLettersBeforeTheRestOfTheList",
       "MessageBoxA int int 12x string Hello string Title int 0 end\n",
       open_input, found("MessageBoxA") + entries("i"), 2, "",
       no_call(1, "\"12x\" is not a whole int")},
      {"IntWithAComma", "GetSystemMetrics int int 12,\n", open_input,
       found("GetSystemMetrics") + entries("i"), 2, "",
       no_call(1, "\"12,\" is not a whole int")},
      {"IntWithFractionOnly", "GetSystemMetrics int int 1.5\n", open_input,
       found("GetSystemMetrics") + entries("i"), 2, "",
       no_call(1, "\"1.5\" is not a whole int")},
      {"IntWithAnExponent", "GetSystemMetrics int int 1e3\n", open_input,
       found("GetSystemMetrics") + entries("i"), 2, "",
       no_call(1, "\"1e3\" is not a whole int")},
      {"FloatWithASuffix", "GetSystemMetrics int float 2.5f\n", open_input,
       found("GetSystemMetrics") + entries("f"), 2, "",
       no_call(1, "\"2.5f\" is not a whole float")},
      {"FloatHexadecimal", "GetSystemMetrics int float 0x40\n", open_input,
       found("GetSystemMetrics") + entries("f"), 2, "",
       no_call(1,
               "\"0x40\" is not a whole float (hexadecimal is not "
               "read: write 64)")},
      // A float takes any whole number of 64 bits, not only of 32.
      {"FloatHexadecimalAbove32Bits",
       "GetSystemMetrics int float 0x100000000\n", open_input,
       found("GetSystemMetrics") + entries("f"), 2, "",
       no_call(1,
               "\"0x100000000\" is not a whole float (hexadecimal is not "
               "read: write 4294967296)")},
      // The rest of the word is a type word: the list goes on, and the
      // line names the first problem, not the later value.
      {"CutWordFirstOfTwoProblems", "GetSystemMetrics int int 0int x\n",
       open_input, found("GetSystemMetrics") + entries("ii"), 2, "",
       no_call(1, "\"0int\" is not a whole int")},
      {"CutWordAfterAnUnreadableValue", "MessageBoxA int int 0 int x int 12x\n",
       open_input, found("MessageBoxA") + entries("ii"), 2, "",
       no_call(2, "not an int, or out of its range")},
      // The 16th word's rest is never read: the final read takes one
      // character of it.
      {"SixteenthValueCutShort", fifteen + " int 16x\n", open_input,
       found("MessageBoxA") + entries("issiiiiiiiiiiiii"), 2, "",
       no_call(16, "\"16...\" is not a whole int")},
      // A long word is quoted by its first 40 bytes and its length.
      {"LongWordCutInTheLine", "GetSystemMetrics int int " + long_number + "\n",
       open_input, found("GetSystemMetrics") + entries("i"), 2, "",
       no_call(1, "\"12" + std::string(38, 'x') +
                      "...\" (1000000 bytes) is not a whole int")},
      {"SixteenthLongValueCutShort",
       fifteen + " int " + std::string(50, '0') + "x\n", open_input,
       found("MessageBoxA") + entries("issiiiiiiiiiiiii"), 2, "",
       no_call(16, "\"" + std::string(40, '0') +
                       "...\" (50 bytes) is not a whole int")},
      // Whole words that are numbers stay valid.
      {"WholeNumbers", "GetSystemMetrics int int 010 end\n", open_input,
       found("GetSystemMetrics") + entries("i"), 0,
       "GetSystemMetrics(int 10) -> int 0"},
      {"WholeNumbersInADryRun",
       "MessageBeep void int +8 int -0 float -0.5 float 1e3 float .5 end\n",
       open_input, found("MessageBeep") + entries("iifff"), 0, "",
       "call-user32: return type \"void\" is none of int, float, string; "
       "no call made"},
      {"FloatWholeWithExponent", "EchoFloat float float 1e3 end\n", open_input,
       found("EchoFloat") + entries("f"), 0,
       "EchoFloat(float 1000) -> float 1000", "", library::float_double},
      // Values that are no number of their type: no call, status 2. A call
      // would get fewer arguments than entered, or a value not typed.
      {"IntNotANumber", "GetSystemMetrics int int x\n", open_input,
       found("GetSystemMetrics") + entries("i"), 2, "",
       no_call(1, "not an int, or out of its range")},
      {"IntOutOfRange", "GetSystemMetrics int int 99999999999\n", open_input,
       found("GetSystemMetrics") + entries("i"), 2, "",
       no_call(1, "not an int, or out of its range")},
      {"IntJustOutOfRangeEndsAShortList",
       "MessageBoxA int int 0 int 2147483648\n", open_input,
       found("MessageBoxA") + entries("ii"), 2, "",
       no_call(2, "not an int, or out of its range")},
      {"IntNotANumberBeforeMoreArguments", "MessageBoxA int int abc int 5\n",
       open_input, found("MessageBoxA") + entries("i"), 2, "",
       no_call(1, "not an int, or out of its range")},
      // float values, through the float test double.
      {"FloatValue", "EchoFloat float float 2.5 end\n", open_input,
       found("EchoFloat") + entries("f"), 0,
       "EchoFloat(float 2.5) -> float 2.5", "", library::float_double},
      {"FloatValuesInTwoSlots", "AddFloats float float 1.5 float -0.25 end\n",
       open_input, found("AddFloats") + entries("ff"), 0,
       "AddFloats(float 1.5, float -0.25) -> float 1.25", "",
       library::float_double},
      {"FloatAmongOtherTypes",
       "Mixed4 float int 3 float 0.5 string x float 2 end\n", open_input,
       found("Mixed4") + entries("ifsf"), 0,
       "Mixed4(int 3, float 0.5, char* \"x\", float 2) -> float 3.5", "",
       library::float_double},
      {"FiveFloatsPassFour",
       "SumFloats4 float float 1 float 2 float 4 float 8 float 16 end\n",
       open_input, found("SumFloats4") + entries("fffff"), 0,
       "SumFloats4(float 1, float 2, float 4, float 8) -> float 15", "",
       library::float_double},
      {"FloatNotANumber", "GetSystemMetrics int float x1\n", open_input,
       found("GetSystemMetrics") + entries("f"), 2, "",
       no_call(1, "not a float, or out of its range")},
      {"FloatOutOfRange", "GetSystemMetrics int float 1e60\n", open_input,
       found("GetSystemMetrics") + entries("f"), 2, "",
       no_call(1, "not a float, or out of its range")},
      // A number that is not zero but whose nearest float is: out of range
      // as well. Subnormal values and the zeros are read.
      {"FloatUnderflows", "GetSystemMetrics int float 1e-50\n", open_input,
       found("GetSystemMetrics") + entries("f"), 2, "",
       no_call(1, "not a float, or out of its range")},
      {"FloatUnderflowsThenCutShort", "GetSystemMetrics int float 1e-50x\n",
       open_input, found("GetSystemMetrics") + entries("f"), 2, "",
       no_call(1, "not a float, or out of its range")},
      {"FloatUnderflowsNegative", "MessageBeep void float -1e-46\n", open_input,
       found("MessageBeep") + entries("f"), 2, "",
       no_call(1, "not a float, or out of its range")},
      // An exponent of more than four digits, as written, is read for the
      // value the whole word has, whatever the C runtime reads of one.
      {"FloatLongExponentsInADryRun",
       "MessageBeep void float 1" + std::string(20038, '0') +
           "e-20038 float 0." + std::string(20037, '0') +
           "1e20038 float 0e-99999 end\n",
       open_input, found("MessageBeep") + entries("fff"), 0, "",
       "call-user32: return type \"void\" is none of int, float, string; "
       "no call made"},
      {"FloatLongExponentOutOfRange",
       "MessageBeep void float 1" + std::string(20000, '0') + "e-19960\n",
       open_input, found("MessageBeep") + entries("f"), 2, "",
       no_call(1, "not a float, or out of its range")},
      {"FloatLongExponentUnderflows",
       "MessageBeep void float 0." + std::string(20000, '0') + "1e19940\n",
       open_input, found("MessageBeep") + entries("f"), 2, "",
       no_call(1, "not a float, or out of its range")},
      {"FloatSubnormalsAndZerosInADryRun",
       "MessageBeep void float 1e-40 float 1.4e-45 float 0 float -0 "
       "float 0e5 float 0.000 float 0E5 end\n",
       open_input, found("MessageBeep") + entries("fffffff"), 0, "",
       "call-user32: return type \"void\" is none of int, float, string; "
       "no call made"},
      {"FloatSubnormalsStored",
       "AddFloats float float 1e-40 float 1.4e-45 end\n", open_input,
       found("AddFloats") + entries("ff"), 0,
       "AddFloats(float 9.9999461e-41, float 1.40129846e-45) -> float "
       "1.00000862e-40",
       "", library::float_double},
      {"FloatDoubleFoundFirst", "MessageBoxA\n", open_input,
       not_found("MessageBoxA"), 1, "", "", library::float_double},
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
  std::vector<std::string> report;
  if (!c.report.empty()) report.push_back(c.report);
  EXPECT_EQ(own_lines(r.err), report) << r.err;
}

INSTANTIATE_TEST_SUITE_P(Table, Dialogue, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<dialogue_case>& info) {
                           return info.param.name;
                         });

// ---- command-line options ----

struct option_case {
  std::string name;
  std::vector<std::string> arguments;
  // The line on standard error for a usage error; "" for an option that
  // is answered (--help, --version) or runs the dialogue (--show-result).
  std::string usage_line;
};

std::ostream& operator<<(std::ostream& os, const option_case& c) {
  return os << c.name;
}

class Options : public testing::TestWithParam<option_case> {};

std::string unknown_option(const std::string& word) {
  return "call-user32: unknown option '" + word + "'; try 'call-user32 --help'";
}

std::string unexpected_argument(const std::string& word) {
  return "call-user32: unexpected argument '" + word +
         "'; try 'call-user32 --help'";
}

// A sole --help, --version or --show-result is an option; any other
// command line is refused with one line and status 2, before any dialogue.
TEST_P(Options, OnlyASoleOption) {
  const option_case& c = GetParam();
  run_options options;
  options.argv = default_argv();
  options.argv.insert(options.argv.end(), c.arguments.begin(),
                      c.arguments.end());
  options.end_input = true;
  const run_result r = run("", options);
  ASSERT_TRUE(r.exited) << "ended by signal " << r.signal << "\n" << r.err;
  if (!c.usage_line.empty()) {
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(own_lines(r.err), std::vector<std::string>{c.usage_line});
    // Nothing else, where no emulator may add lines of its own.
    if (!emulated()) {
      EXPECT_EQ(r.err, c.usage_line + "\n");
    }
    return;
  }
  if (c.arguments[0] == "--show-result") {
    // The dialogue, here to the end of its input at once.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, with_eol(not_found("")));
    return;
  }
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(own_lines(r.err), std::vector<std::string>{});
  if (c.arguments[0] == "--version") {
    EXPECT_EQ(r.out, with_eol(std::string("call-user32 (zarnik) ") +
                              ZARNIK_PROJECT_VERSION + "\n"));
    return;
  }
  EXPECT_EQ(r.out.rfind(with_eol("Usage: call-user32 [--show-result]\n"), 0),
            0U)
      << r.out;
  for (const char* part :
       {"--help", "--version", "--show-result", "At most the first four",
        "usage error (status 2)", "luit -encoding SJIS",
        "luit does not pass the\nprogram's exit status on",
        "from a pipe or a file", "/usr/share/doc/call-user32/README.md",
        "doc folder", "0  the dialogue ran to its end",
        "1  the function name was not found",
        "2  an argument's value could not be read",
        "Also a command line that is none of the above",
        "3  the program failed", "4  the called function crashed",
        "man call-user32"}) {
    EXPECT_NE(r.out.find(with_eol(part)), std::string::npos) << part;
  }
  EXPECT_EQ(r.out.find("ignored"), std::string::npos);
  // Each option's paragraph, in the synopsis's order, between the options'
  // heading and the exit statuses.
  std::size_t at = r.out.find(with_eol("usage error (status 2):\n"));
  for (const char* paragraph :
       {"\n  --show-result  after the call", "\n  --help         write",
        "\n  --version      write", "\nExit status:"}) {
    const std::size_t next = r.out.find(with_eol(paragraph), at);
    EXPECT_NE(next, std::string::npos) << paragraph << " after " << at;
    at = next;
  }
  for (const char byte : r.out) {
    EXPECT_TRUE(byte == '\n' || byte == '\r' || (byte >= ' ' && byte < 127))
        << "not printable ASCII: " << static_cast<int>(byte);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Options,
    testing::Values(
        option_case{"Help", {"--help"}, ""},
        option_case{"Version", {"--version"}, ""},
        option_case{"ShowResult", {"--show-result"}, ""},
        option_case{"HelpAbbreviated", {"-h"}, unknown_option("-h")},
        option_case{
            "VersionInOtherCase", {"--Version"}, unknown_option("--Version")},
        option_case{"ShowResultMisspelt",
                    {"--show-results"},
                    unknown_option("--show-results")},
        option_case{"OtherOption", {"--verbose"}, unknown_option("--verbose")},
        option_case{
            "HelpAndMore", {"--help", "extra"}, unexpected_argument("extra")},
        option_case{"VersionTwice",
                    {"--version", "--version"},
                    unexpected_argument("--version")},
        option_case{"ShowResultAndMore",
                    {"--show-result", "x"},
                    unexpected_argument("x")},
        option_case{
            "AWordAlone", {"MessageBoxA"}, unexpected_argument("MessageBoxA")},
        option_case{"AnEmptyWord", {""}, unexpected_argument("")},
        option_case{"ADashAlone", {"-"}, unexpected_argument("-")},
        option_case{"ALongOption",
                    {"--" + std::string(48, 'o')},
                    "call-user32: unknown option '--" + std::string(38, 'o') +
                        "...' (50 bytes); try 'call-user32 --help'"}),
    [](const testing::TestParamInfo<option_case>& info) {
      return info.param.name;
    });

// ---- --show-result ----

// The lines --show-result adds after the dialogue, natively and under
// Wine, as regular expressions; none when no call is made. Under Wine a
// third line gives the last error. "<pointer>" stands for the pointer that
// the stand-in's trace shows as the function's result.
struct result_case {
  std::string name;
  std::string input;
  std::string out;  // the dialogue's own bytes, as without the option
  int status;
  std::vector<std::string> native;
  std::vector<std::string> windows;
  library lib = library::stand_in;
};

std::ostream& operator<<(std::ostream& os, const result_case& c) {
  return os << c.name;
}

const std::string no_error = "last error: 0( .*[^ ])?";

std::vector<result_case> result_cases() {
  const std::string six_arguments =
      "MessageBoxA int int 0 string Hello string Title int 0 int 5 int 6 "
      "end\n";
  const std::string message_box_call =
      "call: int MessageBoxA\\(int, char\\*, char\\*, int\\); arguments 5 "
      "to 6 read, not passed";
  return {
      // The stand-in answers 80 columns when standard error is no
      // terminal; Wine, the width of the tests' Xvfb screen.
      {"QueryWithAnArgument",
       "GetSystemMetrics int int 0 end\n",
       found("GetSystemMetrics") + entries("i"),
       0,
       {"call: int GetSystemMetrics\\(int\\)",
        "result: int 80 \\(0x00000050\\)"},
       {"call: int GetSystemMetrics\\(int\\)",
        "result: int 1024 \\(0x00000400\\)", no_error}},
      {"QueryWithoutArguments",
       "GetDoubleClickTime int end\n",
       found("GetDoubleClickTime") + entries(""),
       0,
       {"call: int GetDoubleClickTime\\(\\)",
        "result: int 500 \\(0x000001f4\\)"},
       {"call: int GetDoubleClickTime\\(\\)",
        "result: int 500 \\(0x000001f4\\)", no_error}},
      {"ArgumentsNotPassed",
       six_arguments,
       found("MessageBoxA") + entries("issiii"),
       0,
       {message_box_call, "result: int 1 \\(0x00000001\\)"},
       {message_box_call, "result: int 1 \\(0x00000001\\)", no_error}},
      // A handle that names no window: the call fails and says why.
      {"LastErrorOfAFailedCall",
       "DestroyWindow int int 12345 end\n",
       found("DestroyWindow") + entries("i"),
       0,
       {},
       {"call: int DestroyWindow\\(int\\)", "result: int 0 \\(0x00000000\\)",
        "last error: [1-9][0-9]* .*[^ ]"}},
      // No call, no lines.
      {"DryRun",
       "GetDoubleClickTime Int end\n",
       found("GetDoubleClickTime") + entries(""),
       0,
       {},
       {}},
      {"NameNotFound",
       "NoSuchFunction int end\n",
       not_found("NoSuchFunction"),
       1,
       {},
       {}},
      {"ValueNotRead",
       "GetSystemMetrics int int 0x0\n",
       found("GetSystemMetrics") + entries("i"),
       2,
       {},
       {}},
      // Floats, bit for bit, through the float test double.
      {"FloatResult",
       "EchoFloat float float 1.5 end\n",
       found("EchoFloat") + entries("f"),
       0,
       {"call: float EchoFloat\\(float\\)",
        "result: float 1\\.5 \\(0x3fc00000\\)"},
       {},
       library::float_double},
      {"FloatResultNanWithPayload",
       "NanWithPayload float end\n",
       found("NanWithPayload") + entries(""),
       0,
       {"call: float NanWithPayload\\(\\)",
        "result: float nan \\(0x7fc00123\\)"},
       {},
       library::float_double},
      {"FloatResultNegativeNan",
       "NegativeNan float end\n",
       found("NegativeNan") + entries(""),
       0,
       {"call: float NegativeNan\\(\\)", "result: float -nan \\(0xffc00001\\)"},
       {},
       library::float_double},
      {"FloatResultNegativeZero",
       "NegativeZero float end\n",
       found("NegativeZero") + entries(""),
       0,
       {"call: float NegativeZero\\(\\)", "result: float -0 \\(0x80000000\\)"},
       {},
       library::float_double},
  };
}

// The lines of `text` without their "\r".
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

class ShowResult : public testing::TestWithParam<result_case> {};

TEST_P(ShowResult, LinesAfterTheCall) {
  const result_case& c = GetParam();
  const bool uses_double = c.lib == library::float_double;
  if (emulated() && uses_double) {
    GTEST_SKIP() << "needs the Linux float test double";
  }
  if (!emulated() && c.native.empty() && !c.windows.empty()) {
    GTEST_SKIP() << "calls a function only Windows' user32.dll has";
  }
  if (emulated() && c.windows.empty() && !c.native.empty()) {
    GTEST_SKIP() << "the Linux stand-in's answer alone";
  }
  run_options options;
  options.argv = default_argv();
  options.argv.emplace_back("--show-result");
  if (uses_double) {
    options.library_path = float_dir();
  }
  const run_result r = run(c.input, options);
  ASSERT_FALSE(r.timed_out) << "the program waited for more input";
  ASSERT_TRUE(r.exited) << "ended by signal " << r.signal << "\n" << r.err;
  EXPECT_EQ(r.status, c.status);
  const std::string dialogue = with_eol(c.out);
  ASSERT_EQ(r.out.substr(0, dialogue.size()), dialogue);
  const std::string added = r.out.substr(dialogue.size());
  std::vector<std::string> patterns = emulated() ? c.windows : c.native;
  if (!emulated() && !uses_double) {
    // The stand-in's trace shows the pointer the function returned.
    const std::vector<std::string> trace = raw_trace_lines(r.err, stand_in);
    const std::string arrow = "-> char* ";
    std::string pointer = "none";
    if (trace.size() == 1 && trace[0].find(arrow) != std::string::npos) {
      const std::size_t at = trace[0].find(arrow) + arrow.size();
      pointer = trace[0].substr(at, trace[0].find(' ', at) - at);
    }
    for (std::string& p : patterns) {
      const std::size_t at = p.find("<pointer>");
      if (at != std::string::npos) p.replace(at, 9, pointer);
    }
  }
  const std::vector<std::string> lines = lines_of(added);
  std::string whole_lines;
  for (const std::string& line : lines) whole_lines += line + "\n";
  EXPECT_EQ(added, with_eol(whole_lines))
      << "each line ends with the program's end of line";
  ASSERT_EQ(lines.size(), patterns.size()) << added;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_TRUE(std::regex_match(lines[i], std::regex(patterns[i])))
        << lines[i] << " does not match " << patterns[i];
    // The system's text in the last-error line is in its own code page.
    if (i < 2) {
      for (const char byte : lines[i]) {
        EXPECT_TRUE(byte >= ' ' && byte < 127) << lines[i];
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Table, ShowResult, testing::ValuesIn(result_cases()),
                         [](const testing::TestParamInfo<result_case>& info) {
                           return info.param.name;
                         });

// ---- --show-result: the strings after the call ----

// `text` as a regular expression that matches it alone.
std::string literal(const std::string& text) {
  static const std::string special = R"(\^$.|?*+()[]{})";
  std::string pattern;
  for (const char c : text) {
    if (special.find(c) != std::string::npos) pattern += '\\';
    pattern += c;
  }
  return pattern;
}

// Rows of the ShowResult table for what a call did to the strings it was
// passed, and for a char* result that points into one of them. The buffer
// a function fills is typed as a placeholder word of enough characters.
std::vector<result_case> string_effect_cases() {
  const std::string upper_call = literal("call: char* CharUpperA(char*)");
  const std::string next_call = literal("call: char* CharNextA(char*)");
  const std::string format_call =
      literal("call: int wsprintfA(char*, char*, int, char*)");
  const std::string format_chars_call =
      literal("call: int wsprintfA(char*, char*, int, int)");
  const std::string placeholder = "................";
  const std::string nou = cp932("能");  // its second byte is '\'
  const std::string escaped =
      literal(R"(argument 1 after the call: char* "\x1b\n\"\\")");
  const std::string kept_whole =
      literal("argument 1 after the call: char* \"" + nou + "\\x7f\"");
  return {
      // Upper-cased in place and returned: the line, and the result named.
      {"UpperCasedInItsBuffer",
       "CharUpperA string string hello end\n",
       found("CharUpperA") + entries("s"),
       0,
       {upper_call, "result: char\\* <pointer> \\(argument 1's buffer\\)",
        literal("argument 1 after the call: char* \"HELLO\"")},
       {upper_call, "result: char\\* 0x[0-9a-f]+ \\(argument 1's buffer\\)",
        literal("argument 1 after the call: char* \"HELLO\""), no_error}},
      // A buffer the call leaves as it was has no line.
      {"ResultIntoAnUnchangedBuffer",
       "CharNextA string string abc end\n",
       found("CharNextA") + entries("s"),
       0,
       {next_call, "result: char\\* <pointer> \\(argument 1's buffer \\+ 1\\)"},
       {next_call,
        "result: char\\* 0x[0-9a-f]+ \\(argument 1's buffer \\+ 1\\)",
        no_error}},
      {"ResultAfterATwoByteCharacter",
       "CharNextA string string " + cp932("アb") + " end\n",
       found("CharNextA") + entries("s"),
       0,
       {next_call, "result: char\\* <pointer> \\(argument 1's buffer \\+ 2\\)"},
       // Under Wine in the Japanese locale too; CharNextA documents no
       // last error.
       {next_call,
        "result: char\\* 0x[0-9a-f]+ \\(argument 1's buffer \\+ 2\\)",
        "last error: [0-9]+( .*[^ ])?"}},
      // Filled by the function; the format and the string passed to it
      // stay as they were.
      {"BufferFilled",
       "wsprintfA int string " + placeholder +
           " string %d-%s int 42 string ok end\n",
       found("wsprintfA") + entries("ssis"),
       0,
       {format_call, "result: int 5 \\(0x00000005\\)",
        literal("argument 1 after the call: char* \"42-ok\"")},
       {format_call, "result: int 5 \\(0x00000005\\)",
        literal("argument 1 after the call: char* \"42-ok\""), no_error}},
      // Four bytes written over "xyz" and its NUL.
      {"BufferWithoutANul",
       "CharToOemBuffA int string Hello string xyz int 4 end\n",
       found("CharToOemBuffA") + entries("ssi"),
       0,
       {literal("call: int CharToOemBuffA(char*, char*, int)"),
        "result: int 1 \\(0x00000001\\)",
        literal("argument 2 after the call: char* \"Hell\" (no NUL in its 4 "
                "bytes)")},
       {literal("call: int CharToOemBuffA(char*, char*, int)"),
        "result: int 1 \\(0x00000001\\)",
        literal("argument 2 after the call: char* \"Hell\" (no NUL in its 4 "
                "bytes)"),
        no_error}},
      // ESC and a line feed written, after them a quote and a backslash.
      {"EscapedBytes",
       "wsprintfA int string " + placeholder +
           " string %c%c\"\\ int 27 int 10 end\n",
       found("wsprintfA") + entries("ssii"),
       0,
       {format_chars_call, "result: int 4 \\(0x00000004\\)", escaped},
       {format_chars_call, "result: int 4 \\(0x00000004\\)", escaped,
        no_error}},
      // A two-byte character whose second byte is '\' stays whole.
      {"TwoByteCharacterKeptWhole",
       "wsprintfA int string " + placeholder + " string " + nou +
           "%c int 127 end\n",
       found("wsprintfA") + entries("ssi"),
       0,
       {literal("call: int wsprintfA(char*, char*, int)"),
        "result: int 3 \\(0x00000003\\)", kept_whole},
       {literal("call: int wsprintfA(char*, char*, int)"),
        "result: int 3 \\(0x00000003\\)", kept_whole, no_error}},
      // Pairs at the ends of code page 932's ranges stay whole around the
      // letters upper-cased: 歃 is 0x9f 0x5c ('\\' second), ÷ 0x81 0x80.
      {"PairLedBy9fKeptWhole",
       "CharUpperA string string " + cp932("a歃b") + " end\n",
       found("CharUpperA") + entries("s"),
       0,
       {upper_call, "result: char\\* <pointer> \\(argument 1's buffer\\)",
        literal("argument 1 after the call: char* \"" + cp932("A歃B") + "\"")},
       {}},
      {"PairEndedBy80KeptWhole",
       "CharUpperA string string " + cp932("a÷b") + " end\n",
       found("CharUpperA") + entries("s"),
       0,
       {upper_call, "result: char\\* <pointer> \\(argument 1's buffer\\)",
        literal("argument 1 after the call: char* \"" + cp932("A÷B") + "\"")},
       {}},
      // A value below 0x10000 is a single character, converted and
      // returned as one: a pointer into no buffer, never read.
      {"ResultIntoNoBuffer",
       "CharUpperA string int 97 end\n",
       found("CharUpperA") + entries("i"),
       0,
       {literal("call: char* CharUpperA(int)"), "result: char\\* 0x41"},
       {literal("call: char* CharUpperA(int)"), "result: char\\* 0x41",
        no_error}},
      // A fault that the system library handles itself stays its own: no
      // crash, the function's own failure.
      {"FaultTheLibraryHandles",
       "CharUpperA string int 123456789 end\n",
       found("CharUpperA") + entries("i"),
       0,
       {},
       {literal("call: char* CharUpperA(int)"), "result: char\\* NULL",
        "last error: 87( .+)?"}},
  };
}

INSTANTIATE_TEST_SUITE_P(StringsAfterTheCall, ShowResult,
                         testing::ValuesIn(string_effect_cases()),
                         [](const testing::TestParamInfo<result_case>& info) {
                           return info.param.name;
                         });

// Rows of the ShowResult table for the stand-in's exports as Windows
// documents them: the same answer from the stand-in and from Wine's
// user32.dll in a Japanese locale. Expected text is converted to code
// page 932 here. Where Wine answers otherwise and the documentation
// settles it, the row runs natively only (no Windows lines).
std::vector<result_case> documented_cases() {
  // These functions document no last error: any code may stand.
  const std::string any_error = "last error: [0-9]+( .*[^ ])?";
  const std::string placeholder(24, '.');
  const auto after = [](int argument, const std::string& text) {
    return literal("argument " + std::to_string(argument) +
                   " after the call: char* \"" + text + "\"");
  };
  const auto both = [&any_error](std::vector<std::string> lines) {
    std::vector<std::string> windows = lines;
    windows.push_back(any_error);
    return std::make_pair(lines, windows);
  };
  struct row {
    std::string name;
    std::string input;
    std::string entries;
    std::vector<std::string> lines;
    bool on_windows;
  };
  const std::string upper = literal("call: char* CharUpperA(char*)");
  const std::string lower = literal("call: char* CharLowerA(char*)");
  const std::string buffer =
      "result: char\\* 0x[0-9a-f]+ \\(argument 1's buffer\\)";
  const std::string format2 = literal("call: int wsprintfA(char*, char*, int)");
  const std::string format3 =
      literal("call: int wsprintfA(char*, char*, int, int)");
  const std::string format_s =
      literal("call: int wsprintfA(char*, char*, char*)");
  const std::string format_is =
      literal("call: int wsprintfA(char*, char*, int, char*)");
  const std::string alpha = literal("call: int IsCharAlphaA(int)");
  const auto result_int = [](int n) {
    char text[40];
    std::snprintf(text, sizeof text, "result: int %d \\(0x%08x\\)", n,
                  static_cast<unsigned>(n));
    return std::string(text);
  };
  const auto formatted = [&](const std::string& format,
                             const std::string& arguments) {
    return "wsprintfA int string " + placeholder + " string " + format + " " +
           arguments + " end\n";
  };
  const std::vector<row> rows = {
      // A pointer whose high word is zero is one character, its low byte.
      {"SingleCharacterLowered",
       "CharLowerA string int 65 end\n",
       "i",
       {literal("call: char* CharLowerA(int)"), "result: char\\* 0x61"},
       true},
      {"SingleCharacterIsTheLowByte",
       "CharUpperA string int 353 end\n",
       "i",
       {literal("call: char* CharUpperA(int)"), "result: char\\* 0x41"},
       true},
      {"SingleCharacterZeroIsNull",
       "CharUpperA string int 0 end\n",
       "i",
       {literal("call: char* CharUpperA(int)"), "result: char\\* NULL"},
       true},
      // Two-byte letters get their case through Unicode.
      {"TwoByteLettersUpperCased",
       "CharUpperA string string " + cp932("αяⅹａё") + " end\n",
       "s",
       {upper, buffer, after(1, cp932("ΑЯⅩＡЁ"))},
       true},
      {"TwoByteLettersLowerCased",
       "CharLowerA string string " + cp932("ΑЯⅩＺЁ") + " end\n",
       "s",
       {lower, buffer, after(1, cp932("αяⅹｚё"))},
       true},
      // A code that names no character comes back as the default
      // character; one that names a character Windows writes with another
      // code, as that code.
      {"CodesRewrittenByTheRoundTrip",
       "CharUpperA string string \xEC\xFC\xED\x40\x87\x90 end\n",
       "s",
       {upper, buffer, after(1, cp932("・纊≒"))},
       true},
      {"OemBufferRewrittenByTheRoundTrip",
       "CharToOemBuffA int string \xED\x40\xEC\xFC string wxyz int 4 end\n",
       "ssi",
       {literal("call: int CharToOemBuffA(char*, char*, int)"), result_int(1),
        after(2, cp932("纊・"))},
       true},
      // Classified through Unicode: the half-width sound marks are letters,
      // the half-width middle dot is not; the character is the low byte.
      {"HalfWidthSoundMarkIsALetter",
       "IsCharAlphaA int int 222 end\n",
       "i",
       {alpha, result_int(1)},
       true},
      {"HalfWidthMiddleDotIsNoLetter",
       "IsCharAlphaA int int 165 end\n",
       "i",
       {alpha, result_int(0)},
       true},
      {"CharacterIsTheLowByte",
       "IsCharAlphaA int int 321 end\n",
       "i",
       {alpha, result_int(1)},
       true},
      // wsprintfA's conversions: %C a WCHAR, %hc and %lc a CHAR and a
      // WCHAR, %S a wide string (its precision in bytes written), %p a
      // pointer in upper-case digits, %Ix a pointer-sized number.
      {"WideCharacterThenString",
       formatted("%C%s", "int 65 string x"),
       "ssis",
       {format_is, result_int(2), after(1, "Ax")},
       true},
      {"WideCharacterInCodePage932",
       formatted("%C", "int 12354"),
       "ssi",
       {format2, result_int(2), after(1, cp932("あ"))},
       true},
      {"NarrowAndWideCharacters",
       formatted("%hc%lc", "int 321 int 65377"),
       "ssii",
       {format3, result_int(2), after(1, "A" + cp932("｡"))},
       true},
      {"WideString",
       formatted("%.2S", "string B0D0"),
       "sss",
       {format_s, result_int(2), after(1, cp932("あ"))},
       true},
      {"Pointer",
       formatted("%p", "int 255"),
       "ssi",
       {format2, "result: int (8 \\(0x00000008|16 \\(0x00000010)\\)",
        literal("argument 1 after the call: char* \"") + "0{6}(0{8})?FF\""},
       true},
      {"PointerSizedHexadecimal",
       formatted("%Ix|%IX", "int 255 int 171"),
       "ssii",
       {format3, result_int(5), after(1, "ff|AB")},
       true},
      // Flags only in their documented order: "0-" is no flag, so the "-"
      // is written as it is.
      {"FlagsOutOfOrder",
       formatted("%0-5d", "int 7"),
       "ssi",
       {format2, result_int(3), after(1, "-5d")},
       true},
      // Short numbers; Wine reads all 32 bits.
      {"ShortNumbers",
       formatted("%hd|%hu", "int 65537 int -1"),
       "ssii",
       {format3, result_int(7), after(1, "1|65535")},
       false},
      // The precision of a number counts digits, the sign apart; a
      // string's is its most characters, 0 too. Wine counts the sign and
      // writes all of a string for .0.
      {"PrecisionOfNumbersAndStrings",
       formatted("%.3d|%.0s", "int -1 string abc"),
       "ssis",
       {format_is, result_int(5), after(1, "-001|")},
       false},
      // A character of value zero is ignored by %hc and %lc; Wine writes
      // it.
      {"ZeroCharacterIgnored",
       formatted("[%lc]", "int 0"),
       "ssi",
       {format2, result_int(2), after(1, "[]")},
       false},
      // The buffer holds 1,024 bytes: 1,023 characters and the NUL.
      {"OutputCutAtTheBuffersSize",
       "wsprintfA int string " + std::string(1100, '.') +
           " string %1030d int 6 end\n",
       "ssi",
       {format2, result_int(1023), after(1, std::string(1023, ' '))},
       false},
      // A width beyond any buffer: still the first 1,023 characters.
      {"HugeWidthCutAtTheBuffersSize",
       "wsprintfA int string " + std::string(1100, '.') +
           " string %99999999999999d int 6 end\n",
       "ssi",
       {format2, result_int(1023), after(1, std::string(1023, ' '))},
       false},
  };
  std::vector<result_case> cases;
  for (const row& r : rows) {
    const auto lines = both(r.lines);
    const std::string name =
        r.input.substr(0, r.input.find(' '));  // the function called
    cases.push_back({r.name, r.input, found(name) + entries(r.entries), 0,
                     lines.first,
                     r.on_windows ? lines.second : std::vector<std::string>{}});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(AsWindowsDocuments, ShowResult,
                         testing::ValuesIn(documented_cases()),
                         [](const testing::TestParamInfo<result_case>& info) {
                           return info.param.name;
                         });

// ---- a crash in the call ----

// The program's one line on stderr when the called function crashes, then
// exit status 4; standard output stays what the dialogue wrote before the
// call, with --show-result as without.
struct crash_case {
  std::string name;
  std::string input;
  std::string out;
  bool show_result;
  std::string native;   // the line as a regular expression; "": not here
  std::string windows;  // the same under Wine
  // Calls the test double whose functions crash, not the stand-in.
  bool crash_double = false;
  // NAME=value settings for the program.
  std::vector<std::string> environment = {};
};

std::ostream& operator<<(std::ostream& os, const crash_case& c) {
  return os << c.name;
}

std::vector<crash_case> crash_cases() {
  const std::string segv = " failed: signal SIGSEGV \\(segmentation fault\\) ";
  // A read faults at the address of the block that the C library's
  // strlen reads, which may be the byte's rounded down to 8 or 16 (as on
  // aarch64); a write of one byte at the byte's own.
  // Where the platform gives only the page, the address is that page's.
  const bool page =
      env_or("ZARNIK_DIALOGUE_FAULT_ADDRESS_IS_ITS_PAGE",
             platform_rules::fault_address_is_its_page ? "1" : "0") == "1";
  const auto division_traps = [] {
    return env_or("ZARNIK_DIALOGUE_INTEGER_DIVISION_BY_ZERO_TRAPS",
                  platform_rules::integer_division_by_zero_traps ? "1" : "0") ==
           "1";
  };
  const std::string next =
      "call-user32: the call of char\\* CharNextA\\(int\\)";
  const std::string next_windows = next + " failed: access violation reading ";
  const std::string message_box =
      "MessageBoxA int int 0 int 123456789 string T int 0 end\n";
  const std::string message_box_call =
      "call-user32: the call of int MessageBoxA\\(int, int, char\\*, int\\) "
      "failed: ";
  const std::string write_call =
      "call-user32: the call of int wsprintfA\\(int, char\\*\\) failed: ";
  // The line for a fault in the guard page after argument n's buffer.
  const auto overrun = [](const std::string& verb, int argument, int size) {
    return "it " + verb + " past the end of argument " +
           std::to_string(argument) + "'s " + std::to_string(size) +
           "-byte buffer \\(at 0x[0-9a-f]+\\)";
  };
  const std::string write_bytes =
      "call-user32: the call of int WriteBytes\\(char\\*, int\\) failed: ";
  const std::string format_overrun =
      "call-user32: the call of int wsprintfA\\(char\\*, char\\*, int\\) "
      "failed: " +
      overrun("(wrote|went)", 1, 2);
  const std::string segv_sent =
      " failed: signal SIGSEGV \\(segmentation fault\\)";
  return {
      // An int where a string belongs: CharNextA reads the byte at 12.
      {"IntForAString", "CharNextA string int 12 end\n",
       found("CharNextA") + entries("i"), false,
       next + segv + (page ? "at address 0x0" : "at address 0xc"),
       next_windows + "0x000000000000000c \\(exception 0xc0000005\\)"},
      {"IntForAStringShowResult", "CharNextA string int 12 end\n",
       found("CharNextA") + entries("i"), true,
       next + segv + (page ? "at address 0x0" : "at address 0xc"),
       next_windows + "0x000000000000000c \\(exception 0xc0000005\\)"},
      // NULL is no character to step over.
      {"NullForAString", "CharNextA string int 0 end\n",
       found("CharNextA") + entries("i"), true, next + segv + "at address 0x0",
       next_windows + "0x0000000000000000 \\(exception 0xc0000005\\)"},
      {"ReadAtABadAddress", message_box, found("MessageBoxA") + entries("iisi"),
       false,
       message_box_call + "signal SIGSEGV \\(segmentation fault\\) at " +
           (page ? "address 0x75bc000" : "address 0x75bcd1[05]"),
       message_box_call + "access violation reading 0x00000000075bcd15 "
                          "\\(exception 0xc0000005\\)"},
      {"WriteToABadAddress", "wsprintfA int int 12 string x end\n",
       found("wsprintfA") + entries("is"), true,
       write_call + "signal SIGSEGV \\(segmentation fault\\) at address " +
           (page ? "0x0" : "0xc"),
       write_call + "access violation writing 0x000000000000000c "
                    "\\(exception 0xc0000005\\)"},
      {"StackOverflow", "OverflowStack int end\n",
       found("OverflowStack") + entries(""), true,
       "call-user32: the call of int OverflowStack\\(\\)" + segv +
           "at address 0x[0-9a-f]+",
       "", true},
      // A write past a string's buffer faults at its end, in the call, and
      // names the argument: 1 byte past, far past, and the stand-in's
      // wsprintfA writing 1,000 characters into a 2-byte word. The access
      // is named where the processor tells it.
      {"OneBytePastABuffer", "WriteBytes int string a int 3 end\n",
       found("WriteBytes") + entries("si"), true,
       write_bytes + overrun("(wrote|went)", 1, 2), "", true},
      {"FarPastABuffer", "WriteBytes int string a int 20002 end\n",
       found("WriteBytes") + entries("si"), false,
       write_bytes + overrun("(wrote|went)", 1, 2), "", true},
      {"ReadPastABuffer", "ReadBytes int int 0 string abc int 5 end\n",
       found("ReadBytes") + entries("isi"), false,
       "call-user32: the call of int ReadBytes\\(int, char\\*, int\\) "
       "failed: " +
           overrun("(read|went)", 2, 4),
       "", true},
      {"WsprintfAPastAShortWord",
       "wsprintfA int string a string %1000d int 7 end\n",
       found("wsprintfA") + entries("ssi"), true, format_overrun, ""},
      {"WsprintfAPastAShortWordNoShowResult",
       "wsprintfA int string a string %1000d int 7 end\n",
       found("wsprintfA") + entries("ssi"), false, format_overrun, ""},
      // The heap damaged before the fault: the line is still whole.
      {"HeapDamagedFirst", "TrashHeapThenFault int int 4096 end\n",
       found("TrashHeapThenFault") + entries("i"), false,
       "call-user32: the call of int TrashHeapThenFault\\(int\\)" + segv +
           "at address 0x[0-9a-f]+",
       "", true},
      // Every other way a call can end badly.
      {"DivisionByZero", "Divide int int 1 int 0 end\n",
       found("Divide") + entries("ii"), false,
       division_traps()
           ? "call-user32: the call of int Divide\\(int, int\\) failed: "
             "signal SIGFPE \\(arithmetic error\\) at address 0x[0-9a-f]+"
           : "",
       "", true},
      {"BusError", "BusError int end\n", found("BusError") + entries(""), false,
       "call-user32: the call of int BusError\\(\\) failed: signal SIGBUS "
       "\\(bus error\\) at address 0x[0-9a-f]+",
       "", true},
      // A signal that a process sent has no address.
      {"SegvSentByKill", "SendSegv int end\n", found("SendSegv") + entries(""),
       false, "call-user32: the call of int SendSegv\\(\\)" + segv_sent, "",
       true},
      {"Abort", "Abort int end\n", found("Abort") + entries(""), false,
       "call-user32: the call of int Abort\\(\\) failed: signal SIGABRT "
       "\\(aborted\\)",
       "", true},
      {"Trap", "Trap int end\n", found("Trap") + entries(""), false,
       "call-user32: the call of int Trap\\(\\) failed: signal SIGTRAP "
       "\\(trace or breakpoint trap\\)",
       "", true},
      {"StackProtector", "SmashStack int int 64 end\n",
       found("SmashStack") + entries("i"), false,
       "call-user32: the call of int SmashStack\\(int\\) failed: signal "
       "SIGABRT \\(aborted\\)",
       "", true},
      {"Exception", "Throw int end\n", found("Throw") + entries(""), true,
       "call-user32: the call of int Throw\\(\\) failed: it threw a C\\+\\+ "
       "exception",
       "", true},
      {"ExceptionNotDerivedFromStd", "ThrowInt int end\n",
       found("ThrowInt") + entries(""), false,
       "call-user32: the call of int ThrowInt\\(\\) failed: it threw a "
       "C\\+\\+ exception",
       "", true},
      // A handler that the library installed at load gets the faults, and
      // one that it leaves unhandled is reported when it recurs.
      {"FaultTheLibraryLeavesUnhandled",
       "WriteBytes int string a int 3 end\n",
       found("WriteBytes") + entries("si"),
       false,
       write_bytes + overrun("(wrote|went)", 1, 2),
       "",
       true,
       {"CRASH_USER32_OWN_HANDLER=1"}},
  };
}

// The program, built as this harness is, runs under AddressSanitizer.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool under_sanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool under_sanitizer = true;
#else
constexpr bool under_sanitizer = false;
#endif
#else
constexpr bool under_sanitizer = false;
#endif

// qemu-i386 hangs in a child of fork() and in a program whose threads
// fault at once; natively the same 32-bit program runs those rows.
bool under_qemu_i386() {
  for (const std::string& word : target_emulator()) {
    if (word.find("qemu-i386") != std::string::npos) return true;
  }
  return false;
}

// The call returns: status 0, no line of the program's, and the result
// that --show-result shows.
struct returning_case {
  std::string name;
  std::string input;
  std::string out;  // the dialogue's output before the added lines
  std::string result;
  std::vector<std::string> environment = {};
  bool forks = false;
};

void PrintTo(const returning_case& c, std::ostream* os) { *os << c.name; }

class CallReturns : public testing::TestWithParam<returning_case> {};

TEST_P(CallReturns, WithItsResult) {
  const returning_case& c = GetParam();
  if (emulated()) {
    GTEST_SKIP() << "needs the Linux test double";
  }
  if (c.forks && under_qemu_i386()) {
    GTEST_SKIP() << "qemu-i386 hangs in a forked child";
  }
  run_options options;
  options.argv = default_argv();
  options.argv.emplace_back("--show-result");
  options.library_path = env_or("ZARNIK_DIALOGUE_CRASH_DIR", ZARNIK_CRASH_DIR);
  options.environment = c.environment;
  const run_result r = run(c.input, options);
  ASSERT_FALSE(r.timed_out) << "the program did not end by itself";
  ASSERT_TRUE(r.exited) << "ended by signal " << r.signal << "\n" << r.err;
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(own_lines(r.err), std::vector<std::string>{});
  const std::string dialogue = with_eol(c.out);
  ASSERT_EQ(r.out.substr(0, dialogue.size()), dialogue);
  const std::vector<std::string> added =
      lines_of(r.out.substr(dialogue.size()));
  ASSERT_GE(added.size(), 2U) << r.out;
  EXPECT_EQ(added[1], c.result);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CallReturns,
    testing::Values(
        // A write that fits its buffer, its NUL included.
        returning_case{"WriteThatFits", "WriteBytes int string abc int 4 end\n",
                       found("WriteBytes") + entries("si"),
                       "result: int 4 (0x00000004)"},
        // The library's own handler makes its page accessible on first
        // touch: the fault is its own, and the call returns.
        returning_case{"FaultTheLibraryHandles",
                       "TouchLazyPage int int 5 end\n",
                       found("TouchLazyPage") + entries("i"),
                       "result: int 5 (0x00000005)",
                       {"CRASH_USER32_OWN_HANDLER=1"}},
        // A forked child that crashes dies of its signal, SIGSEGV, or
        // under a sanitizer by the sanitizer's report, exit status 1
        // (given as 101).
        returning_case{"ChildCrashIsTheChilds",
                       "CrashInChild int end\n",
                       found("CrashInChild") + entries(""),
                       under_sanitizer ? "result: int 101 (0x00000065)"
                                       : "result: int 11 (0x0000000b)",
                       {},
                       true}),
    [](const testing::TestParamInfo<returning_case>& info) {
      return info.param.name;
    });

// Threads of the callee faulting at once: every run one whole line, the
// first fault's, and status 4.
struct threads_case {
  std::string name;
  std::string input;
  std::string line;
};

void PrintTo(const threads_case& c, std::ostream* os) { *os << c.name; }

class ThreadsFaultAtOnce : public testing::TestWithParam<threads_case> {};

TEST_P(ThreadsFaultAtOnce, OneWholeLineEveryRun) {
  const threads_case& c = GetParam();
  if (emulated()) {
    GTEST_SKIP() << "needs the Linux test double";
  }
  if (under_qemu_i386()) {
    GTEST_SKIP() << "qemu-i386 hangs when threads fault at once";
  }
  run_options options;
  options.argv = default_argv();
  options.library_path = env_or("ZARNIK_DIALOGUE_CRASH_DIR", ZARNIK_CRASH_DIR);
  const std::regex line(c.line + "\n");
  const int runs = std::atoi(env_or("ZARNIK_DIALOGUE_MANY_RUNS",
                                    target_emulator().empty() ? "100" : "20")
                                 .c_str());
  ASSERT_GT(runs, 0) << "ZARNIK_DIALOGUE_MANY_RUNS is no count of runs";
  int whole = 0;
  for (int k = 0; k < runs; ++k) {
    const run_result r = run(c.input, options);
    ASSERT_FALSE(r.timed_out) << "run " << k << ": the program did not end";
    ASSERT_TRUE(r.exited) << "run " << k << ": ended by signal " << r.signal
                          << "\n"
                          << r.err;
    EXPECT_EQ(r.status, 4) << "run " << k << "\n" << r.err;
    // Standard error is the one line, where no emulator adds its own.
    const bool one_line =
        target_emulator().empty()
            ? std::regex_match(r.err, line)
            : own_lines(r.err).size() == 1 &&
                  std::regex_match(own_lines(r.err)[0] + "\n", line);
    EXPECT_TRUE(one_line) << "run " << k << ":\n" << r.err;
    whole += one_line ? 1 : 0;
  }
  EXPECT_EQ(whole, runs);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ThreadsFaultAtOnce,
    testing::Values(
        threads_case{"TwoThreads", "FaultInThreads int int 2 end\n",
                     "call-user32: the call of int FaultInThreads\\(int\\) "
                     "failed: signal SIGSEGV \\(segmentation fault\\) at "
                     "address 0x(0|1[01])"},
        threads_case{"EightThreads", "FaultInThreads int int 8 end\n",
                     "call-user32: the call of int FaultInThreads\\(int\\) "
                     "failed: signal SIGSEGV \\(segmentation fault\\) at "
                     "address 0x(0|1[0-7])"},
        // One thread faults, the other traps: either line, never both.
        threads_case{"FaultAndTrap", "FaultAndTrapInThreads int end\n",
                     "call-user32: the call of int FaultAndTrapInThreads\\(\\) "
                     "failed: signal (SIGSEGV \\(segmentation fault\\) at "
                     "address 0x(0|10)|SIGILL \\(illegal instruction\\) at "
                     "address 0x[0-9a-f]+|SIGTRAP \\(trace or breakpoint "
                     "trap\\)( at address 0x[0-9a-f]+)?)"}),
    [](const testing::TestParamInfo<threads_case>& info) {
      return info.param.name;
    });

class Crash : public testing::TestWithParam<crash_case> {};

TEST_P(Crash, OneLineAndStatus4) {
  const crash_case& c = GetParam();
  const std::string& line = emulated() ? c.windows : c.native;
  if (line.empty()) {
    GTEST_SKIP() << (emulated() ? "crashes only the Linux stand-in"
                                : "crashes only in Windows' user32.dll");
  }
  if (emulated() && c.crash_double) {
    GTEST_SKIP() << "needs the Linux test double whose functions crash";
  }
  run_options options;
  options.argv = default_argv();
  if (c.show_result) options.argv.emplace_back("--show-result");
  if (c.crash_double) {
    options.library_path =
        env_or("ZARNIK_DIALOGUE_CRASH_DIR", ZARNIK_CRASH_DIR);
  }
  options.environment = c.environment;
  const run_result r = run(c.input, options);
  ASSERT_FALSE(r.timed_out) << "the program did not end by itself";
  ASSERT_TRUE(r.exited) << "ended by signal " << r.signal << "\n" << r.err;
  EXPECT_EQ(r.status, 4) << r.err;
  EXPECT_EQ(r.out, with_eol(c.out));
  const std::vector<std::string> own = own_lines(r.err);
  ASSERT_EQ(own.size(), 1U) << r.err;
  EXPECT_TRUE(std::regex_match(own[0], std::regex(line)))
      << own[0] << " does not match " << line;
  // Nothing from Wine's debugger, nor from a sanitizer.
  for (const char* foreign : {"wine:", "Unhandled", "Backtrace", "ERROR:"}) {
    EXPECT_EQ(r.err.find(foreign), std::string::npos) << r.err;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, Crash, testing::ValuesIn(crash_cases()),
                         [](const testing::TestParamInfo<crash_case>& info) {
                           return info.param.name;
                         });

// The added lines go through the same output check as the dialogue.
TEST(ShowResultLostOutput, FailsTheRun) {
  run_options options;
  options.argv = default_argv();
  options.argv.emplace_back("--show-result");
  options.stdout_file = "/dev/full";
  const run_result r = run("GetDoubleClickTime int end\n", options);
  ASSERT_TRUE(r.exited) << "ended by signal " << r.signal << "\n" << r.err;
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(
      own_lines(r.err),
      std::vector<std::string>{"call-user32: cannot write standard output: " +
                               std::string(std::strerror(ENOSPC))});
}

// Output that takes the dialogue but not the added lines: the run fails.
TEST(ShowResultLostOutput, OnlyTheAddedLinesLost) {
  if (emulated()) GTEST_SKIP() << "uses a Linux file size limit";
  const std::string dialogue =
      with_eol(found("GetDoubleClickTime") + entries(""));
  const fs::path file = fs::temp_directory_path() /
                        ("zarnik-show-result-" + std::to_string(getpid()));
  // Past the limit a write fails with EFBIG instead of raising SIGXFSZ.
  std::signal(SIGXFSZ, SIG_IGN);
  run_options options;
  options.stdout_file = file.string();
  options.argv = {"prlimit", "--fsize=" + std::to_string(dialogue.size()),
                  "--"};
  for (std::string& word : launch(program())) {
    options.argv.push_back(std::move(word));
  }
  options.argv.emplace_back("--show-result");
  const run_result r = run("GetDoubleClickTime int end\n", options);
  std::ifstream written(file, std::ios::binary);
  const std::string out((std::istreambuf_iterator<char>(written)),
                        std::istreambuf_iterator<char>());
  fs::remove(file);
  ASSERT_TRUE(r.exited) << "ended by signal " << r.signal << "\n" << r.err;
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(out, dialogue);
  EXPECT_EQ(
      own_lines(r.err),
      std::vector<std::string>{"call-user32: cannot write standard output: " +
                               std::string(std::strerror(EFBIG))});
}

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
  options.argv = launch((root / "prog" / "call-user32").string());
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
  // qemu-user needs the address space itself (its code cache, the guest's
  // image) and keeps an address-space limit to itself, not the guest.
  if (!target_emulator().empty()) {
    GTEST_SKIP() << "an address-space limit binds the emulator, not the "
                    "program";
  }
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
