// Talks to the call dialogue program step by step, as a person at its
// console does: each answer is typed only once the prompt for it is on the
// program's output, and where the program should wait it is seen waiting.
// On pipes, the program's standard output is fully buffered: a prompt that
// ends without an end of line arrives only if the program flushes it
// before it reads.
//
// The environment settings are session.hpp's and child_process.hpp's;
// under an emulator the runs use only functions of the real user32.dll.

#include <gtest/gtest.h>

#include <unistd.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "child_process.hpp"
#include "dialogue_texts.hpp"
#include "session.hpp"

namespace {

using namespace dialogue_test;

// ---- scripts of steps ----

struct step {
  enum class kind { shows, waits, types, ends } what;
  std::string text;  // output expected (with "\n" lines) or input typed
  int status = 0;    // for `ends`
};

// The steps of one run, written in the order they happen.
class script {
 public:
  // The program writes `text` (it may go on without waiting).
  script& shows(const std::string& text) {
    steps_.push_back({step::kind::shows, text});
    return *this;
  }
  // The program writes `text`, a prompt, and then waits for input.
  script& asks(const std::string& text) {
    shows(text);
    steps_.push_back({step::kind::waits, ""});
    return *this;
  }
  // The program waits for more input, having written nothing more.
  script& waits() { return asks(""); }
  script& types(const std::string& text) {
    steps_.push_back({step::kind::types, text});
    return *this;
  }
  script& ends(int status) {
    steps_.push_back({step::kind::ends, "", status});
    return *this;
  }
  const std::vector<step>& steps() const { return steps_; }

 private:
  std::vector<step> steps_;
};

std::string echo(char type) {
  return type == 'i'   ? "I am int type.\n"
         : type == 'f' ? "I am float type.\n"
                       : "I am char* type.\n";
}

// What follows the answer to the value prompt of slot k (of type `type`)
// up to the next type prompt.
std::string after_value(int k, char type) {
  return echo(type) + header(k + 1) + type_prompt();
}

// The end of the list: `line` typed at a type prompt.
script& end_list(script& s, const std::string& line) {
  return s.types(line).shows(value_prompt() + end_message() + "\n");
}

// Each answer on a line of its own, after its prompt; the arguments are
// type and value pairs. The final read takes the end of line after the
// last word, so the program ends without waiting.
script one_word_per_line(
    const std::string& name,
    const std::vector<std::pair<std::string, std::string>>& arguments) {
  script s;
  s.asks(name_prompt()).types(name + "\n");
  s.asks(found_after_prompt(name)).types("int\n");
  s.asks(header(1) + type_prompt());
  int k = 0;
  for (const auto& [type, value] : arguments) {
    ++k;
    s.types(type + "\n").asks(value_prompt()).types(value + "\n");
    if (k < 16) {
      s.asks(after_value(k, type[0]));
    } else {
      s.shows(echo(type[0]));
    }
  }
  if (k < 16) {
    end_list(s, "end\n");
  }
  return s.ends(0);
}

struct interactive_case {
  std::string name;
  script steps;
};

std::ostream& operator<<(std::ostream& os, const interactive_case& c) {
  return os << c.name;
}

std::vector<interactive_case> cases() {
  const std::vector<std::pair<std::string, std::string>> typical = {
      {"int", "0"}, {"string", "Hello"}, {"string", "Title"}, {"int", "0"}};
  std::vector<std::pair<std::string, std::string>> sixteen = typical;
  for (int k = 5; k <= 16; ++k) {
    sixteen.emplace_back("int", std::to_string(k));
  }

  std::vector<interactive_case> all;
  // Every prompt is on the output, and the program waits there.
  all.push_back({"TypicalRun", one_word_per_line("MessageBoxA", typical)});
  all.push_back({"AllSixteenSlots", one_word_per_line("MessageBoxA", sixteen)});

  // Words typed ahead are taken without waiting; the prompts between them
  // are still written, and the program waits at the next one.
  {
    script s;
    s.asks(name_prompt()).types("GetDoubleClickTime int\n");
    s.asks(found_after_prompt("GetDoubleClickTime") + header(1) +
           type_prompt());
    end_list(s, "end\n").ends(0);
    all.push_back({"NameAndReturnTypeOnOneLine", s});
  }
  {
    script s;
    s.asks(name_prompt()).types("MessageBeep\n");
    s.asks(found_after_prompt("MessageBeep")).types("int\n");
    s.asks(header(1) + type_prompt()).types("int 0\n");
    s.asks(value_prompt() + after_value(1, 'i'));
    end_list(s, "end\n").ends(0);
    all.push_back({"TypeAndValueOnOneLine", s});
  }
  {
    script s;
    s.asks(name_prompt()).types("MessageBoxA\n");
    s.asks(found_after_prompt("MessageBoxA")).types("int\n");
    s.asks(header(1) + type_prompt()).types("int 0 string\n");
    s.asks(value_prompt() + after_value(1, 'i') + value_prompt());
    s.types("Hello string Title\n");
    s.asks(after_value(2, 's') + value_prompt() + after_value(3, 's'));
    s.types("int 0 end\n");
    s.shows(value_prompt() + after_value(4, 'i') + value_prompt() +
            end_message() + "\n");
    s.ends(0);
    all.push_back({"TypeValueAndNextTypeOnOneLine", s});
  }

  // The final read takes the character right after the end word.
  {
    script s;
    s.asks(name_prompt()).types("GetDoubleClickTime\n");
    s.asks(found_after_prompt("GetDoubleClickTime")).types("int\n");
    s.asks(header(1) + type_prompt());
    end_list(s, "end more words\n").ends(0);
    all.push_back({"MoreWordsAfterTheEndWord", s});
  }
  {
    // A blank ends the word and is the character read: no end of line.
    script s;
    s.asks(name_prompt()).types("GetDoubleClickTime\n");
    s.asks(found_after_prompt("GetDoubleClickTime")).types("int\n");
    s.asks(header(1) + type_prompt());
    end_list(s, "end ").ends(0);
    all.push_back({"BlankAfterTheEndWordAndNoEndOfLine", s});
  }
  {
    // With input left open after the end word, the program waits for the
    // character that ends it, and needs no more than that one.
    script s;
    s.asks(name_prompt()).types("GetDoubleClickTime\n");
    s.asks(found_after_prompt("GetDoubleClickTime")).types("int\n");
    s.asks(header(1) + type_prompt()).types("end");
    s.waits().types("\n");
    s.shows(value_prompt() + end_message() + "\n").ends(0);
    all.push_back({"EndWordThenWaitsForOneCharacter", s});
  }
  {
    // A value that cannot be read: the dialogue reads on as before and
    // ends without a call.
    script s;
    s.asks(name_prompt()).types("GetSystemMetrics\n");
    s.asks(found_after_prompt("GetSystemMetrics")).types("int\n");
    s.asks(header(1) + type_prompt()).types("int\n");
    s.asks(value_prompt()).types("x\n");
    s.shows(after_value(1, 'i') + value_prompt() + end_message() + "\n");
    s.ends(2);
    all.push_back({"ValueNotANumber", s});
  }
  {
    script s;
    s.asks(name_prompt()).types("GetDoubleClickTime int end\n");
    s.shows(found_after_prompt("GetDoubleClickTime") + header(1) +
            type_prompt() + value_prompt() + end_message() + "\n");
    s.ends(0);
    all.push_back({"WholeRunOnOneLine", s});
  }

  // A name not found ends the run at once, whatever else was typed.
  {
    script s;
    s.asks(name_prompt()).types("NoSuchFunction\n");
    s.shows(not_found_after_prompt("NoSuchFunction")).ends(1);
    all.push_back({"NameNotFound", s});
  }
  {
    script s;
    s.asks(name_prompt()).types("NoSuchFunction int int 0\n");
    s.shows(not_found_after_prompt("NoSuchFunction")).ends(1);
    all.push_back({"NameNotFoundWithWordsTypedAhead", s});
  }
  return all;
}

class StepByStep : public testing::TestWithParam<interactive_case> {};

TEST_P(StepByStep, Run) {
  run_options options;
  session program(options);
  ASSERT_TRUE(program.started());
  for (const step& s : GetParam().steps.steps()) {
    switch (s.what) {
      case step::kind::shows:
        ASSERT_TRUE(program.expect(with_eol(s.text)));
        break;
      case step::kind::waits:
        ASSERT_TRUE(program.waits());
        break;
      case step::kind::types:
        ASSERT_TRUE(program.type(s.text));
        break;
      case step::kind::ends:
        ASSERT_TRUE(program.ends(s.status));
        break;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, StepByStep, testing::ValuesIn(cases()),
    [](const testing::TestParamInfo<interactive_case>& info) {
      return info.param.name;
    });

// ---- on a terminal, through luit ----

bool on_path(const std::string& command) {
  const std::string path = env_or("PATH", "/usr/bin:/bin");
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find(':', start);
    if (end == std::string::npos) end = path.size();
    const std::string file = path.substr(start, end - start) + "/" + command;
    if (access(file.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

// On a UTF-8 terminal the Shift-JIS dialogue is read through luit, which
// converts what the program writes and what is typed. The terminal echoes
// each answer and ends every line with a carriage return; a shell reports
// the program's exit status, which luit does not pass on.
TEST(Terminal, TypicalRunThroughLuit) {
  if (emulated()) GTEST_SKIP() << "runs the Linux program";
  if (!on_path("luit")) {
    if (env_or("CI", "") == "true") FAIL() << "luit is not installed";
    GTEST_SKIP() << "needs luit (Debian package luit)";
  }
  run_options options;
  options.terminal = true;
  options.environment = {"LANG=C.UTF-8", "LC_ALL=C.UTF-8", "TERM=xterm"};
  options.argv = {"luit",
                  "-encoding",
                  "SJIS",
                  "--",
                  "/bin/sh",
                  "-c",
                  "\"$@\"; echo \"exit status $?\"",
                  "sh"};
  for (std::string& word : launch(program())) {
    options.argv.push_back(std::move(word));
  }
  session terminal(options);
  ASSERT_TRUE(terminal.started());

  // A line typed at the terminal, as the terminal shows it.
  const auto answer = [&](const std::string& word) {
    return terminal.type(word + "\r") && terminal.expect(word + "\r\n");
  };
  ASSERT_TRUE(terminal.expect(u8"呼び出したい関数名(in user32) : "));
  ASSERT_TRUE(answer("MessageBoxA"));
  ASSERT_TRUE(terminal.expect(
      u8"MessageBoxA を呼び出します。次の質問に答えてください\r\n"
      u8"なお、使用可能な型はint, float, string(char*へキャスト)の"
      u8"いずれかです\r\n"
      u8"戻り値の型 : "));
  ASSERT_TRUE(answer("int"));
  const std::vector<std::pair<std::string, std::string>> arguments = {
      {"int", "0"}, {"string", "Hello"}, {"string", "Title"}, {"int", "0"}};
  int k = 0;
  for (const auto& [type, value] : arguments) {
    ASSERT_TRUE(terminal.expect(
        u8"第 " + std::to_string(++k) +
        u8" 引数(入力終了ならint, float, string以外を入力)\r\n型 : "));
    ASSERT_TRUE(answer(type));
    ASSERT_TRUE(terminal.expect(u8"値 : "));
    ASSERT_TRUE(answer(value));
    ASSERT_TRUE(terminal.expect(type == "int" ? "I am int type.\r\n"
                                              : "I am char* type.\r\n"));
  }
  ASSERT_TRUE(terminal.expect(
      u8"第 5 引数(入力終了ならint, float, string以外を入力)\r\n型 : "));
  ASSERT_TRUE(answer("end"));
  ASSERT_TRUE(terminal.expect(u8"値 : 呼び出し処理へ入ります\r\n"));
  // The Linux stand-in draws its message box on standard error.
  ASSERT_TRUE(terminal.expect(
      "+-------+\r\n| Title |\r\n+-------+\r\n| Hello |\r\n+-------+\r\n"
      "user32: MessageBoxA(int 0, char* \"Hello\", char* \"Title\", int 0) "
      "-> int 1\r\n"));
  ASSERT_TRUE(terminal.expect("exit status 0\r\n"));
  ASSERT_TRUE(terminal.ends(0));
}

}  // namespace
